// The JPEG image loader over libjpeg.
#ifndef ZUVO_GUI_FORMAT_JPG_JPGLOADER_H
#define ZUVO_GUI_FORMAT_JPG_JPGLOADER_H

#include "zuvo/gui/imaging/ImageManager.h"

struct jpeg_decompress_struct;

namespace zuvo {
namespace gui {
namespace format {
namespace jpg {

// Decodes files named ".jpg" (any case) into a 24-bit CRGBAImage with the bytes
// red, green, blue; greyscale files come out as RGB. Anything libjpeg cannot
// decode to three components (not a JPEG file, a damaged header, CMYK, an empty
// file), images of more than 2^26 pixels or 256 MiB, files of more than
// MaxJPEGScans scans and those whose coefficients libjpeg would keep beside the
// image beyond 256 MiB are refused like a source that is not taken: null from
// tryLoadImage, CFileFormatNotSupportedError without a URI from loadImage. The
// scans of a stream that can go back are counted before it is decoded, those
// of another one as libjpeg reaches them; a decode also ends once the
// decoding of its thread is stopped (isDecodeStopped). A file cut short
// decodes to its end, libjpeg filling the missing part; libjpeg's warnings go
// to the framework's log. No state: any number of loads may run at once, each
// on its own thread.
class ZUVO_API CJPGLoader : public CObject, public virtual IImageLoader {
public:
    CJPGLoader() {}

    P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // Opens the URI without testing its extension first.
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

    // Whether the URI's file extension is ".jpg", case ignored.
    bool hasImageExtension(IURI const& uri) const;
};

// Makes the decompression object read the stream from its current position in
// blocks of 4096 bytes. A read that fails or throws ends the data: at the start
// libjpeg's "Empty input file" error, later its premature-end warning and an
// end-of-image marker. The stream must outlive the decompression.
ZUVO_API void jpeg_stdio_stream(jpeg_decompress_struct* cinfo, IInStream& stream);

} // namespace jpg
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
