// The stream interfaces: one interface per capability (reading, writing, both;
// with markers; with random positioning). A class that offers a combined stream
// lists every interface a caller may ask for as a virtual base of its own.
//
// Contract kept by every implementation:
// - read/skip transfer the whole count or, when the data ends first, consume what
//   is there and throw CEndOfStreamError; the Lax forms return a short count only
//   at the end; the Available forms return what is there without waiting.
// - write transfers everything; writeNoBlock what the sink takes now.
// - After close() the data operations throw CStreamClosedError.
// - A marker is only understood by the stream that made it (CCastError otherwise).
// - Positions, lengths and offsets are 64-bit; byte counts are int and never negative.
#ifndef ZUVO_STREAM_H
#define ZUVO_STREAM_H

#include "zuvo/core/Object.h"
#include "zuvo/core/URI.h"

namespace zuvo {

// A position handed out by a resetable stream.
class ZUVO_API IStreamMarker : public virtual IBase {
public:
    // The owner no longer needs the marker; a second call does nothing.
    virtual void dispose() = 0;
};

class ZUVO_API IStreamBase : public virtual IBase {
public:
    virtual long long getPosition() const = 0;
    // -1 when the stream cannot know its length.
    virtual long long getLength() const = 0;
    virtual bool isClosed() const = 0;
    virtual void close() = 0;
    // The URI the stream was opened with or given, or null.
    virtual PCT<IURI> getURI() const = 0;
};

class ZUVO_API IInStream : public virtual IStreamBase {
public:
    virtual int read(void* buffer, int count) = 0;
    virtual int readLax(void* buffer, int count) = 0;
    virtual int readAvailable(void* buffer, int count) = 0;
    virtual int skip(int count) = 0;
    virtual int skipLax(int count) = 0;
    virtual int skipAvailable(int count) = 0;
    virtual bool isEndOfStream() const = 0;
};

class ZUVO_API IOutStream : public virtual IStreamBase {
public:
    virtual void write(void const* data, int count) = 0;
    virtual int writeNoBlock(void const* data, int count) = 0;
    virtual void flushWrite() = 0;
};

// Not derived from IOutStream: it declares the writing operations again.
class ZUVO_API IIOStream : public virtual IInStream {
public:
    virtual void write(void const* data, int count) = 0;
    virtual int writeNoBlock(void const* data, int count) = 0;
    virtual void flushWrite() = 0;
};

class ZUVO_API IResetableStream : public virtual IStreamBase {
public:
    virtual PT<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker const& marker) = 0;
};

class ZUVO_API ISeekableStream : public virtual IResetableStream {
public:
    virtual void seek(long long position) = 0;
    virtual void seekFromEnd(long long offset) = 0;
    virtual void seekRelative(long long offset) = 0;
};

class ZUVO_API IResetableInStream : public virtual IInStream {
public:
    virtual PT<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker const& marker) = 0;
};

class ZUVO_API IResetableOutStream : public virtual IOutStream {
public:
    virtual PT<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker const& marker) = 0;
};

class ZUVO_API IResetableIOStream : public virtual IIOStream {
public:
    virtual PT<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker const& marker) = 0;
};

class ZUVO_API ISeekableInStream : public virtual IResetableInStream {
public:
    virtual void seek(long long position) = 0;
    virtual void seekFromEnd(long long offset) = 0;
    virtual void seekRelative(long long offset) = 0;
};

class ZUVO_API ISeekableOutStream : public virtual IResetableOutStream {
public:
    virtual void seek(long long position) = 0;
    virtual void seekFromEnd(long long offset) = 0;
    virtual void seekRelative(long long offset) = 0;
};

class ZUVO_API ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void seek(long long position) = 0;
    virtual void seekFromEnd(long long offset) = 0;
    virtual void seekRelative(long long offset) = 0;
};

} // namespace zuvo

#endif
