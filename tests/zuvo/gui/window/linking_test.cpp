// Window base: two-step construction, display links, cores made through the
// window systems, and the teardown.
#include <gtest/gtest.h>

#include "zuvo/core/ObjectDestructListener.h"
#include "zuvo/gui/support/TestWindows.h"

using namespace gui_test;

namespace {

// Checks when windows get and lose their cores: on construction, on joining or leaving a linked
// parent, on a change of window system and on destruction. A typical test links a frame, builds
// windows below it and compares the lines that one step writes with the exact order expected. A
// line starts with the window's ID, and a creation line ends with the name of the window system,
// as in "P:create@fake", which keeps two systems apart. Two small listeners add what the windows
// themselves announce, so the tests can set the announcements against the work on the cores.
P<IValueList> options(std::initializer_list<std::pair<char const*, bool> > values) {
    P<IValueList> list = newObj<CValueList>();
    for (auto const& v : values) list->setBoolValue(String(v.first), v.second);
    return list;
}

// Records the display-link news of windows and what their subtree looked like.
class CLinkListener : public CObject, public virtual IWindowDisplayLinkListener {
public:
    // The log is not owned. It has to be declared before windows that hold the listener strongly,
    // because they may still report a loss while they are destroyed.
    explicit CLinkListener(Log* log) : m_log(log) {}
    void onWindowEstablishedDisplayLink(IWindow* window) override {
        m_log->push_back("established:" + str(window->getID()) + childLinks(window));
    }
    void onWindowLosingDisplayLink(IWindow* window) override {
        m_log->push_back("losing:" + str(window->getID()) + childLinks(window));
    }

private:
    // "+" for each child with a core, "-" for each without.
    static std::string childLinks(IWindow* window) {
        std::string out;
        P<IEnum> children = window->getChildrenEnum();
        while (children->hasMore()) {
            P<IBase> child = children->next();
            out += cast<IWindow>(child.get())->hasDisplayLink() ? "+" : "-";
        }
        // Two linked children give "(++)"; a window without children adds nothing, not even the
        // brackets.
        return out.empty() ? out : "(" + out + ")";
    }
    Log* m_log;
};

class CDestructCounter : public CObject, public virtual IObjectDestructListener {
public:
    void onObjectDestruct(IBase*) override { ++calls; }
    int calls = 0;
};

} // namespace

// ---------------------------------------------------------------- construction

TEST(WindowConstruction, VisibleAndEnabledOptionsAreReadAndTheCoreStartsFromThem) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    // Linked before the children are built, so that their init makes the cores at once.
    frame->link();
    P<CTestWindow> hidden =
        newObj<CTestWindow>("h", frame.get(), nullptr, options({{"visible", false}, {"enabled", false}}));
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->isEnabled());
    CFakeCoreWindow* core = coreOf(hidden);
    ASSERT_NE(nullptr, core);
    EXPECT_FALSE(core->visible);
    EXPECT_FALSE(core->enabled);
    EXPECT_FALSE(hidden->isOnDisplay());
    // The core was made hidden, not hidden afterwards.
    EXPECT_TRUE(only(gui.lines(), "h:setVisible").empty());

    P<CTestWindow> plain = newObj<CTestWindow>("p", frame.get(), nullptr, options({{"other", false}}));
    EXPECT_TRUE(plain->isVisible());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(coreOf(plain)->visible);
    EXPECT_TRUE(plain->isOnDisplay());
    // Changed on the core alone, to show that isOnDisplay also asks the core and does not answer
    // from the window's own visibility.
    coreOf(plain)->onDisplay = false;
    EXPECT_FALSE(plain->isOnDisplay());
}

