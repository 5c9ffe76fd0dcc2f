// The animation manager, the registry of animation loaders that is itself an
// animation loader.
#ifndef ZUVO_GUI_ANIMATIONMANAGER_H
#define ZUVO_GUI_ANIMATIONMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/gui/imaging/Animation.h"

namespace zuvo {

class IArray;

namespace gui {

// A registry of animation loaders: the loader added last is asked first. No
// lock: loaders are added while the system starts, before animations load.
class ZUVO_API IAnimationManager : public virtual IAnimationLoader {
public:
    // Appends the loader, also when it is registered already; it must not be
    // null (CInvalidArgError).
    virtual void addAnimationLoader(IAnimationLoader* loader) = 0;
    // Removes the first registration of this very loader, if any.
    virtual void removeAnimationLoader(IAnimationLoader* loader) = 0;

    // The process-wide manager, made holding an image animation loader over
    // the global image manager.
    ZUVO_DECLARE_GLOBAL_INSTANCE(IAnimationManager)
};

// Makes a CAnimationManager holding one CImageAnimationLoader over the global
// image manager.
ZUVO_API PT<IAnimationManager> createGlobalAnimationManager();

class ZUVO_API CAnimationManager : public CObject, public virtual IAnimationManager {
public:
    CAnimationManager();
    ~CAnimationManager() override;
    CAnimationManager(CAnimationManager const&) = delete;
    CAnimationManager& operator=(CAnimationManager const&) = delete;

    void addAnimationLoader(IAnimationLoader* loader) override;
    void removeAnimationLoader(IAnimationLoader* loader) override;

    // The first animation any loader returns, asking from the newest to the
    // oldest; null when none does. A loader's error ends the search.
    P<IAnimation> tryLoadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    // Each loader starts where the first one started: a resetable stream goes
    // back to a marker; any other stream is wrapped in a
    // CResetableInStreamEmulator when two or more loaders are registered. The
    // stream stays where the successful or the oldest loader left it.
    P<IAnimation> tryLoadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // Null from tryLoadAnimation throws CFileFormatNotSupportedError for the URI.
    P<IAnimation> loadAnimation(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    // Null from tryLoadAnimation throws CFileFormatNotSupportedError for the
    // stream's URI, or without one.
    P<IAnimation> loadAnimation(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

private:
    P<IArray> m_loaders;
};

} // namespace gui
} // namespace zuvo

#endif
