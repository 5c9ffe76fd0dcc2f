// The walk of a PNG before wxWidgets' handler (libpng) decodes it.
#ifndef WXUTIL_PICTURE_PNGPICTURE_H
#define WXUTIL_PICTURE_PNGPICTURE_H

#include <wx/image.h>

#include "wxutil/picture/LevelRows.h"
#include "wxutil/picture/PictureWalk.h"

namespace wxutil {
namespace picture {

// The size of IHDR, which libpng takes as the first chunk only. libpng
// allocates and clears what a chunk declares before it finds the data
// missing: without a size when a chunk runs past the bytes.
SWalk WalkPng(Bytes b, size_t size);

// The PNG decoded as wxWidgets' handler decodes it (palettes, grey and
// fewer bits expanded to 8-bit RGB, 16 bits cut to 8, a transparent colour
// made alpha; alpha kept only when some pixel is not opaque), but into the
// image alone: the handler keeps a copy of 4 bytes a pixel of a picture
// with alpha beside the image (twice 256 MiB for a picture of 2^26 pixels).
// False (the image invalid) when libpng finds the bytes damaged or they end
// early before the last row is made: damage after it (zlib's sum, the chunks
// after the data) is ignored, and the chunks after the data are not read.
// The image's options (palette, resolution, description) are not set.
bool DecodePng(Bytes b, size_t size, wxImage& image);

// The PNG reduced 2^shift times as CLevelRows reduces it, or the part given
// of that, its pixels as DecodePng gives them: its rows reduced one after
// the other as libpng reads them (an interlaced one, whose passes fill every
// row again, decoded whole first). False (the image invalid) as DecodePng.
bool DecodePngReduced(Bytes b, size_t size, int shift, wxRect const& part, SPictureScan* scan, wxImage& image);

} // namespace picture
} // namespace wxutil

#endif
