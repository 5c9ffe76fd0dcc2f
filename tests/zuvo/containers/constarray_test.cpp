/*
 * Checks CConstArray, the array whose elements are constant objects. It follows the tests of the
 * modifiable array and adds what is special here: sources may be constant arrays, modifiable
 * arrays or enumerations, and the array does not offer the modifiable interfaces. The fixture
 * supplies numbered constant objects and checks after a test that they are back to its own
 * reference. Where a source has to be modifiable, mod takes the const away again.
 */
#include "zuvo/containers/ConstArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestObjects.h"

using namespace zuvo;
using namespace containers_test;

namespace {

typedef std::vector<IBase const*> List;

// Holds its objects through PC, so the tests handle them as constant, while the objects themselves
// are made the same way as ordinary ones.
class ConstArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        A = newObj<CItem>(1);
        B = newObj<CItem>(2);
        C = newObj<CItem>(3);
        D = newObj<CItem>(4);
        X = newObj<CItem>(10);
        Y = newObj<CItem>(11);
        Z = newObj<CItem>(12);
    }
    void TearDown() override {
        // Runs after the test's arrays and walks are destroyed; a count above 1 means that one of
        // them kept an element.
        for (IBase const* o : {A.get(), B.get(), C.get(), D.get(), X.get(), Y.get(), Z.get()}) EXPECT_EQ(1, refs(o));
    }

public:
    // Read by the table-driven cases.
    PC<IBase> A, B, C, D, X, Y, Z;
};

// Constant objects for the modifiable sources.
IBase* mod(PC<IBase> const& p) {
    // Allowed because newObj made these objects without const; only the pointer to them is
    // constant.
    return const_cast<IBase*>(p.get());
}

} // namespace

TEST_F(ConstArrayTest, NewArrayIsEmpty) {
    P<CConstArray> a = newObj<CConstArray>();
    EXPECT_EQ(0, a->getSize());
    EXPECT_EQ(0, a->getCapacity());
    EXPECT_TRUE(a->isEmpty());
    EXPECT_EQ(-1, a->find(A));
    // Sorting nothing is valid and must return quietly, without asking for an order.
    a->sort(true);
    P<IConstEnum> e = a->getConstElementEnum();
    EXPECT_FALSE(e->hasMore());
    EXPECT_EQ(0, e->getElementCount());
    // On an empty array the first step is already past the end.
    EXPECT_THROW(e->nextConst(), CEndOfEnumError);
}

TEST_F(ConstArrayTest, Growth) {
    std::vector<P<IBase> > items;
    P<CArray> source = newObj<CArray>();
    for (int i = 0; i < 25; ++i) {
        items.push_back(newObj<CItem>(i));
        source->add(items.back());
    }
    P<CConstArray> single = newObj<CConstArray>();
    for (int i = 0; i < 11; ++i) single->add(items[i]);
    // Single adds grow the storage by ten slots, so eleven of them end at 20.
    EXPECT_EQ(20, single->getCapacity());
    P<CConstArray> bulk = newObj<CConstArray>();
    // One call with 25 elements reserves exactly 25 slots, not 30. The cast picks the overload for
    // modifiable arrays.
    bulk->addAll(static_cast<IArray const&>(*source));
    EXPECT_EQ(25, bulk->getCapacity());
    EXPECT_EQ(elementsOf(*source), elementsOf(*bulk));
}

