// The scroll panel and its top panel: the scroll state kept by the facade and
// handed to a linked core, the sub-panels moved by the scroll position, the
// smallest scroll that shows an area, and the sizes the layout gives the
// sub-panels for the core's view port.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/LayoutParams.h"
#include "zuvo/gui/layout/LayoutSpace.h"

#include "ContainerTests.h"

using namespace gui_test;

namespace {

// Delegates that write "<delegate>@<ID>=<x,y>" with the position the panel
// reports; an action may run during the call.
class CScrollHandlers : public CObject {
public:
    explicit CScrollHandlers(Log* log) : m_log(log) {}

    void d1(IScrollPanel* panel) { heard("D1", panel); }
    void d2(IScrollPanel* panel) { heard("D2", panel); }

    std::function<void()> action;

private:
    void heard(char const* delegate, IScrollPanel* panel) {
        m_log->push_back(std::string(delegate) + "@" + str(panel->getID()) + "=" +
                         pointText(panel->getScrollPosition()));
        if (action) action();
    }

    Log* m_log;
};

// Notes each call of its scroll setter before the panel's own runs.
class CNotingScrollPanel : public CScrollPanel {
public:
    explicit CNotingScrollPanel(Log* log) : m_log(log) {}

    void setScrollPosition(CPoint const& position) override {
        m_log->push_back("scrollTo(" + pointText(position) + ")");
        CScrollPanel::setScrollPosition(position);
    }

private:
    Log* m_log;
};

// A scroll panel "P" with its content panel "c" and top panel "t", linked in
// the frame; the log starts empty.
struct SLinkedPanel {
    SLinkedPanel() : panel(newObj<CScrollPanel>()) {
        panel->setID(String("P"));
        panel->getContentPanel()->setID(String("c"));
        panel->getTopPanel()->setID(String("t"));
        f.frame->addChild(panel);
        f.lines().clear();
    }
    CFakeCoreScrollPanel* core() { return fakeCoreOf<CFakeCoreScrollPanel>(panel); }
    CFakeCoreWindow* contentCore() { return coreOf(panel->getContentPanel()); }
    CFakeCoreWindow* topCore() { return coreOf(panel->getTopPanel()); }
    // One layout pass at the panel's present rectangle.
    void layout() { panel->doLayout(); }

    SContainerFrame f;
    P<CScrollPanel> panel;
};

std::string settings(IScrollPanel const* p) {
    return "type " + std::to_string(p->getScrollType()) + " at " + pointText(p->getScrollPosition()) + " v" +
           numberText(p->getVertTickScrollFactor()) + " h" + numberText(p->getHorzTickScrollFactor()) +
           (p->getWheelAutoScrollEnabled() ? " wheel" : " no wheel");
}

} // namespace

// ---------------------------------------------------------------- construction

TEST(ScrollPanel, BothConstructorsMakeTheSubPanelsAndTheDefaults) {
    SContainerFrame f;
    P<CScrollPanel> built = newObj<CScrollPanel>();
    P<ILayoutParams> params = newObj<CLayoutParams>(0.25, 0.75);
    P<CScrollPanel> placed = newObj<CScrollPanel>(f.frame.get(), nil, params.get());
    for (CScrollPanel* panel : {built.get(), placed.get()}) {
        EXPECT_EQ("type 3 at 0,0 v0.1 h0.1 wheel", settings(panel));
        EXPECT_EQ("", str(panel->getText()));
        EXPECT_TRUE(panel->handlersScrollPositionChanged().isEmpty());
        // Content first, then the top panel: children and items of the panel's own group.
        P<IScrollContentPanel> content = panel->getContentPanel();
        P<IScrollTopPanel> top = panel->getTopPanel();
        ASSERT_TRUE(content);
        ASSERT_TRUE(top);
        EXPECT_EQ((std::vector<IWindow*>{content.get(), top.get()}), childrenOf(panel));
        ASSERT_EQ(2, panel->getLayoutItemCount());
        EXPECT_EQ(static_cast<ILayoutItem*>(content.get()), panel->getLayoutItem(0).get());
        EXPECT_EQ(static_cast<ILayoutItem*>(top.get()), panel->getLayoutItem(1).get());
        EXPECT_EQ(static_cast<ILayoutGroup*>(panel), content->getParentLayoutGroup().get());
        EXPECT_EQ(static_cast<IScrollPanel*>(panel), content->getScrollPanel().get());
        EXPECT_EQ(static_cast<IScrollPanel*>(panel), top->getScrollPanel().get());
        CScrollPanel const& constant = *panel;
        EXPECT_EQ(content.get(), constant.getContentPanel().get());
        EXPECT_EQ(top.get(), constant.getTopPanel().get());
    }
    EXPECT_FALSE(built->hasDisplayLink());
    EXPECT_TRUE(built->getParentWindow().isNull());
    // The second form joins its parent with the layout parameters.
    EXPECT_EQ(static_cast<IWindow*>(f.frame.get()), placed->getParentWindow().get());
    EXPECT_EQ(params.get(), placed->getLayoutParams().get());
    EXPECT_TRUE(placed->hasDisplayLink());
    EXPECT_EQ("scrollpanel scrolltoppanel", f.containers.containers->kinds());
}

