/*
 * Runs the paper format editor: it owns the edited format, a second view format for drawing, and
 * the pools of pages. Prepare takes in the format and builds the page list, and a page that
 * changes the number of sheets calls UpdateWizardPages to build it again. Pages write unsaved
 * entries to the view format and call UpdateBitmap to draw it; EnterPage resets it from the edited
 * format, so such entries do not carry over to the next page. Item and measures pages are created
 * on demand and reused on later rebuilds.
 */
#include "slv/formateditor/FormatEditorWizard.h"

#include <wx/pen.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/view/View.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorPages.h"
#include "wxutil/WXString.h"

namespace slv {

// Formats value with text only if text holds exactly one integer conversion, because labels and
// translations come from outside the code and a wrong conversion would read arguments that were
// not passed. "Sheet %d" and "100%% of %03d" are used; "%s", "%ld", "%d of %d", a text without a
// conversion or one ending in a single % lead to the fallback. The fallback is not checked, so it
// must itself contain one integer conversion.
wxString FormatWithOneInt(wxString const& text, wxString const& fallback, int value) {
    int conversions = 0;
    bool valid = true;
    size_t const n = text.length();
    for (size_t i = 0; i < n && valid; ++i) {
        if (text[i] != '%') continue;
        ++i;
        // An escaped percent sign prints as one character and takes no argument. The index now
        // stands on the second sign, so the loop does not take it for the start of a conversion.
        if (i < n && text[i] == '%') continue;
        while (i < n && wxString("-+ #0").Find(text[i]) != wxNOT_FOUND) ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < n && text[i] == '.') {
            ++i;
            while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        }
        if (i < n && (text[i] == 'd' || text[i] == 'i'))
            ++conversions;
        else
            valid = false;
    }
    // Zero conversions count as a mismatch too, since the number would be missing from the text.
    if (!valid || conversions != 1) return wxString::Format(fallback, value);
    return wxString::Format(text, value);
}

CFormatEditorWizard::CFormatEditorWizard(CWizard* wizard, TargetType target)
    : CWizardDialog(wizard, nullptr, wxID_ANY, wxutil::_wx("slv.CFormatEditorWizard.Title", "Paper Format Editor"),
                    wxDefaultPosition, wxSize(700, 400), wxDEFAULT_DIALOG_STYLE, "wizard dialogBox"),
      m_target(target),
      m_sheetPage(nullptr),
      m_finishedPage(nullptr),
      m_preview(nullptr) {
    // The view format must exist before pages are created and is kept for the life of the wizard.
    // Later changes go through Assign, so the object stays the same.
    m_viewFormat = zuvo::newObj<CDocumentFormat>();
    CreateControls();
}

CFormatEditorWizard::~CFormatEditorWizard() {
    ClearPages();
}

void CFormatEditorWizard::CreateControls() {
    CWizardDialog::CreateControls();
    // The wizard is the parent window, so wxWidgets destroys the page with it. Pages start hidden.
    m_sheetPage = new CFormatEditorSheetPanel(m_target);
    m_sheetPage->Load(this);
    m_sheetPage->Hide();
    // Ids name the kind of page, not the single page: all items pages share one id, as do all
    // measures pages. UpdateBitmap uses them to tell what kind of page is open.
    m_sheetPage->SetId(FormatEditorSheetPageId);
    m_finishedPage = new CFormatEditorFinishedPanel();
    m_finishedPage->Load(this);
    m_finishedPage->Hide();
    m_finishedPage->SetId(FormatEditorFinishedPageId);
}

