// The byte-level codec functions of UTF-8, UTF-16 and the code page.
#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/StringCodec.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::CLocaleScope;
using stringtest::units16;

namespace {

// Arguments are the character, the buffer, the buffer's whole length and the offset to write at.
// The result is the offset after the written bytes, or the unchanged offset when nothing was
// written.
typedef int (*EncodeFn)(unsigned int, unsigned char*, int, int);

// Encodes at offset 1 of a buffer with `room` bytes after it; checks what was
// written, the result and that nothing else changed.
void expectEncoded(EncodeFn encode, unsigned int c, int room, Bytes const& expected) {
    // One guard byte lies before the write offset and four lie past the length given to the
    // encoder. For 0x20AC with room 4 the buffer has 9 bytes, the encoder is told 5, writes bytes
    // 1 to 3 and returns 4; bytes 0 and 4 to 8 must still be 0xEE.
    Bytes buffer(1 + room + 4, 0xEE);
    int result = encode(c, buffer.data(), 1 + room, 1);
    EXPECT_EQ(1 + static_cast<int>(expected.size()), result) << std::hex << c;
    EXPECT_EQ(expected, Bytes(buffer.begin() + 1, buffer.begin() + 1 + expected.size())) << std::hex << c;
    // The check starts right after the expected bytes, so it covers unused room as well as the
    // guard. With an empty expectation it proves that a refused character leaves no partial
    // sequence behind.
    for (size_t i = 1 + expected.size(); i < buffer.size(); ++i) EXPECT_EQ(0xEE, buffer[i]) << i;
    EXPECT_EQ(0xEE, buffer[0]);
}

// ---------------------------------------------------------------- UTF-8

TEST(Utf8Codec, EncodesCharacters) {
    // The values sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800,
    // 0x10FFFF and 0x110000. Several rows give exactly the room needed, so a bounds test that is
    // off by one would refuse them.
    struct Case {
        unsigned int c;
        int room;
        Bytes expected;
    } cases[] = {
        {0x41, 4, {0x41}},
        {0x7F, 1, {0x7F}},
        {0x80, 2, {0xC2, 0x80}},
        {0xE9, 4, {0xC3, 0xA9}},
        {0x7FF, 2, {0xDF, 0xBF}},
        {0x800, 3, {0xE0, 0xA0, 0x80}},
        {0x20AC, 4, {0xE2, 0x82, 0xAC}},
        {0xD800, 3, {0xED, 0xA0, 0x80}},   // surrogates are encoded like any value
        {0x10000, 4, {0xF0, 0x90, 0x80, 0x80}},
        {0x10FFFF, 4, {0xF4, 0x8F, 0xBF, 0xBF}},
        {0x110000, 4, {}},                 // beyond Unicode
        {0xFFFFFFFF, 4, {}},
        {0x20AC, 2, {}},                   // no room: nothing written
        {0xE9, 1, {}},
        {0x41, 0, {}},
    };
    for (auto const& t : cases) expectEncoded(&utf8EncodeChar, t.c, t.room, t.expected);
}

TEST(Utf8Codec, EncodedCharBytesAndMaximum) {
    EXPECT_EQ(4, utf8GetMaxEncodedCharBytes());
    // A size of 0 marks a value that cannot be encoded, which keeps it distinct from character 0,
    // whose size is 1.
    struct Case {
        unsigned int c;
        int bytes;
    } cases[] = {{0, 1}, {0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFF, 3},
                 {0x10000, 4}, {0x10FFFF, 4}, {0x110000, 0}, {0xFFFFFFFF, 0}};
    for (auto const& t : cases) EXPECT_EQ(t.bytes, utf8GetEncodedCharBytes(t.c)) << std::hex << t.c;
}

TEST(Utf8Codec, StrictDecoding) {
    // A successful decode returns the offset after the character, and -1 means there is none. The
    // over-long C1 81 would carry the bits of 0x41, and F4 90 80 80 those of 0x110000; both are
    // refused although their lead and continuation bits look regular.
    struct Case {
        Bytes data;
        int end;
        unsigned int c;
    } cases[] = {
        {{0x41}, 1, 0x41},
        {{0xC3, 0xA9}, 2, 0xE9},
        {{0xE0, 0xA0, 0x80}, 3, 0x800},
        {{0xF0, 0x90, 0x80, 0x80}, 4, 0x10000},
        {{0xF4, 0x8F, 0xBF, 0xBF}, 4, 0x10FFFF},
        {{0xED, 0xA0, 0x80}, 3, 0xD800},          // surrogate values accepted
        {{0xC1, 0x81}, -1, 0},                    // over-long
        {{0xC0, 0x80}, -1, 0},
        {{0xE0, 0x80, 0x80}, -1, 0},
        {{0xF0, 0x80, 0x80, 0x80}, -1, 0},
        {{0xF4, 0x90, 0x80, 0x80}, -1, 0},        // beyond U+10FFFF
        {{0xE2, 0x82}, -1, 0},                    // cut off by the end
        {{0xF0, 0x90, 0x80}, -1, 0},
        {{0xC3}, -1, 0},
        {{0x80}, -1, 0},                          // continuation byte
        {{0xC3, 0x41}, -1, 0},                    // missing continuation
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, -1, 0},
        {{0xFF}, -1, 0},
        {{}, -1, 0},
    };
    for (auto const& t : cases) {
        unsigned int c = 0;
        int end = utf8DecodeCharStrict(c, t.data.data(), static_cast<int>(t.data.size()), 0);
        EXPECT_EQ(t.end, end) << ::testing::PrintToString(t.data);
        // The character is compared only after success, so the table makes no promise about what c
        // holds after a failure.
        if (t.end != -1) {
            EXPECT_EQ(t.c, c) << ::testing::PrintToString(t.data);
        }
        // Decoding starts at offset 0, so the end offset and the sequence length are the same
        // number and one column serves both functions.
        EXPECT_EQ(t.end == -1 ? -1 : t.end,
                  utf8GetEncodedSequenceLength(t.data.data(), static_cast<int>(t.data.size()), 0));
    }
}

