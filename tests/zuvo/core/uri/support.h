// Helpers of the URI tests.
#ifndef ZUVO_TESTS_URI_SUPPORT_H
#define ZUVO_TESTS_URI_SUPPORT_H

#include <cstring>
#include <string>

#include "zuvo/core/String.h"

namespace uritest {

// A string from UTF-8 text; a null pointer gives the null String.
inline zuvo::String u8(char const* text) {
    if (!text) return zuvo::String(zuvo::nil);
    return zuvo::toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text)));
}

// The text as UTF-8, or "<null>" for the null String.
inline std::string utf8(zuvo::String const& text) {
    if (text->isNull()) return "<null>";
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

// The expected form of a part: "<null>" for an absent one.
inline std::string part(char const* text) {
    return text ? std::string(text) : std::string("<null>");
}

} // namespace uritest

#endif
