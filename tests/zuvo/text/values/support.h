// Helpers of the tests of the text forms of values.
#ifndef ZUVO_TESTS_VALUES_SUPPORT_H
#define ZUVO_TESTS_VALUES_SUPPORT_H

#include <cstring>
#include <string>

#include "zuvo/core/String.h"

namespace valuetest {

inline zuvo::String u8(char const* text) {
    return zuvo::toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text)));
}

inline std::string utf8(zuvo::String const& text) {
    zuvo::String z = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

} // namespace valuetest

#endif
