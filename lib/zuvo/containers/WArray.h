// A typed view of an array of strong references.
#ifndef ZUVO_WARRAY_H
#define ZUVO_WARRAY_H

#include "zuvo/containers/Array.h"

namespace zuvo {

// Reads an IArray whose elements all offer the interface T; an element that
// lacks it throws CCastError when it is read. The view shares the array.
template <class T> class WArray {
public:
    explicit WArray(IArray* array) : m_array(array) {}

    IArray* getArray() const { return m_array.get(); }
    int getSize() const { return m_array ? m_array->getSize() : 0; }
    // The element at index, without a new reference.
    T* operator[](int index) const { return cast<T>((*m_array)[index]); }

private:
    P<IArray> m_array;
};

} // namespace zuvo

#endif
