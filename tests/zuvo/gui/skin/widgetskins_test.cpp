// The button, check box and active field skins: one list per state and per
// ordered pair of states, each keeping the order of its layers.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "zuvo/gui/skin/WidgetSkins.h"

#include "SkinFakes.h"
#include "SkinTestSupport.h"

using namespace skintest;

namespace {

// One skin kind seen through plain functions.
struct SKindOps {
    char const* label;
    int count;
    std::function<P<IBase>()> make;
    std::function<void(IBase*, int, ILayer const*)> addState;
    std::function<void(IBase*, int, int, ILayer const*)> addTransition;
    std::function<PT<IConstEnum>(IBase*, int)> state;
    std::function<PT<IConstEnum>(IBase*, int, int)> transition;
};

template <class C>
SKindOps opsOf(char const* label) {
    return SKindOps{
        label,
        C::StateCount,
        [] { return P<IBase>(P<C>(newObj<C>()).get()); },
        [](IBase* s, int state, ILayer const* l) { dynamic_cast<C*>(s)->addStateLayer(state, l); },
        [](IBase* s, int from, int to, ILayer const* l) { dynamic_cast<C*>(s)->addTransitionLayer(from, to, l); },
        [](IBase* s, int state) { return dynamic_cast<C*>(s)->getStateLayerEnum(state); },
        [](IBase* s, int from, int to) { return dynamic_cast<C*>(s)->getTransitionLayerEnum(from, to); }};
}

}  // namespace

TEST(WidgetSkins, ListsPerStateAndPair) {
    std::vector<SKindOps> const kinds = {opsOf<CButtonSkin>("button"), opsOf<CCheckBoxSkin>("check box"),
                                         opsOf<CActiveFieldSkin>("active field")};
    EXPECT_EQ(4, kinds[0].count);
    EXPECT_EQ(8, kinds[1].count);
    EXPECT_EQ(3, kinds[2].count);
    P<CNamedLayer> a = newObj<CNamedLayer>("a");
    P<CNamedLayer> b = newObj<CNamedLayer>("b");
    for (SKindOps const& kind : kinds) {
        SCOPED_TRACE(kind.label);
        int const n = kind.count;
        P<IBase> skin = kind.make();
        EXPECT_EQ("", utf8(dynamic_cast<ISkin*>(skin.get())->getID()));
        for (int i = 0; i < n; ++i) EXPECT_EQ("", names(kind.state(skin.get(), i)));
        for (int i = 0; i < n * n; ++i) EXPECT_EQ("", names(kind.transition(skin.get(), i / n, i % n)));

        kind.addState(skin.get(), 2, a.get());
        kind.addState(skin.get(), 2, b.get());
        kind.addState(skin.get(), 0, b.get());
        kind.addTransition(skin.get(), 1, 0, a.get());
        kind.addTransition(skin.get(), 0, 0, b.get());
        kind.addTransition(skin.get(), 1, 0, b.get());
        EXPECT_EQ("b", names(kind.state(skin.get(), 0)));
        EXPECT_EQ("", names(kind.state(skin.get(), 1)));
        EXPECT_EQ("a,b", names(kind.state(skin.get(), 2)));
        EXPECT_EQ("a,b", names(kind.transition(skin.get(), 1, 0)));
        EXPECT_EQ("", names(kind.transition(skin.get(), 0, 1)));
        EXPECT_EQ("b", names(kind.transition(skin.get(), 0, 0)));
        // Every call enumerates afresh.
        EXPECT_EQ("a,b", names(kind.state(skin.get(), 2)));
        // Outside the states: nothing added, nothing listed.
        kind.addState(skin.get(), n, a.get());
        kind.addState(skin.get(), -1, a.get());
        kind.addTransition(skin.get(), 0, n, a.get());
        EXPECT_EQ("", names(kind.state(skin.get(), n)));
        EXPECT_EQ("", names(kind.state(skin.get(), -1)));
        EXPECT_EQ("", names(kind.transition(skin.get(), 0, n)));
        EXPECT_EQ("", names(kind.transition(skin.get(), n - 1, n - 1)));
    }
    P<CButtonSkin> button = newObj<CButtonSkin>();
    button->setID(str("ok"));
    EXPECT_EQ("ok", utf8(button->getID()));
}
