// The grow layout: minima, shares of the free room, alignment across the axis,
// validation, the protocol with the parent, size links and the sweep bound.
#include <chrono>

#include <gtest/gtest.h>

#include "Probes.h"

using namespace probes;

namespace {

P<CLayoutGroup> growGroup(int orientation) {
    P<CLayoutGroup> g = newObj<CLayoutGroup>();
    g->setLayout(newObj<CGrowLayout>(orientation));
    return g;
}

ILayout* layoutOf(CLayoutGroup& group) {
    return group.getLayout().get();
}

TEST(GrowLayout, LabelAndAreaInAColumn) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Vertical);
    P<CLayoutSpace> label = newObj<CLayoutSpace>(50, 20);
    P<CLayoutSpace> area = newObj<CLayoutSpace>(100, 40, growParams(1.0, 1.0));
    g->addLayoutItem(label);
    g->addLayoutItem(area);
    ILayout* layout = layoutOf(*g);

    layout->layoutBegin();
    layout->setCurrentLayoutSize(CLayoutSize(200, 100, true, true));
    EXPECT_TRUE(layout->layoutContinue(false));
    EXPECT_FALSE(layout->layoutContinue(false));
    layout->layoutFinish(CPoint(0, 0));
    EXPECT_EQ(CRect(0, 0, 50, 20), label->getRect());
    EXPECT_EQ(CRect(0, 20, 200, 80), area->getRect());

    // The same through the group's own pass, elsewhere.
    g->setRect(CRect(7, 9, 200, 100));
    g->doLayout();
    EXPECT_EQ(CRect(7, 9, 50, 20), label->getRect());
    EXPECT_EQ(CRect(7, 29, 200, 80), area->getRect());
}

TEST(GrowLayout, EmptyLayout) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
    ILayout* layout = layoutOf(*g);
    layout->layoutBegin();
    for (int type = 0; type < 3; ++type) EXPECT_EQ(CLayoutSize(), layout->layoutGetDesiredSize(type));
    layout->setCurrentLayoutSize(CLayoutSize(10, 10, true, true));
    EXPECT_FALSE(layout->layoutContinue(false));
    layout->layoutFinish(CPoint(1, 1));
    EXPECT_FALSE(layout->needsValidateSize());
    CSize size(13, 17);
    layout->validateSize(size);
    EXPECT_EQ(CSize(13, 17), size);
}

TEST(GrowLayout, SharesOfTheFreeRoom) {
    struct SCase {
        std::vector<double> grows;
        int free;
        std::vector<int> widths;  // every minimum is 10
    };
    SCase const cases[] = {
        {{1, 1, 1}, 10, {14, 13, 13}},  // 3, 3, 3 and the remaining unit to the first
        {{2, 1}, 10, {17, 13}},         // 6 and 3, the remaining unit to the larger factor
        {{1, 2, 1}, 10, {12, 16, 12}},  // 2, 5, 2: the remainder to the largest factor first
        {{0, 1}, 10, {10, 20}},
        {{0, 0}, 10, {10, 10}},         // the room stays after the last item
        {{1, 1}, 0, {10, 10}},
        {{1, 1}, -5, {10, 10}},         // packed from the start, past the end
        {{1, 1, 1, 1}, 6, {12, 12, 11, 11}},
    };
    for (SCase const& c : cases) {
        P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
        std::vector<P<CLayoutSpace> > items;
        for (double grow : c.grows) {
            items.push_back(newObj<CLayoutSpace>(10, 8, growParams(grow, 0.0)));
            g->addLayoutItem(items.back());
        }
        int width = 10 * static_cast<int>(c.grows.size()) + c.free;
        g->setRect(CRect(100, 50, width, 8));
        g->doLayout();
        int x = 100;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(CRect(x, 50, c.widths[i], 8), items[i]->getRect()) << "case with " << c.grows.size()
                                                                         << " items, free " << c.free << ", item " << i;
            x += c.widths[i];
        }
    }
}

