/*
 * Provides the frame, the outside tools and the recorders that the core tests share. SCoreStage
 * registers the factories and then creates a hidden frame through them; show brings it to the
 * screen. What the user would see is checked from outside the toolkit: pixels are read over a
 * separate X connection, and window properties come from xprop, run by runTool. The listeners and
 * painters append each call to a log owned by the test, which can then compare the order of
 * events.
 */
#include "cores_support.h"

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "zuvo/gui/drawing/Draw.h"

extern char** environ;

namespace corestest {

// ---------------------------------------------------------------- stage

void registerCoreFactories(CRecordingWXWindowSystem* system) {
    IWXWindowSystem* wxSystem = system;
    system->addSubSystem(ICoreButtonFactory::SysType, P<IBase>(newObj<CCoreButtonFactory>(wxSystem)));
    system->addSubSystem(ICoreCanvasWindowFactory::SysType, P<IBase>(newObj<CCoreCanvasWindowFactory>(wxSystem)));
    system->addSubSystem(ICoreEditFieldFactory::SysType, P<IBase>(newObj<CCoreEditFieldFactory>(wxSystem)));
    system->addSubSystem(ICoreFrameWindowFactory::SysType, P<IBase>(newObj<CCoreFrameWindowFactory>(wxSystem)));
    system->addSubSystem(ICoreModalFrameWindowFactory::SysType,
                         P<IBase>(newObj<CCoreModalFrameWindowFactory>(wxSystem)));
}

IWindowSystem* asSystem(CRecordingWXWindowSystem* system) {
    // Steps through IWXWindowSystem explicitly, and the return converts from there to
    // IWindowSystem. Both are pointer conversions to a base, so null stays null.
    return static_cast<IWXWindowSystem*>(system);
}

SCoreStage::SCoreStage(char const* title) : system(newObj<CRecordingWXWindowSystem>()) {
    // The frame below is handed this system and gets its core from the frame factory, so the store
    // must be filled first.
    registerCoreFactories(system.get());
    frame = newObj<CFrameWindow>(0, String(title), nil, nil, asSystem(system.get()));
    frame->setRect(CRect(0, 0, 400, 300));
}

SCoreStage::~SCoreStage() {
    // The frame is released while the window system member is still alive, and the pump then gives
    // wxWidgets the idle time to delete the native frame before the stage is gone.
    frame = nullptr;
    // The native frame goes when wxWidgets is next idle.
    pump(20);
}

bool SCoreStage::show() {
    frame->setVisible(true);
    // Needs a frame whose native window exists. The wait below looks native() up again at each
    // poll and tests it for null, so a frame that disappears meanwhile makes show answer false.
    native()->Raise();
    bool const shown = waitUntil([this] { return native() && native()->IsShownOnScreen() && native()->IsActive(); });
    pump(50);
    return shown;
}

CCoreFrameWindow* SCoreStage::core() const {
    return coreOf<CCoreFrameWindow>(frame.get());
}

wxFrame* SCoreStage::native() const {
    CCoreFrameWindow* c = core();
    // Null covers two cases: the facade has no frame core, or the core's window is gone or not a
    // wxFrame.
    return c ? dynamic_cast<wxFrame*>(c->getWxWindow()) : nullptr;
}

// ---------------------------------------------------------------- tools and screen

int runTool(std::vector<std::string> const& args, std::string* output) {
    // args must hold at least the program's name, as argv[0] is what gets looked up in the PATH.
    // The pointers refer to the caller's strings, and the list ends with the null that
    // posix_spawnp needs.
    std::vector<char*> argv;
    for (std::string const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy made on descriptor 1
    // does not inherit the flag and stays open there.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Leaves the tool's side as the only writer of the pipe.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    // A blocking read on a silent, hung tool would never return, and the deadline below would not
    // be reached. Non-blocking, the read gives up when the pipe is empty.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string text;
    // A hung tool ends; a loaded machine starts a script in seconds.
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    int status = 0;
    // Each round empties the pipe before asking whether the tool has ended. Without that, a tool
    // writing more than the pipe can hold would block on its output and never exit.
    for (;;) {
        char buffer[256];
        ssize_t got;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
        pid_t const done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(fds[0]);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The tool may have written between the last read and its exit. Those bytes are still in the
    // pipe, so it is drained once more.
    ssize_t got;
    char buffer[256];
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    // Set for a non-zero exit code too, but left untouched by the earlier returns of -1.
    if (output) *output = text;
    // A tool ended by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// A connection to the X server of its own, apart from the toolkit's.
Display* ownDisplay() {
    // Opened at the first call and kept for the life of the process. A failed attempt is kept as
    // well: later calls get the same null and do not try again.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

void setRootBackground(wxColour const& colour) {
    Display* display = ownDisplay();
    if (!display) return;
    Window const root = DefaultRootWindow(display);
    // Packs the channels as 0xRRGGBB, so (48, 96, 192) becomes 0x3060C0. This relies on a screen
    // with eight bits per channel in that order, as does the unpacking in screenPixel.
    XSetWindowBackground(display, root,
                         (static_cast<unsigned long>(colour.Red()) << 16) |
                             (static_cast<unsigned long>(colour.Green()) << 8) | colour.Blue());
    // Setting the background changes only the attribute; clearing the window is what paints it.
    // XSync then waits until the server has done both, so that a later pixel read sees the new
    // colour.
    XClearWindow(display, root);
    XSync(display, False);
}

wxColour screenPixel(wxPoint const& at) {
    // Read from the X server: what is on the screen now, whatever the toolkit
    // holds.
    Display* display = ownDisplay();
    if (!display) return wxColour();
    XSync(display, False);
    // The point has to lie on the screen: X reports an error for a rectangle outside the root
    // window.
    XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return wxColour();
    unsigned long const pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return wxColour(static_cast<unsigned char>((pixel >> 16) & 0xFF), static_cast<unsigned char>((pixel >> 8) & 0xFF),
                    static_cast<unsigned char>(pixel & 0xFF));
}

bool waitForScreenPixel(wxPoint const& at, wxColour const& colour, wxColour* seen, int timeoutMillis) {
    wxColour last;
    bool const found = waitUntil(
        [&] {
            // Keeps the latest reading outside the lambda, so that after a timeout the caller can
            // print what was there instead.
            last = screenPixel(at);
            return last.Red() == colour.Red() && last.Green() == colour.Green() && last.Blue() == colour.Blue();
        },
        timeoutMillis);
    if (seen) *seen = last;
    return found;
}

std::string windowProperty(std::string const& title, std::string const& property) {
    std::string output;
    if (runTool({"xprop", "-name", title, property}, &output) != 0) return "";
    std::string::size_type const equals = output.find("= ");
    // For a line such as WM_NAME(STRING) = "core stage" the value keeps its quotes. A missing
    // property is reported without an equals sign and ends here as an empty string.
    if (equals == std::string::npos) return "";
    std::string value = output.substr(equals + 2);
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    return value;
}

// ---------------------------------------------------------------- listeners and painters

void CListener::onButtonClicked(IButton* button) {
    // The source and the log entry are stored before the action runs, so anything the action
    // triggers is logged after the event that caused it.
    sources.push_back(static_cast<IBase*>(button));
    log->push_back(name);
    if (action) action();
}

void CListener::onEditFieldTextChanged(IEditField* field) {
    sources.push_back(static_cast<IBase*>(field));
    log->push_back(name);
    if (action) action();
}

bool CListener::confirmFrameWindowClose(IFrameWindow* window) {
    sources.push_back(static_cast<IBase*>(window));
    log->push_back(name + "?");
    if (action) action();
    // Read after the action, so an action can still change the answer to the very call it runs in.
    return !refuse;
}

void CListener::onFrameWindowClose(IFrameWindow* window) {
    sources.push_back(static_cast<IBase*>(window));
    log->push_back(name + "!");
    if (action) action();
}

void CPainter::paintCanvasWindow(ICanvasWindow* window, IDraw& draw) {
    windows.push_back(window);
    log->push_back("paint");
    if (fills) {
        draw.setColor(colour);
        // Covers only the clip, the part being repainted, and comes before the action, so whatever
        // the action draws lies on top.
        draw.fillRect(draw.getClipRect());
    }
    if (action) action(draw);
}

void CPainterEx::paintCanvasWindowEx(ICanvasWindow* window, IDraw&, PaintState state) {
    windows.push_back(window);
    // Logs the state's numeric value, so a state of 1 gives "pass1". Nothing is drawn and the
    // action is not run here.
    log->push_back("pass" + std::to_string(static_cast<int>(state)));
}

} // namespace corestest
