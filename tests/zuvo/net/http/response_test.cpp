#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/net/http/HTTPResponse.h"

using namespace zuvo;
using namespace zuvo::net;
using httptest::CScriptInStream;
using httptest::errorText;
using httptest::utf8;

namespace {

char const* const IllegalText = "The response received from the HTTP server does not have the expected format.";

P<CHTTPResponse> responseOn(CScriptInStream* stream) {
    return newObj<CHTTPResponse>(TOptArg<IInStream>(stream));
}

// Reads the header blocking; at most `calls` reads.
bool readHeaderFully(CHTTPResponse& response, int calls = 200) {
    for (int i = 0; i < calls; ++i) {
        if (response.readHeader(true)) return true;
    }
    return false;
}

// The whole body, read with the given style; stops at the end of the body.
std::string readBody(CHTTPResponse& response, bool blocking, int chunk = 100) {
    std::string body;
    char buffer[4096];
    for (int i = 0; i < 100000 && !response.isEndOfBody(); ++i) {
        int got = response.readBodyData(buffer, chunk, blocking);
        body.append(buffer, static_cast<size_t>(got));
        if (blocking && got < chunk) break;
    }
    return body;
}

TEST(HTTPResponseTest, StatusLines) {
    struct {
        char const* line;
        char const* version;
        int code;
        char const* text;
        bool informational, success, redirection, clientError, serverError, error;
    } const cases[] = {
        {"HTTP/1.1 200 OK", "HTTP/1.1", 200, "OK", false, true, false, false, false, false},
        {"HTTP/1.0 404", "HTTP/1.0", 404, "", false, false, false, true, false, true},
        {"HTTP/1.1 500 Internal Server Error", "HTTP/1.1", 500, "Internal Server Error", false, false, false,
         false, true, false},
        {"HTTP/1.1 100 Continue", "HTTP/1.1", 100, "Continue", true, false, false, false, false, false},
        {"HTTP/1.1 302 ", "HTTP/1.1", 302, "", false, false, true, false, false, false},
        {"X 4294967295 Odd", "X", -1, "Odd", false, false, false, false, false, false},
    };
    for (auto const& c : cases) {
        P<CScriptInStream> in = newObj<CScriptInStream>(std::string(c.line) + "\r\n\r\n");
        P<CHTTPResponse> response = responseOn(in);
        EXPECT_EQ(0, response->getStatusCode());
        EXPECT_FALSE(response->isSuccess() || response->isError() || response->isInformational());
        ASSERT_TRUE(readHeaderFully(*response)) << c.line;
        EXPECT_EQ(c.version, utf8(response->getHTTPVersion())) << c.line;
        EXPECT_EQ(c.code, response->getStatusCode()) << c.line;
        EXPECT_EQ(c.text, utf8(response->getStatusText())) << c.line;
        EXPECT_EQ(c.informational, response->isInformational()) << c.line;
        EXPECT_EQ(c.success, response->isSuccess()) << c.line;
        EXPECT_EQ(c.redirection, response->isRedirection()) << c.line;
        EXPECT_EQ(c.clientError, response->isClientError()) << c.line;
        EXPECT_EQ(c.serverError, response->isServerError()) << c.line;
        EXPECT_EQ(c.error, response->isError()) << c.line;
    }
}

TEST(HTTPResponseTest, MalformedHeadersFailAndFailAgain) {
    struct {
        char const* data;
        char const* text;
    } const cases[] = {
        {"HTTP/1.1 200OK\r\n\r\n", IllegalText},
        {"HTTP/1.1\r\n\r\n", IllegalText},
        {"HTTP/1.1  200 OK\r\n\r\n", "Error parsing integer."},
        {"HTTP/1.1 OK\r\n\r\n", "Error parsing integer."},
        {"HTTP/1.1 200 OK\n\n", "Unexpected end of data stream."},
        {"HTTP/1.1 200 OK\r\nA: b\r\n", "Unexpected end of data stream."},
    };
    for (auto const& c : cases) {
        P<CScriptInStream> in = newObj<CScriptInStream>(c.data);
        P<CHTTPResponse> response = responseOn(in);
        EXPECT_EQ(c.text, httptest::anyErrorText([&] { readHeaderFully(*response); })) << c.data;
        EXPECT_EQ(c.text, httptest::anyErrorText([&] { readHeaderFully(*response); })) << c.data;
        EXPECT_EQ(0, response->getStatusCode());
    }
    P<CScriptInStream> in = newObj<CScriptInStream>("HTTP/1.1 200OK\r\n\r\n");
    P<CHTTPResponse> response = responseOn(in);
    try {
        response->readHeader(true);
        ADD_FAILURE() << "no error";
    } catch (CParseError const& error) {
        EXPECT_EQ("Parse error", utf8(error.getType()));
    }
}

TEST(HTTPResponseTest, HeaderFields) {
    P<CScriptInStream> in = newObj<CScriptInStream>(
        "HTTP/1.1 200 OK\r\n"
        " orphan continuation\r\n"
        "Set-Cookie: a\r\n"
        "no colon here\r\n"
        "set-cookie: b\r\n"
        "X-Test:  v \r\n"
        " w\r\n"
        "\tx \r\n"
        "Empty:\r\n"
        "Spaced\t :\tval ue \r\n"
        "\r\n");
    P<CHTTPResponse> response = responseOn(in);
    ASSERT_TRUE(readHeaderFully(*response));
    EXPECT_EQ("a,b", utf8(response->getHeaderField(String("SET-COOKIE"))));
    EXPECT_EQ("v\r\nw\r\nx", utf8(response->getHeaderField(String("x-test"))));
    EXPECT_EQ("", utf8(response->getHeaderField(String("Empty"))));
    EXPECT_EQ("val ue", utf8(response->getHeaderField(String("Spaced"))));
    EXPECT_EQ("<null>", utf8(response->getHeaderField(String("Absent"))));
    EXPECT_EQ("<null>", utf8(response->getHeaderField(String("no colon here"))));
    P<IConstEnum> names = response->getHeaderFields()->getValueNameEnum();
    int count = 0;
    while (names->hasMore()) {
        names->nextConst();
        ++count;
    }
    EXPECT_EQ(4, count);
}

TEST(HTTPResponseTest, LongHeaderGrowsAndOversizedHeaderFails) {
    std::string longValue(3000, 'v');
    P<CScriptInStream> in = newObj<CScriptInStream>("HTTP/1.1 200 OK\r\nLong: " + longValue + "\r\n\r\nbody");
    P<CHTTPResponse> response = responseOn(in);
    // One read per call, 1024 more bytes of room each time the buffer is full.
    EXPECT_FALSE(response->readHeader(true));
    EXPECT_FALSE(response->readHeader(true));
    EXPECT_TRUE(response->readHeader(true));
    EXPECT_EQ(longValue, utf8(response->getHeaderField(String("Long"))));
    EXPECT_EQ("body", readBody(*response, true));

    // Exactly at the cap still parses; one byte more does not.
    std::string const head = "HTTP/1.1 200 OK\r\nBig: ";
    std::string atCap = head + std::string(CHTTPResponse::MaxHeaderBytes - head.size() - 4, 'x') + "\r\n\r\n";
    P<CScriptInStream> fits = newObj<CScriptInStream>(atCap);
    P<CHTTPResponse> fitting = responseOn(fits);
    EXPECT_TRUE(readHeaderFully(*fitting));
    std::string overCap = head + std::string(CHTTPResponse::MaxHeaderBytes - head.size() - 3, 'x') + "\r\n\r\n";
    P<CScriptInStream> over = newObj<CScriptInStream>(overCap, false);
    P<CHTTPResponse> oversized = responseOn(over);
    EXPECT_EQ(IllegalText, errorText<CParseError>([&] { readHeaderFully(*oversized); }));
}

TEST(HTTPResponseTest, NonBlockingHeaderArrivesInPieces) {
    std::string const header = "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n";
    P<CScriptInStream> in = newObj<CScriptInStream>(header + "hello world", false);
    in->arrived = 0;
    P<CHTTPResponse> response = responseOn(in);
    for (size_t arrived = 0; arrived < header.size(); arrived += 5) {
        in->arrived = arrived;
        EXPECT_FALSE(response->readHeader(false)) << arrived;
    }
    in->arrived = header.size() + 3;
    EXPECT_TRUE(response->readHeader(false));
    int reads = in->reads;
    EXPECT_TRUE(response->readHeader(false));
    EXPECT_EQ(reads, in->reads);
    // The bytes that came with the header first, then the stream.
    in->arrived = in->data.size();
    char buffer[64];
    EXPECT_EQ(3, response->readBodyData(buffer, 3, false));
    EXPECT_EQ("hel", std::string(buffer, 3));
    EXPECT_EQ(8, response->readBodyData(buffer, 64, false));
    EXPECT_EQ("lo world", std::string(buffer, 8));
    // Fewer bytes while the stream goes on: not the end.
    EXPECT_FALSE(response->isEndOfBody());
    EXPECT_EQ(0, response->readBodyData(buffer, 64, false));
    EXPECT_FALSE(response->isEndOfBody());
    in->ended = true;
    EXPECT_EQ(0, response->readBodyData(buffer, 64, false));
    EXPECT_TRUE(response->isEndOfBody());
    EXPECT_EQ(0, response->readBodyData(buffer, 0, false));
    EXPECT_EQ(0, response->readBodyData(buffer, -1, true));
}

TEST(HTTPResponseTest, ChunkedBodies) {
    std::string const alphabet = "abcdefghijklmnopqrstuvwxyz";
    struct {
        char const* coding;
        std::string body;
        std::string expected;
    } const cases[] = {
        {"chunked", "1a\r\n" + alphabet + "\r\n0\r\n\r\n", alphabet},
        {"chunked", "0\r\n\r\n", ""},
        {" Chunked ", "1a;x=1\r\n" + alphabet + "\r\n0\r\n\r\n", alphabet},
        {"CHUNKED", "A\r\n0123456789\r\na\r\nABCDEFGHIJ\r\n0\r\n\r\n", "0123456789ABCDEFGHIJ"},
        {"chunked", "3\r\nabc\r\nzz\r\nrest", "abc"},
        {"gzip, chunked", "3\r\nabc\r\n0\r\n\r\n", "3\r\nabc\r\n0\r\n\r\n"},
        {nullptr, "1a\r\n", "1a\r\n"},
    };
    for (auto const& c : cases) {
        std::string header = "HTTP/1.1 200 OK\r\n";
        if (c.coding) header += std::string("Transfer-Encoding: ") + c.coding + "\r\n";
        for (bool blocking : {true, false}) {
            P<CScriptInStream> in = newObj<CScriptInStream>(header + "\r\n" + c.body);
            P<CHTTPResponse> response = responseOn(in);
            ASSERT_TRUE(readHeaderFully(*response));
            char buffer[1000];
            int got = response->readBodyData(buffer, sizeof buffer, blocking);
            EXPECT_EQ(c.expected, std::string(buffer, static_cast<size_t>(got))) << c.body << blocking;
            EXPECT_TRUE(response->isEndOfBody()) << c.body;
        }
    }
}

// The trailer after the last chunk is read and dropped up to its blank line;
// what follows it (the next response on the connection) is not read as chunks.
TEST(HTTPResponseTest, TrailerEndsTheChunkedBody) {
    std::string const header = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::string const next = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nno";
    struct {
        char const* name;
        std::string body;
    } const cases[] = {
        {"fields", "5\r\nhello\r\n6\r\n world\r\n0\r\nX-Sum: 1\r\nX-Long: " + std::string(3000, 'x') + "\r\n\r\n"},
        {"fields and the next response", "5\r\nhello\r\n6\r\n world\r\n0\r\nX-T: 1\r\n\r\n" + next},
        {"no fields and the next response", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n" + next},
        {"extension on the last chunk", "b\r\nhello world\r\n0;x=1\r\nA: b\r\n\r\n"},
    };
    for (auto const& c : cases) {
        // Blocking, non-blocking with everything there, and one byte per read.
        for (int style = 0; style < 3; ++style) {
            SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(style));
            P<CScriptInStream> in = newObj<CScriptInStream>(header + c.body, false);
            if (style == 2) in->perRead = 1;
            P<CHTTPResponse> response = responseOn(in);
            ASSERT_TRUE(readHeaderFully(*response));
            std::string body;
            char buffer[4096];
            bool blocking = style == 0;
            for (int i = 0; i < 100000 && !response->isEndOfBody(); ++i) {
                int got = 0;
                EXPECT_EQ("no error", httptest::anyErrorText([&] {
                              got = response->readBodyData(buffer, sizeof buffer, blocking);
                          }));
                body.append(buffer, static_cast<size_t>(got));
            }
            EXPECT_EQ("hello world", body);
            EXPECT_TRUE(response->isEndOfBody());
            EXPECT_EQ(0, response->readBodyData(buffer, sizeof buffer, blocking));
        }
    }
}

TEST(HTTPResponseTest, IllegalChunkHeaders) {
    char const* const bodies[] = {
        "1a;x=123\r\n",  // eight characters
        "1\r\na0\r\n\r\n",  // a later chunk without CR LF
        "123456\r7\r\n",  // a lone CR is an ordinary character
    };
    for (char const* body : bodies) {
        P<CScriptInStream> in =
            newObj<CScriptInStream>(std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") + body);
        P<CHTTPResponse> response = responseOn(in);
        char buffer[100];
        EXPECT_EQ(IllegalText, errorText<CParseError>([&] { response->readBodyData(buffer, 100, true); })) << body;
        // The header stays unconsumed: the next call fails the same way.
        EXPECT_EQ(IllegalText, errorText<CParseError>([&] { response->readBodyData(buffer, 100, true); })) << body;
    }
}

TEST(HTTPResponseTest, ChunkedBodyDeliveredByteByByte) {
    std::string payload;
    std::string chunked;
    for (int size : {1, 17, 300, 4096, 5, 0x1ffff}) {
        std::string part;
        for (int i = 0; i < size; ++i) part += static_cast<char>('a' + (i * 7 + size) % 26);
        char line[16];
        snprintf(line, sizeof line, "%x\r\n", size);
        chunked += line + part + "\r\n";
        payload += part;
    }
    chunked += "0\r\n\r\n";
    P<CScriptInStream> in =
        newObj<CScriptInStream>("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked);
    in->perRead = 1;
    P<CHTTPResponse> response = responseOn(in);
    std::string body;
    char buffer[333];
    for (int i = 0; i < 10000000 && !response->isEndOfBody(); ++i) {
        body.append(buffer, static_cast<size_t>(response->readBodyData(buffer, sizeof buffer, false)));
    }
    EXPECT_EQ(payload.size(), body.size());
    EXPECT_TRUE(payload == body);
}

TEST(HTTPResponseTest, NonBlockingReadWithNothingThereReturnsAtOnce) {
    std::string const header = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    P<CScriptInStream> in = newObj<CScriptInStream>(header + "3\r\nabc\r\n0\r\n\r\n", false);
    in->arrived = header.size();
    P<CHTTPResponse> response = responseOn(in);
    char buffer[100];
    EXPECT_EQ(0, response->readBodyData(buffer, 100, false));
    // In the middle of a chunk header.
    in->arrived = header.size() + 2;
    EXPECT_EQ(0, response->readBodyData(buffer, 100, false));
    in->arrived = header.size() + 6;
    EXPECT_EQ(3, response->readBodyData(buffer, 100, false));
    EXPECT_EQ("abc", std::string(buffer, 3));
    // Four bytes of the next chunk header are not enough.
    in->arrived = header.size() + 10;
    EXPECT_EQ(0, response->readBodyData(buffer, 100, false));
    EXPECT_FALSE(response->isEndOfBody());
    in->arrived = in->data.size();
    in->ended = true;
    EXPECT_EQ(0, response->readBodyData(buffer, 100, false));
    EXPECT_TRUE(response->isEndOfBody());
}

TEST(HTTPResponseTest, ResetReadsTheNextResponse) {
    P<CScriptInStream> first = newObj<CScriptInStream>("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nold");
    P<CHTTPResponse> response = responseOn(first);
    ASSERT_TRUE(readHeaderFully(*response));
    response->reset();
    EXPECT_EQ(0, response->getStatusCode());
    EXPECT_EQ("", utf8(response->getStatusText()));
    EXPECT_EQ("<null>", utf8(response->getHeaderField(String("Location"))));
    P<CScriptInStream> second = newObj<CScriptInStream>("HTTP/1.1 200 OK\r\n\r\nnew");
    response->setInStream(second);
    ASSERT_TRUE(readHeaderFully(*response));
    EXPECT_EQ(200, response->getStatusCode());
    EXPECT_EQ("new", readBody(*response, true));
}

TEST(HTTPResponseTest, ReadingWithoutInStreamThrows) {
    P<CHTTPResponse> response = newObj<CHTTPResponse>();
    EXPECT_EQ("The HTTP response has no input stream.", errorText<CError>([&] { response->readHeader(true); }));
    EXPECT_EQ("The HTTP response has no input stream.", errorText<CError>([&] { response->isEndOfBody(); }));
}

} // namespace
