#include "chf/ChunkFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "chf/LittleEndian.h"
#include "zuvo/core/Errors.h"

namespace chf {

namespace {

// How far a position at `offset` moves back when `count` bytes at `at` go; a
// position inside the removed bytes ends up at their start.
long long shiftBack(long long offset, long long at, long long count) {
    return offset >= at + count ? count : offset - at;
}

// Copies the id into 8 bytes as strncpy would: up to its terminator, zeros behind.
void copyFileID(char* target, char const* fileID) {
    int i = 0;
    for (; fileID && i < 8 && fileID[i]; ++i) target[i] = fileID[i];
    for (; i < 8; ++i) target[i] = 0;
}

} // namespace

// ---------------------------------------------------------------- CChunkIterator

CChunkIterator::CChunkIterator(IChunkHolder* holder, IStream* stream, long long start, long long length)
    : CChunkStream(holder, stream, start, length),
      m_firstChild(nullptr),
      m_chunkID(0),
      m_chunkLength(0),
      m_chunkOffset(0),
      m_hasChunk(false),
      m_inserting(false) {}

// Children hold a reference on their holder, so none is left here.
CChunkIterator::~CChunkIterator() {}

void CChunkIterator::addRef() {
    CChunkStream::addRef();
}

void CChunkIterator::release() {
    CChunkStream::release();
}

void CChunkIterator::reset() {
    seek(0);
    m_chunkID = 0;
    m_chunkLength = 0;
    m_chunkOffset = 0;
    m_hasChunk = false;
}

bool CChunkIterator::nextChunk() {
    seek(m_hasChunk ? m_chunkOffset + ChunkHeaderSize + m_chunkLength : m_chunkOffset);
    long long const offset = m_position;
    m_chunkOffset = offset;
    m_chunkID = 0;
    m_chunkLength = 0;
    m_hasChunk = false;
    // Fewer than 12 bytes left are no chunk: the end, where an appended chunk goes.
    if (offset + ChunkHeaderSize > m_length) return false;

    unsigned char header[ChunkHeaderSize];
    read(header, ChunkHeaderSize);
    uint32_t const id = loadUInt32LE(header);
    long long length = loadInt64LE(header + 4);

    // A stream open on this very chunk knows its length better than the header,
    // which is rewritten only when the stream is flushed.
    long long const dataStart = m_start + offset + ChunkHeaderSize;
    bool open = false;
    for (CChunkStream* child = m_firstChild; child; child = child->getNextSibling()) {
        if (!child->isRemoved() && child->getStartPosition() == dataStart) {
            length = child->getLength();
            open = true;
            break;
        }
    }
    if (!open && (length < 0 || length > m_length - offset - ChunkHeaderSize)) throw zuvo::CFileCorruptedError();

    m_chunkID = id;
    m_chunkLength = length;
    m_hasChunk = true;
    return true;
}

long long CChunkIterator::getChunkPosition() const {
    return m_hasChunk ? m_chunkOffset : 0;
}

void CChunkIterator::seekToChunk(long long offset) {
    seek(offset);
    m_chunkOffset = offset;
    m_chunkID = 0;
    m_chunkLength = 0;
    m_hasChunk = false;
}

CChunkStream* CChunkIterator::openChunkStream() {
    checkNotRemoved();
    CChunkStream* child =
        new CChunkStream(this, m_stream, m_start + m_chunkOffset + ChunkHeaderSize, m_chunkLength);
    addChild(child);
    return child;
}

CChunkIterator* CChunkIterator::openChunkIterator() {
    checkNotRemoved();
    CChunkIterator* child =
        new CChunkIterator(this, m_stream, m_start + m_chunkOffset + ChunkHeaderSize, m_chunkLength);
    addChild(child);
    return child;
}

CChunkIterator* CChunkIterator::insertChunkNoMove(uint32_t id, long long length) {
    if (length < 0) throw std::exception();
    long long const size = length + ChunkHeaderSize;
    m_inserting = true;
    try {
        seek(m_chunkOffset);
        // Moves the chunk offset past the new space, with everything behind it.
        insertSpace(size);
        m_chunkOffset -= size;

        unsigned char header[ChunkHeaderSize];
        storeUInt32LE(header, id);
        storeInt64LE(header + 4, length);
        seek(m_chunkOffset);
        write(header, ChunkHeaderSize);

        m_chunkID = id;
        m_chunkLength = length;
        m_hasChunk = true;
        CChunkIterator* child =
            new CChunkIterator(this, m_stream, m_start + m_chunkOffset + ChunkHeaderSize, length);
        addChild(child);
        m_inserting = false;
        return child;
    } catch (...) {
        m_inserting = false;
        throw;
    }
}

CChunkIterator* CChunkIterator::insertChunk(uint32_t id, long long length) {
    CChunkIterator* child = insertChunkNoMove(id, length);
    try {
        nextChunk();
    } catch (...) {
        try {
            child->release();
        } catch (...) {
        }
        throw;
    }
    return child;
}

void CChunkIterator::removeChunk() {
    if (!m_hasChunk) return;
    seek(m_chunkOffset);
    removeSpace(m_chunkLength + ChunkHeaderSize);
    m_chunkID = 0;
    m_chunkLength = 0;
    m_hasChunk = false;
}

void CChunkIterator::flush(bool children) {
    CChunkStream::flush(false);
    if (!children) return;
    for (CChunkStream* child = m_firstChild; child; child = child->getNextSibling()) child->flush(false);
}

void CChunkIterator::addChild(CChunkStream* child) {
    child->setPrevSibling(nullptr);
    child->setNextSibling(m_firstChild);
    if (m_firstChild) m_firstChild->setPrevSibling(child);
    m_firstChild = child;
}

void CChunkIterator::onChunkStreamDestroy(CChunkStream* child) {
    CChunkStream* prev = child->getPrevSibling();
    CChunkStream* next = child->getNextSibling();
    if (prev) {
        prev->setNextSibling(next);
    } else if (m_firstChild == child) {
        m_firstChild = next;
    }
    if (next) next->setPrevSibling(prev);
    child->setNextSibling(nullptr);
    child->setPrevSibling(nullptr);
}

void CChunkIterator::onSpaceInserted(CChunkStream* source, long long at, long long count) {
    // When the whole data moved, the offsets inside it stay as they are.
    bool const moved = m_start > at;
    adjustForInsertion(at, count);
    if (!moved) {
        long long const header = m_start + m_chunkOffset;
        if (header >= at) {
            m_chunkOffset += count;
        } else if (m_hasChunk && header + ChunkHeaderSize <= at && at <= header + ChunkHeaderSize + m_chunkLength) {
            m_chunkLength += count;
        }
    }
    for (CChunkStream* child = m_firstChild; child; child = child->getNextSibling()) {
        if (child == source) continue;
        // Space opened for a new chunk belongs to it, not to the chunk in front of it.
        if (m_inserting && child->getStartPosition() + child->getLength() == at) continue;
        child->onSpaceInserted(nullptr, at, count);
    }
    if (source && m_holder) m_holder->onSpaceInserted(this, at, count);
}

void CChunkIterator::onSpaceRemoved(CChunkStream* source, long long at, long long count) {
    bool const moved = m_start > at;
    adjustForRemoval(at, count);
    if (!moved) {
        long long const header = m_start + m_chunkOffset;
        if (!m_hasChunk) {
            if (header >= at) m_chunkOffset -= shiftBack(header, at, count);
        } else if (header > at) {
            m_chunkOffset -= shiftBack(header, at, count);
        } else if (header == at) {
            // The current chunk itself went.
            m_chunkID = 0;
            m_chunkLength = 0;
            m_hasChunk = false;
        } else if (header + ChunkHeaderSize <= at && at < header + ChunkHeaderSize + m_chunkLength) {
            m_chunkLength -= std::min(count, header + ChunkHeaderSize + m_chunkLength - at);
        }
    }
    for (CChunkStream* child = m_firstChild; child; child = child->getNextSibling()) {
        if (child != source) child->onSpaceRemoved(nullptr, at, count);
    }
    if (source && m_holder) m_holder->onSpaceRemoved(this, at, count);
}

// ---------------------------------------------------------------- CChunkFile

CChunkFile::CChunkFile(IStream* stream, long long start, long long length, char const* fileID)
    : CChunkIterator(nullptr, stream, start, length) {
    copyFileID(m_fileID, fileID);
    m_fileID[8] = 0;
}

CChunkFile::~CChunkFile() {}

CChunkFile* CChunkFile::openFile(IStream* stream) {
    unsigned char header[16];
    stream->read(header, 8);
    stream->read(header + 8, 8);
    char id[9];
    std::memcpy(id, header, 8);
    id[8] = 0;
    long long const length = loadInt64LE(header + 8);
    long long const start = stream->getPosition();
    if (length < 0 || length > stream->getLength() - start) throw zuvo::CFileCorruptedError();
    return new CChunkFile(stream, start, length, id);
}

CChunkFile* CChunkFile::createFile(IStream* stream, char const* fileID) {
    unsigned char header[16] = {};
    copyFileID(reinterpret_cast<char*>(header), fileID);
    stream->write(header, sizeof header);
    long long const start = stream->getPosition();
    return new CChunkFile(stream, start, 0, fileID);
}

} // namespace chf
