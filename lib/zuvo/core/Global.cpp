#include "zuvo/core/Global.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/core/Exception.h"
#include "zuvo/io/Package.h"
#include "zuvo/core/String.h"

namespace zuvo {

// ---------------------------------------------------------------- exit-time releases

namespace {

struct ExitRelease {
    void (*release)(void*);
    void* arg;
};

// Both live until the process ends; they are never destroyed, so the releases
// that run during exit may still use them.
std::mutex& exitReleaseMutex() {
    static std::mutex* g_Mutex = new std::mutex;
    return *g_Mutex;
}

std::vector<ExitRelease>& exitReleases() {
    static std::vector<ExitRelease>* g_List = new std::vector<ExitRelease>;
    return *g_List;
}

// Each registration adds one run of this function at exit; each run takes the
// newest registration, so the releases run in reverse order of registration,
// between the destructors of statics as they were registered.
void runNewestExitRelease() {
    ExitRelease entry;
    {
        std::lock_guard<std::mutex> lock(exitReleaseMutex());
        std::vector<ExitRelease>& list = exitReleases();
        if (list.empty()) return;
        entry = list.back();
        list.pop_back();
    }
    try {
        entry.release(entry.arg);
    } catch (...) {
        // Nothing may leave an exit handler; the process ends anyway.
        std::fputs("zuvo: an exit-time release failed\n", stderr);
    }
}

template <class T> void releasePointer(void* pointer) {
    *static_cast<P<T>*>(pointer) = nullptr;
}

} // namespace

void registerExitRelease(void (*release)(void*), void* arg) {
    std::lock_guard<std::mutex> lock(exitReleaseMutex());
    std::vector<ExitRelease>& list = exitReleases();
    list.push_back(ExitRelease{release, arg});
    if (std::atexit(&runNewestExitRelease) != 0) {
        list.pop_back();
        throw std::runtime_error("zuvo: cannot register an exit-time release");
    }
}

// ---------------------------------------------------------------- unavailable instances

namespace {
thread_local bool t_buildingUnavailableError = false;
}

void throwGlobalInstanceUnavailable(std::type_info const& type) {
    // Building the error needs strings, whose encodings are global instances too;
    // when one of those is the missing one, fall back to a plain exception.
    if (t_buildingUnavailableError) {
        throw std::runtime_error(std::string("The global instance of '") + type.name() +
                                 "' is not available.");
    }
    struct Guard {
        Guard() { t_buildingUnavailableError = true; }
        ~Guard() { t_buildingUnavailableError = false; }
    };
    Guard guard;
    String text = String(L"The global instance of '")->cloneAppend(type.name());
    text = text->cloneAppend("' is not available.");
    throw CError(text, nil);
}

// ---------------------------------------------------------------- mutexes

IMutexFactory::CreationFunction& IMutexFactory::creationFunction() {
    static CreationFunction g_Create = &createGlobalMutexFactory;
    return g_Create;
}

P<IMutexFactory>& IMutexFactory::getGlobalInstance() {
    // A failed initialisation stores nothing; the next call tries again.
    static P<IMutexFactory>& g_pGlobalInstance = *[] {
        P<IMutexFactory>* holder = new P<IMutexFactory>(creationFunction()());
        try {
            registerExitRelease(&releasePointer<IMutexFactory>, holder);
        } catch (...) {
            delete holder;
            throw;
        }
        return holder;
    }();
    return g_pGlobalInstance;
}

P<IMutex>& getGlobalMutex() {
    static P<IMutex>& g_Mutex = *[] {
        P<IMutexFactory>& factory = IMutexFactory::getGlobalInstance();
        if (factory.isNull()) {
            throw std::runtime_error("zuvo: the mutex factory is no longer available");
        }
        P<IMutex>* holder = new P<IMutex>(factory->createMutex());
        try {
            registerExitRelease(&releasePointer<IMutex>, holder);
        } catch (...) {
            delete holder;
            throw;
        }
        return holder;
    }();
    return g_Mutex;
}

CMutexLock::CMutexLock(IMutex* mutex) : m_mutex(mutex) {
    if (!mutex) throw CError(L"A scoped lock was given no mutex.", nil);
    m_mutex->lock();
}

CMutexLock::~CMutexLock() noexcept(false) {
    // The reference is dropped also when unlock throws.
    P<IMutex> mutex = m_mutex;
    m_mutex = nullptr;
    mutex->unlock();
}

// ---------------------------------------------------------------- thread manager

ZUVO_DEFINE_GLOBAL_INSTANCE(IThreadManager, createGlobalThreadManager)

void IThreadManager::_yield(bool always) {
    getGlobalInstance()->yield(always);
}

// ---------------------------------------------------------------- start and end

void zuvoInit() {
    getGlobalMutex();
    P<IPackage> package = newObj<CPackage>();
    IPackageManager::getGlobalInstance()->addPackage(package);
}

void zuvoDeinit() {}

} // namespace zuvo
