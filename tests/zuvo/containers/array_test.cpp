/*
 * Checks how CArray orders, counts and releases its elements. The fixture makes fresh numbered
 * objects before a test and checks afterwards that nothing but the fixture still refers to them,
 * so a leaked reference fails a test even when the order came out right. Table-driven cases run
 * one operation on a new [A, B, C] and compare the result by object identity. Enumerations have
 * tests of their own because they stay tied to the array they came from and see its later changes.
 */
#include "zuvo/containers/Array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestObjects.h"

using namespace zuvo;
using namespace containers_test;

namespace {

// Raw pointers, so lists compare by identity and add no reference that would upset the counts read
// by refs.
typedef std::vector<IBase const*> List;

// The case tables hold captureless lambdas that get the fixture as an argument, so the objects
// they use must be reachable from outside the class.
class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbers rise from A to Z, so the sorting tests can read the expected order off the
        // names.
        A = newObj<CItem>(1);
        B = newObj<CItem>(2);
        C = newObj<CItem>(3);
        D = newObj<CItem>(4);
        X = newObj<CItem>(10);
        Y = newObj<CItem>(11);
        Z = newObj<CItem>(12);
    }
    // No test leaves a reference behind once its arrays are gone.
    void TearDown() override {
        // The one reference is the fixture's own P. The locals of the test body are destroyed
        // before this runs, so a higher count means that an array or enumeration did not give an
        // element back.
        for (IBase* o : {A.get(), B.get(), C.get(), D.get(), X.get(), Y.get(), Z.get()}) EXPECT_EQ(1, refs(o));
    }
    PT<CArray> abc() { return arrayOf({A, B, C}); }

public:
    // Read by the table-driven cases.
    P<IBase> A, B, C, D, X, Y, Z;
};

} // namespace

TEST_F(ArrayTest, GrowsTenSlotsAtATime) {
    P<CArray> a = newObj<CArray>();
    EXPECT_EQ(0, a->getSize());
    EXPECT_EQ(0, a->getCapacity());
    EXPECT_TRUE(a->isEmpty());
    std::vector<P<IBase> > items;
    for (int i = 0; i < 11; ++i) {
        items.push_back(newObj<CItem>(i));
        a->add(items.back());
        // The first add takes the capacity from 0 to 10, the next nine fit in, and the eleventh (i
        // = 10) takes it to 20.
        EXPECT_EQ(i < 10 ? 10 : 20, a->getCapacity());
    }
    for (int i = 0; i < 11; ++i) EXPECT_EQ(items[i].get(), a->getAt(i));
    // Counts elements, not slots: 11, although 20 are reserved.
    EXPECT_EQ(11, a->getElementCount());
}

