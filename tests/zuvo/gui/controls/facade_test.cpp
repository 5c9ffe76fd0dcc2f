// What every control shares: the core made through the factory of its kind
// while the control has a display link, the state and listeners that survive
// the cores, and the failures of linking.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/window/WindowSequence.h"

#include "ControlTests.h"

using namespace gui_test;

TEST(ControlCore, ButtonCoreLivesWhileLinkedAndStartsFromTheFacade) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> b = newObj<CNamedListener>("B", &heard);
    P<CNamedListener> c = newObj<CNamedListener>("C", &heard);
    SControlFrame f;
    std::vector<CFakeControlCoreFactory::Creation>& made = f.ui.controls->creations;

    P<IValueList> given = newObj<CValueList>();
    given->setStringValue(String("style"), String("flat"));
    P<CButton> button = newObj<CButton>(given);
    button->setID(String("b"));
    button->setText(String("OK"));
    button->addButtonListenerWeak(a);
    button->addButtonListenerStrong(b);
    EXPECT_FALSE(button->hasDisplayLink());
    EXPECT_TRUE(button->getNativeWindow().isNull());
    EXPECT_TRUE(made.empty());

    f.frame->addChild(button);
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ("button", made[0].kind);
    EXPECT_EQ(static_cast<IBase const*>(static_cast<IButton*>(button.get())), made[0].facade);
    ASSERT_FALSE(made[0].optionsAbsent);
    // The window's own clone, with the caller's values.
    EXPECT_NE(given.get(), made[0].options.get());
    EXPECT_EQ("flat", str(made[0].options->getStringValue(String("style"), String())));
    CFakeCoreButton* core = fakeCoreOf<CFakeCoreButton>(button);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ((Log{"b:create@fake"}), f.lines());
    EXPECT_EQ("OK", str(core->text));
    EXPECT_EQ("A:weak B:strong", holds(core->buttonListeners));
    // Held by the window's core pointer and by the button's own, nothing else.
    EXPECT_EQ(2, core->getRefCount());

    // A button without options: the factory gets none.
    P<CButton> plain = newObj<CButton>(String("plain"), f.frame.get());
    ASSERT_EQ(2u, made.size());
    EXPECT_TRUE(made[1].optionsAbsent);
    EXPECT_TRUE(made[1].options.isNull());

    // The user changed the text in the native window.
    core->text = String("typed");
    f.lines().clear();
    EXPECT_TRUE(f.frame->removeChild(button));
    EXPECT_EQ((Log{"b:destroy"}), f.lines());
    EXPECT_FALSE(button->hasDisplayLink());
    EXPECT_TRUE(button->getNativeWindow().isNull());
    EXPECT_EQ("typed", str(button->getText()));
    EXPECT_EQ("A:weak B:strong", holds(button->getFrailButtonListenerEnum()));

    // Unlinked, only the facade hears of a new listener.
    f.lines().clear();
    button->addButtonListenerWeak(c);
    EXPECT_TRUE(f.lines().empty());
    f.frame->addChild(button);
    ASSERT_EQ(3u, made.size());
    EXPECT_EQ("flat", str(made[2].options->getStringValue(String("style"), String())));
    core = fakeCoreOf<CFakeCoreButton>(button);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("typed", str(core->text));
    EXPECT_EQ("A:weak B:strong C:weak", holds(core->buttonListeners));
    core->userClick();
    EXPECT_EQ((Log{"C@b", "B@b", "A@b"}), heard);
}

TEST(ControlCore, EachLinkMakesANewCoreOfTheCurrentWindowSystem) {
    SControlFrame f;
    SFakeControls other("other");
    P<CCheckBox> box = newObj<CCheckBox>(String("x"), f.frame.get());
    box->setID(String("x"));
    EXPECT_EQ("fake", fakeCoreOf<CFakeCoreCheckBox>(box)->systemName);
    // Another window system for the box: the core of the first goes, the
    // second makes the next.
    box->setOverrideWindowSystem(other.gui.system);
    CFakeCoreCheckBox* core = fakeCoreOf<CFakeCoreCheckBox>(box);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("other", core->systemName);
    EXPECT_EQ(1u, f.ui.controls->creations.size());
    EXPECT_EQ(1u, other.controls->creations.size());
}

// ---------------------------------------------------------------- failures of linking

namespace {

// One control kind: how to make it with each constructor form, how to give
// it state and listeners, and how that state reads.
struct SKind {
    std::string factoryName;
    std::function<P<IWindow>(IWindowSystem*)> make;
    std::function<P<IWindow>(IWindow*, IWindowSystem*)> makeUnder;
    std::function<void(IWindow*)> prepare;
    std::function<std::string(IWindow*)> state;
};

// The state every prepared control shows, and what its listeners are.
struct SKinds {
    SKinds() : listener(newObj<CNamedListener>("L", &heard)), handlers(newObj<CHandlers>(&heard)) {
        painter = newObj<CNamedPainter>("P", &heard);
        sequence = newObj<CCycleWindowSequence>();
    }