TEST(GrowLayout, AlignmentAndStretchAcross) {
    struct SCase {
        int width;
        double horzGrow;
        double align;
        int x;
        int resultWidth;
    };
    SCase const cases[] = {
        {15, 0.0, 0.0, 0, 15},  {15, 0.0, 0.5, 2, 15},  {15, 0.0, 1.0, 5, 15},
        {15, 1.0, 0.5, 0, 20},  {15, -1.0, 1.0, 0, 20},  // any factor but 0.0 stretches
        {25, 0.0, 0.5, -2, 25}, {25, 1.0, 0.0, 0, 25},   // a wider item is not shrunk
    };
    for (SCase const& c : cases) {
        P<CLayoutGroup> g = growGroup(CGrowLayout::Vertical);
        P<CLayoutSpace> item = newObj<CLayoutSpace>(c.width, 10, growParams(c.horzGrow, 0.0, c.align, 0.0));
        g->addLayoutItem(item);
        g->setRect(CRect(100, 50, 20, 30));
        g->doLayout();
        EXPECT_EQ(CRect(100 + c.x, 50, c.resultWidth, 10), item->getRect())
            << "width " << c.width << " grow " << c.horzGrow << " align " << c.align;
    }
}

TEST(GrowLayout, DesiredSizeOnlyInsideAPass) {
    Log log;
    P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
    P<CProbe> a = probe("a", &log, 10, 40), b = probe("b", &log, 30, 20);
    a->desired[2] = CLayoutSize(-1, -1, true, true);
    b->desired[2] = CLayoutSize(100, 50, true, true);
    b->desired[1] = CLayoutSize(35, 25, true, false);
    g->addLayoutItem(a);
    g->addLayoutItem(b);
    ILayout* layout = layoutOf(*g);
    for (int type = 0; type < 3; ++type) EXPECT_EQ(CLayoutSize(), layout->layoutGetDesiredSize(type)) << type;

    layout->layoutBegin();
    EXPECT_EQ(CLayoutSize(40, 40, true, true), layout->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(45, 40, true, false), layout->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(99, 50, true, true), layout->layoutGetDesiredSize(2));  // -1 is added like any number
    layout->setCurrentLayoutSize(CLayoutSize(40, 40, true, true));
    while (layout->layoutContinue(false)) {
    }
    layout->layoutFinish(CPoint(0, 0));
    for (int type = 0; type < 3; ++type) EXPECT_EQ(CLayoutSize(), layout->layoutGetDesiredSize(type)) << type;

    layout->layoutBegin();
    EXPECT_EQ(CLayoutSize(40, 40, true, true), layout->layoutGetDesiredSize(0));
    layout->layoutAbort();
    EXPECT_EQ(CLayoutSize(), layout->layoutGetDesiredSize(0));
    EXPECT_EQ(Log({"abort:a", "abort:b"}), only(log, "abort"));
}

TEST(GrowLayout, DesiredSizeIsCachedWithinAStep) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Vertical);
    P<CProbe> a = probe("a", nullptr, 10, 40);
    g->addLayoutItem(a);
    ILayout* layout = layoutOf(*g);
    layout->layoutBegin();
    EXPECT_EQ(CLayoutSize(10, 40, true, true), layout->layoutGetDesiredSize(0));
    a->desired[0] = CLayoutSize(12, 45, true, true);
    EXPECT_EQ(CLayoutSize(10, 40, true, true), layout->layoutGetDesiredSize(0));
    layout->setCurrentLayoutSize(CLayoutSize(50, 50, true, true));
    layout->layoutContinue(false);  // a continue that works drops the cache
    EXPECT_EQ(CLayoutSize(12, 45, true, true), layout->layoutGetDesiredSize(0));
    layout->layoutAbort();
}

