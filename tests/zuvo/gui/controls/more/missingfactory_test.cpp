// The controls that no back-end shows: under a window system with the wx
// back-end's factories they cannot link, and they keep what they were given.
#include <gtest/gtest.h>

#include <functional>

#include "zuvo/gui/controls/DropListItem.h"

#include "MoreControlTests.h"

using namespace gui_test;

namespace {

// One control kind: how to make it for a window system, give it state and read
// that state.
struct SKind {
    // Serves three purposes: the trace label, the name the expected error text must contain, and
    // the name the wrong object is registered under in the cast test.
    std::string factoryName;
    // A null window system is allowed: the control then finds its factory through the frame it is
    // added to.
    std::function<P<IWindow>(IWindowSystem*)> make;
    // Gives values that differ from a new control's, so that a control which lost its state cannot
    // pass by looking freshly made.
    std::function<void(IWindow*)> prepare;
    // Writes the state as one text, taken before a link attempt and compared after it. What is
    // left out of the text is not checked.
    std::function<std::string(IWindow*)> state;
};

// Goes up to IBase and asks the object from there for I, so that the functions of every kind can
// share the one IWindow signature.
template <class I> I* as(IWindow* window) {
    return cast<I>(static_cast<IBase*>(window));
}

struct SKinds {
    SKinds() : listener(newObj<CFieldListener>("L", &heard)) {}

    // The lambdas capture local copies of the two pointers and not this, so each kind holds its
    // own references to the image and the listener. The listener still writes to heard, so the
    // SKinds object has to outlive the controls in use.
    std::vector<SKind> all() {
        P<IImage> image = this->image;
        P<CFieldListener> l = listener;
        return {
            {"zuvo.gui.CoreDropListFactory",
             [](IWindowSystem* s) { return P<IWindow>(newObj<CDropList>(nil, s)); },
             [l](IWindow* w) {
                 IDropList* list = as<IDropList>(w);
                 list->addItem(list->newItem(String("a")));
                 list->addItem(list->newItem(String("b")));
                 // Index 1 is "b", which exists only once both items are in. The listener is added
                 // after the selection, so this selection is not news to it, and the state text
                 // starts with "2 items, 1 selected, ".
                 list->selectItemAt(1);
                 list->addSelectionListenerStrong(l);
             },
             [](IWindow* w) {
                 IDropList* list = as<IDropList>(w);
                 return std::to_string(list->getItemCount()) + " items, " +
                        std::to_string(list->getSelectedItemIndex()) + " selected, " +
                        holds(list->getSelectionListenerEnum());
             }},
            {"zuvo.gui.CoreEditAreaFactory",
             [](IWindowSystem* s) { return P<IWindow>(newObj<CEditArea>(nil, s)); },
             [l](IWindow* w) {
                 IEditArea* area = as<IEditArea>(w);
                 area->setText(String("text"));
                 area->setReadOnly(true);
                 // Added after the text is set, so that the preparation itself leaves heard empty.
                 area->addTextChangeListenerWeak(l);
             },
             [](IWindow* w) {
                 IEditArea* area = as<IEditArea>(w);
                 return str(area->getText()) + (area->getReadOnly() ? " read-only " : " editable ") +
                        holds(area->getTextChangeListenerEnum());
             }},
            {"zuvo.gui.CoreImageButtonFactory",
             [](IWindowSystem* s) { return P<IWindow>(newObj<CImageButton>(nil, s)); },
             [image, l](IWindow* w) {
                 IImageButton* button = as<IImageButton>(w);
                 button->setText(String("Go"));
                 button->setImage(image);
                 button->addButtonListenerWeak(l);
             },
             [](IWindow* w) {
                 IImageButton* button = as<IImageButton>(w);
                 return str(button->getText()) + " " + imageName(P<IImage>(button->getImage())) + " " +
                        holds(button->getFrailButtonListenerEnum());
             }},
            {"zuvo.gui.CoreImageDisplayFactory",
             [](IWindowSystem* s) { return P<IWindow>(newObj<CImageDisplay>(nil, s)); },
             [image](IWindow* w) {
                 IImageDisplay* display = as<IImageDisplay>(w);
                 display->setImage(image);
                 display->setStretchingEnabled(true);
                 // Both flags are now the opposite of their defaults, which are no stretching and
                 // a bigger window allowed, so a reset of either one changes the state text.
                 display->setAllowBiggerWindow(false);
             },
             [](IWindow* w) {
                 IImageDisplay* display = as<IImageDisplay>(w);
                 return imageName(P<IImage>(display->getImage())) + " " + flag(display->getStretchingEnabled()) +
                        flag(display->getAllowBiggerWindow());
             }},
            {"zuvo.gui.CoreDateTimePickerFactory",
             [](IWindowSystem* s) { return P<IWindow>(newObj<CDateTimePicker>(nil, s, false)); },
             [l](IWindow* w) {
                 IDateTimePicker* picker = as<IDateTimePicker>(w);
                 // Here the listener is added before the format is set, so the check for an empty
                 // log in the first test also covers that setting a format does not notify it.
                 picker->addDateTimeChangeListenerStrong(l);
                 picker->setDisplayFormat(String("HH:mm"));
             },
             [](IWindow* w) {
                 return holds(as<IDateTimePicker>(w)->getFrailDateTimeChangeListenerEnum());
             }},
        };
    }

