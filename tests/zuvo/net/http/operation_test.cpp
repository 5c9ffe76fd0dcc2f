/*
 * Drives whole HTTP exchanges in memory: the request is written to a stream that records each
 * write, and the response is read from a script. performOperation sends header and body, then
 * reads the response header, and returns true once all is done; with false it may have to be
 * called many times. Running an operation again takes a reset, which winds the body back to where
 * it stood when it was set, and then fresh streams.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/net/http/HTTPOperation.h"

using namespace zuvo;
using namespace zuvo::net;
using httptest::CRecordingOutStream;
using httptest::CScriptInStream;
using httptest::errorText;

namespace {

// These are 19 bytes, a number that the non-blocking test below uses; change both together.
char const* const OkResponse = "HTTP/1.1 200 OK\r\n\r\n";

// The pattern repeats every 251 bytes, which does not divide the 2048 of a full write: byte 2048
// has the value 40, not 0. A chunk that is lost, doubled or swapped thus shows up in a comparison.
std::string bodyBytes(int size) {
    std::string body;
    for (int i = 0; i < size; ++i) body += static_cast<char>(i % 251);
    return body;
}

P<CMemoryIOStream> memoryStream(std::string const& data) {
    P<CMemoryBlock> block = newObj<CMemoryBlock>(static_cast<int>(data.size()), data.data());
    return newObj<CMemoryIOStream>(TOptArg<IMemoryBlock>(block.get()));
}

// An operation with fresh streams on both sides.
struct SExchange {
    // Outlives the streams: attach() replaces both sides but keeps the operation, so a test can
    // run it twice.
    P<CHTTPOperation> operation = newObj<CHTTPOperation>();
    P<CRecordingOutStream> out;
    P<CScriptInStream> in;

    SExchange() { attach(); }
    // For a second run, call it after reset(), as the scripted response of the first run is used
    // up and the recorder still holds the old bytes.
    void attach(char const* response = OkResponse) {
        out = newObj<CRecordingOutStream>();
        in = newObj<CScriptInStream>(response);
        P<CHTTPRequest> request = operation->getRequest();
        request->setMethod(String("POST"));
        request->setURI(CURI(String("/cgi")));
        request->setOutStream(out);
        P<CHTTPResponse> response_ = operation->getResponse();
        response_->setInStream(in);
    }
    // What was sent after the header.
    std::string body() const { return out->written.substr(out->written.find("\r\n\r\n") + 4); }
};

TEST(HTTPOperationTest, NewOperationSendsContentLengthZero) {
    SExchange exchange;
    EXPECT_TRUE(exchange.operation->performOperation(true));
    EXPECT_EQ("POST /cgi HTTP/1.1\r\nContent-Length: 0\r\n\r\n", exchange.out->written);
    EXPECT_EQ(200, exchange.operation->getResponse()->getStatusCode());
    // Done: nothing more is written or read.
    int reads = exchange.in->reads;
    // Returns true again at once; the unchanged read count shows that the finished exchange is not
    // touched.
    EXPECT_TRUE(exchange.operation->performOperation(false));
    EXPECT_EQ(reads, exchange.in->reads);
}

TEST(HTTPOperationTest, BodyIsStreamedThroughTheBufferAndResentAfterReset) {
    SExchange exchange;
    std::string const body = bodyBytes(5000);
    P<CMemoryIOStream> stream = memoryStream(body);
    exchange.operation->setRequestBodyStream(stream);
    // Setting the body stream has already filled in the field from the stream's length. The
    // lower-case name shows that the lookup ignores case.
    EXPECT_EQ("5000", httptest::utf8(exchange.operation->getRequest()->getHeaderField(String("content-length"))));
    EXPECT_TRUE(exchange.operation->performOperation(true));
    EXPECT_EQ(body, exchange.body());
    ASSERT_EQ(4u, exchange.out->calls.size());
    // The first of the four writes is the header, so it is left out. The 5000 bytes then go as
    // 2048 + 2048 + 904.
    EXPECT_EQ((std::vector<int>{2048, 2048, 904}), std::vector<int>(exchange.out->calls.begin() + 1, exchange.out->calls.end()));

    exchange.operation->reset();
    EXPECT_EQ(0, stream->getPosition());
    exchange.attach();
    EXPECT_TRUE(exchange.operation->performOperation(true));
    EXPECT_EQ(body, exchange.body());
}

TEST(HTTPOperationTest, StreamWithoutLengthSendsNoContentLength) {
    SExchange exchange;
    // The script stream cannot tell its length, so the request carries no Content-Length field at
    // all, not even a zero.
    P<CScriptInStream> stream = newObj<CScriptInStream>("abc");
    exchange.operation->setRequestBodyStream(stream);
    EXPECT_TRUE(exchange.operation->performOperation(true));
    EXPECT_EQ("POST /cgi HTTP/1.1\r\n\r\nabc", exchange.out->written);
}

TEST(HTTPOperationTest, NonBlockingRunOffersTheRestOfAChunkAgain) {
    SExchange exchange;
    std::string const body = bodyBytes(3000);
    exchange.operation->setRequestBodyStream(memoryStream(body));
    // Less than a full chunk of 2048, so the operation must remember how much of a chunk has gone
    // out between calls.
    exchange.out->perCall = 700;
    std::string const header = "POST /cgi HTTP/1.1\r\nContent-Length: 3000\r\n\r\n";
    // Holds the response back, so the operation cannot finish while it is still sending.
    exchange.in->arrived = 0;
    int calls = 0;
    // The count of 100 ends the loop if the operation never gets done; the checks below then fail.
    while (!exchange.operation->performOperation(false) && calls < 100) {
        ++calls;
        // Lets the whole response arrive only when header and body have been written completely.
        if (exchange.out->written.size() == header.size() + body.size()) exchange.in->arrived = 19;
    }
    EXPECT_EQ(header + body, exchange.out->written);
    EXPECT_EQ(200, exchange.operation->getResponse()->getStatusCode());
    // No call ever took more than it was offered, and each byte went once.
    for (int n : exchange.out->calls) EXPECT_LE(n, 700);
}

TEST(HTTPOperationTest, NotResetableBodyCannotBeResentOnceBegun) {
    SExchange exchange;
    P<CScriptInStream> stream = newObj<CScriptInStream>("abc");
    exchange.operation->setRequestBodyStream(stream);
    // Set but never sent: the reset works.
    exchange.operation->reset();
    exchange.attach();
    EXPECT_TRUE(exchange.operation->performOperation(true));
    // Now the body has been read from, and a stream that cannot go back makes the reset throw.
    EXPECT_EQ("Cannot reset HTTP operation because the request body stream is not resetable.",
              errorText<CError>([&] { exchange.operation->reset(); }));
    // The request and the response were reset all the same.
    EXPECT_EQ(0, exchange.operation->getResponse()->getStatusCode());
    // Without a body the reset works again.
    exchange.operation->setRequestBodyStream(nullptr);
    // Passing without an exception is the whole check here.
    exchange.operation->reset();
}

TEST(HTTPOperationTest, NewStreamAfterARunGetsANewMarker) {
    SExchange exchange;
    exchange.operation->setRequestBodyStream(memoryStream("first"));
    EXPECT_TRUE(exchange.operation->performOperation(true));
    P<CMemoryIOStream> second = memoryStream("xxsecond");
    // Moves the start to offset 2, so "second" is sent without the "xx" and the marker differs
    // from zero.
    second->skip(2);
    exchange.operation->setRequestBodyStream(second);
    // Must go back to the marker of the new stream; one kept from the first stream would give
    // offset 0 and send "xxsecond".
    exchange.operation->reset();
    exchange.attach();
    EXPECT_TRUE(exchange.operation->performOperation(true));
    EXPECT_EQ("second", exchange.body());
    exchange.operation->reset();
    EXPECT_EQ(2, second->getPosition());
}

TEST(HTTPOperationTest, FailedStepIsTriedAgain) {
    SExchange exchange;
    // The missing blank between code and reason makes the status line invalid, so the failure
    // comes after the request has been sent.
    exchange.attach("HTTP/1.1 200OK\r\n\r\n");
    EXPECT_FALSE(httptest::anyErrorText([&] { exchange.operation->performOperation(true); }) == "no error");
    // The second call must fail again and not report the broken exchange as done.
    EXPECT_NE("no error", httptest::anyErrorText([&] { exchange.operation->performOperation(true); }));
    // The request went out once.
    EXPECT_EQ("POST /cgi HTTP/1.1\r\nContent-Length: 0\r\n\r\n", exchange.out->written);
}

} // namespace