TEST(GrowLayout, WaitsForTheParentToFixItsSize) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
    P<CProbe> a = probe("a", nullptr, 10, 10, growParams(1.0, 0.0));
    g->addLayoutItem(a);
    ILayout* layout = layoutOf(*g);
    layout->layoutBegin();
    layout->setCurrentLayoutSize(CLayoutSize(100, 10, false, false));
    EXPECT_TRUE(layout->layoutContinue(false));
    EXPECT_GT(a->forcedCalls, 0);  // the first sweep of a pass forces the items
    EXPECT_FALSE(layout->layoutContinue(false));
    EXPECT_EQ(CLayoutSize(100, 10, false, true), a->getCurrentLayoutSize());

    layout->setCurrentLayoutSize(CLayoutSize(120, 10, true, true));
    EXPECT_TRUE(layout->layoutContinue(false));
    EXPECT_FALSE(layout->layoutContinue(false));
    EXPECT_EQ(CLayoutSize(120, 10, true, true), a->getCurrentLayoutSize());
    layout->layoutFinish(CPoint(0, 0));
    EXPECT_EQ(CRect(0, 0, 120, 10), a->getRect());
}

TEST(GrowLayout, AnOpenMinimumHoldsTheDistribution) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
    P<CProbe> text = probe("text", nullptr, 30, 10);
    text->desired[0] = CLayoutSize(30, 10, false, true);  // width still open
    P<CProbe> filler = probe("filler", nullptr, 10, 10, growParams(1.0, 0.0));
    g->addLayoutItem(text);
    g->addLayoutItem(filler);
    ILayout* layout = layoutOf(*g);
    layout->layoutBegin();
    layout->setCurrentLayoutSize(CLayoutSize(100, 10, true, true));
    while (layout->layoutContinue(false)) {
    }
    EXPECT_FALSE(filler->getCurrentLayoutSize().widthFinal);
    EXPECT_EQ(10, filler->getCurrentLayoutSize().width);
    // The width settles: the room is shared out on the next call.
    text->desired[0] = CLayoutSize(40, 10, true, true);
    EXPECT_TRUE(layout->layoutContinue(false));
    while (layout->layoutContinue(false)) {
    }
    EXPECT_EQ(CLayoutSize(60, 10, true, true), filler->getCurrentLayoutSize());
    layout->layoutFinish(CPoint(0, 0));
    EXPECT_EQ(CRect(40, 0, 60, 10), filler->getRect());
}

TEST(GrowLayout, NegativeGrowAlongNeverSettles) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
    P<CProbe> shy = probe("shy", nullptr, 10, 10, growParams(-1.0, 0.0));
    P<CProbe> filler = probe("filler", nullptr, 10, 10, growParams(1.0, 0.0));
    g->addLayoutItem(shy);
    g->addLayoutItem(filler);
    g->setRect(CRect(0, 0, 100, 10));
    g->doLayout();
    EXPECT_EQ(CRect(0, 0, 10, 10), shy->getRect());
    EXPECT_EQ(CRect(10, 0, 90, 10), filler->getRect());
    EXPECT_FALSE(shy->getCurrentLayoutSize().widthFinal);
}

TEST(GrowLayout, ValidationMayOnlyShrinkAfterTheShare) {
    struct SCase {
        char const* name;
        std::function<void(CSize&)> validator;
        int width;
    };
    SCase const cases[] = {
        {"rounds down to tens", [](CSize& s) { s.width -= s.width % 10; }, 40},
        {"asks for more", [](CSize& s) { s.width += 5; }, 48},
        {"accepts", [](CSize&) {}, 48},
    };
    for (SCase const& c : cases) {
        P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
        P<CProbe> a = probe("a", nullptr, 10, 10, growParams(1.0, 1.0));
        a->validator = c.validator;
        P<CProbe> b = probe("b", nullptr, 10, 10, growParams(1.0, 1.0));
        g->addLayoutItem(a);
        g->addLayoutItem(b);
        g->setRect(CRect(0, 0, 95, 30));
        g->doLayout();
        // 75 free: 37 and 37, the remaining unit to a; what a gives up stays
        // empty at the end of the line.
        EXPECT_EQ(CRect(0, 0, c.width, 30), a->getRect()) << c.name;
        EXPECT_EQ(CRect(c.width, 0, 47, 30), b->getRect()) << c.name;
    }
}

