/*
 * Finds an image loader for a URI or a stream by trying the registered loaders in turn, the last
 * one added first. The two try methods do the search and return null when it fails; the load
 * methods turn that null into an exception that carries the URI. The global manager is created
 * with the TGA loader already in the list, which makes it the last to be asked.
 */
#include "zuvo/gui/ImageManager.h"

#include "zuvo/Array.h"
#include "zuvo/Errors.h"
#include "zuvo/ResetableInStreamEmulator.h"
#include "zuvo/ValueList.h"
#include "zuvo/gui/TGAImageLoader.h"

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
    // Refused here, because the search loops call each entry without a null test.
    if (!loader) throw CInvalidArgError(String("loader"), String("addImageLoader"), this, nullptr);
    m_loaders->add(loader);
}

void CImageManager::removeImageLoader(IImageLoader* loader) {
    m_loaders->remove(loader);
}

P<IImage> CImageManager::tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    for (int i = m_loaders->getSize() - 1; i >= 0; --i) {
        P<IImageLoader> loader = cast<IImageLoader>((*m_loaders)[i]);
        P<IImage> image = loader->tryLoadImage(uri, options);
        if (image) return image;
    }
    return nullptr;
}

P<IImage> CImageManager::tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    int const count = m_loaders->getSize();
    // What the loaders read: the caller's stream, or the wrapper if the stream cannot be reset and
    // several loaders may need it from the same position.
    IInStream* source = &stream;
    IResetableInStream* resetable = tryCast<IResetableInStream>(&stream);
    // Declared before the marker, so that the marker goes first.
    P<CResetableInStreamEmulator> wrapper;
    if (!resetable && count > 1) {
        wrapper = newObj<CResetableInStreamEmulator>(&stream, TOptArg<IStreamManager>());
        resetable = wrapper;
        source = wrapper;
    }
    P<IStreamMarker> marker;
    for (int i = count - 1; i >= 0; --i) {
        if (i > 0 && marker.isNull()) marker = resetable->createMarker();
        P<IImageLoader> loader = cast<IImageLoader>((*m_loaders)[i]);
        P<IImage> image = loader->tryLoadImage(*source, options);
        if (image) return image;
        // Undoes what the refusing loader has read. The last one tried, i = 0, has no successor,
        // so nothing is reset after it.
        if (i > 0) resetable->resetToMarker(*marker);
    }
    return nullptr;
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
