// The window system as a worker manager: the timer's interval, passes from the
// timer and by hand, and workers that add, wait for other threads or throw.
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/services/Action.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/wx/System.h"

#include "system_support.h"

using namespace systest;

namespace {

// Adds workers to a system for a test and takes them out again.
struct SWorkers {
    // The system is kept as a plain pointer and used again in the destructor. Declare the object
    // after the system it serves, so that it is destroyed first.
    explicit SWorkers(CWindowSystem* system) : system(system) {}
    // The workers were added weakly and are owned by the list here, so they are taken out of the
    // system before the list lets them go.
    ~SWorkers() {
        for (auto& worker : added) system->removeWorker(worker);
    }
    // The returned pointer is good as long as this object lives, since the list keeps a reference.
    CCountingWorker* add(int interval) {
        P<CCountingWorker> worker = newObj<CCountingWorker>(interval);
        system->addWorkerWeak(worker);
        added.push_back(worker);
        return worker.get();
    }

    CWindowSystem* system;
    std::vector<P<CCountingWorker> > added;
};

} // namespace

TEST(WindowSystemWorkers, WithoutWorkersTheTimerTicksEvery100msAndEachTickStampsThePass) {
    P<CWindowSystem> system = makeSystem();
    // No workers means a preferred interval of 0, which the timer does not take over: it keeps
    // ticking every 100 ms.
    EXPECT_EQ(0, system->getPreferredWorkInterval());
    EXPECT_EQ(100, system->getWorkTimerInterval());
    long long const first = system->getLastWorkTime();
    // Nothing in the test calls work, so the stamp can move on only through a tick handled by the
    // loop. Waiting a second time shows that the timer repeats.
    ASSERT_TRUE(runLoopUntil([&] { return system->getLastWorkTime() > first; }, 3000));
    long long const second = system->getLastWorkTime();
    ASSERT_TRUE(runLoopUntil([&] { return system->getLastWorkTime() > second; }, 3000));
}

TEST(WindowSystemWorkers, TheTimerFollowsThePreferredIntervalOnlyAtUpdateWorker) {
    struct SCase {
        std::vector<int> intervals;
        int preferred;
        int timer;
    };
    // The preferred interval is the greatest common divisor of the workers' intervals: 250 and 100
    // give 50. A worker with 0 has no say, so 40 and 0 give 40. The timer takes over that value
    // but stays at 20 or more, so 5 and 1 both end at 20 while 30 is used as it is.
    SCase const cases[] = {{{250, 100}, 50, 50}, {{5}, 5, 20}, {{1}, 1, 20}, {{30}, 30, 30}, {{40, 0}, 40, 40}};
    for (SCase const& c : cases) {
        P<CWindowSystem> system = makeSystem();
        SWorkers workers(system);
        CCountingWorker* last = nullptr;
        for (int interval : c.intervals) last = workers.add(interval);
        EXPECT_EQ(c.preferred, system->getPreferredWorkInterval());
        // Adding leaves the timer as it was.
        EXPECT_EQ(100, system->getWorkTimerInterval());
        // One update is enough, though the interval comes from all the workers.
        system->updateWorker(last);
        EXPECT_EQ(c.timer, system->getWorkTimerInterval()) << c.preferred;
    }
}

TEST(WindowSystemWorkers, AWeakWorkerChangesThePreferredIntervalAtOnceAndTellsThePlatformSystem) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    workers.add(30);
    EXPECT_EQ(30, system->getPreferredWorkInterval());
    int const platform = ISystem::getGlobalInstance()->getPreferredWorkInterval();
    // Guards the remainder below against a division by zero.
    ASSERT_GT(platform, 0);
    // The platform system may have other workers as well, so its exact interval is unknown here.
    // It must divide 30, or the window system would not get its turn at the right times.
    EXPECT_EQ(0, 30 % platform);
    EXPECT_EQ(100, system->getWorkTimerInterval());
    system->updateWorker(workers.added[0]);
    EXPECT_EQ(30, system->getWorkTimerInterval());
}

