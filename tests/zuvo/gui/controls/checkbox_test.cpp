// The check box: the facade's state, told to the core first and then to the
// listeners, newest first, once per change; listeners that change the list
// during the walk; clicks on the core that come back through the facade.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "ControlTests.h"

using namespace gui_test;

// Checks a CCheckBox both under a linked SControlFrame, where a fake core stands behind it, and
// without a parent, where the facade works alone. Core calls land in f.lines(), while listeners
// write to whichever log they were built with, so sharing one log shows the order between core and
// listeners, and separate logs show each side by itself. The entries are compared as whole
// sequences, so a test must clear or expect what its own setup wrote. In "C@x=1", C is the
// listener, x the box ID and 1 the state the listener read.
TEST(CheckBox, StartsUncheckedLinkedOrNot) {
    SControlFrame f;
    P<CCheckBox> loose = newObj<CCheckBox>();
    P<CCheckBox> shown = newObj<CCheckBox>(String("Keep"), f.frame.get());
    EXPECT_FALSE(loose->isChecked());
    EXPECT_FALSE(shown->isChecked());
    // Stops the test here if the linked box has no core, because the next checks dereference it.
    ASSERT_NE(nullptr, fakeCoreOf<CFakeCoreCheckBox>(shown));
    EXPECT_FALSE(fakeCoreOf<CFakeCoreCheckBox>(shown)->shown);
    EXPECT_EQ("Keep", str(fakeCoreOf<CFakeCoreCheckBox>(shown)->text));
}

TEST(CheckBox, SettingTheStateItHasDoesNothing) {
    for (bool state : {false, true}) {
        SCOPED_TRACE(state);
        SControlFrame f;
        P<CCheckBox> box = f.add<CCheckBox>("x");
        if (state) box->setChecked(true);
        P<CNamedListener> a = newObj<CNamedListener>("A", &f.lines());
        box->addCheckBoxStateListenerStrong(a);
        // Adding the listener, and the setup change to true, already wrote to this log. Only after
        // clearing does an empty log prove that neither core nor listener was reached.
        f.lines().clear();
        box->setChecked(state);
        EXPECT_TRUE(f.lines().empty());
        EXPECT_EQ(state, box->isChecked());
    }
}

TEST(CheckBox, ChangeReachesTheCoreThenEachListenerNewestFirst) {
    SControlFrame f;
    P<CCheckBox> box = f.add<CCheckBox>("x");
    for (char const* name : {"A", "B", "C"}) {
        // The strong hold keeps each listener alive after this statement, as the test keeps no
        // pointer to it.
        box->addCheckBoxStateListenerStrong(newObj<CNamedListener>(name, &f.lines()));
    }
    f.lines().clear();
    box->setChecked(true);
    // Each listener already reads the new state.
    EXPECT_EQ((Log{"x:setChecked(1)", "C@x=1", "B@x=1", "A@x=1"}), f.lines());
    EXPECT_TRUE(fakeCoreOf<CFakeCoreCheckBox>(box)->shown);
    f.lines().clear();
    box->setChecked(false);
    EXPECT_EQ((Log{"x:setChecked(0)", "C@x=0", "B@x=0", "A@x=0"}), f.lines());
}

