/*
 * Shows the sheets of the generated printout side by side in a preview and starts printing or
 * printer adjustment for one of them. PageEnterOk generates the printout and AddToToolBar sets the
 * cut mark checkbox and then calls CreatePreview, which draws each sheet and registers it for a
 * print button. Sheets are addressed by their index in m_printout: buttons find it by their
 * position in m_printButtons, menus and hot spots by an id offset. These routes meet in PrintSheet
 * or CalibrateSheet. A design moved to another slot changes the printout itself, so the preview is
 * rebuilt from it afterwards.
 */
#include "slv/print/PrintPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/components/NotifyEvent.h"
#include "graphics/editor/PrintPreview.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/FormatString.h"
#include "graphics/view/GraphicControl.h"
#include "graphics/view/GraphicHandle.h"
#include "slv/App.h"
#include "slv/ContentIds.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/GraphicButtonSwap.h"
#include "slv/print/PrintJob.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/Printout.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "slv/project/Project.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

using graphics::components::CNotifyEvent;
using graphics::components::CNotifyEventFunction;

// The print buttons share ID_PRINT_BUTTON, so that handler tells them apart by the event's object.
// The range entries carry the sheet index in the id instead.
wxBEGIN_EVENT_TABLE(CPrintPanel, CWizardPage)
    EVT_BUTTON(CPrintPanel::ID_PRINT_BUTTON, CPrintPanel::OnPrintSheetClicked)
    EVT_BUTTON(XRCID("PrinterAdjustmentButton"), CPrintPanel::OnPrinterAdjustmentButtonClick)
    EVT_MENU(CPrintPanel::ID_PRINT_BUTTON, CPrintPanel::OnPrintSheetClicked)
    EVT_MENU_RANGE(CPrintPanel::ID_PRINT_SHEET_FIRST, CPrintPanel::ID_PRINT_SHEET_LAST,
                   CPrintPanel::OnPrintSheetRangeClicked)
    EVT_MENU_RANGE(CPrintPanel::ID_CALIBRATE_SHEET_FIRST, CPrintPanel::ID_CALIBRATE_SHEET_LAST,
                   CPrintPanel::OnCalibrateSheetRangeClicked)
    EVT_CHECKBOX(XRCID("CutmarksCheckbox"), CPrintPanel::OnPrintCutmarksClicked)
wxEND_EVENT_TABLE()

namespace {

// Dispatches pending events, so handlers of this panel can run inside the call. Callers must be in
// a state that survives this. Without a global app it does nothing.
void ProcessAppMessages() {
    if (zuvo::P<CApp> app = CApp::getGlobalInstance()) app->ProcessMessages();
}

// One line for every table on the sheet's designs whose frame cuts rows
// off, naming its item; empty when every row fits.
wxString CutTables(CPrintoutSheet* sheet) {
    wxString lines;
    // Items already reported. One design can fill several slots of a sheet, and its tables should
    // be listed once.
    std::vector<CItem const*> seen;
    for (int i = 0; i < sheet->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> slot = sheet->GetItem(i);
        zuvo::P<CItem> item = slot ? slot->GetItem() : zuvo::P<CItem>();
        if (!item || std::find(seen.begin(), seen.end(), item.get()) != seen.end()) continue;
        seen.push_back(item.get());
        zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
        for (int e = 0; page && e < page->GetItemCount(); ++e) {
            auto* table = dynamic_cast<graphics::CGraphicTable*>(page->GetItem(e).get());
            // Hidden and empty tables are skipped, since no row of theirs would be missed on
            // paper.
            if (table == nullptr || !table->GetVisible() || table->IsEmpty()) continue;
            int const cut = table->CountCutRows();
            if (cut <= 0) continue;
            // The rows cut are the last ones; of a track list its tracks
            // count, not its header.
            int const rows = table->GetRowCount();
            // Counts the track rows and those among the cut rows at the end. With 12 rows, one of
            // them a header, and 3 cut, rows 9 to 11 are cut; if these are tracks, the line reads
            // 3 of 11 tracks rather than 3 of 12 rows.
            int tracks = 0, tracksCut = 0;
            for (int r = 0; r < rows; ++r)
                if (table->GetRow(r)->GetContentId().CmpNoCase(ContentItems) == 0) {
                    ++tracks;
                    if (r >= rows - cut) ++tracksCut;
                }
            bool const trackList = table->GetTypeName() == sType_TableContent;
            wxString format = wxutil::_wx("slv.CPrintPanel.TableCut", "%ITEM%: %CUT% of a table's %ROWS% rows");
            int shownCut = cut, shownRows = rows;
            // A track list whose cut rows are all something other than tracks falls through to the
            // wording with rows, because "0 tracks" would hide that something is missing.
            if (trackList && tracksCut > 0) {
                format = wxutil::_wx("slv.CPrintPanel.TracksCut", "%ITEM%: %CUT% of the track list's %ROWS% tracks");
                shownCut = tracksCut;
                shownRows = tracks;
            } else if (trackList) {
                format = wxutil::_wx("slv.CPrintPanel.TrackListCut", "%ITEM%: %CUT% of the track list's %ROWS% rows");
            }
            graphics::CFormatString line(format);
            line.ReplaceVar("ITEM", ItemTypeToStr(item->GetType()));
            line.ReplaceVar("CUT", shownCut);
            line.ReplaceVar("ROWS", shownRows);
            // The separator goes between lines, not after them, so the result stays empty when
            // nothing is cut. PrintSheet relies on that to decide whether to ask.
            if (!lines.empty()) lines += "\n";
            lines += line;
        }
    }
    return lines;
}

} // namespace

