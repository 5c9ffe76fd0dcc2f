// The update and upgrade checks the user starts, against the check server as
// the link-target service: the configuration copy and its flags, the dispatch
// by the stored types, the boxes of failed and empty checks, offers declined
// and signed updates installed.
#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

#include "looked_answer.h"
#include "manual_support.h"
#include "rar_izoz/channels/Channel.h"
#include "support/child_processes.h"

namespace {

using izoztest::CTraceCapture;
using manualtest::boxType;
using manualtest::CAppSetup;
using manualtest::CBoxScript;
using manualtest::CEvery;
using manualtest::CRecordingOpener;
using manualtest::ManualChecks;
using manualtest::messageList;
using manualtest::targetsOf;
using rar_izoz::CConfigManager;
using zuvo::P;

char const* const UpdateFailedText =
    "There was an error during the download of the update information. Please make sure that you are connected to "
    "the internet.";
char const* const UpgradeFailedText =
    "There was an error during the download of the upgrade information. Please make sure that you are connected to "
    "the internet.";

// Whether the status window of a check ("Update") came into being.
struct SStatusWatch {
    bool existed = false;
    void look() { existed = existed || wintest::topLevel("Update"); }
};

std::set<std::string> flagLines(izoztest::CRecordingTraceSink& sink) {
    std::set<std::string> flags;
    for (std::string const& text : checktest::textsOf(sink, "CConfigManager_channelChecker")) {
        if (text.rfind("[X] ", 0) == 0) flags.insert(text.substr(4));
    }
    return flags;
}

// ---------------------------------------------------------------- the copy and its flags

TEST_F(ManualChecks, CopyCarriesTheManualFlagsWhileTheApplicationKeepsItsOwn) {
    std::set<std::string> const manual = {"IncludeBlockedUpdates", "NoUpdateBlocking", "NoRemindLater", "IgnoreDelay"};
    std::set<std::string> silent = manual;
    silent.insert("Silent");
    struct {
        int flags;
        std::set<std::string> shown;
        bool statusWindow;
    } const cases[] = {{0, manual, true}, {113, manual, true}, {128, silent, false}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flags);
        CAppSetup setup({"-updates-", "-upgrades-"});
        std::string const list = checktest::bodyFile(setup.scratch, "list.xml", messageList(""));
        // Each answer comes once the watches below have looked for the status window.
        manualtest::CLookedAnswer looks;
        checktest::CCheckServer server(checktest::Routes{{"/linktarget/", looks.after(checktest::body(list))}});
        setup.service(server.url(""));
        setup.config()->setFlags(CConfigManager::FlagWaitForInstallByDefault);

        P<rar_izoz::CChannelManager> channels = setup.app->getChannelManager();
        int const channelCount = channels->getChannelCount();
        ASSERT_EQ(2, channelCount);
        // A blocked offer, which the application's own flags would report.
        P<rar_izoz::CChannel> updates = channels->findChannelByID(rar_izoz::CChannelManager::UpdateChannelID);
        P<rar_izoz::CUpdateMessage> old = zuvo::newObj<rar_izoz::CUpdateMessage>(setup.config(), updates.get());
        old->setUniqueID(izoztest::str("fix-old"));
        updates->blockMessage(old.get());
        ASSERT_NE(std::string::npos, izoztest::utf8(updates->getChannelURL()).find("blocked=fix-old"));
        // The upgrade channel was just asked: within its delay.
        P<rar_izoz::CChannel> upgrades = channels->findChannelByID(rar_izoz::CChannelManager::UpgradeChannelID);
        upgrades->storeLastTime(checktest::nowMillis());
        upgrades->storeDelayDays(30);
        ASSERT_FALSE(upgrades->isDelayExpired());

        CBoxScript boxes;
        CTraceCapture capture;
        SStatusWatch upgradeWindow;
        {
            CEvery watch(20, [&] {
                upgradeWindow.look();
                looks.looked();
            });
            EXPECT_TRUE(setup.app->doManualUpgradeCheck(parent.get(), c.flags));
        }
        EXPECT_EQ(c.shown, flagLines(*capture.sink));
        EXPECT_EQ(c.statusWindow, upgradeWindow.existed);
        EXPECT_EQ((std::vector<std::string>{"upgradecheck"}), targetsOf(server)) << "asked within its delay";

        SStatusWatch updateWindow;
        {
            CEvery watch(20, [&] {
                updateWindow.look();
                looks.looked();
            });
            EXPECT_TRUE(setup.app->doManualUpdateCheck(parent.get(), c.flags));
        }
        EXPECT_EQ(c.statusWindow, updateWindow.existed);
        std::vector<std::string> const gets = server.gets();
        ASSERT_EQ(2u, gets.size());
        EXPECT_EQ("updatecheck", CRecordingOpener::targetOf(gets[1]));
        for (std::string const& get : gets) EXPECT_EQ(std::string::npos, get.find("blocked")) << get;

        // Silent or not, both checks told what they found.
        EXPECT_EQ((std::vector<std::string>{"Upgrade Information", "Update Information"}), boxes.titles());
        EXPECT_EQ(CConfigManager::FlagWaitForInstallByDefault, setup.config()->getFlags());

        looks.release();
        EXPECT_TRUE(setup.app->canContactSupport(parent.get(), nullptr));
        EXPECT_EQ(CConfigManager::FlagWaitForInstallByDefault, setup.config()->getFlags());
        EXPECT_EQ(channelCount, setup.app->getChannelManager()->getChannelCount()) << "loaded once";
        EXPECT_EQ(3u, server.gets().size());
    }
}