TEST(Utf8Codec, StrictDecodingAtAnOffset) {
    Bytes data = {0x41, 0xC3, 0xA9, 0x42};
    unsigned int c = 0;
    // The result is an absolute offset, 3, and not the length 2 of the sequence. Starting at 2
    // hits the continuation byte A9, and starting at 4 is the end of the data; strict decoding
    // fails at both.
    EXPECT_EQ(3, utf8DecodeCharStrict(c, data.data(), 4, 1));
    EXPECT_EQ(0xE9u, c);
    EXPECT_EQ(-1, utf8DecodeCharStrict(c, data.data(), 4, 2));
    EXPECT_EQ(-1, utf8DecodeCharStrict(c, data.data(), 4, 4));
    // Offsets outside the buffer give no character.
    EXPECT_EQ(-1, utf8DecodeCharStrict(c, data.data(), 4, -1));
    // The lax decoder does not move a bad offset into the buffer: from -1 it could otherwise find
    // 0x41 at 0.
    EXPECT_EQ(-1, utf8DecodeChar(c, data.data(), 4, -1));
    EXPECT_EQ(-1, utf8DecodeChar(c, data.data(), 4, 9));
}

// The length comes from the bit pattern of the first byte alone. C0 therefore reports 2, although
// strict decoding refuses C0 80, and a caller still has to validate the whole sequence.
TEST(Utf8Codec, LengthFromFirstByte) {
    struct Case {
        int b;
        int length;
    } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, -1}, {0xBF, -1}, {0xC0, 2}, {0xDF, 2},
                 {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, -1}, {0xFF, -1}};
    for (auto const& t : cases) EXPECT_EQ(t.length, utf8GetEncodedSequenceLengthFromFirstByte(t.b)) << t.b;
}

