// Window tree: children, stacking order, lookup by ID, removal, moving between
// parents, and the way up for key events and focus changes.
#include <gtest/gtest.h>

#include "zuvo/gui/support/TestWindows.h"

using namespace gui_test;

namespace {

struct SLinkedTree {
    SLinkedTree() : frame(newObj<CTestFrame>("F", gui.system)) { frame->link(); }
    SFakeGui gui;
    P<CTestFrame> frame;
};

std::string itemIDs(ILayoutGroup* group) {
    std::string out;
    for (int i = 0; i < group->getLayoutItemCount(); ++i) out += str(group->getLayoutItem(i)->getID());
    return out;
}

} // namespace

TEST(WindowTree, StackingOrderFollowsBringToFrontWhileTheChildrenKeepTheirs) {
    SLinkedTree t;
    P<CTestWindow> a = newObj<CTestWindow>("A", t.frame.get());
    P<CTestWindow> b = newObj<CTestWindow>("B", t.frame.get());
    P<CTestWindow> c = newObj<CTestWindow>("C", t.frame.get());
    EXPECT_EQ("ABC", ids(t.frame->getChildrenBackToFrontEnum()));
    EXPECT_EQ("CBA", ids(t.frame->getChildrenFrontToBackEnum()));

    a->bringToFront();
    EXPECT_EQ("BCA", ids(t.frame->getChildrenBackToFrontEnum()));
    EXPECT_EQ("ACB", ids(t.frame->getChildrenFrontToBackEnum()));
    EXPECT_EQ("ABC", ids(t.frame->getChildrenEnum()));
    IWindow const* frame = t.frame.get();
    EXPECT_EQ("BCA", ids(frame->getConstChildrenBackToFrontEnum()));
    EXPECT_EQ("ACB", ids(frame->getConstChildrenFrontToBackEnum()));
    EXPECT_EQ("ABC", ids(frame->getConstChildrenEnum()));
    EXPECT_EQ((Log{"A:bringToFront"}), only(t.gui.lines(), "A:bringToFront"));
    // The layout order is the children's.
    EXPECT_EQ("ABC", itemIDs(t.frame.get()));
}

TEST(WindowTree, BringToFrontWithoutParentOrCore) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    frame->bringToFront();
    EXPECT_EQ((Log{"F:bringToFront"}), only(gui.lines(), "F:bringToFront"));

    P<CTestWindow> parent = newObj<CTestWindow>("p");
    P<CTestWindow> a = newObj<CTestWindow>("A", parent.get());
    P<CTestWindow> b = newObj<CTestWindow>("B", parent.get());
    a->bringToFront();
    EXPECT_EQ("BA", ids(parent->getChildrenBackToFrontEnum()));
    // A window that is no child is not taken into the stacking order.
    P<CTestWindow> stranger = newObj<CTestWindow>("S");
    parent->onChildBroughtToFront(stranger);
    EXPECT_EQ("BA", ids(parent->getChildrenBackToFrontEnum()));
}

TEST(WindowTree, FindChildWithIDComparesAllChildrenBeforeGoingDeeper) {
    P<CTestWindow> root = newObj<CTestWindow>("root");
    P<CTestWindow> first = newObj<CTestWindow>("first", root.get());
    P<CTestWindow> deep = newObj<CTestWindow>("x", first.get());
    P<CTestWindow> second = newObj<CTestWindow>("x", root.get());
    P<CTestWindow> third = newObj<CTestWindow>("third", root.get());
    P<CTestWindow> deeper = newObj<CTestWindow>("y", third.get());

    EXPECT_EQ(static_cast<IWindow*>(second.get()), root->findChildWithID(String("x"), true).get());
    EXPECT_EQ(static_cast<IWindow*>(second.get()), root->findChildWithID(String("x"), false).get());
    EXPECT_TRUE(root->findChildWithID(String("y"), false).isNull());
    EXPECT_EQ(static_cast<IWindow*>(deeper.get()), root->findChildWithID(String("y"), true).get());
    EXPECT_TRUE(root->findChildWithID(String("X"), true).isNull());
    EXPECT_TRUE(root->findChildWithID(String("root"), true).isNull());
    IWindow const* constRoot = root.get();
    EXPECT_EQ(static_cast<IWindow const*>(second.get()), constRoot->findChildWithID(String("x"), true).get());
    EXPECT_EQ(static_cast<IWindow*>(deep.get()), first->findChildWithID(String("x"), false).get());
}

