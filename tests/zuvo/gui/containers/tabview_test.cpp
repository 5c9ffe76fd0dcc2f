// The tab view and its pages: the page list with its active page, the
// content windows shown and hidden by activation, what the core hears of
// every change, and the pages' back references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/layout/LayoutSpace.h"
#include "zuvo/gui/containers/TabViewPage.h"

#include "ContainerTests.h"

using namespace gui_test;

namespace {

// Delegates that write "<delegate>@<ID>=<active index>".
class CTabHandlers : public CObject {
public:
    explicit CTabHandlers(Log* log) : m_log(log) {}

    void d1(ITabView* view) { heard("D1", view); }
    void d2(ITabView* view) { heard("D2", view); }

private:
    void heard(char const* delegate, ITabView* view) {
        m_log->push_back(std::string(delegate) + "@" + str(view->getID()) + "=" +
                         std::to_string(view->getActivePageIndex()));
    }

    Log* m_log;
};

// A tab view "T", linked in the frame when asked, with pages "A", "B", "C"
// added, their content windows named "a", "b", "c", and two delegates; the
// log starts empty.
struct STabs {
    explicit STabs(bool linked = true, int pages = 3) : view(newObj<CTabView>()) {
        view->setID(String("T"));
        view->getContentPanel()->setID(String("p"));
        if (linked) f.frame->addChild(view);
        char const* captions[] = {"A", "B", "C", "D"};
        char const* contents[] = {"a", "b", "c", "d"};
        for (int i = 0; i < pages; ++i) {
            P<ITabViewPage> page = view->newPage(String(captions[i]));
            page->getContentPanel()->setID(String(contents[i]));
            view->addPage(page);
            this->pages.push_back(page);
        }
        handlers = newObj<CTabHandlers>(&f.lines());
        view->handlersActivePageChanged().add(TTabViewDelegate(handlers.get(), &CTabHandlers::d1, true));
        view->handlersActivePageChanged().add(TTabViewDelegate(handlers.get(), &CTabHandlers::d2, true));
        f.lines().clear();
    }
    CFakeCoreTabView* core() { return fakeCoreOf<CFakeCoreTabView>(view); }
    // The captions of the pages in the view's order.
    std::string order() {
        std::string out;
        for (int i = 0; i < view->getPageCount(); ++i) out += str(view->getPageAt(i)->getCaption());
        return out;
    }
    // The content windows that are visible, by ID.
    std::string shown() {
        std::string out;
        for (P<ITabViewPage> const& page : pages) {
            if (page->getContentPanel()->isVisible()) out += str(page->getContentPanel()->getID());
        }
        return out;
    }
    // The log without the lines of the content windows' cores.
    Log viewLines() { return only(f.lines(), "T:"); }

    SContainerFrame f;
    P<CTabView> view;
    std::vector<P<ITabViewPage> > pages;
    P<CTabHandlers> handlers;
};

} // namespace

// ---------------------------------------------------------------- construction and pages

TEST(TabView, BothConstructorsStartEmpty) {
    SContainerFrame f;
    P<CTabView> built = newObj<CTabView>();
    P<CTabView> placed = newObj<CTabView>(f.frame.get());
    for (CTabView* view : {built.get(), placed.get()}) {
        EXPECT_EQ(0, view->getPageCount());
        EXPECT_EQ(-1, view->getActivePageIndex());
        EXPECT_TRUE(view->getActivePage().isNull());
        EXPECT_FALSE(view->getPageEnum()->hasMore());
        EXPECT_TRUE(view->handlersActivePageChanged().isEmpty());
        // One child: the content panel, a canvas window with a layer layout.
        P<IWindow> panel = view->getContentPanel();
        EXPECT_EQ((std::vector<IWindow*>{panel.get()}), childrenOf(view));
        EXPECT_NE(nullptr, dynamic_cast<ICanvasWindow*>(panel.get()));
        EXPECT_NE(nullptr, dynamic_cast<CLayerLayout*>(panel->getLayout().get()));
        EXPECT_EQ(1, view->getLayoutItemCount());
    }
    EXPECT_EQ(static_cast<IWindow*>(f.frame.get()), placed->getParentWindow().get());
    EXPECT_EQ("tabview", f.containers.containers->kinds());
}

