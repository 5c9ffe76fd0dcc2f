// The scroll panel cores: the native panels, the desired sizes and view ports
// from the sub-panels and the scroll type, and scrolling by the wheel.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/panel.h>

#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollContentPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollTopPanel.h"

#include "controls_support.h"

namespace controlstest {
namespace {

// Limits that replace a window's desired size by a fixed one.
class CFixedSize : public CObject, public virtual IGUISizeLimits {
public:
    PT<IGUISize> getContentLowerLimit() const override { return nullptr; }
    PT<IGUISize> getContentUpperLimit() const override { return nullptr; }
    PT<IGUISize> getWindowLowerLimit() const override { return nullptr; }
    PT<IGUISize> getWindowUpperLimit() const override { return nullptr; }
    // The incoming size is overwritten, not clamped, so whatever the layout computed is lost and
    // the tests alone decide the sizes. The flags are not touched here.
    void applyLimitsForWindow(IWindow*, CSize& given) const override { given = size; }
    CSize size;
};

// A layout whose desired sizes carry the given flags; it counts the
// questions.
class CFlagLayout : public CObject, public virtual ILayout {
public:
    void setClient(ILayoutClient*) override {}
    PCT<ILayoutClient> getClient() const override { return nullptr; }
    PT<ILayoutClient> getClient() override { return nullptr; }
    void layoutBegin() override {}
    bool layoutContinue(bool) override { return false; }
    void layoutAbort() override {}
    void layoutFinish(CPoint const&) override {}
    void setCurrentLayoutSize(CLayoutSize const&) override {}
    CLayoutSize getCurrentLayoutSize() const override { return CLayoutSize(); }
    // The size is zero because CFixedSize replaces it afterwards; what survives is the pair of
    // flags. A content panel with limits of 300 x 500 and widthFinal false thus answers 300 x 500,
    // false, true. The counter is mutable because this method is const.
    CLayoutSize layoutGetDesiredSize(int) const override {
        ++asked;
        return CLayoutSize(0, 0, widthFinal, heightFinal);
    }
    bool needsValidateSize() const override { return false; }
    void validateSize(CSize&) const override {}
    void doLayout(CRect const&) override {}

    bool widthFinal = true;
    bool heightFinal = true;
    mutable int asked = 0;
};

// Counts position changes and wheel events apart, so a test can tell a wheel event that was heard
// from one that also scrolled.
class CScrollCounter : public CObject {
public:
    void onScrolled(IScrollPanel*) { ++scrolled; }
    void onWheel(IMouseWheelEvent const&) {
        ++wheeled;
        // Runs inside the wheel notification, after the count has gone up, so a waiting test sees
        // the event even if the action takes the panel apart.
        if (action) action();
    }
    std::function<void()> action;
    int scrolled = 0;
    int wheeled = 0;
};

// Builds a scroll panel on the stage and puts known layouts and limits into both of its
// sub-panels. Sizes are then steered by setSizes and flags by the two layouts, without any real
// content.
class ScrollPanelCore : public ::testing::Test {
protected:
    void SetUp() override {
        panel = newObj<CScrollPanel>(static_cast<IWindow*>(stage.parent.get()));
        // This is a plain pointer to the core behind the panel. It must not be used once the panel
        // has been let go.
        core = coreOf<CCoreScrollPanel>(panel);
        ASSERT_NE(nullptr, core);
        content = panel->getContentPanel();
        top = panel->getTopPanel();
        contentChild = newObj<CFlagLayout>();
        topChild = newObj<CFlagLayout>();
        content->setLayout(contentChild);
        top->setLayout(topChild);
        // The index is the kind of desired size: 0 for the minimum, 1 for the preferred and 2 for
        // the maximum. Each kind has its own limits object, so setting one leaves the other two as
        // they were.
        for (int type = 0; type < 3; ++type) {
            contentLimits[type] = newObj<CFixedSize>();
            topLimits[type] = newObj<CFixedSize>();
            content->setSizeLimits(type, contentLimits[type]);
            top->setSizeLimits(type, topLimits[type]);
        }
    }
    void setSizes(int type, CSize const& contentSize, CSize const& topSize) {
        contentLimits[type]->size = contentSize;
        topLimits[type]->size = topSize;
    }
    // Goes through the window's core to its wxWidgets window, and gives null when there is no such
    // core.
    wxWindow* nativeOf(IWindow* window) const {
        CCoreWindow* windowCore = coreOf<CCoreWindow>(window);
        return windowCore ? windowCore->getWxWindow() : nullptr;
    }

