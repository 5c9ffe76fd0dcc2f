// Integer text conversion of CInt and CInt64, and the boxes themselves.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/text/Values.h"

using namespace zuvo;
using numbertest::utf8;

namespace {

// Checks how texts become integers and integers become texts, comparing table rows against
// expected values. Inputs are built with u8 and results are turned back with utf8, so plain
// literals serve on both sides; rejected input goes through expectParseError, which checks the
// error's text and type. The conversion tests cover the 32-bit and the 64-bit class, since the
// same digits can wrap differently in them. Sentinel counts show whether a prefix parse wrote its
// output. The last test leaves text aside and checks the value boxes.
String u8(char const* text) {
    return toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text)));
}

// Runs f, which must throw the integer parse error.
template <class F> void expectParseError(F f, char const* what) {
    // Another exception type is not caught here and leaves the helper, so gtest reports it as a
    // failure of the running test.
    try {
        f();
        // Reached when f returns normally. ADD_FAILURE does not stop the test, so the caller's
        // loop goes on with its remaining texts.
        ADD_FAILURE() << "no error for " << what;
    } catch (CParseError const& e) {
        EXPECT_EQ("Error parsing integer.", utf8(e.getText())) << what;
        EXPECT_EQ("Parse error", utf8(e.getType())) << what;
    }
}

// One leading sign is accepted in either direction, "-0" is plain 0, and leading zeros do not
// switch to octal: "007" in base 10 is 7.
TEST(IntegerText, WholeTextSignedBase10) {
    struct Case {
        char const* text;
        int value;
    } cases[] = {{"42", 42}, {"-42", -42}, {"+42", 42}, {"0", 0}, {"-0", 0}, {"007", 7}};
    for (auto const& t : cases) {
        EXPECT_EQ(t.value, CInt::parse(u8(t.text), 10)) << t.text;
        EXPECT_EQ(t.value, CInt64::parse(u8(t.text), 10)) << t.text;
    }
}

// A whole-text parse needs at least one digit after the optional sign and nothing before or after
// the number. Blanks are not skipped, a second sign is an error, and a non-ASCII character does
// not count as a digit.
TEST(IntegerText, MalformedTextsFailAndLeaveTheCountAlone) {
    // Whole-text forms, signed and unsigned, both widths.
    char const* bad[] = {"", "-", "+", "--1", " 42", "42 ", "4 2", "x", "-+1", "\xd9\xa3"};
    for (char const* text : bad) {
        String s = u8(text);
        expectParseError([&] { CInt::parse(s, 10); }, text);
        expectParseError([&] { CInt64::parse(s, 10); }, text);
        expectParseError([&] { CInt::parseUnsigned(s, 10); }, text);
        expectParseError([&] { CInt64::parseUnsigned(s, 10); }, text);
    }
    // The unsigned forms take no sign at all.
    for (char const* text : {"+42", "-42"}) {
        expectParseError([&] { CInt::parseUnsigned(u8(text), 10); }, text);
        expectParseError([&] { CInt64::parsePrefixUnsigned(u8(text), nullptr, 10); }, text);
    }
    // A failing prefix form writes no count.
    for (char const* text : {"", "-", "+x", " 1", "--1"}) {
        // No text here could give a count of 77, so finding it afterwards proves that the failing
        // call did not touch the variable.
        int count = 77;
        expectParseError([&] { CInt::parsePrefix(u8(text), &count, 10); }, text);
        EXPECT_EQ(77, count) << text;
        // The throw comes before the assignment inside the lambda, so this keeps its 0.
        long long count64Value = 0;
        int count64 = 78;
        expectParseError([&] { count64Value = CInt64::parsePrefix(u8(text), &count64, 10); }, text);
        EXPECT_EQ(78, count64) << text;
        EXPECT_EQ(0, count64Value);
    }
    // The null string reads as empty.
    expectParseError([] { CInt::parse(String(nil), 10); }, "null");
}