TEST(TabView, NewPagesBelongToNoViewUntilAdded) {
    STabs s(false, 0);
    P<ITabViewPage> page = s.view->newPage(String("First"));
    EXPECT_NE(nullptr, dynamic_cast<CTabViewPage*>(page.get()));
    EXPECT_EQ(0, s.view->getPageCount());
    EXPECT_EQ("First", str(page->getCaption()));
    EXPECT_EQ("", str(page->getID()));
    EXPECT_FALSE(page->getID()->isNull());
    EXPECT_TRUE(page->getParentTabView().isNull());
    EXPECT_TRUE(page->getUserData().isNull());
    EXPECT_FALSE(page->getContentPanel()->isVisible());
    EXPECT_NE(nullptr, dynamic_cast<ICanvasWindow*>(page->getContentPanel().get()));
    ITabViewPage const& constant = *page;
    EXPECT_EQ(page->getContentPanel().get(), constant.getContentPanel().get());
    EXPECT_TRUE(constant.getParentTabView().isNull());
    // Texts of a page in no view are only kept.
    page->setCaption(String("Renamed"));
    page->setID(String("id"));
    EXPECT_EQ("Renamed", str(page->getCaption()));
    EXPECT_EQ("id", str(page->getID()));
}

TEST(TabView, AddedPagesStayHiddenAndNoneIsActive) {
    STabs s;
    EXPECT_EQ("ABC", s.order());
    EXPECT_EQ("", s.shown());
    EXPECT_TRUE(s.view->getActivePage().isNull());
    EXPECT_EQ(-1, s.view->getActivePageIndex());
    // The content windows lie in the content panel, in tab order; the view knows its pages.
    EXPECT_EQ("abc", ids(s.view->getContentPanel()->getChildrenEnum()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<ITabView*>(s.view.get()), s.pages[i]->getParentTabView().get());
        EXPECT_EQ(i, s.view->findPage(s.pages[i]));
        EXPECT_EQ(s.pages[i].get(), s.view->getPageAt(i).get());
    }
    P<IEnum> walk = s.view->getPageEnum();
    std::string walked;
    while (walk->hasMore()) {
        P<IBase> next = walk->next();
        walked += str(cast<ITabViewPage>(next.get())->getCaption());
    }
    EXPECT_EQ("ABC", walked);
    EXPECT_TRUE(s.f.lines().empty());
    // The core heard of each insertion; one made while the pages exist learns them itself.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), s.core()->tabs);
    SContainerFrame other;
    s.view->setOverrideWindowSystem(other.ui.gui.system);
    CFakeCoreTabView* core = fakeCoreOf<CFakeCoreTabView>(s.view);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), core->tabs);
}

TEST(TabView, InsertingTellsTheCoreAndKeepsTheActivePage) {
    STabs s;
    s.view->activatePageAt(1);
    s.f.lines().clear();
    P<ITabViewPage> x = s.view->newPage(String("X"));
    x->getContentPanel()->setID(String("x"));
    s.view->insertPageAt(1, x);
    EXPECT_EQ("AXBC", s.order());
    EXPECT_EQ(2, s.view->getActivePageIndex());
    EXPECT_EQ(s.pages[1].get(), s.view->getActivePage().get());
    EXPECT_FALSE(x->getContentPanel()->isVisible());
    EXPECT_EQ((Log{"T:insertingPageAt(1,X)", "T:insertedPageAt(1,X)"}), s.viewLines());
    EXPECT_TRUE(only(s.f.lines(), "D").empty());
    // The content window joins the content panel at the end, whatever its tab.
    EXPECT_EQ("abcx", ids(s.view->getContentPanel()->getChildrenEnum()));
    // Behind the active page the index stays.
    P<ITabViewPage> y = s.view->newPage(String("Y"));
    s.view->insertPageAt(3, y);
    EXPECT_EQ("AXBYC", s.order());
    EXPECT_EQ(2, s.view->getActivePageIndex());
    EXPECT_EQ((std::vector<std::string>{"A", "X", "B", "Y", "C"}), s.core()->tabs);
}

