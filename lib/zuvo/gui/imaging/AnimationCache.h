// Animations loaded once per URI and shared by every later request.
#ifndef ZUVO_GUI_ANIMATIONCACHE_H
#define ZUVO_GUI_ANIMATIONCACHE_H

#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/gui/imaging/Animation.h"

namespace zuvo {

class IURI;

namespace gui {

// Keeps the animations asked for by URI, keyed by the text of the absolute URI
// (relative URIs are resolved against the base URI), and loads through the
// global animation manager. Entries stay until the cache is destroyed; a
// request that found no loader leaves nothing to serve, so the next request
// for it loads again. No lock: a cache belongs to one client.
class ZUVO_API CAnimationCache : public CObject {
public:
    CAnimationCache();
    ~CAnimationCache() override;
    CAnimationCache(CAnimationCache const&) = delete;
    CAnimationCache& operator=(CAnimationCache const&) = delete;

    // Keeps a copy; entries made before stay.
    void setBaseURI(IURI const& uri);
    // Null until setBaseURI.
    PCT<IURI> getBaseURI() const;

    // Never null: the manager's error (CFileFormatNotSupportedError for the
    // absolute URI when no loader takes it) or a loader's error propagates,
    // and nothing is stored.
    P<IAnimation> getAnimation(IURI const& uri);
    // Null when no loader takes the URI; a loader's error propagates.
    P<IAnimation> tryGetAnimation(IURI const& uri);

private:
    // A relative URI without a base URI throws CInvalidObjectStateError.
    P<IAnimation> getAnimationInternal(IURI const& uri, bool raise);

    P<IURI> m_baseURI;
    TSimpleHashTable<String, P<IAnimation> > m_animations;
};

} // namespace gui
} // namespace zuvo

#endif
