// A program started by a clipboard test: the test keeps serving the X
// server while it runs, since the server asks the test for its clipboard.
#ifndef GRAPHICS_TESTS_CLIPBOARDTOOL_H
#define GRAPHICS_TESTS_CLIPBOARDTOOL_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "support/display_lock.h"

extern char** environ;

namespace graphicstest {

// A program of the test started without a shell: its output goes to a file,
// and while it runs this process keeps serving the X server, which asks it
// for the clipboard's data.
class CTool {
public:
    CTool(std::vector<std::string> const& args, std::string const& output, std::string const& input = "/dev/null")
        : m_output(output) {
        std::vector<char*> argv;
        for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CTool() {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CTool(CTool const&) = delete;
    CTool& operator=(CTool const&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Waits, serving, at most the time given; the exit code, -1 when it did
    // not end (normally) in time.
    int Wait(int milliseconds = 20000) {
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (m_pid > 0 && !m_done) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > end) break;
            Serve();
        }
        return m_done ? m_code : -1;
    }
    std::string Output() const {
        std::ifstream in(m_output, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Serve() {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

private:
    std::string m_output;
    pid_t m_pid = -1;
    bool m_done = false;
    int m_code = -1;
};

// The clipboard is the X server's: clipboard tests of one server take turns
// through this lock, held for the life of the object.
class CClipboardLock : public testsupport::CDisplayLock {
public:
    CClipboardLock() : CDisplayLock("clipboard") {}
};

} // namespace graphicstest

#endif
