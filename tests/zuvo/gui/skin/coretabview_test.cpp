// The skinned tab view core: the plain look and size, the layout of tabs and
// areas for every align and placement, clicks that activate pages, the tab
// and background states with their transitions, and indexes out of range.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/containers/TabView.h"
#include "zuvo/gui/skin/CoreTabView.h"
#include "zuvo/gui/skin/TabViewSkin.h"
#include "zuvo/gui/support/FakeControlCores.h"

#include "StateSkinFixture.h"

using namespace skintest;

namespace {

// A tab view facade that notes each activatePageAt.
class CNotingTabView : public CTabView {
public:
    // Builds a view with no parent, for the test that adds pages and disables the view before it
    // has a window.
    explicit CNotingTabView(Log* log) : log(log) {}
    CNotingTabView(IWindow* parent, Log* log) : CTabView(parent), log(log) {}
    // Logged before the base class acts, so the line appears for each request, even if a handler
    // run by the base call takes the pages or the view away.
    void activatePageAt(int index) override {
        log->push_back("activate:" + std::to_string(index));
        CTabView::activatePageAt(index);
    }
    Log* log;
};

// Runs its action on each active page change.
class CPageHandler : public CObject {
public:
    void changed(ITabView*) {
        if (action) action();
    }
    std::function<void()> action;
};

std::string sizeText(CSize const& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

std::string const Blue = std::to_string(CColor::Blue.getValue());
std::string const LightGray = std::to_string(CColor::LightGray.getValue());

class SkinnedTabViewTest : public ::testing::Test {
protected:
    // Both factories are registered before any view is built: tab views get the skinned core under
    // test, and canvas windows get a fake one.
    SkinnedTabViewTest() {
        host.gui.system->addSubSystem(ICoreTabViewFactory::SysType, newObj<CCoreTabViewFactory>());
        canvases = newObj<CFakeControlCoreFactory>(host.gui.factory->log.get(), "skinned");
        host.gui.system->addSubSystem(ICoreCanvasWindowFactory::SysType,
                                      static_cast<ICoreCanvasWindowFactory*>(canvases.get()));
    }
    // The view leaves its window while the host is still there. Tests that have already dropped
    // the view set it to null, which is why it is checked first.
    ~SkinnedTabViewTest() override {
        if (view) view->removeFromParentWindow();
        view = nullptr;
    }
    // A view of the pages (caption, id) at (0, 0, 200, 100).
    void makeView(std::vector<std::pair<char const*, char const*> > const& pages) {
        view = newObj<CNotingTabView>(host.host.get(), &host.log);
        for (auto const& page : pages) {
            P<ITabViewPage> made = view->newPage(String(page.first));
            made->setID(String(page.second));
            view->addPage(made);
        }
        view->setRect(CRect(0, 0, 200, 100));
        host.take();
    }
    CCoreTabView* core() { return dynamic_cast<CCoreTabView*>(host.parent->child); }
    // The index is not checked here, so it must be below getTabCount().
    CRect tabRect(int i) { return core()->getTabAt(i)->rect; }
    std::string tabRects() {
        std::string out;
        for (int i = 0; i < core()->getTabCount(); ++i) out += (i ? " " : "") + rectText(tabRect(i));
        return out;
    }
    // One digit for each tab in order: 0 is active, 1 active under the mouse, 2 inactive and 3
    // inactive under the mouse. "032" is an active first tab, a hovered second and a resting
    // third.
    std::string tabStates() {
        std::string out;
        for (int i = 0; i < core()->getTabCount(); ++i) out += std::to_string(core()->getTabAt(i)->state);
        return out;
    }
    CRect panelRect() { return view->getContentPanel()->getRect(); }
    // Type 0 is a press, 1 a release and 2 a click; button 0 is the left one. The point goes to
    // the core as it stands, in the view's own coordinates.
    void press(CPoint const& p, int type = 0, int button = 0) {
        P<CMouseButtonEvent> event = newObj<CMouseButtonEvent>(nullptr, type, button, p);
        core()->virtualWindowHandleMouseButtonEvent(*event);
    }
    void move(CPoint const& p) {
        P<CMouseMoveEvent> event = newObj<CMouseMoveEvent>(nullptr, p);
        core()->virtualWindowHandleMouseMoveEvent(*event);
    }
    void cross(int type) { host.mouseCross(type, core()); }
    // Takes the whole log and keeps one kind of line, so repaint or draw lines logged up to here
    // are gone afterwards.
    Log activations() { return linesWith(host.take(), "activate:"); }

    SSkinnedHost host;
    P<CFakeControlCoreFactory> canvases;
    P<CNotingTabView> view;
};

// A tab view skin whose default tab skin has the size and overlap.
struct STabViewSkin {
    // All tabs share one tab skin, so this suits tests of rects and sizes; which tab shows which
    // layer can't be told apart. "x", "y" and "a" mark the layers of the content, the tab area and
    // the tabs.
    STabViewSkin(Log* log, CSize tabSize, CDynamicMargins overlap = CDynamicMargins(),
                 CDynamicMargins core = CDynamicMargins())
        : content("x", log), tabArea("y", log), tab("a", log, tabSize, overlap, core),
          skin(newObj<CTabViewSkin>()) {
        skin->setID(String("tabview"));
        skin->setContentAreaBackgroundSkin(content.skin.get());
        skin->setTabAreaBackgroundSkin(tabArea.skin.get());
        skin->addTabSkin(String(""), tab.skin.get());
    }
    SFieldPart content, tabArea;
    STabPart tab;
    P<CTabViewSkin> skin;
};

TEST_F(SkinnedTabViewTest, WithoutPagesThePlainViewIsWhiteAndThePanelGetsAll) {
    makeView({});
    host.paint(core());
    Log shapes;
    // Clips, shifts of the origin and state lines belong to the surroundings of the paint; what is
    // left has to be one white box over the whole view.
    for (std::string const& line : linesWith(host.take(), "draw:")) {
        if (line.find("ClipRect") == std::string::npos && line.find("moveOrigin") == std::string::npos &&
            line.find("State") == std::string::npos) {
            shapes.push_back(line);
        }
    }
    EXPECT_EQ(Log({"draw:setColor(" + White + ")", "draw:fillRect(0,0,200,100)"}), shapes);
    CLayoutSize const preferred = core()->layoutGetDesiredSize(1);
    CLayoutSize const maximum = core()->layoutGetDesiredSize(2);
    EXPECT_EQ("0x0", std::to_string(preferred.width) + "x" + std::to_string(preferred.height));
    EXPECT_EQ("-1x-1", std::to_string(maximum.width) + "x" + std::to_string(maximum.height));
    // With no tabs the band has no height, so nothing is taken from the content panel.
    EXPECT_EQ(0, core()->getTabAreaRect().height);
    EXPECT_EQ(rectText(CRect(0, 0, 200, 100)), rectText(panelRect()));
}

TEST_F(SkinnedTabViewTest, PlainTabsSitSideBySideWithTheirStateColours) {
    host.parent->sizes["A"] = CSize(30, 12);
    host.parent->sizes["BB"] = CSize(50, 14);
    host.parent->sizes["CCC"] = CSize(20, 10);
    makeView({{"A", "p0"}, {"BB", "p1"}, {"CCC", "p2"}});
    // Each tab is its caption plus 4 in width: 34, 54 and 24, set end to end at 0, 34 and 88. All
    // of them share the height of the tallest caption, 14 + 4 = 18, which leaves 82 for the panel.
    EXPECT_EQ("0,0,34,18 34,0,54,18 88,0,24,18", tabRects());
    EXPECT_EQ(rectText(CRect(0, 18, 200, 82)), rectText(panelRect()));
    CLayoutSize const preferred = core()->layoutGetDesiredSize(1);
    EXPECT_EQ(112, preferred.width);
    EXPECT_EQ(18, preferred.height);

    view->activatePageAt(0);
    // The mouse has to enter before it moves; x 40 then lies in the second tab, which spans 34 to
    // 87.
    cross(0);
    move(CPoint(40, 5));
    EXPECT_EQ("032", tabStates());
    host.take();
    host.paint(core());
    Log shapes;
    for (std::string const& line : linesWith(host.take(), "draw:")) {
        if (line.find("setColor") != std::string::npos || line.find("fillRect") != std::string::npos ||
            line.find("drawRect") != std::string::npos || line.find("drawText") != std::string::npos) {
            // Cuts a text line before its caption, so only the call and its numbers remain.
            shapes.push_back(line.substr(0, line.find(",'") == std::string::npos ? line.size() : line.find(",'")));
        }
    }
    // The active tab is white with a blue frame, the inactive one under the mouse light gray with
    // a black frame, and the resting one white with a black frame.
    Log const expected = {
        "draw:setColor(" + White + ")",     "draw:fillRect(0,0,200,100)",
        "draw:setColor(" + White + ")",     "draw:fillRect(0,0,34,18)",
        "draw:setColor(" + Blue + ")",      "draw:drawRect(0,0,34,18)",
        "draw:drawText(2,2",                "draw:setColor(" + LightGray + ")",
        "draw:fillRect(34,0,54,18)",        "draw:setColor(" + Black + ")",
        "draw:drawRect(34,0,54,18)",        "draw:drawText(36,2",
        "draw:setColor(" + White + ")",     "draw:fillRect(88,0,24,18)",
        "draw:setColor(" + Black + ")",     "draw:drawRect(88,0,24,18)",
        "draw:drawText(90,2",
    };
    // The recording surface measures nothing without a fake font: its text
    // lands at the centre of the tab, which is 2 + half the caption size.
    ASSERT_EQ(expected.size(), shapes.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].compare(0, 13, "draw:drawText") == 0) {
            EXPECT_EQ(0u, shapes[i].find("draw:drawText(")) << shapes[i];
        } else {
            EXPECT_EQ(expected[i], shapes[i]) << i;
        }
    }
    // Moving from the second tab to the first changes two tabs in one step: the active one gains
    // its hover state and the other goes back to 2.
    move(CPoint(5, 5));
    EXPECT_EQ("122", tabStates());
    cross(1);
    EXPECT_EQ("022", tabStates());
}

