// The test launcher: a temporary folder and a home of the test's own, gone
// when the test ends; what a test leaves in its temporary folder fails it;
// folders of launchers that no longer run are removed.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chf/run_program.h"
#include "support/build_paths.h"
#include "support/display_records.h"
#include "support/temp_folder.h"
#include "testsupport/files.h"

namespace {

using supporttest::exists;

// The launcher and the display holder, in the build tree.
std::string const LauncherProgram = buildpaths::binaryDir() + "/" ZIRI_TEST_LAUNCHER;
std::string const HolderProgram = buildpaths::binaryDir() + "/" ZIRI_DISPLAY_HOLDER;

// The names in the folder, sorted.
std::vector<std::string> namesIn(std::string const& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string const name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The launcher running the shell command, with TMPDIR at the folder.
chftest::ProgramResult launch(std::string const& tmpdir, std::string const& command, std::string const& scratch) {
    return chftest::runProgram({"env", "TMPDIR=" + tmpdir, LauncherProgram, "sh", "-c", command}, scratch);
}

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_scratch.path().empty());
        m_tmpdir = m_scratch.path() + "/tmpdir";
        m_output = m_scratch.path() + "/output";
        ASSERT_EQ(0, ::mkdir(m_tmpdir.c_str(), 0700));
        ASSERT_EQ(0, ::mkdir(m_output.c_str(), 0700));
    }

    testsupport::CTempFolder m_scratch{"launcher"};
    std::string m_tmpdir;
    std::string m_output;
};

TEST_F(Launcher, GivesTheTestFoldersOfItsOwnAndRemovesThem) {
    chftest::ProgramResult const run =
        launch(m_tmpdir,
               "printf '%s\\n' \"$TMPDIR\" \"$HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_CACHE_HOME\" \"$XDG_DATA_HOME\" "
               "\"$XDG_STATE_HOME\" \"$XDG_RUNTIME_DIR\" \"$GSETTINGS_BACKEND\"; "
               "touch \"$HOME/.recent\" \"$XDG_CACHE_HOME/cache\" \"$XDG_RUNTIME_DIR/bus\"",
               m_output);
    ASSERT_EQ(0, run.status) << run.err;
    std::string const root = run.out.substr(0, run.out.find("/tmp\n"));
    ASSERT_EQ(m_tmpdir + "/ziri-test-", root.substr(0, root.size() - 6)) << run.out;
    EXPECT_EQ(root + "/tmp\n" + root + "/home\n" + root + "/config\n" + root + "/cache\n" + root + "/data\n" + root +
                  "/state\n" + root + "/runtime\nmemory\n",
              run.out);
    EXPECT_EQ(std::vector<std::string>(), namesIn(m_tmpdir)) << "the folder stays";
}

TEST_F(Launcher, ATestThatLeavesSomethingInItsTemporaryFolderFails) {
    chftest::ProgramResult const run = launch(m_tmpdir, "touch \"$TMPDIR/left\"; mkdir \"$TMPDIR/folder\"", m_output);
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find("  left\n")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("  folder\n")) << run.err;
    EXPECT_EQ(std::vector<std::string>(), namesIn(m_tmpdir));
}

TEST_F(Launcher, PassesTheTestsEndOn) {
    struct SCase {
        char const* command;
        int status;  // -1: ended by a signal
    };
    for (SCase const& c : {SCase{"exit 0", 0}, SCase{"exit 3", 3}, SCase{"touch \"$TMPDIR/x\"; exit 4", 4},
                           SCase{"kill -TERM $$", -1}}) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.status, launch(m_tmpdir, c.command, m_output).status);
        EXPECT_EQ(std::vector<std::string>(), namesIn(m_tmpdir));
    }
}