TEST(WindowTree, RemovingALinkedChildTakesItsSubtreeOffTheDisplay) {
    SLinkedTree t;
    P<ILayoutGroup> group = t.frame->newLayoutGroup();
    P<CTestWindow> child = newObj<CTestWindow>("c", t.frame.get(), group.get());
    P<CTestWindow> grandchild = newObj<CTestWindow>("g", child.get());
    t.gui.lines().clear();

    EXPECT_TRUE(t.frame->removeChild(child));
    EXPECT_EQ((Log{"g:destroy", "c:destroy"}), t.gui.lines());
    EXPECT_FALSE(child->hasDisplayLink());
    EXPECT_FALSE(grandchild->hasDisplayLink());
    EXPECT_TRUE(child->getParentWindow().isNull());
    EXPECT_TRUE(child->getParentLayoutGroup().isNull());
    EXPECT_EQ(0, group->getLayoutItemCount());
    EXPECT_EQ("", ids(t.frame->getChildrenEnum()));
    EXPECT_EQ("", ids(t.frame->getChildrenBackToFrontEnum()));
    // The subtree itself stays whole.
    EXPECT_EQ(static_cast<IWindow*>(child.get()), grandchild->getParentWindow().get());

    EXPECT_FALSE(t.frame->removeChild(child));
    EXPECT_FALSE(t.frame->removeChild(grandchild));
}

TEST(WindowTree, RemoveAllChildrenTakesTheOldestFirst) {
    SLinkedTree t;
    P<CTestWindow> a = newObj<CTestWindow>("A", t.frame.get());
    P<CTestWindow> b = newObj<CTestWindow>("B", t.frame.get());
    P<CTestWindow> c = newObj<CTestWindow>("C", t.frame.get());
    c->bringToFront();
    a->bringToFront();
    t.gui.lines().clear();
    t.frame->removeAllChildren();
    EXPECT_EQ((Log{"A:destroy", "B:destroy", "C:destroy"}), t.gui.lines());
    EXPECT_EQ("", ids(t.frame->getChildrenEnum()));
    EXPECT_EQ(0, t.frame->getLayoutItemCount());
}

TEST(WindowTree, MovingAChildToAnotherParent) {
    SLinkedTree t;
    P<CTestWindow> unlinked = newObj<CTestWindow>("u");
    P<CTestWindow> child = newObj<CTestWindow>("c", unlinked.get());
    EXPECT_FALSE(child->hasDisplayLink());

    t.frame->addChild(child);
    EXPECT_EQ("", ids(unlinked->getChildrenEnum()));
    EXPECT_EQ(0, unlinked->getLayoutItemCount());
    EXPECT_EQ("c", ids(t.frame->getChildrenEnum()));
    EXPECT_EQ("c", itemIDs(t.frame.get()));
    EXPECT_EQ(static_cast<IWindow*>(t.frame.get()), child->getParentWindow().get());
    EXPECT_TRUE(child->hasDisplayLink());

    // And back: it loses its core with the move.
    t.gui.lines().clear();
    unlinked->addChild(child);
    EXPECT_FALSE(child->hasDisplayLink());
    EXPECT_EQ((Log{"c:destroy"}), t.gui.lines());
    EXPECT_EQ("", ids(t.frame->getChildrenEnum()));
    EXPECT_EQ(static_cast<IWindow*>(unlinked.get()), child->getParentWindow().get());
}

