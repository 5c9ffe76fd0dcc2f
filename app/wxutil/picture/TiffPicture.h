// The walk of a TIFF before wxWidgets' handler (libtiff) decodes it.
#ifndef WXUTIL_PICTURE_TIFFPICTURE_H
#define WXUTIL_PICTURE_TIFFPICTURE_H

#include "wxutil/picture/PictureWalk.h"

namespace wxutil {
namespace picture {

// The first directory's width and length, read as libtiff takes its fields
// (a byte, short or long; a tag given twice counts with its larger value);
// none for any other form. Its tiles and the bits of a pixel size libtiff's
// buffers as well: a tile may cover more than the picture up to 2^20 pixels,
// and a pixel has at most 64 bits (four samples of 16). Then what the
// handler has libtiff take, which may be at most the decode bytes given: a
// raster of four bytes a pixel, and the buffer of one strip (its rows, or all
// rows when it names none) or tile of every sample; planes kept apart take at
// least four such buffers.
SWalk WalkTiff(Bytes b, size_t size, unsigned long long decodeBytes);

} // namespace picture
} // namespace wxutil

#endif
