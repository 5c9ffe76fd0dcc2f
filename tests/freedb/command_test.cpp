#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"

using namespace freedbtest;
using cddbtest::CServer;
using cddbtest::ok;
using cddbtest::raw;
using freedb::CFreeDBCommand;
using zuvo::P;
using zuvo::String;
using zuvo::newObj;

namespace {

// A command that posts a fixed body and keeps what comes back.
class CRawCommand : public CFreeDBCommand {
public:
    CRawCommand(std::string const& query, freedb::IFreeDBHandler* handler, zuvo::TConstOptArg<zuvo::IURI> server)
        : CFreeDBCommand(String(ClientName), String(ClientVersion), handler, server) {
        buildRequestFromQuery(str(query));
    }
    void parseResponseBody() override {
        ++parses;
        body.assign(reinterpret_cast<char const*>(getResponseBody()), static_cast<size_t>(getResponseBodyLength()));
    }
    void setErrorResult(String const& text) override { errors.push_back(utf8(text)); }
    int received() const { return getResponseBodyLength(); }
    int capacity() const { return getResponseBodyCapacity(); }

    std::string body;
    int parses = 0;
    std::vector<std::string> errors;
};

using CommandTest = CFreeDBTest;

TEST_F(CommandTest, PostsTheBodyWithTheFourFields) {
    CServer server({raw(ok("reply"))});
    ASSERT_GT(server.port(), 0);
    P<CRawCommand> command = newObj<CRawCommand>("cmd=x+y&z=\xC3\xA9", nullptr, serverURI(server.port()));
    EXPECT_FALSE(command->hasFinished());
    stepUntil(
        [&] {
            command->work();
            EXPECT_EQ(command->getState() == 5, command->hasFinished());
        },
        [&] { return command->hasFinished(); });
    ASSERT_TRUE(command->hasFinished());
    EXPECT_EQ(std::vector<std::string>{}, command->errors);
    EXPECT_EQ(1, command->parses);
    EXPECT_EQ("reply", command->body);
    auto requests = server.requests();
    ASSERT_EQ(1u, requests.size());
    std::vector<std::string> lines = headerLines(requests[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("POST /~cddb/cddb.cgi HTTP/1.1", lines[0]);
    std::set<std::string> fields(lines.begin() + 1, lines.end());
    // The body goes out as Latin-1: one byte per character.
    EXPECT_EQ((std::set<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()),
                                     "Content-Type: application/x-www-form-urlencoded", "Content-Length: 11",
                                     "Connection: close"}),
              fields);
    EXPECT_EQ("cmd=x+y&z=\xE9", server.bodies()[0]);
    // Finished: further steps and a cancel change nothing.
    command->work();
    command->cancel();
    EXPECT_EQ(1, command->parses);
    EXPECT_TRUE(command->errors.empty());
    EXPECT_EQ(1u, server.requests().size());
}

TEST_F(CommandTest, OnlySuccessStatusesAreReadOn) {
    struct {
        char const* status;
        char const* error;
    } const cases[] = {
        {"200 OK", nullptr},
        {"204 Fine", nullptr},
        {"299 Odd", nullptr},
        {"199 Early", "The freedb server has answered with an HTTP error response (199 Early)."},
        {"300 Choices", "The freedb server has answered with an HTTP error response (300 Choices)."},
        {"404 Not Found", "The freedb server has answered with an HTTP error response (404 Not Found)."},
        {"500 Broken", "The freedb server has answered with an HTTP error response (500 Broken)."},
    };
    std::vector<cddbtest::TStep> steps;
    for (auto const& c : cases) steps.push_back(raw(std::string("HTTP/1.1 ") + c.status + "\r\n\r\nbody"));
    CServer server(steps);
    ASSERT_GT(server.port(), 0);
    for (auto const& c : cases) {
        P<CRecordingHandler> handler = newObj<CRecordingHandler>();
        P<CRawCommand> command = newObj<CRawCommand>("q", handler, serverURI(server.port()));
        runCommand(*command);
        ASSERT_TRUE(command->hasFinished()) << c.status;
        if (c.error) {
            EXPECT_EQ(std::vector<std::string>{c.error}, command->errors);
            EXPECT_EQ(0, command->parses);
            EXPECT_EQ(std::vector<std::string>{std::string("CFreeDBCommand: work: ") + c.error}, handler->logged);
        } else {
            EXPECT_TRUE(command->errors.empty()) << c.status;
            EXPECT_EQ("body", command->body);
            EXPECT_TRUE(handler->logged.empty());
        }
    }
}

TEST_F(CommandTest, AFailingStepWithoutHandlerStillEndsWithAnError) {
    CServer server({raw("HTTP/1.1 404 Not Found\r\n\r\n")});
    P<CRawCommand> command = newObj<CRawCommand>("q", nullptr, serverURI(server.port()));
    runCommand(*command);
    EXPECT_TRUE(command->hasFinished());
    EXPECT_EQ(std::vector<std::string>{"The freedb server has answered with an HTTP error response (404 Not Found)."},
              command->errors);
}

TEST_F(CommandTest, ABodyInPiecesIsJoinedInOrder) {
    CServer server({cddbtest::pieces({{"HTTP/1.1 200 OK\r\n\r\nfirst-", 0.15}, {"second-", 0.15}, {"third", 0}})});
    P<CRawCommand> command = newObj<CRawCommand>("q", nullptr, serverURI(server.port()));
    std::vector<int> seen;
    stepUntil(
        [&] {
            command->work();
            if (seen.empty() || seen.back() != command->received()) seen.push_back(command->received());
        },
        [&] { return command->hasFinished(); });
    EXPECT_TRUE(command->errors.empty());
    EXPECT_EQ("first-second-third", command->body);
    // The pieces came in different steps.
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), 6));
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), 13));
    EXPECT_EQ(18, seen.back());
}

