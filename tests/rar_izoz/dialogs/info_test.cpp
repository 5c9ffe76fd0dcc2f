// The news dialog: its more-information button and where it may send the
// user, its view, its settings button, a message's own layout and the
// processor's factory that makes it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs_support.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/gui/HtmlMessageDialogFactory.h"
#include "rar_izoz/gui/InfoDialog.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/layout/GrowLayout.h"

namespace {

using dialogtest::TOpen;
using dialogtest::TReceived;
using rar_izoz::CInfoMessage;
using wintest::str;
using zuvo::P;
using namespace zuvo::gui;

typedef TOpen<rar_izoz::CInfoDialog> CNewsDialog;
typedef TReceived<CInfoMessage> SNews;

char const* const NewsHtml = "<html><body><p>Version 2 is out. <a href=\"click://moreInfoButton\">Read</a></p></body></html>";

struct NewsDialog : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    }
};

TEST_F(NewsDialog, MoreInformationIsOfferedExactlyWhenTheMessageHasAnAddress) {
    struct SCase {
        bool message;
        char const* url;
        bool enabled;
    } const cases[] = {
        {true, "https://127.0.0.1/news", true},
        {true, "", false},
        {true, "javascript:alert(1)", true}, // offered, but never opened
        {false, "", true},                   // left as the layout made it
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.url);
        SNews news(NewsHtml);
        news.message->setURL(str(c.url));
        P<CNewsDialog> dialog =
            zuvo::newObj<CNewsDialog>(c.message ? news.message.get() : nullptr, nullptr, nullptr, nullptr, zuvo::nil);
        P<IWindow> button = dialog->control("moreInfoButton");
        ASSERT_TRUE(button);
        EXPECT_EQ(c.enabled, button->isEnabled());
        EXPECT_EQ(c.message, dialog->getMessage().get() != nullptr);
        EXPECT_EQ(c.message, dialog->getShowSettingsButton());
        // The message's HTML is loaded into the view; without one it stays empty.
        EXPECT_EQ(c.message, dialog->view()->getFirstElement() != nullptr);
    }
}

