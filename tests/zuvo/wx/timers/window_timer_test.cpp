#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TimersTest.h"
#include "zuvo/core/Errors.h"
#include "zuvo/wx/WindowTimer.h"

using namespace zuvo;
using wx::CWindowTimer;

namespace {

typedef std::vector<std::string> Calls;

class CListener : public CObject, public virtual CWindowTimer::ITimerListener {
public:
    CListener(std::string const& name, Calls* calls) : m_name(name), m_calls(calls) {}
    void onWindowTimerEvent(CWindowTimer* timer) override {
        m_calls->push_back(m_name);
        if (action) action(timer);
    }
    std::function<void(CWindowTimer*)> action;

private:
    std::string m_name;
    Calls* m_calls;
};

struct WindowTimer : ::testing::Test {
    Calls calls;
    P<CListener> a = newObj<CListener>(std::string("A"), &calls);
    P<CListener> b = newObj<CListener>(std::string("B"), &calls);
    P<CListener> c = newObj<CListener>(std::string("C"), &calls);

    // The calls of one expiry.
    Calls expire(CWindowTimer& timer) {
        calls.clear();
        timer.onTimer();
        return calls;
    }
};

// Reads the event id that the next window timer takes.
struct CIdProbe : CWindowTimer {
    static int nextId() { return m_nTimerID; }
};

// Taken when the program is loaded, before any window timer is made.
int const g_idAtStart = CIdProbe::nextId();

TEST_F(WindowTimer, SuccessiveTimersTakeSuccessiveEventIds) {
    EXPECT_EQ(28689, g_idAtStart);
    int next = CIdProbe::nextId();
    P<CWindowTimer> first = newObj<CWindowTimer>();
    P<CWindowTimer> second = newObj<CWindowTimer>();
    P<CWindowTimer> third = newObj<CWindowTimer>(250);
    EXPECT_EQ(next, first->getPlatformTimerID());
    EXPECT_EQ(next + 1, second->getPlatformTimerID());
    EXPECT_EQ(next + 2, third->getPlatformTimerID());
    EXPECT_EQ(next + 3, CIdProbe::nextId());
}

TEST_F(WindowTimer, Intervals) {
    P<CWindowTimer> timer = newObj<CWindowTimer>();
    EXPECT_EQ(0, timer->getTimerInterval());
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(0, newObj<CWindowTimer>(0)->getTimerInterval());

    for (int bad : {-1, -5}) {
        try {
            newObj<CWindowTimer>(bad);
            ADD_FAILURE() << bad;
        } catch (CInvalidArgError const& e) {
            String argument = toWCharZ(e.getArgument());
            EXPECT_STREQ(L"window timer intervals have to be >=0",
                         reinterpret_cast<wchar_t const*>(argument->getData()));
        }
    }

    // A stopped timer is not started by a new interval.
    timer->setTimerInterval(250);
    EXPECT_EQ(250, timer->getTimerInterval());
    EXPECT_FALSE(timer->isRunning());
    timer->start();
    EXPECT_TRUE(timer->isRunning());

    // Refused intervals leave a running timer running with its interval.
    for (int bad : {0, -1, -5}) {
        EXPECT_THROW(timer->setTimerInterval(bad), CInvalidArgError) << bad;
        EXPECT_EQ(250, timer->getTimerInterval()) << bad;
        EXPECT_TRUE(timer->isRunning()) << bad;
    }
    timer->setTimerInterval(40);
    EXPECT_TRUE(timer->isRunning());
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(40, timer->getTimerInterval());
    timer->removeQueuedTimerMessages();
}

TEST_F(WindowTimer, ListenersAreCalledNewestFirst) {
    P<CWindowTimer> timer = newObj<CWindowTimer>(100);
    EXPECT_EQ(Calls(), expire(*timer));
    timer->addTimerListenerWeak(a);
    timer->addTimerListenerStrong(b);
    EXPECT_EQ(2, b->getRefCount());
    EXPECT_EQ(Calls({"B", "A"}), expire(*timer));

    // Twice added, twice called; one removal takes the oldest entry.
    timer->addTimerListenerWeak(a);
    EXPECT_EQ(Calls({"A", "B", "A"}), expire(*timer));
    timer->removeTimerListener(a);
    EXPECT_EQ(Calls({"A", "B"}), expire(*timer));

    // A listener that was never added changes nothing.
    timer->removeTimerListener(c);
    EXPECT_EQ(Calls({"A", "B"}), expire(*timer));
    timer->removeTimerListener(b);
    EXPECT_EQ(1, b->getRefCount());
    timer->removeTimerListener(a);
}

TEST_F(WindowTimer, ChangesDuringADispatch) {
    P<CWindowTimer> timer = newObj<CWindowTimer>(100);
    timer->addTimerListenerWeak(a);
    timer->addTimerListenerWeak(b);
    CListener* self = c.get();
    timer->addTimerListenerStrong(c);
    // C removes itself and adds B once more; B is first called at the next expiry.
    c->action = [self, this](CWindowTimer* t) {
        t->removeTimerListener(self);
        t->addTimerListenerWeak(b);
    };
    c = nullptr;  // the strong entry is its last holder
    EXPECT_EQ(Calls({"C", "B", "A"}), expire(*timer));
    EXPECT_EQ(Calls({"B", "B", "A"}), expire(*timer));
    timer->removeTimerListener(b);
    timer->removeTimerListener(b);
    timer->removeTimerListener(a);
}

TEST_F(WindowTimer, ExceptionsOfListeners) {
    P<CWindowTimer> timer = newObj<CWindowTimer>(15);
    timer->addTimerListenerWeak(a);
    timer->addTimerListenerWeak(b);
    int expiries = 0;
    b->action = [&expiries](CWindowTimer*) {
        ++expiries;
        throw CError(String("listener failed"), nil);
    };
    // A direct dispatch passes the exception on and calls no further listener.
    calls.clear();
    EXPECT_THROW(timer->onTimer(), CError);
    EXPECT_EQ(Calls({"B"}), calls);

    // Under the event loop it is reported and the timer goes on.
    timers_test::clearDebugLog();
    expiries = 0;
    timer->start();
    EXPECT_TRUE(timers_test::runLoopUntil([&expiries] { return expiries >= 3; }, 5000));
    EXPECT_TRUE(timer->isRunning());
    EXPECT_TRUE(timers_test::debugLogHas(L"listener failed"));
    timer->stop();
    timer->removeTimerListener(b);
    timer->removeTimerListener(a);
}

TEST_F(WindowTimer, ExpiriesUnderTheEventLoop) {
    P<CWindowTimer> timer = newObj<CWindowTimer>();
    timer->addTimerListenerWeak(a);
    timer->setTimerInterval(20);
    timer->start();
    EXPECT_TRUE(timers_test::runLoopUntil([this] { return calls.size() >= 3; }, 5000));

    // Stopped, it is silent; started again, it keeps its listeners and interval.
    timer->stop();
    calls.clear();
    timers_test::runLoopUntil([] { return false; }, 80);
    EXPECT_TRUE(calls.empty());
    timer->start();
    EXPECT_EQ(20, timer->getTimerInterval());
    EXPECT_TRUE(timers_test::runLoopUntil([this] { return !calls.empty(); }, 5000));
    timer->removeTimerListener(a);
}

} // namespace
