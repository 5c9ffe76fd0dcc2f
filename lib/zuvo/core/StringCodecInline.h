// The UTF-8 and UTF-16 rules of StringCodec.h as inline functions, for the
// library's own inner loops (decoding in batches, counting, indexing,
// converting). The exported codec functions are made of these, so both give the
// same results: lax decoding takes the first valid sequence at or after the
// offset, skipping one code unit at a time. Not part of the library's interface.
#ifndef ZUVO_STRINGCODECINLINE_H
#define ZUVO_STRINGCODECINLINE_H

#include <cstdint>
#include <cstring>

namespace zuvo {
namespace codec {

// ================================================================ UTF-8

inline bool isUtf8Cont(unsigned int b) {
    return (b & 0xC0) == 0x80;
}

// The valid sequence that begins exactly at the offset: the offset after it, or -1.
inline int utf8DecodeStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    int room = length - offset;
    if (room <= 0) return -1;
    unsigned char const* p = data + offset;
    unsigned int b = p[0];
    if (b < 0x80) {
        c = b;
        return offset + 1;
    }
    if (b < 0xC0) return -1;
    if (b < 0xE0) {
        if (room < 2 || !isUtf8Cont(p[1])) return -1;
        unsigned int v = ((b & 0x1F) << 6) | (p[1] & 0x3F);
        if (v < 0x80) return -1;
        c = v;
        return offset + 2;
    }
    if (b < 0xF0) {
        if (room < 3 || !isUtf8Cont(p[1]) || !isUtf8Cont(p[2])) return -1;
        unsigned int v = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (v < 0x800) return -1;
        c = v;
        return offset + 3;
    }
    if (b < 0xF8) {
        if (room < 4 || !isUtf8Cont(p[1]) || !isUtf8Cont(p[2]) || !isUtf8Cont(p[3])) return -1;
        unsigned int v = ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (v < 0x10000 || v >= 0x110000) return -1;
        c = v;
        return offset + 4;
    }
    return -1;
}

// The first valid sequence at or after the offset: the offset after it, or -1.
// `start` receives where it begins.
inline int utf8DecodeLax(unsigned int& c, unsigned char const* data, int length, int offset, int& start) {
    if (offset < 0) return -1;
    for (int p = offset; p < length; ++p) {
        unsigned int b = data[p];
        if (b < 0x80) {
            c = b;
            start = p;
            return p + 1;
        }
        int end = utf8DecodeStrict(c, data, length, p);
        if (end != -1) {
            start = p;
            return end;
        }
    }
    return -1;
}

inline int utf8DecodeLax(unsigned int& c, unsigned char const* data, int length, int offset) {
    int start;
    return utf8DecodeLax(c, data, length, offset, start);
}

// Whether the 8 bytes at p are all below 0x80.
inline bool eightAscii(unsigned char const* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ull) == 0;
}

// Walks at most `limit` characters (-1: no limit) laxly from the offset: returns
// the offset after the last, with `count` the characters passed.
inline int utf8Walk(unsigned char const* data, int length, int offset, int limit, int& count) {
    count = 0;
    if (offset < 0) return offset;
    int p = offset;
    unsigned int c;
    while (p < length && count != limit) {
        if (data[p] < 0x80) {
            int room = length - p;
            if (limit != -1 && limit - count < room) room = limit - count;
            // Whole runs of ASCII, eight bytes at a time.
            int q = p;
            while (room - (q - p) >= 8 && eightAscii(data + q)) q += 8;
            while (q - p < room && data[q] < 0x80) ++q;
            count += q - p;
            p = q;
            continue;
        }
        int end = utf8DecodeStrict(c, data, length, p);
        if (end == -1) {
            ++p;
        } else {
            p = end;
            ++count;
        }
    }
    return p;
}

// Characters from the offset to the end (bytes that begin none are skipped).
inline int utf8Count(unsigned char const* data, int length, int offset) {
    if (offset < 0 || offset >= length) return 0;
    int count;
    utf8Walk(data, length, offset, -1, count);
    return count;
}

// The offset after `index` characters from the start of the buffer, or -1.
inline int utf8IndexToOffset(unsigned char const* data, int length, int index) {
    if (index < 1) return 0;
    int count;
    int end = utf8Walk(data, length, 0, index, count);
    if (count < index) return -1;
    // The walk stops before invalid bytes that follow the last character; the
    // lax walk that the offset describes does so as well.
    return end;
}

// Decodes up to maxChars characters forwards (the bulk walk of the encodings):
// offsets (may be null) receives where each character's search began.
inline int utf8DecodeBatch(unsigned int* chars, int maxChars, int& count, unsigned char const* data, int length,
                           int offset, int* offsets) {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    if (pos < 0) {
        if (offsets) offsets[0] = pos;
        return pos;
    }
    int n = 0;
    for (;;) {
        if (offsets) offsets[n] = pos;
        if (pos < length && data[pos] < 0x80) {
            chars[n] = data[pos];
            ++pos;
        } else {
            int end = utf8DecodeLax(chars[n], data, length, pos);
            if (end == -1) break;
            pos = end;
        }
        if (++n >= maxChars) break;
    }
    count = n;
    return pos;
}