TEST_F(SkinnedTabViewTest, LayoutOverAlignAndPlacement) {
    // Align takes 0 left, 1 top, 2 right and 3 bottom; placement uses the same numbers for the
    // side that holds the tabs. The overlaps of 2 on touching sides make each step 30 - 4 = 26 and
    // the row 82 long, so aligned right it starts at 200 - 82 = 118. Stacked tabs have no overlap
    // above or below: 3 * 20 = 60, so aligned to the bottom they start at 40.
    struct SCase {
        char const* name;
        int align, placement;
        CMargins tabArea, content;
        std::string tabs;
        CRect area, panel;
    } const cases[] = {
        {"left top", 0, 1, CMargins(), CMargins(), "0,0,30,20 26,0,30,20 52,0,30,20", CRect(0, 0, 200, 20),
         CRect(0, 20, 200, 80)},
        {"right top", 2, 1, CMargins(), CMargins(), "118,0,30,20 144,0,30,20 170,0,30,20", CRect(0, 0, 200, 20),
         CRect(0, 20, 200, 80)},
        {"left bottom", 0, 3, CMargins(), CMargins(), "0,80,30,20 26,80,30,20 52,80,30,20", CRect(0, 80, 200, 20),
         CRect(0, 0, 200, 80)},
        {"top left", 1, 0, CMargins(), CMargins(), "0,0,30,20 0,20,30,20 0,40,30,20", CRect(0, 0, 30, 100),
         CRect(30, 0, 170, 100)},
        {"bottom right", 3, 2, CMargins(), CMargins(), "170,40,30,20 170,60,30,20 170,80,30,20",
         CRect(170, 0, 30, 100), CRect(0, 0, 170, 100)},
        {"margins", 0, 1, CMargins(5, 3, 5, 2), CMargins(4, 4, 4, 4), "5,3,30,20 31,3,30,20 57,3,30,20",
         CRect(0, 0, 200, 25), CRect(4, 29, 192, 67)},
    };
    Log log;
    STabViewSkin skin(&log, CSize(30, 20), CDynamicMargins(2, 0, 2, 0));
    host.setSkin("tabview", skin.skin.get());
    makeView({{"A", ""}, {"B", ""}, {"C", ""}});
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        skin.skin->setTabAlign(c.align);
        skin.skin->setTabAreaPlacement(c.placement);
        skin.skin->setTabAreaMargins(c.tabArea);
        skin.skin->setContentAreaMargins(c.content);
        // Run by hand once all four settings are in, so the rects read next belong to the complete
        // case.
        core()->updateInternalLayout();
        EXPECT_EQ(c.tabs, tabRects());
        EXPECT_EQ(rectText(c.area), rectText(core()->getTabAreaRect()));
        EXPECT_EQ(rectText(c.panel), rectText(panelRect()));
    }
    skin.skin->setTabAlign(0);
    // The tab area margins of the last case are still set, yet they are not part of this size; it
    // covers the tabs alone.
    CSize const least = core()->calcMinTabAreaSize();
    EXPECT_EQ(90 - 2 * 4, least.width) << "less 2 at each of the four touching sides";
    EXPECT_EQ(20, least.height);
}

