#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/region.h>

#include "graphics/elements/GraphicContainer.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/ViewContext.h"

using namespace graphics;

namespace {

// A container with an Add of its own that counts its recomputations.
class CTestContainer : public CGraphicContainer {
public:
    // The item joins the list before the change is announced, so a recomputation that follows
    // already includes it. AppendItem alone would leave an earlier computed rectangle standing.
    void Add(CGraphicBase* item) {
        AppendItem(item);
        OnElementsChanged(item);
    }
    // Counts real recomputations, not requests: a getter that finds the rectangle still valid does
    // not come here. The base call must stay, or the tests would see counts without bounds.
    void UpdateBoundingBox() override {
        ++recomputations;
        CGraphicContainer::UpdateBoundingBox();
    }
    int recomputations = 0;
};

// An object that notes its name in a shared log when painted.
class CPaintProbe : public CGraphicBase {
public:
    // The log is borrowed, so it must outlive every paint of the probe. This class leaves
    // GetPaintedArea as inherited, which makes it the item that does not say where it paints.
    CPaintProbe(std::string name, std::vector<std::string>* log) : m_log(log) { SetName(name.c_str()); }
    void PaintTo(SViewContext const&) override { m_log->push_back(std::string(GetName().utf8_str())); }

private:
    std::vector<std::string>* m_log;
};

// An object that says where it paints (covering all of it with an alpha, 0
// for none; alike with the objects of the same look, 0 for none, whatever is
// painted beside it or not) and notes, when painted, its name and the part
// it was let show ("all" for all).
class CAreaProbe : public CGraphicBase {
public:
    // The area is kept apart from the item's centre and size, which are not set here. It therefore
    // steers what is painted and hidden but gives the item no bounds of its own.
    CAreaProbe(std::string name, SRect const& area, int alpha, std::vector<std::string>* log, int look = 0,
               bool beside = true)
        : m_area(area), m_alpha(alpha), m_look(look), m_beside(beside), m_log(log) {
        SetName(name.c_str());
    }
    void PaintTo(SViewContext const& context) override {
        std::string entry(GetName().utf8_str());
        // No region means the item may paint everywhere, which is noted differently from a region
        // that happens to contain the whole item.
        if (context.shown == nullptr) {
            entry += " all";
        } else {
            // Only the box around the region is noted. A region of several rectangles would be
            // logged as their common outline, so the cases with partial cover are chosen to leave
            // a single rectangle.
            wxRect const box = context.shown->GetBox();
            entry += " " + std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) +
                     "x" + std::to_string(box.height);
        }
        m_log->push_back(entry);
    }
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override {
        // The area is carried through the context's matrix, so that it can be compared with the
        // device and its clip.
        area.painted = context.matrix * m_area;
        // An item with alpha 0 reports no cover at all, so it hides nothing however large it is.
        // Otherwise the cover is exactly the painted rectangle.
        if (m_alpha > 0) area.covers.push_back(SPaintedArea::SCover{m_alpha, {area.painted}});
        // Two probes count as alike when these lists are equal. With look 0 the list is left as it
        // came, and the item takes no part in runs.
        if (m_look != 0) area.alike = {static_cast<double>(m_look)};
        area.alikeBeside = m_beside;
        // True tells the container that the area was filled in and may be used to leave this item
        // out.
        return true;
    }

private:
    SRect m_area;
    int m_alpha;
    int m_look;
    bool m_beside;
    std::vector<std::string>* m_log;
};

// Builds an item from its rectangle by centre and size: (10, 0, 0, 20) becomes centre (10, 10) and
// size 0 by 20. Without a tag the item is skipped by the calls that pick items by tag.
zuvo::P<CGraphicBase> Item(SRect const& rect, char const* tag = nullptr) {
    zuvo::P<CGraphicBase> item = zuvo::newObj<CGraphicBase>();
    item->SetCenter(rect.GetCenter());
    item->SetSize(rect.GetSize());
    if (tag != nullptr) item->SetTag(tag);
    return item;
}

// Compares each number with a tolerance because the rectangles come out of centres, half sizes and
// scale factors, where exact equality of doubles would be too strict.
void ExpectRect(SRect const& expected, SRect const& actual, double tolerance = 1e-9) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.width, actual.width, tolerance);
    EXPECT_NEAR(expected.height, actual.height, tolerance);
}

