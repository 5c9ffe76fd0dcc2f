// The layer manager over colour test layers, content rectangles, field skins
// and the skin manager.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/containers/Array.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/support/RecordingDraw.h"

#include "ColorLayer.h"
#include "SkinFakes.h"
#include "SkinTestSupport.h"

using namespace skintest;
using gui_test::CRecordingDraw;


namespace {

// An enumeration over given objects that counts what is asked of it.
class CCountingEnum : public CObject, public virtual IConstEnum {
public:
    // Holds plain pointers and takes no reference, so the listed objects must outlive the walk.
    explicit CCountingEnum(std::vector<IBase const*> elements) : m_elements(std::move(elements)) {}
    bool hasMore() const override {
        ++calls;
        return m_next < m_elements.size();
    }
    int getElementCount() const override {
        ++calls;
        return static_cast<int>(m_elements.size());
    }
    PCT<IBase> nextConst() override {
        ++calls;
        return PCT<IBase>(m_elements.at(m_next++));
    }
    void reset() override {
        ++calls;
        m_next = 0;
    }
    // Mutable because the const methods count as well. A value of 0 after a call proves that none
    // of the four walk methods ran.
    mutable int calls = 0;

private:
    std::vector<IBase const*> m_elements;
    size_t m_next = 0;
};

// Takes IBase pointers instead of ILayer ones, so a set can also name an object that is no layer.
// A walk can be used up, so the tests build a new one for each call.
WConstEnum<ILayer> setOf(std::vector<IBase const*> elements) {
    P<IConstEnum> walk = newObj<CCountingEnum>(elements);
    return WConstEnum<ILayer>(walk.get());
}

// A manager with a weak window hold and no text source.
P<CLayerManager> manager() { return newObj<CLayerManager>(PFrail<IWindow>(nullptr, false), nil); }

// The names of the layers that drew, in order.
std::vector<std::string> drawn(CLayerManager& m, CallLog& log) {
    log.clear();
    std::vector<std::string> drawLog;
    CRecordingDraw draw(&drawLog, CRect(0, 0, 100, 100));
    m.draw(draw);
    std::vector<std::string> out;
    for (std::string const& entry : log) {
        // Cuts the suffix: "zeroA:draw" has 10 characters and yields "zeroA". The size test comes
        // first because size() - 5 is unsigned and would wrap for shorter entries.
        if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ":draw") == 0) out.push_back(entry.substr(0, entry.size() - 5));
    }
    return out;
}

// A package stand-in with skin sets by id.
class CPackageStandIn : public CObject, public virtual ISkinPackage {
public:
    PT<ISkinPackageInfo> getInfo() const override { return nullptr; }
    PT<ISkinSet> getSkinSet(String const& id) const override {
        for (P<CSkinSet> const& set : sets) {
            if (set->getID() == id) return PT<ISkinSet>(set.get());
        }
        return nullptr;
    }
    std::vector<P<CSkinSet> > sets;
};

// Returns raw pointers so that a test can compare identity, order and repeats in one step. They
// stay valid only while something else holds the headers.
std::vector<IBase const*> infosOf(ISkinManager const& m) {
    std::vector<IBase const*> out;
    P<IConstEnum> walk = m.getSkinPackageInfoEnum();
    while (walk->hasMore()) out.push_back(walk->nextConst().get());
    return out;
}

} // namespace