    SControlStage stage;
    P<CScrollPanel> panel;
    CCoreScrollPanel* core = nullptr;
    P<IScrollContentPanel> content;
    P<IScrollTopPanel> top;
    // The sub-panels' layouts.
    P<CFlagLayout> contentChild;
    P<CFlagLayout> topChild;
    P<CFixedSize> contentLimits[3];
    P<CFixedSize> topLimits[3];
};

// The scroll panel and both sub-panels must be plain wxPanels with the same style. The sub-panels
// are native children of the scroll panel, not of the stage, so moving them shifts them inside it.
TEST_F(ScrollPanelCore, NativePanelsWithoutScrollBars) {
    wxWindow* native = core->getWxWindow();
    ASSERT_NE(nullptr, dynamic_cast<wxPanel*>(native));
    EXPECT_EQ(stage.parentNative(), native->GetParent());
    long const style = native->GetWindowStyleFlag();
    EXPECT_NE(0, style & wxTAB_TRAVERSAL);
    EXPECT_EQ(0, style & (wxHSCROLL | wxVSCROLL));
    EXPECT_EQ(static_cast<long>(wxBORDER_NONE), style & wxBORDER_MASK);
    // wxWidgets hands out negative ids when it picks them itself, so this shows that no fixed id
    // was given.
    EXPECT_LT(native->GetId(), 0);
    EXPECT_TRUE(native->IsShown());

    wxWindow* contentNative = nativeOf(content);
    wxWindow* topNative = nativeOf(top);
    ASSERT_NE(nullptr, dynamic_cast<wxPanel*>(contentNative));
    ASSERT_NE(nullptr, dynamic_cast<wxPanel*>(topNative));
    EXPECT_EQ(native, contentNative->GetParent());
    EXPECT_EQ(native, topNative->GetParent());
    EXPECT_EQ(style, contentNative->GetWindowStyleFlag());
    EXPECT_EQ(style, topNative->GetWindowStyleFlag());
    EXPECT_EQ(native->GetName(), contentNative->GetName());
    EXPECT_EQ(wxString(wxPanelNameStr), topNative->GetName());
    EXPECT_LT(contentNative->GetId(), 0);
    EXPECT_LT(topNative->GetId(), 0);
    // Nothing scrolls natively, whatever the position (wxWidgets would assert).
    panel->setScrollPosition(CPoint(5, 7));
    EXPECT_EQ(style, native->GetWindowStyleFlag());
}

TEST_F(ScrollPanelCore, AHiddenPanelGetsAHiddenNativePanel) {
    P<CScrollPanel> hidden = newObj<CScrollPanel>();
    // Visibility is set while the panel has no parent yet. The native panel is looked up after
    // addChild and has to take over the hidden state.
    hidden->setVisible(false);
    static_cast<IWindow*>(stage.parent.get())->addChild(hidden, nullptr);
    wxWindow* native = nativeOf(hidden);
    ASSERT_NE(nullptr, native);
    EXPECT_FALSE(native->IsShown());
}

// The casts are tried from IBase, so the answer depends on the object and not on the static type
// of the pointer. The two sub-panel cores share three interfaces, yet neither may pass for the
// other or for the scroll panel's own core.
TEST_F(ScrollPanelCore, CoresAnswerTheirInterfacesOnly) {
    IBase* contentCore = coreOf<CCoreScrollContentPanel>(content);
    IBase* topCore = coreOf<CCoreScrollTopPanel>(top);
    ASSERT_NE(nullptr, contentCore);
    ASSERT_NE(nullptr, topCore);
    EXPECT_NE(nullptr, tryCast<ICoreScrollTopPanel>(topCore));
    EXPECT_EQ(nullptr, tryCast<ICoreScrollContentPanel>(topCore));
    EXPECT_NE(nullptr, tryCast<ICoreScrollContentPanel>(contentCore));
    EXPECT_EQ(nullptr, tryCast<ICoreScrollTopPanel>(contentCore));
    for (IBase* subCore : {contentCore, topCore}) {
        EXPECT_NE(nullptr, tryCast<ICoreScrollSubPanel>(subCore));
        EXPECT_NE(nullptr, tryCast<ICoreWindow>(subCore));
        EXPECT_NE(nullptr, tryCast<IWXCoreWindow>(subCore));
        EXPECT_EQ(nullptr, tryCast<ICoreScrollPanel>(subCore));
    }
    IBase* panelCore = static_cast<ICoreScrollPanel*>(core);
    EXPECT_NE(nullptr, tryCast<ICoreScrollPanel>(panelCore));
    EXPECT_NE(nullptr, tryCast<ICoreWindow>(panelCore));
    EXPECT_NE(nullptr, tryCast<IWXCoreWindow>(panelCore));
    EXPECT_EQ(nullptr, tryCast<ICoreScrollSubPanel>(panelCore));
}

// Type 0 has no bars, 1 the horizontal one, 2 the vertical one and 3 both. A vertical bar is 29
// wide and needs a height of 60; a horizontal bar is 13 high and needs a width of 24. A direction
// that scrolls counts the bar's need in place of the content's size: for type 3 the width is 24 +
// 29 = 53 and the height 40 + 60 + 13 = 113.
TEST_F(ScrollPanelCore, MinimumSizePerScrollType) {
    setSizes(0, CSize(300, 500), CSize(200, 40));
    contentChild->widthFinal = false;
    topChild->heightFinal = false;
    CLayoutSize const c = content->layoutGetDesiredSize(0);
    CLayoutSize const t = top->layoutGetDesiredSize(0);
    // Checks the starting values first: sizes come from the limits and flags from the layouts.
    // Otherwise a wrong row below could not be told from a wrong setup.
    ASSERT_EQ(CLayoutSize(300, 500, false, true), c);
    ASSERT_EQ(CLayoutSize(200, 40, true, false), t);
    struct Case {
        int type;
        CLayoutSize expected;
    };
    Case const cases[] = {
        {0, CLayoutSize(300, 540, false, true)},
        {1, CLayoutSize(2 * 12, 540 + 13, true, true)},
        {2, CLayoutSize(300 + 29, 40 + 2 * 30, false, false)},
        {3, CLayoutSize(53, 40 + 73, true, false)},
        // Other types scroll both ways, as the panel lays them out.
        {7, CLayoutSize(53, 40 + 73, true, false)},
        {-1, CLayoutSize(53, 40 + 73, true, false)},
    };
    for (Case const& row : cases) {
        panel->setScrollType(row.type);
        // The counter is cleared for each row, because the calls above and the rows for types 0 to
        // 2 may have asked the content layout already.
        contentChild->asked = 0;
        EXPECT_EQ(row.expected, core->layoutGetDesiredSize(0)) << row.type;
        if (row.type != 0 && row.type != 1 && row.type != 2) {
            EXPECT_EQ(0, contentChild->asked) << "the content panel is not asked";
        }
    }
    // For both bars neither the content nor the top panel's width counts.
    setSizes(0, CSize(5000, 9000), CSize(4000, 10));
    // The last row left the type at -1, which counts as both bars. The top panel's height still
    // matters, 10 + 73 = 83, while its width of 4000 does not.
    EXPECT_EQ(CLayoutSize(53, 83, true, false), core->layoutGetDesiredSize(0));
    panel->setScrollType(1);
    EXPECT_EQ(24, core->layoutGetDesiredSize(0).width);
}

// The preferred size ignores the bars: the width is the larger of the two and the height is the
// sum, so 400 and 350 give 400, and 800 + 45 gives 845. The width's flag is false in both parts,
// although in the first the width is that of the content, whose flag is true.
TEST_F(ScrollPanelCore, PreferredSizeIsTheWholeContentForEveryType) {
    setSizes(1, CSize(400, 800), CSize(350, 45));
    topChild->widthFinal = false;
    for (int type = 0; type < 4; ++type) {
        panel->setScrollType(type);
        EXPECT_EQ(CLayoutSize(400, 845, false, true), core->layoutGetDesiredSize(1)) << type;
    }
    // Now the top panel is the wider one, so the width is 350 and the height 10 + 45 = 55.
    setSizes(1, CSize(100, 10), CSize(350, 45));
    EXPECT_EQ(CLayoutSize(350, 55, false, true), core->layoutGetDesiredSize(1));
}

// A maximum of -1 means unbounded. An unbounded width gives way to a bounded one, so -1 and 250
// make 250, but one unbounded height makes the sum unbounded: -1 and 40 stay -1 instead of
// becoming 39.
TEST_F(ScrollPanelCore, MaximumTakesTheSmallerBoundedWidthAndAnUnboundedHeightStays) {
    struct Case {
        CSize content;
        CSize top;
        CSize expected;
    };
    Case const cases[] = {
        {CSize(-1, -1), CSize(-1, -1), CSize(-1, -1)},  {CSize(300, 500), CSize(200, 40), CSize(200, 540)},
        {CSize(-1, 500), CSize(250, 40), CSize(250, 540)}, {CSize(300, -1), CSize(-1, 40), CSize(300, -1)},
        {CSize(300, 500), CSize(-1, -1), CSize(300, -1)},  {CSize(100, 500), CSize(250, 40), CSize(100, 540)},
    };
    for (int type = 0; type < 4; ++type) {
        panel->setScrollType(type);
        for (Case const& row : cases) {
            setSizes(2, row.content, row.top);
            // The rows compare bare sizes; the flags are checked separately further down.
            CLayoutSize const got = core->layoutGetDesiredSize(2);
            EXPECT_EQ(row.expected, got.getSize()) << type << ": " << row.content.width << "x" << row.content.height
                                                   << " / " << row.top.width << "x" << row.top.height;
        }
    }
    // The width's flag comes from the panel the width came from; the height's
    // needs both.
    panel->setScrollType(3);
    topChild->widthFinal = false;
    // The top panel is narrower here, 200 against 300, so its false width flag is the one that
    // shows. With a content width of 100 the content's flag takes over.
    setSizes(2, CSize(300, 500), CSize(200, 40));
    EXPECT_EQ(CLayoutSize(200, 540, false, true), core->layoutGetDesiredSize(2));
    setSizes(2, CSize(100, 500), CSize(200, 40));
    EXPECT_EQ(CLayoutSize(100, 540, true, true), core->layoutGetDesiredSize(2));
    topChild->widthFinal = true;
    contentChild->heightFinal = false;
    EXPECT_EQ(CLayoutSize(100, 540, true, false), core->layoutGetDesiredSize(2));
}

// The top panel's height goes first, then the bars that the type allows and the content needs. One
// bar can bring on the other: for type 3 at 300 x 530, 490 is left for a content 500 high, so the
// vertical bar takes 29. The remaining 271 is too narrow for 300, so the horizontal bar takes 13
// and 477 is left. At 250 x 600 the horizontal bar leaves 547, which still holds 500, so no
// vertical bar is added.
TEST_F(ScrollPanelCore, ViewPortTakesOffTheTopPanelAndTheNeededBars) {
    setSizes(0, CSize(300, 500), CSize(200, 40));
    struct Case {
        int type;
        CSize size;
        CSize expected;
    };
    // The results are not cut off at zero: a height of 30 less the top panel's 40 gives -10, and
    // less a horizontal bar -23. Type 9 behaves like type 3.
    Case const cases[] = {
        {0, CSize(300, 530), CSize(300, 490)},   {1, CSize(300, 530), CSize(300, 490)},
        {2, CSize(300, 530), CSize(271, 490)},   {3, CSize(300, 530), CSize(271, 477)},
        {3, CSize(400, 600), CSize(400, 560)},   {3, CSize(250, 600), CSize(250, 547)},
        {1, CSize(250, 600), CSize(250, 547)},   {2, CSize(250, 600), CSize(250, 560)},
        {0, CSize(100, 30), CSize(100, -10)},    {3, CSize(100, 30), CSize(71, -23)},
        {0, CSize(10000, 5), CSize(10000, -35)}, {9, CSize(300, 530), CSize(271, 477)},
    };
    for (Case const& row : cases) {
        panel->setScrollType(row.type);
        EXPECT_EQ(row.expected, core->calcViewPortSizeFromSize(row.size))
            << row.type << ": " << row.size.width << "x" << row.size.height;
        // The panel must give the same answer as its core.
        EXPECT_EQ(row.expected, panel->calcViewPortSizeFromSize(row.size));
    }
    // The current view port comes from the current sizes.
    panel->setScrollType(0);
    panel->setSize(CSize(250, 300));
    top->setSize(CSize(250, 40));
    content->setSize(CSize(1000, 1000));
    EXPECT_EQ(CSize(250, 260), core->getViewPortSize());
    panel->setScrollType(3);
    EXPECT_EQ(CSize(250 - 29, 260 - 13), panel->getViewPortSize());
    // The content's actual size decides here, not its minimum, which is still 300 x 500. At 100 x
    // 100 it fits, so both bars go and the view port grows back to 250 x 260.
    content->setSize(CSize(100, 100));
    EXPECT_EQ(CSize(250, 260), panel->getViewPortSize());
}

// This is the way back from a content size to the whole panel. The bars of the type are added
// whether or not the content needs them: 500 x 400 becomes 529 x 413 for type 3. A small content
// is raised to what a bar needs: with the vertical bar a height of 10 becomes 40 + 60 = 100, and
// the horizontal bar adds 13 for 113. Without a vertical bar the top panel's height does not
// enter.
TEST_F(ScrollPanelCore, FullSizeFromContentSizeAddsTheBarsOfTheType) {
    top->setSize(CSize(300, 40));
    struct Case {
        int type;
        CSize content;
        CSize expected;
    };
    Case const cases[] = {
        {3, CSize(10, 10), CSize(39, 113)},   {3, CSize(500, 400), CSize(529, 413)},
        {2, CSize(10, 10), CSize(39, 100)},   {2, CSize(500, 400), CSize(529, 400)},
        {1, CSize(10, 10), CSize(24, 23)},    {1, CSize(500, 400), CSize(500, 413)},
        {0, CSize(10, 10), CSize(10, 10)},    {0, CSize(500, 400), CSize(500, 400)},
    };
    for (Case const& row : cases) {
        panel->setScrollType(row.type);
        EXPECT_EQ(row.expected, core->calcFullSizeFromContentSize(row.content))
            << row.type << ": " << row.content.width << "x" << row.content.height;
    }
}

// Changing settings may alter the sizes that are computed but must leave the native size and style
// alone. The last check proves that the settings did take effect, so the unchanged window is not
// just a sign that nothing happened.
TEST_F(ScrollPanelCore, SettingsAloneChangeNoNativeWindow) {
    panel->setSize(CSize(200, 150));
    wxWindow* native = core->getWxWindow();
    wxSize const size = native->GetSize();
    long const style = native->GetWindowStyleFlag();
    setSizes(0, CSize(300, 500), CSize(200, 40));
    panel->setScrollType(0);
    CLayoutSize const none = core->layoutGetDesiredSize(0);
    panel->setScrollType(3);
    panel->setVertTickScrollFactor(0.5);
    panel->setHorzTickScrollFactor(0.5);
    panel->setWheelAutoScrollEnabled(false);
    core->updateScrollRanges();
    EXPECT_EQ(size, native->GetSize());
    EXPECT_EQ(style, native->GetWindowStyleFlag());
    EXPECT_NE(none, core->layoutGetDesiredSize(0));
}

// The wheel over the content, on the screen.
class ScrollPanelWheel : public ScrollPanelCore {
protected:
    void SetUp() override {
        ScrollPanelCore::SetUp();
        ASSERT_TRUE(stage.shown);
        counter = newObj<CScrollCounter>();
        panel->handlersScrollPositionChanged().add(
            TScrollPanelDelegate(counter.get(), &CScrollCounter::onScrolled, true));
        panel->handlersMouseWheel().add(TMouseWheelDelegate(counter.get(), &CScrollCounter::onWheel, true));
        // The content is 1000 high in a view port of 200, so the vertical bar takes 29 of the 300.
        // The content's 271 then just fits, no horizontal bar is needed and the full height of 200
        // stays. The position can therefore run from 0 to 1000 - 200 = 800.
        panel->setRect(CRect(10, 10, 300, 200));
        top->setRect(CRect(0, 0, 271, 0));
        content->setRect(CRect(0, 0, 271, 1000));
        pump(50);
        ASSERT_EQ(CSize(271, 200), panel->getViewPortSize());
        // The notches come from the real pointer, so it has to stand over the panel before the
        // first one.
        moveMouseTo(core->getWxWindow(), wxPoint(100, 100));
    }
    // One notch down (5) or up (4); waits until the panel has heard of it.
    void wheel(int button) {
        // The count is taken before the click, since the event may arrive at any moment after it.
        int const before = counter->wheeled;
        ASSERT_EQ(0, xdotool({"click", std::to_string(button)}));
        ASSERT_TRUE(waitUntil([&] { return counter->wheeled > before; }, 20000));
        // Keeps the event loop going a little longer, so that a second report of the same notch
        // would be counted and fail the check below.
        pump(20);
        EXPECT_EQ(before + 1, counter->wheeled);
    }
    // The content's native window moves against the scroll position: at position 20 its top is at
    // -20.
    int contentTop() const { return nativeOf(content)->GetPosition().y; }