TEST(GrowLayout, SettledItemsAreValidatedBeforeTheShare) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Horizontal);
    P<CProbe> fixed = probe("fixed", nullptr, 10, 10);
    fixed->validator = [](CSize& s) { s.width = 25; };
    P<CProbe> filler = probe("filler", nullptr, 10, 10, growParams(1.0, 0.0));
    g->addLayoutItem(fixed);
    g->addLayoutItem(filler);
    g->setRect(CRect(0, 0, 100, 10));
    g->doLayout();
    EXPECT_EQ(CRect(0, 0, 25, 10), fixed->getRect());
    EXPECT_EQ(CRect(25, 0, 75, 10), filler->getRect());
}

TEST(GrowLayout, ItemsThatNeverSettleStillEndThePass) {
    P<CLayoutGroup> g = growGroup(CGrowLayout::Vertical);
    P<CProbe> restless = probe("restless", nullptr, 10, 10);
    restless->alwaysProgress = true;
    P<CProbe> calm = probe("calm", nullptr, 10, 10);
    g->addLayoutItem(restless);
    g->addLayoutItem(calm);
    g->setRect(CRect(0, 0, 50, 50));
    // The processor time it takes: a loop without end would take it all.
    double const start = threadSeconds();
    g->doLayout();
    EXPECT_LT(threadSeconds() - start, 5.0);
    EXPECT_EQ(CGrowLayout::MaxSweeps, restless->continueCalls);
    EXPECT_EQ(CRect(0, 10, 10, 10), calm->getRect());

    // At the bound a call ends as one without progress.
    ILayout* layout = layoutOf(*g);
    layout->layoutBegin();
    layout->setCurrentLayoutSize(CLayoutSize(50, 50, true, true));
    EXPECT_FALSE(layout->layoutContinue(false));
    layout->layoutAbort();
}

// ---------------------------------------------------------------- parameters

TEST(GrowLayoutParams, Constructors) {
    CGrowLayoutParams twoValues(1.0, 2.0);
    EXPECT_EQ(1.0, twoValues.getHorzGrow());
    EXPECT_EQ(2.0, twoValues.getVertGrow());
    EXPECT_EQ(0.0, twoValues.getHorzAlign());
    EXPECT_EQ(0.0, twoValues.getVertAlign());

    P<CGrowLayoutParams> all = newObj<CGrowLayoutParams>(1.0, 2.0, 0.25, 0.75);
    all->addSizeLink(newObj<CGrowLayoutSizeLink>(nullptr, 1, 1));
    CLayoutParams plain(0.5, 1.0);
    P<CGrowLayoutParams> fromPlain = newObj<CGrowLayoutParams>(static_cast<ILayoutParams const&>(plain));
    EXPECT_EQ(0.5, fromPlain->getHorzAlign());
    EXPECT_EQ(1.0, fromPlain->getVertAlign());
    EXPECT_EQ(0.0, fromPlain->getHorzGrow());
    EXPECT_EQ(0.0, fromPlain->getVertGrow());
    P<CGrowLayoutParams> fromGrow = newObj<CGrowLayoutParams>(static_cast<IGrowLayoutParams const&>(*all));
    P<CGrowLayoutParams> copy = newObj<CGrowLayoutParams>(*all);
    for (CGrowLayoutParams* p : {fromGrow.get(), copy.get()}) {
        EXPECT_EQ(1.0, p->getHorzGrow());
        EXPECT_EQ(2.0, p->getVertGrow());
        EXPECT_EQ(0.25, p->getHorzAlign());
        EXPECT_EQ(0.75, p->getVertAlign());
        EXPECT_EQ(0, p->getSizeLinkCount());  // links are not copied
    }
    // Values outside 0 to 1 are kept.
    all->setAligns(-1.5, 2.5);
    all->setGrows(-3.0, 4.0);
    EXPECT_EQ(-1.5, all->getHorzAlign());
    EXPECT_EQ(2.5, all->getVertAlign());
    EXPECT_EQ(-3.0, all->getHorzGrow());
    EXPECT_EQ(4.0, all->getVertGrow());
}

