/*
 * Compares the exact bytes a request writes with the expected text, using a stream that records
 * its input and can limit how much it takes per call. Writing runs in a fixed order of header,
 * body and finish, and the body and finish calls first send whatever part of the header is still
 * due. Once begun, a header stays as prepared: a changed field shows after reset(), while setting
 * method, URI or version starts over by itself.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/net/http/HTTPRequest.h"

using namespace zuvo;
using namespace zuvo::net;
using httptest::CRecordingOutStream;

namespace {

// The bytes a request writes with one blocking writeFinish.
std::string written(CHTTPRequest& request) {
    // A new recorder for each call, so the result holds the bytes of this run alone. The callers
    // pass a request that is fresh or has been reset.
    P<CRecordingOutStream> out = newObj<CRecordingOutStream>();
    request.setOutStream(out);
    // Finishing is enough to send everything, as it writes a header that has not gone out yet.
    EXPECT_TRUE(request.writeFinish(true));
    return out->written;
}

P<CHTTPRequest> getRequest(char const* uri) {
    P<CURI> target = newObj<CURI>(String(uri));
    return newObj<CHTTPRequest>(String("GET"), target);
}

TEST(HTTPRequestTest, RequestLineAndBlankLineWithoutFields) {
    P<CHTTPRequest> request = getRequest("/a/b?q=1");
    EXPECT_EQ("GET /a/b?q=1 HTTP/1.1\r\n\r\n", written(*request));
}

TEST(HTTPRequestTest, ValuesAreFoldedAtEveryKindOfLineBreak) {
    // Each break, whether CR LF, LF or CR, becomes CR LF and a blank. The blank marks the next
    // line as a continuation; without it the rest of the value would be read as a new field.
    // "\r\n\n" counts as two breaks and so leaves a line holding just a blank.
    struct {
        char const* value;
        char const* line;
    } const cases[] = {
        {"a\r\nb", "X: a\r\n b\r\n"},
        {"a\nb", "X: a\r\n b\r\n"},
        {"a\rb", "X: a\r\n b\r\n"},
        {"a\r\n\nb", "X: a\r\n \r\n b\r\n"},
        {"a\n", "X: a\r\n \r\n"},
        {"", "X: \r\n"},
    };
    for (auto const& c : cases) {
        P<CHTTPRequest> request = getRequest("/");
        request->setHeaderField(String("X"), String(c.value));
        EXPECT_EQ(std::string("GET / HTTP/1.1\r\n") + c.line + "\r\n", written(*request)) << c.value;
    }
}

TEST(HTTPRequestTest, FieldsAreSetRemovedAndRenamed) {
    P<CHTTPRequest> request = getRequest("/");
    request->setHeaderField(String("Host"), String("h"));
    // Names match without regard to case, so this replaces the first entry, and the new spelling
    // is the one written.
    request->setHeaderField(String("HOST"), String("h2"));
    EXPECT_EQ("GET / HTTP/1.1\r\nHOST: h2\r\n\r\n", written(*request));
    // A null value removes the field, again whatever the case of the name.
    request->setHeaderField(String("host"), String(nil));
    // The first header has gone out already; without the reset it would not be built again.
    request->reset();
    EXPECT_TRUE(request->getHeaderField(String("Host"))->isNull());
    EXPECT_EQ("GET / HTTP/1.1\r\n\r\n", written(*request));
}

TEST(HTTPRequestTest, EmptyURIAndNullMethod) {
    P<CHTTPRequest> request = newObj<CHTTPRequest>(String("GET"));
    // An empty URI leaves the two blanks around it side by side.
    EXPECT_EQ("GET  HTTP/1.1\r\n\r\n", written(*request));
    P<CHTTPRequest> bare = newObj<CHTTPRequest>();
    bare->setURI(CURI(String("/x")));
    // A null method is written as nothing, so the line starts with the blank that follows the
    // method.
    EXPECT_EQ(" /x HTTP/1.1\r\n\r\n", written(*bare));
}

TEST(HTTPRequestTest, FragmentAndAbsoluteTargetAreWrittenAsGiven) {
    EXPECT_EQ("GET http://h:8/p?q#f HTTP/1.1\r\n\r\n", written(*getRequest("http://h:8/p?q#f")));
}

TEST(HTTPRequestTest, NonBlockingHeaderGoesOutOnceInSmallPieces) {
    P<CHTTPRequest> request = getRequest("/doc");
    request->setHeaderField(String("Host"), String("example:80"));
    P<CRecordingOutStream> out = newObj<CRecordingOutStream>();
    out->perCall = 3;
    request->setOutStream(out);
    std::string const expected = "GET /doc HTTP/1.1\r\nHost: example:80\r\n\r\n";
    // Division rounded up: the header has 39 bytes, and (39 + 2) / 3 gives 13 calls.
    size_t const calls = (expected.size() + 2) / 3;
    for (size_t i = 1; i <= calls; ++i) {
        bool done = request->writeHeader(false);
        // Each call makes one write of up to 3 bytes, so after call i the output is the first 3 *
        // i bytes of the header.
        EXPECT_EQ(expected.substr(0, std::min(expected.size(), i * 3)), out->written);
        EXPECT_EQ(i == calls, done) << i;
    }
    // A further call reports done again and writes nothing.
    EXPECT_TRUE(request->writeHeader(false));
    EXPECT_EQ(expected, out->written);
}

TEST(HTTPRequestTest, BodyOnlyBetweenHeaderAndFinish) {
    P<CHTTPRequest> request = getRequest("/");
    P<CRecordingOutStream> out = newObj<CRecordingOutStream>();
    out->perCall = 4;
    request->setOutStream(out);
    // The header of 18 bytes needs five calls of 4 bytes.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0, request->writeBodyData("xyz", 3, false));
    // Four calls have written 16 of the 18 bytes. They returned 0 because no body byte was taken,
    // so the caller has to offer the same data again.
    EXPECT_EQ("GET / HTTP/1.1\r\n", out->written);
    // The call that completes the header goes on with the body.
    EXPECT_EQ(3, request->writeBodyData("xyz", 3, false));
    EXPECT_EQ("GET / HTTP/1.1\r\n\r\nxyz", out->written);
    // Blocking mode repeats the write until all 5 bytes are gone, although the stream takes 4 at a
    // time.
    EXPECT_EQ(5, request->writeBodyData("12345", 5, true));
    EXPECT_TRUE(request->writeFinish(false));
    EXPECT_TRUE(request->writeFinish(true));
    // After the finish no body is accepted, not even in blocking mode.
    EXPECT_EQ(0, request->writeBodyData("late", 4, true));
    EXPECT_EQ("GET / HTTP/1.1\r\n\r\nxyz12345", out->written);
}

TEST(HTTPRequestTest, FinishOnFreshRequestWaitsForTheWholeHeader) {
    P<CHTTPRequest> request = getRequest("/");
    P<CRecordingOutStream> out = newObj<CRecordingOutStream>();
    out->perCall = 10;
    request->setOutStream(out);
    // The stream takes 10 of the 18 bytes, so the first call cannot finish; the second sends the
    // other 8.
    EXPECT_FALSE(request->writeFinish(false));
    EXPECT_TRUE(request->writeFinish(false));
    EXPECT_EQ("GET / HTTP/1.1\r\n\r\n", out->written);
    EXPECT_TRUE(request->writeFinish(false));
    // The third finish must not have written anything, hence two writes in all.
    EXPECT_EQ(2u, out->calls.size());
}

TEST(HTTPRequestTest, ChangedFieldGoesOutOnlyAfterReset) {
    P<CHTTPRequest> request = getRequest("/");
    P<CRecordingOutStream> out = newObj<CRecordingOutStream>();
    request->setOutStream(out);
    request->setHeaderField(String("A"), String("1"));
    EXPECT_TRUE(request->writeHeader(true));
    // Too late for this run: the header is out, and the body that follows must not bring it along
    // again.
    request->setHeaderField(String("A"), String("2"));
    EXPECT_EQ(1, request->writeBodyData("b", 1, true));
    EXPECT_EQ("GET / HTTP/1.1\r\nA: 1\r\n\r\nb", out->written);
    request->reset();
    out->written.clear();
    EXPECT_TRUE(request->writeHeader(true));
    EXPECT_EQ("GET / HTTP/1.1\r\nA: 2\r\n\r\n", out->written);
}

TEST(HTTPRequestTest, SettersDiscardThePreparedHeader) {
    P<CHTTPRequest> request = getRequest("/");
    P<CRecordingOutStream> out = newObj<CRecordingOutStream>();
    request->setOutStream(out);
    EXPECT_TRUE(request->writeFinish(true));
    // No reset() is needed here, unlike after a changed field.
    request->setMethod(String("POST"));
    request->setURI(CURI(String("/cgi")));
    request->setHTTPVersion(String("HTTP/1.0"));
    out->written.clear();
    EXPECT_TRUE(request->writeFinish(true));
    EXPECT_EQ("POST /cgi HTTP/1.0\r\n\r\n", out->written);
    EXPECT_EQ("POST", httptest::utf8(request->getMethod()));
    EXPECT_EQ("/cgi", httptest::utf8(request->getURI()->toString()));
}

TEST(HTTPRequestTest, AllFieldsAreReplacedByACopy) {
    P<CHTTPRequest> request = getRequest("/");
    request->setHeaderField(String("Old"), String("x"));
    P<CValueList> fields = newObj<CValueList>(false);
    fields->setStringValue(String("New"), String("y"));
    // An integer in the list is skipped when writing, and asking for it gives a null string.
    fields->setIntValue(String("Number"), 5);
    request->setAllHeaderFields(*fields);
    // Changes the caller's list after it was handed over; the field must not turn up in the
    // request.
    fields->setStringValue(String("Later"), String("z"));
    // A value that is not a string counts as absent.
    EXPECT_EQ("GET / HTTP/1.1\r\nNew: y\r\n\r\n", written(*request));
    EXPECT_TRUE(request->getHeaderField(String("Number"))->isNull());
}

TEST(HTTPRequestTest, WritingWithoutOutStreamThrows) {
    P<CHTTPRequest> request = getRequest("/");
    EXPECT_EQ("The HTTP request has no output stream.",
              httptest::errorText<CError>([&] { request->writeHeader(true); }));
}

TEST(HTTPRequestTest, FailedWriteIsOfferedAgain) {
    // Throws on the first write, before anything is recorded, and then behaves like its base
    // class.
    struct CFailingOnce : public CRecordingOutStream {
        bool fail = true;
        int writeNoBlock(void const* data, int count) override {
            if (fail) {
                fail = false;
                throw CError(String("broken"), nil);
            }
            return CRecordingOutStream::writeNoBlock(data, count);
        }
    };
    P<CHTTPRequest> request = getRequest("/");
    P<CFailingOnce> out = newObj<CFailingOnce>();
    request->setOutStream(out);
    EXPECT_EQ("broken", httptest::errorText<CError>([&] { request->writeHeader(false); }));
    // The failed bytes were not counted as sent, so this call offers the header from its start and
    // it arrives whole, once.
    EXPECT_TRUE(request->writeHeader(false));
    EXPECT_EQ("GET / HTTP/1.1\r\n\r\n", out->written);
}

} // namespace
