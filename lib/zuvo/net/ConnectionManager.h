// Registries of connection and connection-dock factories: an address goes to
// the registered factories, the most recently added first, and the first one
// that serves it makes the object.
#ifndef ZUVO_NET_CONNECTIONMANAGER_H
#define ZUVO_NET_CONNECTIONMANAGER_H

#include "zuvo/containers/Array.h"
#include "zuvo/core/Global.h"
#include "zuvo/net/Connection.h"

namespace zuvo {
namespace net {

// A registry of connection factories, itself a connection factory.
class ZUVO_API IConnectionManager : public virtual IConnectionFactory {
public:
    virtual void addConnectionFactory(IConnectionFactory* factory) = 0;
    // Removes the first entry, the oldest first, that is this very object.
    virtual bool removeConnectionFactory(IConnectionFactory* factory) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IConnectionManager)
};

class ZUVO_API IConnectionDockManager : public virtual IConnectionDockFactory {
public:
    virtual void addConnectionDockFactory(IConnectionDockFactory* factory) = 0;
    virtual bool removeConnectionDockFactory(IConnectionDockFactory* factory) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IConnectionDockManager)
};

// The searches run under the registry's lock; a factory must not call back
// into the registry that asks it from another thread while it works.
class ZUVO_API CConnectionManager : public CObject, public virtual IConnectionManager {
public:
    CConnectionManager();
    ~CConnectionManager() override;
    CConnectionManager(CConnectionManager const&) = delete;
    CConnectionManager& operator=(CConnectionManager const&) = delete;

    // A null factory is ignored. The same factory may stand more than once.
    virtual void addConnectionFactory(IConnectionFactory* factory) override;
    virtual bool removeConnectionFactory(IConnectionFactory* factory) override;
    // Null when no factory serves the address; a factory's error ends the search.
    virtual PT<IConnection> tryCreateConnection(INetAddress const& address,
                                                TConstOptArg<IValueList> options) override;
    // CError "Cannot create network connection. The address type is not
    // supported." when no factory serves the address.
    virtual PT<IConnection> createConnection(INetAddress const& address,
                                             TConstOptArg<IValueList> options) override;

private:
    P<IMutex> m_lock;
    P<CArray> m_factories;
};

class ZUVO_API CConnectionDockManager : public CObject, public virtual IConnectionDockManager {
public:
    CConnectionDockManager();
    ~CConnectionDockManager() override;
    CConnectionDockManager(CConnectionDockManager const&) = delete;
    CConnectionDockManager& operator=(CConnectionDockManager const&) = delete;

    virtual void addConnectionDockFactory(IConnectionDockFactory* factory) override;
    virtual bool removeConnectionDockFactory(IConnectionDockFactory* factory) override;
    virtual PT<IConnectionDock> tryCreateConnectionDock(INetAddress const& address,
                                                        TConstOptArg<IValueList> options) override;
    // CError "Cannot create network connection dock. The address type is not
    // supported." when no factory serves the address.
    virtual PT<IConnectionDock> createConnectionDock(INetAddress const& address,
                                                     TConstOptArg<IValueList> options) override;

private:
    P<IMutex> m_lock;
    P<CArray> m_factories;
};

// The process-wide registries, each with the TCP factory of the platform.
ZUVO_API PT<IConnectionManager> createGlobalConnectionManager();
ZUVO_API PT<IConnectionDockManager> createGlobalConnectionDockManager();

} // namespace net
} // namespace zuvo

#endif
