// The download handler: signed files over HTTP from a loopback server, its
// results and error texts, cancel, the idle bound, the GUI thread's waiting.
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "update_support.h"
#include "zuvo/Action.h"
#include "zuvo/System.h"

namespace {

using izoztest::CLoopbackServer;
using izoztest::CScratch;
using izoztest::str;
using izoztest::utf8;
using rar_izoz::CDownload;
using rar_izoz::CDownloadHandler;
using updatetest::CSigningKey;
using updatetest::UpdateServerScript;
using zuvo::P;

std::string pseudoRandom(size_t size, uint64_t seed) {
    std::string bytes(size, '\0');
    uint64_t x = seed;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

P<CDownload> job(std::string const& name, std::string const& source, std::string const& target,
                 std::string const& signature) {
    P<CDownload> download = zuvo::newObj<CDownload>(str(name));
    download->setSourceURI(zuvo::CURI(str(source)));
    download->setTargetURI(izoztest::curi(target));
    download->setSignature(str(signature));
    return download;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A served file of 300 KB, its signature and a copy with one byte changed.
struct DownloadHandler : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(CSigningKey::get().ready()) << "openssl could not make the key";
        CSigningKey::get().install();
        content = pseudoRandom(300000, 5);
        izoztest::writeText(scratch.path("good.bin"), content);
        std::string tampered = content;
        tampered[123456] = static_cast<char>(tampered[123456] ^ 0x20);
        izoztest::writeText(scratch.path("tampered.bin"), tampered);
        signature = CSigningKey::get().sign(scratch.path("good.bin"));
        ASSERT_EQ(342u, signature.size());
    }
    void TearDown() override { CSigningKey::get().install(); }

    std::string routes(std::string const& more = "") const {
        return "{'/good.bin': {'file': '" + scratch.path("good.bin") + "'}, '/tampered.bin': {'file': '" +
               scratch.path("tampered.bin") + "'}" + more + "}";
    }

    CScratch scratch;
    std::string content;
    std::string signature;
};

TEST_F(DownloadHandler, ResultsAndErrorTexts) {
    CLoopbackServer server(routes(), UpdateServerScript);
    ASSERT_GT(server.port(), 0);
    std::string const corrupt = CDownloadHandler::CorruptText;
    struct {
        char const* what;
        std::string path;
        std::string target;
        std::string signature;
        int result;
        std::string errorStart;
        long long targetSize; // -1: no file
    } const cases[] = {
        {"good", "/good.bin", scratch.path("a.bin"), signature, 0, "", 300000},
        {"one byte changed", "/tampered.bin", scratch.path("b.bin"), signature, 4, corrupt, 300000},
        {"unsigned", "/good.bin", scratch.path("c.bin"), "", 4, corrupt, 300000},
        {"padded signature", "/good.bin", scratch.path("d.bin"), signature + "==", 4, corrupt, 300000},
        {"not found", "/missing.bin", scratch.path("e.bin"), signature, 2, "HTTP Error 404 / ", 0},
        {"missing folder", "/good.bin", scratch.path("none/f.bin"), signature, 3, "", -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
        handler->addDownload(job("zoz_update", server.url(c.path), c.target, c.signature));
        EXPECT_EQ(c.result, handler->execute(nullptr));
        EXPECT_EQ(c.result, handler->getResult());
        std::string const error = utf8(handler->getErrorText());
        if (c.result == 0) {
            EXPECT_EQ("", error);
            EXPECT_TRUE(chftest::readWholeFile(c.target) == content) << "byte-identical";
        } else if (c.result == 3) {
            EXPECT_FALSE(error.empty());
        } else {
            EXPECT_EQ(0u, error.find(c.errorStart)) << error;
        }
        if (c.result == 2) {
            EXPECT_GT(error.size(), c.errorStart.size()) << "the HTTP error's own text follows";
        }
        struct stat info;
        if (c.targetSize < 0) {
            EXPECT_NE(0, ::stat(c.target.c_str(), &info));
        } else {
            ASSERT_EQ(0, ::stat(c.target.c_str(), &info));
            EXPECT_EQ(c.targetSize, info.st_size) << "the target stays as written";
        }
    }
}

TEST_F(DownloadHandler, KeyMissingOrUnreadableRefusesEveryFile) {
    CLoopbackServer server(routes(), UpdateServerScript);
    ASSERT_GT(server.port(), 0);
    for (std::string const& key : {std::string(), std::string(360, 'A'), std::string("not base64 at all")}) {
        CDownloadHandler::setPublicKeyForTests(str(key));
        P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
        handler->addDownload(job("zoz_update", server.url("/good.bin"), scratch.path("k.bin"), signature));
        EXPECT_EQ(4, handler->execute(nullptr)) << key;
        EXPECT_EQ(CDownloadHandler::CorruptText, utf8(handler->getErrorText()));
    }
}

TEST_F(DownloadHandler, JobsAreFoundByExactName) {
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    P<CDownload> first = job("zoz_update", "http://127.0.0.1:1/a", scratch.path("a"), "");
    P<CDownload> second = job("zoz_update", "http://127.0.0.1:1/b", scratch.path("b"), "");
    handler->addDownload(first);
    handler->addDownload(second);
    EXPECT_EQ(2, handler->getDownloadCount());
    EXPECT_EQ(first.get(), handler->findDownload(str("zoz_update")).get());
    EXPECT_EQ(second.get(), handler->getDownload(1).get());
    EXPECT_FALSE(handler->findDownload(str("ZOZ_UPDATE")));
    EXPECT_FALSE(handler->findDownload(str("zoz_updat")));
}

TEST_F(DownloadHandler, EmptyListIsDoneAtOnce) {
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    EXPECT_EQ(0, handler->execute(nullptr));
    EXPECT_EQ("", utf8(handler->getErrorText()));
}

TEST_F(DownloadHandler, CancelEndsTheJobWithOne) {
    CLoopbackServer server("{'/slow': {'generate': (20000000, 16384, 0.02)}}", UpdateServerScript);
    ASSERT_GT(server.port(), 0);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    handler->addDownload(job("zoz_update", server.url("/slow"), scratch.path("slow.bin"), signature));
    handler->addDownload(job("second", server.url("/slow"), scratch.path("second.bin"), signature));
    std::thread canceller([&handler] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        handler->abort();
    });
    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(1, handler->execute(nullptr));
    canceller.join();
    EXPECT_LT(secondsSince(start), 5.0);
    EXPECT_EQ("", utf8(handler->getErrorText()));
    // The cancel stays set: the second job's target is made, then it stops too.
    EXPECT_TRUE(izoztest::fileExists(scratch.path("second.bin")));
    EXPECT_EQ(1, handler->getProgressItem());
}

TEST_F(DownloadHandler, NoByteForTheTimeLimitEndsWithThree) {
    CLoopbackServer server("{'/stall': {'lie': (1000000, 1000, 60)}}", UpdateServerScript);
    ASSERT_GT(server.port(), 0);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    EXPECT_EQ(60000, handler->getTimeLimit());
    handler->setTimeLimit(2000);
    handler->addDownload(job("zoz_update", server.url("/stall"), scratch.path("stall.bin"), signature));
    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(3, handler->execute(nullptr));
    double const took = secondsSince(start);
    EXPECT_GE(took, 2.0);
    EXPECT_LT(took, 10.0);
    EXPECT_NE(std::string::npos, utf8(handler->getErrorText()).find("No data arrived")) << utf8(handler->getErrorText());
}

TEST_F(DownloadHandler, ProgressIsSixtyFourBit) {
    // Five gigabytes announced, a little sent, then silence.
    CLoopbackServer server("{'/huge': {'lie': (5000000000, 50000, 60)}}", UpdateServerScript);
    ASSERT_GT(server.port(), 0);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    handler->addDownload(job("zoz_update", server.url("/huge"), scratch.path("huge.bin"), signature));
    double seenMax = 0;
    double seenProgress = 0;
    std::thread watcher([&] {
        auto const start = std::chrono::steady_clock::now();
        while (secondsSince(start) < 10 && handler->getProgress() < 50000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        seenMax = handler->getMaxProgress();
        seenProgress = handler->getProgress();
        handler->abort();
    });
    EXPECT_EQ(1, handler->execute(nullptr));
    watcher.join();
    EXPECT_EQ(5000000000.0, seenMax);
    EXPECT_EQ(50000.0, seenProgress);
}

// Posted actions run while the GUI thread waits, and only there: the
// download thread runs no worker step.
class CCounting : public zuvo::CObject, public virtual zuvo::IAction {
public:
    void performAction() override {
        ++runs;
        onGui = onGui && std::this_thread::get_id() == gui;
    }
    std::atomic<int> runs{0};
    std::atomic<bool> onGui{true};
    std::thread::id gui = std::this_thread::get_id();
};

TEST_F(DownloadHandler, GuiThreadKeepsWorkingWhileItWaits) {
    CLoopbackServer server("{'/slow': {'generate': (400000, 16384, 0.02)}}", UpdateServerScript);
    ASSERT_GT(server.port(), 0);
    izoztest::CStepWatch watch;
    P<CCounting> action = zuvo::newObj<CCounting>();
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    handler->addDownload(job("zoz_update", server.url("/slow"), scratch.path("slow.bin"), ""));
    std::thread poster([&action] {
        for (int i = 0; i < 5; ++i) {
            zuvo::ISystem::getGlobalInstance()->postAction(action.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    EXPECT_EQ(4, handler->execute(nullptr)) << "unsigned";
    poster.join();
    EXPECT_GT(watch.counter->steps.load(), 3);
    EXPECT_EQ(0, watch.counter->offGuiSteps.load());
    EXPECT_GE(action->runs.load(), 1);
    EXPECT_TRUE(action->onGui.load());
}

} // namespace