TEST(CheckBox, ListenersChangingTheListDuringTheWalk) {
    struct Case {
        char const* name;
        // Who acts, on whom: "-X" removes X, "+X" adds X.
        char const* actor;
        std::vector<std::string> acts;
        // What setChecked(true) logs while the actor edits the list. A listener removed before its
        // turn is not told, and one added during the walk waits for the next change.
        Log first;
        // What the following setChecked(false) logs, showing the edited list. With "+D", D is now
        // the newest and so comes first.
        Log second;
    } const cases[] = {
        {"removes itself", "B", {"-B"}, {"C@x=1", "B@x=1", "A@x=1"}, {"C@x=0", "A@x=0"}},
        {"removes two not yet told", "C", {"-A", "-B"}, {"C@x=1"}, {"C@x=0"}},
        {"removes two already told", "A", {"-B", "-C"}, {"C@x=1", "B@x=1", "A@x=1"}, {"A@x=0"}},
        {"removes one told and one not", "B", {"-C", "-A"}, {"C@x=1", "B@x=1"}, {"B@x=0"}},
        {"adds one", "B", {"+D"}, {"C@x=1", "B@x=1", "A@x=1"}, {"D@x=0", "C@x=0", "B@x=0", "A@x=0"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Log heard;
        std::map<std::string, P<CNamedListener> > listeners;
        for (char const* name : {"A", "B", "C", "D"}) listeners[name] = newObj<CNamedListener>(name, &heard);
        P<CCheckBox> box = newObj<CCheckBox>();
        box->setID(String("x"));
        for (char const* name : {"A", "B", "C"}) box->addCheckBoxStateListenerStrong(listeners[name]);
        CCheckBox* target = box.get();
        std::vector<std::string> acts = c.acts;
        // Acts at its first call only; the test lets go of its own reference
        // first, so that a listener removing itself holds the last one.
        CNamedListener* actor = listeners[c.actor].get();
        // Plain pointers, because captured P references would keep removed listeners alive and
        // hide a lifetime error in the walk.
        std::map<std::string, CNamedListener*> raw;
        for (auto& entry : listeners) raw[entry.first] = entry.second.get();
        actor->action = [target, acts, raw, actor]() {
            for (std::string const& act : acts) {
                // Drops the sign, so "-B" looks up "B"; at() throws on a name that is not in the
                // map.
                CNamedListener* other = raw.at(act.substr(1));
                if (act[0] == '-') {
                    EXPECT_TRUE(target->removeCheckBoxStateListener(other));
                } else {
                    target->addCheckBoxStateListenerStrong(other);
                }
            }
            // Without this the second change would repeat the acts, and a repeated "-A" would find
            // nothing to remove. It must stay last, since it destroys the closure whose captures
            // the loop reads. When B removes itself, this line still needs B alive, so the walk
            // has to hold the listener it is calling.
            actor->action = nullptr;
        };
        // D keeps its reference: the box does not hold it until "+D" runs, and the raw pointer
        // would dangle.
        for (char const* name : {"A", "B", "C"}) listeners[name] = nullptr;
        box->setChecked(true);
        EXPECT_EQ(c.first, heard);
        heard.clear();
        box->setChecked(false);
        EXPECT_EQ(c.second, heard);
    }
}

TEST(CheckBox, ListenerAddedTwiceIsToldTwiceAndEachRemoveTakesOne) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> stranger = newObj<CNamedListener>("X", &heard);
    SControlFrame f;
    P<CCheckBox> box = f.add<CCheckBox>("x");
    box->addCheckBoxStateListenerWeak(a);
    box->addCheckBoxStateListenerStrong(a);
    box->setChecked(true);
    EXPECT_EQ((Log{"A@x=1", "A@x=1"}), heard);
    // Two entries exist for the same listener, weak then strong. The remaining "A:strong" shows
    // that this call took the weak one, added first.
    EXPECT_TRUE(box->removeCheckBoxStateListener(a));
    EXPECT_EQ("A:strong", holds(box->getFrailCheckBoxStateListenerEnum()));
    heard.clear();
    box->setChecked(false);
    EXPECT_EQ((Log{"A@x=0"}), heard);
    f.lines().clear();
    EXPECT_FALSE(box->removeCheckBoxStateListener(stranger));
    EXPECT_EQ("A:strong", holds(box->getFrailCheckBoxStateListenerEnum()));
    // The core was asked all the same.
    EXPECT_EQ((Log{"x:removeCheckBoxState/1"}), f.lines());
}

TEST(CheckBox, CoreHearsOfEveryListenerChangeBeforeTheFacadeList) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    SControlFrame f;
    P<CCheckBox> box = f.add<CCheckBox>("x");
    box->addCheckBoxStateListenerStrong(a);
    box->addCheckBoxStateListenerWeak(a);
    EXPECT_TRUE(box->removeCheckBoxStateListener(a));
    EXPECT_TRUE(box->removeCheckBoxStateListener(a));
    // The number after the slash matches the length of the facade's list before the change: 0 and
    // 1 for the adds, 2 and 1 for the removes. Were the facade to change its list first, they
    // would read 1, 2, 1, 0.
    EXPECT_EQ((Log{"x:addCheckBoxStateStrong/0", "x:addCheckBoxStateWeak/1", "x:removeCheckBoxState/2",
                   "x:removeCheckBoxState/1"}),
              f.lines());
    EXPECT_THROW(box->addCheckBoxStateListenerWeak(nullptr), CInvalidArgError);
    // Still the four lines from above: the null listener was refused before the core heard of it.
    EXPECT_EQ(4u, f.lines().size());
}

