// The library's strings and UTF-8 texts, one made from the other.
#ifndef TESTS_ZUVO_GUI_TEXTS_H
#define TESTS_ZUVO_GUI_TEXTS_H

#include <cstring>
#include <string>

#include "zuvo/core/String.h"

namespace texts {

inline std::string utf8(zuvo::String const& text) {
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

inline zuvo::String text(char const* s) {
    return zuvo::toStringObjectFromUTF8(s, static_cast<int>(std::strlen(s)));
}

} // namespace texts

#endif
