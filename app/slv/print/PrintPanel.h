// The wizard's print page: every sheet of the printout side by side in a
// read-only preview, a print button above each sheet, buttons that move a
// design into a free slot of its kind, cut marks on request, the print and
// printer adjustment menus.
#ifndef SLV_PRINT_PRINTPANEL_H
#define SLV_PRINT_PRINTPANEL_H

#include <vector>

#include "slv/print/Printout.h"
#include "slv/wizard/WizardPage.h"
#include "zuvo/core/Object.h"

class wxButton;
class wxCheckBox;

namespace graphics {
class CGraphicDocument;
namespace components {
class CNotifyEvent;
class CPrintPreview;
} // namespace components
} // namespace graphics

namespace slv {

class CPrintoutDocument;
class CWizard;

// The localised label used as a format for the item list when it holds at
// most one "%s" and no other conversion; otherwise the fallback text.
wxString FormatPrintButtonLabel(wxString const& localised, wxString const& fallback, wxString const& items);

class CPrintPanel : public CWizardPage {
public:
    enum {
        ID_PRINT_BUTTON = 12299,
        ID_PRINT_SHEET_FIRST = 12300,
        ID_PRINT_SHEET_LAST = 12400,
        ID_CALIBRATE_SHEET_FIRST = 12401,
        ID_CALIBRATE_SHEET_LAST = 12501,
        ID_PRINT_HERE = 12503
    };
    // Sheets past this index get no menu entry or hot-spot id.
    static constexpr int MaxCommandSheet = 100;

    explicit CPrintPanel(wxWindow* parent);
    ~CPrintPanel() override;

    bool PageLeaveOk(CProject* project, int from, int to) override;
    // Generates the printout; false, after a message, when it is empty.
    bool PageEnterOk(CProject* project, int from, int to) override;
    void WriteToProject(CProject* project) override;
    void ReadFromProject(CProject* project) override;
    void ShownPage() override;
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void AddToToolBar(wxToolBarBase* toolBar) override;
    void RemoveFromToolBar(wxToolBarBase* toolBar) override;
    wxWindow* GetHintLabel() override;
    wxString GetTopicId() override;

    void CreatePreview();
    void AddPrintButton(graphics::CGraphicDocument* sheetDocument);
    void UpdatePrintButtons();

    void PrintSheet(int sheet);
    void CalibrateSheet(int sheet);
    void EnablePrintButtons(bool enable);

    zuvo::P<CPrintoutDocument> GetPrintout() const { return m_printout; }
    // Replaces the printout without rebuilding the preview.
    void SetPrintout(CPrintoutDocument* printout) { m_printout = printout; }
    // The item list that sheet i's print button label is formatted with.
    wxString GetPrintButtonItems(int sheet) const;
    graphics::components::CPrintPreview* GetPreview() const { return m_preview; }
    std::vector<wxButton*> const& GetPrintButtons() const { return m_printButtons; }
    std::vector<zuvo::P<graphics::CGraphicDocument>> const& GetSheetDocuments() const { return m_sheetDocuments; }
    wxCheckBox* GetCutmarksCheckbox() const { return m_cutmarksCheckbox; }

    void OnSize(graphics::components::CNotifyEvent& event);
    void OnControlClicked(graphics::components::CNotifyEvent& event);
    void OnPrintHereClicked(graphics::components::CNotifyEvent& event);

private:
    CWizard* GetWizard() const;
    void OnPrintSheetClicked(wxCommandEvent& event);
    void OnPrintSheetRangeClicked(wxCommandEvent& event);
    void OnCalibrateSheetRangeClicked(wxCommandEvent& event);
    void OnPrintCutmarksClicked(wxCommandEvent& event);
    void OnPrinterAdjustmentButtonClick(wxCommandEvent& event);

    graphics::components::CPrintPreview* m_preview;
    wxCheckBox* m_cutmarksCheckbox;
    wxButton* m_printerAdjustmentButton;
    zuvo::P<CPrintoutDocument> m_printout;
    bool m_updatingControls;
    bool m_projectCutmarks;
    std::vector<wxButton*> m_printButtons;
    std::vector<zuvo::P<graphics::CGraphicDocument>> m_sheetDocuments;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
