// Update and upgrade offers: their messages and channels, and the processing
// of a message queue through a recording dialog factory.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateChannel.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/updates/MessageDialogs.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "update_support.h"

namespace {

using izoztest::str;
using izoztest::utf8;
using rar_izoz::CChannel;
using rar_izoz::CConfigManager;
using rar_izoz::CInfoMessage;
using rar_izoz::CInternalMessage;
using rar_izoz::CMessage;
using rar_izoz::CMessageProcessor;
using rar_izoz::CUpdateMessage;
using rar_izoz::CUpgradeMessage;
using updatetest::CBoxAnswers;
using updatetest::SFrameworkReady;
using zuvo::P;

// ---------------------------------------------------------------- recording dialogs

// What happened, in order: "make info parent=<p>", "modal update", "gone
// dialog", "gone overlay", "update handler" and so on.
std::vector<std::string> g_events;
std::vector<int> g_answers; // scripted results of the dialogs, in order

std::string parentName(zuvo::gui::IWindow* window);
zuvo::gui::IWindow* const OverlayWindow = reinterpret_cast<zuvo::gui::IWindow*>(0x10);
zuvo::gui::IWindow* const HostWindow = reinterpret_cast<zuvo::gui::IWindow*>(0x20);

std::string parentName(zuvo::gui::IWindow* window) {
    if (!window) return "none";
    if (window == OverlayWindow) return "overlay";
    if (window == HostWindow) return "host";
    return "other";
}

class CFakeDialog : public zuvo::CObject, public virtual rar_izoz::IMessageDialog {
public:
    explicit CFakeDialog(std::string kind) : m_kind(std::move(kind)) {}
    ~CFakeDialog() override { g_events.push_back("gone " + m_kind); }
    int doModal() override {
        g_events.push_back("modal " + m_kind);
        if (g_answers.empty()) return 0;
        int const answer = g_answers.front();
        g_answers.erase(g_answers.begin());
        return answer;
    }

private:
    std::string m_kind;
};

class CFakeOverlay : public zuvo::CObject, public virtual rar_izoz::IDarkOverlay {
public:
    ~CFakeOverlay() override { g_events.push_back("gone overlay"); }
    zuvo::gui::IWindow* getWindow() override { return OverlayWindow; }
};

// Windows passed here are sentinels and never touched.
class CFakeFactory : public zuvo::CObject, public virtual rar_izoz::IMessageDialogFactory {
public:
    zuvo::PT<rar_izoz::IDarkOverlay> createDarkOverlay(CConfigManager*, zuvo::gui::IWindow* parent) override {
        g_events.push_back("make overlay parent=" + parentName(parent));
        return zuvo::newObj<CFakeOverlay>();
    }
    zuvo::PT<rar_izoz::IMessageDialog> createInfoDialog(CInfoMessage* message, CConfigManager*,
                                                        rar_izoz::CChannelManager*, rar_izoz::CLocale*,
                                                        zuvo::gui::IWindow* parent) override {
        g_events.push_back("make info " + utf8(message->getDisplayName()) + " parent=" + parentName(parent));
        return zuvo::newObj<CFakeDialog>("info");
    }
    zuvo::PT<rar_izoz::IMessageDialog> createUpdateDialog(CUpdateMessage* message, CConfigManager*,
                                                          rar_izoz::CChannelManager*, rar_izoz::CLocale*,
                                                          zuvo::gui::IWindow* parent) override {
        g_events.push_back("make update " + utf8(message->getDisplayName()) + " parent=" + parentName(parent));
        return zuvo::newObj<CFakeDialog>("update");
    }
    zuvo::PT<rar_izoz::IMessageDialog> createUpgradeDialog(CUpgradeMessage* message, CConfigManager*,
                                                           rar_izoz::CChannelManager*, rar_izoz::CLocale*,
                                                           zuvo::gui::IWindow* parent) override {
        g_events.push_back("make upgrade " + utf8(message->getDisplayName()) + " parent=" + parentName(parent));
        return zuvo::newObj<CFakeDialog>("upgrade");
    }
};

// The stand-in update handler: records the call and answers g_handlerAnswer.
int g_handlerAnswer = 0;
int standInHandler(zuvo::gui::IWindow* parent, CUpdateMessage* update, CConfigManager*, rar_izoz::CLocale*) {
    g_events.push_back("update handler " + utf8(update->getDisplayName()) + " parent=" + parentName(parent));
    return g_handlerAnswer;
}

// A configuration over settings files, a channel per name, a processor with
// the recording factory and the stand-in handler.
struct Offers : ::testing::Test {
    Offers() : stores("<value-store/>", "<value-store/>") {}
    void SetUp() override {
        g_events.clear();
        g_answers.clear();
        g_handlerAnswer = 0;
        CMessageProcessor::setUpdateHandlerRun(&standInHandler);
    }
    void TearDown() override { CMessageProcessor::setUpdateHandlerRun(nullptr); }