TEST(GraphicContainer, AnEmptyContainer) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    EXPECT_TRUE(container->IsEmpty());
    EXPECT_EQ(0, container->GetItemCount());
    // With no items the bounds are the default rectangle, and the content box falls back to the
    // same value while none has been set.
    EXPECT_EQ(SRect(), container->GetBoundingRect());
    EXPECT_EQ(SRect(), container->GetContentBox());
    EXPECT_FALSE(container->IsContentBoxValid());
    EXPECT_TRUE(container->GetName().empty());
    EXPECT_EQ(0, container->GetUpdateDepth());
    container->SetName("page");
    EXPECT_EQ(wxString("page"), container->GetName());
}

TEST(GraphicContainer, BoundsCoverHiddenItemsThatAreNotPainted) {
    std::vector<std::string> log;
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CPaintProbe> bottom = zuvo::newObj<CPaintProbe>(std::string("bottom"), &log);
    zuvo::P<CPaintProbe> hidden = zuvo::newObj<CPaintProbe>(std::string("hidden"), &log);
    zuvo::P<CPaintProbe> top = zuvo::newObj<CPaintProbe>(std::string("top"), &log);
    bottom->SetCenter(SPoint(5, 5));
    bottom->SetSize(SSize(10, 10));
    hidden->SetCenter(SPoint(50, -10));
    hidden->SetSize(SSize(20, 4));
    hidden->SetVisible(false);
    // This item gets a centre but no size. It lies within the first item's square, so it leaves
    // the expected bounds alone.
    top->SetCenter(SPoint(3, 3));
    // The casts give the braces a single element type; the list cannot be deduced from different
    // pointer classes.
    for (CGraphicBase* item : {static_cast<CGraphicBase*>(bottom), static_cast<CGraphicBase*>(hidden),
                               static_cast<CGraphicBase*>(top)})
        container->Add(item);
    // The first item spans 0 to 10 on both axes, the hidden one 40 to 60 across and -12 to -8
    // down. Together that is x from 0 to 60 and y from -12 to 10, hence 60 by 22.
    ExpectRect(SRect(0, -12, 60, 22), container->GetBoundingRect());
    EXPECT_EQ(60, container->GetWidth());
    EXPECT_EQ(22, container->GetHeight());
    container->PaintTo(SViewContext());
    EXPECT_EQ((std::vector<std::string>{"bottom", "top"}), log);
}