TEST(ScrollPanel, SubPanelsHoldNoReferenceToThePanel) {
    P<CScrollPanel> panel = newObj<CScrollPanel>();
    // Made by newObj and nothing else: the sub-panels took no reference.
    EXPECT_EQ(1, panel->getRefCount());
    P<IScrollTopPanel> top = panel->getTopPanel();
    P<IScrollContentPanel> content = panel->getContentPanel();
    {
        P<IScrollPanel> owner = top->getScrollPanel();
        EXPECT_EQ(2, panel->getRefCount());
        PC<IScrollPanel> constOwner = static_cast<IScrollTopPanel const&>(*top).getScrollPanel();
        EXPECT_EQ(static_cast<IScrollPanel const*>(panel.get()), constOwner.get());
    }
    EXPECT_EQ(1, panel->getRefCount());
    // The panel goes while both sub-panels are held elsewhere: they answer null.
    panel = nullptr;
    EXPECT_TRUE(top->getScrollPanel().isNull());
    EXPECT_TRUE(static_cast<IScrollTopPanel const&>(*top).getScrollPanel().isNull());
    EXPECT_TRUE(content->getScrollPanel().isNull());
    EXPECT_TRUE(top->getParentWindow().isNull());
    EXPECT_TRUE(content->getParentWindow().isNull());
}

TEST(ScrollPanel, OptionsReachTheWindowAndTheCoreFactory) {
    SContainerFrame f;
    P<CValueList> options = newObj<CValueList>();
    options->setBoolValue(String("visible"), false);
    P<CScrollPanel> panel = newObj<CScrollPanel>(options.get());
    EXPECT_FALSE(panel->isVisible());
    // The sub-panels get no options.
    EXPECT_TRUE(panel->getContentPanel()->isVisible());
    f.frame->addChild(panel);
    auto const& creations = f.containers.containers->creations;
    ASSERT_EQ(2u, creations.size());
    EXPECT_EQ(static_cast<IBase const*>(static_cast<IScrollPanel*>(panel.get())), creations[0].facade);
    ASSERT_FALSE(creations[0].optionsAbsent);
    EXPECT_FALSE(creations[0].options->getBoolValue(String("visible"), true));
    EXPECT_TRUE(creations[1].optionsAbsent);
    EXPECT_EQ(1u, f.containers.view.controls->creations.size());
    EXPECT_TRUE(f.containers.view.controls->creations[0].optionsAbsent);
}

TEST(ScrollPanel, TopPanelWithoutAScrollPanel) {
    SContainerFrame f;
    P<CScrollTopPanel> top = newObj<CScrollTopPanel>(nullptr);
    EXPECT_TRUE(top->getScrollPanel().isNull());
    top->setID(String("t"));
    f.frame->addChild(top);
    EXPECT_EQ((Log{"t:create@fake"}), f.lines());
    EXPECT_NE(nullptr, fakeCoreOf<CFakeCoreScrollTopPanel>(top));
    EXPECT_TRUE(f.containers.containers->creations.at(0).optionsAbsent);
    f.lines().clear();
    f.frame->removeChild(top);
    EXPECT_EQ((Log{"t:destroy"}), f.lines());
    EXPECT_TRUE(top->getNativeWindow().isNull());
}