    P<CScrollCounter> counter;
};

// A notch moves by the tick factor times the view port's height. The first one moves 20 of 200, a
// factor of 0.1, and with 0.25 it moves 50, from 800 to 750. A notch that cannot move the content
// must not report a position change.
TEST_F(ScrollPanelWheel, ANotchScrollsByTheFactorOfTheViewPortWithinTheContent) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    wheel(5);
    EXPECT_EQ(CPoint(0, 20), panel->getScrollPosition());
    EXPECT_EQ(-20, contentTop());
    EXPECT_EQ(1, counter->scrolled);

    wheel(4);
    EXPECT_EQ(CPoint(0, 0), panel->getScrollPosition());
    EXPECT_EQ(2, counter->scrolled);
    // Not above the top.
    wheel(4);
    EXPECT_EQ(CPoint(0, 0), panel->getScrollPosition());
    EXPECT_EQ(2, counter->scrolled);

    // Not past the end: the content's height less the view port's.
    panel->setScrollPosition(CPoint(0, 790));
    // Taken after setScrollPosition, so that a report from that call does not count as one from
    // the wheel. From 790 a step of 20 would reach 810, and the end holds it at 800.
    int const told = counter->scrolled;
    wheel(5);
    EXPECT_EQ(CPoint(0, 800), panel->getScrollPosition());
    EXPECT_EQ(-800, contentTop());
    EXPECT_EQ(told + 1, counter->scrolled);
    wheel(5);
    EXPECT_EQ(CPoint(0, 800), panel->getScrollPosition());
    EXPECT_EQ(told + 1, counter->scrolled);

