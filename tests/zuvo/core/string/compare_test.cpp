// Ordering, equality, prefix and suffix tests and collation.
#include <cwchar>

#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::CLocaleScope;
using stringtest::encodingName;
using stringtest::inEveryClass;
using stringtest::u8;

namespace {

// The other text in the three forms the operations take.
struct Other {
    // Declared first because members are initialised in declaration order, and the other two
    // strings are converted from it.
    String object;
    String wide;
    String latin1;
    // False when a code point lies above 0xFF. The Latin-1 form then cannot be the same text and
    // must not be used in a comparison.
    bool fitsLatin1;

    explicit Other(char const* utf8) : object(u8(utf8)), wide(toWCharZ(object)), latin1(toLatin1Z(object)) {
        fitsLatin1 = true;
        for (unsigned int c : stringtest::charsOf(*object)) fitsLatin1 = fitsLatin1 && c <= 0xFF;
    }
    // Points into the data of the member string, so the object must stay alive while the pointer
    // is used. The same holds for the Latin-1 accessor.
    wchar_t const* wideText() const { return reinterpret_cast<wchar_t const*>(wide->getData()); }
    char const* latin1Text() const { return reinterpret_cast<char const*>(latin1->getData()); }
};

TEST(StringCompare, OrderByCodePoints) {
    // Results are exactly -1, 0 or 1. A maximum of -1 sets no limit, while 0 and -2 compare
    // nothing and give 0. "abcd" against "ab" with maximum 3 gives 1, because the third pair sets
    // c against the end. U+10000 must sort after U+FFFF, which comparing raw UTF-16 units would
    // reverse, since D800 is below FFFF.
    struct Case {
        char const* text;
        char const* other;
        int start;
        int maximum;
        int result;
        int noCaseResult;
    } cases[] = {
        {"abc", "abd", 0, -1, -1, -1},
        {"abd", "abc", 0, -1, 1, 1},
        {"ab", "abc", 0, -1, -1, -1},
        {"abc", "ab", 0, -1, 1, 1},
        {"abc", "abc", 0, -1, 0, 0},
        {"abcd", "abX", 0, 2, 0, 0},
        {"abcd", "ab", 0, 3, 1, 1},           // the limit only bounds the compared pairs
        {"abcd", "xyz", 0, 0, 0, 0},
        {"abcd", "xyz", 0, -2, 0, 0},
        {"Hello", "llo", 2, -1, 0, 0},
        {"Hello", "LLO", 2, -1, 1, 0},
        {"abc", "", -1, -1, 0, 0},            // from the end only the empty text is equal
        {"abc", "c", -1, -1, -1, -1},
        {"abc", "", 3, -1, 0, 0},
        {"abc", "c", 9, -1, -1, -1},          // a start beyond the length: the end
        {"ABC", "abc", 0, -1, -1, 0},
        {"a", "B", 0, -1, 1, -1},
        {"_", "A", 0, -1, 1, -1},             // U+005F after U+0041, before it without case
        {"\xC3\x84", "\xC3\xA4", 0, -1, -1, 0},
        {"\xF0\x90\x80\x80", "\xEF\xBF\xBF", 0, -1, 1, 1},   // unsigned code points
        {"\xE2\x84\xA6", "\xCF\x89", 0, -1, 1, 0},           // U+2126 lowers to U+03C9
        {"", "", 0, -1, 0, 0},
        {"", "a", 0, -1, -1, -1},
    };
    for (auto const& t : cases) {
        Other other(t.other);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' / '" + t.other + "' @" + std::to_string(t.start) +
                         " max " + std::to_string(t.maximum) + ", " + encodingName(*s));
            // A position holds a byte offset, so it depends on the encoding and is worked out anew
            // for each string. Each start is then used both as an index and as a position.
            IString__Pos pos = s->indexToPos(t.start);
            int results[] = {
                s->compare(*other.object, t.start, t.maximum), s->compare(*other.object, pos, t.maximum),
                s->compare(other.wideText(), t.start, t.maximum), s->compare(other.wideText(), pos, t.maximum),
            };
            int noCase[] = {
                s->compareNoCase(*other.object, t.start, t.maximum),
                s->compareNoCase(*other.object, pos, t.maximum),
                s->compareNoCase(other.wideText(), t.start, t.maximum),
                s->compareNoCase(other.wideText(), pos, t.maximum),
            };
            for (int r : results) EXPECT_EQ(t.result, r);
            for (int r : noCase) EXPECT_EQ(t.noCaseResult, r);
            // Equality is derived from the ordering columns: equals must be true exactly where
            // compare gives 0, with the same start and maximum.
            bool equal = t.result == 0;
            bool equalNoCase = t.noCaseResult == 0;
            EXPECT_EQ(equal, s->equals(*other.object, pos, t.maximum));
            EXPECT_EQ(equal, s->equals(other.wideText(), t.start, t.maximum));
            EXPECT_EQ(equalNoCase, s->equalsNoCase(*other.object, t.start, t.maximum));
            EXPECT_EQ(equalNoCase, s->equalsNoCase(other.wideText(), pos, t.maximum));
            // Texts such as U+03C9 have no Latin-1 form, so these overloads are left out for them.
            if (other.fitsLatin1) {
                EXPECT_EQ(t.result, s->compare(other.latin1Text(), t.start, t.maximum));
                EXPECT_EQ(t.result, s->compare(other.latin1Text(), pos, t.maximum));
                EXPECT_EQ(t.noCaseResult, s->compareNoCase(other.latin1Text(), t.start, t.maximum));
                EXPECT_EQ(t.noCaseResult, s->compareNoCase(other.latin1Text(), pos, t.maximum));
                EXPECT_EQ(equal, s->equals(other.latin1Text(), pos, t.maximum));
                EXPECT_EQ(equalNoCase, s->equalsNoCase(other.latin1Text(), t.start, t.maximum));
            }
        }
    }
}

