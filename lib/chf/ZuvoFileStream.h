// A chunk-file stream over a file that the framework's stream manager opens by
// its native path.
#ifndef CHF_ZUVOFILESTREAM_H
#define CHF_ZUVOFILESTREAM_H

#include "chf/Stream.h"
#include "zuvo/io/StreamManager.h"

namespace chf {

// Opening passes the share mode and open type on to the stream factory that
// serves the file. The stream cannot be shortened, so it refuses to remove
// space, before any byte moves. Writing without write access and seeking
// without a seekable stream throw std::exception; reading without read access
// reads nothing.
class ZUVO_API CZuvoFileStream : public CBaseStream {
public:
    CZuvoFileStream(wchar_t const* path, zuvo::IStreamFactory::InShare share);
    CZuvoFileStream(wchar_t const* path, zuvo::IStreamFactory::OutShare share,
                    zuvo::IStreamFactory::OpenType openType);
    CZuvoFileStream(wchar_t const* path, zuvo::IStreamFactory::IOShare share,
                    zuvo::IStreamFactory::OpenType openType);
    ~CZuvoFileStream() override;

    long long getPosition() override;
    long long getLength() override;
    void seek(long long position) override;
    void write(void const* data, int count) override;
    void read(void* buffer, int count) override;
    // Throws std::exception for any count but 0, leaving the file as it is.
    void removeSpace(long long count) override;
    // Always throws std::exception.
    void truncateLength(long long length) override;
    // Appends zero bytes.
    void increaseLength(long long length) override;

    virtual void throwError(int code);

    // Closes the framework stream, so that its failures show before the file is used.
    void close();

private:
    void attach(zuvo::IStreamBase* stream);

    zuvo::P<zuvo::IStreamBase> m_stream;
    // The interfaces of m_stream, looked up once; each null when it lacks one.
    zuvo::IInStream* m_in;
    zuvo::IOutStream* m_out;
    zuvo::IIOStream* m_io;
    zuvo::ISeekableInStream* m_seekIn;
    zuvo::ISeekableIOStream* m_seekIO;
    zuvo::ISeekableOutStream* m_seekOut;
};

} // namespace chf

#endif
