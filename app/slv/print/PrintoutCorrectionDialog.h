// The printer adjustment dialog: the user enters how far the printer puts
// the print off (up, down, left, right), sees the sheet's item outlines
// moved against the paper, and chooses whether the dialog comes before every
// print. The values go into a calibration record.
#ifndef SLV_PRINT_PRINTOUTCORRECTIONDIALOG_H
#define SLV_PRINT_PRINTOUTCORRECTIONDIALOG_H

#include <wx/dialog.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Geometry.h"
#include "zuvo/core/Object.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

namespace graphics {
class CGraphicDocument;
namespace components {
class CEditor;
}
} // namespace graphics

namespace slv {

class CPrinterInfo;
class CPrintoutSheet;
class CWizard;

class CPrintoutCorrectionDialog : public wxDialog {
public:
    CPrintoutCorrectionDialog(CWizard* wizard, wxWindow* parent);
    ~CPrintoutCorrectionDialog() override;

    // True when confirmed, the record then updated; false leaves it as it was.
    // Print mode relabels the OK button "Print".
    bool DoModal(CPrintoutSheet* sheet, CPrinterInfo* record, bool printMode);
    void Load(CPrinterInfo* record);
    void Save(CPrinterInfo* record);
    // Millimetres: x = right - left, y = down - up, each field 0 to 200 in
    // the user's unit.
    graphics::SSize GetCurrentCorrection();
    void CreateDocument();
    void UpdateView();

    // The preview document last handed to the view; null before UpdateView.
    zuvo::P<graphics::CGraphicDocument> GetPreviewDocument() const { return m_previewDocument; }

private:
    void OnHelpButton(wxCommandEvent& event);
    void OnMeasuresChange(wxCommandEvent& event);
    void OnOkButton(wxCommandEvent& event);

    wxStaticText* m_moveUpExtLabel;
    wxStaticText* m_moveDownExtLabel;
    wxStaticText* m_moveLeftExtLabel;
    wxStaticText* m_moveRightExtLabel;
    wxTextCtrl* m_moveUpTextCtrl;
    wxTextCtrl* m_moveDownTextCtrl;
    wxTextCtrl* m_moveLeftTextCtrl;
    wxTextCtrl* m_moveRightTextCtrl;
    wxCheckBox* m_showBeforePrintoutCheckbox;
    graphics::components::CEditor* m_view;
    CWizard* m_wizard;
    zuvo::P<CPrintoutSheet> m_sheet;
    zuvo::P<graphics::CGraphicDocument> m_calibrationDocument;
    zuvo::P<graphics::CGraphicDocument> m_previewDocument;
    bool m_loading;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
