// Mutexes of the platform layer.
#ifndef ZUVO_WX_MUTEXFACTORY_H
#define ZUVO_WX_MUTEXFACTORY_H

#include <mutex>

#include "zuvo/core/Global.h"

namespace zuvo {
namespace wx {

// A re-entrant mutex: the thread that holds it may lock it again, and it is free
// for others after as many unlocks. Built on the C++ library's recursive mutex
// (POSIX threads), so that thread checkers see the framework's locks as such.
class ZUVO_API CMutexImpl : public CObject, public virtual IMutex {
public:
    CMutexImpl();
    ~CMutexImpl() override;
    CMutexImpl(CMutexImpl const&) = delete;
    CMutexImpl& operator=(CMutexImpl const&) = delete;

    void lock() override;
    void unlock() override;
    // Never waits; the argument is ignored.
    bool tryLock(int timeout) override;

private:
    std::recursive_mutex m_mutex;
};

class ZUVO_API CMutexFactory : public CObject, public virtual IMutexFactory {
public:
    PT<IMutex> createMutex() override;
    // There are no named system-wide mutexes here: always throws.
    PT<IMutex> createGlobalMutex(String const& name) override;
};

} // namespace wx
} // namespace zuvo

#endif