    P<CChannel> channel(std::string const& id) {
        P<CChannel> made = zuvo::newObj<rar_izoz::CInfoChannel>(stores.config.get(), stores.locale.get());
        made->setID(str(id));
        return made;
    }
    P<CInfoMessage> news(std::string const& channelID, int number) {
        P<CInfoMessage> message = zuvo::newObj<CInfoMessage>(stores.config.get(), channel(channelID).get());
        message->setNumber(number);
        return message;
    }
    template <class M> P<M> offer(std::string const& channelID, std::string const& id) {
        P<M> message = zuvo::newObj<M>(stores.config.get(), channel(channelID).get());
        message->setID(str(id));
        message->setUniqueID(str("u-" + id));
        message->setName(str("Editor"));
        return message;
    }
    P<CMessageProcessor> processor() {
        P<CMessageProcessor> made = zuvo::newObj<CMessageProcessor>(stores.config.get(), nullptr, stores.locale.get());
        made->setDialogFactory(zuvo::newObj<CFakeFactory>());
        return made;
    }
    std::string user(std::string const& key) { return stores.userTree().value(key); }

    SFrameworkReady ready;
    channeltest::CStores stores;
};

// ---------------------------------------------------------------- messages

TEST_F(Offers, DisplayNamesAndTypes) {
    struct {
        char const* name;
        char const* id;
        char const* display;
    } const cases[] = {{"Editor", "2.0.1", "Update Editor.2.0.1"}, {"", "17", "Update 17"}, {"N", "", "Update N."}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.display);
        P<CUpdateMessage> update = zuvo::newObj<CUpdateMessage>(nullptr, nullptr);
        P<CUpgradeMessage> upgrade = zuvo::newObj<CUpgradeMessage>(nullptr, nullptr);
        for (CUpdateMessage* message : {update.get(), static_cast<CUpdateMessage*>(upgrade.get())}) {
            message->setName(str(c.name));
            message->setID(str(c.id));
            EXPECT_EQ(c.display, utf8(message->getDisplayName()));
        }
        EXPECT_EQ(2, update->getType());
        EXPECT_EQ(4, upgrade->getType());
        EXPECT_EQ(0, upgrade->getUpdateType());
    }
}

TEST_F(Offers, DefaultTraceEndsWithTheNineLines) {
    izoztest::CTraceCapture capture;
    zuvo::newObj<CUpgradeMessage>(nullptr, nullptr)->traceState();
    std::vector<std::string> const lines = capture.sink->texts();
    ASSERT_GE(lines.size(), 9u);
    std::vector<std::string> const tail(lines.end() - 9, lines.end());
    EXPECT_EQ((std::vector<std::string>{"Type:0", "WaitForInstall:0", "Name:", "Download URL:", "ID:",
                                        "Install Arguments:", "Signature:", "Version:", "Revision:-1"}),
              tail);
    for (izoztest::STraceLine const& line : capture.sink->lines()) EXPECT_EQ("CMessage", line.source);
}

