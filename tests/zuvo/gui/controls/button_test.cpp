// The push button: listeners and clicked handlers as its core calls them, the
// core told of every listener change first, and buttons bound by their ID.
#include <gtest/gtest.h>

#include "ControlTests.h"

using namespace gui_test;

namespace {

void click(IWindow* button) {
    CFakeCoreButton* core = fakeCoreOf<CFakeCoreButton>(button);
    ASSERT_NE(nullptr, core);
    core->userClick();
}

} // namespace

TEST(Button, ClickTellsListenersThenHandlersEachNewestFirst) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> b = newObj<CNamedListener>("B", &heard);
    P<CHandlers> handlers = newObj<CHandlers>(&heard);
    SControlFrame f;
    P<CButton> button = newObj<CButton>();
    button->setID(String("ok"));
    // A and D1 before the core exists, B and D2 while it does.
    button->addButtonListenerWeak(a);
    button->handlersClicked().add(TButtonDelegate(handlers.get(), &CHandlers::d1, false));
    f.frame->addChild(button);
    button->addButtonListenerStrong(b);
    button->handlersClicked().add(TButtonDelegate(handlers.get(), &CHandlers::d2, false));

    click(button);
    EXPECT_EQ((Log{"B@ok", "A@ok", "D2@ok", "D1@ok"}), heard);
    // The weak listener stayed weak in the core.
    EXPECT_EQ("A:weak B:strong", holds(fakeCoreOf<CFakeCoreButton>(button)->buttonListeners));
}

TEST(Button, ListenerAddedTwiceIsCalledTwiceAndEachRemoveTakesOneEntry) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> stranger = newObj<CNamedListener>("X", &heard);
    SControlFrame f;
    P<CButton> button = f.add<CButton>("ok");
    button->addButtonListenerStrong(a);
    button->addButtonListenerWeak(a);
    click(button);
    EXPECT_EQ((Log{"A@ok", "A@ok"}), heard);

    // The oldest entry goes: the weak one stays.
    EXPECT_TRUE(button->removeButtonListener(a));
    EXPECT_EQ("A:weak", holds(button->getFrailButtonListenerEnum()));
    heard.clear();
    click(button);
    EXPECT_EQ((Log{"A@ok"}), heard);

    EXPECT_TRUE(button->removeButtonListener(a));
    f.lines().clear();
    EXPECT_FALSE(button->removeButtonListener(a));
    EXPECT_FALSE(button->removeButtonListener(stranger));
    // The core was asked all the same.
    EXPECT_EQ((Log{"ok:removeButton/0", "ok:removeButton/0"}), f.lines());
    heard.clear();
    click(button);
    EXPECT_TRUE(heard.empty());
}

TEST(Button, CoreHearsOfEveryListenerChangeBeforeTheFacadeList) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> b = newObj<CNamedListener>("B", &heard);
    SControlFrame f;
    P<CButton> button = f.add<CButton>("ok");
    button->addButtonListenerWeak(a);
    button->addButtonListenerStrong(b);
    EXPECT_TRUE(button->removeButtonListener(a));
    // Each call notes the facade's count at the moment the core heard of it.
    EXPECT_EQ((Log{"ok:addButtonWeak/0", "ok:addButtonStrong/1", "ok:removeButton/2"}), f.lines());
    EXPECT_EQ("B:strong", holds(button->getFrailButtonListenerEnum()));
    EXPECT_EQ("B:strong", holds(fakeCoreOf<CFakeCoreButton>(button)->buttonListeners));
}

TEST(Button, NullListenerIsRefusedBeforeTheCoreHearsOfIt) {
    SControlFrame f;
    P<CButton> button = newObj<CButton>(String("OK"), f.frame.get());
    f.lines().clear();
    EXPECT_THROW(button->addButtonListenerStrong(nullptr), CInvalidArgError);
    EXPECT_THROW(button->addButtonListenerWeak(nullptr), CInvalidArgError);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(0, button->getFrailButtonListenerEnum()->getElementCount());
}

