/*
 * Turns a method, URI, version and field list into one block of header bytes and pushes it, then
 * the caller's body bytes, into an out-stream. m_writeState carries the progress: 0 nothing
 * prepared, 1 header being sent, 2 header out and body accepted, 3 finished. writeHeader,
 * writeBodyData and writeFinish bring the earlier steps up to date themselves, so a non-blocking
 * caller repeats the same call until it gets on. reset() goes back to 0 and keeps the settings.
 */
#include "zuvo/net/http/HTTPRequest.h"

#include <cstring>
#include <string>

#include "zuvo/core/Enum.h"
#include "zuvo/core/Exception.h"
#include "zuvo/values/StringLocalizer.h"

namespace zuvo {
namespace net {

namespace {

void appendLatin1(std::string& out, String const& text) {
    if (text->isNull()) return;
    String z = toLatin1Z(text);
    out.append(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

// Every line break (CR LF, lone CR, lone LF) becomes CR LF and one blank.
void appendFolded(std::string& out, std::string const& value) {
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\r' || c == '\n') {
            // The LF of a pair is skipped here, so "a", CR LF, "b" gives one fold and not two.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += "\r\n ";
        } else {
            out += c;
        }
    }
}

} // namespace

CHTTPRequest::CHTTPRequest(String const& method, TConstOptArg<IURI> uri, TOptArg<IOutStream> outStream)
    : m_method(method), m_outStream(outStream.get()), m_httpVersion("HTTP/1.1"), m_headerFields(false),
      m_headerLength(0), m_headerBytesWritten(0), m_writeState(0) {
    if (uri.get()) m_uri = *uri.get();
}

CHTTPRequest::~CHTTPRequest() {}

void CHTTPRequest::setMethod(String const& method) {
    m_method = method;
    reset();
}

String CHTTPRequest::getMethod() const {
    return m_method;
}

void CHTTPRequest::setURI(IURI const& uri) {
    m_uri = uri;
    reset();
}

PCT<IURI> CHTTPRequest::getURI() const {
    return PCT<IURI>(static_cast<IURI const*>(&m_uri));
}

void CHTTPRequest::setHTTPVersion(String const& version) {
    m_httpVersion = version;
    reset();
}

String CHTTPRequest::getHTTPVersion() const {
    return m_httpVersion;
}

void CHTTPRequest::setOutStream(IOutStream* stream) {
    m_outStream = stream;
    reset();
}

PT<IOutStream> CHTTPRequest::getOutStream() const {
    return PT<IOutStream>(m_outStream);
}

void CHTTPRequest::setHeaderField(String const& name, String const& value) {
    // Removed first, so that a set with another spelling keeps the new one.
    m_headerFields.removeValue(name);
    if (!value->isNull()) m_headerFields.setStringValue(name, value);
}

String CHTTPRequest::getHeaderField(String const& name) const {
    return m_headerFields.getStringValue(name);
}

void CHTTPRequest::setAllHeaderFields(IValueList const& fields) {
    m_headerFields = fields;
}

PCT<IValueList> CHTTPRequest::getAllHeaderFields() const {
    return PCT<IValueList>(static_cast<IValueList const*>(&m_headerFields));
}

// In the middle of sending, this forgets what the stream has already taken: the next write starts
// again at the request line.
void CHTTPRequest::reset() {
    m_header.reset();
    m_headerLength = 0;
    m_headerBytesWritten = 0;
    m_writeState = 0;
}

void CHTTPRequest::prepareHeader() {
    // A prepared header is left alone, because m_headerBytesWritten counts into exactly these
    // bytes; building them anew between two partial writes could mix two headers.
    if (m_writeState != 0) return;
    std::string text;
    appendLatin1(text, m_method);
    text += ' ';
    appendLatin1(text, m_uri.toString());
    text += ' ';
    appendLatin1(text, m_httpVersion);
    text += "\r\n";
    P<IConstEnum> names = m_headerFields.getValueNameEnum();
    while (names->hasMore()) {
        PC<IBase> entry = names->nextConst();
        String name(tryCast<IString>(entry.get()));
        String value = m_headerFields.getStringValue(name);
        // An entry that is not a string reads as null here and is left out of the block.
        if (value->isNull()) continue;
        appendLatin1(text, name);
        text += ": ";
        std::string raw;
        appendLatin1(raw, value);
        appendFolded(text, raw);
        text += "\r\n";
    }
    text += "\r\n";
    std::unique_ptr<unsigned char[]> header(new unsigned char[text.size()]);
    std::memcpy(header.get(), text.data(), text.size());
    m_header = std::move(header);
    m_headerLength = static_cast<int>(text.size());
    m_headerBytesWritten = 0;
    m_writeState = 1;
}

IOutStream* CHTTPRequest::checkOutStream() const {
    if (!m_outStream) {
        throw CError(IStringLocalizer::getGlobalInstance()->getLocalString(
                         String("zuvo.net.CHTTPRequest.NoOutStream"),
                         String(L"The HTTP request has no output stream.")),
                     nil);
    }
    return m_outStream.get();
}

bool CHTTPRequest::writeHeader(bool blocking) {
    if (m_writeState == 0) prepareHeader();
    if (m_writeState == 1) {
        IOutStream* stream = checkOutStream();
        // Goes on where the last call stopped: with a header of 120 bytes and 50 taken, this
        // offers 70 bytes from offset 50.
        unsigned char const* rest = m_header.get() + m_headerBytesWritten;
        int count = m_headerLength - m_headerBytesWritten;
        if (blocking) {
            stream->write(rest, count);
            m_headerBytesWritten = m_headerLength;
        } else {
            int written = stream->writeNoBlock(rest, count);
            // Zero or a negative result counts as no progress, and the cap at count keeps the
            // position from passing m_headerLength.
            if (written > 0) m_headerBytesWritten += written < count ? written : count;
        }
        if (m_headerBytesWritten >= m_headerLength) m_writeState = 2;
    }
    return m_writeState >= 2;
}

int CHTTPRequest::writeBodyData(void const* data, int size, bool blocking) {
    // The result is not needed: the state tells on the next line whether the header is out. A
    // non-blocking call can therefore finish the header and still take body bytes.
    if (m_writeState < 2) writeHeader(blocking);
    if (m_writeState != 2) return 0;
    if (size <= 0) return 0;
    IOutStream* stream = checkOutStream();
    if (blocking) {
        stream->write(data, size);
        return size;
    }
    int written = stream->writeNoBlock(data, size);
    if (written < 0) return 0;
    // May be less than size; the caller has to offer the remaining bytes again.
    return written < size ? written : size;
}

// Puts no bytes behind the body. It sends what is left of the header, which covers a request
// without a body, and a repeated call in state 3 gives true again.
bool CHTTPRequest::writeFinish(bool blocking) {
    if (m_writeState < 2 && !writeHeader(blocking)) return false;
    if (m_writeState == 2) m_writeState = 3;
    return m_writeState == 3;
}

} // namespace net
} // namespace zuvo
