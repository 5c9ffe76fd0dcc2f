// The skinned check box and select field cores: the state table, clicks
// through the facades, the fallback look and size, and skins.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/skin/CoreCheckFields.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/WidgetSkins.h"

#include "SkinnedCoreFixture.h"

using namespace skintest;

namespace {

// Sends mouse, value and enable changes to check boxes and select fields, and checks the state
// number, the repaints and the drawing that come out of the core they share in kind. The number
// joins value and mouse: checked is 0 idle, 1 mouse over, 7 pressed and 2 disabled, while
// unchecked is 4, 5, 3 and 6 in the same order. The fixture registers both factories before a
// widget is made and finds the newest core through the host's parent. Results are read from the
// host's log, which host.take() empties, and from the counts kept by listeners and layers.
class CStateCounter : public CObject, public virtual ICheckBoxStateListener {
public:
    void onCheckBoxStateChanged(ICheckBox*) override { ++calls; }
    int calls = 0;
};

class CheckFieldTest : public ::testing::Test {
protected:
    CheckFieldTest() {
        host.gui.system->addSubSystem(ICoreCheckBoxFactory::SysType, newObj<CCoreCheckBoxFactory>());
        host.gui.system->addSubSystem(ICoreSelectFieldFactory::SysType, newObj<CCoreSelectFieldFactory>());
    }
    P<CCheckBox> makeBox(char const* text = "Box") {
        P<CCheckBox> box = newObj<CCheckBox>(String(text), host.host.get());
        box->setSize(CSize(100, 20));
        return box;
    }
    P<CSelectField> makeField(char const* text = "Field") {
        P<CSelectField> field = newObj<CSelectField>(String(text), host.host.get());
        field->setSize(CSize(100, 20));
        return field;
    }
    // Gives the core of the widget made last, or null when there is none or it is of another kind.
    // A test with two widgets must keep the earlier core before making the second.
    CCoreCheckField* last() { return dynamic_cast<CCoreCheckField*>(host.parent->child); }
    // Builds the line the fake drawing logs for a colour, so that expected logs can name colours.
    static std::string color(CColor const& c) { return "draw:setColor(" + std::to_string(c.getValue()) + ")"; }