// A check asks each channel for its address under the check's own
// configuration: the run's flags decide whether blocked offers are listed.
TEST_F(ManualChecks, ChannelAddressesTakeTheRunsFlags) {
    CAppSetup setup({"-updates-", "-upgrades-", "qlynews"});
    setup.service("http://127.0.0.1:9");
    P<rar_izoz::CChannelManager> channels = setup.app->getChannelManager();
    P<CConfigManager> run = zuvo::newObj<CConfigManager>(izoztest::str("channelChecker"), false);
    run->assign(*setup.config());
    run->setFlags(CConfigManager::FlagIncludeBlockedUpdates);
    struct {
        char const* id;
        char const* target;
    } const cases[] = {{"-updates-", "updatecheck"}, {"-upgrades-", "upgradecheck"}, {"qlynews", "newshtml"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.id);
        P<rar_izoz::CChannel> channel = channels->findChannelByID(izoztest::str(c.id));
        ASSERT_TRUE(channel);
        P<rar_izoz::CUpdateMessage> old = zuvo::newObj<rar_izoz::CUpdateMessage>(setup.config(), channel.get());
        old->setUniqueID(izoztest::str("old-1"));
        channel->blockMessage(old.get());
        std::string const own = izoztest::utf8(channel->getChannelURL());
        EXPECT_EQ(own, izoztest::utf8(channel->getCheckURL(nullptr)));
        EXPECT_NE(std::string::npos, own.find("&blocked=old-1"));
        std::string const checked = izoztest::utf8(channel->getCheckURL(run.get()));
        EXPECT_EQ(c.target, CRecordingOpener::targetOf(checked));
        EXPECT_EQ(std::string::npos, checked.find("blocked")) << checked;
        // A fixed address of the run's parameters wins as it does for the channel.
        run->addParam(izoztest::str(std::string(c.id) + ":url"), izoztest::str("http://127.0.0.1:9/fixed"));
        EXPECT_EQ("http://127.0.0.1:9/fixed", izoztest::utf8(channel->getCheckURL(run.get())));
    }
}

// ---------------------------------------------------------------- dispatch