// Language packs come from outside: only a plain "%s" is a conversion.
wxString FormatPrintButtonLabel(wxString const& localised, wxString const& fallback, wxString const& items) {
    // Checks the text before it reaches wxString::Format, which gets exactly one argument. "%%" is
    // a literal percent sign and "%s" takes the items; a "%" at the end or before any other
    // character makes the text unusable. "Print %s" passes, while "Print %d" or "%s and %s" gives
    // the fallback.
    int strings = 0;
    bool valid = true;
    for (size_t i = 0; i < localised.length() && valid; ++i) {
        if (localised[i] != '%') continue;
        if (i + 1 >= localised.length()) {
            valid = false;
        } else if (localised[i + 1] == '%') {
            ++i;
        } else if (localised[i + 1] == 's') {
            ++strings;
            ++i;
        } else {
            valid = false;
        }
    }
    // The fallback is returned as it stands, without formatting and without the items. A second
    // "%s" would read an argument that is not passed.
    if (!valid || strings > 1) return fallback;
    // Without a "%s" there is nothing to insert, so Format is skipped and just its "%%" handling
    // is done by hand: "100%% CD" becomes "100% CD". The items are then not shown.
    if (strings == 0) {
        wxString text = localised;
        text.Replace("%%", "%");
        return text;
    }
    return wxString::Format(localised, items);
}

namespace {

// Both kinds are printed on the disc itself, so CreatePreview draws no paper sheet and no cut
// marks for them.
bool IsDiscMedia(MediaType media) {
    return media == MediaTypeDisc || media == MediaTypeLightScribe;
}

// The first slot decides the picture for the whole sheet. The result is null when there is no
// sheet, no first slot or no format in it; the menu code hands that null on to AppendMenuItem.
wxBitmap* SmallBitmapOf(CPrintoutSheet* sheet) {
    zuvo::P<CPrintoutItem> first = sheet ? sheet->GetItem(0) : zuvo::P<CPrintoutItem>();
    if (!first || !first->GetFormat()) return nullptr;
    return CSkinManager::Get()->GetSmallBitmapForItemType(first->GetType());
}

// Re-enables the print buttons however the print ends.
class CEnableGuard {
public:
    explicit CEnableGuard(CPrintPanel* panel) : m_panel(panel) {}
    ~CEnableGuard() { m_panel->EnablePrintButtons(true); }

private:
    // Not owned. The panel must outlive the guard, which means it must not be destroyed while
    // PrintSheet is running.
    CPrintPanel* m_panel;
};

} // namespace

CPrintPanel::CPrintPanel(wxWindow* parent)
    : m_preview(nullptr), m_cutmarksCheckbox(nullptr), m_printerAdjustmentButton(nullptr),
      m_updatingControls(false), m_projectCutmarks(false) {
    wxXmlResource::Get()->LoadPanel(this, parent, "slv.PrintPanel");

    // If the resource has no placeholder for the preview, the preview becomes a direct child of
    // the page. The sizer is installed just for a real placeholder, so that the page's own layout
    // is not replaced.
    wxWindow* host = FindWindow(XRCID("PrintPreviewPanel"));
    if (host == nullptr) host = this;
    m_preview = new graphics::components::CPrintPreview(host, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    if (host != this) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_preview, 1, wxEXPAND, 0);
        host->SetSizer(sizer);
    }

    // Either control may be missing from the resource; the pointer is then null, and each use in
    // this class checks for it.
    m_cutmarksCheckbox = dynamic_cast<wxCheckBox*>(FindWindow(XRCID("CutmarksCheckbox")));
    m_printerAdjustmentButton = dynamic_cast<wxButton*>(FindWindow(XRCID("PrinterAdjustmentButton")));

    m_preview->GetControlClickedHub()->Add(-1, static_cast<CNotifyEventFunction>(&CPrintPanel::OnControlClicked),
                                           this);
    m_preview->GetSizeHub()->Add(-1, static_cast<CNotifyEventFunction>(&CPrintPanel::OnSize), this);
    // Keeps a strip free above the sheets for the print buttons. UpdatePrintButtons puts them at y
    // = 3, and they are created 25 high, so they end at 28, inside the 35.
    m_preview->SetMargin(graphics::SideTypeTop, 35);
}

