// Helpers of the dialog tests: running a modal dialog while a scripted step
// drives it, and pictures of shown windows in the test's output folder.
#ifndef TESTS_GRAPHICS_DIALOGS_DIALOGTOOLS_H
#define TESTS_GRAPHICS_DIALOGS_DIALOGTOOLS_H

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "graphics/components/FrameExtents.h"
#include "slv/skin/SkinFixture.h"
#include "support/x11_windows.h"

namespace dialogtest {

using skintest::CPointerLock;
using skintest::Settle;
using skintest::Until;

// The smallest size GTK gives the control's widget.
inline wxSize NativeMinimum(wxWindow* window) {
    int width = 0, height = 0;
    x11test::MinimumSizeOfWidget(window->GetHandle(), width, height);
    return wxSize(width, height);
}

// Where the pictures go: the output folder beside the test binary.
inline wxString OutputFolder() {
    wxString folder = wxFileName::GetCwd() + "/test-output/graphics-dialogs";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

// A picture of the shown window as the screen shows it, saved in the output
// folder; invalid when none could be taken.
inline wxImage Screenshot(wxWindow* window, std::string const& name) {
    unsigned long xid = skintest::XWindowOf(window);
    if (xid == 0) return wxImage();
    wxString path = OutputFolder() + "/" + wxString::FromUTF8(name.c_str()) + ".png";
    if (graphicstest::runTool({"import", "-window", skintest::Hex(xid), "png:" + std::string(path.utf8_str())}) != 0)
        return wxImage();
    wxImage shot;
    wxLogNull quiet;
    shot.LoadFile(path, wxBITMAP_TYPE_PNG);
    return shot;
}

// The program shows its main window before any editor and keeps it, so
// wxWidgets knows the window manager's frame around frames when an editor
// opens. Once per process: a plain frame, shown until the process ends, is
// waited for until the manager has framed it.
inline void ShowAMainWindowFirst() {
    static bool const shown = [] {
        graphics::components::KeepFrameExtentsOfHiddenWindows();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
        frame->Show();
        // Framed: wxWidgets counts the manager's frame in the size (without
        // a window manager the wait ends at its ceiling).
        Until([frame] { return x11test::IsOnScreen(frame->GetHandle()) && frame->GetSize() != frame->GetClientSize(); });
        for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
        return true;
    }();
    (void)shown;
}

// Whether the window manager has framed the shown window and wxWidgets
// knows where it put it: the client area lies where the frame's place and
// sizes say (a window still unframed, or framed after its last move event,
// fails this).
inline bool Framed(wxTopLevelWindow* window) {
    if (!window->IsShown() || !x11test::IsOnScreen(window->GetHandle())) return false;
    return window->ClientToScreen(wxPoint(0, 0)) - window->GetPosition() ==
           graphics::components::ClientOriginInFrame(window);
}

// Runs the step once the window is on the screen (within the modal loop that the
// caller starts right after); when the window is still shown 20 s later,
// the fallback ends it so that a failing test does not hang.
class CModalScript : public wxTimer {
public:
    CModalScript(wxTopLevelWindow* window, std::function<void()> step, std::function<void()> fallback)
        : m_window(window), m_step(std::move(step)), m_fallback(std::move(fallback)) {
        Start(20);
    }
    // The retry runs every three seconds while the window stays shown after
    // the step (a loaded display loses a key now and then).
    void SetRetry(std::function<void()> retry) { m_retry = std::move(retry); }
    ~CModalScript() override { Stop(); }
    bool Ran() const { return m_ran; }
    bool TimedOut() const { return m_timedOut; }

    void Notify() override {
        if (!m_ran) {
            // Shown, and framed by the window manager.
            if (!Framed(m_window)) return;
            m_ran = true;
            m_started = wxGetLocalTimeMillis();
            m_step();
            m_lastRetry = wxGetLocalTimeMillis();
            return;
        }
        if (!m_window->IsShown()) return;
        wxLongLong const now = wxGetLocalTimeMillis();
        if (now - m_started > 20000) {
            m_timedOut = true;
            Stop();
            m_fallback();
        } else if (m_retry && now - m_lastRetry > 3000) {
            m_lastRetry = now;
            m_retry();
        }
    }

private:
    wxTopLevelWindow* m_window;
    std::function<void()> m_step;
    std::function<void()> m_fallback;
    std::function<void()> m_retry;
    wxLongLong m_lastRetry;
    bool m_ran = false;
    bool m_timedOut = false;
    wxLongLong m_started;
};

} // namespace dialogtest

#endif
