// Replacing sections, characters and members of sets, and case mapping.
#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::Chars;
using stringtest::CLocaleScope;
using stringtest::bytesOf;
using stringtest::charsOf;
using stringtest::encodingName;
using stringtest::inEveryClass;
using stringtest::u8;
using stringtest::utf8Of;

namespace {

// A built result: zero-terminated, its length counted right, a plain CString.
void expectBuilt(String const& r, char const* expected) {
    EXPECT_EQ(expected, utf8Of(r));
    EXPECT_EQ(static_cast<int>(charsOf(*u8(expected)).size()), r->getLength());
    EXPECT_EQ(static_cast<int>(charsOf(*r).size()), r->getLength());
    EXPECT_TRUE(r->isZeroTerminated());
    EXPECT_FALSE(r->isNull());
}

TEST(StringReplaceSection, EveryTextFormAndStartForm) {
    struct Case {
        char const* text;
        int start;
        int count;
        char const* insert;
        char const* expected;
    } cases[] = {
        {"abcde", 1, 2, "XY", "aXYde"},
        {"abcde", 1, -1, "Z", "aZ"},
        {"abcde", 5, 0, "!", "abcde!"},
        {"abcde", 0, 3, "", "de"},
        {"abcde", 0, 0, "", "abcde"},
        {"a\xC3\xA9\xE2\x82\xAC" "b", 1, 2, "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b"},
        // Sections outside the string are clamped to it.
        {"abcde", 9, 2, "!", "abcde!"},
        {"abcde", -1, 0, "!", "abcde!"},
        {"abcde", 3, 99, "Z", "abcZ"},
        {"abcde", -5, 1, "Z", "Zbcde"},
        {"abcde", 2, -7, "Z", "abZcde"},
    };
    for (auto const& t : cases) {
        String insert = u8(t.insert);
        String wide = toWCharZ(insert);
        wchar_t const* wideText = reinterpret_cast<wchar_t const*>(wide->getData());
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' " + std::to_string(t.start) + "+" +
                         std::to_string(t.count) + " '" + t.insert + "', " + encodingName(*s));
            IString__Pos pos = s->indexToPos(t.start);
            String results[] = {s->cloneReplaceSection(t.start, t.count, *insert),
                                s->cloneReplaceSection(pos, t.count, *insert),
                                s->cloneReplaceSection(t.start, t.count, wideText),
                                s->cloneReplaceSection(pos, t.count, wideText)};
            for (String const& r : results) {
                expectBuilt(r, t.expected);
                EXPECT_NE(s.get(), r.get());
            }
            if (charsOf(*insert).size() == std::string(t.insert).size()) {   // ASCII: as Latin-1 too
                expectBuilt(s->cloneReplaceSection(t.start, t.count, t.insert), t.expected);
                expectBuilt(s->cloneReplaceSection(pos, t.count, t.insert), t.expected);
            }
        }
    }
}

TEST(StringReplaceSection, CodePageThatCannotHoldTheTextBecomesUTF8) {
    CLocaleScope locale("de_DE");   // ISO-8859-1
    if (!locale.ok()) GTEST_SKIP() << "locale de_DE not installed";
    String cp = toCPStringObject("a\xE9z", -1);
    String r = cp->cloneReplaceSection(1, 0, L"\u20ac\u00fc");
    EXPECT_EQ(CUTF8CharEncoding::ID, r->getEncodingID());
    EXPECT_EQ(Chars({'a', 0x20AC, 0xFC, 0xE9, 'z'}), charsOf(*r));
    String kept = cp->cloneReplaceSection(2, 1, L"\u00fc");
    EXPECT_EQ(CCPCharEncoding::ID, kept->getEncodingID());
    EXPECT_EQ(Bytes({'a', 0xE9, 0xFC}), bytesOf(*kept));
}

TEST(StringReplace, OneCharacterByAnother) {
    struct Case {
        char const* text;
        unsigned int search;
        unsigned int replacement;
        bool noCase;
        char const* expected;
    } cases[] = {
        {"banana", 'a', 'b', false, "bbnbnb"},
        {"aAb", 'A', 'x', true, "xxb"},
        {"aAb", 'A', 'x', false, "axb"},
        {"\xC3\xA9t\xC3\x89", 0xE9, 0x20AC, true, "\xE2\x82\xACt\xE2\x82\xAC"},
        {"a\xF0\x9F\x98\x80", 0x1F600, 'b', false, "ab"},
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            String r = t.noCase ? s->cloneReplaceNoCase(t.search, t.replacement)
                                : s->cloneReplace(t.search, t.replacement);
            if (s->hasEncoding(CLatin1CharEncoding::ID) && t.replacement > 0xFF) {
                EXPECT_EQ(Bytes({'?', 't', '?'}), bytesOf(*r));   // Latin-1 writes "?"
                continue;
            }
            expectBuilt(r, t.expected);
            EXPECT_EQ(s->getEncodingID(), r->getEncodingID());
        }
    }
}

