// The reader of one HTTP response: status line, header fields and body, with
// the chunked transfer coding decoded; blocking or non-blocking per call.
#ifndef ZUVO_NET_HTTP_HTTPRESPONSE_H
#define ZUVO_NET_HTTP_HTTPRESPONSE_H

#include <memory>

#include "zuvo/io/Stream.h"
#include "zuvo/containers/ValueList.h"

namespace zuvo {
namespace net {

// Never looks at "Content-Length": a body that is not chunked ends with the
// in-stream. The header block may hold at most MaxHeaderBytes bytes.
class ZUVO_API CHTTPResponse : public CObject {
public:
    static const int MaxHeaderBytes = 64 * 1024;

    explicit CHTTPResponse(TOptArg<IInStream> inStream = TOptArg<IInStream>());
    ~CHTTPResponse() override;
    CHTTPResponse(CHTTPResponse const&) = delete;
    CHTTPResponse& operator=(CHTTPResponse const&) = delete;

    void setInStream(IInStream* stream);
    PT<IInStream> getInStream() const;
    // Ready for the next response; the bytes held are dropped.
    void reset();

    // True once the header block has been parsed; at most one read per call,
    // which when blocking waits for at least one byte and takes what has come.
    // Throws CParseError for a malformed or oversized header, CEndOfStreamError
    // when the stream ends before it, and CError without an in-stream.
    bool readHeader(bool blocking);
    bool isEndOfBody() const;
    // The body bytes stored into the buffer. A blocking call waits until it
    // has at least one byte (or the body ends) and gives what has come. The
    // trailer fields of a chunked body are dropped; its blank line ends the body.
    int readBodyData(void* buffer, int count, bool blocking);

    int getStatusCode() const;
    String getStatusText() const;
    String getHTTPVersion() const;
    // Null when the field is absent.
    String getHeaderField(String const& name) const;
    PCT<IValueList> getHeaderFields() const;

    bool isInformational() const;
    bool isSuccess() const;
    bool isRedirection() const;
    bool isClientError() const;
    bool isServerError() const;
    // 400 to 499 only.
    bool isError() const;

private:
    int readInput(void* buffer, int count, bool blocking);
    void growBuffer();
    void interpretHeader();
    void parseStatusLine(String const& line);
    void parseHeaderFields(String const& text);
    // False when the chunk header is not complete yet, and after the last chunk.
    bool readChunkHeader(bool blocking);
    // Drops the trailer fields after the last chunk; the blank line ends the
    // body. Always false: no chunk follows.
    bool readTrailer(bool blocking);
    bool isStreamAtEnd() const;
    [[noreturn]] void throwEndOfStreamError() const;
    [[noreturn]] void throwIllegalResponseError() const;
    bool inRange(int lower) const;

    P<IInStream> m_inStream;
    int m_state;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_capacity;
    int m_filled;
    int m_unconsumed;
    bool m_endOfBody;
    bool m_chunked;
    int m_chunkRemaining;
    String m_httpVersion;
    int m_statusCode;
    String m_statusText;
    CValueList m_headerFields;
    bool m_firstChunk;
    // Where the search for the end of the header goes on.
    int m_searchFrom;
    // After the last chunk, while its trailer is read; the characters of the
    // trailer line read so far.
    bool m_inTrailer;
    int m_trailerLineLength;
};

} // namespace net
} // namespace zuvo

#endif
