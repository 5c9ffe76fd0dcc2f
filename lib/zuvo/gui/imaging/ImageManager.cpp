/*
 * Keeps the image loaders in a list and answers a load by trying them from the newest to the
 * oldest. Both loadImage forms run the matching tryLoadImage and turn its null into an exception,
 * so the search itself is written only there.
 */
#include "zuvo/gui/imaging/ImageManager.h"

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/LoaderChain.h"
#include "zuvo/gui/imaging/TGAImageLoader.h"

namespace zuvo {
namespace gui {

ZUVO_DEFINE_GLOBAL_INSTANCE(IImageManager, createGlobalImageManager)

// Made with its one built-in loader while the global mutex is held.
PT<IImageManager> createGlobalImageManager() {
    P<IImageManager> manager = newObj<CImageManager>();
    addTGAImageLoader(manager);
    return manager;
}

CImageManager::CImageManager() : m_loaders(newObj<CArray>()) {}

CImageManager::~CImageManager() {}

void CImageManager::addImageLoader(IImageLoader* loader) {
    // Refused at registration because the load calls pass each entry on as a reference, which a
    // null entry could not provide.
    if (!loader) throw CInvalidArgError(String("loader"), String("addImageLoader"), this, nullptr);
    m_loaders->add(loader);
}

void CImageManager::removeImageLoader(IImageLoader* loader) {
    m_loaders->remove(loader);
}

P<IImage> CImageManager::tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    return tryLoadersNewestFirst<IImage, IImageLoader>(
        *m_loaders, [&](IImageLoader& loader) { return loader.tryLoadImage(uri, options); });
}

P<IImage> CImageManager::tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    // The loader must read from the source it is handed, not from the captured stream: source may
    // be a wrapper that can go back to the start for the next loader.
    return tryLoadersOnStream<IImage, IImageLoader>(*m_loaders, stream, [&](IImageLoader& loader, IInStream& source) {
        return loader.tryLoadImage(source, options);
    });
}

P<IImage> CImageManager::loadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    P<IImage> image = tryLoadImage(uri, options);
    if (!image) throw CFileFormatNotSupportedError(&uri);
    return image;
}

P<IImage> CImageManager::loadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IImage> image = tryLoadImage(stream, options);
    if (!image) {
        PCT<IURI> uri = stream.getURI();
        throw CFileFormatNotSupportedError(uri);
    }
    return image;
}

} // namespace gui
} // namespace zuvo
