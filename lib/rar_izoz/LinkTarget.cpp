#include "rar_izoz/LinkTarget.h"

#include <string>

namespace rar_izoz {

using zuvo::String;

namespace {

void appendEscape(std::string& out, unsigned int byte) {
    static char const hex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(hex[(byte >> 4) & 0x0F]);
    out.push_back(hex[byte & 0x0F]);
}

// The UTF-8 bytes of a code point above U+00FF, each escaped.
void appendEscapedUTF8(std::string& out, unsigned int code) {
    if (code < 0x800) {
        appendEscape(out, 0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        appendEscape(out, 0xE0 | (code >> 12));
        appendEscape(out, 0x80 | ((code >> 6) & 0x3F));
    } else {
        appendEscape(out, 0xF0 | ((code >> 18) & 0x07));
        appendEscape(out, 0x80 | ((code >> 12) & 0x3F));
        appendEscape(out, 0x80 | ((code >> 6) & 0x3F));
    }
    appendEscape(out, 0x80 | (code & 0x3F));
}

} // namespace

bool isAllowedURIChar(int code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
    switch (code) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
        return true;
    default:
        return false;
    }
}

String urlEscape(String const& text) {
    std::string out;
    int const length = text->getLength();
    out.reserve(static_cast<size_t>(length) * 3);
    for (int i = 0; i < length; ++i) {
        unsigned int const code = text->getCharAt(i);
        if (code <= 0x7F && isAllowedURIChar(static_cast<int>(code))) {
            out.push_back(static_cast<char>(code));
        } else if (code <= 0xFF) {
            appendEscape(out, code);
        } else {
            appendEscapedUTF8(out, code);
        }
    }
    return zuvo::toStringObject(out.c_str(), static_cast<int>(out.size()));
}

String makeLinkTargetURL(CConfigManager*, CChannel*, String const&, String const& extra) {
    return extra->isNull() ? String() : extra;
}

} // namespace rar_izoz
