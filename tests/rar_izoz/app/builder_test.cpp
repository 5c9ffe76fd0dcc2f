// The services' GUI builder: placeholders, texts of built windows and dialogs
// built from the layouts of received messages.
#include <sys/stat.h>

#include <memory>

#include <tinyxml.h>

#include "rar_izoz/app/app_support.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "zuvo/core/Enum.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/window/Window.h"

namespace {

using apptest::str;
using apptest::utf8;
using rar_izoz::CApp;
using rar_izoz::CMessage;
using rar_izoz::CMyGUIBuilder;
using zuvo::P;
using zuvo::String;
using zuvo::gui::IWindow;

// The global application object's configuration with a product and an
// upgrade on offer, for the life of the fixture.
class CGlobalProduct {
public:
    CGlobalProduct() {
        izoztest::writeText(scratch.path("local.xml"), "<?xml version=\"1.0\"?>\n<value-store UpgradeType=\"1\"/>\n");
        izoztest::writeText(scratch.path("user.xml"), "<?xml version=\"1.0\"?>\n<value-store/>\n");
        config = CApp::getGlobalInstance()->getConfigManager();
        config->setValueStore(izoztest::openStore(scratch.path("local.xml")), izoztest::curi(scratch.path("local.xml")));
        config->setUserValueStore(izoztest::openStore(scratch.path("user.xml")), izoztest::curi(scratch.path("user.xml")));
        config->setProductName(str("Prod"));
        config->setBaseFolder(str("/base"));
    }
    ~CGlobalProduct() {
        config->setValueStore(nullptr, zuvo::CURI());
        config->setUserValueStore(nullptr, zuvo::CURI());
        config->setProductName(str(""));
        config->setBaseFolder(str(""));
    }

    izoztest::CScratch scratch;
    P<rar_izoz::CConfigManager> config;
};

std::string fill(char const* text) {
    return utf8(CMyGUIBuilder::replaceFields(zuvo::toStringObjectFromUTF8(text, -1)));
}

// A message list parsed as the channels parse theirs, and a news message whose
// layout is the list's "layout" element.
struct SReceived {
    explicit SReceived(std::string const& layout) : document(new TiXmlDocument()) {
        std::string const text = "<messages><message>" + layout + "</message></messages>";
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        message = CMessage::createNewInstance(CMessage::MessageTypeInfo, nullptr, nullptr);
        TiXmlElement* element = document->RootElement()->FirstChildElement("message");
        message->setLayoutElement(element ? element->FirstChildElement("layout") : nullptr);
    }
    TiXmlElement* firstLayoutChild() const { return message->getLayoutElement()->FirstChildElement(); }

    std::unique_ptr<TiXmlDocument> document;
    P<CMessage> message;
};

// A builder over a scratch layout folder that knows the named layout "named".
struct SBuilder {
    SBuilder() : builder(zuvo::newObj<CMyGUIBuilder>()) {
        ::mkdir(scratch.path("layout").c_str(), 0755);
        izoztest::writeText(scratch.path("x.xml"), "<gui><textarea id=\"outside\"/></gui>");
        builder->setBaseFolder(izoztest::fileURI(scratch.path("layout/")));
        builder->parseXMLString(str("<gui><textarea id=\"named\" text=\"fallback\"/></gui>"));
    }
    std::string textOf(zuvo::gui::IWindow* window) const { return window ? utf8(window->getText()) : "<none>"; }

    izoztest::CScratch scratch;
    P<CMyGUIBuilder> builder;
};

int childCount(IWindow* window) {
    int count = 0;
    P<zuvo::IEnum> children = window->getChildrenEnum();
    while (children && children->hasMore()) {
        children->next();
        ++count;
    }
    return count;
}

} // namespace