TEST(GrowLayoutParams, SizeLinkList) {
    P<ILayoutItem> x = newObj<CLayoutSpace>(1, 1), y = newObj<CLayoutSpace>(1, 1);
    P<CGrowLayoutSizeLink> toX1 = newObj<CGrowLayoutSizeLink>(x.get(), 1, 3);
    P<CGrowLayoutSizeLink> toY = newObj<CGrowLayoutSizeLink>(y.get(), 2, 1);
    P<IGrowLayoutSizeLink> toX2 = newObj<CGrowLayoutSizeLink>(x.get(), 3, 2);
    P<CGrowLayoutParams> params = newObj<CGrowLayoutParams>();
    params->addSizeLink(toX1);
    params->addSizeLink(toY);
    params->addSizeLink(toX1);  // twice
    params->addSizeLink(toX2);
    EXPECT_EQ(4, params->getSizeLinkCount());
    EXPECT_EQ(3, toX1->getRefCount());

    EXPECT_TRUE(params->removeSizeLink(toX1));
    EXPECT_EQ(static_cast<IGrowLayoutSizeLink*>(toY.get()), params->getSizeLink(0).get());
    EXPECT_EQ(static_cast<IGrowLayoutSizeLink*>(toX1.get()), params->getSizeLink(1).get());
    EXPECT_FALSE(params->removeSizeLink(newObj<CGrowLayoutSizeLink>(x.get(), 1, 1)));

    params->removeSizeLinksWithItem(x);
    ASSERT_EQ(1, params->getSizeLinkCount());
    CGrowLayoutParams const& constParams = *params;
    EXPECT_EQ(static_cast<IGrowLayoutSizeLink const*>(toY.get()), constParams.getSizeLink(0).get());
    EXPECT_EQ(1, toX1->getRefCount());
    params->removeAllSizeLinks();
    EXPECT_EQ(0, params->getSizeLinkCount());
    EXPECT_EQ(1, toY->getRefCount());
}

TEST(GrowLayoutParams, LinksHoldTheirPartnerAsAsked) {
    P<CLayoutSpace> partner = newObj<CLayoutSpace>(1, 1);
    {
        P<IGrowLayoutSizeLink> weak = newObj<CGrowLayoutSizeLink>(partner.get(), 1, 3);
        EXPECT_EQ(1, partner->getRefCount());
        EXPECT_EQ(1, weak->getLinkFields());
        EXPECT_EQ(3, weak->getSizeTypes());
        EXPECT_EQ(static_cast<ILayoutItem*>(partner.get()), weak->getPartnerItem().get());
        P<IGrowLayoutSizeLink> strong = newObj<CGrowLayoutSizeLink>(partner.get(), 2, 1, true);
        EXPECT_EQ(2, partner->getRefCount());
    }
    EXPECT_EQ(1, partner->getRefCount());
    EXPECT_TRUE(newObj<CGrowLayoutSizeLink>(nullptr, 1, 1)->getPartnerItem().isNull());
}

TEST(GrowLayoutSpace, IsAFixedSpaceWithGrowFactors) {
    P<CGrowLayoutSpace> space = newObj<CGrowLayoutSpace>(8, 1.5, 4, 2.5);
    for (int type = 0; type < 3; ++type) EXPECT_EQ(CLayoutSize(8, 4, true, true), space->layoutGetDesiredSize(type));
    P<ILayoutParams> params = space->getLayoutParams();
    IGrowLayoutParams* grow = tryCast<IGrowLayoutParams>(params.get());
    ASSERT_TRUE(grow != nullptr);
    EXPECT_EQ(1.5, grow->getHorzGrow());
    EXPECT_EQ(2.5, grow->getVertGrow());
    EXPECT_EQ(0.0, grow->getHorzAlign());
    EXPECT_EQ(0.0, grow->getVertAlign());
}

