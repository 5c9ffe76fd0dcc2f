// Byte-level rules of UTF-8, UTF-16 and the C library's multibyte encoding of the
// current locale (the code page): encode one character, decode one forwards or
// backwards, measure and re-synchronise.
//
// Text is a buffer (data, length in bytes) and a byte offset into it. Every result
// is a byte offset into the same buffer; -1 means no character. Strict functions
// take only a valid sequence that begins exactly at the offset, lax ones skip what
// begins none. Encoders return the offset after the written bytes, or the offset
// unchanged when nothing was written. Offsets outside the buffer give no character.
#ifndef ZUVO_STRINGCODEC_H
#define ZUVO_STRINGCODEC_H

#include "zuvo/core/Object.h"

namespace zuvo {

// UTF-8
ZUVO_API int utf8GetMaxEncodedCharBytes();
ZUVO_API int utf8GetEncodedCharBytes(unsigned int c);
ZUVO_API int utf8EncodeChar(unsigned int c, unsigned char* data, int length, int offset);
ZUVO_API int utf8DecodeCharStrict(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int utf8DecodeChar(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int utf8GetEncodedSequenceLength(unsigned char const* data, int length, int offset);
ZUVO_API int utf8GetEncodedSequenceLengthFromFirstByte(int firstByte);
ZUVO_API int utf8IndexToOffset(unsigned char const* data, int length, int index);
ZUVO_API int utf8GuessValidCharBeginning(unsigned char const* data, int length, int offset);
ZUVO_API int utf8FindPrevChar(unsigned char const* data, int length, int offset);
ZUVO_API int utf8DecodePrevCharStrict(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int utf8DecodePrevChar(unsigned int& c, unsigned char const* data, int length, int offset);

// UTF-16 in the host's byte order, without byte-order mark.
ZUVO_API int utf16GetMaxEncodedCharBytes();
ZUVO_API int utf16GetEncodedCharBytes(unsigned int c);
ZUVO_API int utf16EncodeChar(unsigned int c, unsigned char* data, int length, int offset);
ZUVO_API int utf16DecodeCharStrict(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int utf16DecodeChar(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int utf16GetEncodedSequenceLength(unsigned char const* data, int length, int offset);
ZUVO_API int utf16IndexToOffset(unsigned char const* data, int length, int index);
ZUVO_API int utf16GuessValidCharBeginning(unsigned char const* data, int length, int offset);
ZUVO_API int utf16FindPrevChar(unsigned char const* data, int length, int offset);
ZUVO_API int utf16DecodePrevCharStrict(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int utf16DecodePrevChar(unsigned int& c, unsigned char const* data, int length, int offset);

// The code page: forward operations only. Each conversion uses a state of its own,
// so threads converting at the same time do not share anything but the locale.
ZUVO_API int cpGetMaxEncodedCharBytes();
ZUVO_API int cpGetEncodedCharBytes(unsigned int c);
ZUVO_API int cpEncodeChar(unsigned int c, unsigned char* data, int length, int offset);
ZUVO_API int cpDecodeCharStrict(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int cpDecodeChar(unsigned int& c, unsigned char const* data, int length, int offset);
ZUVO_API int cpGetEncodedSequenceLength(unsigned char const* data, int length, int offset);
ZUVO_API int cpIndexToOffset(unsigned char const* data, int length, int index);
ZUVO_API int cpGuessValidCharBeginning(unsigned char const* data, int length, int offset);

} // namespace zuvo

#endif
