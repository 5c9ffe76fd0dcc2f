// The walk of a PNG before wxWidgets' handler (libpng) decodes it.
#ifndef WXUTIL_PICTURE_PNGPICTURE_H
#define WXUTIL_PICTURE_PNGPICTURE_H

#include "wxutil/picture/PictureWalk.h"

namespace wxutil {
namespace picture {

// The size of IHDR, which libpng takes as the first chunk only. libpng
// allocates and clears what a chunk declares before it finds the data
// missing: without a size when a chunk runs past the bytes.
SWalk WalkPng(Bytes b, size_t size);

} // namespace picture
} // namespace wxutil

#endif