// ---------------------------------------------------------------- size links

P<CProbe> linked(std::string const& name, int width, int height) {
    return probe(name, nullptr, width, height, growParams(0.0, 0.0));
}

void link(ILayoutItem* from, ILayoutItem* to, int fields, int sizeTypes) {
    P<ILayoutParams> params = from->getLayoutParams();
    cast<IGrowLayoutParams>(params.get())->addSizeLink(newObj<CGrowLayoutSizeLink>(to, fields, sizeTypes));
}

TEST(GrowLayoutLinks, WidthLinkAcrossTwoLayouts) {
    P<CLayoutGroup> first = growGroup(CGrowLayout::Vertical), second = growGroup(CGrowLayout::Vertical);
    P<CProbe> a = linked("a", 30, 10), b = linked("b", 50, 12);
    first->addLayoutItem(a);
    second->addLayoutItem(b);
    P<CArray> items = newObj<CArray>();
    items->add(a.get());
    items->add(b.get());
    CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(items), 1, 3);
    for (CLayoutGroup* g : {first.get(), second.get()}) {
        g->setRect(CRect(0, 0, 100, 100));
        g->doLayout();
    }
    EXPECT_EQ(CRect(0, 0, 50, 10), a->getRect());
    EXPECT_EQ(CRect(0, 0, 50, 12), b->getRect());
}

TEST(GrowLayoutLinks, LinkedSizes) {
    P<CProbe> a = linked("a", 30, 10), b = linked("b", 70, 5), c = linked("c", 50, 40);
    for (P<CProbe> const& p : {a, b, c}) p->desired[2] = CLayoutSize(p->desired[0].width * 2, 100, true, true);
    P<CArray> items = newObj<CArray>();
    for (P<CProbe> const& p : {a, b, c}) items->add(p.get());
    CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(items), 1, 3);
    // A ring of three: each gets the largest width; heights stay their own.
    EXPECT_EQ(CLayoutSize(70, 10, true, true), CGrowLayout::calcLinkedItemSize(a.get(), 0));
    EXPECT_EQ(CLayoutSize(70, 5, true, true), CGrowLayout::calcLinkedItemSize(b.get(), 1));
    EXPECT_EQ(CLayoutSize(70, 40, true, true), CGrowLayout::calcLinkedItemSize(c.get(), 0));
    // Maximum sizes are never linked.
    EXPECT_EQ(CLayoutSize(60, 100, true, true), CGrowLayout::calcLinkedItemSize(a.get(), 2));
    // An open partner width opens the linked width.
    b->desired[0].widthFinal = false;
    EXPECT_EQ(CLayoutSize(70, 10, false, true), CGrowLayout::calcLinkedItemSize(a.get(), 0));
}

TEST(GrowLayoutLinks, SizeTypesAndFieldsSelect) {
    P<CProbe> a = linked("a", 10, 10), b = linked("b", 20, 30);
    b->desired[1] = CLayoutSize(40, 50, true, true);
    link(a, b, 2, 1);  // heights, minimum only
    EXPECT_EQ(CLayoutSize(10, 30, true, true), CGrowLayout::calcLinkedItemSize(a.get(), 0));
    EXPECT_EQ(CLayoutSize(10, 10, true, true), CGrowLayout::calcLinkedItemSize(a.get(), 1));
    link(a, b, 3, 2);  // both, preferred only
    EXPECT_EQ(CLayoutSize(40, 50, true, true), CGrowLayout::calcLinkedItemSize(a.get(), 1));
    // The link belongs to a: b sees nothing of it.
    EXPECT_EQ(CLayoutSize(20, 30, true, true), CGrowLayout::calcLinkedItemSize(b.get(), 0));
}

