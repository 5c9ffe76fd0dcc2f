// The split panel: its two panels and the bar laid out along the split axis
// from the splitter position and the panels' minimum sizes, its desired size,
// the drags of the bar, and how the bar paints itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "zuvo/gui/imaging/ImagePainter.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/imaging/PixelFormat.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/containers/SplitPanel.h"

#include "ContainerTests.h"

using namespace gui_test;

namespace {

// A layout that answers set desired sizes and counts the questions per size
// type; it asks for `steps` further layout steps in each pass.
class CCountingLayout : public CObject, public virtual ILayout {
public:
    // The client is kept as a raw pointer without a reference.
    void setClient(ILayoutClient* value) override { client = value; }
    PCT<ILayoutClient> getClient() const override { return PCT<ILayoutClient>(client); }
    PT<ILayoutClient> getClient() override { return PT<ILayoutClient>(client); }
    void layoutBegin() override { remaining = steps; }
    // With steps = 2 the answers within a pass are true, true, false. Further calls count below
    // zero and stay false until the next layoutBegin reloads the counter.
    bool layoutContinue(bool) override { return remaining-- > 0; }
    void layoutAbort() override {}
    void layoutFinish(CPoint const&) override {}
    void setCurrentLayoutSize(CLayoutSize const& size) override { current = size; }
    CLayoutSize getCurrentLayoutSize() const override { return current; }
    // The count goes up before the lookup, so questions without a set answer are counted too;
    // those get a default CLayoutSize. The map is mutable because the question is const.
    CLayoutSize layoutGetDesiredSize(int sizeType) const override {
        ++asked[sizeType];
        auto found = desired.find(sizeType);
        return found == desired.end() ? CLayoutSize() : found->second;
    }
    bool needsValidateSize() const override { return false; }
    void validateSize(CSize&) const override {}
    void doLayout(CRect const&) override {}

    ILayoutClient* client = nullptr;
    std::map<int, CLayoutSize> desired;
    mutable std::map<int, int> asked;
    CLayoutSize current;
    int steps = 0;
    int remaining = 0;
};

// Delegates that write "<delegate>@<ID>=<position>".
class CSplitHandlers : public CObject {
public:
    // The log is not owned and must outlive the handlers.
    explicit CSplitHandlers(Log* log) : m_log(log) {}

    void d1(ISplitPanel* panel) { heard("D1", panel); }
    void d2(ISplitPanel* panel) { heard("D2", panel); }

private:
    void heard(char const* delegate, ISplitPanel* panel) {
        m_log->push_back(std::string(delegate) + "@" + str(panel->getID()) + "=" +
                         numberText(panel->getSplitterPosition()));
    }

    Log* m_log;
};

// A split panel whose two panels answer their desired sizes through counting
// layouts.
struct SSplit {
    // The layouts stay reachable through first and second, so a test can change the answers and
    // read the counts after the panels have taken them.
    explicit SSplit(int orientation = 0) : panel(newObj<CSplitPanel>(orientation, nil)) {
        first = newObj<CCountingLayout>();
        second = newObj<CCountingLayout>();
        panel->getFirstPanel()->setLayout(first);
        panel->getSecondPanel()->setLayout(second);
    }
    // The minimum sizes of the panels, final both ways.
    void minimums(CLayoutSize const& a, CLayoutSize const& b) {
        // Size type 0 is the minimum size. Other size types keep the default answer unless a test
        // sets them itself.
        first->desired[0] = a;
        second->desired[0] = b;
    }
    // One pass at the given size: width for orientation 0, height for 1;
    // the breadth is 50.
    void layout(int length) {
        // The rectangle has to be set first, as doLayout works at the panel's present size.
        panel->setRect(panel->getOrientation() == 1 ? CRect(0, 0, 50, length) : CRect(0, 0, length, 50));
        panel->doLayout();
    }
    // The bar is the third child, after the two panels. The cast gives null if another kind of
    // window stands there.
    CSplitPanel::CSplitBar* bar() { return dynamic_cast<CSplitPanel::CSplitBar*>(childrenOf(panel).at(2)); }
    // "<first rect> | <bar rect> | <second rect>".
    std::string rects() {
        return rectText(panel->getFirstPanel()->getRect()) + " | " + rectText(bar()->getRect()) + " | " +
               rectText(panel->getSecondPanel()->getRect());
    }