// The character that ends at or before the offset (the lax backward scan): where
// it begins, or -1. Sequences may not reach past the offset.
inline int utf8DecodePrevLax(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset > length) return -1;
    for (int p = offset - 1; p >= 0; --p) {
        unsigned int b = data[p];
        if (b < 0x80) {
            c = b;
            return p;
        }
        if (b >= 0xC0 && utf8DecodeStrict(c, data, offset, p) != -1) return p;
    }
    return -1;
}

inline int utf8DecodePrevBatch(unsigned int* chars, int maxChars, int& count, unsigned char const* data,
                               int length, int offset, int* offsets) {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    int n = 0;
    for (;;) {
        int start;
        if (pos > 0 && pos <= length && data[pos - 1] < 0x80) {
            chars[n] = data[pos - 1];
            start = pos - 1;
        } else {
            start = utf8DecodePrevLax(chars[n], data, length, pos);
            if (start == -1) break;
        }
        pos = start;
        if (offsets) offsets[n] = start;
        if (++n >= maxChars) break;
    }
    count = n;
    return pos;
}

inline int utf8EncodedCharBytes(unsigned int c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    if (c < 0x110000) return 4;
    return 0;
}

// Writes c at p, which has room for it; returns the bytes written (0 for a value
// that UTF-8 cannot hold).
inline int utf8Put(unsigned int c, unsigned char* p) {
    if (c < 0x80) {
        p[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        p[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        p[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        p[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        p[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    if (c < 0x110000) {
        p[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        p[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        p[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 4;
    }
    return 0;
}

// ================================================================ UTF-16

inline unsigned int readUnit16(unsigned char const* data, int offset) {
    uint16_t u;
    std::memcpy(&u, data + offset, 2);
    return u;
}

inline void writeUnit16(unsigned char* data, int offset, unsigned int u) {
    uint16_t v = static_cast<uint16_t>(u);
    std::memcpy(data + offset, &v, 2);
}

inline bool isHighSurrogate(unsigned int u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

inline bool isLowSurrogate(unsigned int u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

inline bool isSurrogate(unsigned int u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

inline int utf16DecodeStrict(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    int room = length - offset;
    if (room < 2) return -1;
    unsigned int u = readUnit16(data, offset);
    if (isHighSurrogate(u)) {
        if (room < 4) return -1;
        unsigned int v = readUnit16(data, offset + 2);
        if (!isLowSurrogate(v)) return -1;
        c = ((u & 0x3FF) << 10) + (v & 0x3FF) + 0x10000;
        return offset + 4;
    }
    if (isLowSurrogate(u)) return -1;
    c = u;
    return offset + 2;
}

inline int utf16DecodeLax(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset < 0) return -1;
    for (int p = offset; length - p >= 2; p += 2) {
        int end = utf16DecodeStrict(c, data, length, p);
        if (end != -1) return end;
    }
    return -1;
}

// As utf8Walk, one 16-bit unit at a time.
inline int utf16Walk(unsigned char const* data, int length, int offset, int limit, int& count) {
    count = 0;
    if (offset < 0) return offset;
    int p = offset;
    while (length - p >= 2 && count != limit) {
        unsigned int u = readUnit16(data, p);
        if (!isSurrogate(u)) {
            p += 2;
            ++count;
        } else if (isHighSurrogate(u) && length - p >= 4 && isLowSurrogate(readUnit16(data, p + 2))) {
            p += 4;
            ++count;
        } else {
            p += 2;
        }
    }
    return p;
}

inline int utf16Count(unsigned char const* data, int length, int offset) {
    if (offset < 0 || offset >= length) return 0;
    int count;
    utf16Walk(data, length, offset, -1, count);
    return count;
}

inline int utf16IndexToOffset(unsigned char const* data, int length, int index) {
    if (index < 1) return 0;
    int count;
    int end = utf16Walk(data, length, 0, index, count);
    return count < index ? -1 : end;
}

inline int utf16DecodeBatch(unsigned int* chars, int maxChars, int& count, unsigned char const* data, int length,
                            int offset, int* offsets) {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    if (pos < 0) {
        if (offsets) offsets[0] = pos;
        return pos;
    }
    int n = 0;
    for (;;) {
        if (offsets) offsets[n] = pos;
        unsigned int u;
        if (length - pos >= 2 && !isSurrogate(u = readUnit16(data, pos))) {
            chars[n] = u;
            pos += 2;
        } else {
            int end = utf16DecodeLax(chars[n], data, length, pos);
            if (end == -1) break;
            pos = end;
        }
        if (++n >= maxChars) break;
    }
    count = n;
    return pos;
}

// The lax backward step: the nearest position before the offset where a valid
// character begins (a pair may reach up to the buffer's end), or -1.
inline int utf16DecodePrevLax(unsigned int& c, unsigned char const* data, int length, int offset) {
    if (offset > length) return -1;
    for (int p = offset - 2; p >= 0; p -= 2) {
        if (utf16DecodeStrict(c, data, length, p) != -1) return p;
    }
    return -1;
}

inline int utf16DecodePrevBatch(unsigned int* chars, int maxChars, int& count, unsigned char const* data,
                                int length, int offset, int* offsets) {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    int n = 0;
    for (;;) {
        int start;
        unsigned int u;
        if (pos >= 2 && pos <= length && !isSurrogate(u = readUnit16(data, pos - 2))) {
            chars[n] = u;
            start = pos - 2;
        } else {
            start = utf16DecodePrevLax(chars[n], data, length, pos);
            if (start == -1) break;
        }
        pos = start;
        if (offsets) offsets[n] = start;
        if (++n >= maxChars) break;
    }
    count = n;
    return pos;
}

inline int utf16EncodedCharBytes(unsigned int c) {
    if (c < 0x10000) return isSurrogate(c) ? 0 : 2;
    if (c < 0x110000) return 4;
    return 0;
}

// Writes c at offset, which has room for it; returns the bytes written.
inline int utf16Put(unsigned int c, unsigned char* data, int offset) {
    if (c < 0x10000) {
        if (isSurrogate(c)) return 0;
        writeUnit16(data, offset, c);
        return 2;
    }
    if (c < 0x110000) {
        writeUnit16(data, offset, 0xD800 | ((c - 0x10000) >> 10));
        writeUnit16(data, offset + 2, 0xDC00 | (c & 0x3FF));
        return 4;
    }
    return 0;
}

// ================================================================ UTF-32

// The code unit at the byte offset, in the machine's byte order.
inline unsigned int readUnit32(unsigned char const* data, int offset) {
    uint32_t u;
    std::memcpy(&u, data + offset, 4);
    return u;
}

// ================================================================ readers

// Readers of Latin-1, UTF-8, UTF-16 and UTF-32 text for loops that are written
// once for all four: next() gives the next character (lax decoding, as the
// encodings' decodeChar) and the offset after it, or -1 at the end; asciiRun()
// the number of characters below 0x80 from pos on (at most limit), each one code
// unit of UnitBytes bytes.

inline int asciiBytesRun(unsigned char const* data, int length, int pos, int limit) {
    int room = length - pos < limit ? length - pos : limit;
    int q = 0;
    while (room - q >= 8 && eightAscii(data + pos + q)) q += 8;
    while (q < room && data[pos + q] < 0x80) ++q;
    return q;
}

struct CLatin1Reader {
    static int const UnitBytes = 1;
    static int asciiRun(unsigned char const* data, int length, int pos, int limit) {
        return asciiBytesRun(data, length, pos, limit);
    }
    static int next(unsigned int& c, unsigned char const* data, int length, int pos) {
        if (pos >= length) return -1;
        c = data[pos];
        return pos + 1;
    }
};

struct CUTF8Reader {
    static int const UnitBytes = 1;
    static int asciiRun(unsigned char const* data, int length, int pos, int limit) {
        return asciiBytesRun(data, length, pos, limit);
    }
    static int next(unsigned int& c, unsigned char const* data, int length, int pos) {
        if (pos < length && data[pos] < 0x80) {
            c = data[pos];
            return pos + 1;
        }
        return utf8DecodeLax(c, data, length, pos);
    }
};

struct CUTF16Reader {
    static int const UnitBytes = 2;
    static int asciiRun(unsigned char const* data, int length, int pos, int limit) {
        int room = (length - pos) / 2 < limit ? (length - pos) / 2 : limit;
        int q = 0;
        for (; room - q >= 4; q += 4) {
            uint64_t word;
            std::memcpy(&word, data + pos + 2 * q, 8);
            if (word & 0xFF80FF80FF80FF80ull) break;
        }
        while (q < room && readUnit16(data, pos + 2 * q) < 0x80) ++q;
        return q;
    }
    static int next(unsigned int& c, unsigned char const* data, int length, int pos) {
        if (length - pos >= 2) {
            unsigned int u = readUnit16(data, pos);
            if (!isSurrogate(u)) {
                c = u;
                return pos + 2;
            }
        }
        return utf16DecodeLax(c, data, length, pos);
    }
};

struct CUTF32Reader {
    static int const UnitBytes = 4;
    static int asciiRun(unsigned char const*, int, int, int) { return 0; }
    static int next(unsigned int& c, unsigned char const* data, int length, int pos) {
        if (length - pos < 4) return -1;
        uint32_t u;
        std::memcpy(&u, data + pos, 4);
        c = u;
        return pos + 4;
    }
};

} // namespace codec
} // namespace zuvo

#endif
