// The HTML message dialog: its settings button, the least size of its view,
// the links it routes (to a recording system opener), the buttons it binds,
// replaceVars, and that dialogs and views end with their owner's release.
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../channels/fixtures.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/gui/HtmlDialog.h"
#include "rar_izoz/gui/HTMLView.h"
#include "rar_izoz/support.h"
#include "windows_support.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/core/URI.h"

// After the services' headers: it defines the macro "_".
#include <wx/dialog.h>

namespace {

using channeltest::CStores;
using channeltest::storeXml;
using rar_izoz::CHtmlDialog;
using wintest::str;
using zuvo::P;
using zuvo::String;
using namespace zuvo::gui;

std::atomic<int> liveDialogs{0};
std::atomic<int> liveViews{0};

class CCountedView : public rar_izoz::CHTMLView {
public:
    CCountedView(IWindow* parent, ILayoutGroup* group) : CHTMLView(parent, group, 0) { ++liveViews; }
    ~CCountedView() override { --liveViews; }
};

// The layouts of the tests: a dialog with every standard button and a few
// controls of its own, and one without any standard button.
void parseTestLayouts() {
    static bool parsed = false;
    if (parsed) return;
    parsed = true;
    rar_izoz::CApp::_getGUIBuilder()->parseXMLString(str(R"(<gui>
  <modalframe id="testMessage" text="" layout="growVert">
    <layoutgroup id="htmlArea" layout="growVert" horzGrow="1" vertGrow="1"/>
    <layoutgroup id="buttonRow" layout="growHorz" horzGrow="1">
      <button id="settingsButton" text="Settings"/>
      <button id="privacyPolicyButton" text="Privacy"/>
      <button id="targetButton7" text="Newsletter" target="newsletter"/>
      <button id="targetButton2" text="Nowhere"/>
      <button id="orderButton" text="Order"/>
      <textarea id="notAButton" text="text"/>
      <button id="abortButton" text="Abort"/>
      <button id="closeButton" text="Close"/>
    </layoutgroup>
  </modalframe>
  <modalframe id="testBareMessage" text="" layout="growVert">
    <layoutgroup id="htmlArea" layout="growVert" horzGrow="1" vertGrow="1"/>
    <button id="ownButton" text="Own"/>
  </modalframe>
</gui>)"));
}

// A derived dialog as the news and offer dialogs are: it makes the view in its
// layout and fills it; "orderButton" ends with 0 (bound first) and 3.
class CTestDialog : public CHtmlDialog {
public:
    CTestDialog(rar_izoz::CMessage* message, rar_izoz::CConfigManager* config, rar_izoz::CChannelManager* channels,
                char const* layout = "testMessage", bool failAfterView = false)
        : CHtmlDialog(message, config, channels, nullptr, str(layout), zuvo::nil) {
        ++liveDialogs;
        struct SCount {
            bool armed = true;
            ~SCount() {
                if (armed) --liveDialogs;
            }
        } count;
        P<ILayoutItem> area = frame->findLayoutItemWithID(str("htmlArea"), true);
        htmlView = zuvo::newObj<CCountedView>(frame.get(), zuvo::cast<ILayoutGroup>(area.get()));
        initHtmlView();
        htmlView->initFromString("<html><body><p>Hello <a href=\"linktarget://homepage\">home</a></p></body></html>");
        if (failAfterView) throw std::runtime_error("derived constructor failed");
        setButtonClickedHandler(frame.get(), str("orderButton"), this, &CTestDialog::endWithZero, false);
        setButtonClickedHandler(frame.get(), str("orderButton"), this, &CTestDialog::endWithThree, false);
        count.armed = false;
    }
    ~CTestDialog() override { --liveDialogs; }

    void endWithZero(IButton*) { frame->endModal(0); }
    void endWithThree(IButton*) { frame->endModal(3); }
    void onLinkClicked(minihtml::CHTMLControl* control, String const& url, String const& target) override {
        ++linksSeen;
        CHtmlDialog::onLinkClicked(control, url, target);
    }

    void setTitle(std::string const& title) { frame->setText(str(title)); }
    P<IWindow> control(char const* id) { return frame->findChildWithID(str(id), true); }
    rar_izoz::CHTMLView* view() { return htmlView.get(); }
    IModalFrameWindow* window() { return frame.get(); }

    int linksSeen = 0;
};

std::string withoutClock(std::string const& address);

// The system opener replaced by a script that records its arguments.
class CRecordingOpener {
public:
    CRecordingOpener() {
        std::string const bin = scratch.path("bin");
        ::mkdir(bin.c_str(), 0700);
        log = scratch.path("calls.log");
        std::string const script = bin + "/xdg-open";
        // Openers run side by side: each call is one append.
        izoztest::writeText(script, "#!/bin/sh\nrecord=CALL\nfor a in \"$@\"; do record=\"$record\n"
                                    "ARG $a\"; done\nprintf '%s\\n' \"$record\" >> '" +
                                        log + "'\n");
        ::chmod(script.c_str(), 0700);
        char const* path = ::getenv("PATH");
        previousPath = path ? path : "";
        ::setenv("PATH", (bin + ":" + previousPath).c_str(), 1);
    }
    ~CRecordingOpener() { ::setenv("PATH", previousPath.c_str(), 1); }

    // Each call as its arguments.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> result;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            if (line == "CALL") {
                result.emplace_back();
            } else if (line.rfind("ARG ", 0) == 0 && !result.empty()) {
                result.back().push_back(withoutClock(line.substr(4)));
            }
        }
        return result;
    }
    // Waits, bounded, for the count of calls, then a little more for any extra.
    std::vector<std::vector<std::string>> waitFor(size_t count) const {
        wxtest::waitUntil([&] { return calls().size() >= count; });
        wxMilliSleep(150);
        return calls();
    }

    izoztest::CScratch scratch;
    std::string log;
    std::string previousPath;
};

