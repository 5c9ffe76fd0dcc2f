// BMPs from outside, read by the program itself. wxWidgets' BMP decoder is
// not made for hostile bytes (it reads its header as 40 bytes whatever the
// file says, takes colours past its table and writes runs past its rows), so
// it is given only a copy written here: a 40-byte header, pixels of 8 bits
// with a table of all 256 colours or of 24 or 32 bits, plain rows from the
// bottom up. Every other BMP is refused with the reason.
//
// Taken: headers of 12 bytes (OS/2 1.x), 16 and 64 (OS/2 2.x) and 40, 52,
// 56, 108 and 124 (Windows); 1, 4, 8, 16, 24 and 32 bits a pixel; plain rows,
// runs of 8 and of 4 bits, and bit fields of 16 and 32 bits; rows from the
// bottom up and, but for runs, from the top down; colour tables shorter or
// longer than the pixels' bits can index. Pictures decode as ImageMagick
// decodes them but in what it gets wrong or refuses of these forms:
// - a colour past the table is black (ImageMagick takes the first colour);
// - a table longer than the pixels' bits can index is taken, and read up to
//   what they can (ImageMagick refuses the file);
// - the OS/2 2.x headers (16 and 64 bytes) are read as they are (ImageMagick
//   reads fields past a 16-byte header and takes 3 bytes a colour after a
//   64-byte one);
// - a bit field of n bits spreads over 8 bits by repeating its bits, one of
//   more than 8 keeps its top 8 (ImageMagick makes 4 bits of 15 into 240,
//   1 bit into 128, 10 bits of 1023 into 254), and a 52-byte header has no
//   alpha field;
// - alpha that is 0 in every pixel once spread over 8 bits is none, as
//   wxWidgets shows such a picture: opaque, also where a mask wider than 8
//   bits holds values below its top 8 (ImageMagick makes the picture
//   transparent, or nearly).
#ifndef WXUTIL_PICTURE_BMPPICTURE_H
#define WXUTIL_PICTURE_BMPPICTURE_H

#include <cstdint>
#include <string>

#include <wx/image.h>

#include "wxutil/picture/LevelRows.h"
#include "wxutil/picture/PictureWalk.h"

namespace wxutil {
namespace picture {

// The sides wxWidgets' BMP handler takes at most.
long const MaxBmpSide = 32767;

// Where a BMP holds what it holds, as its bytes were found.
struct SBmpLayout {
    // The size of the header after the file's 14 bytes.
    uint32_t header = 0;
    long width = 0;
    long height = 0;
    bool topDown = false;
    unsigned bits = 0;
    // 0 plain rows, 1 runs of 8 bits, 2 runs of 4 bits, 3 bit fields.
    unsigned compression = 0;
    // The colour table: where it starts, bytes an entry, entries taken.
    size_t table = 0;
    unsigned entryBytes = 4;
    unsigned colours = 0;
    // Where the pixels start.
    size_t pixels = 0;
    // Red, green, blue and alpha of pixels of 16 and 32 bits (alpha 0: none,
    // or for plain 32-bit rows of a 40-byte header, the fourth byte if any
    // pixel has one other than 0).
    uint32_t masks[4] = {0, 0, 0, 0};
    // Pixels a metre across and down, as the header says.
    uint32_t resolution[2] = {0, 0};
};

// Walks the BMP's headers: its size once the header's size is one of a BMP,
// then why it is refused, if it is: an unknown header, depth or compression,
// a width of 0 or less, a height of 0, runs from the top down (no writer
// makes them; ImageMagick turns them over or not by what follows the end of
// the picture), sides above MaxBmpSide, planes other
// than 1, masks that are not runs of bits within a pixel, a table, masks or
// plain rows past the end, pixels said to start inside the headers or past
// the end, a size field above the bytes there are, runs that could not fill
// a 256th of their rows.
SWalk WalkBmp(Bytes b, size_t size, SBmpLayout& layout);

// The copy of the BMP whose walk took it, for wxWidgets' handler. Runs are
// unpacked as ImageMagick unpacks them: one after the other across rows, an
// end of row moving to the next row's start, a move adding to the column
// (which may be past the row) and the row; a run is cut at the picture's
// end, where the unpacking stops, as it does at the end of the picture or of
// the bytes. What the runs leave out has the first colour. The work follows
// the pixels written, never a run's count past the picture's end.
std::string BmpForHandler(Bytes b, size_t size, SBmpLayout const& layout);

// The picture of a BMP of more than 8 bits a pixel whose walk took it,
// decoded straight into the image: what wxWidgets' handler makes of the copy
// that BmpForHandler writes (its rows turned the right way up, blue, green
// and red swapped, the copy's alpha kept), without the copy of the
// picture's size beside it. False (the image invalid) for a BMP of 8 bits or
// fewer, or when the image cannot be made.
bool BmpIntoImage(Bytes b, size_t size, SBmpLayout const& layout, wxImage& image);

// The BMP whose walk took it reduced 2^shift times as CLevelRows reduces it,
// or the part given of that, its pixels those of DecodePicture: rows of
// indices through the table as the copy has it (runs unpacked into indices
// first, a byte a pixel), rows of more bits as BmpIntoImage reads them. No
// copy of the picture's size is made but the indices of runs. False (the
// image invalid) when it cannot be made.
bool BmpReduced(Bytes b, size_t size, SBmpLayout const& layout, int shift, wxRect const& part, SPictureScan* scan,
                wxImage& image);

} // namespace picture
} // namespace wxutil

#endif
