#include "private_display.h"

#include <cstdlib>
#include <string>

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

} // namespace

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

} // namespace testsupport
