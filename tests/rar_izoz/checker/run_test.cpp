// Whole checks over a loopback server: results, receive threads, the wait
// with its status window, hostile servers.
#include <atomic>
#include <functional>

#include <wx/image.h>
#include <wx/timer.h>

#include "checker_support.h"
#include "zuvo/core/Errors.h"

namespace {

using checktest::body;
using checktest::CCheckServer;
using checktest::delayed;
using checktest::Routes;
using checktest::CCheckSetup;
using checktest::info;
using checktest::messageList;
using checktest::str;
using checktest::utf8;
using izoztest::CTraceCapture;
using rar_izoz::CChannelChecker;
using zuvo::P;

// Calls the function every `millis` ms while it lives; wx timers run inside
// the check's wait.
class CEvery {
public:
    // The handler captures this, so the object has to stay where it was built. The timer repeats
    // until stopped, and its events arrive on the thread that runs the event loop, so a step may
    // touch the test's locals without a lock.
    CEvery(int millis, std::function<void()> step) : m_step(std::move(step)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_step(); });
        m_timer.Start(millis);
    }
    // The step usually holds references to locals of the test; the tests put the object in an
    // inner block so that no tick comes after the check has returned.
    ~CEvery() { m_timer.Stop(); }

private:
    std::function<void()> m_step;
    wxTimer m_timer;
};

// The status window of a check by its title: whether one exists and whether
// it was ever shown.
struct SWindowWatch {
    // Both flags only ever go from false to true, so a window that has gone again by the end of
    // the check still counts if one tick saw it.
    bool existed = false;
    bool shown = false;
    void look() {
        wxTopLevelWindow* top = wintest::topLevel("Update");
        existed = existed || top;
        shown = shown || (top && top->IsShown());
    }
};

// One entry per message, in the checker's order, as channel id, colon, display name: the first
// message of channel "ok" gives "ok:Info1".
std::vector<std::string> messageIDs(CChannelChecker& checker) {
    std::vector<std::string> ids;
    for (int i = 0; i < checker.getMessageCount(); ++i) {
        ids.push_back(utf8(checker.getMessage(i)->getChannel()->getID()) + ":" +
                      utf8(checker.getMessage(i)->getDisplayName()));
    }
    return ids;
}

// The channel found is used at once, so the id has to be one the setup was built with.
long long lastTime(CCheckSetup& setup, std::string const& id) {
    return setup.channels->findChannelByID(str(id))->loadLastTime();
}

struct ChannelCheck : ::testing::Test {
    void SetUp() override { wintest::startServices(); }
};

