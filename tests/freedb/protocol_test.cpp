#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "freedb/FreeDBQueryCommand.h"
#include "freedb/FreeDBReadCommand.h"
#include "support.h"
#include "zuvo/values/StringLocalizer.h"

using namespace freedbtest;
using cddbtest::CServer;
using cddbtest::ok;
using cddbtest::raw;
using freedb::CAudioCDInfo;
using freedb::CFreeDBDiscDesc;
using freedb::CFreeDBDiscInfo;
using freedb::CFreeDBQueryCommand;
using freedb::CFreeDBReadCommand;
using zuvo::P;
using zuvo::PC;
using zuvo::String;
using zuvo::newObj;

namespace {

std::vector<std::string> matchesOf(CFreeDBQueryCommand const& query) {
    std::vector<std::string> matches;
    for (int i = 0; i < query.getResultCount(); ++i) {
        PC<CFreeDBDiscDesc> match = query.getResult(i);
        matches.push_back(utf8(match->getCategory()) + " " + hex(match->getDiscID()) + " " +
                          utf8(match->getArtistTitle()));
    }
    return matches;
}

using ProtocolTest = CFreeDBTest;

TEST_F(ProtocolTest, TheQueryGoesOutExactlyAsTheProtocolWantsIt) {
    CServer server({raw(ok("202 No match\r\n")), raw(ok("202 No match\r\n"))});
    ASSERT_GT(server.port(), 0);
    P<CFreeDBQueryCommand> query =
        newObj<CFreeDBQueryCommand>(*oneTrackDisc(), String(ClientName), String(ClientVersion), nullptr,
                                    serverURI(server.port()));
    runCommand(*query);
    EXPECT_EQ(1, query->getResultType());
    P<CFreeDBDiscInfo> small = oneTrackDisc();
    small->setDiscID(0xABCDu);
    P<CFreeDBQueryCommand> second = newObj<CFreeDBQueryCommand>(*small, String(ClientName), String(ClientVersion),
                                                                nullptr, serverURI(server.port()));
    runCommand(*second);
    auto requests = server.requests();
    ASSERT_EQ(2u, requests.size());
    std::string const body = "cmd=cddb+query+02003c01+1+150+60" + Greeting;
    ASSERT_EQ(91u, body.size());
    EXPECT_EQ(body, server.bodies()[0]);
    EXPECT_EQ(body, utf8(query->getRequestText()));
    std::vector<std::string> lines = headerLines(requests[0]);
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("POST /~cddb/cddb.cgi HTTP/1.1", lines[0]);
    EXPECT_EQ((std::set<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()),
                                     "Content-Type: application/x-www-form-urlencoded", "Content-Length: 91",
                                     "Connection: close"}),
              std::set<std::string>(lines.begin() + 1, lines.end()));
    EXPECT_EQ("cmd=cddb+query+0000abcd+1+150+60" + Greeting, server.bodies()[1]);
}

TEST_F(ProtocolTest, AQueryListsEveryTrackOffset) {
    P<CFreeDBDiscInfo> disc = newObj<CFreeDBDiscInfo>();
    disc->AddTrack(0, 22500);
    disc->AddTrack(22500, 15000);
    disc->updateDiscID();
    P<CFreeDBQueryCommand> query = newObj<CFreeDBQueryCommand>(*disc, String(ClientName), String(ClientVersion),
                                                               nullptr, serverURI(80));
    EXPECT_EQ("cmd=cddb+query+0701f402+2+150+22650+500" + Greeting, utf8(query->getRequestText()));
    EXPECT_EQ(0, query->getResultType());
    EXPECT_EQ(0, query->getResultCount());
}

