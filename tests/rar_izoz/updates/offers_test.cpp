// Update and upgrade offers: their messages and channels, the processing of a
// message queue through a recording dialog factory, and the update handler
// against a loopback server with archives signed by a key made by openssl.
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <set>
#include <thread>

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
#include "rar_izoz/updates/UpdateHandler.h"
#include "update_support.h"
#include "wx_support.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/services/System.h"
#include "zuvo/values/ValueStoreManager.h"

namespace {

using izoztest::str;
using izoztest::utf8;
using rar_izoz::CChannel;
using rar_izoz::CConfigManager;
using rar_izoz::CInfoMessage;
using rar_izoz::CInternalMessage;
using rar_izoz::CMessage;
using rar_izoz::CMessageProcessor;
using rar_izoz::CUpdateHandler;
using rar_izoz::CUpdateMessage;
using rar_izoz::CUpgradeMessage;
using updatetest::CBoxAnswers;
using updatetest::CSigningKey;
using zuvo::P;

struct SFrameworkReady {
    SFrameworkReady() {
        zuvo::ISystem::getGlobalInstance();
        zuvo::IStreamManager::getGlobalInstance();
        zuvo::IValueStoreManager::getGlobalInstance();
    }
};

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

// ---------------------------------------------------------------- update handler

std::set<std::string> qinetFolders(std::string const& temp) {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(temp.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string const name = entry->d_name;
            if (std::regex_match(name, std::regex("qinet[0-9A-F]{8}"))) names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

std::string tempFolder() {
    P<zuvo::IURI> uri(zuvo::ISystem::getGlobalInstance()->getTempFolder());
    std::string path = utf8(zuvo::ISystem::getGlobalInstance()->uriToNativePath(*uri, false));
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool waitForFile(std::string const& path, int seconds) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (izoztest::fileExists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string g_title;
int g_downloadAnswer = 0;
int standInDownload(rar_izoz::CDownloadHandler* downloads, zuvo::gui::IWindow*) {
    g_title = utf8(downloads->getTitle());
    return g_downloadAnswer;
}

struct UpdateHandler : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(CSigningKey::get().ready()) << "openssl could not make the key";
        CSigningKey::get().install();
        served = root.path("served");
        ASSERT_EQ(0, ::mkdir(served.c_str(), 0755));
        // A temporary folder of this test's own: tests run side by side.
        char const* previous = ::getenv("TMPDIR");
        hadTemp = previous != nullptr;
        if (hadTemp) previousTemp = previous;
        ASSERT_EQ(0, ::mkdir(root.path("tmp").c_str(), 0700));
        ::setenv("TMPDIR", root.path("tmp").c_str(), 1);
        ASSERT_EQ(root.path("tmp"), tempFolder());
        stores.config->setProductID(str(updatetest::TestProduct));
        stores.installedRevision("2.0", 0);
    }
    void TearDown() override {
        if (hadTemp) {
            ::setenv("TMPDIR", previousTemp.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        CUpdateHandler::setDownloadRunForTests(nullptr);
        for (std::string const& folder : made) chftest::runProgram({"rm", "-rf", folder}, root.folder);
    }
    std::string installer() const {
        return "#!/bin/sh\ntouch '" + root.path("marker") + ".tmp'\nmv '" + root.path("marker") + ".tmp' '" +
               root.path("marker") + "'\n";
    }
    // Runs the handler; the new qinet folders that stay, remembered for removal.
    int run(CUpdateMessage* update, std::vector<std::string>* folders = nullptr, bool progress = false) {
        before = qinetFolders(tempFolder());
        P<CUpdateHandler> handler = zuvo::newObj<CUpdateHandler>(nullptr, update, stores.config.get(), stores.locale.get());
        handler->setShowProgress(progress);
        int const result = handler->execute();
        for (std::string const& folder : foldersNow()) {
            made.push_back(folder);
            if (folders) folders->push_back(folder);
        }
        return result;
    }
    // The qinet folders made by the run under way, while it runs.
    std::vector<std::string> foldersNow() const {
        std::vector<std::string> folders;
        for (std::string const& name : qinetFolders(tempFolder())) {
            if (!before.count(name)) folders.push_back(tempFolder() + "/" + name);
        }
        return folders;
    }
    // The files of the run's folder when a box comes up ("" when there is no
    // one folder), and its mode.
    void watchFolder(CBoxAnswers& boxes) {
        boxes.onBox = [this] {
            std::vector<std::string> const folders = foldersNow();
            folderAtBox = folders.size() == 1 ? folders[0] : "";
            filesAtBox = folders.size() == 1 ? updatetest::treeOf(folders[0], root.folder) : "";
            modeAtBox = folders.size() == 1 ? updatetest::modeOf(folders[0]) : -1;
        };
    }
    P<CUpdateMessage> message(std::string const& url, std::string const& signature) {
        P<CUpdateMessage> update = zuvo::newObj<CUpdateMessage>(stores.config.get(), nullptr);
        update->setDownloadURL(str(url));
        update->setSignature(str(signature));
        return update;
    }

    SFrameworkReady ready;
    izoztest::CScratch root;
    channeltest::CStores stores{"<value-store/>", "<value-store/>"};
    std::string served;
    std::vector<std::string> made;
    std::set<std::string> before;
    std::string folderAtBox;
    std::string filesAtBox;
    int modeAtBox = -1;
    bool hadTemp = false;
    std::string previousTemp;
};

TEST_F(UpdateHandler, SignedZipIsDownloadedIntoAPrivateFolderAndInstalled) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    std::string const signature = CSigningKey::get().sign(served + "/update.zip");
    testsupport::THTTPHandler const update = testsupport::http::file(served + "/update.zip");
    updatetest::CHTTPServer server(updatetest::Routes{
        {"/dl/Setup.zip", update}, {"/dl/Setup.zip?x=1", update}, {"/a/..%2F..%2Fe.zip", update}, {"/a/", update}});
    ASSERT_GT(server.port(), 0);
    std::string const archive = chftest::readWholeFile(served + "/update.zip");

    std::vector<std::string> folders;
    {
        CBoxAnswers yes(wxID_YES);
        std::string atQuestion;
        yes.onBox = [&] {
            std::vector<std::string> const now = foldersNow();
            if (now.size() == 1) atQuestion = chftest::readWholeFile(now[0] + "/Setup.zip");
            modeAtBox = now.size() == 1 ? updatetest::modeOf(now[0]) : -1;
        };
        EXPECT_EQ(0, run(message(server.url("/dl/Setup.zip?x=1"), signature).get(), &folders));
        EXPECT_TRUE(atQuestion == archive) << "the download, asked about before unpacking";
        EXPECT_EQ(0700, modeAtBox);
        ASSERT_EQ(1u, folders.size()) << "the installer runs from its folder";
        EXPECT_FALSE(izoztest::fileExists(folders[0] + "/Setup.zip")) << "the archive goes once the installer started";
        EXPECT_TRUE(waitForFile(root.path("marker"), 10)) << "the installer ran";
        EXPECT_TRUE(wxtest::waitUntil([&] { return !izoztest::fileExists(folders[0]); }, 20000))
            << "the folder goes once the installer has ended";
        // Its revision is the installed one now: the next run needs a newer.
        EXPECT_EQ(std::to_string(updatetest::TestRevision),
                  izoztest::rootAttributes(stores.productPath(), root.folder)["revision-2.0"]);
        EXPECT_EQ(0, run(message(server.url("/dl/Setup.zip"),
                                 CSigningKey::get().sign(served + "/update.zip", updatetest::TestProduct,
                                                         updatetest::TestRevision + 1))
                             .get(),
                         &folders));
        ASSERT_EQ(2u, folders.size()) << "a new folder per run";
        EXPECT_NE(folders[0], folders[1]);
    }
    struct {
        char const* path;
        char const* name;
    } const names[] = {{"/a/..%2F..%2Fe.zip", "update.zip"}, {"/a/", "update.bin"}};
    std::string const newer =
        CSigningKey::get().sign(served + "/update.zip", updatetest::TestProduct, updatetest::TestRevision + 2);
    for (auto const& c : names) {
        SCOPED_TRACE(c.path);
        CBoxAnswers no(wxID_NO);
        izoztest::CTraceCapture capture;
        folders.clear();
        EXPECT_EQ(2, run(message(server.url(c.path), newer).get(), &folders));
        // The installation names the downloaded file as it refuses it.
        bool named = false;
        for (std::string const& line : capture.sink->texts()) {
            std::string const tail = "/" + std::string(c.name);
            named = named || (line.find(tempFolder() + "/qinet") != std::string::npos && line.size() > tail.size() &&
                              line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
        }
        EXPECT_TRUE(named);
        EXPECT_TRUE(folders.empty()) << "removed after the refusal";
    }
    EXPECT_EQ("update.bin", utf8(CUpdateHandler::targetFileName(str("/x/-rf"))));
    EXPECT_EQ("update.bin", utf8(CUpdateHandler::targetFileName(str("/x/.."))));
    EXPECT_EQ("update.zip", utf8(CUpdateHandler::targetFileName(str("/x/a%01.ZIP"))));
    EXPECT_EQ("b c.zip", utf8(CUpdateHandler::targetFileName(str("/x/b%20c.zip"))));
}

// An installer that brings its own "product.xml" keeps it: the file is read
// again before the revision is recorded, and the higher revision there stays.
TEST_F(UpdateHandler, TheProductFileAnInstallerBringsIsKept) {
    std::string const brought = channeltest::storeXml("revision-2.0=\"1005\" installer=\"yes\"");
    izoztest::writeText(root.path("brought.xml"), brought);
    std::string const script = "#!/bin/sh\ncp '" + root.path("brought.xml") + "' '" + stores.productPath() + "'\n";
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, script, "file"}}, root.folder));
    updatetest::CHTTPServer server(updatetest::Routes{{"/u.zip", testsupport::http::file(served + "/update.zip")}});
    ASSERT_GT(server.port(), 0);
    CBoxAnswers yes(wxID_YES);
    izoztest::CTraceCapture capture;
    EXPECT_EQ(0, run(message(server.url("/u.zip"), CSigningKey::get().sign(served + "/update.zip")).get()));
    std::string const ended = "The installer ended with exit code 0";
    EXPECT_TRUE(wxtest::waitUntil([&] { return updatetest::contains(capture.sink->texts(), ended); }, 20000));
    EXPECT_EQ(brought, chftest::readWholeFile(stores.productPath()));
    EXPECT_EQ(1005, stores.config->loadInstalledRevision());
}

TEST_F(UpdateHandler, InstallationRefusedStartsNothing) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    updatetest::CHTTPServer server(updatetest::Routes{{"/u.zip", testsupport::http::file(served + "/update.zip")}});
    ASSERT_GT(server.port(), 0);
    CBoxAnswers no(wxID_NO);
    watchFolder(no);
    std::vector<std::string> folders;
    EXPECT_EQ(2, run(message(server.url("/u.zip"), CSigningKey::get().sign(served + "/update.zip")).get(), &folders));
    ASSERT_EQ(1u, no.boxes.size());
    EXPECT_EQ("Install Update", no.boxes[0].title);
    EXPECT_NE("", folderAtBox);
    EXPECT_EQ(std::string::npos, filesAtBox.find("setup.sh")) << "nothing unpacked";
    EXPECT_TRUE(folders.empty()) << "the folder is removed";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(izoztest::fileExists(root.path("marker")));
}