    std::vector<SKind> all() {
        std::vector<SKind> kinds;
        kinds.push_back(SKind{
            "zuvo.gui.CoreButtonFactory",
            [](IWindowSystem* system) { return P<IWindow>(newObj<CButton>(nil, system)); },
            [](IWindow* parent, IWindowSystem* system) {
                return P<IWindow>(newObj<CButton>(String("x"), parent, nullptr, nullptr, nil, system));
            },
            [this](IWindow* w) {
                IButton* button = cast<IButton>(static_cast<IBase*>(w));
                button->setText(String("label"));
                button->addButtonListenerStrong(listener);
                button->handlersClicked().add(TButtonDelegate(handlers.get(), &CHandlers::d1, true));
            },
            [](IWindow* w) {
                IButton* button = cast<IButton>(static_cast<IBase*>(w));
                return str(button->getText()) + " " + holds(button->getFrailButtonListenerEnum()) + " " +
                       std::to_string(button->handlersClicked().getElementCount());
            }});
        kinds.push_back(SKind{
            "zuvo.gui.CoreCheckBoxFactory",
            [](IWindowSystem* system) { return P<IWindow>(newObj<CCheckBox>(nil, system)); },
            [](IWindow* parent, IWindowSystem* system) {
                return P<IWindow>(newObj<CCheckBox>(String("x"), parent, nullptr, nullptr, nil, system));
            },
            [this](IWindow* w) {
                ICheckBox* box = cast<ICheckBox>(static_cast<IBase*>(w));
                box->setChecked(true);
                box->addCheckBoxStateListenerStrong(listener);
            },
            [](IWindow* w) {
                ICheckBox* box = cast<ICheckBox>(static_cast<IBase*>(w));
                return std::string(box->isChecked() ? "checked " : "unchecked ") +
                       holds(box->getFrailCheckBoxStateListenerEnum());
            }});
        kinds.push_back(SKind{
            "zuvo.gui.CoreCanvasWindowFactory",
            [](IWindowSystem* system) { return P<IWindow>(newObj<CCanvasWindow>(nil, system)); },
            [](IWindow* parent, IWindowSystem* system) {
                return P<IWindow>(newObj<CCanvasWindow>(parent, nullptr, nullptr, nil, system));
            },
            [this](IWindow* w) {
                ICanvasWindow* canvas = cast<ICanvasWindow>(static_cast<IBase*>(w));
                canvas->setPainterStrong(painter);
                canvas->setDoubleBufferingEnabled(true);
            },
            [this](IWindow* w) {
                ICanvasWindow* canvas = cast<ICanvasWindow>(static_cast<IBase*>(w));
                PFrail<ICanvasWindowPainter> held = canvas->getPainter();
                return std::string(held.get() == painter.get() ? "painter " : "other ") +
                       (held.isStrong() ? "strong " : "weak ") +
                       (canvas->getDoubleBufferingEnabled() ? "buffered" : "direct");
            }});
        kinds.push_back(SKind{
            "zuvo.gui.CoreSelectFieldFactory",
            [](IWindowSystem* system) { return P<IWindow>(newObj<CSelectField>(nil, system)); },
            [](IWindow* parent, IWindowSystem* system) {
                return P<IWindow>(newObj<CSelectField>(String("x"), parent, nullptr, nullptr, nil, system));
            },
            [this](IWindow* w) {
                ISelectField* field = cast<ISelectField>(static_cast<IBase*>(w));
                field->setSelectSequence(sequence);
                field->setSelected(true);
                field->handlersStateChanged().add(TSelectFieldDelegate(handlers.get(), &CHandlers::s1, true));
            },
            [this](IWindow* w) {
                ISelectField* field = cast<ISelectField>(static_cast<IBase*>(w));
                return std::string(field->isSelected() ? "selected " : "unselected ") +
                       (field->getSelectSequence().get() == sequence.get() ? "grouped " : "alone ") +
                       std::to_string(field->handlersStateChanged().getElementCount());
            }});
        return kinds;
    }

    Log heard;
    P<CNamedListener> listener;
    P<CHandlers> handlers;
    P<CNamedPainter> painter;
    P<CCycleWindowSequence> sequence;
};

// Links the control to the frame; the error that leaves, with its text.
template <class E> std::string failedLink(IWindow* frame, IWindow* control) {
    try {
        frame->addChild(control);
    } catch (E const& e) {
        return str(e.getText());
    }
    return "linked";
}

} // namespace

