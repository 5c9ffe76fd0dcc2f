// The flow control's windows over fake cores: layout passes, desired sizes,
// painting, the hit test and the mouse.
#include <algorithm>

#include <gtest/gtest.h>

#include "minihtml/flow.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/containers/ScrollPanel.h"

namespace {

using namespace flowtest;
using gui_test::layoutText;

TEST(FlowWindow, BuildsAScrollPanelWithTheContentWindowInside) {
    SFlow flow(2);
    EXPECT_EQ(3, flow.control->getHorzMargin());
    EXPECT_EQ(3, flow.control->getVertMargin());
    SFlow plain(0);
    EXPECT_EQ(0, plain.control->getHorzMargin());
    EXPECT_EQ(0, plain.control->getVertMargin());
    P<gui::IScrollPanel> panel = cast<gui::IScrollPanel>(flow.control->getWindow().get());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getWheelAutoScrollEnabled());
    P<gui::IWindow> content = flow.control->getContentWindow();
    EXPECT_EQ(static_cast<gui::IWindow*>(panel->getContentPanel().get()), content->getParentWindow().get());
    // The painter and the mouse listeners are registered without a hold.
    P<gui::ICanvasWindow> canvas = cast<gui::ICanvasWindow>(content.get());
    EXPECT_FALSE(canvas->getPainter().isStrong());
    EXPECT_EQ(static_cast<gui::ICanvasWindowPainter*>(flow.control.get()), canvas->getPainter().get());
    EXPECT_TRUE(canvas->getDoubleBufferingEnabled());
    // Rectangle and visibility go to the scroll panel.
    flow.control->setRect(CRect(5, 6, 70, 80));
    EXPECT_EQ(CRect(5, 6, 70, 80), panel->getRect());
    EXPECT_EQ(CRect(5, 6, 70, 80), flow.control->getRect());
    flow.control->setVisible(false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(flow.control->getVisible());
}

TEST(FlowWindow, FirstPassLaysOutAlsoAtSizeZero) {
    P<CCountingFlow> control = newObj<CCountingFlow>(nullptr, 1);
    control->doLayout();
    ASSERT_FALSE(control->sizes.empty());
    EXPECT_EQ("0x0", control->sizes.front());
    size_t const first = control->sizes.size();
    control->doLayout();
    EXPECT_EQ(first, control->sizes.size());
    EXPECT_EQ(6, control->getContentHeight());
}

TEST(FlowWindow, LayoutPassesLayOutWhenTheSizeChangedOrDirty) {
    SFlow flow(1);
    // The first pass lays out.
    flow.control->doLayout();
    ASSERT_FALSE(flow.control->sizes.empty());
    size_t const first = flow.control->sizes.size();
    // The same size, not dirty: nothing.
    flow.control->doLayout();
    EXPECT_EQ(first, flow.control->sizes.size());
    // Marked dirty with relayout: within the call.
    flow.control->setDirty(true);
    EXPECT_EQ(first + 1, flow.control->sizes.size());
    // Marked dirty alone: at the next pass.
    flow.control->setDirty(false);
    EXPECT_EQ(first + 1, flow.control->sizes.size());
    flow.control->doLayout();
    EXPECT_EQ(first + 2, flow.control->sizes.size());
    // A new list at the same size is laid out, never shown with the old lines.
    P<CBox> a = box("a", 20, 10);
    flow.control->setElementList(a.get());
    EXPECT_EQ(first + 3, flow.control->sizes.size());
    EXPECT_EQ("a@3+10", lines(flow.control.get()));
    // A new size lays out again.
    gui_test::CFakeCoreScrollPanel* core = gui_test::fakeCoreOf<gui_test::CFakeCoreScrollPanel>(flow.control->getWindow().get());
    ASSERT_TRUE(core);
    core->viewPort = CSize(350, 240);
    flow.control->setRect(CRect(0, 0, 350, 240));
    flow.control->doLayout();
    EXPECT_EQ(first + 4, flow.control->sizes.size());
    EXPECT_EQ(std::to_string(flow.control->getContentWindow()->getSize().width) + "x" +
                  std::to_string(flow.control->getContentWindow()->getSize().height),
              flow.control->sizes.back());
}

TEST(FlowWindow, DesiredSizeIsTheWidthAndTheContentHeight) {
    SFlow flow(1);
    flow.control->setRect(CRect(0, 0, 120, 90));
    P<CBox> a = box("a", 20, 10), b = box("b", 100, 30);
    a->lineBreak = true;
    flow.control->setElementList(chain({a, b}).get());
    P<gui::IWindow> content = flow.control->getContentWindow();
    int const width = content->getCurrentLayoutSize().width;
    gui::CLayoutSize const preferred = content->layoutGetDesiredSize(1);
    EXPECT_EQ(width, preferred.width);
    EXPECT_EQ(flow.control->getContentHeight(), preferred.height);
    EXPECT_EQ(3 + 10 + 30 + 3, preferred.height);
    gui::CLayoutSize const current = content->getCurrentLayoutSize();
    EXPECT_EQ(current.widthFinal, preferred.widthFinal);
    EXPECT_EQ(current.heightFinal, preferred.heightFinal);
    EXPECT_EQ(layoutText(preferred), layoutText(content->layoutGetDesiredSize(0)));
    EXPECT_EQ(layoutText(preferred), layoutText(content->layoutGetDesiredSize(2)));
}

TEST(FlowWindow, ReleasedControlLeavesAWindowThatDoesNothing) {
    gui_test::SContainerFrame frame;
    P<CCountingFlow> control = newObj<CCountingFlow>(frame.frame.get(), 1);
    P<gui::IWindow> content = control->getContentWindow();
    P<gui::ICanvasWindow> canvas = cast<gui::ICanvasWindow>(content.get());
    P<CBox> a = box("a", 20, 10);
    control->setElementList(a.get());
    EXPECT_GT(a->getRefCount(), 1);
    // The last outside reference frees the control (no cycle with its window).
    control = nullptr;
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_TRUE(canvas->getPainter().isNull());
    EXPECT_FALSE(content->getFrailMouseMoveListenerEnum()->hasMore());
    EXPECT_FALSE(content->getFrailMouseButtonListenerEnum()->hasMore());
    // The window still lays out and paints in its tree, without a control.
    content->setRect(CRect(0, 0, 40, 40));
    content->doLayout();
    EXPECT_EQ(1, a->getRefCount());
}

// How often the content window was given the focus.
int focusCount(gui_test::SContainerFrame& frame) {
    int count = 0;
    for (std::string const& line : frame.lines()) {
        if (line.size() >= 11 && line.compare(line.size() - 11, 11, ":fetchFocus") == 0) ++count;
    }
    return count;
}

std::vector<std::string> paintLog(CFlowControl* control, gui::ICanvasWindowPainterEx::PaintState state,
                                  CRect const& clip = CRect(1, 2, 30, 40)) {
    std::vector<std::string> log;
    P<gui_test::CRecordingDraw> draw = newObj<gui_test::CRecordingDraw>(&log, clip);
    control->paintCanvasWindow(nullptr, *draw);
    control->paintCanvasWindowEx(nullptr, *draw, state);
    return log;
}

TEST(FlowWindow, PaintsBackgroundStyleAndElements) {
    SFlow flow(1);
    P<CBox> a = box("a", 20, 10), skipped = box("s", 5, 5), b = box("b", 30, 10);
    skipped->skip = true;
    b->lineBreak = true;
    // s is skipped where it opens the second line.
    flow.control->setElementList(chain({a, b, skipped}).get());
    flow.control->doContentLayout(200, 0);
    ASSERT_TRUE(skipped->getSkipped());
    std::string const red = "draw:setColor(" + std::to_string(gui::CColor(255, 0, 0).getValue()) + ")";
    // The elements' pass reads the clip once, then paints those it meets.
    std::vector<std::string> const elements = {"draw:getClipRect", red, "draw:fillRect(3,3,20,10)", red,
                                               "draw:fillRect(23,3,30,10)"};
    // Before a back colour is set nothing is filled.
    EXPECT_EQ(elements, paintLog(flow.control.get(), gui::ICanvasWindowPainterEx::PaintWithoutChildren));
    // With white the clip is filled first, then the style paints its picture.
    flow.control->setBackColor(gui::CColor(255, 255, 255));
    P<CStyle> style = newObj<CStyle>();
    style->setBackgroundImage(htmltest::makeImage(100, 100));
    style->setBackgroundRepeat(CStyle::NoRepeat);
    flow.control->setStyle(style);
    std::vector<std::string> log = paintLog(flow.control.get(), gui::ICanvasWindowPainterEx::PaintWithoutChildren);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ("draw:setColor(" + std::to_string(gui::CColor(255, 255, 255).getValue()) + ")", log[0]);
    EXPECT_EQ("draw:fillRect(1,2,30,40)", log[2]);
    size_t image = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].find("draw:drawImage") == 0) image = i;
    }
    EXPECT_GT(image, 2u);
    EXPECT_EQ(elements, std::vector<std::string>(log.end() - static_cast<long>(elements.size()), log.end()));
    // Beneath window-less children nothing; above them the elements only.
    EXPECT_TRUE(paintLog(flow.control.get(), gui::ICanvasWindowPainterEx::PaintBeneathChildren).empty());
    EXPECT_EQ(elements, paintLog(flow.control.get(), gui::ICanvasWindowPainterEx::PaintAboveChildren));
    flow.control->setStyle(nullptr);
}

