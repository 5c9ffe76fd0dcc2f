/*
 * Walks the chunks of a file in memory by their length fields, without decoding picture data. One
 * function also verifies each CRC through to the last byte; the other only checks that chunks fit,
 * and stops at IEND.
 */
#include "zuvo/gui/imaging/format/mng/PNGStill.h"

#include <cstddef>
#include <cstring>

#include <zlib.h>

#include "zuvo/gui/imaging/format/mng/ChunkLayout.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

bool hasIntactChunks(unsigned char const* bytes, int64_t size) {
    // The signature's bytes are skipped, not compared; a file that ends right after them passes.
    if (size < static_cast<int64_t>(SignatureBytes)) return false;
    size_t const end = static_cast<size_t>(size);
    size_t at = SignatureBytes;
    while (at < end) {
        if (end - at < FrameBytes) return false;
        uint32_t const length = be32(bytes + at);
        // Subtracting from what is left avoids the overflow that adding length to the offset could
        // cause; the test above keeps the difference from wrapping.
        if (length > MaxChunkLength || end - at - FrameBytes < length) return false;
        // The CRC covers the four type bytes and the data, but not the length field.
        uLong const crc = crc32(0L, bytes + at + 4, static_cast<uInt>(length) + 4);
        if (crc != be32(bytes + at + 8 + length)) return false;
        at += FrameBytes + length;
    }
    return true;
}

bool hasWholePNGChunks(unsigned char const* bytes, size_t size) {
    static unsigned char const signature[SignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Data that is not PNG passes, since there are no PNG chunks to judge.
    if (!bytes || size < SignatureBytes || std::memcmp(bytes, signature, SignatureBytes) != 0) return true;
    size_t at = SignatureBytes;
    while (at < size) {
        if (size - at < FrameBytes) return false;
        uint32_t const length = be32(bytes + at);
        if (length > MaxChunkLength || size - at - FrameBytes < length) return false;
        // Bytes after IEND are ignored, but IEND itself must fit first.
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += FrameBytes + length;
    }
    return true;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
