// Immutable string objects and the String value handle.
#ifndef ZUVO_STRING_H
#define ZUVO_STRING_H

#include <type_traits>

#include "zuvo/Object.h"

namespace zuvo {

class ICharEncoding;
class String;

// A position in one string object.
struct ZUVO_API IString__Pos {
    int charIndex;
    int byteOffset;

    bool operator==(IString__Pos const& o) const {
        return charIndex == o.charIndex && byteOffset == o.byteOffset;
    }
    bool operator!=(IString__Pos const& o) const { return !(*this == o); }
};

// Interface of all string objects. Objects never change after construction.
class ZUVO_API IString : public virtual IComparable {
public:
    typedef IString__Pos Pos;
    static const IString__Pos PosStart;
    static const IString__Pos PosEnd;
    static const IString__Pos PosNone;

    // Positions and characters.
    virtual IString__Pos indexToPos(int index) const = 0;
    virtual IString__Pos posAdd(IString__Pos pos, int count) const = 0;
    virtual bool canFindPrevChar() const = 0;
    virtual unsigned int nextChar(IString__Pos& pos) const = 0;
    virtual unsigned int prevChar(IString__Pos& pos) const = 0;
    virtual unsigned int getCharAt(IString__Pos pos) const = 0;
    virtual unsigned int getCharAt(int index) const = 0;
    virtual unsigned int getCharAtLax(IString__Pos pos) const = 0;
    virtual unsigned int getCharAtLax(int index) const = 0;

    // Hashing and equality.
    virtual int calcHashValue() const = 0;
    virtual bool equals(IString const& other, int start, int count) const = 0;
    virtual bool equals(char const* other, int start, int count) const = 0;
    virtual bool equals(wchar_t const* other, int start, int count) const = 0;

    // Building.
    virtual PCT<IString> cloneAppend(IString const& text) const = 0;
    virtual PCT<IString> cloneAppend(char const* text) const = 0;
    virtual PCT<IString> cloneAppend(wchar_t const* text) const = 0;
    virtual PCT<IString> clonePrepend(IString const& text) const = 0;
    virtual PCT<IString> clonePrepend(char const* text) const = 0;
    virtual PCT<IString> clonePrepend(wchar_t const* text) const = 0;
    virtual PCT<IString> cloneReplace(IString const& search, IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplace(char const* search, char const* replacement) const = 0;
    virtual PCT<IString> cloneReplace(wchar_t const* search, wchar_t const* replacement) const = 0;

    // The object core.
    virtual bool isNull() const = 0;
    virtual int getEncodingID() const = 0;
    virtual bool hasEncoding(int id) const = 0;
    virtual PC<ICharEncoding> getEncoding() const = 0;
    virtual int getLength() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isZeroTerminated() const = 0;
    virtual PCT<IString> toZ() const = 0;
    virtual unsigned char const* getData() const = 0;
    virtual int getDataBytes() const = 0;
};

// Value handle on a string object; never holds null (a null string is an object).
class ZUVO_API String {
public:
    static const IString__Pos PosStart;
    static const IString__Pos PosEnd;
    static const IString__Pos PosNone;

    String();
    String(char const* text);       // Latin-1 literal, referred to
    String(char* text);             // Latin-1, copied
    String(wchar_t const* text);    // UTF-32 literal, referred to
    String(wchar_t* text);          // UTF-32, copied
    String(unsigned int const* text); // UTF-32 units, copied
    String(CNil const&);
    String(IString const* object);
    String(TConstOptArg<IString> const& object);
    String(TPtrBase<IString> const& object);
    String(P<IString const> const& object);
    String(PC<IString> const& object);
    String(PT<IString> const& object);
    String(PCT<IString> const& object);
    String(String const& other);
    // Smart pointers to string classes: take over a temporary's reference, share
    // the object of a strong pointer.
    template <class U, typename std::enable_if<std::is_base_of<IString, U>::value, int>::type = 0>
    String(PT<U> const& object) : m_p(adoptOrNull(object.detach())) {}
    template <class U, typename std::enable_if<std::is_base_of<IString, U>::value, int>::type = 0>
    String(PCT<U> const& object) : m_p(adoptOrNull(object.detach())) {}
    template <class U, typename std::enable_if<std::is_base_of<IString, U>::value, int>::type = 0>
    String(TPtrBase<U> const& object) : m_p(referOrNull(object.get())) {}
    ~String();