TEST(StringCompare, Latin1BytesAreCodePoints) {
    // Two UTF-8 bytes hold the single character U+00C4. A char pointer argument is read as one
    // code point per byte, so "\xC4" is that character and not the start of a UTF-8 sequence.
    String utf8 = u8("\xC3\x84");
    EXPECT_TRUE(utf8->equals("\xC4", 0, -1));
    EXPECT_EQ(0, utf8->compare("\xC4", 0, -1));
    EXPECT_FALSE(utf8->equals("\xE4", 0, -1));
    EXPECT_TRUE(utf8->equalsNoCase("\xE4", 0, -1));
    EXPECT_EQ(0, utf8->compareNoCase("\xE4", String::PosStart, -1));
}

TEST(StringCompare, EqualsWithoutRegardToCaseAndStarts) {
    // The limit of 7 hides the eighth letter of "Settings", so "SETTING" matches; without a limit
    // the longer text is unequal.
    struct Case {
        char const* text;
        char const* other;
        int start;
        int maximum;
        bool equal;
    } cases[] = {
        {"Settings", "SETTINGS", 0, -1, true},
        {"Settings", "SETTING", 0, -1, false},
        {"Settings", "SETTING", 0, 7, true},
        {"x.TXT", "txt", 2, -1, true},
        {"abc", "", 9, -1, false},            // a start beyond the length equals nothing
        {"abc", "", 9, 2, true},              // unless a maximum is given
        {"", "", 0, -1, true},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0, -1, true},
    };
    for (auto const& t : cases) {
        Other other(t.other);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' / '" + t.other + "', " + encodingName(*s));
            EXPECT_EQ(t.equal, s->equalsNoCase(*other.object, t.start, t.maximum));
            EXPECT_EQ(t.equal, s->equalsNoCase(other.wideText(), t.start, t.maximum));
            // Used without asking fitsLatin1, which works because the other texts in this table
            // stay within U+00FF. A row beyond that needs the guard used in the ordering test.
            EXPECT_EQ(t.equal, s->equalsNoCase(other.latin1Text(), t.start, t.maximum));
        }
    }
}

