/*
 * Keeps two separate registries of factories, one for connections and one for docks, and searches
 * them to serve an address. Each manager owns a list and a mutex and passes both to the same three
 * helpers, which take the lock themselves, so the public methods reach the list only through them.
 * The create methods build on the try methods and differ only in turning an empty answer into a
 * CError.
 */
#include "zuvo/net/ConnectionManager.h"

#include "zuvo/core/Exception.h"
#include "zuvo/net/NetTexts.h"

namespace zuvo {
namespace net {

ZUVO_DEFINE_GLOBAL_INSTANCE(IConnectionManager, createGlobalConnectionManager)
ZUVO_DEFINE_GLOBAL_INSTANCE(IConnectionDockManager, createGlobalConnectionDockManager)

namespace {

void addEntry(IMutex* mutex, CArray* factories, IBase* factory) {
    if (!factory) return;
    // The guard is declared after this local, so it is destroyed first and unlocks while the local
    // still stands.
    P<IMutex> lock = mutex;
    CMutexLock guard(lock);
    factories->add(factory);
}

// Takes the factory as IBase, the type under which addEntry stored it, so that the array compares
// like with like.
bool removeEntry(IMutex* mutex, CArray* factories, IBase const* factory) {
    if (!factory) return false;
    P<IMutex> lock = mutex;
    CMutexLock guard(lock);
    return factories->remove(factory);
}

// Asks the entries from the newest to the oldest; the first answer wins.
template <class R, class F, class Ask> PT<R> searchFactories(IMutex* mutex, CArray* factories, Ask ask) {
    // The lock stays held through every ask below, so other threads that add or remove wait until
    // the search ends.
    P<IMutex> lock = mutex;
    CMutexLock guard(lock);
    for (int i = factories->getSize() - 1; i >= 0; --i) {
        // The list may have become shorter during an ask. With three entries of which one is left
        // after index 2 was asked, index 1 is passed over and index 0 is still asked.
        if (i >= factories->getSize()) continue;
        P<IBase> entry = (*factories)[i];
        F* factory = tryCast<F>(entry.get());
        // An entry that does not offer the wanted interface is skipped, not treated as an error.
        if (!factory) continue;
        P<R> answer = ask(factory);
        if (answer) return answer;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- connections

CConnectionManager::CConnectionManager() {
    m_factories = newObj<CArray>();
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
}

CConnectionManager::~CConnectionManager() {
    m_factories = nullptr;
    m_lock = nullptr;
}

void CConnectionManager::addConnectionFactory(IConnectionFactory* factory) {
    addEntry(m_lock, m_factories, factory);
}

bool CConnectionManager::removeConnectionFactory(IConnectionFactory* factory) {
    return removeEntry(m_lock, m_factories, factory);
}

PT<IConnection> CConnectionManager::tryCreateConnection(INetAddress const& address,
                                                        TConstOptArg<IValueList> options) {
    // The lambda may capture by reference because it runs only inside this call.
    return searchFactories<IConnection, IConnectionFactory>(
        m_lock, m_factories,
        [&](IConnectionFactory* factory) { return factory->tryCreateConnection(address, options); });
}

PT<IConnection> CConnectionManager::createConnection(INetAddress const& address,
                                                     TConstOptArg<IValueList> options) {
    // An exception from a factory passes straight through; only a null answer leads to the error
    // below.
    P<IConnection> connection = tryCreateConnection(address, options);
    if (connection) return connection;
    throw CError(localized("zuvo.net.CConnectionManager.UnsupportedAddressType",
                           L"Cannot create network connection. The address type is not supported."),
                 nil);
}

// ---------------------------------------------------------------- docks

CConnectionDockManager::CConnectionDockManager() {
    m_factories = newObj<CArray>();
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
}

CConnectionDockManager::~CConnectionDockManager() {
    m_factories = nullptr;
    m_lock = nullptr;
}

void CConnectionDockManager::addConnectionDockFactory(IConnectionDockFactory* factory) {
    addEntry(m_lock, m_factories, factory);
}

bool CConnectionDockManager::removeConnectionDockFactory(IConnectionDockFactory* factory) {
    return removeEntry(m_lock, m_factories, factory);
}

PT<IConnectionDock> CConnectionDockManager::tryCreateConnectionDock(INetAddress const& address,
                                                                    TConstOptArg<IValueList> options) {
    return searchFactories<IConnectionDock, IConnectionDockFactory>(
        m_lock, m_factories,
        [&](IConnectionDockFactory* factory) { return factory->tryCreateConnectionDock(address, options); });
}

PT<IConnectionDock> CConnectionDockManager::createConnectionDock(INetAddress const& address,
                                                                 TConstOptArg<IValueList> options) {
    P<IConnectionDock> dock = tryCreateConnectionDock(address, options);
    if (dock) return dock;
    throw CError(localized("zuvo.net.CConnectionDockManager.UnsupportedAddressType",
                           L"Cannot create network connection dock. The address type is not supported."),
                 nil);
}

} // namespace net
} // namespace zuvo