TEST_F(Offers, BlockingLivesInTheChannel) {
    P<CChannel> updates = channel("-updates-");
    P<CUpdateMessage> first = zuvo::newObj<CUpdateMessage>(stores.config.get(), updates.get());
    P<CUpdateMessage> second = zuvo::newObj<CUpdateMessage>(stores.config.get(), updates.get());
    first->setUniqueID(str("abc-1"));
    second->setUniqueID(str("abc-1"));
    EXPECT_FALSE(second->isBlocked()) << "no \"blocked\" store yet";
    first->block();
    EXPECT_TRUE(second->isBlocked());
    EXPECT_EQ("1", user("/__L__-updates-/blocked@abc-1"));
    EXPECT_FALSE(zuvo::newObj<CUpdateMessage>(nullptr, nullptr)->isBlocked()) << "no channel";
}

// ---------------------------------------------------------------- channels

TEST_F(Offers, ChannelIdentityAndDefaultTexts) {
    P<CChannel> update = zuvo::newObj<rar_izoz::CUpdateChannel>(stores.config.get(), stores.locale.get());
    P<CChannel> upgrade = zuvo::newObj<rar_izoz::CUpgradeChannel>(nullptr, nullptr);
    EXPECT_EQ((std::vector<int>{2, 2, 7}),
              (std::vector<int>{update->getType(), update->getMessageTypes(), update->getDefaultDelayDays()}));
    EXPECT_EQ((std::vector<int>{4, 4, 7}),
              (std::vector<int>{upgrade->getType(), upgrade->getMessageTypes(), upgrade->getDefaultDelayDays()}));
    EXPECT_EQ("Updates", utf8(update->getName()));
    EXPECT_EQ("Update notifications (highly recommended)", utf8(update->getDescription()));
    EXPECT_EQ("Informs you automatically when a free update is available for %APPNAME%!", utf8(update->getHint()));
    EXPECT_EQ("Upgrades", utf8(upgrade->getName()));
    EXPECT_EQ("New version notifications from the Quillory Lab", utf8(upgrade->getDescription()));
    EXPECT_EQ(0u, utf8(upgrade->getHint()).find("Activate this channel and be the first to know"));
    EXPECT_EQ("", utf8(update->getID()));
}

TEST_F(Offers, UpgradeHintComesFromTheUpdatesKey) {
    std::string const folder = stores.scratch.path("lang");
    izoztest::writePack(folder, "de-de", "rar_izoz2",
                        {{"qinet.upgradeChannel.channels.-upgrades-.hint", "wrong key"},
                         {"qinet.upgradeChannel.channels.-updates-.hint", "Hinweis"},
                         {"qinet.upgradeChannel.channels.-upgrades-.name", "Nachfolger"}});
    P<rar_izoz::CLocale> locale = zuvo::newObj<rar_izoz::CLocale>();
    ASSERT_TRUE(locale->findAndLoadLangPack(str("de-de"), str(folder), zuvo::String("rar_izoz2-"), false));
    P<CChannel> upgrade = zuvo::newObj<rar_izoz::CUpgradeChannel>(stores.config.get(), locale.get());
    EXPECT_EQ("Hinweis", utf8(upgrade->getHint()));
    EXPECT_EQ("Nachfolger", utf8(upgrade->getName()));
}

