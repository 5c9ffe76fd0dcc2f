// Searching for characters and strings, and counting them.
#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::Chars;
using stringtest::charsOf;
using stringtest::encodingName;
using stringtest::Find;
using stringtest::FindNoCase;
using stringtest::inEveryClass;
using stringtest::Op;
using stringtest::Reverse;
using stringtest::ReverseNoCase;
using stringtest::u8;

namespace {

char const* opName(Op op) {
    static char const* const names[] = {"find", "findNoCase", "reverseFind", "reverseFindNoCase"};
    return names[op];
}

// A needle given in every form the operations take.
struct Needle {
    String object;     // UTF-8 string object
    String utf16;      // the same as UTF-16
    String latin1;     // zero-terminated Latin-1, or null when a character does not fit
    String wide;       // zero-terminated wide text
    bool oneChar;
    unsigned int c;

    explicit Needle(char const* utf8) : object(u8(utf8)), utf16(toUTF16Z(object)), wide(toWCharZ(object)) {
        Chars chars = charsOf(*object);
        bool fits = true;
        for (unsigned int x : chars) fits = fits && x <= 0xFF;
        latin1 = fits ? toLatin1Z(object) : String(nil);
        oneChar = chars.size() == 1;
        c = oneChar ? chars[0] : 0;
    }
    char const* latin1Text() const { return reinterpret_cast<char const*>(latin1->getData()); }
    wchar_t const* wideText() const { return reinterpret_cast<wchar_t const*>(wide->getData()); }
};

// Runs the search in every form of the needle and both forms of the start; all
// must give the expected index, and the position forms its position.
void expectSearch(IString const& s, Op op, Needle const& n, int start, int expected) {
    IString__Pos pos = s.indexToPos(start);
    IString__Pos want = expected == -1 ? IString::PosNone : s.indexToPos(expected);
    std::vector<std::pair<char const*, int>> byIndex;
    std::vector<std::pair<char const*, IString__Pos>> byPos;
    auto add = [&](char const* kind, int i, IString__Pos p) {
        byIndex.push_back({kind, i});
        byPos.push_back({kind, p});
    };
    switch (op) {
    case Find:
        add("object", s.find(*n.object, start), s.find(*n.object, pos));
        add("UTF-16", s.find(*n.utf16, start), s.find(*n.utf16, pos));
        add("wide", s.find(n.wideText(), start), s.find(n.wideText(), pos));
        if (!n.latin1->isNull()) add("Latin-1", s.find(n.latin1Text(), start), s.find(n.latin1Text(), pos));
        if (n.oneChar) add("char", s.find(n.c, start), s.find(n.c, pos));
        break;
    case FindNoCase:
        add("object", s.findNoCase(*n.object, start), s.findNoCase(*n.object, pos));
        add("UTF-16", s.findNoCase(*n.utf16, start), s.findNoCase(*n.utf16, pos));
        add("wide", s.findNoCase(n.wideText(), start), s.findNoCase(n.wideText(), pos));
        if (!n.latin1->isNull())
            add("Latin-1", s.findNoCase(n.latin1Text(), start), s.findNoCase(n.latin1Text(), pos));
        if (n.oneChar) add("char", s.findNoCase(n.c, start), s.findNoCase(n.c, pos));
        break;
    case Reverse:
        add("object", s.reverseFind(*n.object, start), s.reverseFind(*n.object, pos));
        add("UTF-16", s.reverseFind(*n.utf16, start), s.reverseFind(*n.utf16, pos));
        add("wide", s.reverseFind(n.wideText(), start), s.reverseFind(n.wideText(), pos));
        if (!n.latin1->isNull())
            add("Latin-1", s.reverseFind(n.latin1Text(), start), s.reverseFind(n.latin1Text(), pos));
        if (n.oneChar) add("char", s.reverseFind(n.c, start), s.reverseFind(n.c, pos));
        break;
    case ReverseNoCase:
        add("object", s.reverseFindNoCase(*n.object, start), s.reverseFindNoCase(*n.object, pos));
        add("UTF-16", s.reverseFindNoCase(*n.utf16, start), s.reverseFindNoCase(*n.utf16, pos));
        add("wide", s.reverseFindNoCase(n.wideText(), start), s.reverseFindNoCase(n.wideText(), pos));
        if (!n.latin1->isNull())
            add("Latin-1", s.reverseFindNoCase(n.latin1Text(), start),
                s.reverseFindNoCase(n.latin1Text(), pos));
        if (n.oneChar) add("char", s.reverseFindNoCase(n.c, start), s.reverseFindNoCase(n.c, pos));
        break;
    }
    for (auto const& r : byIndex) EXPECT_EQ(expected, r.second) << r.first << " needle, index start";
    for (auto const& r : byPos) {
        EXPECT_EQ(want.charIndex, r.second.charIndex) << r.first << " needle, position start";
        EXPECT_EQ(want.byteOffset, r.second.byteOffset) << r.first << " needle, position start";
    }
}

TEST(StringSearch, FindsInEveryEncodingWithEveryNeedle) {
    struct Case {
        char const* text;
        Op op;
        char const* needle;
        int start;
        int expected;
    } cases[] = {
        {"abcabc", Find, "b", 0, 1},
        {"abcabc", Find, "b", 2, 4},
        {"abcabc", Find, "b", 5, -1},
        {"abcabc", Reverse, "b", 3, 1},
        {"abcabc", Reverse, "b", -1, 4},
        {"abcabc", Reverse, "b", 0, -1},
        {"abcabc", Reverse, "b", 9, 4},      // beyond the length: the whole string
        {"abcabc", Find, "b", 6, -1},        // from the length
        {"abcabc", Find, "b", 9, -1},        // from beyond it
        {"abcabc", Find, "b", -1, -1},       // from the end
        {"xa", FindNoCase, "A", 0, 1},
        {"xa", Find, "A", 0, -1},
        {"abcabc", Find, "bc", 0, 1},
        {"abcabc", Find, "bc", 2, 4},
        {"abcabc", Find, "abcd", 0, -1},     // longer than what is left
        {"abcabc", Find, "abcabcx", 0, -1},
        {"abaab", Find, "aab", 0, 2},        // a partial match does not hide the next place
        {"abcabc", Reverse, "bc", 1, 1},     // a match may reach beyond the start
        {"abcabc", Reverse, "bc", 3, 1},
        {"abcabc", Reverse, "bc", -1, 4},
        {"abcabc", Reverse, "abcabcx", -1, -1},
        {"aaa", Reverse, "aa", -1, 1},       // overlapping matches are found
        {"aaa", Find, "aa", 1, 1},
        {"abcABC", FindNoCase, "BC", 2, 4},
        {"abcABC", ReverseNoCase, "Bc", -1, 4},
        {"abcABC", ReverseNoCase, "Bc", 3, 1},
        {"caf\xC3\xA9 CAF\xC3\x89", FindNoCase, "\xC3\x89", 0, 3},
        {"caf\xC3\xA9 CAF\xC3\x89", ReverseNoCase, "f\xC3\xA9", -1, 7},
        {"caf\xC3\xA9 CAF\xC3\x89", Find, "\xC3\x89", 0, 8},
        {"\xE2\x82\xAC" "a\xE2\x82\xAC" "a", Find, "\xE2\x82\xAC", 1, 2},
        {"\xE2\x82\xAC" "a\xE2\x82\xAC" "a", Reverse, "\xE2\x82\xAC", -1, 2},
        {"\xE2\x82\xAC" "a\xE2\x82\xAC" "a", Reverse, "\xE2\x82\xAC" "a", 1, 0},
        {"\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", Reverse, "\xF0\x9F\x98\x80", 1, 0},
        {"\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", Find, "x\xF0\x9F\x98\x80", 0, 1},
        // The empty needle.
        {"abcdef", Find, "", 3, 3},
        {"abcdef", Find, "", 6, 6},
        {"abcdef", Find, "", 7, -1},         // from beyond the end nothing is found
        {"abcdef", Reverse, "", 2, 2},
        {"abcdef", Reverse, "", -1, 6},
        // The empty string.
        {"", Find, "a", 0, -1},
        {"", Reverse, "a", -1, -1},
        {"", Find, "", 0, 0},
        {"", Reverse, "", -1, 0},
    };
    for (auto const& t : cases) {
        Needle needle(t.needle);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string(opName(t.op)) + " '" + t.needle + "' in '" + t.text + "' from " +
                         std::to_string(t.start) + ", " + encodingName(*s));
            expectSearch(*s, t.op, needle, t.start, t.expected);
        }
    }
}