TEST(Utf8Codec, LaxDecodingSkipsInvalidBytes) {
    // Skipping goes byte by byte. In C3 41 the lead byte lacks its continuation and is dropped
    // alone, so 0x41 survives with begin 1 and end 2. Starting at 1 in E2 82 AC 41 passes the rest
    // of the cut character and finds 0x41 at 3.
    struct Case {
        Bytes data;
        int offset;
        int end;
        int begin;   // where utf8GuessValidCharBeginning finds the character
        unsigned int c;
    } cases[] = {
        {{0x80, 0x80, 0x41}, 0, 3, 2, 0x41},
        {{0x80, 0x80}, 0, -1, -1, 0},
        {{0xC3, 0x41}, 0, 2, 1, 0x41},
        {{0xE2, 0x82, 0xAC}, 0, 3, 0, 0x20AC},
        {{0xE2, 0x82, 0xAC, 0x41}, 1, 4, 3, 0x41},
        {{0x41}, 1, -1, -1, 0},
    };
    for (auto const& t : cases) {
        unsigned int c = 0;
        int length = static_cast<int>(t.data.size());
        EXPECT_EQ(t.end, utf8DecodeChar(c, t.data.data(), length, t.offset)) << ::testing::PrintToString(t.data);
        if (t.end != -1) {
            EXPECT_EQ(t.c, c);
        }
        // The guess must name the start of the same character the lax decoder returned, so end
        // minus begin is its encoded length.
        EXPECT_EQ(t.begin, utf8GuessValidCharBeginning(t.data.data(), length, t.offset));
    }
}

TEST(Utf8Codec, IndexToOffset) {
    // Index 2 gives 1 + 2 = 3. Index 3 equals the character count and gives the end offset 4,
    // while anything larger gives -1. A negative index is treated as 0.
    Bytes text = {0x61, 0xC3, 0xA9, 0x62};
    struct Case {
        int index;
        int offset;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, -1}, {100, -1}};
    for (auto const& t : cases) EXPECT_EQ(t.offset, utf8IndexToOffset(text.data(), 4, t.index)) << t.index;
    // Bytes that begin no character count for nothing.
    Bytes damaged = {0x80, 0x41, 0xFF, 0x42};
    // The offset is the one right after the character before it, not the start of the next valid
    // one: index 1 gives 2, where the stray FF lies, and not 3, where 0x42 begins.
    EXPECT_EQ(2, utf8IndexToOffset(damaged.data(), 4, 1));
    EXPECT_EQ(4, utf8IndexToOffset(damaged.data(), 4, 2));
    EXPECT_EQ(-1, utf8IndexToOffset(damaged.data(), 4, 3));
}

TEST(Utf8Codec, BackwardScanning) {
    // The offset is the exclusive end of the scan and the result is where the previous character
    // starts. For C3 A9 C3 at 3 the strict form gives up on the broken last byte, while the lax
    // form goes on to é at 0. An offset beyond the buffer fails instead of being cut to its
    // length.
    struct Case {
        Bytes data;
        int offset;
        int strict;       // utf8DecodePrevCharStrict
        unsigned int strictChar;
        int lax;          // utf8DecodePrevChar and utf8FindPrevChar
        unsigned int laxChar;
    } cases[] = {
        {{0x41, 0x80}, 2, 0, 0x41, 0, 0x41},            // stray continuation passed over
        {{0xC3, 0xA9}, 2, 0, 0xE9, 0, 0xE9},
        {{0xC3}, 1, -1, 0, -1, 0},
        {{0xE2, 0x82, 0xAC}, 3, 0, 0x20AC, 0, 0x20AC},
        {{0xE2, 0x82, 0xAC}, 2, -1, 0, -1, 0},          // may not reach past the offset
        {{0xC3, 0xA9, 0xC3}, 3, -1, 0, 0, 0xE9},        // lax takes the earlier character
        {{0x41, 0xE2, 0x82}, 3, -1, 0, 0, 0x41},
        {{0xC3, 0xA9, 0xA9}, 3, -1, 0, 0, 0xE9},
        {{0x80, 0x80}, 2, -1, 0, -1, 0},
        {{0x41}, 0, -1, 0, -1, 0},
        {{0x41}, 5, -1, 0, -1, 0},                      // offset beyond the buffer
    };
    for (auto const& t : cases) {
        int length = static_cast<int>(t.data.size());
        unsigned int c = 0;
        SCOPED_TRACE(::testing::PrintToString(t.data) + " @" + std::to_string(t.offset));
        EXPECT_EQ(t.strict, utf8DecodePrevCharStrict(c, t.data.data(), length, t.offset));
        if (t.strict != -1) {
            EXPECT_EQ(t.strictChar, c);
        }
        EXPECT_EQ(t.lax, utf8DecodePrevChar(c, t.data.data(), length, t.offset));
        if (t.lax != -1) {
            EXPECT_EQ(t.laxChar, c);
        }
        // The search without decoding shares the lax column, so both must settle on the same
        // character.
        EXPECT_EQ(t.lax, utf8FindPrevChar(t.data.data(), length, t.offset));
    }
}

