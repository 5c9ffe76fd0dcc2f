// Boxed values: a flag or a number carried as a framework object, with the text
// forms of integers, doubles and flags.
#ifndef ZUVO_VALUES_H
#define ZUVO_VALUES_H

#include "zuvo/core/String.h"

namespace zuvo {

// ---------------------------------------------------------------- interfaces

class ZUVO_API IInt : public virtual IBase {
public:
    virtual void setIntValue(int value) = 0;
    virtual int getIntValue() const = 0;
};

class ZUVO_API IInt64 : public virtual IBase {
public:
    virtual void setInt64Value(long long value) = 0;
    virtual long long getInt64Value() const = 0;
};

class ZUVO_API IFloat : public virtual IBase {
public:
    virtual void setFloatValue(float value) = 0;
    virtual float getFloatValue() const = 0;
};

class ZUVO_API IDouble : public virtual IBase {
public:
    virtual void setDoubleValue(double value) = 0;
    virtual double getDoubleValue() const = 0;
};

class ZUVO_API IBool : public virtual IBase {
public:
    virtual void setBoolValue(bool value) = 0;
    virtual bool getBoolValue() const = 0;
};

// ---------------------------------------------------------------- boxes

// A 32-bit integer. The static operations convert integers to and from text:
// a number is a run of digits 0-9, a-z, A-Z below the base, in the signed forms
// after one optional "-" or "+"; nothing else is skipped. Values wrap modulo 2^32,
// and the unsigned forms give the bit pattern of the unsigned value. Every
// failure throws CParseError "Error parsing integer." and leaves the count alone.
class ZUVO_API CInt : public CObject, public virtual IInt {
public:
    explicit CInt(int value);
    CInt(CInt const&) = delete;
    CInt& operator=(CInt const&) = delete;

    void setIntValue(int value) override;
    int getIntValue() const override;

    using CObject::toString;
    static String toString(int value);
    // The whole text must be the number.
    static int parse(String const& text, int base);
    static int parseUnsigned(String const& text, int base);
    // The number at the start of the text; count (may be null) receives the
    // characters it takes, the sign included.
    static int parsePrefix(String const& text, int* count, int base);
    static int parsePrefixUnsigned(String const& text, int* count, int base);

private:
    int m_value;
};

// A 64-bit integer; its text conversions are those of CInt, modulo 2^64.
class ZUVO_API CInt64 : public CObject, public virtual IInt64 {
public:
    explicit CInt64(long long value);
    CInt64(CInt64 const&) = delete;
    CInt64& operator=(CInt64 const&) = delete;

    void setInt64Value(long long value) override;
    long long getInt64Value() const override;

    using CObject::toString;
    static String toString(long long value);
    static long long parse(String const& text, int base);
    static long long parseUnsigned(String const& text, int base);
    static long long parsePrefix(String const& text, int* count, int base);
    static long long parsePrefixUnsigned(String const& text, int* count, int base);

private:
    long long m_value;
};

class ZUVO_API CFloat : public CObject, public virtual IFloat {
public:
    explicit CFloat(float value);
    CFloat(CFloat const&) = delete;
    CFloat& operator=(CFloat const&) = delete;

    void setFloatValue(float value) override;
    float getFloatValue() const override;

private:
    float m_value;
};

// A double. Its text forms follow the C library's current locale: the decimal
// point of LC_NUMERIC, the sign strings of localeconv().
class ZUVO_API CDouble : public CObject, public virtual IDouble {
public:
    explicit CDouble(double value);
    CDouble(CDouble const&) = delete;
    CDouble& operator=(CDouble const&) = delete;

    void setDoubleValue(double value) override;
    double getDoubleValue() const override;

    using CObject::toString;
    // "%g": six significant digits, the locale's decimal point.
    static String toString(double value);
    // The whole text must be the number: an optional sign, digits with an
    // optional decimal point ("." or the locale's), an optional exponent
    // ("e", "E", "d" or "D", sign and digits optional; "1d5" is 100000). No
    // blanks anywhere.
    static double parse(String const& text);
    // The number at the start of the text; count (may be null) receives the
    // characters it takes. The value is the C library's conversion of the whole
    // text (atof), so without a count a non-zero result is taken as it is.
    // Throws CParseError for a leading blank or tab and for a number without
    // digits; the count is then left alone.
    static double parsePrefix(String const& text, int* count);
    // Moves cursor past word when the zero-terminated bytes at cursor begin with
    // it; false (cursor unchanged) otherwise and for an empty word.
    static bool skip(char const*& cursor, char const* word);

private:
    double m_value;
};

// A flag. Its text forms are "true" and "false", read without regard to case.
class ZUVO_API CBool : public CObject, public virtual IBool {
public:
    explicit CBool(bool value);
    CBool(CBool const&) = delete;
    CBool& operator=(CBool const&) = delete;

    void setBoolValue(bool value) override;
    bool getBoolValue() const override;

    using CObject::toString;
    static String toString(bool value);
    // The whole text must be the word; nothing is trimmed.
    static bool parse(String const& text);
    // The word at the start of the text; count (may be null) receives 4 or 5.
    // What follows the word is not looked at. Both throw CParseError and leave
    // the count alone when there is no word.
    static bool parsePrefix(String const& text, int* count);

private:
    bool m_value;
};

} // namespace zuvo

#endif