TEST_F(Launcher, PythonWritesNoByteCodeBesideWhatItImports) {
    // A module beside the script, as the tools' scripts import theirs.
    std::string const folder = m_scratch.path() + "/tool";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    std::ofstream(folder + "/helper.py") << "VALUE = 7\n";
    std::ofstream(folder + "/main.py") << "import helper\nprint(helper.VALUE)\n";
    // Whatever the launcher itself was given.
    chftest::ProgramResult const run =
        chftest::runProgram({"env", "-u", "PYTHONDONTWRITEBYTECODE", "TMPDIR=" + m_tmpdir, LauncherProgram,
                             "python3", folder + "/main.py"},
                            m_output);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("7\n", run.out);
    EXPECT_EQ((std::vector<std::string>{"helper.py", "main.py"}), namesIn(folder));
}

TEST_F(Launcher, RemovesTheFoldersOfLaunchersThatNoLongerRun) {
    // A launcher killed with its test left its folder; a running one holds
    // its folder's lock.
    for (char const* name : {"ziri-test-AbCd12", "ziri-test-running", "other-folder"}) {
        ASSERT_EQ(0, ::mkdir((m_tmpdir + "/" + name).c_str(), 0700));
    }
    std::ofstream(m_tmpdir + "/ziri-test-AbCd12/tmp-file") << "left";
    std::ofstream(m_tmpdir + "/ziri-test-file") << "not a folder";
    int const running = ::open((m_tmpdir + "/ziri-test-running").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(0, ::flock(running, LOCK_EX));
    chftest::ProgramResult const run = launch(m_tmpdir, "exit 0", m_output);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ((std::vector<std::string>{"other-folder", "ziri-test-file", "ziri-test-running"}), namesIn(m_tmpdir));
    ::close(running);
}

// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> found;
    for (std::string const& name : namesIn("/proc")) {
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        if (name.find_first_not_of("0123456789") != std::string::npos || !std::getline(stat, line)) continue;
        size_t const close = line.rfind(')');
        char state = 0;
        long ppid = 0;
        if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
            ppid == parent) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

// Ends the process and all below it at once, as ctest ends a test past its
// time: each stopped, its children ended, then killed.
void killTree(pid_t pid) {
    ::kill(pid, SIGSTOP);
    for (pid_t child : childrenOf(pid)) killTree(child);
    ::kill(pid, SIGKILL);
}

// Waits (generously) until the condition holds.
template <class Condition> bool eventually(Condition const& condition) {
    auto const ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > ceiling) return false;
        ::poll(nullptr, 0, 20);
    }
    return true;
}

// The first process named `name` below `root`; -1 when there is none.
pid_t findBelow(pid_t root, std::string const& name) {
    for (pid_t child : childrenOf(root)) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string found;
        if (std::getline(comm, found) && found == name) return child;
        pid_t const below = findBelow(child, name);
        if (below > 0) return below;
    }
    return -1;
}