TEST(WindowConstruction, FactoryGetsAnEqualCloneOfTheOptionsOrNone) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<IValueList> given = options({{"border", true}});
    P<CTestWindow> with = newObj<CTestWindow>("w", frame.get(), nullptr, given);
    P<CTestWindow> without = newObj<CTestWindow>("n", frame.get());

    // The frame first, then the two windows.
    ASSERT_EQ(3u, gui.factory->givenOptions.size());
    // The factory records one entry for each core it makes, so index 0 is the frame, 1 the window
    // with options and 2 the one without.
    EXPECT_TRUE(gui.factory->optionsAbsent[0]);
    ASSERT_FALSE(gui.factory->optionsAbsent[1]);
    P<IValueList> received = gui.factory->givenOptions[1];
    // A different object with the same content: the factory received a copy, not the caller's
    // list.
    EXPECT_NE(given.get(), received.get());
    EXPECT_TRUE(received->getBoolValue(String("border"), false));
    // A later change of the caller's list does not reach the window's clone.
    given->setBoolValue(String("border"), false);
    EXPECT_TRUE(received->getBoolValue(String("border"), false));
    EXPECT_TRUE(gui.factory->optionsAbsent[2]);
    EXPECT_TRUE(gui.factory->givenOptions[2].isNull());
}

TEST(WindowConstruction, InitAttachesAndLinksAsTheParentIs) {
    SFakeGui gui;
    // Without a parent and without a window system of its own the window has nothing to link to,
    // so init leaves it without a core and reports no error.
    P<CTestWindow> alone = newObj<CTestWindow>("alone");
    EXPECT_TRUE(alone->getParentWindow().isNull());
    EXPECT_FALSE(alone->hasDisplayLink());
    EXPECT_TRUE(alone->getCurrentWindowSystem().isNull());

    P<CTestWindow> unlinkedParent = newObj<CTestWindow>("u");
    P<CTestWindow> attached = newObj<CTestWindow>("a", unlinkedParent.get());
    EXPECT_EQ(static_cast<IWindow*>(unlinkedParent.get()), attached->getParentWindow().get());
    EXPECT_FALSE(attached->hasDisplayLink());
    EXPECT_EQ(1, unlinkedParent->getLayoutItemCount());

    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> linked = newObj<CTestWindow>("l", frame.get(), nullptr, nil, nil, "label");
    EXPECT_TRUE(linked->hasDisplayLink());
    EXPECT_EQ(static_cast<IWindowSystem*>(gui.system.get()), linked->getCurrentWindowSystem().get());
    // The text set before the core existed reached it through the core's start.
    EXPECT_EQ("label", str(coreOf(linked)->text));
}

TEST(WindowConstruction, InitIntoAWindowLessGroupOfTheParent) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    P<ILayoutGroup> group = frame->newLayoutGroup();
    P<CTestWindow> child = newObj<CTestWindow>("c", frame.get(), group.get());
    // The frame counts the group as its one item; the child is counted in the group, although its
    // parent window is the frame.
    EXPECT_EQ(1, frame->getLayoutItemCount());
    ASSERT_EQ(1, group->getLayoutItemCount());
    EXPECT_EQ(static_cast<ILayoutItem*>(child.get()), group->getLayoutItem(0).get());
    EXPECT_EQ(group.get(), child->getParentLayoutGroup().get());
}

TEST(WindowConstruction, FailedLinkInInitLeavesTheParentAsItWas) {
    SFakeGui gui;
    P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> sibling = newObj<CTestWindow>("s", frame.get());
    // The store of this window system has no core factory, so init fails while it makes the core.
    // The constructor throws, and no entry for the half-built window may stay in the parent's
    // lists.
    EXPECT_THROW(newObj<CTestWindow>("x", frame.get(), nullptr, nil, empty), CNoSuchObjectError);
    EXPECT_EQ("s", ids(frame->getChildrenEnum()));
    EXPECT_EQ("s", ids(frame->getChildrenBackToFrontEnum()));
    ASSERT_EQ(1, frame->getLayoutItemCount());
    EXPECT_EQ(static_cast<ILayoutItem*>(sibling.get()), frame->getLayoutItem(0).get());
    // Taking the parent down touches nothing of the failed window.
    sibling = nullptr;
    frame = nullptr;
}

