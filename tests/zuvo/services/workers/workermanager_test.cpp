/*
 * Drives a worker manager through adding, removing, stepping and destruction, and reads the
 * results from a shared log, reference counts and a settable clock. Workers append their letter
 * when they run and "+" or "-" with the letter when they are added or removed, so one string shows
 * the order of calls. The manager derives its interval from those of its workers, and a nested
 * manager passes changes on to its parents. Weakly added workers are not kept alive, so a test
 * whose worker would die before the manager removes it first.
 */
#include "zuvo/services/WorkerManager.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Workers.h"
#include "zuvo/core/Errors.h"

using namespace zuvo;
using namespace workers_test;

namespace {

class WorkerManagerTest : public ::testing::Test {
protected:
    // The clock value is static and outlives a test, so it is put back before the next one reads
    // it.
    void SetUp() override { FakeClockState::now = 0; }

    // The worker keeps plain pointers to the log and to the flag, so both must outlive it. The
    // flag is set by the worker's destructor.
    P<CTestWorker> worker(char name, int interval = 0, bool* destroyed = nullptr) {
        P<CTestWorker> w = newObj<CTestWorker>(name, interval, &log, destroyed);
        return w;
    }

    // Workers still write here when a manager is destroyed. Managers are locals of the test bodies
    // and so end before this member does.
    std::string log;
};

} // namespace

TEST_F(WorkerManagerTest, FakeClockIsTheTimeService) {
    // The tests that set FakeClockState::now only mean something if the manager gets its time from
    // this clock.
    EXPECT_NE(nullptr, dynamic_cast<CFakeClock*>(ITimeManager::getGlobalInstance().get()));
}

TEST_F(WorkerManagerTest, NewManagerHasNoIntervalAndNoWorkTime) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    EXPECT_EQ(0, manager->getPreferredWorkInterval());
    EXPECT_EQ(0, manager->getLastWorkTime());
    FakeClockState::now = 1700000000123LL;
    manager->work();
    // A step stamps the time even when there are no workers to run.
    EXPECT_EQ(1700000000123LL, manager->getLastWorkTime());
    EXPECT_EQ(0, manager->getPreferredWorkInterval());
}

TEST_F(WorkerManagerTest, IntervalIsTheGreatestCommonDivisor) {
    struct Case {
        std::vector<int> intervals;
        int expected;
        // Index of the first worker never asked for its interval, or -1.
        int firstUnasked;
    };
    // Zeros are left out, so 100, 0, 40 gives 20, and only zeros give 0. The divisor is built from
    // the first worker on and stops at 1: 7 and 5 already give 1, so the worker with 3 is not
    // asked. With a negative interval, as in -6 and 8, the result is 1.
    std::vector<Case> cases = {
        {{100, 0, 40}, 20, -1}, {{100, 30}, 10, -1}, {{7, 5, 3}, 1, 2}, {{1}, 1, -1},
        {{0, 0}, 0, -1},        {{0, 36, 0, 24}, 12, -1}, {{2, 4}, 2, -1}, {{-6, 8}, 1, -1},
    };
    for (Case const& c : cases) {
        P<CWorkerManager> manager = newObj<CWorkerManager>();
        std::vector<P<CTestWorker>> workers;
        for (int interval : c.intervals) {
            workers.push_back(worker('w', interval));
            // An addition recomputes the interval, so a count of 0 below covers the recomputations
            // of every addition, not just the last.
            manager->addWorkerStrong(workers.back());
        }
        EXPECT_EQ(c.expected, manager->getPreferredWorkInterval()) << ::testing::PrintToString(c.intervals);
        if (c.firstUnasked >= 0) {
            EXPECT_EQ(0, workers[c.firstUnasked]->asked);
        }
    }
}