TEST_F(NewsDialog, AClickOpensTheWebPageAndTheDialogStays) {
    dialogtest::CRecordingOpener opener;
    std::string const url = "https://127.0.0.1:8765/news?a=$(id)&b=2";
    SNews news(NewsHtml);
    news.message->setURL(str(url));
    P<CNewsDialog> dialog = zuvo::newObj<CNewsDialog>(news.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
    bool stillShown = false;
    int const result = dialogtest::runShown(*dialog, "News click", [&] {
        EXPECT_TRUE(dialogtest::click(dialog->control("moreInfoButton").get()));
        opener.waitFor(1);
        // What the click queued has run.
        EXPECT_TRUE(wxtest::waitUntil([] { return !wxTheApp->HasPendingEvents(); }, 30000));
        stillShown = dialog->window()->isVisible();
        EXPECT_TRUE(dialogtest::click(dialog->control("closeButton").get()));
    });
    EXPECT_EQ(0, result);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ((std::vector<std::string>{"1\t" + url}), opener.calls());
}

TEST_F(NewsDialog, AClickLinkRunsMoreInformationEvenWhileTheButtonIsDisabled) {
    dialogtest::CRecordingOpener opener;
    SNews news(NewsHtml);
    news.message->setURL(str("http://127.0.0.1/more"));
    P<CNewsDialog> dialog = zuvo::newObj<CNewsDialog>(news.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
    dialog->control("moreInfoButton")->setEnabled(false);
    EXPECT_EQ(42, dialogtest::runShown(*dialog, "News link", [&] {
        dialog->view()->onLinkClicked(str("click://moreInfoButton"), str(""));
    }));
    EXPECT_EQ((std::vector<std::string>{"1\thttp://127.0.0.1/more"}), opener.waitFor(1));
}

TEST_F(NewsDialog, AddressesThatAreNoWebPagesAndNoMessageOpenNothing) {
    dialogtest::CRecordingOpener opener;
    izoztest::CTraceCapture trace;
    for (char const* url : {"javascript:alert(1)", "file:///etc/passwd", "-rf", "mailto:a@b.c"}) {
        SCOPED_TRACE(url);
        SNews news(NewsHtml);
        news.message->setURL(str(url));
        P<CNewsDialog> dialog = zuvo::newObj<CNewsDialog>(news.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
        EXPECT_EQ(42, dialogtest::runShown(*dialog, "News refused", [&] {
            EXPECT_TRUE(dialogtest::click(dialog->control("moreInfoButton").get()));
        }));
    }
    P<CNewsDialog> empty = zuvo::newObj<CNewsDialog>(nullptr, nullptr, nullptr, nullptr, zuvo::nil);
    EXPECT_EQ(42, dialogtest::runShown(*empty, "News without message", [&] {
        EXPECT_TRUE(dialogtest::click(empty->control("moreInfoButton").get()));
        empty->view()->onLinkClicked(str("click://moreInfoButton"), str(""));
    }));
    EXPECT_TRUE(opener.waitFor(0).empty());
    int refused = 0;
    for (std::string const& line : trace.sink->texts()) {
        if (line.find("javascript:alert(1)") != std::string::npos || line.find("file:///etc/passwd") != std::string::npos) {
            ++refused;
        }
    }
    EXPECT_EQ(2, refused) << "refused addresses are traced";
}

TEST_F(NewsDialog, TheViewHasMarginsOfThreeAndDoesNotGrow) {
    SNews news(NewsHtml);
    for (CInfoMessage* message : {news.message.get(), static_cast<CInfoMessage*>(nullptr)}) {
        P<CNewsDialog> dialog = zuvo::newObj<CNewsDialog>(message, nullptr, nullptr, nullptr, zuvo::nil);
        rar_izoz::CHTMLView* view = dialog->view();
        EXPECT_EQ(3, view->getHorzMargin());
        EXPECT_EQ(3, view->getVertMargin());
        P<IWindow> outer = view->getWindow();
        P<ILayoutParams> params = outer->getLayoutParams();
        IGrowLayoutParams* grow = zuvo::tryCast<IGrowLayoutParams>(params.get());
        ASSERT_TRUE(grow);
        EXPECT_EQ(0.0, grow->getHorzGrow());
        EXPECT_EQ(0.0, grow->getVertGrow());
        EXPECT_TRUE(view->getVisible());
        // The view sits in the layout's group "htmlView".
        EXPECT_EQ(dialog->window()->findLayoutItemWithID(str("htmlView"), true).get(),
                  static_cast<ILayoutItem*>(outer->getParentLayoutGroup().get()));
        // The dialog is the view's link handler only while it is shown.
        EXPECT_FALSE(view->getLinkHandler());
        bool handled = false;
        EXPECT_EQ(42, dialogtest::runShown(*dialog, "News view", [&] { handled = view->getLinkHandler() != nullptr; }));
        EXPECT_TRUE(handled);
        EXPECT_FALSE(view->getLinkHandler());
    }
}

TEST_F(NewsDialog, TheSettingsButtonStaysForAMessageUnderExclusion) {
    struct SCase {
        char const* name;
        bool message;
        int flags;
        char const* allowed; // "channel-settings" of the user store
        bool shown;
    } const cases[] = {
        {"message, excluded", true, 0x08, "1", true},
        {"no message, excluded", false, 0x08, "1", false},
        {"message, not allowed", true, 0, "0", false},
        {"no message, plain", false, 0, "1", true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        channeltest::CStores stores(channeltest::storeXml("").c_str(),
                                    channeltest::storeXml(std::string("channel-settings=\"") + c.allowed + "\"").c_str());
        stores.config->setFlags(c.flags);
        SNews news(NewsHtml);
        P<CNewsDialog> dialog = zuvo::newObj<CNewsDialog>(c.message ? news.message.get() : nullptr,
                                                          stores.config.get(), nullptr, nullptr, zuvo::nil);
        P<IWindow> settings = dialog->control("settingsButton");
        ASSERT_TRUE(settings);
        bool visible = !c.shown;
        bool inLayout = !c.shown;
        EXPECT_EQ(42, dialogtest::runShown(*dialog, "News settings", [&] {
            visible = settings->isVisible();
            inLayout = settings->getParentLayoutGroup() != nullptr;
        }));
        EXPECT_EQ(c.shown, visible);
        EXPECT_EQ(c.shown, inLayout);
    }
}

TEST_F(NewsDialog, AMessageWithItsOwnLayoutIsShownInIt) {
    SNews news(NewsHtml, R"(<modalframe text="Own" layout="growVert">
        <textarea id="ownText" text="own layout"/>
        <layoutgroup id="htmlView" layout="growVert" horzGrow="1" vertGrow="1"/>
        <button id="moreInfoButton" text="Read more"/>
        <button id="closeButton" text="Shut"/>
      </modalframe>)");
    news.message->setURL(str(""));
    P<CNewsDialog> dialog = zuvo::newObj<CNewsDialog>(news.message.get(), nullptr, nullptr, nullptr, zuvo::nil);
    EXPECT_TRUE(dialog->control("ownText"));
    EXPECT_FALSE(dialog->control("settingsButton")) << "not the layout \"info\"";
    EXPECT_FALSE(dialog->control("moreInfoButton")->isEnabled());
    EXPECT_EQ(0, dialogtest::runShown(*dialog, "News own layout", [&] {
        EXPECT_TRUE(dialogtest::click(dialog->control("closeButton").get()));
    }));
    // An "htmlView" that is no layout group ends the construction.
    SNews broken(NewsHtml, R"(<modalframe layout="growVert"><space id="htmlView" width="5"/></modalframe>)");
    EXPECT_THROW(zuvo::newObj<CNewsDialog>(broken.message.get(), nullptr, nullptr, nullptr, zuvo::nil),
                 zuvo::CCastError);
}

// The services' start-up registered the factory: a processor shows the news
// dialog over its parent and stores the number it showed.
TEST_F(NewsDialog, TheProcessorShowsItThroughTheRegisteredFactory) {
    channeltest::CStores stores("<value-store/>", "<value-store/>");
    P<rar_izoz::CMessageProcessor> processor =
        zuvo::newObj<rar_izoz::CMessageProcessor>(stores.config.get(), nullptr, nullptr);
    P<rar_izoz::IMessageDialogFactory> factory = processor->getDialogFactory();
    ASSERT_TRUE(zuvo::tryCast<rar_izoz::CHtmlMessageDialogFactory>(factory.get()));
    SNews news(NewsHtml);
    bool seen = false;
    wxTimer closer;
    wxLongLong const start = wxGetLocalTimeMillis();
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* top = dynamic_cast<wxTopLevelWindow*>(window);
            // Clicked once the window manager shows it: before that it takes no click.
            if (top && top->GetTitle() == "News" && wxtest::isOnScreen(top)) {
                seen = true;
                if (wxWindow* close = wxWindow::FindWindowByLabel("Close", top)) dialogtest::clickNative(close);
                closer.Stop();
                return;
            }
        }
        if (wxGetLocalTimeMillis() - start > 30000) closer.Stop();
    });
    closer.Start(40);
    EXPECT_EQ(0, processor->showInfoDialog(news.message.get(), nullptr));
    closer.Stop();
    EXPECT_TRUE(seen);
}

} // namespace
