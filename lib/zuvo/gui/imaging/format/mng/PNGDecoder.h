// PNG files read by libpng: the loader hands every PNG file here and keeps
// libmng for JNG and MNG files.
#ifndef ZUVO_GUI_FORMAT_MNG_PNGDECODER_H
#define ZUVO_GUI_FORMAT_MNG_PNGDECODER_H

#include "zuvo/io/MemoryBlock.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// Whether the data begin with the PNG signature (null: false).
ZUVO_API bool isPNGFile(IMemoryBlock const* data);

// The picture of a PNG file on a new canvas as libmng would leave it: 8-bit
// RGBA (bytes red, green, blue, alpha), 16-bit samples cut to 8 bits (by
// libpng; a 16-bit alpha channel after the transforms, to its high byte), a
// pixel whose alpha in the file is 0 all zero, colours corrected for a display
// gamma of 2.2 as libmng corrects them (libpng's gamma handling: a file's gAMA
// chunk counts, a file without one is taken as made for such a display; colour
// profiles are not applied). libpng's rules decide what is read: a critical
// chunk with a wrong CRC, damaged or missing picture data and a file that ends
// early are refused; an ancillary chunk with a wrong CRC is dropped; what
// libpng only warns about (chunks it does not know or cannot use, colour
// profiles it knows to be wrong, an index beyond the palette, which shows
// black) does not stop it. A chunk that runs past the end of the data is
// refused at its header, before libpng allocates what it declares; chunks of
// text, eXIf, sPLT, pCAL and sCAL are passed over unread; libpng's limits are
// 4 MiB for a chunk or a colour profile (a larger chunk, which some builds of
// libpng only warn about, is within the data then) and 2^20 pixels for a side.
// Throws CMNGError: the text libpng gives (or "The image is too large." beyond
// the image limits), the code that libmng gives the same fault.
ZUVO_API PT<IRGBAImage> decodePNG(IMemoryBlock const* data);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
