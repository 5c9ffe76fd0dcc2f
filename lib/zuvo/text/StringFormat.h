// Printf-style building of a text: the pattern's literal text is copied and each
// conversion field is filled by one pushed parameter, in the order of the fields.
#ifndef ZUVO_STRINGFORMAT_H
#define ZUVO_STRINGFORMAT_H

#include "zuvo/core/String.h"

namespace zuvo {

// Used on the stack by one thread:
//     CStringFormat f("%s%08X%s");
//     f.doString(prefix); f.doInt(id, false); f.doString(suffix);
//     String name = f.toString();
// Invalid patterns and parameters of the wrong kind throw CInvalidArgError, and so
// do widths and precisions above 4096, in the pattern or pushed for "*"; taking
// the result before every field has its parameter throws CInvalidObjectStateError.
// The result keeps every character of the pattern and of the string parameters.
class ZUVO_API CStringFormat : public CObject {
public:
    explicit CStringFormat(String const& format);
    ~CStringFormat() override;

    CStringFormat(CStringFormat const&) = delete;
    CStringFormat& operator=(CStringFormat const&) = delete;

    // An integer; isSigned tells how the 64 bits are read.
    void doInt(long long value, bool isSigned);
    void doDouble(double value);
    // A character (code point).
    void doChar(unsigned int character);
    void doString(String text);

    String toStringImpl() const override;

protected:
    // Copies the literal text up to the next field and parses that field.
    void goToNextFormatField();
    // Completes conversionSpec for a floating-point (2) or character (3) field and sizes the
    // scratch buffer for it.
    void prepare(int type, char conversionChar);
    void ensureTempBufferAllocated(int bytes);

    String format;
    IString__Pos position;
    String result;
    int fieldType;              // 0 none, 1 integer, 2 floating point, 3 character, 4 string
    char conversion;
    bool widthFromArgument;
    bool precisionFromArgument;
    int width;                  // -1: none
    int precision;              // -1: none
    bool zeroPad;
    bool leftAlign;
    bool alternateForm;
    bool showPlus;
    bool spaceForSign;
    char conversionSpec[47];
    int specLength;
    char* tempBuffer;
    int tempBufferSize;

private:
    void resetField();
    unsigned int readFieldChar();
    int readNumber(unsigned int& c);
    // Takes a pushed width or precision.
    void takeFieldArgument(long long value);
    // Appends the text of a snprintf call in the scratch buffer and moves on.
    void finishPrintfField(int length);
};

} // namespace zuvo

#endif