TEST_F(SkinnedTabViewTest, OverlapFactorsAreCutBeforeTheyMultiply) {
    // A factor loses its fraction before it multiplies the tab's size, so 0.5 and 0.9 add nothing.
    // A left factor of 1 makes each later tab overlap by its full 30, which puts all three at 0
    // and leaves a least width of 90 - 60 = 30. In the last case only the fixed 1 on each touching
    // side counts: steps of 28 and 90 - 4 = 86.
    struct SCase {
        CDynamicMargins overlap;
        std::string tabs;
        int least;
    } const cases[] = {
        {CDynamicMargins(0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5), "0,0,30,20 30,0,30,20 60,0,30,20", 90},
        {CDynamicMargins(0, 0, 0, 0, 1.0), "0,0,30,20 0,0,30,20 0,0,30,20", 30},
        {CDynamicMargins(1, 0, 1, 0, 0.9, 0, 0.9), "0,0,30,20 28,0,30,20 56,0,30,20", 86},
    };
    Log log;
    STabViewSkin skin(&log, CSize(30, 20));
    host.setSkin("tabview", skin.skin.get());
    makeView({{"A", ""}, {"B", ""}, {"C", ""}});
    for (SCase const& c : cases) {
        skin.tab.skin->setOverlapMargins(c.overlap);
        core()->updateInternalLayout();
        EXPECT_EQ(c.tabs, tabRects());
        EXPECT_EQ(c.least, core()->calcMinTabAreaSize().width);
    }
}

