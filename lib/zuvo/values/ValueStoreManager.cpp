/*
 * Opens settings stores by asking the registered factories one after another. The array of
 * factories is the shared state; m_lock guards it while it is changed or copied, but is not held
 * while a factory runs.
 */
#include "zuvo/values/ValueStoreManager.h"

#include "zuvo/containers/Array.h"

#include <vector>

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IValueStoreManager, createGlobalValueStoreManager)

CValueStoreManager::CValueStoreManager()
    : m_factories(newObj<CArray>()), m_lock(IMutexFactory::getGlobalInstance()->createMutex()) {}

CValueStoreManager::~CValueStoreManager() {}

PT<IValueStore> CValueStoreManager::openValueStore(IURI const& uri, int flags) {
    // The factories run outside the lock: opening a store may make global
    // instances, whose creation (under the global mutex) may add factories.
    std::vector<P<IValueStoreFactory>> factories;
    {
        CMutexLock lock(m_lock);
        int const count = m_factories->getSize();
        factories.reserve(static_cast<size_t>(count));
        // Each copied pointer holds a reference, so a factory that is removed meanwhile stays
        // alive and may still be asked.
        for (int i = 0; i < count; ++i) factories.push_back(cast<IValueStoreFactory>(m_factories->getAt(i)));
    }
    for (P<IValueStoreFactory> const& factory : factories) {
        PT<IValueStore> store = factory->openValueStore(uri, flags);
        // The first store opened wins and later factories are not asked; the caller gets null when
        // none opens one.
        if (!store.isNull()) return store;
    }
    return nullptr;
}

void CValueStoreManager::addFactory(IValueStoreFactory* factory) {
    if (!factory) return;
    CMutexLock lock(m_lock);
    m_factories->add(static_cast<IBase*>(factory));
}

void CValueStoreManager::removeFactory(IValueStoreFactory* factory) {
    if (!factory) return;
    CMutexLock lock(m_lock);
    m_factories->remove(static_cast<IBase const*>(factory));
}

} // namespace zuvo