TEST(WindowSystemWorkers, APassRunsEveryWorkerOnceTheLastAddedFirst) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        CCountingWorker* worker = workers.add(0);
        // The number is captured by value, because each worker has to keep its own index after the
        // loop variable has moved on.
        worker->action = [&order, i] { order.push_back(i); };
    }
    // Called by hand, the timer handler runs one pass right here, so no event loop is needed and
    // the order is complete on return.
    system->onWindowTimerEvent(nullptr);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), order);
    for (auto& worker : workers.added) EXPECT_EQ(1, worker->steps.load());
}

TEST(WindowSystemWorkers, AnyTimerArgumentRunsExactlyOnePassStampedAtItsEnd) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    CCountingWorker* worker = workers.add(0);
    long long const before = ITimeManager::getGlobalInstance()->getTimeMillis();
    // A timer that does not belong to the system: the handler runs its pass whichever timer it is
    // given.
    P<zuvo::wx::CWindowTimer> other = newObj<zuvo::wx::CWindowTimer>();
    system->onWindowTimerEvent(other);
    EXPECT_EQ(1, worker->steps.load());
    // The step now takes at least 30 ms, which tells a stamp set at the end of the pass from one
    // set at its start. Only the end is sure to lie 30 ms after the time taken above.
    worker->action = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    system->onWindowTimerEvent(nullptr);
    EXPECT_EQ(2, worker->steps.load());
    EXPECT_GE(system->getLastWorkTime(), before + 30);
}

TEST(WindowSystemWorkers, AWorkerThatAddsAWorkerInItsStepDoesNotDeadlock) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    P<CCountingWorker> late = newObj<CCountingWorker>(0);
    CCountingWorker* adder = workers.add(0);
    adder->action = [&] {
        // A step is counted after its action, so the count is still 0 during the first step and
        // the late worker is added once.
        if (adder->steps == 0) system->addWorkerWeak(late);
    };
    system->work();
    // A worker added in the middle of a pass waits for the next one: 0 steps after the first pass,
    // 1 after the second.
    EXPECT_EQ(0, late->steps.load());
    system->work();
    EXPECT_EQ(1, late->steps.load());
    // Added past the helper, so it has to be taken out by hand.
    system->removeWorker(late);
}

TEST(WindowSystemWorkers, AnotherThreadAddsAWorkerWhileAWorkerRuns) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    P<CCountingWorker> other = newObj<CCountingWorker>(0);
    std::promise<void> added;
    std::future<void> addedDone = added.get_future();
    bool addedInTime = false;
    CCountingWorker* waiting = workers.add(0);
    // The step waits for another thread that adds a worker to the same system. If the pass kept
    // its lock while a worker runs, that thread could not get through and the promise would stay
    // unset during the wait.
    waiting->action = [&] {
        std::thread adder([&] {
            system->addWorkerWeak(other);
            added.set_value();
        });
        addedInTime = addedDone.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        // The thread uses locals of the test by reference, so it has to end before the step does.
        adder.join();
    };
    system->work();
    EXPECT_TRUE(addedInTime);
    system->removeWorker(other);
}

TEST(WindowSystemWorkers, AfterAThrowingWorkerTheNextTickStillRuns) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    CCountingWorker* worker = workers.add(0);
    worker->throwsLeft = 1;
    EXPECT_THROW(system->work(), std::runtime_error);
    // The lock was given back: other threads get through.
    std::thread([&] { EXPECT_EQ(0, system->getPreferredWorkInterval()); }).join();
    // This time the exception comes out of a timer tick inside the event loop, not out of a direct
    // call.
    worker->throwsLeft = 1;
    // The call above counted one step and the failing tick makes it two, so reaching four takes
    // two more ticks that run the worker normally.
    ASSERT_TRUE(runLoopUntil([&] { return worker->steps >= 4; }, 3000));
    EXPECT_EQ(0, worker->throwsLeft);
}

