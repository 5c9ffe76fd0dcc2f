#include "zuvo/text/Values.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "zuvo/core/Errors.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/values/StringLocalizer.h"

namespace zuvo {

namespace {

[[noreturn]] void throwIntegerParseError() {
    throw CParseError(String("Error parsing integer."));
}

// The parse errors of flags and doubles carry texts looked up when they occur.
[[noreturn]] void throwLocalizedParseError(char const* key, wchar_t const* defaultText) {
    throw CParseError(IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText)));
}

[[noreturn]] void throwBoolParseError() {
    throwLocalizedParseError("zuvo.CBool.parseError", L"Error parsing boolean value.");
}

[[noreturn]] void throwDoubleParseError() {
    throwLocalizedParseError("zuvo.CDouble.parseError", L"Error parsing floating point value.");
}

bool isDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// Steps over the digits at cursor; returns their number.
int skipDigits(char const*& cursor) {
    int n = 0;
    while (isDigitByte(*cursor)) {
        ++cursor;
        ++n;
    }
    return n;
}

// A locale string, or the fallback when the locale leaves it empty.
char const* localeOrDefault(char const* text, char const* fallback) {
    return (text && *text) ? text : fallback;
}

// The value of a digit character (0-9, A-Z, a-z), or -1.
int digitValue(unsigned int c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A') + 10;
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a') + 10;
    return -1;
}

// The digits from the character index `first` on, in the unsigned type U, so that
// the arithmetic wraps. Fails without digits; count (may be null) gets their number.
template <class U> U parseDigits(IString const& text, int first, int* count, int base) {
    int length = text.getLength() - first;
    if (length <= 0) throwIntegerParseError();
    U value = 0;
    int n = 0;
    IString__Pos pos = text.indexToPos(first);
    while (n < length) {
        int digit = digitValue(text.nextChar(pos));
        if (digit < 0 || digit >= base) break;
        value = value * static_cast<U>(base) + static_cast<U>(digit);
        ++n;
    }
    if (n == 0) throwIntegerParseError();
    if (count) *count = n;
    return value;
}

// One optional sign, then the digits; a minus negates in the unsigned type.
template <class U> U parseSigned(IString const& text, int* count, int base) {
    unsigned int first = text.getCharAtLax(0);
    int signChars = (first == '-' || first == '+') ? 1 : 0;
    U value = parseDigits<U>(text, signChars, count, base);
    if (first == '-') value = static_cast<U>(0) - value;
    if (count) *count += signChars;
    return value;
}

// The value of the whole text, or the parse error.
template <class U> U parseWhole(IString const& text, int base, bool withSign) {
    int count = 0;
    U value = withSign ? parseSigned<U>(text, &count, base) : parseDigits<U>(text, 0, &count, base);
    if (count != text.getLength()) throwIntegerParseError();
    return value;
}

} // namespace

// ---------------------------------------------------------------- CInt

CInt::CInt(int value) : m_value(value) {}

void CInt::setIntValue(int value) {
    m_value = value;
}

int CInt::getIntValue() const {
    return m_value;
}

String CInt::toString(int value) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%d", value);
    return toStringObject(buffer, -1);
}

int CInt::parse(String const& text, int base) {
    return static_cast<int>(parseWhole<unsigned int>(*text, base, true));
}

int CInt::parseUnsigned(String const& text, int base) {
    return static_cast<int>(parseWhole<unsigned int>(*text, base, false));
}

int CInt::parsePrefix(String const& text, int* count, int base) {
    return static_cast<int>(parseSigned<unsigned int>(*text, count, base));
}

int CInt::parsePrefixUnsigned(String const& text, int* count, int base) {
    return static_cast<int>(parseDigits<unsigned int>(*text, 0, count, base));
}

// ---------------------------------------------------------------- CInt64

CInt64::CInt64(long long value) : m_value(value) {}

void CInt64::setInt64Value(long long value) {
    m_value = value;
}

long long CInt64::getInt64Value() const {
    return m_value;
}

String CInt64::toString(long long value) {
    CStringFormat format(String("%d"));
    format.doInt(value, true);
    return format.toString();
}

long long CInt64::parse(String const& text, int base) {
    return static_cast<long long>(parseWhole<unsigned long long>(*text, base, true));
}

long long CInt64::parseUnsigned(String const& text, int base) {
    return static_cast<long long>(parseWhole<unsigned long long>(*text, base, false));
}

long long CInt64::parsePrefix(String const& text, int* count, int base) {
    return static_cast<long long>(parseSigned<unsigned long long>(*text, count, base));
}

long long CInt64::parsePrefixUnsigned(String const& text, int* count, int base) {
    return static_cast<long long>(parseDigits<unsigned long long>(*text, 0, count, base));
}