TEST(TabView, RemovingTheActivePageLeavesNoneActive) {
    STabs s;
    s.view->activatePage(s.pages[1]);
    s.f.lines().clear();
    s.view->removePageAt(1);
    EXPECT_EQ("AC", s.order());
    EXPECT_EQ(-1, s.view->getActivePageIndex());
    EXPECT_TRUE(s.view->getActivePage().isNull());
    EXPECT_EQ("", s.shown());
    EXPECT_EQ((Log{"T:removingPage(B,1)", "T:removedPage(B,1)"}), s.viewLines());
    EXPECT_TRUE(only(s.f.lines(), "D").empty());
    // The page left: no view, hidden, out of the content panel.
    EXPECT_TRUE(s.pages[1]->getParentTabView().isNull());
    EXPECT_TRUE(s.pages[1]->getContentPanel()->getParentWindow().isNull());
    EXPECT_EQ("ac", ids(s.view->getContentPanel()->getChildrenEnum()));
}

TEST(TabView, RemovingBeforeTheActivePageMovesItsIndex) {
    STabs s;
    s.view->activatePageAt(2);
    s.f.lines().clear();
    s.view->removePage(s.pages[0]);
    EXPECT_EQ("BC", s.order());
    EXPECT_EQ(1, s.view->getActivePageIndex());
    EXPECT_EQ(s.pages[2].get(), s.view->getActivePage().get());
    EXPECT_EQ("c", s.shown());
    // Behind it nothing moves.
    s.view->addPage(s.pages[0]);
    s.view->removePageAt(2);
    EXPECT_EQ("BC", s.order());
    EXPECT_EQ(1, s.view->getActivePageIndex());
    EXPECT_TRUE(only(s.f.lines(), "D").empty());
    // A page that only the view held goes with the removal.
    P<ITabViewPage> alone = s.view->newPage(String("Z"));
    s.view->addPage(alone);
    ITabViewPage* raw = alone.get();
    alone = nullptr;
    EXPECT_EQ(1, refCount(raw));
    s.view->removePage(raw);
    EXPECT_EQ("BC", s.order());
}

TEST(TabView, ActivationShowsTheNewContentBeforeHidingTheOld) {
    STabs s;
    s.view->activatePage(s.pages[0]);
    EXPECT_EQ((Log{"a:setVisible(1)", "T:activatePage(A,0)", "D2@T=0", "D1@T=0"}), s.f.lines());
    EXPECT_EQ("a", s.shown());
    s.f.lines().clear();
    s.view->activatePageAt(2);
    EXPECT_EQ((Log{"c:setVisible(1)", "a:setVisible(0)", "T:activatePage(C,2)", "D2@T=2", "D1@T=2"}), s.f.lines());
    EXPECT_EQ("c", s.shown());
    EXPECT_EQ(s.pages[2].get(), s.view->getActivePage().get());
    EXPECT_EQ(2, s.core()->activeTab);

    // The active page again: nothing.
    s.f.lines().clear();
    s.view->activatePage(s.pages[2]);
    s.view->activatePageAt(2);
    EXPECT_TRUE(s.f.lines().empty());

    // Null deactivates: hidden, -1, the core told, the delegates once.
    s.view->activatePage(nullptr);
    EXPECT_EQ((Log{"c:setVisible(0)", "T:activatePage(null,-1)", "D2@T=-1", "D1@T=-1"}), s.f.lines());
    EXPECT_EQ("", s.shown());
    EXPECT_EQ(-1, s.view->getActivePageIndex());
    s.f.lines().clear();
    s.view->activatePage(nullptr);
    s.view->activatePageAt(-1);
    EXPECT_TRUE(s.f.lines().empty());

    // The user's pick on the core's tab.
    s.core()->userPick(1);
    EXPECT_EQ("b", s.shown());
    EXPECT_EQ(1, s.view->getActivePageIndex());
}

TEST(TabView, ChoiceOfTheCoreIsTakenWithoutCallingItBack) {
    STabs s;
    s.view->activatePageAt(0);
    s.f.lines().clear();
    s.view->onActivePageChanged(s.pages[0], 0);
    EXPECT_TRUE(s.f.lines().empty());
    s.view->onActivePageChanged(s.pages[1], 1);
    EXPECT_EQ((Log{"b:setVisible(1)", "a:setVisible(0)", "D2@T=1", "D1@T=1"}), s.f.lines());
    EXPECT_EQ(s.pages[1].get(), s.view->getActivePage().get());
    // A page that is not the one at the index, or an index outside the list, is ignored.
    s.f.lines().clear();
    s.view->onActivePageChanged(s.pages[0], 2);
    s.view->onActivePageChanged(s.pages[0], 7);
    s.view->onActivePageChanged(nullptr, 2);
    EXPECT_TRUE(s.f.lines().empty());
    EXPECT_EQ(1, s.view->getActivePageIndex());
    s.view->onActivePageChanged(nullptr, -1);
    EXPECT_EQ(-1, s.view->getActivePageIndex());
    EXPECT_EQ("", s.shown());
}

