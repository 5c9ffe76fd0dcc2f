// What libmng's decoding of the JPEG streams of JNG pictures costs, read from
// their chunks before libmng sees them.
#ifndef ZUVO_GUI_FORMAT_MNG_JNGLIMITS_H
#define ZUVO_GUI_FORMAT_MNG_JNGLIMITS_H

#include <cstddef>

#include "zuvo/core/Global.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// Whether the JPEG streams of every JNG picture of a PNG, JNG or MNG file (the
// JDAT chunks after a JHDR, and the JDAA chunks of its alpha, up to its IEND)
// are such that libjpeg decodes them with bounded work and memory: at most
// MaxJPEGScans scans each; libmng shows a progressive picture scan by scan,
// decoding the whole picture for each, so the scans of a stream times its
// pixels at most 16 times the pixels of the largest image; the coefficients
// libjpeg keeps of a progressive picture beside its RGBA pixels within 256
// MiB. The walk takes time linear in the file's size; a chunk cut short ends
// it. Files without JNG pictures fit.
ZUVO_API bool jngStreamsFit(unsigned char const* bytes, size_t size);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