// A link-target address without its clock fields, which may tick between two calls.
std::string withoutClock(std::string const& address) {
    return address.substr(0, address.find("&current-date="));
}

std::string targetAddress(char const* target) {
    return withoutClock(wxtest::text(rar_izoz::CApp::getGlobalInstance()->makeInternetURI(str(target))->toString()));
}

// Runs the dialog modally under the title (made unique): once it is shown,
// runs the action (which may end the run itself); ends it with 42 when still
// open. Returns the result.
int runShown(CTestDialog& dialog, std::string const& name, std::function<void()> const& action) {
    static int runs = 0;
    std::string const title = name + " #" + std::to_string(++runs);
    dialog.setTitle(title);
    bool acted = false;
    wintest::CScript script(title);
    script.add("the dialog on the screen", [&] {
        wxTopLevelWindow* top = wintest::topLevel(title);
        return top && top->IsShown();
    });
    script.add("act", [&] {
        acted = true;
        action();
        return true;
    });
    script.add("end if still open", [&] {
        wxTopLevelWindow* top = wintest::topLevel(title);
        if (top && top->IsShown()) dialog.window()->endModal(42);
        return true;
    });
    script.start();
    int const result = dialog.doModal();
    EXPECT_TRUE(acted);
    return result;
}

struct HtmlDialog : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        parseTestLayouts();
        if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    }
};

TEST_F(HtmlDialog, TheViewGetsTheMessagesSizeAsItsLeastSize) {
    struct SCase {
        bool message;
        int width;
        int height;
        int wantWidth;
        int wantHeight;
    } const cases[] = {
        {false, 0, 0, 540, 280}, {true, 0, 0, 540, 280},     {true, -5, -1, 540, 280},
        {true, 300, 0, 300, 280}, {true, 610, 333, 610, 333},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        P<rar_izoz::CInfoMessage> message;
        if (c.message) {
            message = zuvo::newObj<rar_izoz::CInfoMessage>(nullptr, nullptr);
            message->setWindowWidth(c.width);
            message->setWindowHeight(c.height);
        }
        P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(message.get(), nullptr, nullptr);
        zuvo::CSize least;
        zuvo::CSize shown;
        EXPECT_EQ(42, runShown(*dialog, "Size test", [&] {
            P<IWindow> viewWindow = dialog->view()->getWindow();
            P<IGUISizeLimits> limits = viewWindow->getSizeLimits(0);
            if (limits && limits->getWindowLowerLimit()) {
                least = limits->getWindowLowerLimit()->getSizeForWindow(viewWindow.get());
            }
            shown = viewWindow->getSize();
        }));
        EXPECT_EQ(c.wantWidth, least.width);
        EXPECT_EQ(c.wantHeight, least.height);
        EXPECT_GE(shown.width, c.wantWidth);
        EXPECT_GE(shown.height, c.wantHeight);
    }
}

