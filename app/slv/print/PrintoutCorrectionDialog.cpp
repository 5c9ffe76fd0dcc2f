/*
 * Lets the user enter a printer's offset in four fields and shows its effect on a given sheet.
 * DoModal runs the whole: it keeps the sheet, has CreateDocument lay out the item outlines once,
 * lets Load fill the fields from the record, and calls Save only after OK. In between, an edit in
 * a measure field goes through OnMeasuresChange to UpdateView, which reads the fields afresh and
 * builds a new preview around the same outlines. While the dialog is open the fields themselves
 * hold the correction.
 */
#include "slv/print/PrintoutCorrectionDialog.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/intl.h>
#include <wx/paper.h>
#include <wx/pen.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/ValueTexts.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/Printout.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

// XRCID turns each name into the id of the control loaded under it, so the names here must match
// those in the resource. The four measure fields share a handler because UpdateView reads all of
// them anyway.
wxBEGIN_EVENT_TABLE(CPrintoutCorrectionDialog, wxDialog)
    EVT_BUTTON(XRCID("HelpButton"), CPrintoutCorrectionDialog::OnHelpButton)
    EVT_TEXT(XRCID("MoveUpTextCtrl"), CPrintoutCorrectionDialog::OnMeasuresChange)
    EVT_TEXT(XRCID("MoveDownTextCtrl"), CPrintoutCorrectionDialog::OnMeasuresChange)
    EVT_TEXT(XRCID("MoveLeftTextCtrl"), CPrintoutCorrectionDialog::OnMeasuresChange)
    EVT_TEXT(XRCID("MoveRightTextCtrl"), CPrintoutCorrectionDialog::OnMeasuresChange)
    EVT_BUTTON(XRCID("OkButton"), CPrintoutCorrectionDialog::OnOkButton)
wxEND_EVENT_TABLE()

namespace {

// Null when the parent has no window of that name or when it is of another class, so callers test
// the result before using it.
template <typename T>
T* FindChild(wxWindow* parent, char const* name) {
    return dynamic_cast<T*>(parent->FindWindow(XRCID(name)));
}

} // namespace

// The pointers start as null, so UpdateView can run even if a text event comes while the resource
// is loading: a missing field counts as 0 and a missing view is passed over.
CPrintoutCorrectionDialog::CPrintoutCorrectionDialog(CWizard* wizard, wxWindow* parent)
    : m_moveUpExtLabel(nullptr), m_moveDownExtLabel(nullptr), m_moveLeftExtLabel(nullptr),
      m_moveRightExtLabel(nullptr), m_moveUpTextCtrl(nullptr), m_moveDownTextCtrl(nullptr),
      m_moveLeftTextCtrl(nullptr), m_moveRightTextCtrl(nullptr), m_showBeforePrintoutCheckbox(nullptr),
      m_view(nullptr), m_wizard(wizard), m_loading(false) {
    wxXmlResource::Get()->LoadDialog(this, parent, "slv.PrintoutCorrectionDialog");

    if (auto* text = FindChild<wxStaticText>(this, "m_staticText53"))
        text->Wrap(static_cast<int>(GetSize().GetWidth() * 0.9));

    m_moveUpExtLabel = FindChild<wxStaticText>(this, "MoveUpExtLabel");
    m_moveDownExtLabel = FindChild<wxStaticText>(this, "MoveDownExtLabel");
    m_moveLeftExtLabel = FindChild<wxStaticText>(this, "MoveLeftExtLabel");
    m_moveRightExtLabel = FindChild<wxStaticText>(this, "MoveRightExtLabel");
    m_moveUpTextCtrl = FindChild<wxTextCtrl>(this, "MoveUpTextCtrl");
    m_moveDownTextCtrl = FindChild<wxTextCtrl>(this, "MoveDownTextCtrl");
    m_moveLeftTextCtrl = FindChild<wxTextCtrl>(this, "MoveLeftTextCtrl");
    m_moveRightTextCtrl = FindChild<wxTextCtrl>(this, "MoveRightTextCtrl");
    m_showBeforePrintoutCheckbox = FindChild<wxCheckBox>(this, "ShowBeforePrintoutCheckbox");
    m_view = FindChild<graphics::components::CEditor>(this, "View");

    // F1 carries the id of the help button, so that the key ends in the same handler as a click.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, XRCID("HelpButton"));
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
}

