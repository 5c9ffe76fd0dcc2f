// Chunk checks of PNG, JNG and MNG data: the one that display handles use to
// spare libmng its own CRC checks, and the one that keeps PNG readers from
// chunks that promise more than the data hold.
#ifndef ZUVO_GUI_FORMAT_MNG_PNGSTILL_H
#define ZUVO_GUI_FORMAT_MNG_PNGSTILL_H

#include <cstddef>
#include <cstdint>

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// True when the bytes are an 8-byte signature followed by whole chunks up to
// their end, each with the right CRC.
ZUVO_API bool hasIntactChunks(unsigned char const* bytes, int64_t size);

// False when a chunk of the data, up to the first IEND, runs past their end
// (its header, data or CRC cut off) or declares a length beyond 2^31 - 1: a
// reader such as libpng allocates what a chunk declares before it finds the
// data missing. Data without a PNG signature are not looked at (true).
ZUVO_API bool hasWholePNGChunks(unsigned char const* bytes, size_t size);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