TEST(CheckBox, UnlinkedChangeIsKeptAndToldAndALaterCoreShowsIt) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    SControlFrame f;
    P<CCheckBox> box = newObj<CCheckBox>();
    box->setID(String("x"));
    box->addCheckBoxStateListenerWeak(a);
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ((Log{"A@x=1"}), heard);
    f.frame->addChild(box);
    ASSERT_NE(nullptr, fakeCoreOf<CFakeCoreCheckBox>(box));
    EXPECT_TRUE(fakeCoreOf<CFakeCoreCheckBox>(box)->shown);
    // The state survives the core.
    f.frame->removeChild(box);
    EXPECT_TRUE(box->isChecked());
    // True shows that the facade's listener entry, like the state, outlived the core.
    EXPECT_TRUE(box->removeCheckBoxStateListener(a));
}

TEST(CheckBox, ClickOnTheCoreTogglesThroughTheFacadeWithOneNotification) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    SControlFrame f;
    P<CCheckBox> box = f.add<CCheckBox>("x");
    box->addCheckBoxStateListenerWeak(a);
    CFakeCoreCheckBox* core = fakeCoreOf<CFakeCoreCheckBox>(box);
    // Stands in for the user: the click enters at the core, the facade changes its state, tells
    // the core with setChecked and then tells the listener.
    core->userClick();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(core->shown);
    EXPECT_EQ((Log{"A@x=1"}), heard);
    core->userClick();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(core->shown);
    // One entry per click. If the facade's setChecked on the core came back as another change,
    // entries would double.
    EXPECT_EQ((Log{"A@x=1", "A@x=0"}), heard);
    EXPECT_EQ((Log{"x:addCheckBoxStateWeak/0", "x:setChecked(1)", "x:setChecked(0)"}), f.lines());
    EXPECT_TRUE(box->removeCheckBoxStateListener(a));
}

TEST(CheckBox, ListenerErrorLeavesTheStateKeptAndTheRestUntold) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> b = newObj<CNamedListener>("B", &heard);
    P<CNamedListener> c = newObj<CNamedListener>("C", &heard);
    // B sits in the middle of the newest-first walk C, B, A, so one listener is told before the
    // error and one would come after it.
    b->action = []() { throw std::runtime_error("listener failed"); };
    SControlFrame f;
    P<CCheckBox> box = f.add<CCheckBox>("x");
    box->addCheckBoxStateListenerStrong(a);
    box->addCheckBoxStateListenerStrong(b);
    box->addCheckBoxStateListenerStrong(c);
    EXPECT_THROW(box->setChecked(true), std::runtime_error);
    // State and core are both updated before the walk starts, and the error rolls neither back.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(fakeCoreOf<CFakeCoreCheckBox>(box)->shown);
    EXPECT_EQ((Log{"C@x=1", "B@x=1"}), heard);
}

TEST(CheckBox, StrongListenerLivesUntilRemovedOrUntilTheBoxGoes) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CCheckBox> box = newObj<CCheckBox>();
    box->addCheckBoxStateListenerStrong(a);
    box->addCheckBoxStateListenerStrong(a);
    // One reference is the test's own and two come from the strong entries, as each entry of the
    // same listener counts separately.
    EXPECT_EQ(3, a->getRefCount());
    EXPECT_TRUE(box->removeCheckBoxStateListener(a));
    EXPECT_EQ(2, a->getRefCount());
    // Drops the only pointer to the box, whose destruction releases the remaining strong entry,
    // taking the count from 2 to 1.
    box = nullptr;
    EXPECT_EQ(1, a->getRefCount());
}