TEST(StringReplace, UnchangedGivesTheObjectItself) {
    for (String const& s : inEveryClass("xyz")) {
        SCOPED_TRACE(encodingName(*s));
        EXPECT_EQ(s.get(), s->cloneReplace('a', 'b').get());
        EXPECT_EQ(s.get(), s->cloneReplaceNoCase(L"q", L"b").get());
        EXPECT_EQ(s.get(), s->cloneReplaceAnyOf(IString__TParams<char>("abc"), 'd').get());
        EXPECT_EQ(s.get(), s->cloneReplaceAnyOf(IString__TParams<wchar_t>(L""), *String("d")).get());
        char const* none[] = {"ab", "zz", nullptr};
        EXPECT_EQ(s.get(), s->cloneReplaceAnyOf(IString__TPtrParams<char const*>(none), "d").get());
        // Empty searches never loop and change nothing.
        char const* empty[] = {"", nullptr};
        EXPECT_EQ(s.get(), s->cloneReplaceAnyOf(IString__TPtrParams<char const*>(empty), "d").get());
        EXPECT_EQ(s.get(), s->cloneReplace(*String(""), *String("d")).get());
        EXPECT_EQ(s.get(), s->toLower().get());
    }
    String null(nil);
    EXPECT_EQ(null.get(), null->cloneReplace('a', 'b').get());
    EXPECT_EQ(null.get(), null->cloneReplaceAnyOf(IString__TParams<char>("abc"), 'd').get());
    EXPECT_EQ(null.get(), null->toUpper().get());
    EXPECT_EQ(null.get(), null->toLower().get());
}

TEST(StringReplace, StringsWithoutRegardToCase) {
    struct Case {
        char const* text;
        char const* search;
        char const* replacement;
        char const* expected;
    } cases[] = {
        {"aBAbab", "ab", "x", "xxx"},
        {"Hi %name%!", "%NAME%", "Bob", "Hi Bob!"},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", "ete"},
        {"abc", "ABCD", "x", "abc"},
    };
    for (auto const& t : cases) {
        String search = u8(t.search);
        String replacement = u8(t.replacement);
        String wideSearch = toWCharZ(search);
        String wideReplacement = toWCharZ(replacement);
        String latin1Search = toLatin1Z(search);
        String latin1Replacement = toLatin1Z(replacement);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            String results[] = {
                s->cloneReplaceNoCase(*search, *replacement),
                s->cloneReplaceNoCase(reinterpret_cast<wchar_t const*>(wideSearch->getData()),
                                      reinterpret_cast<wchar_t const*>(wideReplacement->getData())),
                s->cloneReplaceNoCase(reinterpret_cast<char const*>(latin1Search->getData()),
                                      reinterpret_cast<char const*>(latin1Replacement->getData())),
            };
            for (String const& r : results) EXPECT_EQ(t.expected, utf8Of(r));
        }
    }
    EXPECT_EQ("aBAbx", utf8Of(String("aBAbab")->cloneReplace("ab", "x")));
}

