// Which proxy, if any, leads to a host.
#ifndef ZUVO_NET_PROXYMANAGER_H
#define ZUVO_NET_PROXYMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/core/URI.h"

namespace zuvo {
namespace net {

class ZUVO_API IProxyManager : public virtual IBase {
public:
    // The URI of the proxy through which the host is reached for the scheme,
    // or null for a direct connection.
    virtual PT<IURI> getProxyForHost(String const& host, String const& scheme) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IProxyManager)
};

ZUVO_API PT<IProxyManager> createGlobalProxyManager();

} // namespace net
} // namespace zuvo

#endif