TEST(TabView, RemovingAllPages) {
    STabs s;
    s.view->activatePageAt(1);
    s.f.lines().clear();
    s.view->removeAllPages();
    EXPECT_EQ(0, s.view->getPageCount());
    EXPECT_EQ(-1, s.view->getActivePageIndex());
    EXPECT_EQ("", s.shown());
    EXPECT_EQ((Log{"T:removingAllPages", "T:removedAllPages"}), s.viewLines());
    EXPECT_TRUE(only(s.f.lines(), "D").empty());
    EXPECT_FALSE(s.view->getContentPanel()->getChildrenEnum()->hasMore());
    for (P<ITabViewPage> const& page : s.pages) EXPECT_TRUE(page->getParentTabView().isNull());
    // Also on an empty view the core hears both.
    s.f.lines().clear();
    s.view->removeAllPages();
    EXPECT_EQ((Log{"T:removingAllPages", "T:removedAllPages"}), s.f.lines());
}

TEST(TabView, PagesOfAnotherViewAreIgnored) {
    STabs s;
    s.view->activatePageAt(0);
    P<CTabView> other = newObj<CTabView>();
    P<ITabViewPage> foreign = other->newPage(String("F"));
    other->addPage(foreign);
    s.f.lines().clear();
    s.view->activatePage(foreign);
    s.view->removePage(foreign);
    s.view->removePage(nullptr);
    EXPECT_TRUE(s.f.lines().empty());
    EXPECT_EQ(0, s.view->getActivePageIndex());
    EXPECT_EQ(-1, s.view->findPage(foreign));
    EXPECT_EQ(-1, s.view->findPage(nullptr));
    EXPECT_EQ(static_cast<ITabView*>(other.get()), foreign->getParentTabView().get());
}

TEST(TabView, IndicesOutsideTheListAreIgnored) {
    STabs s;
    P<ITabViewPage> x = s.view->newPage(String("X"));
    s.view->insertPageAt(-1, x);
    s.view->insertPageAt(4, x);
    s.view->insertPageAt(0, nullptr);
    s.view->removePageAt(-1);
    s.view->removePageAt(3);
    s.view->activatePageAt(3);
    s.view->activatePageAt(-2);
    EXPECT_TRUE(s.f.lines().empty());
    EXPECT_EQ("ABC", s.order());
    EXPECT_TRUE(x->getParentTabView().isNull());
    EXPECT_TRUE(s.view->getPageAt(-1).isNull());
    EXPECT_TRUE(s.view->getPageAt(3).isNull());
    // The count itself is a place to insert at.
    s.view->insertPageAt(3, x);
    EXPECT_EQ("ABCX", s.order());
}

TEST(TabView, InsertingAPageOfThisViewMovesIt) {
    STabs s(true, 4);
    s.view->activatePageAt(1);
    s.f.lines().clear();
    // C (index 2) to the front: it leaves, then goes in at 0.
    s.view->insertPageAt(0, s.pages[2]);
    EXPECT_EQ("CABD", s.order());
    EXPECT_EQ((Log{"T:removingPage(C,2)", "T:removedPage(C,2)", "T:insertingPageAt(0,C)", "T:insertedPageAt(0,C)"}),
              s.viewLines());
    EXPECT_EQ(2, s.view->getActivePageIndex());
    EXPECT_EQ(s.pages[1].get(), s.view->getActivePage().get());
    // To the count as it was: the page goes to the end of the shorter list.
    s.view->insertPageAt(4, s.pages[0]);
    EXPECT_EQ("CBDA", s.order());
    EXPECT_EQ(1, s.view->getActivePageIndex());
    EXPECT_EQ((std::vector<std::string>{"C", "B", "D", "A"}), s.core()->tabs);
    // Each move took the content window out and put it back at the end.
    EXPECT_EQ("bdca", ids(s.view->getContentPanel()->getChildrenEnum()));
    // The active page moved loses its activation as it leaves.
    s.view->insertPageAt(0, s.pages[1]);
    EXPECT_EQ("BCDA", s.order());
    EXPECT_EQ(-1, s.view->getActivePageIndex());
    EXPECT_EQ("", s.shown());
    EXPECT_EQ(static_cast<ITabView*>(s.view.get()), s.pages[1]->getParentTabView().get());
    EXPECT_EQ("dcab", ids(s.view->getContentPanel()->getChildrenEnum()));
    EXPECT_EQ(4, s.view->getContentPanel()->getLayoutItemCount());
}

