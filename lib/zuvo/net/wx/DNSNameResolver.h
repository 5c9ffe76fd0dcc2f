// Resolution of "dns" names (the host name as the URI's path) into IPv4
// addresses, each lookup on a worker thread of its own.
#ifndef ZUVO_NET_WX_DNSNAMERESOLVER_H
#define ZUVO_NET_WX_DNSNAMERESOLVER_H

#include <atomic>

#include "zuvo/core/Exception.h"
#include "zuvo/core/Signal.h"
#include "zuvo/net/NameResolver.h"

namespace zuvo {
namespace net {
namespace wx {

// A failed host lookup. Code 1 (host not found) gives the localised "Host not
// found", every other code "NetDB error <code>".
class ZUVO_API CNetDBError : public CError {
public:
    explicit CNetDBError(int code);
    PT<CException> cloneException() const override;
};

// Takes a name with the scheme "dns" (any case), a path and no host, query or
// fragment. Stateless; any thread may use it. There is no cache.
class ZUVO_API CDNSNameResolver : public CObject, public virtual INetNameResolver {
public:
    // One lookup. The worker keeps it alive while it runs, so its holder may
    // let go of it at any time. Its worker thread is always joined by another
    // thread: by the one that lets go of the ended lookup, or, when that is the
    // worker itself (its holder let go while it ran), by a short-lived helper.
    //
    // Error codes: 0 while running and after a lookup that ended with a result
    // (usable or not); 1 host not found, 2 temporary failure, 3 unrecoverable
    // failure, 4 no address for the name; -1 after abort and for other failures.
    class ZUVO_API CResolution : public CObject, public virtual INetNameResolution {
    public:
        explicit CResolution(IURI const& name);
        // Aborts first.
        ~CResolution() override;
        CResolution(CResolution const&) = delete;
        CResolution& operator=(CResolution const&) = delete;

        PCT<IURI> getName() const override;
        bool hasFinished() const override;
        void waitFinished() const override;
        PT<INetAddress> getNetAddress() const override;
        // Gives up the result of a running lookup: code -1, no address. Neither
        // stops nor waits for the worker; hasFinished turns true when it ends.
        void abort() override;

        // Starts the worker thread.
        void begin();
        // The worker's work: the lookup, then the outcome stored and the
        // finished signal set.
        void threadHandler();
        int getErrorCode() const;

    private:
        class CWorker;

        P<IURI> m_name;
        bool m_done;
        P<INetAddress> m_address;
        int m_errorCode;
        P<ISignal> m_finished;
        P<IThread> m_worker;
        P<IMutex> m_lock;
        // The worker's thread id once it runs; -1 before.
        std::atomic<long long> m_workerThreadID;
    };

    // Starts a lookup and waits for it; null when the lookup failed.
    PT<INetAddress> tryResolveName(IURI const& name) override;
    // Throws CURIError for a name it does not take and CNetDBError for a
    // failed lookup.
    PT<INetAddress> resolveName(IURI const& name) override;
    PT<INetNameResolution> tryBeginNameResolution(IURI const& name) override;
    PT<INetNameResolution> beginNameResolution(IURI const& name) override;

    static bool acceptsName(IURI const& name);
};

} // namespace wx
} // namespace net
} // namespace zuvo

#endif
