// The start-up check as the host runs it: its answer, what it fetched, shows
// and keeps for shut-down, and where each received message goes.
#include "startup_support.h"

#include <chrono>

#include "zuvo/services/TimeManager.h"

namespace {

using startuptest::CBoxAnswers;
using startuptest::CScene;
using startuptest::CWindowWatch;
using startuptest::internalOrder;
using startuptest::list;
using startuptest::news;

// A user store in which the channels were just checked.
std::string checkedNow(std::vector<std::string> const& ids) {
    std::string const now = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    std::string children;
    for (std::string const& id : ids) {
        // The store escapes a name that starts with "-".
        children += "<" + (id[0] == '-' ? "__L__" + id : id) + " LastTime=\"" + now + "\"/>";
    }
    return children;
}

std::string offer(std::string const& attributes = "", std::string const& id = "2.1") {
    return manualtest::updateOffer("http://127.0.0.1:PORT/u.zip", "S", attributes, id);
}

// A second upgrade offer beside manualtest::upgradeOffer's.
std::string otherUpgrade(std::string const& attributes) {
    std::string text = manualtest::upgradeOffer(attributes);
    for (size_t at = text.find("up1"); at != std::string::npos; at = text.find("up1")) text.replace(at, 3, "up2");
    for (size_t at = text.find("up-1"); at != std::string::npos; at = text.find("up-1")) text.replace(at, 4, "up-2");
    return text;
}

// ---------------------------------------------------------------- the answer, by the table

// A replayed archive is signed for a revision that is installed already (0),
// a foreign one for another product.
enum Archive { NoArchive, GoodArchive, TamperedArchive, ReplayedArchive, ForeignArchive };

struct SStartCase {
    char const* name;
    std::vector<std::string> channels;
    std::string userChildren;
    bool productID;
    bool skins;
    std::map<std::string, std::string> lists; // by target; SIGNATURE stands for the archive's
    Archive archive;
    int result;
    std::vector<std::string> targets; // of the GETs, in order ("" for a download)
    std::vector<std::string> events;  // the offers made during the call
    std::vector<std::string> boxes;   // captions
    std::vector<std::string> kept;    // the offers qinet_Shutdown(NULL) makes
    bool installed;
};

std::vector<SStartCase> const StartCases = {
    {"no product ID", {"news", "-updates-"}, "", false, true,
     {{"newshtml", list(news(1))}, {"updatecheck", list(offer())}}, NoArchive, 0, {}, {}, {}, {}, false},
    {"nothing due", {"news", "-updates-"}, checkedNow({"news", "-updates-"}), true, true,
     {{"newshtml", list(news(1))}, {"updatecheck", list(offer())}}, NoArchive, 0, {}, {}, {}, {}, false},
    {"internal update, tampered archive", {"-updates-"}, "", true, true,
     {{"updatecheck", list(internalOrder("http://127.0.0.1:PORT/t.zip", "SIGNATURE"))}}, TamperedArchive, 3,
     {"updatecheck", ""}, {}, {"Important Update", "Download Invalid"}, {}, false},
    {"internal update, good archive", {"-updates-"}, "", true, true,
     {{"updatecheck", list(internalOrder("http://127.0.0.1:PORT/u.zip", "SIGNATURE"))}}, GoodArchive, 1,
     {"updatecheck", ""}, {}, {"Important Update", "Install Update"}, {}, true},
    {"news asks to close beside a lone update", {"news", "-updates-"}, "", true, true,
     {{"newshtml", list(news(1, "closeapp=\"true\"") + news(2, "showat=\"shutdown\""))},
      {"updatecheck", list(offer())}},
     NoArchive, 7, {"newshtml", "updatecheck"}, {"info Info1 parent=other"}, {}, {"info Info2 parent=none"}, false},
    {"no skin", {"news"}, "", true, false, {{"newshtml", list(news(1))}}, NoArchive, 0, {}, {}, {"Error"}, {},
     false},
    {"internal update, replayed archive", {"-updates-"}, "", true, true,
     {{"updatecheck", list(internalOrder("http://127.0.0.1:PORT/u.zip", "SIGNATURE"))}}, ReplayedArchive, 3,
     {"updatecheck"}, {}, {"Important Update", "Update Already Installed"}, {}, false},
    {"internal update, foreign archive", {"-updates-"}, "", true, true,
     {{"updatecheck", list(internalOrder("http://127.0.0.1:PORT/u.zip", "SIGNATURE"))}}, ForeignArchive, 3,
     {"updatecheck"}, {}, {"Important Update", "Download Invalid"}, {}, false},
};

void runStartCase(size_t index) {
    SStartCase const& c = StartCases.at(index);
    SCOPED_TRACE(c.name);
    CScene scene;
    std::string signature = "S";
    checktest::Routes extra;
    if (c.archive != NoArchive) {
        signature = scene.signedUpdate("u.zip", c.archive == ForeignArchive ? "7361" : "5096",
                                       c.archive == ReplayedArchive ? 0 : 1000);
        scene.tamper("u.zip", "t.zip");
        extra = {{"/u.zip", checktest::body(scene.path("u.zip"))}, {"/t.zip", checktest::body(scene.path("t.zip"))}};
    }
    std::map<std::string, std::string> lists = c.lists;
    for (auto& entry : lists) {
        size_t const at = entry.second.find("SIGNATURE");
        if (at != std::string::npos) entry.second.replace(at, 9, signature);
    }
    scene.serve(lists, extra);
    scene.setUp(c.channels, "", c.userChildren, c.skins);
    if (!c.productID) qinet_SetProductID(L"");
    if (c.skins) scene.scriptDialogs();

    CBoxAnswers boxes;
    boxes.answers["Install Update"] = wxID_YES;
    wxFrame* host = scene.host();
    int result = -1;
    std::vector<std::string> windows;
    {
        CWindowWatch watch(host);
        result = qinet_StartAllChecks(host);
        windows = watch.titles;
    }
    EXPECT_EQ(c.result, result);
    std::vector<std::string> targets = scene.targets();
    std::sort(targets.begin(), targets.end());
    std::vector<std::string> expected = c.targets;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, targets);
    EXPECT_EQ(c.events, scene.dialogs.events);
    EXPECT_EQ(c.boxes, boxes.captions());
    // Nothing was shown but the boxes: no status window, no notice (an
    // archive's download shows its progress).
    if (c.archive == NoArchive) {
        EXPECT_TRUE(windows.empty()) << windows.front();
    }
    if (c.installed) {
        EXPECT_TRUE(scene.installerRan());
    } else {
        EXPECT_FALSE(scene.anythingUnpacked());
        EXPECT_FALSE(exportstest::exists(scene.marker()));
    }

