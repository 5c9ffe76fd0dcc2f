/*
 * Encodes, decodes, measures and steps through single characters in caller-owned byte buffers. The
 * UTF-8 and UTF-16 forward decoders, the index lookups and the lax backward steps hand over to the
 * inline codec functions, while encoding and the strict backward steps are worked out here. Code
 * page decoding goes through cpStep and code page encoding through cpConvert, which wrap the C
 * library's conversions. No function keeps state between calls, so a caller walks a text by
 * passing each returned offset into the next call, after testing it for -1.
 */
#include "zuvo/core/StringCodec.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "zuvo/core/StringCodecInline.h"

namespace zuvo {

using codec::isHighSurrogate;
using codec::isLowSurrogate;
using codec::readUnit16;
using codec::writeUnit16;

// ================================================================ UTF-8

int utf8GetMaxEncodedCharBytes() { return 4; }

// Values from 0xD800 to 0xDFFF count as three bytes like their neighbours, whereas the UTF-16
// counterpart gives 0 for them. 0 means c is above 0x10FFFF.
int utf8GetEncodedCharBytes(unsigned int c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    if (c < 0x110000) return 4;
    return 0;
}

// Room is checked before the first write of each branch, so a character is stored whole or not at
// all. For 0x20AC the three-byte branch writes E2 82 AC: the top 4 bits, then two groups of 6.
int utf8EncodeChar(unsigned int c, unsigned char* data, int length, int offset) {
    if (offset < 0 || offset > length) return offset;
    int room = length - offset;
    unsigned char* p = data + offset;
    if (c < 0x80) {
        if (room < 1) return offset;
        p[0] = static_cast<unsigned char>(c);
        return offset + 1;
    }
    if (c < 0x800) {
        if (room < 2) return offset;
        p[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        p[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return offset + 2;
    }
    if (c < 0x10000) {
        if (room < 3) return offset;
        p[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        p[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return offset + 3;
    }
    if (c < 0x110000) {
        if (room < 4) return offset;
        p[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        p[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        p[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return offset + 4;
    }
    return offset;
}

// c is assigned only on success, so it keeps its old value when the result is -1.
int utf8DecodeCharStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    return codec::utf8DecodeStrict(c, data, length, offset);
}

// The result does not tell how much was skipped: bytes FF 41 read from offset 0 give 0x41 and
// offset 2. utf8GuessValidCharBeginning finds where the character starts.
int utf8DecodeChar(unsigned int& c, unsigned char const* data, int length, int offset) {
    return codec::utf8DecodeLax(c, data, length, offset);
}

int utf8GetEncodedSequenceLength(unsigned char const* data, int length, int offset) {
    unsigned int c;
    int end = utf8DecodeCharStrict(c, data, length, offset);
    return end == -1 ? -1 : end - offset;
}

// Classifies the lead byte alone, so a length here does not promise that strict decoding succeeds:
// C0 gives 2, yet no valid sequence starts with it. The mask lets a negative signed char through,
// as -61 becomes 0xC3 and gives 2.
int utf8GetEncodedSequenceLengthFromFirstByte(int firstByte) {
    unsigned int b = static_cast<unsigned int>(firstByte) & 0xFF;
    if (b < 0x80) return 1;
    if (b < 0xC0) return -1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    return -1;
}

// With bytes 41 C3 A9 42, index 2 gives 3, index 4 gives -1, and an index below 1 gives 0.
int utf8IndexToOffset(unsigned char const* data, int length, int index) {
    return codec::utf8IndexToOffset(data, length, index);
}

int utf8GuessValidCharBeginning(unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    unsigned int c;
    for (int p = offset; p < length; ++p) {
        if (utf8DecodeCharStrict(c, data, length, p) != -1) return p;
    }
    return -1;
}

int utf8DecodePrevCharStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset > length) return -1;
    int p = offset - 1;
    if (p < 0) return -1;
    unsigned int b = data[p];
    if (b < 0x80) {
        c = b;
        return p;
    }
    int candidate = p;
    if (b < 0xC0) {
        for (;;) {
            --candidate;
            if (candidate < 0) return -1;
            b = data[candidate];
            if (b < 0x80) {
                c = b;
                return candidate;
            }
            if (b >= 0xC0) break;
        }
    }
    // Passing offset as the length keeps the sequence from borrowing bytes after it, and the
    // comparison demands that it ends exactly there. For C3 A9 A9 and offset 3 the decode ends at
    // 2, so the result is -1 although c has already been overwritten.
    int end = utf8DecodeCharStrict(c, data, offset, candidate);
    return end == offset ? candidate : -1;
}

// Unlike the strict version it passes over stray trailing bytes: C3 A9 A9 with offset 3 gives 0.
int utf8DecodePrevChar(unsigned int& c, unsigned char const* data, int length, int offset) {
    return codec::utf8DecodePrevLax(c, data, length, offset);
}

int utf8FindPrevChar(unsigned char const* data, int length, int offset) {
    unsigned int c;
    return utf8DecodePrevChar(c, data, length, offset);
}

// ================================================================ UTF-16

int utf16GetMaxEncodedCharBytes() { return 4; }

int utf16GetEncodedCharBytes(unsigned int c) {
    if (c < 0x10000) return (c >= 0xD800 && c <= 0xDFFF) ? 0 : 2;
    if (c < 0x110000) return 4;
    return 0;
}

int utf16EncodeChar(unsigned int c, unsigned char* data, int length, int offset) {
    if (offset < 0 || offset > length) return offset;
    int room = length - offset;
    int bytes = utf16GetEncodedCharBytes(c);
    if (bytes == 0 || room < bytes) return offset;
    if (bytes == 2) {
        writeUnit16(data, offset, c);
    } else {
        // Subtracting 0x10000 leaves 20 bits, split into two tens. The low half can use c directly
        // because 0x10000 has its low ten bits clear: 0x1F600 becomes D83D DE00.
        writeUnit16(data, offset, 0xD800 | ((c - 0x10000) >> 10));
        writeUnit16(data, offset + 2, 0xDC00 | (c & 0x3FF));
    }
    return offset + bytes;
}

int utf16DecodeCharStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    return codec::utf16DecodeStrict(c, data, length, offset);
}

int utf16DecodeChar(unsigned int& c, unsigned char const* data, int length, int offset) {
    return codec::utf16DecodeLax(c, data, length, offset);
}

int utf16GetEncodedSequenceLength(unsigned char const* data, int length, int offset) {
    unsigned int c;
    int end = utf16DecodeCharStrict(c, data, length, offset);
    return end == -1 ? -1 : end - offset;
}

int utf16IndexToOffset(unsigned char const* data, int length, int index) {
    return codec::utf16IndexToOffset(data, length, index);
}

int utf16GuessValidCharBeginning(unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    unsigned int c;
    // Steps of two keep the parity of the starting offset, and an odd last byte is never read.
    for (int p = offset; length - p >= 2; p += 2) {
        if (utf16DecodeCharStrict(c, data, length, p) != -1) return p;
    }
    return -1;
}

// Looks only at the kind of each unit and decodes nothing. For units 0041 D83D DE00 and offset 6,
// the low surrogate at 4 is passed and 2 is returned. Low surrogates all the way to the start give
// -1.
int utf16FindPrevChar(unsigned char const* data, int length, int offset) {
    if (offset < 2 || offset > length) return -1;
    int p = offset - 2;
    if (!isLowSurrogate(readUnit16(data, p))) return p;
    while (p >= 0 && isLowSurrogate(readUnit16(data, p))) p -= 2;
    return p < 0 ? -1 : p;
}

int utf16DecodePrevCharStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset < 2 || offset > length) return -1;
    unsigned int v = readUnit16(data, offset - 2);
    if (!isLowSurrogate(v)) {
        c = v;
        return offset - 2;
    }
    // A low surrogate needs a partner before it, and this test keeps the read at offset - 4 inside
    // the buffer.
    if (offset < 4) return -1;
    unsigned int u = readUnit16(data, offset - 4);
    if (!isHighSurrogate(u)) return -1;
    c = ((u & 0x3FF) << 10) + (v & 0x3FF) + 0x10000;
    return offset - 4;
}

// A pair may straddle the offset here: D83D DE00 with offset 2 gives 0 and the whole character,
// while the UTF-8 version cuts sequences at the offset.
int utf16DecodePrevChar(unsigned int& c, unsigned char const* data, int length, int offset) {
    return codec::utf16DecodePrevLax(c, data, length, offset);
}

// ================================================================ code page

namespace {

// Bytes of the locale's form of character 0 (at least 1).
int cpNulBytes() {
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t n = std::wcrtomb(buffer, L'\0', &state);
    if (n == static_cast<size_t>(-1) || n < 1) return 1;
    return static_cast<int>(n);
}

// One decoding step at the offset: the byte count of the character, or -1.
int cpStep(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset < 0 || offset >= length) return -1;
    // A fresh state makes each step start in the initial shift state, so nothing carries over from
    // the previous character.
    std::mbstate_t state{};
    wchar_t wc = 0;
    size_t n = std::mbrtowc(&wc, reinterpret_cast<char const*>(data + offset),
                            static_cast<size_t>(length - offset), &state);
    // mbrtowc reports the null character as 0 rather than its byte count, so the length has to
    // come from cpNulBytes. Without this, a walk would stay on the same byte.
    if (n == 0) {
        int bytes = cpNulBytes();
        if (bytes > length - offset) return -1;
        c = 0;
        return bytes;
    }
    // -1 marks an invalid sequence and -2 one cut off by the end of the buffer. Both leave c
    // untouched.
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) ||
        n > static_cast<size_t>(length - offset))
        return -1;
    c = static_cast<unsigned int>(wc);
    return static_cast<int>(n);
}

