/*
 * Writes the closing summary of the format editor as read-only rich text and refreshes the
 * wizard's preview. Load creates the text control inside a holder window of the XRC panel;
 * ReadData later empties it and fills it from the wizard's format, first paper, media and sheet
 * count, then the items sheet by sheet. The Add helpers write one after the other at the insertion
 * point, so the order of their calls is the order on the page. The format is only read here.
 */
#include <wx/paper.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/Units.h"
#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/ValueTexts.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorPages.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"
#include "zuvo/core/String.h"
#include <string>

namespace slv {

namespace {

// The suffix completes the localisation key: "Paperformat" looks up
// slv.CFormatEditorFinishedPanel.Paperformat, with the English text passed along.
wxString FinishedText(char const* suffix, char const* text) {
    std::string key = std::string("slv.CFormatEditorFinishedPanel.") + suffix;
    return wxutil::_wx(zuvo::String(&key[0]), text);
}

wxString Measure(double mm) {
    return graphics::MMValueToStr(mm, true, 1, 2);
}

// Asked again for each row, so the summary follows the system's GUI font size and not the size in
// the skin's basic style.
int NormalPointSize() {
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
}

} // namespace

// The window parts are made by Load, so m_text stays null until then; ReadData tests it before
// writing.
CFormatEditorFinishedPanel::CFormatEditorFinishedPanel()
    : m_text(nullptr) {
}

bool CFormatEditorFinishedPanel::Load(wxWindow* parent) {
    // LoadPanel creates this default-constructed panel from the resource, so it must come before
    // any search for child windows.
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "slv.FormatEditorFinishedPanel")) return false;
    wxWindow* holder = FindWindow(XRCID("RichtextCtrlPanel"));
    if (holder == nullptr) return false;
    // As a child window the control is destroyed by holder; m_text is a plain pointer that must
    // not be deleted here.
    m_text = new wxRichTextCtrl(holder, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxRE_READONLY | wxVSCROLL);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND, 0);
    holder->SetSizer(sizer);
    // Without a skin manager the control keeps its default styles, and a skin without a style
    // sheet still supplies the basic style.
    if (CSkinManager* skin = CSkinManager::Get()) {
        if (skin->GetStyleSheet() != nullptr) m_text->GetBuffer().SetStyleSheet(skin->GetStyleSheet());
        m_text->SetBasicStyle(skin->GetBasicStyle());
    }
    // The summary's text is black: a dark theme's field gives way to white.
    wxutil::MatchBackgroundToText(m_text, *wxBLACK);
    // The control owns its caret; hidden, it shows none.
    if (m_text->GetCaret() != nullptr) m_text->GetCaret()->Hide();
    return true;
}

// Writes one row in two columns, label and value parted by a tab. Callers pass a blank label to
// put a further value under the one above.
void CFormatEditorFinishedPanel::AddInfo(wxString const& label, wxString const& value) {
    wxRichTextAttr tabs;
    wxArrayInt stops;
    // wxWidgets measures tab stops in tenths of a millimetre, so 400 lines the values up at 40 mm.
    stops.Add(400);
    tabs.SetTabs(stops);
    m_text->SetDefaultStyle(tabs);
    // Begin and End calls work as a stack: a Begin left open would carry its style into the rows
    // that follow.
    m_text->BeginFontSize(NormalPointSize());
    m_text->WriteText(label + "\t" + value);
    m_text->EndFontSize();
    m_text->Newline();
}

void CFormatEditorFinishedPanel::AddBulletInfo(wxString const& label, wxString const& value) {
    AddInfo(label, value);
}

void CFormatEditorFinishedPanel::AddLargeHead(wxString const& text) {
    m_text->BeginFontSize(NormalPointSize());
    m_text->BeginBold();
    m_text->WriteText(text);
    m_text->EndBold();
    m_text->EndFontSize();
    m_text->Newline();
}

void CFormatEditorFinishedPanel::AddSmallHead(wxString const& text) {
    m_text->BeginFontSize(NormalPointSize());
    m_text->BeginUnderline();
    m_text->WriteText(text);
    m_text->EndUnderline();
    m_text->EndFontSize();
    m_text->Newline();
}

void CFormatEditorFinishedPanel::AddSeparator() {
    m_text->Newline();
}

void CFormatEditorFinishedPanel::AddSpace() {
    m_text->Newline();
}