// ---------------------------------------------------------------- UTF-16

TEST(Utf16Codec, EncodesCharacters) {
    EXPECT_EQ(4, utf16GetMaxEncodedCharBytes());
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00. Unlike UTF-8, surrogate values are refused here. The reported size does
    // not depend on the room, so the 3-byte row writes nothing yet still expects 4.
    struct Case {
        unsigned int c;
        int room;
        Bytes expected;
        int bytes;   // utf16GetEncodedCharBytes
    } cases[] = {
        {0x41, 2, units16({0x0041}), 2},
        {0xFFFF, 2, units16({0xFFFF}), 2},
        {0x1F600, 4, units16({0xD83D, 0xDE00}), 4},
        {0x10FFFF, 4, units16({0xDBFF, 0xDFFF}), 4},
        {0xD800, 4, {}, 0},
        {0xDFFF, 4, {}, 0},
        {0x110000, 4, {}, 0},
        {0x1F600, 3, {}, 4},   // no room for the pair
        {0x41, 1, {}, 2},
    };
    for (auto const& t : cases) {
        expectEncoded(&utf16EncodeChar, t.c, t.room, t.expected);
        EXPECT_EQ(t.bytes, utf16GetEncodedCharBytes(t.c)) << std::hex << t.c;
    }
}

TEST(Utf16Codec, ForwardDecoding) {
    // Bad units are skipped two bytes at a time. In D800 D800 DC00 the first unit is dropped
    // because another high surrogate follows, then the pair at byte 2 decodes to 0x10000 and ends
    // at 6.
    struct Case {
        Bytes data;
        int strict;   // utf16DecodeCharStrict at 0
        int lax;      // utf16DecodeChar at 0
        int begin;    // utf16GuessValidCharBeginning at 0
        unsigned int c;   // the character the lax decoding finds
    } cases[] = {
        {units16({0x0041}), 2, 2, 0, 0x41},
        {units16({0xD83D, 0xDE00}), 4, 4, 0, 0x1F600},
        {units16({0xDC00}), -1, -1, -1, 0},           // lone low surrogate
        {units16({0xD83D}), -1, -1, -1, 0},           // high surrogate as the last unit
        {units16({0xD83D, 0x0041}), -1, 4, 2, 0x41},  // unpaired high surrogate skipped
        {units16({0xDC00, 0x0041}), -1, 4, 2, 0x41},
        {units16({0xD800, 0xD800, 0xDC00}), -1, 6, 2, 0x10000},
        {{0x41}, -1, -1, -1, 0},                      // an odd byte is no unit
        {{}, -1, -1, -1, 0},
    };
    for (auto const& t : cases) {
        int length = static_cast<int>(t.data.size());
        unsigned int c = 0;
        SCOPED_TRACE(::testing::PrintToString(t.data));
        EXPECT_EQ(t.strict, utf16DecodeCharStrict(c, t.data.data(), length, 0));
        EXPECT_EQ(t.strict == -1 ? -1 : t.strict, utf16GetEncodedSequenceLength(t.data.data(), length, 0));
        EXPECT_EQ(t.lax, utf16DecodeChar(c, t.data.data(), length, 0));
        if (t.lax != -1) {
            EXPECT_EQ(t.c, c);
        }
        EXPECT_EQ(t.begin, utf16GuessValidCharBeginning(t.data.data(), length, 0));
    }
}

