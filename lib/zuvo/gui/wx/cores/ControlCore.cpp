/*
 * Gives the control cores the native parent to build in, the end of their native window and a
 * frame measure. getParentContentCore comes first in a core's making and throws before anything
 * native exists. releaseControlWindow takes the window back when a core's constructor throws or
 * the core is destroyed.
 */
#include "zuvo/gui/wx/cores/ControlCore.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/wx/ExceptionReport.h"

namespace zuvo {
namespace gui {
namespace wx {

PT<IWXCoreWindow> getParentContentCore(IWindow* window) {
    P<IWindow> parent = window->getParentWindow();
    if (!parent) {
        throw CInvalidObjectStateError(String("a control is made only inside a parent window"),
                                       static_cast<IBase const*>(window), nullptr);
    }
    P<IBase> content = parent->getNativeContentWindow();
    IWXCoreWindow* core = cast<IWXCoreWindow>(content.get());
    if (!core) {
        throw CInvalidObjectStateError(String("the parent window has no native content window"),
                                       static_cast<IBase const*>(window), nullptr);
    }
    return PT<IWXCoreWindow>(core);
}

void releaseControlWindow(wxWindow* window) noexcept {
    if (!window) return;
    window->Hide();
    // Deletion waits for the next idle time, so without hiding, the dead control would stay on the
    // screen until then.
    if (wxTheApp) {
        wxTheApp->ScheduleForDestruction(window);
    } else {
        // No event loop that could still deliver its events.
        delete window;
    }
}

void reportOwnEventFailure(char const* where) noexcept {
    zuvo::wx::reportCaughtException(where);
}

int doubledEdgeMetric(bool horizontal, wxWindow const* window) {
    int const metric = wxSystemSettings::GetMetric(horizontal ? wxSYS_EDGE_X : wxSYS_EDGE_Y, window);
    if (metric == -1) return horizontal ? 16 : 8;
    return 2 * metric;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
