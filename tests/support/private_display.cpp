#include "private_display.h"
#include "display_records.h"
#include "temp_folder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

pid_t g_server = -1;
pid_t g_manager = -1;
// The window manager's home: openbox keeps a log in its cache folder.
std::unique_ptr<CTempFolder> g_managerHome;

pid_t SpawnQuiet(char const* const* args, int keepFd = -1, int asFd = -1, char* const* env = environ) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, asFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const spawned = posix_spawnp(&pid, args[0], &actions, nullptr, const_cast<char* const*>(args), env);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

void End(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// What Xvfb writes to its -displayfd: its display number and a line end once
// it accepts clients; the descriptor is closed. The wait ends when the line
// is complete or the server has ended (only it holds the pipe's other end);
// a loaded machine may take long to start it, so only a generous ceiling
// (two minutes) ends it otherwise. Without a line end the server did not
// start.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    auto const ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    pollfd ready = {fd, POLLIN, 0};
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < ceiling) {
        int const polled = poll(&ready, 1, 1000);
        if (polled < 0 && errno != EINTR) break;
        if (polled <= 0) continue;
        char buffer[16];
        ssize_t const got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return number;
}

// True once a window manager names its check window on the root window, as
// EWMH managers do when they have taken the screen.
bool Managed(Display* display) {
    Atom const check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool managed = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && count == 1)
        managed = *reinterpret_cast<Window*>(data) != 0;
    if (data != nullptr) XFree(data);
    return managed;
}

} // namespace

bool startWindowManager() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    char const* args[] = {"openbox", "--sm-disable", nullptr};
    // The environment with a home of the manager's own.
    g_managerHome.reset(new CTempFolder("openbox"));
    std::string const home = g_managerHome->path();
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string const variable = *entry;
        std::string const name = variable.substr(0, variable.find('='));
        if (home.empty() || (name != "HOME" && name.compare(0, 4, "XDG_") != 0)) variables.push_back(variable);
    }
    if (!home.empty()) {
        for (char const* name : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            variables.push_back(std::string(name) + "=" + home);
        }
    }
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(&variable[0]);
    env.push_back(nullptr);
    g_manager = SpawnQuiet(args, -1, -1, env.data());
    bool managed = false;
    if (g_manager > 0) {
        // A loaded machine may take a while; the wait ends as soon as it manages.
        auto const ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(managed = Managed(display)) && std::chrono::steady_clock::now() < ceiling) {
            if (waitpid(g_manager, nullptr, WNOHANG) == g_manager) {
                g_manager = -1;
                break;
            }
            poll(nullptr, 0, 20);
        }
    }
    XCloseDisplay(display);
    if (!managed) {
        std::fprintf(stderr, "openbox did not start: the tests run without a window manager\n");
        End(g_manager);
        g_managerHome.reset();
    }
    return managed;
}

void startPrivateDisplay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // -r: no auto-repeat. A key tap sent by xdotool on a loaded machine may
    // be released after the repeat delay; the repeated press would reach the
    // next window of the test.
    char const* args[] = {"Xvfb", "-displayfd", "9", "-screen", "0", "1280x1024x24", "-dpi", "96",
                          "-nolisten", "tcp", "-noreset", "-r", nullptr};
    pid_t const pid = SpawnQuiet(args, fds[1], 9);
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return;
    }
    std::string number = ReadDisplayNumber(fds[0]);
    if (number.find('\n') == std::string::npos) {
        std::fprintf(stderr, "Xvfb did not start: the tests run on the display they were given\n");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    number.erase(number.find('\n'));
    g_server = pid;
    // Should the test be killed with its server, the launcher removes what
    // the server leaves.
    recordDisplayServer(pid, std::atoi(number.c_str()));
    setenv("DISPLAY", (":" + number).c_str(), 1);
    startWindowManager();
}

void stopPrivateDisplay() {
    End(g_manager);
    g_managerHome.reset();
    End(g_server);
}

CExtraDisplay::CExtraDisplay(char const* screen) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    char const* args[] = {"Xvfb", "-displayfd", "9", "-screen", "0", screen, "-dpi", "96",
                          "-nolisten", "tcp", "-noreset", "-r", nullptr};
    pid_t server = SpawnQuiet(args, fds[1], 9);
    close(fds[1]);
    std::string const number = ReadDisplayNumber(fds[0]);
    if (number.find('\n') == std::string::npos) {
        End(server);
        return;
    }
    m_server = server;
    recordDisplayServer(server, std::atoi(number.c_str()));
    std::string const name = ":" + number.substr(0, number.find('\n'));
    // openbox on that display, the rest of the environment as this one's.
    std::vector<std::string> variables = {"DISPLAY=" + name};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0) variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char const* manager[] = {"openbox", "--sm-disable", nullptr};
    pid_t managerPid = -1;
    if (posix_spawnp(&managerPid, manager[0], &actions, nullptr, const_cast<char* const*>(manager),
                     environment.data()) != 0)
        managerPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    m_manager = managerPid;
    Display* display = XOpenDisplay(name.c_str());
    bool managed = false;
    if (display != nullptr && managerPid > 0) {
        auto const ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(managed = Managed(display)) && std::chrono::steady_clock::now() < ceiling) {
            if (waitpid(managerPid, nullptr, WNOHANG) == managerPid) {
                m_manager = -1;
                break;
            }
            poll(nullptr, 0, 20);
        }
    }
    if (display != nullptr) XCloseDisplay(display);
    if (managed) m_name = name;
}

CExtraDisplay::~CExtraDisplay() {
    pid_t manager = m_manager;
    pid_t server = m_server;
    End(manager);
    End(server);
}

} // namespace testsupport