TEST_F(ArrayTest, Insertions) {
    struct Case {
        std::string name;
        void (*op)(ArrayTest&, CArray&);
        List expected;
    };
    // Index -1 appends, and so does an anchor that is not in the array, such as Z. An enumeration
    // that announces -1 gives no usable count, yet its elements must arrive complete. In the self
    // cases the source counts as it was before the call: insertAllAt(1, self) on [A, B, C] keeps
    // A, puts A, B, C at index 1 and ends with B, C. Reading the array while it grows would pick
    // up elements that were just inserted.
    std::vector<Case> cases = {
        {"insertAllAt(0, [X, Y])", [](ArrayTest& t, CArray& a) { a.insertAllAt(0, *arrayOf({t.X, t.Y})); },
         {X, Y, A, B, C}},
        {"insertAllAt(-1, [X, Y])", [](ArrayTest& t, CArray& a) { a.insertAllAt(-1, *arrayOf({t.X, t.Y})); },
         {A, B, C, X, Y}},
        {"insertAllAt(2, enum X, Y)",
         [](ArrayTest& t, CArray& a) { a.insertAllAt(2, *listEnum({t.X, t.Y})); }, {A, B, X, Y, C}},
        {"insertAllAt(1, uncounted enum X, Y)",
         [](ArrayTest& t, CArray& a) { a.insertAllAt(1, *listEnum({t.X, t.Y}, -1)); }, {A, X, Y, B, C}},
        {"insertAllBefore(Z, [X])", [](ArrayTest& t, CArray& a) { a.insertAllBefore(t.Z, *arrayOf({t.X})); },
         {A, B, C, X}},
        {"insertAllBefore(B, enum X)", [](ArrayTest& t, CArray& a) { a.insertAllBefore(t.B, *listEnum({t.X})); },
         {A, X, B, C}},
        {"insertBefore(Z, X)", [](ArrayTest& t, CArray& a) { a.insertBefore(t.Z, t.X); }, {A, B, C, X}},
        {"insertBefore(C, X)", [](ArrayTest& t, CArray& a) { a.insertBefore(t.C, t.X); }, {A, B, X, C}},
        {"insertAt(0, X)", [](ArrayTest& t, CArray& a) { a.insertAt(0, t.X); }, {X, A, B, C}},
        {"insertAt(3, X)", [](ArrayTest& t, CArray& a) { a.insertAt(3, t.X); }, {A, B, C, X}},
        {"insertAt(-1, null)", [](ArrayTest&, CArray& a) { a.insertAt(-1, nullptr); }, {A, B, C, nullptr}},
        {"addAll(self)", [](ArrayTest&, CArray& a) { a.addAll(static_cast<IArray const&>(a)); },
         {A, B, C, A, B, C}},
        {"addAll(own enum)", [](ArrayTest&, CArray& a) { a.addAll(*a.getElementEnum()); }, {A, B, C, A, B, C}},
        {"insertAllAt(1, self)", [](ArrayTest&, CArray& a) { a.insertAllAt(1, static_cast<IArray const&>(a)); },
         {A, A, B, C, B, C}},
        {"insertAllAt(0, own enum)", [](ArrayTest&, CArray& a) { a.insertAllAt(0, *a.getElementEnum()); },
         {A, B, C, A, B, C}},
        {"insertAllBefore(B, self)",
         [](ArrayTest&, CArray& a) { a.insertAllBefore(a.getAt(1), static_cast<IArray const&>(a)); },
         {A, A, B, C, B, C}},
    };
    for (Case const& c : cases) {
        P<CArray> a = abc();
        c.op(*this, *a);
        EXPECT_EQ(c.expected, elementsOf(*a)) << c.name;
        // Source arrays made inside op were temporaries and are gone by now, so what counts is the
        // fixture's reference plus the places in a. After addAll(self), A has two places and must
        // show 3 references.
        expectOneReferencePerPlace(elementsOf(*a), c.name);
    }
}

TEST_F(ArrayTest, InsertBeforeNullElement) {
    P<CArray> a = arrayOf({A, nullptr, B});
    // Null is an ordinary element and can serve as anchor. It is found at index 1 and X takes that
    // place, whereas an unknown anchor would put X at the end.
    a->insertBefore(nullptr, X);
    EXPECT_EQ((List{A, X, nullptr, B}), elementsOf(*a));
}

TEST_F(ArrayTest, MovesKeepOneReference) {
    struct Case {
        std::string name;
        void (*op)(ArrayTest&, CArray&);
        List expected;
    };
    // The first argument is the target and the second the source, either an index or an object.
    // The target is counted while the element is still in its old place: moveTo(3, 0) puts A
    // behind C, moveTo(2, 0) puts it before C, and moveTo(1, 0) puts it before B, where it already
    // is. An object the array does not hold, such as X, is inserted instead.
    std::vector<Case> cases = {
        {"moveTo(0, 2)", [](ArrayTest&, CArray& a) { a.moveTo(0, 2); }, {C, A, B}},
        {"moveTo(3, 0)", [](ArrayTest&, CArray& a) { a.moveTo(3, 0); }, {B, C, A}},
        {"moveTo(2, 0)", [](ArrayTest&, CArray& a) { a.moveTo(2, 0); }, {B, A, C}},
        {"moveTo(1, 0)", [](ArrayTest&, CArray& a) { a.moveTo(1, 0); }, {A, B, C}},
        {"moveTo(0, 0)", [](ArrayTest&, CArray& a) { a.moveTo(0, 0); }, {A, B, C}},
        {"moveTo(-1, A)", [](ArrayTest& t, CArray& a) { a.moveTo(-1, t.A.get()); }, {B, C, A}},
        {"moveTo(0, C)", [](ArrayTest& t, CArray& a) { a.moveTo(0, t.C.get()); }, {C, A, B}},
        {"moveTo(1, X)", [](ArrayTest& t, CArray& a) { a.moveTo(1, t.X.get()); }, {A, X, B, C}},
        {"moveTo(-1, X)", [](ArrayTest& t, CArray& a) { a.moveTo(-1, t.X.get()); }, {A, B, C, X}},
    };
    for (Case const& c : cases) {
        P<CArray> a = abc();
        c.op(*this, *a);
        EXPECT_EQ(c.expected, elementsOf(*a)) << c.name;
        int count = a->getSize();
        // Opens the slot just behind the last element. A move that left the old pointer there
        // would show it now, and a later setSize would hand out an element without a reference of
        // its own.
        a->setSize(count + 1);
        EXPECT_EQ(nullptr, a->getAt(count)) << c.name;
        expectOneReferencePerPlace(elementsOf(*a), c.name);
    }
}