// ---------------------------------------------------------------- settings and the core

TEST(ScrollPanel, SettingsAreKeptUncheckedAndReachALinkedCore) {
    P<CScrollPanel> loose = newObj<CScrollPanel>();
    loose->setScrollType(-4);
    loose->setVertTickScrollFactor(-2.5);
    loose->setHorzTickScrollFactor(7);
    loose->setWheelAutoScrollEnabled(false);
    EXPECT_EQ("type -4 at 0,0 v-2.5 h7 no wheel", settings(loose));

    SLinkedPanel s;
    s.panel->setScrollType(1);
    s.panel->setVertTickScrollFactor(0.5);
    s.panel->setHorzTickScrollFactor(0.25);
    s.panel->setWheelAutoScrollEnabled(false);
    // The same values again still reach the core; no setter starts a layout.
    s.panel->setScrollType(1);
    EXPECT_EQ((Log{"P:setScrollType(1)", "P:setVertTickScrollFactor(0.5)", "P:setHorzTickScrollFactor(0.25)",
                   "P:setWheelAutoScrollEnabled(0)", "P:setScrollType(1)"}),
              s.f.lines());
    EXPECT_EQ("type 1 at 0,0 v0.5 h0.25 no wheel", settings(s.panel));
    EXPECT_EQ(1, s.core()->scrollType);
    EXPECT_FALSE(s.core()->wheelAutoScroll);
}

TEST(ScrollPanel, ANewCoreAsksForWhatItNeedsAndGetsNothingReplayed) {
    SContainerFrame f;
    P<CScrollPanel> panel = newObj<CScrollPanel>();
    panel->setID(String("P"));
    panel->setScrollType(2);
    panel->setWheelAutoScrollEnabled(false);
    panel->setVertTickScrollFactor(0.7);
    panel->setScrollPosition(CPoint(4, 9));
    f.frame->addChild(panel);
    CFakeCoreScrollPanel* core = fakeCoreOf<CFakeCoreScrollPanel>(panel);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(2, core->scrollType);
    EXPECT_FALSE(core->wheelAutoScroll);
    EXPECT_EQ(-1.0, core->vertFactor);
    EXPECT_EQ("0,0", pointText(core->position));
    EXPECT_EQ((Log{"P:create@fake", ":create@fake", ":create@fake"}), f.lines());
    // The window's core and the panel's own reference.
    EXPECT_EQ(2, core->getRefCount());

    f.lines().clear();
    f.frame->removeChild(panel);
    EXPECT_EQ((Log{":destroy", ":destroy", "P:destroy"}), f.lines());
    // Without a core the setters only store.
    f.lines().clear();
    panel->setScrollType(3);
    panel->setScrollPosition(CPoint(1, 1));
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ("type 3 at 1,1 v0.7 h0.1 no wheel", settings(panel));
}

TEST(ScrollPanel, ShowingWithoutAFactoryFailsNamingIt) {
    struct SCase {
        std::vector<String> names;
        char const* missing;
        bool panelLinked;
    };
    SCase const cases[] = {
        {{ICoreScrollTopPanelFactory::SysType}, "zuvo.gui.CoreScrollPanelFactory", false},
        {{ICoreScrollPanelFactory::SysType}, "zuvo.gui.CoreScrollTopPanelFactory", true},
    };
    for (SCase const& c : cases) {
        SControlFrame f;
        SFakeContainers containers(f.ui, c.names);
        P<CScrollPanel> panel = newObj<CScrollPanel>();
        try {
            f.frame->addChild(panel);
            ADD_FAILURE() << "linked without " << c.missing;
        } catch (CNoSuchObjectError const& e) {
            EXPECT_EQ(std::string("No core window factory of type ") + c.missing + " was found.", str(e.getText()));
        }
        EXPECT_EQ(c.panelLinked, panel->hasDisplayLink()) << c.missing;
        EXPECT_FALSE(panel->getTopPanel()->hasDisplayLink()) << c.missing;
    }
}

