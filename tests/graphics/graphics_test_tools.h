// Helpers of the graphics tests: a locale set for one test, helper programs
// run without a shell, a scratch folder and pixel inspection.
#ifndef GRAPHICS_TESTS_GRAPHICS_TEST_TOOLS_H
#define GRAPHICS_TESTS_GRAPHICS_TEST_TOOLS_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>

#include "support/temp_folder.h"

extern char** environ;

namespace graphicstest {

// Sets the user's locale in the environment (LC_ALL) and, when asked, the
// process's own locale too; both come back at the end of the scope.
class CScopedLocale {
public:
    explicit CScopedLocale(char const* name, bool process = false) : m_process(process) {
        char const* previous = std::getenv("LC_ALL");
        m_hadEnv = previous != nullptr;
        if (m_hadEnv) m_env = previous;
        setenv("LC_ALL", name, 1);
        if (m_process) {
            m_processLocale = std::setlocale(LC_ALL, nullptr);
            m_ok = std::setlocale(LC_ALL, name) != nullptr;
        }
    }
    ~CScopedLocale() {
        if (m_hadEnv) setenv("LC_ALL", m_env.c_str(), 1);
        else unsetenv("LC_ALL");
        if (m_process) std::setlocale(LC_ALL, m_processLocale.c_str());
    }
    CScopedLocale(CScopedLocale const&) = delete;
    CScopedLocale& operator=(CScopedLocale const&) = delete;

    // Whether the process locale could be set (always true when not asked).
    bool ok() const { return m_ok; }

private:
    bool m_process;
    bool m_hadEnv = false;
    bool m_ok = true;
    std::string m_env;
    std::string m_processLocale;
};

// Waits for the child to end, at most `seconds`; then it is killed. Its wait
// status; false when it had to be killed or could not be waited for.
inline bool waitBounded(pid_t child, int& status, int seconds) {
    auto const ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        pid_t const done = waitpid(child, &status, WNOHANG);
        if (done == child) return true;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= ceiling) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// How long a helper program may take before it is ended: generous, so that
// only one that never ends (a wait of xdotool's without a limit) is cut.
constexpr int ToolCeilingSeconds = 180;

// Runs a program found on PATH with the arguments as they are; its output is
// dropped. The exit code, or -1 when it did not start, did not end normally
// or was still running after `seconds` (then ended).
inline int runTool(std::vector<std::string> const& args, int seconds = ToolCeilingSeconds) {
    std::vector<char*> argv;
    for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (!waitBounded(child, status, seconds)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder under the temp folder, removed with everything in it at the
// end.
class CScratchFolder {
public:
    CScratchFolder() : m_folder("graphics-test") {}

    bool ok() const { return !m_folder.path().empty(); }
    std::string const& path() const { return m_folder.path(); }
    // The path of a file in the folder.
    std::string file(std::string const& name) const { return m_folder.path() + "/" + name; }

private:
    testsupport::CTempFolder m_folder;
};

// The smallest box around the pixels darker than the threshold in every channel
// sum; empty (right < left) when there are none.
struct SInkBox {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left; }
};

inline SInkBox inkBox(wxImage const& image, int threshold = 600) {
    SInkBox box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            if (sum >= threshold) continue;
            if (x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (y < box.top) box.top = y;
            if (y > box.bottom) box.bottom = y;
        }
    }
    return box;
}

// Saves a rendered picture as PNG into the test's output folder
// ("test-output/<folder>" below the working folder) for a look by eye.
inline bool saveTestOutput(wxImage const& image, std::string const& folder, std::string const& name) {
    wxString path = wxFileName::GetCwd() + "/test-output/" + wxString::FromUTF8(folder.c_str());
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return image.SaveFile(path + "/" + wxString::FromUTF8(name.c_str()) + ".png", wxBITMAP_TYPE_PNG);
}

} // namespace graphicstest

#endif
