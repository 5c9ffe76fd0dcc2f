/*
 * Resolves "dns" URIs to IPv4 addresses, each lookup on a thread of its own because getaddrinfo
 * blocks. tryBeginNameResolution creates a CResolution and starts it; the worker runs
 * threadHandler, stores address and error code under m_lock, and sets m_finished. The resolving
 * methods wait for that signal before they read the result. m_done marks the result as settled, by
 * the worker or by abort(), whichever comes first.
 */
#include "zuvo/net/wx/DNSNameResolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "zuvo/core/Errors.h"
#include "zuvo/net/NetTexts.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/wx/ThreadManager.h"

namespace zuvo {
namespace net {
namespace wx {

namespace {

String netDBText(int code) {
    if (code == 1) return localized("zuvo.error.hostNotFound", L"Host not found");
    P<CStringFormat> format = newObj<CStringFormat>(String("NetDB error %d"));
    format->doInt(code, true);
    return format->toString();
}

// The resolver's error numbers, as the host-name lookup of netdb counts them.
int errorCodeOf(int result) {
    switch (result) {
    case EAI_NONAME:
        return 1;
    case EAI_AGAIN:
        return 2;
    case EAI_FAIL:
        return 3;
#ifdef EAI_NODATA
    // Compiled in where netdb.h defines this code, as not every platform does.
    case EAI_NODATA:
        return 4;
#endif
    default:
        return -1;
    }
}

} // namespace

// ---------------------------------------------------------------- error

CNetDBError::CNetDBError(int code) : CError(netDBText(code), nil) {}

PT<CException> CNetDBError::cloneException() const {
    return newObj<CNetDBError>(*this);
}

// ---------------------------------------------------------------- resolution

// What the worker thread runs. It holds the resolution only until the lookup
// has ended, so the resolution's own reference to the thread makes no cycle.
class CDNSNameResolver::CResolution::CWorker : public CObject {
public:
    explicit CWorker(CResolution* resolution) : m_resolution(resolution) {}

