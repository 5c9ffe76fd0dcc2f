// The loader of GIF images.
#ifndef ZUVO_GUI_GIFIMAGELOADER_H
#define ZUVO_GUI_GIFIMAGELOADER_H

#include "zuvo/gui/imaging/ImageManager.h"

namespace zuvo {

class CBitReader;

namespace gui {

// Turns the first image of a GIF file into a 32-bit RGBA image of that image's
// own size (bytes red, green, blue, alpha); the logical screen and the image's
// position are not used, nor anything after the first image's data.
//
// A source is taken by its name alone: a URI or a stream's URI ending in ".gif"
// (any case), or any source when the option
// "zuvo.gui.CGIFImageLoader.ignoreExtension" is true. A source not taken gives
// null from tryLoadImage and from loadImage(IURI) (nothing is opened or read);
// loadImage(IInStream) throws CFileFormatNotSupportedError for it. A source
// taken yields an image or an error:
// - a wrong signature, a block other than an extension or an image before the
//   first image, no colour table, a minimum code size above 11, or more than
//   2^26 pixels (refused before anything of that size is allocated):
//   CFileCorruptedError for the stream's URI;
// - an LZW code beyond the next free one: CFileCorruptedError without URI;
// - data that end early: the stream's end-of-data error;
// - fewer pixels in the data than the image has: CEndOfStreamError without URI.
//
// Pixels take their colour table entry with alpha 255; with transparency on,
// those of the transparent index are 0. Transparency comes from the last
// graphic control extension before the image; without one, an image with a
// local colour table has the logical screen's background index transparent.
//
// The compressed data pass through a small buffer sub-block by sub-block; the
// pixel indices are kept at the colour table's bit width, at most as many as
// the image has pixels (the sub-blocks after those, and after the end code, are
// read and dropped). No state between calls: any number of loads may run at once.
class ZUVO_API CGIFImageLoader : public CObject, public virtual IImageLoader {
public:
    CGIFImageLoader() {}

    P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // Null, like tryLoadImage, for a URI that is not taken.
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

    // Whether the URI's file extension is ".gif", case ignored.
    bool hasImageExtension(IURI const& uri) const;

    // Writes the rows firstRow, firstRow + rowStep, ... below the size's height
    // of a block of size.width * 4 bytes per row, each pixel from the next
    // index of `bits` bits (1 to 8) in the reader: 0 for the transparent index
    // when transparent is true, else the colour table entry with alpha 255.
    // The table has 2^bits entries. Too few indices throw the reader's
    // CEndOfStreamError.
    static void writeDestData(unsigned char* dest, CSize const& size, int firstRow, int rowStep,
                              unsigned int const* colourTable, CBitReader& indices, int bits,
                              unsigned char transparentIndex, bool transparent);

private:
    bool isCandidate(IURI const* uri, TConstOptArg<IValueList> options) const;
    P<IImage> decode(IInStream& stream) const;
};

} // namespace gui
} // namespace zuvo

#endif