TEST(WindowConstruction, FailedLinkOfAnAddedWindowLeavesItAttachedWithoutCore) {
    SFakeGui gui;
    P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    // Built without a parent, so init makes no core and the missing factory does not show yet.
    P<CTestWindow> child = newObj<CTestWindow>("x", nullptr, nullptr, nil, empty);
    EXPECT_THROW(frame->addChild(child), CNoSuchObjectError);
    // The window existed before the failing call and stays a child, unlike one that fails in its
    // own constructor. Only the core is missing, so a later initDisplayLink is enough and addChild
    // need not be repeated.
    EXPECT_FALSE(child->hasDisplayLink());
    EXPECT_EQ(static_cast<IWindow*>(frame.get()), child->getParentWindow().get());
    EXPECT_EQ(static_cast<IWindowSystem*>(empty.get()), child->getCurrentWindowSystem().get());
    EXPECT_EQ("x", ids(frame->getChildrenEnum()));
    // Once the store has the factory, the next link succeeds.
    empty->addSubSystem(ITestCoreWindowFactory::SysType, gui.factory);
    child->initDisplayLink();
    EXPECT_TRUE(child->hasDisplayLink());
}

// ---------------------------------------------------------------- linking a subtree

TEST(WindowLinking, SubtreeGetsItsCoresParentFirstAndListenersHearLast) {
    SFakeGui gui;
    Log news;
    P<CLinkListener> listener = newObj<CLinkListener>(&news);
    // The tree is P with A and B, and A with 1 and 2. No window in it is linked yet, so the
    // frame's addChild below has to make the five cores.
    P<CTestWindow> p = newObj<CTestWindow>("P");
    P<CTestWindow> a = newObj<CTestWindow>("A", p.get());
    P<CTestWindow> a1 = newObj<CTestWindow>("1", a.get());
    P<CTestWindow> a2 = newObj<CTestWindow>("2", a.get());
    P<CTestWindow> b = newObj<CTestWindow>("B", p.get());
    p->addDisplayLinkListenerStrong(listener);
    a->addDisplayLinkListenerStrong(listener);
    EXPECT_TRUE(gui.lines().empty());

    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    frame->addChild(p);
    // A parent's core comes before its children's. Among siblings the newest is first, and a
    // branch is finished before the next one starts: P, B, then A with 2 and 1.
    EXPECT_EQ((Log{"F:create@fake", "P:create@fake", "B:create@fake", "A:create@fake", "2:create@fake",
                   "1:create@fake"}),
              only(gui.lines(), ""));
    // The news goes out after the window's children are linked, so A is heard before P and both
    // see two linked children.
    EXPECT_EQ((Log{"established:A(++)", "established:P(++)"}), news);

    news.clear();
    gui.lines().clear();
    EXPECT_TRUE(frame->removeChild(p));
    // The loss runs the other way: P speaks before A, and both while their children still have
    // cores. In the factory's log the cores go children before parents.
    EXPECT_EQ((Log{"losing:P(++)", "losing:A(++)"}), news);
    EXPECT_EQ((Log{"B:destroy", "2:destroy", "1:destroy", "A:destroy", "P:destroy"}), gui.lines());
    EXPECT_FALSE(a1->hasDisplayLink());
    EXPECT_FALSE(p->hasDisplayLink());
}

TEST(WindowLinking, TypedTextSurvivesTheLossOfTheCore) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> field = newObj<CTestWindow>("f", frame.get(), nullptr, nil, nil, "start");
    // Written straight into the core, as typing would do, without setText on the window. getText
    // therefore has to ask the core, and the window has to take the text over before the core is
    // destroyed.
    coreOf(field)->text = String("typed");
    EXPECT_EQ("typed", str(field->getText()));
    frame->removeChild(field);
    EXPECT_FALSE(field->hasDisplayLink());
    EXPECT_EQ("typed", str(field->getText()));
    // A new core starts from it.
    frame->addChild(field);
    EXPECT_EQ("typed", str(coreOf(field)->text));
}

