/*
 * Presents the body of a GET response as a stream whose request is sent lazily. Reads and skips
 * all go through doRead, which checks that the stream is open, has finishInit drive the client to
 * the response header, and then takes body data. finishInit keeps the response in m_response,
 * which is mutable so that const queries such as getLength can also advance the fetch without
 * waiting. Closing drops the client and the response but keeps m_uri for getURI and for error
 * reports.
 */
#include "zuvo/net/http/HTTPInStream.h"

#include "zuvo/text/StringFormat.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/text/Values.h"

namespace zuvo {
namespace net {

// ---------------------------------------------------------------- error

CHTTPError::CHTTPError(String const& text, TConstOptArg<IURI> uri, int statusCode)
    : CURIError(text, uri), statusCode(statusCode) {}

CHTTPError::CHTTPError(CHTTPError const& other) : CURIError(other), statusCode(other.statusCode) {}

PT<CException> CHTTPError::cloneException() const {
    return newObj<CHTTPError>(*this);
}

int CHTTPError::getStatusCode() const {
    return statusCode;
}

// ---------------------------------------------------------------- stream

CHTTPInStream::CHTTPInStream(IURI const& uri) : m_length(-1), m_position(0), m_skipBuffer(0, nullptr) {
    m_uri = uri.clone();
    m_client = newObj<CHTTPClient>();
    m_client->initForGet(uri, true);
}

CHTTPInStream::~CHTTPInStream() {}

PCT<IURI> CHTTPInStream::getURI() const {
    return PCT<IURI>(m_uri.get());
}

PT<CHTTPClient> CHTTPInStream::getClient() const {
    return PT<CHTTPClient>(m_client);
}

bool CHTTPInStream::isClosed() const {
    return !m_client;
}

void CHTTPInStream::close() {
    m_response = nullptr;
    m_client = nullptr;
}

// The client doubles as the open flag: close() clears it, and the URI that remains names the
// stream in the error.
void CHTTPInStream::checkOpen() const {
    if (!m_client) throw CStreamClosedError(*m_uri);
}

void CHTTPInStream::throwHTTPError() const {
    int status = m_response->getStatusCode();
    String statusText = m_response->getStatusText();
    P<INetAddress> address = m_client ? m_client->getConnectAddress() : PT<INetAddress>();
    String addressText = address ? address->toString() : String("unknown");
    // The values below must follow the order of the placeholders. With the default text, no known
    // address and the status text "Not Found", a 404 reads "HTTP error 404 (unknown): Not Found".
    CStringFormat format(String("%s %d (%s)"));
    format.doString(IStringLocalizer::getGlobalInstance()->getLocalString(String("zuvo.net.CHTTPError.msg"),
                                                                         String("HTTP error")));
    format.doInt(status, true);
    format.doString(addressText);
    String message = format.toString();
    if (!statusText->isEmpty()) message = String(message->cloneAppend(": "))->cloneAppend(*statusText);
    throw CHTTPError(message, m_uri.get(), status);
}

// False means that the header is not in yet, which happens only without blocking; a blocking call
// returns true or throws. The error check runs on each call, so a failed response throws again
// every time.
bool CHTTPInStream::finishInit(bool blocking) const {
    if (!m_response) {
        if (m_client->performOperation(blocking)) m_response = m_client->getOperation()->getResponse();
    }
    if (!m_response) return false;
    if (m_response->isError()) throwHTTPError();
    return true;
}

int CHTTPInStream::doRead(void* buffer, int count, bool blocking) {
    checkOpen();
    if (!finishInit(blocking)) return 0;
    // A blocking read of the response gives what has come; this one goes on
    // until the count or the end of the body.
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    int total = 0;
    for (;;) {
        // A blocking read of 10 bytes that arrive as 4 and 6 takes two rounds; a non-blocking one
        // returns the 4.
        int got = m_response->readBodyData(bytes + total, count - total, blocking);
        total += got;
        // Counted per piece, so the position is right even if a later piece throws. Skipped bytes
        // count too, as doSkip reads through here.
        m_position += got;
        if (!blocking || got == 0 || total >= count || m_response->isEndOfBody()) return total;
    }
}

int CHTTPInStream::readLax(void* buffer, int count) {
    return doRead(buffer, count, true);
}

int CHTTPInStream::readAvailable(void* buffer, int count) {
    return doRead(buffer, count, false);
}

int CHTTPInStream::read(void* buffer, int count) {
    checkOpen();
    int got = readLax(buffer, count);
    // The bytes before the end are already in the buffer and counted in the position when this
    // throws.
    if (got != count) throw CEndOfStreamError(m_uri.get());
    return got;
}

void CHTTPInStream::initSkipBuffer() {
    m_skipBuffer.ensureAllocated(1024);
    // doSkip takes its chunk size from this size; with 0 it would ask for nothing and its loop
    // would never end.
    m_skipBuffer.setSize(1024);
}

int CHTTPInStream::doSkip(int count, bool blocking) {
    initSkipBuffer();
    int total = 0;
    while (count > 0) {
        // Skipping 2500 bytes reads chunks of 1024, 1024 and 452. A count of zero or less reads
        // nothing.
        int chunk = count < m_skipBuffer.getSize() ? count : m_skipBuffer.getSize();
        int got = doRead(m_skipBuffer.getData(), chunk, blocking);
        total += got;
        count -= got;
        // A short chunk means the end of the body when blocking, or no more data for now when not.
        if (got < chunk) break;
    }
    return total;
}

int CHTTPInStream::skipLax(int count) {
    return doSkip(count, true);
}

int CHTTPInStream::skipAvailable(int count) {
    return doSkip(count, false);
}

int CHTTPInStream::skip(int count) {
    int got = skipLax(count);
    if (count > got) throw CEndOfStreamError(m_uri.get());
    return got;
}

void CHTTPInStream::fetchLength() const {
    // -1 means not known, so a missing or unusable header is looked up again on each call, while a
    // valid length is kept.
    if (m_length != -1) return;
    if (!finishInit(false)) return;
    String value = m_response->getHeaderField(String("Content-Length"));
    if (value->isEmpty()) return;
    long long length = -1;
    try {
        length = CInt64::parse(String(value->cloneTrim(' ')), 10);
    } catch (CException const&) {
        return;
    }
    if (length >= 0) m_length = length;
}

long long CHTTPInStream::getLength() const {
    checkOpen();
    fetchLength();
    return m_length;
}

bool CHTTPInStream::isEndOfStream() const {
    checkOpen();
    // While the header is not in, the end is unknown and the answer is false; a caller must not
    // take that as a promise of more data.
    if (!finishInit(false)) return false;
    return m_response->isEndOfBody();
}

long long CHTTPInStream::getPosition() const {
    checkOpen();
    return m_position;
}

} // namespace net
} // namespace zuvo
