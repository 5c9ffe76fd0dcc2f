/*
 * Lets the user pick paper, size, orientation, media type, one or two pages and a name for a paper
 * format. Load fills the lists and binds the events, then ReadData copies the format into the
 * controls. While the user edits, changes to paper, size and orientation go to the wizard's view
 * format, which is only a working copy for the preview. WriteData stores the entries in the real
 * format and has the wizard rebuild its pages, since the number of sheets decides which pages
 * follow. Moving forward is refused until the name and the sheet size pass the checks in
 * PageLeaveOk.
 */
#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/ValueTexts.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetFormat.h"
#include "slv/formateditor/FormatEditorPages.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

wxString InformationCaption() {
    return wxutil::_wx("slv.CStandAloneWizard.Information", "Information");
}

} // namespace

CFormatEditorSheetPanel::CFormatEditorSheetPanel(TargetType target)
    : m_target(target),
      m_reading(false),
      m_insert(false),
      m_paper(nullptr),
      m_media(nullptr),
      m_width(nullptr),
      m_height(nullptr),
      m_widthExt(nullptr),
      m_heightExt(nullptr),
      m_portrait(nullptr),
      m_landscape(nullptr),
      m_onePage(nullptr),
      m_twoPages(nullptr),
      m_name(nullptr) {
}

// Null when the surrounding dialog is not a format editor, so callers test the result before use.
CFormatEditorWizard* CFormatEditorSheetPanel::Wizard() const {
    return dynamic_cast<CFormatEditorWizard*>(GetDialog());
}

bool CFormatEditorSheetPanel::Load(wxWindow* parent) {
    // LoadPanel creates the window for this already constructed object, so the controls can only
    // be looked up afterwards.
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "slv.FormatEditorSheetPanel")) return false;
    m_paper = XRCCTRL(*this, "PaperFormatComboBox", wxComboBox);
    m_media = XRCCTRL(*this, "MediaTypeComboBox", wxComboBox);
    m_width = XRCCTRL(*this, "PaperWidthTextCtrl", wxTextCtrl);
    m_height = XRCCTRL(*this, "PaperHeightTextCtrl", wxTextCtrl);
    m_widthExt = XRCCTRL(*this, "PaperWidthExtLabel", wxStaticText);
    m_heightExt = XRCCTRL(*this, "PaperHeightExtLabel", wxStaticText);
    m_portrait = XRCCTRL(*this, "OrientationPortraitRadioButton", wxRadioButton);
    m_landscape = XRCCTRL(*this, "OrientationLandscapeRadioButton", wxRadioButton);
    m_onePage = XRCCTRL(*this, "OnePageRadioButton", wxRadioButton);
    m_twoPages = XRCCTRL(*this, "TwoPagesRadioButton", wxRadioButton);
    m_name = XRCCTRL(*this, "NameTextCtrl2", wxTextCtrl);
    if (!m_paper || !m_media || !m_width || !m_height || !m_portrait || !m_landscape || !m_onePage || !m_twoPages ||
        !m_name)
        return false;

    // Walks the enum from paper to LightScribe and offers just the types that the target supports.
    for (int media = MediaTypePaper; media <= MediaTypeLightScribe; ++media) {
        if (MediaTypeValidForTarget(static_cast<MediaType>(media), m_target))
            m_media->Append(MediaTypeToStr(static_cast<MediaType>(media)));
    }
    FillPapers();

    // Bound after the lists are filled, so the handlers find complete controls. Size fields and
    // orientation buttons share one handler, because any of them only needs the preview to be
    // brought up to date.
    m_paper->Bind(wxEVT_COMBOBOX, &CFormatEditorSheetPanel::OnPaperFormatComboBoxChange, this);
    m_media->Bind(wxEVT_COMBOBOX, &CFormatEditorSheetPanel::OnMediaFormatComboBoxChange, this);
    m_width->Bind(wxEVT_TEXT, &CFormatEditorSheetPanel::OnPaperWidthHeightChange, this);
    m_height->Bind(wxEVT_TEXT, &CFormatEditorSheetPanel::OnPaperWidthHeightChange, this);
    m_portrait->Bind(wxEVT_RADIOBUTTON, &CFormatEditorSheetPanel::OnPaperWidthHeightChange, this);
    m_landscape->Bind(wxEVT_RADIOBUTTON, &CFormatEditorSheetPanel::OnPaperWidthHeightChange, this);
    return true;
}

void CFormatEditorSheetPanel::FillPapers() {
    // The custom entry has to be added first: ReadData falls back to index 0 for papers that are
    // not in the list. Its width of 0 makes AddPaperFormat show the bare name without a size.
    AddPaperFormat(
        new CPaperClientData(wxPAPER_NONE, wxutil::_wx("slv.CFormatEditorWizard.CustomPaperformat", "<Custom>"), 0, 0));
    wxPrintPaperDatabase* database = CApp::getGlobalInstance()->GetPaperDatabase();
    // Without a paper database the list still has the custom entry, so a size can be typed in.
    if (database == nullptr) return;
    for (size_t i = 0; i < database->GetCount(); ++i) {
        wxPrintPaperType* paper = database->Item(i);
        if (paper == nullptr) continue;
        // The database keeps sizes in tenths of a millimetre. A4 is stored as 2100 x 2970 and
        // becomes 210 x 297; the integer division drops the rest, so Letter with 2159 x 2794
        // becomes 215 x 279.
        AddPaperFormat(new CPaperClientData(paper->GetId(), wxGetTranslation(paper->GetName()), paper->GetWidth() / 10,
                                            paper->GetHeight() / 10));
    }
}