TEST(StringReplace, AnyCharacterOfASet) {
    struct Case {
        char const* text;
        wchar_t const* set;
        bool noCase;
        char const* withStar;
        char const* withText;
    } cases[] = {
        {"education", L"aeiou", false, "*d*c*t**n", "<>d<>c<>t<><>n"},
        {"EDUCATION", L"aeiou", true, "*D*C*T**N", "<>D<>C<>T<><>N"},
        {"EDUCATION", L"aeiou", false, "EDUCATION", "EDUCATION"},
        {"\xC3\xA9t\xC3\x89", L"\u00e9", true, "*t*", "<>t<>"},
    };
    for (auto const& t : cases) {
        std::wstring wide(t.set);
        std::string bytes(wide.begin(), wide.end());
        std::vector<unsigned int> units(wide.begin(), wide.end());
        int n = static_cast<int>(wide.size());
        String text("<>");
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            IString__TParams<wchar_t> wideSet(t.set);
            IString__TParams<char> byteSet(bytes.c_str(), n);
            IString__TParams<unsigned int> unitSet(units.data(), n);
            if (t.noCase) {
                EXPECT_EQ(t.withStar, utf8Of(s->cloneReplaceAnyOfNoCase(wideSet, '*')));
                EXPECT_EQ(t.withStar, utf8Of(s->cloneReplaceAnyOfNoCase(byteSet, '*')));
                EXPECT_EQ(t.withStar, utf8Of(s->cloneReplaceAnyOfNoCase(unitSet, '*')));
                EXPECT_EQ(t.withText, utf8Of(s->cloneReplaceAnyOfNoCase(wideSet, *text)));
                EXPECT_EQ(t.withText, utf8Of(s->cloneReplaceAnyOfNoCase(byteSet, *text)));
                EXPECT_EQ(t.withText, utf8Of(s->cloneReplaceAnyOfNoCase(unitSet, *text)));
            } else {
                EXPECT_EQ(t.withStar, utf8Of(s->cloneReplaceAnyOf(wideSet, '*')));
                EXPECT_EQ(t.withStar, utf8Of(s->cloneReplaceAnyOf(byteSet, '*')));
                EXPECT_EQ(t.withStar, utf8Of(s->cloneReplaceAnyOf(unitSet, '*')));
                EXPECT_EQ(t.withText, utf8Of(s->cloneReplaceAnyOf(wideSet, *text)));
                EXPECT_EQ(t.withText, utf8Of(s->cloneReplaceAnyOf(byteSet, *text)));
                EXPECT_EQ(t.withText, utf8Of(s->cloneReplaceAnyOf(unitSet, *text)));
            }
        }
    }
}

TEST(StringReplace, AnyStringOfASet) {
    struct Case {
        char const* text;
        std::vector<char const*> members;
        char const* replacement;
        bool noCase;
        char const* expected;
    } cases[] = {
        {"aab", {"ab", "a"}, "X", false, "XX"},   // a at 0, then ab at 1 by its place in the set
        {"ab", {"a", "ab"}, "X", false, "Xb"},
        {"The cat and the dog", {"the", "dog"}, "a", true, "a cat and a a"},
        {"The cat and the dog", {"the", "dog"}, "", false, "The cat and  "},
        {"\xC3\xA9\xE2\x82\xAC\xC3\xA9", {"\xE2\x82\xAC"}, "\xC3\xBC", false, "\xC3\xA9\xC3\xBC\xC3\xA9"},
        // An empty member replaces nothing; the other members still do.
        {"xa", {"a", ""}, "X", false, "xX"},
        {"xa", {"", "a"}, "X", false, "xa"},
    };
    for (auto const& t : cases) {
        std::vector<wchar_t const*> wideMembers;
        std::vector<PC<IString> > objects;
        std::vector<String> keep;
        std::vector<char const*> latin1Members;
        bool latin1 = true;
        for (char const* m : t.members) {
            for (unsigned int c : charsOf(*u8(m))) latin1 = latin1 && c <= 0xFF;
            String wide = toWCharZ(u8(m));
            String latin1 = toLatin1Z(u8(m));
            keep.push_back(wide);
            keep.push_back(latin1);
            wideMembers.push_back(reinterpret_cast<wchar_t const*>(wide->getData()));
            latin1Members.push_back(reinterpret_cast<char const*>(latin1->getData()));
            objects.push_back(PC<IString>(u8(m).get()));
        }
        int n = static_cast<int>(t.members.size());
        String replacement = u8(t.replacement);
        String wideReplacement = toWCharZ(replacement);
        wchar_t const* wideText = reinterpret_cast<wchar_t const*>(wideReplacement->getData());
        String latin1Replacement = toLatin1Z(replacement);
        char const* latin1Text = reinterpret_cast<char const*>(latin1Replacement->getData());
        IString__TPtrParams<PC<IString> > objectSet(objects.data(), n);
        IString__TPtrParams<wchar_t const*> wideSet(wideMembers.data(), n);
        IString__TPtrParams<char const*> latin1Set(latin1Members.data(), n);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            String results[] = {
                t.noCase ? s->cloneReplaceAnyOfNoCase(objectSet, *replacement)
                         : s->cloneReplaceAnyOf(objectSet, *replacement),
                t.noCase ? s->cloneReplaceAnyOfNoCase(wideSet, wideText) : s->cloneReplaceAnyOf(wideSet, wideText),
                t.noCase ? s->cloneReplaceAnyOfNoCase(latin1Set, latin1Text)
                         : s->cloneReplaceAnyOf(latin1Set, latin1Text),
            };
            EXPECT_EQ(t.expected, utf8Of(results[0]));
            EXPECT_EQ(t.expected, utf8Of(results[1]));
            if (latin1) {
                EXPECT_EQ(t.expected, utf8Of(results[2]));
            }
        }
    }
}