// A prefix parse stops at the first character that is no digit of the base and reports how many
// characters it used, sign included: "-12abc" gives -12 and 3. For "1Ag" in base 16 it computes 1
// * 16 + 10 = 26 and stops at g, whose value 16 is too large.
TEST(IntegerText, PrefixForms) {
    struct Case {
        char const* text;
        int base;
        bool withSign;
        long long value;
        int count;
    } cases[] = {
        {"-12abc", 10, true, -12, 3},
        {"+7;", 10, true, 7, 2},
        {"42 ", 10, true, 42, 2},
        {"42 ", 10, false, 42, 2},
        {"0x1A", 16, false, 0, 1},   // the x (33) is no digit of base 16
        {"0x1A", 16, true, 0, 1},
        {"1Ag", 16, false, 26, 2},
        {"12\xc3\xa4", 10, false, 12, 2},  // counted in characters
    };
    for (auto const& t : cases) {
        // A count is never negative, so -5 can't be mistaken for a written result.
        int count = -5;
        int value = t.withSign ? CInt::parsePrefix(u8(t.text), &count, t.base)
                               : CInt::parsePrefixUnsigned(u8(t.text), &count, t.base);
        EXPECT_EQ(t.value, value) << t.text;
        EXPECT_EQ(t.count, count) << t.text;
        // Reset, or the 64-bit call could pass on the count that the 32-bit call left behind.
        count = -5;
        long long value64 = t.withSign ? CInt64::parsePrefix(u8(t.text), &count, t.base)
                                       : CInt64::parsePrefixUnsigned(u8(t.text), &count, t.base);
        EXPECT_EQ(t.value, value64) << t.text;
        EXPECT_EQ(t.count, count) << t.text;
        // The count may be left out.
        EXPECT_EQ(t.value, t.withSign ? CInt::parsePrefix(u8(t.text), nullptr, t.base)
                                      : CInt::parsePrefixUnsigned(u8(t.text), nullptr, t.base));
    }
    // The prefix form reads this text as 0 with a count of 1. The whole-text form must use up all
    // characters, so the same stop at the x is an error.
    expectParseError([] { CInt::parse(u8("0x1A"), 16); }, "0x1A");
}

// Letters count as 10 to 35 in either case, and a base above 36 is allowed although no digit
// reaches it: "zz" in base 1000 is 35 * 1000 + 35 = 35035. Base 1 still has the digit 0, so "000"
// parses.
TEST(IntegerText, Bases) {
    struct Case {
        char const* text;
        int base;
        int value;
    } cases[] = {
        {"ff", 16, 255}, {"FF", 16, 255}, {"fF", 16, 255}, {"z", 36, 35}, {"Z", 36, 35},
        {"101", 2, 5},   {"777", 8, 511}, {"000", 1, 0},   {"z", 37, 35}, {"zz", 1000, 35 * 1000 + 35},
    };
    for (auto const& t : cases) {
        EXPECT_EQ(t.value, CInt::parse(u8(t.text), t.base)) << t.text << " base " << t.base;
        EXPECT_EQ(t.value, CInt64::parseUnsigned(u8(t.text), t.base)) << t.text << " base " << t.base;
    }
    // A digit must be smaller than the base. That rules out 2 in base 2 and 1 in base 1, and for
    // base 0 or a negative base it leaves no digit at all, so even "0" fails.
    struct Bad {
        char const* text;
        int base;
    } bad[] = {{"g", 16}, {"2", 2}, {"1", 1}, {"0", 0}, {"1", 0}, {"0", -5}, {"-0", 0}};
    for (auto const& t : bad) {
        expectParseError([&] { CInt::parse(u8(t.text), t.base); }, t.text);
        expectParseError([&] { CInt64::parse(u8(t.text), t.base); }, t.text);
    }
}

// Too large a number is no error: the result is the value modulo 2^32 or 2^64, read as a signed
// number. 4294967297 is 2^32 + 1 and gives 1; 2147483648 is 2^31 and gives INT_MIN. Callers can't
// detect overflow from these functions.
TEST(IntegerText, WrapsInTheWidthOfTheType) {
    struct Case32 {
        char const* text;
        bool withSign;
        int value;
    } cases32[] = {
        {"2147483647", true, INT_MAX},    {"2147483648", true, INT_MIN},
        {"-2147483648", true, INT_MIN},   {"4294967296", true, 0},
        {"4294967295", false, -1},        {"4294967297", false, 1},
        {"-4294967295", true, 1},         {"99999999999", false, static_cast<int>(99999999999LL & 0xFFFFFFFF)},
    };
    for (auto const& t : cases32)
        EXPECT_EQ(t.value, t.withSign ? CInt::parse(u8(t.text), 10) : CInt::parseUnsigned(u8(t.text), 10))
            << t.text;
    struct Case64 {
        char const* text;
        bool withSign;
        long long value;
    } cases64[] = {
        {"9223372036854775807", true, LLONG_MAX},
        {"9223372036854775808", true, LLONG_MIN},
        {"-9223372036854775808", true, LLONG_MIN},
        {"18446744073709551616", true, 0},
        {"18446744073709551615", false, -1},
        {"18446744073709551617", false, 1},
        {"4294967296", true, 4294967296LL},
        {"ffffffffffffffff", false, -1},
    };
    // The row 4294967296 keeps its value here, while the 32-bit table expects 0 for the same text.
    for (auto const& t : cases64) {
        // The row made of f digits is the one that needs base 16; the decimal rows contain no f.
        int base = std::strchr(t.text, 'f') ? 16 : 10;
        EXPECT_EQ(t.value, t.withSign ? CInt64::parse(u8(t.text), base) : CInt64::parseUnsigned(u8(t.text), base))
            << t.text;
    }
}