TEST(ControlCore, MissingFactoryLeavesTheControlUnlinkedWithItsState) {
    SKinds kinds;
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        SControlFrame f;
        P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
        P<IWindow> control = kind.make(empty);
        kind.prepare(control);
        std::string before = kind.state(control);
        EXPECT_EQ("No core window factory of type " + kind.factoryName + " was found.",
                  failedLink<CNoSuchObjectError>(f.frame, control));
        EXPECT_FALSE(control->hasDisplayLink());
        EXPECT_TRUE(control->getNativeWindow().isNull());
        EXPECT_EQ(before, kind.state(control));
        // Attached all the same, as the window tree leaves a child it could not link.
        EXPECT_EQ(static_cast<IWindow*>(f.frame.get()), control->getParentWindow().get());
        // Once the window system has the factory, the next link makes the core.
        empty->addSubSystem(String(kind.factoryName.c_str()), f.ui.controls.get());
        control->onParentEstablishedDisplayLink();
        EXPECT_TRUE(control->hasDisplayLink());
        EXPECT_EQ(before, kind.state(control));
    }
}

TEST(ControlCore, FactoryOfAnotherKindIsACastError) {
    SKinds kinds;
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        SControlFrame f;
        P<CFakeWindowSystem> odd = newObj<CFakeWindowSystem>("odd");
        // The test windows' factory, under the control's factory name.
        odd->addSubSystem(String(kind.factoryName.c_str()), f.ui.gui.factory.get());
        P<IWindow> control = kind.make(odd);
        kind.prepare(control);
        std::string before = kind.state(control);
        EXPECT_NE("linked", failedLink<CCastError>(f.frame, control));
        EXPECT_FALSE(control->hasDisplayLink());
        EXPECT_TRUE(control->getNativeWindow().isNull());
        EXPECT_EQ(before, kind.state(control));
        // The test windows' factory made the frame's core only.
        EXPECT_EQ(1u, f.ui.gui.factory->givenOptions.size());
    }
}

TEST(ControlCore, FactoryThatThrowsLeavesBothCorePointersAsTheyWere) {
    SKinds kinds;
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        SControlFrame f;
        P<IWindow> control = kind.make(nullptr);
        kind.prepare(control);
        std::string before = kind.state(control);
        f.ui.controls->refuseNext = true;
        EXPECT_NE(std::string::npos,
                  failedLink<CInvalidObjectStateError>(f.frame, control).find("no host for window-less children"));
        EXPECT_EQ(1u, f.ui.controls->creations.size());
        EXPECT_FALSE(control->hasDisplayLink());
        EXPECT_TRUE(control->getNativeWindow().isNull());
        EXPECT_EQ(before, kind.state(control));
        // The factory was let go of: the window system holds it alone again
        // (four names), beside the test's pointer.
        EXPECT_EQ(5, f.ui.controls->getRefCount());
        // The next link makes a core that shows the same state.
        control->onParentEstablishedDisplayLink();
        EXPECT_TRUE(control->hasDisplayLink());
        EXPECT_EQ(before, kind.state(control));
    }
}

TEST(ControlCore, FailedFullFormConstructionLeavesTheParentAsItWas) {
    SKinds kinds;
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        SControlFrame f;
        P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
        P<CTestWindow> sibling = newObj<CTestWindow>("s", f.frame.get());
        EXPECT_THROW(kind.makeUnder(f.frame, empty), CNoSuchObjectError);
        EXPECT_EQ("s", ids(f.frame->getChildrenEnum()));
        EXPECT_EQ("s", ids(f.frame->getChildrenBackToFrontEnum()));
        EXPECT_EQ(1, f.frame->getLayoutItemCount());
        // Under a linked parent with the factory, the core is there when the
        // constructor returns; under an unlinked one it is not.
        P<IWindow> linked = kind.makeUnder(f.frame, nullptr);
        EXPECT_TRUE(linked->hasDisplayLink());
        P<CTestWindow> loose = newObj<CTestWindow>("u");
        P<IWindow> unlinked = kind.makeUnder(loose, nullptr);
        EXPECT_FALSE(unlinked->hasDisplayLink());
        EXPECT_EQ(static_cast<IWindow*>(loose.get()), unlinked->getParentWindow().get());
    }
}

// ---------------------------------------------------------------- interfaces

TEST(ControlInterfaces, TextControlsAreTextDisplaysWithTextDisplayCores) {
    SControlFrame f;
    P<IWindow> controls[] = {P<IWindow>(f.add<CButton>("b")), P<IWindow>(f.add<CCheckBox>("x")),
                             P<IWindow>(f.add<CSelectField>("s")), P<IWindow>(f.add<CCanvasWindow>("c"))};
    for (P<IWindow> const& control : controls) {
        SCOPED_TRACE(str(control->getID()));
        bool text = control->getID() != String("c");
        EXPECT_EQ(text, tryCast<ITextDisplay>(static_cast<IBase*>(control.get())) != nullptr);
        P<IBase> core = control->getNativeWindow();
        EXPECT_EQ(text, tryCast<ICoreTextDisplay>(core.get()) != nullptr);
        // The window operations reached through the control's own interface
        // are the window base's: the text goes to the core and is kept.
        control->setText(String("label"));
        EXPECT_EQ("label", str(coreOf(control)->text));
        coreOf(control)->text = String("typed");
        EXPECT_EQ("typed", str(control->getText()));
    }
}