    scene.dialogs.events.clear();
    qinet_Shutdown(nullptr);
    EXPECT_EQ(c.kept, scene.dialogs.events);
}

#define START_CASE(name, index) \
    FRESH_TEST(StartAllChecks, name) { runStartCase(index); }

START_CASE(WithoutAProductIDNothingIsFetched, 0)
START_CASE(WithNothingDueNothingIsFetched, 1)
START_CASE(ATamperedInternalUpdateIsRefusedWithThree, 2)
START_CASE(AGoodInternalUpdateRunsItsInstallerWithOne, 3)
START_CASE(NewsThatClosesGivesSevenAndKeepsTheShutdownNews, 4)
START_CASE(WithoutTheSkinOneBoxAndZero, 5)
START_CASE(AReplayedInternalUpdateIsRefusedBeforeItsDownload, 6)
START_CASE(AForeignInternalUpdateIsRefusedBeforeItsDownload, 7)

TEST(StartAllChecks, TheTableIsCoveredRowByRow) {
    EXPECT_EQ(8u, StartCases.size());
}

// A server that says nothing more and never ends the connection: the status
// window comes after five seconds, and its Cancel ends the check with 0 (the
// client's own limit would end it only after a minute, reporting an
// exception).
FRESH_TEST(StartAllChecks, AStalledServerShowsTheStatusWindowWhoseCancelGoesOn) {
    CScene scene;
    scene.serve({}, {{"/linktarget/?target=updatecheck", checktest::stall()}});
    scene.setUp({"-updates-"});
    scene.scriptDialogs();
    CBoxAnswers boxes;
    wxFrame* host = scene.host();
    auto const start = std::chrono::steady_clock::now();
    double shownAfter = -1;
    std::vector<std::string> labels;
    std::vector<std::string> exceptions;
    int result = -1;
    {
        manualtest::CEvery watch(50, [&] {
            wxTopLevelWindow* status = wintest::topLevel("Update");
            if (!status || !status->IsShown() || shownAfter >= 0) return;
            shownAfter = checktest::secondsSince(start);
            labels = startuptest::labelsOf(status);
            EXPECT_TRUE(startuptest::press(status, "Cancel"));
        });
        izoztest::CTraceCapture trace;
        result = qinet_StartAllChecks(host);
        exceptions = checktest::receiveExceptions(*trace.sink);
    }
    EXPECT_EQ(0, result);
    EXPECT_GE(shownAfter, 4.9);
    EXPECT_EQ(std::vector<std::string>(), exceptions) << "the cancel did not end the wait";
    EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(),
                                      "Please wait while the program searches for the following component: "
                                      "Program Update"));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(scene.dialogs.events.empty());
}

