// The download handler: signed files over HTTP from a loopback server, its
// results and error texts, cancel, the idle bound, the GUI thread's waiting.
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/watchdog.h"
#include "update_support.h"
#include "zuvo/services/Action.h"
#include "zuvo/services/System.h"

namespace {

using updatetest::CHTTPServer;
using updatetest::Routes;
using testsupport::http::file;
using izoztest::CScratch;
using izoztest::str;
using izoztest::utf8;
using rar_izoz::CDownload;
using rar_izoz::CDownloadHandler;
using updatetest::CSigningKey;
using zuvo::P;

// The same size and seed give the same bytes in each run, so a failure can be repeated. Each byte
// is bits 24 to 31 of a 64-bit xorshift state. The seed must not be 0: shifts and xors of 0 stay
// 0, and the whole string would be zero bytes.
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

// A job for the test product at the installed revision (below 0: the job is
// not told one).
P<CDownload> job(std::string const& name, std::string const& source, std::string const& target,
                 std::string const& signature, int installed = 0) {
    P<CDownload> download = zuvo::newObj<CDownload>(str(name));
    download->setSourceURI(zuvo::CURI(str(source)));
    download->setTargetURI(izoztest::curi(target));
    download->setSignature(str(signature));
    download->setProduct(str(updatetest::TestProduct));
    // With the default of 0 the manifest's revision 1000 counts as newer, so tests that don't care
    // about revisions get past that check.
    if (installed >= 0) download->setInstalledRevision(installed);
    return download;
}

// Uses the steady clock, so a change of the system time during a test can't shorten or stretch the
// measured span.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Has the length of a SHA-256 in hex. It fills the digest line of manifests for streamed answers,
// in tests that end before the digest matters or that expect it not to match.
std::string const NoDigest(64, '0');

// A served file of 300 KB, its signed manifest and a copy with one byte changed.
struct DownloadHandler : ::testing::Test {
    // The order matters: the key has to be ready before it is installed, and good.bin has to be on
    // disk before it is signed. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(CSigningKey::get().ready()) << "openssl could not make the key";
        CSigningKey::get().install();
        content = pseudoRandom(300000, 5);
        izoztest::writeText(scratch.path("good.bin"), content);
        std::string tampered = content;
        // Flipping one bit keeps the size at 300000, so only the digest can tell this copy from
        // the signed file.
        tampered[123456] = static_cast<char>(tampered[123456] ^ 0x20);
        izoztest::writeText(scratch.path("tampered.bin"), tampered);
        signature = CSigningKey::get().sign(scratch.path("good.bin"));
        // The manifest's head is readable text. ResultsAndErrorTexts relies on that when it swaps
        // the revision inside it.
        ASSERT_EQ(0u, signature.find("product: 7361\nrevision: 1000\nsize: 300000\nsha256: ")) << signature;
    }
    // KeyMissingOrUnreadableRefusesBeforeFetching replaces the key through a static setter, which
    // outlives the test. Putting the signing key back keeps later tests in the same process from
    // verifying against a broken one.
    void TearDown() override { CSigningKey::get().install(); }

    Routes routes() const {
        return {{"/good.bin", file(scratch.path("good.bin"))}, {"/tampered.bin", file(scratch.path("tampered.bin"))}};
    }

    // Each test runs on its own fixture object and so gets its own folder, which is removed with
    // all its files when the fixture goes.
    CScratch scratch;
    std::string content;
    std::string signature;
};