void CFormatEditorWizard::CreateBitmap(wxBoxSizer* row) {
    m_preview = new graphics::components::CView(this, wxID_ANY, wxDefaultPosition, wxSize(170, 270), 0);
    // The minimum size equals the initial size, so the sizer cannot shrink the preview below it.
    m_preview->SetMinSize(wxSize(170, 270));
    m_preview->SetStatusTextPosition(graphics::components::StatusTextTopLeft);
    // Centred at its own size: 3.2 takes no alignment beside wxEXPAND.
    row->Add(m_preview, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Layout();
}

void CFormatEditorWizard::UpdateControls() {
    CWizardDialog::UpdateControls();
}

CFormatEditorItemsPanel* CFormatEditorWizard::AddItemsPage(int sheet) {
    CFormatEditorItemsPanel* page = new CFormatEditorItemsPanel(m_target);
    page->Load(this);
    page->Hide();
    page->SetId(FormatEditorItemsPageId);
    page->SetSheet(sheet);
    // Works once per page, as the formatted text replaces the pattern in the label. Sheet 0 is
    // shown as sheet #1.
    if (wxWindow* header = page->FindWindow(XRCID("HeaderLabel"))) {
        header->SetLabel(FormatWithOneInt(header->GetLabel(), "Define the items of sheet #%d", sheet + 1));
    }
    m_itemsPages.push_back(page);
    return page;
}

CFormatEditorMeasuresPanel* CFormatEditorWizard::AddMeasuresPage() {
    CFormatEditorMeasuresPanel* page = new CFormatEditorMeasuresPanel();
    page->Load(this);
    page->Hide();
    page->SetId(FormatEditorMeasuresPageId);
    m_measuresPages.push_back(page);
    return page;
}

// Builds the order sheet page, then per sheet its items page followed by its measures pages, then
// the summary. One sheet with two items gives five pages. The panels stay in their pools and are
// only listed anew, which matters because the sheet page calls this from its own WriteData.
void CFormatEditorWizard::UpdateWizardPages() {
    ClearPages();
    AddPage(m_sheetPage);
    // One counter per item type, declared outside the sheet loop so that numbering runs on from
    // one sheet to the next.
    int counters[7] = {0, 0, 0, 0, 0, 0, 0};
    size_t m = 0;
    int const sheets = m_format ? m_format->GetSheetCount() : 0;
    for (int s = 0; s < sheets; ++s) {
        // Sheets are visited in ascending order, so the page at position s was created for sheet s
        // and its header stays right.
        if (static_cast<size_t>(s) >= m_itemsPages.size()) AddItemsPage(s);
        AddPage(m_itemsPages[static_cast<size_t>(s)]);
        zuvo::P<CSheetFormat> sheet = m_format->GetSheet(s);
        if (sheet->GetItemCount() == 0) {
            if (m >= m_measuresPages.size()) AddMeasuresPage();
            AddPage(m_measuresPages[m]);
            continue;
        }
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            if (m >= m_measuresPages.size()) AddMeasuresPage();
            zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
            ItemType const type = item->GetType();
            int counter = 0;
            // A type outside 0 to 6 has no counter, and its items get number 0.
            if (type >= 0 && type < 7) counter = counters[type]++;
            CFormatEditorMeasuresPanel* page = m_measuresPages[m];
            page->SetSheet(s, i, counter, type, item.get());
            page->Hide();
            AddPage(page);
            // m runs across all sheets, so the items of the second sheet take the pool pages after
            // those of the first.
            ++m;
        }
    }
    AddPage(m_finishedPage);
}

void CFormatEditorWizard::Prepare(bool insert, CDocumentFormat* format) {
    // Has to be set before UpdateWizardPages, which reads the sheets from it. The pages write
    // straight into this format.
    m_format = format;
    m_viewFormat->Assign(format);
    m_sheetPage->SetInsert(insert);
    UpdateWizardPages();
}

bool CFormatEditorWizard::DoModal(bool insert, CDocumentFormat* format) {
    Prepare(insert, format);
    Centre(wxBOTH);
    return CWizardDialog::DoModal();
}

void CFormatEditorWizard::EnterPage(int index) {
    CWizardDialog::EnterPage(index);
    if (m_format) m_viewFormat->Assign(m_format.get());
}

