/*
 * Drives the HTTP client against a local test server and checks what it sends, how it follows
 * redirects, how it uses a proxy, and how its waits end. A test sets up routes, prepares a client
 * for a GET, runs performOperation and then compares the response with the requests the server
 * recorded. With true, performOperation blocks until the head of the final response is there or an
 * error is thrown; with false it returns at once and has to be called again until it yields true.
 * Name lookups go through the global resolver registry, where one test places a resolver of its
 * own for a while.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support.h"
#include "support/http_server.h"
#include "zuvo/core/SysError.h"
#include "zuvo/net/NameResolver.h"
#include "zuvo/net/http/HTTPClient.h"

using namespace zuvo;
using namespace zuvo::net;
using testsupport::CHTTPServer;
using testsupport::headerLines;
using testsupport::THTTPHandler;
namespace http = testsupport::http;
using httptest::errorText;
using httptest::utf8;

namespace {

// Prepares the client but sends nothing yet; the request goes out with performOperation. The limit
// is in milliseconds, and a test may replace it before that call.
P<CHTTPClient> clientFor(std::string const& url) {
    P<CHTTPClient> client = newObj<CHTTPClient>();
    client->setTimeLimit(20000);
    client->initForGet(CURI(httptest::str(url)), true);
    return client;
}

// Runs a blocking fetch; returns the final status.
int fetch(CHTTPClient& client) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(client.performOperation(true));
    return client.getOperation()->getResponse()->getStatusCode();
}

// Whether any request sent to the server holds the character.
bool anyRequestHolds(CHTTPServer const& server, char c) {
    // Searches the complete requests, so a fragment sign would be found in the request line as
    // well as in a field.
    for (auto const& request : server.requests()) {
        if (request.whole().find(c) != std::string::npos) return true;
    }
    return false;
}

TEST(HTTPClientTest, SendsTheRequestLineAndThreeFields) {
    CHTTPServer server({{"/path", http::raw("HTTP/1.1 200 OK\r\n\r\nok")}});
    ASSERT_GT(server.port(), 0);
    // The scheme in capitals is taken as well.
    P<CHTTPClient> client = clientFor("HTTP" + server.url("/path?q=1#frag").substr(4));
    // The target URI names just the connection: scheme tcp, host and port. Path and query belong
    // to the request, and the fragment "#frag" is not sent at all.
    EXPECT_EQ("tcp://127.0.0.1:" + std::to_string(server.port()), utf8(client->getTargetURI()->toString()));
    EXPECT_EQ(200, fetch(*client));
    auto requests = server.requests();
    ASSERT_EQ(1u, requests.size());
    std::vector<std::string> lines = headerLines(requests[0].head);
    // Must come before the set is built: a set would swallow a repeated field, and the count of
    // one request line and three fields rules that out.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("GET /path?q=1 HTTP/1.1", lines[0]);
    // A set, because the order of the fields is left open.
    std::set<std::string> fields(lines.begin() + 1, lines.end());
    EXPECT_EQ((std::set<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()), "Connection: close",
                                     "Content-Length: 0"}),
              fields);
    P<INetAddress> address = client->getConnectAddress();
    EXPECT_EQ("127.0.0.1:" + std::to_string(server.port()), utf8(address->toString()));
    // Done: a further call sends nothing.
    EXPECT_TRUE(client->performOperation(false));
    EXPECT_EQ(1u, server.requests().size());
}

TEST(HTTPClientTest, TargetDefaultsAndSchemes) {
    P<CHTTPClient> client = newObj<CHTTPClient>();
    // The escapes must pass through undecoded: %26 turned into "&" would split the query value in
    // two.
    client->initForGet(CURI(String("HTTP://example.test/a%20b?x=%26y")), true);
    EXPECT_EQ("tcp://example.test:80", utf8(client->getTargetURI()->toString()));
    EXPECT_EQ("/a%20b?x=%26y", utf8(client->getOperation()->getRequest()->getURI()->toString()));
    client->initForGet(CURI(String("http://example.test:8000")), true);
    EXPECT_EQ("tcp://example.test:8000", utf8(client->getTargetURI()->toString()));
    // An empty path becomes "/", since a request line needs a target.
    EXPECT_EQ("/", utf8(client->getOperation()->getRequest()->getURI()->toString()));
    EXPECT_FALSE(client->isSecure());
    // The refusal has to come before the client takes over anything from the new URI. The target
    // of the previous call is compared after the loop for that reason.
    for (char const* uri : {"ftp://example.test/x", "file:///etc/os-release"}) {
        EXPECT_EQ(std::string("This type of URI ('") + uri + "') is not supported.",
                  errorText<CURITypeNotSupportedError>([&] { client->initForGet(CURI(String(uri)), true); }));
    }
    // Nothing changed by the refusal.
    EXPECT_EQ("tcp://example.test:8000", utf8(client->getTargetURI()->toString()));
    client->initForGet(CURI(String("HTTPS://example.test/s")), true);
    // The default port follows the scheme: 443 for https, 80 for http. A port in the URI goes
    // first, as 8443 below.
    EXPECT_EQ("tcp://example.test:443", utf8(client->getTargetURI()->toString()));
    EXPECT_TRUE(client->isSecure());
    client->initForGet(CURI(String("https://example.test:8443/s")), true);
    EXPECT_EQ("tcp://example.test:8443", utf8(client->getTargetURI()->toString()));
    client->setProxyURI(newObj<CURI>(String("tcp://127.0.0.1")));
    // A proxy URI without a port gets 8080, not the 80 of a plain HTTP target. Setting nil takes
    // the proxy away again.
    EXPECT_EQ(8080, client->getProxyURI()->getPortNumber());
    client->setProxyURI(nil);
    EXPECT_FALSE(client->getProxyURI());
}

TEST(HTTPClientTest, FollowsTheFourRedirectCodesWithANewConnectionEach) {
    int const codes[] = {301, 302, 303, 307};
    std::map<std::string, THTTPHandler> routes = {{"/new", http::raw("HTTP/1.1 200 OK\r\n\r\nnew")}};
    for (int code : codes) {
        std::string status = std::to_string(code);
        // The server's port is not known while the routes are built, so the text holds {port} and
        // the server fills it in when it answers.
        routes["/r" + status] =
            http::raw("HTTP/1.1 " + status + " Moved\r\nLocation: http://127.0.0.1:{port}/new#part\r\n\r\nold");
    }
    CHTTPServer server(routes);
    // One server serves the four codes and its list of requests keeps growing. A followed redirect
    // adds two: the old address and /new.
    size_t before = 0;
    for (int code : codes) {
        P<CHTTPClient> client = clientFor(server.url("/r" + std::to_string(code)));
        EXPECT_EQ(200, fetch(*client)) << code;
        auto requests = server.requests();
        ASSERT_EQ(before + 2, requests.size()) << code;
        EXPECT_EQ("GET /new HTTP/1.1", headerLines(requests.back().head)[0]);
        before = requests.size();
    }
    // The Location fields carry "#part", which must be cut off before the next request is sent.
    EXPECT_FALSE(anyRequestHolds(server, '#'));
}

// A redirect that is not followed is no error: the fetch ends normally and the 3xx response is the
// result. The cases cover codes outside the four, a relative, empty or malformed location, a
// scheme other than HTTP, and redirects switched off.
TEST(HTTPClientTest, OtherRedirectsEndTheFetch) {
    struct {
        int code;
        char const* location;
        bool follow;
    } const cases[] = {
        {300, "http://127.0.0.1:{port}/new", true}, {304, "http://127.0.0.1:{port}/new", true},
        {305, "http://127.0.0.1:{port}/new", true}, {308, "http://127.0.0.1:{port}/new", true},
        {302, "/new", true},                         {302, "ftp://127.0.0.1:{port}/new", true},
        {302, "", true},                             {302, "http://127.0.0.1:{port}/new", false},
        {302, "http://127.0.0.1:bad/new", true},
    };
    std::map<std::string, THTTPHandler> routes = {{"/new", http::raw("HTTP/1.1 200 OK\r\n\r\nnew")}};
    int index = 0;
    for (auto const& c : cases) {
        // The route is named after the index, not the code, because 302 occurs several times.
        routes["/c" + std::to_string(index++)] = http::raw("HTTP/1.1 " + std::to_string(c.code) +
                                                           " X\r\nLocation: " + c.location + "\r\n\r\n3xx body");
    }
    CHTTPServer server(routes);
    index = 0;
    for (auto const& c : cases) {
        P<CHTTPClient> client = clientFor(server.url("/c" + std::to_string(index)));
        client->setFollowRedirects(c.follow);
        EXPECT_EQ(c.code, fetch(*client)) << c.code << c.location;
        ++index;
        // The index has just been raised, so it equals the number of cases run so far. One request
        // for each of them shows that /new was not fetched.
        EXPECT_EQ(static_cast<size_t>(index), server.requests().size()) << c.code << c.location;
    }
}

TEST(HTTPClientTest, RedirectCycleStopsAfterTenRedirects) {
    CHTTPServer server({{"/loop", http::raw("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:{port}/loop#f\r\n\r\n")}});
    P<CHTTPClient> client = clientFor(server.url("/loop"));
    // The message keeps the fragment of the Location field, while the requests checked below must
    // not contain it.
    std::string const expected = "Too many redirects at '" + server.url("/loop#f") + "'.";
    EXPECT_EQ(expected, errorText<CURIError>([&] { client->performOperation(true); }));
    // The first request plus ten followed redirects makes 11. The redirect in the eleventh
    // response is the one refused.
    EXPECT_EQ(11u, server.requests().size());
    EXPECT_FALSE(anyRequestHolds(server, '#'));
    // The state stays: the next call fails the same way without a request.
    EXPECT_EQ(expected, errorText<CURIError>([&] { client->performOperation(true); }));
    EXPECT_EQ(11u, server.requests().size());
}

TEST(HTTPClientTest, UnresolvableHostNamesTheConnectURI) {
    // The top-level name "invalid" is reserved and not given out, so the lookup fails wherever the
    // test runs.
    P<CHTTPClient> client = clientFor("http://no-such-host-zuvo-test.invalid/doc");
    std::string const expected = "The adress tcp://no-such-host-zuvo-test.invalid:80 could'nt be resolved.";
    EXPECT_EQ(expected, errorText<CURIError>([&] { client->performOperation(true); }));
    // The failure stays with the client: a later call reports the same text, even when it does not
    // block.
    EXPECT_EQ(expected, errorText<CURIError>([&] { client->performOperation(false); }));
    EXPECT_FALSE(client->getConnectAddress());
}

TEST(HTTPClientTest, ProxyGetsTheAbsoluteTarget) {
    CHTTPServer proxy({{"/doc", http::raw("HTTP/1.1 200 OK\r\n\r\nvia proxy")}});
    // The host is reserved for tests and is not contacted; the connection goes to the proxy on the
    // local machine.
    P<CHTTPClient> client = clientFor("http://example.test:1234/doc?x=1#f");
    client->setProxyURI(newObj<CURI>(httptest::str("tcp://127.0.0.1:" + std::to_string(proxy.port()))));
    EXPECT_EQ(200, fetch(*client));
    auto requests = proxy.requests();
    ASSERT_EQ(1u, requests.size());
    std::vector<std::string> lines = headerLines(requests[0].head);
    // A proxy has to be told the full URI, as it cannot know the target from the connection. The
    // Host field likewise names the target with its port 1234, not the proxy.
    EXPECT_EQ("GET http://example.test:1234/doc?x=1 HTTP/1.1", lines[0]);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Host: example.test:1234"));
}

TEST(HTTPClientTest, NonBlockingFetchPollsToTheEnd) {
    // The rest of the head comes once the client has polled ten times in vain.
    std::atomic<bool> polled{false};
    CHTTPServer server({{"/slow", [&polled](testsupport::CHTTPExchange& exchange) {
                             if (!exchange.send("HTTP/1.1 200 OK\r\n")) return;
                             // Waits in short steps and also stops when pause returns false, so
                             // the handler does not depend on the client reaching its tenth poll.
                             while (!polled && exchange.pause(0.005)) {
                             }
                             exchange.send("\r\nbody");
                         }}});
    P<CHTTPClient> client = clientFor(server.url("/slow"));
    // Cannot be complete yet: the blank line that ends the head is held back until polled is set.
    EXPECT_FALSE(client->performOperation(false));
    // Starts at 1 for the call above. Ten more calls in vain raise it to 11, which passes the
    // check in the loop and releases the rest of the head.
    int falseCalls = 1;
    // Bounds the loop, so that a client that keeps returning false makes the test fail instead of
    // running on.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!client->performOperation(false) && std::chrono::steady_clock::now() < deadline) {
        if (++falseCalls > 10) polled = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(falseCalls, 10);
    EXPECT_EQ(200, client->getOperation()->getResponse()->getStatusCode());
    // A finished operation can be asked again and still reports true.
    EXPECT_TRUE(client->performOperation(false));
}

TEST(HTTPClientTest, SilentServerEndsInATimeOut) {
    CHTTPServer server({{"/quiet", http::silent()}});
    P<CHTTPClient> client = clientFor(server.url("/quiet"));
    // Replaces the 20000 of clientFor, so the test takes a fraction of a second.
    client->setTimeLimit(300);
    // The server never ends the connection: the limit did.
    EXPECT_EQ("Connection timed out", errorText<zuvo::wx::CSysError>([&] { client->performOperation(true); }));
}

// A server that keeps the connection open after a complete response (keep-alive,
// proxies): the blocking fetch ends with the blank line, not with the time limit.
// The server holds the connection until the client goes, so a client that
// waited for its end would end by its limit, with an error.
TEST(HTTPClientTest, CompleteResponseOnAnOpenConnectionEndsTheWait) {
    CHTTPServer server({{"/open", http::held("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")}});
    ASSERT_GT(server.port(), 0);
    P<CHTTPClient> client = clientFor(server.url("/open"));
    // Long enough that a client waiting for the connection to end would be noticed as a long run
    // and then as a timeout.
    client->setTimeLimit(60000);
    EXPECT_EQ(200, fetch(*client));
    P<CHTTPResponse> response = client->getOperation()->getResponse();
    char buffer[100];
    int got = 0;
    // The buffer has room for 100 bytes but five come. The blocking read must return with those
    // and not wait for the buffer to fill.
    EXPECT_EQ("no error", httptest::anyErrorText([&] { got = response->readBodyData(buffer, sizeof buffer, true); }));
    EXPECT_EQ("hello", std::string(buffer, static_cast<size_t>(got)));
    // The end of the body is tied to the end of the connection here: the five announced bytes have
    // been read, yet the server still holds the line open.
    EXPECT_FALSE(response->isEndOfBody());
}

// Takes "dns" names of one host and never finds them; a lookup ends when the
// test is done (or after two minutes, so that nothing waits for good), and
// notes whether anyone saw it end.
class CSlowLookups : public CObject, public virtual INetNameResolver {
public:
    class CLookup : public CObject, public virtual INetNameResolution {
    public:
        // The name is cloned for its own lifetime, but the pointer to the resolver is plain, so
        // the resolver must outlive its lookups.
        CLookup(IURI const& name, CSlowLookups* lookups) : m_name(name.clone()), m_lookups(lookups) {}
        PCT<IURI> getName() const override { return PCT<IURI>(m_name.get()); }
        // A look without waiting; waitFinished uses the same function with true and blocks. Either
        // one leaves a mark once the lookup is over.
        bool hasFinished() const override { return m_lookups->ended(false); }
        void waitFinished() const override { m_lookups->ended(true); }
        PT<INetAddress> getNetAddress() const override { return nullptr; }
        void abort() override {}

    private:
        P<IURI> m_name;
        CSlowLookups* m_lookups;
    };

    PT<INetAddress> tryResolveName(IURI const&) override { return nullptr; }
    PT<INetAddress> resolveName(IURI const&) override { return nullptr; }
    PT<INetNameResolution> tryBeginNameResolution(IURI const& name) override {
        // The registry is shared by the whole process, so other names must get null and pass on to
        // the other resolvers. The client looks a host up as a "dns" name with the host as its
        // path.
        if (!name.hasScheme(String("dns")) || utf8(name.getPath()) != "slow.zuvo-test") return nullptr;
        return newObj<CLookup>(name, this);
    }
    PT<INetNameResolution> beginNameResolution(IURI const& name) override { return tryBeginNameResolution(name); }

    // The flag is set under the mutex that the waiting side holds while testing it, so a wake-up
    // cannot fall between its test and its wait.
    void end() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    // Whether a lookup was seen to end.
    bool seenEnded() const { return m_seen; }

private:
    bool ended(bool wait) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition covers an end that came before the wait as well as a wake-up without
        // cause. At the ceiling the wait gives up and the next line counts the lookup as over.
        if (wait) m_changed.wait_until(lock, m_ceiling, [this] { return m_ended; });
        bool const over = m_ended || std::chrono::steady_clock::now() >= m_ceiling;
        // Noted for a poll too, not just for a wait, so the test learns of either way in which the
        // client could have seen the end.
        if (over) m_seen = true;
        return over;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    // Atomic because seenEnded reads it without the mutex, possibly while a lookup runs on another
    // thread.
    std::atomic<bool> m_seen{false};
    // Fixed when the resolver is made, so its lookups share one ceiling instead of getting two
    // minutes each.
    std::chrono::steady_clock::time_point const m_ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
};

TEST(HTTPClientTest, TimeLimitBoundsTheNameLookup) {
    P<CSlowLookups> lookups = newObj<CSlowLookups>();
    P<INetNameResolverManager> registry = INetNameResolverManager::getGlobalInstance();
    // Must be registered before the client starts its lookup. Being the last one added, it is
    // asked before the resolvers already there.
    registry->addResolver(lookups);
    P<CHTTPClient> client = clientFor("http://slow.zuvo-test/doc");
    client->setTimeLimit(300);
    auto const start = std::chrono::steady_clock::now();
    std::string const text = errorText<zuvo::wx::CSysError>([&] { client->performOperation(true); });
    auto const took = std::chrono::steady_clock::now() - start;
    // The limit ended the wait while the lookup still ran.
    EXPECT_FALSE(lookups->seenEnded());
    // Comes after the check above, since from here on a lookup may be seen to end. It also
    // releases a thread that may still be waiting in waitFinished.
    lookups->end();
    // The registry outlives this test, so the resolver has to be taken out again before its last
    // reference goes with the test.
    EXPECT_TRUE(registry->removeResolver(lookups));
    EXPECT_EQ("Connection timed out", text);
    // Not before its time.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 250);
    EXPECT_FALSE(client->getConnectAddress());
}

} // namespace
