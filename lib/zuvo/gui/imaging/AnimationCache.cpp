/*
 * Serves animations by URI from a table and asks the global animation manager only on a miss. Both
 * public lookups go through one internal routine and share the entries; they differ only in
 * whether a miss that no loader can fill throws or gives null. A relative URI is made absolute
 * before the key is formed, so changing the base URI does not change what older entries answer to.
 */
#include "zuvo/gui/imaging/AnimationCache.h"

#include "zuvo/core/Errors.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/AnimationManager.h"

namespace zuvo {
namespace gui {

CAnimationCache::CAnimationCache() {}

CAnimationCache::~CAnimationCache() {}

void CAnimationCache::setBaseURI(IURI const& uri) {
    m_baseURI = uri.clone();
}

PCT<IURI> CAnimationCache::getBaseURI() const {
    return PCT<IURI>(m_baseURI);
}

P<IAnimation> CAnimationCache::getAnimation(IURI const& uri) {
    return getAnimationInternal(uri, true);
}

P<IAnimation> CAnimationCache::tryGetAnimation(IURI const& uri) {
    return getAnimationInternal(uri, false);
}

P<IAnimation> CAnimationCache::getAnimationInternal(IURI const& uri, bool raise) {
    IURI const* absolute = &uri;
    P<IURI> resolved;
    if (uri.isRelative()) {
        if (!m_baseURI) {
            throw CInvalidObjectStateError(String("a relative URI needs a base URI"), this, &typeid(CAnimationCache));
        }
        // The caller's URI is const and makeAbsolute works in place, so a clone is changed;
        // resolved keeps it alive while absolute points to it.
        resolved = uri.clone();
        resolved->makeAbsolute(*m_baseURI);
        absolute = resolved;
    }
    String const key = absolute->toString();
    if (P<IAnimation>* entry = m_animations.find(key)) {
        if (*entry) return *entry;
    }
    P<IAnimationManager> manager = IAnimationManager::getGlobalInstance();
    P<IAnimation> animation = raise ? manager->loadAnimation(*absolute) : manager->tryLoadAnimation(*absolute);
    // A null result is stored too, but the test on *entry above treats it as a miss.
    m_animations.set(key, animation);
    return animation;
}

} // namespace gui
} // namespace zuvo