TEST_F(UpdateHandler, FailedDownloadsAreReportedAndRemoved) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    std::string const signature = CSigningKey::get().sign(served + "/update.zip");
    std::string flipped = chftest::readWholeFile(served + "/update.zip");
    flipped[flipped.size() / 2] ^= 1;
    izoztest::writeText(served + "/flipped.zip", flipped);
    updatetest::CHTTPServer server(updatetest::Routes{{"/u.zip", testsupport::http::file(served + "/update.zip")},
                                                      {"/f.zip", testsupport::http::file(served + "/flipped.zip")}});
    ASSERT_GT(server.port(), 0);
    std::string const invalid =
        "The update file is invalid. This might indicate a problem during the download. Please try again later.";
    struct {
        char const* path;
        std::string signature;
        char const* title;
        char const* text;
        bool fetched;
    } const cases[] = {
        {"/missing.zip", signature, "Download Error", "An error occurred during the download. Please try again later.",
         true},
        {"/f.zip", signature, "Download Invalid", invalid.c_str(), true},
        {"/u.zip", "", "Download Invalid", invalid.c_str(), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        izoztest::CTraceCapture capture;
        int const depth = capture.currentDepth();
        CBoxAnswers boxes(wxID_OK);
        watchFolder(boxes);
        std::vector<std::string> folders;
        EXPECT_EQ(2, run(message(server.url(c.path), c.signature).get(), &folders));
        ASSERT_EQ(1u, boxes.boxes.size()) << "one box, no installation question";
        EXPECT_EQ(c.title, boxes.boxes[0].title);
        EXPECT_EQ(c.text, boxes.boxes[0].text);
        EXPECT_EQ(depth, capture.currentDepth()) << "block closed";
        EXPECT_NE("", folderAtBox) << "the folder while the box is shown";
        EXPECT_EQ(c.fetched, filesAtBox.find_first_not_of("\n") != std::string::npos) << filesAtBox;
        EXPECT_EQ(std::string::npos, filesAtBox.find("setup.sh"));
        EXPECT_TRUE(folders.empty()) << "and gone afterwards";
    }
    EXPECT_FALSE(izoztest::fileExists(root.path("marker")));
}

