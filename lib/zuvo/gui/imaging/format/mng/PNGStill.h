// The chunk check of PNG, JNG and MNG data that display handles use to spare
// libmng its own CRC checks.
#ifndef ZUVO_GUI_FORMAT_MNG_PNGSTILL_H
#define ZUVO_GUI_FORMAT_MNG_PNGSTILL_H

#include <cstdint>

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// True when the bytes are an 8-byte signature followed by whole chunks up to
// their end, each with the right CRC.
ZUVO_API bool hasIntactChunks(unsigned char const* bytes, int64_t size);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
