// Hashing, equality, object ordering, joining and replacing.
#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::Chars;
using stringtest::CLocaleScope;
using stringtest::bytesOf;
using stringtest::charsOf;
using stringtest::inEveryClass;
using stringtest::u8;

namespace {

// ---------------------------------------------------------------- hashing

TEST(StringHash, OverCodePointsInEveryEncoding) {
    // Each step computes (h >> 2) ^ (h << 3) ^ c, starting from 0. For "ab", 'a' gives 97, then 24
    // ^ 776 ^ 98 = 882; adding 'c' gives 220 ^ 7056 ^ 99 = 6959.
    struct Case {
        char const* text;
        int hash;
    } cases[] = {{"", 0}, {"a", 97}, {"ab", 882}, {"abc", 6959}};
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            EXPECT_EQ(t.hash, s->calcHashValue()) << t.text << " id " << std::hex << s->getEncodingID();
        }
    }
    EXPECT_EQ(0, String(nil)->calcHashValue());
    // The same three characters take five bytes in UTF-8 and three in Latin-1. Equal hashes show
    // that characters are hashed, not stored bytes.
    EXPECT_EQ(u8("\xC3\xA9t\xC3\xA9")->calcHashValue(), String("\xE9t\xE9")->calcHashValue());
}

// The text is long enough for the left shift to push bits out of the range many times. The
// expected value is computed unsigned and masked after every step, not only at the end: a
// surviving bit 31 would be moved down by the next right shift and change the result.
TEST(StringHash, StaysWithin31Bits) {
    std::wstring longText(200, L'\U0010FFFF');
    int h = String(longText.c_str())->calcHashValue();
    EXPECT_GE(h, 0);
    uint32_t expected = 0;
    for (int i = 0; i < 200; ++i) expected = ((expected >> 2) ^ (expected << 3) ^ 0x10FFFFu) & 0x7FFFFFFFu;
    EXPECT_EQ(static_cast<int>(expected), h);
}

// ---------------------------------------------------------------- equality

TEST(StringEquals, StartAndLimit) {
    // With a count of -1 both texts must end together. A count of 0, or of -5, compares nothing
    // and gives true. Within a limit the end still counts: "abcd" and "ab" differ at the third
    // character. A start of -1 means the end of the text, and a start equal to the length is
    // valid, but one beyond it is unequal even to the empty text.
    struct Case {
        char const* text;
        char const* other;
        int start;
        int count;
        bool equal;
    } cases[] = {
        {"abc", "abc", 0, -1, true},
        {"abc", "abd", 0, -1, false},
        {"abc", "ab", 0, -1, false},
        {"ab", "abc", 0, -1, false},
        {"Hello", "llo", 2, -1, true},
        {"Hello", "ll", 2, -1, false},
        {"abcd", "abX", 0, 2, true},
        {"abcd", "ab", 0, 3, false},
        {"abcd", "xyz", 0, 0, true},     // no character compared
        {"abcd", "xyz", 0, -5, true},
        {"abc", "", -1, -1, true},       // from the end only the empty text is equal
        {"abc", "c", -1, -1, false},
        {"abc", "", 3, -1, true},
        {"abc", "", 9, -1, false},       // a start beyond the length
        {"", "", 0, -1, true},
        {"", "a", 0, -1, false},
        {"abc", "ABC", 0, -1, false},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(std::string(t.text) + " / " + t.other + " @" + std::to_string(t.start) + " max " +
                     std::to_string(t.count));
        // Widening byte by byte is correct because the rows hold only ASCII, where a char and its
        // code point have the same value.
        std::wstring wideOther(t.other, t.other + std::strlen(t.other));
        for (String const& s : inEveryClass(t.text)) {
            EXPECT_EQ(t.equal, s->equals(t.other, t.start, t.count));
            EXPECT_EQ(t.equal, s->equals(wideOther.c_str(), t.start, t.count));
            EXPECT_EQ(t.equal, s->equals(*u8(t.other), t.start, t.count));
            EXPECT_EQ(t.equal, s->equals(*String(wideOther.c_str()), t.start, t.count));
        }
    }
}

// The char const* argument is read as Latin-1 whatever the encoding of the string. The UTF-8 bytes
// C3 84 are the one character U+00C4, so they equal "\xC4" but not the two-character text
// "\xC3\x84".
TEST(StringEquals, Latin1BytesAreCodePoints) {
    EXPECT_TRUE(u8("\xC3\x84")->equals("\xC4", 0, -1));
    EXPECT_FALSE(u8("\xC3\x84")->equals("\xC3\x84", 0, -1));
    EXPECT_TRUE(String("\xC4")->equals(L"\u00c4", 0, -1));
}