// What the real handler sends into the download: the configuration's product
// and installed revision. A replayed or older update is refused as already
// installed, one for another product or with a forged manifest as invalid,
// all before anything is fetched.
TEST_F(UpdateHandler, ReplayedAndForeignUpdatesAreRefusedBeforeFetching) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    izoztest::writeText(root.path("product.xml"), channeltest::storeXml("revision-2.0=\"1000\""));
    stores.config->setProductValueStore(izoztest::openStore(root.path("product.xml")),
                                        izoztest::curi(root.path("product.xml")));
    stores.config->setVersion(str("2.0"));
    ASSERT_EQ(1000, stores.config->loadCurrentRevision());
    // An older revision in a manifest that does not verify is no installed one.
    std::string forged = CSigningKey::get().sign(served + "/update.zip", "7361", 1001);
    ASSERT_NE(std::string::npos, forged.find("revision: 1001"));
    forged.replace(forged.find("revision: 1001"), 14, "revision: 999");
    std::string const invalid =
        "The update file is invalid. This might indicate a problem during the download. Please try again later.";
    struct {
        char const* what;
        std::string signature;
        char const* trace;
        char const* title;
        char const* text;
        long icon;
    } const cases[] = {
        {"replayed", CSigningKey::get().sign(served + "/update.zip"),
         "Update refused: its revision 1000 is not above the installed revision 1000", "Update Already Installed",
         "This update is already installed: revision 1000 of the program is installed, and the update brings "
         "revision 1000.", wxICON_INFORMATION},
        {"older", CSigningKey::get().sign(served + "/update.zip", "7361", 999),
         "Update refused: its revision 999 is not above the installed revision 1000", "Update Already Installed",
         "This update is already installed: revision 1000 of the program is installed, and the update brings "
         "revision 999.", wxICON_INFORMATION},
        {"foreign", CSigningKey::get().sign(served + "/update.zip", "9999", 2000),
         "An error occurred during the download: Update refused: it is for the product '9999', not '7361'",
         "Download Invalid", invalid.c_str(), wxICON_ERROR},
        {"forged", forged, "An error occurred during the download: Update refused: its manifest does not verify",
         "Download Invalid", invalid.c_str(), wxICON_ERROR},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        izoztest::CTraceCapture capture;
        CBoxAnswers boxes(wxID_YES);
        std::vector<std::string> folders;
        // Nothing listens there: a fetch would end in a download error.
        EXPECT_EQ(2, run(message("http://127.0.0.1:1/update.zip", c.signature).get(), &folders));
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(c.title, boxes.boxes[0].title);
        EXPECT_EQ(c.text, boxes.boxes[0].text);
        EXPECT_EQ(c.icon, boxes.boxes[0].style & (wxICON_INFORMATION | wxICON_ERROR));
        EXPECT_TRUE(updatetest::contains(capture.sink->texts(), c.trace));
        EXPECT_TRUE(folders.empty());
    }
    // The next revision goes through to the fetch.
    izoztest::CTraceCapture capture;
    CBoxAnswers boxes(wxID_YES);
    EXPECT_EQ(2, run(message("http://127.0.0.1:1/update.zip", CSigningKey::get().sign(served + "/update.zip", "7361",
                                                                                     1001))
                         .get()));
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Download Error", boxes.boxes[0].title);
}

