#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/timer.h>

#include "TimersTest.h"
#include "zuvo/core/Exception.h"
#include "zuvo/wx/TimerManager.h"

using namespace zuvo;
using timers_test::advanceClock;

namespace {

typedef std::vector<std::string> Calls;

// Handlers that note which timer fired; an action may run in a handler.
class CHandlers : public CObject {
public:
    void name(ITimer* timer, std::string const& name) { m_names[timer] = name; }
    void onTimer(ITimer* timer) {
        calls.push_back(m_names[timer]);
        auto action = actions.find(m_names[timer]);
        if (action != actions.end()) action->second(timer);
    }
    void onTimerToo(ITimer* timer) { calls.push_back(m_names[timer] + "'"); }

    Calls calls;
    std::map<std::string, std::function<void(ITimer*)>> actions;

private:
    std::map<ITimer*, std::string> m_names;
};

// A timer that reports its end.
class CWatchedTimer : public wx::CTimer {
public:
    CWatchedTimer(wx::CTimerManager* manager, bool* gone) : wx::CTimer(manager), m_gone(gone) {}
    ~CWatchedTimer() override { *m_gone = true; }

private:
    bool* m_gone;
};

struct TimerManager : ::testing::Test {
    static constexpr long long Start = 1000000;
    P<wx::CTimerManager> manager = newObj<wx::CTimerManager>();
    P<CHandlers> handlers = newObj<CHandlers>();

    void SetUp() override { timers_test::holdClock(Start); }
    void TearDown() override { timers_test::releaseClock(); }

    P<ITimer> make(std::string const& name, int delay) {
        P<ITimer> timer = manager->createTimer();
        timer->setDelay(delay);
        handlers->name(timer.get(), name);
        timer->handlers().add(TDelegate1V<ITimer*>(handlers.get(), &CHandlers::onTimer, false));
        return timer;
    }

