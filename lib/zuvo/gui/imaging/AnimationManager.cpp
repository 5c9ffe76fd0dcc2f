/*
 * Holds a list of animation loaders and turns a load request into a search over it. The two
 * tryLoadAnimation overloads pass a lambda to a shared search template and give null when no
 * loader answers; the loadAnimation overloads call them and turn that null into an error. The
 * global instance starts out with one loader that works over the global image manager.
 */
#include "zuvo/gui/imaging/AnimationManager.h"

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/LoaderChain.h"
#include "zuvo/gui/imaging/ImageManager.h"

namespace zuvo {
namespace gui {

ZUVO_DEFINE_GLOBAL_INSTANCE(IAnimationManager, createGlobalAnimationManager)

// Made while the global mutex is held, which also makes the global image
// manager if it is not there yet.
PT<IAnimationManager> createGlobalAnimationManager() {
    P<IAnimationManager> manager = newObj<CAnimationManager>();
    P<IAnimationLoader> images = newObj<CImageAnimationLoader>(IImageManager::getGlobalInstance().get());
    // Registered first, so it is the oldest loader and is asked last: a loader added later gets
    // each URI or stream before it.
    manager->addAnimationLoader(images);
    return manager;
}

CAnimationManager::CAnimationManager() : m_loaders(newObj<CArray>()) {}

CAnimationManager::~CAnimationManager() {}

void CAnimationManager::addAnimationLoader(IAnimationLoader* loader) {
    // The searches call each entry through a reference, so a null must not get into the list.
    if (!loader) throw CInvalidArgError(String("loader"), String("addAnimationLoader"), this, nullptr);
    m_loaders->add(loader);
}

void CAnimationManager::removeAnimationLoader(IAnimationLoader* loader) {
    m_loaders->remove(loader);
}

P<IAnimation> CAnimationManager::tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options) {
    return tryLoadersNewestFirst<IAnimation, IAnimationLoader>(
        *m_loaders, [&](IAnimationLoader& loader) { return loader.tryLoadAnimation(uri, options); });
}

P<IAnimation> CAnimationManager::tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options) {
    // The lambda has to read from source and not from stream: source may be a wrapper that can go
    // back for the next loader, and reading stream directly would bypass it.
    return tryLoadersOnStream<IAnimation, IAnimationLoader>(
        *m_loaders, stream,
        [&](IAnimationLoader& loader, IInStream& source) { return loader.tryLoadAnimation(source, options); });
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