TEST(StringCompare, NullStringsAreEmpty) {
    // A null string still accepts calls through the arrow operator and behaves as the empty text
    // on either side of a comparison.
    String null(nil);
    for (String const& empty : inEveryClass("")) {
        EXPECT_EQ(0, null->compare(*empty, 0, -1));
        EXPECT_EQ(0, empty->compare(*null, 0, -1));
        EXPECT_TRUE(null->equals(*empty, String::PosStart, -1));
    }
    EXPECT_TRUE(null->equals("", 0, -1));
    EXPECT_EQ(-1, null->compare(L"a", 0, -1));
    EXPECT_EQ(0, null->calcHashValue());
    // Typed variables are needed because a bare nullptr would fit the narrow and the wide overload
    // equally well and would not compile.
    char const* noText = nullptr;
    wchar_t const* noWide = nullptr;
    EXPECT_TRUE(String("")->equals(noText, 0, -1));
    EXPECT_EQ(1, String("a")->compare(noWide, 0, -1));
}

TEST(StringPrefixSuffix, StartsAndEndsWith) {
    // The start applies to the prefix tests alone; the suffix tests take none. "Hello" starts with
    // "ll" from 2 but does not end with it. A start of -1 means the end, where "abc" has nothing
    // left to match "c" but still starts with the empty text.
    struct Case {
        char const* text;
        char const* other;
        int start;
        bool starts;
        bool startsNoCase;
        bool ends;
        bool endsNoCase;
    } cases[] = {
        {"Hello", "He", 0, true, true, false, false},
        {"Hello", "ll", 2, true, true, false, false},
        {"Hello", "LL", 2, false, true, false, false},
        {"Hello", "lo", 0, false, false, true, true},
        {"Hello", "LO", 3, false, true, false, true},
        {"Hello", "Hello!", 0, false, false, false, false},
        {"ab", "abc", 0, false, false, false, false},
        {"File.TXT", ".txt", 4, false, true, false, true},
        {"abc", "", 0, true, true, true, true},   // the empty text everywhere
        {"abc", "", -1, true, true, true, true},
        {"abc", "", 9, true, true, true, true},
        {"abc", "c", -1, false, false, true, true},
        {"", "", 0, true, true, true, true},
        {"", "a", 0, false, false, false, false},
        {"\xC3\xA9t\xC3\x89", "\xC3\x89", 0, false, true, true, true},
    };
    for (auto const& t : cases) {
        Other other(t.other);
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' / '" + t.other + "' @" + std::to_string(t.start) + ", " +
                         encodingName(*s));
            IString__Pos pos = s->indexToPos(t.start);
            EXPECT_EQ(t.starts, s->startsWith(*other.object, t.start));
            EXPECT_EQ(t.starts, s->startsWith(other.wideText(), pos));
            EXPECT_EQ(t.starts, s->startsWith(other.latin1Text(), t.start));
            EXPECT_EQ(t.startsNoCase, s->startsWithNoCase(*other.object, pos));
            EXPECT_EQ(t.startsNoCase, s->startsWithNoCase(other.wideText(), t.start));
            EXPECT_EQ(t.startsNoCase, s->startsWithNoCase(other.latin1Text(), pos));
            EXPECT_EQ(t.ends, s->endsWith(*other.object));
            EXPECT_EQ(t.ends, s->endsWith(other.wideText()));
            EXPECT_EQ(t.ends, s->endsWith(other.latin1Text()));
            EXPECT_EQ(t.endsNoCase, s->endsWithNoCase(*other.object));
            EXPECT_EQ(t.endsNoCase, s->endsWithNoCase(other.wideText()));
            EXPECT_EQ(t.endsNoCase, s->endsWithNoCase(other.latin1Text()));
        }
    }
    String null(nil);
    EXPECT_TRUE(null->startsWith("", 0));
    EXPECT_TRUE(null->endsWith(L""));
    EXPECT_FALSE(null->endsWith("a"));
}

