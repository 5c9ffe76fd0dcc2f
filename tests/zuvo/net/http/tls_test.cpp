// https through the HTTP client against a loopback TLS server with a test
// authority: only a valid certificate for the host over TLS 1.2 or later gets
// a request through; everything else is an error naming the host.
#include <openssl/ssl.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support.h"
#include "support/http_server.h"
#include "support/tls_server.h"
#include "zuvo/core/SysError.h"
#include "zuvo/net/TLSConnection.h"
#include "zuvo/net/http/HTTPInStream.h"

using namespace zuvo;
using namespace zuvo::net;
using testsupport::CHTTPServer;
namespace http = testsupport::http;
using httptest::errorText;
using httptest::str;
using httptest::streamFor;
using httptest::utf8;
using tlstest::CertKind;
using tlstest::CTestCA;
using tlstest::CTLSServer;

namespace {

std::string const Body = "the secure document";

std::string answerBody(std::string const&) {
    return CTLSServer::response("200 OK", Body);
}

// The whole body read with waiting reads.
std::string readAll(CHTTPInStream& stream) {
    std::string body;
    char buffer[4096];
    for (;;) {
        int const got = stream.readLax(buffer, sizeof buffer);
        body.append(buffer, static_cast<size_t>(got));
        if (got < static_cast<int>(sizeof buffer)) return body;
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The test authority, trusted by the client while a test runs.
struct TLS : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(ca.ok());
        CTLSConnection::setCAFileForTests(str(ca.caFile()));
    }
    void TearDown() override { CTLSConnection::setCAFileForTests(str("")); }

    CTestCA ca;
};

TEST_F(TLS, OnlyAValidCertificateOverAModernVersionGetsThrough) {
    struct {
        char const* what;
        CertKind kind;
        int maxVersion;
        char const* reason; // "" for success
    } const cases[] = {
        {"valid", CertKind::Valid, 0, ""},
        {"expired", CertKind::Expired, 0, "certificate has expired"},
        {"wrong host", CertKind::WrongHost, 0, "IP address mismatch"},
        {"self-signed", CertKind::SelfSigned, 0, "self-signed certificate"},
        {"TLS 1.1 only", CertKind::Valid, TLS1_1_VERSION, "No secure connection to '127.0.0.1'"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        CTLSServer server(ca.issue(c.kind), answerBody, c.maxVersion);
        ASSERT_GT(server.port(), 0);
        P<CHTTPInStream> stream = streamFor(server.url("/doc?x=1"));
        if (*c.reason == 0) {
            EXPECT_EQ(Body, readAll(*stream));
            EXPECT_TRUE(stream->getClient()->isSecure());
            std::vector<std::string> const requests = server.requests();
            ASSERT_EQ(1u, requests.size());
            EXPECT_EQ(0u, requests[0].find("GET /doc?x=1 HTTP/1.1\r\n")) << requests[0];
            EXPECT_NE(std::string::npos, requests[0].find("Host: 127.0.0.1:" + std::to_string(server.port())));
            continue;
        }
        std::string const error = errorText<CTLSError>([&] { readAll(*stream); });
        EXPECT_NE(std::string::npos, error.find("'127.0.0.1'")) << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        // The same error again, and nothing ever reached the server.
        EXPECT_EQ(error, errorText<CTLSError>([&] { stream->isEndOfStream(); }));
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(TLS, TheSystemStoreIsTheDefault) {
    CTLSConnection::setCAFileForTests(str(""));
    CTLSServer server(ca.issue(CertKind::Valid), answerBody);
    ASSERT_GT(server.port(), 0);
    P<CHTTPInStream> stream = streamFor(server.url("/doc"));
    std::string const error = errorText<CTLSError>([&] { readAll(*stream); });
    EXPECT_EQ(0u, error.find("The certificate of '127.0.0.1' was not accepted: ")) << error;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TLS, PollingReadsDeliverALargeBody) {
    std::string body(300000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7919) >> 3);
    CTLSServer server(ca.issue(CertKind::Valid),
                      [&body](std::string const&) { return CTLSServer::response("200 OK", body); });
    ASSERT_GT(server.port(), 0);
    P<CHTTPInStream> stream = streamFor(server.url("/big"));
    std::string got;
    char buffer[16384];
    int polls = 0;
    auto const start = std::chrono::steady_clock::now();
    while (!stream->isEndOfStream() && secondsSince(start) < 30) {
        int const n = stream->readAvailable(buffer, sizeof buffer);
        got.append(buffer, static_cast<size_t>(n));
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++polls;
    }
    EXPECT_EQ(300000, stream->getLength());
    EXPECT_TRUE(got == body) << got.size();
    EXPECT_GT(polls, 1);
}

TEST_F(TLS, AServerThatSaysNothingEndsWithTheTimeLimit) {
    CTLSServer server(ca.issue(CertKind::Valid), answerBody, 0, true);
    ASSERT_GT(server.port(), 0);
    P<CHTTPInStream> stream = streamFor(server.url("/quiet"), 500);
    auto const start = std::chrono::steady_clock::now();
    // The server never says a word nor ends the connection: the limit ended it, not before its time.
    EXPECT_EQ("Connection timed out", errorText<zuvo::wx::CSysError>([&] { readAll(*stream); }));
    EXPECT_GE(secondsSince(start), 0.4);
}

TEST_F(TLS, RedirectsGoUpToTLSButNeverDownToPlainHTTP) {
    CHTTPServer plain({{"/plain", http::raw("HTTP/1.1 200 OK\r\n\r\nclear")}});
    ASSERT_GT(plain.port(), 0);
    std::string const down = "http://127.0.0.1:" + std::to_string(plain.port()) + "/plain";
    CTLSServer server(ca.issue(CertKind::Valid), [&down](std::string const& request) {
        if (request.find("GET /down ") == 0) return CTLSServer::response("302 Found", "", "Location: " + down + "\r\n");
        return answerBody(request);
    });
    ASSERT_GT(server.port(), 0);
    CHTTPServer up({{"/up", http::raw("HTTP/1.1 302 Found\r\nLocation: https://127.0.0.1:" +
                                      std::to_string(server.port()) + "/doc\r\n\r\n")}});
    ASSERT_GT(up.port(), 0);

    P<CHTTPInStream> upward = streamFor(up.url("/up"));
    EXPECT_EQ(Body, readAll(*upward));
    EXPECT_TRUE(upward->getClient()->isSecure());

    P<CHTTPClient> client = newObj<CHTTPClient>();
    client->setTimeLimit(20000);
    client->initForGet(CURI(str(server.url("/down"))), true);
    EXPECT_TRUE(client->performOperation(true));
    EXPECT_EQ(302, client->getOperation()->getResponse()->getStatusCode());
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_EQ(2u, server.requests().size());
}

TEST_F(TLS, NoSecureFetchThroughAProxy) {
    CTLSServer server(ca.issue(CertKind::Valid), answerBody);
    ASSERT_GT(server.port(), 0);
    P<CHTTPClient> client = newObj<CHTTPClient>();
    client->initForGet(CURI(str(server.url("/doc"))), true);
    client->setProxyURI(newObj<CURI>(str("tcp://127.0.0.1:" + std::to_string(server.port()))));
    std::string const error = errorText<CURIError>([&] { client->performOperation(true); });
    EXPECT_NE(std::string::npos, error.find("cannot go through a proxy")) << error;
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
