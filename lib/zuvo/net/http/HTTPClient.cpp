/*
 * Drives a GET through numbered states. initForGet stores what to fetch; runPass then resolves the
 * name, opens a connection, attaches it and lets the operation exchange request and response, and
 * handleRedirect may send it back to the start with a new target. m_state keeps the place between
 * calls, so a non-blocking call that cannot go on returns and a later one resumes there; a step
 * that throws leaves m_state as it was. The target URI holds host and port for the connection,
 * while m_documentTarget holds the path and query for the request.
 */
#include "zuvo/net/http/HTTPClient.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "zuvo/core/Errors.h"
#include "zuvo/net/NetTexts.h"
#include "zuvo/core/SysError.h"
#include "zuvo/net/ConnectionManager.h"
#include "zuvo/net/ProxyManager.h"
#include "zuvo/net/TLSConnection.h"

namespace zuvo {
namespace net {

namespace {

// A null String counts as empty, so cloneAppend is not reached with a null on either side.
String concat(String const& a, String const& b) {
    if (b->isNull()) return a;
    if (a->isNull()) return b;
    return String(a->cloneAppend(*b));
}

// The URI with the given port when it has none.
P<IURI> withDefaultPort(IURI const& uri, char const* port) {
    if (uri.getPortNumber() != -1) return P<IURI>(uri.clone());
    return P<IURI>(newObj<CURI>(uri.getScheme(), uri.getPath(), uri.getHost(), String(port), uri.getUserInfo(),
                                uri.getQuery(), uri.getFragment()));
}

// Waits for the end of the lookup, at most the time limit (-1: none); the
// system error of ETIMEDOUT when it runs out.
void waitFinished(INetNameResolution& resolution, int timeLimit) {
    if (timeLimit < 0) {
        resolution.waitFinished();
        return;
    }
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimit);
    // The pause doubles while it is below 20 ms, giving 1, 2, 4, 8, 16 and then 32 ms for the
    // rest: a quick lookup is noticed soon and a slow one costs few wakeups.
    auto pause = std::chrono::milliseconds(1);
    while (!resolution.hasFinished()) {
        auto const now = std::chrono::steady_clock::now();
        // With a limit of 0 this is reached as soon as the first check finds the lookup
        // unfinished.
        if (now >= deadline) zuvo::wx::throwSysError(ETIMEDOUT);
        // The cast drops fractions: with 0.4 ms left it gives 0, and the added 1 keeps the loop
        // from spinning without sleep until the deadline.
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                          std::chrono::milliseconds(1);
        std::this_thread::sleep_for(pause < left ? pause : left);
        if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
}

} // namespace

CHTTPClient::CHTTPClient()
    : m_followRedirects(true), m_state(0), m_redirects(0), m_timeLimit(DefaultTimeLimit), m_secure(false) {
    m_operation = newObj<CHTTPOperation>();
}

CHTTPClient::~CHTTPClient() {}

void CHTTPClient::setFollowRedirects(bool follow) {
    m_followRedirects = follow;
}

bool CHTTPClient::getFollowRedirects() const {
    return m_followRedirects;
}

PT<CHTTPOperation> CHTTPClient::getOperation() const {
    return PT<CHTTPOperation>(m_operation);
}

// Through a proxy this is the proxy's address, since the lookup is for m_connectURI. After a
// redirect the earlier address stays until the new lookup has ended.
PT<INetAddress> CHTTPClient::getConnectAddress() {
    return PT<INetAddress>(m_connectAddress);
}

void CHTTPClient::setTargetURI(IURI const& uri) {
    m_targetURI = withDefaultPort(uri, "80");
}

PT<IURI> CHTTPClient::getTargetURI() const {
    return PT<IURI>(m_targetURI);
}

void CHTTPClient::setProxyURI(TConstOptArg<IURI> proxy) {
    if (!proxy.get()) {
        m_proxyURI = nullptr;
        return;
    }
    m_proxyURI = withDefaultPort(*proxy.get(), "8080");
}

PT<IURI> CHTTPClient::getProxyURI() const {
    return PT<IURI>(m_proxyURI);
}

void CHTTPClient::setTimeLimit(int milliseconds) {
    m_timeLimit = milliseconds < 0 ? -1 : milliseconds;
}

int CHTTPClient::getTimeLimit() const {
    return m_timeLimit;
}

bool CHTTPClient::isSecure() const {
    return m_secure;
}

void CHTTPClient::initForGet(IURI const& uri, bool) {
    bool const secure = uri.hasScheme(String("https"));
    if (!secure && !uri.hasScheme(String("http"))) throw CURITypeNotSupportedError(&uri);
    String const port = uri.getPort();
    CURI target(String("tcp"), nil, uri.getHost(), port->isEmpty() ? String(secure ? "443" : "80") : port, nil, nil,
                nil);
    // The path and query as they were escaped, so that escaped delimiters keep
    // their meaning; an empty path is "/".
    String path = uri.getEscapedPath();
    String document = path->isEmpty() ? String("/") : path;
    if (uri.hasQuery()) document = concat(concat(document, String("?")), uri.getEscapedQuery());
    // A proxy found for a secure fetch is stored like any other; the refusal comes in state 0 of
    // runPass.
    P<IURI> proxy = IProxyManager::getGlobalInstance()->getProxyForHost(uri.getHost(),
                                                                        String(secure ? "https" : "http"));

    // Members change only from here on, so a URI refused for its scheme leaves the earlier target
    // in place.
    setTargetURI(target);
    setProxyURI(proxy);
    m_secure = secure;
    m_documentTarget = document;
    m_operation->setRequestBodyStream(nullptr);
    P<CHTTPRequest> request = m_operation->getRequest();
    request->setMethod(String("GET"));
    request->setURI(CURI(document));
}

bool CHTTPClient::handleRedirect() {
    P<CHTTPResponse> response = m_operation->getResponse();
    int status = response->getStatusCode();
    // Other statuses, 308 among them, make this response the final one.
    if (!m_followRedirects || (status != 301 && status != 302 && status != 303 && status != 307)) return false;
    String location = response->getHeaderField(String("Location"));
    if (location->isEmpty()) return false;
    P<IURI> next;
    try {
        next = newObj<CURI>(location);
    } catch (CParseError const&) {
        // A location that is no URI is not followed.
        return false;
    }
    // A secure fetch never goes on in the clear.
    bool const secure = next->hasScheme(String("https"));
    if (!secure && (m_secure || !next->hasScheme(String("http")))) return false;
    // The count runs over the client's whole life, as nothing sets it back: ten redirects are
    // followed and the eleventh throws.
    if (m_redirects >= MaxRedirects) {
        throw CURIError(localized("zuvo.CHTTPClient.TooManyRedirects", L"Too many redirects at '%URI%'."),
                        next.get());
    }
    // initForGet must come before the reset: it removes the request body stream, and the reset
    // would otherwise have to rewind that stream or throw. The old connection stays in
    // m_connection until state 2 closes it.
    initForGet(*next, true);
    m_operation->reset();
    ++m_redirects;
    m_state = 0;
    return true;
}

// Runs for each new connection, because the request and response objects outlive it and must be
// given the new streams.
void CHTTPClient::attachConnection() {
    P<IOutStream> out = m_connection->getOutStream();
    P<IInStream> in = m_connection->getInStream();
    P<CHTTPRequest> request = m_operation->getRequest();
    P<CHTTPResponse> response = m_operation->getResponse();
    request->setOutStream(out);
    response->setInStream(in);
    String host = m_targetURI->getHost();
    if (m_targetURI->hasPort()) host = concat(concat(host, String(":")), m_targetURI->getPort());
    request->setHeaderField(String("Host"), host);
    request->setHeaderField(String("Connection"), String("close"));
    // A proxy needs the absolute form of the target.
    if (m_proxyURI) {
        String absolute = concat(String("http://"), host);
        request->setURI(CURI(concat(absolute, m_documentTarget)));
    } else {
        request->setURI(CURI(m_documentTarget));
    }
}

// State 0 starts the lookup, 1 waits for it, 2 opens the connection, 3 waits for that, 4 attaches
// the streams, 5 runs the exchange and 6 is done. A state moves m_state on only after its work has
// succeeded. At 6, further calls return true at once.
bool CHTTPClient::runPass(bool blocking) {
    while (m_state != 6) {
        switch (m_state) {
        case 0: {
            if (!m_targetURI) {
                throw CError(localized("zuvo.CHTTPClient.NoTarget", L"The HTTP client has no target."), nil);
            }
            // No tunnel through a proxy: a secure fetch goes to the server or
            // nowhere.
            if (m_secure && m_proxyURI) {
                String text = localized("zuvo.CHTTPClient.NoSecureProxy",
                                        L"A secure connection to %URI% cannot go through a proxy.");
                throw CURIError(text.cloneReplace(String("%URI%"), m_targetURI->toString()), nil);
            }
            m_connectURI = m_proxyURI ? m_proxyURI : m_targetURI;
            m_resolution = INetNameResolverManager::getGlobalInstance()->beginNameResolution(*m_connectURI);
            m_state = 1;
            break;
        }
        case 1: {
            if (blocking) waitFinished(*m_resolution, m_timeLimit);
            if (!m_resolution->hasFinished()) return false;
            P<INetAddress> address = m_resolution->getNetAddress();
            if (!address) {
                String text = localized("zuvo.CHTTPClient.AdressNotFound", L"The adress %URI% could'nt be resolved.");
                throw CURIError(text.cloneReplace(String("%URI%"), m_connectURI->toString()), nil);
            }
            m_connectAddress = address;
            m_resolution = nullptr;
            m_state = 2;
            break;
        }
        case 2: {
            // The connection of a redirect response is let go.
            if (m_connection) {
                // The member is emptied before the close, so that a close that throws leaves no
                // old connection behind for the next call.
                P<IConnection> previous = m_connection;
                m_connection = nullptr;
                previous->close();
            }
            P<IConnection> connection =
                IConnectionManager::getGlobalInstance()->createConnection(*m_connectAddress, nil);
            // The limit is set before TLS wraps the connection, because the TLS layer waits with
            // its transport's limit.
            if (ITimeLimitedConnection* limited = tryCast<ITimeLimitedConnection>(connection.get())) {
                limited->setTimeLimit(m_timeLimit);
            }
            if (m_secure) connection = newObj<CTLSConnection>(connection.get(), m_targetURI->getHost());
            m_connection = connection;
            m_state = 3;
            break;
        }
        case 3:
            if (blocking) m_connection->waitConnected();
            if (!m_connection->isConnected()) return false;
            m_state = 4;
            break;
        case 4:
            attachConnection();
            m_state = 5;
            break;
        default:
            if (!m_operation->performOperation(blocking)) return false;
            // A followed redirect ends the pass with m_state back at 0, so false here does not
            // mean that the exchange is stuck.
            if (handleRedirect()) return false;
            m_state = 6;
            break;
        }
    }
    return true;
}

// A blocking call goes round again after a redirect until a final response is in. A non-blocking
// call makes one pass and leaves the redirected request to the next call.
bool CHTTPClient::performOperation(bool blocking) {
    for (;;) {
        if (runPass(blocking)) return true;
        if (!blocking) return false;
    }
}

} // namespace net
} // namespace zuvo