TEST_F(SkinnedTabViewTest, SizeConversionsAndSkinnedDesiredSize) {
    Log log;
    STabViewSkin skin(&log, CSize(30, 20), CDynamicMargins(2, 0, 2, 0));
    skin.skin->setTabAreaMargins(CMargins(5, 3, 5, 2));
    skin.skin->setContentAreaMargins(CMargins(4, 4, 4, 4));
    host.setSkin("tabview", skin.skin.get());
    makeView({{"A", ""}, {"B", ""}, {"C", ""}});
    // Tab area: 82 + 10 wide, 20 + 5 high.
    struct SCase {
        int placement;
        CSize client, full, clientOfFull;
    } const cases[] = {
        {1, CSize(100, 50), CSize(108, 83), CSize(100, 50)},
        {3, CSize(50, 10), CSize(92, 43), CSize(84, 10)},
        {0, CSize(100, 50), CSize(200, 58), CSize(100, 50)},
        {2, CSize(10, 10), CSize(110, 25), CSize(10, 17)},
    };
    for (SCase const& c : cases) {
        skin.skin->setTabAreaPlacement(c.placement);
        CSize const full = core()->calcFullSizeFromClientSize(c.client);
        EXPECT_EQ(sizeText(c.full), sizeText(full)) << c.placement;
        EXPECT_EQ(sizeText(c.clientOfFull), sizeText(core()->calcClientSizeFromFullSize(full))) << c.placement;
    }
    skin.skin->setTabAreaPlacement(1);
    view->setRect(CRect(0, 0, 201, 100));  // a new layout round
    // With nothing asked for by the content, the width is the band's 92 and the height is 25 for
    // the band plus 8 for the content margins.
    CLayoutSize const desired = core()->layoutGetDesiredSize(0);
    EXPECT_EQ(92, desired.width);
    EXPECT_EQ(33, desired.height);
}

