/*
 * Resolves "tcp" and "udp" names by rewriting them as "dns" names and asking the global registry
 * for the host. The synchronous methods turn the address found into a TCP address at once; the
 * asynchronous ones wrap the host lookup in a CResolution, which does so when its result is first
 * fetched. The port never reaches the host lookup and is taken from the original name.
 */
#include "zuvo/net/TCPUDPNameResolver.h"

#include "zuvo/core/Errors.h"

namespace zuvo {
namespace net {

namespace {

bool isTCP(IURI const& name) {
    return name.hasScheme(String("tcp"));
}

// The TCP address of a found address; it must be an IPv4 address.
PT<INetAddress> tcpAddressOf(INetAddress const* found, IURI const& name) {
    IIPAddress const* ip = cast<IIPAddress>(found);
    return newObj<CTCPAddress>(*ip, name.getPortNumber());
}

} // namespace

// ---------------------------------------------------------------- resolution

CTCPUDPNameResolver::CResolution::CResolution(INetNameResolution* hostLookup, IURI const& name)
    : m_name(name.clone()), m_hostLookup(hostLookup) {}

CTCPUDPNameResolver::CResolution::~CResolution() {}

// Answers from the clone made in the constructor, so the caller's URI need not outlive the lookup.
PCT<IURI> CTCPUDPNameResolver::CResolution::getName() const {
    return PCT<IURI>(m_name.get());
}

bool CTCPUDPNameResolver::CResolution::hasFinished() const {
    return m_hostLookup->hasFinished();
}

void CTCPUDPNameResolver::CResolution::waitFinished() const {
    m_hostLookup->waitFinished();
}

PT<INetAddress> CTCPUDPNameResolver::CResolution::getNetAddress() const {
    // An address once made is kept, so a later abort does not take it back.
    if (m_address) return m_address;
    P<INetAddress> found = m_hostLookup->getNetAddress();
    if (!found) return nullptr;
    // For a "udp" name the member stays null, so null is returned even after the host was found.
    if (isTCP(*m_name)) m_address = tcpAddressOf(found, *m_name);
    return m_address;
}

void CTCPUDPNameResolver::CResolution::abort() {
    m_hostLookup->abort();
}

// ---------------------------------------------------------------- resolver

bool CTCPUDPNameResolver::acceptsName(IURI const& name) {
    return name.hasScheme(String("tcp")) || name.hasScheme(String("udp"));
}

PT<IURI> CTCPUDPNameResolver::createHostName(IURI const& name) {
    return newObj<CURI>(String("dns"), name.getHost());
}

PT<INetAddress> CTCPUDPNameResolver::tryResolveName(IURI const& name) {
    if (!acceptsName(name)) return nullptr;
    P<IURI> host = createHostName(name);
    // This asks the registry that may hold this very resolver. It does not recurse without end,
    // because acceptsName refuses the "dns" scheme.
    P<INetAddress> found = INetNameResolverManager::getGlobalInstance()->tryResolveName(*host);
    if (!found || !isTCP(name)) return nullptr;
    return tcpAddressOf(found, name);
}

PT<INetAddress> CTCPUDPNameResolver::resolveName(IURI const& name) {
    if (!acceptsName(name)) throw CURITypeNotSupportedError(&name);
    P<IURI> host = createHostName(name);
    P<INetAddress> found = INetNameResolverManager::getGlobalInstance()->resolveName(*host);
    if (!found || !isTCP(name)) return nullptr;
    return tcpAddressOf(found, name);
}

PT<INetNameResolution> CTCPUDPNameResolver::tryBeginNameResolution(IURI const& name) {
    if (!acceptsName(name)) return nullptr;
    P<IURI> host = createHostName(name);
    P<INetNameResolution> lookup = INetNameResolverManager::getGlobalInstance()->tryBeginNameResolution(*host);
    // No resolver took the "dns" name, so the registry can go on to its older entries.
    if (!lookup) return nullptr;
    return newObj<CResolution>(lookup.get(), name);
}

PT<INetNameResolution> CTCPUDPNameResolver::beginNameResolution(IURI const& name) {
    if (!acceptsName(name)) throw CURITypeNotSupportedError(&name);
    P<IURI> host = createHostName(name);
    // Throws when no resolver takes the host, so there is no null check before the wrapping.
    P<INetNameResolution> lookup = INetNameResolverManager::getGlobalInstance()->beginNameResolution(*host);
    return newObj<CResolution>(lookup.get(), name);
}

} // namespace net
} // namespace zuvo