// Layers draw by rising order number, the second constructor argument, and layers with equal
// numbers keep the order they were added in. Additions are counted, so a layer leaves only after
// as many removals.
TEST(LayerManager, DrawingOrderAndCounts) {
    CallLog log;
    P<CColorLayer> two = newObj<CColorLayer>("two", 2, CColor(2), &log);
    P<CColorLayer> zeroA = newObj<CColorLayer>("zeroA", 0, CColor(0), &log);
    P<CColorLayer> one = newObj<CColorLayer>("one", 1, CColor(1), &log);
    P<CColorLayer> zeroB = newObj<CColorLayer>("zeroB", 0, CColor(0), &log);
    P<CLayerManager> m = manager();
    for (CColorLayer* layer : {two.get(), zeroA.get(), one.get(), zeroB.get()}) m->addLayer(layer);
    EXPECT_EQ(4, m->getLayerCount());
    EXPECT_TRUE(m->setActiveLayerSet(setOf({two.get(), zeroA.get(), one.get(), zeroB.get()})));
    EXPECT_EQ((std::vector<std::string>{"zeroA", "zeroB", "one", "two"}), drawn(*m, log));
    // Indexes follow the drawing order: by order of addition, index 1 would be zeroA.
    EXPECT_EQ(static_cast<ILayer const*>(zeroB.get()), m->getLayerAt(1).get());
    EXPECT_TRUE(m->getLayerAt(4).isNull());
    EXPECT_TRUE(m->getLayerAt(-1).isNull());

    // Added twice, removed once: same place, same state, still drawn.
    m->addLayer(one);
    // Shares order number 1 with "one", so a removal that matched by number instead of by object
    // would show up in the counts below.
    P<CColorLayer> stranger = newObj<CColorLayer>("stranger", 1, CColor(9), &log);
    m->removeLayer(stranger);
    EXPECT_EQ(4, m->getLayerCount()) << "a layer never added changes nothing";
    m->removeLayer(one);
    EXPECT_EQ(4, m->getLayerCount());
    EXPECT_EQ(1, one->statesAlive);
    // statesAlive alone would also be 1 if the state had been dropped and made again; statesMade
    // rules that out.
    EXPECT_EQ(1, one->statesMade);
    EXPECT_EQ((std::vector<std::string>{"zeroA", "zeroB", "one", "two"}), drawn(*m, log));
    m->removeLayer(one);
    EXPECT_EQ(3, m->getLayerCount());
    EXPECT_EQ(0, one->statesAlive) << "dropped with its state";
    EXPECT_EQ((std::vector<std::string>{"zeroA", "zeroB", "two"}), drawn(*m, log));

    m->setLayerSize(CSize(30, 40));
    m->removeAllLayers();
    EXPECT_EQ(0, m->getLayerCount());
    EXPECT_EQ(CSize(30, 40), m->getLayerSize());
    EXPECT_EQ(0, two->statesAlive + zeroA->statesAlive + zeroB->statesAlive);
}

// setActiveLayerSet reports whether the active layers changed. It creates states for layers that
// join, drops those of layers that leave and ignores entries that were never added to the manager.
TEST(LayerManager, ActiveSets) {
    CallLog log;
    P<CColorLayer> a = newObj<CColorLayer>("a", 0, CColor(1), &log);
    P<CColorLayer> b = newObj<CColorLayer>("b", 1, CColor(2), &log);
    P<CColorLayer> stranger = newObj<CColorLayer>("stranger", 0, CColor(3), &log);
    P<CSkinSet> notALayer = newObj<CSkinSet>();

    // Empty manager: false, the enumeration untouched.
    P<CLayerManager> empty = manager();
    P<CCountingEnum> counting = newObj<CCountingEnum>(std::vector<IBase const*>{a.get()});
    // Set to zero before the wrapper is made, so the check below also covers what building the
    // WConstEnum asks of the walk.
    counting->calls = 0;
    EXPECT_FALSE(empty->setActiveLayerSet(WConstEnum<ILayer>(counting.get())));
    EXPECT_EQ(0, counting->calls);

    P<CLayerManager> m = manager();
    m->addLayer(a);
    m->addLayer(b);
    m->setLayerSize(CSize(10, 20));
    // One call in a sequence on the same manager: each row starts from the states that the row
    // before it left.
    struct SStep {
        char const* what;
        std::vector<IBase const*> set;
        bool changed;
        int aStates, bStates;  // alive afterwards
    };
    // Traced: {a, a} gives a a single state, {b, a} adds one for b, and {b} drops a's while b's
    // stays. Moving a row would change the expected values of its neighbours.
    std::vector<SStep> const steps = {
        {"a never-added layer and a non-layer", {stranger.get(), notALayer.get()}, false, 0, 0},
        {"one layer named twice", {a.get(), a.get()}, true, 1, 0},
        {"the same set again", {a.get(), a.get()}, false, 1, 0},
        {"b joins", {b.get(), a.get()}, true, 1, 1},
        {"a leaves", {b.get()}, true, 0, 1},
    };
    for (SStep const& step : steps) {
        EXPECT_EQ(step.changed, m->setActiveLayerSet(setOf(step.set))) << step.what;
        EXPECT_EQ(step.aStates, a->statesAlive) << step.what;
        EXPECT_EQ(step.bStates, b->statesAlive) << step.what;
    }
    EXPECT_EQ(0, stranger->statesMade);

    // A kept state is the same object; one that comes back is new, at the current size.
    m->setActiveLayerSet(setOf({a.get(), b.get()}));
    int const made = b->statesMade;
    m->setActiveLayerSet(setOf({b.get(), a.get()}));
    EXPECT_EQ(made, b->statesMade) << "the state stays (same object), so animations run on";
    // a must leave before the size changes: it then has no state that could be told the new size,
    // and only createState can bring 50x60 to it.
    m->setActiveLayerSet(setOf({b.get()}));
    m->setLayerSize(CSize(50, 60));
    log.clear();
    m->setActiveLayerSet(setOf({a.get(), b.get()}));
    // One entry: a is made anew at the current size, while b, which stayed active, hears nothing.
    EXPECT_EQ((CallLog{"a:createState(50x60)"}), log);

    // An exception of createState reaches the caller; earlier records keep their new states.
    P<CColorLayer> c = newObj<CColorLayer>("c", 5, CColor(4), &log);
    // failCreate makes createState throw. Order number 5 puts c behind a (0) and b (1), so both
    // have their states by the time it fails.
    c->failCreate = true;
    m->addLayer(c);
    m->setActiveLayerSet(setOf({}));
    EXPECT_EQ(0, a->statesAlive + b->statesAlive);
    EXPECT_THROW(m->setActiveLayerSet(setOf({a.get(), b.get(), c.get()})), std::runtime_error);
    // Nothing is rolled back: a caller that catches the exception finds the set partly active.
    EXPECT_EQ(1, a->statesAlive);
    EXPECT_EQ(1, b->statesAlive);
}