// ---------------------------------------------------------------- ordering

class CPlainObject : public CObject {};
// Two unrelated types that are not strings, so that the ordering against other objects can be
// tried with more than one type.
class COtherPlainObject : public CObject {};

TEST(StringCompareObject, StringsCompareByCodePoints) {
    // The left side is Latin-1 and the right side UTF-16, so comparing raw bytes would not pass.
    // Results are exactly -1, 0 or 1, a prefix orders before the longer text, and case is not
    // folded: "_" (0x5F) follows "A" (0x41).
    struct Case {
        char const* a;
        char const* b;
        int result;
    } cases[] = {{"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1}, {"abc", "ab", 1},
                 {"abc", "abc", 0},  {"", "", 0},       {"_", "A", 1},     {"\xFF", "\x80", 1}};
    for (auto const& t : cases) {
        EXPECT_EQ(t.result, String(t.a)->compareObject(*toUTF16Z(String(t.b)))) << t.a << " " << t.b;
    }
    // Code points are compared unsigned: U+10000 orders after U+FFFF.
    EXPECT_EQ(1, u8("\xF0\x90\x80\x80")->compareObject(*String(L"\uffff")));
    EXPECT_EQ(0, String(nil)->compareObject(*String()));
}

// Which of -1 and 1 comes back is left open, but it must not be 0 and must stay the same for other
// objects of the same type and for other text.
TEST(StringCompareObject, NonStringsAreNeverEqual) {
    P<CPlainObject> plain = newObj<CPlainObject>();
    P<CPlainObject> plain2 = newObj<CPlainObject>();
    P<COtherPlainObject> other = newObj<COtherPlainObject>();
    String s("text");
    int r1 = s->compareObject(*plain);
    EXPECT_TRUE(r1 == -1 || r1 == 1);
    EXPECT_EQ(r1, s->compareObject(*plain2));       // depends on the types only
    EXPECT_EQ(r1, String("")->compareObject(*plain));
    int r2 = s->compareObject(*other);
    EXPECT_TRUE(r2 == -1 || r2 == 1);
}

// ---------------------------------------------------------------- joining

TEST(StringJoin, AppendAndPrepend) {
    // Both joins leave the original untouched, which is why abc can serve again and again here.
    // The arguments may be of another character type than the string itself.
    String abc("abc");
    String app = abc->cloneAppend("def");
    String pre = abc->clonePrepend(L"def");
    EXPECT_TRUE(app->equals("abcdef", 0, -1));
    EXPECT_TRUE(pre->equals("defabc", 0, -1));
    EXPECT_TRUE(app->isZeroTerminated());
    // The terminator lies directly behind the counted data bytes and is not included in
    // getDataBytes().
    EXPECT_EQ(0, app->getData()[app->getDataBytes()]);
    // Appending nothing still creates a new object, unlike cloneReplace, which returns the string
    // itself when nothing changes.
    String same = abc->cloneAppend("");
    EXPECT_NE(abc.get(), same.get());
    EXPECT_TRUE(same->equals("abc", 0, -1));
    EXPECT_TRUE(u8("x\xC3\xA9")->cloneAppend(*u8("\xE2\x82\xAC"))->equals(L"x\u00e9\u20ac", 0, -1));
    EXPECT_TRUE(u8("x\xC3\xA9")->clonePrepend(*u8("\xE2\x82\xAC"))->equals(L"\u20acx\u00e9", 0, -1));
    EXPECT_TRUE(String()->cloneAppend("")->isEmpty());
}

// The string being extended decides the encoding of the result, not the argument. If that encoding
// cannot hold a character, the whole result becomes UTF-8, as for a lone surrogate in UTF-16.
// Latin-1 is the exception: it stays Latin-1 and stores a question mark.
TEST(StringJoin, ResultKeepsTheEncodingOrBecomesUTF8) {
    static unsigned int const surrogate[] = {0xD800, 0};
    String utf16 = toUTF16Z(String("ab"));
    struct Case {
        char const* label;
        String result;
        int id;
        Chars chars;
    } cases[] = {
        {"wide to UTF-16", utf16->cloneAppend(L"\u20ac"), CUTF16CharEncoding::ID, {'a', 'b', 0x20AC}},
        {"euro to Latin-1", String("ab")->cloneAppend(L"\u20ac"), CLatin1CharEncoding::ID, {'a', 'b', '?'}},
        {"surrogate to UTF-16", utf16->cloneAppend(*String(surrogate)), CUTF8CharEncoding::ID,
         {'a', 'b', 0xD800}},
        {"surrogate before UTF-16", utf16->clonePrepend(*String(surrogate)), CUTF8CharEncoding::ID,
         {0xD800, 'a', 'b'}},
        {"UTF-32 keeps all", toUTF32Z(String("a"))->cloneAppend(*String(surrogate)), CUTF32CharEncoding::ID,
         {'a', 0xD800}},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(t.id, t.result->getEncodingID());
        EXPECT_EQ(t.chars, charsOf(*t.result));
        EXPECT_EQ(static_cast<int>(t.chars.size()), t.result->getLength());
    }
}

// 0x110000 lies beyond the last code point, 0x10FFFF, and disappears without a substitute. The
// length must be counted from what was really written, so it is 3 and not 4.
TEST(StringJoin, CharactersBeyondUnicodeAreLeftOutOfUTF8) {
    static unsigned int const beyond[] = {'x', 0x110000, 'y', 0};
    String result = u8("a")->cloneAppend(*String(beyond));
    EXPECT_EQ(CUTF8CharEncoding::ID, result->getEncodingID());
    EXPECT_EQ(Chars({'a', 'x', 'y'}), charsOf(*result));
    EXPECT_EQ(3, result->getLength());
    String fromUTF16 = toUTF16Z(String("a"))->cloneAppend(*String(beyond));
    EXPECT_EQ(Chars({'a', 'x', 'y'}), charsOf(*fromUTF16));
}

// What a code page string can hold depends on the locale, so this test needs a particular one and
// is skipped where it is not installed.
TEST(StringJoin, CodePageThatCannotHoldTheTextBecomesUTF8) {
    CLocaleScope locale("de_DE");   // ISO-8859-1
    if (!locale.ok()) GTEST_SKIP() << "locale de_DE not installed";
    String cp = toCPStringObject("a\xE9z", -1);
    // Three characters from three bytes confirm that the single-byte code page is in force; the
    // checks below would mean nothing without it.
    ASSERT_EQ(3, cp->getLength());
    String appended = cp->cloneAppend(L"\u00e9");
    EXPECT_EQ(CCPCharEncoding::ID, appended->getEncodingID());
    EXPECT_EQ(Bytes({'a', 0xE9, 'z', 0xE9}), bytesOf(*appended));
    // ISO-8859-1 has no euro sign. Unlike the Latin-1 class, which would store a question mark,
    // the code page string switches to UTF-8 and keeps the character.
    String euro = cp->cloneAppend(L"\u20ac");
    EXPECT_EQ(CUTF8CharEncoding::ID, euro->getEncodingID());
    EXPECT_EQ(Chars({'a', 0xE9, 'z', 0x20AC}), charsOf(*euro));
    String before = cp->clonePrepend(L"\u20ac");
    EXPECT_EQ(Chars({0x20AC, 'a', 0xE9, 'z'}), charsOf(*before));
}

// Joining two null strings gives an empty string that is not null, as a join creates a new object.
TEST(StringJoin, NullStringsJoinAsEmpty) {
    String null(nil);
    String result = null->cloneAppend(*String(nil));
    EXPECT_FALSE(result->isNull());
    EXPECT_TRUE(result->isEmpty());
    EXPECT_TRUE(String("ab")->cloneAppend(*String(nil))->equals("ab", 0, -1));
}

// ---------------------------------------------------------------- replacing

TEST(StringReplace, EveryMatchLeftToRight) {
    // After a match the search goes on behind it, so matches do not overlap: in "aaaaa" the pairs
    // at 0 and 2 are replaced and the last "a" remains, giving "bba". In "abaab" the attempt at 0
    // fails on its second character, and the match is found at 2.
    struct Case {
        char const* text;
        char const* search;
        char const* replacement;
        char const* expected;
    } cases[] = {
        {"banana", "a", "b", "bbnbnb"},
        {"aaaaa", "aa", "b", "bba"},
        {"aa", "a", "aa", "aaaa"},          // the replacement is not searched again
        {"xaxbx", "x", "", "ab"},
        {"Hi %NAME%!", "%NAME%", "Bob", "Hi Bob!"},
        {"aBAbab", "ab", "x", "aBAbx"},
        {"abcabc", "abc", "abc", "abcabc"},
        {"abab", "abab", "", ""},
        {"abaab", "aab", "Z", "abZ"},       // a failed partial match does not hide the next one
        {"xyz", "xyzw", "Q", "xyz"},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(std::string(t.text) + ": " + t.search + " -> " + t.replacement);
        std::wstring ws(t.search, t.search + std::strlen(t.search));
        std::wstring wr(t.replacement, t.replacement + std::strlen(t.replacement));
        for (String const& s : inEveryClass(t.text)) {
            EXPECT_TRUE(s->cloneReplace(t.search, t.replacement)->equals(t.expected, 0, -1));
            EXPECT_TRUE(s->cloneReplace(ws.c_str(), wr.c_str())->equals(t.expected, 0, -1));
            String r = s->cloneReplace(*u8(t.search), *String(wr.c_str()));
            EXPECT_TRUE(r->equals(t.expected, 0, -1));
            // The replacements are ASCII, which every class can hold, so none of the results may
            // change its encoding.
            EXPECT_EQ(s->getEncodingID(), r->getEncodingID());
            EXPECT_EQ(static_cast<int>(std::strlen(t.expected)), r->getLength());
        }
    }
}

// If nothing is replaced, the result is the same object and not an equal copy, so comparing
// pointers is enough to see that there was no match. An empty or null search text counts as no
// match, and a null string therefore stays null.
TEST(StringReplace, UnchangedTextIsTheObjectItself) {
    String text = u8("xyz");
    EXPECT_EQ(text.get(), text->cloneReplace("a", "b").get());
    EXPECT_EQ(text.get(), text->cloneReplace("", "b").get());      // an empty search never loops
    EXPECT_EQ(text.get(), text->cloneReplace(L"", L"b").get());
    EXPECT_EQ(text.get(), text->cloneReplace(*String(nil), *String("b")).get());
    String null(nil);
    EXPECT_EQ(null.get(), null->cloneReplace("", "x").get());
    EXPECT_EQ(null.get(), null->cloneReplace(*String("a"), *String("x")).get());
    String empty;
    EXPECT_EQ(empty.get(), empty->cloneReplace("a", "b").get());
}

// A two-byte character is replaced by a four-byte one, so the data grows at both matches while the
// length, counted in characters, stays at 5.
TEST(StringReplace, MultiByteText) {
    String text = u8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    String r = text->cloneReplace(*String(L"\u00e9"), *String(L"\U0001F600"));
    EXPECT_EQ(Chars({0x1F600, 't', 0x1F600, ' ', 0x20AC}), charsOf(*r));
    EXPECT_EQ(5, r->getLength());
    EXPECT_EQ(CUTF8CharEncoding::ID, r->getEncodingID());
    String latin = String("\xE9t\xE9")->cloneReplace(*u8("t"), *String(L"\u20ac"));
    EXPECT_EQ(Bytes({0xE9, '?', 0xE9}), bytesOf(*latin));   // Latin-1 holds every character as "?"
}

// Replacing follows the same fallback as joining: UTF-16 cannot hold a lone surrogate, so the
// whole text, including the unmatched "a" and "c", comes back as UTF-8.
TEST(StringReplace, ReplacementTheEncodingCannotHoldGivesUTF8) {
    static unsigned int const surrogate[] = {0xD800, 0};
    String utf16 = toUTF16Z(String("abc"));
    String r = utf16->cloneReplace(*String("b"), *String(surrogate));
    EXPECT_EQ(CUTF8CharEncoding::ID, r->getEncodingID());
    EXPECT_EQ(Chars({'a', 0xD800, 'c'}), charsOf(*r));
    EXPECT_EQ(3, r->getLength());

    // The unit beyond the Unicode range is dropped from the replacement, but the rest of it is
    // kept: "b" becomes "q", and the length is 3.
    static unsigned int const beyond[] = {0x110000, 'q', 0};
    String dropped = u8("abc")->cloneReplace(*String("b"), *String(beyond));
    EXPECT_EQ(Chars({'a', 'q', 'c'}), charsOf(*dropped));
    EXPECT_EQ(3, dropped->getLength());
}

// These calls use the dot, so they go through the handle's own cloneReplace and not the object's.
// The second one mixes encodings: a wide search text and a UTF-8 replacement are applied to
// Latin-1 text.
TEST(StringReplace, HandleForwarding) {
    String text("Hi %NAME%, bye %NAME%");
    EXPECT_TRUE(text.cloneReplace("%NAME%", "Ann")->equals("Hi Ann, bye Ann", 0, -1));
    EXPECT_TRUE(text.cloneReplace(String(L"%NAME%"), u8("\xC3\x89va"))->equals(L"Hi \u00c9va, bye \u00c9va", 0, -1));
    EXPECT_EQ(text.get(), text.cloneReplace("zz", "y").get());
}

} // namespace