TEST_F(CommandTest, ABodyOfOneBufferStepArrivesWhole) {
    std::string body;
    for (int i = 0; i < 1024; ++i) body += static_cast<char>('a' + i % 26);
    CServer server({raw(ok(body)), raw(ok(body + "!"))});
    P<CRawCommand> command = newObj<CRawCommand>("q", nullptr, serverURI(server.port()));
    runCommand(*command);
    EXPECT_EQ(body, command->body);
    // A read that fills the buffer is followed by another one in a grown buffer.
    EXPECT_EQ(2048, command->capacity());
    P<CRawCommand> longer = newObj<CRawCommand>("q", nullptr, serverURI(server.port()));
    runCommand(*longer);
    EXPECT_EQ(body + "!", longer->body);
    EXPECT_EQ(2048, longer->capacity());
}

TEST_F(CommandTest, AServerNameThatFindsNoAddressEndsWithoutTellingTheHandler) {
    P<CFakeResolver> resolver = newObj<CFakeResolver>(true);
    CResolverScope scope(resolver);
    P<CRecordingHandler> handler = newObj<CRecordingHandler>();
    P<zuvo::CURI> uri =
        newObj<zuvo::CURI>(zuvo::nil, zuvo::nil, String("cddb.example.invalid"), String("80"), zuvo::nil, zuvo::nil, zuvo::nil);
    P<CRawCommand> command = newObj<CRawCommand>("q", handler, uri);
    runCommand(*command);
    EXPECT_TRUE(command->hasFinished());
    EXPECT_EQ(std::vector<std::string>{"The internet music database server could not be located."}, command->errors);
    EXPECT_TRUE(handler->logged.empty());
    EXPECT_EQ(std::vector<std::string>{"cddb.example.invalid"}, resolver->names);
}

TEST_F(CommandTest, CancelWhileResolvingAbortsTheLookup) {
    P<CFakeResolver> resolver = newObj<CFakeResolver>(false);
    CResolverScope scope(resolver);
    P<CRecordingHandler> handler = newObj<CRecordingHandler>();
    P<CRawCommand> command = newObj<CRawCommand>("q", handler, serverURI(9));
    for (int i = 0; i < 3; ++i) command->work();
    EXPECT_EQ(1, command->getState());
    ASSERT_EQ(1u, resolver->resolutions.size());
    command->cancel();
    EXPECT_TRUE(command->hasFinished());
    EXPECT_TRUE(resolver->resolutions[0]->aborted);
    EXPECT_EQ(std::vector<std::string>{"The operation has been aborted"}, command->errors);
    // After the end nothing more happens.
    command->cancel();
    command->work();
    EXPECT_EQ(1u, command->errors.size());
    EXPECT_TRUE(handler->logged.empty());
}

