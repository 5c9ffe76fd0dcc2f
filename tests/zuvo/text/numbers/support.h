// Helpers of the number tests.
#ifndef ZUVO_TESTS_NUMBERS_SUPPORT_H
#define ZUVO_TESTS_NUMBERS_SUPPORT_H

#include <string>

#include "zuvo/core/String.h"

namespace numbertest {

// Copies a String's UTF-8 bytes into a std::string, so that test results can be compared with
// plain literals.
inline std::string utf8(zuvo::String const& text) {
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

} // namespace numbertest

#endif