TEST_F(WorkerManagerTest, NestedManagerReportsItsIntervalUpward) {
    P<CCountingManager> parent = newObj<CCountingManager>();
    P<CWorkerManager> nested = newObj<CWorkerManager>();
    nested->addWorkerStrong(worker('a', 50));
    nested->addWorkerStrong(worker('b', 150));
    EXPECT_EQ(50, nested->getPreferredWorkInterval());

    parent->addWorkerStrong(nested);
    EXPECT_EQ(50, parent->getPreferredWorkInterval());
    EXPECT_EQ(0, parent->updates) << "the nested manager learns of its parent only after the parent's recomputation";

    // The new 20 brings the nested divisor from 50 down to 10, and this one addition must reach
    // the parent as exactly one update.
    nested->addWorkerStrong(worker('c', 20));
    EXPECT_EQ(10, nested->getPreferredWorkInterval());
    EXPECT_EQ(10, parent->getPreferredWorkInterval());
    EXPECT_EQ(1, parent->updates);

    // A step of the parent steps the nested manager, which stamps its own time.
    FakeClockState::now = 777;
    // The log still holds the "+" entries of the three additions.
    log.clear();
    parent->work();
    EXPECT_EQ("cba", log);
    EXPECT_EQ(777, nested->getLastWorkTime());

    // Taken out, the nested manager forgets its parent before the parent recomputes.
    parent->removeWorker(nested);
    EXPECT_EQ(0, parent->getPreferredWorkInterval());
    // The nested manager now has a new interval, but the parent's update count must stay at 1
    // because the link is gone.
    nested->addWorkerStrong(worker('d', 3));
    EXPECT_EQ(1, parent->updates);
    EXPECT_EQ(0, parent->getPreferredWorkInterval());
}

TEST_F(WorkerManagerTest, ManagerAddedToTwoParentsTellsBoth) {
    P<CCountingManager> first = newObj<CCountingManager>();
    P<CCountingManager> second = newObj<CCountingManager>();
    P<CWorkerManager> nested = newObj<CWorkerManager>();
    first->addWorkerStrong(nested);
    // A weak entry links the nested manager to its parent just as a strong one does; only the
    // ownership differs.
    second->addWorkerWeak(nested);
    nested->addWorkerStrong(worker('a', 40));
    EXPECT_EQ(40, first->getPreferredWorkInterval());
    EXPECT_EQ(40, second->getPreferredWorkInterval());
    second->removeWorker(nested);
    EXPECT_EQ(0, second->getPreferredWorkInterval());
    // gcd(40, 30) is 10 and reaches the first parent. The second keeps the single update it got
    // from worker 'a'.
    nested->addWorkerStrong(worker('b', 30));
    EXPECT_EQ(10, first->getPreferredWorkInterval());
    EXPECT_EQ(1, second->updates);
}

TEST_F(WorkerManagerTest, StepStoresTheTimeBeforeAnyWorkerRuns) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CTestWorker> a = worker('a');
    long long seen = -1;
    // The reaction moves the clock during the step. The manager reads the time once, before the
    // workers run, so 4242 is seen inside the step and still stands after it.
    a->reaction = [&] {
        seen = manager->getLastWorkTime();
        FakeClockState::now = 9999;
    };
    manager->addWorkerWeak(a);
    FakeClockState::now = 4242;
    manager->work();
    EXPECT_EQ(4242, seen);
    EXPECT_EQ(4242, manager->getLastWorkTime());
    // The worker is declared after the manager and so dies first. A weak entry left in place would
    // make the manager's destructor call a dead worker.
    manager->removeWorker(a);
}

TEST_F(WorkerManagerTest, WorkersRunFromTheLastAddedToTheFirst) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    manager->addWorkerStrong(worker('a'));
    manager->addWorkerStrong(worker('b'));
    manager->addWorkerStrong(worker('c'));
    EXPECT_EQ("+a+b+c", log);
    log.clear();
    manager->work();
    manager->work();
    EXPECT_EQ("cbacba", log);
}

TEST_F(WorkerManagerTest, WorkerAddedTwiceRunsTwice) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CTestWorker> a = worker('a');
    // The list becomes a, b, a with one strong and one weak entry for the same worker, and running
    // it from the end gives "aba".
    manager->addWorkerStrong(a);
    manager->addWorkerStrong(worker('b'));
    manager->addWorkerWeak(a);
    log.clear();
    manager->work();
    EXPECT_EQ("aba", log);

    log.clear();
    // The removal logs "-a" and takes the oldest entry, leaving b, a. The next step then adds
    // "ab", which makes "-aab".
    manager->removeWorker(a);
    manager->work();
    EXPECT_EQ("-aab", log) << "only the first entry goes";
    // The strong entry went; the weak one is left and takes no reference.
    EXPECT_EQ(1, a->getRefCount());
    // The weak entry has to go before the local pointer releases the worker.
    manager->removeWorker(a);
}

