// The last wizard page: the next step as a column of large menu entries
// (save, save as template, new, load, and back to the host's main menu when
// embedded), each calling an operation of the owning wizard.
#ifndef SLV_PAGES_WHATNEXTPANEL_H
#define SLV_PAGES_WHATNEXTPANEL_H

#include "slv/wizard/WizardPage.h"

class wxBitmap;

namespace slv {

class CPrettyMenu;
class CWizard;

class CWhatNextPanel : public CWizardPage {
public:
    enum { ID_SAVE_TEMPLATE = 10699, ID_MAIN_MENU = 10700 };

    // Loads "slv.WhatNextPanel" under the parent; throws wxutil::CWXError
    // naming a missing control.
    explicit CWhatNextPanel(wxWindow* parent);
    ~CWhatNextPanel() override;

    // Null unless the owner is a wizard.
    CWizard* GetWizard() const;
    CPrettyMenu* GetPrettyMenu() const { return m_pPrettyMenu; }

    bool PageLeaveOk(CProject* project, int from, int to) override;
    void WriteToProject(CProject* project) override;
    // Rebuilds the menu for the current caps; the project is not read.
    void ReadFromProject(CProject* project) override;
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void AddToToolBar(wxToolBarBase* toolBar) override;
    wxString GetTopicId() override;

    // In the compact style the subtitle is left out.
    void AppendPrettyMenuItem(wxString const& title, wxString const& subTitle, wxBitmap const& bitmap, int id);

    void OnSaveButtonClick(wxCommandEvent& event);
    void OnNewButtonClick(wxCommandEvent& event);
    void OnLoadButtonClick(wxCommandEvent& event);
    void OnQuitButtonClick(wxCommandEvent& event);
    void OnMainMenuButtonClick(wxCommandEvent& event);
    void OnSaveTemplateMenuButtonClick(wxCommandEvent& event);

private:
    CPrettyMenu* m_pPrettyMenu;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