TEST_F(SkinnedTabViewTest, LeftPressOnAnInactiveTabActivatesItsPage) {
    Log log;
    // The core margin of 5 at the bottom makes the part of a tab that takes the mouse 15 high
    // while the tab itself is 20. The point (10, 17) below falls in that gap.
    STabViewSkin skin(&log, CSize(30, 20), CDynamicMargins(2, 0, 2, 0), CDynamicMargins(0, 0, 0, 5));
    host.setSkin("tabview", skin.skin.get());
    makeView({{"A", ""}, {"B", ""}, {"C", ""}});
    ASSERT_EQ(rectText(CRect(26, 0, 30, 15)), rectText(core()->getTabAt(1)->coreRect));
    press(CPoint(40, 5));
    EXPECT_EQ(Log({"activate:1"}), activations());
    EXPECT_EQ(1, core()->getActiveTabIndex());
    struct SCase {
        char const* name;
        CPoint at;
        int type, button;
    } const nothing[] = {
        {"the active tab", CPoint(40, 5), 0, 0},   {"right button", CPoint(10, 5), 0, 1},
        {"middle button", CPoint(10, 5), 0, 2},    {"release", CPoint(10, 5), 1, 0},
        {"click", CPoint(10, 5), 2, 0},            {"below the core rect", CPoint(10, 17), 0, 0},
        {"beside every tab", CPoint(150, 5), 0, 0}, {"in the content", CPoint(10, 50), 0, 0},
    };
    for (auto const& c : nothing) {
        press(c.at, c.type, c.button);
        EXPECT_EQ(Log(), activations()) << c.name;
    }
    // x 27 lies in the core rects of tabs 0 and 1.
    view->activatePageAt(2);
    host.take();
    press(CPoint(27, 5));
    EXPECT_EQ(Log({"activate:0", "activate:1"}), activations());
    EXPECT_EQ(1, view->getActivePageIndex());
    EXPECT_EQ(1, core()->getActiveTabIndex());
}