TEST(StringReplace, ReplacementTheEncodingCannotHold) {
    // UTF-16 cannot hold a lone surrogate: the result is UTF-8.
    String utf16 = toUTF16Z(String("abc"));
    String r = utf16->cloneReplace('b', 0xD800u);
    EXPECT_EQ(CUTF8CharEncoding::ID, r->getEncodingID());
    EXPECT_EQ(Chars({'a', 0xD800, 'c'}), charsOf(*r));
    EXPECT_EQ(3, r->getLength());
    String set = utf16->cloneReplaceAnyOf(IString__TParams<char>("ac"), 0xDFFFu);
    EXPECT_EQ(CUTF8CharEncoding::ID, set->getEncodingID());
    EXPECT_EQ(Chars({0xDFFF, 'b', 0xDFFF}), charsOf(*set));
    // Beyond U+10FFFF not even UTF-8 holds it: the character is dropped.
    String dropped = u8("abc")->cloneReplace('b', 0x110000u);
    EXPECT_EQ(Chars({'a', 'c'}), charsOf(*dropped));
    EXPECT_EQ(2, dropped->getLength());
    // Latin-1 holds everything as "?".
    EXPECT_EQ(Bytes({'a', '?', 'c'}), bytesOf(*String("abc")->cloneReplace('b', 0x20ACu)));
    EXPECT_EQ(Bytes({'a', 'b', 'c', '?'}), bytesOf(*String("abc")->cloneAppend(L"\u20ac")));
}

TEST(StringCase, LowerAndUpper) {
    struct Case {
        char const* text;
        char const* lower;
        char const* upper;
    } cases[] = {
        {"ABC", "abc", "ABC"},
        {"MiXeD 123", "mixed 123", "MIXED 123"},
        {"\xC3\x80\xC3\xA9", "\xC3\xA0\xC3\xA9", "\xC3\x80\xC3\x89"},
        {"stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},    // one-to-one mappings only
        {"\xE2\x84\xA6", "\xCF\x89", "\xE2\x84\xA6"},                     // U+2126 lowers to U+03C9
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},     // U+10400
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            String lower = s->toLower();
            String upper = s->toUpper();
            EXPECT_EQ(t.lower, utf8Of(lower));
            EXPECT_EQ(t.upper, utf8Of(upper));
            EXPECT_EQ(s->getEncodingID(), lower->getEncodingID());
            EXPECT_EQ(s->getLength(), lower->getLength());
            EXPECT_EQ(s.get() == lower.get(), utf8Of(s) == t.lower);
            EXPECT_EQ(s.get() == upper.get(), utf8Of(s) == t.upper);
        }
    }
    String empty;
    EXPECT_EQ(empty.get(), empty->toUpper().get());
    // Latin-1 writes what it cannot hold as "?": U+00FF uppers to U+0178.
    EXPECT_EQ(Bytes({'?', 'A'}), bytesOf(*String("\xFF" "a")->toUpper()));
}

TEST(StringCase, CodePageThatCannotHoldTheMappedCharacterBecomesUTF8) {
    CLocaleScope locale("de_DE");   // ISO-8859-1
    if (!locale.ok()) GTEST_SKIP() << "locale de_DE not installed";
    String cp = toCPStringObject("a\xFF", -1);
    String upper = cp->toUpper();
    EXPECT_EQ(CUTF8CharEncoding::ID, upper->getEncodingID());
    EXPECT_EQ(Chars({'A', 0x178}), charsOf(*upper));
    EXPECT_EQ(2, upper->getLength());
    String lower = toCPStringObject("A\xC9", -1)->toLower();
    EXPECT_EQ(CCPCharEncoding::ID, lower->getEncodingID());
    EXPECT_EQ(Bytes({'a', 0xE9}), bytesOf(*lower));
}

} // namespace