TEST_F(HtmlDialog, TheSettingsButtonIsOfferedAsTheConfigurationSays) {
    struct SCase {
        char const* name;
        bool config;
        int flags;
        char const* user;  // "channel-settings" of the user store, null: absent
        char const* local; // of the local store
        bool showFlag;
        bool shown;
    } const cases[] = {
        {"no configuration", false, 0, nullptr, nullptr, false, true},
        {"plain", true, 0, nullptr, nullptr, false, true},
        {"excluded", true, 0x08, nullptr, nullptr, false, false},
        {"excluded, flag true", true, 0x08, nullptr, nullptr, true, true},
        {"not allowed by user", true, 0, "0", "1", true, false},
        {"allowed by user over local", true, 0, "1", "0", false, true},
        {"not allowed by local", true, 0, nullptr, "0", true, false},
        {"other flags", true, 0xF7, nullptr, nullptr, false, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const user = c.user ? std::string("channel-settings=\"") + c.user + "\"" : "";
        std::string const local = c.local ? std::string("channel-settings=\"") + c.local + "\"" : "";
        CStores stores(storeXml(local).c_str(), storeXml(user).c_str());
        stores.config->setFlags(c.flags);
        P<CTestDialog> dialog =
            zuvo::newObj<CTestDialog>(nullptr, c.config ? stores.config.get() : nullptr, nullptr);
        dialog->setShowSettingsButton(c.showFlag);
        EXPECT_EQ(c.showFlag, dialog->getShowSettingsButton());
        P<IWindow> settings = dialog->control("settingsButton");
        P<IWindow> privacy = dialog->control("privacyPolicyButton");
        bool visible = false;
        bool inLayout = false;
        int privacyX = -1;
        int settingsX = -1;
        int linksBefore = 0;
        EXPECT_EQ(42, runShown(*dialog, "Settings button", [&] {
            visible = settings->isVisible();
            inLayout = settings->getParentLayoutGroup() != nullptr;
            privacyX = privacy->getPosition().x;
            settingsX = settings->getPosition().x;
            // A click link to a hidden settings button does nothing.
            linksBefore = dialog->linksSeen;
            if (!c.shown) dialog->view()->onLinkClicked(str("click://settingsButton"), str(""));
        }));
        EXPECT_EQ(c.shown, visible);
        EXPECT_EQ(c.shown, inLayout);
        if (c.shown) {
            EXPECT_LT(settingsX, privacyX);
        } else {
            EXPECT_EQ(0, privacyX) << "the next control takes the hidden button's place";
            EXPECT_EQ(linksBefore + 1, dialog->linksSeen);
        }
    }
}

// The settings button (pressed here by its click link) opens the channel
// settings over the dialog; closing them returns to the dialog.
TEST_F(HtmlDialog, TheSettingsButtonOpensTheChannelSettingsOwnedByTheDialog) {
    P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
    wxWindow* nestedParent = nullptr;
    bool nestedSeen = false;
    wxTimer watcher;
    wxLongLong const start = wxGetLocalTimeMillis();
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* top = dynamic_cast<wxDialog*>(window);
            if (!top || !top->IsShown() || !top->IsModal() || top->GetTitle().StartsWith("Settings owner")) continue;
            nestedSeen = true;
            nestedParent = top->GetParent();
            top->Close();
            watcher.Stop();
            return;
        }
        if (wxGetLocalTimeMillis() - start > 8000) watcher.Stop();
    });
    wxWindow* ownTop = nullptr;
    EXPECT_EQ(42, runShown(*dialog, "Settings owner", [&] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* top = dynamic_cast<wxTopLevelWindow*>(window);
            if (top && top->IsShown() && top->GetTitle().StartsWith("Settings owner")) ownTop = top;
        }
        watcher.Start(40);
        dialog->view()->onLinkClicked(str("click://settingsButton"), str(""));
    }));
    EXPECT_TRUE(nestedSeen);
    EXPECT_EQ(ownTop, nestedParent);
}