TEST(ScrollPanel, AnObjectOfAnotherKindUnderTheFactoryNameIsACastError) {
    std::vector<String> const names = {ICoreScrollPanelFactory::SysType, ICoreScrollTopPanelFactory::SysType};
    for (String const& name : names) {
        SControlFrame f;
        SFakeContainers containers(f.ui, {name == names[0] ? names[1] : names[0]});
        f.ui.gui.system->addSubSystem(name, f.ui.controls.get());
        P<CScrollPanel> panel = newObj<CScrollPanel>();
        EXPECT_THROW(f.frame->addChild(panel), CCastError) << str(name);
        EXPECT_FALSE(panel->getTopPanel()->hasDisplayLink()) << str(name);
        EXPECT_EQ(name != ICoreScrollPanelFactory::SysType, panel->hasDisplayLink()) << str(name);
    }
}

// ---------------------------------------------------------------- scrolling

TEST(ScrollPanel, ScrollingMovesTheSubPanelsThenTellsTheCoreAndTheDelegates) {
    SLinkedPanel s;
    s.panel->getTopPanel()->setSize(CSize(300, 20));
    P<CScrollHandlers> handlers = newObj<CScrollHandlers>(&s.f.lines());
    s.panel->handlersScrollPositionChanged().add(TScrollPanelDelegate(handlers.get(), &CScrollHandlers::d1, true));
    s.panel->handlersScrollPositionChanged().add(TScrollPanelDelegate(handlers.get(), &CScrollHandlers::d2, true));
    s.f.lines().clear();

    s.panel->setScrollPosition(CPoint(30, 50));
    EXPECT_EQ("-30,0", positionOf(s.panel->getTopPanel()));
    EXPECT_EQ("-30,-30", positionOf(s.panel->getContentPanel()));
    // Newest delegate first, each once, after the core.
    EXPECT_EQ((Log{"t:setPosition", "c:setPosition", "P:setScrollPosition(30,50)/was 30,50", "D2@P=30,50",
                   "D1@P=30,50"}),
              s.f.lines());
    EXPECT_EQ("-30,0", pointText(CPoint(s.topCore()->rect.x, s.topCore()->rect.y)));
    EXPECT_EQ("-30,-30", pointText(CPoint(s.contentCore()->rect.x, s.contentCore()->rect.y)));

    // The same position: nothing moves and nobody hears of it.
    s.f.lines().clear();
    s.panel->getContentPanel()->setPosition(CPoint(1, 1));
    s.f.lines().clear();
    s.panel->setScrollPosition(CPoint(30, 50));
    EXPECT_TRUE(s.f.lines().empty());
    EXPECT_EQ("1,1", positionOf(s.panel->getContentPanel()));

    // Any point is taken as it is.
    s.panel->setScrollPosition(CPoint(-10, 5000));
    EXPECT_EQ("-10,5000", pointText(s.panel->getScrollPosition()));
    EXPECT_EQ("10,0", positionOf(s.panel->getTopPanel()));
    EXPECT_EQ("10,-4980", positionOf(s.panel->getContentPanel()));
    EXPECT_EQ("-10,5000", pointText(s.core()->position));
}

TEST(ScrollPanel, EveryChangeIsToldAndADelegateMayScrollOn) {
    P<CScrollPanel> panel = newObj<CScrollPanel>();
    panel->setID(String("P"));
    Log heard;
    P<CScrollHandlers> handlers = newObj<CScrollHandlers>(&heard);
    panel->handlersScrollPositionChanged().add(TScrollPanelDelegate(handlers.get(), &CScrollHandlers::d1, false));
    panel->setScrollPosition(CPoint(0, 7));
    panel->setScrollPosition(CPoint(3, 7));
    EXPECT_EQ((Log{"D1@P=0,7", "D1@P=3,7"}), heard);
    // A delegate that scrolls on: the inner call runs whole, then the outer ends.
    heard.clear();
    handlers->action = [&panel, &handlers] {
        handlers->action = nullptr;
        panel->setScrollPosition(CPoint(9, 9));
    };
    panel->setScrollPosition(CPoint(5, 5));
    EXPECT_EQ((Log{"D1@P=5,5", "D1@P=9,9"}), heard);
    EXPECT_EQ("9,9", pointText(panel->getScrollPosition()));
}

