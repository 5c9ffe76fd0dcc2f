#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "support/http_server.h"
#include "zuvo/net/http/HTTPInStream.h"

using namespace zuvo;
using namespace zuvo::net;
using testsupport::CHTTPExchange;
using testsupport::CHTTPServer;

namespace {

long long const BodySize = 50LL * 1024 * 1024;

// CRC-32 as zlib computes it, continued from crc.
uint32_t crc32(uint32_t crc, unsigned char const* data, size_t size) {
    static uint32_t const* const table = [] {
        static uint32_t entries[256];
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

struct SDownload {
    uint32_t crc = 0;
    long long size = 0;
};

SDownload readBlocking(CHTTPInStream& stream) {
    SDownload result;
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        int got = stream.readLax(buffer.data(), static_cast<int>(buffer.size()));
        result.crc = crc32(result.crc, buffer.data(), static_cast<size_t>(got));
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
        result.crc = crc32(result.crc, buffer.data(), static_cast<size_t>(got));
        result.size += got;
        if (got == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return result;
}

// Random bytes of the size, with their CRC-32 kept, sent with a length or
// chunked, in uneven slices with pauses: a chunk extension on every third
// chunk, the size line sent apart from the data on every fifth.
class CBigBody {
public:
    explicit CBigBody(long long size) : m_size(size) {}

    void serve(CHTTPExchange& exchange, bool chunked) {
        std::mt19937 random(static_cast<unsigned>(m_size) + (chunked ? 1 : 0));
        std::string data(static_cast<size_t>(m_size), '\0');
        for (char& c : data) c = static_cast<char>(random() & 0xff);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_crc = crc32(0, reinterpret_cast<unsigned char const*>(data.data()), data.size());
            m_sent = m_size;
        }
        std::string head = "HTTP/1.1 200 OK\r\n";
        head += chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(m_size) + "\r\n";
        if (!exchange.send(head + "\r\n")) return;
        std::uniform_int_distribution<size_t> slice(1, 131072);
        size_t slices = 0;
        for (size_t at = 0; at < data.size(); ++slices) {
            size_t const n = std::min(data.size() - at, slice(random));
            std::string const part = data.substr(at, n);
            bool sent = true;
            if (chunked) {
                char line[32];
                std::snprintf(line, sizeof line, "%zx%s\r\n", n, slices % 3 == 0 ? ";e" : "");
                sent = slices % 5 == 0 ? exchange.send(line) && exchange.send(part + "\r\n")
                                       : exchange.send(line + part + "\r\n");
            } else {
                sent = exchange.send(part);
            }
            if (!sent) return;
            at += n;
            if (slices % 40 == 39 && !exchange.pause(0.005)) return;
        }
        if (chunked) exchange.send("0\r\n\r\n");
    }

    // The CRC-32 and size of the last body sent.
    bool sent(uint32_t& crc, long long& size) const {
        std::lock_guard<std::mutex> guard(m_lock);
        crc = m_crc;
        size = m_sent;
        return m_sent >= 0;
    }

private:
    long long const m_size;
    mutable std::mutex m_lock;
    uint32_t m_crc = 0;
    long long m_sent = -1;
};

TEST(HTTPBigBodyTest, FiftyMegabytesArriveByteIdentical) {
    CBigBody big(BodySize);
    CHTTPServer server({{"/length", [&big](CHTTPExchange& exchange) { big.serve(exchange, false); }},
                        {"/chunked", [&big](CHTTPExchange& exchange) { big.serve(exchange, true); }}});
    ASSERT_GT(server.port(), 0);
    for (char const* path : {"/length", "/chunked"}) {
        for (bool blocking : {true, false}) {
            P<CHTTPInStream> stream = newObj<CHTTPInStream>(CURI(httptest::str(server.url(path))));
            SDownload got = blocking ? readBlocking(*stream) : readPolling(*stream);
            uint32_t crc = 0;
            long long size = 0;
            ASSERT_TRUE(big.sent(crc, size));
            EXPECT_EQ(BodySize, size);
            EXPECT_EQ(size, got.size) << path << blocking;
            EXPECT_EQ(crc, got.crc) << path << blocking;
            EXPECT_TRUE(stream->isEndOfStream());
            EXPECT_EQ(size, stream->getPosition());
        }
    }
}

} // namespace