TEST_F(ManualChecks, DispatchByTheStoredTypes) {
    struct {
        char const* name;
        char const* local;   // attributes of the local store; null: no local store
        int upgradeType;     // -1: doUpdate, else doUpgrade with it
        std::vector<std::string> opened;
        std::vector<std::string> asked;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"update 1", "UpdateType=\"1\"", -1, {"update"}, {}, {}},
        {"update 2", "UpdateType=\"2\"", -1, {}, {"updatecheck"}, {"Update Information"}},
        {"update 3", "UpdateType=\"3\"", -1, {}, {"updatecheck"}, {"Update Information"}},
        {"update 0", "UpdateType=\"0\"", -1, {}, {}, {}},
        {"update 7", "UpdateType=\"7\"", -1, {}, {}, {}},
        {"update without local store", nullptr, -1, {}, {}, {}},
        {"upgrade 1", "", 1, {"successor"}, {}, {}},
        {"upgrade 2", "", 2, {}, {"updatecheck"}, {"Update Information"}},
        {"upgrade 3", "", 3, {"successor"}, {"upgradecheck"}, {}},
        {"upgrade 0", "", 0, {}, {}, {}},
        {"upgrade -5", "", -5, {}, {}, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CAppSetup setup({"-updates-", "-upgrades-"}, c.local ? c.local : "");
        if (!c.local) setup.config()->setValueStore(nullptr, zuvo::CURI());
        std::string const list = checktest::bodyFile(setup.scratch, "list.xml", messageList(""));
        checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(list)}});
        setup.service(server.url(""));
        CRecordingOpener opener;
        CBoxScript boxes;
        bool const result = c.upgradeType == -1 ? setup.app->doUpdate(parent.get())
                                                : setup.app->doUpgrade(parent.get(), c.upgradeType);
        EXPECT_TRUE(result);
        EXPECT_EQ(c.opened, opener.targets(c.opened.size(), c.opened.empty() ? 200 : 5000));
        EXPECT_EQ(c.asked, targetsOf(server));
        EXPECT_EQ(c.boxes, boxes.titles());
    }
}

TEST_F(ManualChecks, UpgradeTypeThreeAsksTheUpgradeChannelToo) {
    struct {
        char const* local;
        std::vector<std::string> channels;
        std::multiset<std::string> asked;
    } const cases[] = {
        {"UpgradeType=\"3\"", {"-updates-", "-upgrades-"}, {"updatecheck", "upgradecheck"}},
        {"UpgradeType=\"2\"", {"-updates-", "-upgrades-"}, {"updatecheck"}},
        {"UpgradeType=\"3\"", {"-updates-"}, {"updatecheck"}},
        {"UpgradeType=\"3\"", {"-upgrades-"}, {"upgradecheck"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " " + std::to_string(c.channels.size()));
        CAppSetup setup(c.channels, c.local);
        std::string const list = checktest::bodyFile(setup.scratch, "list.xml", messageList(""));
        checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(list)}});
        setup.service(server.url(""));
        CBoxScript boxes;
        EXPECT_TRUE(setup.app->doManualUpdateCheck(parent.get(), 0));
        std::vector<std::string> const asked = targetsOf(server);
        EXPECT_EQ(c.asked, std::multiset<std::string>(asked.begin(), asked.end()));
        EXPECT_EQ((std::vector<std::string>{"Update Information"}), boxes.titles());
    }
}

// ---------------------------------------------------------------- the update check