TEST(ScrollPanel, AScrollThatReleasesThePanelEndsSafely) {
    P<CScrollPanel> panel = newObj<CScrollPanel>();
    Log heard;
    P<CScrollHandlers> handlers = newObj<CScrollHandlers>(&heard);
    panel->handlersScrollPositionChanged().add(TScrollPanelDelegate(handlers.get(), &CScrollHandlers::d1, false));
    panel->handlersScrollPositionChanged().add(TScrollPanelDelegate(handlers.get(), &CScrollHandlers::d2, false));
    IScrollPanel* raw = panel.get();
    handlers->action = [&panel] { panel = nullptr; };
    raw->setScrollPosition(CPoint(1, 2));
    // The newest delegate dropped the panel: the older one is not reached.
    EXPECT_EQ((Log{"D2@=1,2"}), heard);
    EXPECT_TRUE(panel.isNull());
}

TEST(ScrollPanel, ViewPortWithAndWithoutCore) {
    P<CScrollPanel> loose = newObj<CScrollPanel>();
    loose->setSize(CSize(120, 80));
    loose->setScrollPosition(CPoint(5, -6));
    EXPECT_EQ("120x80", sizeText(loose->getViewPortSize()));
    EXPECT_EQ("5,-6,120,80", rectText(loose->getViewPortRect()));
    EXPECT_EQ("33x44", sizeText(loose->calcViewPortSizeFromSize(CSize(33, 44))));

    SLinkedPanel s;
    s.panel->setSize(CSize(120, 80));
    s.core()->viewPort = CSize(100, 50);
    s.panel->setScrollPosition(CPoint(7, 8));
    EXPECT_EQ("100x50", sizeText(s.panel->getViewPortSize()));
    EXPECT_EQ("7,8,100,50", rectText(s.panel->getViewPortRect()));
    EXPECT_EQ("100x50", sizeText(s.panel->calcViewPortSizeFromSize(CSize(33, 44))));
    ASSERT_EQ(1u, s.core()->asked.size());
    EXPECT_EQ("33x44", sizeText(s.core()->asked[0]));
}

TEST(ScrollPanel, EnsureVisibleScrollsAsLittleAsNeeded) {
    struct SCase {
        CPoint start;
        CRect area;
        char const* calls;
    };
    // View port 100 x 100; "" when the area is shown already and no scroll is asked for.
    SCase const cases[] = {
        {CPoint(0, 0), CRect(10, 150, 20, 30), "scrollTo(0,80)"},
        {CPoint(0, 0), CRect(10, 10, 20, 20), ""},
        {CPoint(0, 0), CRect(0, 0, 100, 100), ""},
        {CPoint(0, 0), CRect(0, 50, 10, 300), "scrollTo(0,50)"},
        {CPoint(0, 0), CRect(-20, 0, 10, 10), "scrollTo(-20,0)"},
        {CPoint(0, 200), CRect(0, 50, 10, 20), "scrollTo(0,50)"},
        // Far edges meet on both axes.
        {CPoint(0, 0), CRect(150, 120, 10, 10), "scrollTo(60,30)"},
        // Partly left of the view port: the left edge wins.
        {CPoint(50, 0), CRect(40, 10, 20, 10), "scrollTo(40,0)"},
        // Wider than the view port and begins inside it: its left edge wins.
        {CPoint(0, 0), CRect(30, 0, 200, 10), "scrollTo(30,0)"},
        // One pixel past the bottom edge.
        {CPoint(0, 0), CRect(0, 91, 10, 10), "scrollTo(0,1)"},
        // An empty area at the view port's far corner lies inside.
        {CPoint(0, 0), CRect(99, 99, 1, 1), ""},
        // Far beyond the range of the coordinates: no overflow on the way.
        {CPoint(0, 0), CRect(2147483600, 0, 40, 10), "scrollTo(2147483540,0)"},
    };
    for (SCase const& c : cases) {
        Log calls;
        P<CNotingScrollPanel> panel = newObj<CNotingScrollPanel>(&calls);
        panel->setSize(CSize(100, 100));
        panel->setScrollPosition(c.start);
        calls.clear();
        panel->ensureVisible(c.area);
        std::string const label = rectText(c.area) + " from " + pointText(c.start);
        EXPECT_EQ(std::string(c.calls), calls.empty() ? std::string() : calls[0]) << label;
        EXPECT_LE(calls.size(), 1u) << label;
    }
}