TEST_F(UpdateHandler, DownloadResultsFromAStandIn) {
    CUpdateHandler::setDownloadRunForTests(&standInDownload);
    struct {
        int download;
        int result;
        char const* title;
        char const* text;
    } const cases[] = {
        {1, 1, "Download Error", "The download was aborted."},
        {3, 2, "Download Error", "An internal error occurred during the download."},
        {7, 2, nullptr, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.download);
        g_downloadAnswer = c.download;
        CBoxAnswers boxes(wxID_OK);
        EXPECT_EQ(c.result, run(message("http://127.0.0.1:1/u.zip", "c2ln").get()));
        ASSERT_EQ(c.title ? 1u : 0u, boxes.boxes.size());
        if (c.title) {
            EXPECT_EQ(c.title, boxes.boxes[0].title);
            EXPECT_EQ(c.text, boxes.boxes[0].text);
        }
    }
    g_downloadAnswer = 7;
    run(message("http://127.0.0.1:1/u.zip", "").get());
    EXPECT_EQ("Downloading update. Please wait...", g_title);
    P<CUpgradeMessage> upgrade = zuvo::newObj<CUpgradeMessage>(nullptr, nullptr);
    upgrade->setDownloadURL(str("http://127.0.0.1:1/u.zip"));
    run(upgrade.get());
    EXPECT_EQ("Downloading upgrade. Please wait...", g_title);
}