TEST_F(ArrayTest, MoveOnFullStorageGrows) {
    P<CArray> a = newObj<CArray>();
    std::vector<P<IBase> > items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(newObj<CItem>(i));
        a->add(items.back());
    }
    EXPECT_EQ(10, a->getCapacity());
    // A move needs a spare slot for a moment, so on full storage it grows the array from 10 to 20
    // although the number of elements stays 10.
    a->moveTo(0, 9);
    EXPECT_EQ(20, a->getCapacity());
    EXPECT_EQ(items[9].get(), a->getAt(0));
    EXPECT_EQ(items[8].get(), a->getAt(9));
    // One reference from items and one from the array; growing and shifting must neither add nor
    // drop any.
    for (auto& item : items) EXPECT_EQ(2, refs(item));
}

TEST_F(ArrayTest, Removals) {
    P<CArray> a = arrayOf({A, B, A});
    // Takes out the first match only, so the A at index 2 survives.
    EXPECT_TRUE(a->remove(A));
    EXPECT_EQ((List{B, A}), elementsOf(*a));
    EXPECT_FALSE(a->remove(Z));
    EXPECT_EQ((List{B, A}), elementsOf(*a));

    a = arrayOf({A, B, A, A});
    // Each entry of the source removes one occurrence. Two entries of A take the first two of
    // three, which leaves [B, A].
    a->removeAll(*arrayOf({A, A}));
    EXPECT_EQ((List{B, A}), elementsOf(*a));
    expectOneReferencePerPlace(elementsOf(*a), "removeAll([A, A])");

    a = arrayOf({A, B, C, B});
    // B takes out the B at index 1, C follows, and Z is passed over because it is not there. The
    // second B stays, since the enumeration names B once.
    a->removeAll(*listEnum({B, C, Z}));
    EXPECT_EQ((List{A, B}), elementsOf(*a));

    a = arrayOf({A, B, C});
    a->removeAt(1);
    EXPECT_EQ((List{A, C}), elementsOf(*a));
    EXPECT_EQ(1, refs(B));

    a = arrayOf({A, B, A});
    // The source is the very array being emptied, so a loop that read it by index while removing
    // would skip elements and leave some behind.
    a->removeAll(static_cast<IArray const&>(*a));
    EXPECT_TRUE(a->isEmpty());

    a = arrayOf({A, nullptr, B});
    EXPECT_TRUE(a->remove(nullptr));
    EXPECT_EQ((List{A, B}), elementsOf(*a));
}

TEST_F(ArrayTest, RemoveHoldsTheObjectWhileItWorks) {
    P<CArray> a = arrayOf({A, B});
    IBase* onlyHeldByArray = nullptr;
    {
        P<IBase> temp = newObj<CItem>(5);
        a->add(temp);
        // Once temp is gone the array holds the last reference, so this raw pointer is valid only
        // until remove lets the object go. It must not be used after that call.
        onlyHeldByArray = temp;
    }
    EXPECT_TRUE(a->remove(onlyHeldByArray));
    EXPECT_EQ((List{A, B}), elementsOf(*a));
}