    // Declared before the listener that is given its address: members are destroyed in reverse
    // order, so the log goes after this struct's reference to the listener.
    Log heard;
    P<CFieldListener> listener;
    P<IImage> image = testImage(8);
};

// Links the control to the frame; the error's text, or "linked".
std::string failedLink(IWindow* frame, IWindow* control) {
    // Catches only the error of a missing factory. Any other exception leaves the function and
    // fails the test instead of passing for a text.
    try {
        frame->addChild(control);
    } catch (CNoSuchObjectError const& e) {
        return str(e.getText());
    }
    return "linked";
}

} // namespace

TEST(MissingFactory, ControlsWithoutABackEndCoreFailToLinkAndKeepTheirState) {
    SKinds kinds;
    SMoreControlFrame f;
    // The wx back-end's twelve names, with objects that are no factories of
    // these controls.
    P<CFakeWindowSystem> wxLike = newObj<CFakeWindowSystem>("wx");
    // One plain object stands under all the names. If a control here asked for one of them, the
    // lookup would succeed and the cast would fail, as in the next test, and the expected text
    // would not appear.
    P<CObject> placeholder = newObj<CObject>();
    for (String const& name : wxBackEndFactoryNames()) wxLike->addSubSystem(name, placeholder);
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        P<IWindow> control = kind.make(wxLike);
        kind.prepare(control);
        std::string before = kind.state(control);
        EXPECT_EQ("No core window factory of type " + kind.factoryName + " was found.",
                  failedLink(f.frame, control));
        EXPECT_FALSE(control->hasDisplayLink());
        EXPECT_TRUE(control->getNativeWindow().isNull());
        EXPECT_EQ(before, kind.state(control));
        // With the factory the next link makes the core and the state stays.
        P<IWindowSystem> withFactory = f.ui.gui.system;
        // No second addChild is needed: the failed one left the control in the frame, so changing
        // its window system is enough to link it.
        control->setOverrideWindowSystem(withFactory);
        EXPECT_TRUE(control->hasDisplayLink());
        EXPECT_EQ(before, kind.state(control));
        f.frame->removeChild(control);
    }
    EXPECT_TRUE(kinds.heard.empty());
    // One core for each of the five kinds, made after the change of window system. The failed
    // attempts before it made none.
    ASSERT_EQ(5u, f.more.controls->creations.size());
    EXPECT_TRUE(f.ui.controls->creations.empty());
}

// The lookup by name succeeds here and the cast to the wanted factory type fails, so the error
// differs from the one for a missing name.
TEST(MissingFactory, ObjectOfAnotherKindUnderTheNameIsACastError) {
    SKinds kinds;
    SMoreControlFrame f;
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        P<CFakeWindowSystem> odd = newObj<CFakeWindowSystem>("odd");
        // The control factory of the other controls, under this control's name.
        odd->addSubSystem(String(kind.factoryName.c_str()), f.ui.controls.get());
        P<IWindow> control = kind.make(odd);
        kind.prepare(control);
        std::string before = kind.state(control);
        EXPECT_THROW(f.frame->addChild(control), CCastError);
        EXPECT_FALSE(control->hasDisplayLink());
        EXPECT_EQ(before, kind.state(control));
    }
    // The frame's own window system has the right factories, but a control with a window system of
    // its own does not fall back on them.
    EXPECT_TRUE(f.more.controls->creations.empty());
}

TEST(MissingFactory, FactoryThatThrowsLeavesTheControlUnlinked) {
    SKinds kinds;
    for (SKind const& kind : kinds.all()) {
        SCOPED_TRACE(kind.factoryName);
        // A new frame for each kind, so that the reference count checked below starts from the
        // same value each time.
        SMoreControlFrame f;
        P<IWindow> control = kind.make(nullptr);
        kind.prepare(control);
        std::string before = kind.state(control);
        // Refuses one creation only: the second link below succeeds without the flag being set
        // back.
        f.more.controls->refuseNext = true;
        EXPECT_THROW(f.frame->addChild(control), CInvalidObjectStateError);
        EXPECT_FALSE(control->hasDisplayLink());
        EXPECT_TRUE(control->getNativeWindow().isNull());
        EXPECT_EQ(before, kind.state(control));
        // The factory was let go of: the window system holds it under seven names.
        EXPECT_EQ(8, f.more.controls->getRefCount());
        // Calls directly what tells a child that its parent is linked. The control is still in the
        // frame, so this tries the link again, now with a factory that no longer refuses.
        control->onParentEstablishedDisplayLink();
        EXPECT_TRUE(control->hasDisplayLink());
        EXPECT_EQ(before, kind.state(control));
    }
}
