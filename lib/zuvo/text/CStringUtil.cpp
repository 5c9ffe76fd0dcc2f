#include "zuvo/text/CStringUtil.h"

#include "zuvo/core/Unicode.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace zuvo {

namespace {

// The C library's case functions take only -128..255; other values stay as they are.
inline int cLower(int c) { return c >= -128 && c <= 255 ? tolower(c) : c; }
inline int cUpper(int c) { return c >= -128 && c <= 255 ? toupper(c) : c; }

} // namespace

int stringLength(char const* text) {
    if (!text) return 0;
    size_t const n = strlen(text);
    return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

char* stringToUpper(char* text) {
    if (!text) return text;
    for (char* p = text; *p; ++p) *p = static_cast<char>(cUpper(static_cast<signed char>(*p)));
    return text;
}

int compareStringsNoCase(wchar_t const* a, wchar_t const* b) {
    if (!a) a = L"";
    if (!b) b = L"";
    for (;; ++a, ++b) {
        if (*a == 0) return *b == 0 ? 0 : -1;
        if (*b == 0) return 1;
        int const la = static_cast<int>(charToLower(static_cast<unsigned int>(*a)));
        int const lb = static_cast<int>(charToLower(static_cast<unsigned int>(*b)));
        if (la < lb) return -1;
        if (la > lb) return 1;
    }
}

int compareStrings(wchar_t const* a, wchar_t const* b) {
    if (!a) a = L"";
    if (!b) b = L"";
    for (;; ++a, ++b) {
        if (*a == 0) return *b == 0 ? 0 : -1;
        if (*b == 0) return 1;
        int const la = cLower(static_cast<int>(*a));
        int const lb = cLower(static_cast<int>(*b));
        if (la < lb) return -1;
        if (la > lb) return 1;
    }
}

int compareStringsNoCase(char const* a, char const* b, int limit) {
    if (!a) a = "";
    if (!b) b = "";
    for (int i = 0;; ++i) {
        if (a[i] == 0) return b[i] == 0 ? 0 : -1;
        if (b[i] == 0) return 1;
        signed char const la = static_cast<signed char>(cLower(static_cast<signed char>(a[i])));
        signed char const lb = static_cast<signed char>(cLower(static_cast<signed char>(b[i])));
        if (la < lb) return -1;
        if (la > lb) return 1;
        if (limit > 0 && i >= limit) return 0;
    }
}

} // namespace zuvo
