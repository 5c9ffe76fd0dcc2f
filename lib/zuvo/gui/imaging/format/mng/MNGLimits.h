// What decoding a PNG, JNG or MNG file through libmng will allocate, read
// from its chunks before libmng sees them.
#ifndef ZUVO_GUI_FORMAT_MNG_MNGLIMITS_H
#define ZUVO_GUI_FORMAT_MNG_MNGLIMITS_H

#include <cstddef>

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// How the file's pictures stand to the image limits once libmng decodes them.
// TooManyPixels: a picture (frame, IHDR, JHDR, BASI, the target of a PAST, or
// one magnified by MAGN as libmng sizes it, each of its rows counted at least
// 64 pixels wide) of more than 2^26 pixels. TooManyBytes: more than 256 MiB for
// the canvas (4 bytes a pixel) together with every picture object libmng keeps
// (IHDR, JHDR and BASI under their DEFI object id, clones, delta targets and
// promotions, each at the bytes per pixel libmng stores it in, up to 8) and its
// row buffers. libmng computes those sizes in 32 bits: a picture it would get
// wrong never reaches it. BadMagnification: a MAGN that libmng would carry out
// beyond the buffer it sizes for it (a factor of 0, or with the first Y method
// a bottom factor above the left one, which libmng takes for the height), or
// more than 65536 magnifications of objects in all. EmptyRepeat: a LOOP, or the
// part a TERM repeats, that holds no picture (IHDR, JHDR, BASI, DHDR) and no
// FRAM and runs more than 1024 chunks in all: libmng may go round it without a
// pause and without calling back. Files that are no PNG, JNG or MNG file fit
// (libmng refuses them); a chunk cut short ends the walk, as it ends libmng's
// reading.
enum class DecodeFit { Fits, TooManyPixels, TooManyBytes, BadMagnification, EmptyRepeat };
ZUVO_API DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