TEST_F(ChannelCheck, ResultsAndLastTimesOfEveryKindOfEnd) {
    // One channel for each way a fetch can end: messages, an empty body, a 404, a refused
    // connection and an answer that comes half a second late.
    CCheckSetup setup({"ok", "empty", "missing", "refused", "late"}, "", rar_izoz::CConfigManager::FlagIgnoreDelay);
    izoztest::CScratch& scratch = setup.stores.scratch;
    std::string const list = checktest::bodyFile(scratch, "ok.xml", messageList(info(1) + info(2)));
    std::string const late = checktest::bodyFile(scratch, "late.xml", messageList(info(3)));
    std::string const empty = checktest::bodyFile(scratch, "empty.xml", "");
    CCheckServer server(Routes{{"/ok", body(list)}, {"/empty", body(empty)}, {"/late", delayed(0.5, body(late))}});
    ASSERT_GT(server.port(), 0);
    setup.route("ok", server.url("/ok"));
    setup.route("empty", server.url("/empty"));
    // The path is left out of the routes above, which is what makes the server answer 404.
    setup.route("missing", server.url("/missing"));
    setup.route("late", server.url("/late"));
    // A port where nothing listens any more.
    int closedPort = 0;
    {
        // The server lives just long enough to be given a port; once the block ends nothing
        // listens there and a connection is refused.
        CCheckServer gone(Routes{});
        closedPort = gone.port();
    }
    setup.route("refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x");

    P<CChannelChecker> checker = setup.checker();
    CTraceCapture trace;
    SWindowWatch window;
    // Taken on both sides of the check, so the stored times can be held between them, with 2000 ms
    // of slack at each end.
    long long const before = checktest::nowMillis();
    int result = -1;
    {
        // The block ends the watch before the results are read.
        CEvery watch(50, [&] { window.look(); });
        result = checker->execute(nullptr, 7);
    }
    long long const after = checktest::nowMillis();
    // Two of the five channels failed, which is enough for 4 even though the other three ended
    // well and brought messages.
    EXPECT_EQ(4, result);
    // The answers that came stay.
    EXPECT_EQ((std::vector<std::string>{"ok:Info1", "ok:Info2", "late:Info3"}).size(), messageIDs(*checker).size());
    // The failed channels store a time as well: the time tells when a channel was last tried, not
    // when it last succeeded.
    for (char const* id : {"ok", "empty", "missing", "refused", "late"}) {
        SCOPED_TRACE(id);
        EXPECT_GE(lastTime(setup, id), before - 2000);
        EXPECT_LE(lastTime(setup, id), after + 2000);
    }
    // Answers within 5 s: the window was made, never shown.
    EXPECT_TRUE(window.existed);
    EXPECT_FALSE(window.shown);
    std::vector<std::string> const lines = checktest::textsOf(*trace.sink, "CChannelChecker");
    // Three is two messages from "ok" plus one from "late"; the empty body adds none.
    EXPECT_TRUE(checktest::contains(lines, "Thread ended and 3 Messages were received"));
    int exceptions = 0;
    // The source name has to be spelled as the checker traces it. rfind with position 0 tests for
    // a prefix, so a line with the word further in does not count.
    for (std::string const& line : checktest::textsOf(*trace.sink, "CChannelChecker.CReveiveThread")) {
        if (line.rfind("Exception: ", 0) == 0) ++exceptions;
    }
    // The empty body is not among them: it ends its channel without an exception.
    EXPECT_EQ(2, exceptions) << "the 404 and the refused connection";
    EXPECT_TRUE(checker->abort());
}

TEST_F(ChannelCheck, AllAnswersGiveZeroAndSilentMakesNoWindow) {
    CCheckSetup setup({"a", "b"}, "", rar_izoz::CConfigManager::FlagIgnoreDelay | rar_izoz::CConfigManager::FlagSilent);
    std::string const list = checktest::bodyFile(setup.stores.scratch, "list.xml", messageList(info(1)));
    CCheckServer server(Routes{{"/a", body(list)}, {"/b", body(list)}});
    setup.route("a", server.url("/a"));
    setup.route("b", server.url("/b"));
    P<CChannelChecker> checker = setup.checker();
    SWindowWatch window;
    int result = -1;
    {
        // Ticks come closer together than in the test above, so that even a briefly existing
        // window would be noticed.
        CEvery watch(20, [&] { window.look(); });
        result = checker->execute(nullptr, 0);
    }
    EXPECT_EQ(0, result);
    // Both channels serve the same list, so the same message arrives twice; it is kept once per
    // channel and not merged.
    EXPECT_EQ(2, checker->getMessageCount());
    EXPECT_FALSE(window.existed);
    EXPECT_EQ(2u, server.gets().size());
}