TEST_F(ArrayTest, SizeClearAndCompact) {
    P<CArray> a = arrayOf({A, B});
    a->setSize(5);
    EXPECT_EQ((List{A, B, nullptr, nullptr, nullptr}), elementsOf(*a));
    // Shrinking releases the elements cut off, here B and three nulls, but keeps the storage: the
    // capacity is still 10.
    a->setSize(1);
    EXPECT_EQ((List{A}), elementsOf(*a));
    EXPECT_EQ(1, refs(B));
    EXPECT_EQ(10, a->getCapacity());

    a = arrayOf({A, nullptr, C});
    // Drops spare slots, not null elements, so the capacity becomes the size, 3.
    a->compact();
    EXPECT_EQ(3, a->getCapacity());
    EXPECT_EQ((List{A, nullptr, C}), elementsOf(*a));
    a->clear();
    EXPECT_EQ(3, a->getCapacity());
    EXPECT_EQ(1, refs(A));
    // After clear the three slots are still reserved, so this add needs no new storage.
    a->add(B);
    EXPECT_EQ(3, a->getCapacity());
    a->removeAll();
    a->compact();
    EXPECT_EQ(0, a->getCapacity());
    EXPECT_TRUE(a->isEmpty());
}

TEST_F(ArrayTest, SearchAndAccess) {
    P<CArray> a = arrayOf({A, B, nullptr, A});
    EXPECT_EQ(0, a->find(A));
    EXPECT_EQ(3, a->findFrom(1, A));
    // A start at the size (4) or beyond it (9) finds nothing and gives -1 instead of failing. A
    // negative start is a different matter, see the debug test below.
    EXPECT_EQ(-1, a->findFrom(4, A));
    EXPECT_EQ(-1, a->findFrom(9, A));
    EXPECT_EQ(2, a->find(nullptr));
    EXPECT_EQ(-1, a->find(Z));
    EXPECT_TRUE(a->contains(B));
    EXPECT_FALSE(a->contains(Z));
    EXPECT_EQ(B.get(), (*a)[1]);
    // Setting an element releases the one it replaces: B falls back to the fixture's reference and
    // C gains one.
    a->setAt(1, C);
    EXPECT_EQ(C.get(), a->getAt(1));
    EXPECT_EQ(1, refs(B));
    EXPECT_EQ(2, refs(C));
}

TEST_F(ArrayTest, CopiesAreIndependent) {
    P<CArray> a = abc();
    // Three ways to copy: from the class, from the interface and from an enumeration. Changing
    // copy and a in different ways shows that no two of them share storage.
    P<CArray> copy = newObj<CArray>(*a);
    P<CArray> fromInterface = newObj<CArray>(static_cast<IArray const&>(*a));
    CArray fromEnum(*a->getElementEnum());
    copy->add(X);
    a->removeAt(0);
    EXPECT_EQ((List{A, B, C, X}), elementsOf(*copy));
    EXPECT_EQ((List{A, B, C}), elementsOf(*fromInterface));
    EXPECT_EQ((List{A, B, C}), elementsOf(fromEnum));
    EXPECT_EQ((List{B, C}), elementsOf(*a));
}

TEST_F(ArrayTest, EnumerationsAreLive) {
    P<CArray> a = arrayOf({A, B});
    P<IEnum> e = a->getElementEnum();
    EXPECT_EQ(A.get(), e->next().get());
    EXPECT_EQ(2, e->getElementCount());
    a->add(C);
    // The count is the size of the array now, not what is left to read: 3, although A was already
    // delivered.
    EXPECT_EQ(3, e->getElementCount());
    EXPECT_EQ((List{B, C}), walk(*e));
    EXPECT_FALSE(e->hasMore());

    e->reset();
    EXPECT_EQ(A.get(), e->nextConst().get());
    EXPECT_EQ(B.get(), e->next().get()) << "next and nextConst move one position";
}

TEST_F(ArrayTest, EnumerationOutlivesArray) {
    P<IEnum> e;
    P<IConstEnum> c;
    {
        P<CArray> a = abc();
        e = a->getElementEnum();
        c = a->getReverseConstElementEnum();
    }
    // The fixture's reference plus that of the one array, which both enumerations keep alive. A
    // copy for each of them would give 3.
    EXPECT_EQ(2, refs(A));
    EXPECT_EQ((List{A, B, C}), walk(*e));
    EXPECT_EQ((List{C, B, A}), walk(*c));
    e = nullptr;
    c = nullptr;
}

