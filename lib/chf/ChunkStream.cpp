#include "chf/ChunkStream.h"

#include <algorithm>
#include <exception>

#include "chf/LittleEndian.h"
#include "zuvo/core/Errors.h"

namespace chf {

CChunkStream::CChunkStream(IChunkHolder* holder, IStream* stream, long long start, long long length)
    : m_holder(holder),
      m_stream(stream),
      m_start(start),
      m_length(length),
      m_position(0),
      m_storedLength(length),
      m_refCount(1),
      m_nextSibling(nullptr),
      m_prevSibling(nullptr),
      m_removed(false) {
    m_stream->addRef();
    if (m_holder) m_holder->addRef();
}

CChunkStream::~CChunkStream() {
    // release() hands both references on before it deletes; this is only a safety net.
    try {
        if (m_holder) m_holder->release();
        if (m_stream) m_stream->release();
    } catch (...) {
    }
}

void CChunkStream::addRef() {
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

void CChunkStream::release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::exception_ptr failure;
    try {
        CChunkStream::flush(false);
    } catch (...) {
        failure = std::current_exception();
    }
    IChunkHolder* holder = m_holder;
    IStream* stream = m_stream;
    m_holder = nullptr;
    m_stream = nullptr;
    if (holder) holder->onChunkStreamDestroy(this);
    delete this;
    try {
        if (holder) holder->release();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    try {
        stream->release();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

long long CChunkStream::getPosition() {
    return m_position;
}

long long CChunkStream::getLength() {
    return m_length;
}

void CChunkStream::checkNotRemoved() const {
    if (m_removed) throw zuvo::CStreamClosedError();
}

void CChunkStream::seek(long long position) {
    checkNotRemoved();
    m_position = position;
}

void CChunkStream::write(void const* data, int count) {
    checkNotRemoved();
    if (count < 0 || m_position < 0) throw std::exception();
    if (m_position + count > m_length) {
        long long const grow = m_position + count - m_length;
        long long const at = m_start + m_length;
        m_stream->seek(at);
        m_stream->insertSpace(grow);
        if (m_holder) m_holder->onSpaceInserted(this, at, grow);
        m_length += grow;
    }
    m_stream->seek(m_start + m_position);
    m_stream->write(data, count);
    m_position += count;
}

void CChunkStream::read(void* buffer, int count) {
    checkNotRemoved();
    if (count < 0 || m_position < 0) throw std::exception();
    m_stream->seek(m_start + m_position);
    m_stream->read(buffer, count);
    m_position += count;
    if (m_position > m_length) m_position = m_length;
}

void CChunkStream::insertSpace(long long count) {
    checkNotRemoved();
    if (count < 0 || m_position < 0) throw std::exception();
    long long const at = m_start + m_position;
    m_stream->seek(at);
    m_stream->insertSpace(count);
    onSpaceInserted(this, at, count);
}

void CChunkStream::removeSpace(long long count) {
    checkNotRemoved();
    // Only bytes of this stream's data can be removed.
    if (count < 0 || m_position < 0 || count > m_length - m_position) throw std::exception();
    long long const at = m_start + m_position;
    m_stream->seek(at);
    m_stream->removeSpace(count);
    onSpaceRemoved(this, at, count);
}

void CChunkStream::adjustForInsertion(long long at, long long count) {
    if (m_start > at) {
        m_start += count;
    } else if (at <= m_start + m_length) {
        m_length += count;
    }
}

void CChunkStream::adjustForRemoval(long long at, long long count) {
    if (m_start > at) {
        if (m_start + m_length <= at + count) {
            m_removed = true;
        } else {
            m_start -= count;
        }
    } else if (at < m_start + m_length) {
        // Only the removed bytes that lay inside the data shorten it; bytes
        // removed behind its end are not this stream's.
        m_length -= std::min(count, m_start + m_length - at);
    }
}

void CChunkStream::onSpaceInserted(CChunkStream* source, long long at, long long count) {
    adjustForInsertion(at, count);
    // A change made through this stream itself travels on to the enclosing chunks.
    if (source == this && m_holder) m_holder->onSpaceInserted(this, at, count);
}

void CChunkStream::onSpaceRemoved(CChunkStream* source, long long at, long long count) {
    adjustForRemoval(at, count);
    if (source == this && m_holder) m_holder->onSpaceRemoved(this, at, count);
}

void CChunkStream::flush(bool) {
    if (m_length == m_storedLength || m_removed) return;
    m_stream->seek(m_start - 8);
    writeInt64(m_stream, m_length);
    m_storedLength = m_length;
}

} // namespace chf
