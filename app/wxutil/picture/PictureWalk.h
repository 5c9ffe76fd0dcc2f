// What the readers of pictures from outside share: the bytes read in either
// order, and what the walk of one format's bytes found before anything is
// decoded.
#ifndef WXUTIL_PICTURE_PICTUREWALK_H
#define WXUTIL_PICTURE_PICTUREWALK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace wxutil {
namespace picture {

using Bytes = unsigned char const*;

inline uint32_t Be16(Bytes b) {
    return (uint32_t(b[0]) << 8) | b[1];
}

inline uint32_t Le16(Bytes b) {
    return (uint32_t(b[1]) << 8) | b[0];
}

inline uint32_t Be32(Bytes b) {
    return (Be16(b) << 16) | Be16(b + 2);
}

inline uint32_t Le32(Bytes b) {
    return (Le16(b + 2) << 16) | Le16(b);
}

inline void PutLe16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutLe32(std::string& out, uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// What a format's walk found of a picture's bytes.
struct SWalk {
    // Whether the header gave a size, and that size.
    bool sized = false;
    unsigned long long width = 0;
    unsigned long long height = 0;
    // Why the bytes are not decoded; empty when they are. A picture that
    // has a size above the limit is refused for that size first.
    std::string why;
    // Whether its decoder reads it whole whatever scale is asked for (a
    // JPEG whose coefficients it keeps: progressive, or of scans apart).
    bool readWhole = false;
};

} // namespace picture
} // namespace wxutil

#endif