    // A larger factor scrolls further.
    panel->setVertTickScrollFactor(0.25);
    wheel(4);
    EXPECT_EQ(CPoint(0, 750), panel->getScrollPosition());
}

// The wheel handlers hear the notch in all three parts, or wheel() would fail; what differs is
// whether the panel scrolls by itself. It does so only if the automatic scrolling is on and the
// type allows vertical scrolling.
TEST_F(ScrollPanelWheel, NoScrollingWithTheWheelOffOrOnlySideways) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    panel->setWheelAutoScrollEnabled(false);
    wheel(5);
    EXPECT_EQ(CPoint(0, 0), panel->getScrollPosition());
    EXPECT_EQ(0, counter->scrolled);

    panel->setWheelAutoScrollEnabled(true);
    panel->setScrollType(1);
    wheel(5);
    EXPECT_EQ(CPoint(0, 0), panel->getScrollPosition());
    EXPECT_EQ(0, counter->scrolled);
    EXPECT_EQ(0, contentTop());

    panel->setScrollType(2);
    wheel(5);
    EXPECT_EQ(CPoint(0, 20), panel->getScrollPosition());
    EXPECT_EQ(1, counter->scrolled);
}

TEST_F(ScrollPanelWheel, AWheelHandlerMayLetGoOfThePanel) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    // Kept as a mere address to look for later; it must not be dereferenced after the wheel event.
    wxWindow* native = core->getWxWindow();
    counter->action = [this] {
        counter->action = nullptr;
        // The panel leaves its parent and the fixture drops its references while the panel is
        // still reporting the wheel event. The core pointer is cleared too, as it would not keep
        // the core alive.
        static_cast<IWindow*>(stage.parent.get())->removeChild(panel);
        content = nullptr;
        top = nullptr;
        core = nullptr;
        panel = nullptr;
    };
    wheel(5);
    EXPECT_EQ(nullptr, panel.get());
    // After the handlers have run the panel must not go on to scroll.
    EXPECT_EQ(0, counter->scrolled);
    // The control went with its core, once the event loop was idle.
    wxTheApp->ProcessIdle();
    wxWindowList const& children = stage.parentNative()->GetChildren();
    EXPECT_EQ(children.end(), std::find(children.begin(), children.end(), native));
}

} // namespace
} // namespace controlstest
