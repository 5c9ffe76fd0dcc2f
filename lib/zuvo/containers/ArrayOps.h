// The steps shared by the arrays of strong and of const references, over
// their storage. Used by the array implementations only.
#ifndef ZUVO_ARRAYOPS_H
#define ZUVO_ARRAYOPS_H

#include <cassert>

#include "zuvo/core/SimpleArray.h"

namespace zuvo {
namespace arrayops {

// SP is the slot type (P<IBase> or PC<IBase>), Ptr the matching plain pointer.
template <class SP> struct TOps {
    typedef TCleaningSimpleArray<SP> Storage;
    typedef decltype(SP().get()) Ptr;

    static void add(Storage& s, Ptr object) {
        s.ensureAlloc(s.array.count + 1);
        s.array.data[s.array.count] = object;
        s.array.count += 1;
    }

    static void insertAt(Storage& s, int index, Ptr object) {
        SP keep(object);
        int count = s.array.count;
        if (index == -1) index = count;
        assert(index >= 0 && index <= count);
        s.ensureAlloc(count + 1);
        SP* slot = s.array.data;
        for (int j = count - 1; j >= index; --j) slot[j + 1] = slot[j];
        s.array.count = count + 1;
        slot[index] = keep;
    }

    // Makes room for n elements at index; the room holds null.
    // Returns the position of the room (-1 resolved to the end).
    static int openGap(Storage& s, int index, int n) {
        int old = s.array.count;
        if (index == -1) index = old;
        assert(index >= 0 && index <= old && n >= 0);
        s.setCount(old + n);
        s.moveRange(index, index + n, old - index);
        int end = index + n < old ? index + n : old;
        for (int i = index; i < end; ++i) s.array.data[i] = SP();
        return index;
    }

    // Inserts n elements taken from get(k) at index.
    template <class Get> static void insertAllGet(Storage& s, int index, int n, Get get) {
        index = openGap(s, index, n);
        for (int k = 0; k < n; ++k) s.array.data[index + k] = get(k);
    }

    // Inserts the elements of an enumeration (next is its next or nextConst).
    // With a known count the elements are taken first, so an enumeration over
    // this same array still delivers the elements as they were; slots that
    // receive nothing stay null and the enumeration's error passes through.
    template <class Enum, class Next> static void insertAllEnum(Storage& s, int index, Enum& elements, Next next) {
        int n = elements.getElementCount();
        if (n == -1) {
            if (index == -1) index = s.array.count;
            while (elements.hasMore()) {
                SP element = next(elements);
                insertAt(s, index, element.get());
                index += 1;
            }
            return;
        }
        TSimpleArray<SP> taken;
        taken.alloc(n);
        int got = 0;
        try {
            for (; got < n; ++got) taken.data[got] = next(elements);
        } catch (...) {
            insertAllGet(s, index, n, [&](int k) { return k < got ? taken.data[k].get() : Ptr(); });
            throw;
        }
        insertAllGet(s, index, n, [&](int k) { return taken.data[k].get(); });
    }

    // Appends the elements of an enumeration; slots that receive nothing stay null.
    template <class Enum, class Next> static void addAllEnum(Storage& s, Enum& elements, Next next) {
        int n = elements.getElementCount();
        if (n == -1) {
            while (elements.hasMore()) {
                SP element = next(elements);
                add(s, element.get());
            }
            return;
        }
        int old = s.array.count;
        s.setCount(old + n);
        for (int k = 0; k < n; ++k) s.array.data[old + k] = next(elements);
    }

    template <class Get> static void addAllGet(Storage& s, int n, Get get) {
        int old = s.array.count;
        s.setCount(old + n);
        for (int k = 0; k < n; ++k) s.array.data[old + k] = get(k);
    }

    static void removeAt(Storage& s, int index) {
        int count = s.array.count;
        assert(index >= 0 && index < count);
        s.moveRange(index + 1, index, count - index - 1);
        s.setCount(count - 1);
    }

    static void removeAll(Storage& s) {
        int old = s.array.count;
        s.array.count = 0;
        int end = old < s.array.capacity ? old : s.array.capacity;
        for (int i = 0; i < end; ++i) s.array.data[i] = SP();
    }

    static int findFrom(Storage const& s, int start, IBase const* object) {
        assert(start >= 0);
        SP const* slot = s.array.data;
        for (int i = start; i < s.array.count; ++i) {
            if (slot[i].get() == object) return i;
        }
        return -1;
    }

    static void moveTo(Storage& s, int to, int from) {
        int count = s.array.count;
        assert(from >= 0 && from < count && to >= 0 && to <= count);
        s.ensureAlloc(count + 1);
        SP* slot = s.array.data;
        for (int j = count - 1; j >= to; --j) slot[j + 1] = slot[j];
        s.array.count = count + 1;
        if (to <= from) from += 1;
        slot[to] = slot[from];
        removeAt(s, from);
    }

    static void setSize(Storage& s, int size) {
        assert(size >= 0);
        s.setCount(size);
    }

    static void compact(Storage& s) {
        if (s.array.capacity > s.array.count) s.alloc(s.array.count);
    }

    static SP& at(Storage const& s, int index) {
        assert(index >= 0 && index < s.array.count);
        return s.array.data[index];
    }
};

} // namespace arrayops
} // namespace zuvo

#endif