// Painted onto a device, the container leaves out the items that say they
// paint nothing in the part being drawn, or only where items above them
// cover (opaque, or together letting through less than 1/512), and lets the
// others show only what those leave; an item that does not say where it
// paints is always painted and hides nothing.
TEST(GraphicContainer, ItemsOutsideThePartDrawnOrUnderOpaqueOnesAreLeftOut) {
    struct SItem {
        char const* name;
        SRect area;
        int alpha;
    };
    // In each case the items are listed bottom first, as they are added. For the partial cover,
    // the lower item spans x 10 to 50 and the cover begins at x 30, so a strip 20 wide and 40 high
    // is left, noted as "10,10 20x40". An item that merely crosses the device edge is still noted
    // with "all": the edge decides whether it is painted, not how much it is let show.
    struct {
        char const* name;
        std::vector<SItem> items;
        wxRect clip;
        std::vector<std::string> painted;
    } const cases[] = {
        {"beyond the device",
         {{"inside", SRect(10, 10, 20, 20), 0},
          {"beyond", SRect(150, 150, 10, 10), 0},
          {"across the edge", SRect(90, 90, 20, 20), 0}},
         wxRect(),
         {"inside all", "across the edge all"}},
        {"beyond the clip",
         {{"inside", SRect(10, 10, 20, 20), 0}, {"across the edge", SRect(90, 90, 20, 20), 0}},
         wxRect(0, 0, 50, 50),
         {"inside all"}},
        {"under an opaque item",
         {{"under", SRect(10, 10, 40, 40), 0}, {"cover", SRect(0, 0, 60, 60), 255}},
         wxRect(),
         {"cover all"}},
        {"under one that is not opaque",
         {{"under", SRect(10, 10, 40, 40), 0}, {"clear", SRect(0, 0, 60, 60), 0}},
         wxRect(),
         {"under all", "clear all"}},
        {"in part under an opaque item",
         {{"under", SRect(10, 10, 40, 40), 0}, {"cover", SRect(30, 0, 60, 60), 255}},
         wxRect(),
         {"under 10,10 20x40", "cover all"}},
        {"an opaque item below hides nothing above",
         {{"opaque", SRect(0, 0, 60, 60), 255}, {"above", SRect(10, 10, 40, 40), 0}},
         wxRect(),
         {"opaque all", "above all"}},
        {"under the parts of two",
         {{"under", SRect(10, 10, 40, 40), 0},
          {"left", SRect(0, 0, 30, 60), 255},
          {"right", SRect(30, 0, 30, 60), 255}},
         wxRect(),
         {"left all", "right all"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
        // The smart pointer made here is gone at the end of the statement. The probe lives on
        // because the container took its own reference in Add.
        for (SItem const& item : c.items)
            container->Add(zuvo::newObj<CAreaProbe>(std::string(item.name), item.area, item.alpha, &log).get());
        graphicstest::CCanvas canvas(100, 100);
        // An empty rectangle in the table stands for no clip. Setting it as a real clip would ask
        // for an empty drawing area and change what the case tests.
        if (!c.clip.IsEmpty()) canvas.dc().SetClippingRegion(c.clip);
        container->PaintTo(canvas.Context());
        EXPECT_EQ(c.painted, log);
    }

    // Anywhere, whatever covers it; and an opaque item beyond what the
    // device shows hides nothing.
    std::vector<std::string> log;
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CPaintProbe> anywhere = zuvo::newObj<CPaintProbe>(std::string("anywhere"), &log);
    // This position is far beyond the 100 by 100 device, yet the item must be painted. The
    // container goes by the reported area, and not by the bounds, when it leaves items out.
    anywhere->SetCenter(SPoint(500, 500));
    container->Add(anywhere.get());
    container->Add(zuvo::newObj<CAreaProbe>(std::string("cover"), SRect(0, 0, 100, 100), 255, &log).get());
    graphicstest::CCanvas canvas(100, 100);
    container->PaintTo(canvas.Context());
    EXPECT_EQ((std::vector<std::string>{"anywhere", "cover all"}), log);
    // Without a device, every item.
    log.clear();
    container->Add(zuvo::newObj<CAreaProbe>(std::string("top"), SRect(0, 0, 10, 10), 0, &log).get());
    // A default context has no device to measure against, so nothing is left out and the items
    // show whole.
    container->PaintTo(SViewContext());
    EXPECT_EQ((std::vector<std::string>{"anywhere", "cover all", "top all"}), log);
}

// Items that let some of what lies beneath through hide it together once
// what lies beneath can change what shows by 2 steps at most, each item's
// share counted as compositing rounds it; items of alpha under 85 never do.
TEST(GraphicContainer, ItemsThatLetLittleThroughHideWhatLiesBeneathTogether) {
    // Most pairs stop one layer short and then reach the limit. One layer of 252 lets 3 of 255
    // steps through, which is over 2, and a second leaves far less than one. Two of 230 leave 25 *
    // 25 / 255, about 2.45, and a third about 0.24. Seven of 128 would leave about 1.94 by plain
    // arithmetic and still do not hide, so this case holds only while the rounding of each layer
    // is counted.
    struct {
        int layers;
        int alpha;
        bool hidden;
    } const cases[] = {{7, 128, false}, {8, 128, true},   {2, 230, false},  {3, 230, true},
                       {1, 252, false}, {2, 252, true},   {14, 85, false},  {15, 85, true},
                       {1000, 84, false}, {1000, 8, false}, {1, 255, true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.layers) + " of " + std::to_string(c.alpha));
        std::vector<std::string> log;
        // The layers write to a log of their own, so the item beneath can be checked alone and the
        // layers merely counted.
        std::vector<std::string> layers;
        zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
        container->Add(zuvo::newObj<CAreaProbe>(std::string("under"), SRect(10, 10, 40, 40), 0, &log).get());
        // The layers are given no look. With one, the 1000 layers would form a run of alike items
        // and be cut to 255, which would spoil the count below.
        for (int n = 0; n < c.layers; ++n)
            container->Add(
                zuvo::newObj<CAreaProbe>(std::string("layer"), SRect(0, 0, 60, 60), c.alpha, &layers).get());
        graphicstest::CCanvas canvas(100, 100);
        container->PaintTo(canvas.Context());
        // Each layer spans 0 to 60 and the item beneath 10 to 50, so it is hidden as a whole or
        // not at all; a partial region would be an error here.
        EXPECT_EQ(c.hidden ? std::vector<std::string>() : std::vector<std::string>{"under all"}, log);
        // No layer is hidden by the others: even the lowest has one layer fewer above it than the
        // item beneath, and the hiding cases need the full number.
        EXPECT_EQ(static_cast<size_t>(c.layers), layers.size());
    }
}

// Items that paint alike repeat one composition, which settles within 255
// repeats: an item is left out where 255 of its look lie straight above it,
// with nothing else painted between (anywhere, for a look whose form drawn
// may change). What lies beneath the run still shows.
TEST(GraphicContainer, ItemsBeneath255OfTheirLookStraightAboveThemAreLeftOut) {
    struct SRun {
        char const* name;
        int count;
        SRect area;
        int look;
        bool beside = true;
    };
    SRect const whole(0, 0, 90, 90);
    // A run of 300 keeps its top 255 and drops 45. Another look across the middle leaves two
    // stretches of 150, neither long enough, so all 301 are painted. Moved to (92, 92), clear of
    // the 90 by 90 layers, it no longer parts them: 255 layers and the one beside them make 256.
    // When the form may change, even that distant item breaks the run and the count is 301 again.
    struct {
        char const* name;
        std::vector<SRun> runs;
        size_t painted;
    } const cases[] = {
        {"a run", {{"layer", 300, whole, 1}}, 255},
        {"a run over smaller ones of its look", {{"small", 10, SRect(30, 30, 30, 30), 1}, {"layer", 300, whole, 1}},
         255},
        {"broken by another look", {{"layer", 150, whole, 1}, {"other", 1, whole, 2}, {"layer", 150, whole, 1}}, 301},
        {"beside another look",
         {{"layer", 150, whole, 1}, {"other", 1, SRect(92, 92, 5, 5), 2}, {"layer", 150, whole, 1}},
         256},
        {"beside another look, of a look whose form may change",
         {{"layer", 150, whole, 1, false}, {"other", 1, SRect(92, 92, 5, 5), 2}, {"layer", 150, whole, 1, false}},
         301},
        {"a run of a look whose form may change", {{"layer", 300, whole, 1, false}}, 255},
        {"broken by one that paints anywhere",
         {{"layer", 150, whole, 1}, {"anywhere", 1, SRect(), 0}, {"layer", 150, whole, 1}},
         301},
        {"without a look", {{"layer", 300, whole, 0}}, 300},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        std::vector<std::string> painted;
        zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
        // This item has no look, and the layers have alpha 0 and cover nothing, so it must stay
        // visible whole under each of the runs.
        container->Add(zuvo::newObj<CAreaProbe>(std::string("under"), SRect(10, 10, 40, 40), 0, &log).get());
        for (SRun const& run : c.runs) {
            for (int n = 0; n < run.count; ++n) {
                // An area without width selects the probe that does not report where it paints.
                // Since it might paint over anything, it ends a run.
                if (run.area.width <= 0)
                    container->Add(zuvo::newObj<CPaintProbe>(std::string(run.name), &painted).get());
                else
                    container->Add(
                        zuvo::newObj<CAreaProbe>(std::string(run.name), run.area, 0, &painted, run.look, run.beside)
                            .get());
            }
        }
        graphicstest::CCanvas canvas(100, 100);
        container->PaintTo(canvas.Context());
        EXPECT_EQ(std::vector<std::string>{"under all"}, log);
        EXPECT_EQ(c.painted, painted.size());
        // The top ones, each whole.
        for (size_t n = 0; n < painted.size() && n < 255; ++n) {
            std::string const& entry = painted[painted.size() - 1 - n];
            EXPECT_TRUE(entry == "anywhere" || entry.find(" all") != std::string::npos) << n << ": " << entry;
        }
    }
}

TEST(GraphicContainer, ChangesAreCountedOnceWhenAskedFor) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CGraphicBase> item = Item(SRect(0, 0, 10, 10));
    container->Add(item);
    container->GetBoundingRect();
    container->GetBoundingRect();
    // Adding made the bounds stale; the first request computed them and the second used the stored
    // result.
    EXPECT_EQ(1, container->recomputations);
    item->SetCenter(SPoint(20, 20));
    item->SetSize(SSize(4, 4));
    // Two changes in a row cost nothing yet. The next request settles both with a single
    // recomputation, and the square of 4 around (20, 20) begins at 18.
    EXPECT_EQ(1, container->recomputations);
    ExpectRect(SRect(18, 18, 4, 4), container->GetBoundingRect());
    EXPECT_EQ(2, container->recomputations);
    // Silent changes leave the rectangle valid.
    item->SetSelected(true);
    item->SetTag("front");
    container->GetBoundingRect();
    EXPECT_EQ(2, container->recomputations);
    // With no content box set, GetContentBox answers from the bounds, so it too recomputes them
    // when they are stale.
    container->SetBoundingBoxValid(false);
    container->GetContentBox();
    EXPECT_EQ(3, container->recomputations);
}

