/*
 * Puts socket connections under conditions set by the process around them: a peer that has gone,
 * descriptor numbers beyond 1023, signals that interrupt a wait, and child processes. The tests
 * get a dock, a client and a server from one helper and then change signal handlers or limits of
 * the whole process. Those settings are saved first and put back at the end, since later tests run
 * in the same process.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "SocketSupport.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/SysError.h"

using namespace zuvo;
using namespace zuvo::net;
using namespace zuvo::net::wx;
using nettest::errorText;

namespace {

// Keeps the dock alive next to both ends of its connection. The server is null when no connection
// was accepted in time, so tests check it before use.
struct SPair {
    P<CTCPConnectionDock> dock;
    P<CTCPConnection> client;
    P<IConnection> server;
};

SPair connectPair() {
    SPair pair;
    pair.dock = CTCPConnectionDock::createConnectionDock(CTCPAddress(0x7F000001u, 0));
    pair.client = nettest::connectLoopback(nettest::portOf(pair.dock->getDockAddress()));
    pair.server = nettest::acceptBounded(pair.dock);
    return pair;
}

TEST(SocketRobustness, WritingToClosedPeerRaisesBrokenPipe) {
    // The default action of SIGPIPE would end the process.
    struct sigaction previous;
    struct sigaction fallback {};
    // If the test were started with SIGPIPE ignored, it would pass without proving anything. The
    // default action makes an unsuppressed signal visible.
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &fallback, &previous);

    SPair pair = connectPair();
    ASSERT_FALSE(pair.server.isNull());
    pair.server->close();
    pair.server = nullptr;
    P<IOutStream> out = pair.client->getOutStream();
    std::string const brokenPipe = std::strerror(EPIPE);
    std::string last;
    char block[1024] = {};
    // The first writes to a closed peer usually succeed, because the peer's reset arrives only
    // afterwards. The loop therefore writes again, pausing after each success, and passes over
    // other system errors until the broken pipe shows.
    for (int attempt = 0; attempt < 200 && last != brokenPipe; ++attempt) {
        last = errorText<zuvo::wx::CSysError>([&] { out->write(block, sizeof block); });
        if (last == "no error") std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(brokenPipe, last);
    sigaction(SIGPIPE, &previous, nullptr);
}

// select() handles descriptors up to 1023 in its fixed-size set. Waiting on higher ones needs
// another call such as poll().
TEST(SocketRobustness, DescriptorsAbove1023Work) {
    rlimit previous;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &previous));
    if (previous.rlim_max != RLIM_INFINITY && previous.rlim_max < 1200) GTEST_SKIP() << "descriptor limit too low";
    rlimit raised = previous;
    // Raises the soft limit to 2048 and then caps it at the hard limit, which an ordinary process
    // cannot exceed. With a hard limit of 1500 the result is 1500, still enough for the 1100 files
    // and the sockets.
    if (raised.rlim_cur == RLIM_INFINITY || raised.rlim_cur < 2048) raised.rlim_cur = 2048;
    if (raised.rlim_max != RLIM_INFINITY && raised.rlim_cur > raised.rlim_max) raised.rlim_cur = raised.rlim_max;
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &raised));
    std::vector<int> files;
    // The system hands out the lowest free number, so 1100 open files fill the range below 1024.
    for (int i = 0; i < 1100; ++i) {
        int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (file < 0) break;
        files.push_back(file);
    }
    // Confirms that the range is full. The sockets opened next therefore get numbers of at least
    // 1024 as well.
    int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(probe, 1024);
    ::close(probe);
    {
        SPair pair = connectPair();
        ASSERT_FALSE(pair.server.isNull());
        pair.client->waitConnected();
        pair.server->getOutStream()->write("far", 3);
        char buffer[3];
        EXPECT_EQ(3, pair.client->getInStream()->readLax(buffer, 3));
        EXPECT_EQ("far", std::string(buffer, 3));
        pair.client->getOutStream()->write("back", 4);
        char back[4];
        pair.server->getInStream()->read(back, 4);
        EXPECT_EQ("back", std::string(back, 4));
        EXPECT_EQ(0, pair.client->getInStream()->readAvailable(buffer, 3));
    }
    for (int file : files) ::close(file);
    setrlimit(RLIMIT_NOFILE, &previous);
}

// Changed inside a signal handler, where an ordinary int shared with other code would not do.
std::atomic<int> g_alarms{0};

void countAlarm(int) {
    g_alarms.fetch_add(1);
}

TEST(SocketRobustness, SignalDuringWaitIsNoError) {
    struct sigaction previous;
    struct sigaction counting {};
    counting.sa_handler = &countAlarm;
    counting.sa_flags = 0;  // no SA_RESTART: waits see EINTR
    sigemptyset(&counting.sa_mask);
    sigaction(SIGALRM, &counting, &previous);

    SPair pair = connectPair();
    ASSERT_FALSE(pair.server.isNull());
    // The signals are aimed at this thread, the one that waits. A signal sent to the process could
    // be delivered to a different thread and interrupt nothing.
    pthread_t waiter = pthread_self();
    g_alarms = 0;
    P<IConnection> server = pair.server;
    std::thread sender([waiter, server] {
        // Sends 20 signals about 10 ms apart, so the read is interrupted repeatedly for some 200
        // ms before its bytes arrive.
        for (int i = 0; i < 20; ++i) {
            pthread_kill(waiter, SIGALRM);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        server->getOutStream()->write("late", 4);
    });
    char buffer[4];
    std::string text = errorText<CError>([&] {
        pair.client->waitConnected();
        EXPECT_EQ(4, pair.client->getInStream()->readLax(buffer, 4));
    });
    // The sender has to finish before the old handler returns, because a late SIGALRM under the
    // default action would end the process.
    sender.join();
    EXPECT_EQ("no error", text);
    EXPECT_EQ("late", std::string(buffer, 4));
    EXPECT_GT(g_alarms.load(), 0);
    sigaction(SIGALRM, &previous, nullptr);
}

TEST(SocketRobustness, ChildProcessesInheritNoSocket) {
    // Sockets that were open before the test are left out, so that the count below covers the pair
    // alone.
    std::set<int> before = nettest::socketDescriptors();
    SPair pair = connectPair();
    ASSERT_FALSE(pair.server.isNull());
    std::set<int> ours;
    for (int descriptor : nettest::socketDescriptors()) {
        if (!before.count(descriptor)) ours.insert(descriptor);
    }
    // The three are the listening dock, the client and the accepted server end.
    ASSERT_EQ(3u, ours.size());
    // The child lists the descriptors it holds that are sockets.
    std::string listing = nettest::runProgram(
        {"python3", "-c",
         "import os\n"
         "for d in os.listdir('/proc/self/fd'):\n"
         "    try:\n"
         "        if os.readlink('/proc/self/fd/' + d).startswith('socket:'): print(d)\n"
         "    except OSError: pass\n"});
    // An inherited descriptor keeps its number in the child, so numbers can be compared directly.
    // Close-on-exec on the sockets keeps them out of this list.
    std::istringstream lines(listing);
    int inherited;
    while (lines >> inherited) EXPECT_EQ(0u, ours.count(inherited)) << "descriptor " << inherited;
}

} // namespace
