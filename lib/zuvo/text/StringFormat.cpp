#include "zuvo/text/StringFormat.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "zuvo/core/CharEncoding.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/StringObject.h"

namespace zuvo {

namespace {

char const* const kTooManyFlags = "CStringFormat: too many field flags specified.";
char const* const kInvalidFormat = "CStringFormat: invalid format string.";
char const* const kWidthExpected = "CStringFormat: expected integer value (field width).";
char const* const kPrecisionExpected = "CStringFormat: expected integer value (field precision).";
char const* const kMismatch = "CStringFormat: argument does not match the field's format specification.";
char const* const kIncomplete = "CStringFormat: not all parameters have been pushed in yet.";

// The largest text one field may make: string data counts its bytes in an int.
long long const kMaxFieldBytes = INT_MAX - 64;
// The largest width or precision a field may give, in the pattern or as a
// parameter: they size what the field allocates.
int const kMaxFieldSize = 4096;

[[noreturn]] void fail(char const* message) {
    throw CInvalidArgError(String(message), String(nil), nullptr, nullptr);
}

bool isDigit(unsigned int c) {
    return c >= '0' && c <= '9';
}

// Part of a text, referring to its bytes; the text must outlive it.
PT<CString> section(IString const& text, IString__Pos const& from, IString__Pos const& to) {
    PC<ICharEncoding> encoding = text.getEncoding();
    unsigned char const* start = text.getData() + from.byteOffset;
    return newObj<CString>(start, to.byteOffset - from.byteOffset, to.charIndex - from.charIndex, false,
                           encoding.get(), CString::DataRefer);
}

// Whether the text holds a character beyond Latin-1.
bool needsUnicode(IString const& text) {
    if (text.getEncodingID() == CLatin1CharEncoding::ID) return false;
    int const length = text.getLength();
    IString__Pos pos = IString::PosStart;
    while (pos.charIndex < length) {
        if (text.nextChar(pos) > 0xFF) return true;
    }
    return false;
}

// The base followed by the text. A Latin-1 base becomes UTF-8 first when the text
// holds a character that Latin-1 cannot, so that nothing turns into "?".
String appended(String const& base, IString const& text) {
    if (text.getLength() == 0) return base;
    if (base->getEncodingID() == CLatin1CharEncoding::ID && needsUnicode(text))
        return toUTF8N(base)->cloneAppend(text);
    return base->cloneAppend(text);
}

// The base followed by the output of snprintf. That is ASCII unless the locale's
// decimal point is not; then it is in the locale's multibyte code page.
String appendedPrintf(String const& base, char const* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) > 0x7F) return appended(base, *toCPStringObject(text, length));
    }
    PT<CLatin1String> ascii = newObj<CLatin1String>(text, length, CString::DataRefer);
    return appended(base, *ascii);
}

} // namespace

CStringFormat::CStringFormat(String const& pattern)
    : format(pattern),
      position(IString::PosStart),
      result(newObj<CLatin1String>("", 0, CString::DataRefer)),
      fieldType(0),
      conversion(0),
      widthFromArgument(false),
      precisionFromArgument(false),
      width(-1),
      precision(-1),
      zeroPad(false),
      leftAlign(false),
      alternateForm(false),
      showPlus(false),
      spaceForSign(false),
      specLength(0),
      tempBuffer(nullptr),
      tempBufferSize(0) {
    resetField();
    goToNextFormatField();
}

CStringFormat::~CStringFormat() {
    delete[] tempBuffer;
}

void CStringFormat::resetField() {
    fieldType = 0;
    conversion = 0;
    widthFromArgument = false;
    precisionFromArgument = false;
    width = -1;
    precision = -1;
    zeroPad = false;
    leftAlign = false;
    alternateForm = false;
    showPlus = false;
    spaceForSign = false;
    std::memset(conversionSpec, 0, sizeof conversionSpec);
    conversionSpec[0] = '%';
    specLength = 1;
}