TEST(StringSearch, EmptyNeedleFromTheEndGivesPosNone) {
    for (String const& s : inEveryClass("abc")) {
        EXPECT_EQ(IString::PosNone, s->find("", String::PosEnd));
        EXPECT_EQ(IString::PosNone, s->find(L"", String::PosEnd));
        EXPECT_EQ(IString::PosNone, s->find(*String(nil), String::PosEnd));
        // From -1 the reverse search gives the end position of the data.
        IString__Pos end = s->reverseFind("", String::PosEnd);
        EXPECT_EQ(3, end.charIndex);
        EXPECT_EQ(s->getDataBytes(), end.byteOffset);
    }
}

TEST(StringSearch, NullStringsSearchLikeEmptyOnes) {
    String null(nil);
    EXPECT_EQ(0, String("abc")->find(*null, 0));
    EXPECT_EQ(2, String("abc")->find(*null, 2));
    EXPECT_EQ(3, String("abc")->reverseFind(*null, -1));
    EXPECT_EQ(-1, null->find('a', 0));
    EXPECT_EQ(-1, null->find("a", 0));
    EXPECT_EQ(0, null->find("", 0));
    EXPECT_EQ(0, null->reverseFind(L"", -1));
    EXPECT_EQ(0, null->count("a"));
    // A null pointer needle reads as the empty text.
    char const* noText = nullptr;
    wchar_t const* noWide = nullptr;
    EXPECT_EQ(1, String("abc")->find(noText, 1));
    EXPECT_EQ(1, String("abc")->find(noWide, 1));
    EXPECT_EQ(0, String("abc")->count(noWide));
}

