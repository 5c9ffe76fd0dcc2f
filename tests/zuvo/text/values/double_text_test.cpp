// Text forms of doubles in the C locale and in locales with another decimal point.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/text/Values.h"

using namespace zuvo;
using valuetest::u8;
using valuetest::utf8;

namespace {

// glibc's narrow "%g", the reference for the wide form the box uses.
std::string printfG(double value) {
    // "%g" keeps six significant digits, so even "-1.23457e-308" fits with ample room. snprintf
    // takes its decimal point from the current LC_NUMERIC, so the reference changes with the
    // locale a test has set.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Passes only when f throws CParseError with exactly this message and type. An exception of
// another type leaves the helper and fails the whole test; the argument what only labels the
// failing input.
template <class F> void expectDoubleParseError(F f, std::string const& what) {
    try {
        f();
        ADD_FAILURE() << "no error for '" << what << "'";
    } catch (CParseError const& e) {
        EXPECT_EQ("Error parsing floating point value.", utf8(e.getText())) << what;
        EXPECT_EQ("Parse error", utf8(e.getType())) << what;
    }
}

// The locale is state of the whole process. Setting it before and after each test keeps a German
// or Pashto locale from reaching the next one, also when a test skips itself halfway.
class DoubleText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8")); }
    void TearDown() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

TEST_F(DoubleText, ToStringPrintsSixSignificantDigits) {
    // The pairs sit on both sides of the switch to an exponent: 100000 (exponent 5) and 0.0001
    // (exponent -4) stay plain, while 1000000 (6) and 0.00001 (-5) do not. 123456789 shows the
    // rounding to 1.23457e+08.
    struct Case {
        double value;
        char const* text;
    } const cases[] = {{1.5, "1.5"},         {100000, "100000"},    {1000000, "1e+06"},
                       {0.0001, "0.0001"},   {0.00001, "1e-05"},    {123456789, "1.23457e+08"},
                       {1.0 / 3, "0.333333"}, {-0.0, "-0"},          {0.1, "0.1"},
                       {-2.5, "-2.5"},       {1e300, "1e+300"},     {0, "0"}};
    for (Case const& c : cases) {
        EXPECT_EQ(c.text, utf8(CDouble::toString(c.value))) << c.text;
        EXPECT_EQ(c.text, printfG(c.value)) << "reference disagrees for " << c.text;
    }
    EXPECT_EQ(printfG(std::numeric_limits<double>::infinity()),
              utf8(CDouble::toString(std::numeric_limits<double>::infinity())));
}

TEST_F(DoubleText, ParseReadsTheWholeText) {
    // An exponent letter without digits, as in "1e" or "1e+", belongs to the number and changes
    // nothing, so the text still counts as read to its end.
    struct Case {
        char const* text;
        double value;
    } const cases[] = {{"1.5", 1.5},    {"-2.5", -2.5}, {"+.5", 0.5},   {"5.", 5.0},     {"1.5e3", 1500},
                       {"1.5E+3", 1500}, {"2e-2", 0.02}, {"1e", 1.0},    {"1e+", 1.0},    {"0", 0.0},
                       {"007", 7.0},    {"-0", -0.0},   {".25", 0.25},  {"1E-1", 0.1},   {"2d3", 2000.0}};
    for (Case const& c : cases) EXPECT_EQ(c.value, CDouble::parse(u8(c.text))) << c.text;
    // A value too large for a double becomes infinity and is no parse error.
    double big = CDouble::parse(u8("1e999"));
    EXPECT_TRUE(std::isinf(big) && big > 0);
    // -0.0 == 0.0 holds, so the table's "-0" row cannot tell whether the sign was kept.
    EXPECT_TRUE(std::signbit(CDouble::parse(u8("-0"))));
}

// "d" and "D" are exponent letters like "e" and "E", and give the value they say.
TEST_F(DoubleText, ExponentLetterDGivesItsValue) {
    struct Case {
        char const* text;
        double value;
    } const cases[] = {{"1d5", 100000.0}, {"1D5", 100000.0}, {"1.5d-2", 0.015}, {"-2D+1", -20.0},
                       {".5d1", 5.0},     {"7d", 7.0},        {"7D+", 7.0},      {"1d999", HUGE_VAL}};
    for (Case const& c : cases) {
        EXPECT_EQ(c.value, CDouble::parse(u8(c.text))) << c.text;
        // strtod knows no "d" exponent and stops at the letter, so its bare result for "1d5" would
        // be 1. Without a count the value must still be 100000.
        EXPECT_EQ(c.value, CDouble::parsePrefix(u8(c.text), nullptr)) << c.text;
    }
    int count = 0;
    EXPECT_EQ(300.0, CDouble::parsePrefix(u8("3d2x"), &count));
    EXPECT_EQ(3, count);
    // The letter alone is no number.
    expectDoubleParseError([] { CDouble::parse(u8("d5")); }, "d5");
}

TEST_F(DoubleText, ParseRejectsTextsWithoutAWholeNumber) {
    // strtod accepts "0x10", "inf", "nan" and leading white space, so these rows show that parse
    // is stricter than the C conversion. "1,5" fails because the point here is ".".
    char const* bad[] = {"",    ".",    "-",    "+",   "e5",  " 1",   "1 ",   "\t1",  "1\t",
                         "1,5", "0x10", "inf",  "nan", "abc", "1.5x", "--1",  "1e5e", "\n7", "1.2.3"};
    for (char const* text : bad) expectDoubleParseError([&] { CDouble::parse(u8(text)); }, text);
    expectDoubleParseError([] { CDouble::parse(String(nil)); }, "<null>");
}

TEST_F(DoubleText, ParsePrefixMeasuresTheNumber) {
    // In "0x10" value and count differ in reach: the value is the hexadecimal 16, but the count
    // covers just the "0". In "1e+" the empty exponent is counted, giving 3.
    struct Case {
        char const* text;
        double value;
        int count;
    } const cases[] = {{"12abc", 12, 2},     {"0x10", 16, 1},   {"-1.5e+3;", -1500, 7}, {"1e+", 1, 3},
                       {"0", 0, 1},          {"3.25 m", 3.25, 4}, {"+.5", 0.5, 3},    {"7e2x", 700, 3}};
    for (Case const& c : cases) {
        // No row expects -1, so a count that was never written shows up.
        int count = -1;
        EXPECT_EQ(c.value, CDouble::parsePrefix(u8(c.text), &count)) << c.text;
        EXPECT_EQ(c.count, count) << c.text;
    }
}

// Without a count a non-zero conversion result is taken without the scan.
TEST_F(DoubleText, ParsePrefixWithoutACountTrustsANonZeroConversion) {
    EXPECT_EQ(12.0, CDouble::parsePrefix(u8("12abc"), nullptr));
    // Zero is also what a failed conversion gives, so "0" goes through the scan, which finds its
    // digit and lets the value pass.
    EXPECT_EQ(0.0, CDouble::parsePrefix(u8("0"), nullptr));
    EXPECT_EQ(7.0, CDouble::parsePrefix(u8("\n7"), nullptr));
    EXPECT_EQ(16.0, CDouble::parsePrefix(u8("0x10"), nullptr));
    double inf = CDouble::parsePrefix(u8("inf"), nullptr);
    EXPECT_TRUE(std::isinf(inf) && inf > 0);
    EXPECT_TRUE(std::isnan(CDouble::parsePrefix(u8("nan"), nullptr)));
    // A zero result runs the scan, which finds no digit.
    expectDoubleParseError([] { CDouble::parsePrefix(u8("abc"), nullptr); }, "abc");
    // A leading blank fails before anything else.
    expectDoubleParseError([] { CDouble::parsePrefix(u8(" 5"), nullptr); }, " 5");
}

TEST_F(DoubleText, ParsePrefixFailuresLeaveTheCountAlone) {
    // "\n7", "inf" and "nan" are taken when no count is asked for; asking for one makes them fail.
    // "-e1" has a sign and an exponent but no digit before the letter.
    for (char const* text : {"\n7", "inf", "nan", "abc", "", " 1", "\t1", ".", "-e1"}) {
        int count = 99;
        expectDoubleParseError([&] { CDouble::parsePrefix(u8(text), &count); }, text);
        EXPECT_EQ(99, count) << text;
    }
}

TEST_F(DoubleText, CharactersBeyondAsciiEndTheNumber) {
    int count = 0;
    EXPECT_EQ(2.5, CDouble::parsePrefix(u8("2.5\xc2\xb0"), &count));  // 2.5 and a degree sign
    EXPECT_EQ(3, count);
    // These two bytes are U+0663, a decimal digit in Unicode, yet it does not start a number.
    expectDoubleParseError([] { CDouble::parse(u8("\xd9\xa3")); }, "Arabic-Indic three");
}

TEST_F(DoubleText, CommaLocaleReadsBothPointsAndWritesItsOwn) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(1.5, CDouble::parse(u8("1.5")));
    EXPECT_EQ(1.5, CDouble::parse(u8("1,5")));
    EXPECT_EQ(-1500, CDouble::parse(u8("-1,5e3")));
    EXPECT_EQ("1,5", utf8(CDouble::toString(1.5)));
    // Both sides follow the locale, so the box and printf must agree on the comma too.
    EXPECT_EQ(printfG(1.5), utf8(CDouble::toString(1.5)));
    int count = 0;
    EXPECT_EQ(1.25, CDouble::parsePrefix(u8("1,25;"), &count));
    EXPECT_EQ(4, count);
    expectDoubleParseError([] { CDouble::parse(u8(",")); }, ",");
}

// A decimal point of two bytes still counts as one character of the text.
TEST_F(DoubleText, MultiByteDecimalPointCountsAsOneCharacter) {
    if (!std::setlocale(LC_ALL, "ps_AF.UTF-8")) GTEST_SKIP() << "ps_AF.UTF-8 is not installed";
    // The counts below prove something only if the point really takes two bytes, so a locale
    // definition with another point stops the test here.
    ASSERT_STREQ("\xd9\xab", std::localeconv()->decimal_point);
    // The literal is split because "\xab5" would be read as one hex escape that includes the 5.
    for (char const* text : {"1.5", "1\xd9\xab" "5"}) {
        int count = 0;
        EXPECT_EQ(1.5, CDouble::parsePrefix(u8(text), &count)) << text;
        // "1", the point and "5" make 3 characters, although the second text has 4 bytes in UTF-8.
        EXPECT_EQ(3, count) << text;
        EXPECT_EQ(1.5, CDouble::parse(u8(text))) << text;
    }
}

// The numeric locale alone decides the point: a program that pins LC_NUMERIC
// to "C" writes and reads "." whatever its other categories are.
TEST_F(DoubleText, PinnedNumericLocaleKeepsThePoint) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Must follow the LC_ALL call, which sets every category and would undo the pin.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "C"));
    EXPECT_EQ("1.5", utf8(CDouble::toString(1.5)));
    EXPECT_EQ(-1.5, CDouble::parse(u8("-1.5")));
    expectDoubleParseError([] { CDouble::parse(u8("1,5")); }, "1,5");
}

// Runs without the fixture, as matching plain characters needs no locale. The cursor is passed by
// reference and moves only on a full match; an empty word counts as no match.
TEST(DoubleSkip, StepsOverAWholeWordOnly) {
    char const text[] = "abc";
    char const* cursor = text;
    EXPECT_FALSE(CDouble::skip(cursor, ""));
    EXPECT_EQ(text, cursor);
    EXPECT_TRUE(CDouble::skip(cursor, "ab"));
    EXPECT_EQ(text + 2, cursor);

    // The "a" matches before "X" differs, so this checks that a partial match leaves the cursor at
    // the start.
    char const other[] = "aXc";
    cursor = other;
    EXPECT_FALSE(CDouble::skip(cursor, "ab"));
    EXPECT_EQ(other, cursor);

    // The terminator ends a match as a difference.
    char const shortText[] = "a";
    cursor = shortText;
    EXPECT_FALSE(CDouble::skip(cursor, "ab"));
    EXPECT_EQ(shortText, cursor);
}

} // namespace