TEST_F(WorkerManagerTest, WorkerRemovingItselfFinishesItsStep) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    bool destroyed = false;
    manager->addWorkerStrong(worker('a'));
    {
        // The block ends the local reference, so afterwards the manager's entry is the only one,
        // and removing it during the step would destroy the worker in the middle of its own call.
        P<CTestWorker> b = worker('b', 0, &destroyed);
        CTestWorker* raw = b.get();
        // A plain pointer is captured on purpose of ownership: a counted one stored inside the
        // worker would refer to itself and keep the worker alive for good.
        b->reaction = [&, raw] {
            manager->removeWorker(raw);
            // Still alive: the manager holds it for the duration of the call.
            log.push_back(raw->getRefCount() > 0 ? '!' : '?');
        };
        manager->addWorkerStrong(b);
    }
    manager->addWorkerStrong(worker('c'));
    log.clear();
    manager->work();
    // c runs, b starts, its removal logs "-b", the reaction goes on and logs "!", and a still gets
    // its turn. The worker is destroyed once the held reference is released.
    EXPECT_EQ("cb-b!a", log);
    EXPECT_TRUE(destroyed);
    log.clear();
    manager->work();
    EXPECT_EQ("ca", log);
}

TEST_F(WorkerManagerTest, WorkerRemovingOthersRunsOnceAndSkipsThem) {
    // Removing an older worker shifts the list under the walk: still no worker
    // runs twice, and a removed one that has not run yet is skipped.
    struct Case {
        char removed;
        std::string expected;
    };
    // The newest worker c runs first and does the removing. Taking out a leaves only b to run,
    // "c-ab"; taking out b leaves a, "c-ba"; taking out c itself leaves both, "c-cba".
    for (Case c : {Case{'a', "c-ab"}, Case{'b', "c-ba"}, Case{'c', "c-cba"}}) {
        P<CWorkerManager> manager = newObj<CWorkerManager>();
        std::map<char, P<CTestWorker>> workers;
        for (char name : {'a', 'b', 'c'}) {
            workers[name] = worker(name);
            manager->addWorkerStrong(workers[name]);
        }
        workers['c']->reaction = [&, c] { manager->removeWorker(workers[c.removed]); };
        log.clear();
        manager->work();
        EXPECT_EQ(c.expected, log) << c.removed;
    }
}

TEST_F(WorkerManagerTest, WorkerAddedDuringAStepRunsFromTheNext) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CTestWorker> a = worker('a');
    P<CTestWorker> d = worker('d', 25);
    bool added = false;
    // The flag keeps the second step from adding d again. The new entry goes behind the position
    // the walk has already passed, so d is told "+d" now but runs first in the next step.
    a->reaction = [&] {
        if (added) return;
        added = true;
        manager->addWorkerStrong(d);
    };
    manager->addWorkerStrong(a);
    manager->addWorkerStrong(worker('b'));
    log.clear();
    manager->work();
    EXPECT_EQ("ba+d", log);
    // The interval already counts d although it has not run yet.
    EXPECT_EQ(25, manager->getPreferredWorkInterval());
    log.clear();
    manager->work();
    EXPECT_EQ("dba", log);
}

TEST_F(WorkerManagerTest, RemovingAnUnknownWorkerTellsItAndRecomputes) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CTestWorker> a = worker('a', 100);
    manager->addWorkerStrong(a);
    EXPECT_EQ(100, manager->getPreferredWorkInterval());
    // The manager does not notice this change by itself. Reading 30 after the removal of a
    // stranger shows that the removal recomputed the interval although the list stayed the same.
    a->interval = 30;
    P<CTestWorker> stranger = worker('x', 5);
    log.clear();
    manager->removeWorker(stranger);
    EXPECT_EQ("-x", log);
    EXPECT_EQ(30, manager->getPreferredWorkInterval());
    // An unknown worker is told of its removal, but no reference is released for it, since none
    // was taken.
    EXPECT_EQ(1, stranger->getRefCount());
}