TEST(StringSearch, Latin1NeedleBytesAreCodePoints) {
    String text = u8("caf\xC3\xA9");
    EXPECT_EQ(3, text->find("\xE9", 0));
    EXPECT_EQ(3, text->reverseFind("\xE9", -1));
    EXPECT_EQ(3, text->findNoCase("\xC9", 0));
    EXPECT_EQ(-1, text->find("\xC3\xA9", 0));   // two Latin-1 characters, not one
}

TEST(StringSearch, PositionsCarryByteOffsets) {
    String text = u8("a\xE2\x82\xAC" "b\xE2\x82\xAC");
    IString__Pos first = text->find(0x20ACu, String::PosStart);
    EXPECT_EQ(1, first.charIndex);
    EXPECT_EQ(1, first.byteOffset);
    IString__Pos second = text->find(0x20ACu, text->posAdd(first, 1));
    EXPECT_EQ(3, second.charIndex);
    EXPECT_EQ(5, second.byteOffset);
    IString__Pos last = text->reverseFind(L"b\u20ac", String::PosEnd);
    EXPECT_EQ(2, last.charIndex);
    EXPECT_EQ(4, last.byteOffset);
}

TEST(StringSearch, CodePageGivesTheReverseResultsOfUTF8) {
    // The code page cannot step backwards: the reverse searches run forwards.
    String text = u8("\xC3\xA9\xE2\x82\xAC" "a\xC3\xA9\xE2\x82\xAC" "a");
    String cp = toCPZ(text);
    ASSERT_FALSE(cp->canFindPrevChar());
    ASSERT_EQ(text->getLength(), cp->getLength());
    unsigned int const chars[] = {0xE9, 0x20AC, 'a', 'x', 0xC9};
    for (int start = -1; start <= 7; ++start) {
        for (unsigned int c : chars) {
            EXPECT_EQ(text->reverseFind(c, start), cp->reverseFind(c, start)) << start << " " << c;
            EXPECT_EQ(text->reverseFindNoCase(c, start), cp->reverseFindNoCase(c, start)) << start << " " << c;
        }
        EXPECT_EQ(text->reverseFind(L"\u20aca", start), cp->reverseFind(L"\u20aca", start)) << start;
        EXPECT_EQ(text->reverseFind(L"", start), cp->reverseFind(L"", start)) << start;
    }
    EXPECT_EQ(4, cp->reverseFind(0x20ACu, -1));
    EXPECT_EQ(1, cp->reverseFind(0x20ACu, 3));
}

