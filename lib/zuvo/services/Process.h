// Child processes and the factories that start them.
#ifndef ZUVO_PROCESS_H
#define ZUVO_PROCESS_H

#include "zuvo/core/URI.h"

namespace zuvo {

class IValueList;

// A started program. It cannot be waited for, stopped or talked to; whoever
// waits asks hasTerminated() again later.
class ZUVO_API IProcess : public virtual IBase {
public:
    // True once the program has ended.
    virtual bool hasTerminated() const = 0;
    // The program's exit code once it has ended; -1 before.
    virtual int getExitCode() const = 0;
};

// Starts programs named by URI.
class ZUVO_API IProcessFactory : public virtual IBase {
public:
    // The started program, or null when this factory does not serve the URI.
    virtual PT<IProcess> tryCreateProcess(IURI const& program, String const& arguments,
                                          TConstOptArg<IURI> workingFolder,
                                          TConstOptArg<IValueList> environment) = 0;
    // The same, but throws CURITypeNotSupportedError for a URI it does not serve.
    virtual PT<IProcess> createProcess(IURI const& program, String const& arguments,
                                       TConstOptArg<IURI> workingFolder,
                                       TConstOptArg<IValueList> environment) = 0;
};

} // namespace zuvo

#endif