// ---------------------------------------------------------------- layout

TEST(ScrollPanel, LayoutSizesTheSubPanelsForTheViewPort) {
    struct SCase {
        int type;
        CLayoutSize content;
        CLayoutSize top;
        char const* contentSize;
        char const* topSize;
    };
    // The core answers a view port of 300 x 200 for the panel's layout size.
    SCase const cases[] = {
        {2, CLayoutSize(500, 100, true, true), CLayoutSize(0, 0, true, true), "300!x200!", "300!x0!"},
        {3, CLayoutSize(500, 100, true, true), CLayoutSize(400, 20, true, true), "500!x200!", "500!x20!"},
        {1, CLayoutSize(100, 400, true, true), CLayoutSize(0, 0, true, true), "300!x200!", "300!x0!"},
        {0, CLayoutSize(500, 100, true, true), CLayoutSize(400, 20, true, true), "500!x200!", "500!x20!"},
        {9, CLayoutSize(500, 100, true, true), CLayoutSize(400, 20, true, true), "500!x200!", "500!x20!"},
        // Taller content keeps its height under type 3 and 2, not under type 1.
        {3, CLayoutSize(100, 400, true, true), CLayoutSize(0, 0, true, true), "300!x400!", "300!x0!"},
        {2, CLayoutSize(100, 400, true, true), CLayoutSize(0, 0, true, true), "300!x400!", "300!x0!"},
        // An open content width: type 2 takes the panel's fixed width, the
        // others leave both widths open.
        {2, CLayoutSize(100, 50, false, true), CLayoutSize(0, 10, true, true), "300!x200!", "300!x10!"},
        {3, CLayoutSize(100, 50, false, true), CLayoutSize(0, 10, true, true), "300x200!", "300x10!"},
        // An open top width opens the content's width too; the top height stays as desired.
        {3, CLayoutSize(100, 50, true, true), CLayoutSize(0, 10, false, false), "300x200!", "300x10"},
        // Type 1 takes the panel's fixed height for an open content height.
        {1, CLayoutSize(100, 50, true, false), CLayoutSize(0, 0, true, true), "300!x200!", "300!x0!"},
    };
    for (SCase const& c : cases) {
        SLinkedPanel s;
        s.panel->setRect(CRect(0, 0, 320, 240));
        s.panel->setScrollType(c.type);
        s.contentCore()->desired = c.content;
        s.topCore()->desired = c.top;
        s.core()->asked.clear();
        s.layout();
        std::string const label = "type " + std::to_string(c.type) + " " + layoutText(c.content) + " " +
                                  layoutText(c.top);
        EXPECT_EQ(c.contentSize, layoutText(s.panel->getContentPanel()->getCurrentLayoutSize())) << label;
        EXPECT_EQ(c.topSize, layoutText(s.panel->getTopPanel()->getCurrentLayoutSize())) << label;
        // The core was asked for the view port of the panel's layout size.
        ASSERT_FALSE(s.core()->asked.empty()) << label;
        EXPECT_EQ("320x240", sizeText(s.core()->asked[0])) << label;
    }
}