TEST_F(HtmlDialog, LinksOpenWebTargetsAndSafeAddressesOnly) {
    CRecordingOpener opener;
    izoztest::CTraceCapture trace;
    P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
    std::string const http = "http://127.0.0.1:8765/x?a=$(id)";
    EXPECT_EQ(42, runShown(*dialog, "Links", [&] {
        rar_izoz::CHTMLView* view = dialog->view();
        view->onLinkClicked(str("file:///etc/passwd"), str(""));
        view->onLinkClicked(str("foo:bar"), str(""));
        view->onLinkClicked(str("LinkTarget://homepage"), str("_blank"));
        view->onLinkClicked(str("linktarget://"), str(""));
        view->onLinkClicked(str(http), str(""));
        view->onLinkClicked(str("mailto:someone@example.com"), str(""));
        // Followed inside the view: never reaches the dialog.
        view->onLinkClicked(str("http://127.0.0.1:1/page.html"), str("_self"));
    }));
    EXPECT_EQ(6, dialog->linksSeen);
    std::vector<std::vector<std::string>> const calls = opener.waitFor(4);
    std::vector<std::vector<std::string>> const want = {
        {targetAddress("homepage")}, {targetAddress("")}, {http}, {"mailto:someone@example.com"}};
    // The opener runs as separate processes: compare as sets.
    EXPECT_EQ(want.size(), calls.size());
    for (auto const& call : want) {
        EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), call)) << call[0];
    }
    int ignored = 0;
    for (std::string const& line : trace.sink->texts()) {
        if (line.find("file:///etc/passwd") != std::string::npos || line.find("foo:bar") != std::string::npos) {
            ++ignored;
        }
    }
    EXPECT_EQ(2, ignored);
}

TEST_F(HtmlDialog, ClickLinksPressTheDialogsVisibleButtons) {
    CRecordingOpener opener;
    struct SCase {
        char const* link;
        int result;
    } const cases[] = {
        {"click://abortButton", 1}, {"click://closeButton", 0}, {"click://orderButton", 0},
        {"click://notAButton", 42}, {"click://noSuchControl", 42}, {"click://", 42},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.link);
        P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
        EXPECT_EQ(c.result, runShown(*dialog, "Click links", [&] {
            dialog->view()->onLinkClicked(str(c.link), str(""));
        }));
    }
    // A button made invisible by the derived dialog is not pressed either.
    P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
    dialog->control("abortButton")->setVisible(false);
    EXPECT_EQ(42, runShown(*dialog, "Click links", [&] {
        dialog->view()->onLinkClicked(str("click://abortButton"), str(""));
    }));
    // Click links to the link-target buttons open their targets.
    P<CTestDialog> targets = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
    EXPECT_EQ(42, runShown(*targets, "Click links", [&] {
        targets->view()->onLinkClicked(str("click://targetButton7"), str(""));
    }));
    std::vector<std::vector<std::string>> const calls = opener.waitFor(1);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{targetAddress("newsletter")}}), calls);
    EXPECT_EQ(0u, opener.calls().size() - calls.size());
}

TEST_F(HtmlDialog, AUsersClickAndAClickLinkEndWithTheSameResult) {
    int results[2] = {-1, -1};
    for (int viaLink = 0; viaLink < 2; ++viaLink) {
        P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
        results[viaLink] = runShown(*dialog, viaLink ? "Order by link" : "Order by click", [&] {
            if (viaLink) {
                dialog->view()->onLinkClicked(str("click://orderButton"), str(""));
            } else {
                wxTopLevelWindow* top = nullptr;
                for (wxWindow* window : wxTopLevelWindows) {
                    auto* candidate = dynamic_cast<wxTopLevelWindow*>(window);
                    if (candidate && candidate->IsShown() &&
                        candidate->GetTitle().StartsWith("Order by click")) {
                        top = candidate;
                    }
                }
                // A click misses until the window manager has framed the window.
                EXPECT_TRUE(wxtest::waitUntil([&] { return wxtest::isOnScreen(top); }));
                EXPECT_TRUE(wintest::clickOn(wxWindow::FindWindowByLabel("Order", top)));
                wxtest::waitUntil([&] { return !top->IsShown(); });
            }
        });
    }
    EXPECT_EQ(0, results[0]) << "the handler bound first ends last";
    EXPECT_EQ(0, results[1]);
}