    // The handlers called by one expiry pass.
    Calls pass() {
        handlers->calls.clear();
        manager->onInternalTimerEvent();
        return handlers->calls;
    }
};

TEST_F(TimerManager, GlobalInstanceAndNewTimers) {
    EXPECT_NE(nullptr, dynamic_cast<wx::CTimerManager*>(ITimerManager::getGlobalInstance().get()));
    P<ITimer> timer = manager->createTimer();
    EXPECT_NE(nullptr, dynamic_cast<wx::CTimer*>(timer.get()));
    EXPECT_EQ(100, timer->getDelay());
    EXPECT_FALSE(timer->isRunning());
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(0, manager->getInternalTimerInterval());
    // Every timer keeps its manager.
    EXPECT_EQ(2, manager->getRefCount());
}

TEST_F(TimerManager, DueTimesAndOrder) {
    P<ITimer> a = make("A", 50);
    P<ITimer> b = make("B", 50);
    P<ITimer> c = make("C", 30);
    a->start();
    b->start();
    c->start();
    EXPECT_EQ(30, manager->getInternalTimerInterval());
    advanceClock(24);
    EXPECT_EQ(Calls(), pass());
    // Due within 5 ms counts as due.
    advanceClock(1);
    EXPECT_EQ(Calls({"C"}), pass());
    advanceClock(25);
    // Started in the same millisecond: in the order of starting.
    EXPECT_EQ(Calls({"A", "B"}), pass());
    EXPECT_TRUE(a->isRunning());
    advanceClock(30);
    EXPECT_EQ(Calls({"C"}), pass());
    advanceClock(20);
    EXPECT_EQ(Calls({"C", "A", "B"}), pass());
}

TEST_F(TimerManager, ArmingOfTheInternalTimer) {
    P<ITimer> soon = make("soon", 3);
    soon->startSingle();
    EXPECT_EQ(10, manager->getInternalTimerInterval());
    soon->stop();
    // Stopping leaves the arming; the next pass finds nothing and stops it.
    EXPECT_EQ(10, manager->getInternalTimerInterval());
    EXPECT_EQ(Calls(), pass());
    EXPECT_EQ(0, manager->getInternalTimerInterval());

    P<ITimer> four = make("four", 4);
    P<ITimer> six = make("six", 6);
    four->startSingle();
    six->startSingle();
    EXPECT_EQ(Calls({"four"}), pass());
    EXPECT_EQ(10, manager->getInternalTimerInterval());
    advanceClock(1);
    EXPECT_EQ(Calls({"six"}), pass());
    EXPECT_EQ(0, manager->getInternalTimerInterval());

    P<ITimer> later = make("later", 5000);
    later->start();
    EXPECT_EQ(5000, manager->getInternalTimerInterval());
}

TEST_F(TimerManager, SingleTimers) {
    P<ITimer> once = make("once", 40);
    int again = 1;
    handlers->actions["once"] = [&again](ITimer* timer) {
        EXPECT_FALSE(timer->isRunning());
        if (again-- > 0) timer->startSingle();
    };
    once->startSingle();
    EXPECT_TRUE(once->isRunning());
    advanceClock(40);
    EXPECT_EQ(Calls({"once"}), pass());
    // Started again from its handler.
    EXPECT_TRUE(once->isRunning());
    advanceClock(40);
    EXPECT_EQ(Calls({"once"}), pass());
    EXPECT_FALSE(once->isRunning());
    advanceClock(400);
    EXPECT_EQ(Calls(), pass());
}

TEST_F(TimerManager, RestartsAndKindChanges) {
    P<ITimer> timer = make("T", 50);
    timer->start();
    advanceClock(30);
    // start on a running timer keeps its expiry; setDelay restarts the period.
    timer->start();
    advanceClock(20);
    EXPECT_EQ(Calls({"T"}), pass());
    advanceClock(10);
    timer->setDelay(100);
    advanceClock(90);
    EXPECT_EQ(Calls(), pass());
    advanceClock(10);
    EXPECT_EQ(Calls({"T"}), pass());

    // The pending expiry of a repeating timer becomes its last.
    timer->startSingle();
    advanceClock(100);
    EXPECT_EQ(Calls({"T"}), pass());
    EXPECT_FALSE(timer->isRunning());
    advanceClock(500);
    EXPECT_EQ(Calls(), pass());

    // A stopped timer keeps its delay, kind and handlers.
    timer->start();
    timer->stop();
    EXPECT_EQ(100, timer->getDelay());
    timer->start();
    advanceClock(100);
    EXPECT_EQ(Calls({"T"}), pass());
}

TEST_F(TimerManager, LateRepeatingTimerFiresOnceAndRestartsItsPeriod) {
    P<ITimer> timer = make("T", 20);
    timer->start();
    advanceClock(50);  // due at 20, served 30 ms late
    EXPECT_EQ(Calls({"T"}), pass());
    // Due one period after the pass: fired from 5 ms before that on.
    advanceClock(14);
    EXPECT_EQ(Calls(), pass());
    advanceClock(1);
    EXPECT_EQ(Calls({"T"}), pass());
}

// Delays below the shortest arming make every pass late: still one call each.
TEST_F(TimerManager, ShortDelaysFireOncePerPass) {
    for (int delay : {1, 3, 5, 9}) {
        P<ITimer> timer = make("T", delay);
        timer->start();
        for (int i = 0; i < 4; ++i) {
            advanceClock(wx::CTimerManager::MinimumArming);
            EXPECT_EQ(Calls({"T"}), pass()) << delay << " " << i;
        }
        timer->stop();
        pass();
    }
}

TEST_F(TimerManager, NonPositiveDelayDoesNotHangThePass) {
    for (int delay : {0, -100}) {
        P<ITimer> timer = make("T", delay);
        timer->start();
        EXPECT_EQ(Calls({"T"}), pass()) << delay;
        timer->stop();
    }
}

TEST_F(TimerManager, HandlersOfOneTimer) {
    P<ITimer> timer = make("T", 10);
    timer->handlers().add(TDelegate1V<ITimer*>(handlers.get(), &CHandlers::onTimerToo, false));
    timer->startSingle();
    advanceClock(10);
    // The most recently added first.
    EXPECT_EQ(Calls({"T'", "T"}), pass());
}

TEST_F(TimerManager, TimerReleasedInItsOwnHandler) {
    bool gone = false;
    P<ITimer> timer(PT<ITimer>(newObj<CWatchedTimer>(manager.get(), &gone)));
    handlers->name(timer.get(), "T");
    timer->handlers().add(TDelegate1V<ITimer*>(handlers.get(), &CHandlers::onTimerToo, false));
    timer->handlers().add(TDelegate1V<ITimer*>(handlers.get(), &CHandlers::onTimer, false));
    bool goneInHandler = true;
    handlers->actions["T"] = [&](ITimer*) {
        timer = nullptr;
        goneInHandler = gone;
    };
    timer->setDelay(10);
    timer->start();
    advanceClock(10);
    EXPECT_EQ(Calls({"T", "T'"}), pass());
    EXPECT_FALSE(goneInHandler);
    EXPECT_TRUE(gone);
    // Its entry went with it.
    advanceClock(100);
    EXPECT_EQ(Calls(), pass());
    EXPECT_EQ(0, manager->getInternalTimerInterval());
}

TEST_F(TimerManager, DueTimesFollowTheWallClock) {
    P<ITimer> timer = make("T", 100);
    timer->start();
    advanceClock(-60000);
    advanceClock(100);
    EXPECT_EQ(Calls(), pass());
    advanceClock(60000);
    EXPECT_EQ(Calls({"T"}), pass());
    // Set forward: every entry due fires in the next pass.
    P<ITimer> single = make("S", 300);
    single->startSingle();
    advanceClock(3600000);
    // The late repeating timer once, before the single one due after it.
    EXPECT_EQ(Calls({"T", "S"}), pass());
}

TEST_F(TimerManager, HandlerExceptions) {
    P<ITimer> failing = make("F", 10);
    P<ITimer> other = make("O", 20);
    handlers->actions["F"] = [](ITimer*) { throw CError(String("handler failed"), nil); };
    failing->start();
    other->start();
    advanceClock(20);
    // A direct pass lets the exception out and serves nothing after it.
    handlers->calls.clear();
    EXPECT_THROW(manager->onInternalTimerEvent(), CError);
    EXPECT_EQ(Calls({"F"}), handlers->calls);

    // At the event boundary it is reported; the queue stays served. F, due
    // again one period after the failed pass, comes after O.
    advanceClock(10);
    timers_test::clearDebugLog();
    handlers->calls.clear();
    wxTimer source;
    wxTimerEvent event(source);
    manager->ProcessEvent(event);
    EXPECT_EQ(Calls({"O", "F"}), handlers->calls);
    EXPECT_TRUE(timers_test::debugLogHas(L"handler failed"));
    EXPECT_EQ(10, manager->getInternalTimerInterval());
    handlers->actions.clear();
    advanceClock(10);
    EXPECT_EQ(Calls({"O", "F"}), pass());
}

TEST_F(TimerManager, ExpiriesUnderTheEventLoop) {
    timers_test::releaseClock();
    P<ITimer> repeating = make("R", 15);
    P<ITimer> single = make("S", 30);
    handlers->actions["R"] = [](ITimer*) { throw CError(String("repeating failed"), nil); };
    timers_test::clearDebugLog();
    repeating->start();
    single->startSingle();
    int count = 0;
    auto done = [&] {
        count = 0;
        for (std::string const& call : handlers->calls) count += call == "R";
        return count >= 3 && !single->isRunning();
    };
    EXPECT_TRUE(timers_test::runLoopUntil(done, 5000));
    EXPECT_TRUE(timers_test::debugLogHas(L"repeating failed"));
    EXPECT_TRUE(repeating->isRunning());
    EXPECT_EQ(1, std::count(handlers->calls.begin(), handlers->calls.end(), std::string("S")));
}

} // namespace
