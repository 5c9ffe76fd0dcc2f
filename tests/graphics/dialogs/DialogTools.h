// Helpers of the dialog tests: running a modal dialog while a scripted step
// drives it, message boxes answered at once, and pictures of shown windows
// in the test's output folder.
#ifndef TESTS_GRAPHICS_DIALOGS_DIALOGTOOLS_H
#define TESTS_GRAPHICS_DIALOGS_DIALOGTOOLS_H

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "graphics/components/FrameExtents.h"
#include "graphics/components/ModalFrame.h"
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
// caller starts right after); when the window is still shown two minutes
// later, the fallback ends it so that a failing test does not hang.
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
        if (now - m_started > 120000) {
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

// Clicks the index-th title of the frame's menu bar, as a user opens a menu
// (no entry is chosen then); false when the title is not on the screen.
inline bool ClickMenuTitle(wxFrame* frame, int index) {
    wxMenuBar* bar = frame->GetMenuBar();
    int x = 0, y = 0, width = 0, height = 0;
    if (bar == nullptr || !x11test::MenuTitleOnScreen(bar->GetHandle(), index, x, y, width, height)) return false;
    // Without --sync, which waits for a move that is not needed when the
    // pointer is there already: the server takes the click after the move.
    return graphicstest::runTool({"xdotool", "mousemove", std::to_string(x + width / 2),
                                  std::to_string(y + height / 2), "click", "1"}) == 0;
}

// Steps run from the event loop of a modal run, one a tick, each again every
// tick until it answers true: the loop itself takes the window's events in
// between, as it does for a user. A step not done within two minutes ends
// the run by the fallback.
class CModalSteps : public wxTimer {
public:
    CModalSteps(std::vector<std::function<bool()>> steps, std::function<void()> fallback)
        : m_steps(std::move(steps)), m_fallback(std::move(fallback)), m_started(std::chrono::steady_clock::now()) {
        Start(20);
    }
    ~CModalSteps() override { Stop(); }
    // A step was not done in time (the run ended by the fallback).
    bool TimedOut() const { return m_timedOut; }

    void Notify() override {
        if (m_busy || m_next == m_steps.size()) return;
        m_busy = true;
        auto const now = std::chrono::steady_clock::now();
        if (m_steps[m_next]()) {
            ++m_next;
            m_started = now;
        } else if (now - m_started > std::chrono::seconds(120)) {
            m_timedOut = true;
            Stop();
            m_fallback();
        }
        m_busy = false;
    }

private:
    std::vector<std::function<bool()>> m_steps;
    std::function<void()> m_fallback;
    std::chrono::steady_clock::time_point m_started;
    size_t m_next = 0;
    bool m_busy = false;
    bool m_timedOut = false;
};

// The steps that open the index-th menu of the frame by a click on its
// title, once the frame is on the screen and takes clicks, and press Escape
// in it: a click that came too early is given again. Then the menu has
// gone (menuGone).
inline std::vector<std::function<bool()>> EscapeInMenuSteps(graphics::components::CModalFrame* frame, int index,
                                                             bool* menuGone) {
    auto clicked = std::make_shared<std::chrono::steady_clock::time_point>();
    auto ticks = std::make_shared<int>(0);
    return {
        [frame, ticks] { return Framed(frame) && frame->IsActive() && ++*ticks > 20; },
        [frame, index, clicked] {
            if (frame->IsMenuOpen()) return true;
            auto const now = std::chrono::steady_clock::now();
            if (now - *clicked > std::chrono::seconds(3)) {
                *clicked = now;
                ClickMenuTitle(frame, index);
            }
            return false;
        },
        [] { return graphicstest::runTool({"xdotool", "key", "Escape"}) == 0; },
        [frame, menuGone] { return *menuGone = !frame->IsMenuOpen(); },
    };
}

// Message boxes shown while the object lives, answered OK at once.
class CMessageBoxes : public wxModalDialogHook {
public:
    CMessageBoxes() { Register(); }
    ~CMessageBoxes() override { Unregister(); }
    std::vector<wxString> shown;

protected:
    int Enter(wxDialog* dialog) override {
        auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (message == nullptr) return wxID_NONE;
        shown.push_back(message->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

} // namespace dialogtest

#endif
