// A GET of an "http" or "https" URI: name resolution, one TCP connection per
// request (under TLS for "https"), the exchange, and redirects followed by
// starting over.
#ifndef ZUVO_NET_HTTP_HTTPCLIENT_H
#define ZUVO_NET_HTTP_HTTPCLIENT_H

#include "zuvo/net/Connection.h"
#include "zuvo/net/NameResolver.h"
#include "zuvo/net/http/HTTPOperation.h"

namespace zuvo {
namespace net {

// Fetches one document (with the redirects that lead to it). Blocking calls
// return only when the final response header is in; non-blocking calls do
// what can be done without waiting. A failed step is tried again by the next
// call. At most MaxRedirects redirects are followed; a secure fetch follows
// none to "http". An "https" fetch checks the server's certificate and host
// name (CTLSError when they do not hold) and goes through no proxy.
class ZUVO_API CHTTPClient : public CObject {
public:
    static const int MaxRedirects = 10;
    // Milliseconds a connect, send or receive may go without progress.
    static const int DefaultTimeLimit = 60000;

    CHTTPClient();
    ~CHTTPClient() override;
    CHTTPClient(CHTTPClient const&) = delete;
    CHTTPClient& operator=(CHTTPClient const&) = delete;

    void setFollowRedirects(bool follow);
    bool getFollowRedirects() const;
    PT<CHTTPOperation> getOperation() const;
    // Null while no name has been resolved.
    PT<INetAddress> getConnectAddress();
    // A URI without a port gets the port 80.
    void setTargetURI(IURI const& uri);
    PT<IURI> getTargetURI() const;
    // None clears the proxy; a URI without a port gets the port 8080. Through
    // a proxy the request names the document by its absolute URI.
    void setProxyURI(TConstOptArg<IURI> proxy);
    PT<IURI> getProxyURI() const;
    // Bounds the blocking wait for the name lookup and every wait of the
    // connections made from now on; -1 for none. A wait that runs out raises
    // the system error of ETIMEDOUT.
    void setTimeLimit(int milliseconds);
    int getTimeLimit() const;

    // Prepares a GET of the URI; the fragment is not sent. A URI without a
    // port gets 80, or 443 for "https". Throws CURITypeNotSupportedError for a
    // scheme other than "http" and "https".
    void initForGet(IURI const& uri, bool flag);
    // Whether the document is fetched over TLS.
    bool isSecure() const;
    // Follows a redirect of the response that has been read; true when it did.
    bool handleRedirect();
    // True once the final response header has been read.
    bool performOperation(bool blocking);

private:
    // Runs the states from the current one; false when one cannot go on now
    // or a redirect was followed.
    bool runPass(bool blocking);
    void attachConnection();

    P<IURI> m_targetURI;
    P<IURI> m_proxyURI;
    bool m_followRedirects;
    P<CHTTPOperation> m_operation;
    P<IURI> m_connectURI;
    int m_state;
    P<INetNameResolution> m_resolution;
    P<INetAddress> m_connectAddress;
    P<IConnection> m_connection;
    // The escaped path and query of the document.
    String m_documentTarget;
    int m_redirects;
    int m_timeLimit;
    bool m_secure;
};

} // namespace net
} // namespace zuvo

#endif
