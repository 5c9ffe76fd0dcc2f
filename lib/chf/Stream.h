// The byte streams of the chunk files: positioned reads and writes, and insertion
// and removal of bytes at the position, which moves everything behind it.
//
// The chunk-file classes have their own small root interface and reference
// counting, apart from the framework's object model: a new object starts with the
// count 1, which belongs to its creator. An operation that a stream cannot carry
// out is refused with a bare std::exception.
#ifndef CHF_STREAM_H
#define CHF_STREAM_H

#include <atomic>
#include <cstdint>

#include "zuvo/core/Object.h"

namespace chf {

class ZUVO_API IInterface {
public:
    virtual ~IInterface() {}
};

class ZUVO_API IStream : public virtual IInterface {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual long long getPosition() = 0;
    virtual long long getLength() = 0;
    virtual void seek(long long position) = 0;
    virtual void write(void const* data, int count) = 0;
    virtual void read(void* buffer, int count) = 0;
    // Opens count bytes at the position; what the opened bytes hold is not defined.
    // The position afterwards is not defined either.
    virtual void insertSpace(long long count) = 0;
    // Removes count bytes at the position; the length shrinks by count.
    virtual void removeSpace(long long count) = 0;
};

// Base of the file streams: moves the bytes behind an insertion or removal
// through one copy buffer, made on first need.
class ZUVO_API CBaseStream : public virtual IStream {
public:
    static constexpr int CopyBufferSize = 65536;

    CBaseStream();
    ~CBaseStream() override;
    CBaseStream(CBaseStream const&) = delete;
    CBaseStream& operator=(CBaseStream const&) = delete;

    void addRef() override;
    void release() override;
    void insertSpace(long long count) override;
    void removeSpace(long long count) override;

    // Cuts the stream to the given length.
    virtual void truncateLength(long long length) = 0;
    // Appends bytes of no defined value until the stream is the given length long;
    // nothing when it is that long already.
    virtual void increaseLength(long long length);

    // 0 until the copy buffer exists, then its size.
    int getCopyBufferSize() const { return m_copyBufferSize; }

protected:
    void ensureBufferAllocated();

    std::atomic<int32_t> m_refCount;
    unsigned char* m_copyBuffer;
    int m_copyBufferSize;
};

} // namespace chf

#endif