// Converts c into the scratch buffer (MB_LEN_MAX bytes): the byte count, or 0.
int cpConvert(unsigned int c, char* scratch) {
    // Larger values would turn negative where wchar_t is a signed 32-bit type.
    if (c >= 0x80000000u) return 0;
    std::mbstate_t state{};
    size_t n = std::wcrtomb(scratch, static_cast<wchar_t>(c), &state);
    if (n == static_cast<size_t>(-1) || n > MB_LEN_MAX) return 0;
    return static_cast<int>(n);
}

} // namespace

// MB_CUR_MAX follows the current locale at run time, so the result can change after setlocale. The
// scratch arrays use the constant MB_LEN_MAX, its upper bound.
int cpGetMaxEncodedCharBytes() { return static_cast<int>(MB_CUR_MAX); }

int cpGetEncodedCharBytes(unsigned int c) {
    char scratch[MB_LEN_MAX];
    return cpConvert(c, scratch);
}

// wcrtomb takes no buffer size, so the bytes go to scratch first and are copied only once they are
// known to fit.
int cpEncodeChar(unsigned int c, unsigned char* data, int length, int offset) {
    if (offset < 0 || offset > length) return offset;
    char scratch[MB_LEN_MAX];
    int n = cpConvert(c, scratch);
    if (n <= 0 || n > length - offset) return offset;
    std::memcpy(data + offset, scratch, static_cast<size_t>(n));
    return offset + n;
}

int cpDecodeCharStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    int n = cpStep(c, data, length, offset);
    return n == -1 ? -1 : offset + n;
}

// Retries one byte further after each failure. In some encodings a trailing byte is also a
// character by itself, so an offset inside a character can give a different one.
int cpDecodeChar(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    for (int p = offset; p < length; ++p) {
        int n = cpStep(c, data, length, p);
        if (n != -1) return p + n;
    }
    return -1;
}

int cpGetEncodedSequenceLength(unsigned char const* data, int length, int offset) {
    unsigned int c;
    return cpStep(c, data, length, offset);
}

// Decodes from the start on every call, so the cost grows with index. For two single-byte
// characters, index 2 gives the end offset 2 and index 3 gives -1.
int cpIndexToOffset(unsigned char const* data, int length, int index) {
    if (index < 1) return 0;
    int pos = 0;
    unsigned int c;
    for (int i = 0; i < index; ++i) {
        pos = cpDecodeChar(c, data, length, pos);
        if (pos == -1) return -1;
    }
    return pos;
}

int cpGuessValidCharBeginning(unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    unsigned int c;
    for (int p = offset; p < length; ++p) {
        if (cpStep(c, data, length, p) != -1) return p;
    }
    return -1;
}

} // namespace zuvo
