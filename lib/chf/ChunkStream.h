// A stream confined to the data of one chunk of a chunk file. It grows its chunk
// when written past the end, and writes the chunk's new length into the chunk
// header when it is flushed or destroyed.
#ifndef CHF_CHUNKSTREAM_H
#define CHF_CHUNKSTREAM_H

#include "chf/Stream.h"

namespace chf {

class CChunkStream;

// Told that bytes were inserted into or removed from the file stream at the
// absolute position `at`. `source` is the stream where the change started, or
// null when the notice is passed down to children.
class ZUVO_API IChunkSpaceListener : public virtual IInterface {
public:
    virtual void onSpaceInserted(CChunkStream* source, long long at, long long count) = 0;
    virtual void onSpaceRemoved(CChunkStream* source, long long at, long long count) = 0;
};

// What a chunk stream knows of the iterator that opened it.
class ZUVO_API IChunkHolder : public virtual IChunkSpaceListener {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual void onChunkStreamDestroy(CChunkStream* child) = 0;
};

class ZUVO_API CChunkStream : public virtual IStream, public virtual IChunkSpaceListener {
public:
    // A stream over [start, start + length) of `stream`; the chunk header's
    // length field is the 8 bytes before start. Takes a reference on the stream
    // and, when there is one, on the holder.
    CChunkStream(IChunkHolder* holder, IStream* stream, long long start, long long length);
    CChunkStream(CChunkStream const&) = delete;
    CChunkStream& operator=(CChunkStream const&) = delete;

    void addRef() override;
    // The last release writes a changed length into the chunk header, takes the
    // stream out of its holder's list and drops its references. A failure to
    // write the header reaches the caller after the stream is gone.
    void release() override;
    long long getPosition() override;
    long long getLength() override;
    // Once the chunk has been removed from the file, seek, write, read,
    // insertSpace and removeSpace throw zuvo::CStreamClosedError and change
    // nothing. Any position is allowed, beyond the length too.
    void seek(long long position) override;
    // Grows the chunk (and tells the holder) when the bytes reach past its end.
    void write(void const* data, int count) override;
    // Not limited to the chunk: bytes behind it come from the file. The position
    // stops at the length.
    void read(void* buffer, int count) override;
    // Change the file at the position and adjust this stream through its own
    // listener operations, which tell the holder in turn.
    void insertSpace(long long count) override;
    void removeSpace(long long count) override;
    void onSpaceInserted(CChunkStream* source, long long at, long long count) override;
    void onSpaceRemoved(CChunkStream* source, long long at, long long count) override;

    // Writes the length into the chunk header when it changed and the data still
    // exists. The flag is for iterators.
    void flush(bool children = false);
    long long getStartPosition() const { return m_start; }
    bool isRemoved() const { return m_removed; }

    void setNextSibling(CChunkStream* next) { m_nextSibling = next; }
    CChunkStream* getNextSibling() const { return m_nextSibling; }
    void setPrevSibling(CChunkStream* prev) { m_prevSibling = prev; }
    CChunkStream* getPrevSibling() const { return m_prevSibling; }

protected:
    // Objects end through release().
    ~CChunkStream() override;

    // Throws zuvo::CStreamClosedError once the data has been removed.
    void checkNotRemoved() const;
    // What a change of the file means for this stream's own start and length.
    void adjustForInsertion(long long at, long long count);
    void adjustForRemoval(long long at, long long count);

    IChunkHolder* m_holder;
    IStream* m_stream;
    long long m_start;
    long long m_length;
    long long m_position;
    long long m_storedLength;
    std::atomic<int32_t> m_refCount;
    CChunkStream* m_nextSibling;
    CChunkStream* m_prevSibling;
    bool m_removed;
};

} // namespace chf

#endif
