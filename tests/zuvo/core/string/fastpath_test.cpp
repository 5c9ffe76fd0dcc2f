// The quick ways through text (decoding in batches, counting, indexing,
// converting, searching, the remembered index position) against plain
// character-by-character readings of the rules, over texts that mix ASCII runs
// with other characters, surrogates and bytes that begin no character.
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/StringCodec.h"
#include "zuvo/core/Unicode.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::Chars;

namespace {

// ================================================================ plain readings of the rules

bool cont(unsigned int b) {
    // Continuation bytes have 10 as their top two bits, which is the range 0x80 to 0xBF.
    return (b & 0xC0) == 0x80;
}

// Strict UTF-8 at p: the end of the sequence, or -1.
int refUtf8Strict(unsigned int& c, Bytes const& d, int length, int p) {
    if (p < 0 || p >= length) return -1;
    unsigned int b = d[p];
    int n;
    unsigned int v;
    unsigned int min;
    if (b < 0x80) {
        c = b;
        return p + 1;
    } else if (b >= 0xC0 && b <= 0xDF) {
        // The lead byte gives the length n, the first bits of the value and min, the smallest
        // value that needs n bytes. With min the check at the end can refuse overlong forms: C0 80
        // has the value 0, below 0x80.
        n = 2, v = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, v = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF7) {
        n = 4, v = b & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    // A sequence cut off by the end is refused before its missing bytes are read.
    if (length - p < n) return -1;
    for (int i = 1; i < n; ++i) {
        if (!cont(d[p + i])) return -1;
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC.
        v = (v << 6) | (d[p + i] & 0x3F);
    }
    // Surrogates are let through on purpose of the rules tested here: ED A0 80 reads as 0xD800. F4
    // 90 80 80 comes to 0x110000 and is refused.
    if (v < min || v >= 0x110000) return -1;
    // The caller's variable is written only on success, so a failed attempt leaves its old value.
    c = v;
    return p + n;
}

// Reads the low byte first. The caller must have checked that both bytes lie inside the text.
unsigned int unit16(Bytes const& d, int p) {
    return d[p] | (d[p + 1] << 8);
}

// Returns the end of the character or -1, like the UTF-8 reading. A high surrogate needs a low one
// right behind it, and a low surrogate on its own begins nothing.
int refUtf16Strict(unsigned int& c, Bytes const& d, int length, int p) {
    if (p < 0 || length - p < 2) return -1;
    unsigned int u = unit16(d, p);
    if (u >= 0xD800 && u <= 0xDBFF) {
        if (length - p < 4) return -1;
        unsigned int v = unit16(d, p + 2);
        if (v < 0xDC00 || v > 0xDFFF) return -1;
        // Each half carries ten bits: D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
        c = ((u & 0x3FF) << 10) + (v & 0x3FF) + 0x10000;
        return p + 4;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) return -1;
    c = u;
    return p + 2;
}

// The order matters, since nameOf uses the value as an index into its table of names.
enum Kind { Latin1, Utf8, Utf16, Utf32 };

// The size of a code unit in bytes, which is also the step by which the lax search moves on after
// a failure.
int unitOf(Kind kind) {
    return kind == Utf16 ? 2 : kind == Utf32 ? 4 : 1;
}

// One contract for all four encodings: the end offset of the character that begins exactly at p,
// or -1. Latin-1 and UTF-32 accept any value, so they fail only when the bytes run out.
int refStrict(Kind kind, unsigned int& c, Bytes const& d, int length, int p) {
    switch (kind) {
    case Latin1:
        if (p < 0 || p >= length) return -1;
        c = d[p];
        return p + 1;
    case Utf8: return refUtf8Strict(c, d, length, p);
    case Utf16: return refUtf16Strict(c, d, length, p);
    default:
        if (p < 0 || length - p < 4) return -1;
        // The top byte is made unsigned before the shift, because 0xFF shifted by 24 does not fit
        // into a signed int.
        c = d[p] | (d[p + 1] << 8) | (d[p + 2] << 16) | (static_cast<unsigned int>(d[p + 3]) << 24);
        return p + 4;
    }
}

// Lax decoding: strict at p, then one code unit further each time.
int refLax(Kind kind, unsigned int& c, Bytes const& d, int length, int p) {
    // A negative start is a failure and is not moved up to the beginning.
    if (p < 0) return -1;
    // For the bytes 80 41 a search from 0 fails there, succeeds at 1 and returns 2. In UTF-16 the
    // steps are two bytes, so a search from an odd offset stays on odd offsets.
    for (int q = p; q < length; q += unitOf(kind)) {
        int end = refStrict(kind, c, d, length, q);
        if (end != -1) return end;
    }
    return -1;
}

// The characters of the text and the offset where the lax search for each began
// (the positions that the string operations hand out).
struct Walk {
    // The three lists run in parallel, one entry for each character.
    Chars chars;
    // Each start equals the end before it, so skipped bytes belong to the character that follows
    // them. For 80 41 C3 A9 the starts are 0 and 2, the ends 2 and 4.
    std::vector<int> starts;
    std::vector<int> ends;
};

// A limit of -1 means no limit, while 0 gives an empty walk. The walk ends at the first search
// that finds nothing, so bytes at the end that begin no character appear in no entry.
Walk refWalk(Kind kind, Bytes const& d, int length, int from = 0, int limit = -1) {
    Walk w;
    int p = from;
    unsigned int c = 0;
    while (limit == -1 || static_cast<int>(w.chars.size()) < limit) {
        int end = refLax(kind, c, d, length, p);
        if (end == -1) break;
        w.chars.push_back(c);
        w.starts.push_back(p);
        w.ends.push_back(end);
        p = end;
    }
    return w;
}

// Lax backward steps as the rules give them: UTF-8 tries each lead byte with the
// offset as the end, UTF-16 each unit with pairs reaching up to the buffer's end.
int refPrev(Kind kind, unsigned int& c, Bytes const& d, int length, int offset) {
    // An offset beyond the text is an error, while the end itself is a normal place to step back
    // from.
    if (offset > length) return -1;
    switch (kind) {
    case Latin1:
        if (offset <= 0) return -1;
        c = d[offset - 1];
        return offset - 1;
    case Utf8:
        for (int p = offset - 1; p >= 0; --p) {
            if (d[p] < 0x80) {
                c = d[p];
                return p;
            }
            // Passing the offset as the length keeps the sequence from reaching past it, but it
            // may end earlier: from 3 in C3 A9 80 the result is 0, with the stray 80 stepped over.
            if (d[p] >= 0xC0 && refUtf8Strict(c, d, offset, p) != -1) return p;
        }
        return -1;
    case Utf16:
        for (int p = offset - 2; p >= 0; p -= 2) {
            // Here the full length is passed, so an offset between the two halves of a pair still
            // finds the whole pair.
            if (refUtf16Strict(c, d, length, p) != -1) return p;
        }
        return -1;
    default:
        // UTF-32 has no search: the four bytes before the offset are the character, and with fewer
        // than four there is none.
        if (offset < 4) return -1;
        return refStrict(Utf32, c, d, length, offset - 4) == -1 ? -1 : offset - 4;
    }
}

ICharEncoding const* encodingOf(Kind kind) {
    switch (kind) {
    case Latin1: return CLatin1CharEncoding::getGlobalInstance().get();
    case Utf8: return CUTF8CharEncoding::getGlobalInstance().get();
    case Utf16: return CUTF16CharEncoding::getGlobalInstance().get();
    default: return CUTF32CharEncoding::getGlobalInstance().get();
    }
}

char const* nameOf(Kind kind) {
    // The names must stand in the order of the Kind values.
    static char const* const names[] = {"Latin-1", "UTF-8", "UTF-16", "UTF-32"};
    return names[kind];
}

// ================================================================ texts

void put16(Bytes& b, unsigned int u) {
    // The casts keep the low 16 bits and store the low byte first, the order that unit16 reads.
    b.push_back(static_cast<uint8_t>(u));
    b.push_back(static_cast<uint8_t>(u >> 8));
}

void put32(Bytes& b, unsigned int u) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Encoded text built from fragments: ASCII runs long enough for the eight- and
// sixteen-byte steps, characters of every width, and what begins no character.
Bytes makeText(Kind kind, std::mt19937& random, int fragments) {
    Bytes b;
    for (int f = 0; f < fragments; ++f) {
        // One random number decides the whole fragment. Separate groups of its bits give the run
        // length, the sort of fragment, the character and whether damage is put in instead.
        unsigned int r = random();
        int run = static_cast<int>(r % 23);
        // Three of the eight cases write an ASCII run of 0 to 22 characters. The other five write
        // a single character or a piece of damage.
        switch ((r >> 8) % 8) {
        case 0:
        case 1:
        case 2:
            for (int i = 0; i < run; ++i) {
                // The literal has 17 characters, so the remainder never selects its terminating
                // zero.
                unsigned int a = "Ab cD eKi\tIkz.SS!"[(random() >> 3) % 17];
                if (kind == Utf16) put16(b, a);
                else if (kind == Utf32) put32(b, a);
                else b.push_back(static_cast<uint8_t>(a));
            }
            break;
        default: {
            // Some of these have a lower case inside ASCII, such as 0x130 and 0x212A, which
            // matters for the searches that ignore case.
            static unsigned int const others[] = {0xE9, 0xC9, 0xFF, 0x130, 0x212A, 0x212B, 0x3A3, 0x3C2, 0x65E5,
                                                  0x1F3B5, 0x10400, 0xDF};
            unsigned int c = others[(r >> 12) % 12];
            if (kind == Latin1) {
                // Characters that Latin-1 cannot hold are replaced by an arbitrary byte from the
                // random number.
                b.push_back(static_cast<uint8_t>(c <= 0xFF ? c : (r >> 16) & 0xFF));
            } else if (kind == Utf8) {
                // Stray continuation bytes, overlong forms, a value beyond 0x10FFFF and sequences
                // cut short. ED A0 80 is different, as the strict reading accepts it as a
                // surrogate. Pieces can also join up: E2 82 followed by the fragment 80 is a valid
                // character, so only a reading of the finished text tells what it holds.
                static char const* const damaged[] = {"\x80", "\xBF", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80",
                                                      "\xE2\x82", "\xF4\x90\x80\x80", "\xFF", "\xF0\x9F\x8E"};
                if ((r >> 20) % 4 == 0) {
                    // The loop stops at the terminating zero, so a damaged piece must not contain
                    // a zero byte.
                    for (char const* p = damaged[(r >> 22) % 9]; *p; ++p) b.push_back(static_cast<uint8_t>(*p));
                } else {
                    unsigned char out[4];
                    // Encoding starts at offset 0, so the returned end offset is also the number
                    // of bytes.
                    int n = utf8EncodeChar(c, out, 4, 0);
                    b.insert(b.end(), out, out + n);
                }
            } else if (kind == Utf16) {
                // Single surrogates, though a high one that happens to be followed by a low one
                // forms a valid pair.
                static unsigned int const damaged[] = {0xD800, 0xDC00, 0xDBFF};
                if ((r >> 20) % 4 == 0) {
                    put16(b, damaged[(r >> 22) % 3]);
                } else if (c >= 0x10000) {
                    // For 0x1F3B5 the difference is 0xF3B5, whose upper bits give D83C and whose
                    // lower ten give DFB5. The second line needs no subtraction, because 0x10000
                    // has no bits among the lowest ten.
                    put16(b, 0xD800 | ((c - 0x10000) >> 10));
                    put16(b, 0xDC00 | (c & 0x3FF));
                } else {
                    put16(b, c);
                }
            } else {
                // UTF-32 takes any 32-bit value as a character, so these are unusual but count
                // like the rest.
                static unsigned int const odd[] = {0xD800, 0x110000, 0xFFFFFFFFu};
                put32(b, (r >> 20) % 4 == 0 ? odd[(r >> 22) % 3] : c);
            }
        }
        }
    }
    // Now and then a unit cut short at the end.
    if (kind == Utf16 && random() % 3 == 0) b.push_back(0x41);
    return b;
}

Kind const allKinds[] = {Latin1, Utf8, Utf16, Utf32};

} // namespace

// ================================================================ encodings

TEST(FastPaths, CountingAndIndexingFollowTheLaxWalk) {
    // The seed is fixed, so a failure comes back with the same texts on the next run.
    std::mt19937 random(11);
    for (Kind kind : allKinds) {
        ICharEncoding const* e = encodingOf(kind);
        for (int round = 0; round < 40; ++round) {
            Bytes d = makeText(kind, random, 30);
            int length = static_cast<int>(d.size());
            // Several of these offsets can fall inside a character or, in UTF-16, between the two
            // bytes of a unit. The count must then agree with a lax walk from that very offset.
            for (int from : {0, 1, 2, 3, 5, length / 2, length - 1, length}) {
                // In an empty text length - 1 is negative.
                if (from < 0) continue;
                int expected = from < length ? static_cast<int>(refWalk(kind, d, length, from).chars.size()) : 0;
                EXPECT_EQ(expected, e->getEncodedSequenceCount(d.data(), length, from))
                    << nameOf(kind) << " round " << round << " from " << from;
            }
            Walk w = refWalk(kind, d, length);
            int n = static_cast<int>(w.chars.size());
            for (int i = 0; i <= n + 1; ++i) {
                // The offset of index i is where character i - 1 ended, even if bytes that begin
                // no character follow there. Index n is the end of the last character, which can
                // lie before the end of the data, and n + 1 does not exist.
                int expected = i == 0 ? 0 : i <= n ? w.ends[i - 1] : -1;
                ASSERT_EQ(expected, e->indexToOffset(d.data(), length, i)) << nameOf(kind) << " index " << i;
            }
        }
    }
}

TEST(FastPaths, BatchesGiveWhatOneByOneDecodingGives) {
    std::mt19937 random(12);
    for (Kind kind : allKinds) {
        ICharEncoding const* e = encodingOf(kind);
        for (int round = 0; round < 30; ++round) {
            Bytes d = makeText(kind, random, 25);
            int length = static_cast<int>(d.size());
            // The start moves on by 1 to 5 bytes, so it often lands in the middle of a character.
            // The first value, -1, covers a start before the text.
            for (int from = -1; from <= length; from += 1 + static_cast<int>(random() % 5)) {
                for (int max : {0, 1, 3, 16, 17}) {
                    // Forwards: the offsets array receives one entry more when decoding failed.
                    unsigned int chars[17] = {};
                    // One slot more than the largest batch. The -7 is no possible offset, so an
                    // entry that was not written cannot pass for a result.
                    int offsets[18];
                    for (int& o : offsets) o = -7;
                    int count = -1;
                    int end = e->decodeChars(chars, max, count, d.data(), length, from, offsets);
                    // The walk gets the same limit as the batch. For a negative start nothing may
                    // be decoded, hence the empty walk.
                    Walk w = from < 0 ? Walk() : refWalk(kind, d, length, from, max);
                    int n = static_cast<int>(w.chars.size());
                    std::string where = std::string(nameOf(kind)) + " from " + std::to_string(from) + " max " +
                                        std::to_string(max);
                    ASSERT_EQ(n, count) << where;
                    // When nothing was decoded the start comes back unchanged, even if it was -1.
                    ASSERT_EQ(max < 1 || n == 0 ? from : w.ends[n - 1], end) << where;
                    for (int i = 0; i < n; ++i) {
                        ASSERT_EQ(w.chars[i], chars[i]) << where << " char " << i;
                        ASSERT_EQ(w.starts[i], offsets[i]) << where << " offset " << i;
                    }
                    if (max >= 1 && n < max) {
                        // The extra entry is the offset where the failed search began, which is
                        // the end of the last character or the start itself.
                        ASSERT_EQ(n == 0 ? from : w.ends[n - 1], offsets[n]) << where;
                    }

                    // Backwards from the same offset.
                    count = -1;
                    // The backward pass has no case for a negative offset, so -1 becomes 0, where
                    // there is nothing to step back over.
                    end = e->decodePrevChars(chars, max, count, d.data(), length, from < 0 ? 0 : from, offsets);
                    int pos = from < 0 ? 0 : from;
                    int k = 0;
                    unsigned int c = 0;
                    for (; k < max; ++k) {
                        // Each step starts where the one before it landed. A failed step leaves
                        // pos alone, so it can be compared with the returned offset after the
                        // loop.
                        int start = refPrev(kind, c, d, length, pos);
                        if (start == -1) break;
                        ASSERT_EQ(c, chars[k]) << where << " backwards " << k;
                        ASSERT_EQ(start, offsets[k]) << where << " backwards " << k;
                        pos = start;
                    }
                    ASSERT_EQ(k, count) << where << " backwards";
                    ASSERT_EQ(pos, end) << where << " backwards";
                }
            }
        }
    }
}

// ================================================================ converting

namespace {

// The text of a string object read by the rules, at most its length in characters.
Chars refChars(Kind kind, Bytes const& d, int limit) {
    // The limit matters when the creator of the object gave a smaller count than the bytes hold,
    // as the conversions must then stop at that count.
    return refWalk(kind, d, static_cast<int>(d.size()), 0, limit).chars;
}

// The characters written in the target's encoding, those it cannot hold left out
// (Latin-1 writes "?" for them).
Bytes refEncode(Kind kind, Chars const& chars, int& written) {
    // The count is returned apart from the bytes, because in UTF-8 and UTF-16 the two differ.
    Bytes b;
    written = 0;
    for (unsigned int c : chars) {
        switch (kind) {
        case Latin1: b.push_back(c < 256 ? static_cast<uint8_t>(c) : '?'); break;
        case Utf8: {
            // The continue belongs to the loop and not to the switch, so a character that is left
            // out also misses the increment below.
            if (c >= 0x110000) continue;
            unsigned char out[4];
            b.insert(b.end(), out, out + utf8EncodeChar(c, out, 4, 0));
            break;
        }
        case Utf16:
            // UTF-16 has no way to write a surrogate as a character, while the UTF-8 branch above
            // encodes it like any other value.
            if (c >= 0x110000 || (c >= 0xD800 && c <= 0xDFFF)) continue;
            if (c >= 0x10000) {
                put16(b, 0xD800 | ((c - 0x10000) >> 10));
                put16(b, 0xDC00 | (c & 0x3FF));
            } else {
                put16(b, c);
            }
            break;
        default: put32(b, c);
        }
        ++written;
    }
    return b;
}

// A string object over a copy of the bytes; a character count of -1 is counted.
String objectOf(Kind kind, Bytes const& d, int chars = -1) {
    // The object is created with DataCopy, so it does not depend on how long the vector lives.
    return String(newObj<CString, unsigned char const*, int, int, bool, ICharEncoding const*, CString::DataHandling>(
        d.data(), static_cast<int>(d.size()), chars, false, encodingOf(kind), CString::DataCopy));
}

String convert(Kind kind, String const& s) {
    switch (kind) {
    case Latin1: return toLatin1Z(s);
    case Utf8: return toUTF8Z(s);
    case Utf16: return toUTF16Z(s);
    default: return toUTF32Z(s);
    }
}

} // namespace

TEST(FastPaths, ConversionsBetweenEveryPair) {
    std::mt19937 random(13);
    for (Kind from : allKinds) {
        for (int round = 0; round < 12; ++round) {
            Bytes d = makeText(from, random, 40);
            // Once with the true count, once with a smaller one given by the creator.
            for (int limit : {-1, 7}) {
                // The smaller count is capped at the true one, so the object never claims more
                // characters than its bytes hold.
                String source = objectOf(from, d, limit == -1 ? -1 : std::min(limit, static_cast<int>(
                                                                                       refChars(from, d, -1).size())));
                // From here on the object's own length is the limit, which covers both the counted
                // and the given case.
                Chars chars = refChars(from, d, source->getLength());
                for (Kind to : allKinds) {
                    if (to == from) continue;
                    String result = convert(to, source);
                    int written = 0;
                    Bytes expected = refEncode(to, chars, written);
                    std::string where = std::string(nameOf(from)) + " to " + nameOf(to) + " round " +
                                        std::to_string(round) + " limit " + std::to_string(limit);
                    // The expected bytes contain no terminator. It is checked separately below, in
                    // the bytes that follow the counted data.
                    ASSERT_EQ(expected, stringtest::bytesOf(*result)) << where;
                    EXPECT_EQ(written, result->getLength()) << where;
                    EXPECT_TRUE(result->isZeroTerminated()) << where;
                    // The terminator is one whole unit of the target encoding, so two or four zero
                    // bytes for the wide ones.
                    int terminator = to == Utf16 ? 2 : to == Utf32 ? 4 : 1;
                    for (int i = 0; i < terminator; ++i) EXPECT_EQ(0, result->getData()[result->getDataBytes() + i]);
                }
                // A new UTF-8 copy of UTF-8 text leaves out what begins no character.
                if (from == Utf8) {
                    PT<CString> copy = dynamic_cast<CString const*>(source.get())->toDefaultUnicode();
                    int written = 0;
                    EXPECT_EQ(refEncode(Utf8, chars, written), stringtest::bytesOf(*copy));
                    EXPECT_EQ(written, copy->getLength());
                }
            }
        }
    }
}

TEST(FastPaths, SurrogatesAndValuesBeyondUnicodeAcrossConversions) {
    // UTF-8 reads an encoded surrogate as a character; UTF-16 cannot hold it.
    String s = stringtest::u8("a\xED\xA0\x80" "b");
    // The three bytes ED A0 80 count as one character between the two letters.
    EXPECT_EQ(3, s->getLength());
    String u16 = toUTF16Z(s);
    EXPECT_EQ(stringtest::units16({'a', 'b'}), stringtest::bytesOf(*u16));
    // The length has to drop with the character: 2 and no longer the 3 of the source.
    EXPECT_EQ(2, u16->getLength());
    // A lone surrogate in UTF-16 is no character at all.
    Bytes lone = stringtest::units16({0x41, 0xDC00, 0x42, 0xD800});
    // Only two of the four units are characters. The last one is a high surrogate with nothing
    // behind it.
    String fromLone = toUTF8Z(String(newObj<CUTF16String>(lone.data(), static_cast<int>(lone.size()))));
    EXPECT_EQ("AB", stringtest::utf8Of(fromLone));
    // UTF-32 keeps any value; UTF-8 and UTF-16 leave out what lies beyond U+10FFFF.
    unsigned int const wide[] = {0x41, 0x110000, 0x1F600, 0};
    // The 3 leaves out the closing zero of the array.
    String w = String(newObj<CUTF32String>(wide, 3));
    EXPECT_EQ("A\xF0\x9F\x98\x80", stringtest::utf8Of(toUTF8Z(w)));
    EXPECT_EQ(stringtest::units16({0x41, 0xD83D, 0xDE00}), stringtest::bytesOf(*toUTF16Z(w)));
    // Latin-1 substitutes where the other two leave out, so both wide values show up as question
    // marks. The std::string copies the text before the temporary result is destroyed.
    EXPECT_EQ("A??", std::string(reinterpret_cast<char const*>(toLatin1Z(w)->getData())));
}

// ================================================================ searching

namespace {

// The first match at or after the start in the character list, or -1.
int refFind(Chars const& text, Chars const& needle, int start, bool caseSensitive) {
    // A start equal to the size is allowed, and only an empty needle could match there.
    if (start < 0 || start > static_cast<int>(text.size())) return -1;
    // The sum stays on the left because the sizes are unsigned: a difference would wrap around for
    // a needle longer than the text.
    for (size_t i = static_cast<size_t>(start); i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        for (; k < needle.size(); ++k) {
            unsigned int a = text[i + k];
            unsigned int b = needle[k];
            // Both sides are folded, so neither the text nor the needle needs to be in lower case
            // beforehand.
            if (caseSensitive ? a != b : charToLower(a) != charToLower(b)) break;
        }
        if (k == needle.size()) return static_cast<int>(i);
    }
    return -1;
}

// Counts matches that do not overlap, since each search goes on behind the last match. The needle
// must not be empty, or the start would never move and the loop would not end.
int refCount(Chars const& text, Chars const& needle, bool caseSensitive) {
    int n = 0;
    for (int i = refFind(text, needle, 0, caseSensitive); i != -1;
         i = refFind(text, needle, i + static_cast<int>(needle.size()), caseSensitive))
        ++n;
    return n;
}

String needleObject(Chars const& chars) {
    std::vector<unsigned int> z(chars.begin(), chars.end());
    // The constructor gets no length and reads up to this zero.
    z.push_back(0);
    return String(z.data());
}

} // namespace

TEST(FastPaths, CaseFoldingOfAsciiIsTheTablesOwn) {
    // The searches fold A to Z themselves and ask the table for the rest.
    for (unsigned int c = 0; c < 0x80; ++c) {
        // For ASCII only the 26 capitals change, each by 32, as in A 0x41 to a 0x61.
        EXPECT_EQ(c >= 'A' && c <= 'Z' ? c + 32 : c, charToLower(c)) << c;
    }
    // Characters beyond ASCII whose lower case is ASCII.
    EXPECT_EQ(static_cast<unsigned int>('i'), charToLower(0x130));
    // The Kelvin sign folds to a plain k, so a search that ignores case cannot rule out other
    // characters just because the needle is ASCII.
    EXPECT_EQ(static_cast<unsigned int>('k'), charToLower(0x212A));
}

TEST(FastPaths, SearchesAcrossAsciiAndOtherCharacters) {
    std::mt19937 random(14);
    std::vector<Chars> needles = {{'k'},      {'K', 'i'},        {'i', 'k'},     {0x130},        {0x212A, 'I'},
                                  {'s', 's'}, {'S', 'S', '!'},   {0xE9},         {0xC9, 'k'},    {0x3C3},
                                  {' ', 'e'}, {'a', 'b', ' ', 'c'}, {0x1F3B5, 'A'}, {0x10428},     {'\t'}};
    Chars longNeedle;
    // A needle of 70 characters, spaces and b in turn, is longer than any single ASCII run of the
    // texts.
    for (int i = 0; i < 70; ++i) longNeedle.push_back(i % 2 ? 'b' : ' ');
    needles.push_back(longNeedle);
    for (Kind kind : allKinds) {
        for (int round = 0; round < 6; ++round) {
            Bytes d = makeText(kind, random, 120);
            String text = objectOf(kind, d);
            Walk w = refWalk(kind, d, static_cast<int>(d.size()));
            Chars const& chars = w.chars;
            int n = static_cast<int>(chars.size());
            // The reference and the object must agree on the length first, as the indexes below
            // are built on it.
            ASSERT_EQ(n, text->getLength());
            // A needle made of the text's own characters is certain to be found.
            Chars own(chars.begin() + n / 3, chars.begin() + std::min(n, n / 3 + 5));
            std::vector<Chars> all = needles;
            all.push_back(own);
            for (Chars const& needle : all) {
                String object = needleObject(needle);
                // The needle is UTF-8 whatever the text is, so most rounds compare across two
                // encodings.
                String asUtf8 = toUTF8Z(object);
                for (bool caseSensitive : {true, false}) {
                    std::string where = std::string(nameOf(kind)) + " round " + std::to_string(round) +
                                        (caseSensitive ? " exact" : " no case") + " needle " +
                                        stringtest::utf8Of(object);
                    // The end n is a valid start without a match, and n + 1 lies outside. Both
                    // must give -1.
                    for (int start : {0, 1, n / 2, n - 1, n, n + 1}) {
                        int expected = refFind(chars, needle, start, caseSensitive);
                        IString const& s = *text;
                        int byIndex = caseSensitive ? s.find(*asUtf8, start) : s.findNoCase(*asUtf8, start);
                        // The cast treats the needle's 32-bit units as wchar_t, so it needs a
                        // platform where wchar_t has four bytes.
                        int byWide = caseSensitive ? s.find(reinterpret_cast<wchar_t const*>(object->getData()), start)
                                                   : s.findNoCase(reinterpret_cast<wchar_t const*>(object->getData()),
                                                                  start);
                        ASSERT_EQ(expected, byIndex) << where << " start " << start;
                        ASSERT_EQ(expected, byWide) << where << " start " << start;
                        if (start <= n) {
                            // A position pairs an index with its byte offset, and the two must
                            // belong together. At the end there is no start entry, so the size of
                            // the data is used.
                            IString__Pos from{start, start == n ? static_cast<int>(d.size()) : w.starts[start]};
                            IString__Pos pos = caseSensitive ? s.find(*asUtf8, from) : s.findNoCase(*asUtf8, from);
                            ASSERT_EQ(expected, pos.charIndex) << where << " position start " << start;
                            if (expected != -1) {
                                // The offset of a match is where the lax search for its first
                                // character began, which may be before the character's own first
                                // byte.
                                ASSERT_EQ(w.starts[expected], pos.byteOffset) << where;
                            }
                        }
                    }
                    // Counting skips the whole match, while the loops below move on by one
                    // character. For "ss" in "sss" the count is 1, but the loops find 0 and 1.
                    EXPECT_EQ(refCount(chars, needle, caseSensitive),
                              caseSensitive ? text->count(*asUtf8) : text->countNoCase(*asUtf8))
                        << where;
                    // Every match by index, each search one after the last match.
                    std::vector<int> found;
                    std::vector<int> expectedAll;
                    for (int i = caseSensitive ? text->find(*asUtf8, 0) : text->findNoCase(*asUtf8, 0); i != -1;
                         i = caseSensitive ? text->find(*asUtf8, i + 1) : text->findNoCase(*asUtf8, i + 1))
                        found.push_back(i);
                    for (int i = refFind(chars, needle, 0, caseSensitive); i != -1;
                         i = refFind(chars, needle, i + 1, caseSensitive))
                        expectedAll.push_back(i);
                    EXPECT_EQ(expectedAll, found) << where;
                }
            }
        }
    }
}

TEST(FastPaths, SearchStopsAtTheLengthTheCreatorGave) {
    // The text holds more characters than its object counts: what lies beyond is
    // not searched.
    Bytes d = {'a', 'b', 'c', 'a', 'b', 'c'};
    for (Kind kind : {Latin1, Utf8}) {
        String text = objectOf(kind, d, 4);
        // The object covers only "abca". The second "bc" begins at index 4 and must stay unseen.
        EXPECT_EQ(-1, text->find("bc", 2)) << nameOf(kind);
        // The second "ab" would begin at 3, inside the text, but its last character lies outside.
        EXPECT_EQ(-1, text->findNoCase("AB", 1)) << nameOf(kind);
        EXPECT_EQ(3, text->findNoCase("A", 1)) << nameOf(kind);
        EXPECT_EQ(1, text->countNoCase("BC")) << nameOf(kind);
    }
}

// ================================================================ the remembered index position

namespace {

// Asks for the indexes in the given order, since a remembered position could make a result depend
// on the calls before it. The expected values come from the walk alone and know nothing of that
// order.
void expectPositions(IString const& s, Walk const& w, std::vector<int> const& order, std::string const& where) {
    int n = static_cast<int>(w.chars.size());
    for (int i : order) {
        IString__Pos pos = s.indexToPos(i);
        // The end index gives the end of the last character, not the size of the data. Past the
        // end the offset is -1, while the index asked for is still reported.
        int expected = i == 0 ? 0 : i < n ? w.ends[i - 1] : i == n ? (n == 0 ? 0 : w.ends[n - 1]) : -1;
        ASSERT_EQ(i, pos.charIndex) << where;
        ASSERT_EQ(expected, pos.byteOffset) << where << " index " << i;
        if (i < n) {
            ASSERT_EQ(w.chars[i], s.getCharAt(i)) << where << " index " << i;
        }
    }
}

} // namespace

TEST(FastPaths, IndexPositionsInAnyOrder) {
    std::mt19937 random(15);
    // These two encodings have characters of different widths, so an offset cannot be had by
    // multiplying the index.
    for (Kind kind : {Utf8, Utf16}) {
        Bytes d = makeText(kind, random, 80);
        String text = objectOf(kind, d);
        Walk w = refWalk(kind, d, static_cast<int>(d.size()));
        int n = static_cast<int>(w.chars.size());
        std::vector<int> forward;
        // Two indexes past the end are included, so failed lookups also come between good ones in
        // the mixed order.
        for (int i = 0; i <= n + 2; ++i) forward.push_back(i);
        std::vector<int> backward(forward.rbegin(), forward.rend());
        std::vector<int> mixed = forward;
        std::shuffle(mixed.begin(), mixed.end(), random);
        expectPositions(*text, w, forward, std::string(nameOf(kind)) + " forward");
        expectPositions(*text, w, backward, std::string(nameOf(kind)) + " backward");
        expectPositions(*text, w, mixed, std::string(nameOf(kind)) + " mixed");
    }
}

TEST(FastPaths, PositionsOfAnotherStringObjectLeaveTheRememberedOneAlone) {
    std::mt19937 random(16);
    Bytes a = makeText(Utf8, random, 60);
    Bytes b = makeText(Utf8, random, 60);
    String first = objectOf(Utf8, a);
    String second = objectOf(Utf8, b);
    Walk wa = refWalk(Utf8, a, static_cast<int>(a.size()));
    Walk wb = refWalk(Utf8, b, static_cast<int>(b.size()));
    int na = static_cast<int>(wa.chars.size());
    int nb = static_cast<int>(wb.chars.size());
    // The loop below uses indexes down to na - 20, so both texts need more than 20 characters.
    ASSERT_GT(na, 20);
    ASSERT_GT(nb, 20);
    for (int i = 1; i < 20; ++i) {
        // A position of the first object handed to the second one's operations...
        IString__Pos foreign = first->indexToPos(na - i);
        // The results are dropped: these calls matter only for what they might leave behind in the
        // second object.
        second->posAdd(foreign, 1);
        second->findNoCase("k", foreign);
        second->getCharAt(foreign);
        // nextChar gets a copy, so the foreign position itself stays as it was.
        IString__Pos p = foreign;
        second->nextChar(p);
        // ...and then the second one's own index positions are still its own.
        std::vector<int> order = {i, nb - i, i + 1};
        expectPositions(*second, wb, order, "second after a foreign position");
        std::vector<int> own = {na - i - 1, i};
        expectPositions(*first, wa, own, "first");
    }
    // A wide text's position handed to every search form of an ASCII text, where
    // it stands on a character of a different index.
    String wide = stringtest::u8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    String ascii = stringtest::u8("xxkxxkxxkxxkxxkxxkxxkxxkxxkxxkxxkxxkxxkxxk");
    IString__Pos foreign = wide->indexToPos(5);
    // Six characters of three bytes each, so index 5 is at byte 15. In the ASCII text byte 15 is
    // index 15, and remembering the pair (5, 15) there would put index 20 at byte 30.
    ASSERT_EQ(15, foreign.byteOffset);
    IString const& s = *ascii;
    s.find("k", foreign);
    s.findNoCase("K", foreign);
    s.find(L"k", foreign);
    s.findNoCase(L"K", foreign);
    s.find(*stringtest::u8("k"), foreign);
    s.findNoCase(*stringtest::u8("K"), foreign);
    s.find(static_cast<unsigned int>('k'), foreign);
    s.findNoCase(static_cast<unsigned int>('K'), foreign);
    s.reverseFind("k", foreign);
    s.posAdd(foreign, 3);
    // In ASCII index and offset are equal, so an offset that has shifted shows at once. Every
    // third character is a k, at the indexes that leave 2 when divided by 3.
    for (int i : {20, 30, 8, 41}) {
        EXPECT_EQ(i, s.indexToPos(i).byteOffset) << i;
        EXPECT_EQ(i % 3 == 2 ? 'k' : 'x', static_cast<char>(s.getCharAt(i))) << i;
    }

    // Slices of one parent over different bytes remember their own positions.
    String sliceA = String(first->slice(3, na - 3));
    String sliceB = String(first->slice(7, na - 1));
    // The two slices are asked in turn at the same index, 1 for example, which is character 4 of
    // the parent in one and 8 in the other. The bound keeps 7 + i inside the shorter range.
    for (int i = 1; i < na - 10; i += 3) {
        EXPECT_EQ(wa.chars[3 + i], sliceA->getCharAt(i)) << i;
        EXPECT_EQ(wa.chars[7 + i], sliceB->getCharAt(i)) << i;
    }
}

TEST(FastPaths, OneStringIndexedFromSeveralThreads) {
    std::mt19937 random(17);
    Bytes d = makeText(Utf8, random, 400);
    String text = objectOf(Utf8, d);
    Walk w = refWalk(Utf8, d, static_cast<int>(d.size()));
    int n = static_cast<int>(w.chars.size());
    // Enough characters for the threads to work on places that are far apart.
    ASSERT_GT(n, 100);
    std::vector<std::thread> threads;
    // One slot for each thread, so no two threads write to the same counter and no lock is needed.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has its own generator, because one shared by several threads would be a
            // data race.
            std::mt19937 own(100 + t);
            for (int k = 0; k < 3000; ++k) {
                int i = static_cast<int>(own() % static_cast<unsigned int>(n));
                // Even threads go forward in steps of 7 and wrap around at the end, while the odd
                // ones jump at random. A position remembered for one thread is thus seldom right
                // for another.
                if (t % 2 == 0) i = (k * 7) % n;  // two threads stride forwards
                IString__Pos pos = text->indexToPos(i);
                int expected = i == 0 ? 0 : w.ends[i - 1];
                if (pos.byteOffset != expected || text->getCharAt(i) != w.chars[i]) ++failures[t];
            }
        });
    }
    // All threads must have ended before the counters are read.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::vector<int>(4, 0), failures);
}