TEST_F(Offers, QueryAddresses) {
    P<CChannel> update = zuvo::newObj<rar_izoz::CUpdateChannel>(stores.config.get(), stores.locale.get());
    P<CChannel> upgrade = zuvo::newObj<rar_izoz::CUpgradeChannel>(stores.config.get(), stores.locale.get());
    update->setID(str("-updates-"));
    upgrade->setID(str("-upgrades-"));
    stores.config->addParam(str("url:linktarget"), str("http://127.0.0.1:9"));

    std::string built = utf8(update->getChannelURL());
    EXPECT_EQ(0u, built.find("http://127.0.0.1:9/linktarget/?target=updatecheck&")) << built;
    EXPECT_NE(std::string::npos, built.find("&os=linux&")) << built;
    EXPECT_NE(std::string::npos, built.find("&inparams=")) << "always, also empty: " << built;
    EXPECT_EQ(std::string::npos, built.find("&last-time=")) << built;
    EXPECT_EQ(std::string::npos, built.find("&blocked=")) << built;
    EXPECT_NE(std::string::npos, utf8(upgrade->getChannelURL()).find("target=upgradecheck&"));

    stores.config->getValueStore()->storeString(str("InstallerParams"), str("x y=1&z"));
    for (char const* id : {"a", "b"}) {
        P<CUpdateMessage> blocked = zuvo::newObj<CUpdateMessage>(stores.config.get(), update.get());
        blocked->setUniqueID(str(id));
        blocked->block();
    }
    stores.config->addParam(str("url:additional"), str("extra=a b"));
    built = utf8(update->getChannelURL());
    EXPECT_NE(std::string::npos, built.find("&inparams=x%20y%3D1%26z&")) << built;
    EXPECT_NE(std::string::npos, built.find("&blocked=a%2Cb&")) << built;
    EXPECT_EQ(built.size() - std::string("&extra=a b").size(), built.rfind("&extra=a b")) << "last, unescaped";
    stores.config->setFlags(CConfigManager::FlagIncludeBlockedUpdates);
    EXPECT_EQ(std::string::npos, utf8(update->getChannelURL()).find("&blocked=")) << "flag 0x01";
    update->storeLastTime(channeltest::SFakeTime::now.load());
    EXPECT_NE(std::string::npos, utf8(update->getChannelURL()).find("&last-time="));

    stores.config->addParam(str("-updates-:url"), str(""));
    EXPECT_NE(std::string::npos, utf8(update->getChannelURL()).find("/linktarget/")) << "empty: built";
    stores.config->addParam(str("-updates-:url"), str("http://x/list?a=1"));
    EXPECT_EQ("http://x/list?a=1", utf8(update->getChannelURL()));
    EXPECT_NE(std::string::npos, utf8(upgrade->getChannelURL()).find("/linktarget/")) << "upgrade unchanged";

    P<CChannel> outside = zuvo::newObj<rar_izoz::CUpdateChannel>(stores.config.get(), stores.locale.get());
    stores.config->addParam(str(":url"), str("http://y/"));
    EXPECT_EQ("http://y/", utf8(outside->getChannelURL()));
}

// ---------------------------------------------------------------- processing

TEST_F(Offers, EmptyQueueWritesOnlyTheOuterBlock) {
    izoztest::CTraceCapture capture;
    EXPECT_EQ(3, processor()->process(nullptr, 0));
    EXPECT_EQ((std::vector<std::string>{"Process received messages", "startAllAuto End"}), capture.sink->texts());
}

