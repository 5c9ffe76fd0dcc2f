// A byte stream over a file on the local disk.
#ifndef ZUVO_WX_DISKIOSTREAM_H
#define ZUVO_WX_DISKIOSTREAM_H

#include "zuvo/core/Global.h"
#include "zuvo/io/Stream.h"

class wxFFile;

namespace zuvo {
namespace wx {

// One class for all nine stream kinds: the access type given at construction
// decides which interfaces a cast admits (a read-only stream is no out-stream,
// a write-only one no in-stream). The C library's buffering is the only one;
// flushWrite pushes written data out. Each operation that reaches the file
// holds the stream's own re-entrant mutex. A skip may pass the end of the file.
class ZUVO_API CDiskIOStream : public CObject,
                               public virtual ISeekableIOStream,
                               public virtual ISeekableInStream,
                               public virtual ISeekableOutStream,
                               public virtual ISeekableStream {
public:
    enum AccessType { AccessRead = 1, AccessWrite = 2, AccessReadWrite = 3 };

    // A byte position of a disk stream; accepted by any disk stream.
    class ZUVO_API CMarker : public CObject, public virtual IStreamMarker {
    public:
        explicit CMarker(long long position);
        long long getPosition() const { return m_position; }
        void dispose() override;

    private:
        long long m_position;
    };

    // Opens the file of a "file" URI or of one without scheme. The open type
    // matters for writing: read-write takes 1 (keep, the file must exist), 2 or
    // 3 (create or cut) and refuses others with CInvalidArgError; write-only
    // always creates or cuts. Every open failure is CFileNotFoundError for the
    // URI. The share mode and the trailing flag are ignored.
    CDiskIOStream(IURI const& uri, int share, int openType, AccessType access, bool flag = false);
    ~CDiskIOStream() override;
    CDiskIOStream(CDiskIOStream const&) = delete;
    CDiskIOStream& operator=(CDiskIOStream const&) = delete;

    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    int readAvailable(void* buffer, int count) override;
    // Moves by the count without looking at the end.
    int skip(int count) override;
    // Moves forward no further than the end; 0 at or beyond it.
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override;

    void write(void const* data, int count) override;
    int writeNoBlock(void const* data, int count) override;
    void flushWrite() override;

    long long getPosition() const override;
    long long getLength() const override;

    PT<IStreamMarker> createMarker() override;
    // CCastError for a marker of another class.
    void resetToMarker(IStreamMarker const& marker) override;

    // A target before the start is ignored; beyond the end is allowed.
    void seek(long long position) override;
    void seekFromEnd(long long offset) override;
    void seekRelative(long long offset) override;

    bool isClosed() const override;
    // Closes the file; a second call does nothing. Errors are not reported.
    void close() override;
    PCT<IURI> getURI() const override;

    bool getCastInfo(std::type_info const& type, IBase const*& delegate,
                     AggregateInfo const*& aggregate) const override;

private:
    // What the C library was last asked for; switching between reading and
    // writing needs a repositioning in between.
    enum LastOperation { LastNone, LastRead, LastWrite };

    // Throws CStreamClosedError when the file is closed.
    void checkOpen() const;
    // Repositions when the direction of transfer changes.
    void prepareFor(LastOperation operation);
    // origin: SEEK_SET, SEEK_CUR or SEEK_END.
    void seekInternal(long long offset, int origin) const;

    wxFFile* m_file;
    bool m_readable;
    bool m_writable;
    P<IMutex> m_lock;
    P<IURI> m_uri;
    mutable LastOperation m_last;
};

} // namespace wx
} // namespace zuvo

#endif
