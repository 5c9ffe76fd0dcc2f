// Resolution of "tcp" and "udp" names (scheme, host and port).
#ifndef ZUVO_NET_TCPUDPNAMERESOLVER_H
#define ZUVO_NET_TCPUDPNAMERESOLVER_H

#include "zuvo/net/NameResolver.h"

namespace zuvo {
namespace net {

// Looks nothing up itself: the host goes to the process-wide registry as the
// name "dns:<host>", and a "tcp" name gets a TCP address of the address found
// and the URI's port (-1 without one). A "udp" name never gets an address.
// Stateless; any thread may use it.
class ZUVO_API CTCPUDPNameResolver : public CObject, public virtual INetNameResolver {
public:
    // A lookup of a "tcp" or "udp" name over the lookup of its host.
    class ZUVO_API CResolution : public CObject, public virtual INetNameResolution {
    public:
        CResolution(INetNameResolution* hostLookup, IURI const& name);
        ~CResolution() override;
        CResolution(CResolution const&) = delete;
        CResolution& operator=(CResolution const&) = delete;

        // The "tcp" or "udp" name, not the host's "dns" name.
        PCT<IURI> getName() const override;
        bool hasFinished() const override;
        void waitFinished() const override;
        // Made once, then the same object every time; null for a "udp" name.
        PT<INetAddress> getNetAddress() const override;
        void abort() override;

    private:
        P<IURI> m_name;
        P<INetNameResolution> m_hostLookup;
        mutable P<INetAddress> m_address;
    };

    PT<INetAddress> tryResolveName(IURI const& name) override;
    // Throws CURITypeNotSupportedError for other schemes; an unknown host raises
    // the registry's error for the "dns" name.
    PT<INetAddress> resolveName(IURI const& name) override;
    PT<INetNameResolution> tryBeginNameResolution(IURI const& name) override;
    PT<INetNameResolution> beginNameResolution(IURI const& name) override;

    // Whether the resolver takes the name: scheme "tcp" or "udp", in any case.
    static bool acceptsName(IURI const& name);
    // "dns:<host>" of the name: a path and nothing else.
    static PT<IURI> createHostName(IURI const& name);
};

} // namespace net
} // namespace zuvo

#endif