TEST(TabView, APageAddedToASecondViewLeavesTheFirst) {
    STabs first;
    first.view->activatePageAt(1);
    STabs second(true, 0);
    P<ITabViewPage> moving = first.pages[1];
    first.f.lines().clear();
    second.view->addPage(moving);
    EXPECT_EQ("AC", first.order());
    EXPECT_EQ(-1, first.view->getActivePageIndex());
    EXPECT_EQ((Log{"T:removingPage(B,1)", "T:removedPage(B,1)"}), first.viewLines());
    EXPECT_FALSE(moving->getContentPanel()->isVisible());
    EXPECT_EQ(static_cast<IWindow*>(second.view->getContentPanel().get()),
              moving->getContentPanel()->getParentWindow().get());
    EXPECT_EQ("ac", ids(first.view->getContentPanel()->getChildrenEnum()));
    EXPECT_EQ(static_cast<ITabView*>(second.view.get()), moving->getParentTabView().get());
    EXPECT_EQ("B", second.order());
    // A page held only by the first view survives the move.
    P<ITabViewPage> held = first.view->getPageAt(0);
    ITabViewPage* raw = held.get();
    first.pages.clear();
    held = nullptr;
    EXPECT_EQ(1, refCount(raw));
    second.view->addPage(raw);
    EXPECT_EQ("BA", second.order());
    EXPECT_EQ("A", str(raw->getCaption()));
}

TEST(TabView, PageTextsReachTheCore) {
    STabs s;
    s.pages[0]->setCaption(String("A"));
    s.pages[0]->setCaption(String("A"));
    s.pages[1]->setID(String("second"));
    EXPECT_EQ((Log{"T:onPageCaptionChanged(A)", "T:onPageCaptionChanged(A)", "T:onPageIDChanged(B=second)"}),
              s.f.lines());
    // Without a core nobody is told.
    STabs loose(false);
    loose.pages[0]->setCaption(String("Z"));
    EXPECT_EQ("ZBC", loose.order());
    EXPECT_TRUE(loose.f.lines().empty());
}

TEST(TabView, PagesKeepTheirUserDataAndIgnoreOtherViews) {
    STabs s;
    P<ITabViewPage> page = s.pages[0];
    P<CTabView> other = newObj<CTabView>();
    page->onRemovingFromTabView(other);
    EXPECT_EQ(static_cast<ITabView*>(s.view.get()), page->getParentTabView().get());
    EXPECT_EQ("A", str(page->getCaption()));
    P<CValueList> data = newObj<CValueList>();
    page->setUserData(data);
    EXPECT_EQ(2, data->getRefCount());
    page->setUserData(data);
    EXPECT_EQ(2, data->getRefCount());
    EXPECT_EQ(static_cast<IBase*>(static_cast<IValueList*>(data.get())), page->getUserData().get());
    page->setUserData(nullptr);
    EXPECT_EQ(1, data->getRefCount());
    EXPECT_TRUE(page->getUserData().isNull());
}

TEST(TabView, PagesOutlivingTheirViewForgetIt) {
    std::vector<P<ITabViewPage> > pages;
    {
        STabs s;
        s.view->activatePageAt(0);
        pages = s.pages;
    }
    for (P<ITabViewPage> const& page : pages) {
        EXPECT_TRUE(page->getParentTabView().isNull()) << str(page->getCaption());
        EXPECT_FALSE(page->getContentPanel()->isVisible()) << str(page->getCaption());
        // Texts no longer reach anything.
        page->setCaption(String("gone"));
    }
}

TEST(TabView, SetLayoutHasNoEffect) {
    STabs s;
    P<ILayout> layout = newObj<CGrowLayout>(0);
    s.view->setLayout(layout);
    static_cast<IWindow*>(s.view.get())->setLayout(layout);
    EXPECT_TRUE(s.view->getLayout().isNull());
    EXPECT_TRUE(layout->getClient().isNull());
    EXPECT_TRUE(s.viewLines().empty());
}