TEST(WindowLinking, FrameWithoutWindowSystemTakesTheProcessWideOne) {
    P<CTestFrame> frame = newObj<CTestFrame>("F");
    frame->link();
    ASSERT_TRUE(frame->hasDisplayLink());
    EXPECT_EQ(IWindowSystem::getGlobalInstance().get(), frame->getCurrentWindowSystem().get());
    EXPECT_EQ("global", coreOf(frame)->systemName);
}

// ---------------------------------------------------------------- window systems per window

TEST(WindowSystems, OverrideWithTheSameSystemDoesNothing) {
    SFakeGui one("one");
    P<CTestFrame> frame = newObj<CTestFrame>("F", one.system);
    frame->link();
    // Has the system as its own already, so the override below sets an equal value and must not
    // remake the core.
    P<CTestWindow> child = newObj<CTestWindow>("c", frame.get(), nullptr, nil, one.system);
    one.lines().clear();
    child->setOverrideWindowSystem(one.system);
    EXPECT_TRUE(one.lines().empty());
    EXPECT_TRUE(child->hasDisplayLink());
}

TEST(WindowSystems, OverrideRemakesTheSubtreesCoresParentFirst) {
    SFakeGui one("one"), two("two");
    P<CTestFrame> frame = newObj<CTestFrame>("F", one.system);
    frame->link();
    P<CTestWindow> panel = newObj<CTestWindow>("p", frame.get());
    P<CTestWindow> inner = newObj<CTestWindow>("i", panel.get());
    P<CTestWindow> pinned = newObj<CTestWindow>("k", panel.get(), nullptr, nil, one.system);
    one.lines().clear();

    panel->setOverrideWindowSystem(two.system);
    // k's core goes too although its system stays the same, because it hangs below the panel's
    // core; it is made again with one. The two logs are separate, so they show the order within a
    // system, not between them.
    EXPECT_EQ((Log{"k:destroy", "i:destroy", "p:destroy", "k:create@one"}), one.lines());
    EXPECT_EQ((Log{"p:create@two", "i:create@two"}), two.lines());
    EXPECT_EQ(static_cast<IWindowSystem*>(two.system.get()), panel->getCurrentDefaultChildWindowSystem().get());

    // Null: the panel follows its parent again, and so do its followers.
    one.lines().clear();
    two.lines().clear();
    panel->setOverrideWindowSystem(nullptr);
    EXPECT_EQ((Log{"i:destroy", "p:destroy"}), two.lines());
    EXPECT_EQ((Log{"k:destroy", "p:create@one", "k:create@one", "i:create@one"}), one.lines());
    EXPECT_TRUE(panel->getOverrideWindowSystem().isNull());
    EXPECT_EQ("one", coreOf(inner)->systemName);
}

TEST(WindowSystems, DefaultChildSystemRelinksTheChildrenThatFollow) {
    SFakeGui one("one"), two("two");
    P<CTestFrame> frame = newObj<CTestFrame>("F", one.system);
    frame->link();
    P<CTestWindow> follower = newObj<CTestWindow>("f", frame.get());
    P<CTestWindow> grandchild = newObj<CTestWindow>("g", follower.get());
    P<CTestWindow> pinned = newObj<CTestWindow>("k", frame.get(), nullptr, nil, one.system);
    one.lines().clear();

    frame->setOverrideDefaultChildWindowSystem(two.system);
    // Only the branch that follows the frame's default is remade. The frame's own core and k,
    // which has its own system, leave no line.
    EXPECT_EQ((Log{"g:destroy", "f:destroy"}), one.lines());
    EXPECT_EQ((Log{"f:create@two", "g:create@two"}), two.lines());
    EXPECT_EQ("one", coreOf(frame)->systemName);
    EXPECT_EQ("one", coreOf(pinned)->systemName);

    // Again the same: nothing. Null: back to the frame's own system.
    two.lines().clear();
    frame->setOverrideDefaultChildWindowSystem(two.system);
    EXPECT_TRUE(two.lines().empty());
    // Null removes the default, so follower and grandchild go back to one, the grandchild through
    // its parent.
    frame->setOverrideDefaultChildWindowSystem(nullptr);
    EXPECT_EQ(static_cast<IWindowSystem*>(one.system.get()), frame->getCurrentDefaultChildWindowSystem().get());
    EXPECT_EQ("one", coreOf(grandchild)->systemName);
}

