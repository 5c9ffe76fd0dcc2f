// The built-in loader of true-colour TGA files.
#ifndef ZUVO_GUI_TGAIMAGELOADER_H
#define ZUVO_GUI_TGAIMAGELOADER_H

#include "zuvo/gui/imaging/ImageManager.h"

namespace zuvo {
namespace gui {

// Reads uncompressed (type 2) and run-length (type 10) TGA files of 24 or 32
// bits per pixel into a CRGBAImage in the file's own byte order (blue, green,
// red, alpha). A source is taken when its path ends in ".tga" (any case) or
// the option "zuvo.gui.CTGAImageLoader.ignoreExtension" is true. Other types
// and depths, and images of more than 2^26 pixels or 256 MiB, are refused like
// a source that is not taken: null from tryLoadImage, CFileFormatNotSupportedError
// naming the file from loadImage. Data shorter than the header promises throw
// CEndOfStreamError. No state: any number of loads may run at once.
class ZUVO_API CTGAImageLoader : public CObject, public virtual IImageLoader {
public:
    CTGAImageLoader() {}

    P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

    // Whether the URI has a path ending in ".tga", case ignored.
    bool hasTGAExtension(IURI const* uri) const;

private:
    bool isClaimed(IURI const* uri, TConstOptArg<IValueList> options) const;
    P<IImage> decode(IInStream& stream) const;
};

// Registers a new CTGAImageLoader in the manager.
ZUVO_API void addTGAImageLoader(IImageManager* manager);

} // namespace gui
} // namespace zuvo

#endif
