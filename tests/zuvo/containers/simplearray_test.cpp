/*
 * Checks the growable array storage and the heap sort that works on plain buffers. The storage
 * tests follow capacity and count separately: setCount() and ensureAlloc() grow the buffer by a
 * step, while alloc() sets its size exactly and may cut elements off. The plain variant leaves old
 * values in slots behind the count, the cleaning variant clears them, which matters when the
 * elements hold references. The sort tests use a compare function that counts its calls and one
 * that throws after a set number of them.
 */
#include "zuvo/core/SimpleArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "TestObjects.h"

using namespace zuvo;
using namespace containers_test;

namespace {

// One storage is taken through all sizes in turn, so each capacity depends on the ones before it.
// Both vectors need the same length.
struct GrowthCase {
    int step;
    std::vector<int> sizes;      // successive ensureAlloc arguments
    std::vector<int> capacities; // capacity after each
};

// The data pointer may be null; otherwise it must point to an int, which counts the comparisons.
int numericCompare(int& a, int& b, void* data) {
    if (data) ++*static_cast<int*>(data);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The compare function is a template argument of heapSort and cannot carry state of its own, so
// the budget is static. With remaining = 5, five comparisons succeed and the sixth throws.
struct ThrowingCompare {
    static int remaining;
    static int compare(int& a, int& b, void*) {
        if (--remaining < 0) throw std::runtime_error("compare failed");
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
int ThrowingCompare::remaining = 0;

// Reads the buffer directly and ignores the count, so slots behind the last element can be
// inspected. n must not exceed the capacity.
std::vector<int> slotsOf(TSimpleArray<int> const& a, int n) {
    return std::vector<int>(a.data, a.data + n);
}

} // namespace

TEST(SimpleArray, NewStorageHasNoBuffer) {
    TSimpleArray<int> a;
    EXPECT_EQ(nullptr, a.data);
    EXPECT_EQ(0, a.capacity);
    EXPECT_EQ(0, a.count);
    EXPECT_EQ(10, a.step);
    P<TCleaningSimpleArray<P<IBase> > > storage = newObj<TCleaningSimpleArray<P<IBase> > >();
    EXPECT_EQ(nullptr, storage->getData());
    EXPECT_EQ(0, storage->getCapacity());
    EXPECT_EQ(10, storage->getStep());
}

TEST(SimpleArray, GrowthRule) {
    // A buffer that is too small grows to the larger of the request and capacity + step. With step
    // 10: 1 gives 10, 11 gives 20, 35 beats 20 + 10 and gives 35, 20 already fits, and 36 gives
    // 45. Steps of 0 and below behave like 10.
    std::vector<GrowthCase> cases = {
        {10, {1, 11, 35, 20, 36}, {10, 20, 35, 35, 45}},
        {0, {1, 11}, {10, 20}},
        {-4, {1}, {10}},
        {3, {1, 4, 7, 6}, {3, 6, 9, 9}},
    };
    for (GrowthCase const& c : cases) {
        TSimpleArray<int> a(c.step);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            a.ensureAlloc(c.sizes[i]);
            EXPECT_EQ(c.capacities[i], a.capacity) << "step " << c.step << " size " << c.sizes[i];
        }
    }
}

TEST(SimpleArray, AllocKeepsLeadingElements) {
    TSimpleArray<int> a;
    a.setCount(5);
    for (int i = 0; i < 5; ++i) a[i] = i + 1;
    int* before = a.data;
    a.alloc(10);
    EXPECT_EQ(before, a.data) << "alloc with the current capacity does nothing";
    // Shrinking below the count cuts the count too, here from 5 to 2.
    a.alloc(2);
    EXPECT_EQ(2, a.capacity);
    EXPECT_EQ(2, a.count);
    EXPECT_EQ((std::vector<int>{1, 2}), slotsOf(a, 2));
    a.alloc(0);
    EXPECT_EQ(nullptr, a.data);
    EXPECT_EQ(0, a.capacity);
    EXPECT_EQ(0, a.count);
}

TEST(SimpleArray, NewPlainSlotsAreZero) {
    TSimpleArray<int> a;
    a.setCount(3);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), slotsOf(a, 3));
    for (int i = 0; i < 3; ++i) a[i] = 7;
    // The new capacity is 10 + 10 = 20. Slots 3 and 4 lie behind the count of 3 and must still be
    // zero after the move to the larger buffer.
    a.ensureAlloc(15);
    EXPECT_EQ(20, a.capacity);
    EXPECT_EQ((std::vector<int>{7, 7, 7, 0, 0}), slotsOf(a, 5));
}

