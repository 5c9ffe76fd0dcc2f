#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server.h"
#include "support.h"
#include "zuvo/net/http/HTTPInStream.h"

using namespace zuvo;
using namespace zuvo::net;
using httptest::CHTTPTestServer;

namespace {

long long const BodySize = 50LL * 1024 * 1024;

struct SDownload {
    uint32_t crc = 0;
    long long size = 0;
};

SDownload readBlocking(CHTTPInStream& stream) {
    SDownload result;
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        int got = stream.readLax(buffer.data(), static_cast<int>(buffer.size()));
        result.crc = httptest::crc32(result.crc, buffer.data(), static_cast<size_t>(got));
        result.size += got;
        if (got < static_cast<int>(buffer.size())) break;
    }
    return result;
}

// The copy loop of the downloads: poll the end, take what is there.
SDownload readPolling(CHTTPInStream& stream) {
    SDownload result;
    std::vector<unsigned char> buffer(16384);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!stream.isEndOfStream() && std::chrono::steady_clock::now() < deadline) {
        int got = stream.readAvailable(buffer.data(), static_cast<int>(buffer.size()));
        result.crc = httptest::crc32(result.crc, buffer.data(), static_cast<size_t>(got));
        result.size += got;
        if (got == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return result;
}

TEST(HTTPBigBodyTest, FiftyMegabytesArriveByteIdentical) {
    CHTTPTestServer server("{'/length': {'big': " + std::to_string(BodySize) + "}, '/chunked': {'big': " +
                           std::to_string(BodySize) + ", 'chunked': True}}");
    ASSERT_GT(server.port(), 0);
    for (char const* path : {"/length", "/chunked"}) {
        for (bool blocking : {true, false}) {
            P<CHTTPInStream> stream = newObj<CHTTPInStream>(CURI(httptest::str(server.url(path))));
            SDownload got = blocking ? readBlocking(*stream) : readPolling(*stream);
            uint32_t crc = 0;
            long long size = 0;
            ASSERT_TRUE(server.bigBody(crc, size));
            EXPECT_EQ(BodySize, size);
            EXPECT_EQ(size, got.size) << path << blocking;
            EXPECT_EQ(crc, got.crc) << path << blocking;
            EXPECT_TRUE(stream->isEndOfStream());
            EXPECT_EQ(size, stream->getPosition());
        }
    }
}

} // namespace
