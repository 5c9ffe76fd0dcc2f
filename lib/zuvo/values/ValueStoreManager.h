// Opening settings stores by URI: value-store factories and the manager that
// asks them in turn.
#ifndef ZUVO_VALUESTOREMANAGER_H
#define ZUVO_VALUESTOREMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/core/URI.h"
#include "zuvo/values/ValueStore.h"

namespace zuvo {

class IArray;

class ZUVO_API IValueStoreFactory : public virtual IBase {
public:
    // A store for the URI, or null when this factory does not serve such URIs.
    // The flags are the store's business (1 open).
    virtual PT<IValueStore> openValueStore(IURI const& uri, int flags) = 0;
};

class ZUVO_API IValueStoreManager : public virtual IValueStoreFactory {
public:
    virtual void addFactory(IValueStoreFactory* factory) = 0;
    virtual void removeFactory(IValueStoreFactory* factory) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IValueStoreManager)
};

// Asks its factories in the order of registration; the first store produced
// wins, and an exception of a factory ends the search and reaches the caller.
// Each operation holds the manager's re-entrant mutex throughout, so a factory
// may open through the same manager but must not add or remove factories.
class ZUVO_API CValueStoreManager : public CObject, public virtual IValueStoreManager {
public:
    CValueStoreManager();
    ~CValueStoreManager() override;
    CValueStoreManager(CValueStoreManager const&) = delete;
    CValueStoreManager& operator=(CValueStoreManager const&) = delete;

    PT<IValueStore> openValueStore(IURI const& uri, int flags) override;
    // Appends the factory (also one listed already); null is ignored.
    void addFactory(IValueStoreFactory* factory) override;
    // Removes the first entry that is the same object; nothing when not listed.
    void removeFactory(IValueStoreFactory* factory) override;

private:
    P<IArray> m_factories;
    P<IMutex> m_lock;
};

// The process-wide manager: a CValueStoreManager with an XML value-store factory.
ZUVO_API PT<IValueStoreManager> createGlobalValueStoreManager();

} // namespace zuvo

#endif