void CStringFormat::ensureTempBufferAllocated(int bytes) {
    if (bytes <= tempBufferSize) return;
    delete[] tempBuffer;
    tempBuffer = nullptr;
    tempBufferSize = 0;
    tempBuffer = new char[bytes];
    tempBufferSize = bytes;
}

unsigned int CStringFormat::readFieldChar() {
    // A field cut off by the end of the pattern is invalid.
    if (position.charIndex >= format->getLength()) fail(kInvalidFormat);
    return format->nextChar(position);
}

int CStringFormat::readNumber(unsigned int& c) {
    int number = 0;
    while (isDigit(c)) {
        number = number * 10 + static_cast<int>(c - '0');
        if (number > kMaxFieldSize) fail(kInvalidFormat);
        c = readFieldChar();
    }
    return number;
}

void CStringFormat::goToNextFormatField() {
    if (position.charIndex == -1) return;
    resetField();

    int const length = format->getLength();
    IString__Pos copyFrom = position;
    for (;;) {
        IString__Pos percent = IString::PosNone;
        IString__Pos scan = position;
        while (scan.charIndex < length) {
            IString__Pos at = scan;
            if (format->nextChar(scan) == '%') {
                percent = at;
                break;
            }
        }
        if (percent.charIndex == -1) {
            IString__Pos end{length, format->getDataBytes()};
            if (copyFrom.charIndex < length) result = appended(result, *section(*format, copyFrom, end));
            position = IString::PosEnd;
            return;
        }
        if (scan.charIndex < length && format->getCharAt(scan) == '%') {
            // "%%": the text up to and with the first of the pair.
            result = appended(result, *section(*format, copyFrom, scan));
            format->nextChar(scan);
            position = scan;
            copyFrom = scan;
            continue;
        }
        if (percent.charIndex > copyFrom.charIndex) result = appended(result, *section(*format, copyFrom, percent));
        position = scan;
        break;
    }

    try {
        unsigned int c = readFieldChar();
        while (c == '-' || c == '+' || c == '0' || c == ' ' || c == '#') {
            if (specLength > 5) fail(kTooManyFlags);
            switch (c) {
            case '-': leftAlign = true; break;
            case '+': showPlus = true; break;
            case '0': zeroPad = true; break;
            case ' ': spaceForSign = true; break;
            default: alternateForm = true; break;
            }
            conversionSpec[specLength++] = static_cast<char>(c);
            conversionSpec[specLength] = 0;
            c = readFieldChar();
        }

        if (c == '*') {
            widthFromArgument = true;
            c = readFieldChar();
        } else if (isDigit(c)) {
            width = readNumber(c);
        }

        if (c == '.') {
            c = readFieldChar();
            if (c == '*') {
                precisionFromArgument = true;
                c = readFieldChar();
            } else {
                precision = readNumber(c);
            }
        }

        // Length modifiers are read over: every integer is pushed as 64 bits.
        switch (c) {
        case 'l':
        case 'h': {
            unsigned int first = c;
            c = readFieldChar();
            if (c == first) c = readFieldChar();
            break;
        }
        case 'L':
        case 'z':
        case 'j':
        case 't':
            c = readFieldChar();
            break;
        case 'I':
            if (readFieldChar() != '6' || readFieldChar() != '4') fail(kInvalidFormat);
            c = readFieldChar();
            break;
        default:
            break;
        }

        switch (c) {
        case 'd': case 'i': case 'o': case 'x': case 'X': case 'u':
            fieldType = 1;
            break;
        case 'e': case 'E': case 'f': case 'g': case 'G':
            fieldType = 2;
            break;
        case 'c': case 'C':
            fieldType = 3;
            break;
        case 's': case 'S':
            fieldType = 4;
            break;
        default:
            fail(kInvalidFormat);
        }
        conversion = static_cast<char>(c);
    } catch (...) {
        // The object stays usable: complete, with the text before the bad field.
        resetField();
        position = IString::PosEnd;
        throw;
    }
}

