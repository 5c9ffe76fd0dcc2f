// Helpers of the string tests.
#ifndef ZUVO_TESTS_STRING_SUPPORT_H
#define ZUVO_TESTS_STRING_SUPPORT_H

#include <clocale>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "zuvo/core/String.h"
#include "zuvo/core/StringObject.h"

namespace stringtest {

typedef std::vector<uint8_t> Bytes;
typedef std::vector<unsigned int> Chars;

// A UTF-8 string object copied from the bytes.
inline zuvo::String u8(char const* text) {
    return zuvo::toUTF8StringObject(reinterpret_cast<unsigned char const*>(text), -1);
}

// The characters of a string, read with nextChar.
inline Chars charsOf(zuvo::IString const& text) {
    Chars result;
    zuvo::IString__Pos pos = zuvo::IString::PosStart;
    while (pos.charIndex < text.getLength()) result.push_back(text.nextChar(pos));
    return result;
}

// The encoded bytes of a string (terminator excluded).
inline Bytes bytesOf(zuvo::IString const& text) {
    return Bytes(text.getData(), text.getData() + text.getDataBytes());
}

// UTF-16 units as bytes in the host's order.
inline Bytes units16(std::initializer_list<uint16_t> units) {
    Bytes result(units.size() * 2);
    size_t i = 0;
    for (uint16_t u : units) std::memcpy(&result[2 * i++], &u, 2);
    return result;
}

// UTF-32 units as bytes in the host's order.
inline Bytes units32(std::initializer_list<uint32_t> units) {
    Bytes result(units.size() * 4);
    size_t i = 0;
    for (uint32_t u : units) std::memcpy(&result[4 * i++], &u, 4);
    return result;
}

// The same text (UTF-8 bytes) as a string of every class: Latin-1 when every
// character fits, UTF-8, UTF-16, UTF-32, wide characters and the code page (the
// tests run with a UTF-8 code page unless they set another).
inline std::vector<zuvo::String> inEveryClass(char const* utf8) {
    zuvo::String text = u8(utf8);
    std::vector<zuvo::String> result;
    bool latin1 = true;
    for (unsigned int c : charsOf(*text)) latin1 = latin1 && c <= 0xFF;
    if (latin1) result.push_back(zuvo::toLatin1N(text));
    result.push_back(text);
    result.push_back(zuvo::toUTF16Z(text));
    result.push_back(zuvo::toUTF32Z(text));
    result.push_back(zuvo::toWCharZ(text));
    result.push_back(zuvo::toCPZ(text));
    return result;
}

// The text of a string as UTF-8 bytes.
inline std::string utf8Of(zuvo::String const& text) {
    zuvo::String utf8 = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(utf8->getData()), static_cast<size_t>(utf8->getDataBytes()));
}

// A label for a string's class in test traces.
inline std::string encodingName(zuvo::IString const& text) {
    return text.getEncoding()->getName();
}

// The four searches: forwards or backwards, with or without regard to case.
enum Op { Find, FindNoCase, Reverse, ReverseNoCase };

// Sets LC_ALL for the scope of a test; reports whether the locale exists.
class CLocaleScope {
public:
    explicit CLocaleScope(char const* name) : m_saved(std::setlocale(LC_ALL, nullptr)) {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocaleScope() { std::setlocale(LC_ALL, m_saved.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok;
};

} // namespace stringtest

#endif
