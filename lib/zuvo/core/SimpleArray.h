// Growable, reference-counted buffers on which the containers are built, and
// the in-place heap sort that they use.
#ifndef ZUVO_SIMPLEARRAY_H
#define ZUVO_SIMPLEARRAY_H

#include <cassert>

#include "zuvo/core/Object.h"

namespace zuvo {

// Makes every simple array a reference-counted object.
class ZUVO_API CSimpleArrayTemplateBase : public CObject {};

// Makes every cleaning array a reference-counted object.
class ZUVO_API CCleaningSimpleArrayTemplateBase : public CObject {};

// A growable buffer of values. The slots 0 to count-1 hold the elements;
// slots beyond the count keep what they held (plain values stay as they are).
// New slots are value-initialised: zero for plain types, T() for classes.
// Positions and sizes are not checked: they are the caller's contract.
template <class T> class TSimpleArray : public CSimpleArrayTemplateBase {
public:
    explicit TSimpleArray(int growStep = 10)
        : data(nullptr), capacity(0), count(0), step(growStep > 0 ? growStep : 10) {}

    // Copies the elements into a buffer of its own.
    TSimpleArray(TSimpleArray const& other)
        : CSimpleArrayTemplateBase(other), data(nullptr), capacity(0), count(0), step(other.step) {
        copyFrom(other);
    }

    TSimpleArray& operator=(TSimpleArray const& other) {
        if (this != &other) {
            TSimpleArray copy(other);
            swapContents(copy);
        }
        return *this;
    }

    ~TSimpleArray() override {
        count = 0;
        delete[] data;
        data = nullptr;
        capacity = 0;
    }

    // Sets the capacity to exactly n, keeping as many leading elements as fit.
    void alloc(int n) {
        assert(n >= 0);
        if (n == capacity) return;
        int keep = count < n ? count : n;
        T* fresh = n > 0 ? new T[n]() : nullptr;
        try {
            for (int i = 0; i < keep; ++i) fresh[i] = data[i];
        } catch (...) {
            delete[] fresh;
            throw;
        }
        T* old = data;
        data = fresh;
        capacity = n;
        count = keep;
        delete[] old;
    }

    // Grows the capacity by the step (or to size when the step is too small).
    void ensureAlloc(int size) {
        if (size > capacity) {
            int n = capacity + step;
            if (size > n) n = size;
            alloc(n);
        }
    }

    // Copies the run of n slots at from onto the run at to; overlapping runs are fine.
    void moveRange(int from, int to, int n) {
        if (n <= 0) return;
        assert(from >= 0 && to >= 0);
        ensureAlloc(to + n);
        if (to < from) {
            for (int i = 0; i < n; ++i) data[to + i] = data[from + i];
        } else {
            for (int i = n - 1; i >= 0; --i) data[to + i] = data[from + i];
        }
    }

    // Sets the number of elements, growing the capacity when needed.
    void setCount(int n) {
        assert(n >= 0);
        ensureAlloc(n);
        count = n;
    }

    T& operator[](int index) {
        assert(index >= 0 && index < capacity);
        return data[index];
    }
    T const& operator[](int index) const {
        assert(index >= 0 && index < capacity);
        return data[index];
    }

    T* data;
    int capacity;
    int count;
    int step;

private:
    void copyFrom(TSimpleArray const& other) {
        if (other.count > 0) {
            alloc(other.count);
            for (int i = 0; i < other.count; ++i) data[i] = other.data[i];
            count = other.count;
        }
    }
    void swapContents(TSimpleArray& other) {
        T* d = data;
        data = other.data;
        other.data = d;
        int c = capacity;
        capacity = other.capacity;
        other.capacity = c;
        c = count;
        count = other.count;
        other.count = c;
        c = step;
        step = other.step;
        other.step = c;
    }
};

// A growable buffer whose slots are emptied (set to T()) as soon as they fall
// out of use, so a removed smart pointer drops its reference at once.
// Invariant: every slot from count to capacity-1 holds T().
template <class T> class TCleaningSimpleArray : public CCleaningSimpleArrayTemplateBase {
public:
    explicit TCleaningSimpleArray(int growStep = 10) : array(growStep) {}

    TCleaningSimpleArray(TCleaningSimpleArray const& other)
        : CCleaningSimpleArrayTemplateBase(other), array(other.array) {}

    TCleaningSimpleArray& operator=(TCleaningSimpleArray const& other) {
        array = other.array;
        return *this;
    }

    void alloc(int n) { array.alloc(n); }
    void ensureAlloc(int size) { array.ensureAlloc(size); }
    void moveRange(int from, int to, int n) { array.moveRange(from, to, n); }

    // Sets the number of elements; slots that fall out of use are emptied.
    void setCount(int n) {
        int old = array.count;
        array.setCount(n);
        int end = old < array.capacity ? old : array.capacity;
        for (int i = n; i < end; ++i) array.data[i] = T();
    }

    T* getData() const { return array.data; }
    int getCapacity() const { return array.capacity; }
    int getCount() const { return array.count; }
    int getStep() const { return array.step; }

    T& operator[](int index) { return array[index]; }
    T const& operator[](int index) const { return array[index]; }

    // The buffer; its own reference count is never used.
    TSimpleArray<T> array;
};

// In-place heap sort, not stable. compare(a, b, data) > 0 means a belongs after b.
// An exception from compare leaves every element present exactly once.
template <class T, int (*compare)(T&, T&, void*)> void heapSort(T* elements, int n, void* data) {
    if (n <= 1) return;
    // Positions are numbered from 1: position k is elements[k - 1].
    auto siftDown = [elements, data](int c, int last) {
        while (2 * c <= last) {
            int k = 2 * c;
            if (k < last && compare(elements[k], elements[k - 1], data) > 0) k = k + 1;
            if (compare(elements[c - 1], elements[k - 1], data) >= 0) return;
            T tmp = elements[c - 1];
            elements[c - 1] = elements[k - 1];
            elements[k - 1] = tmp;
            c = k;
        }
    };
    for (int c = n / 2; c >= 2; --c) siftDown(c, n);
    int last = n;
    do {
        siftDown(1, last);
        T tmp = elements[0];
        elements[0] = elements[last - 1];
        elements[last - 1] = tmp;
        last -= 1;
    } while (last > 1);
}

} // namespace zuvo

#endif
