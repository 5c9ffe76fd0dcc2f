/*
 * Turns system error numbers into exceptions in two ways. throwSysError() looks up the C library's
 * text and decodes it, while CSystemErrorManager puts the number itself, in decimal, into the
 * caller's text. Both check ENOENT first and throw CFileNotFoundError for it, so a missing file
 * can be caught by type.
 */
#include "zuvo/core/SysError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "zuvo/core/Errors.h"
#include "zuvo/text/StringFormat.h"

namespace zuvo {
namespace wx {

namespace {

// The text as UTF-8; bytes that do not form valid UTF-8 make the whole text be
// read as Latin-1.
String decodeMessage(char const* text) {
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(text);
    size_t length = std::strlen(text);
    std::wstring wide;
    wide.reserve(length);
    for (size_t i = 0; i < length;) {
        unsigned int c = bytes[i];
        int extra = 0;
        unsigned int minimum = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            // The smallest code point that needs this length; a longer form than needed, such as
            // C0 80 for 0, is refused below.
            minimum = 0x80;
            c &= 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            minimum = 0x800;
            c &= 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            minimum = 0x10000;
            c &= 0x07;
        } else {
            return toLatin1StringObject(text, static_cast<int>(length));
        }
        // The sequence would run past the end: with length 3, a two-byte lead at index 2 gives 2 +
        // 1 >= 3.
        if (i + static_cast<size_t>(extra) >= length && extra > 0) {
            return toLatin1StringObject(text, static_cast<int>(length));
        }
        for (int k = 1; k <= extra; ++k) {
            unsigned int next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return toLatin1StringObject(text, static_cast<int>(length));
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xC0 | 0x29 =
            // 0xE9.
            c = (c << 6) | (next & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return toLatin1StringObject(text, static_cast<int>(length));
        }
        wide.push_back(static_cast<wchar_t>(c));
        i += static_cast<size_t>(extra) + 1;
    }
    return toStringObject(wide.c_str(), static_cast<int>(wide.size()));
}

// Read as signed, so 4294967295 gives "-1"; the longest result, "-2147483648", fits the buffer.
String signedDecimal(unsigned int number) {
    char text[16];
    int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    return toStringObject(text, length);
}

} // namespace

CSysError::CSysError(String const& text) : CError(text, nil) {}

PT<CException> CSysError::cloneException() const {
    return newObj<CSysError>(*this);
}

void throwSysError(int number) {
    if (number == ENOENT) throw CFileNotFoundError();
    char buffer[256];
    buffer[0] = 0;
    // The GNU form: the result may point into the buffer or to a static text.
    char const* message = strerror_r(number, buffer, sizeof buffer);
    String text;
    if (message && *message) {
        text = decodeMessage(message);
    } else {
        P<CStringFormat> format = newObj<CStringFormat>(String("System error %d"));
        format->doInt(number, true);
        text = format->toString();
    }
    throw CSysError(text);
}

// errno must still be that of the failed call, so nothing that may change it can come in between.
void throwLastSysError() {
    throwSysError(errno);
}

String CSystemErrorManager::getErrorMessage(unsigned int number) {
    return signedDecimal(number);
}

void CSystemErrorManager::throwError(unsigned int number, String const& text, IBase const* object) {
    if (number == ENOENT) {
        IURI const* uri = tryCast<IURI>(object);
        if (uri) throw CFileNotFoundError(*uri);
        throw CFileNotFoundError();
    }
    // Without a text the number alone is the message; otherwise it replaces the placeholder, so
    // "Failed: %ERRORDESC%" with 13 becomes "Failed: 13".
    if (text->isNull()) throw CError(signedDecimal(number), nil);
    throw CError(text.cloneReplace(String("%ERRORDESC%"), signedDecimal(number)), nil);
}

} // namespace wx
} // namespace zuvo