TEST_F(ConstArrayTest, Insertions) {
    struct Case {
        std::string name;
        void (*op)(ConstArrayTest&, CConstArray&);
        List expected;
    };
    // The casts in the table choose between the overloads for constant and modifiable arrays, so
    // both get covered. As before, -1 and the absent Z mean the end, and a count of -1 is no
    // usable count. For the self cases the source is taken as it was before the call:
    // insertAllAt(1, self) gives A, then A, B, C, then B, C.
    std::vector<Case> cases = {
        {"insertAllAt(1, const [X, Y])",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllAt(1, static_cast<IConstArray const&>(*constArrayOf({t.X, t.Y}))); },
         {A, X, Y, B, C}},
        {"insertAllAt(-1, modifiable [X, Y])",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllAt(-1, static_cast<IArray const&>(*arrayOf({mod(t.X), mod(t.Y)}))); },
         {A, B, C, X, Y}},
        {"insertAllAt(0, uncounted enum X, Y)",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllAt(0, *listEnum({mod(t.X), mod(t.Y)}, -1)); },
         {X, Y, A, B, C}},
        {"insertAllAt(2, counted enum X, Y)",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllAt(2, *listEnum({mod(t.X), mod(t.Y)})); },
         {A, B, X, Y, C}},
        {"insertAllBefore(Z, const [X, Y])",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllBefore(t.Z, static_cast<IConstArray const&>(*constArrayOf({t.X, t.Y}))); },
         {A, B, C, X, Y}},
        {"insertAllBefore(C, modifiable [X])",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllBefore(t.C, static_cast<IArray const&>(*arrayOf({mod(t.X)}))); },
         {A, B, X, C}},
        {"insertAllBefore(A, enum X)",
         [](ConstArrayTest& t, CConstArray& a) { a.insertAllBefore(t.A, *listEnum({mod(t.X)})); }, {X, A, B, C}},
        {"insertBefore(Z, X)", [](ConstArrayTest& t, CConstArray& a) { a.insertBefore(t.Z, t.X); }, {A, B, C, X}},
        {"insertAt(1, null)", [](ConstArrayTest&, CConstArray& a) { a.insertAt(1, nullptr); }, {A, nullptr, B, C}},
        {"addAll(self)", [](ConstArrayTest&, CConstArray& a) { a.addAll(static_cast<IConstArray const&>(a)); },
         {A, B, C, A, B, C}},
        {"insertAllAt(1, self)",
         [](ConstArrayTest&, CConstArray& a) { a.insertAllAt(1, static_cast<IConstArray const&>(a)); },
         {A, A, B, C, B, C}},
        {"insertAllAt(0, own enum)", [](ConstArrayTest&, CConstArray& a) { a.insertAllAt(0, *a.getConstElementEnum()); },
         {A, B, C, A, B, C}},
    };
    for (Case const& c : cases) {
        P<CConstArray> a = constArrayOf({A, B, C});
        c.op(*this, *a);
        EXPECT_EQ(c.expected, elementsOf(*a)) << c.name;
        // An element in two places, as A is after addAll(self), must have two references on top of
        // the fixture's.
        expectOneReferencePerPlace(elementsOf(*a), c.name);
    }
}

TEST_F(ConstArrayTest, MovesKeepOneReference) {
    struct Case {
        std::string name;
        void (*op)(ConstArrayTest&, CConstArray&);
        List expected;
    };
    // The target index is counted before the element leaves its place. On [A, B, C, D], moveTo(3,
    // 0) puts A before D, at index 2 in the result, while moveTo(4, 0) puts it at the end. Moving
    // towards the front needs no such shift: moveTo(1, 3) leaves D at index 1.
    std::vector<Case> cases = {
        {"moveTo(3, 0)", [](ConstArrayTest&, CConstArray& a) { a.moveTo(3, 0); }, {B, C, A, D}},
        {"moveTo(4, 0)", [](ConstArrayTest&, CConstArray& a) { a.moveTo(4, 0); }, {B, C, D, A}},
        {"moveTo(1, 3)", [](ConstArrayTest&, CConstArray& a) { a.moveTo(1, 3); }, {A, D, B, C}},
        {"moveTo(2, 2)", [](ConstArrayTest&, CConstArray& a) { a.moveTo(2, 2); }, {A, B, C, D}},
        {"moveTo(-1, A)", [](ConstArrayTest& t, CConstArray& a) { a.moveTo(-1, t.A.get()); }, {B, C, D, A}},
        {"moveTo(0, X)", [](ConstArrayTest& t, CConstArray& a) { a.moveTo(0, t.X.get()); }, {X, A, B, C, D}},
    };
    for (Case const& c : cases) {
        P<CConstArray> a = constArrayOf({A, B, C, D});
        c.op(*this, *a);
        EXPECT_EQ(c.expected, elementsOf(*a)) << c.name;
        int count = a->getSize();
        // Makes the slot behind the last element visible. It must be null, not a leftover pointer
        // from the move.
        a->setSize(count + 1);
        EXPECT_EQ(nullptr, a->getAt(count)) << c.name;
        expectOneReferencePerPlace(elementsOf(*a), c.name);
    }

    std::vector<P<IBase> > items;
    P<CArray> ten = newObj<CArray>();
    for (int i = 0; i < 10; ++i) {
        items.push_back(newObj<CItem>(i));
        ten->add(items.back());
    }
    // Copying ten elements reserves ten slots, so the array is full from the start.
    P<CConstArray> full = newObj<CConstArray>(static_cast<IArray const&>(*ten));
    EXPECT_EQ(10, full->getCapacity());
    full->moveTo(10, 0);
    EXPECT_EQ(20, full->getCapacity()) << "a move on a full array grows it by 10 first";
    // Target 10 was the end before the move; with the old place closed up, that is index 9.
    EXPECT_EQ(items[0].get(), full->getAt(9));
}