std::string xsocket(int display) {
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

// Whether a server answers on the display's socket.
bool answers(int display) {
    return testsupport::detail::socketAnswers(xsocket(display));
}

// A launcher running the display holder, its output read as it comes.
class CHolder {
public:
    CHolder(std::string const& tmpdir, std::string const& scratch) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        m_output = fds[0];
        std::string const variable = "TMPDIR=" + tmpdir;
        std::string const errors = scratch + "/holder.err";
        char const* argv[] = {"env", variable.c_str(), LauncherProgram.c_str(), HolderProgram.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawnp(&m_pid, "env", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~CHolder() {
        if (m_pid > 0) {
            killTree(m_pid);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) ::close(m_output);
    }
    CHolder(CHolder const&) = delete;
    CHolder& operator=(CHolder const&) = delete;

    // The number of the display the holder started; -1 when it wrote none.
    int display() {
        std::string text;
        char buffer[64];
        ssize_t got;
        while (text.find('\n') == std::string::npos && (got = ::read(m_output, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(got));
        }
        int number = -1;
        return std::sscanf(text.c_str(), "DISPLAY=:%d", &number) == 1 ? number : -1;
    }
    pid_t launcher() const { return m_pid; }
    // Ends the launcher with its test and its test's processes, as ctest does.
    void kill() {
        killTree(m_pid);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

TEST_F(Launcher, RemovesWhatTheXServerOfAKilledTestLeft) {
    if (!chftest::programOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing";
    // Another test's server may take the number as soon as ours is gone; then
    // nothing of ours is left to remove, and the round is made again.
    for (int round = 0; round < 5; ++round) {
        CHolder holder(m_tmpdir, m_output);
        int const display = holder.display();
        ASSERT_GE(display, 0) << chftest::readWholeFile(m_output + "/holder.err");
        pid_t const server = findBelow(holder.launcher(), "Xvfb");
        ASSERT_GT(server, 0);
        ASSERT_TRUE(answers(display));
        holder.kill();
        // Gone (ended; whoever took it in has been told or not).
        ASSERT_TRUE(eventually([&] { return !testsupport::detail::processRuns(server); }));
        if (!exists(xsocket(display)) || answers(display)) continue;
        // What it left, and the folder of its launcher, go at the next launcher's start.
        ASSERT_EQ(1u, namesIn(m_tmpdir).size());
        chftest::ProgramResult const next = launch(m_tmpdir, "exit 0", m_output);
        EXPECT_EQ(0, next.status) << next.err;
        EXPECT_TRUE(!exists(xsocket(display)) || answers(display)) << "the socket of a server that is gone";
        EXPECT_EQ(std::vector<std::string>(), namesIn(m_tmpdir));
        return;
    }
    FAIL() << "other servers took the display's number every time";
}

TEST_F(Launcher, EndsWhatATestLeftRunningAndItsDisplayGoes) {
    if (!chftest::programOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing";
    // A server that answers only after a while, as on a loaded machine: an
    // Xvfb first on PATH that waits before it starts the real one, past the
    // ten seconds after which the wait for it once gave up.
    std::string const slow = m_scratch.path() + "/slow";
    ASSERT_EQ(0, ::mkdir(slow.c_str(), 0700));
    std::ofstream(slow + "/Xvfb") << "#!/bin/sh\nsleep 11\nPATH=${PATH#*:} exec Xvfb \"$@\"\n";
    ASSERT_EQ(0, ::chmod((slow + "/Xvfb").c_str(), 0700));
    char const* path = std::getenv("PATH");
    char const* outer = std::getenv("DISPLAY");
    struct SCase {
        char const* name;
        std::string path;
    };
    for (SCase const& c : {SCase{"server at once", path != nullptr ? path : ""},
                           SCase{"server slow to start", slow + ":" + (path != nullptr ? path : "")}}) {
        SCOPED_TRACE(c.name);
        // The holder ends without ending its display, as a test that crashed.
        chftest::ProgramResult const run = chftest::runProgram(
            {"env", "PATH=" + c.path, "TMPDIR=" + m_tmpdir, LauncherProgram, HolderProgram, "--leave"},
            m_output);
        EXPECT_EQ(3, run.status) << run.err;
        int display = -1;
        ASSERT_EQ(1, std::sscanf(run.out.c_str(), "DISPLAY=:%d", &display)) << run.out;
        // Its own display, not the one it was given.
        EXPECT_NE(std::string(outer != nullptr ? outer : ""), ":" + std::to_string(display)) << run.err;
        size_t const named = run.err.find("  Xvfb (");
        ASSERT_NE(std::string::npos, named) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("  openbox (")) << run.err;
        pid_t const server = static_cast<pid_t>(std::stol(run.err.substr(named + 8)));
        EXPECT_FALSE(testsupport::detail::processRuns(server));
        EXPECT_TRUE(!exists(xsocket(display)) || answers(display)) << "the socket of a server that is gone";
        EXPECT_EQ(std::vector<std::string>(), namesIn(m_tmpdir));
    }
}

} // namespace