// ---------------------------------------------------------------- where the messages go

// The one visible update for start-up comes last, in the notice, which stays
// transparent for a second; no processor sees it.
FRESH_TEST(StartupRouting, ALoneVisibleUpdateComesLastInTheNotice) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    CScene scene;
    scene.serve({{"newshtml", list(news(1))}, {"updatecheck", list(offer())}});
    scene.setUp({"news", "-updates-"});
    scene.scriptDialogs();
    CBoxAnswers boxes;
    wxFrame* host = scene.host();
    struct SSample {
        long long at;
        double opacity;
    };
    std::vector<SSample> samples;
    // The notice's second counts from its showing, after the last look that
    // did not find it: the samples count from that look, so that a loaded
    // machine's late look cannot take the fade-in for an early one.
    long long lastUnseen = checktest::nowMillis();
    long long firstSeen = -1;
    size_t offersBefore = 99;
    bool ended = false;
    int result = -1;
    {
        manualtest::CEvery watch(15, [&] {
            std::vector<wxTopLevelWindow*> const shown = startuptest::shownWindows(host);
            zuvo::gui::wx::CCoreModalFrameWindow* core =
                shown.empty() ? nullptr : startuptest::modalCoreOf(shown.front());
            long long const now = checktest::nowMillis();
            if (!core) {
                if (firstSeen < 0) lastUnseen = now;
                return;
            }
            if (ended) return;
            if (firstSeen < 0) {
                firstSeen = now;
                offersBefore = scene.dialogs.events.size();
            }
            double const opacity = core->getOpacity();
            samples.push_back({now - lastUnseen, opacity});
            // Ended once it has risen, or after a minute without.
            if ((now - firstSeen > 1600 && opacity > 0.0) || now - firstSeen > 60000) {
                ended = true;
                core->endModal(3);
            }
        });
        result = qinet_StartAllChecks(host);
    }
    EXPECT_EQ(0, result);
    EXPECT_TRUE(ended) << "no notice";
    EXPECT_EQ(1u, offersBefore) << "the news came first";
    EXPECT_EQ(std::vector<std::string>{"info Info1 parent=other"}, scene.dialogs.events);
    // Shown transparent (the first look comes well within its second), clear
    // of it within the second after the last look without it, then risen.
    bool transparent = false;
    bool rose = false;
    for (SSample const& s : samples) {
        if (s.opacity == 0.0) transparent = true;
        if (s.at < 1000) {
            EXPECT_EQ(0.0, s.opacity) << "at " << s.at << " ms";
        } else if (s.opacity > 0.0) {
            rose = true;
        }
    }
    EXPECT_TRUE(transparent);
    EXPECT_TRUE(rose);
    EXPECT_TRUE(boxes.boxes.empty());
    scene.dialogs.events.clear();
    qinet_Shutdown(nullptr);
    EXPECT_TRUE(scene.dialogs.events.empty());
}

struct SRouteCase {
    char const* name;
    std::vector<std::string> channels;
    std::string localAttributes;
    std::string userChildren;
    std::map<std::string, std::string> lists;
    std::vector<std::string> targets; // sorted
    std::vector<std::string> events;
    std::vector<std::string> kept;
};

std::vector<SRouteCase> const RouteCases = {
    {"two updates", {"-updates-"}, "", "", {{"updatecheck", list(offer("", "2.1") + offer("", "2.2"))}},
     {"updatecheck"}, {"update Update Fix.2.1 parent=other", "update Update Fix.2.2 parent=other"}, {}},
    {"one visible, one invisible", {"-updates-"}, "", "",
     {{"updatecheck", list(offer("", "2.1") + offer("visible=\"0\"", "2.2"))}}, {"updatecheck"},
     {"update Update Fix.2.1 parent=other"}, {}},
    {"a lone update for shut-down", {"-updates-"}, "", "",
     {{"updatecheck", list(offer("showat=\"shutdown\""))}}, {"updatecheck"}, {},
     {"update Update Fix.2.1 parent=none"}},
    {"upgrade type 3, upgrade channel not due", {"-updates-", "-upgrades-"}, "UpgradeType=\"3\"",
     checkedNow({"-upgrades-"}),
     {{"updatecheck", list("")}, {"upgradecheck", list(manualtest::upgradeOffer() + otherUpgrade("showat=\"shutdown\""))}},
     {"updatecheck", "upgradecheck"}, {}, {}},
    {"upgrade type 3, upgrade channel due", {"-updates-", "-upgrades-"}, "UpgradeType=\"3\"", "",
     {{"updatecheck", list("")}, {"upgradecheck", list(manualtest::upgradeOffer())}}, {"updatecheck", "upgradecheck"},
     {"upgrade Next parent=other"}, {}},
};

