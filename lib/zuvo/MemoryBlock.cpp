#include "zuvo/MemoryBlock.h"

#include <cstring>
#include <typeinfo>

#include "zuvo/Errors.h"

namespace zuvo {

namespace {

void checkNotNegative(int value, char const* what, IBase const* object) {
    if (value < 0) throw CInvalidArgError(String(what), nil, object, &typeid(CMemoryBlock));
}

} // namespace

CMemoryBlock::CMemoryBlock(int size, void const* data) : m_data(nullptr), m_allocatedBytes(0), m_size(0) {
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
    delete[] m_data;
}

void CMemoryBlock::alloc(int bytes) {
    unsigned char* fresh = bytes > 0 ? new unsigned char[static_cast<size_t>(bytes)] : nullptr;
    if (bytes < 0) bytes = 0;
    if (m_size > bytes) m_size = bytes;
    if (m_size > 0) std::memcpy(fresh, m_data, static_cast<size_t>(m_size));
    delete[] m_data;
    m_data = fresh;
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
    m_data = nullptr;
    m_allocatedBytes = 0;
    m_size = 0;
}

} // namespace zuvo
