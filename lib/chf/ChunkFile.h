// The chunk file: a container of typed, length-prefixed chunks that may nest.
//
// File: an 8-byte file id, the root data length (signed 64-bit) and the root
// data. Chunk: a 4-byte id (its characters in reading order, the first one the
// lowest byte), the data length n (signed 64-bit) and n bytes of data, which are
// either opaque or a sequence of chunks. All integers are little-endian.
//
// An iterator walks the chunks of one stretch of data and opens streams and
// iterators on them. Inserting or growing a chunk moves every following byte of
// the file; the iterator keeps the lengths of the enclosing chunks and the
// positions of all other open chunks right, and the lengths reach the file when
// a chunk is flushed or released.
#ifndef CHF_CHUNKFILE_H
#define CHF_CHUNKFILE_H

#include <cstdint>

#include "chf/ChunkStream.h"

namespace chf {

// The id of a four-character code such as "data" (0x61746164).
constexpr uint32_t makeChunkID(char const (&code)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

class ZUVO_API CChunkIterator : public CChunkStream, public virtual IChunkHolder {
public:
    static constexpr int ChunkHeaderSize = 12;

    // An iterator over [start, start + length) of `stream`, before its first chunk.
    CChunkIterator(IChunkHolder* holder, IStream* stream, long long start, long long length);

    void addRef() override;
    void release() override;

    // Back to before the first chunk.
    void reset();
    // Steps to the next chunk; false at the end, where fewer than 12 bytes are
    // left. A chunk whose length reaches past this iterator's data throws
    // zuvo::CFileCorruptedError.
    bool nextChunk();
    uint32_t getChunkID() const { return m_chunkID; }
    long long getChunkLength() const { return m_chunkLength; }
    // Offset of the current chunk's header in this iterator's data; 0 without one.
    long long getChunkPosition() const;
    bool hasChunk() const { return m_hasChunk; }
    // The next nextChunk reads the chunk whose header is at `offset`.
    void seekToChunk(long long offset);

    // A new stream or iterator over the current chunk's data; the caller releases it.
    CChunkStream* openChunkStream();
    CChunkIterator* openChunkIterator();
    // Inserts a chunk before the current position and steps past it; returns an
    // iterator over its data, which the caller releases.
    CChunkIterator* insertChunk(uint32_t id, long long length);
    // The same, staying on the new chunk.
    CChunkIterator* insertChunkNoMove(uint32_t id, long long length);
    // Removes the current chunk; the iterator is then before the chunk that
    // followed. Nothing without a current chunk.
    void removeChunk();
    // Writes changed lengths: this iterator's and, with `children`, those of its
    // open children.
    void flush(bool children);
    void addChild(CChunkStream* child);

    void onSpaceInserted(CChunkStream* source, long long at, long long count) override;
    void onSpaceRemoved(CChunkStream* source, long long at, long long count) override;
    void onChunkStreamDestroy(CChunkStream* child) override;

protected:
    ~CChunkIterator() override;

private:
    CChunkStream* m_firstChild;
    uint32_t m_chunkID;
    long long m_chunkLength;
    long long m_chunkOffset;
    bool m_hasChunk;
    bool m_inserting;
};

// The iterator over the root data of a whole file.
class ZUVO_API CChunkFile : public CChunkIterator {
public:
    // Reads the header at the stream's position. The file id is not checked; a
    // root length that reaches past the end of the stream throws
    // zuvo::CFileCorruptedError.
    static CChunkFile* openFile(IStream* stream);
    // Writes a header for empty root data at the stream's position.
    static CChunkFile* createFile(IStream* stream, char const* fileID);

    // Up to eight characters of the id are kept.
    CChunkFile(IStream* stream, long long start, long long length, char const* fileID);

    char const* getFileID() const { return m_fileID; }

protected:
    ~CChunkFile() override;

private:
    char m_fileID[9];
};

} // namespace chf

#endif
