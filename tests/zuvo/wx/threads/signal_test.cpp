/*
 * Exercises a manual-reset signal through the interfaces that the global factory hands out: its
 * state, timed and unlimited waits, and what set and reset do to threads already waiting. The
 * fixture is built anew for each test, so no test sees a state left by another. Where set has to
 * reach waiting threads, they first announce themselves through an atomic, and a 50 ms pause then
 * gives them time to enter wait.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/wx/Signal.h"

using namespace zuvo;

namespace {

typedef std::chrono::steady_clock Clock;

long long millisSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

struct Signals : ::testing::Test {
    P<ISignal> signal = ISignalFactory::getGlobalInstance()->createSignal();
};

TEST_F(Signals, MadeByThePlatformsFactoryAndNotSet) {
    EXPECT_NE(nullptr, dynamic_cast<wx::CSignalFactory*>(ISignalFactory::getGlobalInstance().get()));
    EXPECT_NE(nullptr, dynamic_cast<wx::CSignal*>(signal.get()));
    EXPECT_FALSE(signal->isSet());
    EXPECT_FALSE(signal->wait(0));
}

// -4294967246 is -2^32 + 50, so both rounds expect the same 50 ms wait.
TEST_F(Signals, TimedWaitWithoutSetEndsFalse) {
    // -4294967246 counts as its low 32 bits: 50 ms.
    for (long long timeout : {50LL, -4294967246LL}) {
        // On a thread of its own, so that a wait far longer than 50 ms fails
        // instead of holding the test up.
        std::atomic<bool> ended{false};
        bool result = true;
        long long waited = -1;
        std::thread waiter([&] {
            Clock::time_point const start = Clock::now();
            result = signal->wait(timeout);
            waited = millisSince(start);
            ended = true;
        });
        Clock::time_point const ceiling = Clock::now() + std::chrono::minutes(2);
        while (!ended && Clock::now() < ceiling) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!ended) {
            ADD_FAILURE() << timeout << ": the wait did not end";
            // Frees the stuck waiter so that join can return; the thread refers to locals of this
            // round and must end before they do.
            signal->set();
        }
        waiter.join();
        if (!ended) continue;
        EXPECT_FALSE(result) << timeout;
        // Not before its time.
        EXPECT_GE(waited, 49) << timeout;
    }
}

TEST_F(Signals, ManualReset) {
    signal->set();
    EXPECT_TRUE(signal->isSet());
    // A set signal answers at once, also without a limit.
    EXPECT_TRUE(signal->wait(-1));
    // Still true after the wait before it: a wait does not use up the set state, only reset ends
    // it.
    EXPECT_TRUE(signal->wait(0));
    signal->set();
    signal->reset();
    EXPECT_FALSE(signal->isSet());
    EXPECT_FALSE(signal->wait(0));
}

TEST_F(Signals, SetWakesEveryWaiter) {
    std::atomic<int> started{0};
    std::atomic<int> woken{0};
    auto waiter = [&] {
        ++started;
        if (signal->wait(-1)) ++woken;
    };
    std::thread first(waiter);
    std::thread second(waiter);
    std::thread timed([&] {
        ++started;
        // Only waits that end true are counted, so running out after 10 s would leave woken at 2.
        if (signal->wait(10000)) ++woken;
    });
    while (started < 3) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, woken.load());
    signal->set();
    first.join();
    second.join();
    timed.join();
    EXPECT_EQ(3, woken.load());
}

TEST_F(Signals, AWaitEndedBySetIsTrueAfterAQuickReset) {
    std::atomic<bool> waiting{false};
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        waiting = true;
        result = signal->wait(10000) ? 1 : 0;
    });
    while (!waiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    signal->set();
    // Follows set at once, so the waiter may get to run only when the signal is unset again; a
    // wait that just looked at the state on waking would miss the set.
    signal->reset();
    waiter.join();
    EXPECT_EQ(1, result.load());
    EXPECT_FALSE(signal->isSet());
}

TEST_F(Signals, ResetWakesNobody) {
    std::atomic<bool> waiting{false};
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        waiting = true;
        result = signal->wait(150) ? 1 : 0;
    });
    while (!waiting) std::this_thread::yield();
    // Five resets 10 ms apart take about 50 ms, well inside the 150 ms wait.
    for (int i = 0; i < 5; ++i) {
        signal->reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    waiter.join();
    EXPECT_EQ(0, result.load());
}

} // namespace
