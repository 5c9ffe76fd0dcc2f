// The select field: selection within the group its window sequence stands
// for, the order in which the members hear of it, walks that end on any
// sequence, and the state kept across cores.
#include <gtest/gtest.h>

#include <stdexcept>

#include "zuvo/gui/window/WindowSequence.h"

#include "ControlTests.h"

using namespace gui_test;

namespace {

// A cycle sequence that counts the steps of walks over it and stops a walk
// that does not end.
class CGuardedSequence : public CObject, public virtual IWindowSequence {
public:
    CGuardedSequence() : windows(newObj<CCycleWindowSequence>()) {}

    PT<IWindow> getFirstWindow() const override { return windows->getFirstWindow(); }
    PT<IWindow> getNextWindow(IWindow* window) const override {
        if (++steps > 100) throw std::runtime_error("the walk does not end");
        return windows->getNextWindow(window);
    }
    PCT<IWindow> getNextWindow(IWindow const* window) const override { return windows->getNextWindow(window); }
    PT<IWindow> getPrevWindow(IWindow* window) const override { return windows->getPrevWindow(window); }
    PCT<IWindow> getPrevWindow(IWindow const* window) const override { return windows->getPrevWindow(window); }
    bool containsWindow(IWindow const* window) const override { return windows->containsWindow(window); }

    P<CCycleWindowSequence> windows;
    mutable int steps = 0;
};

// Select fields A, B, C linked in the frame, sharing one sequence, each with
// the delegate S1 writing to the frame's log.
struct SGroup : SControlFrame {
    SGroup() : handlers(newObj<CHandlers>(&lines())), sequence(newObj<CGuardedSequence>()) {
        for (char const* id : {"A", "B", "C"}) {
            P<CSelectField> field = add<CSelectField>(id);
            field->handlersStateChanged().add(TSelectFieldDelegate(handlers.get(), &CHandlers::s1, false));
            sequence->windows->addWindow(field);
            fields.push_back(field);
        }
        for (P<CSelectField> const& field : fields) field->setSelectSequence(sequence);
        a = fields[0];
        b = fields[1];
        c = fields[2];
        lines().clear();
    }
    CFakeCoreSelectField* core(CSelectField* field) { return fakeCoreOf<CFakeCoreSelectField>(field); }
    std::string selected() {
        std::string out;
        for (P<CSelectField> const& field : fields) out += field->isSelected() ? "1" : "0";
        return out;
    }

    P<CHandlers> handlers;
    P<CGuardedSequence> sequence;
    std::vector<P<CSelectField> > fields;
    CSelectField* a;
    CSelectField* b;
    CSelectField* c;
};

} // namespace

TEST(SelectField, SelectingOneUnselectsTheSelectedMemberFirst) {
    SGroup g;
    g.b->setSelected(true);
    EXPECT_EQ((Log{"B:setSelected(1)", "S1@B=1"}), g.lines());
    g.lines().clear();
    g.a->setSelected(true);
    // B's news, with B already unselected in facade and core, before A's.
    EXPECT_EQ((Log{"B:setSelected(0)", "S1@B=0", "A:setSelected(1)", "S1@A=1"}), g.lines());
    EXPECT_EQ("100", g.selected());
    EXPECT_FALSE(g.core(g.b)->shown);
    EXPECT_TRUE(g.core(g.a)->shown);
    EXPECT_FALSE(g.core(g.c)->shown);

    // Unselecting leaves the group without a selected member.
    g.lines().clear();
    g.a->setSelected(false);
    EXPECT_EQ((Log{"A:setSelected(0)", "S1@A=0"}), g.lines());
    EXPECT_EQ("000", g.selected());
}

TEST(SelectField, SettingTheStateItHasDoesNothing) {
    SGroup g;
    g.c->setSelected(true);
    g.lines().clear();
    g.sequence->steps = 0;
    g.c->setSelected(true);
    g.a->setSelected(false);
    EXPECT_TRUE(g.lines().empty());
    EXPECT_EQ(0, g.sequence->steps);
    EXPECT_EQ("001", g.selected());
}

TEST(SelectField, FieldInNoGroupChangesAlone) {
    SGroup g;
    g.b->setSelected(true);
    P<CSelectField> alone = g.add<CSelectField>("X");
    alone->handlersStateChanged().add(TSelectFieldDelegate(g.handlers.get(), &CHandlers::s1, false));
    alone->setSelected(true);
    EXPECT_EQ((Log{"X:setSelected(1)", "S1@X=1"}), g.lines());
    EXPECT_EQ("010", g.selected());
}

