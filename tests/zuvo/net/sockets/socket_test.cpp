/*
 * Checks the socket wrapper directly, without streams or connections above it. Two wrappers around
 * a connected socketpair exchange bytes, and the counts they return tell three cases apart: a
 * positive number of bytes, 0 for nothing possible at the moment, and -1 for the end of the data.
 * Further tests cover switching between blocking and non-blocking mode and who closes a
 * descriptor. A wrapper closes its descriptor once and holds -1 from then on.
 */
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "SocketSupport.h"
#include "zuvo/core/SysError.h"

using namespace zuvo;
using namespace zuvo::net::wx;

namespace {

// Two connected sockets of this process, both wrapped.
struct SSocketPair {
    P<CSocket> first;
    P<CSocket> second;
};

SSocketPair makePair() {
    int ends[2];
    // Such a pair is connected from the start, so no port, dock or connect step is needed.
    EXPECT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends));
    return SSocketPair{newObj<CSocket>(ends[0]), newObj<CSocket>(ends[1])};
}

TEST(Socket, TransfersReportTheirOutcomeAsCounts) {
    SSocketPair pair = makePair();
    EXPECT_TRUE(pair.first->hasConnectFinished());
    // The pair was created without SOCK_NONBLOCK, so non-blocking mode is what the wrapper brings.
    EXPECT_FALSE(pair.first->isBlocking());
    EXPECT_TRUE(pair.first->isWritable());
    EXPECT_FALSE(pair.first->isReadable());
    EXPECT_EQ(CSocket::Writable, pair.first->getSocketState());

    char buffer[64];
    // 0 means that nothing has arrived yet. The end of the data is reported as -1, as the last
    // check shows.
    EXPECT_EQ(0, pair.first->receive(buffer, sizeof buffer));
    EXPECT_EQ(5, pair.second->send("hello", 5));
    EXPECT_TRUE(pair.first->isReadable());
    timeval limit{1, 0};
    // The state is a set of bits and Writable is set too, so the test masks out Readable instead
    // of comparing the whole value.
    EXPECT_NE(0, pair.first->waitSocketState(&limit) & CSocket::Readable);
    EXPECT_EQ(5, pair.first->receive(buffer, sizeof buffer));

    // A full send buffer takes nothing more.
    std::vector<char> block(65536, 'x');
    int taken = 0;
    // A call may take just part of the block, so the loop goes on until one takes nothing. Its
    // bound ends the test if the buffer never fills.
    for (int i = 0; i < 10000; ++i) {
        taken = pair.second->sendNonBlocking(block.data(), static_cast<int>(block.size()));
        if (taken == 0) break;
    }
    EXPECT_EQ(0, taken);
    EXPECT_FALSE(pair.second->isWritable());

    pair.first->shutdownSend();
    pair.second->shutdownSend();
    // The loop also stops at 0, so the waiting form is asked afterwards for the definite end.
    while (pair.second->receive(buffer, sizeof buffer) > 0) {
    }
    EXPECT_EQ(-1, pair.second->receiveBlocking(buffer, sizeof buffer));
}

TEST(Socket, ModeSwitchesOnDemand) {
    SSocketPair pair = makePair();
    pair.first->setBlocking(true);
    EXPECT_TRUE(pair.first->isBlocking());
    EXPECT_EQ(2, pair.second->send("ab", 2));
    char buffer[4];
    // Even in blocking mode, receive returns the 2 bytes at hand and does not wait for the 4
    // requested.
    EXPECT_EQ(2, pair.first->receive(buffer, 4));
    // The waiting forms leave the descriptor non-blocking.
    EXPECT_EQ(2, pair.second->send("cd", 2));
    EXPECT_EQ(2, pair.first->receiveBlocking(buffer, 4));
    EXPECT_FALSE(pair.first->isBlocking());
}

TEST(Socket, CloseOnceThenBadDescriptor) {
    SSocketPair pair = makePair();
    // The number is saved because the wrapper forgets it on close, and the check needs it to see
    // that the system released it.
    int descriptor = pair.first->getSocket();
    pair.first->close();
    EXPECT_EQ(-1, pair.first->getSocket());
    EXPECT_EQ("", nettest::descriptorTarget(descriptor));
    pair.first->close();
    EXPECT_EQ(std::strerror(EBADF),
              nettest::errorText<zuvo::wx::CSysError>([&] { pair.first->getSocketState(); }));
    char byte = 0;
    EXPECT_EQ(std::strerror(EBADF),
              nettest::errorText<zuvo::wx::CSysError>([&] { pair.first->send(&byte, 1); }));
}

TEST(Socket, FileHolderClosesUnlessLetGo) {
    int ends[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends));
    {
        P<zuvo::wx::CFile> holder = newObj<zuvo::wx::CFile>(ends[0]);
        EXPECT_EQ(ends[0], holder->file);
    }
    EXPECT_EQ("", nettest::descriptorTarget(ends[0]));
    {
        P<zuvo::wx::CFile> holder = newObj<zuvo::wx::CFile>(ends[1]);
        // Setting the field to -1 takes the descriptor away from the holder. Whoever does this
        // must close it, as the test does at its end.
        holder->file = -1;
    }
    EXPECT_NE("", nettest::descriptorTarget(ends[1]));
    ::close(ends[1]);
}

} // namespace
