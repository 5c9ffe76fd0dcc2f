// Small utilities on zero-terminated C strings. A null pointer reads as the empty text.
#ifndef ZUVO_CSTRINGUTIL_H
#define ZUVO_CSTRINGUTIL_H

#include "zuvo/core/Object.h"

namespace zuvo {

// Number of bytes before the first zero byte.
ZUVO_API int stringLength(char const* text);

// Upper-cases text in place through the C library's toupper; returns text.
ZUVO_API char* stringToUpper(char* text);

// -1, 0 or 1; characters compared after charToLower. A proper prefix compares smaller.
ZUVO_API int compareStringsNoCase(wchar_t const* a, wchar_t const* b);

// -1, 0 or 1; characters compared after the C library's tolower.
ZUVO_API int compareStrings(wchar_t const* a, wchar_t const* b);

// -1, 0 or 1; bytes compared as signed chars after the C library's tolower.
// A positive limit n stops with 0 once the bytes at positions 0 to n are equal;
// 0 or below means no limit.
ZUVO_API int compareStringsNoCase(char const* a, char const* b, int limit = -1);

} // namespace zuvo

#endif
