/*
 * Runs one HTTP exchange in order: request header, request body, request finish, response header.
 * m_step records how far it has come, so performOperation can be called again after a non-blocking
 * call stopped short. The request and response objects live as long as the operation, and reset
 * prepares them for another run, rewinding a body stream that has been started. The response body
 * is left for the caller to read.
 */
#include "zuvo/net/http/HTTPOperation.h"

#include "zuvo/core/Exception.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/text/Values.h"

namespace zuvo {
namespace net {

CHTTPOperation::CHTTPOperation()
    : m_markerTaken(false), m_step(0), m_bodyBuffer(0, nullptr), m_sentPosition(0) {
    m_request = newObj<CHTTPRequest>();
    m_response = newObj<CHTTPResponse>();
    // Needs m_request to exist, since it writes the "Content-Length" header there.
    setRequestBodyStream(nullptr);
}

CHTTPOperation::~CHTTPOperation() {}

PT<CHTTPRequest> CHTTPOperation::getRequest() const {
    return PT<CHTTPRequest>(m_request);
}

PT<CHTTPResponse> CHTTPOperation::getResponse() const {
    return PT<CHTTPResponse>(m_response);
}

PT<IInStream> CHTTPOperation::getRequestBodyStream() const {
    return PT<IInStream>(m_requestBodyStream);
}

void CHTTPOperation::setRequestBodyStream(IInStream* stream) {
    m_requestBodyStream = stream;
    String length;
    if (!stream) {
        length = String("0");
    } else {
        long long streamLength = stream->getLength();
        length = streamLength == -1 ? String(nil) : CInt64::toString(streamLength);
    }
    m_request->setHeaderField(String("Content-Length"), length);
    // A marker belongs to the stream it was made from, so a new stream needs its own.
    m_markerTaken = false;
}

bool CHTTPOperation::writeRequestBody(bool blocking) {
    if (!m_requestBodyStream) return true;
    // The marker is made before the first byte is read, so that reset can return to the start of
    // the body. The separate flag is needed because m_marker also stays null for a stream that
    // cannot be reset.
    if (!m_markerTaken) {
        m_marker = nullptr;
        if (IResetableInStream* resetable = tryCast<IResetableInStream>(m_requestBodyStream.get(), true)) {
            m_marker = resetable->createMarker();
        }
        m_markerTaken = true;
    }
    if (m_bodyBuffer.getAllocatedBytes() < BodyBufferSize) m_bodyBuffer.alloc(BodyBufferSize);
    for (;;) {
        while (m_sentPosition < m_bodyBuffer.getSize()) {
            int offered = m_bodyBuffer.getSize() - m_sentPosition;
            unsigned char const* data = static_cast<unsigned char const*>(m_bodyBuffer.getData()) + m_sentPosition;
            int taken = m_request->writeBodyData(data, offered, blocking);
            m_sentPosition += taken;
            // The rest stays buffered: if 60 of 100 bytes are taken, the next call offers the 40
            // from offset 60 before reading more.
            if (taken < offered) return false;
        }
        int capacity = m_bodyBuffer.getAllocatedBytes();
        int got = blocking ? m_requestBodyStream->readLax(m_bodyBuffer.getData(), capacity)
                           : m_requestBodyStream->readAvailable(m_bodyBuffer.getData(), capacity);
        if (got < 0) got = 0;
        m_bodyBuffer.setSize(got);
        m_sentPosition = 0;
        // No data is either the end of the body, which completes the step, or a pause in the
        // source, which has the step tried again later.
        if (got == 0) return m_requestBodyStream->isEndOfStream();
    }
}

bool CHTTPOperation::performOperation(bool blocking) {
    while (m_step < 4) {
        bool done = false;
        switch (m_step) {
        case 0:
            done = m_request->writeHeader(blocking);
            break;
        case 1:
            done = writeRequestBody(blocking);
            break;
        case 2:
            done = m_request->writeFinish(blocking);
            break;
        default:
            done = m_response->readHeader(blocking);
            break;
        }
        // m_step stays where it is, so the next call repeats this step and not the ones before it.
        if (!done) break;
        ++m_step;
    }
    return m_step == 4;
}

void CHTTPOperation::reset() {
    m_request->reset();
    m_response->reset();
    m_step = 0;
    m_sentPosition = 0;
    // Bytes left over from the earlier run must not go out ahead of the rewound body.
    if (m_bodyBuffer.getAllocatedBytes() > 0) m_bodyBuffer.setSize(0);
    // Without a marker taken, nothing has been read from the stream here and there is nothing to
    // rewind.
    if (m_requestBodyStream && m_markerTaken) {
        if (!m_marker) {
            throw CError(IStringLocalizer::getGlobalInstance()->getLocalString(
                             String("zuvo.net.CHTTPOperation.cannotReset.requestBodyStreamNotResetable"),
                             String(L"Cannot reset HTTP operation because the request body stream is not "
                                    L"resetable.")),
                         nil);
        }
        cast<IResetableInStream>(m_requestBodyStream.get())->resetToMarker(*m_marker);
    }
}

} // namespace net
} // namespace zuvo