    SSkinnedHost host;
};

// Brings a new box into the state the row starts from.
void enterState(SSkinnedHost& host, CCheckBox& box, int state) {
    // States 0, 1, 2 and 7 are the checked ones. A new box starts unchecked, so the other four
    // need no call.
    bool checked = state <= 2 || state == 7;
    if (checked) box.setChecked(true);
    switch (state) {
    case 1:
    case 5:
        host.mouseCross(0);
        break;
    case 7:
    case 3:
        // The enter matters as well as the press: the table expects a release from 7 to end in 5,
        // unchecked with the mouse over, not in 4.
        host.mouseCross(0);
        host.mouseButton(0);
        break;
    case 2:
    case 6:
        box.setEnabled(false);
        break;
    default:
        break;
    }
}

TEST_F(CheckFieldTest, CheckBoxStateTable) {
    // The order has to match the columns of the table, since the value is used as the index into
    // them.
    enum { Entered, Left, Pressed, Released, Disabled, OtherValue };
    struct SRow {
        int from;
        int to[6];  // -1: ignored, the state stays
    };
    // Take the row for 7, checked and pressed: a release unchecks the box under the mouse and
    // gives 5, while changing the value from code keeps it pressed and gives 3. A release from 0
    // gives 4, so a click needs neither an enter nor a press first.
    SRow const rows[] = {
        {0, {1, 0, 7, 4, 2, 4}}, {1, {1, 0, 7, 5, 2, 5}}, {7, {7, 0, 7, 5, 2, 3}},   {4, {5, 4, 3, 0, 6, 0}},
        {5, {5, 4, 3, 1, 6, 1}}, {3, {3, 4, 3, 1, 6, 7}}, {2, {2, 2, -1, -1, 2, 6}}, {6, {6, 6, -1, -1, 6, 2}},
    };
    for (SRow const& row : rows) {
        for (int event = Entered; event <= OtherValue; ++event) {
            SCOPED_TRACE("from " + std::to_string(row.from) + ", event " + std::to_string(event));
            // Each cell gets a new box, so no mouse position or value is carried over from the
            // cell before.
            P<CCheckBox> box = makeBox();
            CCoreCheckField* core = last();
            ASSERT_TRUE(core);
            enterState(host, *box, row.from);
            // Stops here if the setup went wrong, so that a bad starting state is not reported as
            // a bad transition.
            ASSERT_EQ(row.from, core->getState());
            switch (event) {
            case Entered: host.mouseCross(0); break;
            case Left: host.mouseCross(1); break;
            case Pressed: host.mouseButton(0); break;
            case Released: host.mouseButton(1); break;
            case Disabled: box->setEnabled(false); break;
            case OtherValue: box->setChecked(!box->isChecked()); break;
            }
            // Only the disabled rows use -1, for press and release; it stands for the starting
            // state.
            EXPECT_EQ(row.to[event] == -1 ? row.from : row.to[event], core->getState());
            // Drops the box before the log is emptied, so that lines logged while it goes away
            // don't reach the next cell.
            box = nullptr;
            host.take();
        }
    }
}

TEST_F(CheckFieldTest, AClickRunsThroughTheStatesAndTellsTheFacadesListenersOnce) {
    P<CCheckBox> box = makeBox();
    P<CStateCounter> counter = newObj<CStateCounter>();
    box->addCheckBoxStateListenerStrong(counter.get());
    CCoreCheckField* core = last();
    std::vector<int> states{core->getState()};
    host.mouseCross(0);
    states.push_back(core->getState());
    host.mouseButton(0);
    states.push_back(core->getState());
    host.mouseButton(1);
    states.push_back(core->getState());
    host.mouseCross(1);
    states.push_back(core->getState());
    // The value changes on release, not on press: 3 is still unchecked, and 1 is the first checked
    // state.
    EXPECT_EQ(std::vector<int>({4, 5, 3, 1, 0}), states);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(1, counter->calls);
    // Right button: nothing, not even pressed.
    host.mouseButton(0, 1);
    EXPECT_FALSE(core->isPressed());
    host.mouseButton(1, 1);
    EXPECT_TRUE(box->isChecked());
    // A second setChecked with the same value shows nothing new.
    host.take();
    box->setChecked(true);
    EXPECT_TRUE(only(host.take(), "repaint").empty());
}

TEST_F(CheckFieldTest, DisablingWhilePressedClearsPressedAndDisabledBoxIgnoresTheMouse) {
    P<CCheckBox> box = makeBox();
    CCoreCheckField* core = last();
    host.mouseCross(0);
    host.mouseButton(0);
    EXPECT_EQ(3, core->getState());
    box->setEnabled(false);
    // Without this, enabling the box again would bring back the pressed state although the press
    // is long over.
    EXPECT_FALSE(core->isPressed());
    EXPECT_EQ(6, core->getState());
    host.take();
    host.mouseCross(1);
    host.mouseCross(0);
    EXPECT_EQ(6, core->getState());
    EXPECT_TRUE(only(host.take(), "repaint").empty());
    box->setEnabled(true);
    // The leave and enter were followed while the box was disabled. It therefore comes back as 5,
    // mouse over, and not as 3, since the press was cleared.
    EXPECT_EQ(5, core->getState());

    box->setChecked(true);
    box->setEnabled(false);
    host.take();
    host.mouseCross(1);
    host.mouseButton(0);
    // An enabled box changes its value on a release alone, so this is the event that the disabled
    // check has to stop.
    host.mouseButton(1);
    EXPECT_EQ(2, core->getState());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(only(host.take(), "repaint").empty());
}

TEST_F(CheckFieldTest, CheckBoxFallbackLookAndSize) {
    P<CCheckBox> box = makeBox("Box");
    P<CFakeFont> font = newObj<CFakeFont>(10, 10, 4, 0, "f");
    box->setFont(font.get());
    box->setChecked(true);
    host.take();
    host.paint(host.parent->child);
    // The box is 9 px: y is (20 - 9) / 2 = 5, rounded down, and the cross ends on its last pixels,
    // 2 + 8 = 10 and 5 + 8 = 13. The text is centred in height, (20 - 14) / 2 = 3. Black is set
    // once and serves box, cross and text.
    EXPECT_EQ(Log({color(CColor::White), "draw:fillRect(0,0,100,20)", color(CColor::Black), "draw:drawRect(2,5,9,9)",
                   "draw:drawLine(2,5,10,13)", "draw:drawLine(2,13,10,5)", "draw:drawText(12,3,'Box',f)"}),
              only(host.take(), "draw:"));
    host.mouseCross(0);
    host.take();
    host.paint(host.parent->child);
    // The first colour set is the fill's, so here mouse over shows in the background.
    EXPECT_EQ(color(CColor::LightGray), only(host.take(), "draw:setColor").front());

    struct SSize {
        CSize text;
        CSize expected;
    };
    // The width is the text plus 15, and the height is the larger of text and box plus 4. A text
    // 14 high gives 18, while 8 and 9 both give 13, because the 9 px box sets the lower limit.
    SSize const sizes[] = {{CSize(40, 14), CSize(55, 18)}, {CSize(30, 8), CSize(45, 13)}, {CSize(30, 9), CSize(45, 13)}};
    for (SSize const& s : sizes) {
        // The layout measures text through the parent, so the size is set there and not through
        // the font.
        host.parent->textSize = s.text;
        box->setText(String("t"));
        last()->layoutBegin();  // a new layout pass forgets the kept sizes
        CLayoutSize min = last()->layoutGetDesiredSize(0);
        EXPECT_EQ(s.expected, CSize(min.width, min.height));
    }
    CLayoutSize max = last()->layoutGetDesiredSize(2);
    EXPECT_EQ(CSize(-1, -1), CSize(max.width, max.height));
}

TEST_F(CheckFieldTest, CheckBoxSkinLayersAndEmptyListsRepaintOnlyWithoutSkin) {
    P<CCheckBoxSkin> skin = newObj<CCheckBoxSkin>();
    P<CDrawnLayer> unchecked = newObj<CDrawnLayer>("unchecked", &host.log);
    P<CDrawnLayer> checking = newObj<CDrawnLayer>("checking", &host.log);
    P<CDrawnLayer> into = newObj<CDrawnLayer>("5to3", &host.log, 1);
    skin->addStateLayer(4, unchecked.get());
    skin->addStateLayer(3, checking.get());
    // State 5 gets no layers of its own, only this transition out of it, so the test passes
    // through a state that draws nothing.
    skin->addTransitionLayer(5, 3, into.get());
    host.setSkin("checkbox", skin.get());
    P<CCheckBox> box = makeBox();
    host.paint(host.parent->child);
    EXPECT_EQ(Log({"paint:unchecked"}), only(host.take(), "paint:"));
    host.mouseCross(0);  // 4 -> 5: nothing for 5, so a change (4's layer leaves)
    EXPECT_EQ(Log({"repaint(-)"}), only(host.take(), "repaint"));
    host.mouseButton(0);
    host.paint(host.parent->child);
    // The transition layer paints last, over the layer of the new state.
    EXPECT_EQ(Log({"paint:checking", "paint:5to3"}), only(host.take(), "paint:"));

    // Empty lists, no active layers: no repaint.
    P<CCheckBoxSkin> empty = newObj<CCheckBoxSkin>();
    host.setSkin("checkbox", empty.get());
    P<CCheckBox> second = makeBox();
    host.take();
    host.mouseCross(0);
    // The step from 4 to 5 swaps one empty list for another, so the look can't have changed.
    EXPECT_TRUE(only(host.take(), "repaint").empty());
}

TEST_F(CheckFieldTest, ClickOnSelectedFieldCallsNothingAndOnUnselectedSelectsIt) {
    P<CCycleWindowSequence> group = newObj<CCycleWindowSequence>();
    P<CSelectField> first = makeField("A");
    // Kept now, because the next field replaces it as the parent's child.
    IVirtualWindow* firstCore = host.parent->child;
    P<CSelectField> second = makeField("B");
    IVirtualWindow* secondCore = host.parent->child;
    group->addWindow(first.get());
    group->addWindow(second.get());
    first->setSelectSequence(group.get());
    second->setSelectSequence(group.get());
    // Done before the handlers are added, so this change is not in the count.
    first->setSelected(true);
    int handlerCalls = 0;
    struct SHandler : CObject {
        explicit SHandler(int* calls) : calls(calls) {}
        void onChanged(ISelectField*) { ++*calls; }
        int* calls;
    };
    P<SHandler> handler = newObj<SHandler>(&handlerCalls);
    first->handlersStateChanged().add(TSelectFieldDelegate(handler.get(), &SHandler::onChanged, false));
    second->handlersStateChanged().add(TSelectFieldDelegate(handler.get(), &SHandler::onChanged, false));
    CCoreCheckField* a = dynamic_cast<CCoreCheckField*>(firstCore);
    CCoreCheckField* b = dynamic_cast<CCoreCheckField*>(secondCore);
    EXPECT_EQ(0, a->getState());

    host.mouseCross(0, firstCore);
    host.mouseButton(0, 0, firstCore);
    EXPECT_EQ(7, a->getState());
    host.mouseButton(1, 0, firstCore);
    // A click on a selected field leaves it selected. A check box would go from 7 to 5 here.
    EXPECT_EQ(1, a->getState());
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(0, handlerCalls);
    // Takes the mouse off the first field, so that losing the selection later shows as 4 and not
    // as 5.
    host.mouseCross(1, firstCore);
    EXPECT_EQ(0, a->getState());

    host.mouseCross(0, secondCore);
    host.mouseButton(0, 0, secondCore);
    EXPECT_EQ(3, b->getState());
    host.mouseButton(1, 0, secondCore);
    EXPECT_EQ(1, b->getState());
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    // The first field was not touched: the group took its selection away when the second was
    // clicked, and its core followed.
    EXPECT_EQ(4, a->getState());
    EXPECT_EQ(2, handlerCalls) << "one for each field's change";
    second->setSelectSequence(nullptr);
    first->setSelectSequence(nullptr);
}

TEST_F(CheckFieldTest, SelectFieldFallbackCircleRedWhilePressed) {
    P<CSelectField> field = makeField("F");
    P<CFakeFont> font = newObj<CFakeFont>(10, 10, 4, 0, "f");
    field->setFont(font.get());
    field->setSelected(true);
    host.mouseCross(0);
    host.mouseButton(0);
    host.take();
    host.paint(host.parent->child);
    // An oval takes the place of the check box's square, at the same position. Red is set after
    // the oval and not changed again, so the text is drawn in it too.
    EXPECT_EQ(Log({color(CColor::LightGray), "draw:fillRect(0,0,100,20)", color(CColor::Black),
                   "draw:drawOval(2,5,9,9,1)", color(CColor::Red), "draw:drawLine(2,5,10,13)",
                   "draw:drawLine(2,13,10,5)", "draw:drawText(12,3,'F',f)"}),
              only(host.take(), "draw:"));
    host.mouseButton(1);
    host.paint(host.parent->child);
    Log colors = only(host.take(), "draw:setColor");
    // After the release the field is still selected, but the mark is drawn in the black already
    // set for the oval. The fill stays light grey because the mouse is still over the field.
    EXPECT_EQ(Log({color(CColor::LightGray), color(CColor::Black)}), colors);
}

TEST_F(CheckFieldTest, WrongKindOfSkinDrawsNothing) {
    P<CCheckBoxSkin> boxSkin = newObj<CCheckBoxSkin>();
    P<CDrawnLayer> layer = newObj<CDrawnLayer>("box", &host.log);
    boxSkin->addStateLayer(4, layer.get());
    host.setSkin("selectfield", boxSkin.get());
    P<CSelectField> field = makeField();
    host.take();
    host.paint(host.parent->child);
    Log drawn = host.take();
    EXPECT_TRUE(only(drawn, "paint:").empty());
    EXPECT_TRUE(only(drawn, "draw:").empty());
    // The skin is turned down before its layers get any state, although it has one for the field's
    // state 4.
    EXPECT_EQ(0, layer->states);
    host.mouseCross(0);
    // The state change still asks for a repaint, as it does with no skin at all.
    EXPECT_EQ(Log({"repaint(-)"}), only(host.take(), "repaint"));

    // And a select field skin under the check box's ID.
    P<CSelectFieldSkin> fieldSkin = newObj<CSelectFieldSkin>();
    // Uses the same layer in state 4, where a new check box starts, so it would paint if the skin
    // were accepted.
    fieldSkin->addStateLayer(4, layer.get());
    host.setSkin("checkbox", fieldSkin.get());
    P<CCheckBox> box = makeBox();
    host.take();
    host.paint(host.parent->child);
    EXPECT_TRUE(only(host.take(), "paint:").empty());
}

} // namespace

namespace {

class CBoxDropper : public CObject, public virtual ICheckBoxStateListener {
public:
    // Takes the box out of its parent and drops the last reference.
    void onCheckBoxStateChanged(ICheckBox*) override {
        (*drop)->removeFromParentWindow();
        *drop = nullptr;
    }
    // The address of the test's variable and not a reference of its own, which would keep the box
    // alive.
    P<CCheckBox>* drop = nullptr;
};

TEST_F(CheckFieldTest, AStateListenerReleasingTheLastReferenceIsSafe) {
    P<CCheckBox> box = makeBox();
    // The local P keeps the listener alive while its own method lets go of the box that it is
    // registered with.
    P<CBoxDropper> dropper = newObj<CBoxDropper>();
    dropper->drop = &box;
    box->addCheckBoxStateListenerStrong(dropper.get());
    host.mouseCross(0);
    host.mouseButton(0);
    // The value changes on this release, so the listener drops the box while the core is still
    // handling the mouse event. The core must last until that call is done.
    host.mouseButton(1);
    EXPECT_FALSE(box);
    EXPECT_EQ(nullptr, host.parent->child) << "the core went with its facade";
}

} // namespace
