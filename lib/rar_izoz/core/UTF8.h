// UTF-8 decoding of the internet services: one character strictly, one with
// skipping of bad bytes, and a whole text.
#ifndef RAR_IZOZ_UTF8_H
#define RAR_IZOZ_UTF8_H

#include "zuvo/core/String.h"

namespace rar_izoz {

// Decodes the character that starts at `index` of the first `count` bytes
// (RFC 3629 forms, overlong forms refused, surrogates accepted). The index of
// the byte after it, or -1; on -1 `codePoint` means nothing.
ZUVO_API int utf8DecodeCharStrict(int& codePoint, unsigned char const* bytes, int count, int index);
// The first character that decodes at or after `index`, bad bytes passed over
// one by one; -1 when the bytes run out.
ZUVO_API int utf8DecodeChar(int& codePoint, unsigned char const* bytes, int count, int index);
// Decodes a text whose characters are the bytes of UTF-8; bad bytes are
// dropped, and a character above U+00FF, which is no byte, counts as a bad
// one. A decoded zero ends the result. Never the null string.
ZUVO_API zuvo::String utf8ToWideChar(zuvo::String const& text);

} // namespace rar_izoz

#endif
