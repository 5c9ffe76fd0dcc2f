// Escaping and unescaping of URI parts.
#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/URI.h"

using namespace zuvo;
using uritest::u8;
using uritest::utf8;

namespace {

TEST(URIEscape, CharacterClasses) {
    for (char const* c = "09azAZ-_.!~*'()"; *c; ++c) EXPECT_TRUE(CURI::isUnreservedChar(*c)) << *c;
    // Values from 0x80 up count as unreserved, even those beyond Unicode, which is why escape()
    // leaves non-ASCII text alone.
    for (unsigned int c : {0xE4u, 0x80u, 0x10FFFFu, 0xFFFFFFFFu}) EXPECT_TRUE(CURI::isUnreservedChar(c)) << c;
    for (char const* c = "% #/;?:@&=+$,\"<>{}[]|\\^`"; *c; ++c) EXPECT_FALSE(CURI::isUnreservedChar(*c)) << *c;
    for (unsigned int c : {0u, 31u, 127u}) EXPECT_FALSE(CURI::isUnreservedChar(c)) << c;
    for (char const* c = ";/?:@&=+$,"; *c; ++c) EXPECT_TRUE(CURI::isReservedChar(*c)) << *c;
    // "%" and "#" are in neither class, so not being reserved does not mean that a character may
    // stay unescaped.
    for (char const* c = "%#a- "; *c; ++c) EXPECT_FALSE(CURI::isReservedChar(*c)) << *c;
    EXPECT_FALSE(CURI::isReservedChar(0xE4));

    // The character 0 is in every extra set, an empty one too, but not in none.
    EXPECT_TRUE(CURI::isAllowedChar(0, L""));
    EXPECT_FALSE(CURI::isAllowedChar(0, nullptr));
    EXPECT_TRUE(CURI::isAllowedChar('/', L"/"));
    EXPECT_FALSE(CURI::isAllowedChar('/', nullptr));
    // The extra set adds to the unreserved characters and does not replace them: "a" passes with
    // the set "/", but "?" does not.
    EXPECT_FALSE(CURI::isAllowedChar('?', L"/"));
    EXPECT_TRUE(CURI::isAllowedChar('a', L"/"));
    // A value that is negative as a signed number is never looked up.
    EXPECT_TRUE(CURI::isAllowedChar(0xFFFFFFFF, L""));
}

// Only the low eight bits of the value are written, so 0x1FF and -1 both give "%ff".
TEST(URIEscape, EscapeSequencesAndCharacters) {
    struct Case {
        int value;
        char const* text;
    } sequences[] = {{0x1FF, "%ff"}, {10, "%0a"}, {0, "%00"}, {0x41, "%41"}, {-1, "%ff"}, {0xAB, "%ab"}};
    for (auto const& t : sequences) {
        // The call writes four bytes, three characters and the closing NUL. The "y" in the fifth
        // shows that it goes no further.
        char buffer[5] = {'x', 'x', 'x', 'x', 'y'};
        CURI::writeEscapeSequence(buffer, t.value);
        EXPECT_STREQ(t.text, buffer) << t.value;
        EXPECT_EQ('y', buffer[4]);
    }
    struct CharCase {
        unsigned int c;
        char const* text;
    } chars[] = {
        {'A', "%41"},
        {0xE4, "%c3%a4"},
        {0x20AC, "%e2%82%ac"},
        {0x10FFFF, "%f4%8f%bf%bf"},
        {0xD800, "%ed%a0%80"},
        {0x110000, ""},
    };
    for (auto const& t : chars) EXPECT_EQ(t.text, utf8(CURI::escapeChar(t.c))) << t.c;
}

TEST(URIEscape, Escape) {
    struct Case {
        char const* text;
        // Characters to leave unescaped besides the unreserved ones. "%" is escaped unless it is
        // listed here, so escaping a text twice changes it: "%41" becomes "%2541".
        wchar_t const* extra;
        char const* expected;
    } cases[] = {
        {"a b/c", nullptr, "a%20b%2fc"},
        {"a b/c", L"/", "a%20b/c"},
        {"50%", nullptr, "50%25"},
        {"%41", L"", "%2541"},
        {"%41", L"%", "%41"},
        {"\xc3\xa4", nullptr, "\xc3\xa4"},
        {"\xc3\xa4", L"", "\xc3\xa4"},
        {"#\"<>{}|\\^`[]\x7f\t", nullptr, "%23%22%3c%3e%7b%7d%7c%5c%5e%60%5b%5d%7f%09"},
        {"-_.!~*'()", nullptr, "-_.!~*'()"},
        {"", nullptr, ""},
    };
    for (auto const& t : cases) EXPECT_EQ(t.expected, utf8(CURI::escape(u8(t.text), t.extra))) << t.text;
    EXPECT_TRUE(CURI::escape(String(nil), nullptr)->isNull());
    // Escaping the separators "&" and "=" keeps a value in one piece when it is put into a query.
    EXPECT_EQ("a%3db%26c%20d", utf8(CURI::escapeQueryParam(u8("a=b&c d"))));
    EXPECT_EQ("%3b%2f%3f%3a%40%26%3d%2b%24%2c", utf8(CURI::escapeQueryParam(u8(";/?:@&=+$,"))));
}

// Leaves ASCII untouched, "%" and blanks included, so existing escapes survive and the result need
// not be a valid URI.
TEST(URIEscape, EscapeUnicodeCharsOnly) {
    struct Case {
        char const* text;
        char const* expected;
    } cases[] = {
        {"100% \xc3\xa4", "100% %c3%a4"},
        {"a/b?c=%20", "a/b?c=%20"},
        {"\xe2\x82\xac\xf0\x9f\x98\x80", "%e2%82%ac%f0%9f%98%80"},
        {"", ""},
    };
    for (auto const& t : cases) EXPECT_EQ(t.expected, utf8(CURI::escapeUnicodeCharsOnly(u8(t.text)))) << t.text;
    EXPECT_TRUE(CURI::escapeUnicodeCharsOnly(String(nil))->isNull());
    // A value beyond Unicode is dropped.
    unsigned int beyond[] = {'a', 0x110000, 'b', 0xE4, 0};
    EXPECT_EQ("ab%c3%a4", utf8(CURI::escapeUnicodeCharsOnly(String(beyond))));
}

TEST(URIEscape, DecodeEscapeSequence) {
    struct Case {
        char const* text;
        int index;
        // The value of the single escape at the index, or -1 if there is none.
        int byte;
        // The character that the escapes form as UTF-8. If they form none, it is the value of the
        // first byte alone.
        int translated;
        // Characters read from the text, three for each escape used. It tells apart "%e4" and
        // "%c3%a4", which both give 0xE4: the first uses 3, the second 6.
        int consumed;
    } cases[] = {
        {"%41", 0, 0x41, 0x41, 3},
        {"x%4a", 1, 0x4A, 0x4A, 3},
        {"%4A", 0, 0x4A, 0x4A, 3},
        {"%4", 0, -1, -1, 0},
        {"%zz", 0, -1, -1, 0},
        {"A41", 0, -1, -1, 0},
        {"%", 0, -1, -1, 0},
        {"%c3%a4", 0, 0xC3, 0xE4, 6},
        {"%C3%A4", 0, 0xC3, 0xE4, 6},
        {"%e2%82%ac", 0, 0xE2, 0x20AC, 9},
        {"%f0%9f%98%80", 0, 0xF0, 0x1F600, 12},
        {"%e4", 0, 0xE4, 0xE4, 3},             // lead byte without its continuation
        {"%e4%b8", 0, 0xE4, 0xE4, 3},
        {"%e4%b8x", 0, 0xE4, 0xE4, 3},
        {"%c3%28", 0, 0xC3, 0xC3, 3},          // bad continuation byte
        {"%c0%80", 0, 0xC0, 0xC0, 3},          // overlong
        {"%f4%90%80%80", 0, 0xF4, 0xF4, 3},    // beyond U+10FFFF
        {"%a4", 0, 0xA4, 0xA4, 3},             // continuation byte alone
        {"%ff", 0, 0xFF, 0xFF, 3},
    };
    for (auto const& t : cases) {
        String text = u8(t.text);
        IString__Pos pos = text->indexToPos(t.index);
        EXPECT_EQ(t.byte, CURI::decodeEscapeSequence(text, pos)) << t.text;
        // A value that no case expects, so the check also proves that a failing call sets consumed
        // to 0.
        int consumed = -7;
        EXPECT_EQ(t.translated, CURI::decodeEscapeSequenceWithUTF8Translation(text, pos, consumed)) << t.text;
        EXPECT_EQ(t.consumed, consumed) << t.text;
    }
}

TEST(URIEscape, Unescape) {
    struct Case {
        char const* text;
        // Characters below this value keep their escapes: 0x41 is below 0x42, so "%41" stays as it
        // is.
        int minimum;
        char const* expected;
    } cases[] = {
        {"%41%42", 0, "AB"},
        {"%4", 0, "%4"},
        {"%zz", 0, "%zz"},
        {"100%", 0, "100%"},
        {"%2541", 0, "%41"},
        {"%C3%A4", 0, "\xc3\xa4"},
        {"%c3%a4", 0, "\xc3\xa4"},
        {"%e4%b8%ad", 0, "\xe4\xb8\xad"},
        {"%e0%a4%85", 0, "\xe0\xa4\x85"},
        {"%e4", 0, "\xc3\xa4"},
        {"%e4x", 0, "\xc3\xa4x"},
        {"%c3%28", 0, "\xc3\x83("},
        {"a%20b%2Fc", 0, "a b/c"},
        {"\xc3\xa4%41", 0, "\xc3\xa4" "A"},
        {"%41%c3%a4%20", 128, "%41\xc3\xa4%20"},
        {"%2f%20%c3%a4", 128, "%2f%20\xc3\xa4"},
        {"%e4", 128, "\xc3\xa4"},
        {"%41", 0x42, "%41"},
        // The NUL character is never decoded.
        {"%00", 0, "%00"},
        {"a.xml%00.png", 0, "a.xml%00.png"},
        {"%00%41", 0, "%00A"},
        {"%c0%80", 0, "\xc3\x80\xc2\x80"},
        {"", 0, ""},
    };
    // The text is decoded in one pass, so the "%41" that comes out of "%2541" is not decoded
    // again. Broken escapes are copied as they stand.
    for (auto const& t : cases) EXPECT_EQ(t.expected, utf8(CURI::unescape(u8(t.text), t.minimum))) << t.text;
    EXPECT_EQ("AB", utf8(CURI::unescape(u8("%41%42"))));
    EXPECT_EQ("%41\xc3\xa4%20", utf8(CURI::unescapeUnicodeCharsOnly(u8("%41%c3%a4%20"))));
    EXPECT_TRUE(CURI::unescape(String(nil))->isNull());
    EXPECT_TRUE(CURI::unescapeUnicodeCharsOnly(String(nil))->isNull());
    // An empty text must not turn into a null one.
    EXPECT_FALSE(CURI::unescape(String(""))->isNull());
    // Escaping and unescaping are inverse for any text without NUL.
    for (char const* text : {"a b/c?d#e%f", "\xc3\xa4 \xe2\x82\xac", "%41"}) {
        EXPECT_EQ(text, utf8(CURI::unescape(CURI::escape(u8(text), nullptr)))) << text;
        // The minimum of 128 is needed for the text "%41": escapeUnicodeCharsOnly leaves it alone,
        // and a full unescape would make it "A".
        EXPECT_EQ(text, utf8(CURI::unescape(CURI::escapeUnicodeCharsOnly(u8(text)), 128))) << text;
    }
}

} // namespace