    String& operator=(String const& other);
    String& operator=(IString const* object);
    String& operator=(PT<IString> const& object);
    String& operator=(PCT<IString> const& object);
    String& operator=(TPtrBase<IString> const& object);
    String& operator=(P<IString const> const& object);
    String& operator=(PC<IString> const& object);
    template <class U, typename std::enable_if<std::is_base_of<IString, U>::value, int>::type = 0>
    String& operator=(PT<U> const& object) {
        hold(adoptOrNull(object.detach()));
        return *this;
    }
    template <class U, typename std::enable_if<std::is_base_of<IString, U>::value, int>::type = 0>
    String& operator=(PCT<U> const& object) {
        hold(adoptOrNull(object.detach()));
        return *this;
    }
    template <class U, typename std::enable_if<std::is_base_of<IString, U>::value, int>::type = 0>
    String& operator=(TPtrBase<U> const& object) {
        hold(referOrNull(object.get()));
        return *this;
    }

    IString const* operator->() const { return m_p; }
    IString const& operator*() const { return *m_p; }
    IString const* get() const { return m_p; }
    operator IString const&() const { return *m_p; }

    String cloneReplace(String const& search, String const& replacement) const;
    String cloneReplace(char const* search, char const* replacement) const;

    // The shared empty string object of the library.
    static P<IString>& getEmptyString();

private:
    // The object with a reference for the handle: a taken-over one, or a new one;
    // null becomes the UTF-8 null string.
    static IString const* adoptOrNull(IString const* object);
    static IString const* referOrNull(IString const* object);
    // Holds the object, whose reference the caller hands over, and releases the old one.
    void hold(IString const* object);

    IString const* m_p;
};

// Conversions: the N form guarantees the encoding, the Z form also a terminator.
ZUVO_API String toWCharN(String const& text);
ZUVO_API String toWCharZ(String const& text);
ZUVO_API String toUTF8N(String const& text);
ZUVO_API String toUTF8Z(String const& text);
ZUVO_API String toUTF16N(String const& text);
ZUVO_API String toUTF16Z(String const& text);
ZUVO_API String toUTF32N(String const& text);
ZUVO_API String toUTF32Z(String const& text);
ZUVO_API String toLatin1N(String const& text);
ZUVO_API String toLatin1Z(String const& text);
ZUVO_API String toCPN(String const& text);
ZUVO_API String toCPZ(String const& text);

// Factories that copy raw text; a null pointer gives a null string.
ZUVO_API String toStringObject(wchar_t const* text, int count);
ZUVO_API String toStringObject(char const* text, int count);
ZUVO_API String toLatin1StringObject(char const* text, int count);
ZUVO_API String toUTF8StringObject(unsigned char const* text, int count);
ZUVO_API String toUTF16StringObject(unsigned char const* text, int count);
ZUVO_API String toUTF32StringObject(unsigned int const* text, int count);
ZUVO_API String toCPStringObject(char const* text, int count);
ZUVO_API String toStringObjectFromUTF8(char const* text, int count);

// Factories that adopt a buffer made with new[].
ZUVO_API String wrapInStringObject(char* text);
ZUVO_API String wrapInStringObject(wchar_t* text);
ZUVO_API String wrapInStringObject(unsigned int* text, int count);
ZUVO_API String wrapInUTF32StringObject(unsigned int* text, int count);
ZUVO_API String wrapInUTF16StringObject(unsigned char* text, int bytes);
ZUVO_API String wrapInUTF8StringObject(unsigned char* text, int bytes);

// Rewrite text as UTF-8 into dst; return the number of bytes written.
ZUVO_API int wcharToUTF8InPlace(unsigned char* dst, wchar_t const* src);
ZUVO_API int utf32ToUTF8InPlace(unsigned char* dst, unsigned char const* src, int srcBytes);
ZUVO_API int utf16ToUTF8InPlace(unsigned char* dst, unsigned char const* src, int srcBytes);

} // namespace zuvo

#endif