TEST_F(Offers, OrderMasksAndResults) {
    P<CUpdateMessage> u = offer<CUpdateMessage>("-updates-", "U");
    P<CInfoMessage> a = news("newsA", 1);
    P<CInternalMessage> x = zuvo::newObj<CInternalMessage>(stores.config.get(), channel("inner").get());
    P<CInfoMessage> b = news("newsB", 2);
    P<CUpgradeMessage> g = offer<CUpgradeMessage>("-upgrades-", "G");
    stores.config->setFlags(CConfigManager::FlagSilent);
    P<CMessageProcessor> queue = processor();
    for (CMessage* message : std::initializer_list<CMessage*>{u.get(), a.get(), x.get(), b.get(), g.get()})
        queue->addMessage(message);
    izoztest::CTraceCapture capture;
    EXPECT_EQ(3, queue->process(nullptr, 8 | 1 | 2 | 4));
    std::vector<std::string> processed;
    for (std::string const& line : capture.sink->texts()) {
        if (line.rfind("Processing '", 0) == 0) processed.push_back(line.substr(12, line.find('\'', 12) - 12));
    }
    EXPECT_EQ((std::vector<std::string>{"Info1", "Info2", "Update Editor.U", "Internal", "Update Editor.G"}),
              processed);
    EXPECT_TRUE(g_events.empty()) << "all masked";

    // Mask 4: the upgrade's channel stays untouched.
    g->setDelayDays(7);
    P<CMessageProcessor> second = processor();
    second->addMessage(g);
    EXPECT_EQ(3, second->process(nullptr, 4));
    EXPECT_EQ("<absent>", user("/__L__-upgrades-@DelayDays"));

    for (CMessage* message : std::initializer_list<CMessage*>{a.get(), b.get()}) message->setVisible(false);
    P<CMessageProcessor> hidden = processor();
    hidden->addMessage(a);
    hidden->addMessage(b);
    EXPECT_EQ(3, hidden->process(nullptr, 0));
}

TEST_F(Offers, DelayIsStoredAfterZeroOrOneOnly) {
    struct {
        int handler; // stand-in result; -1: answered remind later
        int delay;
        bool closeApp;
        int result;
        char const* stored;
    } const cases[] = {
        {0, 7, false, 0, "7"}, {0, 7, true, 2, "7"}, {-1, 7, false, 1, "7"}, {4, 7, false, 4, "<absent>"},
        {1, 7, false, 5, "<absent>"}, {0, -1, false, 0, "<absent>"}, {0, 0, false, 0, "<absent>"},
    };
    int index = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(index);
        std::string const id = "-updates-" + std::to_string(index++);
        P<CUpdateMessage> u = offer<CUpdateMessage>(id, "U");
        u->setDelayDays(c.delay);
        u->setCloseApp(c.closeApp);
        // Handler 0 -> 0, 1 -> 5, 2 -> 4; 4 is a dialog left without answer.
        g_answers = {c.handler == -1 ? 3 : (c.handler == 4 ? 0 : 5)};
        g_handlerAnswer = c.handler == 1 ? 1 : 0;
        P<CMessageProcessor> queue = processor();
        queue->addMessage(u);
        EXPECT_EQ(c.result, queue->process(nullptr, 0));
        EXPECT_EQ(c.stored, user("/__L__" + id + "@DelayDays"));
    }
}

TEST_F(Offers, CloseRequestsMarkTheRestRunOnce) {
    P<CInfoMessage> a = news("newsA", 4);
    a->setCloseApp(true);
    a->setDelayDays(7);
    P<CUpdateMessage> u = offer<CUpdateMessage>("-updates-", "U");
    P<CMessageProcessor> queue = processor();
    queue->addMessage(u);
    queue->addMessage(a);
    EXPECT_EQ(2, queue->process(nullptr, 0));
    EXPECT_EQ((std::vector<std::string>{"make info Info4 parent=none", "modal info", "gone info"}), g_events);
    EXPECT_EQ("1", user("/__L__-updates-@runOnce"));
    EXPECT_EQ("7", user("/newsA@DelayDays"));
    EXPECT_EQ("4", user("/newsA@LastMsg"));

    // Last in the queue: no run-once block.
    izoztest::CTraceCapture capture;
    P<CMessageProcessor> alone = processor();
    alone->addMessage(a);
    EXPECT_EQ(2, alone->process(nullptr, 0));
    EXPECT_FALSE(updatetest::contains(capture.sink->texts(),
                                      "There are still messages to process. Set runonce to the channels."));

    // An internal update carried out: 6, no delay, the rest run-once.
    g_handlerAnswer = 0;
    P<CInternalMessage> x = zuvo::newObj<CInternalMessage>(stores.config.get(), channel("inner").get());
    x->setDelayDays(9);
    stores.config->setFlags(CConfigManager::FlagSilent);
    P<CMessageProcessor> internal = processor();
    internal->addMessage(x);
    internal->addMessage(offer<CUpgradeMessage>("-upgrades-", "G"));
    EXPECT_EQ(6, internal->process(nullptr, 0));
    EXPECT_EQ("<absent>", user("/inner@DelayDays"));
    EXPECT_EQ("1", user("/__L__-upgrades-@runOnce"));
}