// Collation is the C library's: the tests set the locale. (In C.UTF-8 glibc's
// wcscoll is its wcscmp, whose magnitude depends on where the texts lie in memory;
// the locales with collation rules give weights that depend on the texts only.)
TEST(StringCollate, ReturnsWhatWcscollReturns) {
    // The locale must be set before the expected value is computed, since the test and the string
    // methods both depend on it.
    char const* locales[] = {"de_DE.UTF-8", "sv_SE.UTF-8", "en_US.UTF-8"};
    struct Case {
        char const* a;
        char const* b;
    } cases[] = {{"a", "b"}, {"b", "a"}, {"abc", "abc"}, {"\xC3\xA4", "b"}, {"Zebra", "apple"},
                 {"", "x"},  {"x", ""},  {"\xC3\xB6", "z"}, {"ABC", "abd"}};
    for (char const* name : locales) {
        CLocaleScope locale(name);
        // A missing locale is reported as a failure, yet the loop goes on so that the remaining
        // ones are still tested.
        if (!locale.ok()) {
            ADD_FAILURE() << "locale " << name << " is not installed";
            continue;
        }
        for (auto const& t : cases) {
            SCOPED_TRACE(std::string(name) + ": '" + t.a + "' / '" + t.b + "'");
            String a = u8(t.a);
            String b = u8(t.b);
            String wa = toWCharZ(a);
            String wb = toWCharZ(b);
            // These pointers borrow the data of wa and wb, which have to outlive them.
            wchar_t const* wideA = reinterpret_cast<wchar_t const*>(wa->getData());
            wchar_t const* wideB = reinterpret_cast<wchar_t const*>(wb->getData());
            // The reference comes from the C library at run time, so no collation weights are
            // written into the test. The methods must return the same number and not just the same
            // sign.
            int expected = std::wcscoll(wideA, wideB);
            for (String const& s : inEveryClass(t.a)) {
                EXPECT_EQ(expected, s->collate(*b)) << encodingName(*s);
                EXPECT_EQ(expected, s->collate(*toUTF16Z(b))) << encodingName(*s);
                EXPECT_EQ(expected, s->collate(wideB)) << encodingName(*s);
            }
            // Without case, both texts are lowered first and then collated; that is the definition
            // the results are held to.
            String la = toWCharZ(a->toLower());
            String lb = toWCharZ(b->toLower());
            int expectedNoCase = std::wcscoll(reinterpret_cast<wchar_t const*>(la->getData()),
                                              reinterpret_cast<wchar_t const*>(lb->getData()));
            EXPECT_EQ(expectedNoCase, a->collateNoCase(*b));
            EXPECT_EQ(expectedNoCase, a->collateNoCase(wideB));
            // Mixes a UTF-16 and a Latin-1 string. The texts of this table stay within U+00FF, so
            // the Latin-1 copy loses nothing.
            EXPECT_EQ(expectedNoCase, toUTF16Z(a)->collateNoCase(*toLatin1N(b)));
        }
    }
}

