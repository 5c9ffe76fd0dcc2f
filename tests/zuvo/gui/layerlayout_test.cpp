// The layer layout and the fixed-size layout space.
#include <chrono>

#include <gtest/gtest.h>

#include "Probes.h"

using namespace probes;

namespace {

// The group holds the layout, so a test that takes the raw layout pointer must keep the group
// alive.
P<CLayoutGroup> layerGroup() {
    P<CLayoutGroup> g = newObj<CLayoutGroup>();
    g->setLayout(newObj<CLayerLayout>());
    return g;
}

// An item that validates any proposal to the given size.
P<CProbe> sized(std::string const& name, Log* log, int width, int height, ILayoutParams* params) {
    // The lambda captures width and height by value because the probe calls it long after this
    // function has returned.
    P<CProbe> p = probe(name, log, 1, 1, params);
    p->validator = [width, height](CSize& s) { s = CSize(width, height); };
    return p;
}

TEST(LayerLayout, AlignsEachItemInTheWholeRectangle) {
    struct SCase {
        int width;       // the item's validated size
        bool params;     // with parameters at all
        double horz, vert;
        int dx, dy;
    };
    // In the first case the item answers 50x20 in a layer of 200x100. That leaves 150 and 80 free,
    // and the factors 0.5 and 1.0 give the offsets 75 and 80. A free width of 5 halves to 2.5 and
    // becomes 2; one of -5 becomes -2, not -3.
    SCase const cases[] = {
        {50, true, 0.5, 1.0, 75, 80},
        {50, true, 0.0, 0.0, 0, 0},
        {50, false, 0.0, 0.0, 0, 0},   // no parameters: top left
        {205, true, 1.0, 0.0, -5, 0},  // free width -5
        {195, true, 0.5, 0.0, 2, 0},   // free width 5: the offset is truncated
        {205, true, 0.5, 0.0, -2, 0},  // toward zero
    };
    for (SCase const& c : cases) {
        P<CLayoutGroup> g = layerGroup();
        P<ILayoutParams> params = c.params ? plainParams(c.horz, c.vert) : P<ILayoutParams>();
        P<CProbe> item = sized("item", nullptr, c.width, 20, params);
        g->addLayoutItem(item);
        // The rectangle does not start at zero, so the test also shows that the offsets are added
        // to its corner.
        g->setRect(CRect(10, 30, 200, 100));
        g->doLayout();
        EXPECT_EQ(CPoint(10 + c.dx, 30 + c.dy), item->finishedAt) << c.width << " " << c.horz << " " << c.vert;
        // The proposal only places the item: it takes the whole layer size.
        EXPECT_EQ(CRect(10 + c.dx, 30 + c.dy, 200, 100), item->getRect());
    }
}

TEST(LayerLayout, APassStacksTheItemsInIndexOrder) {
    Log log;
    P<CLayoutGroup> g = layerGroup();
    g->addLayoutItem(probe("a", &log, 5, 5, plainParams(1.0, 1.0)));
    g->addLayoutItem(probe("b", &log, 5, 5));
    g->addLayoutItem(probe("c", &log, 5, 5, plainParams(0.5, 0.0)));
    g->setRect(CRect(0, 0, 50, 50));
    g->doLayout();
    EXPECT_EQ(Log({"front:a", "front:b", "front:c"}), only(log, "front"));
    // The filter "f" lets both finish and front through, which shows that they alternate: an item
    // is raised right after it is placed, before the next one is finished.
    EXPECT_EQ(Log({"finish:a", "front:a", "finish:b", "front:b", "finish:c", "front:c"}), only(only(log, "f"), ""));
}

TEST(LayerLayout, DesiredSizeIsTheLargestOfTheItems) {
    P<CLayoutGroup> g = layerGroup();
    P<CProbe> a = probe("a", nullptr, 10, 40), b = probe("b", nullptr, 30, 20);
    // The index is the type passed to layoutGetDesiredSize. Width and height are taken separately,
    // so type 1 gives 30 from b and 40 from a. A false flag in one item makes the flag of the
    // whole layer false.
    b->desired[1] = CLayoutSize(30, 20, true, false);
    a->desired[2] = CLayoutSize(100, 7, true, true);
    // The negative width loses against 100, while the height of 200 still counts.
    b->desired[2] = CLayoutSize(-1, 200, true, true);
    g->addLayoutItem(a);
    g->addLayoutItem(b);
    ILayout* layout = g->getLayout().get();
    EXPECT_EQ(CLayoutSize(30, 40, true, false), layout->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(30, 40, true, true), layout->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(100, 200, true, true), layout->layoutGetDesiredSize(2));
    EXPECT_EQ(CLayoutSize(30, 40, true, false), g->layoutGetDesiredSize(1));
}

// With no items the size is neutral, a proposal passes unchanged and the first layoutContinue
// already reports no progress.
TEST(LayerLayout, EmptyLayer) {
    P<CLayoutGroup> g = layerGroup();
    ILayout* layout = g->getLayout().get();
    EXPECT_EQ(CLayoutSize(0, 0, true, true), layout->layoutGetDesiredSize(2));
    EXPECT_FALSE(layout->needsValidateSize());
    CSize size(7, 9);
    layout->validateSize(size);
    EXPECT_EQ(CSize(7, 9), size);
    layout->layoutBegin();
    EXPECT_FALSE(layout->layoutContinue(false));
}

TEST(LayerLayout, ValidateSize) {
    P<CLayoutGroup> g = layerGroup();
    P<CProbe> plain = probe("plain", nullptr, 60, 30);
    g->addLayoutItem(plain);
    ILayout* layout = g->getLayout().get();
    // No item asks for validation, so the layer does not either. One item that asks, added below,
    // is enough to change that.
    EXPECT_FALSE(layout->needsValidateSize());
    CSize size(105, 50);
    layout->validateSize(size);
    EXPECT_EQ(CSize(105, 50), size);

    P<CProbe> tens = probe("tens", nullptr, 60, 30);
    tens->validator = [](CSize& s) { s.width -= s.width % 10; };
    g->addLayoutItem(tens);
    EXPECT_TRUE(layout->needsValidateSize());
    size = CSize(105, 50);
    layout->validateSize(size);
    EXPECT_EQ(CSize(100, 50), size);
    // Below the minimum in either axis: unchanged.
    for (CSize below : {CSize(55, 50), CSize(105, 29)}) {
        // The items' minimum is 60x30, so a width of 55 or a height of 29 falls short. The
        // validator is then left out: 105 stays 105 and does not become 100.
        size = below;
        layout->validateSize(size);
        EXPECT_EQ(below, size);
    }
    // The minimum is held against the proposal, not against the item's answer.
    plain->desired[0] = CLayoutSize(61, 30, true, true);
    // The minimum width is now 61 and the proposal of 65 passes it. The item then rounds down to
    // 60, which stands although it lies below 61. Only desired[0] was changed, so type 0 is the
    // one that supplies the minimum.
    size = CSize(65, 30);
    layout->validateSize(size);
    EXPECT_EQ(CSize(60, 30), size);
}

TEST(LayerLayout, ValidationStartsAgainAfterEveryChange) {
    P<CLayoutGroup> g = layerGroup();
    // The second item's change makes the first one change again.
    P<CProbe> tens = probe("tens", nullptr, 1, 1);
    tens->validator = [](CSize& s) { s.width -= s.width % 10; };
    P<CProbe> narrower = probe("narrower", nullptr, 1, 1);
    // The limit is strict: a width of exactly 80 is left alone, which is what lets the sequence
    // come to rest.
    narrower->validator = [](CSize& s) {
        if (s.width > 80) s.width -= 15;
    };
    g->addLayoutItem(tens);
    g->addLayoutItem(narrower);
    CSize size(105, 50);
    g->getLayout()->validateSize(size);
    EXPECT_EQ(CSize(80, 50), size);  // 105 -> 100 -> 85 -> 80
}

// One item insists on 100 and the other on 101, so no width satisfies both. The layout must limit
// its restarts and return one of the two answers.
TEST(LayerLayout, ItemsThatUndoEachOtherEnd) {
    P<CLayoutGroup> g = layerGroup();
    P<CProbe> a = probe("a", nullptr, 1, 1), b = probe("b", nullptr, 1, 1);
    a->validator = [](CSize& s) { s.width = 100; };
    b->validator = [](CSize& s) { s.width = 101; };
    g->addLayoutItem(a);
    g->addLayoutItem(b);
    CSize size(105, 50);
    // The processor time it takes: a loop without end would take it all.
    double const start = threadSeconds();
    g->getLayout()->validateSize(size);
    // The limit applies to processor time, so waiting on a busy machine does not count towards it.
    EXPECT_LT(threadSeconds() - start, 5.0);
    EXPECT_TRUE(size.width == 100 || size.width == 101) << size.width;
    EXPECT_EQ(50, size.height);
    // Ten restarts per item, twenty in all.
    EXPECT_LE(a->validateCalls + b->validateCalls, 2 * 20 + 2);
}

TEST(LayerLayout, EveryItemIsOfferedTheLayerSize) {
    Log log;
    P<CLayoutGroup> g = layerGroup();
    P<CProbe> a = probe("a", &log, 5, 5), b = probe("b", &log, 5, 5);
    b->alwaysProgress = true;
    g->addLayoutItem(a);
    g->addLayoutItem(b);
    ILayout* layout = g->getLayout().get();
    layout->layoutBegin();
    EXPECT_EQ(Log({"begin:a", "begin:b"}), only(log, "begin"));
    // Beginning a pass resets the layer's own size to zero and clears both flags.
    EXPECT_EQ(CLayoutSize(0, 0, false, false), layout->getCurrentLayoutSize());
    // A size set on the layout is handed on to each item as it is, flags included.
    layout->setCurrentLayoutSize(CLayoutSize(70, 80, true, false));
    EXPECT_EQ(CLayoutSize(70, 80, true, false), a->getCurrentLayoutSize());
    EXPECT_EQ(CLayoutSize(70, 80, true, false), b->getCurrentLayoutSize());
    // Progress in b alone makes the whole layer report progress.
    EXPECT_TRUE(layout->layoutContinue(true));
    EXPECT_EQ(1, a->forcedCalls);  // no early stop after b
    layout->layoutAbort();
    // Aborting keeps the width and height that were set and clears only the flags.
    EXPECT_EQ(CLayoutSize(70, 80, false, false), layout->getCurrentLayoutSize());
    EXPECT_TRUE(only(log, "abort").empty());  // the items are not told
}

// ---------------------------------------------------------------- spaces

TEST(LayoutSpace, FixedSize) {
    P<CLayoutSpace> space = newObj<CLayoutSpace>(8, 4);
    for (int type = 0; type < 3; ++type) EXPECT_EQ(CLayoutSize(8, 4, true, true), space->layoutGetDesiredSize(type));
    EXPECT_TRUE(space->getID()->isEmpty());
    // A new space has an empty ID that is not null, unlike a new group, whose ID is null.
    EXPECT_FALSE(space->getID()->isNull());
    EXPECT_EQ(CLayoutSize(0, 0, true, true), space->getCurrentLayoutSize());
    EXPECT_TRUE(space->getLayoutParams().isNull());
    EXPECT_FALSE(space->needsValidateSize());
    EXPECT_FALSE(space->layoutContinue(true));
    CSize size(3, 3);
    space->validateSize(size);
    EXPECT_EQ(CSize(3, 3), size);

    space->layoutBegin();
    // Beginning a pass clears the current size, and the fixed size does not take its place:
    // finishing now gives a rectangle of 0x0.
    EXPECT_EQ(CLayoutSize(0, 0, false, false), space->getCurrentLayoutSize());
    space->layoutFinish(CPoint(3, 5));
    EXPECT_EQ(CRect(3, 5, 0, 0), space->getRect());

    space->layoutBegin();
    // The size set during the pass decides the rectangle, here 20x10 instead of the fixed 8x4.
    space->setCurrentLayoutSize(CLayoutSize(20, 10, true, true));
    space->layoutFinish(CPoint(1, 2));
    EXPECT_EQ(CRect(1, 2, 20, 10), space->getRect());

    space->setFixedSize(CSize(12, 6));
    EXPECT_EQ(CLayoutSize(12, 6, true, true), space->layoutGetDesiredSize(1));
}

TEST(LayoutSpace, MembershipAndParameters) {
    P<ILayoutParams> params = plainParams(0.5, 0.5);
    P<CLayoutSpace> space = newObj<CLayoutSpace>(1, 1, params.get());
    EXPECT_EQ(params.get(), space->getLayoutParams().get());
    space->setLayoutParams(nullptr);
    EXPECT_TRUE(space->getLayoutParams().isNull());

    P<CLayoutGroup> g = newObj<CLayoutGroup>(), other = newObj<CLayoutGroup>();
    g->addLayoutItem(space);
    CLayoutSpace const& constSpace = *space;
    EXPECT_EQ(static_cast<ILayoutGroup*>(g.get()), constSpace.getParentLayoutGroup().get());
    // The notice names a group that is not the parent, so the space keeps its parent.
    space->onRemovingFromLayoutGroup(other);
    EXPECT_EQ(static_cast<ILayoutGroup*>(g.get()), space->getParentLayoutGroup().get());
    // This works both ways: the group loses the item and the space loses its parent. The local
    // reference keeps the space alive for the checks that follow.
    space->removeFromParentLayoutGroup();
    EXPECT_EQ(0, g->getLayoutItemCount());
    EXPECT_TRUE(space->getParentLayoutGroup().isNull());

    space->setID(String("gap"));
    space->setRect(CRect(1, 2, 3, 4));
    space->setPosition(CPoint(5, 6));
    EXPECT_EQ(CRect(5, 6, 3, 4), space->getRect());
    space->setSize(CSize(7, 8));
    EXPECT_EQ(CSize(7, 8), space->getSize());
    EXPECT_EQ("gap", str(space->getID()));
}

} // namespace
