#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// What arrived: its size, and where it first differs from the body sent (-1
// where it does not).
struct SDownload {
    long long size = 0;
    long long firstDifference = -1;
};

// Compares what arrived, piece by piece, with the body.
void take(SDownload& result, std::string const& body, unsigned char const* data, int got) {
    size_t const at = static_cast<size_t>(result.size);
    size_t const n = static_cast<size_t>(got);
    if (result.firstDifference < 0) {
        if (at + n > body.size()) {
            result.firstDifference = static_cast<long long>(std::max(at, body.size()));
        } else if (std::memcmp(body.data() + at, data, n) != 0) {
            size_t i = 0;
            while (body[at + i] == static_cast<char>(data[i])) ++i;
            result.firstDifference = static_cast<long long>(at + i);
        }
    }
    result.size += got;
}

SDownload readBlocking(CHTTPInStream& stream, std::string const& body) {
    SDownload result;
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        int got = stream.readLax(buffer.data(), static_cast<int>(buffer.size()));
        take(result, body, buffer.data(), got);
        if (got < static_cast<int>(buffer.size())) break;
    }
    return result;
}

// The copy loop of the downloads: poll the end, take what is there.
SDownload readPolling(CHTTPInStream& stream, std::string const& body) {
    SDownload result;
    std::vector<unsigned char> buffer(16384);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!stream.isEndOfStream() && std::chrono::steady_clock::now() < deadline) {
        int got = stream.readAvailable(buffer.data(), static_cast<int>(buffer.size()));
        take(result, body, buffer.data(), got);
        if (got == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return result;
}

// Random bytes of the size, made before the server sends them and kept to
// compare with what arrives, sent with a length or chunked, in uneven slices
// with pauses: a chunk extension on every third chunk, the size line sent
// apart from the data on every fifth.
class CBigBody {
public:
    explicit CBigBody(long long size) : m_size(size) {}

    // The body that the server sends with a length or chunked, from now on.
    std::string const& make(bool chunked) {
        std::lock_guard<std::mutex> guard(m_lock);
        // Eight random bytes a step (splitmix64).
        uint64_t state = static_cast<uint64_t>(m_size) + (chunked ? 1 : 0);
        m_data.assign(static_cast<size_t>(m_size), '\0');
        for (size_t at = 0; at < m_data.size(); at += 8) {
            uint64_t z = (state += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            z ^= z >> 31;
            std::memcpy(&m_data[at], &z, std::min<size_t>(8, m_data.size() - at));
        }
        m_chunked = chunked;
        m_sent = -1;
        return m_data;
    }

    void serve(CHTTPExchange& exchange, bool chunked) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (chunked != m_chunked || m_data.size() != static_cast<size_t>(m_size)) return;
            m_sent = m_size;
        }
        // Made before the request, unchanged until the next make.
        std::string const& data = m_data;
        std::mt19937 random(static_cast<unsigned>(m_size) + (chunked ? 1 : 0));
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

    // The size of the last body sent.
    bool sent(long long& size) const {
        std::lock_guard<std::mutex> guard(m_lock);
        size = m_sent;
        return m_sent >= 0;
    }

private:
    long long const m_size;
    mutable std::mutex m_lock;
    std::string m_data;
    bool m_chunked = false;
    long long m_sent = -1;
};

TEST(HTTPBigBodyTest, FiftyMegabytesArriveByteIdentical) {
    CBigBody big(BodySize);
    CHTTPServer server({{"/length", [&big](CHTTPExchange& exchange) { big.serve(exchange, false); }},
                        {"/chunked", [&big](CHTTPExchange& exchange) { big.serve(exchange, true); }}});
    ASSERT_GT(server.port(), 0);
    for (char const* path : {"/length", "/chunked"}) {
        std::string const& body = big.make(std::string(path) == "/chunked");
        for (bool blocking : {true, false}) {
            P<CHTTPInStream> stream = newObj<CHTTPInStream>(CURI(httptest::str(server.url(path))));
            SDownload got = blocking ? readBlocking(*stream, body) : readPolling(*stream, body);
            long long size = 0;
            ASSERT_TRUE(big.sent(size));
            EXPECT_EQ(BodySize, size);
            EXPECT_EQ(size, got.size) << path << blocking;
            EXPECT_EQ(-1, got.firstDifference) << path << blocking;
            EXPECT_TRUE(stream->isEndOfStream());
            EXPECT_EQ(size, stream->getPosition());
        }
    }
}

} // namespace
