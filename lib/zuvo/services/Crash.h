// Crash handling: fatal signals reported to a crash handler, for the whole
// process or for a piece of code run under a local crash frame.
#ifndef ZUVO_CRASH_H
#define ZUVO_CRASH_H

#include "zuvo/services/CrashReportWriter.h"
#include "zuvo/core/Global.h"
#include "zuvo/core/URI.h"

namespace zuvo {

// Implemented by the user of the crash manager; called inside the signal
// handler, where it must not allocate, with the crash tools of the crash.
class ZUVO_API ICrashHandler : public virtual IBase {
public:
    enum Result {
        // The signal handler returns.
        Continue = 0,
        // The signal goes on to the actions that were in force before.
        PassOn = 1,
        // A local crash frame returns to its catchLocalCrash; the global
        // handler continues.
        JumpBack = 2
    };

    virtual int handleCrash(ICrashTools* crashTools) = 0;
};

class ZUVO_API ICrashManager : public virtual IBase {
public:
    // Reports the process's crash signals to the handler, which must not be
    // null. Relative file names of the crash tools go into the base folder
    // (null: the current working folder).
    virtual void setGlobalCrashHandler(ICrashHandler* handler, IURI const* baseFolder) = 0;
    // Runs the code under a local crash frame: null when it returned, the
    // crash tools of the crash when the process jumped back from one. With a
    // null handler every crash jumps back. An exception of the code passes on.
    virtual PT<ICrashTools> catchLocalCrash(TDelegate0V const& code, ICrashHandler* handler,
                                            IURI const* baseFolder) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ICrashManager)
};

ZUVO_API PT<ICrashManager> createGlobalCrashManager();

} // namespace zuvo

#endif