TEST_F(ArrayTest, ReversedEnumerations) {
    P<CArray> a = abc();
    P<IEnum> e = a->getReverseElementEnum();
    EXPECT_EQ((List{C, B, A}), walk(*e));
    a->add(D);
    e->reset();
    EXPECT_EQ(D.get(), e->next().get()) << "reset starts at the current last element";

    // This walk is made while the array has four elements and so starts at the last of them. After
    // the cut to one element its position lies outside the array, and it must report the end
    // rather than read a released slot.
    P<IConstEnum> shrunk = a->getReverseConstElementEnum();
    a->setSize(1);
    EXPECT_FALSE(shrunk->hasMore());
    EXPECT_THROW(shrunk->nextConst(), CEndOfEnumError);
    P<IEnum> shrunkMod = a->getReverseElementEnum();
    a->add(B);
    a->add(C);
    a->setSize(0);
    EXPECT_THROW(shrunkMod->next(), CEndOfEnumError);
}

TEST_F(ArrayTest, PastTheEndThrowsAboutTheEnumeration) {
    P<CArray> a = arrayOf({A});
    P<IEnum> forward = a->getElementEnum();
    P<IConstEnum> constant = a->getConstElementEnum();
    P<IEnum> reverse = a->getReverseElementEnum();
    // The braced list needs one element type, hence the casts to the const interface that the
    // three walks share.
    for (IConstEnum* e : {static_cast<IConstEnum*>(forward.get()), constant.get(), static_cast<IConstEnum*>(reverse.get())}) {
        e->nextConst();
        try {
            e->nextConst();
            ADD_FAILURE() << "no end of enumeration";
        } catch (CEndOfEnumError const& error) {
            // The error carries the enumeration, not the array. Both sides are compared as IBase
            // pointers, because the address of an interface within an object can differ from that
            // of its base.
            EXPECT_EQ(static_cast<IBase const*>(e), error.getObject());
        }
        EXPECT_FALSE(e->hasMore()) << "the position did not change";
    }
}

TEST_F(ArrayTest, ShortEnumerationsLeaveNullGaps) {
    P<CArray> a = arrayOf({A, B});
    // Room for the announced three is made first, then X arrives and the enumeration runs out. The
    // error passes to the caller and nothing is rolled back: the size stays 5, with null in the
    // unfilled places.
    EXPECT_THROW(a->addAll(*listEnum({X}, 3)), CEndOfEnumError);
    EXPECT_EQ((List{A, B, X, nullptr, nullptr}), elementsOf(*a));

    a = arrayOf({A, B});
    // B had already been shifted from index 1 to 4 when the enumeration ended, so the gap lies in
    // the middle.
    EXPECT_THROW(a->insertAllAt(1, *listEnum({X}, 3)), CEndOfEnumError);
    EXPECT_EQ((List{A, X, nullptr, nullptr, B}), elementsOf(*a));

    a = arrayOf({A, B, C});
    EXPECT_THROW(a->insertAllBefore(A, *listEnum({}, 2)), CEndOfEnumError);
    EXPECT_EQ((List{nullptr, nullptr, A, B, C}), elementsOf(*a));
}

TEST_F(ArrayTest, SortByOwnOrder) {
    P<CArray> a = arrayOf({B, nullptr, A});
    // Null ranks below any object: first when ascending, last when descending.
    a->sort(true);
    EXPECT_EQ((List{nullptr, A, B}), elementsOf(*a));
    a->sort(false);
    EXPECT_EQ((List{B, A, nullptr}), elementsOf(*a));

    P<CArray> many = newObj<CArray>();
    std::vector<P<IBase> > items;
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 have no common factor, so this gives each number from 0 to 29 once, in mixed
        // order: 0, 7, 14, 21, 28, 5 and so on. With the null in front, the number i - 1 must end
        // up at index i.
        items.push_back(newObj<CItem>((i * 7) % 30));
        many->add(items.back());
    }
    many->add(nullptr);
    many->sort(true);
    EXPECT_EQ(nullptr, many->getAt(0));
    for (int i = 1; i < many->getSize(); ++i) EXPECT_EQ(i - 1, dynamic_cast<CItem*>(many->getAt(i))->value());
    for (auto& item : items) EXPECT_EQ(2, refs(item));
}

