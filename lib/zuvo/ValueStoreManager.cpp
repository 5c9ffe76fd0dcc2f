#include "zuvo/ValueStoreManager.h"

#include "zuvo/Array.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IValueStoreManager, createGlobalValueStoreManager)

CValueStoreManager::CValueStoreManager()
    : m_factories(newObj<CArray>()), m_lock(IMutexFactory::getGlobalInstance()->createMutex()) {}

CValueStoreManager::~CValueStoreManager() {}

PT<IValueStore> CValueStoreManager::openValueStore(IURI const& uri, int flags) {
    CMutexLock lock(m_lock);
    int count = m_factories->getSize();
    for (int i = 0; i < count; ++i) {
        P<IValueStoreFactory> factory = cast<IValueStoreFactory>(m_factories->getAt(i));
        PT<IValueStore> store = factory->openValueStore(uri, flags);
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