// Draws the view format into view, or into the wizard's own preview if view is null. Two negative
// indices draw the whole format, a valid sheet index draws that sheet, and any other combination
// leaves the picture empty.
void CFormatEditorWizard::UpdateBitmap(int sheetIndex, int itemIndex, bool status, graphics::components::CView* view,
                                       graphics::CGraphicDocument* overlayDocument, bool blink) {
    if (view == nullptr) view = m_preview;
    if (view == nullptr) return;
    zuvo::P<graphics::CGraphicDocument> picture = zuvo::newObj<graphics::CGraphicDocument>();
    zuvo::P<graphics::CGraphicDocument> overlay = zuvo::newObj<graphics::CGraphicDocument>();
    picture->BeginUpdate();
    overlay->BeginUpdate();
    if (overlayDocument != nullptr) overlay->AddFrom(overlayDocument);
    if (m_viewFormat->GetSheetCount() > 0) {
        if (sheetIndex < 0 && itemIndex < 0) {
            m_viewFormat->GetPreview(picture.get(), SDocumentPreviewSettings());
        } else if (sheetIndex >= 0 && sheetIndex < m_viewFormat->GetSheetCount()) {
            zuvo::P<CSheetFormat> sheet = m_viewFormat->GetSheet(sheetIndex);
            sheet->GetPreview(picture.get(), SSheetPreviewSettings());
            // Taken before any item is added, so the box comes from the sheet alone.
            if (!picture->IsEmpty()) picture->SetContentBox(picture->GetBoundingRect());
            int const current = GetCurrentPage();
            // With no valid current page the id becomes wxID_ANY, which counts as a page that
            // shows items.
            int const pageId = current >= 0 && current < GetPageCount() ? GetPage(current)->GetId() : wxID_ANY;
            // The sheet and items pages show the bare sheet, without its items.
            if (pageId != FormatEditorSheetPageId && pageId != FormatEditorItemsPageId) {
                for (int i = 0; i < sheet->GetItemCount(); ++i) {
                    zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
                    zuvo::P<graphics::CGraphicDocument> drawing = zuvo::newObj<graphics::CGraphicDocument>();
                    item->GetPreview(drawing.get(), SSheetItemPreviewSettings());
                    if (i == itemIndex) {
                        zuvo::P<graphics::CGraphicDocument> outline = zuvo::newObj<graphics::CGraphicDocument>();
                        item->GetCollision(outline.get());
                        outline->SetAllPen(wxPen(*wxRED, 1, wxPENSTYLE_DOT));
                        // Added before the matrix below is applied, so the outline moves along
                        // with its item.
                        drawing->AddFrom(outline.get());
                    }
                    // Items are drawn from their own origin. With a left distance of 10 and a top
                    // distance of 20, the point (0, 0) of the item lands at (10, 20) on the sheet.
                    drawing->ApplyMatrix(graphics::Translate(item->GetLeftDistance(), item->GetTopDistance()));
                    picture->AddFrom(drawing.get());
                    // Items after the marked one are left out: with item 2 of five marked, items
                    // 0, 1 and 2 are drawn. An index of -1 never matches, so all items appear and
                    // none is outlined.
                    if (i == itemIndex) break;
                }
            }
        }
    }
    picture->EndUpdate();
    overlay->EndUpdate();
    view->ClearAll();
    view->SetGraphicDocument(picture.get());
    view->SetBlink(blink && !picture->IsEmpty() && !overlay->IsEmpty());
    if (picture->IsEmpty()) {
        if (status)
            view->SetStatusText(wxutil::_wx("slv.CFormatEditorWizard.NoPreviewAvailable", "<No preview available>"));
        // With no picture, the overlay is not added either.
        return;
    }
    if (!overlay->IsEmpty()) {
        view->AddGraphicLayer(1, overlay.get(), nullptr, true);
        view->SetBlink(blink);
    }
    if (status) {
        if (sheetIndex >= 0)
            view->SetStatusText(
                FormatWithOneInt(wxutil::_wx("slv.CFormatEditorWizard.SheetNo", "Preview for sheet #%d"),
                                 "Preview for sheet #%d", sheetIndex + 1));
        else
            view->SetStatusText(wxutil::_wx("slv.CFormatEditorWizard.PreviewFormat", "Preview for format"));
    }
}

} // namespace slv