TEST(Utf16Codec, IndexToOffset) {
    // The lone DC00 occupies bytes 6 and 7 but counts as no character. Index 2 therefore stops at
    // 6, right after the pair, and index 3 jumps to 10, past the final 0x42.
    Bytes text = units16({0x0041, 0xD83D, 0xDE00, 0xDC00, 0x0042});
    struct Case {
        int index;
        int offset;
    } cases[] = {{0, 0}, {1, 2}, {2, 6}, {3, 10}, {4, -1}};
    for (auto const& t : cases)
        EXPECT_EQ(t.offset, utf16IndexToOffset(text.data(), static_cast<int>(text.size()), t.index)) << t.index;
}

TEST(Utf16Codec, BackwardScanning) {
    // The three functions deliberately have separate columns because they disagree about high
    // surrogates. For a lone D800, find reports its place, strict returns the unit as a character
    // and lax refuses it. With the offset inside a pair, strict sees D83D alone, while lax reads
    // the unit after the offset and returns 0x1F600.
    struct Case {
        Bytes data;
        int offset;
        int find;     // utf16FindPrevChar
        int strict;   // utf16DecodePrevCharStrict
        unsigned int strictChar;
        int lax;      // utf16DecodePrevChar
        unsigned int laxChar;
    } cases[] = {
        {units16({0xD83D, 0xDE00}), 4, 0, 0, 0x1F600, 0, 0x1F600},
        {units16({0x0041, 0xDE00, 0xDE00}), 6, 0, -1, 0, 0, 0x41},
        {units16({0xD800}), 2, 0, 0, 0xD800, -1, 0},      // unpaired high surrogate
        {units16({0x0041, 0xDE00}), 4, 0, -1, 0, 0, 0x41},
        {units16({0xDE00}), 2, -1, -1, 0, -1, 0},
        {units16({0xD83D, 0xDE00}), 2, 0, 0, 0xD83D, 0, 0x1F600},  // the pair reaches past the offset
        {units16({0x0041}), 1, -1, -1, 0, -1, 0},
        {units16({0x0041}), 6, -1, -1, 0, -1, 0},          // offset beyond the buffer
    };
    for (auto const& t : cases) {
        int length = static_cast<int>(t.data.size());
        unsigned int c = 0;
        SCOPED_TRACE(::testing::PrintToString(t.data) + " @" + std::to_string(t.offset));
        EXPECT_EQ(t.find, utf16FindPrevChar(t.data.data(), length, t.offset));
        EXPECT_EQ(t.strict, utf16DecodePrevCharStrict(c, t.data.data(), length, t.offset));
        if (t.strict != -1) {
            EXPECT_EQ(t.strictChar, c);
        }
        EXPECT_EQ(t.lax, utf16DecodePrevChar(c, t.data.data(), length, t.offset));
        if (t.lax != -1) {
            EXPECT_EQ(t.laxChar, c);
        }
    }
}

// ---------------------------------------------------------------- code page