void CFormatEditorSheetPanel::AddPaperFormat(CPaperClientData* data) {
    wxString text = data->m_name;
    // Entries with a real width get their size in the text, for example "A4 (210mm x 297mm)" with
    // the default pattern.
    if (data->m_width >= 1) {
        graphics::CFormatString format(
            wxutil::_wx("CFormatEditorSheetPanel.PaperFormat", "%PAPERNAME% (%PAPERWIDTH%mm x %PAPERHEIGHT%mm)"));
        format.ReplaceVar("PAPERNAME", data->m_name);
        format.ReplaceVar("PAPERWIDTH", data->m_width);
        format.ReplaceVar("PAPERHEIGHT", data->m_height);
        text = format;
    }
    m_paper->Append(text, data);
}

CFormatEditorSheetPanel::CPaperClientData* CFormatEditorSheetPanel::GetSelectedPaper() const {
    int const selection = m_paper->GetSelection();
    // GetClientObject needs a valid index, so the case without a selection ends here.
    if (selection == wxNOT_FOUND) return nullptr;
    return static_cast<CPaperClientData*>(m_paper->GetClientObject(static_cast<unsigned>(selection)));
}

int CFormatEditorSheetPanel::GetPaperEntry(wxPaperSize id) const {
    for (unsigned i = 0; i < m_paper->GetCount(); ++i) {
        auto* data = static_cast<CPaperClientData*>(m_paper->GetClientObject(i));
        if (data != nullptr && data->m_id == id) return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void CFormatEditorSheetPanel::OnPaperFormatComboBoxChange(wxCommandEvent&) {
    UpdateControls();
    if (m_reading) return;
    CPaperClientData* paper = GetSelectedPaper();
    if (paper == nullptr) return;
    // A listed paper overwrites both size fields. Switching to the custom entry leaves them alone,
    // so the user goes on from the size shown last.
    if (paper->m_id != wxPAPER_NONE) {
        SetMMValueToTextCtrl(paper->m_width, m_width, m_widthExt);
        SetMMValueToTextCtrl(paper->m_height, m_height, m_heightExt);
    }
    UpdateViewFormat();
}

void CFormatEditorSheetPanel::OnMediaFormatComboBoxChange(wxCommandEvent&) {
    UpdateControls();
}

void CFormatEditorSheetPanel::OnPaperWidthHeightChange(wxCommandEvent&) {
    UpdateViewFormat();
}

void CFormatEditorSheetPanel::UpdateControls() {
    CPaperClientData* paper = GetSelectedPaper();
    // Only the custom entry opens the size fields. With no selection at all they stay locked too.
    bool const custom = paper != nullptr && paper->m_id == wxPAPER_NONE;
    m_width->Enable(custom);
    m_height->Enable(custom);
    int media = m_media->GetSelection();
    // A media type without an entry stays the format's.
    if (media == wxNOT_FOUND && Wizard() != nullptr && Wizard()->GetFormat())
        media = Wizard()->GetFormat()->GetMediaType();
    if (media == MediaTypeDisc || media == MediaTypeLightScribe) {
        // The choice must move to one page before the other button is disabled. Otherwise the
        // disabled button would stay selected and WriteData, which reads these buttons, would
        // store two sheets for a disc.
        if (m_twoPages->GetValue()) m_onePage->SetValue(true);
        m_twoPages->Enable(false);
    } else {
        m_twoPages->Enable(true);
    }
}

void CFormatEditorSheetPanel::UpdateViewFormat() {
    // ReadData sets the controls one after another; writing now would mix new values with old
    // ones. ReadData calls this method itself once it has finished.
    if (m_reading) return;
    CPaperClientData* paper = GetSelectedPaper();
    CFormatEditorWizard* wizard = Wizard();
    if (paper == nullptr || wizard == nullptr) return;
    zuvo::P<CDocumentFormat> view = wizard->GetViewFormat();
    // The view format may still have no sheets, and GetSheet(0) below needs one.
    if (view->GetSheetCount() < 1) view->SetSheetCount(1);
    zuvo::P<CSheetFormat> sheet = view->GetSheet(0);
    sheet->SetPaperFormat(paper->m_id);
    sheet->SetWidth(GetMMValueFromTextCtrl(m_width, -1, 9999));
    sheet->SetHeight(GetMMValueFromTextCtrl(m_height, -1, 9999));
    // Orientation is stored as 1 for portrait and 2 for landscape, and ReadData uses the same
    // numbers.
    sheet->SetOrientation(m_portrait->GetValue() ? 1 : 2);
    // Sheet 0 with item -1 asks for the sheet with no item marked.
    wizard->UpdateBitmap(0, -1, true, nullptr, nullptr, false);
}

void CFormatEditorSheetPanel::ReadData(wxWindow*) {
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr || !wizard->GetFormat()) return;
    zuvo::P<CDocumentFormat> format = wizard->GetFormat();
    m_reading = true;
    // Sheet 0 speaks for the whole format here, because WriteData gives every sheet the same paper
    // and orientation. A format without sheets leaves paper, size and orientation as they are.
    if (format->GetSheetCount() > 0) {
        zuvo::P<CSheetFormat> sheet = format->GetSheet(0);
        int entry = GetPaperEntry(sheet->GetPaperFormat());
        // A paper the list does not know is edited as a custom size.
        if (entry == wxNOT_FOUND) entry = 0;
        m_paper->SetSelection(entry);
        SetMMValueToTextCtrl(sheet->GetWidth(), m_width, m_widthExt);
        SetMMValueToTextCtrl(sheet->GetHeight(), m_height, m_heightExt);
        if (sheet->GetOrientation() == 1) m_portrait->SetValue(true);
        if (sheet->GetOrientation() == 2) m_landscape->SetValue(true);
    }
    int const media = format->GetMediaType();
    // A media type beyond the list is shown as no selection. WriteData then skips the media type,
    // so the format keeps the one it has.
    m_media->SetSelection(media >= 0 && media < static_cast<int>(m_media->GetCount()) ? media : wxNOT_FOUND);
    if (format->GetSheetCount() == 2)
        m_twoPages->SetValue(true);
    else
        m_onePage->SetValue(true);
    // ChangeValue sets the text without sending a change event, unlike SetValue.
    m_name->ChangeValue(format->GetName());
    // Has to be cleared before the call below, which would otherwise return at once and leave the
    // preview unchanged.
    m_reading = false;
    UpdateViewFormat();
}

void CFormatEditorSheetPanel::WriteData(wxWindow*) {
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr || !wizard->GetFormat()) return;
    zuvo::P<CDocumentFormat> format = wizard->GetFormat();
    // The count is set first so that the loop below also reaches a second sheet that has just been
    // added.
    format->SetSheetCount(m_onePage->GetValue() ? 1 : 2);
    if (m_media->GetSelection() != wxNOT_FOUND) format->SetMediaType(static_cast<MediaType>(m_media->GetSelection()));
    CPaperClientData* paper = GetSelectedPaper();
    for (int s = 0; s < format->GetSheetCount(); ++s) {
        zuvo::P<CSheetFormat> sheet = format->GetSheet(s);
        sheet->SetOrientation(m_portrait->GetValue() ? 1 : 2);
        // Without a selected paper only the orientation is stored, and the sheet keeps its paper
        // and size.
        if (paper == nullptr) continue;
        sheet->SetPaperFormat(paper->m_id);
        // For a listed paper the size comes from the list entry, for a custom one from the text
        // fields.
        if (paper->m_id != wxPAPER_NONE) {
            sheet->SetWidth(paper->m_width);
            sheet->SetHeight(paper->m_height);
        } else {
            sheet->SetWidth(GetMMValueFromTextCtrl(m_width, -1, 9999));
            sheet->SetHeight(GetMMValueFromTextCtrl(m_height, -1, 9999));
        }
    }
    format->SetName(m_name->GetValue());
    // Only a format without an id gets a new one. An existing format keeps its id when it is
    // edited again.
    if (format->GetId().empty()) format->SetId(CFormatsManager::Get()->GetNextId());
    // Comes last because the wizard reads the new sheet count from the format to build its page
    // list.
    wizard->UpdateWizardPages();
}