TEST_F(Offers, LastHandledResultAndTheCheckerForm) {
    P<CMessageProcessor> queue = processor();
    queue->addMessage(news("newsA", 1));
    queue->addMessage(offer<CUpdateMessage>("-updates-", "U"));
    g_answers = {0, 3}; // the news dialog, then remind later
    EXPECT_EQ(1, queue->process(nullptr, 0));

    P<rar_izoz::CChannelManager> channels = zuvo::newObj<rar_izoz::CChannelManager>(stores.config.get(), stores.locale.get());
    P<rar_izoz::CChannelChecker> checker = zuvo::newObj<rar_izoz::CChannelChecker>(stores.config.get(), channels.get(), stores.locale.get());
    EXPECT_EQ(3, processor()->process(nullptr, checker.get(), 0));
}

TEST_F(Offers, WithoutAFactoryShowingADialogThrows) {
    P<CMessageProcessor> queue = zuvo::newObj<CMessageProcessor>(stores.config.get(), nullptr, stores.locale.get());
    queue->setDialogFactory(nullptr);
    queue->addMessage(offer<CUpdateMessage>("-updates-", "U"));
    izoztest::CTraceCapture capture;
    int const depth = capture.currentDepth();
    EXPECT_THROW(queue->process(nullptr, 0), zuvo::CError);
    EXPECT_EQ(depth, capture.currentDepth()) << "every block closed";
    EXPECT_THROW(queue->showInfoDialog(news("n", 1).get(), nullptr), zuvo::CError);
}

// ---------------------------------------------------------------- parameters

TEST_F(Offers, InfodialogParameterSkipsTheDialog) {
    stores.config->addParam(str("infodialog"), str("1"));
    EXPECT_EQ(0, processor()->showInfoDialog(news("newsA", 12).get(), nullptr));
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ("12", user("/newsA@LastMsg"));
}

TEST_F(Offers, UpdatedialogParameter) {
    struct {
        char const* value;
        int flags;
        int result;
        bool dialog;
        bool handler;
        bool blocked;
    } const cases[] = {
        {"Update", 0, 0, false, true, false},      {"RemindLater", 0, 1, false, false, false},
        {"DontUpdate", 0, 1, false, false, true}, {"DontUpdate", 0x20, 1, false, false, false},
        {"update", 0, 1, true, false, false},      {"Update ", 0, 1, true, false, false},
        {"", 0, 1, true, false, false},
    };
    int index = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.value) + "/" + std::to_string(c.flags));
        channeltest::CStores own("<value-store/>", "<value-store/>");
        own.config->addParam(str("updatedialog"), str(c.value));
        own.config->setFlags(c.flags);
        P<CChannel> updates = zuvo::newObj<rar_izoz::CUpdateChannel>(own.config.get(), own.locale.get());
        updates->setID(str("-updates-"));
        P<CUpdateMessage> u = zuvo::newObj<CUpdateMessage>(own.config.get(), updates.get());
        u->setUniqueID(str("u" + std::to_string(index++)));
        g_events.clear();
        g_answers = {3};
        P<CMessageProcessor> queue = zuvo::newObj<CMessageProcessor>(own.config.get(), nullptr, own.locale.get());
        queue->setDialogFactory(zuvo::newObj<CFakeFactory>());
        EXPECT_EQ(c.result, queue->showUpdateDialog(u.get(), nullptr));
        bool dialog = false, handler = false;
        for (std::string const& event : g_events) {
            dialog = dialog || event.rfind("make update", 0) == 0;
            handler = handler || event.rfind("update handler", 0) == 0;
        }
        EXPECT_EQ(c.dialog, dialog);
        EXPECT_EQ(c.handler, handler);
        EXPECT_EQ(c.blocked, u->isBlocked());
    }
}