// Reduces an order to -1, 0 or 1, so that -4 and -1 count as the same answer.
int SignOf(int order) {
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Without case, every class of string against every other collates the
// lowered texts, also after the other comparisons (ordering, equality,
// hashing, object order) have run on them. In C.UTF-8 glibc's wcscoll is its
// wcscmp, whose magnitude depends on where the two texts lie in memory (the
// same "apple" and "zebra" give -1 or -4 by their addresses): there only the
// sign is the texts' own. A locale with collation rules gives weights that
// depend on the texts only, and the very value.
TEST(StringCollate, NoCaseCollatesTheLoweredTextsAfterTheOtherComparisons) {
    char const* texts[] = {"apple", "Zebra", "ABC", "abd", "", "x", "\xC3\xA4", "\xC3\x84rger", "Hello World"};
    // Collects the results of the earlier comparisons so that the calls have a visible use.
    // Compare results of a pair and its mirror image cancel out, while the equality and hash
    // matches add up.
    int seen = 0;
    for (char const* a : texts) {
        for (char const* b : texts) {
            for (String const& s : inEveryClass(a)) {
                for (String const& o : inEveryClass(b)) {
                    seen += s->compare(*o, 0, -1) + s->compareNoCase(*o, 0, -1);
                    seen += s->equals(*o, 0, -1) + s->equalsNoCase(*o, 0, -1);
                    seen += s->calcHashValue() == o->calcHashValue();
                    seen += s->compareObject(*o);
                }
            }
        }
    }
    EXPECT_NE(0, seen);
    // The flag says whether the exact number or just its sign is compared.
    struct {
        char const* name;
        bool exact;
    } const locales[] = {{"C.UTF-8", false}, {"en_US.UTF-8", true}, {"de_DE.UTF-8", true}};
    for (auto const& l : locales) {
        CLocaleScope locale(l.name);
        if (!locale.ok()) {
            ADD_FAILURE() << "locale " << l.name << " is not installed";
            continue;
        }
        for (char const* a : texts) {
            for (char const* b : texts) {
                // Recomputed inside the locale loop, because the same pair of texts can get
                // another order and other weights under each locale.
                String la = toWCharZ(u8(a)->toLower());
                String lb = toWCharZ(u8(b)->toLower());
                int const expected = std::wcscoll(reinterpret_cast<wchar_t const*>(la->getData()),
                                                  reinterpret_cast<wchar_t const*>(lb->getData()));
                for (String const& s : inEveryClass(a)) {
                    for (String const& o : inEveryClass(b)) {
                        SCOPED_TRACE(std::string(l.name) + ": '" + a + "' (" + encodingName(*s) + ") / '" + b +
                                     "' (" + encodingName(*o) + ")");
                        int const got = s->collateNoCase(*o);
                        if (l.exact) {
                            EXPECT_EQ(expected, got);
                        } else {
                            EXPECT_EQ(SignOf(expected), SignOf(got));
                        }
                        // Passing the other text as a wide copy must not change the order. The
                        // sign is compared even where the weights are exact.
                        EXPECT_EQ(SignOf(got), SignOf(s->collateNoCase(*toWCharZ(o))));
                    }
                }
            }
        }
    }
}

TEST(StringCollate, FollowsTheLocaleNotTheCodePoints) {
    CLocaleScope locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.ok());
    // Not clamped to -1, 0 and 1.
    int order = String("Zebra")->collate("apple");
    // By code points "Zebra" would come first, as Z is 0x5A and a is 0x61. The collation puts it
    // after "apple", and a value above 1 shows that the weight is passed through unchanged.
    EXPECT_GT(order, 1);
    EXPECT_EQ(order, std::wcscoll(L"Zebra", L"apple"));
    String umlaut = u8("\xC3\xA4");
    // The two methods must disagree here: U+00E4 lies above b (0x62) as a code point, but the
    // German rules sort ä before b.
    EXPECT_GT(umlaut->compare("b", 0, -1), 0);
    EXPECT_LT(umlaut->collate("b"), 0);
    EXPECT_LT(String("ABC")->collateNoCase("abd"), 0);
    EXPECT_EQ(0, String("ABC")->collateNoCase(L"abc"));
    // The null string and a null pointer collate like the empty text.
    EXPECT_EQ(std::wcscoll(L"", L"a"), String(nil)->collate("a"));
    // As in the null tests above, the pointer types select the narrow and the wide overload.
    char const* noText = nullptr;
    wchar_t const* noWide = nullptr;
    EXPECT_EQ(std::wcscoll(L"a", L""), String("a")->collate(noText));
    EXPECT_EQ(std::wcscoll(L"a", L""), String("a")->collateNoCase(noWide));
    EXPECT_EQ(std::wcscoll(L"a", L""), String("a")->collate(noWide));
}

} // namespace