void CFormatEditorFinishedPanel::ReadData(wxWindow* window) {
    // The window passed in may be the wizard itself; if it is null or something else, the dialog
    // holding this panel is tried.
    CFormatEditorWizard* wizard = dynamic_cast<CFormatEditorWizard*>(window);
    if (wizard == nullptr) wizard = dynamic_cast<CFormatEditorWizard*>(GetDialog());
    if (wizard == nullptr || !wizard->GetFormat() || m_text == nullptr) return;
    zuvo::P<CDocumentFormat> format = wizard->GetFormat();
    // The summary cannot be edited, so its text needs no undo steps. The early return stands above
    // this line, which keeps the Begin and End calls paired.
    m_text->BeginSuppressUndo();
    m_text->Clear();
    if (format->GetSheetCount() > 0) {
        // The paper rows describe sheet 0 and stand for the whole document; the sheets below list
        // just their items.
        zuvo::P<CSheetFormat> first = format->GetSheet(0);
        wxString paper;
        if (first->GetPaperFormat() != wxPAPER_NONE) {
            wxPrintPaperDatabase* database = CApp::getGlobalInstance()->GetPaperDatabase();
            // A paper that the database does not know leaves the value empty, while the row itself
            // is still written.
            wxPrintPaperType* type = database != nullptr ? database->FindPaperType(first->GetPaperFormat()) : nullptr;
            if (type != nullptr) paper = wxGetTranslation(type->GetName());
        } else {
            paper = graphics::CFormatString(FinishedText("CustomPaperSize", "Custom (%WIDTH% x %HEIGHT%)"), "WIDTH",
                                            Measure(first->GetWidth()), "HEIGHT", Measure(first->GetHeight()));
        }
        AddInfo(FinishedText("Paperformat", "Paperformat:"), paper);
        AddInfo(FinishedText("MediaType", "Media type:"), MediaTypeToStr(format->GetMediaType()));
        AddInfo(FinishedText("Orientation", "Orientation:"), wxOrientationToStr(first->GetOrientation()));
        AddInfo(FinishedText("CountPages", "Number of Sheets:"), wxString::Format("%d", format->GetSheetCount()));
        AddSpace();
        for (int s = 0; s < format->GetSheetCount(); ++s) {
            // The first sheet already has the blank line written after the paper rows, so a
            // further one is added from the second sheet on.
            if (s > 0) AddSpace();
            AddSmallHead(FormatWithOneInt(FinishedText("SheetX", "Sheet #%d"), "Sheet #%d", s + 1));
            zuvo::P<CSheetFormat> sheet = format->GetSheet(s);
            for (int i = 0; i < sheet->GetItemCount(); ++i) {
                zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
                if (i > 0) AddSpace();
                AddInfo(item->GetDisplayName(),
                        graphics::CFormatString(
                            FinishedText("ItemFromTopLeft", "From left: %LEFTDIST% From top: %TOPDIST%"), "LEFTDIST",
                            Measure(item->GetLeftDistance()), "TOPDIST", Measure(item->GetTopDistance())));
                // Lengths within 0.0001 mm of zero count as not set, so rounding residue does not
                // produce a row.
                if (!graphics::IsZero(item->GetBackgroundOverlap(), 0.0001))
                    AddInfo(" ", graphics::CFormatString(
                                     FinishedText("BackgroundOverlap", "Background overlap: %BACKGROUNDOVERLAP%"),
                                     "BACKGROUNDOVERLAP", Measure(item->GetBackgroundOverlap())));
                // A disc keeps its outer diameter in the width, so it gets two diameters where the
                // other types get width x height.
                if (item->GetType() == ItemTypeDisc) {
                    AddInfo(" ",
                            graphics::CFormatString(FinishedText("OuterDiameter", "Outer diameter: %OUTERDIAMETER%"),
                                                    "OUTERDIAMETER", Measure(item->GetWidth())));
                    AddInfo(" ",
                            graphics::CFormatString(FinishedText("InnerDiameter", "Inner diameter: %INNERDIAMETER%"),
                                                    "INNERDIAMETER", Measure(item->GetInnerDiameter())));
                } else {
                    AddInfo(" ",
                            graphics::CFormatString(FinishedText("Size", "Size: %WIDTH% x %HEIGHT%"), "WIDTH",
                                                    Measure(item->GetWidth()), "HEIGHT", Measure(item->GetHeight())));
                    if (!graphics::IsZero(item->GetWidthFold(), 0.0001))
                        AddInfo(" ", graphics::CFormatString(FinishedText("WidthFold", "Width fold: %WIDTHFOLD%"),
                                                             "WIDTHFOLD", Measure(item->GetWidthFold())));
                }
            }
        }
    }
    m_text->EndSuppressUndo();
    // The preview is refreshed even for a format without sheets, whose summary is empty.
    UpdateViewFormat();
}

// Sheet and item index are both -1, as this page belongs to no single sheet or item.
void CFormatEditorFinishedPanel::UpdateViewFormat() {
    if (auto* wizard = dynamic_cast<CFormatEditorWizard*>(GetDialog()))
        wizard->UpdateBitmap(-1, -1, true, nullptr, nullptr, false);
}

void CFormatEditorFinishedPanel::EnterPage() {
}

void CFormatEditorFinishedPanel::LeavePage() {
}

wxString CFormatEditorFinishedPanel::GetTopicId() {
    return sTopic_FormatEditorFinished;
}

} // namespace slv