TEST_F(ChannelCheck, ReceiveThreadsRunAtOnce) {
    CCheckSetup setup({"one", "two", "three"}, "",
                      rar_izoz::CConfigManager::FlagIgnoreDelay | rar_izoz::CConfigManager::FlagSilent);
    std::string const list = checktest::bodyFile(setup.stores.scratch, "list.xml", messageList(info(1)));
    // Each answer waits until all three requests are in (counted by the
    // server, not by the clock: threads start late on a loaded machine); a
    // check that fetched one after the other would send the first answer
    // only after a minute, with one request in.
    CCheckServer* counting = nullptr;
    // -1 means that no answer has gone out yet. It is atomic because the handlers can run at the
    // same time for different requests.
    std::atomic<int> inAtFirstAnswer{-1};
    // Wraps a handler so that it first waits for the other requests. The inner lambda copies the
    // handler, since the parameter is gone once this call returns; the counter and the server
    // pointer are taken by reference and outlive the server.
    auto counted = [&](testsupport::THTTPHandler then) -> testsupport::THTTPHandler {
        return [&, then](testsupport::CHTTPExchange& exchange) {
            // At most 6000 pauses of 0.01 s, so a minute, after which the answer goes out anyway
            // and the count recorded below shows how many requests were in.
            for (int i = 0; i < 6000 && counting->gets().size() < 3; ++i) {
                // A pause that reports false ends the handler with no answer and no count
                // recorded.
                if (!exchange.pause(0.01)) return;
            }
            int none = -1;
            // Only the first answer gets its count in: the exchange works while the value is still
            // -1 and leaves it alone afterwards.
            inAtFirstAnswer.compare_exchange_strong(none, static_cast<int>(counting->gets().size()));
            then(exchange);
        };
    };
    CCheckServer server(Routes{{"/one", counted(body(list))}, {"/two", counted(body(list))},
                               {"/three", counted(body(list))}});
    // The routes need their handlers before the server exists, so the pointer is filled in here,
    // before the check sends the first request that would use it.
    counting = &server;
    for (char const* id : {"one", "two", "three"}) setup.route(id, server.url(std::string("/") + id));
    P<CChannelChecker> checker = setup.checker();
    CTraceCapture trace;
    int const result = checker->execute(nullptr, 7);
    // Before the first answer every request is in.
    EXPECT_EQ(0, result);
    EXPECT_EQ(3, inAtFirstAnswer.load());
    EXPECT_EQ(3, checker->getMessageCount());
    // It ended with the answers, not by a limit of the client's.
    EXPECT_EQ(std::vector<std::string>(), checktest::receiveExceptions(*trace.sink));
}

TEST_F(ChannelCheck, AnAddedChannelIsNotFetchedInTheSameRun) {
    CCheckSetup setup({"main", "later"}, "", rar_izoz::CConfigManager::FlagSilent);
    std::string const list = checktest::bodyFile(
        setup.stores.scratch, "list.xml",
        messageList("<internal><command><add-channel id=\"later\"/></command></internal>" + info(1)));
    // The added channel has a working route too, so a fetch of it would succeed and show up in the
    // server's list of requests.
    CCheckServer server(Routes{{"/main", body(list)}, {"/later", body(list)}});
    setup.route("main", server.url("/main"));
    setup.route("later", server.url("/later"));
    // Receive is called directly here instead of execute, so the test loads the channels and adds
    // the one to fetch itself.
    setup.channels->loadChannels();
    P<CChannelChecker> checker = setup.checker();
    checker->addChannel(setup.channels->findChannelByID(str("main")).get());
    EXPECT_EQ(0, checker->Receive(nullptr));
    // The command was carried out, since the checker now has two channels, yet the server saw one
    // request: the set to fetch is fixed when the run starts.
    EXPECT_EQ(2, checker->getChannelCount());
    std::vector<std::string> const gets = server.gets();
    ASSERT_EQ(1u, gets.size());
    EXPECT_EQ(0u, gets[0].rfind("/main", 0));
}

