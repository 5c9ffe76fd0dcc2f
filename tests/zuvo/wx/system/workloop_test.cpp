// The system object's worker side: work timer, work steps, actions, idle
// delegates and its own main loop.
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/wx/System.h"
#include "zuvo/wx/SystemApp.h"

using namespace zuvo;
using namespace systemtest;
using zuvo::wx::CSystem;

namespace {

// Records the calls of its delegate under a name.
class CIdleProbe : public CObject {
public:
    // The list is not owned and must outlive every call of the probe. Several probes may share one
    // list, which then shows the order of their calls.
    CIdleProbe(std::vector<char>* calls, char name) : m_calls(calls), m_name(name) {}
    void run() { m_calls->push_back(m_name); }

private:
    std::vector<char>* m_calls;
    char m_name;
};

} // namespace

TEST(SystemWorkLoop, NewSystem) {
    // The global system made the application; a second system finds it.
    ::wxAppConsole* app = ::wxAppConsole::GetInstance();
    // The cast gives null for a missing application as well as for one of another class, so this
    // covers both.
    ASSERT_NE(nullptr, dynamic_cast<wx::CMyApp*>(app));
    {
        // The block destroys the second system before the application is looked up again below.
        P<CSystem> system = newObj<CSystem>();
        EXPECT_EQ(100, system->getWorkTimer()->getTimerInterval());
        EXPECT_TRUE(system->getWorkTimer()->isRunning());
        EXPECT_EQ(0, system->getPreferredWorkInterval());
        EXPECT_EQ(0, system->getLastWorkTime());
        EXPECT_FALSE(system->isExitSignalled());
        EXPECT_EQ(0, system->getExitCode());
        EXPECT_EQ("\n", utf8(system->getNativeLineBreak()));
        system->setExitCode(7);
        EXPECT_EQ(7, system->getExitCode());
    }
    // Neither started nor ended by the second system.
    EXPECT_EQ(app, ::wxAppConsole::GetInstance());
}

// The work timer's interval is worked out only when updateWorker is called, not when workers are
// added or removed.
TEST(SystemWorkLoop, WorkTimerFollowsUpdateWorker) {
    struct Case {
        std::vector<int> intervals;
        int expected;
    };
    // The interval never falls below 20: 7 and -5 both give 20, and 30 with 45 gives 20 too. A 0
    // states no wish: alone it leaves the default of 100, beside 250 it gives 250.
    std::vector<Case> cases = {{{30, 45}, 20}, {{250}, 250}, {{-5}, 20}, {{0}, 100}, {{0, 250}, 250}, {{7}, 20}};
    for (Case const& c : cases) {
        P<CSystem> system = newObj<CSystem>();
        std::vector<P<IWorker>> workers;
        for (int interval : c.intervals) {
            workers.push_back(P<IWorker>(newObj<CFunctionWorker>(interval)));
            system->addWorkerStrong(workers.back());
        }
        // Adding alone keeps the timer.
        EXPECT_EQ(100, system->getWorkTimer()->getTimerInterval());
        // Updating one worker takes all of them into account: in the case {0, 250} the updated
        // worker asks for 0, yet the result is 250.
        system->updateWorker(workers.front());
        EXPECT_EQ(c.expected, system->getWorkTimer()->getTimerInterval()) << c.intervals.front();
        // So does removing.
        for (P<IWorker> const& worker : workers) system->removeWorker(worker);
        // With no workers left the preferred interval is back at 0, but the timer keeps its last
        // value because nobody called updateWorker.
        EXPECT_EQ(0, system->getPreferredWorkInterval());
        EXPECT_EQ(c.expected, system->getWorkTimer()->getTimerInterval());
    }
}

TEST(SystemWorkLoop, ActionsFromAnotherThreadRunInOrderOnTheGUIThread) {
    P<CSystem> system = newObj<CSystem>();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 1; i <= 2; ++i) {
            // The number is captured by value, since the action runs after the posting loop and
            // its variable are gone.
            system->postAction(action([&order, &threads, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            }));
        }
    });
    // Joining first makes sure both actions are queued, and lets this thread use the two vectors
    // without a lock.
    poster.join();
    EXPECT_TRUE(order.empty());
    system->work();
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    for (std::thread::id id : threads) EXPECT_EQ(std::this_thread::get_id(), id);
}

