/*
 * Holds bytes in a heap array under three counts that the methods here keep in order: size in use,
 * allocated size, capacity. Growth runs from init or setSize through ensureAllocated to alloc, the
 * one place that replaces the array, so pointers from getData may dangle after any of these calls.
 */
#include "zuvo/io/MemoryBlock.h"

#include <climits>
#include <cstring>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

void checkNotNegative(int value, char const* what, IBase const* object) {
    if (value < 0) throw CInvalidArgError(String(what), nil, object, &typeid(CMemoryBlock));
}

} // namespace

CMemoryBlock::CMemoryBlock(int size, void const* data)
    : m_data(nullptr), m_allocatedBytes(0), m_size(0), m_capacity(0) {
    checkNotNegative(size, "size", nullptr);
    if (size == 0) return;
    if (data) {
        setSize(size);
        std::memcpy(m_data, data, static_cast<size_t>(size));
    } else {
        ensureAllocated(size);
        m_size = size;
    }
}

CMemoryBlock::~CMemoryBlock() {
    markAllocated(m_allocatedBytes, m_capacity);
    delete[] m_data;
}

void CMemoryBlock::annotateAllocated(int oldBytes, int newBytes) {
#if defined(__SANITIZE_ADDRESS__)
    if (m_data && oldBytes != newBytes) {
        __sanitizer_annotate_contiguous_container(m_data, m_data + m_capacity, m_data + oldBytes, m_data + newBytes);
    }
#else
    (void)oldBytes;
    (void)newBytes;
#endif
}

// The buffer is replaced only when it is too small (then it at least doubles,
// so that a block grown by small steps copies each byte a bounded number of
// times) or when most of it would lie unused.
void CMemoryBlock::alloc(int bytes) {
    if (bytes < 0) bytes = 0;
    if (allocInPlace(bytes)) return;
    // Cut first, so that the copy below never exceeds the new buffer.
    if (m_size > bytes) m_size = bytes;
    int capacity = bytes;
    if (bytes > m_capacity && m_capacity > 0) {
        // With capacity 100, a request for 120 gets 200 bytes and one for 300 gets 300; above
        // INT_MAX / 2 doubling would overflow. Shrinking 200 to 40, below a quarter, gets exactly
        // 40.
        capacity = m_capacity > INT_MAX / 2 ? INT_MAX : 2 * m_capacity;
        if (capacity < bytes) capacity = bytes;
    }
    unsigned char* fresh = capacity > 0 ? new unsigned char[static_cast<size_t>(capacity)] : nullptr;
    if (m_size > 0) std::memcpy(fresh, m_data, static_cast<size_t>(m_size));
    // The whole old array must be unmarked before it goes back to the heap.
    markAllocated(m_allocatedBytes, m_capacity);
    delete[] m_data;
    m_data = fresh;
    m_capacity = capacity;
    // A fresh array is accessible to its full capacity, so marking starts from there and then
    // closes off the spare tail.
    m_allocatedBytes = capacity;
    markAllocated(capacity, bytes);
    m_allocatedBytes = bytes;
}

void CMemoryBlock::ensureAllocated(int bytes) {
    if (m_allocatedBytes < bytes) alloc(bytes);
}

int CMemoryBlock::getAllocatedBytes() const {
    return m_allocatedBytes;
}

void CMemoryBlock::setSize(int size) {
    checkNotNegative(size, "size", this);
    // A smaller size leaves the allocation as it is.
    ensureAllocated(size);
    m_size = size;
}

int CMemoryBlock::getSize() const {
    return m_size;
}

void* CMemoryBlock::getData() {
    return m_data;
}

void const* CMemoryBlock::getData() const {
    return m_data;
}

void CMemoryBlock::init(void const* data, int size) {
    checkNotNegative(size, "size", this);
    if (!data && size > 0) throw CInvalidArgError(String("data"), nil, this, &typeid(CMemoryBlock));
    setSize(size);
    if (size > 0) std::memmove(m_data, data, static_cast<size_t>(size));
}

void CMemoryBlock::detach() {
    // Must come before the pointer is cleared, as marking does nothing on null.
    markAllocated(m_allocatedBytes, m_capacity);
    m_data = nullptr;
    m_capacity = 0;
    m_allocatedBytes = 0;
    m_size = 0;
}

} // namespace zuvo