// A user store that passes everything to a real one, but refuses "LastTime".
class CRefusingStore : public zuvo::CObject, public virtual zuvo::IValueStore {
public:
    explicit CRefusingStore(zuvo::IValueStore* store) : m_store(store) {}
    void storeString(zuvo::String const& n, zuvo::String const& v) override { m_store->storeString(n, v); }
    void storeInt(zuvo::String const& n, int v) override { m_store->storeInt(n, v); }
    void storeInt64(zuvo::String const& n, long long v) override {
        // Thrown before the real store is reached, so the old value stays. Other 64-bit values,
        // and a "LastTime" stored as another type, pass through.
        if (utf8(n) == "LastTime") throw zuvo::CFileError(str("the disk is full"), nullptr);
        m_store->storeInt64(n, v);
    }
    void storeBool(zuvo::String const& n, bool v) override { m_store->storeBool(n, v); }
    void storeDouble(zuvo::String const& n, double v) override { m_store->storeDouble(n, v); }
    void storeBinary(zuvo::String const& n, unsigned char const* d, int s) override { m_store->storeBinary(n, d, s); }
    void storeBinary(zuvo::String const& n, zuvo::IMemoryBlock const& d) override { m_store->storeBinary(n, d); }
    zuvo::String loadString(zuvo::String const& n, zuvo::String const& d, bool* f) override {
        return m_store->loadString(n, d, f);
    }
    int loadInt(zuvo::String const& n, int d, bool* f) override { return m_store->loadInt(n, d, f); }
    long long loadInt64(zuvo::String const& n, long long d, bool* f) override { return m_store->loadInt64(n, d, f); }
    bool loadBool(zuvo::String const& n, bool d, bool* f) override { return m_store->loadBool(n, d, f); }
    double loadDouble(zuvo::String const& n, double d, bool* f) override { return m_store->loadDouble(n, d, f); }
    zuvo::PT<zuvo::IMemoryBlock> loadBinary(zuvo::String const& n, zuvo::IMemoryBlock* d, bool* f) override {
        return m_store->loadBinary(n, d, f);
    }
    // A sub-store is wrapped as well, so the refusal holds at any depth; a plain pass-through
    // would hand out the real store and let "LastTime" be written there. A null result stays null.
    zuvo::PT<zuvo::IValueStore> openSubStore(zuvo::String const& n, int flags) override {
        P<zuvo::IValueStore> sub = m_store->openSubStore(n, flags);
        if (!sub) return nullptr;
        return zuvo::newObj<CRefusingStore>(sub.get());
    }
    bool valueExists(zuvo::String const& n) override { return m_store->valueExists(n); }
    bool subStoreExists(zuvo::String const& n) override { return m_store->subStoreExists(n); }
    zuvo::PT<zuvo::IConstEnum> getValueNameEnum() override { return m_store->getValueNameEnum(); }
    zuvo::PT<zuvo::IConstEnum> getSubStoreNameEnum() override { return m_store->getSubStoreNameEnum(); }
    void deleteValue(zuvo::String const& n) override { m_store->deleteValue(n); }
    void deleteSubStore(zuvo::String const& n) override { m_store->deleteSubStore(n); }
    void flushChanges() override { m_store->flushChanges(); }
    void reload() override { m_store->reload(); }

private:
    P<zuvo::IValueStore> m_store;
};

TEST_F(ChannelCheck, AUserStoreThatThrowsStillEndsTheCheck) {
    CCheckSetup setup({"a"}, "", rar_izoz::CConfigManager::FlagSilent);
    std::string const list = checktest::bodyFile(setup.stores.scratch, "list.xml", messageList(info(1)));
    CCheckServer server(Routes{{"/a", body(list)}});
    setup.route("a", server.url("/a"));
    // Wraps the store the configuration uses now, so whatever is already in it can still be read.
    P<zuvo::IValueStore> refusing =
        zuvo::newObj<CRefusingStore>(P<zuvo::IValueStore>(setup.config()->getUserValueStore()).get());
    // Has to come before the check runs, so that the time it stores goes through the wrapper.
    setup.config()->setUserValueStore(refusing.get(), izoztest::curi(setup.stores.userPath()));
    P<CChannelChecker> checker = setup.checker();
    CTraceCapture trace;
    // The download itself worked; failing to store the time is what turns the result into 4. The
    // message already received is kept, as the next line checks.
    EXPECT_EQ(4, checker->execute(nullptr, 7));
    EXPECT_EQ(1, checker->getMessageCount());
    EXPECT_TRUE(checktest::contains(checktest::textsOf(*trace.sink, "CChannelChecker.CReveiveThread"),
                                    "Exception: the disk is full"));
}

