// What the tests of the wxWidgets back-end share: event pumping with bounded
// waits, real input through xdotool, a recording wx window system, toolkit
// windows whose cores are wx window cores over native windows, and recording
// listeners.
#ifndef TESTS_ZUVO_GUI_WX_WX_SUPPORT_H
#define TESTS_ZUVO_GUI_WX_WX_SUPPORT_H

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "zuvo/services/KeyTrigger.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/WindowBase.h"
#include "zuvo/gui/wx/CoreWindow.h"
#include "zuvo/gui/wx/WindowSystem.h"

#include "zuvo/gui/support/FakeWindowSystem.h"

namespace wxtest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::wx;

typedef std::vector<std::string> Log;

// True when the log holds the entry.
inline bool contains(Log const& log, std::string const& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Installs an assertion handler that fails the running test.
void failOnWxAssertions();

// Dispatches the pending events, for about the given time.
void pump(int millis = 30);
// Dispatches events until the condition holds; false when it did not within
// the time. The default only ends a wait that will not end: on a loaded
// machine a sanitized window takes many seconds to come.
bool waitUntil(std::function<bool()> const& condition, int timeoutMillis = 120000);

// Runs xdotool with the arguments on this process's display and waits for it
// (bounded); its exit code, or -1.
int xdotool(std::vector<std::string> const& args);
bool hasXdotool();
// Moves the pointer to the screen position with xdotool and waits for the
// move; xdotool's exit code. A pointer there already (a test repeated in one
// process) comes from the next point: xdotool would wait for a move that
// never comes, and a window under it would see no motion.
int movePointer(int x, int y);
// Moves the pointer to the client position of the window and waits until it is
// there. A pointer that comes into a window from outside is reported as
// entering it, without a motion inside.
void moveMouseTo(wxWindow* window, wxPoint const& client);

// The rectangle a top-level X window takes on the screen, with the frame a
// window manager put round it: what the program gives as its outer rectangle.
// False when the window is not viewable.
bool outerRectOnScreen(unsigned long xid, int& x, int& y, int& width, int& height);
// True once a shown top-level window is viewable on the X server where
// wxWidgets has it: a window manager maps and frames it a while after Show,
// until then it gets no input, and what wx places by it (a dialog centred on
// it) is placed by wx's idea of where it is.
bool isOnScreen(wxWindow* topLevel);
// The window's outer rectangle as the X server shows it; empty when it is
// not viewable. For windows whose place wxWidgets may never learn: wxGTK
// keeps a top-level window's position from the configure events it sees, and
// one seen while openbox was still framing the window may stay unmended.
wxRect outerScreenRect(wxWindow* topLevel);

std::string text(String const& value);
std::string pointText(CPoint const& point);

// A window system without a native back-end that records the cores tracked for
// mouse crossing.
class CRecordingWXWindowSystem : public gui_test::CFakeWindowSystem, public virtual IWXWindowSystem {
public:
    CRecordingWXWindowSystem() : gui_test::CFakeWindowSystem("wx") {}

    void startMouseCrossTracking(IWXCoreWindow* window) override;
    void cancelMouseCrossTracking(IWXCoreWindow* window) override;
    PT<CDoubleBuffer> checkOutDoubleBuffer(wxWindow* window, IDraw& target) override;
    void checkInDoubleBuffer(CDoubleBuffer* buffer) override;

    int count(IWXCoreWindow* window) const;

    std::vector<IWXCoreWindow*> tracked;
    int starts = 0;
    int cancels = 0;
};

// A toolkit window that never links: the facade of the cores a test makes
// itself.
class CFacade : public CWindow {
public:
    explicit CFacade(char const* id = "w");
    ~CFacade() override;

protected:
    void createCoreWindow() override {}
};

// A toolkit window whose core is a wx window core over a native window made as
// a child of its parent's native window: a wxPanel unless the test makes
// another.
class CWXTestWindow : public CWindow {
public:
    typedef std::function<wxWindow*(wxWindow* parent)> MakeNative;

    CWXTestWindow(char const* id, IWindow* parent, MakeNative make = nullptr);
    ~CWXTestWindow() override;

    CCoreWindow* core() const;
    wxWindow* native() const;

    // Run first when a descendant's key event arrives.
    void onChildKeyEvent(IKeyEvent const& event) override;
    std::function<void(IKeyEvent const&)> childKeyHook;

    using CWindow::deinitDisplayLink;
    using CWindow::getCoreWindow;

protected:
    void createCoreWindow() override;

private:
    MakeNative m_make;
};

// A top-level window over a wxFrame at (0, 0) that links itself with the given
// window system. The frame is destroyed with the window.
class CWXTestFrame : public CFrameWindow {
public:
    CWXTestFrame(IWXWindowSystem* system, wxSize const& size = wxSize(400, 300));
    ~CWXTestFrame() override;

    CCoreWindow* core() const;
    wxFrame* frame() const { return m_frame; }
    // Shows and raises the frame and waits until it is on the screen with the
    // keyboard focus in it.
    bool showOnScreen();

protected:
    void initDisplayLink() override;
    void createCoreWindow() override;

private:
    P<IWXWindowSystem> m_system;
    wxFrame* m_frame;
    wxSize m_size;
};

// Writes what it hears to a log, behind "<name>:" when it has a name:
// "press:<button>@x,y" (and release, click, dclick), "move@x,y",
// "dragBegin:<button>:bx,by>x,y", "dragMove:...", "dragEnd:released:..." or
// "dragEnd:cancelled:...", "enter", "leave", "rect", "focus:in" or "focus:out"
// (the window's own state when told).
class CRecorder : public CObject,
                  public virtual IMouseButtonListener,
                  public virtual IMouseMoveListener,
                  public virtual IMouseDragListener,
                  public virtual IMouseCrossListener,
                  public virtual IWindowRectListener,
                  public virtual IWindowFocusListener {
public:
    CRecorder(Log* log, std::string name = "") : log(log), name(std::move(name)) {}

    void onMouseButtonEvent(IMouseButtonEvent const& event) override;
    void onMouseMoveEvent(IMouseMoveEvent const& event) override;
    void onMouseDragBegin(IMouseDragEvent const& event) override;
    void onMouseDragMove(IMouseDragEvent const& event) override;
    void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) override;
    void onMouseCrossEvent(IMouseCrossEvent const& event) override;
    void onWindowRectChanged(IWindow* window) override;
    void onWindowFocusChanged(IWindow* window) override;

    void note(std::string const& entry);

    Log* log;
    std::string name;
    // Run after the entry is written.
    std::function<void()> action;
    // The source every record came with.
    std::vector<IBase*> sources;
};

// A key trigger of one combination that writes its name to a log when it fires.
class CTestTrigger : public CObject, public virtual IKeyTrigger {
public:
    CTestTrigger(std::string name, Log* log, std::vector<int> keys);

    void setEnabled(bool enabled) override { m_enabled = enabled; }
    void setMaxDelay(long long millis) override { m_maxDelay = millis; }
    bool isEnabled() const override { return m_enabled; }
    int getKeyCombinationCount() const override { return 1; }
    PT<IKeyCombination> getKeyCombination(int index) const override;
    long long getMaxDelay() const override { return m_maxDelay; }
    TKeyTriggerDelegateGroup& handlers() override { return m_handlers; }

    void onFired(IKeyTrigger* trigger);

private:
    std::string m_name;
    Log* m_log;
    P<IKeyCombination> m_combination;
    bool m_enabled = true;
    long long m_maxDelay = 100000;
    TKeyTriggerDelegateGroup m_handlers;
};

// A recording window system and a frame over it.
struct SStage {
    SStage();
    ~SStage();

    P<CRecordingWXWindowSystem> system;
    P<CWXTestFrame> frame;
};

// A mouse cursor of no back-end.
class CForeignCursor : public CObject, public virtual IMouseCursor {};

} // namespace wxtest

#endif
