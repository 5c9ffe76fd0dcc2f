// Size limits and GUI sizes, the limits of a window per size type, and spaces
// sized by a GUI size.
#include <gtest/gtest.h>

#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/layout/LayoutSpace.h"
#include "zuvo/gui/support/TestWindows.h"

using namespace gui_test;

namespace {

// Marks an axis to which nothing is added. This is not the same as adding 0: an axis with neither
// a measured part nor an addition comes out as -1, which limits read as "no say on this axis".
int const None = CTextGUISize::NothingAdded;

// A GUI size of fixed answer; records the windows it was asked for.
class CFixedGUISize : public CObject, public virtual IGUISize {
public:
    CFixedGUISize(int width, int height) : m_size(width, height) {}
    CSize getSizeForWindow(IWindow* window) const override {
        asked.push_back(window);
        return m_size;
    }
    // Mutable because the query is const. The length of the list shows how often the size was
    // computed, so a cached answer would be noticed.
    mutable std::vector<IWindow*> asked;

private:
    CSize m_size;
};

// The window's own size as a GUI size.
class CWindowGUISize : public CObject, public virtual IGUISize {
public:
    // Uses the window without a null check, so whoever asks must have found a window first. The
    // space tests below depend on this: a space outside a window has to answer without calling
    // here.
    CSize getSizeForWindow(IWindow* window) const override { return window->getSize(); }
};

P<IGUISize> fixed(int width, int height) {
    return P<IGUISize>(newObj<CFixedGUISize>(width, height).get());
}

// The limits change the size in place; working on a copy and returning it lets each expectation
// fit in one comparison.
CSize limited(IGUISizeLimits const& limits, IWindow* window, CSize size) {
    limits.applyLimitsForWindow(window, size);
    return size;
}

// A window in a linked frame, and therefore one with a fake core whose border, font measures and
// desired size a test can set. The GUI must be declared before the frame, because members are
// initialised in declaration order and the frame's initialiser uses gui.system.
struct SLinkedWindow {
    SLinkedWindow() : frame(newObj<CTestFrame>("F", gui.system)) {
        frame->link();
        window = newObj<CTestWindow>("w", frame.get());
    }
    SFakeGui gui;
    P<CTestFrame> frame;
    P<CTestWindow> window;
};

} // namespace

// ---------------------------------------------------------------- limits

TEST(GUISizeLimits, EmptyLimitsChangeNothing) {
    P<CGUISizeLimits> limits = newObj<CGUISizeLimits>();
    P<CTestWindow> w = newObj<CTestWindow>("w");
    // Even a negative width passes through unchanged, so there is no hidden lower bound of 0.
    EXPECT_EQ(CSize(-5, 70000), limited(*limits, w, CSize(-5, 70000)));
    EXPECT_TRUE(limits->getContentLowerLimit().isNull());
    EXPECT_TRUE(limits->getWindowUpperLimit().isNull());
}

TEST(GUISizeLimits, GettersAnswerTheSizesInTheirPlaces) {
    // Four distinct objects, so the pointer comparisons below would reveal two swapped constructor
    // arguments.
    P<IGUISize> a = fixed(1, 1), b = fixed(2, 2), c = fixed(3, 3), d = fixed(4, 4);
    P<CGUISizeLimits> limits = newObj<CGUISizeLimits>(a, b, c, d);
    EXPECT_EQ(a.get(), limits->getContentLowerLimit().get());
    EXPECT_EQ(b.get(), limits->getContentUpperLimit().get());
    EXPECT_EQ(c.get(), limits->getWindowLowerLimit().get());
    EXPECT_EQ(d.get(), limits->getWindowUpperLimit().get());
}

