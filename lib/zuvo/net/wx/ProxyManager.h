// The proxy manager of the platform back-end.
#ifndef ZUVO_NET_WX_PROXYMANAGER_H
#define ZUVO_NET_WX_PROXYMANAGER_H

#include "zuvo/net/ProxyManager.h"

namespace zuvo {
namespace net {
namespace wx {

// Every host is reached directly.
class ZUVO_API CProxyManager : public CObject, public virtual IProxyManager {
public:
    // Always null.
    PT<IURI> getProxyForHost(String const& host, String const& scheme) override;
};

} // namespace wx
} // namespace net
} // namespace zuvo

#endif
