#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "freedb/FreeDBInfoRetriever.h"
#include "freedb/FreeDBQueryCommand.h"
#include "freedb/FreeDBReadCommand.h"
#include "support.h"

using namespace freedbtest;
using cddbtest::CServer;
using cddbtest::ok;
using cddbtest::raw;
using freedb::CFreeDBCommand;
using freedb::CFreeDBDiscDesc;
using freedb::CFreeDBDiscInfo;
using freedb::CFreeDBQueryCommand;
using freedb::CFreeDBReadCommand;
using zuvo::P;
using zuvo::String;
using zuvo::newObj;

namespace {

std::string const MiB2(2 * 1024 * 1024, 'a');

// The calling thread's processor time.
double threadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Bytes without a pattern (a fixed generator, so every run sees the same).
std::string noise(size_t size) {
    std::string bytes;
    unsigned int state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// Keeps how much buffer the body took.
class CBodyCommand : public CFreeDBCommand {
public:
    explicit CBodyCommand(zuvo::TConstOptArg<zuvo::IURI> server)
        : CFreeDBCommand(String(ClientName), String(ClientVersion), nullptr, server) {
        buildRequestFromQuery(String("q"));
    }
    void parseResponseBody() override {}
    void setErrorResult(String const& text) override { error = utf8(text); }
    int capacity() const { return getResponseBodyCapacity(); }
    std::string error;
};

class HostileServerTest : public CFreeDBTest {
protected:
    void SetUp() override { freedb::setCommandTimeLimit(1000); }
};

TEST_F(HostileServerTest, EveryAnswerEndsTheQueryWithinTheTimeLimit) {
    // The answers that never end end by the command's time limit (1 s), as
    // their error says; the others by what they hold, whatever the load, so
    // they get a limit they never reach.
    int const Never = 600000;
    struct {
        char const* name;
        cddbtest::TStep step;
        char const* error;  // null: any text
        int limit;
    } const cases[] = {
        {"silent after accept", cddbtest::silent(), TimedOut, 1000},
        {"a byte a second", cddbtest::drip(ok("202 No match\r\n"), 1.0), TimedOut, 1000},
        {"an endless body", cddbtest::endless("HTTP/1.1 200 OK\r\n\r\n202 "), InvalidReply, Never},
        {"a 2 MiB body line", raw(ok("210 " + MiB2)), InvalidReply, Never},
        {"a 2 MiB status line", raw("HTTP/1.1 200 " + MiB2),
         "The response received from the HTTP server does not have the expected format.", Never},
        {"HTTP code 999", raw("HTTP/1.1 999 Odd\r\n\r\n210 x\r\n"),
         "The freedb server has answered with an HTTP error response (999 Odd).", Never},
        {"CDDB code 999", raw(ok("999 Odd\r\n")), InvalidReply, Never},
        {"binary bytes", raw(noise(65536)), nullptr, Never},
        {"a binary body", raw(ok("\xFF" + noise(65536))), "Error parsing integer.", Never},
        {"binary match lines", raw(ok("211 x\r\n" + noise(65536))), nullptr, Never},
        {"a closed connection", raw(""), nullptr, Never},
    };
    std::vector<cddbtest::TStep> steps;
    for (auto const& c : cases) steps.push_back(c.step);
    CServer server(steps);
    ASSERT_GT(server.port(), 0);
    for (auto const& c : cases) {
        freedb::setCommandTimeLimit(c.limit);
        P<CRecordingHandler> handler = newObj<CRecordingHandler>();
        P<CFreeDBQueryCommand> query = newObj<CFreeDBQueryCommand>(
            *oneTrackDisc(), String(ClientName), String(ClientVersion), handler, serverURI(server.port()));
        runCommand(*query, std::chrono::milliseconds(120000));
        ASSERT_TRUE(query->hasFinished()) << c.name;
        EXPECT_EQ(-1, query->getResultType()) << c.name;
        EXPECT_EQ(0, query->getResultCount()) << c.name;
        if (c.error) {
            EXPECT_EQ(c.error, utf8(query->getErrorDescription())) << c.name;
        } else {
            EXPECT_FALSE(query->getErrorDescription()->isEmpty()) << c.name;
            EXPECT_NE(TimedOut, utf8(query->getErrorDescription())) << c.name;
        }
    }
}

TEST_F(HostileServerTest, TheBodyBufferStopsAtTheCap) {
    // The cap ends them, not the time limit, however loaded the machine.
    freedb::setCommandTimeLimit(600000);
    CServer server({cddbtest::endless("HTTP/1.1 200 OK\r\n\r\n"), raw(ok(MiB2))});
    for (int i = 0; i < 2; ++i) {
        P<CBodyCommand> command = newObj<CBodyCommand>(serverURI(server.port()));
        runCommand(*command, std::chrono::milliseconds(120000));
        EXPECT_EQ(InvalidReply, command->error);
        EXPECT_LE(command->capacity(), CFreeDBCommand::MaxBodyBytes + CFreeDBCommand::BodyGrowStep);
    }
}

TEST_F(HostileServerTest, ABodyJustUnderTheCapIsTakenAndParsedQuickly) {
    std::string const head = "210 rock 1 CD database entry follows\r\n";
    std::string const line = "TTITLE0=abcdefgh\r\n";
    size_t const count = (CFreeDBCommand::MaxBodyBytes - head.size() - 3) / line.size();
    std::string body = head;
    for (size_t i = 0; i < count; ++i) body += line;
    body += ".\r\n";
    ASSERT_LE(body.size(), static_cast<size_t>(CFreeDBCommand::MaxBodyBytes));
    ASSERT_GT(body.size(), static_cast<size_t>(CFreeDBCommand::MaxBodyBytes - 32));
    freedb::setCommandTimeLimit(600000);
    CServer server({raw(ok(body))});
    P<CFreeDBDiscDesc> match = newObj<CFreeDBDiscDesc>(String("rock"), 1u, String(""));
    P<CFreeDBReadCommand> read = newObj<CFreeDBReadCommand>(*match, String(ClientName), String(ClientVersion),
                                                            nullptr, serverURI(server.port()));
    double lastStep = 0;
    stepUntil(
        [&] {
            double const start = threadCpuSeconds();
            read->work();
            lastStep = threadCpuSeconds() - start;
        },
        [&] { return read->hasFinished(); }, std::chrono::milliseconds(120000));
    ASSERT_EQ(1, read->getResultType()) << utf8(read->getErrorDescription());
    // The step that finished parsed the whole body: linear work takes well under
    // a second of processor time, quadratic work minutes.
    EXPECT_LT(lastStep, 10.0);
    zuvo::PC<freedb::CAudioCDInfo> album = read->getCDInfo();
    ASSERT_EQ(1, album->getTrackCount());
    EXPECT_EQ(static_cast<int>(count * 8), album->getTrack(0)->getTitle()->getLength());
}

TEST_F(HostileServerTest, ALookupOfASilentServerEndsWithoutAlbum) {
    CServer server({cddbtest::silent()});
    freedb::setServer(String("127.0.0.1"), server.port());
    P<CRecordingHandler> handler = newObj<CRecordingHandler>();
    P<freedb::CFreeDBInfoRetriever> lookup =
        newObj<freedb::CFreeDBInfoRetriever>(*oneTrackDisc(), String(ClientName), String(ClientVersion), handler);
    bool done = false;
    stepUntil([&] { done = lookup->work(); }, [&] { return done; }, std::chrono::milliseconds(120000));
    // Ended by the command's time limit (1 s), as the log says.
    EXPECT_TRUE(done);
    EXPECT_TRUE(lookup->getCDInfo().isNull());
    EXPECT_EQ(std::vector<std::string>{std::string("CFreeDBCommand: work: ") + TimedOut}, handler->logged);
    EXPECT_TRUE(handler->choices.empty());
}

} // namespace