// The limits act in the order content lower, content upper, window lower, window upper, and a
// later one wins. With content lower 100 and upper 80, (10, 90) is raised to (100, 100) and then
// cut to (80, 80). With content upper 200 and window lower (250, -1), (300, 300) is cut to (200,
// 200), and then the width alone rises to 250.
TEST(GUISizeLimits, ClampingTable) {
    struct Case {
        char const* what;
        int contentLower[2], contentUpper[2], windowLower[2], windowUpper[2];
        CSize size, expected;
    };
    // {} stands for "no limit of that kind".
    Case const cases[] = {
        {"content lower (-1, 30) raises only the height", {-1, 30}, {}, {}, {}, CSize(10, 10), CSize(10, 30)},
        {"a lower limit leaves larger sizes alone", {5, 5}, {}, {}, {}, CSize(10, 10), CSize(10, 10)},
        {"content lower 100 and upper 80: the upper wins", {100, 100}, {80, 80}, {}, {}, CSize(10, 90), CSize(80, 80)},
        {"window lower 100 and upper 80: the upper wins", {}, {}, {100, 100}, {80, 80}, CSize(10, 90), CSize(80, 80)},
        {"content upper 200 and window lower 250: the window wins", {}, {200, 200}, {250, -1}, {}, CSize(300, 300),
         CSize(250, 200)},
        {"an upper limit of -1 on both axes says nothing", {}, {-1, -1}, {}, {}, CSize(999, 999), CSize(999, 999)},
        {"window upper only on the width", {}, {}, {}, {50, -1}, CSize(60, 60), CSize(50, 60)},
    };
    // This window has no core, so content limits apply here without any border added and the
    // table's numbers can be read directly.
    P<CTestWindow> w = newObj<CTestWindow>("w");
    // An empty pair in the table is zero-filled, and (0, 0) is turned into a null limit. A real
    // limit of (0, 0) therefore cannot be written in this table.
    auto make = [](int const (&v)[2]) { return v[0] == 0 && v[1] == 0 ? P<IGUISize>() : fixed(v[0], v[1]); };
    for (Case const& c : cases) {
        P<CGUISizeLimits> limits = newObj<CGUISizeLimits>(make(c.contentLower), make(c.contentUpper),
                                                          make(c.windowLower), make(c.windowUpper));
        EXPECT_EQ(c.expected, limited(*limits, w, c.size)) << c.what;
    }
}

TEST(GUISizeLimits, ContentLimitsGoThroughTheWindowsConversionAndWindowLimitsDoNot) {
    SLinkedWindow s;
    // The border is what separates the two kinds of limit: a content height of 30 becomes 30 + 6 =
    // 36 for the window, whereas a window limit of 30 stays 30.
    coreOf(s.window)->border = CSize(4, 6);
    P<CGUISizeLimits> content = newObj<CGUISizeLimits>(fixed(-1, 30));
    // The width passes as 0 (4 after the conversion) and is then ignored.
    EXPECT_EQ(CSize(1, 36), limited(*content, s.window, CSize(1, 1)));
    P<CGUISizeLimits> window = newObj<CGUISizeLimits>(nil, nil, fixed(-1, 30));
    EXPECT_EQ(CSize(1, 30), limited(*window, s.window, CSize(1, 1)));
    P<CGUISizeLimits> upper = newObj<CGUISizeLimits>(nil, fixed(20, 20));
    // An upper content limit is converted as well: 20 + 4 wide and 20 + 6 high.
    EXPECT_EQ(CSize(24, 26), limited(*upper, s.window, CSize(100, 100)));
}

// ---------------------------------------------------------------- text sizes

