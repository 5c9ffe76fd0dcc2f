// The walk of a JPEG before wxWidgets' handler (libjpeg) decodes it.
#ifndef WXUTIL_PICTURE_JPEGPICTURE_H
#define WXUTIL_PICTURE_JPEGPICTURE_H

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

} // namespace picture
} // namespace wxutil

#endif
