/*
 * Exercises the C string helpers for length, upper-casing and comparison, including null
 * arguments, which count as empty strings in the length and comparison tests. Comparisons are
 * expected to return exactly -1, 0 or 1. Several results depend on the process locale, so tests
 * start in a UTF-8 locale and some switch to Latin-1 midway to show the difference.
 */
#include "zuvo/text/CStringUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace zuvo;

namespace {

// The locale belongs to the whole process, so TearDown resets it to "C" even after a test has
// switched to Latin-1. If SetUp can't set its locale, the test body doesn't run.
class CStringUtil : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, setlocale(LC_ALL, "C.UTF-8")); }
    void TearDown() override { setlocale(LC_ALL, "C"); }
    // de_DE of locales-all is ISO-8859-1: toupper/tolower map the bytes 0xC0 to 0xFE.
    void useLatin1Locale() { ASSERT_NE(nullptr, setlocale(LC_ALL, "de_DE.ISO-8859-1")); }
};

} // namespace

TEST_F(CStringUtil, StringLength) {
    EXPECT_EQ(0, stringLength(""));
    EXPECT_EQ(3, stringLength("abc"));
    // Counts bytes up to the first terminator: the lone 0xC4 counts as one, and the b after the
    // embedded zero is not reached.
    EXPECT_EQ(2, stringLength("a\xC4\0b"));
    EXPECT_EQ(0, stringLength(nullptr));
}

TEST_F(CStringUtil, StringToUpper) {
    char text[] = "a1b";
    // The conversion works in place and returns its argument, so the text must be a writable array
    // and not a literal.
    EXPECT_EQ(text, stringToUpper(text));
    EXPECT_STREQ("A1B", text);
    EXPECT_EQ(nullptr, stringToUpper(nullptr));

    char latin1[] = "\xE4x\xFF";
    stringToUpper(latin1);
    EXPECT_STREQ("\xE4X\xFF", latin1);  // bytes from 0x80 up are no characters in UTF-8
    useLatin1Locale();
    stringToUpper(latin1);
    EXPECT_STREQ("\xC4X\xFF", latin1);  // 0xFF (y with diaeresis) has no upper case in Latin-1
}

TEST_F(CStringUtil, CompareWideNoCase) {
    static const struct {
        wchar_t const* a;
        wchar_t const* b;
        int result;
    } cases[] = {
        {L"abc", L"ABC", 0},          {L"ab", L"abc", -1},        {L"abc", L"ab", 1},
        {L"", L"", 0},                {L"", L"a", -1},            {L"a", L"", 1},
        {L"abd", L"ABC", 1},          {L"\u00C4", L"\u00E4", 0},  {L"\u0130", L"i", 0},
        {L"\u03A3\u03C2", L"\u03C3\u03C2", 0}, {L"\U00010400", L"\U00010428", 0},
        {L"\u1E9E", L"\u00DF", 1},     // no mapping in Unicode 4.0
        {L"\U0010FFFF", L"a", 1},      // outside the table: compared as it is
        {nullptr, L"", 0},            {nullptr, nullptr, 0},      {nullptr, L"a", -1}, {L"a", nullptr, 1},
    };
    for (auto const& c : cases) {
        // The conditional yields an int, so a failure prints the first character's numeric value,
        // or -1 for null.
        EXPECT_EQ(c.result, compareStringsNoCase(c.a, c.b))
            << (c.a ? c.a[0] : -1) << " " << (c.b ? c.b[0] : -1);
    }
    // Values are compared as signed 32-bit numbers.
    wchar_t const negative[] = {static_cast<wchar_t>(-5), 0};
    // Taken as unsigned, -5 would be a huge value and sort after the letter, giving 1.
    EXPECT_EQ(-1, compareStringsNoCase(negative, L"a"));
}

// Case is folded here only as far as the C library's locale does it. U+0161 has the low byte 0x61,
// the same as "a", so cutting characters to a byte would wrongly report equality.
TEST_F(CStringUtil, CompareWideThroughCLibrary) {
    static const struct {
        wchar_t const* a;
        wchar_t const* b;
        int result;
    } cases[] = {
        {L"abc", L"ABC", 0},          {L"ab", L"abc", -1},        {L"b", L"A", 1},
        {L"", L"", 0},                {L"", L"x", -1},            {L"x", L"", 1},
        {L"a", L"\u0161", -1},        // whole character values are compared
        {L"\u0100", L"\u0101", -1},   // beyond the C library's range: unchanged
        {L"\U0001F600", L"\U0001F601", -1},
        {nullptr, L"", 0},            {nullptr, L"a", -1},
    };
    for (auto const& c : cases) EXPECT_EQ(c.result, compareStrings(c.a, c.b)) << (c.a ? c.a[0] : -1);

    wchar_t const high[] = {static_cast<wchar_t>(0x7FFFFFFF), 0};
    wchar_t const negative[] = {static_cast<wchar_t>(-1000), 0};
    EXPECT_EQ(1, compareStrings(high, L"a"));
    EXPECT_EQ(-1, compareStrings(negative, L"a"));

    useLatin1Locale();
    EXPECT_EQ(0, compareStrings(L"\u00C4", L"\u00E4"));
}

// A limit of 0 or below compares whole strings. With limit 2 the characters at index 2 still
// count: "abc" against "abd" gives -1, while limit 1 gives 0. Bytes order as signed values, so
// 0x80 counts as -128 and comes before "a" at 97.
TEST_F(CStringUtil, CompareNarrowNoCase) {
    static const struct {
        char const* a;
        char const* b;
        int limit;
        int result;
    } cases[] = {
        {"abc", "abd", 2, -1},   {"abc", "abd", 1, 0},    {"abc", "abd", 0, -1},
        {"abc", "abd", -1, -1},  {"ABC", "abc", -1, 0},   {"ab", "abc", -1, -1},
        {"abc", "ab", 5, 1},     {"", "", -1, 0},         {"", "a", 1, -1},
        {"a", "", -1, 1},        {"abX", "ABx", 2, 0},
        {"\x80", "a", -1, -1},   // bytes from 0x80 up sort before ASCII
        {"a", "\xFF", -1, 1},
        {nullptr, "", -1, 0},    {nullptr, "a", -1, -1},  {"a", nullptr, -1, 1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.result, compareStringsNoCase(c.a, c.b, c.limit))
            << (c.a ? c.a : "(null)") << " " << (c.b ? c.b : "(null)") << " " << c.limit;
    }
    EXPECT_EQ(0, compareStringsNoCase("Key", "kEY"));

    EXPECT_EQ(-1, compareStringsNoCase("\xC4", "\xE4", -1));  // no case for these bytes in UTF-8
    useLatin1Locale();
    EXPECT_EQ(0, compareStringsNoCase("\xC4", "\xE4", -1));
}