    void run() {
        // The local reference keeps the resolution alive during the lookup and lets go when run()
        // ends. If it is the last one, the destructor runs on this very thread.
        P<CResolution> resolution = m_resolution;
        m_resolution = nullptr;
        resolution->threadHandler();
    }

private:
    P<CResolution> m_resolution;
};

CDNSNameResolver::CResolution::CResolution(IURI const& name) : m_done(false), m_errorCode(0), m_workerThreadID(-1) {
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
    // The worker reads the name later, when the caller's URI may be gone, so the resolution keeps
    // its own copy.
    m_name = name.clone();
    m_finished = ISignalFactory::getGlobalInstance()->createSignal();
}

CDNSNameResolver::CResolution::~CResolution() {
    try {
        abort();
    } catch (...) {
        // A mutex that fails here has nothing left to guard.
    }
    P<IThread> worker = m_worker;
    m_worker = nullptr;
    if (!worker) return;
    try {
        if (m_workerThreadID.load() == IThreadManager::getGlobalInstance()->getCurrentThreadID()) {
            // The worker let go of its own lookup and cannot wait for its own end.
            zuvo::wx::joinOnHelperThread(worker);
        } else {
            // Here the lookup has ended: this waits only for the thread's last steps.
            worker->join();
        }
    } catch (...) {
        // Without a helper the handle goes as it is.
    }
}

PCT<IURI> CDNSNameResolver::CResolution::getName() const {
    return PCT<IURI>(m_name.get());
}

// Follows the signal and not m_done: after abort() this stays false until the worker has come back
// from its lookup.
bool CDNSNameResolver::CResolution::hasFinished() const {
    return m_finished->isSet();
}

void CDNSNameResolver::CResolution::waitFinished() const {
    m_finished->wait(-1);
}

PT<INetAddress> CDNSNameResolver::CResolution::getNetAddress() const {
    CMutexLock guard(m_lock);
    return PT<INetAddress>(m_address);
}

int CDNSNameResolver::CResolution::getErrorCode() const {
    CMutexLock guard(m_lock);
    return m_errorCode;
}

// Settles the result as no address and code -1, and the worker then stores nothing. It does not
// interrupt getaddrinfo or release those who wait, and after a finished lookup it changes nothing.
void CDNSNameResolver::CResolution::abort() {
    CMutexLock guard(m_lock);
    if (m_done) return;
    m_done = true;
    m_errorCode = -1;
}

// The caller must hold a reference to the resolution throughout, since the new thread may finish
// its work before m_worker is stored.
void CDNSNameResolver::CResolution::begin() {
    P<CWorker> worker = newObj<CWorker>(this);
    P<IThread> thread = IThreadManager::getGlobalInstance()->createThread(TDelegate0V(worker.get(), &CWorker::run, true));
    CMutexLock guard(m_lock);
    m_worker = thread;
}

void CDNSNameResolver::CResolution::threadHandler() {
    int code = -1;
    unsigned int address = 0;
    bool found = false;
    try {
        // The destructor compares this ID with its own thread to find out whether it may join.
        m_workerThreadID = IThreadManager::getGlobalInstance()->getCurrentThreadID();
        String host = toCPZ(m_name->getPath());
        addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_INET;
        // One socket type is asked for, because otherwise getaddrinfo may list the same address
        // once for each type.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        int result = ::getaddrinfo(reinterpret_cast<char const*>(host->getData()), nullptr, &hints, &list);
        if (result == 0) {
            code = 0;
            for (addrinfo* entry = list; entry; entry = entry->ai_next) {
                // The type and length are checked before the cast to sockaddr_in; the first entry
                // that passes is used and later ones are ignored.
                if (entry->ai_family != AF_INET || !entry->ai_addr ||
                    entry->ai_addrlen < static_cast<socklen_t>(sizeof(sockaddr_in))) {
                    continue;
                }
                sockaddr_in const* in = reinterpret_cast<sockaddr_in const*>(entry->ai_addr);
                address = ntohl(in->sin_addr.s_addr);
                found = true;
                break;
            }
            ::freeaddrinfo(list);
        } else {
            code = errorCodeOf(result);
        }
    } catch (...) {
        code = -1;
        found = false;
    }
    try {
        // Created before the lock is taken, so that the mutex covers just the check of m_done and
        // the assignments.
        P<INetAddress> made;
        if (found) made = newObj<CIPAddress>(address);
        CMutexLock guard(m_lock);
        if (!m_done) {
            m_errorCode = code;
            m_address = made;
            m_done = true;
        }
    } catch (...) {
        // Nothing stored: the lookup ends without an address.
    }
    // Comes last and outside the try blocks: the result is in place before a waiter wakes, and a
    // caught exception still leads here. Without it waitFinished would not return.
    m_finished->set();
}

// ---------------------------------------------------------------- resolver

bool CDNSNameResolver::acceptsName(IURI const& name) {
    return name.hasScheme(String("dns")) && !name.hasHost() && !name.hasQuery() && !name.hasFragment() &&
           name.hasPath();
}

PT<INetNameResolution> CDNSNameResolver::tryBeginNameResolution(IURI const& name) {
    if (!acceptsName(name)) return nullptr;
    P<CResolution> resolution = newObj<CResolution>(name);
    resolution->begin();
    return PT<INetNameResolution>(resolution);
}

PT<INetNameResolution> CDNSNameResolver::beginNameResolution(IURI const& name) {
    P<INetNameResolution> resolution = tryBeginNameResolution(name);
    if (resolution) return resolution;
    throw CURIError(localized("zuvo.CDNSNameResolver.UnsupportedNamingScheme",
                              L"The network name '%URI%' could not be resolved to an address because the naming "
                              L"scheme is not supported."),
                    &name);
}

// Null covers both a name that is not accepted and a lookup without an address; resolveName throws
// a different error for each.
PT<INetAddress> CDNSNameResolver::tryResolveName(IURI const& name) {
    P<INetNameResolution> resolution = tryBeginNameResolution(name);
    if (!resolution) return nullptr;
    resolution->waitFinished();
    return resolution->getNetAddress();
}

PT<INetAddress> CDNSNameResolver::resolveName(IURI const& name) {
    P<INetNameResolution> started = beginNameResolution(name);
    // The cast holds because tryBeginNameResolution creates no other type; it gives access to
    // getErrorCode, while started keeps the object alive.
    CResolution* resolution = cast<CResolution>(started.get());
    resolution->waitFinished();
    P<INetAddress> address = resolution->getNetAddress();
    if (address) return address;
    throw CNetDBError(resolution->getErrorCode());
}

} // namespace wx
} // namespace net
} // namespace zuvo
