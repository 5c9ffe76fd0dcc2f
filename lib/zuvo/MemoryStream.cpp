#include "zuvo/MemoryStream.h"

#include <climits>
#include <cstring>

#include "zuvo/Errors.h"

namespace zuvo {

// ---------------------------------------------------------------- markers

CMemoryIOStream::CMarker::CMarker(long long position) : m_position(position) {}

long long CMemoryIOStream::CMarker::getPosition() const {
    return m_position;
}

void CMemoryIOStream::CMarker::dispose() {}

// ---------------------------------------------------------------- stream

CMemoryIOStream::CMemoryIOStream(TOptArg<IMemoryBlock> block, TConstOptArg<IURI> uri)
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_position(0), m_closed(false) {
    if (block.get()) {
        m_block = block.get();
    } else {
        m_block = newObj<CMemoryBlock>();
    }
    if (uri.get()) m_uri = uri.get()->clone();
}

CMemoryIOStream::~CMemoryIOStream() {}

void CMemoryIOStream::checkOpen() const {
    if (m_closed) throw CStreamClosedError();
}

void CMemoryIOStream::checkCount(int count) const {
    if (count < 0) throw CInvalidArgError(String("count"), nil, nullptr, &typeid(CMemoryIOStream));
}

long long CMemoryIOStream::getPosition() const {
    CMutexLock lock(m_mutex);
    return m_position;
}

long long CMemoryIOStream::getLength() const {
    CMutexLock lock(m_mutex);
    return m_block->getSize();
}

bool CMemoryIOStream::isClosed() const {
    CMutexLock lock(m_mutex);
    return m_closed;
}

void CMemoryIOStream::close() {
    CMutexLock lock(m_mutex);
    m_closed = true;
}

PCT<IURI> CMemoryIOStream::getURI() const {
    CMutexLock lock(m_mutex);
    return PCT<IURI>(m_uri);
}

bool CMemoryIOStream::isEndOfStream() const {
    CMutexLock lock(m_mutex);
    // A position beyond a block that another holder shortened is at the end too.
    return m_position >= m_block->getSize();
}

// Copies (or, when skipping, passes over) up to count bytes; under the lock.
int CMemoryIOStream::transfer(void* buffer, int count, bool copy) {
    checkOpen();
    checkCount(count);
    if (copy && !buffer && count > 0) throw CInvalidArgError(String("buffer"), nil, nullptr, &typeid(CMemoryIOStream));
    long long length = m_block->getSize();
    long long left = length - m_position;
    if (left <= 0) return 0;
    if (count > left) count = static_cast<int>(left);
    if (copy && count > 0) {
        std::memcpy(buffer, static_cast<unsigned char const*>(m_block->getData()) + m_position,
                    static_cast<size_t>(count));
    }
    m_position += count;
    return count;
}

int CMemoryIOStream::readLax(void* buffer, int count) {
    CMutexLock lock(m_mutex);
    return transfer(buffer, count, true);
}

int CMemoryIOStream::skipLax(int count) {
    CMutexLock lock(m_mutex);
    return transfer(nullptr, count, false);
}

int CMemoryIOStream::readAvailable(void* buffer, int count) {
    return readLax(buffer, count);
}

int CMemoryIOStream::skipAvailable(int count) {
    return skipLax(count);
}

int CMemoryIOStream::read(void* buffer, int count) {
    if (readLax(buffer, count) < count) throw CEndOfStreamError();
    return count;
}

int CMemoryIOStream::skip(int count) {
    if (skipLax(count) < count) throw CEndOfStreamError();
    return count;
}

void CMemoryIOStream::write(void const* data, int count) {
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count);
    if (count == 0) return;
    if (!data) throw CInvalidArgError(String("data"), nil, nullptr, &typeid(CMemoryIOStream));
    long long end = m_position + count;
    if (end > INT_MAX) throw CInvalidArgError(String("count"), nil, nullptr, &typeid(CMemoryIOStream));
    long long length = m_block->getSize();
    m_block->ensureAllocated(static_cast<int>(end));
    unsigned char* bytes = static_cast<unsigned char*>(m_block->getData());
    // A position beyond a block that another holder shortened leaves a gap: it
    // reads as zeros rather than as whatever the buffer held.
    if (m_position > length) std::memset(bytes + length, 0, static_cast<size_t>(m_position - length));
    std::memcpy(bytes + m_position, data, static_cast<size_t>(count));
    m_position = end;
    if (length < m_position) m_block->setSize(static_cast<int>(m_position));
}

int CMemoryIOStream::writeNoBlock(void const* data, int count) {
    write(data, count);
    return count;
}

void CMemoryIOStream::flushWrite() {
    CMutexLock lock(m_mutex);
    checkOpen();
}

PT<IStreamMarker> CMemoryIOStream::createMarker() {
    CMutexLock lock(m_mutex);
    checkOpen();
    return newObj<CMarker>(m_position);
}

void CMemoryIOStream::resetToMarker(IStreamMarker const& marker) {
    CMutexLock lock(m_mutex);
    checkOpen();
    IMarker const* own = cast<IMarker>(static_cast<IBase const*>(&marker));
    seek(own->getPosition());
}

void CMemoryIOStream::seek(long long position) {
    CMutexLock lock(m_mutex);
    checkOpen();
    if (position < 0 || position > m_block->getSize()) {
        throw CInvalidArgError(nil, nil, nullptr, nullptr);
    }
    m_position = position;
}

namespace {

// base + offset; a sum outside the 64-bit range is an invalid target as well.
long long seekTarget(long long base, long long offset) {
    long long target;
    if (__builtin_add_overflow(base, offset, &target)) throw CInvalidArgError(nil, nil, nullptr, nullptr);
    return target;
}

} // namespace

void CMemoryIOStream::seekFromEnd(long long offset) {
    seek(seekTarget(getLength(), offset));
}

void CMemoryIOStream::seekRelative(long long offset) {
    seek(seekTarget(getPosition(), offset));
}

PT<IMemoryBlock> CMemoryIOStream::getMemoryBlock() {
    return PT<IMemoryBlock>(m_block);
}

PCT<IMemoryBlock> CMemoryIOStream::getMemoryBlock() const {
    return PCT<IMemoryBlock>(m_block);
}

} // namespace zuvo
