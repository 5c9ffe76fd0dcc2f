// The tests of the wxWidgets back-end run in a wx application on a display of
// their own: a private Xvfb server per process, so that the real mouse and
// keyboard input they send (xdotool) meets no other test's windows.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "wx_support.h"

extern char** environ;

// The desktop libraries keep some memory for the life of the process; that is
// theirs, not the framework's.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

pid_t g_server = -1;

// Starts "Xvfb -displayfd" and makes its display this process's one. Without
// Xvfb the display the process was given stays.
void startPrivateDisplay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    int const childFd = 9;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char const* args[] = {"Xvfb", "-displayfd", "9", "-screen", "0", "1280x1024x24", "-dpi", "96",
                          "-nolisten", "tcp", "-noreset", nullptr};
    pid_t pid = -1;
    int const spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd ready = {fds[0], POLLIN, 0};
    // The server writes its display number once it accepts clients.
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
        char buffer[16];
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    number.erase(number.find('\n'));
    g_server = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

void stopPrivateDisplay() {
    if (g_server <= 0) return;
    kill(g_server, SIGTERM);
    waitpid(g_server, nullptr, 0);
    g_server = -1;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CTestApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    startPrivateDisplay();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        stopPrivateDisplay();
        return 2;
    }
    wxTheApp->CallOnInit();
    wxtest::failOnWxAssertions();
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    stopPrivateDisplay();
    return result;
}