TEST(SelectField, JoiningAGroupWhileSelectedUnselectsItsSelectedFields) {
    SControlFrame f;
    P<CHandlers> handlers = newObj<CHandlers>(&f.lines());
    P<CSelectField> x = f.add<CSelectField>("X");
    P<CSelectField> y = f.add<CSelectField>("Y");
    x->setSelected(true);
    y->setSelected(true);
    y->handlersStateChanged().add(TSelectFieldDelegate(handlers.get(), &CHandlers::s1, false));
    P<CCycleWindowSequence> s = newObj<CCycleWindowSequence>();
    s->addWindow(x);
    s->addWindow(y);
    f.lines().clear();
    // Y holds no sequence yet; the walk goes over the sequence's windows.
    x->setSelectSequence(s);
    EXPECT_EQ((Log{"Y:setSelected(0)", "S1@Y=0"}), f.lines());
    EXPECT_TRUE(x->isSelected());
    EXPECT_FALSE(y->isSelected());
    f.lines().clear();
    y->setSelectSequence(s);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(static_cast<IWindowSequence*>(s.get()), x->getSelectSequence().get());
    // Giving the same sequence again keeps it.
    int held = s->getRefCount();
    x->setSelectSequence(s);
    EXPECT_EQ(held, s->getRefCount());
}

TEST(SelectField, OnlyTheSelectFieldsOfTheSequenceAreExamined) {
    SControlFrame f;
    P<CSelectField> x = f.add<CSelectField>("X");
    P<CSelectField> a = f.add<CSelectField>("A");
    P<CSelectField> b = f.add<CSelectField>("B");
    P<CTestWindow> w = newObj<CTestWindow>("W", f.frame.get());
    P<CCheckBox> v = f.add<CCheckBox>("V");
    // A and B selected outside any group; the sequence does not hold X.
    a->setSelected(true);
    b->setSelected(true);
    v->setChecked(true);
    P<CGuardedSequence> s = newObj<CGuardedSequence>();
    for (IWindow* window : {static_cast<IWindow*>(w.get()), static_cast<IWindow*>(a.get()),
                            static_cast<IWindow*>(v.get()), static_cast<IWindow*>(b.get())}) {
        s->windows->addWindow(window);
    }
    x->setSelectSequence(s);
    f.lines().clear();
    x->setSelected(true);
    EXPECT_EQ((Log{"A:setSelected(0)", "B:setSelected(0)", "X:setSelected(1)"}), f.lines());
    EXPECT_TRUE(v->isChecked());
}

