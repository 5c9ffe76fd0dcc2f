// The skinned button core: its states under the mouse, the click, the
// fallback look and size, and skin changes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/skin/CoreButton.h"
#include "zuvo/gui/skin/WidgetSkins.h"

#include "SkinnedCoreFixture.h"

using namespace skintest;

namespace {

// Drives a CButton from outside through the fake host's mouse and paint calls, then reads the
// state number of the core behind it and one shared log. The listener and handler stubs write to
// the same log as the host's windows, layers and drawing, so the order of calls across them can be
// compared. Calling host.take() returns the lines and empties the log, which is why the tests call
// it after setup and before the step they check. State 0 is idle, 1 is mouse over, 2 is pressed
// and 3 is disabled. The factory has to be registered before a button is made.
class CCountingListener : public CObject, public virtual IButtonListener {
public:
    CCountingListener(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void onButtonClicked(IButton*) override {
        log->push_back("listener:" + name);
        // Changes the listener list while the button is still walking it. The line is logged
        // first, so the call that removes the listener still shows.
        if (removeFrom) removeFrom->removeButtonListener(this);
    }
    std::string name;
    Log* log;
    // Null leaves the listener registered after a call.
    IButton* removeFrom = nullptr;
};

class CHandler : public CObject {
public:
    CHandler(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void onClicked(IButton*) {
        log->push_back("handler:" + name);
        // Out of the parent first, since that call still needs the pointer; then the test's own
        // reference goes. The button may be gone after this, so nothing below may touch the
        // argument.
        if (drop) {
            (*drop)->removeFromParentWindow();
            *drop = nullptr;
        }
    }
    std::string name;
    Log* log;
    // Points at the test's own variable. A copied P would count as one more reference and keep the
    // button alive, and the test would prove nothing.
    P<CButton>* drop = nullptr;
};

class SkinnedButtonTest : public ::testing::Test {
protected:
    SkinnedButtonTest() {
        // The facade gets its core from this factory, so it is registered in the constructor,
        // before a test body can make a button.
        host.gui.system->addSubSystem(ICoreButtonFactory::SysType, newObj<CCoreButtonFactory>());
    }
    P<CButton> makeButton(char const* text = "OK") {
        P<CButton> button = newObj<CButton>(String(text), host.host.get());
        // The expected paint coordinates are worked out from this 100 x 20 size.
        button->setSize(CSize(100, 20));
        return button;
    }
    // Looks the core up anew on each call, because the parent's child changes as buttons come and
    // go. The result is null when there is no child or it is another kind of window.
    CCoreButton* core() { return dynamic_cast<CCoreButton*>(host.parent->child); }
    // Empties the whole log but returns only calls, repaints and layer paints, in their order.
    // Drawing lines are lost here, so a test that needs them must use host.take() itself.
    Log events() {
        Log out;
        for (std::string const& line : host.take()) {
            // Comparing from position 0 tests the prefix: "repaint(-)" matches through its first 7
            // characters, and a shorter line just fails to match.
            if (line.compare(0, 9, "listener:") == 0 || line.compare(0, 8, "handler:") == 0 ||
                line.compare(0, 7, "repaint") == 0 || line.compare(0, 6, "paint:") == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    SSkinnedHost host;
};

TEST_F(SkinnedButtonTest, EnterPressReleaseClicksOnceListenersNewestFirstThenHandlers) {
    P<CButton> button = makeButton();
    ASSERT_TRUE(core());
    EXPECT_EQ(0, core()->getState());
    P<CCountingListener> a = newObj<CCountingListener>("a", &host.log);
    P<CCountingListener> b = newObj<CCountingListener>("b", &host.log);
    button->addButtonListenerStrong(a.get());
    // The local P keeps b alive through the click, however the button itself holds it.
    button->addButtonListenerWeak(b.get());
    P<CHandler> h1 = newObj<CHandler>("h1", &host.log);
    P<CHandler> h2 = newObj<CHandler>("h2", &host.log);
    button->handlersClicked().add(TButtonDelegate(h1.get(), &CHandler::onClicked, false));
    button->handlersClicked().add(TButtonDelegate(h2.get(), &CHandler::onClicked, false));
    host.take();
    std::vector<int> states;
    // For mouseCross 0 is enter and 1 is leave; for mouseButton 0 is press and 1 is release.
    host.mouseCross(0);
    states.push_back(core()->getState());
    host.mouseButton(0);
    states.push_back(core()->getState());
    host.mouseButton(1);
    states.push_back(core()->getState());
    EXPECT_EQ(std::vector<int>({1, 2, 1}), states);
    Log seen = events();
    Log calls;
    // Repaints fall between the calls and are not the subject here, so they are dropped before
    // comparing.
    for (std::string const& line : seen) {
        if (line.compare(0, 7, "repaint") != 0) calls.push_back(line);
    }
    // Both lists run backwards: b was added after a and h2 after h1, but every listener comes
    // before the first handler.
    EXPECT_EQ(Log({"listener:b", "listener:a", "handler:h2", "handler:h1"}), calls);
}

TEST_F(SkinnedButtonTest, ClickOrderAndOtherButtons) {
    P<CButton> button = makeButton();
    P<CCountingListener> a = newObj<CCountingListener>("a", &host.log);
    button->addButtonListenerStrong(a.get());
    P<CHandler> h1 = newObj<CHandler>("h1", &host.log);
    P<CHandler> h2 = newObj<CHandler>("h2", &host.log);
    button->handlersClicked().add(TButtonDelegate(h1.get(), &CHandler::onClicked, false));
    button->handlersClicked().add(TButtonDelegate(h2.get(), &CHandler::onClicked, false));
    host.mouseCross(0);
    host.take();
    host.mouseButton(0);
    host.mouseButton(1);
    Log seen = events();
    Log calls;
    for (std::string const& line : seen) {
        if (line.compare(0, 7, "repaint") != 0) calls.push_back(line);
    }
    // The delegate group calls its newest delegate first.
    EXPECT_EQ(Log({"listener:a", "handler:h2", "handler:h1"}), calls);

    // Right and middle buttons, clicked and double-clicked events: nothing.
    struct SCase {
        // Types 0 to 3 are press, release, clicked and double-clicked; buttons 0 to 2 are left,
        // right and middle.
        int type, button;
    };
    SCase const ignored[] = {{0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 0}, {3, 0}};
    for (SCase const& c : ignored) {
        host.mouseButton(c.type, c.button);
        // The mouse is still over the button from the start of the test, so 1 means unchanged. A
        // right press taken for a left one would show 2.
        EXPECT_EQ(1, core()->getState()) << c.type << "/" << c.button;
    }
    // This covers repaints as well as calls, as events() keeps both.
    EXPECT_TRUE(events().empty());
}

TEST_F(SkinnedButtonTest, PressLeaveEnterReleaseAndReleaseWithoutPress) {
    P<CButton> button = makeButton();
    P<CCountingListener> a = newObj<CCountingListener>("a", &host.log);
    button->addButtonListenerStrong(a.get());
    host.mouseCross(0);
    std::vector<int> states;
    host.mouseButton(0);
    states.push_back(core()->getState());
    host.mouseCross(1);
    states.push_back(core()->getState());
    host.mouseCross(0);
    states.push_back(core()->getState());
    host.mouseButton(1);
    states.push_back(core()->getState());
    // Leaving gives up the pressed look, and coming back shows 1, not 2, although the mouse button
    // was never released. The release that follows still clicks.
    EXPECT_EQ(std::vector<int>({2, 0, 1, 1}), states);
    EXPECT_EQ(1u, only(host.take(), "listener:").size());
    // A release alone clicks.
    host.mouseButton(1);
    EXPECT_EQ(1u, only(host.take(), "listener:").size());
}

TEST_F(SkinnedButtonTest, DisabledShowsThreeAndDoesNotClick) {
    P<CButton> button = makeButton();
    P<CCountingListener> a = newObj<CCountingListener>("a", &host.log);
    button->addButtonListenerStrong(a.get());
    button->setEnabled(false);
    EXPECT_EQ(3, core()->getState());
    host.take();
    host.mouseCross(0);
    // The enter is not shown but it is remembered: enabling the button further down gives 1, not
    // 0.
    EXPECT_EQ(3, core()->getState());
    EXPECT_TRUE(events().empty()) << "no repaint while disabled";
    host.mouseButton(0);
    // On an enabled button a release is enough to click, so this line is the one that tests the
    // disabled check.
    host.mouseButton(1);
    EXPECT_TRUE(only(host.take(), "listener:").empty());
    button->setEnabled(true);
    EXPECT_EQ(1, core()->getState());
}

TEST_F(SkinnedButtonTest, ListenersTwiceRemovalAndSelfRemoval) {
    P<CButton> button = makeButton();
    P<CCountingListener> a = newObj<CCountingListener>("a", &host.log);
    P<CCountingListener> self = newObj<CCountingListener>("self", &host.log);
    button->addButtonListenerStrong(a.get());
    // The same listener goes in twice on purpose. The list keeps duplicates, so each click calls
    // it once for each entry.
    button->addButtonListenerStrong(a.get());
    button->addButtonListenerStrong(self.get());
    self->removeFrom = button.get();
    host.mouseButton(1);
    // The newest entry removes itself in the middle of the round, and both older entries are still
    // called. A walk that lost its place on removal would skip one or call one twice.
    EXPECT_EQ(Log({"listener:self", "listener:a", "listener:a"}), only(host.take(), "listener:"));
    host.mouseButton(1);
    EXPECT_EQ(Log({"listener:a", "listener:a"}), only(host.take(), "listener:"));
    // Removal through the core finds what was added through the facade, and takes out one entry
    // per call. Two entries therefore give true, true and then false.
    EXPECT_TRUE(core()->removeButtonListener(a.get()));
    host.mouseButton(1);
    EXPECT_EQ(Log({"listener:a"}), only(host.take(), "listener:"));
    EXPECT_TRUE(core()->removeButtonListener(a.get()));
    EXPECT_FALSE(core()->removeButtonListener(a.get()));
}

TEST_F(SkinnedButtonTest, HandlerReleasingTheLastReferenceIsSafe) {
    P<CButton> button = makeButton();
    P<CHandler> h = newObj<CHandler>("h", &host.log);
    // Gives the handler the address of the local variable, so the click itself empties it.
    h->drop = &button;
    button->handlersClicked().add(TButtonDelegate(h.get(), &CHandler::onClicked, false));
    host.mouseButton(1);
    // By now the handler has set this variable to null, while the core was still in the middle of
    // handling the release. The core has to stay alive until that call returns.
    EXPECT_FALSE(button);
    EXPECT_EQ(nullptr, host.parent->child) << "the core went with its facade";
    EXPECT_EQ(Log({"handler:h"}), only(host.take(), "handler:"));
}

TEST_F(SkinnedButtonTest, FallbackLookAndSize) {
    P<CButton> button = makeButton("Go");
    P<CFakeFont> font = newObj<CFakeFont>(20, 10, 4, 0, "f");
    struct SCase {
        int enter, press, disable;
        std::vector<std::string> calls;
    };
    // The fake font measures 20 px a character: "Go" is 40 x 14.
    button->setFont(font.get());
    host.take();
    host.paint(host.parent->child);
    Log drawn = only(host.take(), "draw:");
    // The text is centred: x is (100 - 40) / 2 = 30 and y is (20 - 14) / 2 = 3. Fill, text and
    // frame are drawn in that order, each after its own colour, so the three setColor lines in the
    // checks below stand for fill, text and frame.
    EXPECT_EQ(Log({"draw:setColor(" + std::to_string(CColor::White.getValue()) + ")", "draw:fillRect(0,0,100,20)",
                   "draw:setColor(" + std::to_string(CColor::Black.getValue()) + ")",
                   "draw:drawText(30,3,'Go',f)",
                   "draw:setColor(" + std::to_string(CColor::Black.getValue()) + ")", "draw:drawRect(0,0,100,20)"}),
              drawn);
    host.mouseCross(0);
    host.take();
    host.paint(host.parent->child);
    drawn = only(host.take(), "draw:setColor");
    // The last colour set is the frame's, and that is where mouse over shows.
    EXPECT_EQ("draw:setColor(" + std::to_string(CColor::White.getValue()) + ")", drawn.back());
    host.mouseButton(0);
    host.take();
    host.paint(host.parent->child);
    drawn = only(host.take(), "draw:setColor");
    EXPECT_EQ(Log({"draw:setColor(" + std::to_string(CColor::LightGray.getValue()) + ")",
                   "draw:setColor(" + std::to_string(CColor::Black.getValue()) + ")",
                   "draw:setColor(" + std::to_string(CColor::White.getValue()) + ")"}),
              drawn);
    // The mouse is still over the button and pressed, so this also shows that the disabled colours
    // win over both.
    button->setEnabled(false);
    host.take();
    host.paint(host.parent->child);
    drawn = only(host.take(), "draw:setColor");
    EXPECT_EQ(Log({"draw:setColor(" + std::to_string(CColor::White.getValue()) + ")",
                   "draw:setColor(" + std::to_string(CColor::LightGray.getValue()) + ")",
                   "draw:setColor(" + std::to_string(CColor::DarkGray.getValue()) + ")"}),
              drawn);

    // A text wider than the button starts left of it.
    button->setText(String("Wider"));
    // Five characters of 20 px are 100 px, so x becomes (80 - 100) / 2 = -10. It is neither cut to
    // 0 nor shortened.
    button->setSize(CSize(80, 20));
    host.take();
    host.paint(host.parent->child);
    EXPECT_EQ(Log({"draw:drawText(-10,3,'Wider',f)"}), only(host.take(), "draw:drawText"));

    CLayoutSize min = core()->layoutGetDesiredSize(0);
    // "Wider" is drawn 100 px wide, yet the minimum width is 44. Don't read this number as the
    // drawn width plus a margin.
    EXPECT_EQ(CSize(44, 18), CSize(min.width, min.height));
    CLayoutSize max = core()->layoutGetDesiredSize(2);
    EXPECT_EQ(CSize(-1, -1), CSize(max.width, max.height));
}

TEST_F(SkinnedButtonTest, SkinLayersFollowTheStateAndTransitions) {
    P<CButtonSkin> skin = newObj<CButtonSkin>();
    skin->setID(String("button"));
    P<CDrawnLayer> normal = newObj<CDrawnLayer>("normal", &host.log, 1);
    P<CDrawnLayer> hover = newObj<CDrawnLayer>("hover", &host.log, 1);
    P<CDrawnLayer> into = newObj<CDrawnLayer>("into-hover", &host.log, 2);
    P<CDrawnLayer> shared = newObj<CDrawnLayer>("shared", &host.log, 0);
    skin->addStateLayer(0, normal.get());
    // The shared layer is in the lists of both states, to show what happens to a layer that stays
    // across a change.
    skin->addStateLayer(0, shared.get());
    skin->addStateLayer(1, hover.get());
    skin->addStateLayer(1, shared.get());
    skin->addTransitionLayer(0, 1, into.get());
    host.setSkin("button", skin.get());
    P<CButton> button = makeButton();
    host.paint(host.parent->child);
    // Layers paint from the last added to the first, so the first one added ends up on top.
    EXPECT_EQ(Log({"paint:shared", "paint:normal"}), only(host.take(), "paint:"));
    EXPECT_EQ(1, shared->states);
    host.mouseCross(0);
    Log after = host.take();
    // One state change asks for one repaint, although one layer leaves and two come in.
    EXPECT_EQ(Log({"repaint(-)"}), only(after, "repaint"));
    host.paint(host.parent->child);
    // The layer of the 0 to 1 transition paints after those of state 1, and so lies over them.
    EXPECT_EQ(Log({"paint:shared", "paint:hover", "paint:into-hover"}), only(host.take(), "paint:"));
    EXPECT_EQ(1, shared->states) << "kept, not made again";
    // The count is of layer states now alive: it falls back to 0 when the button leaves state 0.
    EXPECT_EQ(0, normal->states);

    // Hidden: no layer states.
    button->setVisible(false);
    EXPECT_EQ(0, shared->states + hover->states + into->states + normal->states);
    button->setVisible(true);
    // The mouse never left, so showing the button goes straight to the layers of state 1.
    EXPECT_EQ(1, hover->states);
    EXPECT_EQ(0, into->states) << "no transition on showing";
}

TEST_F(SkinnedButtonTest, EmptyListsRepaintOnlyWithoutASkin) {
    P<CButtonSkin> empty = newObj<CButtonSkin>();
    host.setSkin("button", empty.get());
    P<CButton> button = makeButton();
    host.take();
    host.mouseCross(0);
    // With a skin that has no layers, states 0 and 1 look the same, so there is nothing to
    // repaint.
    EXPECT_TRUE(only(host.take(), "repaint").empty());
    host.manager->set->skins.clear();
    // The core notices that its skin is gone when it paints. This paint has to come before the
    // next mouse event, which is then judged by the fallback look, whose colours depend on the
    // state.
    host.paint(host.parent->child);
    host.take();
    host.mouseCross(1);
    EXPECT_EQ(Log({"repaint(-)"}), only(host.take(), "repaint"));
}

TEST_F(SkinnedButtonTest, SkinPropertyShowsAtTheNextPaintAndWrongKindDrawsNothing) {
    P<CButtonSkin> first = newObj<CButtonSkin>();
    P<CDrawnLayer> one = newObj<CDrawnLayer>("one", &host.log);
    first->addStateLayer(0, one.get());
    P<CButtonSkin> second = newObj<CButtonSkin>();
    P<CDrawnLayer> two = newObj<CDrawnLayer>("two", &host.log);
    second->addStateLayer(0, two.get());
    host.setSkin("button", first.get());
    host.setSkin("other", second.get());
    P<CCheckBoxSkin> box = newObj<CCheckBoxSkin>();
    host.setSkin("box", box.get());
    P<CButton> button = makeButton();
    host.take();
    button->getProperties()->setStringValue(String("skin"), String("other"));
    // Setting the property alone changes nothing yet: the old skin's layer keeps its state until
    // the next paint swaps the skins.
    EXPECT_EQ(1, one->states);
    EXPECT_EQ(0, two->states);
    host.paint(host.parent->child);
    EXPECT_EQ(Log({"paint:two"}), only(host.take(), "paint:"));

    button->getProperties()->setStringValue(String("skin"), String("box"));
    host.paint(host.parent->child);
    Log drawn = host.take();
    EXPECT_TRUE(only(drawn, "paint:").empty());
    EXPECT_TRUE(only(drawn, "draw:").empty()) << "no fallback either";
    host.mouseCross(0);
    // A skin of the wrong kind counts as no skin when deciding on a repaint, even though nothing
    // is drawn.
    EXPECT_EQ(Log({"repaint(-)"}), only(host.take(), "repaint"));
}

} // namespace

namespace {

TEST(SkinnedCoreWindow, AParentWithoutAVirtualWindowParentIsRefused) {
    SSkinnedHost host;
    host.gui.system->addSubSystem(ICoreButtonFactory::SysType, newObj<CCoreButtonFactory>());
    // Takes away the interface the core looks for in its parent. It must happen before the button
    // is made, because the check runs during construction.
    coreOf(host.host.get())->feature = nullptr;
    try {
        P<CButton> button = newObj<CButton>(String("OK"), host.host.get());
        // Reaching this line means the constructor did not throw. An exception of another type
        // passes the catch below, and the test framework reports it as a failure.
        ADD_FAILURE() << "made a core";
    } catch (CInvalidObjectStateError const& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("IVirtualWindowParent")) << error.what();
    }
    // The refused core must not stay attached to the parent.
    EXPECT_EQ(nullptr, host.parent->child);
}

} // namespace
