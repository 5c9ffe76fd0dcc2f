// The first picture of a GIF, found as wxWidgets' handler finds it, written
// afresh and decoded by giflib.
#ifndef WXUTIL_PICTURE_GIFPICTURE_H
#define WXUTIL_PICTURE_GIFPICTURE_H

#include <string>

#include <wx/image.h>

#include "wxutil/picture/LevelRows.h"
#include "wxutil/picture/PictureWalk.h"

namespace wxutil {
namespace picture {

// What a GIF's first picture holds, as found in its bytes.
struct SGifPicture {
    unsigned width = 0;
    unsigned height = 0;
    bool interlaced = false;
    // Its colour table (its own, else the screen's); null without one.
    Bytes table = nullptr;
    unsigned tableEntries = 0;
    // The graphic control extension before it, terminator included.
    std::string control;
    int codeSize = 0;
    // The bytes of its data sub-blocks, one after the other.
    std::string codes;
};

// The GIF's first picture and its size. Bytes that start no block are passed
// over; the data of a picture cut short count as far as they go. No size
// without a picture, without its minimum code size or with one outside 2 to
// 8 (wxWidgets' decoder runs past its tables for 12 and more). Refused with
// its size: a picture whose data leave out more pixels than three times
// those they fill and 65,536 more (the copy for wxWidgets fills them, at a
// cost that would follow the descriptor's claim, not the bytes).
SWalk WalkGif(Bytes b, size_t size, SGifPicture& picture);

// The GIF giflib is given of a first picture, written afresh as it was
// for wxWidgets' handler, whose pixels it gives: a GIF87a of a screen of the
// picture's size, the control extension, the picture with a table of all
// 256 colours (those it does not declare black: wxWidgets took a colour of
// any index from its table), its codes made whole in blocks of 255 bytes,
// the block terminator and the trailer. Pixels the data leave out take the
// transparent colour, else colour 0. wxWidgets' decoder is not given it: it
// refuses codes that follow a full table without a clear code, which GIF
// allows and giflib reads.
std::string GifForHandler(SGifPicture const& picture);

// The first picture reduced 2^shift times as CLevelRows reduces it, or the
// part given of that, its pixels as wxWidgets' handler gave them of the copy
// GifForHandler writes (the transparent colour as alpha 0 over magenta,
// magenta of the table otherwise made 254 blue): giflib decodes the copy's
// rows into the reduction one after the other, an interlaced picture's
// even rows kept (a byte a pixel) until the last pass gives the odd ones
// between them. False (the image invalid) when giflib cannot read it.
bool GifReduced(SGifPicture const& picture, int shift, wxRect const& part, SPictureScan* scan, wxImage& image);

// The first picture whole, as GifReduced decodes it at shift 0 but with its
// transparent colour as the mask (magenta), as wxWidgets' handler gives it:
// every decode of the picture gives the one answer.
bool GifWhole(SGifPicture const& picture, wxImage& image);

} // namespace picture
} // namespace wxutil

#endif