TEST_F(HtmlDialog, ButtonsOpenTheirWebTargets) {
    CRecordingOpener opener;
    P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
    EXPECT_EQ(42, runShown(*dialog, "Target buttons", [&] {
        for (char const* id : {"targetButton7", "targetButton2", "privacyPolicyButton"}) {
            IButton* button = zuvo::cast<IButton>(dialog->control(id).get());
            button->handlersClicked().call(button);
        }
    }));
    std::vector<std::vector<std::string>> const calls = opener.waitFor(3);
    ASSERT_EQ(3u, calls.size());
    for (char const* target : {"newsletter", "", "privacypolicy"}) {
        std::vector<std::string> const call = {targetAddress(target)};
        std::string seen;
        for (std::vector<std::string> const& c : calls) seen += "\n  " + (c.empty() ? std::string() : c[0]);
        EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), call)) << target << ": " << call[0] << seen;
    }
}

TEST_F(HtmlDialog, ALayoutWithoutStandardButtonsBuildsAndRuns) {
    P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr, "testBareMessage");
    EXPECT_EQ(42, runShown(*dialog, "Bare", [&] {
        dialog->view()->onLinkClicked(str("click://closeButton"), str(""));
    }));
}

TEST_F(HtmlDialog, ALayoutThatIsMissingOrNoModalFrameFailsTheConstruction) {
    EXPECT_THROW(zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr, "noSuchLayout"), zuvo::CException);
    // The host frame of the tests is a frame, not a modal one.
    wintest::makeHost(zuvo::CRect(0, 0, 100, 100));
    EXPECT_THROW(zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr, "testHost"), zuvo::CCastError);
}

TEST_F(HtmlDialog, ReplaceVarsFillsTheChannelsNameCaseSensitively) {
    P<rar_izoz::CInfoChannel> channel = zuvo::newObj<rar_izoz::CInfoChannel>(nullptr, nullptr);
    channel->setName(str("Daily"));
    P<rar_izoz::CInfoMessage> message = zuvo::newObj<rar_izoz::CInfoMessage>(nullptr, channel.get());
    P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(message.get(), nullptr, nullptr);
    EXPECT_EQ("Daily and Daily, %channelname%",
              wxtest::text(dialog->replaceVars(str("%CHANNELNAME% and %CHANNELNAME%, %channelname%"))));
    EXPECT_EQ("nothing to do", wxtest::text(dialog->replaceVars(str("nothing to do"))));
}

TEST_F(HtmlDialog, DialogsAndViewsEndWithTheirOwnersRelease) {
    int const dialogsBefore = liveDialogs;
    int const viewsBefore = liveViews;
    for (int i = 0; i < 50; ++i) {
        P<CTestDialog> dialog = zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr);
        dialog->setTitle("Lifetime");
        wintest::CScript script("Lifetime");
        script.add("close", [&] {
            wxTopLevelWindow* top = wintest::topLevel("Lifetime");
            if (!top || !top->IsShown()) return false;
            dialog->view()->onLinkClicked(str("click://closeButton"), str(""));
            return true;
        });
        script.start();
        EXPECT_EQ(0, dialog->doModal());
        EXPECT_FALSE(dialog->view()->getLinkHandler()) << "the link handler is set only during the run";
    }
    wxtest::waitUntil([&] { return liveViews == viewsBefore; });
    EXPECT_EQ(dialogsBefore, liveDialogs);
    EXPECT_EQ(viewsBefore, liveViews);
    // A derived constructor that fails after making its view leaves nothing.
    EXPECT_THROW(zuvo::newObj<CTestDialog>(nullptr, nullptr, nullptr, "testMessage", true), std::runtime_error);
    wxtest::waitUntil([&] { return liveViews == viewsBefore; });
    EXPECT_EQ(dialogsBefore, liveDialogs);
    EXPECT_EQ(viewsBefore, liveViews);
}

} // namespace