TEST(TabView, LayoutSizesGoThroughTheClientArea) {
    STabs s;
    CFakeCoreWindow* panelCore = coreOf(s.view->getContentPanel());
    ASSERT_NE(nullptr, panelCore);
    s.core()->border = CSize(4, 30);
    s.view->setCurrentLayoutSize(CLayoutSize(200, 150, true, false));
    EXPECT_EQ("196!x120", layoutText(s.view->getContentPanel()->getCurrentLayoutSize()));
    EXPECT_EQ("200!x150", layoutText(s.view->getCurrentLayoutSize()));

    struct SCase {
        CLayoutSize content;
        CLayoutSize core;
        char const* result;
    };
    SCase const cases[] = {
        {CLayoutSize(100, 50, true, true), CLayoutSize(60, 90, true, true), "104!x90!"},
        {CLayoutSize(10, 50, true, false), CLayoutSize(60, 20, true, true), "60!x80"},
        {CLayoutSize(100, 50, true, true), CLayoutSize(200, 20, false, true), "200x80!"},
        {CLayoutSize(100, 50, true, true), CLayoutSize(-5, -5, true, true), "104!x80!"},
    };
    for (SCase const& c : cases) {
        panelCore->desired = c.content;
        s.core()->desired = c.core;
        EXPECT_EQ(c.result, layoutText(s.view->layoutGetDesiredSize(1))) << layoutText(c.content);
    }
    // Without a core only the content panel counts.
    STabs loose(false);
    loose.view->getContentPanel()->addLayoutItem(newObj<CLayoutSpace>(70, 40));
    EXPECT_EQ("70!x40!", layoutText(loose.view->layoutGetDesiredSize(0)));
}

TEST(TabView, CoreFromTheWindowSystemWithTheOptions) {
    SControlFrame f;
    SFakeContainers containers(f.ui, {ICoreScrollPanelFactory::SysType});
    P<CTabView> view = newObj<CTabView>();
    try {
        f.frame->addChild(view);
        FAIL() << "linked without a tab view factory";
    } catch (CNoSuchObjectError const& e) {
        EXPECT_EQ("No core window factory of type zuvo.gui.CoreTabViewFactory was found.", str(e.getText()));
    }
    EXPECT_FALSE(view->hasDisplayLink());
    // Pages work without a core.
    P<ITabViewPage> page = view->newPage(String("A"));
    view->addPage(page);
    view->activatePage(page);
    EXPECT_EQ(0, view->getActivePageIndex());

    // An object of another kind under the name.
    SControlFrame g;
    g.ui.gui.system->addSubSystem(ICoreTabViewFactory::SysType, g.ui.controls.get());
    P<CTabView> wrong = newObj<CTabView>();
    EXPECT_THROW(g.frame->addChild(wrong), CCastError);
    EXPECT_FALSE(wrong->hasDisplayLink());

    // The options go to the window and, copied, to the factory.
    SContainerFrame h;
    P<CValueList> options = newObj<CValueList>();
    options->setBoolValue(String("enabled"), false);
    P<CTabView> configured = newObj<CTabView>(options.get());
    EXPECT_FALSE(configured->isEnabled());
    h.frame->addChild(configured);
    auto const& creations = h.containers.containers->creations;
    ASSERT_EQ(1u, creations.size());
    ASSERT_FALSE(creations[0].optionsAbsent);
    EXPECT_NE(static_cast<IValueList*>(options.get()), creations[0].options.get());
    EXPECT_FALSE(creations[0].options->getBoolValue(String("enabled"), true));
    // Unlinking drops the core.
    h.frame->removeChild(configured);
    EXPECT_TRUE(configured->getNativeWindow().isNull());
    EXPECT_FALSE(configured->getContentPanel()->hasDisplayLink());
}

TEST(TabView, APageActivatedBeforeLinkingIsTheNewCoresActiveTab) {
    STabs s(false);
    s.view->activatePageAt(1);
    s.f.lines().clear();
    s.f.frame->addChild(s.view);
    ASSERT_TRUE(s.core());
    Log const lines = s.viewLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("T:activatePage(B,1)", lines.back());
    // Without an active page the new core hears of none.
    STabs none(false);
    none.f.frame->addChild(none.view);
    for (std::string const& line : none.viewLines()) EXPECT_EQ(std::string::npos, line.find("activatePage")) << line;
}