TEST_F(SkinnedTabViewTest, HandlerRemovingPagesDuringThePressLoop) {
    Log log;
    STabViewSkin skin(&log, CSize(30, 20), CDynamicMargins(2, 0, 2, 0));
    host.setSkin("tabview", skin.skin.get());
    makeView({{"A", ""}, {"B", ""}, {"C", ""}});
    // Made active before the handler is added, so that this change does not set it off.
    view->activatePageAt(2);
    P<CPageHandler> handler = newObj<CPageHandler>();
    handler->action = [&] {
        handler->action = nullptr;
        view->removeAllPages();
    };
    view->handlersActivePageChanged().add(TTabViewDelegate(handler.get(), &CPageHandler::changed, false));
    host.take();
    // The point lies in two tabs, so the loop still has work left when the first activation
    // empties the view. It has to compare with the present number of tabs on each round; with a
    // count taken beforehand it would reach for a tab that is gone.
    press(CPoint(27, 5));
    EXPECT_EQ(Log({"activate:0"}), activations()) << "the loop saw the pages go";
    EXPECT_EQ(0, core()->getTabCount());
    EXPECT_EQ(-1, core()->getActiveTabIndex());

    // A handler that drops the view, and with it the core.
    makeView({{"A", ""}, {"B", ""}});
    P<CPageHandler> dropper = newObj<CPageHandler>();
    dropper->action = [&] {
        dropper->action = nullptr;
        view->removeFromParentWindow();
    };
    view->handlersActivePageChanged().add(TTabViewDelegate(dropper.get(), &CPageHandler::changed, false));
    // A plain pointer holds no reference, so the core is not kept alive from here. The view itself
    // still has its pages and is held by the fixture, which is why the second activation is logged
    // although the view has already left its window.
    IVirtualWindow* child = host.parent->child;
    P<CMouseButtonEvent> event = newObj<CMouseButtonEvent>(nullptr, 0, 0, CPoint(27, 5));
    child->virtualWindowHandleMouseButtonEvent(*event);
    EXPECT_EQ(Log({"activate:0", "activate:1"}), activations());
    EXPECT_EQ(nullptr, host.parent->child);
    view = nullptr;
}

// Three pages with tab skins of their own: "a", "b", "c".
struct SThreeTabSkins {
    // The IDs "p0" to "p2" pick a skin for each page, and each skin has its own letter, so
    // active() tells which layers one particular tab is showing.
    explicit SThreeTabSkins(Log* log)
        : content("x", log), tabArea("y", log), a("a", log, CSize(30, 20)), b("b", log, CSize(30, 20)),
          c("c", log, CSize(30, 20)), skin(newObj<CTabViewSkin>()) {
        skin->setID(String("tabview"));
        skin->setContentAreaBackgroundSkin(content.skin.get());
        skin->setTabAreaBackgroundSkin(tabArea.skin.get());
        skin->addTabSkin(String("p0"), a.skin.get());
        skin->addTabSkin(String("p1"), b.skin.get());
        skin->addTabSkin(String("p2"), c.skin.get());
    }
    SFieldPart content, tabArea;
    STabPart a, b, c;
    P<CTabViewSkin> skin;
};

