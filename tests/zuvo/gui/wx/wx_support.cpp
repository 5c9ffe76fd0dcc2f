/*
 * Drives real wx windows on an X display for the tests and records what reaches them. Input comes
 * from the xdotool program, then the wait functions let wx handle it until the expected state
 * appears. The test windows build their core windows on wx panels or a frame. Recorders and
 * triggers turn the events into short strings in a log, which a test compares as a whole. Geometry
 * on the screen is asked from the X server over a connection of its own, so it shows the server's
 * state and not what wx believes.
 */
#include "wx_support.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/evtloop.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/support/FakeCoreWindow.h"

// Last: the X11 macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

extern char** environ;

namespace wxtest {

namespace {

void onWxAssertion(wxString const& file, int line, wxString const& func, wxString const& cond,
                   wxString const& msg) {
    // Takes the place of wx's assertion dialog, which would stop a run without a user. The failure
    // is not fatal, so the code behind the assertion goes on.
    ADD_FAILURE() << "wxWidgets assertion at " << file.ToStdString() << ":" << line << " in "
                  << func.ToStdString() << ": " << cond.ToStdString() << " " << msg.ToStdString();
}

class CCombination : public CObject, public virtual IKeyCombination {
public:
    explicit CCombination(std::vector<int> keys) : m_keys(std::move(keys)) {}
    int getKeyCount() const override { return static_cast<int>(m_keys.size()); }
    // Not checked: the index has to lie between 0 and getKeyCount() - 1.
    int getKey(int index) const override { return m_keys[static_cast<size_t>(index)]; }

private:
    std::vector<int> m_keys;
};

std::string buttonType(int type) {
    switch (type) {
    case 0:
        return "press";
    case 1:
        return "release";
    case 2:
        return "click";
    case 3:
        return "dclick";
    }
    // An unknown type keeps its number, so 7 gives "type7" and the log still shows what came in.
    return "type" + std::to_string(type);
}

} // namespace

void failOnWxAssertions() {
    // The handler is global to wx and stays in place for all later tests of the process.
    wxSetAssertHandler(&onWxAssertion);
}

void pump(int millis) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    // The body comes before the time check, so even pump(0) handles the waiting events once.
    do {
        // The argument makes a nested call return quietly when a yield is already under way, where
        // wx would otherwise assert.
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        // Gives the processor away between rounds and leaves the X server time to deliver more.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

bool waitUntil(std::function<bool()> const& condition, int timeoutMillis) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    for (;;) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        // Checked after the events were handled and before the clock, so a timeout of 0 still
        // gives one round and one check.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

int xdotool(std::vector<std::string> const& args) {
    std::vector<char*> argv;
    std::string const program = "xdotool";
    // The spawn interface wants non-const pointers but does not write to the strings. They belong
    // to the caller and to the local name, and both outlive the call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output of the tool goes to /dev/null, so it does not mix with the test report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const spawned = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so a value other than 0 means there is no
    // child to wait for.
    if (spawned != 0) return -1;
    // Only a hang guard: a loaded machine can take seconds to start xdotool.
    auto const end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        int status = 0;
        // WNOHANG returns at once, with 0 while the child is still running, so the deadline below
        // can be looked at between two polls.
        pid_t const done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            // Waits for the killed child, which would otherwise remain as a zombie until the tests
            // end.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool hasXdotool() {
    // The tool is started once per process and the answer kept. A failed start (-1) or an error
    // exit both count as missing.
    static int const found = xdotool({"version"});
    return found == 0;
}

bool outerRectOnScreen(unsigned long xid, int& x, int& y, int& width, int& height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool found = false;
    XWindowAttributes attributes;
    // IsViewable means that the window and all its ancestors are mapped, so a shown window inside
    // an unmapped frame does not pass.
    if (XGetWindowAttributes(display, xid, &attributes) && attributes.map_state == IsViewable) {
        // Up to the child of the root: the window manager's frame, or the
        // window itself without a manager.
        Window window = xid;
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            // If the query fails, found stays false and the caller's numbers are left untouched.
            if (!XQueryTree(display, window, &root, &parent, &children, &count)) break;
            // Xlib allocates the list of children on each call. Only the parent is needed here, so
            // it is freed in every round.
            if (children != nullptr) XFree(children);
            if (parent == root || parent == 0) {
                // The attributes read earlier belong to the inner window; they are replaced by
                // those of the outermost one, which carries the position on the screen.
                found = XGetWindowAttributes(display, window, &attributes) != 0;
                break;
            }
            window = parent;
        }
        if (found) {
            x = attributes.x;
            y = attributes.y;
            // X leaves the border out of the width, while x and y already name its outer corner. A
            // window 500 wide with a border of 1 therefore covers 502 pixels.
            width = attributes.width + 2 * attributes.border_width;
            height = attributes.height + 2 * attributes.border_width;
        }
    }
    // Reached with and without a result, so the connection opened above is given back either way.
    XCloseDisplay(display);
    return found;
}

bool isOnScreen(wxWindow* topLevel) {
    if (topLevel == nullptr || !topLevel->IsShownOnScreen()) return false;
    GtkWidget* widget = topLevel->GetHandle();
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    // The window has no GDK window before it is realized, and only one of the X11 backend has an
    // id to ask for.
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
    int x = 0, y = 0, width = 0, height = 0;
    // The positions have to agree as well. After the window manager has moved the frame, wx learns
    // its new place only by handling events, and until then coordinates computed from it would be
    // off.
    return outerRectOnScreen(gdk_x11_window_get_xid(window), x, y, width, height) &&
           wxPoint(x, y) == topLevel->GetPosition();
}

wxRect outerScreenRect(wxWindow* topLevel) {
    GtkWidget* widget = topLevel != nullptr ? topLevel->GetHandle() : nullptr;
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    if (window == nullptr || !GDK_IS_X11_WINDOW(window) ||
        !outerRectOnScreen(gdk_x11_window_get_xid(window), x, y, width, height)) {
        // An empty rectangle stands for no answer: no window, not realized, not on X11 or not
        // viewable.
        return wxRect();
    }
    return wxRect(x, y, width, height);
}

int movePointer(int x, int y) {
    // A pointer already at its target would not move, and X reports no motion without a move. It
    // is first put one pixel to the right: for (123, 45) it goes to (124, 45) and back.
    if (wxGetMousePosition() == wxPoint(x, y)) {
        int const moved = xdotool({"mousemove", "--sync", std::to_string(x + 1), std::to_string(y)});
        if (moved != 0) return moved;
    }
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void moveMouseTo(wxWindow* window, wxPoint const& client) {
    wxPoint const screen = window->ClientToScreen(client);
    // Unlike movePointer, this takes no detour: a pointer that is already there stays and causes
    // no new event.
    if (wxGetMousePosition() == screen) return;
    EXPECT_EQ(0, movePointer(screen.x, screen.y));
    // The tool has ended by now, but wx still has to see the move. The wait also handles the
    // motion events, so listeners have been called before the test goes on.
    EXPECT_TRUE(waitUntil([&] { return wxGetMousePosition() == screen; }, 20000));
}

std::string text(String const& value) {
    return gui_test::str(value);
}

std::string pointText(CPoint const& point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// ---------------------------------------------------------------- CRecordingWXWindowSystem

void CRecordingWXWindowSystem::startMouseCrossTracking(IWXCoreWindow* window) {
    // Not checked for duplicates: a window started twice stands in the list twice, and count()
    // reports 2.
    tracked.push_back(window);
    ++starts;
}

void CRecordingWXWindowSystem::cancelMouseCrossTracking(IWXCoreWindow* window) {
    // Counts the calls, also those that find no entry, so a test can tell a surplus cancel from a
    // missing one.
    ++cancels;
    auto found = std::find(tracked.begin(), tracked.end(), window);
    // Takes out the first matching entry only. Erasing the end iterator is not allowed, hence the
    // check.
    if (found != tracked.end()) tracked.erase(found);
}

PT<CDoubleBuffer> CRecordingWXWindowSystem::checkOutDoubleBuffer(wxWindow*, IDraw&) {
    // Drawing through a double buffer is no part of what this system records, so a test that gets
    // here fails with the method's name.
    throw CMethodNotImplementedError(String("checkOutDoubleBuffer"), nullptr, &typeid(*this));
}

void CRecordingWXWindowSystem::checkInDoubleBuffer(CDoubleBuffer*) {}

int CRecordingWXWindowSystem::count(IWXCoreWindow* window) const {
    return static_cast<int>(std::count(tracked.begin(), tracked.end(), window));
}

// ---------------------------------------------------------------- CFacade, SStage

CFacade::CFacade(char const* id) : CWindow() {
    setID(String(id));
    init(String(), nullptr, nullptr, nullptr, nullptr);
}

CFacade::~CFacade() {
    // Called from this destructor because virtual calls still reach this class here. Once the base
    // destructor runs, they no longer do.
    destruct();
}

SStage::SStage() : system(newObj<CRecordingWXWindowSystem>()) {
    // Made in the body, since the frame takes the system that the initializer list has just
    // created.
    frame = newObj<CWXTestFrame>(static_cast<IWXWindowSystem*>(system.get()));
}

SStage::~SStage() {
    // Released by hand, so that the frame ends while the system it uses is still there. Pumping
    // then lets wx finish the events that the destruction left behind.
    frame = nullptr;
    pump(10);
}

// ---------------------------------------------------------------- CWXTestWindow

CWXTestWindow::CWXTestWindow(char const* id, IWindow* parent, MakeNative make) : CWindow(), m_make(std::move(make)) {
    setID(String(id));
    // The maker was stored in the initializer list and is therefore in place if init already leads
    // to createCoreWindow.
    init(String(), parent, nullptr, nullptr, nullptr);
}

CWXTestWindow::~CWXTestWindow() {
    destruct();
}

CCoreWindow* CWXTestWindow::core() const {
    // Null without a display link, and also when the core window is of another class.
    return dynamic_cast<CCoreWindow*>(getCoreWindow());
}

wxWindow* CWXTestWindow::native() const {
    CCoreWindow* c = core();
    return c ? c->getWxWindow() : nullptr;
}

void CWXTestWindow::onChildKeyEvent(IKeyEvent const& event) {
    // The hook sees the event before the base class has a chance to act on it.
    if (childKeyHook) childKeyHook(event);
    CWindow::onChildKeyEvent(event);
}

void CWXTestWindow::createCoreWindow() {
    P<IWindowSystem> system = getCurrentWindowSystem();
    IWXWindowSystem* wxSystem = cast<IWXWindowSystem>(system.get());
    P<IWindow> parent = getParentWindow();
    // The parent is taken as given: this window can be created only below a parent that already
    // has a native content window. The reference keeps that content alive while its wx window is
    // used.
    P<IBase> content = parent->getNativeContentWindow();
    wxWindow* parentNative = cast<IWXCoreWindow>(content.get())->getWxWindow();
    // A test can supply its own wx control through the maker; otherwise a plain panel is made.
    // Either way the native window has to be created as a child of the parent's native window.
    wxWindow* native = m_make ? m_make(parentNative) : new wxPanel(parentNative, wxID_ANY);
    P<ICoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(this), wxSystem, native);
    setCoreWindow(core);
}

// ---------------------------------------------------------------- CWXTestFrame

CWXTestFrame::CWXTestFrame(IWXWindowSystem* system, wxSize const& size)
    : CFrameWindow(nil, nil), m_system(system), m_frame(nullptr), m_size(size) {
    setID(String("frame"));
    init(String(), nullptr, nullptr, nullptr, nullptr);
    // The frame has no parent that could bring it a display link, so it sets one up itself as the
    // last step of its construction.
    initDisplayLink();
}

CWXTestFrame::~CWXTestFrame() {
    destruct();
    // The link ends before the wx frame is deleted, so the core window does not have to deal with
    // a window that is already gone.
    deinitDisplayLink();
    if (m_frame) {
        // The frame and its children go now, not at the next idle time.
        delete m_frame;
        m_frame = nullptr;
    }
}

CCoreWindow* CWXTestFrame::core() const {
    return dynamic_cast<CCoreWindow*>(getCoreWindow());
}

bool CWXTestFrame::showOnScreen() {
    m_frame->Show();
    m_frame->Raise();
    // A window manager maps the frame a while after Show: until then it gets
    // no input.
    bool shown = waitUntil([this] { return m_frame->IsActive() && isOnScreen(m_frame); }, 30000);
    // Lets the events that follow the mapping run out before a test begins to record.
    pump(50);
    return shown;
}

void CWXTestFrame::initDisplayLink() {
    // A second call does nothing; otherwise it would make another wx frame and lose the pointer to
    // the first.
    if (hasDisplayLink()) return;
    // The system is set for the frame and for its children before the core is created, because
    // windows made below the frame take their system from here.
    setCurrentWindowSystem(m_system);
    setCurrentDefaultChildWindowSystem(m_system);
    createCoreWindow();
    // Reported only if the core window was really set.
    if (hasDisplayLink()) onEstablishedDisplayLink();
}

void CWXTestFrame::createCoreWindow() {
    m_frame = new wxFrame(nullptr, wxID_ANY, wxT("core window test"), wxPoint(0, 0), m_size);
    P<ICoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(this), m_system.get(),
                                              static_cast<wxWindow*>(m_frame), false);
    setCoreWindow(core);
}

// ---------------------------------------------------------------- CRecorder

void CRecorder::note(std::string const& entry) {
    // Several recorders can write to one log, and the name tells them apart: a recorder named "a"
    // writes "a:move@3,4", one without a name "move@3,4".
    log->push_back(name.empty() ? entry : name + ":" + entry);
}

void CRecorder::onMouseButtonEvent(IMouseButtonEvent const& event) {
    // The sources stay with this recorder, one per event in order, so they match its own entries
    // and not the positions in a shared log. They are plain pointers that keep nothing alive.
    sources.push_back(event.getSource().get());
    // Pressing button 1 at (10, 20) gives "press:1@10,20".
    note(buttonType(event.getType()) + ":" + std::to_string(event.getButtonNumber()) + "@" +
                   pointText(event.getMousePosition()));
    // Runs after the entry is written, so whatever the action sets off appears behind it in the
    // log.
    if (action) action();
}

void CRecorder::onMouseMoveEvent(IMouseMoveEvent const& event) {
    sources.push_back(event.getSource().get());
    note("move@" + pointText(event.getMousePosition()));
    if (action) action();
}

void CRecorder::onMouseDragBegin(IMouseDragEvent const& event) {
    sources.push_back(event.getSource().get());
    // Start and current position are both noted: button 1 dragged from (5, 5) to (9, 7) gives
    // "dragBegin:1:5,5>9,7".
    note("dragBegin:" + std::to_string(event.getButtonNumber()) + ":" +
                   pointText(event.getBeginMousePosition()) + ">" + pointText(event.getMousePosition()));
    if (action) action();
}

void CRecorder::onMouseDragMove(IMouseDragEvent const& event) {
    sources.push_back(event.getSource().get());
    note("dragMove:" + std::to_string(event.getButtonNumber()) + ":" +
                   pointText(event.getBeginMousePosition()) + ">" + pointText(event.getMousePosition()));
    if (action) action();
}

void CRecorder::onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) {
    sources.push_back(event.getSource().get());
    // The way the drag ended comes first, as in "dragEnd:cancelled:1:5,5>9,7".
    note(std::string("dragEnd:") + (cancelled ? "cancelled:" : "released:") +
                   std::to_string(event.getButtonNumber()) + ":" + pointText(event.getBeginMousePosition()) + ">" +
                   pointText(event.getMousePosition()));
    if (action) action();
}