TEST_F(ArrayTest, SortWithoutOrderThrowsAndKeepsElements) {
    P<IBase> plain = newObj<CPlain>();
    for (bool ascending : {true, false}) {
        P<CArray> a = arrayOf({plain, A});
        // With two elements the sort has to compare plain with A, so the error is certain,
        // whichever of them it asks.
        EXPECT_THROW(a->sort(ascending), CCastError);
        EXPECT_EQ(2, a->getSize());
        EXPECT_TRUE(a->contains(plain) && a->contains(A));

        a = arrayOf({A, plain, B, C, plain.get(), D});
        try {
            a->sort(ascending);
        } catch (CCastError const&) {
        }
        // A sort that breaks off leaves the order open, so both lists are put in address order and
        // compared as collections. Plain is in there twice, which also shows a duplicate that was
        // lost or doubled.
        List sorted = elementsOf(*a);
        std::sort(sorted.begin(), sorted.end());
        List expected = {A, plain, B, C, plain.get(), D};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, sorted) << "every element still there exactly once";
    }
    // TearDown does not cover plain, so its references are checked here.
    EXPECT_EQ(1, refs(plain));
}

TEST_F(ArrayTest, SortByCallersComparison) {
    struct Order {
        static int byValueDescending(P<IBase>& a, P<IBase>& b, void* data) {
            ++*static_cast<int*>(data);
            // A positive result puts a behind b. For B (2) and D (4) it is 4 - 2 = 2, so D comes
            // first. The numbers are small enough for the subtraction not to overflow.
            return dynamic_cast<CItem*>(b.get())->value() - dynamic_cast<CItem*>(a.get())->value();
        }
    };
    P<CArray> a = arrayOf({B, D, A, C});
    int calls = 0;
    a->sort(&Order::byValueDescending, &calls);
    EXPECT_EQ((List{D, C, B, A}), elementsOf(*a));
    EXPECT_GT(calls, 0);
    EXPECT_THROW(a->sort(nullptr, nullptr), CInvalidArgError);
    EXPECT_EQ((List{D, C, B, A}), elementsOf(*a));

    calls = 0;
    P<CArray> single = arrayOf({A});
    single->sort(&Order::byValueDescending, &calls);
    // One element needs no comparison, so the caller's function must not run.
    EXPECT_EQ(0, calls);
}

#ifndef NDEBUG
// Built only where assert is active, since the calls break preconditions that assert checks.
TEST_F(ArrayTest, DebugBuildCatchesBrokenPositions) {
    // The threadsafe style starts the test program anew for each death test instead of going on in
    // a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The indexes lie outside what an array of three accepts. Index 3 is a valid place to insert
    // or move to, but there is no element to read, set, remove or move from. Index -1 means the
    // end for insertions, so -2 is the first bad one there.
    std::vector<std::pair<std::string, void (*)(CArray&)> > calls = {
        {"removeAt(3)", [](CArray& a) { a.removeAt(3); }},
        {"getAt(-2)", [](CArray& a) { a.getAt(-2); }},
        {"setAt(3)", [](CArray& a) { a.setAt(3, nullptr); }},
        {"insertAt(5)", [](CArray& a) { a.insertAt(5, nullptr); }},
        {"insertAllAt(-2)", [](CArray& a) { a.insertAllAt(-2, static_cast<IArray const&>(a)); }},
        {"moveTo(4, 0)", [](CArray& a) { a.moveTo(4, 0); }},
        {"moveTo(0, 3)", [](CArray& a) { a.moveTo(0, 3); }},
        {"findFrom(-1)", [](CArray& a) { a.findFrom(-1, nullptr); }},
        {"setSize(-1)", [](CArray& a) { a.setSize(-1); }},
    };
    for (auto const& call : calls) {
        EXPECT_DEATH(
            {
                P<CArray> a = abc();
                call.second(*a);
            },
            "Assertion")
            << call.first;
    }
}
#endif
