/*
 * Runs the HTTP input stream against a local server that answers fixed paths with raw,
 * hand-written responses, so status lines, lengths and body ends are exactly what a test spells
 * out. The request goes out when a stream is first used, not when it is made; every read, skip,
 * length or end query then drives the client behind it. The server therefore has to be built
 * before the streams, which take their address from its port. Errors are compared by their full
 * text, which also fixes the URI or host they name.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support.h"
#include "support/http_server.h"
#include "zuvo/net/http/HTTPInStream.h"

using namespace zuvo;
using namespace zuvo::net;
using testsupport::CHTTPServer;
using testsupport::THTTPHandler;
namespace http = testsupport::http;
using httptest::errorText;
using httptest::streamFor;
using httptest::utf8;

namespace {

// Polls until the response header is in (isEndOfStream drives the client).
void waitForHeader(CHTTPInStream& stream) {
    // The limit keeps a response that never comes from hanging the run; the loop then just ends
    // and the caller's next check fails.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Status code 0 means that no header has been read yet.
    while (stream.getClient()->getOperation()->getResponse()->getStatusCode() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        // Called for its side effect, so the answer is dropped. It throws for a status such as
        // 404, so this helper suits only responses the stream accepts.
        stream.isEndOfStream();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::pair<std::string const, THTTPHandler> raw(std::string const& path, std::string const& response) {
    return {path, http::raw(response)};
}

// The announced length and the body agree: size 3 gives "Content-Length: 3" and "bbb".
std::string okWithBody(int size) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n" + std::string(size, 'b');
}

TEST(HTTPInStreamTest, ConstructionSendsNothingAndRefusesOtherSchemes) {
    CHTTPServer server({raw("/doc", okWithBody(3))});
    ASSERT_GT(server.port(), 0);
    {
        P<CHTTPInStream> stream = streamFor(server.url("/doc"));
        // Gives a request sent by mistake time to reach the server; without the pause the empty
        // request list at the end would prove little.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(0, stream->getPosition());
        EXPECT_EQ(server.url("/doc"), utf8(stream->getURI()->toString()));
    }
    for (char const* scheme : {"ftp", "file"}) {
        // Cuts the four letters "http" and keeps "://" and the rest, so "ftp" gives a URI that
        // differs in its scheme alone.
        std::string const url = scheme + server.url("/doc").substr(4);
        EXPECT_EQ("This type of URI ('" + url + "') is not supported.",
                  errorText<CURITypeNotSupportedError>([&] { streamFor(url); }));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(HTTPInStreamTest, LengthComesFromContentLength) {
    // The header of /late comes in two pieces, which leaves a time in which the stream is in use
    // but its length is unknown.
    CHTTPServer server(
        {{"/late", http::pieces({{"HTTP/1.1 200 OK\r\n", 0.4}, {"Content-Length: 1234\r\n\r\n" + std::string(1234, 'x'), 0}})},
         raw("/spaced", "HTTP/1.1 200 OK\r\nContent-Length:  42 \r\n\r\n"),
         raw("/letters", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n"),
         raw("/negative", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n"), raw("/none", "HTTP/1.1 200 OK\r\n\r\nbody")});
    P<CHTTPInStream> late = streamFor(server.url("/late"));
    // -1 stands for an unknown length, here because the header is not complete.
    EXPECT_EQ(-1, late->getLength());
    EXPECT_FALSE(late->isEndOfStream());
    char buffer[2000];
    // Nothing has arrived, so the answer is 0 without waiting. Here 0 does not mean the end:
    // isEndOfStream has just said false.
    EXPECT_EQ(0, late->readAvailable(buffer, 100));
    EXPECT_EQ(0, late->getPosition());
    waitForHeader(*late);
    EXPECT_EQ(1234, late->getLength());
    // readLax stops at the end of the body, so a request for 2000 bytes gives 1234.
    EXPECT_EQ(1234, late->readLax(buffer, sizeof buffer));
    EXPECT_TRUE(late->isEndOfStream());
    // The length is that of the whole body, not of what is left to read.
    EXPECT_EQ(1234, late->getLength());

    // Blanks around the number are dropped. Letters, a negative number and a missing field all
    // count as an unknown length, not as an error.
    struct {
        char const* path;
        long long length;
    } const cases[] = {{"/spaced", 42}, {"/letters", -1}, {"/negative", -1}, {"/none", -1}};
    for (auto const& c : cases) {
        P<CHTTPInStream> stream = streamFor(server.url(c.path));
        waitForHeader(*stream);
        EXPECT_EQ(c.length, stream->getLength()) << c.path;
        // Asked twice because the second answer must not differ from the first.
        EXPECT_EQ(c.length, stream->getLength()) << c.path;
    }
}

TEST(HTTPInStreamTest, ClientErrorStatusThrowsHTTPErrorEverywhere) {
    CHTTPServer server({raw("/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nsorry"),
                        raw("/bare", "HTTP/1.1 403\r\n\r\n"),
                        raw("/broken", "HTTP/1.1 500 Internal Server Error\r\n\r\nserver body")});
    std::string const url = server.url("/missing");
    P<CHTTPInStream> stream = streamFor(url);
    std::string const expected = "HTTP error 404 (127.0.0.1:" + std::to_string(server.port()) + "): Not Found";
    char buffer[100];
    // All eight run on the same stream, so from the second one on they also show that the error
    // stays and is thrown again.
    std::function<void()> const operations[] = {
        [&] { stream->readLax(buffer, 10); },      [&] { stream->readAvailable(buffer, 10); },
        [&] { stream->isEndOfStream(); },          [&] { stream->getLength(); },
        [&] { stream->read(buffer, 10); },         [&] { stream->skip(3); },
        [&] { stream->skipLax(3); },               [&] { stream->skipAvailable(3); },
    };
    for (auto const& operation : operations) EXPECT_EQ(expected, errorText<CHTTPError>(operation));
    // The position can still be asked after the failure, and the five bytes of the error body are
    // not counted.
    EXPECT_EQ(0, stream->getPosition());
    // Needs no check for a missing exception, since the loop above has shown that readLax throws
    // here.
    try {
        stream->readLax(buffer, 10);
    } catch (CHTTPError const& error) {
        EXPECT_EQ(404, error.getStatusCode());
        P<CException> copy = error.cloneException();
        // The clone comes back as the base type; the cast shows that it kept its own class and
        // with it the status code and URI.
        CHTTPError* clone = dynamic_cast<CHTTPError*>(copy.get());
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ(404, clone->getStatusCode());
        EXPECT_EQ(expected, utf8(clone->getText()));
        EXPECT_EQ(url, utf8(clone->getURIImpl()->toString()));
    }

    // Without a reason phrase the text ends after the bracket, with no colon.
    P<CHTTPInStream> bare = streamFor(server.url("/bare"));
    EXPECT_EQ("HTTP error 403 (127.0.0.1:" + std::to_string(server.port()) + ")",
              errorText<CHTTPError>([&] { bare->readLax(buffer, 10); }));

    // A 500 is not thrown: its body is read like that of a 200, here 11 bytes.
    P<CHTTPInStream> broken = streamFor(server.url("/broken"));
    int got = broken->readLax(buffer, sizeof buffer);
    EXPECT_EQ("server body", std::string(buffer, static_cast<size_t>(got)));
    EXPECT_TRUE(broken->isEndOfStream());
}

TEST(HTTPInStreamTest, ReadsAndSkips) {
    CHTTPServer server({raw("/ten", okWithBody(10)), raw("/five", okWithBody(5000)),
                        raw("/moved", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:{port}/ten\r\n\r\n")});
    char buffer[200];
    P<CHTTPInStream> lax = streamFor(server.url("/ten"));
    EXPECT_EQ(10, lax->readLax(buffer, 100));
    EXPECT_EQ(10, lax->getPosition());
    EXPECT_EQ(0, lax->readLax(buffer, 100));

    // After a redirect the texts name the URI the stream was made with.
    std::string const moved = server.url("/moved");
    // Unlike readLax, read insists on the full count. It throws after 10 of 100 bytes, yet those
    // 10 are in the buffer and counted in the position.
    P<CHTTPInStream> strict = streamFor(moved);
    EXPECT_EQ("Unexpected end of data stream (uri: '" + moved + "').",
              errorText<CEndOfStreamError>([&] { strict->read(buffer, 100); }));
    EXPECT_EQ(std::string(10, 'b'), std::string(buffer, 10));
    EXPECT_EQ(10, strict->getPosition());
    EXPECT_EQ(moved, utf8(strict->getURI()->toString()));

    P<CHTTPInStream> exact = streamFor(server.url("/ten"));
    EXPECT_EQ(4, exact->read(buffer, 4));
    EXPECT_EQ(4, exact->getPosition());
    EXPECT_EQ(0, exact->readLax(buffer, 0));
    EXPECT_EQ(4, exact->getPosition());

    P<CHTTPInStream> skipping = streamFor(server.url("/five"));
    EXPECT_EQ(3000, skipping->skip(3000));
    EXPECT_EQ(3000, skipping->getPosition());
    // skip is as strict as read: 6000 of 5000 bytes throws, with the position left at the end of
    // the body.
    P<CHTTPInStream> over = streamFor(server.url("/five"));
    EXPECT_EQ("Unexpected end of data stream (uri: '" + server.url("/five") + "').",
              errorText<CEndOfStreamError>([&] { over->skip(6000); }));
    EXPECT_EQ(5000, over->getPosition());
}

TEST(HTTPInStreamTest, ClosedStream) {
    CHTTPServer server({raw("/ten", okWithBody(10))});
    std::string const url = server.url("/ten");
    P<CHTTPInStream> stream = streamFor(url);
    char buffer[20];
    // Leaves 8 of the 10 bytes unread, so the stream is closed in the middle of a body.
    EXPECT_EQ(2, stream->readLax(buffer, 2));
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    stream->close();
    EXPECT_EQ(url, utf8(stream->getURI()->toString()));
    std::string const expected = "The stream has been closed (uri: '" + url + "').";
    // getPosition is in this list although it still answers after an HTTP error; closing is the
    // stricter state.
    std::function<void()> const operations[] = {
        [&] { stream->read(buffer, 1); },      [&] { stream->readLax(buffer, 1); },
        [&] { stream->readAvailable(buffer, 1); }, [&] { stream->getPosition(); },
        [&] { stream->getLength(); },          [&] { stream->isEndOfStream(); },
        [&] { stream->skipLax(1); },           [&] { stream->skip(1); },
    };
    for (auto const& operation : operations) EXPECT_EQ(expected, errorText<CStreamClosedError>(operation));
    // A count of zero or less is answered with 0 even on a closed stream, without the error.
    EXPECT_EQ(0, stream->skipLax(0));
    EXPECT_EQ(0, stream->skipAvailable(-3));
}

// A chunked body with trailer fields on a connection the server keeps open
// until the client goes: the body arrives whole and ends with the trailer's
// blank line (a stream that waited for the connection's end would end by its
// time limit, with an error).
TEST(HTTPInStreamTest, ChunkedBodyWithTrailerOnAnOpenConnection) {
    // Two chunks of 7 and 5 bytes make the 12 bytes of "chunked body". The chunk of size 0 ends
    // the data, and two trailer fields follow before the blank line.
    std::string const response =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "7\r\nchunked\r\n5\r\n body\r\n0\r\nX-Checksum: 12\r\nX-Other: b\r\n\r\n";
    CHTTPServer server({{"/trailer", http::held(response)}});
    ASSERT_GT(server.port(), 0);
    P<CHTTPInStream> stream = streamFor(server.url("/trailer"));
    char buffer[100];
    int got = 0;
    // Asks for 100 bytes, so the call can return with 12 only once it has recognised the end.
    EXPECT_EQ("no error", httptest::anyErrorText([&] { got = stream->readLax(buffer, sizeof buffer); }));
    EXPECT_EQ("chunked body", std::string(buffer, static_cast<size_t>(got)));
    EXPECT_TRUE(stream->isEndOfStream());
    // Counts decoded bytes; chunk sizes and trailer fields are left out.
    EXPECT_EQ(12, stream->getPosition());
}

} // namespace