TEST(WindowSystemWorkers, ThePlatformSystemsLoopRunsTheWindowSystemToo) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    CCountingWorker* worker = workers.add(0);
    int const before = worker->steps;
    // The platform system is stepped, not the window system. The worker moves on because
    // makeSystem gave a window system that is itself a worker of the platform system.
    ISystem::getGlobalInstance()->work();
    EXPECT_EQ(before + 1, worker->steps.load());
}

TEST(WindowSystemWorkers, AGoneSystemLeavesThePlatformSystemsWorkers) {
    P<ISystem> platform = ISystem::getGlobalInstance();
    bool gone = false;
    {
        P<CWindowSystem> system = makeSystem();
        P<CCountingWorker> worker = newObj<CCountingWorker>(0);
        worker->action = [&] { gone = true; };
        // Added strongly, so the system alone keeps the worker alive once the block's own
        // reference is gone.
        system->addWorkerStrong(worker);
    }
    platform->work();
    // The flag would be set if the platform system could still reach the worker through the system
    // that has ended.
    EXPECT_FALSE(gone);
}

// An action that only holds an object until it goes.
class CHoldingAction : public CObject, public virtual IAction {
public:
    // The reference taken here is given back when the action is destroyed, whether or not it was
    // ever performed.
    explicit CHoldingAction(IBase* held) : held(held) {}
    void performAction() override {}
    P<IBase> held;
};

TEST(WindowSystemWorkers, AGoneSystemLeavesEveryManagerItWasAddedTo) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CCountingWorker> worker = newObj<CCountingWorker>(40);
    {
        P<CWindowSystem> system = makeSystem();
        system->addWorkerStrong(worker);
        // A weak entry does not keep the system alive, so the end of the block destroys it and the
        // system has to take itself out of this manager.
        manager->addWorkerWeak(system);
        // As a worker, the system states the interval of its own workers, here 40.
        EXPECT_EQ(40, manager->getPreferredWorkInterval());
    }
    // The entry went with the system: nothing left to step or to tell.
    EXPECT_EQ(0, manager->getPreferredWorkInterval());
    int const before = worker->steps;
    manager->work();
    EXPECT_EQ(before, worker->steps.load());
    manager = nullptr;
}

TEST(WindowSystemWorkers, ASystemEndedByThePlatformSystemsQueuedActionLeavesItsWorkerList) {
    // As at the exit: the platform system goes with an action still queued
    // that holds the last reference to a window system among its workers.
    P<zuvo::wx::CSystem> platform = newObj<zuvo::wx::CSystem>();
    // Held by the window system only, so its count tells whether that lives.
    P<CCountingWorker> marker = newObj<CCountingWorker>(0);
    {
        P<CWindowSystem> system = makeSystem();
        system->addWorkerStrong(marker);
        platform->addWorkerWeak(system);
        P<IAction> holding = newObj<CHoldingAction>(system.get());
        // Only queued, never performed: the platform system is not stepped in this test.
        platform->postAction(holding);
    }
    // One reference is the local one, the other is the system's strong entry. With the system gone
    // it would be 1.
    ASSERT_EQ(2, marker->getRefCount()) << "the queued action keeps the window system";
    // The platform system walks its worker list as it goes, after the queue:
    // the window system has to be out of it by then.
    platform = nullptr;
    EXPECT_EQ(1, marker->getRefCount()) << "the window system went with the queue";
}

TEST(WindowSystemWorkers, AnUpdateFromAnotherThreadRetunesTheTimerAtTheNextPass) {
    P<CWindowSystem> system = makeSystem();
    SWorkers workers(system);
    CCountingWorker* worker = workers.add(40);
    std::thread([&] { system->updateWorker(worker); }).join();
    // The other thread has been joined, so its call is complete, yet the timer still has its old
    // interval. The change is only noted until a pass runs on this thread.
    EXPECT_EQ(100, system->getWorkTimerInterval());
    system->work();
    EXPECT_EQ(40, system->getWorkTimerInterval());
}