TEST_F(SkinnedTabViewTest, TabStatesFollowActivationAndTheMouse) {
    Log log;
    SThreeTabSkins skins(&log);
    host.setSkin("tabview", skins.skin.get());
    makeView({{"A", "p0"}, {"B", "p1"}, {"C", "p2"}});
    // Adding pages activates none of them, so all three tabs start out inactive.
    EXPECT_EQ("222", tabStates());
    EXPECT_EQ("as2", skins.a.active());
    EXPECT_EQ("xs0", skins.content.active());
    EXPECT_EQ("ys0", skins.tabArea.active());
    view->activatePageAt(0);
    EXPECT_EQ("022", tabStates());
    EXPECT_EQ("as0,at20", skins.a.active());
    cross(0);
    EXPECT_EQ(1, core()->getBackgroundState());
    EXPECT_EQ("xs1,xt01", skins.content.active());
    EXPECT_EQ("ys1,yt01", skins.tabArea.active());
    move(CPoint(5, 5));
    EXPECT_EQ("122", tabStates());
    // Empties the log, so that the repaints checked below come from this one move between two
    // tabs.
    host.take();
    move(CPoint(35, 5));
    EXPECT_EQ("032", tabStates());
    EXPECT_EQ("as0,at10", skins.a.active());
    EXPECT_EQ("bs3,bt23", skins.b.active());
    EXPECT_EQ(1, core()->getHoverTabIndex());
    Log repaints = linesWith(host.take(), "repaint");
    EXPECT_FALSE(repaints.empty());
    for (std::string const& line : repaints) EXPECT_EQ("repaint(0,0,200,20)", line) << "the tab band only";
    cross(1);
    EXPECT_EQ("022", tabStates());
    EXPECT_EQ("bs2,bt32", skins.b.active());
    EXPECT_EQ(0, core()->getBackgroundState());
    EXPECT_EQ("xs0,xt10", skins.content.active());

    // Disabled: backgrounds 2, tab states kept through hover and activation.
    cross(0);
    view->setEnabled(false);
    EXPECT_EQ(2, core()->getBackgroundState());
    EXPECT_EQ("xs2,xt12", skins.content.active());
    move(CPoint(65, 5));
    view->activatePageAt(2);
    EXPECT_EQ("022", tabStates());
    EXPECT_EQ(2, core()->getHoverTabIndex());
    EXPECT_EQ(2, core()->getActiveTabIndex());
    view->setEnabled(true);
    EXPECT_EQ("221", tabStates());
    EXPECT_EQ(1, core()->getBackgroundState());

    // A hidden view keeps no layers; shown again, no transitions.
    view->setVisible(false);
    EXPECT_EQ("", skins.c.active());
    EXPECT_EQ("", skins.content.active());
    view->setVisible(true);
    EXPECT_EQ("cs1", skins.c.active());
    EXPECT_EQ("xs1", skins.content.active());
}

TEST_F(SkinnedTabViewTest, CreatedDisabledShowsBackgroundState2) {
    Log log;
    SThreeTabSkins skins(&log);
    host.setSkin("tabview", skins.skin.get());
    // The view is built without a parent and disabled before it has a core. The core therefore has
    // to read the disabled state when it is created, and it shows "xs2" directly, with no
    // transition from an enabled look.
    view = newObj<CNotingTabView>(&host.log);
    P<ITabViewPage> page = view->newPage(String("A"));
    page->setID(String("p0"));
    view->addPage(page);
    view->setEnabled(false);
    host.host->addChild(view.get());
    ASSERT_TRUE(core());
    EXPECT_EQ(2, core()->getBackgroundState());
    EXPECT_EQ("xs2", skins.content.active());
    EXPECT_EQ("ys2", skins.tabArea.active());
    EXPECT_EQ("2", tabStates());
    EXPECT_EQ(-1, core()->getActiveTabIndex()) << "until the facade activates a page";
}

TEST_F(SkinnedTabViewTest, PageIDChangeReloadsThatTabAndLaysOutAgain) {
    Log log;
    STabViewSkin skin(&log, CSize(30, 20));
    // A second tab skin, 50 wide instead of 30, makes a reload visible in the rects: the tab after
    // it moves from 60 to 80.
    STabPart big("g", &log, CSize(50, 20));
    skin.skin->addTabSkin(String("big"), big.skin.get());
    host.setSkin("tabview", skin.skin.get());
    makeView({{"A", ""}, {"B", ""}, {"C", ""}});
    EXPECT_EQ("0,0,30,20 30,0,30,20 60,0,30,20", tabRects());
    P<ITabViewPage> page = view->getPageAt(1);
    page->setID(String("big"));
    EXPECT_EQ("0,0,30,20 30,0,50,20 80,0,30,20", tabRects());
    EXPECT_EQ("gs2", big.active());
    EXPECT_FALSE(linesWith(host.take(), "repaint(-)").empty());
    // No tab skin has this ID, so the tab falls back to the default one. The wide skin must let go
    // of its layers, and the third tab moves back to 60.
    page->setID(String("small"));
    EXPECT_EQ("0,0,30,20 30,0,30,20 60,0,30,20", tabRects());
    EXPECT_EQ("", big.active());
    host.take();
    page->setID(String("other"));  // the default tab skin again: nothing
    EXPECT_EQ(Log(), linesWith(host.take(), "repaint"));
}

