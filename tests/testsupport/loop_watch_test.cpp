// The loop watch: what it notes of a loop that turns and of one held up.
#include <glib.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/loop_watch.h"

namespace {

using namespace std::chrono_literals;
using testsupport::CLoopWatch;

// Turns the default context until the watch has had `answers` calls answered.
void turnUntilAnswered(CLoopWatch const& watch, int answers) {
    auto const ceiling = std::chrono::steady_clock::now() + 60s;
    while (watch.Answers() < answers && std::chrono::steady_clock::now() < ceiling)
        g_main_context_iteration(nullptr, TRUE);
}

TEST(LoopWatch, NotesTheLongestTimeTheLoopDidNotTurn) {
    CLoopWatch watch(1ms);
    turnUntilAnswered(watch, 3);
    ASSERT_GE(watch.Answers(), 3);
    int const before = watch.Answers();
    // The loop held up: the watch's call waits meanwhile.
    std::this_thread::sleep_for(300ms);
    turnUntilAnswered(watch, before + 2);
    watch.Stop();
    EXPECT_GE(watch.Longest(), 250ms);
}

TEST(LoopWatch, AWatchStoppedWhileItsCallWaitsCountsTheWait) {
    auto watch = std::make_unique<CLoopWatch>(1ms);
    std::this_thread::sleep_for(200ms);
    watch->Stop();
    EXPECT_GE(watch->Longest(), 150ms);
    EXPECT_EQ(watch->Answers(), 0);
    watch.reset();
    // The withdrawn call never runs, and a loop turned later is unharmed.
    while (g_main_context_iteration(nullptr, FALSE)) {}
}

} // namespace
