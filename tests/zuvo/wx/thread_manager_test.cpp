/*
 * Checks the wx thread manager against the platform itself: ids are compared with pthread_self,
 * and the lengths of sleep and yield with a steady clock.
 */
#include <pthread.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/wx/ThreadManager.h"

using namespace zuvo;

namespace {

TEST(ThreadManager, GlobalInstanceIsThePlatformsOne) {
    EXPECT_NE(dynamic_cast<wx::CThreadManager*>(IThreadManager::getGlobalInstance().get()), nullptr);
}

TEST(ThreadManager, ThreadIdsAreWholeAndDistinct) {
    P<IThreadManager> threads = newObj<wx::CThreadManager>();
    long long own = threads->getCurrentThreadID();
    EXPECT_EQ(threads->getCurrentThreadID(), own);
    EXPECT_NE(own, -1);
    // All 64 bits of the platform's id.
    EXPECT_EQ(own, static_cast<long long>(pthread_self()));

    // Read only after join has returned, so the other thread's write needs no lock.
    long long other = 0;
    std::thread([&] { other = threads->getCurrentThreadID(); }).join();
    EXPECT_NE(other, own);
    EXPECT_NE(other, -1);
}

TEST(ThreadManager, SleepAndYieldSuspendTheCaller) {
    P<IThreadManager> threads = newObj<wx::CThreadManager>();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    threads->sleep(20);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
    // Either flag value must suspend the caller for at least 1 ms; a yield that merely offered the
    // processor and came straight back would fail here.
    for (bool flag : {true, false}) {
        start = Clock::now();
        threads->yield(flag);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1)) << flag;
    }
    // A negative count returns instead of sleeping for ever.
    threads->sleep(-5);
    IThreadManager::_yield(true);
}

} // namespace
