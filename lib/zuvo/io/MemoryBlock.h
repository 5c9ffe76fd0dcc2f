// The framework's growable byte buffer.
#ifndef ZUVO_MEMORYBLOCK_H
#define ZUVO_MEMORYBLOCK_H

#include "zuvo/core/Object.h"

namespace zuvo {

class ZUVO_API IMemoryBlock : public virtual IBase {
public:
    // Replaces the buffer by one of exactly bytes bytes (none below 1), keeping the
    // leading bytes that fit.
    virtual void alloc(int bytes) = 0;
    // Makes sure that at least bytes bytes are allocated.
    virtual void ensureAllocated(int bytes) = 0;
    virtual int getAllocatedBytes() const = 0;
    // Sets the number of bytes in use; new bytes are undefined.
    virtual void setSize(int size) = 0;
    virtual int getSize() const = 0;
    // Null while nothing is allocated.
    virtual void* getData() = 0;
    virtual void const* getData() const = 0;
    // Sets the size and copies size bytes from data.
    virtual void init(void const* data, int size) = 0;
};

// Reports exactly the size asked for as allocated. The buffer underneath may
// keep spare room, so that growing by small steps costs amortised constant time;
// bytes beyond the allocated size must not be touched (AddressSanitizer builds
// report it). Memory is never cleared. Negative sizes are refused with
// CInvalidArgError.
class ZUVO_API CMemoryBlock : public CObject, public virtual IMemoryBlock {
public:
    explicit CMemoryBlock(int size = 0, void const* data = nullptr);
    ~CMemoryBlock() override;
    CMemoryBlock(CMemoryBlock const&) = delete;
    CMemoryBlock& operator=(CMemoryBlock const&) = delete;

    void alloc(int bytes) override;
    void ensureAllocated(int bytes) override;
    int getAllocatedBytes() const override;
    void setSize(int size) override;
    int getSize() const override;
    void* getData() override;
    void const* getData() const override;
    void init(void const* data, int size) override;

    // Forgets the buffer without freeing it; whoever took getData() before owns it
    // from then on and frees it with delete[] (as unsigned char[]).
    void detach();

protected:
    // Reads and grows a plain block without the virtual table.
    friend class CMemoryIOStream;

    unsigned char* m_data;
    int m_allocatedBytes;
    int m_size;

private:
    // alloc(bytes) for a size that the buffer underneath holds and mostly uses:
    // only the allocated size changes. False when a new buffer is needed.
    bool allocInPlace(int bytes) {
        if (bytes < 1 || bytes > m_capacity || bytes < m_capacity / 4) return false;
        markAllocated(m_allocatedBytes, bytes);
        m_allocatedBytes = bytes;
        if (m_size > bytes) m_size = bytes;
        return true;
    }
    // Tells AddressSanitizer which bytes of the buffer are in use.
    void markAllocated(int oldBytes, int newBytes) {
#if defined(__SANITIZE_ADDRESS__)
        annotateAllocated(oldBytes, newBytes);
#else
        (void)oldBytes;
        (void)newBytes;
#endif
    }
    void annotateAllocated(int oldBytes, int newBytes);

    int m_capacity;  // bytes of the buffer underneath, at least m_allocatedBytes
};

} // namespace zuvo

#endif
