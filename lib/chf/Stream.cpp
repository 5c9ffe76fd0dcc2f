#include "chf/Stream.h"

#include <algorithm>
#include <exception>

namespace chf {

CBaseStream::CBaseStream() : m_refCount(1), m_copyBuffer(nullptr), m_copyBufferSize(0) {}

CBaseStream::~CBaseStream() {
    delete[] m_copyBuffer;
}

void CBaseStream::addRef() {
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

void CBaseStream::release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CBaseStream::ensureBufferAllocated() {
    if (m_copyBuffer) return;
    // Zeroed, so that bytes appended from it are at least defined.
    m_copyBuffer = new unsigned char[CopyBufferSize]();
    m_copyBufferSize = CopyBufferSize;
}

void CBaseStream::insertSpace(long long count) {
    if (count < 0) throw std::exception();
    if (count == 0) return;
    ensureBufferAllocated();
    long long const position = getPosition();
    long long const length = getLength();

    // Blocks move from the end towards the position, so that no byte is written
    // over before it has been read.
    long long start = std::max(length - m_copyBufferSize, position);
    long long end = length;
    if (length < start + count) increaseLength(start + count);
    while (end > start) {
        int const size = static_cast<int>(end - start);
        seek(start);
        read(m_copyBuffer, size);
        seek(start + count);
        write(m_copyBuffer, size);
        end = start;
        start = std::max(end - m_copyBufferSize, position);
    }
}

void CBaseStream::removeSpace(long long count) {
    if (count < 0) throw std::exception();
    if (count == 0) return;
    long long const position = getPosition();
    long long const length = getLength();
    // Only bytes that exist can be removed.
    if (position < 0 || count > length - position) throw std::exception();
    ensureBufferAllocated();

    for (long long from = position + count; from < length;) {
        int const size = static_cast<int>(std::min<long long>(m_copyBufferSize, length - from));
        seek(from);
        read(m_copyBuffer, size);
        seek(from - count);
        write(m_copyBuffer, size);
        from += size;
    }
    truncateLength(length - count);
}

void CBaseStream::increaseLength(long long length) {
    long long current = getLength();
    if (current >= length) return;
    ensureBufferAllocated();
    long long const position = getPosition();
    seek(current);
    while (current < length) {
        int const size = static_cast<int>(std::min<long long>(m_copyBufferSize, length - current));
        write(m_copyBuffer, size);
        current += size;
    }
    seek(position);
}

} // namespace chf