TEST(WindowSystems, DefaultChildSystemOfAnUnlinkedWindowWaitsForTheLink) {
    SFakeGui one("one"), two("two");
    P<CTestWindow> panel = newObj<CTestWindow>("p");
    P<CTestWindow> child = newObj<CTestWindow>("c", panel.get());
    // Without a link there is no core to remake; the setting is kept and used when the child is
    // linked.
    panel->setOverrideDefaultChildWindowSystem(two.system);
    EXPECT_FALSE(child->hasDisplayLink());
    EXPECT_TRUE(two.lines().empty());
    P<CTestFrame> frame = newObj<CTestFrame>("F", one.system);
    frame->link();
    frame->addChild(panel);
    // The default counts for children only: the panel takes the frame's system, the child the
    // panel's default.
    EXPECT_EQ("one", coreOf(panel)->systemName);
    EXPECT_EQ("two", coreOf(child)->systemName);
}

// ---------------------------------------------------------------- teardown

TEST(WindowTeardown, DestructTellsTheListenersOnceAndLeavesTheParent) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> child = newObj<CTestWindow>("c", frame.get());
    P<CTestWindow> grandchild = newObj<CTestWindow>("g", child.get());
    P<CDestructCounter> counter = newObj<CDestructCounter>();
    child->addObjectDestructListenerStrong(counter);
    gui.lines().clear();

    child->destruct();
    // A second call must do nothing. The destructor makes a third one when child is released, and
    // the count still has to be 1.
    child->destruct();
    EXPECT_EQ(1, counter->calls);
    EXPECT_TRUE(child->getParentWindow().isNull());
    EXPECT_EQ("", ids(frame->getChildrenEnum()));
    EXPECT_EQ(0, frame->getLayoutItemCount());
    EXPECT_TRUE(grandchild->getParentWindow().isNull());
    EXPECT_FALSE(child->hasDisplayLink());
    EXPECT_EQ((Log{"g:destroy", "c:destroy"}), gui.lines());
    child = nullptr;
    EXPECT_EQ(1, counter->calls);
}

TEST(WindowTeardown, ThrowingDestructListenerStillLeavesATidyTree) {
    class CThrowingListener : public CObject, public virtual IObjectDestructListener {
    public:
        void onObjectDestruct(IBase*) override { throw CError(String("listener failed"), nil); }
    };
    P<CTestWindow> parent = newObj<CTestWindow>("p");
    P<CTestWindow> child = newObj<CTestWindow>("c", parent.get());
    P<CTestWindow> grandchild = newObj<CTestWindow>("g", child.get());
    child->addObjectDestructListenerStrong(newObj<CThrowingListener>());
    // The listener's error reaches the caller, but the window has by then left its parent and let
    // go of its children. The destructor calls destruct again; a second throw there would end the
    // program, so the listener must not be asked twice.
    EXPECT_THROW(child->destruct(), CError);
    EXPECT_TRUE(grandchild->getParentWindow().isNull());
    EXPECT_EQ("", ids(parent->getChildrenEnum()));
    // Destroying the window after that calls nobody again.
    child = nullptr;
    EXPECT_EQ(0, parent->getLayoutItemCount());
}

TEST(WindowTeardown, ReleasingTheLastReferenceTakesTheSubtreeDown) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> child = newObj<CTestWindow>("c", frame.get());
    P<CTestWindow> grandchild = newObj<CTestWindow>("g", child.get());
    // The frame still holds the child, so nothing is taken down here.
    child = nullptr;
    gui.lines().clear();
    frame = nullptr;
    // The frame, still linked while it is taken down, drops its menu through
    // its core before the core goes.
    EXPECT_EQ((Log{"g:destroy", "c:destroy", "F:beginSetMenu", "F:endSetMenu", "F:destroy"}), gui.lines());
    EXPECT_TRUE(grandchild->getParentWindow().isNull());
    EXPECT_FALSE(grandchild->hasDisplayLink());
}