CPrintPanel::~CPrintPanel() {
    // The preview goes first: its hubs must not reach a half-destroyed page.
    delete m_preview;
    // The print buttons are children of the preview and were destroyed with it, so the pointers in
    // m_printButtons must not be used from here on.
    m_preview = nullptr;
}

// Null when the surrounding dialog is not a CWizard.
CWizard* CPrintPanel::GetWizard() const {
    return dynamic_cast<CWizard*>(GetDialog());
}

bool CPrintPanel::PageLeaveOk(CProject*, int, int) {
    return true;
}

bool CPrintPanel::PageEnterOk(CProject* project, int, int) {
    // Each entry generates a new printout, and the page is refused when it has no sheets. Slots
    // swapped by OnPrintHereClicked were changed in the previous printout object.
    m_printout = CPrintoutGenerator().Generate(project);
    if (m_printout && m_printout->GetSheetCount() > 0) return true;
    wxMessageBox(wxutil::_wx("slv.CPrintPanel.NothingToPrint",
                             "There ist nothing to print. Please create a design first."),
                 wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
    return false;
}

void CPrintPanel::WriteToProject(CProject* project) {
    if (project == nullptr) return;
    // A missing checkbox is stored as "no cut marks".
    project->SetPrintCutmarks(m_cutmarksCheckbox && m_cutmarksCheckbox->GetValue());
    project->SetPrintColoured(true);
}

void CPrintPanel::ReadFromProject(CProject* project) {
    // The same capability bit decides about the adjustment menu, the adjustment popup and the flag
    // given to the printer, so these have to change together.
    if (m_printerAdjustmentButton) m_printerAdjustmentButton->Show(HasCaps(0x10000));
    // The value is parked here and reaches the checkbox in AddToToolBar, just before the preview
    // is built from it.
    if (project) m_projectCutmarks = project->GetPrintCutmarks();
}

void CPrintPanel::ShownPage() {
    // Building the preview dispatches pending events before the wizard has
    // put this page into its window, so the window may have been laid out
    // without it (its buttons then sit under the page): lay it out again.
    if (wxWindow* top = wxGetTopLevelParent(this)) top->Layout();
}

wxWindow* CPrintPanel::GetHintLabel() {
    return FindWindow(XRCID("HintLabel"));
}

wxString CPrintPanel::GetTopicId() {
    return sTopic_PrintPreview;
}

void CPrintPanel::CreatePreview() {
    wxBusyCursor busy;
    // Pending events are handled before anything is cleared, so handlers that run here still find
    // the old preview and its sheet documents intact.
    ProcessAppMessages();
    m_preview->ClearAll();
    m_sheetDocuments.clear();
    if (!m_printout) return;

    // Three collections are gathered over all sheets: what is drawn, what reacts to clicks, and
    // what just shows a hint. Each sheet first fills its own set in sheet coordinates, which is
    // then shifted to its place in the row and merged.
    zuvo::P<graphics::CGraphicDocument> preview = zuvo::newObj<graphics::CGraphicDocument>();
    zuvo::P<graphics::components::CGraphicControls> clickable =
        zuvo::newObj<graphics::components::CGraphicControls>();
    zuvo::P<graphics::components::CGraphicControls> hints = zuvo::newObj<graphics::components::CGraphicControls>();
    // Holds the offset of the current sheet within the row. It must stay unchanged until
    // everything belonging to that sheet has been placed.
    graphics::CMatrixStack stack;
    SSheetItemPreviewSettings const itemSettings;

    for (int n = 0; n < m_printout->GetSheetCount(); ++n) {
        zuvo::P<CPrintoutSheet> sheet = m_printout->GetSheet(n);
        zuvo::P<CSheetFormat> sheetFormat = sheet->GetFormat();
        zuvo::P<CDocumentFormat> documentFormat = sheet->GetDocumentFormat();
        // A sheet without a document format is treated as paper, the same default as in
        // UpdatePrintButtons.
        MediaType const media = documentFormat ? documentFormat->GetMediaType() : MediaTypePaper;
        zuvo::P<graphics::CGraphicDocument> sheetDocument = zuvo::newObj<graphics::CGraphicDocument>();
        zuvo::P<graphics::components::CGraphicControls> sheetClickable =
            zuvo::newObj<graphics::components::CGraphicControls>();
        zuvo::P<graphics::components::CGraphicControls> sheetHints =
            zuvo::newObj<graphics::components::CGraphicControls>();

        // The sheet itself.
        if (IsDiscMedia(media)) {
            if (documentFormat && documentFormat->GetItemByType(ItemTypeDisc) && sheetFormat) {
                // Disc media have no paper to preview, so a plain grey rectangle of the sheet's
                // size stands for the tray or disc area. The name of the printer the format is
                // meant for appears as a hint over it.
                graphics::SRect const rect(0, 0, sheetFormat->GetWidth(), sheetFormat->GetHeight());
                sheetDocument->Add(zuvo::newObj<graphics::CGraphicRectangle>(
                                       rect, wxPen(wxColour(170, 170, 170), 1, wxPENSTYLE_SOLID),
                                       wxBrush(wxColour(230, 230, 230), wxBRUSHSTYLE_SOLID))
                                       .get());
                if (!documentFormat->GetPrinterName().empty()) {
                    zuvo::P<graphics::components::CGraphicHotspot> printer =
                        zuvo::newObj<graphics::components::CGraphicHotspot>(rect);
                    printer->SetHint(documentFormat->GetPrinterName());
                    sheetHints->Add(printer.get());
                }
            }
        } else if (sheetFormat) {
            sheetFormat->GetPreview(sheetDocument.get(), SSheetPreviewSettings());
        }

        // The sheet's print hot spot.
        wxString const items = sheet->GetItemsStr();
        // The hot spot takes the sheet's bounds as drawn so far. It has to come after the sheet is
        // drawn and before the arrows below are added, which could enlarge those bounds.
        zuvo::P<graphics::components::CGraphicHotspot> hotspot =
            zuvo::newObj<graphics::components::CGraphicHotspot>(sheetDocument->GetBoundingRect());
        hotspot->SetLeftClick(false);
        hotspot->SetRightClick(true);
        hotspot->SetHint(graphics::CFormatString(wxutil::_wx("slv.CPrintPanel.PrintHotSpot", "Print %ITEMS%"),
                                                 "ITEMS", items));
        hotspot->SetToolTip(items);
        // OnControlClicked subtracts ID_PRINT_SHEET_FIRST again to get the index. Sheets beyond
        // MaxCommandSheet get no id here, as it would leave the reserved range; their print button
        // still works because it is found by position.
        if (n <= MaxCommandSheet) hotspot->SetId(ID_PRINT_SHEET_FIRST + n);
        sheetClickable->Add(hotspot.get());

        // The panel keeps a pointer to this same document, not to a copy. The shift into the row
        // further down therefore also applies to the bounds from which UpdatePrintButtons places
        // the button.
        AddPrintButton(sheetDocument.get());

        // Moves into free slots of a kind already placed on the sheet.
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<CPrintoutItem> free = sheet->GetItem(i);
            if (!free || !free->IsEmpty() || !free->GetFormat()) continue;
            ItemType const type = free->GetType();
            // A free slot is offered just when a slot of the same type is filled, since otherwise
            // there would be no design to move there.
            if (!sheet->HasUsedPlaceForItemType(type)) continue;
            zuvo::P<CPrintoutItem> used = sheet->FindUsedPlaceForItemType(type);
            zuvo::P<graphics::CGraphicDocument> look = zuvo::newObj<graphics::CGraphicDocument>();
            free->GetFormat()->GetPreview(look.get(), itemSettings);
            graphics::SPoint const to = free->GetBoundingRect().GetCenter();
            graphics::SPoint const from = used->GetBoundingRect().GetCenter();

            zuvo::P<CGraphicButtonSwap> swap = zuvo::newObj<CGraphicButtonSwap>();
            swap->SetGraphicDocument(look.get());
            swap->SetCenter(to);
            // The first item is the filled slot and the second the free one. OnPrintHereClicked
            // exchanges their contents, which empties the first.
            swap->SetItem1(used.get());
            swap->SetItem2(free.get());
            wxString const name = ItemTypeToStr(type);
            swap->SetLabel(wxutil::_wx("slv.CPrintPanel.ClicktoPrintHere", "Click to print here!"));
            swap->SetHint(graphics::CFormatString(wxutil::_wx("slv.CPrintPanel.SwapToHere", "Move %ITEM% here"),
                                                  "ITEM", name));
            swap->SetToolTip(graphics::CFormatString(
                wxutil::_wx("slv.CPrintPanel.ClickToPrintHereToolTip", "Click to print %ITEM% at this place"), "ITEM",
                name));
            swap->SetId(ID_PRINT_HERE);

            double const dx = to.x - from.x, dy = to.y - from.y;
            // The arrow stops 10 units short of the free slot's centre. From (0, 0) to (30, 40)
            // the length is 50, so the end is (30 - 6, 40 - 8) = (24, 32). When both centres
            // coincide the length is 0, and the end stays at the centre to avoid dividing by zero.
            double const length = std::sqrt(dx * dx + dy * dy);
            graphics::SPoint end = to;
            if (length > 0) end = graphics::SPoint(to.x - 10 * dx / length, to.y - 10 * dy / length);
            sheetDocument->Add(zuvo::newObj<graphics::CGraphicArrow>(
                                   from, end, wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID),
                                   wxBrush(wxColour(200, 200, 200), wxBRUSHSTYLE_SOLID))
                                   .get());
            sheetClickable->Add(swap.get());
        }

        // The designs, each through its mask, and their cut marks.
        int layer = 0;
        bool const cutmarks = m_cutmarksCheckbox && m_cutmarksCheckbox->GetValue() && !IsDiscMedia(media);
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<CPrintoutItem> slot = sheet->GetItem(i);
            if (!slot || slot->IsEmpty() || !slot->GetFormat()) continue;
            zuvo::P<CSheetItemFormat> format = slot->GetFormat();
            zuvo::P<CItem> item = slot->GetItem();
            // Designs and cut marks go straight into preview layers and not into sheetDocument, so
            // the later shift of the sheet does not reach them. The row offset is therefore
            // combined with the slot's offset here.
            graphics::CMatrix const place =
                static_cast<graphics::CMatrix const&>(stack) *
                graphics::Translate(format->GetLeftDistance(), format->GetTopDistance());

            // Works on a clone, because clearing selections and applying the matrix would
            // otherwise alter the project's own design. An item without a document leaves the
            // clone empty.
            zuvo::P<graphics::CGraphicDocument> design = zuvo::newObj<graphics::CGraphicDocument>();
            if (zuvo::P<graphics::CGraphicDocument> source = item->GetGraphicDocument())
                design->CloneFrom(source.get());
            design->ClearSelections();
            zuvo::P<graphics::CGraphicDocumentMask> mask = zuvo::newObj<graphics::CGraphicDocumentMask>();
            format->GetPreviewMask(mask.get(), itemSettings);
            // Design and mask get the same matrix; with different ones the mask would cut out the
            // wrong part of the design.
            design->ApplyMatrix(place);
            mask->ApplyMatrix(place);
            m_preview->AddGraphicLayer(++layer, design.get(), mask.get(), false);

            if (cutmarks) {
                zuvo::P<graphics::CGraphicDocument> marks = zuvo::newObj<graphics::CGraphicDocument>();
                if (format->GetCutMarks(marks.get())) {
                    marks->ApplyMatrix(place);
                    m_preview->AddGraphicLayer(++layer, marks.get(), nullptr, false);
                }
            }
        }

        // The sheet into the row.
        sheetDocument->ApplyMatrix(stack);
        sheetClickable->ApplyMatrix(stack);
        sheetHints->ApplyMatrix(stack);
        double const width = sheetDocument->GetBoundingRect().width;
        stack.Push(graphics::Translate(width + 10, 0));
        preview->AddFrom(sheetDocument.get());
        clickable->AddFrom(sheetClickable.get());
        hints->AddFrom(sheetHints.get());
    }

    m_preview->SetGraphicDocument(preview.get());
    m_preview->SetGraphicAreas(hints.get());
    if (clickable->GetItemCount() > 0) m_preview->AddControlLayer(100, clickable.get());
    // Has to come last, as it reads the sheet documents after their shift into the row.
    UpdatePrintButtons();
}

