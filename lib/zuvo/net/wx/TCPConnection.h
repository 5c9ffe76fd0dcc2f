// Outgoing TCP connections, listening TCP docks and their factories.
#ifndef ZUVO_NET_WX_TCPCONNECTION_H
#define ZUVO_NET_WX_TCPCONNECTION_H

#include "zuvo/net/wx/SocketConnection.h"

namespace zuvo {
namespace net {
namespace wx {

// A socket connection that knows the addresses of its ends as far as the
// system reports them (an outgoing connection whose connect is still pending
// has no partner address).
class ZUVO_API CTCPConnection : public CSocketConnection {
public:
    explicit CTCPConnection(CSocket* socket);

    // Starts a non-blocking connect and returns at once. A refusal that the
    // system reports at once raises the system error; a later one shows at the
    // first transfer.
    static PT<CTCPConnection> createConnection(ITCPAddress const& address);
};

// A listening socket (close-on-exec, SO_REUSEADDR, backlog 128).
class ZUVO_API CTCPConnectionDock : public CObject, public virtual IConnectionDock {
public:
    // Takes over a bound, listening descriptor; raises the system error when
    // its address cannot be read (the descriptor then stays the caller's).
    explicit CTCPConnectionDock(int descriptor);
    ~CTCPConnectionDock() override;
    CTCPConnectionDock(CTCPConnectionDock const&) = delete;
    CTCPConnectionDock& operator=(CTCPConnectionDock const&) = delete;

    // Null at once when nobody waits.
    PT<IConnection> acceptConnection() override;
    // The bound address; for port 0 the port the system chose.
    PT<INetAddress> getDockAddress() const override;
    // Closes the listening descriptor once; accepted connections stay.
    void close() override;

    static PT<CTCPConnectionDock> createConnectionDock(ITCPAddress const& address);
    // On any local address.
    static PT<CTCPConnectionDock> createConnectionDock(int port);

private:
    int m_descriptor;
    P<INetAddress> m_dockAddress;
};

// Serve TCP addresses only; the option lists are not read.
class ZUVO_API CTCPConnectionFactory : public CObject, public virtual IConnectionFactory {
public:
    PT<IConnection> tryCreateConnection(INetAddress const& address, TConstOptArg<IValueList> options) override;
    PT<IConnection> createConnection(INetAddress const& address, TConstOptArg<IValueList> options) override;
};

class ZUVO_API CTCPConnectionDockFactory : public CObject, public virtual IConnectionDockFactory {
public:
    PT<IConnectionDock> tryCreateConnectionDock(INetAddress const& address,
                                                TConstOptArg<IValueList> options) override;
    PT<IConnectionDock> createConnectionDock(INetAddress const& address, TConstOptArg<IValueList> options) override;
};

} // namespace wx
} // namespace net
} // namespace zuvo

#endif
