/*
 * Checks the listener list TFrailArray, its PFrail entries and the enumerator it hands out. An
 * entry is weak and takes no reference, or strong and takes one, which the tests follow through
 * reference counts. Listeners append their letter to a log and may change the list from a reaction
 * while notify walks it, so the log shows which of them were still reached. Further tests cover
 * lifetimes: a list destroyed during its own walk, an enumerator that outlives its list, and
 * strong entries released with the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "Listeners.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/FrailArray.h"

using namespace zuvo;
using namespace listeners_test;

namespace {

struct Fixture {
    // The listeners below keep a raw pointer to it, so it has to be declared before them and
    // destroyed after them.
    std::string log;
    P<CPinger> a = newObj<CPinger>('A', &log);
    P<CPinger> b = newObj<CPinger>('B', &log);
    P<CPinger> c = newObj<CPinger>('C', &log);
    TFrailArray<IPing> list;

    // Each listener logs its letter and runs its reaction inside the walk, so a reaction that
    // edits the list does so in the middle of the notification.
    void notify() {
        list.notify([](IPing* listener) { listener->ping(); });
    }
};

struct FrailArray : ::testing::Test, Fixture {};

TEST(PFrail, DefaultCopyAndSelfAssignment) {
    PFrail<IBase> empty;
    EXPECT_TRUE(empty.isNull());
    // The strong flag is set by default, even with no object to hold.
    EXPECT_TRUE(empty.isStrong());

    std::string log;
    P<CPinger> target = newObj<CPinger>('A', &log);
    {
        PFrail<IPing> strong(target.get(), true);
        EXPECT_EQ(2, target->getRefCount());
        PFrail<IPing>& alias = strong;
        // Assigns the pointer to itself through the alias; the count must come out unchanged at 2.
        strong = alias;
        EXPECT_EQ(2, target->getRefCount());
        PFrail<IPing> weak(target.get(), false);
        PFrail<IPing> copy = weak;
        EXPECT_FALSE(copy.isStrong());
        EXPECT_EQ(2, target->getRefCount());
        copy = strong;
        EXPECT_TRUE(copy.isStrong());
        EXPECT_EQ(3, target->getRefCount());
        // Going from strong to weak gives the reference back: 3 falls to 2, which are target and
        // strong.
        copy = weak;
        EXPECT_EQ(2, target->getRefCount());
    }
    EXPECT_EQ(1, target->getRefCount());
}

TEST_F(FrailArray, WeakTakesNoReferenceStrongTakesOne) {
    list.addWeak(a.get());
    EXPECT_EQ(1, a->getRefCount());
    list.addStrong(a.get());
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_EQ(2, list.getElementCount());

    // The first entry, the weak one, goes; the strong one keeps its reference.
    EXPECT_TRUE(list.remove(a.get()));
    EXPECT_EQ(1, list.getElementCount());
    EXPECT_TRUE(list.getAt(0).isStrong());
    // getAt returns a strong pointer for a weak entry too, so it is the count that tells which
    // entry is left: 2 means a itself and the strong entry.
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_TRUE(list.remove(a.get()));
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_EQ(0, list.getElementCount());
}

TEST_F(FrailArray, RemoveOfAnAbsentListener) {
    EXPECT_FALSE(list.remove(a.get()));
    list.addWeak(b.get());
    EXPECT_FALSE(list.remove(a.get()));
    EXPECT_EQ(1, list.getElementCount());
}

TEST_F(FrailArray, NullListenerIsRefused) {
    EXPECT_THROW(list.addWeak(nullptr), CInvalidArgError);
    EXPECT_THROW(list.addStrong(nullptr), CInvalidArgError);
    // Neither refused call leaves a slot behind.
    EXPECT_EQ(0, list.getElementCount());
}

TEST_F(FrailArray, GetAtGivesAStrongEntryOverTheInterface) {
    P<CStranger> stranger = newObj<CStranger>();
    // Over IBase the list can also take a CStranger, which has no IPing.
    TFrailArray<IBase> any;
    any.addWeak(a.get());
    any.addWeak(stranger.get());
    list.addWeak(a.get());
    {
        // The entry was added weak but comes back strong, so the listener cannot go away while the
        // caller uses it; the count is 2 for this block.
        PFrail<IPing> entry = list.getAt(0);
        EXPECT_TRUE(entry.isStrong());
        EXPECT_EQ(static_cast<IPing*>(a.get()), entry.get());
        EXPECT_EQ(2, a->getRefCount());
    }
    EXPECT_EQ(1, a->getRefCount());
    // The same object through another interface is the same entry.
    EXPECT_TRUE(any.remove(static_cast<IPing*>(a.get())));
    EXPECT_EQ(1, any.getElementCount());
}

TEST_F(FrailArray, RemovingTheOnlyStrongEntryReleasesAtOnce) {
    bool destroyed = false;
    // The holder returned by newObj goes at the end of the statement, which leaves the list with
    // the only reference.
    list.addStrong(newObj<CPinger>('X', &log, &destroyed).get());
    // Taken before the removal to show that an enumerator does not keep a removed entry alive and
    // finds the list empty afterwards.
    P<IFrailEnum> e = list.getFrailEnum();
    ASSERT_FALSE(destroyed);
    EXPECT_TRUE(list.remove(list.getAt(0).get()));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(e->hasMore());
}

TEST_F(FrailArray, NotificationRunsNewestFirst) {
    struct Case {
        char const* name;
        std::function<void(Fixture&)> setUp;
        std::string expected;
        int remaining;
    };
    // Entries are added as A, B, C and called as C, B, A. "C removes B" gives "CA" because B is
    // gone before its turn. "B removes C" still gives "CBA": C has already run, and its removal
    // makes the walk neither skip A nor repeat B. In "B adds a new listener" the new entry lies on
    // the side already walked, so C is not called again, but 4 entries remain.
    Case cases[] = {
        {"plain", [](Fixture&) {}, "CBA", 3},
        {"B removes itself", [](Fixture& f) { f.b->reaction = [&f] { f.list.remove(f.b.get()); }; }, "CBA", 2},
        {"C removes itself", [](Fixture& f) { f.c->reaction = [&f] { f.list.remove(f.c.get()); }; }, "CBA", 2},
        {"C removes A", [](Fixture& f) { f.c->reaction = [&f] { f.list.remove(f.a.get()); }; }, "CB", 2},
        {"C removes B", [](Fixture& f) { f.c->reaction = [&f] { f.list.remove(f.b.get()); }; }, "CA", 2},
        {"B removes C", [](Fixture& f) { f.b->reaction = [&f] { f.list.remove(f.c.get()); }; }, "CBA", 2},
        {"B removes itself and A",
         [](Fixture& f) {
             f.b->reaction = [&f] {
                 f.list.remove(f.b.get());
                 f.list.remove(f.a.get());
             };
         },
         "CB", 1},
        {"C removes everything",
         [](Fixture& f) {
             f.c->reaction = [&f] {
                 f.list.remove(f.a.get());
                 f.list.remove(f.b.get());
                 f.list.remove(f.c.get());
             };
         },
         "C", 0},
        {"B adds a new listener", [](Fixture& f) { f.b->reaction = [&f] { f.list.addWeak(f.c.get()); }; }, "CBA", 4},
    };
    for (Case const& test : cases) {
        Fixture f;
        f.list.addWeak(f.a.get());
        // One strong entry between weak ones, so the removals meet both kinds.
        f.list.addStrong(f.b.get());
        f.list.addWeak(f.c.get());
        test.setUp(f);
        f.notify();
        EXPECT_EQ(test.expected, f.log) << test.name;
        EXPECT_EQ(test.remaining, f.list.getElementCount()) << test.name;
        f.a->reaction = f.b->reaction = f.c->reaction = nullptr;
    }
}

TEST_F(FrailArray, ListenerReleasedByEverybodyDuringItsCall) {
    bool destroyed = false;
    P<CPinger> x = newObj<CPinger>('X', &log, &destroyed);
    list.addWeak(a.get());
    list.addStrong(x.get());
    // Both references go while X is still inside its own ping, so the walk itself has to hold the
    // listener until the call returns. It then goes on to A.
    x->reaction = [this, &x] {
        list.remove(x.get());
        x = nullptr;
    };
    notify();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ("XA", log);
}

TEST_F(FrailArray, NestedNotificationAndRemovalBelow) {
    list.addWeak(a.get());
    list.addWeak(b.get());
    list.addWeak(c.get());
    // B starts a walk of its own, in which C removes A; the outer walk then
    // has nothing left below B.
    b->reaction = [this] {
        b->reaction = nullptr;
        c->reaction = [this] {
            c->reaction = nullptr;
            list.remove(a.get());
        };
        notify();
    };
    notify();
    // The outer walk logs C and B; the walk started by B logs C, which takes out A, and then B.
    // Neither walk has an entry left after that.
    EXPECT_EQ("CBCB", log);
}

TEST(FrailArrayLife, ListDestroyedByAListenerEndsTheWalk) {
    std::string log;
    P<CPinger> a = newObj<CPinger>('A', &log);
    P<CPinger> b = newObj<CPinger>('B', &log);
    // Here the list is a counted object itself, so a listener can destroy it by clearing its last
    // holder.
    P<TFrailArray<IPing>> list = newObj<TFrailArray<IPing>>();
    list->addStrong(a.get());
    list->addStrong(b.get());
    b->reaction = [&list] { list = nullptr; };
    // The reaction clears the holder during the call, so the walk is started through a separate
    // pointer.
    TFrailArray<IPing>* raw = list.get();
    raw->notify([](IPing* listener) { listener->ping(); });
    // B is newer and runs first; with the list gone the walk stops before A, and both strong
    // references are given back.
    EXPECT_EQ("B", log);
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_EQ(1, b->getRefCount());
}

TEST_F(FrailArray, EnumerationDeliversCopiesWithTheirFlags) {
    list.addWeak(a.get());
    list.addStrong(b.get());
    // The enumerator delivers the oldest entry first, the opposite of notify.
    P<IFrailEnum> e = list.getFrailEnum();
    EXPECT_EQ(2, e->getElementCount());
    ASSERT_TRUE(e->hasMore());
    PFrail<IBase> first = e->nextFrail();
    EXPECT_EQ(static_cast<IBase*>(a.get()), first.get());
    EXPECT_FALSE(first.isStrong());
    EXPECT_EQ(1, a->getRefCount());
    // The count is the total of the list, not the number still to come, so it stays at 2 after a
    // step.
    EXPECT_EQ(2, e->getElementCount());
    {
        PFrail<IBase> second = e->nextFrail();
        EXPECT_EQ(static_cast<IBase*>(b.get()), second.get());
        EXPECT_TRUE(second.isStrong());
        // b itself, the strong entry in the list and this copy, which took over the strong flag.
        EXPECT_EQ(3, b->getRefCount());
    }
    EXPECT_EQ(2, e->getElementCount());
    EXPECT_FALSE(e->hasMore());
    EXPECT_THROW(e->nextFrail(), CEndOfEnumError);
    EXPECT_THROW(e->nextFrail(), CEndOfEnumError);

    e->reset();
    EXPECT_EQ(static_cast<IBase*>(a.get()), e->nextFrail().get());
    // Sees later changes of the list.
    list.addWeak(c.get());
    EXPECT_EQ(static_cast<IBase*>(b.get()), e->nextFrail().get());
    EXPECT_EQ(static_cast<IBase*>(c.get()), e->nextFrail().get());
    EXPECT_FALSE(e->hasMore());
}

TEST(FrailArrayLife, EnumerationOutlivesTheList) {
    std::string log;
    bool destroyed = false;
    P<IFrailEnum> e;
    {
        TFrailArray<IPing> list;
        list.addStrong(newObj<CPinger>('S', &log, &destroyed).get());
        // From here the enumerator shares the entries, so the strong one survives the list and can
        // still be delivered and called.
        e = list.getFrailEnum();
    }
    EXPECT_FALSE(destroyed);
    ASSERT_TRUE(e->hasMore());
    // The enumerator delivers IBase, so IPing has to be looked up before the call.
    cast<IPing>(e->nextFrail().get())->ping();
    EXPECT_EQ("S", log);
    // The enumerator was the last to hold the entries, so the strong reference goes with it.
    e = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST(FrailArrayLife, ListReleasesItsStrongEntries) {
    std::string log;
    bool strongGone = false;
    bool weakGone = false;
    P<CPinger> weak = newObj<CPinger>('W', &log, &weakGone);
    {
        TFrailArray<IPing> list;
        list.addWeak(weak.get());
        list.addStrong(newObj<CPinger>('S', &log, &strongGone).get());
        // Beyond the first block of slots.
        for (int i = 0; i < 25; ++i) list.addWeak(weak.get());
        // One weak, one strong and 25 more weak entries. Adding the same object again makes a new
        // entry each time.
        EXPECT_EQ(27, list.getElementCount());
    }
    EXPECT_TRUE(strongGone);
    EXPECT_FALSE(weakGone);
    EXPECT_EQ(1, weak->getRefCount());
}

} // namespace
