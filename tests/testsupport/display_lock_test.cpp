// The display's locks: one holder at a time per name, freed when the holder
// ends.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/display_lock.h"

namespace {

using testsupport::CDisplayLock;

// A child that takes the lock of the name once a byte comes through `go`,
// then writes a byte into `taken`; its process id. Made before the parent
// takes a lock: a child would share the lock its parent held when it was made.
pid_t takeInChild(char const* name, int go, int taken) {
    pid_t const child = ::fork();
    if (child == 0) {
        char byte = 0;
        if (::read(go, &byte, 1) != 1) ::_exit(1);
        CDisplayLock lock(name);
        ::_exit(::write(taken, &byte, 1) == 1 ? 0 : 1);
    }
    return child;
}

// Whether a byte arrives within the time.
bool arrives(int pipeEnd, int milliseconds) {
    pollfd ready = {pipeEnd, POLLIN, 0};
    return ::poll(&ready, 1, milliseconds) == 1;
}

TEST(DisplayLock, TheSecondHolderWaitsUntilTheFirstLetsGo) {
    std::string const name = "display-lock-test-" + std::to_string(::getpid());
    int go[2], taken[2];
    ASSERT_EQ(0, ::pipe(go));
    ASSERT_EQ(0, ::pipe(taken));
    pid_t const child = takeInChild(name.c_str(), go[0], taken[1]);
    ASSERT_GT(child, 0);
    auto held = std::make_unique<CDisplayLock>(name.c_str());
    char const byte = 'g';
    EXPECT_EQ(1, ::write(go[1], &byte, 1));
    EXPECT_FALSE(arrives(taken[0], 300)) << "taken while held";
    // Another name is free meanwhile.
    { CDisplayLock other((name + "-other").c_str()); }
    held.reset();
    bool const arrived = arrives(taken[0], 60000);
    EXPECT_TRUE(arrived) << "not taken once free";
    if (!arrived) ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(!arrived || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    for (int end : {go[0], go[1], taken[0], taken[1]}) ::close(end);
}

TEST(DisplayLock, AHolderThatIsKilledFreesTheLock) {
    std::string const name = "display-lock-test-killed-" + std::to_string(::getpid());
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    pid_t const holder = ::fork();
    if (holder == 0) {
        CDisplayLock lock(name.c_str());
        char const taken = 't';
        if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ASSERT_GT(holder, 0);
    bool const held = arrives(ready[0], 60000);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(held);
    int go[2], taken[2];
    ASSERT_EQ(0, ::pipe(go));
    ASSERT_EQ(0, ::pipe(taken));
    pid_t const next = takeInChild(name.c_str(), go[0], taken[1]);
    ASSERT_GT(next, 0);
    char const byte = 'g';
    EXPECT_EQ(1, ::write(go[1], &byte, 1));
    bool const arrived = arrives(taken[0], 60000);
    EXPECT_TRUE(arrived) << "not taken after its holder was killed";
    if (!arrived) ::kill(next, SIGKILL);
    ::waitpid(next, nullptr, 0);
    for (int end : {ready[0], ready[1], go[0], go[1], taken[0], taken[1]}) ::close(end);
}

} // namespace
