// Percent-escaping of URI parts.
#include <cwchar>
#include <vector>

#include "zuvo/core/StringCodec.h"
#include "zuvo/core/URI.h"

namespace zuvo {

namespace {

// The characters of a text being rebuilt.
class CCharBuffer {
public:
    void add(unsigned int c) { m_chars.push_back(c); }
    void add(char const* latin1) {
        for (; *latin1; ++latin1) m_chars.push_back(static_cast<unsigned char>(*latin1));
    }
    String toString() const {
        return toUTF32StringObject(m_chars.data(), static_cast<int>(m_chars.size()));
    }

private:
    std::vector<unsigned int> m_chars;
};

int hexDigitValue(unsigned int c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
    return -1;
}

bool inExtraSet(unsigned int c, wchar_t const* extra) {
    return extra && static_cast<int>(c) >= 0 && std::wcschr(extra, static_cast<wchar_t>(c)) != nullptr;
}

} // namespace

// ---------------------------------------------------------------- character classes

bool CURI::isUnreservedChar(unsigned int c) {
    if (c > 127) return true;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
        return true;
    default:
        return false;
    }
}

bool CURI::isReservedChar(unsigned int c) {
    switch (c) {
    case ';': case '/': case '?': case ':': case '@': case '&': case '=': case '+': case '$': case ',':
        return true;
    default:
        return false;
    }
}

bool CURI::isAllowedChar(unsigned int c, wchar_t const* extra) {
    return inExtraSet(c, extra) || isUnreservedChar(c);
}

// ---------------------------------------------------------------- escaping

void CURI::writeEscapeSequence(char* buffer, int value) {
    static char const digits[] = "0123456789abcdef";
    unsigned int byte = static_cast<unsigned int>(value) & 0xFF;
    buffer[0] = '%';
    buffer[1] = digits[byte >> 4];
    buffer[2] = digits[byte & 0xF];
    buffer[3] = 0;
}

String CURI::escapeChar(unsigned int c) {
    unsigned char bytes[4];
    int count = utf8EncodeChar(c, bytes, 4, 0);
    char text[13];
    for (int i = 0; i < count; ++i) writeEscapeSequence(text + 3 * i, bytes[i]);
    text[3 * count] = 0;
    return toLatin1StringObject(text, 3 * count);
}

String CURI::escape(String const& text, wchar_t const* extra) {
    CCharBuffer result;
    bool changed = false;
    IString__Pos pos = IString::PosStart;
    for (int i = 0, n = text->getLength(); i < n; ++i) {
        unsigned int c = text->nextChar(pos);
        if (inExtraSet(c, extra) || isUnreservedChar(c)) {
            result.add(c);
        } else {
            char sequence[4];
            writeEscapeSequence(sequence, static_cast<int>(c));
            result.add(sequence);
            changed = true;
        }
    }
    return changed ? result.toString() : text;
}

String CURI::escapeQueryParam(String const& text) {
    return escape(text, L"");
}

String CURI::escapeUnicodeCharsOnly(String const& text) {
    CCharBuffer result;
    bool changed = false;
    IString__Pos pos = IString::PosStart;
    for (int i = 0, n = text->getLength(); i < n; ++i) {
        unsigned int c = text->nextChar(pos);
        if (c < 128) {
            result.add(c);
            continue;
        }
        unsigned char bytes[4];
        int count = utf8EncodeChar(c, bytes, 4, 0);
        for (int k = 0; k < count; ++k) {
            char sequence[4];
            writeEscapeSequence(sequence, bytes[k]);
            result.add(sequence);
        }
        changed = true;
    }
    return changed ? result.toString() : text;
}

// ---------------------------------------------------------------- unescaping

int CURI::decodeEscapeSequence(String const& text, IString__Pos pos) {
    // nextChar gives 0 at the end, which is neither "%" nor a digit.
    if (text->nextChar(pos) != '%') return -1;
    int high = hexDigitValue(text->nextChar(pos));
    if (high < 0) return -1;
    int low = hexDigitValue(text->nextChar(pos));
    if (low < 0) return -1;
    return high * 16 + low;
}

int CURI::decodeEscapeSequenceWithUTF8Translation(String const& text, IString__Pos pos, int& consumed) {
    int lead = decodeEscapeSequence(text, pos);
    if (lead < 0) {
        consumed = 0;
        return -1;
    }
    consumed = 3;
    if (lead < 128) return lead;
    int length = utf8GetEncodedSequenceLengthFromFirstByte(lead);
    if (length < 2) return lead;
    unsigned char bytes[4] = {static_cast<unsigned char>(lead), 0, 0, 0};
    for (int k = 1; k < length; ++k) {
        // Three characters per escape; at the end nextChar stays put and the
        // decoding below fails.
        for (int skip = 0; skip < 3; ++skip) text->nextChar(pos);
        int b = decodeEscapeSequence(text, pos);
        if (b < 0) return lead;
        bytes[k] = static_cast<unsigned char>(b);
    }
    unsigned int c = 0;
    if (utf8DecodeCharStrict(c, bytes, length, 0) < 0) return lead;
    consumed = 3 * length;
    return static_cast<int>(c);
}

String CURI::unescape(String const& text, int minimum) {
    CCharBuffer result;
    bool changed = false;
    int length = text->getLength();
    IString__Pos pos = IString::PosStart;
    while (pos.charIndex < length) {
        int consumed = 0;
        int c = decodeEscapeSequenceWithUTF8Translation(text, pos, consumed);
        // A decoded NUL would cut the text short where it meets a C string, so
        // "%00" stays as written.
        if (c > 0 && c >= minimum) {
            result.add(static_cast<unsigned int>(c));
            pos = text->posAdd(pos, consumed);
            changed = true;
        } else {
            result.add(text->nextChar(pos));
        }
    }
    return changed ? result.toString() : text;
}

String CURI::unescape(String const& text) {
    return unescape(text, 0);
}

String CURI::unescapeUnicodeCharsOnly(String const& text) {
    return unescape(text, 128);
}

} // namespace zuvo