CPrintoutCorrectionDialog::~CPrintoutCorrectionDialog() = default;

// Opposite fields are subtracted, so both may be filled: up 2 and down 5 give a height of 3, left
// 4 and right 0 a width of -4. Positive values point right and down.
graphics::SSize CPrintoutCorrectionDialog::GetCurrentCorrection() {
    double const up = m_moveUpTextCtrl ? GetMMValueFromTextCtrl(m_moveUpTextCtrl, 0, 200) : 0;
    double const down = m_moveDownTextCtrl ? GetMMValueFromTextCtrl(m_moveDownTextCtrl, 0, 200) : 0;
    double const left = m_moveLeftTextCtrl ? GetMMValueFromTextCtrl(m_moveLeftTextCtrl, 0, 200) : 0;
    double const right = m_moveRightTextCtrl ? GetMMValueFromTextCtrl(m_moveRightTextCtrl, 0, 200) : 0;
    return graphics::SSize(right - left, down - up);
}

// Splits each signed value over its pair of fields, the reverse of GetCurrentCorrection: an x of
// -3 becomes left 3 and right 0, which reads back as 0 - 3 = -3.
void CPrintoutCorrectionDialog::Load(CPrinterInfo* record) {
    if (record == nullptr) return;
    // Text events that come while the fields are being filled are ignored; otherwise the preview
    // would be built from a mix of old and new values.
    m_loading = true;
    double const y = record->GetCorrectionY();
    double const x = record->GetCorrectionX();
    double const up = y < 0 ? -y : 0;
    double const down = y > 0 ? y : 0;
    double const left = x < 0 ? -x : 0;
    double const right = x > 0 ? x : 0;
    SetMMValueToTextCtrl(up, m_moveUpTextCtrl, m_moveUpExtLabel);
    SetMMValueToTextCtrl(down, m_moveDownTextCtrl, m_moveDownExtLabel);
    SetMMValueToTextCtrl(left, m_moveLeftTextCtrl, m_moveLeftExtLabel);
    SetMMValueToTextCtrl(right, m_moveRightTextCtrl, m_moveRightExtLabel);
    if (m_showBeforePrintoutCheckbox)
        m_showBeforePrintoutCheckbox->SetValue(record->GetShowCorrectionDialogBeforePrint());
    // Called directly, so m_loading does not hold it back: the preview is drawn once, from the
    // complete set of fields.
    UpdateView();
    m_loading = false;
}

// Only the difference of a pair is kept: up 2 and down 5 are stored as 3, and the next Load shows
// them as up 0 and down 3.
void CPrintoutCorrectionDialog::Save(CPrinterInfo* record) {
    if (record == nullptr) return;
    graphics::SSize const correction = GetCurrentCorrection();
    record->SetCorrectionY(correction.height);
    record->SetCorrectionX(correction.width);
    if (m_showBeforePrintoutCheckbox)
        record->SetShowCorrectionDialogBeforePrint(m_showBeforePrintoutCheckbox->GetValue());
}

// Builds the outlines of the filled slots at their uncorrected places. They depend on the sheet
// alone, so UpdateView can reuse them for each new correction. Without a sheet the document stays
// empty.
void CPrintoutCorrectionDialog::CreateDocument() {
    m_calibrationDocument = zuvo::newObj<graphics::CGraphicDocument>();
    if (!m_sheet) return;
    for (int i = 0; i < m_sheet->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> slot = m_sheet->GetItem(i);
        if (!slot || slot->IsEmpty()) continue;
        zuvo::P<CSheetItemFormat> format = slot->GetFormat();
        if (!format) continue;
        zuvo::P<graphics::CGraphicDocument> outline = zuvo::newObj<graphics::CGraphicDocument>();
        format->GetPreview(outline.get(), SSheetItemPreviewSettings());
        graphics::SRect const bounds = slot->GetBoundingRect();
        // Moves the outline by its slot's top-left corner: a slot at (10, 20) has its outline
        // shifted by 10 and 20 mm.
        outline->ApplyMatrix(graphics::Translate(bounds.x, bounds.y));
        m_calibrationDocument->AddFrom(outline.get());
    }
}

