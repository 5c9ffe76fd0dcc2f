// The loader of PNG, JNG and MNG files over libmng.
#ifndef ZUVO_GUI_FORMAT_MNG_MNGLOADER_H
#define ZUVO_GUI_FORMAT_MNG_MNGLOADER_H

#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/ImageManager.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// An image loader and an animation loader at once. Only the name decides what
// is taken: images from ".png", ".jng" and ".jpg" (any case), animations from
// those and ".mng"; a stream without a URI is not taken. Still images are the
// first frame of the file, in an RGBA image (bytes red, green, blue, alpha);
// a PNG file is read by libpng (decodePNG), JNG and MNG files by libmng.
// A file with no PNG, JNG or MNG header is refused like one not taken: null
// from the try operations, CFileFormatNotSupportedError without a URI from the
// load operations. A file whose body libpng or libmng cannot decode raises
// CMNGError where its first frame is decoded (createState, and tryLoadImage).
class ZUVO_API CMNGLoader : public CObject, public virtual IImageLoader, public virtual IAnimationLoader {
public:
    CMNGLoader() {}

    P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // Opens the URI without testing its extension first.
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

    P<IAnimation> tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IAnimation> tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // Opens the URI without testing its extension first.
    P<IAnimation> loadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    P<IAnimation> loadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

    // ".png", ".jng" or ".jpg", case ignored.
    bool hasImageExtension(IURI const& uri) const;
    // An image extension or ".mng".
    bool hasAnimExtension(IURI const& uri) const;
};

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