TEST(FlowWindow, PaintsOnlyTheRowsTheClipMeets) {
    SFlow flow(1);
    // Rows of 10 at y 3, 13 and 23.
    P<CBox> a = box("a", 20, 10), b = box("b", 20, 10), c = box("c", 20, 10);
    a->lineBreak = true;
    b->lineBreak = true;
    flow.control->setElementList(chain({a, b, c}).get());
    flow.control->doContentLayout(200, 0);
    struct {
        CRect clip;
        std::string painted;
    } const cases[] = {
        {CRect(0, 14, 50, 5), "b"},      // inside the middle row
        {CRect(0, 0, 50, 2), ""},        // above every row
        {CRect(0, 20, 50, 100), "bc"},   // the middle row's end and the last
        {CRect(10, 13, 1, 1), "ab"},     // a row's edge counts
        {CRect(0, 0, 0, 0), "abc"},      // an empty clip culls nothing
    };
    for (auto const& c : cases) {
        std::string painted;
        for (std::string const& line : paintLog(flow.control.get(), gui::ICanvasWindowPainterEx::PaintAboveChildren, c.clip)) {
            if (line == "draw:fillRect(3,3,20,10)") painted += "a";
            if (line == "draw:fillRect(3,13,20,10)") painted += "b";
            if (line == "draw:fillRect(3,23,20,10)") painted += "c";
        }
        EXPECT_EQ(c.painted, painted) << c.clip.x << "," << c.clip.y << " " << c.clip.width << "x" << c.clip.height;
    }
}

