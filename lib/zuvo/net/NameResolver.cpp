#include "zuvo/net/NameResolver.h"

#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/net/NetTexts.h"

namespace zuvo {
namespace net {

ZUVO_DEFINE_GLOBAL_INSTANCE(INetNameResolverManager, createGlobalNetNameResolverManager)

CNetNameResolverManager::CNetNameResolverManager() {
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
    m_resolvers = newObj<CArray>();
}

CNetNameResolverManager::~CNetNameResolverManager() {}

void CNetNameResolverManager::addResolver(INetNameResolver* resolver) {
    if (!resolver) return;
    P<IMutex> lock = m_lock;
    CMutexLock guard(lock);
    m_resolvers->add(resolver);
}

bool CNetNameResolverManager::removeResolver(INetNameResolver* resolver) {
    if (!resolver) return false;
    P<IMutex> lock = m_lock;
    CMutexLock guard(lock);
    // The array compares identity, as the entries are kept as IBase.
    return m_resolvers->remove(static_cast<IBase const*>(resolver));
}

namespace {

// Asks the entries from the last added to the first; the first answer wins. The
// entries are taken under the lock and asked without it, so that a lookup that
// waits holds up no other thread's use of the registry; an entry removed in the
// meantime may still be asked once.
template <class R, class Ask> PT<R> searchResolvers(IMutex* mutex, CArray* resolvers, Ask ask) {
    std::vector<P<IBase>> entries;
    {
        P<IMutex> lock = mutex;
        CMutexLock guard(lock);
        int const count = resolvers->getSize();
        entries.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) entries.push_back((*resolvers)[i]);
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        INetNameResolver* resolver = cast<INetNameResolver>(entry->get());
        P<R> answer = ask(resolver);
        if (answer) return answer;
    }
    return nullptr;
}

} // namespace

PT<INetAddress> CNetNameResolverManager::tryResolveName(IURI const& name) {
    return searchResolvers<INetAddress>(m_lock, m_resolvers,
                                        [&name](INetNameResolver* resolver) { return resolver->tryResolveName(name); });
}

PT<INetAddress> CNetNameResolverManager::resolveName(IURI const& name) {
    P<INetAddress> address = tryResolveName(name);
    if (address) return address;
    throw CURIError(localized("zuvo.net.CNetNameResolverManager.CannotResolveName",
                              L"Error resolving the network name '%URI%'."),
                    &name);
}

PT<INetNameResolution> CNetNameResolverManager::tryBeginNameResolution(IURI const& name) {
    return searchResolvers<INetNameResolution>(
        m_lock, m_resolvers, [&name](INetNameResolver* resolver) { return resolver->tryBeginNameResolution(name); });
}

PT<INetNameResolution> CNetNameResolverManager::beginNameResolution(IURI const& name) {
    P<INetNameResolution> resolution = tryBeginNameResolution(name);
    if (resolution) return resolution;
    throw CURIError(localized("zuvo.net.CNetNameResolverManager.NamingSchemeNotSupported",
                              L"Error resolving the network name '%URI%'. The naming scheme is not supported."),
                    &name);
}

} // namespace net
} // namespace zuvo
