// The notes on a test's X servers and the removal of what a dead one left: only
// the lock and socket of a noted server that is gone, nothing of a live one or
// of anyone else's.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/display_records.h"
#include "support/temp_folder.h"
#include "testsupport/files.h"

namespace {

using supporttest::exists;

// The id of a process that has ended.
pid_t endedProcess() {
    pid_t const child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A socket file at the path; listening on it while the returned descriptor is open
// when `listening`, else left as a server that ended leaves it.
int socketAt(std::string const& path, bool listening) {
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int const fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    if (listening && ::listen(fd, 1) == 0) return fd;
    ::close(fd);
    return -1;
}

class DisplayRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        ASSERT_EQ(0, ::mkdir((m_folder.path() + "/.X11-unix").c_str(), 0700));
    }
    std::string lock(int display) const { return m_folder.path() + "/.X" + std::to_string(display) + "-lock"; }
    std::string socket(int display) const { return m_folder.path() + "/.X11-unix/X" + std::to_string(display); }
    // A lock as an X server writes it: its id in ten places and a line end.
    void writeLock(int display, pid_t holder) const {
        char text[16];
        std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(holder));
        std::ofstream(lock(display)) << text;
    }

    testsupport::CTempFolder m_folder{"xservers"};
};

TEST_F(DisplayRecords, TheLauncherAsksForNotesAndEachServerIsNoted) {
    testsupport::CTempFolder notes("notes");
    ASSERT_FALSE(notes.path().empty());
    char const* before = std::getenv(testsupport::DisplayRecordsVariable);
    std::string const kept = before != nullptr ? before : "";
    ::setenv(testsupport::DisplayRecordsVariable, notes.path().c_str(), 1);
    testsupport::recordDisplayServer(4242, 3);
    testsupport::recordDisplayServer(77, 0);
    testsupport::recordDisplayServer(-1, 5);
    testsupport::recordDisplayServer(78, -1);
    std::ofstream(notes.path() + "/not-a-server") << "9\n";
    std::ofstream(notes.path() + "/79") << "no number\n";
    EXPECT_EQ((std::map<pid_t, int>{{77, 0}, {4242, 3}}), testsupport::recordedDisplayServers(notes.path()));
    // Without the launcher's folder nothing is noted anywhere.
    ::unsetenv(testsupport::DisplayRecordsVariable);
    testsupport::recordDisplayServer(99, 1);
    EXPECT_EQ((std::map<pid_t, int>{{77, 0}, {4242, 3}}), testsupport::recordedDisplayServers(notes.path()));
    if (before != nullptr) ::setenv(testsupport::DisplayRecordsVariable, kept.c_str(), 1);
    EXPECT_TRUE(testsupport::recordedDisplayServers(m_folder.path() + "/none").empty());
}

TEST_F(DisplayRecords, OnlyWhatANotedServerThatIsGoneLeftIsRemoved) {
    pid_t const dead = endedProcess();
    pid_t const deadToo = endedProcess();
    pid_t const deadThree = endedProcess();
    pid_t const deadFour = endedProcess();
    pid_t const otherDead = endedProcess();
    pid_t const live = ::getpid();
    // 11: a noted server gone: socket and lock go.
    writeLock(11, dead);
    socketAt(socket(11), false);
    // 12: a noted server still running: all stays.
    writeLock(12, live);
    socketAt(socket(12), false);
    // 13: a server that is gone but not noted (someone else's): all stays.
    writeLock(13, otherDead);
    socketAt(socket(13), false);
    // 14: a noted server gone; a new server answers on the number's socket:
    // the socket stays, the old server's lock goes.
    writeLock(14, deadToo);
    int const listener = socketAt(socket(14), true);
    ASSERT_GE(listener, 0);
    // 15: a noted server gone; a link in place of its lock, to a file naming
    // it, and a file in place of its socket: both stay.
    std::ofstream(m_folder.path() + "/target") << deadThree << "\n";
    ASSERT_EQ(0, ::symlink((m_folder.path() + "/target").c_str(), lock(15).c_str()));
    std::ofstream(socket(15)) << "";
    // 16: a noted server gone, whose number's lock names another process:
    // the lock stays, the socket goes.
    writeLock(16, otherDead);
    socketAt(socket(16), false);
    // 18: a socket that no note names: it stays.
    socketAt(socket(18), false);
    // 20: a noted server that has ended, its parent not yet told (as one
    // whose parent was killed with it may stay): its socket goes too.
    pid_t const zombie = ::fork();
    if (zombie == 0) ::_exit(0);
    ASSERT_GT(zombie, 0);
    siginfo_t ended;
    ASSERT_EQ(0, ::waitid(P_PID, static_cast<id_t>(zombie), &ended, WEXITED | WNOWAIT));
    socketAt(socket(20), false);

    std::map<pid_t, int> const noted = {{dead, 11},  {live, 12},     {deadToo, 14},
                                        {deadThree, 15}, {deadFour, 16}, {zombie, 20}};
    EXPECT_EQ(5, testsupport::removeDeadDisplays(noted, m_folder.path()));
    ::waitpid(zombie, nullptr, 0);
    for (int display : {11, 16, 20}) EXPECT_FALSE(exists(socket(display))) << display;
    for (int display : {11, 14}) EXPECT_FALSE(exists(lock(display))) << display;
    for (int display : {12, 13, 14, 15, 18}) EXPECT_TRUE(exists(socket(display))) << display;
    for (int display : {12, 13, 15, 16}) EXPECT_TRUE(exists(lock(display))) << display;
    EXPECT_TRUE(exists(m_folder.path() + "/target"));
    ::close(listener);
    // Nothing noted: nothing is touched.
    EXPECT_EQ(0, testsupport::removeDeadDisplays({}, m_folder.path()));
    EXPECT_TRUE(exists(socket(18)));
}

} // namespace