void CStringFormat::prepare(int type, char conversionChar) {
    long long size;
    if (type == 2) {
        long long base = (conversionChar == 'f' || conversionChar == 'g' || conversionChar == 'G') ? 308 : 1;
        size = std::max(base, static_cast<long long>(width)) + (precision != -1 ? precision + 1LL : 21) +
               (conversionChar != 'f' ? 21 : 0) + 21;
    } else {
        size = width >= 2 ? width + 21LL : 22;
    }
    if (size > kMaxFieldBytes) fail(kInvalidFormat);
    ensureTempBufferAllocated(static_cast<int>(size));

    int room = static_cast<int>(sizeof conversionSpec) - specLength;
    int added = 0;
    if (width != -1) added += std::snprintf(conversionSpec + specLength + added, static_cast<size_t>(room - added), "%d", width);
    if (precision != -1)
        added += std::snprintf(conversionSpec + specLength + added, static_cast<size_t>(room - added), ".%d", precision);
    added += std::snprintf(conversionSpec + specLength + added, static_cast<size_t>(room - added), "%c", conversionChar);
    specLength += added;
}

void CStringFormat::takeFieldArgument(long long value) {
    if (value > kMaxFieldSize) fail(kInvalidFormat);
    int number = value < 0 ? 0 : static_cast<int>(value);
    if (widthFromArgument) {
        width = number;
        widthFromArgument = false;
    } else {
        precision = number;
        precisionFromArgument = false;
    }
}

void CStringFormat::doInt(long long value, bool isSigned) {
    if (widthFromArgument || precisionFromArgument) {
        takeFieldArgument(value);
        return;
    }
    if (fieldType == 2) {
        doDouble(isSigned ? static_cast<double>(value) : static_cast<double>(static_cast<unsigned long long>(value)));
        return;
    }
    if (fieldType == 3) {
        doChar(static_cast<unsigned int>(static_cast<unsigned long long>(value) & 0xFFFFFFFFu));
        return;
    }
    if (fieldType != 1) fail(kMismatch);

    unsigned int base = 10;
    bool asSigned = isSigned;
    if (conversion == 'x' || conversion == 'X') {
        base = 16;
        asSigned = false;
    } else if (conversion == 'o') {
        base = 8;
        asSigned = false;
    }

    unsigned long long magnitude = static_cast<unsigned long long>(value);
    bool negative = asSigned && value < 0;
    if (negative) magnitude = 0ULL - magnitude;

    char const* digitChars = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    char reversed[64];
    int digitCount = 0;
    for (unsigned long long m = magnitude; m != 0; m /= base) reversed[digitCount++] = digitChars[m % base];

    long long shown = precision == -1 ? std::max(digitCount, 1) : std::max(digitCount, precision);
    char sign = 0;
    if (asSigned) {
        if (negative)
            sign = '-';
        else if (showPlus)
            sign = '+';
        else if (spaceForSign)
            sign = ' ';
    }
    char const* prefix = "";
    if (alternateForm) {
        if (base == 16)
            prefix = conversion == 'x' ? "0x" : "0X";
        else if (base == 8)
            prefix = "0";
    }
    long long const prefixLength = static_cast<long long>(std::strlen(prefix));
    long long const content = (sign ? 1 : 0) + prefixLength + shown;
    long long const total = std::max(content, static_cast<long long>(width));
    if (total > kMaxFieldBytes) fail(kInvalidFormat);
    ensureTempBufferAllocated(static_cast<int>(total) + 1);

    size_t const pad = static_cast<size_t>(total - content);
    char* out = tempBuffer;
    if (!leftAlign && !zeroPad) out = static_cast<char*>(std::memset(out, ' ', pad)) + pad;
    if (sign) *out++ = sign;
    std::memcpy(out, prefix, static_cast<size_t>(prefixLength));
    out += prefixLength;
    if (!leftAlign && zeroPad) out = static_cast<char*>(std::memset(out, '0', pad)) + pad;
    size_t const leadingZeros = static_cast<size_t>(shown - digitCount);
    out = static_cast<char*>(std::memset(out, '0', leadingZeros)) + leadingZeros;
    while (digitCount > 0) *out++ = reversed[--digitCount];
    if (leftAlign) out = static_cast<char*>(std::memset(out, ' ', pad)) + pad;
    *out = 0;

    result = appendedPrintf(result, tempBuffer, static_cast<int>(total));
    goToNextFormatField();
}