bool CFormatEditorSheetPanel::PageLeaveOk(CProject*, int from, int to) {
    // Going back is always allowed, even with invalid entries. The checks apply to forward moves
    // only.
    if (to <= from) return true;
    bool ok = true;
    if (m_name->GetValue().empty()) {
        wxMessageBox(wxutil::_wx("slv.CFormatEditorWizard.NameNeeded",
                                 "Please enter the name of the format before you continue."),
                     InformationCaption(), wxOK | wxCENTRE, nullptr);
        m_name->SetFocus();
        ok = false;
    }
    // Runs even if the name was missing, so both messages can appear in one attempt; the focus
    // then ends up on the paper list.
    double const width = GetMMValueFromTextCtrl(m_width, -1, 9999);
    double const height = GetMMValueFromTextCtrl(m_height, -1, 9999);
    // The limits themselves are accepted: 50 x 999 passes, while 49.5 or 1000 on either side is
    // refused.
    if (width < 50 || width > 999 || height < 50 || height > 999) {
        wxMessageBox(wxutil::_wx("slv.CFormatEditorWizard.InvalidPaper", "The sheet size is not valid."),
                     InformationCaption(), wxOK | wxCENTRE, nullptr);
        m_paper->SetFocus();
        ok = false;
    }
    return ok;
}

void CFormatEditorSheetPanel::EnterPage() {
    m_name->SetFocus();
}

wxString CFormatEditorSheetPanel::GetTopicId() {
    return sTopic_FormatEditorSheet;
}

} // namespace slv