// ---------------------------------------------------------------- CFloat

CFloat::CFloat(float value) : m_value(value) {}

void CFloat::setFloatValue(float value) {
    m_value = value;
}

float CFloat::getFloatValue() const {
    return m_value;
}

// ---------------------------------------------------------------- CDouble

CDouble::CDouble(double value) : m_value(value) {}

void CDouble::setDoubleValue(double value) {
    m_value = value;
}

double CDouble::getDoubleValue() const {
    return m_value;
}

String CDouble::toString(double value) {
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%g", value);
    return toStringObject(buffer, -1);
}

bool CDouble::skip(char const*& cursor, char const* word) {
    if (!word || !*word) return false;
    char const* p = cursor;
    for (; *word; ++word, ++p) {
        if (*p != *word) return false;
    }
    cursor = p;
    return true;
}

double CDouble::parsePrefix(String const& text, int* count) {
    struct lconv const* conventions = std::localeconv();
    char const* decimalPoint = localeOrDefault(conventions->decimal_point, ".");
    char const* positiveSign = localeOrDefault(conventions->positive_sign, "+");
    char const* negativeSign = localeOrDefault(conventions->negative_sign, "-");

    unsigned int first = text->getCharAtLax(0);
    if (first == ' ' || first == '\t') throwDoubleParseError();

    // The text in the C library's multibyte encoding, with "." (and the signs)
    // in the locale's own form, so that the conversion reads either point.
    String prepared = toCPZ(text);
    bool changed = false;
    struct Replacement {
        char const* ascii;
        char const* local;
    } const replacements[] = {{".", decimalPoint}, {"-", negativeSign}, {"+", positiveSign}};
    for (Replacement const& r : replacements) {
        if (std::strcmp(r.local, r.ascii) == 0) continue;
        prepared = prepared.cloneReplace(String(r.ascii), toCPStringObject(r.local, -1));
        changed = true;
    }
    if (changed) prepared = toCPZ(prepared);
    char const* bytes = reinterpret_cast<char const*>(prepared->getData());
    if (!bytes) bytes = "";

    // The conversion knows only "e" as the exponent letter: a "d" or "D" that
    // follows the digits is given to it as one.
    std::string withE;
    char const* letter = bytes;
    if (!skip(letter, negativeSign)) skip(letter, positiveSign);
    int leadingDigits = skipDigits(letter);
    if (skip(letter, decimalPoint)) leadingDigits += skipDigits(letter);
    if (leadingDigits > 0 && (*letter == 'd' || *letter == 'D')) {
        withE.assign(bytes);
        withE[static_cast<size_t>(letter - bytes)] = 'e';
        bytes = withE.c_str();
    }

    double value = std::atof(bytes);
    if (!count && !(value == 0.0)) return value;

    // Measure the number: sign, digits, decimal point and digits, exponent.
    // Each sign and decimal point counts as one character of the text.
    char const* cursor = bytes;
    int n = 0;
    if (skip(cursor, negativeSign) || skip(cursor, positiveSign)) n = 1;
    int digits = skipDigits(cursor);
    if (skip(cursor, decimalPoint)) {
        ++n;
        digits += skipDigits(cursor);
    }
    if (digits == 0) throwDoubleParseError();
    n += digits;
    char c = *cursor;
    if (c == 'd' || c == 'D' || c == 'e' || c == 'E') {
        ++cursor;
        ++n;
        if (skip(cursor, negativeSign) || skip(cursor, positiveSign)) ++n;
        n += skipDigits(cursor);
    }
    if (count) *count = n;
    return value;
}

double CDouble::parse(String const& text) {
    int count = 0;
    double value = parsePrefix(text, &count);
    if (count != text->getLength()) throwDoubleParseError();
    return value;
}

// ---------------------------------------------------------------- CBool

CBool::CBool(bool value) : m_value(value) {}

void CBool::setBoolValue(bool value) {
    m_value = value;
}

bool CBool::getBoolValue() const {
    return m_value;
}

String CBool::toString(bool value) {
    return value ? String("true") : String("false");
}

bool CBool::parsePrefix(String const& text, int* count) {
    if (text->startsWithNoCase(L"true", 0)) {
        if (count) *count = 4;
        return true;
    }
    if (text->startsWithNoCase(L"false", 0)) {
        if (count) *count = 5;
        return false;
    }
    throwBoolParseError();
}

bool CBool::parse(String const& text) {
    if (text->equalsNoCase(L"true", 0, -1)) return true;
    if (text->equalsNoCase(L"false", 0, -1)) return false;
    throwBoolParseError();
}

} // namespace zuvo