void CStringFormat::doDouble(double value) {
    if (widthFromArgument) fail(kWidthExpected);
    if (precisionFromArgument) fail(kPrecisionExpected);
    if (fieldType != 2) fail(kMismatch);

    int const flagsLength = specLength;
    try {
        prepare(2, conversion);
        int n = std::snprintf(tempBuffer, static_cast<size_t>(tempBufferSize), conversionSpec, value);
        if (n >= tempBufferSize && n <= kMaxFieldBytes) {
            ensureTempBufferAllocated(n + 1);
            n = std::snprintf(tempBuffer, static_cast<size_t>(tempBufferSize), conversionSpec, value);
        }
        if (n < 0 || n >= tempBufferSize) fail(kInvalidFormat);
        result = appendedPrintf(result, tempBuffer, n);
    } catch (...) {
        // The field keeps waiting as it was.
        specLength = flagsLength;
        conversionSpec[specLength] = 0;
        throw;
    }
    goToNextFormatField();
}

void CStringFormat::doChar(unsigned int character) {
    if (fieldType == 1 || widthFromArgument || precisionFromArgument) {
        doInt(static_cast<long long>(character), true);
        return;
    }
    if (fieldType != 3) fail(kMismatch);

    if (character > 0x7F) {
        // Beyond ASCII the character is a one-character text with the field's layout.
        fieldType = 4;
        try {
            doString(String(newObj<CUTF32String>(&character, 1, CString::DataCopy)));
        } catch (...) {
            fieldType = 3;
            throw;
        }
        return;
    }

    int const flagsLength = specLength;
    try {
        prepare(3, 'c');
        int n = std::snprintf(tempBuffer, static_cast<size_t>(tempBufferSize), conversionSpec, static_cast<int>(character));
        if (n < 0 || n >= tempBufferSize) fail(kInvalidFormat);
        result = appendedPrintf(result, tempBuffer, n);
    } catch (...) {
        specLength = flagsLength;
        conversionSpec[specLength] = 0;
        throw;
    }
    goToNextFormatField();
}

void CStringFormat::doString(String text) {
    if (widthFromArgument) fail(kWidthExpected);
    if (precisionFromArgument) fail(kPrecisionExpected);
    if (fieldType != 4) fail(kMismatch);

    int const length = text->getLength();
    if (precision != -1 && precision < length) {
        // Cut to the precision, without fill.
        result = appended(result, *section(*text, IString::PosStart, text->indexToPos(precision)));
    } else if (width > length) {
        long long const fillCount = static_cast<long long>(width) - length;
        if (fillCount > kMaxFieldBytes) fail(kInvalidFormat);
        std::unique_ptr<char[]> fillText(new char[static_cast<size_t>(fillCount)]);
        std::memset(fillText.get(), zeroPad ? '0' : ' ', static_cast<size_t>(fillCount));
        PT<CLatin1String> fill =
            newObj<CLatin1String>(fillText.get(), static_cast<int>(fillCount), CString::DataRefer);
        if (leftAlign)
            result = appended(appended(result, *text), *fill);
        else
            result = appended(appended(result, *fill), *text);
    } else {
        result = appended(result, *text);
    }
    goToNextFormatField();
}

String CStringFormat::toStringImpl() const {
    if (fieldType != 0 || widthFromArgument || precisionFromArgument)
        throw CInvalidObjectStateError(String(kIncomplete), nullptr, nullptr);
    return result;
}

} // namespace zuvo
