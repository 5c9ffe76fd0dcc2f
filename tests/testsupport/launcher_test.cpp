// The test launcher: a temporary folder and a home of the test's own, gone
// when the test ends; what a test leaves in its temporary folder fails it;
// folders of launchers that no longer run are removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chf/run_program.h"
#include "support/temp_folder.h"

namespace {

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
    return chftest::runProgram({"env", "TMPDIR=" + tmpdir, ZIRI_TEST_LAUNCHER, "sh", "-c", command}, scratch);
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

} // namespace