TEST(SelectField, WalkEndsOnSequencesThatNeverComeBackToAField) {
    struct Case {
        char const* name;
        // Windows of the sequence: "A" the select field, others plain windows.
        std::vector<char const*> windows;
        // Whether A stays selected: following the sequence from its first
        // window reaches A or not (a window's first entry decides what comes
        // after it, so the W that stands twice leads back to V).
        bool aStaysSelected;
    } const cases[] = {
        {"one plain window", {"W"}, true},
        {"plain windows only", {"W", "V"}, true},
        {"a window twice", {"A", "W", "V", "W"}, false},
        {"a window twice before the field", {"W", "V", "W", "A"}, true},
        {"the field twice", {"A", "W", "A"}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SControlFrame f;
        P<CSelectField> x = f.add<CSelectField>("X");
        P<CSelectField> a = f.add<CSelectField>("A");
        P<CTestWindow> w = newObj<CTestWindow>("W", f.frame.get());
        P<CTestWindow> v = newObj<CTestWindow>("V", f.frame.get());
        a->setSelected(true);
        P<CGuardedSequence> s = newObj<CGuardedSequence>();
        for (char const* id : c.windows) s->windows->addWindow(f.frame->findChildWithID(String(id), false));
        x->setSelectSequence(s);
        EXPECT_NO_THROW(x->setSelected(true));
        EXPECT_TRUE(x->isSelected());
        EXPECT_EQ(c.aStaysSelected, a->isSelected());
        EXPECT_LE(s->steps, 8);
    }
}

TEST(SelectField, LeavingTheGroupKeepsTheSelection) {
    SGroup g;
    g.a->setSelected(true);
    g.lines().clear();
    g.sequence->steps = 0;
    g.a->setSelectSequence(nullptr);
    EXPECT_TRUE(g.a->isSelected());
    EXPECT_TRUE(g.a->getSelectSequence().isNull());
    EXPECT_TRUE(static_cast<CSelectField const*>(g.a)->getSelectSequence().isNull());
    EXPECT_EQ(0, g.sequence->steps);
    EXPECT_TRUE(g.lines().empty());
    // The sequence still holds A: selecting B unselects it all the same.
    g.b->setSelected(true);
    EXPECT_EQ("010", g.selected());
}

TEST(SelectField, DelegatesRunNewestFirstAndMayRemoveThemselves) {
    SControlFrame f;
    P<CHandlers> handlers = newObj<CHandlers>(&f.lines());
    P<CSelectField> x = f.add<CSelectField>("X");
    x->handlersStateChanged().add(TSelectFieldDelegate(handlers.get(), &CHandlers::s1, false));
    x->handlersStateChanged().add(TSelectFieldDelegate(handlers.get(), &CHandlers::s2, true));
    x->handlersStateChanged().add(TSelectFieldDelegate(handlers.get(), &CHandlers::s3, false));
    CSelectField* field = x.get();
    CHandlers* target = handlers.get();
    handlers->action = [field, target](std::string const& delegate) {
        if (delegate == "S2") {
            EXPECT_TRUE(field->handlersStateChanged().remove(target, &CHandlers::s2));
        }
    };
    x->setSelected(true);
    EXPECT_EQ((Log{"X:setSelected(1)", "S3@X=1", "S2@X=1", "S1@X=1"}), f.lines());
    // The strong delegate gave its reference back.
    EXPECT_EQ(1, handlers->getRefCount());
    f.lines().clear();
    x->setSelected(false);
    EXPECT_EQ((Log{"X:setSelected(0)", "S3@X=0", "S1@X=0"}), f.lines());
}

TEST(SelectField, SelectionMadeUnlinkedShowsInALaterCore) {
    SControlFrame f;
    P<CSelectField> x = newObj<CSelectField>();
    x->setID(String("X"));
    x->setSelected(true);
    EXPECT_TRUE(f.lines().empty());
    f.frame->addChild(x);
    ASSERT_NE(nullptr, fakeCoreOf<CFakeCoreSelectField>(x));
    EXPECT_TRUE(fakeCoreOf<CFakeCoreSelectField>(x)->shown);
    f.frame->removeChild(x);
    EXPECT_TRUE(x->isSelected());
}

TEST(SelectField, ClickOnTheCoreSelectsThroughTheFacade) {
    SGroup g;
    g.b->setSelected(true);
    g.lines().clear();
    g.core(g.c)->userClick();
    EXPECT_EQ("001", g.selected());
    EXPECT_EQ((Log{"B:setSelected(0)", "S1@B=0", "C:setSelected(1)", "S1@C=1"}), g.lines());
    // A click on the selected field changes nothing.
    g.lines().clear();
    g.core(g.c)->userClick();
    EXPECT_EQ("001", g.selected());
    EXPECT_TRUE(g.lines().empty());
}

TEST(SelectField, DestroyedMemberLeavesTheGroup) {
    SGroup g;
    g.b->setSelected(true);
    g.frame->removeChild(g.b);
    g.fields.erase(g.fields.begin() + 1);
    EXPECT_EQ(2, g.sequence->windows->getWindowCount());
    g.lines().clear();
    g.c->setSelected(true);
    EXPECT_EQ((Log{"C:setSelected(1)", "S1@C=1"}), g.lines());
}

TEST(SelectField, ErrorOfAnotherMembersDelegateLeavesTheSelectingFieldAsItWas) {
    SGroup g;
    g.a->setSelected(true);
    g.handlers->action = [](std::string const&) { throw std::runtime_error("delegate failed"); };
    g.lines().clear();
    EXPECT_THROW(g.b->setSelected(true), std::runtime_error);
    EXPECT_EQ((Log{"A:setSelected(0)", "S1@A=0"}), g.lines());
    EXPECT_EQ("000", g.selected());
    // The field's own delegate fails after the state is kept and the core told.
    g.lines().clear();
    EXPECT_THROW(g.b->setSelected(true), std::runtime_error);
    EXPECT_EQ((Log{"B:setSelected(1)", "S1@B=1"}), g.lines());
    EXPECT_EQ("010", g.selected());
}