void CPrintPanel::AddPrintButton(graphics::CGraphicDocument* sheetDocument) {
    // Buttons are kept for later previews, and the list grows only when needed. Button i belongs
    // to sheet document i: with two of each, a third button is made before the third document is
    // added. New buttons stay hidden until UpdatePrintButtons has placed them.
    while (m_sheetDocuments.size() >= m_printButtons.size()) {
        auto* button = new wxButton(m_preview, ID_PRINT_BUTTON,
                                    wxutil::_wx("slv.CPrintPanel.PrintThisSheet", "Print this sheet!"),
                                    wxPoint(0, 0), wxSize(100, 25), 0);
        button->Hide();
        m_printButtons.push_back(button);
    }
    m_sheetDocuments.push_back(zuvo::P<graphics::CGraphicDocument>(sheetDocument));
}

void CPrintPanel::UpdatePrintButtons() {
    for (size_t i = 0; i < m_printButtons.size(); ++i) {
        wxButton* button = m_printButtons[i];
        // Buttons left over from an earlier preview with more sheets are hidden, not deleted.
        bool const used = i < m_sheetDocuments.size();
        if (used) {
            graphics::SRect const box = m_sheetDocuments[i]->GetBoundingRect();
            // Just the horizontal positions are converted, so a button spans the width of its
            // sheet on screen. Its vertical place is fixed in the top margin. Resizing changes the
            // conversion, which is why OnSize calls this method again.
            double const left = m_preview->WorldToClient(graphics::SPoint(box.x, 0)).x;
            double const right = m_preview->WorldToClient(graphics::SPoint(box.x + box.width, 0)).x;
            wxSize const size = button->GetSize();
            button->Move(static_cast<int>(left), 3);
            // A preview not laid out yet has no width to give.
            button->SetSize(std::max(1, static_cast<int>(right - left)), size.GetHeight());

            // This index is valid for the printout too, because CreatePreview adds one document
            // per sheet in sheet order.
            wxString const items = GetPrintButtonItems(static_cast<int>(i));
            zuvo::P<CPrintoutSheet> sheet =
                m_printout ? m_printout->GetSheet(static_cast<int>(i)) : zuvo::P<CPrintoutSheet>();
            MediaType media = MediaTypePaper;
            if (sheet)
                if (zuvo::P<CDocumentFormat> format = sheet->GetDocumentFormat()) media = format->GetMediaType();
            wxString label;
            if (media == MediaTypeDisc)
                label = FormatPrintButtonLabel(wxutil::_wx("slv.CPrintPanel.PrintOnCD", "Print on CD"), "Print on CD", items);
            else if (media == MediaTypeLightScribe)
                label = FormatPrintButtonLabel(wxutil::_wx("slv.CPrintPanel.PrintOnLightscribe", "Print with LightScribe"),
                                    "Print with LightScribe", items);
            else
                label = FormatPrintButtonLabel(wxutil::_wx("slv.CPrintPanel.Print", "Print"), "Print", items);
            button->SetLabel(label);
        }
        button->Show(used);
    }
}

