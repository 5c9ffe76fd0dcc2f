// Shared fixtures of the application-skin tests: a skin folder made by the
// test (the application's skin path pointed at it meanwhile), waiting on the
// event loop, and the X11 tools that look at shown windows.
#ifndef TESTS_SLV_SKIN_SKINFIXTURE_H
#define TESTS_SLV_SKIN_SKINFIXTURE_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/window.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "slv/SkinManager.h"
#include "support/display_lock.h"
#include "support/x11_windows.h"

namespace skintest {

using graphicstest::Pixel;
using graphicstest::runTool;

// A skin folder of the test's own; the application's skin path points at it
// while it lives.
class CFixtureSkin {
public:
    CFixtureSkin() : m_previous(slv::GetAppSkinPath()) { slv::SetAppSkinPath(wxFileName::DirName(Path())); }
    ~CFixtureSkin() { slv::SetAppSkinPath(m_previous); }
    CFixtureSkin(CFixtureSkin const&) = delete;
    CFixtureSkin& operator=(CFixtureSkin const&) = delete;

    bool ok() const { return m_folder.ok(); }
    wxString Path() { return wxFileName(wxString::FromUTF8(m_folder.file(".probe").c_str())).GetPath(); }
    // The path of a file in the folder (removed with it).
    std::string File(std::string const& name) { return m_folder.file(name); }
    // A PNG of one colour; its path.
    std::string AddPng(std::string const& name, int width, int height, unsigned char red, unsigned char green,
                       unsigned char blue) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
        return AddImage(name, image);
    }
    std::string AddImage(std::string const& name, wxImage const& image, wxBitmapType type = wxBITMAP_TYPE_PNG) {
        std::string path = File(name);
        image.SaveFile(wxString::FromUTF8(path.c_str()), type);
        return path;
    }
    std::string AddText(std::string const& name, std::string const& text) {
        std::string path = File(name);
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
        return path;
    }

private:
    graphicstest::CScratchFolder m_folder;
    wxFileName m_previous;
};

// Runs the event loop until the condition holds, at most two minutes of wall
// time (a loaded machine delivers X events late, and a sanitized window on two
// busy cores draws in seconds).
inline bool Until(std::function<bool()> const& condition) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    do {
        wxTheApp->Yield(true);
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Runs the event loop for a while.
inline void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Only one test at a time moves the display's pointer or takes pictures of
// the screen (the same lock as the other GUI tests).
class CPointerLock : public testsupport::CDisplayLock {
public:
    CPointerLock() : CDisplayLock("pointer") {}
};

// Runs a program found on PATH and returns what it wrote to its output, or
// "<failed>" when it did not run, ended with an error or was still running
// after `seconds` (then ended).
inline std::string Capture(std::vector<std::string> const& args, int seconds = graphicstest::ToolCeilingSeconds) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return "<failed>";
    std::vector<char*> argv;
    for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    bool ended = started == 0;
    if (started == 0) {
        auto const ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        pollfd readable = {pipeFds[0], POLLIN, 0};
        for (;;) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  ceiling - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                ended = false;
                break;
            }
            int const polled = poll(&readable, 1, static_cast<int>(left < 1000 ? left : 1000));
            if (polled < 0 && errno != EINTR) break;
            if (polled <= 0) continue;
            char buffer[4096];
            ssize_t const n = read(pipeFds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    close(pipeFds[0]);
    if (started != 0) return "<failed>";
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    if (!graphicstest::waitBounded(child, status, seconds) || !ended || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return "<failed>";
    return output;
}

// Gives the X window (an id as xdotool takes it) the keyboard focus and waits
// until the X server has it there: asked again every two seconds, as a window
// manager may hand the focus to a window that has just come up, from the
// second ask on also through the window manager (which shows a window it
// keeps hidden, where the X server refuses it the focus). xdotool's own
// wait ("windowfocus --sync") has no end. False when the focus did not come
// within `seconds`. The same as support/focus_window.h does for programs
// and scripts, here in the test's own process.
inline bool FocusWindow(std::string const& window, int seconds = 60) {
    unsigned long const wanted = std::strtoul(window.c_str(), nullptr, 0);
    auto const ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto asked = ceiling - std::chrono::seconds(seconds + 10);
    int asks = 0;
    do {
        if (std::chrono::steady_clock::now() - asked >= std::chrono::seconds(2)) {
            if (asks++ > 0) runTool({"xdotool", "windowactivate", window}, 30);
            runTool({"xdotool", "windowfocus", window}, 30);
            asked = std::chrono::steady_clock::now();
        }
        std::string const focused = Capture({"xdotool", "getwindowfocus"}, 30);
        if (focused != "<failed>" && std::strtoul(focused.c_str(), nullptr, 10) == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < ceiling);
    // Which window kept it, for the test's output.
    std::string const holder = Capture({"xdotool", "getwindowfocus", "-f"}, 30);
    std::string const name = Capture({"xdotool", "getwindowfocus", "-f", "getwindowname"}, 30);
    std::fprintf(stderr, "FocusWindow: %s did not get the keyboard; window %s has it: %s", window.c_str(),
                 holder.c_str(), name.c_str());
    return false;
}

// The X11 window of a shown top-level window, through GTK; 0 when it has
// none.
inline unsigned long XWindowOf(wxWindow* window) {
    return x11test::XWindowOfWidget(window->GetHandle());
}

using x11test::TopWindowUnderPointer;

inline std::string Hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// A number that xwininfo reports after the label (such as "Width:"); -1
// when it is missing.
inline int WinInfoValue(std::string const& info, std::string const& label) {
    size_t at = info.find(label);
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + label.size());
}

// The outer size of a top-level window on the screen: xwininfo's size of the
// window with the border a window manager put round it (_NET_FRAME_EXTENTS:
// left, right, top, bottom; none without a manager).
inline wxSize OuterSizeOnScreen(std::string const& id) {
    std::string const info = Capture({"xwininfo", "-id", id});
    wxSize size(WinInfoValue(info, "Width:"), WinInfoValue(info, "Height:"));
    std::string const extents = Capture({"xprop", "-id", id, "_NET_FRAME_EXTENTS"});
    int left = 0, right = 0, top = 0, bottom = 0;
    size_t const at = extents.find('=');
    if (at != std::string::npos &&
        std::sscanf(extents.c_str() + at + 1, "%d , %d , %d , %d", &left, &right, &top, &bottom) == 4) {
        size.x += left + right;
        size.y += top + bottom;
    }
    return size;
}

// Where the test's pictures go for a look by eye: the output folder beside
// the test binary.
inline wxString OutputFolder() {
    wxString folder = wxFileName::GetCwd() + "/test-output/slv-skin";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

// A picture of the window as the screen shows it, saved in the output folder
// under name; invalid when none could be taken.
inline wxImage Screenshot(unsigned long xid, std::string const& name) {
    wxString path = OutputFolder() + "/" + wxString::FromUTF8(name.c_str()) + ".png";
    if (runTool({"import", "-window", Hex(xid), "png:" + std::string(path.utf8_str())}) != 0) return wxImage();
    wxImage shot;
    {
        wxLogNull quiet;
        shot.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return shot;
}

// The number of pixels where the two differ (sizes must agree; -1 else).
inline long DifferingPixels(wxImage const& a, wxImage const& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return -1;
    long differ = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                ++differ;
        }
    }
    return differ;
}

} // namespace skintest

#endif