    P<CSplitPanel> panel;
    P<CCountingLayout> first;
    P<CCountingLayout> second;
};

// The pixels are not filled in; the tests here use only the image's size, identity and reference
// count.
P<CRGBAImage> image(int width, int height) {
    return newObj<CRGBAImage>(CSize(width, height), CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
}

std::string colorCall(CColor const& color) {
    return "draw:setColor(" + std::to_string(color.getValue()) + ")";
}

std::string lineCall(int x1, int y1, int x2, int y2) {
    return "draw:drawLine(" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
           std::to_string(y2) + ")";
}

// What the bar paints through its painter on a recording surface.
Log paintBar(CSplitPanel::CSplitBar* bar) {
    // The painter is fetched from the bar rather than assumed to be the bar, so this also covers
    // the way a canvas window finds its painter. The recording surface is larger than the bars
    // painted on it.
    Log log;
    CRecordingDraw draw(&log, CRect(0, 0, 1000, 1000));
    PFrail<ICanvasWindowPainter> painter = bar->getPainter();
    painter->paintCanvasWindow(bar, draw);
    return log;
}

// Both points are in the source's own coordinates: where the button was pressed and where the
// pointer is now.
P<CMouseDragEvent> drag(IBase* source, CPoint const& begin, CPoint const& now) {
    return newObj<CMouseDragEvent>(source, begin, now, 0);
}

} // namespace

// ---------------------------------------------------------------- construction

TEST(SplitPanel, BothConstructorsMakeTwoPanelsAndABar) {
    // One panel is made without arguments and stays unlinked; the other is made with orientation 1
    // inside the frame. All defaults except the orientation must agree.
    SContainerFrame f;
    P<CSplitPanel> built = newObj<CSplitPanel>();
    P<CSplitPanel> placed = newObj<CSplitPanel>(1, f.frame.get());
    for (CSplitPanel* panel : {built.get(), placed.get()}) {
        EXPECT_EQ(0, panel->getSplitType());
        EXPECT_EQ(0.5, panel->getSplitterPosition());
        EXPECT_EQ(10, panel->getSplitBarSize());
        EXPECT_TRUE(panel->getBackImage().isNull());
        EXPECT_TRUE(panel->getCenterImage().isNull());
        EXPECT_EQ(CMargins(0, 0, 0, 0), panel->getBackImageScaleMargins());
        EXPECT_TRUE(panel->handlersSplitterPositionChangedByUser().isEmpty());
        // The split panel paints nothing itself.
        EXPECT_TRUE(panel->getPainter().isNull());
        std::vector<IWindow*> children = childrenOf(panel);
        ASSERT_EQ(3u, children.size());
        EXPECT_EQ(panel->getFirstPanel().get(), children[0]);
        EXPECT_EQ(panel->getSecondPanel().get(), children[1]);
        CSplitPanel::CSplitBar* bar = dynamic_cast<CSplitPanel::CSplitBar*>(children[2]);
        ASSERT_NE(nullptr, bar);
        EXPECT_NE(children[0], children[1]);
        EXPECT_EQ(3, panel->getLayoutItemCount());
        // The sub-panels are plain canvas windows without painter.
        ICanvasWindow* first = dynamic_cast<ICanvasWindow*>(children[0]);
        ASSERT_NE(nullptr, first);
        EXPECT_TRUE(first->getPainter().isNull());
        // The bar paints itself, double-buffered, and hears its own drags; it holds itself weakly.
        EXPECT_TRUE(bar->getDoubleBufferingEnabled());
        EXPECT_EQ(static_cast<ICanvasWindowPainter*>(bar), bar->getPainter().get());
        // The bar is its own painter and its own drag listener. A counted reference to itself
        // would form a cycle and the bar would never be released, so both must be weak.
        EXPECT_FALSE(bar->getPainter().isStrong());
        P<IFrailEnum> listeners = bar->getFrailMouseDragListenerEnum();
        ASSERT_TRUE(listeners->hasMore());
        PFrail<IBase> listener = listeners->nextFrail();
        EXPECT_EQ(static_cast<IBase*>(static_cast<IMouseDragListener*>(bar)), listener.get());
        EXPECT_FALSE(listener.isStrong());
        CSplitPanel const& constant = *panel;
        EXPECT_EQ(children[0], constant.getFirstPanel().get());
        EXPECT_EQ(children[1], constant.getSecondPanel().get());
    }
    EXPECT_EQ(0, built->getOrientation());
    EXPECT_EQ(1, placed->getOrientation());
    EXPECT_EQ(static_cast<IWindow*>(f.frame.get()), placed->getParentWindow().get());
    // Cursor kind 4 belongs to orientation 0 and kind 5 to orientation 1.
    EXPECT_EQ(4, cursorKind(dynamic_cast<CSplitPanel::CSplitBar*>(childrenOf(built).at(2))->getMouseCursor()));
    EXPECT_EQ(5, cursorKind(dynamic_cast<CSplitPanel::CSplitBar*>(childrenOf(placed).at(2))->getMouseCursor()));
    // Linked: the split panel, both panels and the bar are canvas windows.
    EXPECT_EQ(4u, f.ui.controls->creations.size());
    // The core is made after the bar has chosen its settings, so it must start out with double
    // buffering and the right cursor.
    CFakeCoreCanvasWindow* barCore = fakeCoreOf<CFakeCoreCanvasWindow>(childrenOf(placed).at(2));
    ASSERT_NE(nullptr, barCore);
    EXPECT_TRUE(barCore->doubleBuffering);
    EXPECT_EQ(5, cursorKind(barCore->cursor));
}

// Values are taken unchecked, even a position of -3.5 and a bar size of 0. A caller who wants to
// see the change has to start the layout or the repaint itself.
TEST(SplitPanel, SettersStoreWithoutLayoutOrRepaint) {
    SContainerFrame f;
    P<CSplitPanel> panel = newObj<CSplitPanel>(0, f.frame.get());
    P<CRGBAImage> back = image(8, 8);
    P<CRGBAImage> centre = image(4, 4);
    f.lines().clear();
    panel->setSplitType(2);
    panel->setSplitterPosition(-3.5);
    panel->setSplitBarSize(0);
    panel->setBackImage(back);
    panel->setBackImageScaleMargins(CMargins(4, 0, 4, 0));
    panel->setCenterImage(centre);
    panel->setOrientation(1);
    // Only the bar's new cursor reaches a core.
    EXPECT_EQ((Log{":setMouseCursor"}), f.lines());
    EXPECT_EQ(2, panel->getSplitType());
    EXPECT_EQ(-3.5, panel->getSplitterPosition());
    EXPECT_EQ(0, panel->getSplitBarSize());
    EXPECT_EQ(static_cast<IImage*>(back.get()), panel->getBackImage().get());
    EXPECT_EQ(CMargins(4, 0, 4, 0), panel->getBackImageScaleMargins());
    EXPECT_EQ(static_cast<IImage*>(centre.get()), panel->getCenterImage().get());
    // Images are held; setting the same image again keeps it.
    EXPECT_EQ(2, back->getRefCount());
    panel->setBackImage(back);
    EXPECT_EQ(2, back->getRefCount());
    // Null gives the image up, which leaves only the test's reference.
    panel->setCenterImage(nullptr);
    EXPECT_EQ(1, centre->getRefCount());
    EXPECT_TRUE(panel->getCenterImage().isNull());
}

// ---------------------------------------------------------------- layout

TEST(SplitPanel, LayoutAlongTheSplitAxis) {
    // The last three fields are results: the lengths of both panels along the axis and the
    // position stored after the pass. The layout writes the position back, so a clamped value
    // replaces the one that was set.
    struct SCase {
        char const* name;
        int type;
        double position;
        int firstMinimum;
        int secondMinimum;
        int length;
        int first;
        int second;
        double stored;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The bar takes 10, and the rest is the room that is shared out. At 211 the room is 201, half
    // of it is 100.5, the first panel gets 101 and 101/201 is stored. For type 2 the position is
    // the second length: with a room of 190 and a position of 50 the first panel gets 140. The
    // second minimum is applied last: 120 and 150 in a room of 200 give 50 and 150. With a room of
    // only 100 the second panel still gets its 150 and reaches past the panel's end.
    SCase const cases[] = {
        {"half of 210", 0, 0.5, 0, 0, 210, 100, 100, 0.5},
        {"half of 211 rounds up", 0, 0.5, 0, 0, 211, 101, 100, 101.0 / 201.0},
        {"first length beyond the room", 1, 300, 0, 0, 200, 190, 0, 190},
        {"second length", 2, 50, 0, 0, 200, 140, 50, 50},
        {"second length beyond the room", 2, 400, 0, 0, 200, 0, 190, 190},
        {"first minimum", 0, 0.5, 120, 0, 210, 120, 80, 0.6},
        {"second minimum", 0, 0.5, 0, 150, 210, 50, 150, 0.25},
        {"second minimum wins", 0, 0.5, 120, 150, 210, 50, 150, 0.25},
        {"second minimum larger than the room", 0, 0.5, 0, 150, 110, 0, 150, 0.0},
        {"a relative position past the end", 0, 1.5, 0, 0, 210, 200, 0, 1.0},
        {"a negative relative position", 0, -1.0, 0, 0, 210, 0, 200, 0.0},
        {"not a number", 0, nan, 0, 0, 210, 0, 200, 0.0},
        {"other split types are relative", 5, 0.25, 0, 0, 210, 50, 150, 0.25},
    };
    // Both orientations must give the same lengths, with x and y exchanged.
    for (int orientation : {0, 1}) {
        for (SCase const& c : cases) {
            SSplit s(orientation);
            s.panel->setSplitType(c.type);
            s.panel->setSplitterPosition(c.position);
            int const m1 = c.firstMinimum;
            int const m2 = c.secondMinimum;
            // The minimum is set along the split axis only; the one across it is 0.
            s.minimums(orientation == 1 ? CLayoutSize(0, m1, true, true) : CLayoutSize(m1, 0, true, true),
                       orientation == 1 ? CLayoutSize(0, m2, true, true) : CLayoutSize(m2, 0, true, true));
            s.layout(c.length);
            std::string const label = std::string(c.name) + ", orientation " + std::to_string(orientation);
            int const barStart = c.first;
            int const secondStart = c.first + 10;
            std::string const expected =
                orientation == 1
                    ? "0,0,50," + std::to_string(c.first) + " | 0," + std::to_string(barStart) + ",50,10 | 0," +
                          std::to_string(secondStart) + ",50," + std::to_string(c.second)
                    : "0,0," + std::to_string(c.first) + ",50 | " + std::to_string(barStart) + ",0,10,50 | " +
                          std::to_string(secondStart) + ",0," + std::to_string(c.second) + ",50";
            EXPECT_EQ(expected, s.rects()) << label;
            // Compared as doubles with tolerance, since a quotient such as 101/201 has no exact
            // value.
            EXPECT_DOUBLE_EQ(c.stored, s.panel->getSplitterPosition()) << label;
        }
    }
}

// With a length of 10 or less no room is left beside the bar. Both panels get 0 in spite of their
// minimums, and the bar is cut to the panel's length, so at 5 it is 5 long. The position is not
// written back, because a ratio of no room has no meaning and the user's split would be lost once
// the panel grows again.
TEST(SplitPanel, APanelNoLongerThanItsBarKeepsThePosition) {
    for (int type : {0, 1, 2}) {
        for (int length : {10, 5, 0}) {
            SSplit s;
            s.panel->setSplitType(type);
            s.panel->setSplitterPosition(type == 0 ? 0.3 : 40);
            s.minimums(CLayoutSize(20, 0, true, true), CLayoutSize(30, 0, true, true));
            s.layout(length);
            std::string const label = "type " + std::to_string(type) + ", length " + std::to_string(length);
            EXPECT_EQ("0,0,0,50 | 0,0," + std::to_string(length) + ",50 | " + std::to_string(length) + ",0,0,50",
                      s.rects())
                << label;
            EXPECT_EQ(type == 0 ? 0.3 : 40.0, s.panel->getSplitterPosition()) << label;
        }
    }
}

// The same panel is laid out twice, so the second pass starts from the position the first one
// stored. From 300 to 200 the room goes from 290 to 190: type 0 keeps the ratio (145, then 95),
// type 1 keeps the first length of 120, and type 2 keeps the second length of 120 while the first
// falls from 170 to 70.
TEST(SplitPanel, ResizingKeepsWhatTheSplitTypeHolds) {
    struct SCase {
        int type;
        double position;
        char const* at300;
        char const* at200;
    };
    SCase const cases[] = {
        {0, 0.5, "0,0,145,50 | 145,0,10,50 | 155,0,145,50", "0,0,95,50 | 95,0,10,50 | 105,0,95,50"},
        {1, 120, "0,0,120,50 | 120,0,10,50 | 130,0,170,50", "0,0,120,50 | 120,0,10,50 | 130,0,70,50"},
        {2, 120, "0,0,170,50 | 170,0,10,50 | 180,0,120,50", "0,0,70,50 | 70,0,10,50 | 80,0,120,50"},
    };
    for (SCase const& c : cases) {
        SSplit s;
        s.panel->setSplitType(c.type);
        s.panel->setSplitterPosition(c.position);
        s.layout(300);
        EXPECT_EQ(c.at300, s.rects()) << c.type;
        s.layout(200);
        EXPECT_EQ(c.at200, s.rects()) << c.type;
    }
}

// An exclamation mark in the text stands for a final axis. An axis is final for the panels only if
// it is final in the split panel's own size and in the minimums; one open minimum opens that axis
// for both panels, not just for the one that gave it.
TEST(SplitPanel, ChildrenGetTheFlagsOfTheMinimumsAndThePanel) {
    struct SCase {
        CLayoutSize own;
        CLayoutSize firstMinimum;
        char const* panels;
    };
    SCase const cases[] = {
        {CLayoutSize(210, 50, true, true), CLayoutSize(0, 0, true, true), "100!x50!"},
        {CLayoutSize(210, 50, false, true), CLayoutSize(0, 0, true, true), "100x50!"},
        {CLayoutSize(210, 50, true, false), CLayoutSize(0, 0, true, true), "100!x50"},
        {CLayoutSize(210, 50, true, true), CLayoutSize(0, 0, true, false), "100!x50"},
        {CLayoutSize(210, 50, true, true), CLayoutSize(0, 0, false, true), "100x50!"},
    };
    for (SCase const& c : cases) {
        SSplit s;
        s.minimums(c.firstMinimum, CLayoutSize(0, 0, true, true));
        // The pass is driven by hand, because the open axes have to be set between the begin and
        // the first step.
        s.panel->layoutBegin();
        s.panel->setCurrentLayoutSize(c.own);
        s.panel->layoutContinue(false);
        std::string const label = layoutText(c.own) + " " + layoutText(c.firstMinimum);
        EXPECT_EQ(c.panels, layoutText(s.panel->getFirstPanel()->getCurrentLayoutSize())) << label;
        EXPECT_EQ(c.panels, layoutText(s.panel->getSecondPanel()->getCurrentLayoutSize())) << label;
        // The bar is fixed both ways.
        EXPECT_EQ("10!x50!", layoutText(s.bar()->getCurrentLayoutSize())) << label;
        // Ends the pass that was begun above without placing anything.
        s.panel->layoutAbort();
    }
}

// The first minimum is final both ways, the second has an open height, so only the first may be
// kept for the whole pass. An open size can still change between steps and has to be asked for
// again.
TEST(SplitPanel, MinimumsAreAskedOncePerPassUnlessTheyAreOpen) {
    SSplit s;
    s.minimums(CLayoutSize(30, 20, true, true), CLayoutSize(40, 25, true, false));
    // The first panel's layout asks for two more steps: three in all.
    s.first->steps = 2;
    s.panel->setRect(CRect(0, 0, 210, 50));
    s.panel->layoutBegin();
    s.panel->setCurrentLayoutSize(CLayoutSize(210, 50, true, true));
    // A desired-size question within the pass fills the cache.
    EXPECT_EQ("80!x25", layoutText(s.panel->layoutGetDesiredSize(0)));
    EXPECT_EQ(1, s.first->asked[0]);
    EXPECT_EQ(1, s.second->asked[0]);
    // The split panel asks for another step as long as one of its children does, so the first
    // layout's two extra steps show up here.
    EXPECT_TRUE(s.panel->layoutContinue(false));
    EXPECT_TRUE(s.panel->layoutContinue(false));
    EXPECT_FALSE(s.panel->layoutContinue(false));
    s.panel->layoutFinish(CPoint(0, 0));
    // The final minimum once; the open one again at every step.
    EXPECT_EQ(1, s.first->asked[0]);
    // One question came from the desired size above and one from each of the three steps;
    // layoutFinish adds none.
    EXPECT_EQ(4, s.second->asked[0]);
    // The next pass asks afresh.
    s.panel->doLayout();
    // The second pass adds exactly one question, so the kept minimum does not outlive the pass it
    // was asked in.
    EXPECT_EQ(2, s.first->asked[0]);
    // Other size types are asked each time.
    s.panel->layoutGetDesiredSize(1);
    s.panel->layoutGetDesiredSize(1);
    EXPECT_EQ(2, s.first->asked[1]);
    EXPECT_EQ(2, s.second->asked[1]);
}

// The lengths are added up with the bar, the breadth is the larger of the two, and an axis is
// final only if both panels agree. A position that is a length raises its own panel but never
// lowers it: 100 + 40 + 10 is 150, while a position of 10 leaves the 30 alone. A fraction is cut
// off, so 100.9 counts as 100 and gives 30 + 100 + 10. A length of -1 means unlimited: it makes
// the whole axis -1, without the bar added, and no position may turn it into a limited one.
TEST(SplitPanel, DesiredSize) {
    struct SCase {
        char const* name;
        int orientation;
        int type;
        double position;
        int sizeType;
        CLayoutSize first;
        CLayoutSize second;
        char const* result;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    CLayoutSize const a(30, 20, true, true);
    CLayoutSize const b(40, 25, true, true);
    SCase const cases[] = {
        {"minimum", 0, 0, 0.5, 0, a, b, "80!x25!"},
        {"first raised to the position", 0, 1, 100, 0, a, b, "150!x25!"},
        {"first not lowered", 0, 1, 10, 0, a, b, "80!x25!"},
        {"second raised to the position", 0, 2, 100.9, 0, a, b, "140!x25!"},
        {"a relative position raises nothing", 0, 0, 100, 0, a, b, "80!x25!"},
        {"not a number raises nothing", 0, 1, nan, 0, a, b, "80!x25!"},
        {"along y", 1, 0, 0.5, 0, CLayoutSize(20, 30, true, true), CLayoutSize(25, 40, true, true), "25!x80!"},
        {"along y raised", 1, 1, 100, 0, CLayoutSize(20, 30, true, true), CLayoutSize(25, 40, true, true),
         "25!x150!"},
        {"flags combined", 0, 0, 0.5, 1, CLayoutSize(30, 20, false, true), CLayoutSize(40, 25, true, false),
         "80x25"},
        {"unlimited first length", 0, 0, 0.5, 2, CLayoutSize(-1, 20, true, true), b, "-1!x25!"},
        {"unlimited second breadth", 0, 0, 0.5, 2, a, CLayoutSize(40, -1, true, true), "80!x-1!"},
        {"unlimited both ways", 0, 0, 0.5, 2, CLayoutSize(-1, -1, true, true), b, "-1!x-1!"},
        {"unlimited stays unraised", 0, 1, 100, 2, CLayoutSize(-1, 20, true, true), b, "-1!x25!"},
        {"unlimited second stays unraised", 0, 2, 100, 2, a, CLayoutSize(-1, 25, true, true), "-1!x25!"},
        {"unlimited along y", 1, 0, 0.5, 2, CLayoutSize(20, -1, true, true), CLayoutSize(25, 40, true, true),
         "25!x-1!"},
    };
    for (SCase const& c : cases) {
        SSplit s(c.orientation);
        s.panel->setSplitType(c.type);
        s.panel->setSplitterPosition(c.position);
        // Only the size type under test gets answers, so a question for another type would yield
        // the defaults and not match.
        s.first->desired[c.sizeType] = c.first;
        s.second->desired[c.sizeType] = c.second;
        EXPECT_EQ(c.result, layoutText(s.panel->layoutGetDesiredSize(c.sizeType))) << c.name;
    }
    // A larger bar adds to the length.
    SSplit s;
    s.minimums(a, b);
    // The bar's size enters the sum directly: 30 + 40 + 25.
    s.panel->setSplitBarSize(25);
    EXPECT_EQ("95!x25!", layoutText(s.panel->layoutGetDesiredSize(0)));
}

// ---------------------------------------------------------------- drags

TEST(SplitPanel, DraggedPositionsAreClamped) {
    // The field wanted is the place along the axis where the bar should begin. It is clamped to
    // the room first and then turned into the position of the split type. For type 2 and a length
    // of 200 the room is 190, so 150 becomes 40 and -20 becomes 190. For type 0 and a length of
    // 210, 50 of 200 becomes 0.25.
    struct SCase {
        int orientation;
        int type;
        int length;
        int wanted;
        double position;
    };
    SCase const cases[] = {
        {0, 1, 200, -5, 0},     {0, 1, 200, 500, 190},   {0, 1, 200, 60, 60},     {0, 2, 200, 150, 40},
        {0, 2, 200, -20, 190},  {0, 2, 200, 300, 0},     {0, 0, 210, 50, 0.25},   {0, 0, 210, 250, 1.0},
        {0, 0, 210, -30, 0.0},  {0, 0, 10, 5, 0.0},      {0, 0, 4, 5, 0.0},       {0, 1, 4, 5, 0},
        {0, 2, 4, 5, 0},        {1, 1, 200, 70, 70},     {1, 0, 210, 150, 0.75},  {7, 1, 200, 70, 70},
    };
    for (SCase const& c : cases) {
        SSplit s(c.orientation);
        s.panel->setSplitType(c.type);
        // No case expects this value, so a drag that stored nothing would be noticed. This matters
        // for lengths of 10 and 4: without room a drag stores 0, whereas a layout leaves the
        // position as it was.
        s.panel->setSplitterPosition(-99);
        s.panel->setSize(c.orientation == 1 ? CSize(50, c.length) : CSize(c.length, 50));
        // Only the coordinate along the axis counts.
        s.panel->onSplitBarDragged(c.orientation == 1 ? CPoint(1000, c.wanted) : CPoint(c.wanted, 1000));
        std::string const label = "orientation " + std::to_string(c.orientation) + " type " +
                                  std::to_string(c.type) + " length " + std::to_string(c.length) + " wanted " +
                                  std::to_string(c.wanted);
        EXPECT_DOUBLE_EQ(c.position, s.panel->getSplitterPosition()) << label;
    }
}

// The delegates run before the layout, so a handler already reads the new position but still sees
// the panels in their old places.
TEST(SplitPanel, ADragThatChangesThePositionTellsLaysOutAndRepaints) {
    SContainerFrame f;
    P<CSplitPanel> panel = newObj<CSplitPanel>();
    panel->setID(String("S"));
    f.frame->addChild(panel);
    panel->setRect(CRect(0, 0, 210, 50));
    Log& log = f.lines();
    P<CSplitHandlers> handlers = newObj<CSplitHandlers>(&log);
    TSplitPanelDelegateGroup& group = panel->handlersSplitterPositionChangedByUser();
    group.add(TSplitPanelDelegate(handlers.get(), &CSplitHandlers::d1, true));
    group.add(TSplitPanelDelegate(handlers.get(), &CSplitHandlers::d2, true));
    log.clear();

    panel->onSplitBarDragged(CPoint(50, 0));
    // Stops here if the log is short, as the lines below index into it.
    ASSERT_GE(log.size(), 4u);
    // Delegates first, newest first, with the position already set; then the pass; then the repaint.
    EXPECT_EQ("D2@S=0.25", log[0]);
    EXPECT_EQ("D1@S=0.25", log[1]);
    EXPECT_EQ("S:layoutBegin", log[2]);
    EXPECT_EQ("S:repaint", log.back());
    // One repaint of the whole split panel, not one for each part that moved.
    EXPECT_EQ((std::vector<std::string>{"repaint(all)"}), fakeCoreOf<CFakeCoreCanvasWindow>(panel)->paintRequests);
    // The room is 200 and the position 0.25, so the first panel gets 50, the bar lies from 50 to
    // 60 and the second panel gets the other 150.
    EXPECT_EQ("0,0,50,50", rectText(panel->getFirstPanel()->getRect()));
    EXPECT_EQ("60,0,150,50", rectText(panel->getSecondPanel()->getRect()));

    // The same position again: nothing at all.
    log.clear();
    // Only y differs from the last drag, so the position stays 0.25. The comparison comes before
    // everything else: no delegate, no pass and no repaint.
    panel->onSplitBarDragged(CPoint(50, 17));
    EXPECT_TRUE(log.empty());
}

TEST(SplitPanel, TheBarFollowsThePointerFromThePress) {
    SContainerFrame f;
    P<CSplitPanel> panel = newObj<CSplitPanel>(0, f.frame.get());
    // Under type 1 the position is the first panel's length, so it equals the bar's x and both can
    // be compared directly.
    panel->setSplitType(1);
    panel->setSplitterPosition(100);
    panel->setRect(CRect(0, 0, 300, 50));
    panel->doLayout();
    CSplitPanel::CSplitBar* bar = dynamic_cast<CSplitPanel::CSplitBar*>(childrenOf(panel).at(2));
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ("100,0", positionOf(bar));

    // The drag is recognised with the pointer already 3 pixels right of the press.
    CFakeCoreCanvasWindow* core = fakeCoreOf<CFakeCoreCanvasWindow>(bar);
    ASSERT_NE(nullptr, core);
    P<CMouseDragEvent> begin = drag(bar, CPoint(4, 20), CPoint(7, 20));
    // Sent through the core's listeners, which shows that the bar's registration as its own
    // listener reaches the core. The begin already moves the bar: from 100 by 7 - 4 to 103.
    core->mouseDragListeners.notify([&begin](IMouseDragListener* l) { l->onMouseDragBegin(*begin); });
    EXPECT_EQ(103.0, panel->getSplitterPosition());
    EXPECT_EQ("103,0", positionOf(bar));
    // Moves are measured from the press, in the bar's coordinates.
    P<CMouseDragEvent> move = drag(bar, CPoint(4, 20), CPoint(2, 90));
    bar->onMouseDragMove(*move);
    EXPECT_EQ(101.0, panel->getSplitterPosition());
    EXPECT_EQ("101,0", positionOf(bar));
    // A move along the bar changes nothing; nor does the release.
    f.lines().clear();
    P<CMouseDragEvent> along = drag(bar, CPoint(4, 20), CPoint(4, 40));
    bar->onMouseDragMove(*along);
    P<CMouseDragEvent> end = drag(bar, CPoint(4, 20), CPoint(300, 20));
    // The release carries a far-off point on purpose: the position comes from begins and moves
    // alone, so 300 must not be applied.
    bar->onMouseDragEnd(*end, false);
    EXPECT_EQ(101.0, panel->getSplitterPosition());
    EXPECT_TRUE(f.lines().empty());
}

// ---------------------------------------------------------------- the bar

TEST(SplitPanel, BarPaintsARaisedStripWithAGrip) {
    // The expected calls are the fill, a white line on the near edge, a dark one on the far edge,
    // and the grip as a white and a dark line side by side. Line ends are inclusive, hence 299 for
    // a length of 300. The grip runs from 145 to 155 on a long bar and shrinks with a short one,
    // to 4 to 11 on a length of 15.
    struct SCase {
        int orientation;
        CSize size;
        Log calls;
    };
    std::string const white = colorCall(CColor::White);
    std::string const dark = colorCall(CColor::DarkGray);
    std::string const light = colorCall(CColor::LightGray);
    SCase const cases[] = {
        {0, CSize(10, 300),
         {light, "draw:fillRect(0,0,10,300)", white, lineCall(0, 0, 0, 299), dark, lineCall(9, 0, 9, 299), white,
          lineCall(5, 145, 5, 155), dark, lineCall(6, 145, 6, 155)}},
        {0, CSize(10, 15),
         {light, "draw:fillRect(0,0,10,15)", white, lineCall(0, 0, 0, 14), dark, lineCall(9, 0, 9, 14), white,
          lineCall(5, 4, 5, 11), dark, lineCall(6, 4, 6, 11)}},
        {1, CSize(300, 10),
         {light, "draw:fillRect(0,0,300,10)", white, lineCall(0, 0, 299, 0), dark, lineCall(0, 9, 299, 9), white,
          lineCall(145, 5, 155, 5), dark, lineCall(145, 6, 155, 6)}},
        // Any orientation but 1 paints as 0.
        {3, CSize(10, 300),
         {light, "draw:fillRect(0,0,10,300)", white, lineCall(0, 0, 0, 299), dark, lineCall(9, 0, 9, 299), white,
          lineCall(5, 145, 5, 155), dark, lineCall(6, 145, 6, 155)}},
    };
    for (SCase const& c : cases) {
        SSplit s(c.orientation);
        // The size is set directly, without a layout, so the bar paints at exactly this size.
        s.bar()->setSize(c.size);
        EXPECT_EQ(c.calls, paintBar(s.bar())) << c.orientation << " " << sizeText(c.size);
    }
}

TEST(SplitPanel, BarTakesTheBackColourAndTheImages) {
    std::string const white = colorCall(CColor::White);
    std::string const dark = colorCall(CColor::DarkGray);
    Log const grip = {white, lineCall(5, 145, 5, 155), dark, lineCall(6, 145, 6, 155)};

    // A back colour replaces only the fill.
    SSplit coloured;
    coloured.bar()->setSize(CSize(10, 300));
    CColor const back = CColor::parseHTMLString(String("#336699"));
    // The colour is set on the split panel, not on the bar, which reads it from its panel when it
    // paints.
    coloured.panel->setBackColor(back);
    Log expected = {colorCall(back), "draw:fillRect(0,0,10,300)", white, lineCall(0, 0, 0, 299), dark,
                    lineCall(9, 0, 9, 299)};
    expected.insert(expected.end(), grip.begin(), grip.end());
    EXPECT_EQ(expected, paintBar(coloured.bar()));

    // A back image is painted in nine parts, and the grip over it.
    SSplit imaged;
    imaged.bar()->setSize(CSize(10, 300));
    P<CRGBAImage> backImage = image(30, 20);
    imaged.panel->setBackImage(backImage);
    imaged.panel->setBackImageScaleMargins(CMargins(4, 0, 4, 0));
    // The expected calls are recorded from the image painter itself, so this checks that the bar
    // passes on its full rectangle, the image and the margins, not how the nine parts are cut.
    Log nine;
    {
        CRecordingDraw draw(&nine, CRect(0, 0, 1000, 1000));
        CImagePainter().paintScaledMultipartImage(draw, CRect(0, 0, 10, 300), *backImage, CMargins(4, 0, 4, 0));
    }
    // An empty recording would reduce the comparison below to the grip alone.
    ASSERT_FALSE(nine.empty());
    // Neither the fill nor the two edge lines are expected: the back image takes the place of
    // both.
    expected = nine;
    expected.insert(expected.end(), grip.begin(), grip.end());
    EXPECT_EQ(expected, paintBar(imaged.bar()));

    // A centre image replaces the grip, unscaled in the middle; a larger one
    // lies partly outside.
    struct SCentre {
        CSize image;
        char const* call;
    };
    // Each offset is half of what the bar has left over: (10 - 6) / 2 = 2 and (300 - 20) / 2 =
    // 140. For the larger image the same sum goes negative, -15 and -50, and the image is neither
    // shrunk nor moved inside.
    SCentre const centres[] = {{CSize(6, 20), "draw:drawImage(2,140,-)"},
                               {CSize(40, 400), "draw:drawImage(-15,-50,-)"}};
    for (SCentre const& c : centres) {
        SSplit centred;
        centred.bar()->setSize(CSize(10, 300));
        // The image is a temporary, so from here on the panel's reference alone keeps it alive for
        // the painting.
        centred.panel->setCenterImage(image(c.image.width, c.image.height));
        Log const calls = paintBar(centred.bar());
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(c.call, calls.back());
        EXPECT_EQ(7u, calls.size()) << "fill, two edges, the image";
    }
}

// The cursor must change at once with each setOrientation, without a layout. Orientation 2 counts
// as 0, as it does for the painting.
TEST(SplitPanel, BarCursorFollowsTheOrientation) {
    SSplit s;
    CSplitPanel::CSplitBar* bar = s.bar();
    EXPECT_EQ(4, cursorKind(bar->getMouseCursor()));
    s.panel->setOrientation(1);
    EXPECT_EQ(5, cursorKind(bar->getMouseCursor()));
    s.panel->setOrientation(0);
    EXPECT_EQ(4, cursorKind(bar->getMouseCursor()));
    s.panel->setOrientation(2);
    EXPECT_EQ(4, cursorKind(bar->getMouseCursor()));
}

// Only the bar is held beyond the inner block. The split panel is released at its end, so whatever
// the bar asks of its panel afterwards has to cope with there being none.
TEST(SplitPanel, ABarOutlivingItsPanelNoLongerReachesIt) {
    P<CSplitPanel::CSplitBar> bar;
    {
        SSplit s;
        s.panel->setSize(CSize(210, 50));
        bar = s.bar();
    }
    // The bar left the panel as the panel went; it paints the plain look and
    // ignores drags.
    EXPECT_TRUE(bar->getParentWindow().isNull());
    bar->setSize(CSize(10, 300));
    // Two calls for the fill, four for the edges and four for the grip: the look without back
    // colour or images.
    EXPECT_EQ(10u, paintBar(bar).size());
    P<CMouseDragEvent> move = drag(bar, CPoint(0, 0), CPoint(5, 0));
    bar->onMouseDragMove(*move);
    // Without a panel there is no orientation to ask for, and the bar falls back to the cursor of
    // orientation 0.
    bar->updateMouseCursor();
    EXPECT_EQ(4, cursorKind(bar->getMouseCursor()));
}