wxString CPrintPanel::GetPrintButtonItems(int index) const {
    zuvo::P<CPrintoutSheet> sheet = m_printout ? m_printout->GetSheet(index) : zuvo::P<CPrintoutSheet>();
    if (!sheet) return wxString();
    // Counts the filled slots that hold a jewel case front or back. Two slots with a front and a
    // back give 2 of 2 and the combined name; if one is empty, 1 differs from 2 and the sheet's
    // own item text is used.
    int jewel = 0;
    for (int s = 0; s < sheet->GetItemCount(); ++s) {
        zuvo::P<CPrintoutItem> slot = sheet->GetItem(s);
        if (!slot || slot->IsEmpty()) continue;
        ItemType const type = slot->GetItem()->GetType();
        if (type == ItemTypeJewelCaseFront || type == ItemTypeJewelCaseBack) ++jewel;
    }
    if (jewel == sheet->GetItemCount())
        return wxutil::_wx("slv.CPrintPanel.PrintJewelCaseFrontBack", "Jewel Case (Front+Back)");
    return sheet->GetItemsStr();
}

void CPrintPanel::OnSize(CNotifyEvent&) {
    UpdatePrintButtons();
}

void CPrintPanel::OnControlClicked(CNotifyEvent& event) {
    // Sheet hot spots carry their index in the id, while all move buttons share ID_PRINT_HERE and
    // are told apart by the event's subject.
    int const id = event.GetId();
    if (id >= ID_PRINT_SHEET_FIRST && id <= ID_PRINT_SHEET_LAST)
        PrintSheet(id - ID_PRINT_SHEET_FIRST);
    else if (id == ID_PRINT_HERE)
        OnPrintHereClicked(event);
}