TEST_F(ProtocolTest, TheReadNamesCategoryAndIdAndFieldsAreEncoded) {
    CServer server({raw(ok("401 No such entry\r\n")), raw(ok("401 No such entry\r\n"))});
    P<CFreeDBDiscDesc> match = newObj<CFreeDBDiscDesc>(String("rock"), 0x7A0B1C0Du, String("A / B"));
    P<CFreeDBReadCommand> read = newObj<CFreeDBReadCommand>(*match, String(ClientName), String(ClientVersion),
                                                            nullptr, serverURI(server.port()));
    runCommand(*read);
    // A category from the server cannot add fields to the form.
    P<CFreeDBDiscDesc> hostile = newObj<CFreeDBDiscDesc>(str("rock&x=1 y"), 1u, String(""));
    P<CFreeDBReadCommand> encoded = newObj<CFreeDBReadCommand>(*hostile, str("My App \xC3\xA9"), str("1+2/3"),
                                                               nullptr, serverURI(server.port()));
    runCommand(*encoded);
    auto bodies = server.bodies();
    ASSERT_EQ(2u, bodies.size());
    EXPECT_EQ("cmd=cddb+read+rock+7a0b1c0d" + Greeting, bodies[0]);
    EXPECT_EQ("cmd=cddb+read+rock%26x%3d1%20y+00000001&hello=anon+anon+My%20App%20%c3%a9+1%2b2%2f3&proto=6",
              bodies[1]);
    EXPECT_EQ(-1, read->getResultType());
    EXPECT_EQ("The server returned an error message (code 401).", utf8(read->getErrorDescription()));
    EXPECT_TRUE(read->getCDInfo().isNull());
}

TEST_F(ProtocolTest, QueryReplies) {
    struct {
        std::string reply;
        int type;
        std::vector<std::string> matches;
        char const* error;  // for type -1
    } const cases[] = {
        {"200 rock 12345678 Artist / Title\r\n", 2, {"rock 12345678 Artist / Title"}, nullptr},
        {"200 rock 12345678 Artist / Title", 2, {"rock 12345678 Artist / Title"}, nullptr},
        {"202 No match for disc ID 02003c01.\r\n", 1, {}, nullptr},
        {"211 Found inexact matches, list follows (until terminating `.')\r\n"
         "rock 11111111 A / One\r\njazz 22222222 B / Two\r\nblues 33333333 C / Three\r\n.\r\n",
         3,
         {"rock 11111111 A / One", "jazz 22222222 B / Two", "blues 33333333 C / Three"},
         nullptr},
        {"210 Found exact matches, list follows (until terminating `.')\r\n"
         "rock 11111111 A / One\r\njazz 22222222 B / Two\r\nblues 33333333 C / Three\r\n.\r\n",
         2,
         {"rock 11111111 A / One", "jazz 22222222 B / Two", "blues 33333333 C / Three"},
         nullptr},
        {"210 Found exact matches\r\n.\r\n", 2, {}, nullptr},
        // Empty lines after a match are passed over; the list may end without its
        // full stop; the id counts up to its first character that is not a hex digit.
        {"210 x\nrock 1a2B3c4dzz A / B\n\n\r\nmisc ff C /  D \n", 2, {"rock 1a2b3c4d A / B", "misc 000000ff C /  D "}, nullptr},
        // Right after the status line an empty line is read as a match line.
        {"210 x\n\nrock 11111111 A / B\n", -1, {}, InvalidReply},
        {"211 x\r\nrock onlyoneblank\r\n.\r\n", -1, {}, InvalidReply},
        {"210 x\r\nrock g1234567 A / B\r\n.\r\n", -1, {}, InvalidReply},
        {"210 x\r\nrock 11111111 A / B\r\n.", -1, {}, InvalidReply},
        {"210 no line feed", -1, {}, InvalidReply},
        {"200 norest", -1, {}, InvalidReply},
        {"230 Unknown\r\n", -1, {}, "The server returned an error message (code 230)."},
        {"201 Odd\r\n", -1, {}, "The server returned an error message (code 201)."},
        {"299\r\n", -1, {}, "The server returned an error message (code 299)."},
        {"403 Database entry is corrupt\r\n", -1, {}, InvalidReply},
        {"199 Early\r\n", -1, {}, InvalidReply},
        {"", -1, {}, "The server returned an empty message"},
        {"error 200\r\n", -1, {}, "Error parsing integer."},
        {"\xFF\xFE 200\r\n", -1, {}, "Error parsing integer."},
    };
    std::vector<cddbtest::TStep> steps;
    for (auto const& c : cases) steps.push_back(raw(ok(c.reply)));
    CServer server(steps);
    ASSERT_GT(server.port(), 0);
    for (auto const& c : cases) {
        P<CRecordingHandler> handler = newObj<CRecordingHandler>();
        P<CFreeDBQueryCommand> query = newObj<CFreeDBQueryCommand>(
            *oneTrackDisc(), String(ClientName), String(ClientVersion), handler, serverURI(server.port()));
        runCommand(*query);
        ASSERT_TRUE(query->hasFinished()) << c.reply;
        EXPECT_EQ(c.type, query->getResultType()) << c.reply;
        if (c.type != -1) {
            EXPECT_EQ(c.matches, matchesOf(*query)) << c.reply;
        }
        if (c.error) {
            EXPECT_EQ(c.error, utf8(query->getErrorDescription())) << c.reply;
        }
        // Only the failure to read a status code went through the step loop.
        bool parseError = c.error && std::string(c.error) == "Error parsing integer.";
        EXPECT_EQ(parseError ? 1u : 0u, handler->logged.size()) << c.reply;
        // The enumeration gives the same matches.
        zuvo::WConstEnum<CFreeDBDiscDesc> matches = query->getResultEnum();
        int count = 0;
        while (matches.hasMore()) {
            EXPECT_EQ(query->getResult(count).get(), matches.nextConst().get());
            ++count;
        }
        EXPECT_EQ(query->getResultCount(), count);
    }
    EXPECT_EQ(sizeof cases / sizeof cases[0], server.requests().size());
}