// Runs one job per row and compares result, error text, revisions and what is left at the target.
// The rows show the order of the checks: address and manifest problems leave no target, an HTTP
// error leaves an empty one, and a wrong digest is found only after all 300000 bytes were written.
TEST_F(DownloadHandler, ResultsAndErrorTexts) {
    CHTTPServer server(routes());
    ASSERT_GT(server.port(), 0);
    std::string const corrupt = CDownloadHandler::CorruptText;
    izoztest::writeText(scratch.path("small.bin"), "small");
    std::string const small = CSigningKey::get().sign(scratch.path("small.bin"));
    std::string stale = signature;
    // Both texts are 14 characters long, so a single digit of the manifest changes and the rest
    // keeps its place. The signature no longer fits the text, and the higher revision doesn't
    // help.
    stale.replace(stale.find("revision: 1000"), 14, "revision: 1001");
    // Result 0 is success, 2 an HTTP error, 3 another failure to fetch or write, and 4 a refused
    // or corrupt update. Each row has its own target name, so a file left by one row can't satisfy
    // or spoil the check of another. The limits are tested at their edge: revision 1000 passes
    // over 999 but not over 1000, and 300000 bytes fail against a limit of 299999.
    struct {
        char const* what;
        std::string source;
        std::string target;
        std::string signature;
        int installed;       // revision; -1: not told
        long long sizeLimit; // 0: the default
        int result;
        std::string errorStart;
        long long targetSize; // -1: no file
        int offered;          // the revision of a manifest that verified for the product
    } const cases[] = {
        {"good", server.url("/good.bin"), scratch.path("a.bin"), signature, 999, 0, 0, "", 300000, 1000},
        {"one byte changed", server.url("/tampered.bin"), scratch.path("b.bin"), signature, 0, 0, 4, corrupt, 300000,
         1000},
        {"another size", server.url("/good.bin"), scratch.path("c.bin"), small, 0, 0, 4, corrupt, 0, 1000},
        {"unsigned", server.url("/good.bin"), scratch.path("d.bin"), "", 0, 0, 4, "Update refused: it is not signed",
         -1, -1},
        {"not a manifest", server.url("/good.bin"), scratch.path("e.bin"), "c2lnbmF0dXJl", 0, 0, 4,
         "Update refused: the signed manifest lacks its line \"product\"", -1, -1},
        {"changed manifest", server.url("/good.bin"), scratch.path("f.bin"), stale, 0, 0, 4,
         "Update refused: its manifest does not verify", -1, -1},
        {"foreign product", server.url("/good.bin"), scratch.path("g.bin"),
         CSigningKey::get().sign(scratch.path("good.bin"), "9999"), 0, 0, 4,
         "Update refused: it is for the product '9999', not '7361'", -1, -1},
        {"revision installed", server.url("/good.bin"), scratch.path("h.bin"), signature, 1000, 0, 4,
         "Update refused: its revision 1000 is not above the installed revision 1000", -1, 1000},
        {"installed revision not known", server.url("/good.bin"), scratch.path("m.bin"), signature, -1, 0, 4,
         "Update refused: the installed revision is not known", -1, 1000},
        {"above the size limit", server.url("/good.bin"), scratch.path("i.bin"), signature, 0, 299999, 3,
         "The update from '" + server.url("/good.bin") + "' has 300000 bytes, more than the 299999", -1, 1000},
        {"not a web address", "file://" + scratch.path("good.bin"), scratch.path("j.bin"), signature, 0, 0, 3,
         "Updates come only from http and https addresses", -1, -1},
        {"not found", server.url("/missing.bin"), scratch.path("k.bin"), signature, 0, 0, 2, "HTTP Error 404 / ", 0,
         1000},
        {"missing folder", server.url("/good.bin"), scratch.path("none/l.bin"), signature, 0, 0, 3, "", -1, 1000},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new handler for each row keeps a size limit, result or error text from reaching the
        // next one.
        P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
        // The default limit is 1073741824 bytes, far above the 300000 served, so rows with
        // sizeLimit 0 never meet it.
        EXPECT_EQ(1LL << 30, handler->getSizeLimit());
        if (c.sizeLimit) handler->setSizeLimit(c.sizeLimit);
        P<CDownload> download = job("zoz_update", c.source, c.target, c.signature, c.installed);
        handler->addDownload(download);
        EXPECT_EQ(c.result, handler->execute(nullptr));
        EXPECT_EQ(c.result, handler->getResult());
        std::string const error = utf8(handler->getErrorText());
        // The manifest's revision is kept once the file matched it.
        EXPECT_EQ(c.result == 0 ? updatetest::TestRevision : -1, download->getVerifiedRevision());
        // The offered revision is known as soon as the manifest verified for this product, even if
        // the job then fails. The 404 row therefore has 1000 here but -1 as its verified revision.
        EXPECT_EQ(c.offered, download->getOfferedRevision());
        if (c.result == 0) {
            EXPECT_EQ("", error);
            EXPECT_TRUE(chftest::readWholeFile(c.target) == content) << "byte-identical";
        } else {
            // Compares only the beginning, because some texts go on with details. The empty start
            // of the "missing folder" row matches any text, so that row checks the result alone.
            EXPECT_EQ(0u, error.find(c.errorStart)) << error;
        }
        if (c.result == 2) {
            EXPECT_GT(error.size(), c.errorStart.size()) << "the HTTP error's own text follows";
        }
        struct stat info;
        if (c.targetSize < 0) {
            EXPECT_NE(0, ::stat(c.target.c_str(), &info)) << "nothing fetched";
        } else {
            // An ASSERT, because stat leaves info unfilled when it fails and the size below would
            // be read from it.
            ASSERT_EQ(0, ::stat(c.target.c_str(), &info));
            EXPECT_EQ(c.targetSize, info.st_size) << "the target stays as written";
        }
    }
}