TEST_F(ManualChecks, UpdateCheckByWhatTheServerAnswers) {
    ASSERT_TRUE(updatetest::CSigningKey::get().ready()) << "openssl could not make the key";
    updatetest::CSigningKey::get().install();
    std::string const signature = signedUpdate("update.zip");
    std::string tampered = chftest::readWholeFile(temp.path("update.zip"));
    tampered[tampered.size() / 2] ^= 1;
    izoztest::writeText(temp.path("tampered.zip"), tampered);

    struct {
        char const* name;
        bool down;
        std::string list; // with PORT for the server's port
        std::vector<int> answers;
        bool result;
        std::vector<std::string> dialogs;
        char const* boxTitle; // the check's own box; null: none
        char const* boxText;
        int type;
        bool installs;
    } const cases[] = {
        {"server down", true, "", {}, true, {}, "Error", UpdateFailedText, 3, false},
        {"empty list", false, messageList(""), {}, true, {}, "Update Information",
         "Your current Version is up to date!", 0, false},
        {"only invisible", false,
         messageList(manualtest::updateOffer("http://127.0.0.1:PORT/u.zip", signature, "visible=\"false\"")), {},
         true, {}, "Update Information", "Your current Version is up to date!", 0, false},
        {"offer declined", false, messageList(manualtest::updateOffer("http://127.0.0.1:PORT/u.zip", signature)), {4},
         true, {"update Update Fix.2.1 parent=host"}, nullptr, nullptr, 0, false},
        {"update installed", false, messageList(manualtest::updateOffer("http://127.0.0.1:PORT/u.zip", signature)),
         {5}, false, {"update Update Fix.2.1 parent=host"}, nullptr, nullptr, 0, true},
        {"tampered update", false, messageList(manualtest::updateOffer("http://127.0.0.1:PORT/t.zip", signature)),
         {5}, true, {"update Update Fix.2.1 parent=host"}, nullptr, nullptr, 0, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        clearTemp();
        std::set<int> const children = testsupport::childProcesses();
        dialogs.events.clear();
        dialogs.answers = c.answers;
        CAppSetup setup({"-updates-"});
        std::string const listPath = setup.scratch.path("list.xml");
        checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(listPath)},
                                                         {"/u.zip", checktest::body(temp.path("update.zip"))},
                                                         {"/t.zip", checktest::body(temp.path("tampered.zip"))}});
        std::string list = c.list;
        size_t const port = list.find("PORT");
        if (port != std::string::npos) list.replace(port, 4, std::to_string(server.port()));
        izoztest::writeText(listPath, list);
        setup.service(c.down ? std::string("http://127.0.0.1:1") : server.url(""));

        CBoxScript boxes;
        boxes.answers["Install Update"] = wxID_YES;
        EXPECT_EQ(c.result, setup.app->doManualUpdateCheck(parent.get(), 0));
        EXPECT_EQ(c.dialogs, dialogs.events);
        std::vector<CBoxScript::SBox> own;
        for (CBoxScript::SBox const& box : boxes.boxes) {
            if (box.title == "Error" || box.title == "Update Information") own.push_back(box);
        }
        ASSERT_EQ(c.boxTitle ? 1u : 0u, own.size());
        if (c.boxTitle) {
            EXPECT_EQ(c.boxText, own[0].text);
            EXPECT_EQ(c.type, boxType(own[0].style));
            EXPECT_TRUE(own[0].style & wxOK);
            EXPECT_EQ(frame, own[0].parent) << "over the host";
        }
        if (c.installs) {
            EXPECT_TRUE(installerRan()) << "the installer started after the question";
            ASSERT_FALSE(boxes.boxes.empty());
            EXPECT_EQ("Install Update", boxes.boxes.back().title);
        } else if (std::string(c.name) == "tampered update") {
            EXPECT_EQ((std::vector<std::string>{"Download Invalid"}), boxes.titles()) << "refused, never asked";
            EXPECT_FALSE(anythingUnpacked());
            // No installer runs or has ended unseen, and none left its marker.
            EXPECT_EQ(std::set<int>(), testsupport::childProcessesSince(children));
            EXPECT_FALSE(izoztest::fileExists(marker()));
        }
    }
}