// The processor's default hook runs the real handler: a 404 stops with 4,
// a cancelled one (here a stand-in download) with 5.
TEST_F(UpdateHandler, ProcessorRunsTheUpdateHandler) {
    CMessageProcessor::setUpdateHandlerRun(nullptr);
    std::set<std::string> const before = qinetFolders(tempFolder());
    updatetest::CHTTPServer server(updatetest::Routes{});
    ASSERT_GT(server.port(), 0);
    stores.config->setFlags(CConfigManager::FlagSilent);
    P<CMessageProcessor> queue = zuvo::newObj<CMessageProcessor>(stores.config.get(), nullptr, stores.locale.get());
    {
        CBoxAnswers boxes(wxID_OK);
        std::string const signature = CSigningKey::get().manifest(10, std::string(64, '0'));
        EXPECT_EQ(4, queue->processUpdateMessageUpdate(message(server.url("/none.zip"), signature).get(), nullptr));
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ("Download Error", boxes.boxes[0].title);
    }
    CUpdateHandler::setDownloadRunForTests(&standInDownload);
    g_downloadAnswer = 1;
    CBoxAnswers boxes(wxID_OK);
    EXPECT_EQ(5, queue->processUpdateMessageUpdate(message(server.url("/none.zip"), "c2ln").get(), nullptr));
    for (std::string const& name : qinetFolders(tempFolder())) {
        if (!before.count(name)) made.push_back(tempFolder() + "/" + name);
    }
}

} // namespace
