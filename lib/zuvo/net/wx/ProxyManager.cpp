#include "zuvo/net/wx/ProxyManager.h"

namespace zuvo {
namespace net {
namespace wx {

PT<IURI> CProxyManager::getProxyForHost(String const&, String const&) {
    return nullptr;
}

} // namespace wx
} // namespace net
} // namespace zuvo
