// The walk of a TIFF before libtiff decodes it, and its decoding.
#ifndef WXUTIL_PICTURE_TIFFPICTURE_H
#define WXUTIL_PICTURE_TIFFPICTURE_H

#include <wx/image.h>

#include "wxutil/picture/LevelRows.h"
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

// The first picture of a TIFF walked and taken, reduced 2^shift times as
// CLevelRows reduces it, or the part given of that, its pixels as the
// handler gives them (libtiff's RGBA, alpha where the handler keeps it,
// turned as the file's orientation says): decoded by libtiff a strip or a
// row of tiles at a time into the reduction, so that what it takes is the
// level, one strip or row of tiles and its RGBA. At shift 0 it is the
// picture whole. False (the image invalid) when libtiff cannot read it or a
// strip or tile it reaches does not decode. libtiff's errors and warnings are
// not shown.
bool TiffReduced(Bytes b, size_t size, unsigned long long decodeBytes, int shift, wxRect const& part,
                 SPictureScan* scan, wxImage& image);

} // namespace picture
} // namespace wxutil

#endif