TEST_F(ConstArrayTest, Removals) {
    P<CConstArray> a = constArrayOf({A, B, A, A});
    // One removal for each entry: two entries of A take the first two, and the third A stays
    // behind B.
    a->removeAll(static_cast<IArray const&>(*arrayOf({mod(A), mod(A)})));
    EXPECT_EQ((List{B, A}), elementsOf(*a));

    a = constArrayOf({A, B, C});
    a->removeAll(static_cast<IConstArray const&>(*constArrayOf({C, Z})));
    EXPECT_EQ((List{A, B}), elementsOf(*a));

    a = constArrayOf({A, B, C, B});
    // The source names B once, so the B at index 3 stays and ends up behind A.
    a->removeAll(*listEnum({mod(B), mod(C)}));
    EXPECT_EQ((List{A, B}), elementsOf(*a));

    a = constArrayOf({A, B, A});
    // Source and target are the same array. The removal must not lose its place while the source
    // shrinks under it.
    a->removeAll(static_cast<IConstArray const&>(*a));
    EXPECT_TRUE(a->isEmpty());

    a = constArrayOf({A, B, A});
    EXPECT_TRUE(a->remove(A));
    EXPECT_FALSE(a->remove(Z));
    // After remove(A) the array is [B, A], so index 0 is B.
    a->removeAt(0);
    EXPECT_EQ((List{A}), elementsOf(*a));
}

TEST_F(ConstArrayTest, SizeClearAndCompact) {
    P<CConstArray> a = constArrayOf({A, B});
    // The new places are null elements and count towards the size.
    a->setSize(5);
    EXPECT_EQ((List{A, B, nullptr, nullptr, nullptr}), elementsOf(*a));
    a->setSize(1);
    EXPECT_EQ(1, refs(B));
    a->clear();
    EXPECT_EQ(10, a->getCapacity());
    a->add(A);
    // Like clear, this gives up the elements but not the storage; only compact returns the ten
    // slots.
    a->removeAll();
    EXPECT_EQ(10, a->getCapacity());
    a->compact();
    EXPECT_EQ(0, a->getCapacity());

    a = constArrayOf({A, nullptr, C});
    a->compact();
    EXPECT_EQ(3, a->getCapacity());
    EXPECT_EQ((List{A, nullptr, C}), elementsOf(*a));
}

TEST_F(ConstArrayTest, SearchAndAccess) {
    P<CConstArray> a = constArrayOf({A, nullptr, A});
    // Null can be searched for like any element.
    EXPECT_EQ(1, a->find(nullptr));
    EXPECT_EQ(2, a->findFrom(1, A));
    // A start equal to the size is accepted and finds nothing.
    EXPECT_EQ(-1, a->findFrom(3, A));
    EXPECT_TRUE(a->contains(A));
    // Replaces a null, so there is nothing to release and B gains one reference.
    a->setAt(1, B);
    EXPECT_EQ(B.get(), (*a)[1]);
    EXPECT_EQ(2, refs(B));
}

TEST_F(ConstArrayTest, SortsStringsAndNulls) {
    // Strings bring an order of their own, so the array can sort them without a comparison
    // function. The array is given the string objects behind these handles, and the expected lists
    // compare their addresses, not their text.
    String c(L"C"), a(L"A"), b(L"B");
    P<CConstArray> array = constArrayOf({c.get(), nullptr, a.get(), b.get()});
    array->sort(true);
    EXPECT_EQ((List{nullptr, a.get(), b.get(), c.get()}), elementsOf(*array));
    array->sort(false);
    EXPECT_EQ((List{c.get(), b.get(), a.get(), nullptr}), elementsOf(*array));
}

