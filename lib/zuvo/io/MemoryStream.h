// A readable, writable, seekable stream over a memory block.
#ifndef ZUVO_MEMORYSTREAM_H
#define ZUVO_MEMORYSTREAM_H

#include "zuvo/core/Global.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/Stream.h"

namespace zuvo {

// The data are the block's first getSize() bytes, read afresh in every operation,
// so changes that another holder of the block makes are seen. At most 2^31 - 1
// bytes. Operations are serialised on the stream's own mutex.
class ZUVO_API CMemoryIOStream : public CObject,
                                 public virtual ISeekableIOStream,
                                 public virtual ISeekableInStream,
                                 public virtual ISeekableOutStream,
                                 public virtual ISeekableStream {
public:
    // A marker of a memory stream: a plain position, accepted by any memory stream.
    class ZUVO_API IMarker : public virtual IStreamMarker {
    public:
        virtual long long getPosition() const = 0;
    };

    class ZUVO_API CMarker : public CObject, public virtual IMarker {
    public:
        explicit CMarker(long long position);
        long long getPosition() const override;
        void dispose() override;

    private:
        long long m_position;
    };

    // Without a block the stream makes an empty one; the URI is copied.
    explicit CMemoryIOStream(TOptArg<IMemoryBlock> block = TOptArg<IMemoryBlock>(),
                             TConstOptArg<IURI> uri = TConstOptArg<IURI>());
    ~CMemoryIOStream() override;
    CMemoryIOStream(CMemoryIOStream const&) = delete;
    CMemoryIOStream& operator=(CMemoryIOStream const&) = delete;

    long long getPosition() const override;
    long long getLength() const override;
    bool isClosed() const override;
    void close() override;
    PCT<IURI> getURI() const override;

    void write(void const* data, int count) override;
    int writeNoBlock(void const* data, int count) override;
    void flushWrite() override;

    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    int readAvailable(void* buffer, int count) override;
    int skip(int count) override;
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override;

    PT<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker const& marker) override;

    void seek(long long position) override;
    void seekFromEnd(long long offset) override;
    void seekRelative(long long offset) override;

    // The stream's block; takes no lock.
    PT<IMemoryBlock> getMemoryBlock();
    PCT<IMemoryBlock> getMemoryBlock() const;

private:
    void checkOpen() const;
    void checkCount(int count) const;
    int transfer(void* buffer, int count, bool copy);
    // The block's size, data, ensureAllocated and setSize; direct on a plain block.
    int blockSize() const;
    unsigned char* blockData() const;
    void ensureBlockAllocated(int bytes);
    void setBlockSize(int size);

    P<IMutex> m_mutex;
    P<IMemoryBlock> m_block;
    // The block when it is exactly a CMemoryBlock (whose growth no subclass
    // changes), else null.
    CMemoryBlock* m_plainBlock;
    PC<IURI> m_uri;
    long long m_position;
    bool m_closed;
};

} // namespace zuvo

#endif
