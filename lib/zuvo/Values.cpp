#include "zuvo/Values.h"

#include <cwchar>

#include "zuvo/Errors.h"
#include "zuvo/StringFormat.h"

namespace zuvo {

namespace {

[[noreturn]] void throwIntegerParseError() {
    throw CParseError(String("Error parsing integer."));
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

// ---------------------------------------------------------------- the other boxes

CFloat::CFloat(float value) : m_value(value) {}

void CFloat::setFloatValue(float value) {
    m_value = value;
}

float CFloat::getFloatValue() const {
    return m_value;
}

CDouble::CDouble(double value) : m_value(value) {}

void CDouble::setDoubleValue(double value) {
    m_value = value;
}

double CDouble::getDoubleValue() const {
    return m_value;
}

CBool::CBool(bool value) : m_value(value) {}

void CBool::setBoolValue(bool value) {
    m_value = value;
}

bool CBool::getBoolValue() const {
    return m_value;
}

} // namespace zuvo
