// The walk of a JPEG before libjpeg decodes it, and its decoding reduced.
#ifndef WXUTIL_PICTURE_JPEGPICTURE_H
#define WXUTIL_PICTURE_JPEGPICTURE_H

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "wxutil/picture/LevelRows.h"
#include "wxutil/picture/PictureWalk.h"

namespace wxutil {
namespace picture {

// The JPEG's markers walked as libjpeg's marker reader finds them: the size
// of the frame header before the first scan (none without one), then whether
// libjpeg takes it with bounded work and memory. Each scan makes it walk every
// block of the picture, so a file of more than MaxJPEGScans scans is refused;
// a progressive file, or one whose first scan leaves out components, has it
// keep the coefficients of the whole picture beside the image of 3 bytes a
// pixel, which together may take at most the decode bytes given.
SWalk WalkJpeg(Bytes b, size_t size, unsigned long long decodeBytes);

// The JPEG (whose walk took it) reduced 2^shift times as CLevelRows reduces
// it, or the part given of that: libjpeg scales it down by up to 8 as it
// decodes it (its DCT scaled, a block making a pixel), the rows reduce the
// rest. Unscaled, it is the picture decoded whole (CMYK turned into RGB as
// wxWidgets' handler turns it). A scan of a picture scaled on decoding is
// done without looking at its pixels: no alpha, not of one colour. False (the
// image invalid) when libjpeg finds the bytes damaged before the last row;
// what follows the last row is not read.
bool DecodeJpegReduced(Bytes b, size_t size, int shift, wxRect const& part, SPictureScan* scan, wxImage& image);

} // namespace picture
} // namespace wxutil

#endif