TEST(SimpleArray, MoveRange) {
    struct Case {
        int from, to, n;
        std::vector<int> expected;
    };
    // The first two rows overlap in opposite directions. Copying 0 to 1 from the front would
    // spread the first value and give 1, 1, 1, 1. Slots outside the target run keep their old
    // values, such as the last 4 in the first row.
    std::vector<Case> cases = {
        {1, 0, 3, {2, 3, 4, 4}},
        {0, 1, 3, {1, 1, 2, 3}},
        {0, 2, 0, {1, 2, 3, 4}},
        {2, 2, 2, {1, 2, 3, 4}},
    };
    for (Case const& c : cases) {
        TSimpleArray<int> a;
        a.setCount(4);
        for (int i = 0; i < 4; ++i) a[i] = i + 1;
        a.moveRange(c.from, c.to, c.n);
        EXPECT_EQ(c.expected, slotsOf(a, 4)) << c.from << "->" << c.to;
        EXPECT_EQ(4, a.count);
    }
    TSimpleArray<int> grow;
    grow.setCount(10);
    // The target run ends at 8 + 5 = 13, beyond the capacity of 10, so the buffer grows by one
    // step to 20. The count does not follow.
    grow.moveRange(5, 8, 5);
    EXPECT_EQ(20, grow.capacity) << "the target run is made to fit";
    EXPECT_EQ(10, grow.count);
}

TEST(SimpleArray, CleaningSetCountReleasesAndSimpleKeeps) {
    P<CItem> a = newObj<CItem>(1), b = newObj<CItem>(2), c = newObj<CItem>(3);
    {
        TCleaningSimpleArray<P<IBase> > cleaning;
        cleaning.setCount(3);
        cleaning[0] = a.get();
        cleaning[1] = b.get();
        cleaning[2] = c.get();
        EXPECT_EQ(2, refs(b));
        // Slots 1 and 2 must drop their references at once, not when the storage is destroyed.
        cleaning.setCount(1);
        EXPECT_EQ(1, refs(b));
        EXPECT_EQ(1, refs(c));
        EXPECT_EQ(nullptr, cleaning.getData()[1].get());
        EXPECT_EQ(nullptr, cleaning.getData()[2].get());
        EXPECT_EQ(2, refs(a));
    }
    EXPECT_EQ(1, refs(a)) << "destruction releases every element";

    // Raw pointers own nothing, so a smaller count may leave them in their slots.
    TSimpleArray<IBase*> simple;
    simple.setCount(3);
    simple[0] = a.get();
    simple[1] = b.get();
    simple[2] = c.get();
    simple.setCount(1);
    EXPECT_EQ(b.get(), simple.data[1]);
    EXPECT_EQ(c.get(), simple.data[2]);
}

TEST(SimpleArray, ReallocationKeepsReferences) {
    P<CItem> a = newObj<CItem>(1);
    TCleaningSimpleArray<P<IBase> > s(2);
    s.setCount(1);
    s[0] = a.get();
    // Capacity goes from 2 to 2 + 2 = 4. The reference count must still be 2 afterwards: moving
    // the element neither loses nor doubles its reference.
    s.ensureAlloc(3);
    EXPECT_EQ(4, s.getCapacity());
    EXPECT_EQ(a.get(), s[0].get());
    EXPECT_EQ(2, refs(a));
}

TEST(SimpleArray, CopyHasItsOwnBuffer) {
    TSimpleArray<int> a;
    a.setCount(3);
    for (int i = 0; i < 3; ++i) a[i] = i;
    TSimpleArray<int> b(a);
    b[0] = 42;
    EXPECT_EQ(0, a[0]);
    EXPECT_EQ(3, b.count);
    TSimpleArray<int> c;
    c = b;
    EXPECT_EQ(42, c[0]);
    EXPECT_NE(b.data, c.data);
    // Assigning to itself must not free the buffer before it is read.
    c = c;
    EXPECT_EQ(42, c[0]);
}

TEST(HeapSort, SortsAndComparesNothingForTinyInputs) {
    int compares = 0;
    std::vector<int> three = {3, 1, 2};
    heapSort<int, &numericCompare>(three.data(), 3, &compares);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), three);

    compares = 0;
    int one = 5;
    heapSort<int, &numericCompare>(&one, 1, &compares);
    // A null pointer is accepted along with a count of 0.
    heapSort<int, &numericCompare>(nullptr, 0, &compares);
    EXPECT_EQ(0, compares);
    EXPECT_EQ(5, one);
}

TEST(HeapSort, SortsLargerInputsWithDuplicates) {
    std::vector<int> values;
    // The fixed seed makes each run sort the same data, and unsigned arithmetic wraps without
    // undefined behaviour. 257 values from 0 to 49 are certain to contain duplicates.
    unsigned seed = 12345;
    for (int i = 0; i < 257; ++i) {
        seed = seed * 1103515245u + 12345u;
        values.push_back(static_cast<int>((seed >> 16) % 50));
    }
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    heapSort<int, &numericCompare>(values.data(), static_cast<int>(values.size()), nullptr);
    EXPECT_EQ(expected, values);
}

TEST(HeapSort, FailingCompareKeepsEveryElementOnce) {
    for (int failAfter : {0, 1, 5, 20}) {
        std::vector<int> values = {9, 4, 7, 1, 8, 2, 6, 3, 5, 0};
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        ThrowingCompare::remaining = failAfter;
        EXPECT_THROW((heapSort<int, &ThrowingCompare::compare>(values.data(), 10, nullptr)), std::runtime_error);
        // The order after a failure is left open. Sorting what remains and comparing it with the
        // sorted input shows that no value was lost or doubled, for instance one held in a
        // temporary when the exception came.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(sorted, values) << "after " << failAfter << " comparisons";
    }
}