// An unusable key must stop the job before any connection is made. Result 4 proves the order,
// since a fetch would have ended with 3.
TEST_F(DownloadHandler, KeyMissingOrUnreadableRefusesBeforeFetching) {
    struct {
        std::string key;
        char const* error;
    } const cases[] = {
        {"", "Update refused: there is no update key"},
        {std::string(360, 'A'), "Update refused: its manifest does not verify"},
        {"not base64 at all", "Update refused: its manifest does not verify"},
    };
    for (auto const& c : cases) {
        CDownloadHandler::setPublicKeyForTests(str(c.key));
        P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
        // Nothing listens there: any attempt to fetch would end with 3.
        handler->addDownload(job("zoz_update", "http://127.0.0.1:1/good.bin", scratch.path("k.bin"), signature));
        EXPECT_EQ(4, handler->execute(nullptr)) << c.key;
        EXPECT_EQ(c.error, utf8(handler->getErrorText()));
        // Not even an empty target may exist, as the refusal comes before the target is made.
        EXPECT_FALSE(izoztest::fileExists(scratch.path("k.bin")));
    }
}

// Both jobs carry the same name: the search returns the one added first, and the second is
// reachable by its index. Pointers are compared, so an equal copy would not pass. The jobs never
// run, so their empty signatures don't matter.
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

// With no job there is nothing to fail, so the result is 0 and there is no error text.
TEST_F(DownloadHandler, EmptyListIsDoneAtOnce) {
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    EXPECT_EQ(0, handler->execute(nullptr));
    EXPECT_EQ("", utf8(handler->getErrorText()));
}

TEST_F(DownloadHandler, CancelEndsTheJobWithOne) {
    // A part of the announced bytes, then silence on an open connection; no
    // time limit the run could reach: only the cancel can end the job.
    CHTTPServer server(Routes{{"/slow", testsupport::http::held("HTTP/1.1 200 OK\r\nContent-Length: 20000000\r\n\r\n" +
                                                                std::string(16384, 'g'))}});
    ASSERT_GT(server.port(), 0);
    // The manifest states the same 20000000 bytes as the Content-Length header, and that is below
    // the default size limit, so the job isn't refused for its size. The digest is never reached.
    std::string const slow = CSigningKey::get().manifest(20000000, NoDigest);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    // Ten minutes, well beyond the watchdog's 180 seconds, so a run ended by the idle bound can't
    // be mistaken for the cancel.
    handler->setTimeLimit(600000);
    handler->addDownload(job("zoz_update", server.url("/slow"), scratch.path("slow.bin"), slow));
    handler->addDownload(job("second", server.url("/slow"), scratch.path("second.bin"), slow));
    // Waits until the server has seen a request, so that the abort meets a running transfer and
    // not one still to start. The ceiling of two minutes lets the thread finish even if no request
    // comes, and still before the watchdog's three minutes.
    std::thread canceller([&handler, &server] {
        auto const ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (server.targets().empty() && std::chrono::steady_clock::now() < ceiling) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Leaves the handler a moment to get from the request into reading the body.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        handler->abort();
    });
    {
        testsupport::CWatchdog watchdog(180, "the cancelled job");
        EXPECT_EQ(1, handler->execute(nullptr));
    }
    // Joined before handler and server go out of scope, since the thread uses both by reference.
    canceller.join();
    EXPECT_EQ("", utf8(handler->getErrorText()));
    // The cancel stays set: the second job's target is made, then it stops too.
    EXPECT_TRUE(izoztest::fileExists(scratch.path("second.bin")));
    // Items count from 0, so 1 is the second job: the cancel didn't leave the list at the first.
    EXPECT_EQ(1, handler->getProgressItem());
}

TEST_F(DownloadHandler, NoByteForTheTimeLimitEndsWithThree) {
    CHTTPServer server(Routes{{"/stall", updatetest::lying(1000000, 1000, 60)}});
    ASSERT_GT(server.port(), 0);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    // The default is in milliseconds: one minute without data.
    EXPECT_EQ(60000, handler->getTimeLimit());
    // A fraction of the server's minute of silence.
    int const limit = 500;
    handler->setTimeLimit(limit);
    handler->addDownload(
        job("zoz_update", server.url("/stall"), scratch.path("stall.bin"), CSigningKey::get().manifest(1000000, NoDigest)));
    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(3, handler->execute(nullptr));
    // Ended by the limit, as the error says, and not before it.
    EXPECT_GE(secondsSince(start), limit / 1000.0);
    EXPECT_NE(std::string::npos, utf8(handler->getErrorText()).find("No data arrived")) << utf8(handler->getErrorText());
}

