#include "minihtml/ParserTools.h"

#include <cstring>
#include <string>

#include <tinyxml.h>

#include "zuvo/text/CStringUtil.h"

namespace minihtml {
namespace parser_tools {

using namespace zuvo;

String decodeText(char const* bytes, size_t count) {
    if (!bytes) return String();
    unsigned char const* p = reinterpret_cast<unsigned char const*>(bytes);
    unsigned char const* const end = p + count;
    std::wstring out;
    out.reserve(count);
    while (p < end) {
        unsigned int const c = *p;
        if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            ++p;
            continue;
        }
        int extra = 0;
        unsigned int min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        }
        unsigned int code = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        int i = 1;
        for (; i <= extra; ++i) {
            if (p + i >= end || (p[i] & 0xC0) != 0x80) break;
            code = (code << 6) | (p[i] & 0x3F);
        }
        bool const valid =
            extra > 0 && i > extra && code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            out.push_back(static_cast<wchar_t>(code));
            p += extra + 1;
        } else {
            out.push_back(static_cast<wchar_t>(c));
            ++p;
        }
    }
    return toStringObject(out.c_str(), static_cast<int>(out.size()));
}

String decodeText(char const* text) {
    if (!text) return String();
    return decodeText(text, std::strlen(text));
}

bool readLeadingInt(char const* text, long long& value, char const** end) {
    if (!text) return false;
    char const* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') return false;
    long long const limit = 1LL << 62;
    long long result = 0;
    while (*p >= '0' && *p <= '9') {
        int const digit = *p - '0';
        result = result > (limit - digit) / 10 ? limit : result * 10 + digit;
        ++p;
    }
    value = negative ? -result : result;
    if (end) *end = p;
    return true;
}

long long readAtoi(char const* text) {
    long long value = 0;
    return readLeadingInt(text, value) ? value : 0;
}

bool queryInt(TiXmlElement* element, char const* name, long long& value) {
    return readLeadingInt(element->Attribute(name), value);
}

int clampInt(long long value, long long low, long long high) {
    if (value < low) return static_cast<int>(low);
    if (value > high) return static_cast<int>(high);
    return static_cast<int>(value);
}

bool isName(char const* name, char const* wanted) {
    return name && compareStringsNoCase(name, wanted, -1) == 0;
}

} // namespace parser_tools
} // namespace minihtml