TEST(GraphicContainer, UpdateBracketsNestAndAnExtraEndLeavesZero) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    container->Add(Item(SRect(0, 0, 1, 1)));
    container->GetBoundingRect();
    container->BeginUpdate();
    container->BeginUpdate();
    container->EndUpdate();
    // The inner end only lowers the depth. The bounds stay valid until the outermost bracket
    // closes, which is why the count is still 1 two lines on.
    EXPECT_EQ(1, container->GetUpdateDepth());
    container->GetBoundingRect();
    EXPECT_EQ(1, container->recomputations);
    container->EndUpdate();
    container->GetBoundingRect();
    // Closing the outer bracket marks the bounds stale even though no item changed in between, so
    // this request recomputes.
    EXPECT_EQ(2, container->recomputations);

    // If the surplus end took the depth to -1, the next BeginUpdate would bring it to 0 instead of
    // 1 and that bracket would count as closed.
    container->EndUpdate();
    EXPECT_EQ(0, container->GetUpdateDepth());
    container->BeginUpdate();
    EXPECT_EQ(1, container->GetUpdateDepth());
    container->EndUpdate();
    EXPECT_EQ(0, container->GetUpdateDepth());
}

TEST(GraphicContainer, ContentBox) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    container->Add(Item(SRect(0, 0, 10, 10)));
    container->SetContentBox(SRect(-5, -5, 100, 50));
    EXPECT_TRUE(container->IsContentBoxValid());
    EXPECT_EQ(SRect(-5, -5, 100, 50), container->GetContentBox());
    // Removing the items leaves a content box that was set explicitly. Clear drops it too, and the
    // getter then falls back to the empty bounds.
    container->DeleteAllItems();
    EXPECT_TRUE(container->IsEmpty());
    EXPECT_EQ(SRect(-5, -5, 100, 50), container->GetContentBox());
    container->Clear();
    EXPECT_FALSE(container->IsContentBoxValid());
    EXPECT_EQ(SRect(), container->GetContentBox());
}

