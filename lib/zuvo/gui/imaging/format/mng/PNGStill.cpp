#include "zuvo/gui/imaging/format/mng/PNGStill.h"

#include <cstddef>

#include <zlib.h>

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

constexpr size_t SignatureBytes = 8;
// Length, type and CRC around the data of a chunk.
constexpr size_t FrameBytes = 12;
constexpr uint32_t MaxChunkLength = 0x7fffffffu;

uint32_t bigEndian32(unsigned char const* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

} // namespace

bool hasIntactChunks(unsigned char const* bytes, int64_t size) {
    if (size < static_cast<int64_t>(SignatureBytes)) return false;
    size_t const end = static_cast<size_t>(size);
    size_t at = SignatureBytes;
    while (at < end) {
        if (end - at < FrameBytes) return false;
        uint32_t const length = bigEndian32(bytes + at);
        if (length > MaxChunkLength || end - at - FrameBytes < length) return false;
        uLong const crc = crc32(0L, bytes + at + 4, static_cast<uInt>(length) + 4);
        if (crc != bigEndian32(bytes + at + 8 + length)) return false;
        at += FrameBytes + length;
    }
    return true;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