// One work step runs the workers first, then the queued actions, and last the idle delegates.
TEST(SystemWorkLoop, StepOrderAndIdleDelegates) {
    P<CSystem> system = newObj<CSystem>();
    std::vector<char> calls;
    P<CIdleProbe> a = newObj<CIdleProbe>(&calls, 'A');
    P<CIdleProbe> b = newObj<CIdleProbe>(&calls, 'B');
    system->handlersIdle().add(TDelegate0V(a.get(), &CIdleProbe::run, true));
    // Added after A but called before it: the delegates run from the newest to the oldest.
    system->handlersIdle().add(TDelegate0V(b.get(), &CIdleProbe::run, true));
    P<IWorker> worker = newObj<CFunctionWorker>(0, [&calls] { calls.push_back('w'); });
    system->addWorkerStrong(worker);

    // Without actions no idle delegate runs.
    system->work();
    EXPECT_EQ((std::vector<char>{'w'}), calls);

    // An action that posts another: both in the same step, then B, A once.
    calls.clear();
    // The inner action is posted while the step is already emptying the queue. It is still
    // performed in that step, so the queue is read until it is empty and not just up to its length
    // at the start.
    system->postAction(action([&] {
        calls.push_back('1');
        system->postAction(action([&calls] { calls.push_back('2'); }));
    }));
    system->work();
    EXPECT_EQ((std::vector<char>{'w', '1', '2', 'B', 'A'}), calls);
    system->removeWorker(worker);
}

// An exception leaves work() at once, but the action that threw has already left the queue. The
// second step therefore adds only 3; if 2 had stayed queued, it would throw again.
TEST(SystemWorkLoop, ThrowingActionLeavesTheRestForTheNextStep) {
    P<CSystem> system = newObj<CSystem>();
    std::vector<int> performed;
    system->postAction(action([&performed] { performed.push_back(1); }));
    system->postAction(action([&performed] {
        performed.push_back(2);
        throw CError(String("second"), nil);
    }));
    system->postAction(action([&performed] { performed.push_back(3); }));
    EXPECT_THROW(system->work(), CError);
    EXPECT_EQ((std::vector<int>{1, 2}), performed);
    system->work();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), performed);
}

TEST(SystemWorkLoop, LastWorkTimeIsTakenBeforeTheActions) {
    P<CSystem> system = newObj<CSystem>();
    P<ITimeManager>& time = ITimeManager::getGlobalInstance();
    long long before = time->getTimeMillis();
    long long seen = 0;
    system->postAction(action([&] { seen = time->getTimeMillis(); }));
    system->work();
    // The times are whole milliseconds and may be equal, hence "less or equal". If the action did
    // not run, seen would stay 0 and the second check would fail.
    EXPECT_LE(before, system->getLastWorkTime());
    EXPECT_LE(system->getLastWorkTime(), seen);
}

TEST(SystemWorkLoop, QueuedActionsAreDroppedWithTheSystem) {
    bool performed = false;
    // This outside reference keeps the action alive after the system is gone, so that its count
    // can still be read.
    P<IAction> queued = action([&performed] { performed = true; });
    {
        P<CSystem> system = newObj<CSystem>();
        system->postAction(queued);
        // One reference is held here and one by the queue. The count of 1 after the block shows
        // that the queue gave its own back.
        EXPECT_EQ(2, dynamic_cast<CObject*>(queued.get())->getRefCount());
    }
    EXPECT_FALSE(performed);
    EXPECT_EQ(1, dynamic_cast<CObject*>(queued.get())->getRefCount());
    P<CSystem> system = newObj<CSystem>();
    // A null action is refused when it is posted, not later in a work step where its origin could
    // no longer be seen.
    EXPECT_THROW(system->postAction(nullptr), CInvalidArgError);
}

// The exit signal is tested before the first turn, so even an action that is already waiting is
// not performed.
TEST(SystemWorkLoop, WorkLoopAfterSignalExitReturnsAtOnce) {
    P<CSystem> system = newObj<CSystem>();
    bool ran = false;
    system->postAction(action([&ran] { ran = true; }));
    system->signalExit();
    system->workLoop();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(system->isExitSignalled());
    // The loop must not leave an event loop of its own behind as the active one; later tests rely
    // on there being none.
    EXPECT_EQ(nullptr, ::wxEventLoopBase::GetActive());
}