void CPrintPanel::OnPrintHereClicked(CNotifyEvent& event) {
    auto* swap = dynamic_cast<CGraphicButtonSwap*>(event.GetSubject());
    if (swap == nullptr) return;
    zuvo::P<CPrintoutItem> first = swap->GetItem1();
    zuvo::P<CPrintoutItem> second = swap->GetItem2();
    if (!first || !second) return;
    // Both items are read and held before either slot is written. Reading the first slot after it
    // was set would give back the second item, and the moved design would be lost. The item of a
    // free slot is null, so the slot it came from ends up empty.
    zuvo::P<CItem> firstItem = first->GetItem();
    zuvo::P<CItem> secondItem = second->GetItem();
    first->SetItem(secondItem.get());
    second->SetItem(firstItem.get());
    // The move changed the slots, so masks, arrows and button labels must all be built anew.
    CreatePreview();
    m_preview->Refresh(true);
}

// ------------------------------------------------------------- commands

void CPrintPanel::EnablePrintButtons(bool enable) {
    // Besides blocking clicks, the enabled state tells PrintSheet whether a print is already
    // running.
    for (wxButton* button : m_printButtons) button->Enable(enable);
}

void CPrintPanel::PrintSheet(int index) {
    // Pending events and the dialogs below can bring in another print command, and menu items and
    // hot spots are not disabled with the buttons. The first button's state serves as the lock.
    // This return must stay above the guard, or a refused call would re-enable the buttons of the
    // running print.
    if (!m_printButtons.empty() && !m_printButtons.front()->IsEnabled()) return;
    EnablePrintButtons(false);
    CEnableGuard guard(this);
    try {
        ProcessAppMessages();
        bool const cutmarks = m_cutmarksCheckbox && m_cutmarksCheckbox->GetValue();
        zuvo::P<CPrintoutSheet> sheet = m_printout ? m_printout->GetSheet(index) : zuvo::P<CPrintoutSheet>();
        // Returns inside the block are fine here: the guard's destructor enables the buttons again
        // on each path, exceptions included.
        if (!sheet) return;
        // Asked before printing starts. Cancel is the default button, so a quick Enter does not
        // waste a sheet.
        wxString const cut = CutTables(sheet.get());
        if (!cut.empty()) {
            wxMessageDialog question(
                graphics::FindTopLevelWindow(this),
                graphics::CFormatString(
                    wxutil::_wx("slv.CPrintPanel.RowsCut",
                                "Not every row fits its table's frame; the rows that do not fit whole will not "
                                "be printed:\n\n%TABLES%\n\nPrint anyway, or go back and make room for them (a taller "
                                "table, smaller text or fewer columns)?"),
                    "TABLES", cut),
                wxutil::_wx("slv.CPrintPanel.Warning", "Warning"),
                wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_EXCLAMATION);
            question.SetOKCancelLabels(wxutil::_wx("slv.CPrintPanel.PrintAnyway", "Print Anyway"),
                                       wxutil::_wx("slv.CPrintPanel.GoBack", "Go Back"));
            if (question.ShowModal() != wxID_OK) return;
        }
        zuvo::P<CDocumentFormat> format = sheet->GetDocumentFormat();
        // The tray reminder is for direct disc printing; LightScribe sheets do not get it. It
        // names the printer when the format has one, and cancelling it ends the print.
        if (format && format->GetMediaType() == MediaTypeDisc) {
            wxString text;
            if (!format->GetPrinterName().empty())
                text = graphics::CFormatString(
                    wxutil::_wx("slv.CPrintPanel.MakeSureToChooseRightTrayForPrinter",
                                "This format was created for direct printing on discs with the %PRINTERNAME% "
                                "printer.\n\nPlease choose the right printer and take care to select the \"paper "
                                "format\" and tray which are needed for direct printing on discs.\nYou will find "
                                "these options in the printer's preferences dialog."),
                    "PRINTERNAME", format->GetPrinterName());
            else
                text = wxutil::_wx("slv.CPrintPanel.MakeSureToChooseRightTray",
                                   "This format was created for direct printing on discs.\n\nPlease choose the right "
                                   "printer and take care to select the \"paper format\" and tray which are needed "
                                   "for direct printing on discs.\nYou will find these options in the printer's "
                                   "preferences dialog.");
            wxMessageDialog warning(graphics::FindTopLevelWindow(this), text,
                                    wxutil::_wx("slv.CPrintPanel.Warning", "Warning"),
                                    wxOK | wxCANCEL | wxICON_EXCLAMATION);
            if (warning.ShowModal() != wxID_OK) return;
        }
        zuvo::newObj<CPrintoutPrinter>()->PrintSheet(GetWizard(), this, sheet.get(), HasCaps(0x10000), cutmarks,
                                                     true);
    } catch (std::exception const& error) {
        // The text is passed to the log as an argument of "%s", so percent signs in it are not
        // taken for conversions.
        wxString const what = wxString::FromUTF8(error.what());
        wxLogError("Printing failed: %s", what);
        wxMessageBox(graphics::CFormatString(wxutil::_wx("slv.CPrintPanel.Error", "An error occurred:\n\n%TEXT%"),
                                             "TEXT", what),
                     wxutil::_wx("slv.CStandAloneWizard.Error", "Error"), wxOK | wxICON_ERROR,
                     graphics::FindTopLevelWindow(this));
    }
}

