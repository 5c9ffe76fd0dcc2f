// CStringFormat: fields, parameters, errors, and the outside check against glibc's printf.
#include "zuvo/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "zuvo/core/CharEncoding.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/StringObject.h"

using namespace zuvo;

namespace {

// ---------------------------------------------------------------- helpers

String u8(char const* text) {
    // The length -1 makes the text end at its terminating zero, so a pattern with a zero character
    // inside cannot be built this way.
    return toUTF8StringObject(reinterpret_cast<unsigned char const*>(text), -1);
}

// The UTF-8 bytes of a string.
std::string utf8(String const& text) {
    // An empty string returns early, without reading the data pointer. Otherwise the size is given
    // explicitly, so zero characters inside the text survive.
    String u = toUTF8N(text);
    if (u->getDataBytes() == 0) return std::string();
    return std::string(reinterpret_cast<char const*>(u->getData()), static_cast<size_t>(u->getDataBytes()));
}

// Decodes to code points, which makes strings in different encodings comparable. nextChar moves
// the position on, and that is what ends the loop.
std::vector<unsigned int> charsOf(String const& text) {
    std::vector<unsigned int> chars;
    IString__Pos pos = IString::PosStart;
    while (pos.charIndex < text->getLength()) chars.push_back(text->nextChar(pos));
    return chars;
}

// One parameter, with the C type that printf would take for it.
enum class Kind { Int, UInt, Int64, UInt64, Double, Char, Text };

// The kind decides which member counts: i for integers and characters, d for doubles, s for text.
// The text is not copied, so it must outlive the push.
struct Push {
    Kind kind;
    long long i;
    double d;
    char const* s;
};

Push I(int v) { return {Kind::Int, v, 0, nullptr}; }
// The value is widened without a sign, so 4294967295 stays positive in the 64-bit member.
Push U(unsigned int v) { return {Kind::UInt, static_cast<long long>(v), 0, nullptr}; }
Push LL(long long v) { return {Kind::Int64, v, 0, nullptr}; }
// ULLONG_MAX is stored as -1 with the same bits. It becomes the large value again because push
// marks it unsigned and glibc gets it cast back.
Push ULL(unsigned long long v) { return {Kind::UInt64, static_cast<long long>(v), 0, nullptr}; }
Push D(double v) { return {Kind::Double, 0, v, nullptr}; }
Push Ch(unsigned int v) { return {Kind::Char, static_cast<long long>(v), 0, nullptr}; }
Push S(char const* v) { return {Kind::Text, 0, 0, v}; }

// Signed C types are pushed as signed values, unsigned ones zero-extended.
void push(CStringFormat& f, Push const& p) {
    // The flag given to doInt travels with the value and matters later: it decides whether "+"
    // applies and whether the top bit means a negative number.
    switch (p.kind) {
    case Kind::Int:
    case Kind::Int64: f.doInt(p.i, true); break;
    case Kind::UInt:
    case Kind::UInt64: f.doInt(p.i, false); break;
    case Kind::Double: f.doDouble(p.d); break;
    case Kind::Char: f.doChar(static_cast<unsigned int>(p.i)); break;
    case Kind::Text: f.doString(u8(p.s)); break;
    }
}

// Runs the whole life of a format: parse, push in order, fetch the result. An exception from any
// of these steps goes to the caller, and a parameter too few shows up as one from toStringImpl.
std::string format(char const* pattern, std::vector<Push> const& pushes) {
    CStringFormat f(u8(pattern));
    for (Push const& p : pushes) push(f, p);
    return utf8(f.toStringImpl());
}

// glibc's output for the pattern and arguments.
std::string cText(char const* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The measuring call uses up its argument list, so the writing call needs a copy made
    // beforehand.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text;
    // An error gives a negative count and an empty text gives 0; both return an empty string.
    if (n > 0) {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, again);
        // The counted length is used instead of the terminator, so the zero character printed by
        // "%c" stays in the result.
        text.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

// Calls glibc with each parameter as its C type (up to three parameters).
template <class... A>
std::string glibc(char const* pattern, std::vector<Push> const& pushes, size_t index, A... args) {
    // One Push per level becomes a typed argument until the list is used up. For "%*d" with 6 and
    // 42 the last call is cText(pattern, 6, 42).
    if (index == pushes.size()) return cText(pattern, args...);
    // The limit must be known at compile time. With a plain if, each level would instantiate the
    // next with one more argument, without end.
    if constexpr (sizeof...(A) < 3) {
        Push const& p = pushes[index];
        switch (p.kind) {
        case Kind::Int: return glibc(pattern, pushes, index + 1, args..., static_cast<int>(p.i));
        case Kind::UInt: return glibc(pattern, pushes, index + 1, args..., static_cast<unsigned int>(p.i));
        case Kind::Int64: return glibc(pattern, pushes, index + 1, args..., p.i);
        case Kind::UInt64:
            return glibc(pattern, pushes, index + 1, args..., static_cast<unsigned long long>(p.i));
        case Kind::Double: return glibc(pattern, pushes, index + 1, args..., p.d);
        // printf takes the argument of %c as an int.
        case Kind::Char: return glibc(pattern, pushes, index + 1, args..., static_cast<int>(p.i));
        case Kind::Text: return glibc(pattern, pushes, index + 1, args..., p.s);
        }
    }
    // Reached only with more than three parameters. It records a failure instead of calling printf
    // with arguments missing.
    ADD_FAILURE() << "too many parameters for the glibc check";
    return std::string();
}

std::string glibc(char const* pattern, std::vector<Push> const& pushes) {
    return glibc(pattern, pushes, 0);
}

// The argument text of the CInvalidArgError that the action throws.
std::string argError(std::function<void()> const& action) {
    // Each outcome becomes a text, so a failed comparison shows whether nothing was thrown,
    // something else was thrown, or the message differed.
    try {
        action();
    } catch (CInvalidArgError const& e) {
        return utf8(e.getArgument());
    } catch (std::exception const& e) {
        return std::string("other exception: ") + e.what();
    }
    return "no exception";
}

// True only for the exact reason about missing parameters. A finished text or another reason gives
// false, and an exception of another type passes through.
bool incomplete(CStringFormat const& f) {
    try {
        f.toStringImpl();
    } catch (CInvalidObjectStateError const& e) {
        return utf8(e.getReason()) == "CStringFormat: not all parameters have been pushed in yet.";
    }
    return false;
}

// These are compared with the error's argument alone, not with its full text, which wraps the
// argument in a longer sentence.
char const* const kInvalid = "CStringFormat: invalid format string.";
char const* const kTooManyFlags = "CStringFormat: too many field flags specified.";
char const* const kWidth = "CStringFormat: expected integer value (field width).";
char const* const kPrecision = "CStringFormat: expected integer value (field precision).";
char const* const kMismatch = "CStringFormat: argument does not match the field's format specification.";

// Sets LC_ALL for a scope.
class CLocaleScope {
public:
    // The current name is copied into the string before setlocale is called again, since a later
    // call may overwrite the returned buffer. If the new locale is missing, the old one stays in
    // force and ok() is false.
    explicit CLocaleScope(char const* name) : m_saved(std::setlocale(LC_ALL, nullptr)) {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocaleScope() { std::setlocale(LC_ALL, m_saved.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok;
};

// ---------------------------------------------------------------- results

struct Row {
    char const* pattern;
    std::vector<Push> pushes;
    // A std::string and not a plain pointer, so that an expected text can contain a zero
    // character.
    std::string expected;
    bool likeC;  // glibc's printf gives the same text
};

void checkRows(std::vector<Row> const& rows) {
    for (Row const& row : rows) {
        SCOPED_TRACE(row.pattern);
        // A row marked likeC is checked twice, our result against the expected text and glibc's
        // against the same text. The other rows hold results that differ from printf or parameters
        // printf would not take.
        EXPECT_EQ(row.expected, format(row.pattern, row.pushes));
        if (row.likeC) {
            EXPECT_EQ(glibc(row.pattern, row.pushes), row.expected) << "glibc differs";
        }
    }
}

TEST(StringFormat, LiteralText) {
    // "%%" gives one percent sign and takes no parameter, also directly beside a field: "%%%d%%"
    // with 1 is "%1%". The last row uses three parameters, the most the glibc check can pass on.
    checkRows({
        {"plain text", {}, "plain text", true},
        {"100%% sure", {}, "100% sure", true},
        {"", {}, "", true},
        {"%%", {}, "%", true},
        {"%%%d%%", {I(1)}, "%1%", true},
        {"a%%b%%%%c", {}, "a%b%%c", true},
        {"%d items", {I(-5)}, "-5 items", true},
        {"%s=%d (%.1f%%)", {S("x"), I(3), D(99.5)}, "x=3 (99.5%)", true},
    });
}

// Signedness comes from the pushed value and not from the conversion letter: "%+d" leaves an
// unsigned 5 without a sign, and "%u" prints a signed -1 as "-1".
TEST(StringFormat, Integers) {
    // Values are 64 bits wide throughout, so "%x" of -1 gives sixteen f. The zero flag still fills
    // the width when a precision is given, so "%08.3d" of 7 is "00000007". "-" wins over "0" and
    // "+" over the space: "%-+ 0#5d|" with 42 gives "+42  |". The "#" prefix is written for zero
    // too, as in "0x0", yet "%#.0o" of 0 stays a single "0".
    checkRows({
        {"%i", {I(-3)}, "-3", true},
        {"%+d", {U(5)}, "5", false},
        {"%+d", {I(5)}, "+5", true},
        {"% d", {I(5)}, " 5", true},
        {"%+ d", {I(5)}, "+5", true},
        {"%5d", {I(-42)}, "  -42", true},
        {"%05d", {I(-42)}, "-0042", true},
        {"%-5d|", {I(42)}, "42   |", true},
        {"%-05d|", {I(42)}, "42   |", true},
        {"%.3d", {I(7)}, "007", true},
        {"%.0d", {I(0)}, "", true},
        {"%.d", {I(0)}, "", true},
        {"%08.3d", {I(7)}, "00000007", false},
        {"%u", {U(4294967295u)}, "4294967295", true},
        {"%u", {I(-1)}, "-1", false},
        {"%08X", {U(0x1A2B)}, "00001A2B", true},
        {"%#x", {I(255)}, "0xff", true},
        {"%#X", {I(255)}, "0XFF", true},
        {"%#o", {I(8)}, "010", true},
        {"%#x", {I(0)}, "0x0", false},
        {"%#o", {I(0)}, "00", false},
        {"%#.0o", {I(0)}, "0", true},
        {"%#10x|", {I(255)}, "      0xff|", true},
        {"%#010x", {I(255)}, "0x000000ff", true},
        {"%+x", {I(255)}, "ff", true},
        {"%x", {LL(-1)}, "ffffffffffffffff", false},
        {"%llx", {LL(-1)}, "ffffffffffffffff", true},
        {"%o", {I(-1)}, "1777777777777777777777", false},
        {"%llo", {LL(-1)}, "1777777777777777777777", true},
        {"%-+ 0#5d|", {I(42)}, "+42  |", false},
    });
}

TEST(StringFormat, LengthModifiersAreReadOver) {
    // The modifiers are accepted but do not narrow or widen the value, which is already 64 bits.
    // "%Lf" is not compared with glibc because printf would expect a long double there, and the
    // helper passes a double.
    checkRows({
        {"%lld", {LL(LLONG_MIN)}, "-9223372036854775808", true},
        {"%llu", {ULL(ULLONG_MAX)}, "18446744073709551615", true},
        {"%zu", {ULL(ULLONG_MAX)}, "18446744073709551615", true},
        {"%ld", {LL(-123)}, "-123", true},
        {"%hd", {I(5)}, "5", true},
        {"%hhu", {U(7)}, "7", true},
        {"%jd", {LL(-7)}, "-7", true},
        {"%td", {LL(8)}, "8", true},
        {"%I64d", {LL(-123)}, "-123", false},
        {"%I64X", {ULL(0xABCDEF)}, "ABCDEF", false},
        {"%Lf", {D(0.5)}, "0.500000", false},
    });
}

TEST(StringFormat, WidthAndPrecisionFromParameters) {
    // Parameters are taken in the order width, precision, value: 6, 3, 7 for "%*.*d" gives "
    // 007". A negative width pads nothing, where printf would align to the left, and a precision
    // of -1 acts like 0, so the value 0 prints as nothing. A character is accepted as a width too.
    checkRows({
        {"%*d", {I(6), I(42)}, "    42", true},
        {"%*d", {I(-6), I(42)}, "42", false},
        {"%.*d", {I(-1), I(0)}, "", false},
        {"%*.*d", {I(6), I(3), I(7)}, "   007", true},
        {"%*d", {Ch(5), I(1)}, "    1", true},
        {"%*.*f", {I(10), I(2), D(3.14159)}, "      3.14", true},
        {"%*s|", {I(4), S("x")}, "   x|", true},
        {"%.*s", {I(2), S("xyz")}, "xy", true},
        {"%*c|", {I(3), Ch('q')}, "  q|", true},
    });
}

TEST(StringFormat, FloatingPoint) {
    // Integer parameters are converted for a floating-point field, following their signedness:
    // LL(-1) gives -1, while ULLONG_MAX is rounded to the nearest double, 18446744073709551616.
    // "%.0f" of 2.5 gives "2", because an exact tie goes to the even digit.
    checkRows({
        {"%.2f", {D(3.14159)}, "3.14", true},
        {"%f", {I(2)}, "2.000000", false},
        {"%f", {LL(-1)}, "-1.000000", false},
        {"%f", {ULL(ULLONG_MAX)}, "18446744073709551616.000000", false},
        {"%10.3e|", {D(12345.678)}, " 1.235e+04|", true},
        {"%-10.2f|", {D(-2.5)}, "-2.50     |", true},
        {"%+.1E", {D(0.05)}, "+5.0E-02", true},
        {"%g", {D(0.0001)}, "0.0001", true},
        {"%G", {D(1e-10)}, "1E-10", true},
        {"%#g", {D(1.0)}, "1.00000", true},
        {"%08.2f", {D(-3.5)}, "-0003.50", true},
        {"% f", {D(1.5)}, " 1.500000", true},
        {"%.0f", {D(2.5)}, "2", true},
        {"%e", {D(-0.0)}, "-0.000000e+00", true},
    });
}

TEST(StringFormat, ExtremeDoublesMatchGlibc) {
    // No fixed texts here: glibc's output is the expectation. DBL_MAX has 309 digits before the
    // point, so "%f" and "%.400f" need far more room than ordinary numbers, and the infinities and
    // NAN must come out as words even under "0", "#" and a precision.
    char const* patterns[] = {"%f", "%e", "%g", "%G", "%E", "%.400f", "%-+#40.20e|", "%0330.3f", "%.17g"};
    double values[] = {DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, 1e-300, INFINITY, -INFINITY, NAN};
    for (char const* pattern : patterns) {
        for (double value : values) {
            SCOPED_TRACE(std::string(pattern) + " " + std::to_string(value));
            EXPECT_EQ(glibc(pattern, {D(value)}), format(pattern, {D(value)}));
        }
    }
}

TEST(StringFormat, Characters) {
    // A parameter is a whole code point and the width counts characters: "%3c" of U+00E9 gives two
    // spaces and then its two bytes. The "0" flag pads characters with zeros. The expected text
    // with the zero character needs its length of 3 spelled out.
    checkRows({
        {"%c", {Ch(0x41)}, "A", true},
        {"[%3c|%-3c]", {Ch('x'), Ch('y')}, "[  x|y  ]", true},
        {"[%c]", {Ch(0)}, std::string("[\0]", 3), true},
        {"%c", {I(0x42)}, "B", true},
        {"%d", {Ch(0x41)}, "65", true},
        {"%C", {Ch('z')}, "z", false},
        {"%3c", {Ch(0xE9)}, "  \xC3\xA9", false},
        {"%03c", {Ch(0xE9)}, "00\xC3\xA9", false},
        {"%-3c|", {Ch(0x20AC)}, "\xE2\x82\xAC  |", false},
        {"%c", {Ch(0x10400)}, "\xF0\x90\x90\x80", false},
    });
}

TEST(StringFormat, Strings) {
    // The "0" flag pads text as well, and together with "-" the zeros go to the right: "ab000".
    // With "%6.2s" the text "abcdef" is cut to "ab" and gets no padding, where printf would fill
    // up to six.
    checkRows({
        {"%5s", {S("ab")}, "   ab", true},
        {"%-5s|", {S("ab")}, "ab   |", true},
        {"%05s", {S("ab")}, "000ab", false},
        {"%-05s|", {S("ab")}, "ab000|", false},
        {"%.2s", {S("abcdef")}, "ab", true},
        {"%6.2s", {S("abcdef")}, "ab", false},
        {"%.0s|", {S("abc")}, "|", true},
        {"%3s", {S("abcdef")}, "abcdef", true},
        {"%s and %s", {S("one"), S("two")}, "one and two", true},
        {"%S", {S("w")}, "w", false},
        // Lengths count characters, not bytes.
        {"%5s", {S("\xE6\x97\xA5\xE6\x9C\xAC")}, "   \xE6\x97\xA5\xE6\x9C\xAC", false},
        {"%.1s", {S("\xE6\x97\xA5\xE6\x9C\xAC")}, "\xE6\x97\xA5", false},
    });
}

// ---------------------------------------------------------------- no character is lost

TEST(StringFormat, PatternsInEveryEncodingKeepTheirCharacters) {
    // x € %% y %5s z 日, with 日本 as the parameter.
    String pattern = u8("x\xE2\x82\xAC%%y%5sz\xE6\x97\xA5");
    String parameter = u8("\xE6\x97\xA5\xE6\x9C\xAC");
    // Five pattern encodings meet four parameter encodings, and each pair must give the same code
    // points. The code page variants can hold these characters only because the program runs in a
    // UTF-8 locale.
    std::vector<String> patterns = {pattern, toUTF16Z(pattern), toUTF32Z(pattern), toWCharZ(pattern),
                                    toCPZ(pattern)};
    std::vector<String> parameters = {parameter, toUTF16Z(parameter), toUTF32Z(parameter), toCPZ(parameter)};
    // "%5s" gets two characters and therefore three spaces, although the parameter is six bytes
    // long in UTF-8.
    std::vector<unsigned int> expected = {'x', 0x20AC, '%', 'y', ' ', ' ', ' ', 0x65E5, 0x672C, 'z', 0x65E5};
    for (String const& p : patterns) {
        for (String const& s : parameters) {
            SCOPED_TRACE(std::to_string(p->getEncodingID()) + " " + std::to_string(s->getEncodingID()));
            CStringFormat f(p);
            f.doString(s);
            EXPECT_EQ(expected, charsOf(f.toStringImpl()));
        }
    }
}

TEST(StringFormat, ResultIsLatin1UntilACharacterNeedsMore) {
    String latin = toLatin1StringObject("\xE9 %s", -1);  // "é %s"
    {
        CStringFormat f(latin);
        // U+00FC is still below 256, so the result stays in the one-byte encoding even though the
        // parameter came in as UTF-8.
        f.doString(u8("\xC3\xBC"));  // ü fits Latin-1
        String r = f.toStringImpl();
        EXPECT_EQ(CLatin1CharEncoding::ID, r->getEncodingID());
        EXPECT_EQ((std::vector<unsigned int>{0xE9, ' ', 0xFC}), charsOf(r));
    }
    {
        CStringFormat f(latin);
        // U+03A9 does not fit into Latin-1. The result changes to UTF-8 in the middle, and the
        // U+00E9 already written must come through the change as the same character.
        f.doString(toUTF16Z(u8("\xCE\xA9")));  // Ω
        String r = f.toStringImpl();
        EXPECT_EQ(CUTF8CharEncoding::ID, r->getEncodingID());
        EXPECT_EQ((std::vector<unsigned int>{0xE9, ' ', 0x3A9}), charsOf(r));
    }
    {
        // Here the wide character stands in the literal text behind the field, so it is met only
        // after the parameter has been pushed.
        CStringFormat f(u8("%d \xE2\x82\xAC"));  // the euro sign after a field
        f.doInt(1, true);
        EXPECT_EQ("1 \xE2\x82\xAC", utf8(f.toStringImpl()));
    }
}

TEST(StringFormat, ZeroCharactersAndNullStrings) {
    // The length 5 is passed explicitly, so the zero is an ordinary character and does not end the
    // pattern before the field.
    unsigned int units[] = {'a', 0, '%', 'd', 'b'};
    CStringFormat f(toUTF32StringObject(units, 5));
    f.doInt(5, true);
    EXPECT_EQ((std::vector<unsigned int>{'a', 0, '5', 'b'}), charsOf(f.toStringImpl()));

    // A null pattern behaves as an empty one and is complete at once. A null text parameter counts
    // as empty text and is still padded, to three spaces here.
    EXPECT_EQ("", utf8(CStringFormat(String(nil)).toStringImpl()));
    CStringFormat g("[%3s]");
    g.doString(String(nil));
    EXPECT_EQ("[   ]", utf8(g.toStringImpl()));
}

// ---------------------------------------------------------------- locale

TEST(StringFormat, DecimalSeparatorFollowsTheCLocale) {
    struct Case {
        char const* locale;
        char const* expected;
    } cases[] = {
        {"de_DE.UTF-8", "3,14"},
        {"ps_AF.UTF-8", "3\xD9\xAB" "14"},  // U+066B, two bytes in the code page
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.locale);
        // The scope ends with each pass of the loop, so the next locale starts from the original
        // one.
        CLocaleScope scope(c.locale);
        // A locale that is not installed fails the test instead of being skipped quietly.
        if (!scope.ok()) {
            ADD_FAILURE() << "locale missing";
            continue;
        }
        EXPECT_EQ(c.expected, format("%.2f", {D(3.14159)}));
        // glibc runs in the same locale, which confirms the separator independently of the table.
        EXPECT_EQ(glibc("%.2f", {D(3.14159)}), format("%.2f", {D(3.14159)}));
    }
}

// ---------------------------------------------------------------- errors

TEST(StringFormat, InvalidPatternsThrowFromTheConstructor) {
    // The constructor parses up to the first field, so these errors appear before any push. A
    // field must have its conversion letter, "%n" and "%p" are not among the accepted ones, and a
    // width or precision above 4096 is refused, including numbers too large for an int. Flags are
    // counted, not collected: six zeros are too many, just like six mixed flags.
    struct Case {
        char const* pattern;
        char const* message;
    } cases[] = {
        {"%q", kInvalid},
        {"abc%", kInvalid},
        {"%", kInvalid},
        {"%5", kInvalid},
        {"%.", kInvalid},
        {"%-", kInvalid},
        {"%l", kInvalid},
        {"%lq", kInvalid},
        {"%I32d", kInvalid},
        {"%I6d", kInvalid},
        {"%Id", kInvalid},
        {"%*5d", kInvalid},
        {"%n", kInvalid},
        {"%p", kInvalid},
        {"%\xC3\xA9", kInvalid},
        {"%2147483648d", kInvalid},
        {"%.2147483648f", kInvalid},
        {"%99999999999999999999d", kInvalid},
        // Widths and precisions that would size large allocations.
        {"%44444444d", kInvalid},
        {"%4097d", kInvalid},
        {"%.4097f", kInvalid},
        {"%-4097s", kInvalid},
        {"%2147483647d", kInvalid},
        {"%.2147483647x", kInvalid},
        {"%2147483647f", kInvalid},
        {"%.2147483600f", kInvalid},
        {"%2147483647c", kInvalid},
        {"%2147483647s", kInvalid},
        {"%-+ 0#-d", kTooManyFlags},
        {"%000000d", kTooManyFlags},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.message, argError([&] { CStringFormat f(u8(c.pattern)); })) << c.pattern;
    }
    // The same error must come out when the object is created through newObj.
    EXPECT_EQ(kInvalid, argError([] { newObj<CStringFormat>(String("x%q")); }));
    // Five flags are still accepted, which marks the limit from the other side.
    EXPECT_EQ("+5", format("%-+ 0#d", {I(5)}));
}

TEST(StringFormat, ParametersThatDoNotFitThrow) {
    // The accepted parameters are pushed first and must not throw; then the rejected one must give
    // exactly this message. A text without fields, or one whose fields are filled, rejects any
    // further parameter as a mismatch.
    struct Case {
        char const* pattern;
        std::vector<Push> accepted;
        Push rejected;
        char const* message;
    } cases[] = {
        {"%d", {}, D(1), kMismatch},
        {"%f", {}, S("x"), kMismatch},
        {"%s", {}, I(1), kMismatch},
        {"%f", {}, Ch('a'), kMismatch},
        {"%c", {}, D(1), kMismatch},
        {"%c", {}, S("a"), kMismatch},
        {"abc", {}, I(1), kMismatch},
        {"%d %d", {I(1), I(2)}, I(3), kMismatch},
        {"%*f", {}, D(1), kWidth},
        {"%*s", {}, S("a"), kWidth},
        {"%.*f", {}, D(1), kPrecision},
        {"%*.*f", {I(1)}, D(1), kPrecision},
        {"%.*s", {}, S("a"), kPrecision},
        // Widths and precisions too large for a text.
        {"%*d", {}, LL(2147483648LL), kInvalid},
        {"%.*d", {}, ULL((1ULL << 32) | 5), kInvalid},
        {"%*c", {}, Ch(0x80000000u), kInvalid},
        {"%*d", {}, I(4097), kInvalid},
        {"%.*f", {}, LL(44444444), kInvalid},
        {"%*.*s", {I(4096)}, I(4097), kInvalid},
        // A field after the pushed one is parsed when the push is done.
        {"%d%q", {}, I(1), kInvalid},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.pattern);
        CStringFormat f(u8(c.pattern));
        for (Push const& p : c.accepted) push(f, p);
        // Ranges are checked on the full 64 bits: (1 << 32) | 5 would look like a harmless 5 if it
        // were cut to 32 bits first, and the character 0x80000000 would turn negative as an int.
        EXPECT_EQ(c.message, argError([&] { push(f, c.rejected); }));
    }
}

// The largest width and precision still work, in the pattern and as parameters.
TEST(StringFormat, WidthsAndPrecisionsUpTo4096) {
    // The width includes the digit, so 4095 fill characters and "7" make 4096.
    EXPECT_EQ(std::string(4095, ' ') + "7", format("%4096d", {I(7)}));
    EXPECT_EQ(std::string(4095, '0') + "7", format("%.4096d", {I(7)}));
    EXPECT_EQ("x" + std::string(4095, ' '), format("%-*s", {I(4096), S("x")}));
    EXPECT_EQ(glibc("%.4096f", {D(0.5)}), format("%.4096f", {D(0.5)}));
    // Width from the pattern and precision from a parameter, both at the limit in one field.
    EXPECT_EQ(glibc("%4096.*e", {I(4096), D(1.25)}), format("%4096.*e", {I(4096), D(1.25)}));
}

TEST(StringFormat, AFailedPushLeavesTheFieldWaiting) {
    // The format waits for three parameters in turn: the width, the number and the text. A
    // rejected push must leave it waiting for the same one.
    CStringFormat f("%*d|%.2s");
    EXPECT_EQ(kWidth, argError([&] { f.doDouble(1); }));
    EXPECT_EQ(kInvalid, argError([&] { f.doInt(2147483648LL, true); }));
    EXPECT_TRUE(incomplete(f));
    f.doInt(3, true);
    // The width 3 has already been taken. The failed push must not lose it, which the two spaces
    // before the 7 in the result prove.
    EXPECT_EQ(kMismatch, argError([&] { f.doString("x"); }));
    EXPECT_TRUE(incomplete(f));
    f.doInt(7, true);
    EXPECT_EQ(kMismatch, argError([&] { f.doInt(9, true); }));
    EXPECT_TRUE(incomplete(f));
    f.doString("xyz");
    EXPECT_EQ("  7|xy", utf8(f.toStringImpl()));
    // Nothing is waiting any more, so the push is refused and the finished text stays as it was.
    EXPECT_EQ(kMismatch, argError([&] { f.doInt(1, true); }));
    EXPECT_EQ("  7|xy", utf8(f.toStringImpl()));

    CStringFormat g("%20.2f");
    g.doDouble(1.5);
    EXPECT_EQ("                1.50", utf8(g.toStringImpl()));
}

TEST(StringFormat, AnInvalidLaterFieldEndsTheText) {
    // The 1 is written first, and only then does parsing go on and meet "%q". The push throws
    // although its value was used, the text ends at "a1 b", and no field is left waiting, so the
    // result can be fetched.
    CStringFormat f("a%d b%q c");
    EXPECT_EQ(kInvalid, argError([&] { f.doInt(1, true); }));
    EXPECT_EQ("a1 b", utf8(f.toStringImpl()));
    EXPECT_EQ(kMismatch, argError([&] { f.doInt(2, true); }));
}

TEST(StringFormat, ResultOnlyWhenEveryFieldHasItsParameter) {
    CStringFormat two("%d %d");
    two.doInt(1, true);
    EXPECT_TRUE(incomplete(two));
    two.doInt(2, true);
    EXPECT_EQ("1 2", utf8(two.toStringImpl()));
    // Fetching the result does not use it up; a second call gives the same text.
    EXPECT_EQ("1 2", utf8(two.toStringImpl()));

    CStringFormat width("%*d");
    EXPECT_TRUE(incomplete(width));
    // This fills only the width. The field itself still lacks its number, so the format stays
    // incomplete.
    width.doInt(3, true);
    EXPECT_TRUE(incomplete(width));

    CStringFormat precision("%.*f");
    EXPECT_TRUE(incomplete(precision));
}

TEST(StringFormat, ErrorTexts) {
    try {
        CStringFormat f("%q");
        FAIL() << "no exception";
    } catch (CInvalidArgError const& e) {
        // No method or object was given, so the text falls back to "unspecified method" and an
        // empty object name, and the getters return null values.
        EXPECT_EQ("An invalid argument was passed to method 'unspecified method' of '': "
                  "CStringFormat: invalid format string.",
                  utf8(e.getText()));
        EXPECT_TRUE(e.getMethod()->isNull());
        EXPECT_EQ(nullptr, e.getObject());
        EXPECT_EQ(nullptr, e.getObjectType());
        // The copy must keep the concrete type and not just the base class, so that it can still
        // be caught or tested as a CInvalidArgError.
        P<CException> copy = e.cloneException();
        ASSERT_NE(nullptr, dynamic_cast<CInvalidArgError const*>(copy.get()));
        EXPECT_EQ(utf8(e.getText()), utf8(copy->getText()));
    }
    try {
        CStringFormat f("%d");
        f.toStringImpl();
        FAIL() << "no exception";
    } catch (CInvalidObjectStateError const& e) {
        // The two periods at the end are expected: the reason brings its own and the error text
        // adds another.
        EXPECT_EQ("The object is in an invalid state (): "
                  "CStringFormat: not all parameters have been pushed in yet..",
                  utf8(e.getText()));
        EXPECT_EQ(nullptr, e.getObject());
        P<CException> copy = e.cloneException();
        ASSERT_NE(nullptr, dynamic_cast<CInvalidObjectStateError const*>(copy.get()));
        EXPECT_EQ(utf8(e.getText()), utf8(copy->getText()));
    }
}

TEST(StringFormat, IsAFrameworkObject) {
    // Created on the heap and reached through IBase, the object gives its formatted text from
    // toString as well, equal to that of toStringImpl.
    P<CStringFormat> f = newObj<CStringFormat>(String("log_%X.txt"));
    f->doInt(0xBEEF, false);
    IBase const* object = f.get();
    EXPECT_EQ("log_BEEF.txt", utf8(object->toString()));
    EXPECT_EQ("log_BEEF.txt", utf8(f->toStringImpl()));
}

} // namespace
