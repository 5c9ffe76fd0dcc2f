/*
 * Checks per-thread slot storage both through slot objects and through the global manager that
 * hands out slot numbers. The tests store integers and reference-counted objects, then use a
 * tracker's destruction count to see when a slot lets go of its object. Threads are joined before
 * their effects are checked, so clean-up at thread end is already complete by then. The manager is
 * shared by all tests, so tests that take raw slot numbers give them back before they finish.
 */
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Exception.h"
#include "zuvo/core/ThreadLocalStorage.h"

using namespace zuvo;
using coretest::CTracked;
using coretest::Tracker;

namespace {

// Returns only after the thread has ended, so a body may capture the caller's locals by reference,
// and whatever the thread's end releases can be checked on the next line.
void onNewThread(std::function<void()> body) {
    std::thread thread(std::move(body));
    thread.join();
}

CThreadLocalStorageManager& manager() {
    return *CThreadLocalStorageManager::getGlobalInstance();
}

TEST(ThreadLocalStorage, EveryThreadHasItsOwnValues) {
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    Tracker tracker;
    const int threadCount = 8;
    coretest::Barrier allSet(threadCount);
    std::vector<int> seenInt(threadCount);
    std::vector<IBase*> seenObject(threadCount), stored(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The loop changes t while earlier threads are still running, so it is captured by value;
        // everything else is shared by reference, with each thread writing only its own vector
        // element.
        threads.emplace_back([&, t] {
            EXPECT_EQ(slot->getInt(), 0);
            EXPECT_EQ(slot->getObject(), nullptr);
            P<CTracked> object = newObj<CTracked>(&tracker);
            stored[t] = object.get();
            slot->setInt(t + 1);
            slot->setObject(object.get());
            // No thread reads back until all eight have written. With storage shared between
            // threads, most would then see another thread's number instead of their own t + 1.
            allSet.arriveAndWait();
            seenInt[t] = slot->getInt();
            seenObject[t] = slot->getObject();
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(seenInt[t], t + 1);
        // Only the addresses are compared: the objects are already destroyed here, so these
        // pointers must not be dereferenced.
        EXPECT_EQ(seenObject[t], stored[t]);
    }
    // Each thread's record, and with it its object, went when the thread ended.
    EXPECT_EQ(tracker.destroyed, threadCount);
    // Dropping the slot after its threads have ended must not release their objects a second time,
    // so the count stays at eight.
    slot = nullptr;
    EXPECT_EQ(tracker.destroyed, threadCount);
}

// Runs on a new thread so that no earlier test has stored anything there. The second slot is never
// written, yet lies between two that are; it must read as 0 and null after the third is set, and
// the first must keep its 5.
TEST(ThreadLocalStorage, SetBeyondTheTableGrowsItToEverySlot) {
    onNewThread([] {
        P<CThreadLocalStorage> first = newObj<CThreadLocalStorage>();
        first->setInt(5);
        P<CThreadLocalStorage> second = newObj<CThreadLocalStorage>();
        P<CThreadLocalStorage> third = newObj<CThreadLocalStorage>();
        third->setInt(7);
        EXPECT_EQ(first->getInt(), 5);
        EXPECT_EQ(second->getInt(), 0);
        EXPECT_EQ(second->getObject(), nullptr);
        EXPECT_EQ(third->getInt(), 7);
        manager().freeThreadData(-1);
    });
}

TEST(ThreadLocalStorage, StoringTheSameObjectKeepsItAndNullReleasesIt) {
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    Tracker tracker;
    {
        P<CTracked> object = newObj<CTracked>(&tracker);
        slot->setObject(object.get());
        // One reference belongs to the local pointer and one to the slot; after the block only the
        // slot's is left.
        EXPECT_EQ(object->getRefCount(), 2);
    }
    IBase* stored = slot->getObject();
    // The slot now holds the last reference. Releasing the old object before taking a reference to
    // the new one would destroy it here, since both are the same object.
    slot->setObject(stored);
    EXPECT_EQ(tracker.destroyed, 0);
    EXPECT_EQ(slot->getObject(), stored);
    slot->setObject(nullptr);
    EXPECT_EQ(tracker.destroyed, 1);
    EXPECT_EQ(slot->getObject(), nullptr);
}

TEST(ThreadLocalStorage, DeletedNumbersReturnFromTheTop) {
    CThreadLocalStorageManager& slots = manager();
    int s0 = slots.newSlot();
    int s1 = slots.newSlot();
    int s2 = slots.newSlot();
    // The checks below rely on three consecutive numbers, for example 4, 5 and 6. Deleting 5 and
    // then 6 must give 5 and 6 again, in that order.
    ASSERT_EQ(s1, s0 + 1);
    ASSERT_EQ(s2, s0 + 2);

    slots.deleteSlot(s1);
    slots.deleteSlot(s2);
    EXPECT_EQ(slots.newSlot(), s1);
    EXPECT_EQ(slots.newSlot(), s2);
    slots.deleteSlot(s2);
    EXPECT_EQ(slots.newSlot(), s2);

    // s0 deleted while s1 is in use; deleting s1 then drops the counter to s0, no lower.
    slots.deleteSlot(s2);
    // The lowest number becomes free while the one above it is still in use, so it can't be handed
    // out from the top until s1 is deleted as well.
    slots.deleteSlot(s0);
    slots.deleteSlot(s1);
    EXPECT_EQ(slots.newSlot(), s0);
    EXPECT_EQ(slots.newSlot(), s0 + 1);
    slots.deleteSlot(s0 + 1);
    slots.deleteSlot(s0);
}

TEST(ThreadLocalStorage, DeletingASlotClearsItInEveryThread) {
    CThreadLocalStorageManager& slots = manager();
    Tracker tracker;
    int slot = slots.newSlot();
    auto fill = [&] {
        slots.setInt(slot, 9);
        // The temporary pointer lives until the end of this statement, long enough for the slot to
        // take its own reference.
        slots.setObject(slot, newObj<CTracked>(&tracker).get());
    };
    // Built and dropped at once: the slot holds the only reference.
    fill();
    onNewThread(fill);
    onNewThread(fill);
    // Both joined threads gave up their objects when they ended, so the third destruction comes
    // from the calling thread's value, which this call clears.
    slots.deleteSlot(slot);
    EXPECT_EQ(tracker.destroyed, 3);

    // The number comes back with 0 and null everywhere.
    EXPECT_EQ(slots.newSlot(), slot);
    EXPECT_EQ(slots.getInt(slot), 0);
    EXPECT_EQ(slots.getObject(slot), nullptr);
    slots.deleteSlot(slot);
}

TEST(ThreadLocalStorage, FreeingThreadDataReleasesOnlyThatThreadsRecord) {
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    Tracker tracker;
    slot->setInt(3);
    onNewThread([&] {
        slot->setObject(newObj<CTracked>(&tracker).get());
        // No record under this id: nothing changes.
        manager().freeThreadData(0x7fff0000deadbeefLL);
        EXPECT_EQ(tracker.destroyed, 0);
        // Passing -1 means the calling thread: its object goes at once, while the 3 stored by the
        // outer thread survives.
        manager().freeThreadData(-1);
        EXPECT_EQ(tracker.destroyed, 1);
        // The thread's key no longer reaches the freed record.
        EXPECT_EQ(slot->getObject(), nullptr);
        EXPECT_EQ(slot->getInt(), 0);
    });
    EXPECT_EQ(slot->getInt(), 3);
}

TEST(ThreadLocalStorage, NewThreadWithAFinishedThreadsIdStartsEmpty) {
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    Tracker tracker;
    const long long reusedId = 0x5eed0000cafeLL;
    onNewThread([&] {
        coretest::pretendThreadId(reusedId);
        slot->setObject(newObj<CTracked>(&tracker).get());
        slot->setInt(11);
    });
    EXPECT_EQ(tracker.destroyed, 1);
    onNewThread([&] {
        coretest::pretendThreadId(reusedId);
        // The second thread runs under the same id as the first, so a record looked up by id alone
        // and left behind would show 11 here.
        EXPECT_EQ(slot->getInt(), 0);
        slot->setInt(12);
        EXPECT_EQ(slot->getInt(), 12);
        EXPECT_EQ(slot->getObject(), nullptr);
        manager().freeThreadData(-1);
    });
}

// An object whose destruction stores into a slot again, as the framework's
// own objects may: the key's clean-up comes back for the new record.
class CStoringOnDestruction : public CObject {
public:
    // Both pointers are plain and hold no reference, so the slot and the tracker must outlive this
    // object.
    CStoringOnDestruction(CThreadLocalStorage* slot, Tracker* tracker) : m_slot(slot), m_tracker(tracker) {}
    ~CStoringOnDestruction() override { m_slot->setObject(newObj<CTracked>(m_tracker).get()); }

private:
    CThreadLocalStorage* m_slot;
    Tracker* m_tracker;
};

// When the thread ends, releasing the second slot's object stores a new tracked object in the
// first slot, in the middle of the clean-up. That late object must be freed too, which is why it
// has a tracker of its own: a single pass over the record could leave it alive.
TEST(ThreadLocalStorage, ThreadsStartedElsewhereFreeTheirRecordsWhenTheyEnd) {
    P<CThreadLocalStorage> first = newObj<CThreadLocalStorage>();
    P<CThreadLocalStorage> second = newObj<CThreadLocalStorage>();
    Tracker tracker;
    Tracker later;
    onNewThread([&] {
        first->setObject(newObj<CTracked>(&tracker).get());
        second->setObject(newObj<CStoringOnDestruction>(first.get(), &later).get());
        second->setInt(4);
    });
    EXPECT_EQ(tracker.destroyed, 1);
    EXPECT_EQ(later.destroyed, 1);
    // The calling thread's own values are untouched.
    EXPECT_EQ(first->getObject(), nullptr);
    first->setInt(8);
    onNewThread([&] { EXPECT_EQ(second->getInt(), 0); });
    EXPECT_EQ(first->getInt(), 8);
}

// Replacing a slot object again and again keeps the slot numbers, and so
// every thread's table, as small as the number of live slots.
TEST(ThreadLocalStorage, ReplacedSlotsReuseTheirNumbers) {
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    int const first = slot->getSlot();
    int highest = first;
    for (int i = 0; i < 5000; ++i) {
        // The new slot is built before the assignment releases the old one, so two numbers are
        // briefly in use. The numbers therefore alternate between first and first + 1, which is
        // the bound checked below.
        slot = newObj<CThreadLocalStorage>();
        slot->setInt(i);
        if (slot->getSlot() > highest) highest = slot->getSlot();
    }
    EXPECT_LE(highest, first + 1);
    EXPECT_EQ(slot->getInt(), 4999);
}

TEST(ThreadLocalStorage, ANumberDeletedInTheMiddleComesBackFirst) {
    CThreadLocalStorageManager& slots = manager();
    int low = slots.newSlot();
    int middle = slots.newSlot();
    int high = slots.newSlot();
    // Deleted in the opposite order to their numbers, so getting low back first shows that the
    // choice goes by number and not by time of deletion.
    slots.deleteSlot(middle);
    slots.deleteSlot(low);
    // The lowest free number first, then the next; never one in use.
    EXPECT_EQ(slots.newSlot(), low);
    EXPECT_EQ(slots.newSlot(), middle);
    int next = slots.newSlot();
    EXPECT_NE(next, high);
    for (int slot : {low, middle, high, next}) slots.deleteSlot(slot);
}

TEST(ThreadLocalStorage, InvalidSlotNumbersAreRefused) {
    CThreadLocalStorageManager& slots = manager();
    int unused = slots.newSlot();
    slots.deleteSlot(unused);
    onNewThread([&] {
        // Reading an invalid number quietly gives 0 or null, while storing to it or deleting it
        // throws CError, even when the value stored is null.
        EXPECT_EQ(slots.getInt(-1), 0);
        EXPECT_EQ(slots.getObject(unused + 1000), nullptr);
        EXPECT_THROW(slots.setInt(-1, 1), CError);
        EXPECT_THROW(slots.setObject(unused + 1000, nullptr), CError);
        EXPECT_THROW(slots.deleteSlot(unused + 1000), CError);
        EXPECT_THROW(slots.deleteSlot(-2), CError);
        slots.freeThreadData(-1);
    });
}

} // namespace