TEST(ServicesBuilder, TextWithoutPercentNeedsNoApplicationObject) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            bool const same = utf8(CMyGUIBuilder::replaceFields(str("no placeholder"))) == "no placeholder";
            std::_Exit(same && !CApp::globalInstanceReinitGuard() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            CMyGUIBuilder::replaceFields(str("50%"));
            std::_Exit(CApp::globalInstanceReinitGuard() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ServicesBuilder, Placeholders) {
    CGlobalProduct product;
    struct SCase {
        char const* text;
        char const* filled;
    };
    SCase const cases[] = {
        {"%APPNAME% and %APPNAME%", "Prod and Prod"},
        {"%appname%", "%appname%"},
        {"50% off", "50% off"},
        {"%OTHER% %APPNAME", "%OTHER% %APPNAME"},
        {"in %BASEDIR%/x", "in /base/x"},
        {"%UPGRADECOMMAND%", "Upgrade to the new version of Prod"},
        {"", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.filled, fill(c.text));
    }
    // A value is searched by the later steps, not by its own.
    product.config->setProductName(str("P %BASEDIR% %APPNAME%"));
    EXPECT_EQ("P /base %APPNAME%", fill("%APPNAME%"));
    // The upgrade offer keeps a "%SUCCESSOR%" of its own.
    product.config->storeUpgradeName(str("Next %SUCCESSOR%"));
    EXPECT_EQ("Next %SUCCESSOR%|Upgrade to Next %SUCCESSOR%", fill("%SUCCESSOR%|%UPGRADECOMMAND%"));
}

TEST(ServicesBuilder, TextsOfBuiltWindows) {
    CGlobalProduct product;
    SBuilder fixture;
    fixture.builder->parseXMLString(
        str("<gui><canvas id=\"root\" text=\"%APPNAME% root\"><textarea text=\"%APPNAME% <b>child</b>\"/>"
            "<canvas><textarea text=\"deep %APPNAME%\"/></canvas></canvas></gui>"));
    P<IWindow> root = fixture.builder->buildComponent(str("root"), nullptr);
    ASSERT_TRUE(root);
    EXPECT_EQ("%APPNAME% root", utf8(root->getText()));
    std::vector<std::string> texts;
    P<zuvo::IEnum> children = root->getChildrenEnum();
    while (children->hasMore()) {
        P<zuvo::IBase> item = children->next();
        P<IWindow> child = dynamic_cast<IWindow*>(item.get());
        ASSERT_TRUE(child);
        texts.push_back(utf8(child->getText()));
        P<zuvo::IEnum> inner = child->getChildrenEnum();
        while (inner && inner->hasMore()) {
            P<zuvo::IBase> innerItem = inner->next();
            texts.push_back(utf8(dynamic_cast<IWindow*>(innerItem.get())->getText()));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"Prod child", "<null>", "deep Prod"}), texts);
}

// A news message's layout whose text holds mark-up nested 100,000 deep: the
// window shows the text as it is. Mark-up within the bounds is read.
TEST(ServicesBuilder, DeeplyMarkedUpTextOfALayoutShowsAsItIs) {
    struct SCase {
        char const* name;
        int depth;
        bool read;
    };
    for (SCase const& c : {SCase{"one level", 1, true}, SCase{"100,000 levels", 100000, false}}) {
        SCOPED_TRACE(c.name);
        SBuilder fixture;
        std::string escaped;
        std::string marked;
        for (int i = 0; i < c.depth; ++i) {
            escaped += "&lt;b&gt;";
            marked += "<b>";
        }
        // Read as mark-up, one level is closed; the deep text is left open.
        std::string const closing = c.read ? "&lt;/b&gt;" : "";
        SReceived received("<layout><gui><canvas><textarea text=\"" + escaped + "x" + closing +
                           "\"/></canvas></gui></layout>");
        P<IWindow> window = fixture.builder->buildComponentForMessage(received.message, str("named"), nullptr);
        ASSERT_TRUE(window);
        P<zuvo::IEnum> children = window->getChildrenEnum();
        ASSERT_TRUE(children && children->hasMore());
        P<zuvo::IBase> item = children->next();
        P<IWindow> child = dynamic_cast<IWindow*>(item.get());
        ASSERT_TRUE(dynamic_cast<zuvo::gui::CTextArea*>(child.get()));
        EXPECT_EQ(c.read ? std::string("x") : marked + "x", utf8(child->getText()));
    }
}