TEST_F(ProtocolTest, AnErrorResultEmptiesTheMatches) {
    CServer server({raw(ok("210 x\r\nrock 11111111 A / B\r\n.\r\n"))});
    P<CFreeDBQueryCommand> query = newObj<CFreeDBQueryCommand>(
        *oneTrackDisc(), String(ClientName), String(ClientVersion), nullptr, serverURI(server.port()));
    runCommand(*query);
    ASSERT_EQ(1, query->getResultCount());
    query->setErrorResult(String("gone"));
    EXPECT_EQ(-1, query->getResultType());
    EXPECT_EQ(0, query->getResultCount());
    EXPECT_EQ("gone", utf8(query->getErrorDescription()));
}

struct SAlbum {
    std::string title;
    std::string artist;
    std::string year;
    std::string genre;
    std::vector<std::string> tracks;
};

TEST_F(ProtocolTest, ReadReplies) {
    std::string const head = "210 rock 7a0b1c0d CD database entry follows (until terminating `.')\r\n";
    struct {
        std::string reply;
        SAlbum album;
    } const cases[] = {
        {head + "# xmcd\r\n#\r\nDISCID=7a0b1c0d\r\nDTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\n"
                "DGENRE=Rock\r\nTTITLE0=A / B\r\nTTITLE0=C\r\nTTITLE1=Song Two\r\nEXTD=\r\nPLAYORDER=\r\n.\r\n",
         {"Some Album", "Some Artist", "1999", "Rock", {"A|BC", "|Song Two"}}},
        {head + "TTITLE3=Four\r\n", {"", "", "", "", {"|", "|", "|", "|Four"}}},
        {head + "  ttitle1 = Song\r\nTTITLEx=No\r\nTTITLE100=No\r\nTTITLE=No\r\nTTITLE-1=No\r\nTTITLE 1=No\r\n"
                "TTITLE+1=No\r\nTTITLE99999999999999999999=No\r\n",
         {"", "", "", "", {"|", "|Song"}}},
        // Lines with the same key continue one value.
        {head + "DTITLE=Old Artist / Old\r\nDTITLE=New Title\r\n", {"OldNew Title", "Old Artist", "", "", {}}},
        // Values are joined, then trimmed, then split.
        {head + "DTITLE= Old Artist / Old\r\nDTITLE=A / \r\nDTITLE= / B \r\n", {"OldA /  / B", "Old Artist", "", "", {}}},
        {head + "DYEAR=2001\r\nDGENRE=Jazz\r\nDYEAR=\r\nDGENRE=\r\n", {"", "", "2001", "Jazz", {}}},
        {head + "DYEAR=\r\nDGENRE=\r\n", {"", "", "", "", {}}},
        {head + "#DTITLE=Nope\r\nDTITLE Nope\r\n=empty key\r\n \t=blank key\r\n", {"", "", "", "", {}}},
        {head + "DTITLE=A=B / C=D\r\n\t dtitle\t=\t X / Y \t\r\n", {"C=D\t X / Y", "A=B", "", "", {}}},
        // A title without " / " names the artist too.
        {head + "DTITLE=Only Title\r\n", {"Only Title", "Only Title", "", "", {}}},
        {head + "DTITLE=Bj\xC3\xB6rk / D\xC3\xA9""but\r\nTTITLE0=\xE2\x82\xAC / \xE2\x82\xAC\xE2\x82\xAC\r\n",
         {"D\xC3\xA9""but", "Bj\xC3\xB6rk", "", "", {"\xE2\x82\xAC|\xE2\x82\xAC\xE2\x82\xAC"}}},
        {head + "DTITLE=A / B\r\n.\r\nDGENRE=After\r\n", {"B", "A", "", "", {}}},
        {head + "TTITLE99=Last\n.", {"", "", "", "", std::vector<std::string>(99, "|")}},
    };
    std::vector<cddbtest::TStep> steps;
    for (auto const& c : cases) steps.push_back(raw(ok(c.reply)));
    CServer server(steps);
    ASSERT_GT(server.port(), 0);
    P<CFreeDBDiscDesc> match = newObj<CFreeDBDiscDesc>(String("rock"), 0x7A0B1C0Du, String("A / B"));
    for (auto const& c : cases) {
        P<CFreeDBReadCommand> read = newObj<CFreeDBReadCommand>(*match, String(ClientName), String(ClientVersion),
                                                                nullptr, serverURI(server.port()));
        runCommand(*read);
        ASSERT_EQ(1, read->getResultType()) << c.reply << utf8(read->getErrorDescription());
        zuvo::PC<CAudioCDInfo> album = read->getCDInfo();
        ASSERT_FALSE(album.isNull());
        EXPECT_EQ(c.album.title, utf8(album->getTitle())) << c.reply;
        EXPECT_EQ(c.album.artist, utf8(album->getArtist())) << c.reply;
        EXPECT_EQ(c.album.year, utf8(album->getYear())) << c.reply;
        EXPECT_EQ(c.album.genre, utf8(album->getGenre())) << c.reply;
        std::vector<std::string> tracks = c.album.tracks;
        if (c.reply.find("TTITLE99=") != std::string::npos) tracks.push_back("|Last");
        EXPECT_EQ(tracks, tracksOf(*album)) << c.reply;
    }
}