TEST(TextGUISize, SizesFromTheMeasuredText) {
    // Width is 7 per character plus the addition; height is 13 times the factor plus the addition.
    // Factor 1.5 gives 19.5, rounded to 20, and 22 with 2 added. A negative factor leaves the line
    // height out, so the height is the addition alone, or -1 without one. Factor 0.0 is a real
    // height of 0, and a huge factor stops at the largest int.
    struct Case {
        char const* text;
        double factor;
        int addedWidth, addedHeight;
        CSize expected;
    };
    // The fake core measures 7 pixels per character and a line height of 13.
    Case const cases[] = {
        {"", 1.0, 10, None, CSize(10, 13)},
        {"", 1.0, None, None, CSize(-1, 13)},
        {"abc", -1.0, None, None, CSize(21, -1)},
        {"abc", -1.0, 4, 6, CSize(25, 6)},
        {"abc", 3.0, None, None, CSize(21, 39)},
        {"abc", 1.5, None, None, CSize(21, 20)},
        {"abc", 1.5, None, 2, CSize(21, 22)},
        {"abc", 0.0, None, None, CSize(21, 0)},
        {"abc", 1e30, None, None, CSize(21, 2147483647)},
    };
    SLinkedWindow s;
    for (Case const& c : cases) {
        P<CTextGUISize> size = newObj<CTextGUISize>(String(c.text), c.factor, c.addedWidth, c.addedHeight);
        EXPECT_EQ(c.expected, size->getSizeForWindow(s.window))
            << "\"" << c.text << "\" factor " << c.factor << " +" << c.addedWidth << " +" << c.addedHeight;
    }
}

TEST(TextGUISize, WindowWithoutCoreMeasuresNothing) {
    P<CTestWindow> w = newObj<CTestWindow>("w");
    P<CTextGUISize> size = newObj<CTextGUISize>(String("x"), 2.0, 5, 6);
    // Neither the text nor the factor contributes without a core, so the additions 5 and 6 are the
    // whole size.
    EXPECT_EQ(CSize(5, 6), size->getSizeForWindow(w));
}

TEST(TextGUISize, FollowsTheWindowsFontAtEveryAsk) {
    SLinkedWindow s;
    P<CTextGUISize> size = newObj<CTextGUISize>(String("ab"), 2.0, None, None);
    EXPECT_EQ(CSize(14, 26), size->getSizeForWindow(s.window));
    // Changing the font measures after the first answer shows that nothing is cached: 2 * 7 by 2 *
    // 13 becomes 2 * 10 by 2 * 20 for the same size object.
    coreOf(s.window)->lineHeight = 20;
    coreOf(s.window)->charWidth = 10;
    EXPECT_EQ(CSize(20, 40), size->getSizeForWindow(s.window));
}

// ---------------------------------------------------------------- limits of a window

TEST(WindowSizeLimits, LimitsOfOneSizeTypeBoundOnlyThatDesiredSize) {
    SLinkedWindow s;
    coreOf(s.window)->desired = CLayoutSize(10, 10, true, false);
    P<CGUISizeLimits> limits = newObj<CGUISizeLimits>(nil, nil, fixed(50, -1));
    // Building the linked window may already have written to the log, so it is emptied to compare
    // just the call that follows.
    s.gui.lines().clear();
    s.window->setSizeLimits(1, limits);
    EXPECT_EQ((Log{"w:setSizeLimits(1)"}), s.gui.lines());
    // The cast makes both sides pointers to the same interface type, which the comparison needs.
    EXPECT_EQ(static_cast<IGUISizeLimits*>(limits.get()), s.window->getSizeLimits(1).get());
    EXPECT_TRUE(s.window->getSizeLimits(0).isNull());
    EXPECT_EQ(CLayoutSize(10, 10, true, false), s.window->layoutGetDesiredSize(0));
    // The core's width of 10 is raised to 50 for type 1. The height limit of -1 has no say, and
    // the two flags come through unchanged.
    EXPECT_EQ(CLayoutSize(50, 10, true, false), s.window->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(10, 10, true, false), s.window->layoutGetDesiredSize(2));

    // Null takes the limits away again, and the desired size falls back to the core's 10.
    s.window->setSizeLimits(1, nullptr);
    EXPECT_TRUE(s.window->getSizeLimits(1).isNull());
    EXPECT_EQ(CLayoutSize(10, 10, true, false), s.window->layoutGetDesiredSize(1));
}

