// The wizard page on which the user enters the disc's title, subtitle, kind
// of content and track or file list, or imports them from a disc, from the
// host's last project, or clears the list.
#ifndef SLV_CONTENT_CONTENTPANEL_H
#define SLV_CONTENT_CONTENTPANEL_H

#include "slv/Enumerations.h"
#include "slv/wizard/WizardPage.h"

class wxButton;
class wxGrid;
class wxGridEvent;
class wxRadioButton;
class wxSizeEvent;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace zuvo {
class CException;
} // namespace zuvo

namespace slv {

class CContent;
class CContentGridTable;
class CWizard;
class IContentProvider;
class IDisc;

class CContentPanel : public CWizardPage {
public:
    // Menu id of "Import Content".
    enum { ID_IMPORT_CONTENT = 10099 };

    explicit CContentPanel(wxWindow* parent);
    ~CContentPanel() override;

    bool PageLeaveOk(CProject* project, int from, int to) override;
    bool PageEnterOk(CProject* project, int from, int to) override;
    // After a type change of the user the designs' track-list columns are
    // adapted before their fields are refilled.
    void WriteToProject(CProject* project) override;
    // Leaves the modified flag as it was.
    void ReadFromProject(CProject* project) override;
    void EnterPage() override;
    // Appends "Items" and "Import".
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void AddToToolBar(wxToolBarBase* toolBar) override;
    void SetModified(bool modified) override;
    wxWindow* GetHintLabel() override;
    wxString GetTopicId() override;

    void ReadFromContent(CContent* content);
    // The imports ask before rows are discarded (with ask), keep the page as
    // it was on an error, which they show in the application's error box,
    // and keep every other window disabled while they run.
    void ImportFromDisc(IDisc* disc, bool ask);
    void ImportFromContentProvider(IContentProvider* provider, bool ask);
    void ImportFromLastProject(bool ask);
    // Drive choice, the question before rows are discarded (only once a disc
    // or folder was chosen), disc read, a CD database lookup for an audio
    // disc without CD-Text (its errors dropped), then the import.
    void ImportFromCDRom();
    // True when the grid is empty or the user agrees to discard its rows.
    bool CanClear();
    void UpdateColumns(ContentType type);
    void UpdateGridSizes();
    void UpdateCellAlignments();
    void MoveUpDown(int from, int to);
    ContentType GetSelectedContentType();
    // Null when the owner is no wizard.
    CWizard* GetWizard();

    wxGrid* GetGrid() const { return m_grid; }
    CContentGridTable* GetTable() const { return m_table; }
    bool GetModifiedFlag() const { return m_modified || m_titlesModified; }
    bool GetColumnsChangedFlag() const { return m_columnsChanged; }

protected:
    void OnContentTypeChange(wxCommandEvent& event);
    void OnTextChange(wxCommandEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void GridCellCellValueChanged(wxGridEvent& event);
    // A duration or size that does not read as one is refused as the cell is
    // left: the old value stays and a message says why.
    void GridCellValueChanging(wxGridEvent& event);
    // The editor's control goes once the editor is hidden (see the source).
    void OnEditorHidden(wxGridEvent& event);
    void OnNewButtonClick(wxCommandEvent& event);
    void OnRemoveButtonClick(wxCommandEvent& event);
    void OnMoveUpButtonClick(wxCommandEvent& event);
    void OnMoveDownButtonClick(wxCommandEvent& event);
    void OnImportButtonClick(wxCommandEvent& event);
    void OnImportLastProjectClick(wxCommandEvent& event);
    void OnClearButtonClick(wxCommandEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnUpdateMoveUp(wxUpdateUIEvent& event);
    void OnUpdateMoveDown(wxUpdateUIEvent& event);

private:
    // Detached from the grid, then deleted.
    void DeleteTable();
    // The row number column as wide as its largest number.
    void FitRowLabels();
    void ShowError(zuvo::CException const& error, char const* context);
    // Shows a content built by the import and marks the page modified.
    void ImportContent(CContent* content);
    // Destroys the control of the cell's editor unless an editor shows.
    void DropHiddenEditor(int row, int col);

    wxTextCtrl* m_titleCtrl;
    wxTextCtrl* m_subtitleCtrl;
    wxRadioButton* m_audioRadio;
    wxRadioButton* m_dataRadio;
    wxRadioButton* m_videoRadio;
    wxRadioButton* m_backupRadio;
    wxButton* m_newButton;
    wxButton* m_moveUpButton;
    wxButton* m_moveDownButton;
    wxButton* m_removeButton;
    wxButton* m_importButton;
    wxButton* m_importLastProjectButton;
    wxStaticText* m_importLastProjectLabel;
    bool m_modified;
    // Only the title or subtitle changed since the designs were filled.
    bool m_titlesModified;
    bool m_columnsChanged;
    wxGrid* m_grid;
    CContentGridTable* m_table;
    bool m_loading;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
