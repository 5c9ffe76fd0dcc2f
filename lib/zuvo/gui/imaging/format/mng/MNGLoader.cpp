/*
 * Turns a stream or URI into a still image or an animation. The URI overloads open a stream for
 * shared reading and pass it to the stream overloads, which test the extension of the stream's own
 * URI and let a CMNGAnimation load the data. The load functions wrap the try functions and turn a
 * null result into an exception.
 */
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

#include "zuvo/core/Errors.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/gui/imaging/format/mng/MNGAnimation.h"
#include "zuvo/gui/imaging/format/mng/PNGDecoder.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

PT<IInStream> openStream(IURI const& uri) {
    return IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
}

} // namespace

bool CMNGLoader::hasImageExtension(IURI const& uri) const {
    return uri.hasFileExtension(String(".png")) || uri.hasFileExtension(String(".jng")) ||
           uri.hasFileExtension(String(".jpg"));
}

bool CMNGLoader::hasAnimExtension(IURI const& uri) const {
    // Still images count as animations too, but not the reverse: "a.mng" passes here and fails
    // hasImageExtension.
    return hasImageExtension(uri) || uri.hasFileExtension(String(".mng"));
}

P<IImage> CMNGLoader::tryLoadImage(IInStream& stream, TConstOptArg<IValueList>) {
    PCT<IURI> uri = stream.getURI();
    if (!uri || !hasImageExtension(*uri)) return nullptr;
    P<CMNGAnimation> animation = newObj<CMNGAnimation>();
    if (!animation->load(stream)) return nullptr;
    // Every PNG file is read by libpng; JNG and MNG files by libmng.
    P<IMemoryBlock> data = animation->getData();
    // The signature decides here, not the name: PNG data in a file called "a.jng" still goes to
    // decodePNG.
    if (isPNGFile(data.get())) return P<IImage>(decodePNG(data.get()));
    P<CMNGAnimationState> state = newObj<CMNGAnimationState>(animation.get());
    P<IImage> image = state->detachFrameImage();
    return image;
}

P<IImage> CMNGLoader::tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    // Tested before opening, so a URI with another extension costs no file access; the stream
    // overload tests the stream's URI again.
    if (!hasImageExtension(uri)) return nullptr;
    P<IInStream> stream = openStream(uri);
    return tryLoadImage(*stream, options);
}

P<IImage> CMNGLoader::loadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IImage> image = tryLoadImage(stream, options);
    if (!image) throw CFileFormatNotSupportedError();
    return image;
}

P<IImage> CMNGLoader::loadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    P<IInStream> stream = openStream(uri);
    // The extension is still checked, by tryLoadImage on the open stream: a stream whose URI ends
    // in ".mng" gives null there and so the exception.
    return loadImage(*stream, options);
}

P<IAnimation> CMNGLoader::tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList>) {
    PCT<IURI> uri = stream.getURI();
    if (!uri || !hasAnimExtension(*uri)) return nullptr;
    P<CMNGAnimation> animation = newObj<CMNGAnimation>();
    if (!animation->load(stream)) return nullptr;
    // PNG data is not split off as in tryLoadImage: the loaded object is returned whatever its
    // signature, and no frame is detached here.
    return P<IAnimation>(animation);
}

P<IAnimation> CMNGLoader::tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    if (!hasAnimExtension(uri)) return nullptr;
    P<IInStream> stream = openStream(uri);
    return tryLoadAnimation(*stream, options);
}

P<IAnimation> CMNGLoader::loadAnimation(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IAnimation> animation = tryLoadAnimation(stream, options);
    if (!animation) throw CFileFormatNotSupportedError();
    return animation;
}

P<IAnimation> CMNGLoader::loadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    P<IInStream> stream = openStream(uri);
    return loadAnimation(*stream, options);
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
