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
    // A new empty file with a unique name in the temporary folder; the name is the
    // prefix, eight hexadecimal digits and the suffix (null ones add nothing).
    // Not pure, so that services which make no files need not implement it: the
    // default throws CMethodNotImplementedError.
    virtual PT<IURI> createTempFile(String const& prefix, String const& suffix);
    // Deletes the file: true when it was deleted, false when there was none; any
    // other failure throws. The default throws CMethodNotImplementedError.
    virtual bool deleteFile(IURI const& file);

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISystem)
};

ZUVO_API PT<ISystem> createGlobalSystem();

} // namespace zuvo

#endif
