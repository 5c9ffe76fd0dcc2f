// The body of a document fetched with an HTTP GET, as an input stream.
#ifndef ZUVO_NET_HTTP_HTTPINSTREAM_H
#define ZUVO_NET_HTTP_HTTPINSTREAM_H

#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/net/http/HTTPClient.h"

namespace zuvo {
namespace net {

// An HTTP response with a status from 400 to 499.
class ZUVO_API CHTTPError : public CURIError {
public:
    CHTTPError(String const& text, TConstOptArg<IURI> uri, int statusCode);
    CHTTPError(CHTTPError const& other);
    PT<CException> cloneException() const override;

    int getStatusCode() const;

    int statusCode;
};

// Sends nothing before the first operation that needs the response; that one
// drives the client, waiting or not as the operation does. The URI stays the
// one given, also after redirects. A response with a status from 400 to 499
// makes every reading operation throw CHTTPError.
class ZUVO_API CHTTPInStream : public CObject, public virtual IInStream {
public:
    // Throws CURITypeNotSupportedError for a scheme other than "http" and
    // "https".
    explicit CHTTPInStream(IURI const& uri);
    ~CHTTPInStream() override;
    CHTTPInStream(CHTTPInStream const&) = delete;
    CHTTPInStream& operator=(CHTTPInStream const&) = delete;

    PCT<IURI> getURI() const override;
    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    int readAvailable(void* buffer, int count) override;
    int skip(int count) override;
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override;
    long long getPosition() const override;
    // From "Content-Length"; -1 while unknown. Never waits.
    long long getLength() const override;
    bool isClosed() const override;
    void close() override;

    // The client that fetches the document; null once closed.
    PT<CHTTPClient> getClient() const;

private:
    bool finishInit(bool blocking) const;
    void fetchLength() const;
    int doRead(void* buffer, int count, bool blocking);
    int doSkip(int count, bool blocking);
    void initSkipBuffer();
    void checkOpen() const;
    [[noreturn]] void throwHTTPError() const;

    P<IURI> m_uri;
    P<CHTTPClient> m_client;
    mutable P<CHTTPResponse> m_response;
    mutable long long m_length;
    long long m_position;
    CMemoryBlock m_skipBuffer;
};

} // namespace net
} // namespace zuvo

#endif
