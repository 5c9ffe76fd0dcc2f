// The five character encoding objects.
#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/CharEncoding.h"
#include "zuvo/core/Exception.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::CLocaleScope;
using stringtest::units16;
using stringtest::units32;

namespace {

// One row of the identity table. The getter is a function pointer, so the instance is fetched
// while the test runs and can be fetched twice to compare the two pointers.
struct EncodingInfo {
    char const* label;
    ICharEncoding const* (*get)();
    int id;
    char const* name;
    int maxBytes;   // 0: the locale's MB_CUR_MAX
    bool backward;
};

// The getters return bare pointers that hold no reference, so the tests rely on each global
// instance staying alive between calls.
ICharEncoding const* latin1() { return CLatin1CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* utf8() { return CUTF8CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* utf16() { return CUTF16CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* utf32() { return CUTF32CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* cp() { return CCPCharEncoding::getGlobalInstance().get(); }

const EncodingInfo g_Encodings[] = {
    {"Latin-1", &latin1, 0x3154414c, "Latin-1", 1, true},
    {"UTF-8", &utf8, 0x38465455, "UTF-8", 4, true},
    {"UTF-16", &utf16, 0x36314655, "UTF-16", 4, true},
    {"UTF-32", &utf32, 0x32334655, "UTF-32", 4, true},
    {"CodePage", &cp, 0x47504443, "CodePage", 0, false},
};

TEST(CharEncoding, IdentityOfTheFiveEncodings) {
    for (auto const& e : g_Encodings) {
        SCOPED_TRACE(e.label);
        ICharEncoding const* enc = e.get();
        ASSERT_NE(nullptr, enc);
        EXPECT_EQ(e.id, enc->getID());
        EXPECT_STREQ(e.name, enc->getName());
        // MB_CUR_MAX depends on the current locale, so the code page row stores 0 and the limit is
        // read here, at run time.
        EXPECT_EQ(e.maxBytes ? e.maxBytes : static_cast<int>(MB_CUR_MAX), enc->getMaxEncodedCharBytes());
        EXPECT_EQ(e.backward, enc->canFindPrevChar());
        // The id spells its four-character code in memory on this little-endian host.
        int id = enc->getID();
        char code[5] = {};
        // The copy keeps the bytes in memory order: 0x38465455 becomes 55 54 46 38, which reads
        // UTF8. The fifth byte of the array stays zero and ends the string, so a length of 4 means
        // that no byte of the id is zero.
        std::memcpy(code, &id, 4);
        EXPECT_EQ(4u, std::strlen(code));
        // One shared instance.
        EXPECT_EQ(enc, e.get());
    }
    EXPECT_EQ(CUTF8CharEncoding::getGlobalInstance().get(), CUTF8CharEncoding::getGlobalInstance().get());
}

TEST(CharEncoding, FurtherInstancesBehaveLikeTheShared) {
    P<CUTF16CharEncoding> own = newObj<CUTF16CharEncoding>();
    // The cast gives both sides the interface type, so the comparison is between two addresses of
    // the same kind.
    EXPECT_NE(static_cast<ICharEncoding const*>(own.get()), utf16());
    EXPECT_EQ(utf16()->getID(), own->getID());
}

// A byte or unit that begins no character is stepped over without being counted: 61 80 62 holds
// two characters. Ten bytes of UTF-32 hold two whole units, and the two bytes left over add
// nothing. An offset at or past the end gives 0. The code page row expects C3 A9 to be one
// character, so it needs a locale that reads UTF-8.
TEST(CharEncoding, CountingSkipsWhatBeginsNoCharacter) {
    struct Case {
        char const* label;
        ICharEncoding const* (*get)();
        Bytes data;
        int offset;
        int count;
    } cases[] = {
        {"utf8 a 80 b", &utf8, {0x61, 0x80, 0x62}, 0, 2},
        {"utf8 empty range", &utf8, {0x61, 0x62}, 2, 0},
        {"utf8 from offset", &utf8, {0x61, 0xC3, 0xA9, 0x62}, 1, 2},
        {"utf8 only invalid", &utf8, {0x80, 0xBF, 0xFF}, 0, 0},
        {"utf16 lone surrogate", &utf16, units16({0x0041, 0xDC00, 0x0042}), 0, 2},
        {"utf16 pair", &utf16, units16({0xD83D, 0xDE00}), 0, 1},
        {"utf32 ten bytes", &utf32, Bytes(10, 0x41), 0, 2},
        {"latin1", &latin1, {1, 2, 3, 0xFF}, 1, 3},
        {"latin1 past the end", &latin1, {1, 2}, 5, 0},
        {"codepage", &cp, {0x61, 0x80, 0xC3, 0xA9}, 0, 2},
    };
    for (auto const& t : cases) {
        EXPECT_EQ(t.count, t.get()->getEncodedSequenceCount(t.data.data(), static_cast<int>(t.data.size()),
                                                            t.offset))
            << t.label;
    }
}

TEST(CharEncoding, Latin1Rules) {
    ICharEncoding const* e = latin1();
    unsigned char buffer[3] = {0, 0, 0};
    // encodeChar returns the offset after what it wrote. 0x20AC does not fit into one byte, so a
    // question mark goes to offset 1 and the result is 2.
    EXPECT_EQ(2, e->encodeChar(0x20AC, buffer, 3, 1));
    EXPECT_EQ('?', buffer[1]);
    EXPECT_EQ(1, e->encodeChar(0xFF, buffer, 3, 0));
    EXPECT_EQ(0xFF, buffer[0]);
    // Without room the offset comes back unchanged, which is how a caller recognises the failure.
    EXPECT_EQ(3, e->encodeChar(0x41, buffer, 3, 3));   // no room
    // A character that Latin-1 cannot hold still counts one byte, because its substitute takes
    // one.
    EXPECT_EQ(1, e->getEncodedCharBytes(0x20AC));
    EXPECT_EQ(1, e->getEncodedCharBytes(0xFFFFFFFF));

    unsigned char const text[] = {'a', 'b', 'c'};
    // Index 3 of three characters is the end position and still valid, index 4 is not, and a
    // negative index is treated as 0.
    EXPECT_EQ(3, e->indexToOffset(text, 3, 3));
    EXPECT_EQ(-1, e->indexToOffset(text, 3, 4));
    EXPECT_EQ(0, e->indexToOffset(text, 3, -2));
    EXPECT_EQ(-1, e->findPrevChar(text, 3, 0));
    EXPECT_EQ(2, e->findPrevChar(text, 3, 3));
    EXPECT_EQ(1, e->guessValidCharBeginning(text, 3, 1));
    // The end offset is a valid position but no character begins there, so it is refused here and
    // by getEncodedSequenceLength and decodeChar below.
    EXPECT_EQ(-1, e->guessValidCharBeginning(text, 3, 3));
    EXPECT_EQ(1, e->getEncodedSequenceLength(text, 3, 2));
    EXPECT_EQ(-1, e->getEncodedSequenceLength(text, 3, 3));
    unsigned int c = 0;
    EXPECT_EQ(-1, e->decodeChar(c, text, 3, 3));
    EXPECT_EQ(-1, e->decodeChar(c, text, 3, -1));
    EXPECT_EQ(-1, e->decodePrevChar(c, text, 3, 4));
}

TEST(CharEncoding, Utf32Rules) {
    ICharEncoding const* e = utf32();
    unsigned char buffer[8];
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(5, e->encodeChar(0xFFFFFFFF, buffer, 8, 1));   // any value, unaligned offsets
    // The zeros at offset 0 and from offset 5 on show that exactly four bytes were written.
    EXPECT_EQ(Bytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}), Bytes(buffer, buffer + 8));
    EXPECT_EQ(5, e->encodeChar(0x41, buffer, 8, 5));         // only 3 bytes of room
    EXPECT_EQ(4, e->getEncodedCharBytes(0x110000));
    unsigned int c = 0;
    EXPECT_EQ(5, e->decodeChar(c, buffer, 8, 1));
    EXPECT_EQ(0xFFFFFFFFu, c);
    EXPECT_EQ(-1, e->decodeChar(c, buffer, 8, 5));
    // Stepping back from 5 takes the four bytes before it and lands on 1, so offsets need not be
    // multiples of four.
    EXPECT_EQ(1, e->decodePrevChar(c, buffer, 8, 5));
    EXPECT_EQ(0xFFFFFFFFu, c);
    EXPECT_EQ(-1, e->findPrevChar(buffer, 8, 3));
    // Two characters take all 8 bytes, so index 2 is the end. Index 3 would need 12 bytes and
    // fails.
    EXPECT_EQ(8, e->indexToOffset(buffer, 8, 2));
    EXPECT_EQ(-1, e->indexToOffset(buffer, 8, 3));
}

// No length is passed, so the data must contain a terminator. The result is a byte offset, and the
// scan has to go by whole units: with the low byte first, 0x0041 0x0100 is 41 00 00 01, whose two
// neighbouring zero bytes belong to different units. In the UTF-32 text, bytes 1 to 4 are zero for
// the same reason, yet the terminator is at 8.
TEST(CharEncoding, FindZeroTerminator) {
    Bytes latin = {'a', 'b', 0, 'c'};
    Bytes wide16 = units16({0x0041, 0x0100, 0x0000, 0x0042});
    Bytes wide32 = units32({0x41, 0x10000, 0x00, 0x42});
    EXPECT_EQ(2, latin1()->findZeroTerminator(latin.data()));
    EXPECT_EQ(2, utf8()->findZeroTerminator(latin.data()));
    EXPECT_EQ(2, cp()->findZeroTerminator(latin.data()));
    EXPECT_EQ(4, utf16()->findZeroTerminator(wide16.data()));   // 0x0100 holds a zero byte
    EXPECT_EQ(8, utf32()->findZeroTerminator(wide32.data()));
}

TEST(CharEncoding, BulkDecoding) {
    unsigned char const ab[] = {'a', 'b'};
    unsigned int chars[3] = {0, 0, 0};
    int offsets[3] = {-9, -9, -9};
    int count = -1;
    // With room for no characters the start offset comes back and the count is still written,
    // replacing the -1.
    EXPECT_EQ(1, latin1()->decodeChars(chars, 0, count, ab, 2, 1, offsets));
    EXPECT_EQ(0, count);
    EXPECT_EQ(2, latin1()->decodeChars(chars, 3, count, ab, 2, 0, offsets));
    EXPECT_EQ(2, count);
    EXPECT_EQ('a', chars[0]);
    EXPECT_EQ('b', chars[1]);
    EXPECT_EQ(0, offsets[0]);
    EXPECT_EQ(1, offsets[1]);
    EXPECT_EQ(2, offsets[2]);   // where decoding failed
    EXPECT_EQ(2, latin1()->decodeChars(chars, 3, count, ab, 2, 0, nullptr));

    unsigned char const abc[] = {'a', 'b', 'c'};
    // Backward decoding delivers the last character first. It returns the offset of the character
    // reached last, here the b at 1.
    EXPECT_EQ(1, latin1()->decodePrevChars(chars, 2, count, abc, 3, 3, offsets));
    EXPECT_EQ(2, count);
    EXPECT_EQ('c', chars[0]);
    EXPECT_EQ('b', chars[1]);
    EXPECT_EQ(2, offsets[0]);
    EXPECT_EQ(1, offsets[1]);
    EXPECT_EQ(3, latin1()->decodePrevChars(chars, 0, count, abc, 3, 3, offsets));
    EXPECT_EQ(0, count);

    // The offsets are where the lax search for each character began.
    Bytes damaged = {0x80, 0x41, 0xC3, 0xA9};
    // The first search begins at 0, skips 80 and finds the letter at 1, so the offset reported for
    // it is 0 and not 1. The next search begins at 2, where the letter ended.
    EXPECT_EQ(4, utf8()->decodeChars(chars, 3, count, damaged.data(), 4, 0, offsets));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0x41u, chars[0]);
    EXPECT_EQ(0xE9u, chars[1]);
    EXPECT_EQ(0, offsets[0]);
    EXPECT_EQ(2, offsets[1]);

    // From offset 6 the unit at 4 is a low surrogate and begins nothing, so the step goes on to 2,
    // where the whole pair is read.
    EXPECT_EQ(0, utf16()->decodePrevChars(chars, 3, count, units16({0x41, 0xD83D, 0xDE00}).data(), 6, 6,
                                          offsets));
    EXPECT_EQ(2, count);
    EXPECT_EQ(0x1F600u, chars[0]);
    EXPECT_EQ(0x41u, chars[1]);
}

TEST(CharEncoding, CodePageCannotStepBackwards) {
    ICharEncoding const* e = cp();
    unsigned char const text[] = {'a', 'b'};
    unsigned int c = 0;
    unsigned int chars[2];
    int count = 0;
    EXPECT_FALSE(e->canFindPrevChar());
    EXPECT_THROW(e->decodePrevChar(c, text, 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(e->decodePrevCharStrict(c, text, 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(e->findPrevChar(text, 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(e->decodePrevChars(chars, 2, count, text, 2, 2, nullptr), CMethodNotImplementedError);
    // EXPECT_THROW gives no access to the exception, so the call is made once more here to look at
    // its content. FAIL is reached only if nothing was thrown.
    try {
        e->findPrevChar(text, 2, 1);
        FAIL();
    } catch (CMethodNotImplementedError const& error) {
        EXPECT_EQ(0, error.getMethod()->getLength());
    }
}

TEST(CharEncoding, CodePageFollowsTheLocale) {
    {
        CLocaleScope locale("de_DE");   // ISO-8859-1
        // The skip leaves the whole test, so the check after the inner block does not run either.
        if (!locale.ok()) GTEST_SKIP() << "locale de_DE not installed";
        EXPECT_EQ(1, cp()->getMaxEncodedCharBytes());
        // ISO-8859-1 has no euro sign, and a size of 0 reports that the character cannot be
        // encoded.
        EXPECT_EQ(0, cp()->getEncodedCharBytes(0x20AC));
    }
    // This relies on the earlier locale being back in force once the scope object is gone. In
    // UTF-8 the euro sign is E2 82 AC, three bytes.
    EXPECT_EQ(3, cp()->getEncodedCharBytes(0x20AC));
}

} // namespace