void CRecorder::onMouseCrossEvent(IMouseCrossEvent const& event) {
    sources.push_back(event.getSource().get());
    // Type 0 is noted as entering, every other value as leaving.
    note(event.getType() == 0 ? "enter" : "leave");
    if (action) action();
}

void CRecorder::onWindowRectChanged(IWindow* window) {
    sources.push_back(window);
    note("rect");
    if (action) action();
}

void CRecorder::onWindowFocusChanged(IWindow* window) {
    sources.push_back(window);
    // The event carries no direction, so the window is asked for its focus at the moment of the
    // call.
    note(std::string("focus:") + (window->hasFocus() ? "in" : "out"));
    if (action) action();
}

// ---------------------------------------------------------------- CTestTrigger

CTestTrigger::CTestTrigger(std::string name, Log* log, std::vector<int> keys)
    : m_name(std::move(name)), m_log(log), m_combination(newObj<CCombination>(std::move(keys))) {
    // The trigger listens to itself, so its firing shows in the log without a further listener.
    m_handlers.add(TKeyTriggerDelegate(this, &CTestTrigger::onFired, false));
}

PT<IKeyCombination> CTestTrigger::getKeyCombination(int) const {
    // The index is ignored: the trigger has a single combination and gives it for any number.
    return PT<IKeyCombination>(m_combination.get());
}

void CTestTrigger::onFired(IKeyTrigger*) {
    // Just the name is written, so a log shared with recorders shows whether the trigger fired
    // before or after their events.
    m_log->push_back(m_name);
}

} // namespace wxtest