TEST(LayerManager, StateIdentityKept) {
    P<CColorLayer> a = newObj<CColorLayer>("a", 0, CColor(1), nullptr);
    P<CLayerManager> m = manager();
    m->addLayer(a);
    m->setActiveLayerSet(setOf({a.get()}));
    EXPECT_EQ(1, a->statesMade);
    m->setActiveLayerSet(setOf({a.get()}));
    m->setActiveLayerSet(setOf({a.get(), a.get()}));
    EXPECT_EQ(1, a->statesMade);
    EXPECT_EQ(1, a->statesAlive);
}

TEST(LayerManager, Sizes) {
    CallLog log;
    P<CColorLayer> a = newObj<CColorLayer>("a", 0, CColor(1), &log);
    P<CColorLayer> b = newObj<CColorLayer>("b", 1, CColor(2), &log);
    P<CLayerManager> m = manager();
    EXPECT_EQ(CLayoutSize(0, 0, true, true), m->calcMinLayerSize(nil));
    m->addLayer(a);
    m->addLayer(b);
    m->setActiveLayerSet(setOf({a.get(), b.get()}));
    log.clear();
    // A new manager has the size 0 by 0, so this call sets the size it already has.
    m->setLayerSize(CSize(0, 0));
    EXPECT_EQ(CallLog{}, log) << "the current size tells no state";
    m->setLayerSize(CSize(7, 8));
    EXPECT_EQ((CallLog{"a:setSize(7x8)", "b:setSize(7x8)"}), log);
    P<CColorLayer> c = newObj<CColorLayer>("c", 2, CColor(3), &log);
    m->addLayer(c);
    log.clear();
    m->setActiveLayerSet(setOf({a.get(), b.get(), c.get()}));
    EXPECT_EQ((CallLog{"c:createState(7x8)"}), log);

    // All records count, active or not.
    m->removeLayer(c);
    a->minSize = CLayoutSize(30, 10, true, true);
    b->minSize = CLayoutSize(20, 40, true, false);
    m->setActiveLayerSet(setOf({a.get()}));
    // Each side takes the larger value, and a flag holds only if both layers set it: max(30, 20) =
    // 30, max(10, 40) = 40, true with true, true with false.
    EXPECT_EQ(CLayoutSize(30, 40, true, false), m->calcMinLayerSize(nil));
    a->minSize = CLayoutSize(-5, -5, true, true);
    b->minSize = CLayoutSize(-5, -5, true, true);
    log.clear();
    CLayoutSize const offered(123, 45, false, true);
    // The offered size reaches each layer unchanged, but it doesn't enter the result by itself.
    // Negative minimums can't pull the result below 0.
    EXPECT_EQ(CLayoutSize(0, 0, true, true), m->calcMinLayerSize(&offered));
    EXPECT_EQ((CallLog{"a:calcMinSize(123x45)", "b:calcMinSize(123x45)"}), log);
}

