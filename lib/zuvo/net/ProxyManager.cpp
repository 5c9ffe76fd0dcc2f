#include "zuvo/net/ProxyManager.h"

namespace zuvo {
namespace net {

ZUVO_DEFINE_GLOBAL_INSTANCE(IProxyManager, createGlobalProxyManager)

} // namespace net
} // namespace zuvo