// The process's clock, moved on by the test: the services' time manager
// with an amount added.
class CClockAhead : public zuvo::CObject, public virtual zuvo::ITimeManager {
public:
    explicit CClockAhead(P<zuvo::ITimeManager> real) : m_real(std::move(real)) {}
    long long getTimeMillis() const override { return m_real->getTimeMillis() + ahead.load(); }
    long long getTimeMicros() const override { return m_real->getTimeMicros() + 1000 * ahead.load(); }
    void getLocalTimeInfoFromMillis(TimeInfo& info, long long millis) const override {
        m_real->getLocalTimeInfoFromMillis(info, millis);
    }
    void getLocalTimeInfoFromMicros(TimeInfo& info, long long micros) const override {
        m_real->getLocalTimeInfoFromMicros(info, micros);
    }
    void getUTCTimeInfoFromMillis(TimeInfo& info, long long millis) const override {
        m_real->getUTCTimeInfoFromMillis(info, millis);
    }
    void getUTCTimeInfoFromMicros(TimeInfo& info, long long micros) const override {
        m_real->getUTCTimeInfoFromMicros(info, micros);
    }
    long long getTimeZoneDeltaMicros() const override { return m_real->getTimeZoneDeltaMicros(); }
    long long getLocalTimeDeltaMicros(long long micros) const override {
        return m_real->getLocalTimeDeltaMicros(micros);
    }
    long long utcToLocalTimeMicros(long long micros) const override { return m_real->utcToLocalTimeMicros(micros); }
    long long localTimeToUTCMicros(long long micros) const override { return m_real->localTimeToUTCMicros(micros); }
    zuvo::String dateToString(long long micros) const override { return m_real->dateToString(micros); }
    zuvo::String timeToString(long long micros) const override { return m_real->timeToString(micros); }
    zuvo::String dateTimeToString(long long micros) const override { return m_real->dateTimeToString(micros); }

    std::atomic<long long> ahead{0};

private:
    P<zuvo::ITimeManager> m_real;
};

// A server that never answers: the status window shows after its delay and
// its Cancel ends the check in the error box. Once the window is made the
// clock moves on by the delay, so that it shows at once (ChannelCheck's test
// waits the delay out in real time).
TEST_F(ManualChecks, StalledServerCancelledInTheStatusWindow) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    CAppSetup setup({"-updates-"});
    checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::stall()}});
    setup.service(server.url(""));
    CBoxScript boxes;
    bool clicked = false;
    bool result = false;
    std::vector<std::string> exceptions;
    P<zuvo::ITimeManager>& clock = zuvo::ITimeManager::getGlobalInstance();
    P<zuvo::ITimeManager> const realClock = clock;
    P<CClockAhead> ahead = zuvo::newObj<CClockAhead>(realClock);
    clock = ahead;
    {
        CEvery watch(100, [&] {
            wxTopLevelWindow* top = wintest::topLevel("Update");
            if (top && !top->IsShown()) ahead->ahead = rar_izoz::CChannelChecker::StatusWindowDelay + 1;
            if (!clicked && top && top->IsShown()) clicked = wintest::clickOn(wintest::cancelButtonOf(top));
        });
        izoztest::CTraceCapture trace;
        result = setup.app->doManualUpdateCheck(parent.get(), 0);
        exceptions = checktest::receiveExceptions(*trace.sink);
    }
    clock = realClock;
    EXPECT_TRUE(result);
    EXPECT_TRUE(clicked);
    // The server never ends the connection: the cancel ended the wait, not
    // the client's limit (which reports an exception).
    EXPECT_EQ(std::vector<std::string>(), exceptions);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Error", boxes.boxes[0].title);
    EXPECT_EQ(UpdateFailedText, boxes.boxes[0].text);
    EXPECT_EQ(3, boxType(boxes.boxes[0].style));
}

// ---------------------------------------------------------------- the upgrade checks

// The stand-in update handler of the upgrade offers: the successor "installed".
int startedUpgrade(zuvo::gui::IWindow*, rar_izoz::CUpdateMessage*, CConfigManager*, rar_izoz::CLocale*) {
    return 0;
}