struct SHitCase {
    int x, y;
    char const* found;
};

std::string hit(CFlowControl* control, int x, int y) {
    P<CFlowElement> element = control->findElementAt(x, y);
    return element ? static_cast<CBox*>(element.get())->name : "-";
}

TEST(FlowWindow, HitTest) {
    SFlow flow(0);
    // Line 1 (0..40): anchored L 20 x 100, right-anchored R 20 x 10, then T
    // (ascent 10, baseline text) and M (middle, 40 high): T stands at 15..25.
    P<CBox> left = box("L", 20, 100), right = box("R", 20, 10), text = box("T", 30, 10), mid = box("M", 10, 40);
    left->anchor = 1;
    right->anchor = 2;
    mid->vertAlign = 1;
    // Line 2 (40..50): U 10 x 10.
    P<CBox> under = box("U", 10, 10);
    under->lineBreak = false;
    text->horzAlign = 0;
    P<CBox> brk = box("BR", 0, 0);
    brk->lineBreak = true;
    flow.control->setElementList(chain({left, right, text, mid, brk, under}).get());
    flow.control->doContentLayout(100, 0);
    ASSERT_EQ("L-BR@0+40 U@40+10", lines(flow.control.get()));
    ASSERT_EQ("20,15", at(text.get()));
    ASSERT_EQ("50,0", at(mid.get()));
    ASSERT_EQ("80,0", at(right.get()));
    ASSERT_EQ("20,40", at(under.get()));
    SHitCase const cases[] = {
        {5, 5, "L"},    {85, 5, "R"},  {25, 20, "T"},  {55, 2, "M"},  {55, 39, "M"},
        {25, 5, "-"},   // above the shorter T in the taller line
        {70, 5, "-"},   // a gap between M and R
        {85, 15, "-"},  // below R within its line
        {5, 45, "-"},   // beside U, over L, but L's line is above
        {25, 45, "U"},  {25, 50, "-"}, // the bottom edge of the last line
        {5, 80, "-"},   // below the last line, beside the taller anchor
        {-1, 5, "-"},   {100, 5, "-"},
    };
    for (SHitCase const& c : cases) {
        EXPECT_EQ(c.found, hit(flow.control.get(), c.x, c.y)) << c.x << "," << c.y;
    }
    SFlow empty(0);
    empty.control->doLayout();
    EXPECT_EQ("-", hit(empty.control.get(), 0, 0));
}