// A margin is its fixed part plus its factor times the space left between the two fixed margins of
// that direction. Rectangles read x, y, width, height, inside a state of 100x20.
TEST(LayerManager, ContentRectangles) {
    struct SCase {
        CDynamicMargins margins;
        CRect rect;
    };
    // Factors lose their fraction: 0.5 acts as 0 and 1.9 as 1. Fourth row: 100 - 10 - 10 leaves
    // 80, so the right margin is 10 + 80 = 90 and the width 100 - 10 - 90 = 0. Last row: 20 - 2 -
    // 4 leaves 14, so the top is 16, the bottom 4 - 14 = -10 and the height 20 - 16 + 10 = 14.
    SCase const cases[] = {
        {CDynamicMargins(), CRect(0, 0, 100, 20)},
        {CDynamicMargins(0, 0, 0, 0, 0.5), CRect(0, 0, 100, 20)},
        {CDynamicMargins(0, 0, 0, 0, 1.0), CRect(100, 0, 0, 20)},
        {CDynamicMargins(10, 0, 10, 0, 0.0, 0.0, 1.0), CRect(10, 0, 0, 20)},
        {CDynamicMargins(60, 0, 60, 0), CRect(60, 0, -20, 20)},
        {CDynamicMargins(1, 2, 3, 4, 0.0, 1.9, 0.0, -1.0), CRect(1, 2 + 14, 96, 20 - 2 - 14 - (4 - 14))},
    };
    for (SCase const& c : cases) {
        P<CColorLayer> layer = newObj<CColorLayer>("l", 0, CColor(1), nullptr);
        layer->setContentMargins(c.margins);
        P<ILayerState> state = layer->createState(nullptr, nullptr, CSize(100, 20));
        CColorLayerState* colorState = dynamic_cast<CColorLayerState*>(state.get());
        ASSERT_TRUE(colorState);
        // Nothing is clipped: margins of 60 and 60 exceed the width of 100, and the rectangle
        // keeps the width -20.
        EXPECT_EQ(c.rect, colorState->getContentRect())
            << c.margins.left << " " << c.margins.leftFactor << " " << c.margins.right;
    }
    CLayerState state(newObj<CColorLayer>("l", 0, CColor(1), nullptr).get(), nullptr, nullptr, CSize(3, 4));
    EXPECT_EQ(CSize(3, 4), state.getSize());
}

TEST(FieldSkins, ListsAndCounts) {
    CallLog log;
    P<CColorLayer> a = newObj<CColorLayer>("a", 0, CColor(1), &log);
    P<CColorLayer> b = newObj<CColorLayer>("b", 0, CColor(2), &log);
    P<CFieldSkin> field = newObj<CFieldSkin>();
    EXPECT_TRUE(field->getID()->isEmpty());
    EXPECT_FALSE(field->getID()->isNull());
    EXPECT_FALSE(field->getLayerEnum()->hasMore());
    field->addLayer(b);
    field->addLayer(a);
    field->addLayer(b);
    P<IConstEnum> walk = field->getLayerEnum();
    std::vector<IBase const*> order;
    while (walk->hasMore()) order.push_back(walk->nextConst().get());
    EXPECT_EQ((std::vector<IBase const*>{b.get(), a.get(), b.get()}), order);

    P<CSelectFieldSkin> select = newObj<CSelectFieldSkin>();
    for (int s = 0; s < 8; ++s) {
        EXPECT_FALSE(select->getStateLayerEnum(s)->hasMore());
        for (int t = 0; t < 8; ++t) EXPECT_FALSE(select->getTransitionLayerEnum(s, t)->hasMore());
    }
    select->addTransitionLayer(4, 0, a);
    EXPECT_TRUE(select->getTransitionLayerEnum(4, 0)->hasMore());
    // The pair is ordered: a layer filed under 4, 0 doesn't show under 0, 4.
    EXPECT_FALSE(select->getTransitionLayerEnum(0, 4)->hasMore());
    // An index outside the range is ignored on adding and gives an empty walk on asking, so
    // hasMore() can be called without a null check.
    select->addStateLayer(8, a);
    select->addStateLayer(-1, a);
    select->addTransitionLayer(0, 8, a);
    EXPECT_FALSE(select->getStateLayerEnum(8)->hasMore()) << "outside 0 to 7: nothing";
    EXPECT_FALSE(select->getStateLayerEnum(-1)->hasMore());
    EXPECT_FALSE(select->getTransitionLayerEnum(0, 8)->hasMore());
    select->addStateLayer(3, a);
    select->addStateLayer(3, a);

    // A layer twice in one list: one record counted twice.
    P<CLayerManager> m = manager();
    P<IConstEnum> layers = select->getStateLayerEnum(3);
    while (layers->hasMore()) m->addLayer(cast<ILayer>(layers->nextConst().get()));
    // Two additions made one record: the first removal only lowers its count, the second takes the
    // layer out.
    EXPECT_EQ(1, m->getLayerCount());
    m->removeLayer(a);
    EXPECT_EQ(1, m->getLayerCount());
    m->removeLayer(a);
    EXPECT_EQ(0, m->getLayerCount());
}