void runRouteCase(size_t index) {
    SRouteCase const& c = RouteCases.at(index);
    SCOPED_TRACE(c.name);
    CScene scene;
    scene.serve(c.lists);
    scene.setUp(c.channels, c.localAttributes, c.userChildren);
    scene.scriptDialogs();
    CBoxAnswers boxes;
    wxFrame* host = scene.host();
    int result = -1;
    std::vector<std::string> windows;
    {
        CWindowWatch watch(host);
        result = qinet_StartAllChecks(host);
        windows = watch.titles;
    }
    EXPECT_EQ(0, result);
    EXPECT_TRUE(windows.empty()) << windows.front();
    std::vector<std::string> targets = scene.targets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(c.targets, targets);
    std::vector<std::string> events = scene.dialogs.events;
    // An upgrade offer is named by its successor.
    for (std::string& event : events) {
        if (event.rfind("upgrade ", 0) == 0) event = "upgrade Next" + event.substr(event.find(" parent="));
    }
    EXPECT_EQ(c.events, events);
    EXPECT_TRUE(boxes.boxes.empty());

    scene.dialogs.events.clear();
    qinet_Shutdown(nullptr);
    EXPECT_EQ(c.kept, scene.dialogs.events);
    // Shown once: a second shut-down shows nothing.
    scene.dialogs.events.clear();
    qinet_Shutdown(nullptr);
    EXPECT_TRUE(scene.dialogs.events.empty());
}

#define ROUTE_CASE(name, index) \
    FRESH_TEST(StartupRouting, name) { runRouteCase(index); }

ROUTE_CASE(TwoUpdatesGoToTheProcessorsWithoutANotice, 0)
ROUTE_CASE(AnInvisibleSecondUpdateAlsoPreventsTheNotice, 1)
ROUTE_CASE(ALoneShutdownUpdateIsKept, 2)
ROUTE_CASE(UpgradeTypeThreeFetchesTheUpgradesSilently, 3)
ROUTE_CASE(ADueUpgradeChannelIsShownAnyway, 4)

TEST(StartupRouting, TheTableIsCoveredRowByRow) {
    EXPECT_EQ(5u, RouteCases.size());
}

// The stand-in installation of an internal order: the user cancels it.
int g_cancelledInstalls = 0;
int cancelledInstall(zuvo::gui::IWindow*, rar_izoz::CUpdateMessage*, rar_izoz::CConfigManager*, rar_izoz::CLocale*) {
    ++g_cancelledInstalls;
    return 1;
}

// A cancelled internal update does not end the check; the second pass takes
// the order once more.
FRESH_TEST(StartupRouting, ACancelledInternalUpdateIsProcessedAgain) {
    CScene scene;
    scene.serve({{"updatecheck", list(internalOrder("http://127.0.0.1:PORT/u.zip", "S"))}});
    scene.setUp({"-updates-"});
    scene.scriptDialogs();
    rar_izoz::CMessageProcessor::setUpdateHandlerRun(&cancelledInstall);
    CBoxAnswers boxes;
    int const result = qinet_StartAllChecks(scene.host());
    rar_izoz::CMessageProcessor::setUpdateHandlerRun(nullptr);
    EXPECT_EQ(0, result);
    EXPECT_EQ(2, g_cancelledInstalls);
    EXPECT_EQ((std::vector<std::string>{"Important Update", "Important Update"}), boxes.captions());
}

// A null host window: the check runs, its windows have no parent.
FRESH_TEST(StartupRouting, WithoutAHostWindowTheCheckRuns) {
    CScene scene;
    scene.serve({{"newshtml", list(news(1))}});
    scene.setUp({"news"});
    scene.scriptDialogs();
    CBoxAnswers boxes;
    EXPECT_EQ(0, qinet_StartAllChecks(nullptr));
    EXPECT_EQ(std::vector<std::string>{"info Info1 parent=none"}, scene.dialogs.events);
    EXPECT_EQ(std::vector<std::string>{"newshtml"}, scene.targets());
}

} // namespace