TEST_F(ProtocolTest, ReadFailuresAndTheirLogLine) {
    struct {
        std::string reply;
        char const* error;
        bool logged;
    } const cases[] = {
        {"210 rock 1 no line feed", InvalidReply, true},
        {"401 No such entry\r\n", "The server returned an error message (code 401).", false},
        {"200 rock 12345678 A / B\r\n", "The server returned an error message (code 200).", false},
        {"", "Error parsing integer.", false},
        {"x210\r\nDTITLE=A / B\r\n", "Error parsing integer.", false},
    };
    std::vector<cddbtest::TStep> steps;
    for (auto const& c : cases) steps.push_back(raw(ok(c.reply)));
    steps.push_back(raw(ok("210 rock 1\r\nDTITLE=A / B\r\n.\r\n")));
    CServer server(steps);
    P<CRecordingLog> log = newObj<CRecordingLog>("freedb");
    P<CFreeDBDiscDesc> match = newObj<CFreeDBDiscDesc>(String("rock"), 1u, String("A / B"));
    for (auto const& c : cases) {
        log->lines.clear();
        P<CFreeDBReadCommand> read = newObj<CFreeDBReadCommand>(*match, String(ClientName), String(ClientVersion),
                                                                nullptr, serverURI(server.port()));
        runCommand(*read);
        EXPECT_EQ(-1, read->getResultType()) << c.reply;
        EXPECT_EQ(c.error, utf8(read->getErrorDescription())) << c.reply;
        EXPECT_TRUE(read->getCDInfo().isNull());
        std::vector<std::string> expected;
        if (c.logged) expected.push_back("3 Received invalid reply from server: " + c.reply);
        EXPECT_EQ(expected, log->lines) << c.reply;
    }
    // A good reply writes no line; an error result afterwards hides the album.
    log->lines.clear();
    P<CFreeDBReadCommand> read = newObj<CFreeDBReadCommand>(*match, String(ClientName), String(ClientVersion),
                                                            nullptr, serverURI(server.port()));
    runCommand(*read);
    log->detach();
    EXPECT_TRUE(log->lines.empty());
    ASSERT_EQ(1, read->getResultType());
    ASSERT_FALSE(read->getCDInfo().isNull());
    read->setErrorResult(String("later"));
    EXPECT_TRUE(read->getCDInfo().isNull());
    EXPECT_EQ("later", utf8(read->getErrorDescription()));
}