TEST(ServicesBuilder, LayoutsOfMessages) {
    SBuilder fixture;
    SReceived received("<layout><gui><textarea text=\"from message\"/><button text=\"dropped\"/></gui></layout>");
    P<IWindow> first = fixture.builder->buildComponentForMessage(received.message, str("named"), nullptr);
    ASSERT_TRUE(first);
    EXPECT_TRUE(dynamic_cast<zuvo::gui::CTextArea*>(first.get()));
    EXPECT_EQ("from message", utf8(first->getText()));
    EXPECT_EQ(0, childCount(first));
    EXPECT_STREQ("autolayout#1", received.firstLayoutChild()->FirstChildElement()->Attribute("id"));
    P<IWindow> second = fixture.builder->buildComponentForMessage(received.message, str("named"), nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ("from message", utf8(second->getText()));
    EXPECT_STREQ("autolayout#2", received.firstLayoutChild()->FirstChildElement()->Attribute("id"));
    EXPECT_EQ(2, fixture.builder->getAutoLayoutCount());

    // "GUI" in capitals is unwrapped too; a layout without "gui" is used as it is.
    SReceived capital("<layout><GUI><textarea text=\"capital\"/></GUI></layout>");
    EXPECT_EQ("capital", fixture.textOf(fixture.builder->buildComponentForMessage(capital.message, str("named"), nullptr)));
    SReceived bare("<layout><textarea text=\"bare\"/></layout>");
    EXPECT_EQ("bare", fixture.textOf(fixture.builder->buildComponentForMessage(bare.message, str("named"), nullptr)));
    EXPECT_EQ(4, fixture.builder->getAutoLayoutCount());
}

TEST(ServicesBuilder, MessageLayoutsFallBackToTheNamedLayout) {
    struct SCase {
        char const* layout;  // null: no message
        int counted;         // numbers used
    };
    SCase const cases[] = {
        {nullptr, 0},
        {"", 0},
        {"<layout/>", 0},
        {"<layout><gui/></layout>", 0},
        {"<layout encoding='x\" ?&gt;&lt;broken'><gui><textarea text=\"x\"/></gui></layout>", 1},
        {"<layout><gui><canvas><include uri=\"../x.xml\"/></canvas></gui></layout>", 1},
        {"<layout><gui><canvas><include uri=\"/etc/passwd\"/></canvas></gui></layout>", 1},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.layout ? c.layout : "no message");
        SBuilder fixture;
        P<IWindow> window;
        if (c.layout) {
            SReceived received(c.layout);
            window = fixture.builder->buildComponentForMessage(received.message, str("named"), nullptr);
        } else {
            window = fixture.builder->buildComponentForMessage(nullptr, str("named"), nullptr);
        }
        EXPECT_EQ("fallback", fixture.textOf(window));
        EXPECT_EQ(c.counted, fixture.builder->getAutoLayoutCount());
    }
    // Other build errors reach the caller.
    SBuilder fixture;
    SReceived unknown("<layout><gui><nosuchthing/></gui></layout>");
    EXPECT_THROW(fixture.builder->buildComponentForMessage(unknown.message, str("named"), nullptr), zuvo::CException);
    EXPECT_THROW(fixture.builder->buildComponent(str("nosuchid"), nullptr), zuvo::CException);
}

TEST(ServicesBuilder, EncodingOfMessageLayouts) {
    struct SCase {
        char const* encoding;  // null: no attribute
        char const* text;
    };
    SCase const cases[] = {
        {"UTF-8", "\xC3\xA9"},
        {"utf8", "\xC3\xA9"},
        {"Utf-8", "\xC3\xA9"},
        {nullptr, "\xC3\x83\xC2\xA9"},
        {"ISO-8859-1", "\xC3\x83\xC2\xA9"},
        {"", "\xC3\x83\xC2\xA9"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.encoding ? c.encoding : "none");
        SBuilder fixture;
        std::string const attribute = c.encoding ? std::string(" encoding=\"") + c.encoding + "\"" : "";
        SReceived received("<layout" + attribute + "><gui><textarea text=\"\xC3\xA9\"/></gui></layout>");
        P<IWindow> window = fixture.builder->buildComponentForMessage(received.message, str("named"), nullptr);
        ASSERT_TRUE(window);
        EXPECT_EQ(c.text, utf8(window->getText()));
    }
}

namespace {

std::string targetOf(IWindow* window) {
    return window ? utf8(window->getProperties()->getStringValue(str("target"), str("<none>"))) : "<no window>";
}

// A layout's "target" attribute becomes the window's property "target",
// whether the layout is a file, a text or a message's own; "_target" wins.
TEST(ServicesBuilder, TargetAttributesBecomeWindowProperties) {
    SBuilder fixture;
    izoztest::writeText(fixture.scratch.path("layout/targets.xml"),
                        "<gui><button id=\"fromFile\" text=\"f\" Target=\"newsletter\"/></gui>");
    fixture.builder->parseXMLFile(*izoztest::fileURI(fixture.scratch.path("layout/targets.xml")));
    fixture.builder->parseXMLString(str("<gui><modalframe id=\"fromText\"><button id=\"inner\" target=\"shop\"/>"
                                        "<button id=\"both\" target=\"plain\" _target=\"underscore\"/>"
                                        "<button id=\"none\"/></modalframe></gui>"));
    EXPECT_EQ("newsletter", targetOf(fixture.builder->buildComponent(str("fromFile"), nullptr)));
    P<IWindow> frame = fixture.builder->buildComponent(str("fromText"), nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ("shop", targetOf(frame->findChildWithID(str("inner"), true)));
    EXPECT_EQ("underscore", targetOf(frame->findChildWithID(str("both"), true)));
    EXPECT_EQ("<none>", targetOf(frame->findChildWithID(str("none"), true)));
    SReceived received("<layout><gui><button text=\"m\" target=\"privacypolicy\"/></gui></layout>");
    EXPECT_EQ("privacypolicy", targetOf(fixture.builder->buildComponentForMessage(received.message, str("named"),
                                                                                nullptr)));
    // A text that is no XML is still reported by the builder.
    EXPECT_THROW(fixture.builder->parseXMLString(str("<gui><button")), zuvo::CException);
}

} // namespace
