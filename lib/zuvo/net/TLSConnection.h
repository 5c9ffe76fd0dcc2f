// TLS client connections over another connection (OpenSSL).
#ifndef ZUVO_NET_TLSCONNECTION_H
#define ZUVO_NET_TLSCONNECTION_H

#include "zuvo/core/Exception.h"
#include "zuvo/net/Connection.h"

namespace zuvo {
namespace net {

// A secure connection that could not be made: the handshake failed or the
// server's certificate was not accepted. The text names the host.
class ZUVO_API CTLSError : public CError {
public:
    CTLSError(String const& text, String const& host);
    PT<CException> cloneException() const override;

    String getHost() const { return m_host; }

private:
    String m_host;
};

// TLS 1.2 or later as a client over the streams of a transport connection.
// The server's certificate must chain to a trusted authority (the system's
// trust store) and name the host (a DNS name, or an IP address literal).
// Nothing is sent in clear after a failed check: every transfer then raises
// the same CTLSError.
//
// The handshake runs in waitConnected, or with the first transfer: blocking
// transfers finish it, non-blocking ones advance it and take or give nothing
// until it is done. The waits are the transport's, with its time limit.
// Transfers run one at a time; close() may come from another thread and wakes
// a transfer that waits.
class ZUVO_API CTLSConnection : public CObject, public virtual IConnection, public virtual ITimeLimitedConnection {
public:
    class CSession;

    // The host is the name the certificate must carry; it also goes to the
    // server as the requested name unless it is an address literal.
    CTLSConnection(IConnection* transport, String const& host);
    ~CTLSConnection() override;
    CTLSConnection(CTLSConnection const&) = delete;
    CTLSConnection& operator=(CTLSConnection const&) = delete;

    bool isConnected() const override;
    // Waits for the transport's connect and runs the handshake; CTLSError
    // when it fails.
    void waitConnected() const override;
    PT<IInStream> getInStream() override;
    PT<IOutStream> getOutStream() override;
    PT<INetAddress> getLocalAddress() const override;
    PT<INetAddress> getPartnerAddress() const override;
    void close() override;

    // The transport's bound.
    void setTimeLimit(int milliseconds) override;
    int getTimeLimit() const override;

    // Tests only: trust the authorities of this PEM file instead of the
    // system's store (an empty text: the system's store again). Connections
    // made afterwards use it.
    static void setCAFileForTests(String const& path);

private:
    P<IConnection> m_transport;
    P<CSession> m_session;
    P<IInStream> m_inStream;
    P<IOutStream> m_outStream;
};

} // namespace net
} // namespace zuvo

#endif
