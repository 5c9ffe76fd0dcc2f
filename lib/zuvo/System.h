// The system service: the host's view of files and the end of the process.
#ifndef ZUVO_SYSTEM_H
#define ZUVO_SYSTEM_H

#include "zuvo/Global.h"
#include "zuvo/URI.h"

namespace zuvo {

class ZUVO_API ISystem : public virtual IBase {
public:
    // Marks that the process should end; the work loop ends after it.
    virtual void signalExit() = 0;
    virtual bool isExitSignalled() const = 0;
    // The native path of a file URI (or of one without scheme); the empty text for
    // an empty URI; for any other URI its text when otherSchemesAsText is true,
    // else the empty text.
    virtual String uriToNativePath(IURI const& uri, bool otherSchemesAsText) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISystem)
};

ZUVO_API PT<ISystem> createGlobalSystem();

} // namespace zuvo

#endif