TEST(GraphicContainer, FormerItemsNoLongerReachTheContainer) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CGraphicBase> item = Item(SRect(0, 0, 10, 10));
    container->Add(item);
    EXPECT_TRUE(item->HasListener(container));
    // One reference is the local pointer and one the container's entry. Listening adds none, so an
    // item is not kept alive by its listeners.
    EXPECT_EQ(2, item->getRefCount());
    container->DeleteAllItems();
    EXPECT_FALSE(item->HasListener(container));
    EXPECT_EQ(1, item->getRefCount());
    // Brings the bounds up to date first, since removing the items may have made them stale. Any
    // later rise in the count could then only come from the former item.
    container->GetBoundingRect();
    int before = container->recomputations;
    item->SetCenter(SPoint(100, 100));
    container->GetBoundingRect();
    EXPECT_EQ(before, container->recomputations);
}

TEST(GraphicContainer, DestroyingTheContainerLetsItsItemsGo) {
    zuvo::P<CGraphicBase> item = Item(SRect(0, 0, 10, 10));
    // Keeps the address after the container is destroyed, only as a value to look for among the
    // listeners; it must not be used to call anything.
    IGraphicListener* gone = nullptr;
    {
        zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
        gone = container;
        container->Add(item);
        container->Add(item);
        // The same item was added twice and each entry holds a reference of its own, which makes
        // three with the local pointer. The destructor has to release both.
        EXPECT_EQ(3, item->getRefCount());
    }
    EXPECT_EQ(1, item->getRefCount());
    EXPECT_FALSE(item->HasListener(gone));
    // Nobody is told any more.
    item->SetCenter(SPoint(1, 1));
}

TEST(GraphicContainer, ApplyMatrixTransformsAllItemsInOneBracket) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CGraphicBase> a = Item(SRect(0, 0, 10, 10), "front");
    zuvo::P<CGraphicBase> b = Item(SRect(20, 0, 10, 10));
    container->Add(a);
    container->Add(b);
    container->GetBoundingRect();
    container->ApplyMatrix(Translate(5, 5));
    EXPECT_TRUE(a->GetCenter().Equal(SPoint(10, 10)));
    EXPECT_TRUE(b->GetCenter().Equal(SPoint(30, 10)));
    EXPECT_EQ(0, container->GetUpdateDepth());
    // The items now span x 5 to 15 and 25 to 35, and y 5 to 15, so the box is 30 by 10. One
    // recomputation serves both moves.
    ExpectRect(SRect(5, 5, 30, 10), container->GetBoundingRect());
    EXPECT_EQ(2, container->recomputations);

    // Only the tagged item goes back by 5; the centre of the other is checked to be where the
    // first call put it.
    container->ApplyMatrixForItemsWithTag(Translate(-5, 0), "front");
    EXPECT_TRUE(a->GetCenter().Equal(SPoint(5, 10)));
    EXPECT_TRUE(b->GetCenter().Equal(SPoint(30, 10)));
}

