// The program's main window when it runs on its own: a frame with header,
// toolbar, page area with the notebook of item pages, the button row (Back,
// Next, Quit, Help), the menu bar rebuilt at every page change, help, the
// problem report and the drive choice before a disc is read.
//
// GUI thread only; made once at start-up, shown by DoModal.
#ifndef SLV_WIZARD_STANDALONEWIZARD_H
#define SLV_WIZARD_STANDALONEWIZARD_H

#include <vector>

#include "slv/wizard/FrameWizard.h"

class wxButton;
class wxCloseEvent;
class wxActivateEvent;
class wxWindowDestroyEvent;
class wxMenu;
class wxPanel;

namespace graphics::components {
class CButtonEventHub;
class CMenuEventHub;
} // namespace graphics::components

namespace slv {

class CHeaderWindow;

class CStandAloneWizard : public CFrameWizard {
public:
    enum {
        ID_SELECT_LANGUAGE = 11899,
        ID_THEME_DESIGNER = 11901,
        ID_INET_MENU_FIRST = 11902,
        ID_INET_MENU_LAST = 12001,
        ID_PROBLEM_REPORT = 12003
    };

    // Builds the whole window, hidden; only the target page is registered.
    CStandAloneWizard();
    ~CStandAloneWizard() override;

    wxWindow* GetWizardWindow() override;
    void ShowHelpTopic(wxString const& topic) override;
    // Lets the user choose a drive and waits, with the user's help, for a
    // disc in it; empty when cancelled or without a drive.
    zuvo::P<IDisc> GetOpenedDisc(IDiscAccess* access) override;
    void SetBackColor(wxColour const& colour) override;
    void UpdateControls() override;
    // Buttons, their tooltips and labels, and the current page's hint.
    void UpdateTitleHint() override;
    // "&File", the page's menus, "&Settings", "&MyQuillory", "&?".
    void CreateMenuBar() override;
    // F1 for the help of the current page.
    void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) override;

    // One entry of a services menu: a separator for the first command id.
    static wxMenuItem* AppendZozInetMenuItem(wxMenu* menu, int id, wxString const& text);

    void OnNextButtonClick(wxCommandEvent& event);
    void OnPrevButtonClick(wxCommandEvent& event);
    void OnQuitButtonClick(wxCommandEvent& event);
    void OnHelpClick(wxCommandEvent& event);
    void OnNewProjectClick(wxCommandEvent& event);
    void OnOpenProjectClick(wxCommandEvent& event);
    void OnSaveProjectClick(wxCommandEvent& event);
    void OnSaveProjectAsClick(wxCommandEvent& event);
    void OnExportProjectClick(wxCommandEvent& event);
    void OnThemeDialogClick(wxCommandEvent& event);
    void OnSelectLanguageClick(wxCommandEvent& event);
    void OnAboutClick(wxCommandEvent& event);
    void OnProcessZozInetMenu(wxCommandEvent& event);
    void OnProblemReport(wxCommandEvent& event);
    // The close box quits through QuitWizard; Cancel keeps the window.
    void OnFrameClose(wxCloseEvent& event);

    void SelectLanguageDialog();

    CHeaderWindow* GetHeader() const { return m_header; }
    wxPanel* GetButtonPanel() const { return m_buttonPanel; }
    wxButton* GetNextButton() const { return m_nextButton; }
    wxButton* GetPrevButton() const { return m_prevButton; }
    wxButton* GetQuitButton() const { return m_quitButton; }
    wxButton* GetHelpButton() const { return m_helpButton; }

private:
    // The frame is gone: nothing may reach it any more.
    void OnFrameDestroy(wxWindowDestroyEvent& event);
    void OnFrameActivate(wxActivateEvent& event);

    CHeaderWindow* m_header;
    zuvo::P<graphics::components::CButtonEventHub> m_nextHub;
    zuvo::P<graphics::components::CButtonEventHub> m_prevHub;
    zuvo::P<graphics::components::CButtonEventHub> m_quitHub;
    zuvo::P<graphics::components::CButtonEventHub> m_helpHub;
    zuvo::P<graphics::components::CMenuEventHub> m_menuHub;
    wxButton* m_nextButton;
    wxButton* m_prevButton;
    wxButton* m_quitButton;
    wxButton* m_helpButton;
    wxPanel* m_buttonPanel;
};

} // namespace slv

#endif
