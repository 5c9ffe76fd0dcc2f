// The frame of the chunks of PNG, JNG and MNG files, as the loaders' checks
// read it. Not part of the library's interface.
#ifndef ZUVO_GUI_FORMAT_MNG_CHUNKLAYOUT_H
#define ZUVO_GUI_FORMAT_MNG_CHUNKLAYOUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// The file's signature, before its first chunk.
constexpr size_t SignatureBytes = 8;
// Length, type and CRC around the data of a chunk.
constexpr size_t FrameBytes = 12;
constexpr uint32_t MaxChunkLength = 0x7fffffffu;

// The big-endian number of 32 bits there (a chunk's length, its CRC).
inline uint32_t be32(unsigned char const* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The chunk is of that type (four letters).
inline bool isType(unsigned char const* chunk, char const* type) {
    return std::memcmp(chunk + 4, type, 4) == 0;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
