/*
 * Keeps a list of animation loaders and asks them from the newest to the oldest until one returns
 * an animation. The global manager starts with a loader built on the global image manager, so
 * loaders added later are asked before it. The try methods answer null when no loader takes the
 * input; the load methods call them and throw instead. Streams need extra work, since a loader
 * that gives up may already have read from them.
 */
#include "zuvo/gui/AnimationManager.h"

#include "zuvo/Array.h"
#include "zuvo/Errors.h"
#include "zuvo/ResetableInStreamEmulator.h"
#include "zuvo/ValueList.h"
#include "zuvo/gui/ImageManager.h"

namespace zuvo {
namespace gui {

ZUVO_DEFINE_GLOBAL_INSTANCE(IAnimationManager, createGlobalAnimationManager)

// Made while the global mutex is held, which also makes the global image
// manager if it is not there yet.
PT<IAnimationManager> createGlobalAnimationManager() {
    P<IAnimationManager> manager = newObj<CAnimationManager>();
    P<IAnimationLoader> images = newObj<CImageAnimationLoader>(IImageManager::getGlobalInstance().get());
    // First in the list means asked last, so this loader is the fallback for what the added ones
    // refuse.
    manager->addAnimationLoader(images);
    return manager;
}

CAnimationManager::CAnimationManager() : m_loaders(newObj<CArray>()) {}

CAnimationManager::~CAnimationManager() {}

void CAnimationManager::addAnimationLoader(IAnimationLoader* loader) {
    if (!loader) throw CInvalidArgError(String("loader"), String("addAnimationLoader"), this, nullptr);
    m_loaders->add(loader);
}

void CAnimationManager::removeAnimationLoader(IAnimationLoader* loader) {
    m_loaders->remove(loader);
}

P<IAnimation> CAnimationManager::tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    for (int i = m_loaders->getSize() - 1; i >= 0; --i) {
        P<IAnimationLoader> loader = cast<IAnimationLoader>((*m_loaders)[i]);
        P<IAnimation> animation = loader->tryLoadAnimation(uri, options);
        if (animation) return animation;
    }
    return nullptr;
}

P<IAnimation> CAnimationManager::tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options) {
    int const count = m_loaders->getSize();
    IInStream* source = &stream;
    IResetableInStream* resetable = tryCast<IResetableInStream>(&stream);
    // Declared before the marker, so that the marker goes first.
    P<CResetableInStreamEmulator> wrapper;
    // A single loader is never followed by another, so it reads the stream directly. In that case
    // resetable may stay null, because it is used only for i > 0.
    if (!resetable && count > 1) {
        wrapper = newObj<CResetableInStreamEmulator>(&stream, TOptArg<IStreamManager>());
        resetable = wrapper;
        source = wrapper;
    }
    P<IStreamMarker> marker;
    for (int i = count - 1; i >= 0; --i) {
        // Made once, before the first loader reads. With three loaders the stream goes back to it
        // after i = 2 and i = 1; after i = 0 it stays where the last loader left it.
        if (i > 0 && marker.isNull()) marker = resetable->createMarker();
        P<IAnimationLoader> loader = cast<IAnimationLoader>((*m_loaders)[i]);
        P<IAnimation> animation = loader->tryLoadAnimation(*source, options);
        if (animation) return animation;
        if (i > 0) resetable->resetToMarker(*marker);
    }
    return nullptr;
}

P<IAnimation> CAnimationManager::loadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    P<IAnimation> animation = tryLoadAnimation(uri, options);
    if (!animation) throw CFileFormatNotSupportedError(&uri);
    return animation;
}

P<IAnimation> CAnimationManager::loadAnimation(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IAnimation> animation = tryLoadAnimation(stream, options);
    if (!animation) {
        PCT<IURI> uri = stream.getURI();
        throw CFileFormatNotSupportedError(uri);
    }
    return animation;
}

} // namespace gui
} // namespace zuvo
