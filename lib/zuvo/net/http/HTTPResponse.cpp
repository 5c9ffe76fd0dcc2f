/*
 * Reads one HTTP response from an in-stream through a single buffer. readHeader collects bytes
 * until the blank line, interpretHeader splits them into status line and fields, and body bytes
 * that came along stay in the buffer. readBodyData hands out those bytes first and then reads the
 * stream directly, calling readChunkHeader between the chunks of a chunked body and readTrailer
 * after the last one. The unread bytes are the last m_unconsumed of the m_filled bytes, a rule
 * that all these methods share. Another response needs reset() first.
 */
#include "zuvo/net/http/HTTPResponse.h"

#include <cstring>
#include <string>

#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/text/Values.h"

namespace zuvo {
namespace net {

namespace {

// MaxHeaderBytes, 65536, is 64 of these steps, so the growing capacity meets the limit exactly.
const int BufferStep = 1024;

String latin1(std::string const& bytes) {
    return toStringObject(bytes.data(), static_cast<int>(bytes.size()));
}

std::string bytesOf(String const& text) {
    if (text->isNull()) return std::string();
    String z = toLatin1Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string trimBlanksAndTabs(std::string const& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlankOrTab(text[begin])) ++begin;
    while (end > begin && isBlankOrTab(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// The array has one byte more than m_capacity, because interpretHeader writes a zero behind the
// filled bytes; growBuffer keeps that extra byte.
CHTTPResponse::CHTTPResponse(TOptArg<IInStream> inStream)
    : m_inStream(inStream.get()), m_state(0), m_buffer(new unsigned char[BufferStep + 1]),
      m_capacity(BufferStep), m_filled(0), m_unconsumed(0), m_endOfBody(false), m_chunked(false),
      m_chunkRemaining(0), m_httpVersion(), m_statusCode(0), m_statusText(), m_headerFields(false),
      m_firstChunk(true), m_searchFrom(0), m_inTrailer(false), m_trailerLineLength(0) {}

CHTTPResponse::~CHTTPResponse() {}

// Leaves the parse state and the buffered bytes as they are; reset() is a separate call.
void CHTTPResponse::setInStream(IInStream* stream) {
    m_inStream = stream;
}

PT<IInStream> CHTTPResponse::getInStream() const {
    return PT<IInStream>(m_inStream);
}

// Keeps the in-stream and the buffer at the size it has grown to.
void CHTTPResponse::reset() {
    m_state = 0;
    m_filled = 0;
    m_unconsumed = 0;
    m_endOfBody = false;
    m_chunked = false;
    m_chunkRemaining = 0;
    m_firstChunk = true;
    m_inTrailer = false;
    m_trailerLineLength = 0;
    m_statusCode = 0;
    m_httpVersion = String();
    m_statusText = String();
    m_headerFields.removeAllValues();
    m_searchFrom = 0;
}

// The result lies between 0 and count, whatever the stream reports, so callers add it to their
// offsets unchecked. 0 stands both for nothing there yet and for the end; callers ask
// isStreamAtEnd to tell them apart.
int CHTTPResponse::readInput(void* buffer, int count, bool blocking) {
    if (!m_inStream) {
        throw CError(IStringLocalizer::getGlobalInstance()->getLocalString(
                         String("zuvo.net.CHTTPResponse.NoInStream"),
                         String(L"The HTTP response has no input stream.")),
                     nil);
    }
    if (count <= 0) return 0;
    int got;
    if (blocking) {
        // One byte with waiting, then what else has come: a server that keeps the
        // connection open after the response must not make this wait for more.
        got = m_inStream->readLax(buffer, 1);
        if (got == 1 && count > 1) {
            int more = m_inStream->readAvailable(static_cast<unsigned char*>(buffer) + 1, count - 1);
            if (more > 0) got += more > count - 1 ? count - 1 : more;
        }
    } else {
        got = m_inStream->readAvailable(buffer, count);
    }
    if (got < 0) return 0;
    return got > count ? count : got;
}

bool CHTTPResponse::isStreamAtEnd() const {
    return m_inStream && m_inStream->isEndOfStream();
}

void CHTTPResponse::growBuffer() {
    int capacity = m_capacity + BufferStep;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity + 1]);
    std::memcpy(buffer.get(), m_buffer.get(), static_cast<size_t>(m_filled));
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

bool CHTTPResponse::readHeader(bool blocking) {
    if (m_state != 0) return true;
    // A full buffer without a complete header grows by one step, 1024 to 2048 and so on; at 65536
    // bytes the response is refused instead.
    if (m_filled == m_capacity) {
        if (m_capacity >= MaxHeaderBytes) throwIllegalResponseError();
        growBuffer();
    }
    m_filled += readInput(m_buffer.get() + m_filled, m_capacity - m_filled, blocking);
    interpretHeader();
    // Asked after the parsing, so a header whose last bytes arrive together with the end of the
    // stream is still accepted.
    if (m_state == 0 && isStreamAtEnd()) throwEndOfStreamError();
    return m_state > 0;
}

void CHTTPResponse::interpretHeader() {
    unsigned char* data = m_buffer.get();
    data[m_filled] = 0;
    int end = -1;
    // After 10 bytes without a match the next search starts at 7, since bytes 7 to 9 may be the
    // first three of the four. This avoids scanning a slowly arriving header from the start each
    // time.
    for (int i = m_searchFrom; i + 3 < m_filled; ++i) {
        if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '\r' && data[i + 3] == '\n') {
            end = i;
            break;
        }
    }
    if (end < 0) {
        // The next search starts where a CR LF CR LF may still be completed.
        m_searchFrom = m_filled > 3 ? m_filled - 3 : 0;
        return;
    }
    int headerLength = end + 4;
    std::string block(reinterpret_cast<char const*>(data), static_cast<size_t>(headerLength));
    size_t lineEnd = block.find("\r\n");
    parseStatusLine(latin1(block.substr(0, lineEnd)));
    parseHeaderFields(latin1(block.substr(lineEnd + 2)));
    std::string coding = trimBlanksAndTabs(bytesOf(m_headerFields.getStringValue(String("transfer-encoding"),
                                                                                 String("identity"))));
    m_chunked = latin1(coding)->equalsNoCase("chunked", 0, -1);
    // With 300 bytes filled and a header of 280, 20 body bytes are left, starting at offset 280,
    // which is m_filled - m_unconsumed.
    m_unconsumed = m_filled - headerLength;
    m_state = 1;
}

// "HTTP/1.1 404 Not Found" splits at the first blank; the number takes 3 digits of the rest, a
// blank must follow, and "Not Found" remains. A line that ends right after the number is accepted
// too.
void CHTTPResponse::parseStatusLine(String const& line) {
    std::string text = bytesOf(line);
    size_t blank = text.find(' ');
    if (blank == std::string::npos) throwIllegalResponseError();
    std::string rest = text.substr(blank + 1);
    int digits = 0;
    int code = CInt::parsePrefixUnsigned(latin1(rest), &digits, 10);
    String statusText;
    if (static_cast<size_t>(digits) < rest.size()) {
        if (rest[static_cast<size_t>(digits)] != ' ') throwIllegalResponseError();
        statusText = latin1(rest.substr(static_cast<size_t>(digits) + 1));
    }
    // Stored after the checks, so a refused line leaves the three members as they were.
    m_httpVersion = latin1(text.substr(0, blank));
    m_statusCode = code;
    m_statusText = statusText;
}

void CHTTPResponse::parseHeaderFields(String const& text) {
    std::string fields = bytesOf(text);
    std::string current;
    bool haveCurrent = false;
    size_t start = 0;
    for (;;) {
        size_t end = fields.find("\r\n", start);
        std::string line = fields.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A line that begins with a blank or tab continues the field before it; without such a
        // field it is dropped.
        if (!line.empty() && isBlankOrTab(line[0])) {
            if (haveCurrent) {
                String name = latin1(current);
                // The line break stays in the stored value, without the indentation: "a" continued
                // by "  b" becomes "a", CR LF, "b".
                std::string value = bytesOf(m_headerFields.getStringValue(name)) + "\r\n" + trimBlanksAndTabs(line);
                m_headerFields.removeValue(name);
                m_headerFields.setStringValue(name, latin1(value));
            }
        } else {
            // Lines without a colon are skipped, among them the empty line that ends the block.
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                current = trimBlanksAndTabs(line.substr(0, colon));
                haveCurrent = true;
                std::string value = trimBlanksAndTabs(line.substr(colon + 1));
                String name = latin1(current);
                String old = m_headerFields.getStringValue(name);
                // Repeated fields are joined in order of arrival: "a" and then "b" give "a,b".
                if (!old->isNull()) value = bytesOf(old) + "," + value;
                // Removed first, so that the name keeps the spelling of its latest line.
                m_headerFields.removeValue(name);
                m_headerFields.setStringValue(name, latin1(value));
            }
        }
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

// Not a pure query: it may read header bytes from the stream and can throw what readHeader throws.
// For a body that is not chunked, the end shows only after a readBodyData call has come up short.
bool CHTTPResponse::isEndOfBody() const {
    CHTTPResponse* self = const_cast<CHTTPResponse*>(this);
    return self->readHeader(false) && m_state == 1 && m_endOfBody;
}

int CHTTPResponse::readBodyData(void* buffer, int count, bool blocking) {
    if (!readHeader(blocking) || m_state != 1) return 0;
    if (count <= 0) return 0;
    // What follows the trailer of a chunked body is not the body's.
    if (m_chunked && m_endOfBody) return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    int stored = 0;
    // A blocking call waits only until it has some bytes to give.
    while (count > 0) {
        int wanted = count;
        // m_chunkRemaining is 0 before the first chunk, so wanted is 0, nothing is copied, and the
        // loop falls through to readChunkHeader. A call that resumes an incomplete chunk header or
        // trailer takes the same way.
        if (m_chunked && count > m_chunkRemaining) wanted = m_chunkRemaining;
        int got;
        bool fromStream = false;
        if (m_unconsumed > 0) {
            got = wanted < m_unconsumed ? wanted : m_unconsumed;
            std::memcpy(out, m_buffer.get() + (m_filled - m_unconsumed), static_cast<size_t>(got));
            m_unconsumed -= got;
        } else {
            fromStream = true;
            got = readInput(out, wanted, blocking && stored == 0);
        }
        count -= got;
        out += got;
        stored += got;
        if (m_chunked) m_chunkRemaining -= got;
        // Running short in the buffer is no sign of the end, as the next round turns to the
        // stream. Running short in the stream ends the call with what is stored.
        if (fromStream && got < wanted) {
            if (isStreamAtEnd()) m_endOfBody = true;
            return stored;
        }
        // Also reached when the caller's buffer has just been filled, so the end of the body can
        // be noticed without another call. Waiting is off once bytes are stored, or they would be
        // held back until the next chunk comes.
        if (m_chunked && m_chunkRemaining == 0 && !readChunkHeader(blocking && stored == 0)) return stored;
    }
    return stored;
}

bool CHTTPResponse::readChunkHeader(bool blocking) {
    if (m_inTrailer) return readTrailer(blocking);
    // A blocking call waits until the whole chunk header has come.
    for (;;) {
        // The longest chunk header is 11 bytes: CR LF after the previous chunk, 7 characters and
        // CR LF. Moving the rest to the front and filling up to 12 makes room for a whole one.
        if (m_unconsumed <= 11) {
            std::memmove(m_buffer.get(), m_buffer.get() + (m_filled - m_unconsumed),
                         static_cast<size_t>(m_unconsumed));
            m_filled = m_unconsumed;
            int got = readInput(m_buffer.get() + m_filled, 12 - m_unconsumed, blocking);
            m_filled += got;
            m_unconsumed += got;
            // Without this, a stream that gives nothing would keep the loop turning.
            if (got == 0) blocking = false;
        }
        // The shortest forms are "0" with CR LF, 3 bytes, and the same behind the CR LF that
        // closes the previous chunk, 5 bytes.
        int minimum = m_firstChunk ? 3 : 5;
        if (m_unconsumed < minimum) {
            if (isStreamAtEnd()) m_endOfBody = true;
            if (blocking && !m_endOfBody) continue;
            return false;
        }
        unsigned char const* p = m_buffer.get() + (m_filled - m_unconsumed);
        int available = m_unconsumed;
        int pos = 0;
        if (!m_firstChunk) {
            if (p[0] != '\r' || p[1] != '\n') throwIllegalResponseError();
            pos = 2;
        }
        // The size line ends at the first CR LF pair and holds at most 7 characters.
        int length = -1;
        for (int k = 0;; ++k) {
            int i = pos + k;
            if (i >= available) break;
            if (p[i] == '\r') {
                if (i + 1 >= available) break;
                if (p[i + 1] == '\n') {
                    length = k;
                    break;
                }
            }
            // At k = 7 a CR LF pair has already left the loop and a CR as the last byte waits for
            // more; anything else makes the line too long.
            if (k >= 7) throwIllegalResponseError();
        }
        if (length < 0) {
            if (isStreamAtEnd()) m_endOfBody = true;
            if (blocking && !m_endOfBody) continue;
            return false;
        }
        // "1A" gives 1 * 16 + 10 = 26. Reading stops at the first character that is no hex digit,
        // and 7 digits reach at most 268435455, which fits an int.
        int size = 0;
        for (int k = 0; k < length; ++k) {
            int digit = hexDigit(p[pos + k]);
            if (digit < 0) break;
            size = size * 16 + digit;
        }
        // Bytes are taken off only now that the line is complete; an earlier return leaves them
        // all, and the next call parses from the same place. For CR LF, "1A", CR LF this is 2 + 2
        // + 2 = 6.
        m_unconsumed -= pos + length + 2;
        m_chunkRemaining = size;
        m_firstChunk = false;
        break;
    }
    if (m_chunkRemaining > 0) return true;
    // The last chunk: its trailer fields end the body.
    m_inTrailer = true;
    m_trailerLineLength = 0;
    return readTrailer(blocking);
}

bool CHTTPResponse::readTrailer(bool blocking) {
    for (;;) {
        // Whole lines are dropped; the empty one ends the trailer and the body.
        unsigned char const* p = m_buffer.get() + (m_filled - m_unconsumed);
        for (int i = 0; i < m_unconsumed; ++i) {
            if (p[i] == '\n') {
                // The line "X: 1" counts 4 and its LF sets the count back to 0; the LF of the
                // blank line then finds 0 and ends the body. CR is not counted, and without
                // trailer fields the first LF ends it.
                if (m_trailerLineLength == 0) {
                    m_unconsumed -= i + 1;
                    m_inTrailer = false;
                    m_endOfBody = true;
                    return false;
                }
                m_trailerLineLength = 0;
            } else if (p[i] != '\r') {
                ++m_trailerLineLength;
            }
        }
        // All held bytes have been scanned, so the buffer is filled again from its start.
        // m_trailerLineLength carries a line across reads and calls.
        m_filled = 0;
        m_unconsumed = 0;
        if (isStreamAtEnd()) {
            m_inTrailer = false;
            m_endOfBody = true;
            return false;
        }
        int got = readInput(m_buffer.get(), m_capacity, blocking);
        m_filled = got;
        m_unconsumed = got;
        // Nothing has come yet; m_inTrailer stays set, so the next readChunkHeader call returns
        // here.
        if (got == 0 && !isStreamAtEnd()) return false;
    }
}

int CHTTPResponse::getStatusCode() const {
    return m_statusCode;
}

String CHTTPResponse::getStatusText() const {
    return m_statusText;
}

String CHTTPResponse::getHTTPVersion() const {
    return m_httpVersion;
}

String CHTTPResponse::getHeaderField(String const& name) const {
    return m_headerFields.getStringValue(name);
}

PCT<IValueList> CHTTPResponse::getHeaderFields() const {
    return PCT<IValueList>(static_cast<IValueList const*>(&m_headerFields));
}

bool CHTTPResponse::inRange(int lower) const {
    // One unsigned comparison covers both bounds: for 400, the code 404 gives 4 and passes, 500
    // gives 100 and fails, and 399 wraps to a huge number and fails.
    return static_cast<unsigned int>(m_statusCode) - static_cast<unsigned int>(lower) <= 99u;
}

bool CHTTPResponse::isInformational() const {
    return inRange(100);
}

bool CHTTPResponse::isSuccess() const {
    return inRange(200);
}

bool CHTTPResponse::isRedirection() const {
    return inRange(300);
}

bool CHTTPResponse::isClientError() const {
    return inRange(400);
}

bool CHTTPResponse::isServerError() const {
    return inRange(500);
}

bool CHTTPResponse::isError() const {
    return inRange(400);
}

void CHTTPResponse::throwEndOfStreamError() const {
    PCT<IURI> uri;
    if (m_inStream) uri = m_inStream->getURI();
    throw CEndOfStreamError(TConstOptArg<IURI>(uri.get()));
}

void CHTTPResponse::throwIllegalResponseError() const {
    throw CParseError(IStringLocalizer::getGlobalInstance()->getLocalString(
        String("zuvo.net.CHTTPResponse.IllegalResponse"),
        String(L"The response received from the HTTP server does not have the expected format.")));
}

} // namespace net
} // namespace zuvo