TEST(WindowTree, AChildAddedTwiceStandsTwice) {
    SLinkedTree t;
    P<CTestWindow> child = newObj<CTestWindow>("c", t.frame.get());
    t.frame->addChild(child);
    EXPECT_EQ("cc", ids(t.frame->getChildrenEnum()));
    EXPECT_EQ("cc", ids(t.frame->getChildrenBackToFrontEnum()));
    EXPECT_EQ("cc", itemIDs(t.frame.get()));
    EXPECT_TRUE(child->hasDisplayLink());
    EXPECT_EQ(1u, only(t.gui.lines(), "c:create").size());

    t.frame->removeAllChildren();
    EXPECT_EQ("", ids(t.frame->getChildrenEnum()));
    EXPECT_EQ("", ids(t.frame->getChildrenBackToFrontEnum()));
    EXPECT_TRUE(child->getParentWindow().isNull());
    EXPECT_FALSE(child->hasDisplayLink());
}

TEST(WindowTree, LeavingTheParentWindowAlsoLeavesTheGroup) {
    P<CTestWindow> parent = newObj<CTestWindow>("p");
    P<ILayoutGroup> group = parent->newLayoutGroup();
    P<CTestWindow> child = newObj<CTestWindow>("c", parent.get(), group.get());
    child->removeFromParentWindow();
    EXPECT_TRUE(child->getParentWindow().isNull());
    EXPECT_EQ(0, group->getLayoutItemCount());
    EXPECT_EQ("", ids(parent->getChildrenEnum()));

    // Without a parent window it only leaves its group.
    group->addLayoutItem(child);
    child->removeFromParentWindow();
    EXPECT_EQ(0, group->getLayoutItemCount());
    // A removal hook for another window changes nothing.
    P<CTestWindow> other = newObj<CTestWindow>("o");
    P<CTestWindow> kept = newObj<CTestWindow>("k", parent.get());
    kept->onRemovingFromWindow(other);
    EXPECT_EQ(static_cast<IWindow*>(parent.get()), kept->getParentWindow().get());
}

TEST(WindowTree, KeyEventsReachEveryLinkedAncestorAndStopAtTheFirstUnlinked) {
    SLinkedTree t;
    P<CTestWindow> a = newObj<CTestWindow>("A", t.frame.get());
    P<CTestWindow> b = newObj<CTestWindow>("B", a.get());
    t.gui.lines().clear();
    coreOf(b)->pressKey(0, 'k');
    EXPECT_EQ((Log{"B:key", "A:childKey", "F:childKey"}), t.gui.lines());

    // A window whose link failed sits between a frame's tree and the top.
    P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
    P<CTestWindow> broken = newObj<CTestWindow>("X", nullptr, nullptr, nil, empty);
    EXPECT_THROW(t.frame->addChild(broken), CNoSuchObjectError);
    P<CTestFrame> inner = newObj<CTestFrame>("I", t.gui.system);
    broken->addChild(inner);
    ASSERT_TRUE(inner->hasDisplayLink());
    P<CTestWindow> leaf = newObj<CTestWindow>("L", inner.get());
    t.gui.lines().clear();
    coreOf(leaf)->pressKey(1, 'k');
    EXPECT_EQ((Log{"L:key", "I:childKey"}), t.gui.lines());
    // The unlinked window itself passes nothing on.
    P<CKeyEvent> event = newObj<CKeyEvent>(nullptr, 0, 'q');
    broken->onChildKeyEvent(*event);
    EXPECT_EQ(2u, t.gui.lines().size());
}

TEST(WindowTree, FocusChangesTravelUpToTheTop) {
    SLinkedTree t;
    P<CTestWindow> a = newObj<CTestWindow>("A", t.frame.get());
    P<CTestWindow> b = newObj<CTestWindow>("B", a.get());
    t.gui.lines().clear();
    EXPECT_FALSE(b->hasFocus());
    b->fetchFocus();
    // Asking does not change the state; the core's report does.
    EXPECT_FALSE(b->hasFocus());
    coreOf(b)->changeFocus(true);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ((Log{"B:fetchFocus", "A:childFocus(B)", "F:childFocus(B)"}), t.gui.lines());
    coreOf(b)->changeFocus(false);
    EXPECT_FALSE(b->hasFocus());
}