TEST(ScrollPanel, OpenAxesOfThePanelOpenTheSubPanels) {
    struct SCase {
        CLayoutSize own;
        bool topHeightFinal;
        char const* content;
        char const* top;
    };
    SCase const cases[] = {
        {CLayoutSize(320, 240, false, true), true, "500x200", "500x20!"},
        {CLayoutSize(320, 240, false, true), false, "500x200", "500x20"},
        {CLayoutSize(320, 240, true, false), true, "500x200", "500x20!"},
        {CLayoutSize(320, 240, true, true), true, "500!x200!", "500!x20!"},
    };
    for (SCase const& c : cases) {
        SLinkedPanel s;
        s.contentCore()->desired = CLayoutSize(500, 100, true, true);
        s.topCore()->desired = CLayoutSize(400, 20, true, c.topHeightFinal);
        s.panel->layoutBegin();
        s.panel->setCurrentLayoutSize(c.own);
        s.panel->layoutContinue(false);
        std::string const label = layoutText(c.own) + (c.topHeightFinal ? " top!" : " top");
        EXPECT_EQ(c.content, layoutText(s.panel->getContentPanel()->getCurrentLayoutSize())) << label;
        EXPECT_EQ(c.top, layoutText(s.panel->getTopPanel()->getCurrentLayoutSize())) << label;
        s.panel->layoutAbort();
    }
}

TEST(ScrollPanel, AChangedFlagAsksForAnotherStep) {
    SLinkedPanel s;
    s.contentCore()->desired = CLayoutSize(50, 50, true, true);
    s.topCore()->desired = CLayoutSize(0, 10, true, true);
    s.panel->layoutBegin();
    s.panel->setCurrentLayoutSize(CLayoutSize(320, 240, true, true));
    // The sub-panels' flags were cleared by the begin: the first step sets them.
    EXPECT_TRUE(s.panel->layoutContinue(false));
    // Nothing changed and every core and item is content.
    EXPECT_FALSE(s.panel->layoutContinue(false));
    // Only a size changed: no further step.
    s.contentCore()->desired = CLayoutSize(60, 50, true, true);
    EXPECT_FALSE(s.panel->layoutContinue(false));
    // The panel's width opens: the flags of both sub-panels change.
    s.panel->setCurrentLayoutSize(CLayoutSize(320, 240, false, true));
    EXPECT_TRUE(s.panel->layoutContinue(false));
    EXPECT_FALSE(s.panel->layoutContinue(false));
    s.panel->layoutAbort();
}

TEST(ScrollPanel, FinishPutsTheContentBelowTheTopPanelAndUpdatesTheRanges) {
    SLinkedPanel s;
    s.panel->setRect(CRect(5, 6, 320, 240));
    s.contentCore()->desired = CLayoutSize(500, 100, true, true);
    s.topCore()->desired = CLayoutSize(400, 20, true, true);
    s.panel->setScrollPosition(CPoint(30, 50));
    s.f.lines().clear();
    s.layout();
    EXPECT_EQ(1u, only(s.f.lines(), "P:updateScrollRanges").size());
    // The update comes after the content panel was placed.
    EXPECT_EQ("P:updateScrollRanges", s.f.lines().back());
    EXPECT_EQ("-30,-30,500,200", rectText(s.panel->getContentPanel()->getRect()));
    EXPECT_EQ("-30,0,500,20", rectText(s.panel->getTopPanel()->getRect()));
    EXPECT_EQ("5,6,320,240", rectText(s.panel->getRect()));
    // Layout never changes the scroll position.
    EXPECT_EQ("30,50", pointText(s.panel->getScrollPosition()));

    // Without a core the pass places the content panel all the same.
    P<CScrollPanel> loose = newObj<CScrollPanel>();
    loose->setRect(CRect(0, 0, 100, 100));
    loose->getTopPanel()->setLayout(newObj<CGrowLayout>(1));
    P<CLayoutSpace> band = newObj<CLayoutSpace>(10, 15, nullptr);
    loose->getTopPanel()->addLayoutItem(band);
    loose->setScrollPosition(CPoint(2, 3));
    loose->doLayout();
    EXPECT_EQ("-2,0,100,15", rectText(loose->getTopPanel()->getRect()));
    EXPECT_EQ("-2,12,100,100", rectText(loose->getContentPanel()->getRect()));
}
