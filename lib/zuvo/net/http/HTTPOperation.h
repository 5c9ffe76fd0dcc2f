// One HTTP exchange: request header, request body from an optional stream,
// request end, response header. The response body is read through the response.
#ifndef ZUVO_NET_HTTP_HTTPOPERATION_H
#define ZUVO_NET_HTTP_HTTPOPERATION_H

#include "zuvo/io/MemoryBlock.h"
#include "zuvo/net/http/HTTPRequest.h"
#include "zuvo/net/http/HTTPResponse.h"

namespace zuvo {
namespace net {

// The user gives the request an out-stream and the response an in-stream
// before the first step. After reset() the exchange can run again; a body from
// a resetable stream is then sent again from where it began.
class ZUVO_API CHTTPOperation : public CObject {
public:
    static const int BodyBufferSize = 2048;

    CHTTPOperation();
    ~CHTTPOperation() override;
    CHTTPOperation(CHTTPOperation const&) = delete;
    CHTTPOperation& operator=(CHTTPOperation const&) = delete;

    PT<CHTTPRequest> getRequest() const;
    PT<CHTTPResponse> getResponse() const;
    PT<IInStream> getRequestBodyStream() const;
    // Sets "Content-Length" from the stream: "0" for none, its length when
    // known, no field for a stream without a length.
    void setRequestBodyStream(IInStream* stream);
    // True once the whole body has been handed to the request.
    bool writeRequestBody(bool blocking);
    // True once the response header has been read.
    bool performOperation(bool blocking);
    // Body bytes still waiting are dropped. Throws CError when a body was begun
    // from a stream that is not resetable.
    void reset();

private:
    P<CHTTPRequest> m_request;
    P<CHTTPResponse> m_response;
    P<IInStream> m_requestBodyStream;
    P<IStreamMarker> m_marker;
    bool m_markerTaken;
    int m_step;
    CMemoryBlock m_bodyBuffer;
    int m_sentPosition;
};

} // namespace net
} // namespace zuvo

#endif
