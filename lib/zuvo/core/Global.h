// Process-wide instances of the framework's services, the global mutex and the
// framework's start and end.
#ifndef ZUVO_GLOBAL_H
#define ZUVO_GLOBAL_H

#include "zuvo/core/Delegate.h"
#include "zuvo/core/Object.h"

namespace zuvo {

class String;

class ZUVO_API IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual bool tryLock(int timeout) = 0;
};

class ZUVO_API IMutexFactory : public virtual IBase {
public:
    virtual PT<IMutex> createMutex() = 0;
    virtual PT<IMutex> createGlobalMutex(String const& name) = 0;

    // Simple form: no lock, no flag, no ready marker. The first call makes the
    // factory with creationFunction(), which a deliverable may set before.
    typedef PT<IMutexFactory> (*CreationFunction)();
    static P<IMutexFactory>& getGlobalInstance();
    static CreationFunction& creationFunction();
};

// The process-wide, re-entrant framework mutex; made once from the mutex factory.
ZUVO_API P<IMutex>& getGlobalMutex();

// Scoped lock; holds a reference to its mutex.
class ZUVO_API CMutexLock {
public:
    explicit CMutexLock(IMutex* mutex);
    ~CMutexLock() noexcept(false);
    CMutexLock(CMutexLock const&) = delete;
    CMutexLock& operator=(CMutexLock const&) = delete;

private:
    P<IMutex> m_mutex;
};

// ---------------------------------------------------------------- global instances

// Holder of one global instance: the instance and the two ready words.
template <class T> struct TGlobalInstanceHolder {
    static const uint32_t Ready1 = 0x3d92a405u;
    static const uint32_t Ready2 = 0x73df5089u;

    P<T> instance;
    std::atomic<uint32_t> ready1{0};
    std::atomic<uint32_t> ready2{0};

    bool isReady() const {
        return ready1.load(std::memory_order_acquire) == Ready1 &&
               ready2.load(std::memory_order_acquire) == Ready2;
    }
    static void exitRelease(void* holder) {
        TGlobalInstanceHolder* h = static_cast<TGlobalInstanceHolder*>(holder);
        h->ready1.store(0, std::memory_order_release);
        h->ready2.store(0, std::memory_order_release);
        h->instance = nullptr;
    }
};

// Runs release(arg) at process exit, in reverse order of registration, interleaved
// with the destructors of statics as they are.
ZUVO_API void registerExitRelease(void (*release)(void*), void* arg);

// Thrown for a request whose creation already ran and failed, or came after the
// exit-time release, or asks for the instance that is being created on this thread.
[[noreturn]] ZUVO_API void throwGlobalInstanceUnavailable(std::type_info const& type);

// The request of a global instance: creates it once, under the global mutex.
// Later requests take no lock.
template <class T, class Create>
P<T>& requestGlobalInstance(TGlobalInstanceHolder<T>& holder, bool& guard, Create create) {
    if (holder.isReady()) return holder.instance;
    {
        P<IMutex>& mutex = getGlobalMutex();
        // Null only after the exit-time release of the global mutex.
        if (mutex.isNull()) throwGlobalInstanceUnavailable(typeid(T));
        CMutexLock lock(mutex);
        if (!holder.isReady()) {
            if (guard) throwGlobalInstanceUnavailable(typeid(T));
            guard = true;
            holder.ready1.store(0, std::memory_order_relaxed);
            holder.ready2.store(0, std::memory_order_relaxed);
            holder.instance = create();
            holder.ready1.store(TGlobalInstanceHolder<T>::Ready1, std::memory_order_release);
            holder.ready2.store(TGlobalInstanceHolder<T>::Ready2, std::memory_order_release);
            registerExitRelease(&TGlobalInstanceHolder<T>::exitRelease, &holder);
        }
    }
    return holder.instance;
}

// Checks a registration of a creation function: throws CInvalidArgError for a
// null function and CInvalidObjectStateError when the instance was created (or
// its creation began) already.
ZUVO_API void checkCreationFunctionRegistration(std::type_info const& type, bool functionGiven,
                                                bool creationBegun);

// Declares the global instance of an interface, with its creation flag and the
// creation function used by the first request. A deliverable that wants its own
// creation function registers it with setCreationFunction before the first
// request; a registration after that throws CInvalidObjectStateError.
#define ZUVO_DECLARE_GLOBAL_INSTANCE(T)                                         \
public:                                                                         \
    typedef ::zuvo::PT<T> (*CreationFunction)();                                \
    static ::zuvo::P<T>& getGlobalInstance();                                   \
    static bool& globalInstanceGuard();                                         \
    static CreationFunction creationFunction();                                 \
    static void setCreationFunction(CreationFunction create);

