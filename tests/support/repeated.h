// A piece of text said over and over: big inputs built in the test itself.
#ifndef TESTS_SUPPORT_REPEATED_H
#define TESTS_SUPPORT_REPEATED_H

#include <cstddef>
#include <string>

namespace testsupport {

inline std::string Repeated(std::string const& piece, size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) out += piece;
    return out;
}

} // namespace testsupport

#endif