TEST_F(ChannelCheck, HostileServersEndWithAnErrorAndNeverHang) {
    struct SCase {
        char const* path;
        testsupport::THTTPHandler route;  // null: the deep list
    };
    SCase const cases[] = {
        {"/loop", checktest::redirectLoop()}, {"/endless", checktest::endless()}, {"/stall", checktest::stall()},
        {"/trickle", checktest::trickle()},   {"/deep", nullptr},
    };
    CCheckSetup setup({"loop", "endless", "stall", "trickle", "deep"}, "",
                      rar_izoz::CConfigManager::FlagSilent | rar_izoz::CConfigManager::FlagIgnoreDelay);
    // 300 levels, properly closed, so only the depth is unusual. The tags take 300 * 3 + 300 * 4 =
    // 2100 characters, far below the byte limit set further down, so that limit does not end this
    // case.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<a>";
    for (int i = 0; i < 300; ++i) deep += "</a>";
    std::string const deepFile = checktest::bodyFile(setup.stores.scratch, "deep.xml", messageList(info(1) + deep));
    Routes routes;
    // The deep list cannot stand in the table because its file is written after it; the null route
    // is replaced here.
    for (SCase const& c : cases) routes[c.path] = c.route ? c.route : body(deepFile);
    CCheckServer server(routes);
    ASSERT_GT(server.port(), 0);
    // Adding 1 to the path skips the slash: "/loop" is served for the channel "loop".
    for (SCase const& c : cases) setup.route(c.path + 1, server.url(c.path));
    // One channel per check, so each result and trace belongs to a single server.
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.path);
        setup.channels->loadChannels();
        P<CChannelChecker> checker = setup.checker();
        rar_izoz::SDownloadLimits limits;
        // Short bounds, the idle one still far above the trickle's pause.
        limits.maxBytes = 256 * 1024;
        // The idle limit bounds a silence between data, the total one the whole download, which is
        // needed against a server that keeps sending a little.
        limits.idleMillis = 400;
        limits.totalMillis = 1000;
        // The redirect count ends the loop and the parser the deep list, not
        // a time limit on a loaded machine.
        if (std::string(c.path) == "/loop" || std::string(c.path) == "/deep") {
            // Ten minutes, long enough that a time limit does not come first.
            limits.idleMillis = 600000;
            limits.totalMillis = 600000;
        }
        // Has to be set before Receive, which starts the downloads.
        checker->setDownloadLimits(limits);
        checker->addChannel(setup.channels->findChannelByID(str(c.path + 1)).get());
        CTraceCapture trace;
        // Each server goes on without end (or, for the deep list, answers):
        // that the check returns at all is the limits' doing.
        int const result = checker->Receive(nullptr);
        // This holds for the deep list too, although it contains one good message: a list that
        // fails to parse gives nothing at all.
        EXPECT_EQ(0, checker->getMessageCount());
        if (std::string(c.path) == "/deep") {
            // The download succeeded, so the channel does not count as failed; the parse error
            // appears only in the trace.
            EXPECT_EQ(0, result);
            EXPECT_EQ((std::vector<std::string>{"Error parsing xml-response"}),
                      checktest::textsOf(*trace.sink, "CChannelChecker(ThreadHandler)"));
        } else {
            EXPECT_EQ(4, result);
        }
    }
    // The redirects stopped after ten.
    size_t loops = 0;
    // The server's list covers all five cases, so the requests for the loop are picked out by
    // prefix; each comparison adds 0 or 1.
    for (std::string const& get : server.gets()) loops += get.rfind("/loop", 0) == 0;
    // The first request plus ten followed redirects.
    EXPECT_EQ(11u, loops);
}