TEST(WindowSizeLimits, SizeTypeOutsideTheRangeIsIgnored) {
    SLinkedWindow s;
    P<CGUISizeLimits> limits = newObj<CGUISizeLimits>(fixed(50, 50));
    s.gui.lines().clear();
    // The types in use are 0 to 2, so 3 and -1 are the nearest values outside on either side.
    s.window->setSizeLimits(3, limits);
    s.window->setSizeLimits(-1, limits);
    EXPECT_TRUE(s.window->getSizeLimits(3).isNull());
    EXPECT_TRUE(s.window->getSizeLimits(-1).isNull());
    // The empty log shows that the calls were dropped before they had any recorded effect.
    EXPECT_TRUE(s.gui.lines().empty());
    EXPECT_EQ(CLayoutSize(0, 0, true, true), s.window->layoutGetDesiredSize(3));
}

TEST(WindowSizeLimits, LimitsAreAskedWithTheWindowAtEveryAsk) {
    P<CTestWindow> w = newObj<CTestWindow>("w");
    P<CFixedGUISize> lower = newObj<CFixedGUISize>(40, -1);
    w->setSizeLimits(0, newObj<CGUISizeLimits>(lower));
    // The window has no core and wants 0 by 0, so the width of 40 comes entirely from the lower
    // limit.
    EXPECT_EQ(CLayoutSize(40, 0, true, true), w->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(40, 0, true, true), w->layoutGetDesiredSize(0));
    // One entry per query: limits computed once and then kept would leave a single entry here.
    ASSERT_EQ(2u, lower->asked.size());
    EXPECT_EQ(static_cast<IWindow*>(w.get()), lower->asked[0]);
}

// ---------------------------------------------------------------- spaces sized by a GUI size

TEST(GUISizedSpace, TakesTheSizeComputedForTheNearestWindow) {
    P<CTestWindow> w = newObj<CTestWindow>("w");
    w->setSize(CSize(120, 45));
    P<CLayoutSpace> space = newObj<CLayoutSpace>(newObj<CWindowGUISize>());
    // The space is not in a group yet, so there is no window to ask for and it answers 0 by 0 by
    // itself.
    EXPECT_EQ(CLayoutSize(0, 0, true, true), space->layoutGetDesiredSize(1));

    // Two nested groups, so the space has to look past its direct parent to reach the window.
    P<ILayoutGroup> outer = w->newLayoutGroup();
    P<ILayoutGroup> inner = outer->newLayoutGroup();
    inner->addLayoutItem(space);
    // The GUI size has no notion of a size type, so the three types all give the window's 120 by
    // 45.
    for (int type = 0; type < 3; ++type) EXPECT_EQ(CLayoutSize(120, 45, true, true), space->layoutGetDesiredSize(type));

    // A group outside any window gives nothing to measure against.
    P<CLayoutGroup> loose = newObj<CLayoutGroup>();
    P<CLayoutSpace> other = newObj<CLayoutSpace>(newObj<CWindowGUISize>());
    loose->addLayoutItem(other);
    EXPECT_EQ(CLayoutSize(0, 0, true, true), other->layoutGetDesiredSize(1));
}

TEST(GUISizedSpace, TextSizeInTheWindowsFontAndFixedAfterwards) {
    SLinkedWindow s;
    P<CLayoutSpace> space = newObj<CLayoutSpace>(newObj<CTextGUISize>(String("wide"), 1.0, 2, None));
    s.window->addLayoutItem(space);
    // Four characters of 7 plus 2 make 30, and one line is 13 high.
    EXPECT_EQ(CLayoutSize(30, 13, true, true), space->layoutGetDesiredSize(0));
    // From here on the fixed size replaces the computed one, and the text no longer matters.
    space->setFixedSize(CSize(12, 6));
    EXPECT_EQ(CLayoutSize(12, 6, true, true), space->layoutGetDesiredSize(2));
}
