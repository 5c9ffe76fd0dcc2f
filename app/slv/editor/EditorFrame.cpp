/*
 * Builds the frame from its resource, offers events to the current page before the frame's own
 * handling, and decides what closing means. The page pointer starts null and is read again for
 * each event, so SetPage takes effect at once.
 */
#include "slv/editor/EditorFrame.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/xrc/xmlres.h>

#include "slv/App.h"
#include "slv/project/Project.h"
#include "slv/wizard/Wizard.h"
#include "slv/wizard/WizardPage.h"

namespace slv {

wxBEGIN_EVENT_TABLE(CEditorFrame, wxFrame)
    EVT_KEY_DOWN(CEditorFrame::OnKeyUp)
    EVT_CLOSE(CEditorFrame::OnClose)
wxEND_EVENT_TABLE()

CEditorFrame::CEditorFrame(CWizard* wizard) : m_page(nullptr), m_wizard(wizard) {}

CEditorFrame::CEditorFrame(CWizard* wizard, wxWindow* parent) : m_page(nullptr), m_wizard(wizard) {
    wxXmlResource::Get()->LoadFrame(this, parent, "slv.EditorFrame");
    SetSizeHints(800, 553);
    int const display = wxDisplay::GetFromWindow(this);
    if (display != wxNOT_FOUND) {
        wxRect const geometry = wxDisplay(static_cast<unsigned>(display)).GetGeometry();
        // Both sides must be strictly larger: a 1024 by 768 display gets the 900 by 650 frame, a
        // 900 by 1200 one does not.
        if (geometry.GetWidth() > 900 && geometry.GetHeight() > 650) SetSize(900, 650);
    }
    Centre(wxBOTH);
    m_page = nullptr;
    SetBackgroundColour(wxNullColour);
}

CEditorFrame::~CEditorFrame() = default;

void CEditorFrame::CreateControls() {}

bool CEditorFrame::ProcessEvent(wxEvent& event) {
    if (m_processEventHandler.ProcessEvent(event, m_page, false)) return true;
    return wxFrame::ProcessEvent(event);
}

void CEditorFrame::OnKeyUp(wxKeyEvent& event) {
    event.Skip();
}

void CEditorFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) {
        if (m_wizard == nullptr || m_wizard->CanLeaveProject()) event.Skip();
        return;
    }
    // The session ends: keep what quitting keeps, then close.
    if (m_wizard != nullptr) {
        // The page's data has to reach the project first, because the project is what gets stored
        // below.
        m_wizard->WritePageDataToProject();
        wxConfigBase* config = CApp::getGlobalInstance()->GetConfig();
        // False keeps wxWidgets from creating a configuration object on demand; with none at all,
        // nothing is stored.
        if (config == nullptr) config = wxConfigBase::Get(false);
        if (config != nullptr && m_wizard->GetProject() != nullptr) {
            m_wizard->GetProject()->SaveToConfig(config);
            config->Flush();
        }
    }
    event.Skip();
}

} // namespace slv
