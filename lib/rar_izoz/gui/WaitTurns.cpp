#include "rar_izoz/gui/WaitTurns.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "rar_izoz/gui/ProgressWindow.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace rar_izoz {

namespace {

// The native top-level window that shows the progress window's bar.
wxWindow* topLevelOf(CProgressWindow* window) {
    if (!window) return nullptr;
    zuvo::P<zuvo::gui::IWindow> current = window->getProgressBar();
    while (current) {
        zuvo::P<zuvo::IBase> native = current->getNativeWindow();
        if (auto* core = zuvo::tryCast<zuvo::gui::wx::IWXCoreWindow>(native.get(), true)) {
            if (wxWindow* wx = core->getWxWindow()) return wxGetTopLevelParent(wx);
        }
        current = current->getParentWindow();
    }
    return nullptr;
}

} // namespace

struct CWaitTurns::SState {
    std::unique_ptr<wxEventLoopBase> ownLoop;
    std::unique_ptr<wxEventLoopActivator> activation;
    std::unique_ptr<wxWindowDisabler> disabler;
};

CWaitTurns::CWaitTurns(CProgressWindow* spared) : m_state(new SState) {
    if (!wxTheApp || !wxThread::IsMain()) return;
    if (!wxEventLoopBase::GetActive()) {
        m_state->ownLoop.reset(new wxGUIEventLoop);
        m_state->activation.reset(new wxEventLoopActivator(m_state->ownLoop.get()));
    }
    m_state->disabler.reset(new wxWindowDisabler(topLevelOf(spared)));
}

CWaitTurns::~CWaitTurns() {
    m_state->disabler.reset();
    m_state->activation.reset();
    m_state->ownLoop.reset();
}

void CWaitTurns::dispatch() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!m_state->disabler || !loop || loop->IsYielding()) return;
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_TIMER);
}

} // namespace rar_izoz
