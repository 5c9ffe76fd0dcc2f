/*
 * Checks the CD database lookup against a scripted loopback server, and the title comparison on
 * its own without one. A lookup test hands serve() the replies in the order the requests will
 * come, builds a retriever with lookup() and steps it with run() until it reaches state 5. What
 * was sent is then read from bodies(), what the handler was asked or told from the recording
 * handler, and the result from getCDInfo(). The server address is a process-wide setting, so
 * serve() comes before lookup(), and the base fixture restores the default after each test.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "freedb/FreeDBInfoRetriever.h"
#include "support.h"

using namespace freedbtest;
using cddbtest::CServer;
using cddbtest::ok;
using cddbtest::raw;
using freedb::CAudioCDInfo;
using freedb::CFreeDBDiscDesc;
using freedb::CFreeDBDiscInfo;
using freedb::CFreeDBInfoRetriever;
using zuvo::P;
using zuvo::String;
using zuvo::newObj;

namespace {

// The id in here need not agree with the match that was read: tests that choose 22222222 or
// 0701f402 get this same entry and still expect a CD info.
std::string const Entry =
    "210 rock 7a0b1c0d CD database entry follows (until terminating `.')\r\n"
    "# xmcd\r\nDISCID=7a0b1c0d\r\nDTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
    "TTITLE0=First\r\nTTITLE1=Guest / Second\r\n.\r\n";

// With no lines this gives the heading and the dot alone, which is the empty list. Code 210 heads
// an entry too, so its meaning depends on whether a query or a read was sent.
std::string exactList(std::vector<std::string> const& lines) {
    std::string reply = "210 Found exact matches, list follows (until terminating `.')\r\n";
    for (auto const& line : lines) reply += line + "\r\n";
    return reply + ".\r\n";
}

std::string closeList(std::vector<std::string> const& lines) {
    std::string reply = "211 Found inexact matches, list follows (until terminating `.')\r\n";
    for (auto const& line : lines) reply += line + "\r\n";
    return reply + ".\r\n";
}

// Greeting starts with its own "&", so nothing goes between it and the id. Bodies are compared
// whole, so the order of the fields counts as well.
std::string readBody(char const* category, char const* id) {
    return std::string("cmd=cddb+read+") + category + "+" + id + Greeting;
}

// Lengths are in frames, 75 to the second: 300 s and 200 s. With the lead-in of 150 frames the
// tracks start at seconds 2 and 302, whose digits add up to 2 + 5 = 7; the length is 500 s, or 1f4
// in hex, and there are 2 tracks. That makes the id 0701f402 that the query test expects.
P<CFreeDBDiscInfo> twoTrackDisc() {
    P<CFreeDBDiscInfo> info = newObj<CFreeDBDiscInfo>();
    info->AddTrack(0, 22500);
    info->AddTrack(22500, 15000);
    info->updateDiscID();
    return info;
}

class RetrieverTest : public CFreeDBTest {
protected:
    // Starts the server and points the lookups at it.
    void serve(std::vector<std::string> const& replies) {
        // One step answers one connection. Requests past the end of the script get a 500 reply, so
        // an unexpected extra request does not hang the test.
        std::vector<cddbtest::TStep> steps;
        for (auto const& reply : replies) steps.push_back(raw(reply));
        server.reset(new CServer(steps));
        // A failed ASSERT leaves only serve(), not the test that called it.
        ASSERT_GT(server->port(), 0);
        freedb::setServer(String("127.0.0.1"), server->port());
    }

    P<CFreeDBInfoRetriever> lookup(freedb::IFreeDBHandler* withHandler) {
        return newObj<CFreeDBInfoRetriever>(*twoTrackDisc(), String(ClientName), String(ClientVersion), withHandler);
    }

    // Steps the lookup to its end; false when it did not end in time. Every
    // state seen between two steps goes into states.
    bool run(CFreeDBInfoRetriever& retriever) {
        bool done = false;
        // Both lambdas share done, so stepping stops right after the call of work() that returns
        // true. The time limit is the 15 seconds stepUntil() has by default.
        stepUntil(
            [&] {
                done = retriever.work();
                states.insert(retriever.getState());
                // Checked after each step: work() returns true exactly when the state is 5,
                // neither a step early nor a step late.
                EXPECT_EQ(done, retriever.getState() == 5);
            },
            [&] { return done; });
        return done;
    }

    // Covers the requests of the whole test, not of one lookup, and needs serve() to have run.
    std::vector<std::string> bodies() const { return server->bodies(); }

    std::unique_ptr<CServer> server;
    P<CRecordingHandler> handler = newObj<CRecordingHandler>();
    // run() adds to this set without clearing it, so a test with several lookups would see their
    // states mixed.
    std::set<int> states;
};

TEST_F(RetrieverTest, OneExactMatchIsReadUnasked) {
    serve({ok("200 rock 7a0b1c0d Some Artist / Some Album\r\n"), ok(Entry)});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    EXPECT_EQ(0, retriever->getState());
    EXPECT_TRUE(retriever->getCDInfo().isNull());
    ASSERT_TRUE(run(*retriever));
    EXPECT_TRUE(handler->choices.empty());
    EXPECT_TRUE(handler->logged.empty());
    // The query carries the id computed from the disc, while the read carries the category and id
    // of the match the server named.
    EXPECT_EQ((std::vector<std::string>{"cmd=cddb+query+0701f402+2+150+22650+500" + Greeting,
                                        readBody("rock", "7a0b1c0d")}),
              bodies());
    P<CAudioCDInfo> album = retriever->getCDInfo();
    ASSERT_FALSE(album.isNull());
    EXPECT_EQ("Some Album", utf8(album->getTitle()));
    EXPECT_EQ("Some Artist", utf8(album->getArtist()));
    EXPECT_EQ("1999", utf8(album->getYear()));
    EXPECT_EQ("Rock", utf8(album->getGenre()));
    ASSERT_EQ(2, album->getTrackCount());
    EXPECT_EQ("First", utf8(album->getTrack(0)->getTitle()));
    EXPECT_EQ("Guest", utf8(album->getTrack(1)->getArtist()));
    // Between two steps only these states show.
    for (int state : states) EXPECT_TRUE(state == 0 || state == 1 || state == 4 || state == 5) << state;
    // A set keeps no repeats, so 1 means that state 4 was seen after at least one step.
    EXPECT_EQ(1u, states.count(4));
    // After the end: true, and nothing more is sent.
    EXPECT_TRUE(retriever->work());
    EXPECT_EQ(2u, bodies().size());
    EXPECT_EQ(album.get(), retriever->getCDInfo().get());
}

// Without the artist, case and punctuation all three titles reduce to "nighttrain", so the handler
// is not asked and the first match in the list is read.
TEST_F(RetrieverTest, ExactMatchesWithAlikeTitlesCountAsOne) {
    serve({ok(exactList({"rock 11111111 Artist A / Night Train", "misc 22222222 Artist B / NIGHT TRAIN!",
                         "jazz 33333333 Night Train"})),
           ok(Entry)});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    ASSERT_TRUE(run(*retriever));
    EXPECT_TRUE(handler->choices.empty());
    ASSERT_EQ(2u, bodies().size());
    EXPECT_EQ(readBody("rock", "11111111"), bodies()[1]);
    EXPECT_FALSE(retriever->getCDInfo().isNull());
}

// "nighttrain" is contained in "nighttraindeluxeedition", but 10 characters are less than half of
// 23, so the titles count as different. Answer 1 picks the second match, which shows that the
// choice and not the list order decides the read.
TEST_F(RetrieverTest, ExactMatchesWithDifferentTitlesAskWithExactTrue) {
    serve({ok(exactList({"rock 11111111 Artist / Night Train", "misc 22222222 Artist / Night Train (Deluxe Edition)"})),
           ok(Entry)});
    handler->answer = 1;
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    ASSERT_TRUE(run(*retriever));
    ASSERT_EQ(1u, handler->choices.size());
    EXPECT_TRUE(handler->choices[0].exact);
    EXPECT_EQ((std::vector<std::string>{"rock 11111111 Artist / Night Train",
                                        "misc 22222222 Artist / Night Train (Deluxe Edition)"}),
              handler->choices[0].matches);
    ASSERT_EQ(2u, bodies().size());
    EXPECT_EQ(readBody("misc", "22222222"), bodies()[1]);
    EXPECT_FALSE(retriever->getCDInfo().isNull());
    EXPECT_EQ(0, handler->aborts);
}

// A single inexact match still goes to the handler, unlike a single exact one; the recording
// handler's default answer 0 accepts it.
TEST_F(RetrieverTest, CloseMatchesAskWithExactFalseEvenOne) {
    serve({ok(closeList({"soundtrack 0701f402 Someone / Something"})), ok(Entry)});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    ASSERT_TRUE(run(*retriever));
    ASSERT_EQ(1u, handler->choices.size());
    EXPECT_FALSE(handler->choices[0].exact);
    EXPECT_EQ(std::vector<std::string>{"soundtrack 0701f402 Someone / Something"}, handler->choices[0].matches);
    ASSERT_EQ(2u, bodies().size());
    EXPECT_EQ(readBody("soundtrack", "0701f402"), bodies()[1]);
    EXPECT_FALSE(retriever->getCDInfo().isNull());
}

// All cases share one server, one reply each. A lookup that sent a second request would take the
// reply of the next case, and the running count would show it. Only the failed HTTP request
// reaches the log; an invalid reply or an error code inside a 200 reply ends the lookup silently.
TEST_F(RetrieverTest, LookupsThatEndWithoutARead) {
    struct {
        char const* name;
        std::string reply;
        int answer;
        bool withHandler;
        size_t choices;
        size_t logged;
    } const cases[] = {
        {"no choice", ok(closeList({"rock 11111111 A / One", "jazz 22222222 B / Two"})), -1, true, 1, 0},
        {"no handler", ok(closeList({"rock 11111111 A / One"})), 0, false, 0, 0},
        {"no match", ok("202 No match for disc ID 0701f402.\r\n"), 0, true, 0, 0},
        {"an empty exact list", ok(exactList({})), 0, true, 0, 0},
        {"an empty close list", ok(closeList({})), 0, true, 0, 0},
        {"a failed query", "HTTP/1.1 500 Broken\r\n\r\n", 0, true, 0, 1},
        {"an invalid reply", ok("210 x\r\nbroken\r\n"), 0, true, 0, 0},
        {"an error reply", ok("230 Unknown\r\n"), 0, true, 0, 0},
    };
    std::vector<std::string> replies;
    for (auto const& c : cases) replies.push_back(c.reply);
    serve(replies);
    size_t queries = 0;
    for (auto const& c : cases) {
        // A new recorder for each case, so that the counts below belong to this case alone.
        handler = newObj<CRecordingHandler>();
        handler->answer = c.answer;
        P<CFreeDBInfoRetriever> retriever = lookup(c.withHandler ? handler.get() : nullptr);
        ASSERT_TRUE(run(*retriever)) << c.name;
        EXPECT_TRUE(retriever->getCDInfo().isNull()) << c.name;
        // One query and no read: nothing is tried again.
        ++queries;
        EXPECT_EQ(queries, bodies().size()) << c.name;
        EXPECT_EQ(c.choices, handler->choices.size()) << c.name;
        EXPECT_EQ(c.logged, handler->logged.size()) << c.name;
        EXPECT_TRUE(retriever->work()) << c.name;
        EXPECT_EQ(queries, bodies().size()) << c.name;
    }
}

// The third reply is a good entry: a retry would succeed and show up both as a CD info and as a
// third request.
TEST_F(RetrieverTest, AFailedReadIsNotRetried) {
    serve({ok("200 rock 7a0b1c0d A / B\r\n"), ok("401 No such entry\r\n"), ok(Entry)});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    ASSERT_TRUE(run(*retriever));
    EXPECT_TRUE(retriever->getCDInfo().isNull());
    EXPECT_EQ(2u, bodies().size());
    EXPECT_TRUE(handler->logged.empty());
}

TEST_F(RetrieverTest, CancelWhileChoosingAbortsTheChoice) {
    serve({ok(closeList({"rock 11111111 A / One", "jazz 22222222 B / Two"})), ok(Entry)});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    // Runs inside showSelectDiscDialog(), and so inside work(): cancel() is called while the
    // retriever is still waiting for the handler's answer.
    handler->duringChoice = [&] {
        EXPECT_EQ(3, retriever->getState());
        retriever->cancel();
    };
    // The handler still returns a valid match after the cancel, so the missing read shows that a
    // late choice is ignored.
    handler->answer = 0;
    ASSERT_TRUE(run(*retriever));
    EXPECT_EQ(1, handler->aborts);
    EXPECT_EQ(1u, handler->choices.size());
    EXPECT_EQ(1u, bodies().size());
    EXPECT_TRUE(retriever->getCDInfo().isNull());
}

TEST_F(RetrieverTest, AChoiceThatFailsIsReportedAndEndsTheLookup) {
    serve({ok(closeList({"rock 11111111 A / One"})), ok(Entry)});
    handler->throwOnChoice = true;
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    ASSERT_TRUE(run(*retriever));
    // The recorder joins place and error text with ": ", so the last part is the text of the
    // thrown error and what precedes it is the place the retriever gave.
    EXPECT_EQ(std::vector<std::string>{"CFreeDBInfoRetriever: show select disc dialog: The dialog broke."},
              handler->logged);
    EXPECT_EQ(1u, bodies().size());
    EXPECT_TRUE(retriever->getCDInfo().isNull());
}

TEST_F(RetrieverTest, AHandlerMayEndTheLookupWhileAnErrorIsReported) {
    // A failed query, then a read that fails on its status code.
    serve({"HTTP/1.1 500 Broken\r\n\r\n", ok("200 rock 7a0b1c0d A / B\r\n"), ok("x\r\n")});
    // The numbers are running totals: the first lookup ends after its query (1), the second sends
    // a query and a read (1 + 2 = 3).
    for (size_t requests : {1u, 3u}) {
        handler = newObj<CRecordingHandler>();
        P<CFreeDBInfoRetriever> retriever = lookup(handler);
        // Set after lookup() because the lambda needs the retriever. It cancels from within
        // logException(), and the single logged line shows that the cancel causes no second
        // report.
        handler->duringLog = [&] { retriever->cancel(); };
        ASSERT_TRUE(run(*retriever));
        EXPECT_EQ(1u, handler->logged.size());
        EXPECT_TRUE(retriever->getCDInfo().isNull());
        EXPECT_TRUE(retriever->work());
        EXPECT_EQ(requests, bodies().size());
    }
}

TEST_F(RetrieverTest, CancelBetweenStepsEndsTheLookup) {
    serve({cddbtest::ok("202 No match\r\n")});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    EXPECT_FALSE(retriever->work());
    retriever->cancel();
    // cancel() reaches the end state by itself, without another step. No choice was open, so the
    // handler gets no abort.
    EXPECT_EQ(5, retriever->getState());
    EXPECT_TRUE(retriever->work());
    EXPECT_EQ(0, handler->aborts);
    EXPECT_TRUE(handler->logged.empty());
}

TEST_F(RetrieverTest, WorkAllCompletesANewLookup) {
    serve({ok("200 rock 7a0b1c0d A / B\r\n"), ok(Entry)});
    P<CFreeDBInfoRetriever> retriever = lookup(handler);
    EXPECT_TRUE(retriever->workAll());
    EXPECT_EQ(5, retriever->getState());
    EXPECT_FALSE(retriever->getCDInfo().isNull());
}

// Category and id are the same for each match built here, so the results can differ by the text
// alone.
P<CFreeDBDiscDesc> match(char const* artistTitle) {
    return newObj<CFreeDBDiscDesc>(String("rock"), 1u, str(artistTitle));
}

// Titles are similar when one reduced title contains the other and is at least half as long: "ab"
// in "abcd" passes with 2 of 4, "ab" in "abcde" fails with 2 of 5. Titles that reduce to nothing
// are not similar, even to each other. "One / Two / Three" passes whether it is split at the first
// separator or the last.
TEST(SimilarityTest, TitlesAreComparedReducedByLengthAndContainment) {
    struct {
        char const* a;
        char const* b;
        bool similar;
    } const cases[] = {
        {"Artist A / Night Train", "Artist B / NIGHT TRAIN!", true},
        {"Night Train", "Night Train (Deluxe Edition)", false},
        {"X / The Best Of", "Y / Best Of", true},
        {"Greatest Hits", "Hits Greatest", false},
        {"ab", "abcd", true},
        {"abcd", "ab", true},
        {"ab", "abcde", false},
        {"cd", "abcd", true},
        {"abc", "abd", false},
        {"!!!", "...", false},
        {"", "", false},
        {"abc", " - ", false},
        {"A / Title", "Z / Title", true},
        {"Caf\xC3\xA9", "CAF\xC3\x89", true},
        {"One / Two / Three", "Two / Three", true},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.similar, CFreeDBInfoRetriever::areQueryResultsSimilar(match(c.a), match(c.b)))
            << c.a << " | " << c.b;
    }
    EXPECT_FALSE(CFreeDBInfoRetriever::areQueryResultsSimilar(match("a"), nullptr));
}

TEST(SimilarityTest, ReduceKeepsLettersAndDigitsInLowerCase) {
    // Some literals are split in two because a hex escape takes in every hex digit that follows;
    // an unsplit "b" or "be" would become part of the escape.
    struct {
        char const* text;
        char const* reduced;
    } const cases[] = {
        {"Night Train!", "nighttrain"},
        {"The Best Of (1990-1999)", "thebestof19901999"},
        // Precomposed letters stay whole; a combining mark is dropped.
        {"\xC3\x9C" "ber Caf\xC3\xA9", "\xC3\xBC" "bercaf\xC3\xA9"},
        {"Cafe\xCC\x81", "cafe"},
        // Letter numbers and other numbers count; title case maps down.
        {"\xE2\x85\xAB \xC2\xBD \xC7\x85", "\xE2\x85\xBB\xC2\xBD\xC7\x86"},
        // Punctuation, symbols, spaces and controls go.
        {"\xE2\x80\x94 \xE2\x82\xAC \t\x01 ", ""},
        // Beyond the tables nothing is kept.
        {"a\xF3\xA0\x81\x81" "b", "ab"},
    };
    // utf8() turns a null string into "<null>", so the case that reduces to nothing also requires
    // an empty string rather than a null one.
    for (auto const& c : cases) EXPECT_EQ(c.reduced, utf8(CFreeDBInfoRetriever::reduceString(str(c.text)))) << c.text;
}

} // namespace