TEST_F(ProtocolTest, TextsComeFromTheLocalizerWithTheCodeFilledInAfterwards) {
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    localizer->setLocalString(String("freedb.CFreeDBCommand.ServerErrorReply"), str("Fehler (Kode %CODE%)"));
    CServer server({raw(ok("230 Unknown\r\n"))});
    P<CFreeDBQueryCommand> query = newObj<CFreeDBQueryCommand>(
        *oneTrackDisc(), String(ClientName), String(ClientVersion), nullptr, serverURI(server.port()));
    runCommand(*query);
    localizer->clear();
    EXPECT_EQ("Fehler (Kode 230)", utf8(query->getErrorDescription()));
}

TEST_F(ProtocolTest, LineParsersWorkOnTextsToo) {
    P<CFreeDBQueryCommand> query = newObj<CFreeDBQueryCommand>(*oneTrackDisc(), String(ClientName),
                                                               String(ClientVersion), nullptr, serverURI(80));
    EXPECT_EQ(16, query->parseResultLine(String("x\nrock 1 A / B\r\nnext"), 2));
    EXPECT_EQ(-1, query->parseResultLine(String("rock 1\n"), 0));
    EXPECT_TRUE(query->parseSingleResultResponse(String("200 misc 2 C / D")));
    EXPECT_FALSE(query->parseMultiResultResponse(String("210 nothing")));
    EXPECT_EQ((std::vector<std::string>{"rock 00000001 A / B", "misc 00000002 C / D"}), matchesOf(*query));
    P<CFreeDBDiscDesc> match = newObj<CFreeDBDiscDesc>(String("rock"), 1u, String(""));
    P<CFreeDBReadCommand> read =
        newObj<CFreeDBReadCommand>(*match, String(ClientName), String(ClientVersion), nullptr, serverURI(80));
    EXPECT_EQ(11, read->parseSuccessResultLine(String("TTITLE0=Ab\nTTITLE0=c"), 0));
    EXPECT_EQ(20, read->parseSuccessResultLine(String("TTITLE0=Ab\nTTITLE0=c"), 11));
    EXPECT_TRUE(read->parseSuccessResult(String("210 x\nDGENRE=Pop\n")));
    EXPECT_FALSE(read->parseSuccessResult(String("210 x")));
    String artist;
    String title;
    CFreeDBReadCommand::parseArtistTitleValue(String("X / Y"), artist, title);
    EXPECT_EQ("X|Y", utf8(artist) + "|" + utf8(title));
}

} // namespace