TEST_F(Offers, DarkenedDialogIsGoneBeforeTheDownload) {
    P<CUpdateMessage> u = offer<CUpdateMessage>("-updates-", "U");
    u->setEffect(CMessage::EffectDarken);
    g_answers = {5};
    EXPECT_EQ(0, processor()->showUpdateDialog(u.get(), HostWindow));
    EXPECT_EQ((std::vector<std::string>{"make overlay parent=host", "make update Update Editor.U parent=overlay",
                                        "modal update", "gone update", "gone overlay",
                                        "update handler Update Editor.U parent=host"}),
              g_events);
    g_events.clear();
    g_answers = {0};
    EXPECT_EQ(0, processor()->showInfoDialog(news("n", 1).get(), nullptr));
    P<CInfoMessage> dark = news("n", 2);
    dark->setEffect(CMessage::EffectDarken);
    g_events.clear();
    processor()->showInfoDialog(dark.get(), nullptr);
    EXPECT_EQ("make overlay parent=none", g_events.at(0));
    EXPECT_EQ("make info Info2 parent=overlay", g_events.at(1));

    g_events.clear();
    g_answers = {0};
    EXPECT_EQ(4, processor()->showUpdateDialog(offer<CUpdateMessage>("-updates-", "V").get(), nullptr))
        << "closed without an answer";
}

TEST_F(Offers, SuccessorInstallation) {
    struct {
        int flags;
        int handler;
        int result;
        bool blocked;
        size_t boxes;
    } const cases[] = {{0x20, 0, 0, true, 1}, {0x80, 0, 0, true, 0}, {0, 1, 5, false, 0}, {0, 2, 4, false, 0},
                       {0, 3, 4, false, 0}};
    int index = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(index);
        stores.config->setFlags(c.flags);
        P<CUpgradeMessage> g = offer<CUpgradeMessage>("-upgrades-", "G" + std::to_string(index++));
        g->setName(str("Editor Pro"));
        g_handlerAnswer = c.handler;
        CBoxAnswers boxes(wxID_OK);
        EXPECT_EQ(c.result, processor()->processUpgradeMessage(g.get(), nullptr));
        EXPECT_EQ(c.blocked, g->isBlocked());
        ASSERT_EQ(c.boxes, boxes.boxes.size());
        if (c.boxes) {
            EXPECT_EQ("New Version Installation Ready", boxes.boxes[0].title);
            std::string const text = boxes.boxes[0].text;
            std::string const end = "\n\nWe hope you enjoy Editor Pro!";
            ASSERT_GE(text.size(), end.size());
            EXPECT_EQ(end, text.substr(text.size() - end.size()));
        }
    }
    // A localised notice without the variable stays as it is.
    std::string const folder = stores.scratch.path("lang");
    izoztest::writePack(folder, "de-de", "rar_izoz2", {{"qinet.updateCheck.successorInstall.text", "Fertig."}});
    P<rar_izoz::CLocale> locale = zuvo::newObj<rar_izoz::CLocale>();
    ASSERT_TRUE(locale->findAndLoadLangPack(str("de-de"), str(folder), zuvo::String("rar_izoz2-"), false));
    stores.config->setFlags(0);
    g_handlerAnswer = 0;
    CBoxAnswers boxes(wxID_OK);
    P<CMessageProcessor> german = zuvo::newObj<CMessageProcessor>(stores.config.get(), nullptr, locale.get());
    EXPECT_EQ(0, german->processUpgradeMessage(offer<CUpgradeMessage>("-upgrades-", "H").get(), nullptr));
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Fertig.", boxes.boxes[0].text);
}

} // namespace
