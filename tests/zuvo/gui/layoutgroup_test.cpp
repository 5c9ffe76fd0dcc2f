// Window-less layout groups: items, membership, lookup and the pass without
// and with a layout.
#include <gtest/gtest.h>

#include "Probes.h"

using namespace probes;

namespace {

// The IDs of the group's items in order.
std::vector<std::string> ids(ILayoutGroup& group) {
    // An item that was added twice appears twice, so the result shows the list itself and not just
    // its members.
    std::vector<std::string> out;
    for (int i = 0; i < group.getLayoutItemCount(); ++i) out.push_back(str(group.getLayoutItem(i)->getID()));
    return out;
}

P<ILayoutItem> named(char const* id) {
    P<CLayoutSpace> space = newObj<CLayoutSpace>(1, 1);
    space->setID(String(id));
    // The reference count belongs to the object, so a second pointer made from the raw one shares
    // it. It takes its reference before the local pointer gives up its own.
    return P<ILayoutItem>(space.get());
}

P<CLayoutGroup> group(char const* id = nullptr) {
    P<CLayoutGroup> g = newObj<CLayoutGroup>();
    // Without a name setID is not called at all, which leaves the ID null rather than empty.
    if (id) g->setID(String(id));
    return g;
}

// Exposes the teardown step that subclasses call.
class CTearDownGroup : public CLayoutGroup {
public:
    using CLayoutGroup::destruct;
};

TEST(LayoutGroup, NewGroupIsEmpty) {
    P<CLayoutGroup> g = group();
    EXPECT_TRUE(g->getID()->isNull());
    EXPECT_EQ(CRect(0, 0, 0, 0), g->getRect());
    EXPECT_EQ(CLayoutSize(0, 0, true, true), g->getCurrentLayoutSize());
    EXPECT_TRUE(g->getLayout().isNull());
    EXPECT_TRUE(g->getLayoutParams().isNull());
    EXPECT_TRUE(g->getParentLayoutGroup().isNull());
    EXPECT_EQ(0, g->getLayoutItemCount());
    // Without a layout: the neutral size, nothing to validate.
    EXPECT_EQ(CLayoutSize(0, 0, true, true), g->layoutGetDesiredSize(1));
    // With no layout to ask, the group answers for itself: nothing to validate, any proposal
    // accepted and no progress to report.
    EXPECT_FALSE(g->needsValidateSize());
    CSize size(33, 44);
    g->validateSize(size);
    EXPECT_EQ(CSize(33, 44), size);
    EXPECT_FALSE(g->layoutContinue(false));
}

TEST(LayoutGroup, PlaceIsStoredOnly) {
    P<CLayoutGroup> g = group();
    g->setPosition(CPoint(3, 4));
    g->setSize(CSize(10, 20));
    EXPECT_EQ(CRect(3, 4, 10, 20), g->getRect());
    g->setRect(CRect(-1, -2, 5, 6));
    EXPECT_EQ(CPoint(-1, -2), g->getPosition());
    EXPECT_EQ(CSize(5, 6), g->getSize());
    // Placing the group from outside does not touch the size used during a pass; that one changes
    // only when a pass runs.
    EXPECT_EQ(CLayoutSize(0, 0, true, true), g->getCurrentLayoutSize());
}

TEST(LayoutGroup, AddInsertsBeforeOrAppends) {
    struct SCase {
        char const* before;  // null, an item, or one that is not in the group
        std::vector<std::string> expected;
    };
    // An item that is not in the group counts as no position at all: with "x" the new item goes to
    // the end, just as with null.
    SCase const cases[] = {
        {nullptr, {"a", "b", "c"}},
        {"a", {"c", "a", "b"}},
        {"b", {"a", "c", "b"}},
        {"x", {"a", "b", "c"}},
    };
    for (SCase const& c : cases) {
        P<CLayoutGroup> g = group();
        P<ILayoutItem> a = named("a"), b = named("b"), x = named("x");
        g->addLayoutItem(a);
        g->addLayoutItem(b);
        P<ILayoutItem> before;
        // x is created but never added, so it stands for a valid item that is unknown to the
        // group.
        if (c.before) before = std::string(c.before) == "a" ? a : (std::string(c.before) == "b" ? b : x);
        P<ILayoutItem> item = named("c");
        g->addLayoutItem(item, before);
        EXPECT_EQ(c.expected, ids(*g)) << (c.before ? c.before : "null");
        EXPECT_EQ(static_cast<ILayoutGroup*>(g.get()), item->getParentLayoutGroup().get());
    }
}

TEST(LayoutGroup, RemoveTellsTheItemAndTakesItOut) {
    Log log;
    P<CLayoutGroup> g = group();
    P<CProbe> a = probe("a", &log, 1, 1), c = probe("c", &log, 1, 1);
    g->addLayoutItem(a);
    g->addLayoutItem(c);
    // The count is taken while the group holds its reference, so exactly one less afterwards shows
    // that the group has let go and nothing else has changed.
    int refs = c->getRefCount();
    EXPECT_TRUE(g->removeLayoutItem(c));
    EXPECT_TRUE(c->getParentLayoutGroup().isNull());
    EXPECT_EQ(refs - 1, c->getRefCount());
    EXPECT_EQ(std::vector<std::string>({"a"}), ids(*g));
    // Not in the list: told all the same, nothing removed.
    EXPECT_FALSE(g->removeLayoutItem(c));
    // The second entry comes from the call that returned false: the item is told before or
    // regardless of whether the group finds it.
    EXPECT_EQ(Log({"removing:c", "removing:c"}), only(log, "removing"));
    EXPECT_EQ(1, g->getLayoutItemCount());
}

TEST(LayoutGroup, RemovingFromAnotherGroupKeepsTheParent) {
    P<CLayoutGroup> first = group(), second = group();
    P<ILayoutItem> c = named("c");
    first->addLayoutItem(c);
    second->addLayoutItem(c);  // no check: it stands in both lists
    EXPECT_EQ(static_cast<ILayoutGroup*>(second.get()), c->getParentLayoutGroup().get());
    // The second add made the second group the parent. On removal from the first, the item sees
    // that the group named is not its parent and keeps the pointer, while the first group still
    // drops its entry.
    EXPECT_TRUE(first->removeLayoutItem(c));
    EXPECT_EQ(static_cast<ILayoutGroup*>(second.get()), c->getParentLayoutGroup().get());
}

TEST(LayoutGroup, AnItemAddedTwiceStandsTwice) {
    P<CLayoutGroup> g = group();
    P<ILayoutItem> c = named("c");
    g->addLayoutItem(c);
    g->addLayoutItem(c);
    EXPECT_EQ(std::vector<std::string>({"c", "c"}), ids(*g));
    // One call takes out a single entry. The other one stays in the list although the item no
    // longer has a parent, so callers must not add an item twice and rely on the parent pointer.
    EXPECT_TRUE(g->removeLayoutItem(c));
    EXPECT_EQ(1, g->getLayoutItemCount());
    EXPECT_TRUE(c->getParentLayoutGroup().isNull());
}

TEST(LayoutGroup, RemoveAllTellsFromTheLast) {
    Log log;
    P<CLayoutGroup> g = group();
    for (char const* name : {"a", "b", "c"}) g->addLayoutItem(probe(name, &log, 1, 1));
    g->removeAllLayoutItems();
    // The items are told in reverse order of their index.
    EXPECT_EQ(Log({"removing:c", "removing:b", "removing:a"}), only(log, "removing"));
    EXPECT_EQ(0, g->getLayoutItemCount());
}

TEST(LayoutGroup, ItemsGoWithTheGroup) {
    Log log;
    P<CProbe> a = probe("a", &log, 1, 1);
    {
        P<CLayoutGroup> g = group();
        g->addLayoutItem(a);
        // One reference is held by the test and one by the group.
        EXPECT_EQ(2, a->getRefCount());
    }
    EXPECT_EQ(1, a->getRefCount());
    // The item outlives its group here, so the group must clear the parent pointer on its way out;
    // otherwise it would point to a destroyed object.
    EXPECT_TRUE(a->getParentLayoutGroup().isNull());
    EXPECT_EQ(Log({"removing:a"}), only(log, "removing"));
}

TEST(LayoutGroup, DestructTakesTheItemsDownOnce) {
    Log log;
    P<CTearDownGroup> g = newObj<CTearDownGroup>();
    g->addLayoutItem(probe("a", &log, 1, 1));
    // The first call tells a and takes it down. The group can still accept items afterwards, but
    // it remembers that the teardown has run.
    g->destruct();
    g->addLayoutItem(probe("b", &log, 1, 1));
    // This call does nothing more, so b is not told, although it is in the list by now.
    g->destruct();
    EXPECT_EQ(Log({"removing:a"}), only(log, "removing"));
    g = nullptr;  // b goes with its group's references, without a second take-down
    EXPECT_EQ(Log({"removing:a"}), only(log, "removing"));
}

TEST(LayoutGroup, RemoveFromParent) {
    P<CLayoutGroup> g = group();
    P<ILayoutItem> a = named("a");
    g->addLayoutItem(a);
    a->removeFromParentLayoutGroup();
    EXPECT_EQ(0, g->getLayoutItemCount());
    a->removeFromParentLayoutGroup();  // no parent: nothing
    // A child group that only its parent holds survives its own removal call.
    P<ILayoutGroup> child = g->newLayoutGroup();
    // The raw pointer takes no reference, so after the next line the parent's list holds the only
    // one. The group must therefore keep itself alive while it is being removed, and raw may not
    // be used after that.
    ILayoutGroup* raw = child.get();
    child = nullptr;
    raw->removeFromParentLayoutGroup();
    EXPECT_EQ(0, g->getLayoutItemCount());
}

TEST(LayoutGroup, NewLayoutGroupInsertsAndCarriesItsParts) {
    P<CLayoutGroup> g = group();
    P<ILayoutItem> a = named("a");
    g->addLayoutItem(a);
    P<ILayout> layout = newObj<CLayerLayout>();
    P<ILayoutParams> params = plainParams(0.5, 0.5);
    // With a as the position the new group lands at index 0 and pushes a to index 1.
    P<ILayoutGroup> child = g->newLayoutGroup(layout, params, a);
    ASSERT_EQ(2, g->getLayoutItemCount());
    // Both sides are brought to the same interface type before they are compared, since one object
    // can have a different address for each of its base classes.
    EXPECT_EQ(static_cast<ILayoutItem*>(child.get()), g->getLayoutItem(0).get());
    EXPECT_EQ(static_cast<ILayoutGroup*>(g.get()), child->getParentLayoutGroup().get());
    EXPECT_EQ(layout.get(), child->getLayout().get());
    EXPECT_EQ(params.get(), child->getLayoutParams().get());
    // The layout must know the new group as its client. The cast finds the client interface
    // through the object's run-time type.
    EXPECT_EQ(dynamic_cast<ILayoutClient*>(child.get()), layout->getClient().get());
    P<ILayoutGroup> last = g->newLayoutGroup();
    EXPECT_EQ(static_cast<ILayoutItem*>(last.get()), g->getLayoutItem(2).get());
}

TEST(LayoutGroup, DestroyLayoutGroupMovesItsItems) {
    P<CLayoutGroup> g = group();
    g->addLayoutItem(named("x"));
    P<ILayoutGroup> inner = g->newLayoutGroup();
    inner->addLayoutItem(named("p"));
    inner->addLayoutItem(named("q"));
    g->addLayoutItem(named("y"));
    EXPECT_TRUE(g->destroyLayoutGroup(inner));
    // The items of the inner group do not take its place between x and y. They go to the end, in
    // their own order, and the emptied group leaves the list.
    EXPECT_EQ(std::vector<std::string>({"x", "y", "p", "q"}), ids(*g));
    EXPECT_EQ(static_cast<ILayoutGroup*>(g.get()), g->getLayoutItem(2)->getParentLayoutGroup().get());
    // Not an item (any more): nothing moves.
    EXPECT_FALSE(g->destroyLayoutGroup(inner));
    EXPECT_EQ(4, g->getLayoutItemCount());
}

TEST(LayoutGroup, DestroyLayoutGroupIntoATarget) {
    P<CLayoutGroup> g = group(), target = group();
    target->addLayoutItem(named("t"));
    P<ILayoutGroup> inner = g->newLayoutGroup();
    inner->addLayoutItem(named("p"));
    // With a target the items go there and are appended after t, while the group that owned the
    // inner one ends up empty.
    EXPECT_TRUE(g->destroyLayoutGroup(inner, target));
    EXPECT_EQ(0, g->getLayoutItemCount());
    EXPECT_EQ(std::vector<std::string>({"t", "p"}), ids(*target));
}

TEST(LayoutGroup, FindsDirectItemsBeforeDescendants) {
    P<CLayoutGroup> g = group();
    P<ILayoutGroup> first = g->newLayoutGroup();
    P<ILayoutItem> deep = named("b");
    first->addLayoutItem(deep);
    P<ILayoutItem> direct = named("b");
    g->addLayoutItem(direct);
    P<ILayoutGroup> second = g->newLayoutGroup();
    P<ILayoutItem> onlyDeep = named("d");
    second->addLayoutItem(onlyDeep);

    // The first subtree holds a "b" too and stands at a lower index, but the direct items are all
    // looked at before the search goes deeper.
    EXPECT_EQ(direct.get(), g->findLayoutItemWithID(String("b"), true).get());
    EXPECT_EQ(direct.get(), g->findLayoutItemWithID(String("b"), false).get());
    EXPECT_EQ(onlyDeep.get(), g->findLayoutItemWithID(String("d"), true).get());
    // Without the flag the search stops at the direct items, so "d" inside the second subgroup is
    // not found.
    EXPECT_TRUE(g->findLayoutItemWithID(String("d"), false).isNull());
    EXPECT_TRUE(g->findLayoutItemWithID(String("B"), true).isNull());  // case matters
    // The const group is searched with the same call and finds the same item.
    CLayoutGroup const& constGroup = *g;
    EXPECT_EQ(onlyDeep.get(), constGroup.findLayoutItemWithID(String("d"), true).get());
    // Subtrees are searched one after another in index order.
    P<ILayoutItem> deepE1 = named("e"), deepE2 = named("e");
    // The item in the second subtree is added first, so that the order of adding cannot be
    // mistaken for the order of the search.
    second->addLayoutItem(deepE2);
    first->addLayoutItem(deepE1);
    EXPECT_EQ(deepE1.get(), g->findLayoutItemWithID(String("e"), true).get());
}

TEST(LayoutGroup, SetLayoutMovesTheClient) {
    P<CLayoutGroup> g = group();
    P<ILayout> l1 = newObj<CGrowLayout>(0), l2 = newObj<CLayerLayout>();
    ILayoutClient* client = g.get();
    g->setLayout(l1);
    EXPECT_EQ(client, l1->getClient().get());
    g->setLayout(l2);
    // The old layout must lose its client when it is replaced; otherwise it would go on pointing
    // to a group that no longer uses it.
    EXPECT_TRUE(l1->getClient().isNull());
    EXPECT_EQ(client, l2->getClient().get());
    g->setLayout(nullptr);
    EXPECT_TRUE(l2->getClient().isNull());
    EXPECT_TRUE(g->getLayout().isNull());
}

TEST(LayoutGroup, ALayoutOutlivingItsGroupHasNoClient) {
    P<ILayout> kept = newObj<CGrowLayout>(1);
    {
        // The layout is passed to the constructor, which makes the group its client just as
        // setLayout does.
        P<CLayoutGroup> g = newObj<CLayoutGroup>(nil, TOptArg<ILayout>(kept.get()), nil);
        EXPECT_FALSE(kept->getClient().isNull());
    }
    EXPECT_TRUE(kept->getClient().isNull());
    // One that serves another group by then keeps that client.
    P<CLayoutGroup> other = group();
    {
        P<CLayoutGroup> g = newObj<CLayoutGroup>(nil, TOptArg<ILayout>(kept.get()), nil);
        // Now both groups hold the same layout, but its client is the other one. When g ends it
        // may clear the client only if that is still itself, or it would cut the tie to a group
        // that goes on living.
        other->setLayout(kept);
    }
    EXPECT_EQ(static_cast<ILayoutClient*>(other.get()), kept->getClient().get());
}

TEST(LayoutGroup, ConstructorRemembersTheParentOnly) {
    P<CLayoutGroup> parent = group();
    P<ILayoutParams> params = plainParams(1.0, 0.0);
    P<CLayoutGroup> g = newObj<CLayoutGroup>(TOptArg<ILayoutGroup>(parent.get()), nil, TOptArg<ILayoutParams>(params.get()));
    // The parent is known but its list stays empty: the caller has to add the new group itself.
    EXPECT_EQ(static_cast<ILayoutGroup*>(parent.get()), g->getParentLayoutGroup().get());
    EXPECT_EQ(0, parent->getLayoutItemCount());
    EXPECT_EQ(params.get(), g->getLayoutParams().get());
}

TEST(LayoutGroup, DoLayoutWithoutLayoutKeepsPositions) {
    Log log;
    P<CLayoutGroup> g = group();
    g->setRect(CRect(5, 6, 100, 50));
    P<CProbe> a = probe("a", &log, 30, 30);
    // The item's own position (10,20) is what it is finished at below. The group's corner (5,6) is
    // not added.
    a->setRect(CRect(10, 20, 7, 7));
    P<CLayoutSpace> space = newObj<CLayoutSpace>(8, 4);
    space->setRect(CRect(40, 1, 8, 4));
    g->addLayoutItem(a);
    g->addLayoutItem(space);
    g->doLayout();
    EXPECT_EQ(CRect(5, 6, 100, 50), g->getRect());
    // The pass takes its size from the group's rectangle and sets both flags.
    EXPECT_EQ(CLayoutSize(100, 50, true, true), g->getCurrentLayoutSize());
    EXPECT_EQ(CPoint(10, 20), a->finishedAt);
    // layoutBegin cleared the space's size and the group did not hand its own on.
    EXPECT_EQ(CRect(40, 1, 0, 0), space->getRect());
    // The whole log is compared, so it also shows that without a layout no item is brought to the
    // front.
    EXPECT_EQ(Log({"added:a", "begin:a", "finish:a"}), log);
}

TEST(LayoutGroup, ContinueAsksEveryItem) {
    Log log;
    P<CLayoutGroup> g = group();
    P<CProbe> a = probe("a", &log, 1, 1), b = probe("b", &log, 1, 1);
    a->alwaysProgress = true;
    g->addLayoutItem(a);
    g->addLayoutItem(b);
    // The first item already reports progress, yet the second must still be asked, or it would
    // fall behind in the pass. The forced flag reaches it too.
    EXPECT_TRUE(g->layoutContinue(true));
    EXPECT_EQ(1, b->continueCalls);
    EXPECT_EQ(1, b->forcedCalls);
    a->alwaysProgress = false;
    EXPECT_FALSE(g->layoutContinue(false));
    // Unlike the layer layout, a group without a layout passes the abort on to its items.
    g->layoutAbort();
    EXPECT_EQ(Log({"abort:a", "abort:b"}), only(log, "abort"));
}

TEST(LayoutGroup, BringToFrontInIndexOrder) {
    Log log;
    P<CLayoutGroup> g = group();
    for (char const* name : {"a", "b", "c"}) g->addLayoutItem(probe(name, &log, 1, 1));
    g->bringToFront();
    EXPECT_EQ(Log({"front:a", "front:b", "front:c"}), only(log, "front"));
}

TEST(LayoutGroup, PassGoesThroughTheLayout) {
    Log log;
    P<CLayoutGroup> g = group();
    g->setLayout(newObj<CGrowLayout>(CGrowLayout::Horizontal));
    g->setRect(CRect(10, 20, 100, 30));
    P<CProbe> a = probe("a", &log, 40, 10, growParams(0, 0, 0, 1.0));
    P<CProbe> b = probe("b", &log, 20, 15, growParams(1, 1));
    g->addLayoutItem(a);
    g->addLayoutItem(b);
    EXPECT_EQ(CLayoutSize(0, 0, true, true), g->layoutGetDesiredSize(0));  // outside a pass
    g->doLayout();
    // The minima 40 and 20 leave 40 of the width free. Only b grows, so it becomes 60 wide and
    // starts at 10 + 40 = 50. The first item is aligned at the bottom: 20 + (30 - 10) = 40.
    EXPECT_EQ(CRect(10, 40, 40, 10), a->getRect());
    EXPECT_EQ(CRect(50, 20, 60, 30), b->getRect());
    // The group's own rectangle stays: doLayout places its contents only.
    EXPECT_EQ(CRect(10, 20, 100, 30), g->getRect());

    // Driven as an item: the size reaches the layout, the position comes back.
    g->layoutBegin();
    // Once the pass has begun the size is known: 40 + 20 wide and as high as the taller item, 15.
    // Before layoutBegin the same call gave 0x0.
    EXPECT_EQ(CLayoutSize(60, 15, true, true), g->layoutGetDesiredSize(0));
    g->setCurrentLayoutSize(CLayoutSize(80, 15, true, true));
    // The sizes may need several rounds. Finishing comes only after a round without progress,
    // because it places the items by the sizes reached so far.
    while (g->layoutContinue(false)) {
    }
    g->layoutFinish(CPoint(1, 2));
    EXPECT_EQ(CRect(1, 2, 80, 15), g->getRect());
    // A width of 80 leaves 20 free, so b grows from 20 to 40 and starts at 1 + 40. The first item
    // lies 15 - 10 = 5 below the top edge at 2.
    EXPECT_EQ(CRect(1, 7, 40, 10), a->getRect());
    EXPECT_EQ(CRect(41, 2, 40, 15), b->getRect());
}

TEST(LayoutGroup, NestedGroupsComposeTheirSizes) {
    P<CLayoutGroup> outer = group();
    outer->setLayout(newObj<CGrowLayout>(CGrowLayout::Horizontal));
    outer->setRect(CRect(0, 0, 100, 40));
    P<CLayoutSpace> left = newObj<CLayoutSpace>(10, 10);
    outer->addLayoutItem(left);
    P<ILayoutGroup> column = outer->newLayoutGroup(P<ILayout>(newObj<CGrowLayout>(CGrowLayout::Vertical)),
                                                    growParams(1, 1));
    P<CLayoutSpace> top = newObj<CLayoutSpace>(20, 5), bottom = newObj<CLayoutSpace>(30, 5, growParams(1, 1));
    column->addLayoutItem(top);
    column->addLayoutItem(bottom);
    outer->doLayout();
    EXPECT_EQ(CRect(0, 0, 10, 10), left->getRect());
    // The column's minimum width is that of its widest item, 30. With 10 for the left space 60 of
    // 100 remain free, so the column grows to 90 and, across, to the full height of 40.
    EXPECT_EQ(CRect(10, 0, 90, 40), column->getRect());
    EXPECT_EQ(CRect(10, 0, 20, 5), top->getRect());
    // Inside the column the minima take 10 of 40. The bottom space gets the other 30 on top of its
    // 5 and also fills the width of 90, while the top one, without parameters, stays at 20x5.
    EXPECT_EQ(CRect(10, 5, 90, 35), bottom->getRect());
}

TEST(LayoutGroup, ValidateSizeGoesThroughTheLayout) {
    Log log;
    P<CLayoutGroup> g = group();
    g->setLayout(newObj<CLayerLayout>());
    P<CProbe> a = probe("a", &log, 10, 10);
    // Rounding down to tens: with the minimum of 10x10 met, 57 becomes 50 and the height stays as
    // proposed.
    a->validator = [](CSize& s) { s.width -= s.width % 10; };
    g->addLayoutItem(a);
    EXPECT_TRUE(g->needsValidateSize());
    CSize size(57, 9);
    g->validateSize(size);
    EXPECT_EQ(CSize(57, 9), size);  // below the minimum height: unchanged
    size = CSize(57, 19);
    g->validateSize(size);
    EXPECT_EQ(CSize(50, 19), size);
}

} // namespace