struct SHandlerStandIn {
    SHandlerStandIn() { rar_izoz::CMessageProcessor::setUpdateHandlerRun(&startedUpgrade); }
    ~SHandlerStandIn() { rar_izoz::CMessageProcessor::setUpdateHandlerRun(nullptr); }
};

TEST_F(ManualChecks, UpgradeChecksByChannelAndAnswer) {
    SHandlerStandIn standIn;
    struct {
        char const* name;
        bool automatic;
        std::vector<std::string> channels;
        bool down;
        std::string list;
        std::vector<int> answers;
        bool result;
        std::vector<std::string> asked;
        std::vector<std::string> opened;
        std::vector<std::string> boxes; // titles
        char const* text;               // of the first box
    } const cases[] = {
        {"no upgrade channel", false, {"-updates-"}, false, messageList(""), {}, true, {}, {}, {"Error"},
         UpgradeFailedText},
        {"server down", false, {"-upgrades-"}, true, messageList(""), {}, true, {}, {}, {"Error"}, UpgradeFailedText},
        {"no message", false, {"-upgrades-"}, false, messageList(""), {}, true, {"upgradecheck"}, {},
         {"Upgrade Information"}, "There is no newer version available."},
        {"only invisible", false, {"-upgrades-"}, false, messageList(manualtest::upgradeOffer("visible=\"false\"")), {},
         true, {"upgradecheck"}, {}, {"Upgrade Information"}, "There is no newer version available."},
        {"processing asks to close", false, {"-upgrades-"}, false,
         messageList(manualtest::upgradeOffer("closeapp=\"true\"")), {5}, true, {"upgradecheck"}, {},
         {"New Version Installation Ready"}, nullptr},
        {"automatic, no due channel", true, {"-updates-"}, false, messageList(""), {}, true, {}, {"successor"}, {},
         nullptr},
        {"automatic, empty answer", true, {"-upgrades-"}, false, messageList(""), {}, true, {"upgradecheck"},
         {"successor"}, {}, nullptr},
        {"automatic, server down", true, {"-upgrades-"}, true, messageList(""), {}, true, {}, {"successor"}, {},
         nullptr},
        {"automatic, offer declined", true, {"-upgrades-"}, false, messageList(manualtest::upgradeOffer()), {4}, true,
         {"upgradecheck"}, {}, {}, nullptr},
        {"automatic, processing asks to close", true, {"-upgrades-"}, false,
         messageList(manualtest::upgradeOffer("closeapp=\"true\"")), {5}, false, {"upgradecheck"}, {},
         {"New Version Installation Ready"}, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.events.clear();
        dialogs.answers = c.answers;
        CAppSetup setup(c.channels, "UpgradeType=\"3\"");
        std::string const list = checktest::bodyFile(setup.scratch, "list.xml", c.list);
        checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(list)}});
        setup.service(c.down ? std::string("http://127.0.0.1:1") : server.url(""));
        CRecordingOpener opener;
        CBoxScript boxes;
        bool const result = c.automatic ? setup.app->doManualUpgradeAutoCheck(parent.get(), 0)
                                        : setup.app->doManualUpgradeCheck(parent.get(), 0);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.asked, targetsOf(server));
        EXPECT_EQ(c.opened, opener.targets(c.opened.size(), c.opened.empty() ? 200 : 5000));
        EXPECT_EQ(c.boxes, boxes.titles());
        if (c.text && !boxes.boxes.empty()) {
            EXPECT_EQ(c.text, boxes.boxes[0].text);
            EXPECT_EQ(c.boxes[0] == "Error" ? 3 : 0, boxType(boxes.boxes[0].style));
        }
        EXPECT_EQ(c.answers.size(), dialogs.events.size()) << "one offer shown per answer";
    }
}

} // namespace
