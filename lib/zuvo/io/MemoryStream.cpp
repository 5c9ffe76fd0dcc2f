#include "zuvo/io/MemoryStream.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

// Holds the stream's mutex for a scope; the stream keeps the mutex alive.
class CStreamLock {
public:
    explicit CStreamLock(IMutex* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    ~CStreamLock() noexcept(false) { m_mutex->unlock(); }
    CStreamLock(CStreamLock const&) = delete;
    CStreamLock& operator=(CStreamLock const&) = delete;

private:
    IMutex* m_mutex;
};

// memcpy, with short copies (the common small writes) done in place.
inline void copyBytes(unsigned char* to, unsigned char const* from, int count) {
    if (count >= 8 && count <= 16) {
        uint64_t head;
        uint64_t tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + count - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + count - 8, &tail, 8);
    } else if (count >= 4 && count < 8) {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + count - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + count - 4, &tail, 4);
    } else {
        std::memcpy(to, from, static_cast<size_t>(count));
    }
}

} // namespace

// ---------------------------------------------------------------- markers

CMemoryIOStream::CMarker::CMarker(long long position) : m_position(position) {}

long long CMemoryIOStream::CMarker::getPosition() const {
    return m_position;
}

void CMemoryIOStream::CMarker::dispose() {}

// ---------------------------------------------------------------- stream

CMemoryIOStream::CMemoryIOStream(TOptArg<IMemoryBlock> block, TConstOptArg<IURI> uri)
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_plainBlock(nullptr), m_position(0),
      m_closed(false) {
    if (block.get()) {
        m_block = block.get();
    } else {
        m_block = newObj<CMemoryBlock>();
    }
    IMemoryBlock* held = m_block.get();
    if (typeid(*held) == typeid(CMemoryBlock)) m_plainBlock = dynamic_cast<CMemoryBlock*>(held);
    if (uri.get()) m_uri = uri.get()->clone();
}

CMemoryIOStream::~CMemoryIOStream() {}

int CMemoryIOStream::blockSize() const {
    return m_plainBlock ? m_plainBlock->m_size : m_block->getSize();
}

unsigned char* CMemoryIOStream::blockData() const {
    return static_cast<unsigned char*>(m_plainBlock ? m_plainBlock->m_data : m_block->getData());
}

void CMemoryIOStream::ensureBlockAllocated(int bytes) {
    if (!m_plainBlock) {
        m_block->ensureAllocated(bytes);
    } else if (m_plainBlock->m_allocatedBytes < bytes && !m_plainBlock->allocInPlace(bytes)) {
        m_plainBlock->CMemoryBlock::alloc(bytes);
    }
}

// Only after ensureBlockAllocated(size).
void CMemoryIOStream::setBlockSize(int size) {
    if (m_plainBlock) {
        m_plainBlock->m_size = size;
    } else {
        m_block->setSize(size);
    }
}

void CMemoryIOStream::checkOpen() const {
    if (m_closed) throw CStreamClosedError();
}

void CMemoryIOStream::checkCount(int count) const {
    if (count < 0) throw CInvalidArgError(String("count"), nil, nullptr, &typeid(CMemoryIOStream));
}

long long CMemoryIOStream::getPosition() const {
    CStreamLock lock(m_mutex.get());
    return m_position;
}

long long CMemoryIOStream::getLength() const {
    CStreamLock lock(m_mutex.get());
    return blockSize();
}

bool CMemoryIOStream::isClosed() const {
    CStreamLock lock(m_mutex.get());
    return m_closed;
}

void CMemoryIOStream::close() {
    CStreamLock lock(m_mutex.get());
    m_closed = true;
}

PCT<IURI> CMemoryIOStream::getURI() const {
    CStreamLock lock(m_mutex.get());
    return PCT<IURI>(m_uri);
}

bool CMemoryIOStream::isEndOfStream() const {
    CStreamLock lock(m_mutex.get());
    // A position beyond a block that another holder shortened is at the end too.
    return m_position >= blockSize();
}

// Copies (or, when skipping, passes over) up to count bytes; under the lock.
int CMemoryIOStream::transfer(void* buffer, int count, bool copy) {
    checkOpen();
    checkCount(count);
    if (copy && !buffer && count > 0) throw CInvalidArgError(String("buffer"), nil, nullptr, &typeid(CMemoryIOStream));
    long long length = blockSize();
    long long left = length - m_position;
    if (left <= 0) return 0;
    if (count > left) count = static_cast<int>(left);
    if (copy && count > 0) std::memcpy(buffer, blockData() + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

int CMemoryIOStream::readLax(void* buffer, int count) {
    CStreamLock lock(m_mutex.get());
    return transfer(buffer, count, true);
}

int CMemoryIOStream::skipLax(int count) {
    CStreamLock lock(m_mutex.get());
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
    CStreamLock lock(m_mutex.get());
    checkOpen();
    checkCount(count);
    if (count == 0) return;
    if (!data) throw CInvalidArgError(String("data"), nil, nullptr, &typeid(CMemoryIOStream));
    long long end = m_position + count;
    if (end > INT_MAX) throw CInvalidArgError(String("count"), nil, nullptr, &typeid(CMemoryIOStream));
    long long length = blockSize();
    ensureBlockAllocated(static_cast<int>(end));
    unsigned char* bytes = blockData();
    // A position beyond a block that another holder shortened leaves a gap: it
    // reads as zeros rather than as whatever the buffer held.
    if (m_position > length) std::memset(bytes + length, 0, static_cast<size_t>(m_position - length));
    copyBytes(bytes + m_position, static_cast<unsigned char const*>(data), count);
    m_position = end;
    if (length < m_position) setBlockSize(static_cast<int>(m_position));
}

int CMemoryIOStream::writeNoBlock(void const* data, int count) {
    write(data, count);
    return count;
}

void CMemoryIOStream::flushWrite() {
    CStreamLock lock(m_mutex.get());
    checkOpen();
}

PT<IStreamMarker> CMemoryIOStream::createMarker() {
    CStreamLock lock(m_mutex.get());
    checkOpen();
    return newObj<CMarker>(m_position);
}

void CMemoryIOStream::resetToMarker(IStreamMarker const& marker) {
    CStreamLock lock(m_mutex.get());
    checkOpen();
    IMarker const* own = cast<IMarker>(static_cast<IBase const*>(&marker));
    seek(own->getPosition());
}

void CMemoryIOStream::seek(long long position) {
    CStreamLock lock(m_mutex.get());
    checkOpen();
    if (position < 0 || position > blockSize()) {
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
