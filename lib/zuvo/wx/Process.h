// Child processes of the platform layer over wxWidgets.
#ifndef ZUVO_WX_PROCESS_H
#define ZUVO_WX_PROCESS_H

#include "zuvo/services/Process.h"

class wxProcess;

namespace zuvo {
namespace wx {

class ZUVO_API IWXProcess : public virtual IProcess {
public:
    // wxWidgets' own process object, or null.
    virtual wxProcess* getWxProcess() = 0;
};

// A program started asynchronously by wxWidgets. Made on the GUI thread; its end
// is reported through the event loop, so whoever waits for it runs the loop.
class ZUVO_API CProcess : public CObject, public virtual IWXProcess {
public:
    // Starts the program with the arguments split as a Unix command line would
    // be (no shell runs), in the working folder when one is given. The
    // environment list is not read. A program that does not exist, is not
    // executable or cannot be started (also off the GUI thread, or with a
    // working folder that does not exist) throws CError "Error executing file
    // '%FILE%': '%ERRORDESC%'." with the native path and "0".
    CProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> workingFolder,
             TConstOptArg<IValueList> environment);
    // A program that still runs goes on running; its process object then frees
    // itself when the program ends.
    ~CProcess() override;
    CProcess(CProcess const&) = delete;
    CProcess& operator=(CProcess const&) = delete;

    bool hasTerminated() const override;
    int getExitCode() const override;
    wxProcess* getWxProcess() override;

private:
    class CWxProcess;

    CWxProcess* m_process;
};

// Starts programs of "file" URIs and of URIs without scheme.
class ZUVO_API CProcessFactory : public CObject, public virtual IProcessFactory {
public:
    PT<IProcess> tryCreateProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> workingFolder,
                                  TConstOptArg<IValueList> environment) override;
    PT<IProcess> createProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> workingFolder,
                               TConstOptArg<IValueList> environment) override;
};

} // namespace wx
} // namespace zuvo

#endif
