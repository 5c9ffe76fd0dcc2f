// The writer of one HTTP/1.1 request: request line, header block and body,
// blocking or in non-blocking steps that resume at any byte.
#ifndef ZUVO_NET_HTTP_HTTPREQUEST_H
#define ZUVO_NET_HTTP_HTTPREQUEST_H

#include <memory>

#include "zuvo/io/Stream.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"

namespace zuvo {
namespace net {

// Adds no header field of its own and never frames the body: the owner sets
// the request target (by the URI), every field and the out-stream. A field
// changed after the header was prepared goes out only after reset() or one of
// the setters that discard the prepared header (method, URI, version, stream).
class ZUVO_API CHTTPRequest : public CObject {
public:
    explicit CHTTPRequest(String const& method = nil, TConstOptArg<IURI> uri = TConstOptArg<IURI>(),
                          TOptArg<IOutStream> outStream = TOptArg<IOutStream>());
    ~CHTTPRequest() override;
    CHTTPRequest(CHTTPRequest const&) = delete;
    CHTTPRequest& operator=(CHTTPRequest const&) = delete;

    void setMethod(String const& method);
    String getMethod() const;
    void setURI(IURI const& uri);
    // The request's own URI object.
    PCT<IURI> getURI() const;
    void setHTTPVersion(String const& version);
    String getHTTPVersion() const;
    void setOutStream(IOutStream* stream);
    PT<IOutStream> getOutStream() const;

    // A null value removes the field; the name keeps the spelling of the
    // latest set.
    void setHeaderField(String const& name, String const& value);
    // Null when absent or not a string.
    String getHeaderField(String const& name) const;
    void setAllHeaderFields(IValueList const& fields);
    PCT<IValueList> getAllHeaderFields() const;

    // Discards the prepared header and the write progress.
    void reset();
    // True once the whole header is out.
    bool writeHeader(bool blocking);
    // The body bytes taken: 0 while the header is incomplete and after
    // writeFinish. Writing without an out-stream throws CError.
    int writeBodyData(void const* data, int size, bool blocking);
    // True once the header is out; marks the request finished.
    bool writeFinish(bool blocking);
    void prepareHeader();

private:
    IOutStream* checkOutStream() const;

    String m_method;
    CURI m_uri;
    P<IOutStream> m_outStream;
    String m_httpVersion;
    CValueList m_headerFields;
    std::unique_ptr<unsigned char[]> m_header;
    int m_headerLength;
    int m_headerBytesWritten;
    int m_writeState;
};

} // namespace net
} // namespace zuvo

#endif