TEST(Button, StrongListenerLivesUntilRemovedOrUntilTheButtonGoes) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    P<CNamedListener> w = newObj<CNamedListener>("W", &heard);
    P<CButton> button = newObj<CButton>();
    button->addButtonListenerStrong(a);
    button->addButtonListenerWeak(w);
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_EQ(1, w->getRefCount());
    EXPECT_TRUE(button->removeButtonListener(a));
    EXPECT_EQ(1, a->getRefCount());
    button->addButtonListenerStrong(a);
    {
        // Linked, the core holds its own strong copy.
        SControlFrame f;
        f.frame->addChild(button);
        EXPECT_EQ(3, a->getRefCount());
        f.frame->removeChild(button);
        EXPECT_EQ(2, a->getRefCount());
    }
    EXPECT_TRUE(button->removeButtonListener(w));
    button = nullptr;
    EXPECT_EQ(1, a->getRefCount());
}

// ---------------------------------------------------------------- binding by ID

namespace {

// F holds the panel P, which holds the button "ok", the check box "box" and
// the button "cancel".
struct SDialog : SControlFrame {
    SDialog() {
        panel = newObj<CTestWindow>("p", frame.get());
        ok = newObj<CButton>(String("OK"), panel.get());
        ok->setID(String("ok"));
        box = newObj<CCheckBox>(String("Keep"), panel.get());
        box->setID(String("box"));
        cancel = newObj<CButton>(String("Cancel"), panel.get());
        cancel->setID(String("cancel"));
        lines().clear();
    }
    int handlerCount() { return ok->handlersClicked().getElementCount() + cancel->handlersClicked().getElementCount(); }

    P<CTestWindow> panel;
    P<CButton> ok;
    P<CCheckBox> box;
    P<CButton> cancel;
};

} // namespace

TEST(ButtonBinding, FindsTheButtonTwoLevelsDownAndItsClicksCallTheHandler) {
    Log heard;
    P<CHandlers> handlers = newObj<CHandlers>(&heard);
    SDialog d;
    EXPECT_TRUE(setButtonClickedHandler(d.frame, String("ok"), handlers.get(), &CHandlers::d1, false));
    EXPECT_EQ(1, d.ok->handlersClicked().getElementCount());
    // Weakly: no reference on the object.
    EXPECT_EQ(1, handlers->getRefCount());
    click(d.ok);
    click(d.cancel);
    EXPECT_EQ((Log{"D1@ok"}), heard);

    EXPECT_TRUE(setButtonClickedHandler(d.frame, String("cancel"), handlers.get(), &CHandlers::d2, true));
    EXPECT_EQ(2, handlers->getRefCount());
    heard.clear();
    click(d.cancel);
    EXPECT_EQ((Log{"D2@cancel"}), heard);
    // The delegate form.
    EXPECT_TRUE(setButtonClickedHandler(d.panel, String("ok"), TButtonDelegate(handlers.get(), &CHandlers::d2, false)));
    heard.clear();
    click(d.ok);
    EXPECT_EQ((Log{"D2@ok", "D1@ok"}), heard);
}

TEST(ButtonBinding, UnknownIdOrAWindowThatIsNoButtonAddsNothing) {
    Log heard;
    P<CHandlers> handlers = newObj<CHandlers>(&heard);
    SDialog d;
    struct Case {
        char const* id;
        IWindow* root;
    } const cases[] = {
        {"nope", d.frame}, {"p", d.frame}, {"box", d.frame}, {"OK", d.frame}, {"ok", d.ok}, {"ok", nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(setButtonClickedHandler(c.root, String(c.id), handlers.get(), &CHandlers::d1, true));
    }
    EXPECT_EQ(0, d.handlerCount());
    EXPECT_EQ(1, handlers->getRefCount());
    EXPECT_TRUE(d.lines().empty());
}
