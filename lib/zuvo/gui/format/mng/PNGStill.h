// Plain PNG stills read with libpng in one pass, byte for byte as libmng
// draws them; the loader's still images go this way first.
#ifndef ZUVO_GUI_FORMAT_MNG_PNGSTILL_H
#define ZUVO_GUI_FORMAT_MNG_PNGSTILL_H

#include <cstdint>

#include "zuvo/MemoryBlock.h"
#include "zuvo/gui/Image.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// True when the bytes are an 8-byte signature followed by whole chunks up to
// their end, each with the right CRC.
ZUVO_API bool hasIntactChunks(unsigned char const* bytes, int64_t size);

// The picture of a plain PNG file, on a canvas as libmng would leave it
// (8-bit RGBA, a pixel of alpha 0 all zero), or null for any other file,
// which libmng then decodes. Plain: every CRC right; IHDR of bit depth 8 or
// less, not interlaced; then at most one each of sRGB (before PLTE), pHYs and
// tIME; PLTE for a palette picture only, with an entry for every index; tRNS
// of its colour type's length; IDATs in one run, none empty; IEND ending the
// data; and nothing that libpng warns about or refuses. Null too for a size
// beyond the image limits.
ZUVO_API PT<IImage> decodePlainPNG(IMemoryBlock const* data);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