TEST(SkinManager, PackagesAndHeaders) {
    P<CSkinManager> m = newObj<CSkinManager>();
    EXPECT_TRUE(m->getSkinSet(String("dialogs")).isNull());
    EXPECT_TRUE(m->getSkinSet(String(nil)).isNull());
    EXPECT_TRUE(m->getActiveSkinPackage().isNull());

    P<CPackageStandIn> package = newObj<CPackageStandIn>();
    P<CSkinSet> set = newObj<CSkinSet>();
    set->setID(String("dialogs"));
    package->sets.push_back(set);
    P<CSkinPackageInfo> header = newObj<CSkinPackageInfo>();
    P<CSkinPackageInfo> other = newObj<CSkinPackageInfo>();

    struct SStep {
        char const* what;
        std::function<void()> act;
        std::vector<IBase const*> infos;
        bool active;
    };
    // The rows run in order on one manager. Listed headers and the active package don't affect
    // each other: the package becomes active with no header listed and stays active once the last
    // header has gone. Setting null ends it, and lookups then give null again.
    std::vector<SStep> const steps = {
        {"active unlisted", [&] { m->setActiveSkinPackage(package); }, {}, true},
        {"the same again", [&] { m->setActiveSkinPackage(package); }, {}, true},
        {"a header twice", [&] { m->addSkinPackageInfo(header); m->addSkinPackageInfo(header); },
         {header.get(), header.get()}, true},
        {"an unlisted header removed", [&] { m->removeSkinPackageInfo(other); }, {header.get(), header.get()}, true},
        {"one removal", [&] { m->removeSkinPackageInfo(header); }, {header.get()}, true},
        {"the active package's header removed", [&] { m->removeSkinPackageInfo(header); }, {}, true},
        {"null", [&] { m->setActiveSkinPackage(nullptr); }, {}, false},
    };
    for (SStep const& step : steps) {
        step.act();
        EXPECT_EQ(step.infos, infosOf(*m)) << step.what;
        if (step.active) {
            EXPECT_EQ(static_cast<ISkinPackage const*>(package.get()), m->getActiveSkinPackage().get()) << step.what;
            EXPECT_EQ(static_cast<ISkinSet const*>(set.get()), m->getSkinSet(String("dialogs")).get()) << step.what;
            EXPECT_TRUE(m->getSkinSet(String("Dialogs")).isNull()) << step.what;
            EXPECT_TRUE(m->getSkinSet(String("unknown")).isNull()) << step.what;
        } else {
            EXPECT_TRUE(m->getActiveSkinPackage().isNull()) << step.what;
            EXPECT_TRUE(m->getSkinSet(String("dialogs")).isNull()) << step.what;
        }
    }
}

TEST(SkinManager, GlobalInstance) {
    P<ISkinManager>& global = ISkinManager::getGlobalInstance();
    ASSERT_FALSE(global.isNull());
    EXPECT_TRUE(dynamic_cast<CSkinManager*>(global.get()));
    EXPECT_EQ(global.get(), ISkinManager::getGlobalInstance().get()) << "made once";
}
