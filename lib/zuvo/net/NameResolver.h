// Name resolution: network names given as URIs ("tcp://host:port",
// "dns:host") turned into network addresses by a registry of resolvers.
#ifndef ZUVO_NET_NAMERESOLVER_H
#define ZUVO_NET_NAMERESOLVER_H

#include "zuvo/containers/Array.h"
#include "zuvo/core/Global.h"
#include "zuvo/core/URI.h"
#include "zuvo/net/Address.h"

namespace zuvo {
namespace net {

// One running or finished lookup.
class ZUVO_API INetNameResolution : public virtual IBase {
public:
    // The name the lookup was started for.
    virtual PCT<IURI> getName() const = 0;
    // True once the lookup has ended, found or not; never blocks.
    virtual bool hasFinished() const = 0;
    // Blocks until the lookup has ended.
    virtual void waitFinished() const = 0;
    // The address found; null while running, after a failure and after an abort
    // that came first. Never blocks.
    virtual PT<INetAddress> getNetAddress() const = 0;
    // Gives up the result; the lookup itself may go on to its end.
    virtual void abort() = 0;
};

// Turns names of the schemes it handles into addresses. The try forms answer
// null for a name they do not handle (and the synchronous one for a failed
// lookup); the plain forms throw instead.
class ZUVO_API INetNameResolver : public virtual IBase {
public:
    virtual PT<INetAddress> tryResolveName(IURI const& name) = 0;
    virtual PT<INetAddress> resolveName(IURI const& name) = 0;
    virtual PT<INetNameResolution> tryBeginNameResolution(IURI const& name) = 0;
    virtual PT<INetNameResolution> beginNameResolution(IURI const& name) = 0;
};

// The registry of resolvers, itself a resolver.
class ZUVO_API INetNameResolverManager : public virtual INetNameResolver {
public:
    virtual void addResolver(INetNameResolver* resolver) = 0;
    // Removes the first entry that is this very object.
    virtual bool removeResolver(INetNameResolver* resolver) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(INetNameResolverManager)
};

// Offers a name to its resolvers, the most recently added first, and takes the
// first answer. The lock guards only the list: the resolvers are asked without
// it, so a lookup that waits keeps no other thread from the registry, and a
// resolver may ask the registry again.
class ZUVO_API CNetNameResolverManager : public CObject, public virtual INetNameResolverManager {
public:
    CNetNameResolverManager();
    ~CNetNameResolverManager() override;
    CNetNameResolverManager(CNetNameResolverManager const&) = delete;
    CNetNameResolverManager& operator=(CNetNameResolverManager const&) = delete;

    // A null resolver is ignored. One resolver may be added more than once.
    void addResolver(INetNameResolver* resolver) override;
    bool removeResolver(INetNameResolver* resolver) override;
    PT<INetAddress> tryResolveName(IURI const& name) override;
    // CURIError "Error resolving the network name '%URI%'." when no resolver answers.
    PT<INetAddress> resolveName(IURI const& name) override;
    PT<INetNameResolution> tryBeginNameResolution(IURI const& name) override;
    // CURIError "Error resolving the network name '%URI%'. The naming scheme is
    // not supported." when no resolver takes the name.
    PT<INetNameResolution> beginNameResolution(IURI const& name) override;

private:
    P<IMutex> m_lock;
    P<CArray> m_resolvers;
};

// The process-wide registry: the tcp/udp resolver, then the dns resolver.
ZUVO_API PT<INetNameResolverManager> createGlobalNetNameResolverManager();
// Adds one more dns resolver to the registry.
ZUVO_API void addDNSNameResolver(INetNameResolverManager* manager);

} // namespace net
} // namespace zuvo

#endif
