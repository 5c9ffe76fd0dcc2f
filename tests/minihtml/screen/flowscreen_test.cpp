// The flow engine on real windows of the process-wide window system: what the
// screen shows, real clicks, pointer moves and the wheel through xdotool.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

#include "minihtml/HTMLControl.h"
#include "minihtml/HTMLElement.h"
#include "support/display_lock.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/window/WindowSystem.h"
#include "zuvo/gui/wx/CoreWindow.h"

#include "wx_support.h"
#include "screen.h"

namespace {

using namespace wxtest;
using namespace minihtml;
using namespace screentest;

// The lock the tests that move the shared pointer take.
class CPointerLock : public testsupport::CDisplayLock {
public:
    CPointerLock() : CDisplayLock("pointer") {}
};

// A red box of the given size; with a link it follows it. Logs the buttons
// of the clicks that reach it.
class CRedBox : public CHTMLElement {
public:
    CRedBox(CHTMLControl* control, int w, int h, char const* url) : CHTMLElement(control) {
        width = w;
        height = h;
        baseLineAscent = h;
        setLinkURL(String(url), String("_blank"));
    }
    int getType() const override { return 0; }
    void handleMouseClick(int button, int x, int y) override {
        buttons.push_back(button);
        CHTMLElement::handleMouseClick(button, x, y);
    }
    void paint(IDraw& draw) override {
        draw.setColor(CColor(255, 0, 0));
        draw.fillRect(CRect(getX(), getY(), width, height));
    }
    std::vector<int> buttons;
};

TEST(FlowScreen, ShowsTheBackgroundAndTheElementWhereItWasLaidOut) {
    SScreen screen;
    P<CRedBox> box = newObj<CRedBox>(screen.control.get(), 20, 10, "");
    ASSERT_TRUE(screen.show({box}));
    EXPECT_EQ(3, box->getX());
    EXPECT_EQ(3, box->getY());
    screen.control->repaintContent(nullptr);
    EXPECT_TRUE(waitUntil([&] { return screen.pixel(5, 5) == wxColour(255, 0, 0); }));
    EXPECT_EQ(wxColour(255, 0, 0), screen.pixel(3, 3));
    EXPECT_EQ(wxColour(255, 0, 0), screen.pixel(22, 12));
    EXPECT_EQ(wxColour(255, 255, 255), screen.pixel(2, 2));
    EXPECT_EQ(wxColour(255, 255, 255), screen.pixel(23, 5));
    EXPECT_EQ(wxColour(255, 255, 255), screen.pixel(60, 60));
}

TEST(FlowScreen, RealClicksFollowTheLinkOncePerClick) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    SScreen screen;
    P<CRedBox> link = newObj<CRedBox>(screen.control.get(), 40, 20, "http://link/");
    ASSERT_TRUE(screen.show({link}));
    moveMouseTo(screen.native(), wxPoint(13, 13));
    // X buttons 1, 2 and 3 are the left, middle and right button.
    for (char const* button : {"1", "2", "3"}) {
        size_t const before = link->buttons.size();
        ASSERT_EQ(0, xdotool({"click", button}));
        EXPECT_TRUE(waitUntil([&] { return link->buttons.size() > before; })) << button;
        pump(50);
    }
    EXPECT_EQ((std::vector<int>{0, 2, 1}), link->buttons);
    EXPECT_EQ((std::vector<std::string>{"http://link/", "http://link/", "http://link/"}), screen.links->urls);
    EXPECT_TRUE(waitUntil([&] { return screen.content()->hasFocus(); }));
    // A double click is two presses and two releases: two clicks reach it.
    ASSERT_EQ(0, xdotool({"click", "--repeat", "2", "--delay", "50", "1"}));
    EXPECT_TRUE(waitUntil([&] { return link->buttons.size() >= 5; }));
    pump(100);
    EXPECT_EQ(5u, link->buttons.size());
}

TEST(FlowScreen, PointerMovesSetTheCursor) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    SScreen screen;
    P<CRedBox> link = newObj<CRedBox>(screen.control.get(), 40, 20, "http://link/");
    P<CRedBox> plain = newObj<CRedBox>(screen.control.get(), 40, 20, "");
    ASSERT_TRUE(screen.show({link, plain}));
    struct SMove {
        int x, y, cursor;
    };
    // Over the link, over the plain box, beside both, over the link again.
    SMove const moves[] = {{10, 10, 11}, {60, 10, 0}, {150, 10, 0}, {20, 15, 11}, {20, 100, 0}};
    // A pointer coming in from outside is reported as entering, not moving.
    moveMouseTo(screen.native(), wxPoint(150, 150));
    for (SMove const& m : moves) {
        moveMouseTo(screen.native(), wxPoint(m.x + 1, m.y + 1));
        moveMouseTo(screen.native(), wxPoint(m.x, m.y));
        EXPECT_TRUE(waitUntil([&] { return screen.cursorNumber() == m.cursor; }, 20000)) << m.x << "," << m.y;
    }
}

TEST(FlowScreen, OneWheelStepScrollsATallPageDown) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    SScreen screen;
    std::vector<P<CHTMLElement> > boxes;
    for (int i = 0; i < 60; ++i) boxes.push_back(newObj<CRedBox>(screen.control.get(), 250, 20, ""));
    ASSERT_TRUE(screen.show(boxes));
    ASSERT_GT(screen.control->getContentHeight(), 1000);
    P<IScrollPanel> panel = cast<IScrollPanel>(screen.control->getWindow().get());
    ASSERT_EQ(0, panel->getScrollPosition().y);
    moveMouseTo(screen.native(), wxPoint(50, 50));
    ASSERT_EQ(0, xdotool({"click", "5"}));
    EXPECT_TRUE(waitUntil([&] { return panel->getScrollPosition().y > 0; }));
}

} // namespace