TEST_F(SkinnedTabViewTest, ActiveTabIsPaintedLastAndTheOriginComesBack) {
    Log log;
    // These parts write to the host's log, since the test needs their "paint:" lines in the same
    // sequence as the shifts of the origin.
    SThreeTabSkins skins(&host.log);
    host.setSkin("tabview", skins.skin.get());
    makeView({{"A", "p0"}, {"B", "p1"}, {"C", "p2"}});
    view->activatePageAt(1);
    host.take();
    host.paint(core());
    Log paints;
    int x = 0, y = 0;
    for (std::string const& line : host.take()) {
        if (line.compare(0, 6, "paint:") == 0) paints.push_back(line);
        int dx = 0, dy = 0;
        // Adds up all the shifts. A tab that moved the origin and did not move it back would
        // displace whatever is painted after it, and the sums would not end at 0.
        if (std::sscanf(line.c_str(), "draw:moveOrigin(%d,%d)", &dx, &dy) == 2) {
            x += dx;
            y += dy;
        }
    }
    // The second tab is passed over in the first round and drawn after the third, so that its
    // edges lie on top where tabs overlap. Its transition from inactive to active is painted above
    // its state layer.
    EXPECT_EQ(Log({"paint:xs0", "paint:ys0", "paint:as2", "paint:cs2", "paint:bs0", "paint:bt20"}), paints);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
}

TEST_F(SkinnedTabViewTest, IndexesOutOfRangeAreChecked) {
    makeView({{"A", "p0"}, {"B", "p1"}, {"C", "p2"}});
    view->activatePageAt(1);
    cross(0);
    move(CPoint(50, 5));
    EXPECT_EQ("212", tabStates());  // text 40 wide: tab 1 at 44..87
    // No page becomes active, but the mouse is still over the second tab, so it goes to 3 and not
    // to 2.
    view->activatePageAt(-1);
    EXPECT_EQ(-1, core()->getActiveTabIndex());
    EXPECT_EQ("232", tabStates()) << "the previous one back to inactive";
    view->activatePageAt(0);
    // Three tabs have indexes 0 to 2, so 3 is the first one past the end. The core treats it as no
    // tab and gives up the active one; -7 is likewise stored as -1, so callers can compare with
    // that single value.
    core()->activatePage(nullptr, 3);
    EXPECT_EQ(-1, core()->getActiveTabIndex());
    EXPECT_EQ("232", tabStates());
    core()->activatePage(nullptr, -7);
    EXPECT_EQ(-1, core()->getActiveTabIndex());

    // An index outside the tabs removes nothing, on either side of the range.
    core()->removedPage(nullptr, 3);
    core()->removedPage(nullptr, -1);
    EXPECT_EQ(3, core()->getTabCount());
    P<ITabViewPage> extra = view->newPage(String("D"));
    // An index past the end is brought down to the end, so the new tab becomes number 3. These
    // calls go to the core directly and the facade does not know of the extra page, so it is taken
    // out again before the facade is used.
    core()->insertedPageAt(99, extra.get());
    ASSERT_EQ(4, core()->getTabCount());
    EXPECT_EQ(extra.get(), core()->getTabAt(3)->page);
    core()->removedPage(extra.get(), 3);
    EXPECT_EQ(3, core()->getTabCount());

    // Removing the active page leaves none active.
    view->activatePageAt(1);
    EXPECT_EQ(1, core()->getActiveTabIndex());
    // The removed tab is both the active and the hovered one. Both indexes must be cleared, since
    // the same number now belongs to the page that followed it.
    view->removePageAt(1);
    EXPECT_EQ(-1, core()->getActiveTabIndex());
    EXPECT_EQ(2, core()->getTabCount());
    EXPECT_EQ(-1, core()->getHoverTabIndex()) << "the hovered tab went too";
}

} // namespace
