// The stand-alone wizard's main frame: offers menu commands, update-UI
// requests, key presses and check-box clicks to the shown page before
// handling them itself, and asks the wizard before it closes.
#ifndef SLV_EDITOR_EDITORFRAME_H
#define SLV_EDITOR_EDITORFRAME_H

#include <wx/frame.h>

#include "graphics/components/ProcessEventHandler.h"

namespace slv {

class CWizard;
class CWizardPage;

class CEditorFrame : public wxFrame {
public:
    // Two-step form: no window yet.
    explicit CEditorFrame(CWizard* wizard);
    // Loads "slv.EditorFrame", at least 800 × 553, 900 × 650 on a larger
    // display, centred.
    CEditorFrame(CWizard* wizard, wxWindow* parent);
    ~CEditorFrame() override;

    // The page that receives forwarded events; null stops forwarding.
    void SetPage(CWizardPage* page) { m_page = page; }
    CWizardPage* GetPage() const { return m_page; }
    CWizard* GetWizard() const { return m_wizard; }
    void CreateControls();

    bool ProcessEvent(wxEvent& event) override;

protected:
    void OnKeyUp(wxKeyEvent& event);
    // A vetoable close goes through only when the wizard may leave the
    // project; one that cannot be vetoed lets the wizard keep its settings
    // and closes.
    void OnClose(wxCloseEvent& event);

private:
    CWizardPage* m_page;
    graphics::components::CProcessEventHandler m_processEventHandler;
    CWizard* m_wizard;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