// The same for a class whose instance is made with newObj.
#define ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(C)                                   \
public:                                                                         \
    static ::zuvo::P<C>& getGlobalInstance();                                   \
    static bool& globalInstanceReinitGuard();

#define ZUVO_GLOBAL_CONCAT_(a, b) a##b
#define ZUVO_GLOBAL_CONCAT(a, b) ZUVO_GLOBAL_CONCAT_(a, b)

// Defines what ZUVO_DECLARE_GLOBAL_INSTANCE declared; CREATE is the default
// creation function. The function in use is read under the global mutex when
// the instance is made, and changed under it.
#define ZUVO_DEFINE_GLOBAL_INSTANCE(T, CREATE)                                  \
    ZUVO_DEFINE_GLOBAL_INSTANCE_WITH_SLOT(T, CREATE,                            \
                                          ZUVO_GLOBAL_CONCAT(g_zuvoCreate_, __COUNTER__))

#define ZUVO_DEFINE_GLOBAL_INSTANCE_WITH_SLOT(T, CREATE, SLOT)                  \
    static T::CreationFunction SLOT = &CREATE;                                  \
    bool& T::globalInstanceGuard() {                                            \
        static bool g_Guard = false;                                            \
        return g_Guard;                                                         \
    }                                                                           \
    T::CreationFunction T::creationFunction() {                                 \
        return SLOT;                                                            \
    }                                                                           \
    void T::setCreationFunction(CreationFunction create) {                      \
        ::zuvo::P<::zuvo::IMutex>& mutex = ::zuvo::getGlobalMutex();            \
        ::zuvo::CMutexLock lock(mutex);                                         \
        ::zuvo::checkCreationFunctionRegistration(typeid(T), create != nullptr, \
                                                  globalInstanceGuard());       \
        SLOT = create;                                                          \
    }                                                                           \
    ::zuvo::P<T>& T::getGlobalInstance() {                                      \
        static ::zuvo::TGlobalInstanceHolder<T>& g_pGlobalInstance =            \
            *new ::zuvo::TGlobalInstanceHolder<T>();                            \
        return ::zuvo::requestGlobalInstance(g_pGlobalInstance,                 \
                                             globalInstanceGuard(),             \
                                             [] { return SLOT(); });            \
    }

#define ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(C)                                    \
    bool& C::globalInstanceReinitGuard() {                                      \
        static bool g_Guard = false;                                            \
        return g_Guard;                                                         \
    }                                                                           \
    ::zuvo::P<C>& C::getGlobalInstance() {                                      \
        static ::zuvo::TGlobalInstanceHolder<C>& g_pGlobalInstance =            \
            *new ::zuvo::TGlobalInstanceHolder<C>();                            \
        return ::zuvo::requestGlobalInstance(g_pGlobalInstance,                 \
                                             globalInstanceReinitGuard(),       \
                                             [] { return ::zuvo::newObj<C>(); }); \
    }

// The same for a class whose instance holds no state worth releasing (a
// character encoding): made on first use without the global mutex, since a
// caller holding a lock of its own may be the first, and kept for the life of
// the process.
#define ZUVO_DEFINE_CLASS_CONSTANT_INSTANCE(C)                                  \
    bool& C::globalInstanceReinitGuard() {                                      \
        static bool g_Guard = false;                                            \
        return g_Guard;                                                         \
    }                                                                           \
    ::zuvo::P<C>& C::getGlobalInstance() {                                      \
        static ::zuvo::P<C>* g_pInstance = new ::zuvo::P<C>(::zuvo::newObj<C>()); \
        return *g_pInstance;                                                    \
    }

// ---------------------------------------------------------------- thread manager

// The handle of a started thread.
class ZUVO_API IThread : public virtual IBase {
public:
    // Waits for the thread's end; at once when it has ended or was joined.
    virtual void join() = 0;
};

class ZUVO_API IThreadManager : public virtual IBase {
public:
    // Starts a thread that calls the delegate once. The thread frees its
    // per-thread data when the delegate returns, also by an exception. Releasing
    // the last reference to a handle that was not joined waits for the thread.
    virtual PT<IThread> createThread(TDelegate0V const& delegate) = 0;
    // Gives up the rest of the time slice (the default sleeps 1 ms).
    virtual void yield(bool always) = 0;
    virtual void sleep(int millis) = 0;
    // The calling thread's id; never -1.
    virtual long long getCurrentThreadID() = 0;

    static void _yield(bool always);

    ZUVO_DECLARE_GLOBAL_INSTANCE(IThreadManager)
};

// Creation functions of the composition root.
ZUVO_API PT<IMutexFactory> createGlobalMutexFactory();
ZUVO_API PT<IThreadManager> createGlobalThreadManager();

// Framework start and end.
ZUVO_API void zuvoInit();
ZUVO_API void zuvoDeinit();

} // namespace zuvo

#endif