TEST(StringSearch, OddStartsStayInsideTheString) {
    for (String const& s : inEveryClass("abcab")) {
        SCOPED_TRACE(encodingName(*s));
        EXPECT_EQ(1, s->find('b', -7));             // below -1: from the beginning
        EXPECT_EQ(-1, s->reverseFind('b', -7));     // nothing lies before it
        EXPECT_EQ(0, s->find("", -7));
        EXPECT_EQ(-1, s->reverseFind("ab", -7));
        // A position whose byte offset is outside the data is found again from its index.
        IString__Pos odd = {3, -1};
        EXPECT_EQ(4, s->find('b', odd).charIndex);
        EXPECT_EQ(3, s->reverseFind('a', odd).charIndex);
        IString__Pos beyond = {2, 999};
        EXPECT_EQ(4, s->find("b", beyond).charIndex);
    }
}

TEST(StringCount, CountsNonOverlappingMatches) {
    struct Case {
        char const* text;
        char const* needle;
        bool noCase;
        int expected;
    } cases[] = {
        {"aaaa", "aa", false, 2},
        {"aaa", "aa", false, 1},
        {"AaA", "a", true, 3},
        {"AaA", "a", false, 1},
        {"abcabc", "bc", false, 2},
        {"abcabc", "BC", true, 2},
        {"abcabc", "x", false, 0},
        {"abc", "abcd", false, 0},
        {"abc", "", false, 0},                 // the empty needle is counted nowhere
        {"", "", false, 0},
        {"", "a", false, 0},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89", true, 2},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC\xE2\x82\xAC", false, 1},
    };
    for (auto const& t : cases) {
        Needle n(t.needle);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.needle + "' in '" + t.text + "', " + encodingName(*s));
            auto count = [&](auto const& needle) {
                return t.noCase ? s->countNoCase(needle) : s->count(needle);
            };
            EXPECT_EQ(t.expected, count(*n.object));
            EXPECT_EQ(t.expected, count(n.wideText()));
            if (!n.latin1->isNull()) {
                EXPECT_EQ(t.expected, count(n.latin1Text()));
            }
            if (n.oneChar) {
                EXPECT_EQ(t.expected, count(n.c));
            }
        }
    }
}

// The workers for what is not a given character or set, used by trimming.
TEST(StringSearch, FindOtherThan) {
    struct Case {
        char const* text;
        unsigned int c;
        bool caseSensitive;
        int first;
        int last;
    } cases[] = {
        {"  ab", ' ', true, 2, 3},
        {"ab  ", ' ', true, 0, 1},
        {"   ", ' ', true, -1, -1},
        {"", ' ', true, -1, -1},
        {"aAbA", 'a', true, 1, 3},
        {"aAbA", 'a', false, 2, 2},
        {"\xC3\xA9\xC3\x89x\xC3\xA9", 0xE9, false, 2, 2},
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            CString const& object = dynamic_cast<CString const&>(*s);
            EXPECT_EQ(t.first, object.findOtherThan(t.c, t.caseSensitive).charIndex);
            EXPECT_EQ(t.last, object.reverseFindOtherThan(t.c, t.caseSensitive).charIndex);
            IString__TParams<unsigned int> set(&t.c, 1);
            CString::CAnyOfCharsIterator it(set);
            EXPECT_EQ(t.first, object.findOtherThan(it, t.caseSensitive).charIndex);
            EXPECT_EQ(t.last, object.reverseFindOtherThan(it, t.caseSensitive).charIndex);
        }
    }
    String blankText(" \t x\t ");
    CString const& blanks = dynamic_cast<CString const&>(*blankText);
    IString__TParams<char> blankSet(" \t");
    CString::CAnyOfCharsIterator it(blankSet);
    EXPECT_EQ(3, blanks.findOtherThan(it, true).charIndex);
    EXPECT_EQ(3, blanks.reverseFindOtherThan(it, true).charIndex);
}

TEST(StringSearch, FindCharInIteratorCountsWhatItPasses) {
    String abc("abc");
    CString const& text = dynamic_cast<CString const&>(*abc);
    CStringDataIterator it(L"xyzY", -1, nullptr);
    EXPECT_EQ(2, text.findCharInIterator(it, 'z', true));
    EXPECT_EQ(-1, text.findCharInIterator(it, 'y', true));   // it goes on from where it stood
    it.reset();
    EXPECT_EQ(1, text.findCharInIterator(it, 'Y', false));
    it.reset();
    EXPECT_EQ(3, text.findCharInIterator(it, 'Y', true));
}

} // namespace
