// The wizard a host application drives: a notebook wizard that owns no
// window and hands help, link targets, the project's file name and its
// modified flag to the host; the host may name the drive to read from.
//
// GUI thread only.
#ifndef SLV_EMBED_PARENTWIZARD_H
#define SLV_EMBED_PARENTWIZARD_H

#include "slv/wizard/WindowWizard.h"

class wxNotebookEvent;
class wxSizeEvent;
class wxWindowDestroyEvent;

namespace slv {

class CEditorFrame;
class IParentApplication;
class IParentFrame;

class CParentWizard : public CWindowWizard {
public:
    // The host may be null; it is never deleted here.
    CParentWizard(IParentApplication* host, WizardMode mode);
    ~CParentWizard() override;

    bool SetCurrentPage(int index, bool force) override;
    // Only the save question; there is no main menu to return to.
    bool GotoMainMenu() override;
    // The host is told on every call.
    void SetModified(bool modified) override;
    bool NewProject() override;
    bool NewProjectFromVirazFile(wxFileName const& file) override;
    bool OpenProjectFile(wxFileName const& file) override;
    bool SaveProjectFile(wxFileName const& file) override;
    // True at once for a sub-wizard.
    bool CanLeaveProject() override;
    bool IsEmbedded() override;
    // To the host; nothing without one.
    void ShowHelpTopic(wxString const& topic) override;
    // Null: the wizard owns no window.
    wxWindow* GetWizardWindow() override;
    // The host's drive when it names one, else the user's choice.
    zuvo::P<IDisc> GetOpenedDisc(IDiscAccess* access) override;
    void SetBackColor(wxColour const& colour) override;
    void UpdateTitleHint() override;
    void UpdateFrameLabel() override;
    // F1 for the help command.
    void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) override;
    void SetPageForProcessEvents(CWizardPage* page) override;
    void UpdateAccelerators() override;
    // The host's answer; false without a host.
    virtual bool runLinkTarget(wxString const& target);

    // The wizard is not placed in the host's frame: these change nothing.
    void Show(IParentFrame* frame);
    void Hide();
    void AlignWindows();
    // The project's file name and "not modified" to the host.
    void UpdateParentApplicationFileName();

    bool IsShown() const { return m_shown; }
    IParentApplication* GetParentApplication() const { return m_host; }

private:
    CEditorFrame* m_wizardWindow;
    wxWindow* m_backgroundWindow;
    bool m_shown;
    IParentApplication* m_host;
};

} // namespace slv

#endif