TEST_F(ConstArrayTest, SortWithoutOrderThrowsAndKeepsElements) {
    PC<IBase> plain = newObj<CPlain>();
    P<CConstArray> a = constArrayOf({plain, A, B});
    // Plain offers no order, so the sort ends with an error. The elements may be left in any order
    // but must be complete, hence the comparison in address order below.
    EXPECT_THROW(a->sort(true), CCastError);
    List sorted = elementsOf(*a);
    std::sort(sorted.begin(), sorted.end());
    List expected = {plain, A, B};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, sorted);

    struct Order {
        static int byValue(PC<IBase>& x, PC<IBase>& y, void*) {
            // Negative when x belongs first: for A (1) and C (3) it is 1 - 3 = -2. The data
            // pointer is not read, so passing null is fine.
            return dynamic_cast<CItem const*>(x.get())->value() - dynamic_cast<CItem const*>(y.get())->value();
        }
    };
    P<CConstArray> items = constArrayOf({C, A, B});
    items->sort(&Order::byValue, nullptr);
    EXPECT_EQ((List{A, B, C}), elementsOf(*items));
    // A missing comparison function is refused with an error; it does not fall back to the
    // elements' own order.
    EXPECT_THROW(items->sort(nullptr, nullptr), CInvalidArgError);
}

TEST_F(ConstArrayTest, EnumerationIsLiveAndOutlivesArray) {
    P<IConstEnum> e;
    {
        P<CConstArray> a = constArrayOf({A, B});
        // The walk holds the array itself, which is why it sees the C added later and still works
        // after the block has dropped the array.
        e = a->getConstElementEnum();
        EXPECT_EQ(A.get(), e->nextConst().get());
        a->add(C);
        EXPECT_EQ(3, e->getElementCount());
    }
    EXPECT_EQ((List{B, C}), walk(*e));
    // Going back to the start works too, although nothing else refers to the array any more.
    e->reset();
    EXPECT_EQ((List{A, B, C}), walk(*e));
    e = nullptr;
}

TEST_F(ConstArrayTest, ShortEnumerationLeavesLastSlotNull) {
    P<CConstArray> source = constArrayOf({X, Y, Z});
    P<IConstEnum> e = source->getConstElementEnum();
    // Uses up X. The walk still announces all three elements, because its count is the size of the
    // array and not the rest, but it can deliver only Y and Z.
    e->nextConst();
    P<CConstArray> a = constArrayOf({A});
    // Room is made for three, Y and Z fill two of the places, and the error comes at the third.
    // The array keeps size 4 with a null at the end, so a partly read walk has to be reset before
    // it is added.
    EXPECT_THROW(a->addAll(*e), CEndOfEnumError);
    EXPECT_EQ((List{A, Y, Z, nullptr}), elementsOf(*a));

    e->reset();
    e->nextConst();
    try {
        // The constructor fails in the same way, so no array comes into being. Y and Z were
        // already taken over by then, and TearDown shows whether they were released.
        CConstArray fromEnum(*e);
        ADD_FAILURE() << "no end of enumeration";
    } catch (CEndOfEnumError const&) {
    }
}

TEST_F(ConstArrayTest, CopiesAndInterfaces) {
    P<CArray> m = arrayOf({mod(A), mod(B)});
    P<CConstArray> fromArray = newObj<CConstArray>(static_cast<IArray const&>(*m));
    P<CConstArray> copy = newObj<CConstArray>(*fromArray);
    P<CConstArray> fromConst = newObj<CConstArray>(static_cast<IConstArray const&>(*fromArray));
    // Changes the source and the first copy in different ways; each of the four arrays must keep
    // its own content.
    m->add(mod(C));
    fromArray->add(D);
    EXPECT_EQ((List{A, B, D}), elementsOf(*fromArray));
    EXPECT_EQ((List{A, B}), elementsOf(*copy));
    EXPECT_EQ((List{A, B}), elementsOf(*fromConst));
    EXPECT_EQ((List{A, B, C}), elementsOf(*m));

    // A constant array must not be reachable through the modifiable interfaces, or a caller could
    // get modifiable access to constant elements. The cast answers null here rather than throwing.
    EXPECT_EQ(nullptr, tryCast<IArray>(static_cast<IBase const*>(fromArray.get())));
    EXPECT_EQ(nullptr, tryCast<IBucket>(static_cast<IBase const*>(fromArray.get())));
    EXPECT_NE(nullptr, tryCast<IConstArray>(static_cast<IBase const*>(fromArray.get())));
    EXPECT_NE(nullptr, tryCast<IConstBucket>(static_cast<IBase const*>(fromArray.get())));
}
