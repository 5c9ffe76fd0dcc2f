#include "zuvo/core/String.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "zuvo/core/StringCodec.h"
#include "zuvo/core/StringCodecInline.h"
#include "zuvo/core/StringObject.h"

namespace zuvo {

const IString__Pos IString::PosStart = {0, 0};
const IString__Pos IString::PosEnd = {-1, -1};
const IString__Pos IString::PosNone = {-1, -1};
const IString__Pos String::PosStart = {0, 0};
const IString__Pos String::PosEnd = {-1, -1};
const IString__Pos String::PosNone = {-1, -1};

namespace {

// The null instance of a class with a reference for the caller.
template <class C> IString const* nullRef() {
    IString const* p = C::getNullInstance().get();
    p->addRef();
    return p;
}

template <class C> String nullString() { return String(C::getNullInstance().get()); }

template <class C> IString const* newRef(C* object) { return object; }

} // namespace

// ================================================================ the handle

IString const* String::adoptOrNull(IString const* object) {
    return object ? object : nullRef<CUTF8String>();
}

IString const* String::referOrNull(IString const* object) {
    if (!object) return nullRef<CUTF8String>();
    object->addRef();
    return object;
}

void String::hold(IString const* object) {
    IString const* old = m_p;
    m_p = object;
    if (old) old->release();
}

String::String() : m_p(referOrNull(getEmptyString().get())) {}

String::String(char const* text)
    : m_p(text ? newRef(new CLatin1String(text, -1, CString::DataRefer)) : nullRef<CUTF8String>()) {}

String::String(char* text)
    : m_p(text ? newRef(new CLatin1String(text, -1, CString::DataCopy)) : nullRef<CLatin1String>()) {}

String::String(wchar_t const* text)
    : m_p(text ? newRef(new CWCharString(text, -1, -1, CString::DataRefer)) : nullRef<CWCharString>()) {}

String::String(wchar_t* text)
    : m_p(text ? newRef(new CWCharString(text, -1, -1, CString::DataCopy)) : nullRef<CWCharString>()) {}

String::String(unsigned int const* text)
    : m_p(text ? newRef(new CUTF32String(text, -1, CString::DataCopy)) : nullRef<CUTF32String>()) {}

String::String(CNil const&) : m_p(nullRef<CUTF8String>()) {}
String::String(IString const* object) : m_p(referOrNull(object)) {}
String::String(TConstOptArg<IString> const& object) : m_p(referOrNull(object.get())) {}
String::String(TPtrBase<IString> const& object) : m_p(referOrNull(object.get())) {}
String::String(P<IString const> const& object) : m_p(referOrNull(object.get())) {}
String::String(PC<IString> const& object) : m_p(referOrNull(object.get())) {}
String::String(PT<IString> const& object) : m_p(adoptOrNull(object.detach())) {}
String::String(PCT<IString> const& object) : m_p(adoptOrNull(object.detach())) {}
String::String(String const& other) : m_p(referOrNull(other.m_p)) {}

String::~String() {
    if (m_p) m_p->release();
}

String& String::operator=(String const& other) {
    hold(referOrNull(other.m_p));
    return *this;
}

String& String::operator=(IString const* object) {
    hold(referOrNull(object));
    return *this;
}

String& String::operator=(PT<IString> const& object) {
    hold(adoptOrNull(object.detach()));
    return *this;
}

String& String::operator=(PCT<IString> const& object) {
    hold(adoptOrNull(object.detach()));
    return *this;
}

String& String::operator=(TPtrBase<IString> const& object) {
    hold(referOrNull(object.get()));
    return *this;
}

String& String::operator=(P<IString const> const& object) {
    hold(referOrNull(object.get()));
    return *this;
}

String& String::operator=(PC<IString> const& object) {
    hold(referOrNull(object.get()));
    return *this;
}

String String::cloneReplace(String const& search, String const& replacement) const {
    return String(m_p->cloneReplace(*search, *replacement));
}

String String::cloneReplace(char const* search, char const* replacement) const {
    return String(m_p->cloneReplace(search, replacement));
}

// ================================================================ conversions

namespace {

template <class C> String convertN(String const& text, int id) {
    if (text->hasEncoding(id)) return text;
    if (text->isNull()) return nullString<C>();
    return String(newObj<C, IString>(*text));
}

template <class C> String convertZ(String const& text, int id) {
    if (text->hasEncoding(id)) return text->isZeroTerminated() ? text : String(text->toZ());
    if (text->isNull()) return nullString<C>();
    return String(newObj<C, IString>(*text));
}

} // namespace

String toWCharN(String const& text) { return convertN<CWCharString>(text, CUTF32CharEncoding::ID); }
String toWCharZ(String const& text) { return convertZ<CWCharString>(text, CUTF32CharEncoding::ID); }
String toUTF8N(String const& text) { return convertN<CUTF8String>(text, CUTF8CharEncoding::ID); }
String toUTF8Z(String const& text) { return convertZ<CUTF8String>(text, CUTF8CharEncoding::ID); }
String toUTF16N(String const& text) { return convertN<CUTF16String>(text, CUTF16CharEncoding::ID); }
String toUTF16Z(String const& text) { return convertZ<CUTF16String>(text, CUTF16CharEncoding::ID); }
String toUTF32N(String const& text) { return convertN<CUTF32String>(text, CUTF32CharEncoding::ID); }
String toUTF32Z(String const& text) { return convertZ<CUTF32String>(text, CUTF32CharEncoding::ID); }
String toLatin1N(String const& text) { return convertN<CLatin1String>(text, CLatin1CharEncoding::ID); }
String toLatin1Z(String const& text) { return convertZ<CLatin1String>(text, CLatin1CharEncoding::ID); }
String toCPN(String const& text) { return convertN<CCPString>(text, CCPCharEncoding::ID); }
String toCPZ(String const& text) { return convertZ<CCPString>(text, CCPCharEncoding::ID); }

// ================================================================ factories

String toStringObject(wchar_t const* text, int count) {
    if (!text) return nullString<CWCharString>();
    return String(newObj<CWCharString, wchar_t const*, int>(text, count == -1 ? -1 : 4 * count));
}

String toStringObject(char const* text, int count) { return toLatin1StringObject(text, count); }

String toLatin1StringObject(char const* text, int count) {
    if (!text) return nullString<CLatin1String>();
    return String(newObj<CLatin1String, char const*, int>(text, count));
}

String toUTF8StringObject(unsigned char const* text, int count) {
    if (!text) return nullString<CUTF8String>();
    return String(newObj<CUTF8String, unsigned char const*, int>(text, count));
}

String toUTF16StringObject(unsigned char const* text, int count) {
    if (!text) return nullString<CUTF16String>();
    return String(newObj<CUTF16String, unsigned char const*, int>(text, count));
}

String toUTF32StringObject(unsigned int const* text, int count) {
    if (!text) return nullString<CUTF32String>();
    return String(newObj<CUTF32String, unsigned int const*, int>(text, count));
}

String toCPStringObject(char const* text, int count) {
    if (!text) return nullString<CCPString>();
    return String(newObj<CCPString, unsigned char const*, int, int>(
        reinterpret_cast<unsigned char const*>(text), count, -1));
}

String toStringObjectFromUTF8(char const* text, int count) {
    String utf8 = toUTF8StringObject(reinterpret_cast<unsigned char const*>(text), count);
    String wide = toWCharZ(utf8);
    return toStringObject(reinterpret_cast<wchar_t const*>(wide->getData()), -1);
}

// The adopting factories answer a null buffer with the class's null string.

String wrapInStringObject(char* text) {
    if (!text) return nullString<CLatin1String>();
    return String(newObj<CLatin1String, char*, int, CString::DataHandling>(text, -1, CString::DataAdopt));
}

String wrapInStringObject(wchar_t* text) {
    if (!text) return nullString<CWCharString>();
    return String(newObj<CWCharString, wchar_t*, int, int, CString::DataHandling>(text, -1, -1,
                                                                                  CString::DataAdopt));
}

String wrapInStringObject(unsigned int* text, int count) { return wrapInUTF32StringObject(text, count); }

String wrapInUTF32StringObject(unsigned int* text, int count) {
    if (!text) return nullString<CUTF32String>();
    return String(newObj<CUTF32String, unsigned int*, int, CString::DataHandling>(text, count,
                                                                                 CString::DataAdopt));
}

String wrapInUTF16StringObject(unsigned char* text, int bytes) {
    if (!text) return nullString<CUTF16String>();
    return String(newObj<CUTF16String, unsigned char*, int, int, CString::DataHandling>(
        text, bytes, -1, CString::DataAdopt));
}

String wrapInUTF8StringObject(unsigned char* text, int bytes) {
    if (!text) return nullString<CUTF8String>();
    return String(newObj<CUTF8String, unsigned char*, int, int, CString::DataHandling>(
        text, bytes, -1, CString::DataAdopt));
}

// ================================================================ rewriting as UTF-8

// The output is not limited: the caller provides room. A character's output never
// overtakes its four input bytes, so dst may be the source itself.
int wcharToUTF8InPlace(unsigned char* dst, wchar_t const* src) {
    return utf32ToUTF8InPlace(dst, reinterpret_cast<unsigned char const*>(src), -1);
}

int utf32ToUTF8InPlace(unsigned char* dst, unsigned char const* src, int srcBytes) {
    bool terminate = srcBytes == -1;
    int units = 0;
    if (terminate) {
        while (codec::readUnit32(src, 4 * units) != 0) ++units;
    } else {
        units = srcBytes < 0 ? 0 : srcBytes / 4;
    }
    int offset = 0;
    for (int i = 0; i < units; ++i) offset = utf8EncodeChar(codec::readUnit32(src, 4 * i), dst, INT_MAX, offset);
    if (terminate) dst[offset++] = 0;
    return offset;
}

int utf16ToUTF8InPlace(unsigned char* dst, unsigned char const* src, int srcBytes) {
    int size = srcBytes;
    if (size == -1) {
        size = 0;
        for (;;) {
            uint16_t u;
            std::memcpy(&u, src + size, 2);
            size += 2;
            if (u == 0) break;
        }
    }
    int offset = 0;
    int pos = 0;
    unsigned int c = 0;
    while ((pos = utf16DecodeChar(c, src, size, pos)) != -1) offset = utf8EncodeChar(c, dst, INT_MAX, offset);
    return offset;
}

} // namespace zuvo
