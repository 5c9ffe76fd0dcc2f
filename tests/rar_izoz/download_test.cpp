// Downloads over HTTP from a server on the loopback interface.
#include <time.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "rar_izoz/core/Files.h"
#include "rar_izoz/support.h"
#include "support/http_server.h"
#include "zuvo/core/Errors.h"
#include "zuvo/net/http/HTTPInStream.h"

namespace {

using testsupport::CHTTPServer;
using testsupport::THTTPHandler;
namespace http = testsupport::http;
using izoztest::CScratch;
using izoztest::CStepWatch;
using izoztest::str;
using izoztest::utf8;
using zuvo::P;

// Each test starts an HTTP server whose handlers shape the response, then fetches from it with
// downloadFile, into a memory block or to a target URI. A download ends in one of three ways that
// the tests tell apart: with data, with an exception, or with a null block after a cancel. The
// stall tests download on a worker thread, and what it writes is read only after join(). This
// clock counts the calling thread alone, so both readings of a measurement must come from the
// worker itself.
double threadCPUSeconds() {
    timespec now;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Uses the steady clock, so a change of the system time cannot bend the result; 1500 ms comes out
// as 1.5.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seed is fixed, so a given size yields the same bytes on every run. The state must not start
// at zero, because shifts and xors would keep it there.
std::string pseudoRandomBytes(size_t size) {
    std::string bytes(size, '\0');
    uint64_t x = 88172645463325252ull;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

// The size is passed explicitly, so zero bytes inside the block do not cut the text short.
std::string blockText(zuvo::IMemoryBlock const& block) {
    return std::string(static_cast<char const*>(block.getData()), static_cast<size_t>(block.getSize()));
}

// A body whose length covers both parts: the head, a pause of so many
// seconds, the tail.
THTTPHandler stalled(std::string const& head, double seconds, std::string const& tail) {
    std::string const whole = http::response("200 OK", head + tail);
    // Cuts by the length of the tail, counted from the end: with "second part" the last 11 bytes
    // wait, and the headers go out with the head.
    return http::pieces({{whole.substr(0, whole.size() - tail.size()), seconds}, {tail, 0}});
}

TEST(HTTPDownloads, OneMebibyteArrivesIntact) {
    CScratch scratch;
    std::string const content = pseudoRandomBytes(1 << 20);
    izoztest::writeText(scratch.path("served.bin"), content);
    CHTTPServer server({{"/big.bin", http::file(scratch.path("served.bin"))}});
    ASSERT_GT(server.port(), 0);
    zuvo::CURI const source(str(server.url("/big.bin")));

    P<zuvo::IMemoryBlock> block = rar_izoz::downloadFile(source, nullptr, nullptr);
    ASSERT_FALSE(block.isNull());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two mebibytes of binary data.
    EXPECT_TRUE(blockText(*block) == content);

    P<zuvo::IURI> target = izoztest::fileURI(scratch.path("copy.bin"));
    EXPECT_TRUE(rar_izoz::downloadFile(source, *target, nullptr, nullptr));
    std::ifstream in(scratch.path("copy.bin"), std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string const copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(copied == content);
}

// The server has no handlers, so the path is unknown to it; the failure must surface as an
// exception and not as a block.
TEST(HTTPDownloads, MissingDocumentRaisesTheHTTPError) {
    CHTTPServer server(std::map<std::string, THTTPHandler>{});
    ASSERT_GT(server.port(), 0);
    EXPECT_THROW(rar_izoz::downloadFile(zuvo::CURI(str(server.url("/none"))), nullptr, nullptr),
                 zuvo::net::CHTTPError);
}

// The endless body names no length, so only counting the received bytes can stop it. The other
// announces 2097152 bytes, twice the limit, and can be refused from its headers. Both must give
// the same message.
TEST(HTTPDownloads, LimitEndsEndlessAndAnnouncedLargeBodies) {
    CHTTPServer server({{"/endless", http::endless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 'e')},
                        {"/announce", http::held("HTTP/1.1 200 OK\r\nContent-Length: 2097152\r\n\r\n")}});
    ASSERT_GT(server.port(), 0);
    int const limit = 1 << 20;
    for (char const* path : {"/endless", "/announce"}) {
        SCOPED_TRACE(path);
        // The announced length is refused before the body is waited for: it
        // never comes (a wait would end by the idle limit, with another error).
        std::string const expected =
            "The download from '" + server.url(path) + "' is larger than 1048576 bytes.";
        std::string const text = httptest::errorText<zuvo::CStreamError>(
            [&] { rar_izoz::downloadFile(zuvo::CURI(str(server.url(path))), nullptr, nullptr, limit); });
        EXPECT_EQ(expected, text);
    }
}

TEST(HTTPDownloads, StalledBodyCostsAWorkerThreadLittle) {
    CHTTPServer server({{"/stall", stalled("first part|", 2.0, "second part")},
                        {"/quick", stalled("first part|", 0, "second part")}});
    ASSERT_GT(server.port(), 0);
    // The first download of the process makes the network services.
    ASSERT_FALSE(rar_izoz::downloadFile(zuvo::CURI(str(server.url("/quick"))), nullptr, nullptr).isNull());
    CStepWatch watch;
    std::string received;
    std::string error;
    double cpu = -1;
    double elapsed = -1;
    std::thread worker([&] {
        double const cpuStart = threadCPUSeconds();
        auto const start = std::chrono::steady_clock::now();
        // An exception that left the thread function would end the whole process, so its text is
        // kept for the check after the join.
        try {
            P<zuvo::IMemoryBlock> block =
                rar_izoz::downloadFile(zuvo::CURI(str(server.url("/stall"))), nullptr, nullptr);
            if (block) received = blockText(*block);
        } catch (zuvo::CException const& e) {
            error = utf8(e.getText());
        }
        elapsed = secondsSince(start);
        cpu = threadCPUSeconds() - cpuStart;
    });
    worker.join();
    EXPECT_EQ("", error);
    EXPECT_EQ("first part|second part", received);
    // The server pauses for 2 seconds; 1.5 leaves some slack while still proving that the download
    // sat through the stall.
    EXPECT_GE(elapsed, 1.5);
    // Waiting in a busy loop would burn close to the full 2 seconds of processor time.
    EXPECT_LT(cpu, 0.2);
    EXPECT_EQ(0, watch.counter->steps.load());
}

TEST(HTTPDownloads, CancelDuringAStall) {
    // The head and part of the body, then silence on an open connection: only
    // the cancel (null) or the idle limit (an error) can end the download.
    std::string const whole = http::response("200 OK", std::string("headtail"));
    // Drops the 4 bytes of "tail", so the client gets "head" and keeps waiting for the rest of the
    // 8 bytes.
    CHTTPServer server({{"/stall", http::held(whole.substr(0, whole.size() - 4))}});
    ASSERT_GT(server.port(), 0);
    P<zuvo::ISignal> cancel = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    bool cancelled = false;
    std::string error;
    std::thread worker([&] {
        try {
            cancelled = rar_izoz::downloadFile(zuvo::CURI(str(server.url("/stall"))), cancel, nullptr).isNull();
        } catch (zuvo::CException const& e) {
            error = utf8(e.getText());
        }
    });
    auto const ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Waits until the request has reached the server, so the cancel does not come before the
    // download has begun. The ceiling keeps a request that never arrives from hanging the test
    // here.
    while (server.targets().empty() && std::chrono::steady_clock::now() < ceiling) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Not an ASSERT: returning here would destroy a joinable thread, which ends the process. The
    // cancel and the join must run even when this fails.
    EXPECT_EQ(1u, server.targets().size());
    cancel->set();
    worker.join();
    EXPECT_EQ("", error);
    EXPECT_TRUE(cancelled);
}

} // namespace