TEST(GrowLayoutLinks, CyclesEnd) {
    P<CProbe> a = linked("a", 10, 60), b = linked("b", 40, 20);
    link(a, b, 3, 3);
    link(b, a, 3, 3);
    link(a, a, 3, 3);  // even to itself
    EXPECT_EQ(CLayoutSize(40, 60, true, true), CGrowLayout::calcLinkedItemSize(a.get(), 0));
    EXPECT_EQ(CLayoutSize(40, 60, true, true), CGrowLayout::calcLinkedItemSize(b.get(), 1));
    // A visited list handed in comes back as it was.
    TSimpleArray<ILayoutItem const*> visited;
    CGrowLayout::calcLinkedItemSize(a.get(), 0, visited);
    EXPECT_EQ(0, visited.count);
}

TEST(GrowLayoutLinks, CreateItemSizeLinks) {
    P<CProbe> alone = probe("alone", nullptr, 1, 1);
    P<CArray> one = newObj<CArray>();
    one->add(alone.get());
    CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(one), 3, 3);
    EXPECT_TRUE(alone->getLayoutParams().isNull());
    CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(newObj<CArray>()), 3, 3);

    P<CProbe> plain = probe("plain", nullptr, 1, 1, plainParams(0.5, 1.0));
    P<CProbe> bare = probe("bare", nullptr, 1, 1);
    P<ILayoutParams> own = growParams(2.0, 0.0, 0.25, 0.0);
    P<CProbe> grown = probe("grown", nullptr, 1, 1, own);
    P<CArray> two = newObj<CArray>();
    two->add(plain.get());
    two->add(bare.get());
    int bareRefs = bare->getRefCount();
    CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(two), 1, 3);

    P<ILayoutParams> plainNow = plain->getLayoutParams();
    IGrowLayoutParams* plainGrow = tryCast<IGrowLayoutParams>(plainNow.get());
    ASSERT_TRUE(plainGrow != nullptr);
    EXPECT_EQ(0.5, plainGrow->getHorzAlign());
    EXPECT_EQ(1.0, plainGrow->getVertAlign());
    EXPECT_EQ(0.0, plainGrow->getHorzGrow());
    ASSERT_EQ(1, plainGrow->getSizeLinkCount());
    EXPECT_EQ(static_cast<ILayoutItem*>(bare.get()), plainGrow->getSizeLink(0)->getPartnerItem().get());
    EXPECT_EQ(1, plainGrow->getSizeLink(0)->getLinkFields());
    EXPECT_EQ(3, plainGrow->getSizeLink(0)->getSizeTypes());

    P<ILayoutParams> bareNow = bare->getLayoutParams();
    IGrowLayoutParams* bareGrow = tryCast<IGrowLayoutParams>(bareNow.get());
    ASSERT_TRUE(bareGrow != nullptr);
    EXPECT_EQ(0.0, bareGrow->getHorzAlign());
    ASSERT_EQ(1, bareGrow->getSizeLinkCount());
    EXPECT_EQ(static_cast<ILayoutItem*>(plain.get()), bareGrow->getSizeLink(0)->getPartnerItem().get());
    // The links are weak.
    EXPECT_EQ(bareRefs, bare->getRefCount());

    // Items with grow parameters keep them.
    P<CArray> withOwn = newObj<CArray>();
    withOwn->add(grown.get());
    withOwn->add(bare.get());
    CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(withOwn), 2, 1);
    EXPECT_EQ(own.get(), grown->getLayoutParams().get());
    EXPECT_EQ(1, cast<IGrowLayoutParams>(own.get())->getSizeLinkCount());
    EXPECT_EQ(2, bareGrow->getSizeLinkCount());
    // Both sides are cleaned up before the partners go.
    bareGrow->removeAllSizeLinks();
    plainGrow->removeAllSizeLinks();
    cast<IGrowLayoutParams>(own.get())->removeAllSizeLinks();
}

} // namespace