TEST(SystemWorkLoop, WorkLoopRunsTimerStepsUntilExit) {
    // With and without idle delegates the loop takes its two paths.
    for (bool withIdleDelegate : {false, true}) {
        P<CSystem> system = newObj<CSystem>();
        std::vector<char> idleCalls;
        P<CIdleProbe> probe = newObj<CIdleProbe>(&idleCalls, 'I');
        if (withIdleDelegate) system->handlersIdle().add(TDelegate0V(probe.get(), &CIdleProbe::run, true));
        int steps = 0;
        // The third step signals the exit. That the count is exactly 3 afterwards shows that the
        // loop runs no further step once the signal is set.
        P<IWorker> worker = newObj<CFunctionWorker>(20, [&] {
            if (++steps == 3) system->signalExit();
        });
        system->addWorkerStrong(worker);
        // Needed to bring the timer from 100 down to 20, because adding the worker alone does not
        // change it.
        system->updateWorker(worker);
        EXPECT_EQ(20, system->getWorkTimer()->getTimerInterval());
        system->workLoop();
        EXPECT_EQ(3, steps) << withIdleDelegate;
        // No action is posted here, so it is the loop itself that calls the idle delegates, unlike
        // a single work() without actions.
        EXPECT_EQ(withIdleDelegate, !idleCalls.empty());
        EXPECT_EQ(nullptr, ::wxEventLoopBase::GetActive());
        system->removeWorker(worker);
    }
}

// The exception ends only the timer step it came from. The second action stays queued, a later
// step performs it and ends the loop, so workLoop returns normally and the error appears only on
// stderr.
TEST(SystemWorkLoop, ExceptionOfATimerStepStopsAtTheEventLoop) {
    P<CSystem> system = newObj<CSystem>();
    bool exitActionRan = false;
    system->postAction(action([] { throw CError(String("thrown by an action"), nil); }));
    system->postAction(action([&] {
        exitActionRan = true;
        system->signalExit();
    }));
    testing::internal::CaptureStderr();
    system->workLoop();
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(exitActionRan);
    EXPECT_NE(std::string::npos, output.find("thrown by an action")) << output;
}

// With no active event loop every kind of turn returns at once. This includes the blocking one,
// which would otherwise wait here for an event that never comes.
TEST(SystemWorkLoop, EventTurnsWithoutActiveLoopDoNothing) {
    ASSERT_EQ(nullptr, ::wxEventLoopBase::GetActive());
    P<CSystem> system = newObj<CSystem>();
    system->workOneLoop();
    CSystem::processMessageBlocking();
    EXPECT_FALSE(CSystem::processMessageNonBlocking());
    EXPECT_FALSE(system->isExitSignalled());
}

TEST(SystemWorkLoop, WorkOneLoopServesTheTimer) {
    P<CSystem> system = newObj<CSystem>();
    ::wxEventLoop loop;
    ::wxEventLoopActivator activation(&loop);
    bool ran = false;
    system->postAction(action([&ran] { ran = true; }));
    // A single turn may serve some other event or come before the timer is due, so several are
    // allowed. The limit ends the test if the timer is never served.
    for (int turn = 0; turn < 100 && !ran; ++turn) system->workOneLoop();
    EXPECT_TRUE(ran);
}

TEST(SystemWorkLoop, ApplicationExitRequestEndsTheGlobalLoop) {
    // Asked of the application while no main loop runs, the exit reaches the
    // process-wide system through the next event turn.
    P<ISystem>& global = ISystem::getGlobalInstance();
    // The signal is never taken back, so the test runs once per process.
    if (global->isExitSignalled()) GTEST_SKIP() << "exit already signalled";
    global->postAction(action([] { wxTheApp->ExitMainLoop(); }));
    global->workLoop();
    EXPECT_TRUE(global->isExitSignalled());
    EXPECT_TRUE(dynamic_cast<wx::CMyApp*>(wxTheApp)->isExitRequested());
}

TEST(SystemWorkLoop, ApplicationGoesOnAfterAnExceptionInTheEventLoop) {
    testing::internal::CaptureStderr();
    bool goOn = false;
    try {
        throw CError(String("thrown into the event loop"), nil);
    } catch (...) {
        // Must be called inside the catch block, as the handler gets no argument and can only look
        // at the exception being handled. True tells wxWidgets to go on with the loop.
        goOn = wxTheApp->OnExceptionInMainLoop();
    }
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(goOn);
    EXPECT_NE(std::string::npos, output.find("thrown into the event loop")) << output;
}

TEST(SystemWorkLoop, LoopNestedInAWorkStepStillGetsWorkSteps) {
    // The outer loop's timer step performs an action that runs the loop again;
    // only a further timer step can end the inner loop.
    P<CSystem> system = newObj<CSystem>();
    bool innerReturned = false;
    system->postAction(action([&] {
        // Posted before the inner loop starts, because workLoop does not return until the exit is
        // signalled. The current step cannot get to this action, being held up inside that call,
        // so a timer step must run while another is still unfinished.
        system->postAction(action([&] { system->signalExit(); }));
        system->workLoop();
        innerReturned = true;
    }));
    // The signal stays set after the inner loop has used it, so the outer loop ends on it too.
    system->workLoop();
    EXPECT_TRUE(innerReturned);
}