void CPrintPanel::CalibrateSheet(int index) {
    zuvo::P<CPrintoutSheet> sheet = m_printout ? m_printout->GetSheet(index) : zuvo::P<CPrintoutSheet>();
    if (!sheet) return;
    wxPrintDialogData data;
    // Presets the printer dialog with the sheet's own orientation and paper, so that the
    // adjustment is looked up for the paper the sheet is made for, unless the user picks another.
    if (zuvo::P<CSheetFormat> format = sheet->GetFormat()) {
        data.GetPrintData().SetOrientation(static_cast<wxPrintOrientation>(format->GetOrientation()));
        data.GetPrintData().SetPaperId(format->GetPaperFormat());
    }
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    data.SetAllPages(true);
    // The printer dialog only names the printer; the adjustment follows it.
    if (!GetPrinterSeam()->ChoosePrinter(this, data)) return;

    CPrintoutCorrectionDialog dialog(GetWizard(), this);
    wxPrintData const& printData = data.GetPrintData();
    CPrinterManager* store = CPrinterManager::Get();
    // Adjustments are kept per printer name, paper and orientation, as chosen in the dialog and
    // not as preset. A new record must carry the same three values, or the next lookup would not
    // find it.
    zuvo::P<CPrinterInfo> record =
        store->FindPrinterInfo(printData.GetPrinterName(), printData.GetPaperId(), printData.GetOrientation());
    if (!record) {
        record = zuvo::newObj<CPrinterInfo>();
        record->SetName(printData.GetPrinterName());
        record->SetPaperID(printData.GetPaperId());
        record->SetOrientation(printData.GetOrientation());
        store->AddInfo(record.get());
    }
    int error = 0;
    // Saving is attempted only after the dialog was confirmed, because && stops at a false result.
    // A message therefore appears just for a failed save, not for a cancelled dialog.
    if (dialog.DoModal(sheet.get(), record.get(), false) && !store->SaveToFile(&error))
        wxMessageBox(store->SaveFailureText(error), wxutil::_wx("slv.CStandAloneWizard.Error", "Error"),
                     wxOK | wxICON_ERROR, graphics::FindTopLevelWindow(this));
}

