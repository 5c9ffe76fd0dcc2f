// Operating-system thread-specific keys over POSIX thread-specific data.
#ifndef ZUVO_WX_SIMPLETHREADLOCALSTORAGEFACTORY_H
#define ZUVO_WX_SIMPLETHREADLOCALSTORAGEFACTORY_H

#include <pthread.h>

#include "zuvo/ThreadLocalStorage.h"

namespace zuvo {
namespace wx {

class ZUVO_API CSimpleThreadLocalStorage : public CObject, public virtual ISimpleThreadLocalStorage {
public:
    CSimpleThreadLocalStorage();
    ~CSimpleThreadLocalStorage() override;
    CSimpleThreadLocalStorage(CSimpleThreadLocalStorage const&) = delete;
    CSimpleThreadLocalStorage& operator=(CSimpleThreadLocalStorage const&) = delete;

    void setValue(void* value) override;
    void* getValue() const override;

    // The key's destructor: the values are not freed when a thread ends.
    static void onDestructKey(void* value);

private:
    pthread_key_t m_key;
};

class ZUVO_API CSimpleThreadLocalStorageFactory : public CObject,
                                                  public virtual ISimpleThreadLocalStorageFactory {
public:
    PT<ISimpleThreadLocalStorage> createSimpleThreadLocalStorage() override;
};

} // namespace wx
} // namespace zuvo

#endif
