#include "zuvo/services/ProcessManager.h"

#include "zuvo/core/Errors.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IProcessManager, createGlobalProcessManager)

CProcessManager::CProcessManager()
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_factories(10), m_asking(false) {}

CProcessManager::CProcessManager(IProcessFactory* firstFactory)
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_factories(10), m_asking(false) {
    if (firstFactory) {
        m_factories.setCount(1);
        m_factories[0] = firstFactory;
    }
}

CProcessManager::~CProcessManager() {}

void CProcessManager::checkNotAsking(char const* method) const {
    // Only the thread that holds the mutex sees the flag set: the call came from
    // one of the factories being asked.
    if (m_asking) {
        throw CInvalidObjectStateError(
            String(method)->cloneAppend(" was called by a process factory while the process manager was asking it"),
            nullptr, &typeid(CProcessManager));
    }
}

void CProcessManager::addProcessFactory(IProcessFactory* factory) {
    if (!factory) return;
    CMutexLock lock(m_mutex);
    checkNotAsking("addProcessFactory");
    int count = m_factories.getCount();
    m_factories.setCount(count + 1);
    m_factories[count] = factory;
}

void CProcessManager::removeProcessFactory(IProcessFactory* factory) {
    P<IProcessFactory> removed;
    {
        CMutexLock lock(m_mutex);
        checkNotAsking("removeProcessFactory");
        IBase const* object = factory;
        int count = m_factories.getCount();
        int i = 0;
        while (i < count && static_cast<IBase const*>(m_factories[i].get()) != object) ++i;
        if (i == count) return;
        removed = m_factories[i];
        for (int k = i; k + 1 < count; ++k) m_factories[k] = m_factories[k + 1];
        m_factories.setCount(count - 1);
    }
    // The factory is let go outside the lock.
}

PT<IProcess> CProcessManager::tryCreateProcess(IURI const& program, String const& arguments,
                                               TConstOptArg<IURI> workingFolder,
                                               TConstOptArg<IValueList> options) {
    CMutexLock lock(m_mutex);
    checkNotAsking("tryCreateProcess");
    struct AskingScope {
        explicit AskingScope(bool& flag) : m_flag(flag) { m_flag = true; }
        ~AskingScope() { m_flag = false; }
        bool& m_flag;
    } asking(m_asking);
    int count = m_factories.getCount();
    for (int i = 0; i < count; ++i) {
        P<IProcessFactory> factory = m_factories[i];
        PT<IProcess> process = factory->tryCreateProcess(program, arguments, workingFolder, options);
        if (!process.isNull()) return process;
    }
    return nullptr;
}

PT<IProcess> CProcessManager::createProcess(IURI const& program, String const& arguments,
                                            TConstOptArg<IURI> workingFolder, TConstOptArg<IValueList> options) {
    PT<IProcess> process = tryCreateProcess(program, arguments, workingFolder, options);
    if (process.isNull()) throw CURITypeNotSupportedError(&program);
    return process;
}

} // namespace zuvo