void CPrintPanel::OnPrintSheetClicked(wxCommandEvent& event) {
    // The position of the clicked button is the sheet index. An event with this id from anything
    // other than one of these buttons matches nothing and is ignored.
    for (size_t i = 0; i < m_printButtons.size(); ++i)
        if (event.GetEventObject() == m_printButtons[i]) {
            PrintSheet(static_cast<int>(i));
            return;
        }
}

void CPrintPanel::OnPrintSheetRangeClicked(wxCommandEvent& event) {
    // The id ID_PRINT_SHEET_FIRST + 2 gives index 2, the third sheet.
    PrintSheet(event.GetId() - ID_PRINT_SHEET_FIRST);
}

void CPrintPanel::OnCalibrateSheetRangeClicked(wxCommandEvent& event) {
    CalibrateSheet(event.GetId() - ID_CALIBRATE_SHEET_FIRST);
}

void CPrintPanel::OnPrintCutmarksClicked(wxCommandEvent&) {
    // While AddToToolBar sets the checkbox from the project, a change does not count as an edit,
    // so showing the page does not mark it as modified.
    if (m_updatingControls) return;
    CreatePreview();
    SetModified(true);
}

void CPrintPanel::AddToMenuBar(wxMenuBar* menuBar) {
    if (menuBar == nullptr) return;
    auto* printMenu = new wxMenu();
    wxMenu* adjustMenu = nullptr;
    if (m_printout) {
        if (HasCaps(0x10000)) adjustMenu = new wxMenu();
        // MaxCommandSheet is the highest index allowed, not a count, hence the + 1. It matches the
        // n <= MaxCommandSheet test for hot spots and keeps the ids inside the event table's
        // ranges.
        int const count = std::min(m_printout->GetSheetCount(), MaxCommandSheet + 1);
        for (int n = 0; n < count; ++n) {
            zuvo::P<CPrintoutSheet> sheet = m_printout->GetSheet(n);
            wxBitmap* bitmap = SmallBitmapOf(sheet.get());
            wxString const items = sheet->GetItemsStr();
            graphics::AppendMenuItem(
                printMenu, ID_PRINT_SHEET_FIRST + n,
                graphics::CFormatString(wxutil::_wx("slv.CPrintPanel.PrintMenu", "Print %ITEMS%"), "ITEMS", items),
                bitmap);
            if (adjustMenu)
                graphics::AppendMenuItem(adjustMenu, ID_CALIBRATE_SHEET_FIRST + n,
                                         graphics::CFormatString(
                                             wxutil::_wx("slv.CPrintPanel.CalibrateMenu", "Adjust %ITEMS%"), "ITEMS",
                                             items),
                                         bitmap);
        }
    }
    // The menu bar takes ownership of the appended menus. The print menu is added even when it has
    // no entries; the adjustment menu exists only with a printout and the capability.
    menuBar->Append(printMenu, wxutil::_wx("slv.CStandAloneWizard.Print", "&Print"));
    if (adjustMenu) menuBar->Append(adjustMenu, wxutil::_wx("slv.CStandAloneWizard.Calibrate", "&Printer adjustment"));
}

void CPrintPanel::AddToToolBar(wxToolBarBase*) {
    // Adds nothing to the tool bar, but uses the call to fill the page. The checkbox must be set
    // before CreatePreview, which reads it to decide about cut marks.
    m_updatingControls = true;
    if (m_cutmarksCheckbox) m_cutmarksCheckbox->SetValue(m_projectCutmarks);
    m_updatingControls = false;
    ProcessAppMessages();
    CreatePreview();
}

void CPrintPanel::RemoveFromToolBar(wxToolBarBase*) {}

void CPrintPanel::OnPrinterAdjustmentButtonClick(wxCommandEvent&) {
    if (m_printerAdjustmentButton == nullptr) return;
    // The position is relative to the button's parent, so the popup is opened on that parent. A
    // button at (10, 200) with height 25 puts the menu at (10, 225), directly below it.
    wxPoint const position = m_printerAdjustmentButton->GetPosition();
    wxSize const size = m_printerAdjustmentButton->GetSize();
    // A local menu is enough, since PopupMenu returns after the menu has closed. The entries use
    // the same ids as the adjustment menu in the menu bar and so end in
    // OnCalibrateSheetRangeClicked.
    wxMenu popup;
    if (m_printout && HasCaps(0x10000)) {
        int const count = std::min(m_printout->GetSheetCount(), MaxCommandSheet + 1);
        for (int n = 0; n < count; ++n) {
            zuvo::P<CPrintoutSheet> sheet = m_printout->GetSheet(n);
            graphics::AppendMenuItem(&popup, ID_CALIBRATE_SHEET_FIRST + n,
                                     graphics::CFormatString(
                                         wxutil::_wx("slv.CPrintPanel.CalibrateMenu", "Adjust %ITEMS%"), "ITEMS",
                                         sheet->GetItemsStr()),
                                     SmallBitmapOf(sheet.get()));
        }
    }
    wxWindow* parent = m_printerAdjustmentButton->GetParent();
    parent->PopupMenu(&popup, position.x, position.y + size.GetHeight());
}

} // namespace slv