void CPrintoutCorrectionDialog::UpdateView() {
    graphics::SSize const correction = GetCurrentCorrection();
    double const x = correction.width;
    double const y = correction.height;

    zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
    // The paper moves against the correction while the outlines stay where they are. With x = 5
    // the paper starts at -5, so the items appear 5 mm too far right on it.
    graphics::SRect paperRect(-x, -y, 0, 0);
    zuvo::P<CSheetFormat> format = m_sheet ? m_sheet->GetFormat() : zuvo::P<CSheetFormat>();
    if (format) {
        // Width and height are swapped for any orientation but 1: a format of 210 by 297 gives a
        // paper 297 wide and 210 high.
        bool const portrait = format->GetOrientation() == 1;
        paperRect.width = portrait ? format->GetWidth() : format->GetHeight();
        paperRect.height = portrait ? format->GetHeight() : format->GetWidth();
    }
    document->Add(zuvo::newObj<graphics::CGraphicPaper>(paperRect).get());
    if (m_calibrationDocument) document->AddFrom(m_calibrationDocument.get());
    document->SetContentBox(paperRect);

    for (int i = 0; m_sheet && i < m_sheet->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> slot = m_sheet->GetItem(i);
        if (!slot || slot->IsEmpty()) continue;
        graphics::SPoint const c = slot->GetBoundingRect().GetCenter();
        // Each arrow ends at the item's centre and starts where that centre would be without the
        // offset: for x = 5 and a centre at 100 it runs from 95 to 100. A zero offset would give
        // an arrow without length, so it is left out.
        if (!graphics::IsZero(x))
            document->Add(zuvo::newObj<graphics::CGraphicArrow>(graphics::SPoint(c.x - x, c.y), c, *wxRED_PEN,
                                                                *wxRED_BRUSH)
                              .get());
        if (!graphics::IsZero(y))
            document->Add(zuvo::newObj<graphics::CGraphicArrow>(graphics::SPoint(c.x, c.y - y), c, *wxRED_PEN,
                                                                *wxRED_BRUSH)
                              .get());
    }
    m_previewDocument = document;
    if (m_view) m_view->SetGraphicDocument(document.get());
}

bool CPrintoutCorrectionDialog::DoModal(CPrintoutSheet* sheet, CPrinterInfo* record, bool printMode) {
    if (printMode)
        if (auto* ok = FindChild<wxButton>(this, "OkButton"))
            ok->SetLabel(wxutil::_wx("slv.CPrintoutCorrectionDialog.PrintButton", "Print"));

    wxString paperName = "-";
    if (record != nullptr) {
        zuvo::P<CApp> app = CApp::getGlobalInstance();
        wxPrintPaperDatabase* papers = app ? app->GetPaperDatabase() : nullptr;
        wxPrintPaperType* paper = papers ? papers->FindPaperType(record->GetPaperID()) : nullptr;
        if (paper != nullptr) paperName = wxGetLocale() ? wxGetTranslation(paper->GetName()) : paper->GetName();
    }
    graphics::CFormatString title(
        wxutil::_wx("slv.CPrintoutCorrectionDialog.AdjustPrinter", "Adjust printout [%PRINTERNAME%,%PAPERID%,%ORIENTATION%]"),
        "PRINTERNAME", record ? record->GetName() : wxString(), "PAPERID", paperName, "ORIENTATION",
        wxOrientationToStr(record ? record->GetOrientation() : 0));
    SetTitle(title);

    m_sheet = zuvo::P<CPrintoutSheet>(sheet);
    // The outlines must exist before Load, because Load ends in UpdateView, which adds them to the
    // preview.
    CreateDocument();
    Load(record);
    Centre(wxBOTH);

    // Any other way of closing leaves the record untouched. After OK the dialog is only hidden, so
    // Save can still read its fields.
    if (ShowModal() != wxID_OK) return false;
    Save(record);
    return true;
}

void CPrintoutCorrectionDialog::OnOkButton(wxCommandEvent&) {
    EndModal(wxID_OK);
}

void CPrintoutCorrectionDialog::OnMeasuresChange(wxCommandEvent&) {
    if (!m_loading) UpdateView();
}

void CPrintoutCorrectionDialog::OnHelpButton(wxCommandEvent&) {
    if (m_wizard) m_wizard->ShowHelpTopic(sTopic_PrintoutCorrection);
}

} // namespace slv