TEST(CodePageCodec, Utf8Locale) {
    CLocaleScope locale("C.UTF-8");
    // Stops the test here, because the expectations below hold for a UTF-8 code page and would
    // mean nothing under another one.
    ASSERT_TRUE(locale.ok());
    // MB_CUR_MAX depends on the current locale, so it has to be read while the scope is in force.
    EXPECT_EQ(static_cast<int>(MB_CUR_MAX), cpGetMaxEncodedCharBytes());
    EXPECT_EQ(1, cpGetEncodedCharBytes(0));
    EXPECT_EQ(2, cpGetEncodedCharBytes(0xE9));
    EXPECT_EQ(3, cpGetEncodedCharBytes(0x20AC));
    EXPECT_EQ(0, cpGetEncodedCharBytes(0x80000000u));   // never handed to the C library
    EXPECT_EQ(0, cpGetEncodedCharBytes(0xFFFFFFFFu));

    expectEncoded(&cpEncodeChar, 0x20AC, 3, {0xE2, 0x82, 0xAC});
    expectEncoded(&cpEncodeChar, 0x20AC, 2, {});        // too little room
    expectEncoded(&cpEncodeChar, 0x41, 1, {0x41});
    // Room for 8 bytes rules out lack of space as the reason for the refusal.
    expectEncoded(&cpEncodeChar, 0x80000000u, 8, {});

    struct Case {
        Bytes data;
        int strict;
        int lax;
        int begin;
        unsigned int c;
    } cases[] = {
        {{0x00, 0x41}, 1, 1, 0, 0},     // a NUL byte is character 0 of one byte
        {{0xC3, 0xA9}, 2, 2, 0, 0xE9},
        {{0xC3}, -1, -1, -1, 0},
        {{0x80, 0x41}, -1, 2, 1, 0x41},
        {{}, -1, -1, -1, 0},
    };
    for (auto const& t : cases) {
        int length = static_cast<int>(t.data.size());
        // The start value differs from all expected characters, so the NUL row passes only if the
        // decoder really stored 0.
        unsigned int c = 0xEEEE;
        SCOPED_TRACE(::testing::PrintToString(t.data));
        EXPECT_EQ(t.strict, cpDecodeCharStrict(c, t.data.data(), length, 0));
        EXPECT_EQ(t.strict, cpGetEncodedSequenceLength(t.data.data(), length, 0));
        EXPECT_EQ(t.lax, cpDecodeChar(c, t.data.data(), length, 0));
        if (t.lax != -1) {
            EXPECT_EQ(t.c, c);
        }
        EXPECT_EQ(t.begin, cpGuessValidCharBeginning(t.data.data(), length, 0));
    }

    Bytes text = {0x61, 0xC3, 0xA9, 0x62};
    EXPECT_EQ(0, cpIndexToOffset(text.data(), 4, 0));
    EXPECT_EQ(3, cpIndexToOffset(text.data(), 4, 2));
    EXPECT_EQ(4, cpIndexToOffset(text.data(), 4, 3));
    EXPECT_EQ(-1, cpIndexToOffset(text.data(), 4, 4));
}

TEST(CodePageCodec, SingleByteLocale) {
    CLocaleScope locale("de_DE");   // ISO-8859-1
    // A missing locale skips this test instead of failing it.
    if (!locale.ok()) GTEST_SKIP() << "locale de_DE not installed";
    EXPECT_EQ(1, cpGetMaxEncodedCharBytes());
    EXPECT_EQ(1, cpGetEncodedCharBytes(0xE9));
    EXPECT_EQ(0, cpGetEncodedCharBytes(0x20AC));   // not in the code page
    expectEncoded(&cpEncodeChar, 0xE9, 1, {0xE9});
    expectEncoded(&cpEncodeChar, 0x20AC, 4, {});

    // In a single-byte code page each byte stands alone: 0x80, which begins no character in UTF-8,
    // counts here, so index 3 reaches offset 3.
    Bytes text = {0x00, 0xE9, 0x80};
    unsigned int c = 0xEEEE;
    EXPECT_EQ(1, cpDecodeCharStrict(c, text.data(), 3, 0));
    EXPECT_EQ(0u, c);
    EXPECT_EQ(2, cpDecodeCharStrict(c, text.data(), 3, 1));
    EXPECT_EQ(0xE9u, c);
    EXPECT_EQ(3, cpIndexToOffset(text.data(), 3, 3));
}

} // namespace