// The status window after 5 s: its texts, a picture of it, its Cancel
// pressed for real; the GUI thread idles meanwhile. The slow server never
// answers nor ends the connection, so only the cancel, or the client's own
// limit (which reports an exception), can end the wait.
TEST_F(ChannelCheck, StatusWindowShowsAfterFiveSecondsAndCancels) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    CCheckSetup setup({"slow", "broken"}, "", rar_izoz::CConfigManager::FlagIgnoreDelay);
    std::string const list = checktest::bodyFile(setup.stores.scratch, "list.xml", messageList(info(1)));
    // "/broken" gets no route, so its channel fails at once while the slow one keeps the check
    // waiting.
    CCheckServer server(Routes{{"/slow", testsupport::http::silent()}});
    setup.route("slow", server.url("/slow"));
    setup.route("broken", server.url("/broken"));
    P<zuvo::gui::IFrameWindow> host = wintest::makeHost(zuvo::CRect(40, 40, 400, 300));
    host->setVisible(true);
    P<CChannelChecker> checker = setup.checker();

    std::string text;
    bool hostDisabled = false;
    bool clicked = false;
    bool pictured = false;
    bool triedPicture = false;
    // -1 in this and the values below means that the step which sets it was not reached.
    int nested = -1;
    auto const start = std::chrono::steady_clock::now();
    // The steady clock measures spans; this one is on the scale of the stored last times and is
    // compared with them.
    long long const startMillis = checktest::nowMillis();
    double shownAfter = -1;
    long long shownMillis = -1;
    long long clickMillis = -1;
    // The GUI thread's processor time over the wait before the window comes,
    // from 1 s on (the check has started its threads and made its window;
    // nothing but waiting happens then): its own time, which other work on
    // the machine does not add to.
    double cpuStart = -1;
    double waitStart = -1;
    double waitCPU = -1;
    double waited = -1;
    int result = -1;
    std::vector<std::string> exceptions;
    {
        // The ticks work as a sequence: before the window shows they measure processor time, the
        // first tick that sees it reads the state and texts, the next takes the picture and tries
        // a second check, and later ones press Cancel. Each stage returns, so the event loop runs
        // in between.
        CEvery watch(100, [&] {
            wxTopLevelWindow* top = wintest::topLevel("Update");
            if (!top || !top->IsShown()) {
                double const now = checktest::secondsSince(start);
                // Taken once, on the first tick at or after 1 s.
                if (shownAfter < 0 && cpuStart < 0 && now >= 1.0) {
                    cpuStart = checktest::threadCPUSeconds();
                    waitStart = now;
                } else if (shownAfter < 0 && cpuStart >= 0 && now < 4.5) {
                    // Overwritten on each tick until 4.5 s, so the last one counts and the span is
                    // about 3.5 s. Stopping there keeps the work of showing the window out of the
                    // figure.
                    waitCPU = checktest::threadCPUSeconds() - cpuStart;
                    waited = now - waitStart;
                }
                return;
            }
            // After a click that worked, later ticks have nothing left to do while the check winds
            // down.
            if (clicked) return;
            if (shownAfter < 0) {
                shownAfter = checktest::secondsSince(start);
                shownMillis = checktest::nowMillis();
                wxTopLevelWindow* hostWindow = wintest::topLevel("Host");
                // Has to be read during the wait, because the host is enabled again once the check
                // returns.
                hostDisabled = hostWindow && !hostWindow->IsEnabled();
                // Walks the window tree; the lambda calls itself, which is why it has a named
                // function type and is captured by reference.
                std::function<void(wxWindow*)> find = [&](wxWindow* window) {
                    std::string const label = window->GetLabel().ToStdString(wxConvUTF8);
                    if (label.find("Please wait") != std::string::npos) text = label;
                    for (wxWindow* child : window->GetChildren()) find(child);
                };
                find(top);
                return;
            }
            if (!triedPicture) {
                // Set before the work starts, so the picture and the second check are tried once,
                // even if the picture fails or another tick arrives during them.
                triedPicture = true;
                // A picture of the window as the screen shows it.
                wxRect const r = top->GetScreenRect();
                // Width, height and offset in X geometry form: a window of 300 by 120 at 50, 60
                // gives "300x120+50+60".
                std::string const geometry = std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
                                             std::to_string(r.x) + "+" + std::to_string(r.y);
                std::string const shot = setup.stores.scratch.path("status.png");
                // Crops the root window, so the picture holds what is really on the screen at that
                // place.
                chftest::ProgramResult const taken = chftest::runProgram(
                    {"import", "-window", "root", "-crop", geometry, "+repage", "png:" + shot}, setup.stores.scratch.folder);
                wxImage picture;
                // The size has to match too: a window partly off the screen would give a smaller
                // crop.
                pictured = taken.status == 0 && picture.LoadFile(shot, wxBITMAP_TYPE_PNG) &&
                           picture.GetWidth() == r.width && picture.GetHeight() == r.height;
                // Started from an event of the wait, a second check does not start.
                P<CChannelChecker> second = setup.checker();
                // It uses the slow channel, so if this check did start, the server would see a
                // third request.
                second->addChannel(setup.channels->findChannelByID(str("slow")).get());
                nested = second->Receive(nullptr);
                return;
            }
            // Taken before the click, so the end of the slow channel cannot come earlier. If the
            // click fails, the next tick takes a new time and tries again.
            clickMillis = checktest::nowMillis();
            clicked = wintest::clickOn(wintest::cancelButtonOf(top));
        });
        CTraceCapture trace;
        result = checker->execute(host.get(), 7);
        // Copied out while the capture still exists, for use after the block.
        exceptions = checktest::receiveExceptions(*trace.sink);
    }
    host->setVisible(false);
    // Cancelling takes precedence: the broken channel alone would have given 4.
    EXPECT_EQ(5, result) << "cancelled, though a thread failed too";
    EXPECT_GT(shownAfter, 4.9);
    // The cancel ended the slow channel's wait: only the broken one failed.
    EXPECT_EQ(1u, exceptions.size()) << ::testing::PrintToString(exceptions);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(hostDisabled);
    EXPECT_EQ("Please wait while the program searches for the following component: Program Update", text);
    // Stops the test here if the span is missing or too short, since the next lines divide by it.
    ASSERT_GT(waited, 2.0);
    RecordProperty("WaitCPUPermille", static_cast<int>(1000 * waitCPU / waited));
    // At most a twentieth of the time: over 3.5 s that is 0.175 s of processor time, which a wait
    // that polls without sleeping would exceed.
    EXPECT_LT(waitCPU / waited, 0.05) << waitCPU << " s of CPU in " << waited << " s";
    EXPECT_TRUE(wintest::topLevel("Host") && wintest::topLevel("Host")->IsEnabled());
    // The failed channel ended at once, the cancelled one at the cancel.
    EXPECT_GE(lastTime(setup, "broken"), startMillis - 1000);
    EXPECT_LT(lastTime(setup, "broken"), shownMillis) << "ended before the window came";
    // Together with the check above this shows that each channel stores its own end, not one
    // common time for the whole check.
    EXPECT_GE(lastTime(setup, "slow"), clickMillis - 1000);
    EXPECT_LE(lastTime(setup, "slow"), checktest::nowMillis() + 1000);
    EXPECT_EQ(0, checker->getMessageCount());
    // The refused second check reports 5, the same value as a cancelled one.
    EXPECT_EQ(5, nested);
    EXPECT_EQ(2u, server.gets().size()) << "the slow channel and the broken one, nothing more";
}

} // namespace