TEST(IntegerText, ToString) {
    struct Case32 {
        int value;
        char const* text;
    } cases32[] = {{0, "0"}, {42, "42"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (auto const& t : cases32) EXPECT_EQ(t.text, utf8(CInt::toString(t.value)));
    // Ten digits and the minus sign, the longest text an int can have.
    EXPECT_EQ(11, CInt::toString(INT_MIN)->getLength());
    struct Case64 {
        long long value;
        char const* text;
    } cases64[] = {{0, "0"},
                   {-1, "-1"},
                   {4294967296LL, "4294967296"},
                   {LLONG_MAX, "9223372036854775807"},
                   {LLONG_MIN, "-9223372036854775808"}};
    for (auto const& t : cases64) EXPECT_EQ(t.text, utf8(CInt64::toString(t.value)));
    // Round trip through the text form.
    for (int v : {INT_MIN, -7, 0, 123456, INT_MAX}) EXPECT_EQ(v, CInt::parse(CInt::toString(v), 10));
    // The LL suffixes give the list elements one common type, without which the loop would not
    // compile.
    for (long long v : {LLONG_MIN, -7LL, 0LL, LLONG_MAX}) EXPECT_EQ(v, CInt64::parse(CInt64::toString(v), 10));
}

// The C library's strtol agrees on which characters are digits of bases 16 and 36
// and on their values.
TEST(IntegerText, DigitValuesAgreeWithStrtol) {
    for (int base : {16, 36}) {
        // Starts at 1 because a zero byte would end the text and leave strtol an empty string.
        for (int c = 1; c < 256; ++c) {
            char text[2] = {static_cast<char>(c), 0};
            char* end = nullptr;
            errno = 0;
            long expected = std::strtol(text, &end, base);
            // strtol moves end past the character only if it converted it. For a lone blank or
            // sign it converts nothing and end stays at text, which matches the parser's refusal.
            bool isDigit = end == text + 1;
            // Latin-1 makes one character of each byte, so values above 127 can be tried without
            // forming broken UTF-8.
            String s = toLatin1StringObject(text, 1);
            if (isDigit) {
                EXPECT_EQ(expected, CInt::parse(s, base)) << c << " base " << base;
            } else {
                EXPECT_THROW(CInt::parse(s, base), CParseError) << c << " base " << base;
            }
        }
        // Compared in 64 bits because a text may outgrow an int in base 36: the leading 7 of
        // "7fffffff" alone stands for 7 * 36^7 there.
        for (char const* text : {"7fffffff", "zik0zj", "1a2B", "Zz"}) {
            char* end = nullptr;
            long long expected = std::strtoll(text, &end, base);
            // strtoll stops at the first foreign digit, such as the z of "zik0zj" in base 16, and
            // then end does not point at the terminator.
            if (*end) continue;  // not a number of this base
            EXPECT_EQ(expected, CInt64::parse(String(text), base)) << text << " base " << base;
        }
    }
}

TEST(Boxes, HoldAndChangeTheirValue) {
    P<CInt> i = newObj<CInt>(7);
    i->setIntValue(-1);
    EXPECT_EQ(-1, i->getIntValue());
    // The P returned by newObj holds the single reference; setting and reading the value adds
    // none.
    EXPECT_EQ(1, i->getRefCount());
    // 2^40 does not fit in 32 bits, so a narrowed value would show.
    P<CInt64> l = newObj<CInt64>(1LL << 40);
    EXPECT_EQ(1LL << 40, l->getInt64Value());
    l->setInt64Value(-3);
    EXPECT_EQ(-3, l->getInt64Value());
    P<CFloat> f = newObj<CFloat>(1.5f);
    EXPECT_EQ(1.5f, f->getFloatValue());
    f->setFloatValue(-0.25f);
    EXPECT_EQ(-0.25f, f->getFloatValue());
    P<CDouble> d = newObj<CDouble>(0.1);
    // Exact comparison works because the same double literal is stored and compared; a detour
    // through float would change 0.1.
    EXPECT_EQ(0.1, d->getDoubleValue());
    d->setDoubleValue(2.5);
    EXPECT_EQ(2.5, d->getDoubleValue());
    P<CBool> b = newObj<CBool>(true);
    EXPECT_TRUE(b->getBoolValue());
    b->setBoolValue(false);
    EXPECT_FALSE(b->getBoolValue());
    // Each box offers its own interface and none of the others.
    EXPECT_NE(nullptr, tryCast<IInt>(i.get()));
    // tryCast yields null instead of converting, so an int box is not usable as a 64-bit one even
    // though its value would fit.
    EXPECT_EQ(nullptr, tryCast<IInt64>(i.get()));
    EXPECT_NE(nullptr, tryCast<IBool>(b.get()));
    EXPECT_EQ(nullptr, tryCast<IInt>(b.get()));
    EXPECT_NE(nullptr, tryCast<IDouble>(d.get()));
    EXPECT_EQ(nullptr, tryCast<IFloat>(d.get()));
}

} // namespace