TEST_F(WorkerManagerTest, UpdateWorkerRecomputes) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CTestWorker> a = worker('a', 60);
    manager->addWorkerWeak(a);
    a->interval = 45;
    // The argument may be null here, unlike when adding or removing: the whole interval is
    // computed anew from the workers, so 60 becomes 45.
    manager->updateWorker(nullptr);
    EXPECT_EQ(45, manager->getPreferredWorkInterval());
    manager->removeWorker(a);
}

TEST_F(WorkerManagerTest, StrongEntriesHoldReferencesWeakOnesDoNot) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    P<CTestWorker> weak = worker('w');
    P<CTestWorker> strong = worker('s');
    manager->addWorkerWeak(weak);
    manager->addWorkerStrong(strong);
    EXPECT_EQ(1, weak->getRefCount());
    // One reference is the local pointer's and one the manager's.
    EXPECT_EQ(2, strong->getRefCount());
    manager->removeWorker(strong);
    EXPECT_EQ(1, strong->getRefCount());
    manager->removeWorker(weak);
}

TEST_F(WorkerManagerTest, DestructionTellsEveryWorkerAndReleasesStrongOnes) {
    bool destroyed = false;
    P<CTestWorker> weak = worker('w');
    {
        P<CWorkerManager> manager = newObj<CWorkerManager>();
        manager->addWorkerWeak(weak);
        // The manager holds the only reference to this worker, so its end must also destroy the
        // worker and set the flag.
        manager->addWorkerStrong(worker('s', 0, &destroyed));
        manager->addWorkerStrong(worker('t'));
        log.clear();
    }
    // Workers are told from the last added to the first, the same direction as in a step, and the
    // weak one is told as well.
    EXPECT_EQ("-t-s-w", log);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(1, weak->getRefCount());
}

TEST_F(WorkerManagerTest, EndOfAParentIsForgottenByItsNestedManager) {
    P<CWorkerManager> nested = newObj<CWorkerManager>();
    {
        P<CWorkerManager> parent = newObj<CWorkerManager>();
        parent->addWorkerStrong(nested);
        EXPECT_EQ(2, nested->getRefCount());
    }
    // The parent's strong reference is gone, and only the local pointer is left.
    EXPECT_EQ(1, nested->getRefCount());
    // Reaching the freed parent here would be reported by the address sanitizer.
    nested->addWorkerStrong(worker('a', 8));
    EXPECT_EQ(8, nested->getPreferredWorkInterval());
}

TEST_F(WorkerManagerTest, ExceptionOfAWorkerEndsTheStep) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    manager->addWorkerStrong(worker('a'));
    manager->addWorkerStrong(worker('b'));
    P<CTestWorker> c = worker('c');
    // c was added last and runs first, so the exception leaves work() before b and a get a turn.
    // The time was stamped earlier and stays at 31.
    c->reaction = [] { throw std::runtime_error("step failed"); };
    manager->addWorkerStrong(c);
    log.clear();
    FakeClockState::now = 31;
    EXPECT_THROW(manager->work(), std::runtime_error);
    EXPECT_EQ("c", log);
    EXPECT_EQ(31, manager->getLastWorkTime());
    // The two references are the local pointer and the strong entry; a third would mean one was
    // lost on the way out.
    EXPECT_EQ(2, c->getRefCount()) << "the reference held for the call is given back";
}

TEST_F(WorkerManagerTest, NullWorkerIsRefused) {
    P<CWorkerManager> manager = newObj<CWorkerManager>();
    // Null is turned down before it can enter the list, so the step and the interval afterwards
    // behave as for an empty manager.
    EXPECT_THROW(manager->addWorkerWeak(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addWorkerStrong(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->removeWorker(nullptr), CInvalidArgError);
    manager->work();
    EXPECT_EQ(0, manager->getPreferredWorkInterval());
}
