// The message model: kinds, fields, the factory, its copy of the answer and
// the trace of the state.
#include <cstring>
#include <memory>

#include <tinyxml.h>

#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "zuvo/core/Exception.h"

namespace {

using channeltest::str;
using channeltest::utf8;
using izoztest::CTraceCapture;
using rar_izoz::CChannel;
using rar_izoz::CConfigManager;
using rar_izoz::CInfoChannel;
using rar_izoz::CInfoMessage;
using rar_izoz::CInternalMessage;
using rar_izoz::CMessage;
using rar_izoz::CUpdateMessage;
using rar_izoz::CUpgradeMessage;
using zuvo::P;
using zuvo::String;

// Stand-ins for parts of a parsed answer: the message only points at them.
struct SBlock {
    SBlock() : bytes(new unsigned char[64]) { std::memset(bytes.get(), 0x5A, 64); }
    bool intact() const {
        for (int i = 0; i < 64; ++i) {
            if (bytes[i] != 0x5A) return false;
        }
        return true;
    }
    template <class T> T* as() { return reinterpret_cast<T*>(bytes.get()); }
    std::unique_ptr<unsigned char[]> bytes;
};

// The texts of the trace lines of the category "CMessage" that `call` writes.
template <class F> std::vector<std::string> traced(F call) {
    CTraceCapture trace;
    call();
    std::vector<std::string> texts;
    for (izoztest::STraceLine const& line : trace.sink->lines()) {
        EXPECT_EQ("CMessage", line.source) << line.text;
        texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> const FreshLines = {
    "Delay days:-1", "Window width:-1", "Window height:-1", "Close app:0",
    "Unique ID:",    "Visible :1",      "Show at: Startup",
};

std::vector<std::string> join(std::vector<std::string> first, std::vector<std::string> const& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(Messages, AFreshNewsMessage) {
    P<CInfoMessage> message = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
    EXPECT_EQ(CMessage::MessageTypeInfo, message->getType());
    EXPECT_EQ(1, static_cast<int>(message->getType()));
    EXPECT_EQ("Info0", utf8(message->getDisplayName()));
    EXPECT_TRUE(message->getVisible());
    EXPECT_FALSE(message->getRunOnce());
    EXPECT_FALSE(message->getCloseApp());
    EXPECT_EQ(-1, message->getDelayDays());
    EXPECT_EQ(-1, message->getWindowWidth());
    EXPECT_EQ(-1, message->getWindowHeight());
    EXPECT_EQ(CMessage::ShowAtStartup, message->getShowAt());
    EXPECT_EQ(CMessage::EffectNone, message->getEffect());
    EXPECT_FALSE(message->getUniqueID()->isNull());
    EXPECT_EQ("", utf8(message->getUniqueID()));
    EXPECT_EQ("", utf8(message->getURL()));
    EXPECT_EQ(0, message->getNumber());
    EXPECT_EQ(nullptr, message->getXmlDocument());
    EXPECT_EQ(nullptr, message->getXmlElement());
    EXPECT_EQ(nullptr, message->getHtmlElement());
    EXPECT_EQ(nullptr, message->getLayoutElement());
    EXPECT_TRUE(message->getConfigManager().isNull());
    EXPECT_TRUE(message->getChannel().isNull());
}

// A message read from an answer keeps its element, HTML and layout in a copy
// of its own once detached: the answer's tree can then go, and the message's
// other fields stay as they were.
TEST(Messages, DetachedFromTheAnswerTheyOutliveItsTree) {
    auto answer = std::make_unique<TiXmlDocument>();
    answer->Parse("<messagelist><info num=\"17\" url=\"http://x/\"><description><html><body>News</body></html>"
                  "</description><layout><frame id=\"f\"/></layout></info><other/></messagelist>");
    ASSERT_FALSE(answer->Error()) << answer->ErrorDesc();
    TiXmlElement* info = answer->RootElement()->FirstChildElement("info");
    TiXmlElement* html = info->FirstChildElement("description")->FirstChildElement("html");
    TiXmlElement* layout = info->FirstChildElement("layout");

    P<CInfoMessage> message = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
    message->setXmlDocument(answer.get());
    message->setXmlElement(info);
    message->setHtmlElement(html);
    message->setLayoutElement(layout);
    message->setEffect(CMessage::EffectDarken);
    message->setShowAt(CMessage::ShowAtShutdown);
    message->setRunOnce(true);
    message->setNumber(17);
    message->detachFromAnswer();
    answer.reset();

    ASSERT_NE(nullptr, message->getXmlDocument());
    TiXmlElement const* element = message->getXmlElement();
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(element, message->getXmlDocument()->RootElement());
    EXPECT_STREQ("info", element->Value());
    EXPECT_STREQ("http://x/", element->Attribute("url"));
    ASSERT_NE(nullptr, message->getHtmlElement());
    EXPECT_EQ(element->FirstChildElement("description")->FirstChildElement("html"), message->getHtmlElement());
    EXPECT_STREQ("News", message->getHtmlElement()->FirstChildElement("body")->GetText());
    ASSERT_NE(nullptr, message->getLayoutElement());
    EXPECT_EQ(element->FirstChildElement("layout"), message->getLayoutElement());
    EXPECT_STREQ("f", message->getLayoutElement()->FirstChildElement("frame")->Attribute("id"));
    EXPECT_EQ(CMessage::EffectDarken, message->getEffect());
    EXPECT_EQ(CMessage::ShowAtShutdown, message->getShowAt());
    EXPECT_TRUE(message->getRunOnce());
    EXPECT_EQ("Info17", utf8(message->getDisplayName()));

    // An element outside the message's own is not copied; without an element
    // the message lets go of everything it pointed to.
    TiXmlDocument second;
    second.Parse("<messagelist><info/><other/></messagelist>");
    P<CInfoMessage> partial = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
    partial->setXmlDocument(&second);
    partial->setXmlElement(second.RootElement()->FirstChildElement("info"));
    partial->setHtmlElement(second.RootElement()->FirstChildElement("other"));
    partial->detachFromAnswer();
    EXPECT_NE(&second, partial->getXmlDocument());
    EXPECT_EQ(nullptr, partial->getHtmlElement());
    partial->setXmlElement(nullptr);
    partial->setHtmlElement(second.RootElement());
    partial->detachFromAnswer();
    EXPECT_EQ(nullptr, partial->getXmlElement());
    EXPECT_EQ(nullptr, partial->getXmlDocument());
    EXPECT_EQ(nullptr, partial->getHtmlElement());
    EXPECT_EQ(nullptr, partial->getLayoutElement());
}

TEST(Messages, DisplayNamesAndKinds) {
    P<CInfoMessage> info = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
    info->setNumber(-3);
    EXPECT_EQ("Info-3", utf8(info->getDisplayName()));

    P<CInternalMessage> internal = zuvo::newObj<CInternalMessage>(nullptr, nullptr);
    EXPECT_EQ(8, static_cast<int>(internal->getType()));
    EXPECT_EQ("Internal", utf8(internal->getDisplayName()));
    internal->setName(str("Name"));
    internal->setDownloadURL(str("http://x/u.zip"));
    internal->setSignature(str("c2ln"));
    internal->setInstallArgs(str("-q"));
    EXPECT_EQ("Internal", utf8(internal->getDisplayName()));
    EXPECT_EQ("Name", utf8(internal->getName()));
    EXPECT_EQ("http://x/u.zip", utf8(internal->getDownloadURL()));
    EXPECT_EQ("c2ln", utf8(internal->getSignature()));
    EXPECT_EQ("-q", utf8(internal->getInstallArgs()));

    struct SCase {
        char const* name;
        char const* id;
        char const* display;
    };
    SCase const cases[] = {
        {"Editor", "2.0.1", "Update Editor.2.0.1"},
        {"", "17", "Update 17"},
        {"", "x", "Update x"},
        {"N", "", "Update N."},
        {"", "", "Update "},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.display);
        P<CUpdateMessage> update = zuvo::newObj<CUpdateMessage>(nullptr, nullptr);
        P<CUpgradeMessage> upgrade = zuvo::newObj<CUpgradeMessage>(nullptr, nullptr);
        for (CUpdateMessage* offer : {update.get(), static_cast<CUpdateMessage*>(upgrade.get())}) {
            offer->setName(str(c.name));
            offer->setID(str(c.id));
            EXPECT_EQ(c.display, utf8(offer->getDisplayName()));
        }
    }
}

TEST(Messages, UpdateAndUpgradeOffers) {
    P<CUpdateMessage> update = zuvo::newObj<CUpdateMessage>(nullptr, nullptr);
    EXPECT_EQ(2, static_cast<int>(update->getType()));
    for (String const& text : {update->getDownloadURL(), update->getID(), update->getInstallArgs(),
                               update->getSignature(), update->getVersion(), update->getName()}) {
        EXPECT_FALSE(text->isNull());
        EXPECT_EQ("", utf8(text));
    }
    EXPECT_EQ(-1, update->getRevision());
    EXPECT_EQ(CUpdateMessage::UpdateTypeUpdate, update->getUpdateType());
    EXPECT_FALSE(update->getWaitForInstall());
    // The base's fields start as for every message.
    EXPECT_EQ(-1, update->getDelayDays());
    EXPECT_TRUE(update->getVisible());

    update->setDownloadURL(str("http://x/u.dmg"));
    update->setID(str("2.0.1"));
    update->setInstallArgs(str("--silent"));
    update->setSignature(str("c2ln"));
    update->setVersion(str("2.0"));
    update->setRevision(12);
    update->setUpdateType(CUpdateMessage::UpdateTypeComponent);
    update->setName(str("Editor"));
    update->setWaitForInstall(true);
    EXPECT_EQ("http://x/u.dmg", utf8(update->getDownloadURL()));
    EXPECT_EQ("2.0.1", utf8(update->getID()));
    EXPECT_EQ("--silent", utf8(update->getInstallArgs()));
    EXPECT_EQ("c2ln", utf8(update->getSignature()));
    EXPECT_EQ("2.0", utf8(update->getVersion()));
    EXPECT_EQ(12, update->getRevision());
    EXPECT_EQ(1, static_cast<int>(update->getUpdateType()));
    EXPECT_EQ("Editor", utf8(update->getName()));
    EXPECT_TRUE(update->getWaitForInstall());

    P<CUpgradeMessage> upgrade = zuvo::newObj<CUpgradeMessage>(nullptr, nullptr);
    EXPECT_EQ(4, static_cast<int>(upgrade->getType()));
    EXPECT_EQ(CUpdateMessage::UpdateTypeUpdate, upgrade->getUpdateType());
    EXPECT_EQ("", utf8(upgrade->getSuccessorName()));
    upgrade->setSuccessorName(str("Ziriredo 3"));
    EXPECT_EQ("Ziriredo 3", utf8(upgrade->getSuccessorName()));
}

TEST(Messages, HoldTheirConfigurationAndChannel) {
    P<CConfigManager> config = zuvo::newObj<CConfigManager>(str("m"), false);
    P<CChannel> channel = zuvo::newObj<CInfoChannel>(config.get(), nullptr);
    int const configRefs = config->getRefCount();
    int const channelRefs = channel->getRefCount();
    {
        P<CMessage> message = zuvo::newObj<CInternalMessage>(config.get(), channel.get());
        EXPECT_EQ(configRefs + 1, config->getRefCount());
        EXPECT_EQ(channelRefs + 1, channel->getRefCount());
        EXPECT_EQ(config.get(), message->getConfigManager().get());
        EXPECT_EQ(channel.get(), message->getChannel().get());
    }
    EXPECT_EQ(configRefs, config->getRefCount());
    EXPECT_EQ(channelRefs, channel->getRefCount());
}

TEST(Messages, CreateNewInstanceByType) {
    P<CConfigManager> config = zuvo::newObj<CConfigManager>(str("m"), false);
    P<CChannel> channel = zuvo::newObj<CInfoChannel>(config.get(), nullptr);

    P<CMessage> info = CMessage::createNewInstance(CMessage::MessageTypeInfo, config.get(), channel.get());
    ASSERT_FALSE(info.isNull());
    EXPECT_NE(nullptr, dynamic_cast<CInfoMessage*>(info.get()));
    EXPECT_EQ(1, info->getRefCount());
    EXPECT_EQ(config.get(), info->getConfigManager().get());
    EXPECT_EQ(channel.get(), info->getChannel().get());

    P<CMessage> update = CMessage::createNewInstance(CMessage::MessageTypeUpdate, config.get(), channel.get());
    ASSERT_FALSE(update.isNull());
    EXPECT_NE(nullptr, dynamic_cast<CUpdateMessage*>(update.get()));
    EXPECT_EQ(nullptr, dynamic_cast<CUpgradeMessage*>(update.get()));
    EXPECT_EQ(2, static_cast<int>(update->getType()));
    EXPECT_EQ(channel.get(), update->getChannel().get());

    int const refs = channel->getRefCount();
    for (int type : {4, 8, 0, 3, -1}) {
        SCOPED_TRACE(type);
        std::string what = "nothing thrown";
        try {
            CMessage::createNewInstance(static_cast<CMessage::MessageType>(type), config.get(), channel.get());
        } catch (std::exception& error) {
            what = error.what();
        }
        EXPECT_EQ("CMessage.createNewInstance: Unsopported Type", what);
        bool typeIsNull = false;
        std::string text;
        try {
            CMessage::createNewInstance(static_cast<CMessage::MessageType>(type), nullptr, nullptr);
        } catch (zuvo::CException const& error) {
            typeIsNull = error.getType()->isNull();
            text = utf8(error.getText());
        }
        EXPECT_TRUE(typeIsNull);
        EXPECT_EQ("CMessage.createNewInstance: Unsopported Type", text);
    }
    // Nothing was made, nothing holds the channel.
    EXPECT_EQ(refs, channel->getRefCount());
}

TEST(Messages, ReleasingLeavesTheDocumentIntact) {
    SBlock document, element, html, layout;
    {
        P<CMessage> message = CMessage::createNewInstance(CMessage::MessageTypeInfo, nullptr, nullptr);
        message->setXmlDocument(document.as<TiXmlDocument>());
        message->setXmlElement(element.as<TiXmlElement>());
        message->setHtmlElement(html.as<TiXmlElement>());
        message->setLayoutElement(layout.as<TiXmlElement>());
        message->prepareHTMLView(nullptr);
    }
    // The blocks are freed by their owners here; a free by the message would
    // show as a double free.
    EXPECT_TRUE(document.intact());
    EXPECT_TRUE(element.intact());
    EXPECT_TRUE(html.intact());
    EXPECT_TRUE(layout.intact());
}

TEST(Messages, TraceOfAFreshMessage) {
    P<CInfoMessage> info = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
    EXPECT_EQ(FreshLines, traced([&] { info->CMessage::traceState(); }));
    EXPECT_EQ(join(FreshLines, {"Number:0", "URL:"}), traced([&] { info->traceState(); }));
    // The offers write the base's lines.
    P<CUpdateMessage> update = zuvo::newObj<CUpdateMessage>(nullptr, nullptr);
    std::vector<std::string> const lines = traced([&] { update->traceState(); });
    ASSERT_LE(7u, lines.size());
    EXPECT_EQ(FreshLines, std::vector<std::string>(lines.begin(), lines.begin() + 7));
}

TEST(Messages, TraceOfShowAtAndLayout) {
    SBlock layout;
    struct SCase {
        char const* name;
        int showAt;
        bool withLayout;
        std::vector<std::string> tail;   // after "Visible :1"
    };
    SCase const cases[] = {
        {"startup", 0, false, {"Show at: Startup"}},
        {"startup with layout", 0, true, {"Show at: Startup", "Layout included!"}},
        {"shutdown", 1, false, {"Show at: ShutDown"}},
        {"shutdown with layout", 1, true, {"Show at: ShutDown", "Layout included!"}},
        {"unknown", 5, false, {}},
        {"unknown with layout", 5, true, {"Layout included!"}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CInfoMessage> message = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
        message->setShowAt(static_cast<CMessage::MessageShowAt>(c.showAt));
        if (c.withLayout) message->setLayoutElement(layout.as<TiXmlElement>());
        std::vector<std::string> expected(FreshLines.begin(), FreshLines.begin() + 6);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(expected, traced([&] { message->CMessage::traceState(); }));
    }
}

TEST(Messages, TraceOfTheFields) {
    P<CInternalMessage> internal = zuvo::newObj<CInternalMessage>(nullptr, nullptr);
    internal->setDelayDays(14);
    internal->setWindowWidth(640);
    internal->setWindowHeight(-2);
    internal->setCloseApp(true);
    internal->setVisible(false);
    internal->setUniqueID(str("int-1"));
    internal->setDownloadURL(str("http://x/u.zip"));
    internal->setSignature(str("c2ln"));
    internal->setName(str("not traced"));
    internal->setInstallArgs(str("not traced either"));
    EXPECT_EQ((std::vector<std::string>{"Delay days:14", "Window width:640", "Window height:-2", "Close app:1",
                                        "Unique ID:int-1", "Visible :0", "Show at: Startup",
                                        "Download URL:http://x/u.zip", "Signature:c2ln"}),
              traced([&] { internal->traceState(); }));

    P<CInternalMessage> fresh = zuvo::newObj<CInternalMessage>(nullptr, nullptr);
    EXPECT_EQ(join(FreshLines, {"Download URL:", "Signature:"}), traced([&] { fresh->traceState(); }));

    P<CInfoMessage> info = zuvo::newObj<CInfoMessage>(nullptr, nullptr);
    info->setNumber(-4);
    info->setURL(str("http://x/news"));
    EXPECT_EQ(join(FreshLines, {"Number:-4", "URL:http://x/news"}), traced([&] { info->traceState(); }));
}

} // namespace