TEST(FlowWindow, MouseMovesSetTheCursor) {
    SFlow flow(0);
    P<CBox> link = box("link", 20, 10), plain = box("plain", 20, 10);
    link->linked = true;
    flow.control->setElementList(chain({link, plain}).get());
    flow.control->doContentLayout(100, 0);
    P<gui::IWindow> content = flow.control->getContentWindow();
    struct SMove {
        int x, y, cursor;
    };
    SMove const moves[] = {{5, 5, 11}, {25, 5, 0}, {15, 5, 11}, {60, 5, 0}, {5, 50, 0}};
    for (SMove const& m : moves) {
        content->setMouseCursor(nullptr);
        flow.control->onMouseMoveEvent(gui::CMouseMoveEvent(content.get(), CPoint(m.x, m.y)));
        EXPECT_EQ(m.cursor, htmltest::cursorNumber(content.get())) << m.x << "," << m.y;
    }
}

TEST(FlowWindow, OnlyAReleaseClicksAndEveryEventFocuses) {
    SFlow flow(0);
    P<CBox> target = box("t", 20, 10);
    flow.control->setElementList(target.get());
    flow.control->doContentLayout(100, 0);
    P<gui::IWindow> content = flow.control->getContentWindow();
    for (int type = 0; type < 4; ++type) {
        for (int button = 0; button < 3; ++button) {
            flow.frame.lines().clear();
            flow.control->onMouseButtonEvent(gui::CMouseButtonEvent(content.get(), type, button, CPoint(4, 6)));
            EXPECT_EQ(1, focusCount(flow.frame))
                << type << "/" << button;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"t:click0@4,6", "t:click1@4,6", "t:click2@4,6"}), target->clicks);
    // A release over nothing clicks nothing and still focuses.
    flow.frame.lines().clear();
    flow.control->onMouseButtonEvent(gui::CMouseButtonEvent(content.get(), 1, 0, CPoint(50, 50)));
    EXPECT_EQ(3u, target->clicks.size());
    EXPECT_EQ(1, focusCount(flow.frame));
}

TEST(FlowWindow, RepaintContentAsksTheContentWindow) {
    SFlow flow(0);
    gui_test::CFakeCoreWindow* core =
        gui_test::fakeCoreOf<gui_test::CFakeCoreWindow>(flow.control->getContentWindow().get());
    ASSERT_TRUE(core);
    core->paintRequests.clear();
    CRect const part(1, 2, 3, 4);
    flow.control->repaintContent(&part);
    flow.control->repaintContent(nullptr);
    ASSERT_EQ(2u, core->paintRequests.size());
    EXPECT_NE(std::string::npos, core->paintRequests[0].find("1,2,3,4"));
    EXPECT_EQ(std::string::npos, core->paintRequests[1].find("1,2,3,4"));
}

} // namespace

namespace {

using namespace flowtest;

TEST(FlowWindowFailure, FailedConstructionLeavesNothingInTheParent) {
    gui_test::SContainerFrame frame;
    gui::IWindowSystem* system = frame.ui.gui.system;
    system->removeSubSystem(gui::ICoreCanvasWindowFactory::SysType,
                            static_cast<gui::ICoreCanvasWindowFactory*>(frame.ui.controls.get()));
    size_t const before = gui_test::childrenOf(frame.frame.get()).size();
    EXPECT_ANY_THROW(newObj<CFlowControl>(frame.frame.get(), nullptr, 1));
    EXPECT_EQ(before, gui_test::childrenOf(frame.frame.get()).size());
}

} // namespace