TEST_F(CommandTest, ARefusedConnectionEndsWithAnError) {
    int port;
    {
        CServer gone({});
        port = gone.port();
    }
    ASSERT_GT(port, 0);
    P<CRecordingHandler> handler = newObj<CRecordingHandler>();
    P<CRawCommand> command = newObj<CRawCommand>("q", handler, serverURI(port));
    runCommand(*command, std::chrono::milliseconds(5000));
    ASSERT_TRUE(command->hasFinished());
    ASSERT_EQ(1u, command->errors.size());
    EXPECT_FALSE(command->errors[0].empty());
    ASSERT_EQ(1u, handler->logged.size());
    EXPECT_EQ("CFreeDBCommand: work: " + command->errors[0], handler->logged[0]);
}

TEST_F(CommandTest, WithoutAServerURITheConfiguredServerIsAsked) {
    CServer server({raw(ok("configured"))});
    freedb::setServer(String("127.0.0.1"), server.port());
    P<CRawCommand> command = newObj<CRawCommand>("q", nullptr, nullptr);
    runCommand(*command);
    EXPECT_EQ("configured", command->body);
    ASSERT_EQ(1u, server.requests().size());
    EXPECT_NE(std::string::npos, server.requests()[0].find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"));
}

// A server address whose port text is whatever it is given (CURI itself
// refuses such ports).
class CLooseURI : public zuvo::CObject, public virtual zuvo::IURI {
public:
    explicit CLooseURI(char const* port) : m_port(port) {}
    bool isEmpty() const override { return false; }
    bool hasScheme(String const&) const override { return false; }
    bool hasScheme() const override { return false; }
    bool hasHost() const override { return true; }
    String getHost() const override { return String("cddb.example.invalid"); }
    bool hasPort() const override { return true; }
    String getPort() const override { return String(m_port); }
    bool hasPath() const override { return false; }
    String getPath() const override { return String(zuvo::nil); }
    zuvo::PT<zuvo::IURI> clone() const override { return zuvo::newObj<CLooseURI>(m_port); }

private:
    char const* m_port;
};

TEST_F(CommandTest, APortThatIsNotANumberIsRefused) {
    for (char const* port : {"8x", "", " 80"}) {
        P<CLooseURI> uri = newObj<CLooseURI>(port);
        EXPECT_THROW(newObj<CRawCommand>("q", nullptr, uri), zuvo::CParseError) << port;
    }
    P<CLooseURI> uri = newObj<CLooseURI>("8080");
    P<CRawCommand> command = newObj<CRawCommand>("q", nullptr, uri);
    EXPECT_FALSE(command->hasFinished());
}

TEST_F(CommandTest, SettingsRefuseNonsense) {
    EXPECT_THROW(freedb::setServer(String(""), 80), zuvo::CInvalidArgError);
    EXPECT_THROW(freedb::setServer(String("host"), 0), zuvo::CInvalidArgError);
    EXPECT_THROW(freedb::setServer(String("host"), 65536), zuvo::CInvalidArgError);
    EXPECT_THROW(freedb::setCommandTimeLimit(0), zuvo::CInvalidArgError);
    EXPECT_EQ(freedb::DefaultServerHost, utf8(freedb::getServerHost()));
    EXPECT_EQ(80, freedb::getServerPort());
    freedb::setServer(String("db.example.org"));
    EXPECT_EQ(80, freedb::getServerPort());
}

TEST(ArtistTitleTest, SplitsAtTheFirstSeparatorOnly) {
    struct {
        char const* value;
        char const* artist;
        char const* title;
    } const cases[] = {
        {"Artist / Title", "Artist", "Title"},
        {"Just A Title", "", "Just A Title"},
        {"A / B / C", "A", "B / C"},
        {" / Title", "", "Title"},
        {"AC/DC / Back", "AC/DC", "Back"},
        {"AC/DC", "", "AC/DC"},
        {"  A  /  B ", "  A ", " B "},
        {"", "", ""},
    };
    for (auto const& c : cases) {
        String artist("unchanged");
        String title("unchanged");
        CFreeDBCommand::parseArtistTitleValue(str(c.value), artist, title);
        EXPECT_EQ(c.artist, utf8(artist)) << c.value;
        EXPECT_EQ(c.title, utf8(title)) << c.value;
    }
}

} // namespace
