// Operating-system thread-specific keys over POSIX thread-specific data.
#ifndef ZUVO_WX_SIMPLETHREADLOCALSTORAGEFACTORY_H
#define ZUVO_WX_SIMPLETHREADLOCALSTORAGEFACTORY_H

#include <pthread.h>

#include "zuvo/core/ThreadLocalStorage.h"

namespace zuvo {
namespace wx {

class ZUVO_API CSimpleThreadLocalStorage : public CObject, public virtual ISimpleThreadLocalStorage {
public:
    // threadEnd, when given, receives a thread's value other than null when
    // the thread ends; without it the value stays (onDestructKey).
    explicit CSimpleThreadLocalStorage(void (*threadEnd)(void*) = nullptr);
    ~CSimpleThreadLocalStorage() override;
    CSimpleThreadLocalStorage(CSimpleThreadLocalStorage const&) = delete;
    CSimpleThreadLocalStorage& operator=(CSimpleThreadLocalStorage const&) = delete;

    void setValue(void* value) override;
    void* getValue() const override;

    // The key's destructor without a clean-up: the value is left as it is.
    static void onDestructKey(void* value);

private:
    pthread_key_t m_key;
};

class ZUVO_API CSimpleThreadLocalStorageFactory : public CObject,
                                                  public virtual ISimpleThreadLocalStorageFactory {
public:
    PT<ISimpleThreadLocalStorage> createSimpleThreadLocalStorage() override;
    PT<ISimpleThreadLocalStorage> createSimpleThreadLocalStorageWithCleanup(void (*threadEnd)(void*)) override;
};

} // namespace wx
} // namespace zuvo

#endif
