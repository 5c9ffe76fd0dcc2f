// The process manager: starts programs through the registered process factories.
#ifndef ZUVO_PROCESSMANAGER_H
#define ZUVO_PROCESSMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/services/Process.h"
#include "zuvo/core/SimpleArray.h"

namespace zuvo {

class ZUVO_API IProcessManager : public virtual IProcessFactory {
public:
    // Appends the factory (null is ignored); a factory added twice is asked twice.
    virtual void addProcessFactory(IProcessFactory* factory) = 0;
    // Removes its first occurrence; nothing happens when it is not there.
    virtual void removeProcessFactory(IProcessFactory* factory) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IProcessManager)
};

// Asks the factories from the earliest added to the last; the first process
// started wins. createProcess throws CURITypeNotSupportedError for the program's
// URI when no factory serves it; the manager never calls a factory's own
// createProcess. Any thread may call it; it holds its own mutex for each
// operation, the calls into the factories included. A factory must not call
// back into the manager that is calling it: such a call throws
// CInvalidObjectStateError.
class ZUVO_API CProcessManager : public CObject, public virtual IProcessManager {
public:
    CProcessManager();
    // A manager whose first factory is the given one (null for none). It takes
    // no lock, so a manager can be made while other locks are held.
    explicit CProcessManager(IProcessFactory* firstFactory);
    ~CProcessManager() override;
    CProcessManager(CProcessManager const&) = delete;
    CProcessManager& operator=(CProcessManager const&) = delete;

    void addProcessFactory(IProcessFactory* factory) override;
    void removeProcessFactory(IProcessFactory* factory) override;
    PT<IProcess> tryCreateProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> workingFolder,
                                  TConstOptArg<IValueList> options) override;
    PT<IProcess> createProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> workingFolder,
                               TConstOptArg<IValueList> options) override;

private:
    void checkNotAsking(char const* method) const;

    P<IMutex> m_mutex;
    TCleaningSimpleArray<P<IProcessFactory> > m_factories;
    // True while tryCreateProcess asks the factories; read and written only
    // with the mutex held.
    bool m_asking;
};

// The process manager of the composition root, with the platform's factory first.
ZUVO_API PT<IProcessManager> createGlobalProcessManager();
// Adds a new platform process factory to the manager.
ZUVO_API void addProcessFactory(IProcessManager* manager);

} // namespace zuvo

#endif
