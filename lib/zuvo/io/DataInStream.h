// Typed values read from a byte input stream: little-endian integers and
// floating-point numbers, one-byte booleans, strings as a 32-bit length and UTF-8.
#ifndef ZUVO_DATAINSTREAM_H
#define ZUVO_DATAINSTREAM_H

#include "zuvo/io/Stream.h"
#include "zuvo/core/String.h"

namespace zuvo {

class ZUVO_API IDataInStream : public virtual IInStream {
public:
    virtual signed char readInt8() = 0;
    virtual short readInt16() = 0;
    virtual int readInt32() = 0;
    virtual long long readInt64() = 0;
    virtual unsigned char readUInt8() = 0;
    virtual unsigned short readUInt16() = 0;
    virtual unsigned int readUInt32() = 0;
    virtual unsigned long long readUInt64() = 0;
    virtual double readDouble() = 0;
    virtual float readFloat() = 0;
    virtual bool readBool() = 0;
    virtual int readInt() = 0;
    virtual unsigned int readUInt() = 0;
    virtual String readString() = 0;
};

class ZUVO_API IResetableDataInStream : public virtual IDataInStream {
public:
    virtual PT<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker const& marker) = 0;
};

class ZUVO_API ISeekableDataInStream : public virtual IResetableDataInStream {
public:
    virtual void seek(long long position) = 0;
    virtual void seekFromEnd(long long offset) = 0;
    virtual void seekRelative(long long offset) = 0;
};

// Adds no buffering and no position of its own: every other operation goes to the
// underlying stream. Casts to the resetable or seekable interfaces that the
// underlying stream lacks fail; calls that arrive anyway throw
// CMethodNotImplementedError.
class ZUVO_API CDataInStream : public CObject,
                               public virtual ISeekableDataInStream,
                               public virtual ISeekableInStream,
                               public virtual ISeekableStream {
public:
    explicit CDataInStream(IInStream* stream);
    ~CDataInStream() override;
    CDataInStream(CDataInStream const&) = delete;
    CDataInStream& operator=(CDataInStream const&) = delete;

    signed char readInt8() override;
    short readInt16() override;
    int readInt32() override;
    long long readInt64() override;
    unsigned char readUInt8() override;
    unsigned short readUInt16() override;
    unsigned int readUInt32() override;
    unsigned long long readUInt64() override;
    double readDouble() override;
    float readFloat() override;
    bool readBool() override;
    int readInt() override;
    unsigned int readUInt() override;
    // A length that cannot be read (2^31 or more, or more than the stream's known
    // remaining bytes) throws CEndOfStreamError before anything is allocated.
    // Over a stream of unknown length the text is read in steps of 64 KiB and
    // the buffer grows with what comes, up to the stream's end error.
    String readString() override;

    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    int readAvailable(void* buffer, int count) override;
    int skip(int count) override;
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override;
    long long getPosition() const override;
    long long getLength() const override;
    PT<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker const& marker) override;
    void seek(long long position) override;
    void seekFromEnd(long long offset) override;
    void seekRelative(long long offset) override;
    bool isClosed() const override;
    void close() override;
    PCT<IURI> getURI() const override;

    bool getCastInfo(std::type_info const& type, IBase const*& delegate,
                     AggregateInfo const*& aggregate) const override;

private:
    unsigned long long readLittleEndian(int bytes);

    P<IInStream> m_stream;
    P<ISeekableInStream> m_seekable;
    P<IResetableInStream> m_resetable;
};

} // namespace zuvo

#endif