TEST_F(DownloadHandler, TheWholeDownloadHasATimeLimit) {
    // Bytes keep coming, slowly: the idle bound never runs out.
    CHTTPServer server(Routes{{"/slow", updatetest::generated(2000000, 1000, 0.05)}});
    ASSERT_GT(server.port(), 0);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    EXPECT_EQ(2 * 60 * 60 * 1000, handler->getTotalTimeLimit());
    // An idle bound the server's pauses never reach, however loaded the machine.
    handler->setTimeLimit(60000);
    // A fraction of the 100 s the file takes.
    int const limit = 500;
    handler->setTotalTimeLimit(limit);
    handler->addDownload(
        job("zoz_update", server.url("/slow"), scratch.path("slow.bin"), CSigningKey::get().manifest(2000000, NoDigest)));
    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(3, handler->execute(nullptr));
    // Ended by the total limit, as the error says, and not before it.
    EXPECT_GE(secondsSince(start), limit / 1000.0);
    // Builds the number as the error text shows it, with one decimal: for 500, 500 / 1000 gives
    // "0" and 500 % 1000 / 100 gives "5", so "0.5".
    std::string const seconds = std::to_string(limit / 1000) + "." + std::to_string(limit % 1000 / 100);
    EXPECT_EQ("The download from '" + server.url("/slow") + "' did not end within " + seconds + " seconds.",
              utf8(handler->getErrorText()));
}

// 5000000000 doesn't fit in 32 bits, where it would be cut to 705032704. A double holds it
// exactly, so the equal checks at the end need no tolerance.
TEST_F(DownloadHandler, ProgressIsSixtyFourBit) {
    // Five gigabytes announced, a little sent, then silence.
    CHTTPServer server(Routes{{"/huge", updatetest::lying(5000000000, 50000, 60)}});
    ASSERT_GT(server.port(), 0);
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    // Without this the default limit of 1073741824 bytes would refuse the announced size.
    handler->setSizeLimit(6000000000LL);
    handler->addDownload(
        job("zoz_update", server.url("/huge"), scratch.path("huge.bin"), CSigningKey::get().manifest(5000000000LL, NoDigest)));
    double seenMax = 0;
    double seenProgress = 0;
    // Polls until the 50000 sent bytes have been counted, or for ten seconds, and reads both
    // values before it aborts. The abort comes in either case; without it execute would sit
    // through the server's silence.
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
    // The join also makes the values written by the watcher visible here.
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
        // Once false it stays false, so a single run on a wrong thread is not hidden by later good
        // ones.
        onGui = onGui && std::this_thread::get_id() == gui;
    }
    std::atomic<int> runs{0};
    std::atomic<bool> onGui{true};
    // Taken where the object is made, so it has to be created on the thread that will call
    // execute.
    std::thread::id gui = std::this_thread::get_id();
};

// The download runs while another thread posts actions. Worker steps and actions must go on during
// the wait, and all of them on the thread that called execute.
TEST_F(DownloadHandler, GuiThreadKeepsWorkingWhileItWaits) {
    // About 25 pieces with pauses of 0.02 s make a transfer of roughly half a second, which leaves
    // time for several worker steps.
    CHTTPServer server(Routes{{"/slow", updatetest::generated(400000, 16384, 0.02)}});
    ASSERT_GT(server.port(), 0);
    izoztest::CStepWatch watch;
    P<CCounting> action = zuvo::newObj<CCounting>();
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(false);
    handler->addDownload(
        job("zoz_update", server.url("/slow"), scratch.path("slow.bin"), CSigningKey::get().manifest(400000, NoDigest)));
    // Five posts 50 ms apart spread over about a quarter of a second, so they fall into the
    // transfer and not all before it.
    std::thread poster([&action] {
        for (int i = 0; i < 5; ++i) {
            zuvo::ISystem::getGlobalInstance()->postAction(action.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The size agrees with the manifest but the digest doesn't, so the job fails only after the
    // last byte and the wait lasts for the whole transfer.
    EXPECT_EQ(4, handler->execute(nullptr)) << "not the signed digest";
    EXPECT_EQ(CDownloadHandler::CorruptText, utf8(handler->getErrorText()));
    poster.join();
    EXPECT_GT(watch.counter->steps.load(), 3);
    EXPECT_EQ(0, watch.counter->offGuiSteps.load());
    // One run is enough, because how many of the five posts fall into the wait depends on timing.
    EXPECT_GE(action->runs.load(), 1);
    EXPECT_TRUE(action->onGui.load());
}

} // namespace