TEST(GraphicContainer, RescaleStretchesTheReferenceBoxOntoTheTarget) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CGraphicBase> a = Item(SRect(0, 0, 10, 10));
    zuvo::P<CGraphicBase> b = Item(SRect(10, 10, 10, 10));
    container->Add(a);
    container->Add(b);
    // Onto its own box nothing moves.
    container->Rescale(SRect(0, 0, 20, 20));
    ExpectRect(SRect(0, 0, 10, 10), a->GetBoundingRect());
    ExpectRect(SRect(10, 10, 10, 10), b->GetBoundingRect());

    // The box of 20 by 20 is stretched by 2 across and 1 down. The second item's corner (10, 10)
    // becomes (100 + 20, 100 + 10), and its size 20 by 10.
    container->Rescale(SRect(100, 100, 40, 20));
    ExpectRect(SRect(100, 100, 20, 10), a->GetBoundingRect());
    ExpectRect(SRect(120, 110, 20, 10), b->GetBoundingRect());
    ExpectRect(SRect(100, 100, 40, 20), container->GetBoundingRect());

    // A content box is the reference when set.
    container->SetContentBox(SRect(100, 100, 80, 40));
    container->Rescale(SRect(0, 0, 8, 4));
    ExpectRect(SRect(0, 0, 2, 1), a->GetBoundingRect());
}

TEST(GraphicContainer, RescaleOfTaggedItemsKeepsThemInPlaceOfTheWhole) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    zuvo::P<CGraphicBase> left = Item(SRect(0, 0, 50, 100), "body");
    zuvo::P<CGraphicBase> right = Item(SRect(50, 0, 50, 100));
    container->Add(left);
    container->Add(right);
    container->SetContentBox(SRect(0, 0, 100, 100));
    // The factors come from the whole content box: 2 across and 0.5 down, so 50 by 100 becomes 100
    // by 50. Measured against the tagged item's own box, it would fill the full width of 200.
    container->RescaleItemsWithTag(SRect(0, 0, 200, 50), "body");
    ExpectRect(SRect(0, 0, 100, 50), left->GetBoundingRect());
    ExpectRect(SRect(50, 0, 50, 100), right->GetBoundingRect());
}

TEST(GraphicContainer, RescaleOfABoxWithoutExtentOnlyMovesThatAxis) {
    zuvo::P<CTestContainer> container = zuvo::newObj<CTestContainer>();
    // A vertical line: no width.
    zuvo::P<CGraphicBase> line = Item(SRect(10, 0, 0, 20));
    container->Add(line);
    container->Rescale(SRect(100, 100, 50, 40));
    // Height 20 goes to 40 by a factor of 2. A width of 0 gives no factor to divide out, so the
    // line is placed at the middle of the target, 100 + 50 / 2 = 125, and stays without width.
    EXPECT_TRUE(line->GetCenter().Equal(SPoint(125, 120)));
    EXPECT_NEAR(0, line->GetSize().width, 1e-9);
    EXPECT_NEAR(40, line->GetSize().height, 1e-9);

    zuvo::P<CTestContainer> empty = zuvo::newObj<CTestContainer>();
    // No items means no reference box to scale from; the call must leave the container empty
    // instead of failing or taking over the target.
    empty->Rescale(SRect(0, 0, 10, 10));
    EXPECT_EQ(SRect(), empty->GetBoundingRect());

    // A point alone has no extent at all.
    zuvo::P<CTestContainer> dot = zuvo::newObj<CTestContainer>();
    zuvo::P<CGraphicBase> point = Item(SRect(5, 5, 0, 0));
    dot->Add(point);
    // With no extent on either axis, the point goes to the centre of the target and keeps its size
    // of zero.
    dot->Rescale(SRect(0, 0, 30, 30));
    EXPECT_TRUE(point->GetCenter().Equal(SPoint(15, 15)));
    EXPECT_EQ(SSize(0, 0), point->GetSize());
}

} // namespace
