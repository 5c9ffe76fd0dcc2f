// The frame facade: construction and linking, its settings with their way to
// the core, re-linking, its listener list and what it lets go of.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zuvo/containers/ValueList.h"

#include "FrameTests.h"

using namespace gui_test;

namespace {

// The two entries serve different checks. "visible" asks for a shown window, which construction
// has to leave hidden, and "theme" is a marker whose value shows that the options arrived at the
// core. A call makes a new list, so a test may compare its address with that of the copy the core
// was given.
P<IValueList> visibleOptions() {
    P<IValueList> options = newObj<CValueList>();
    options->setBoolValue(String("visible"), true);
    options->setStringValue(String("theme"), String("dark"));
    return options;
}

// Both facades, made by the fixture's factory.
struct SMaker {
    // Used as the trace label and also as the expected text: tests compare it with the kind that
    // the fake factory recorded, so it has to be spelled "frame" or "modal" just as the factory
    // does.
    std::string kind;
    // Returns the base facade for both kinds, so one loop body can test a plain frame and a
    // dialog.
    std::function<P<CFrameWindow>(SFakeFrames&, IAction*, IValueList const*)> make;
};

// The title "Title" and the style 5 are fixed here and expected by the tests that use the makers.
// The title also turns up as the prefix of log lines, as in "Title:destroy", so changing it here
// breaks those checks.
std::vector<SMaker> makers() {
    return {
        {"frame", [](SFakeFrames& f, IAction* a, IValueList const* o) { return f.frame("Title", 5, a, o); }},
        {"modal",
         [](SFakeFrames& f, IAction* a, IValueList const* o) { return P<CFrameWindow>(f.dialog("Title", 5, a, o)); }},
    };
}

// Gives the exception's text back so that a test can compare the whole message. A function that
// throws nothing yields "no error", which matches no expected message and so fails the test. An
// exception of another type is not caught here and fails the test by leaving it.
template <class F> std::string noSuchObjectText(F function) {
    try {
        function();
    } catch (CNoSuchObjectError const& e) {
        return str(e.getText());
    }
    return "no error";
}

} // namespace

// ---------------------------------------------------------------- construction

TEST(FrameConstruction, LinksHiddenWithTheDefaults) {
    for (SMaker const& maker : makers()) {
        SCOPED_TRACE(maker.kind);
        // Made anew for each maker, so creations[0] below is the core of this kind and not one
        // left by the previous round.
        SFakeFrames f;
        P<IValueList> options = visibleOptions();
        P<CFrameWindow> frame = maker.make(f, nullptr, options);

        EXPECT_TRUE(frame->hasDisplayLink());
        // The options asked for "visible" = true, so this holds only if construction overrides
        // that entry.
        EXPECT_FALSE(frame->isVisible());
        EXPECT_TRUE(frame->isResizable());
        EXPECT_FALSE(frame->getStickOnTop());
        EXPECT_EQ(1.0, frame->getOpacity());
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_EQ("Title", str(frame->getText()));
        EXPECT_EQ(5, frame->getStyle());
        EXPECT_TRUE(frame->getCloseAction().isNull());
        EXPECT_TRUE(frame->getOwnerWindow().isNull());
        EXPECT_TRUE(frame->getShapeMask().isNull());
        // The cast brings the fake system to the interface type that the getter returns, so that
        // both sides compare as the same pointer type.
        EXPECT_EQ(static_cast<IWindowSystem*>(f.system()), frame->getCurrentWindowSystem().get());
        EXPECT_EQ(static_cast<IWindowSystem*>(f.system()), frame->getCurrentDefaultChildWindowSystem().get());

        // One core, made from the hidden frame with its title and style, given
        // the frame's own copy of the options.
        ASSERT_EQ(maker.kind, f.frames->kinds());
        // Index 0 is valid because of the check above: kinds() joins the kinds of all creations
        // with blanks, so equality with a single word also means that exactly one core was made.
        CFakeFrameCoreFactory::Creation const& made = f.frames->creations[0];
        ASSERT_FALSE(made.optionsAbsent);
        // A different address shows that the list was copied, and the marker value on the next
        // line shows that the copy has the content.
        EXPECT_NE(options.get(), made.options.get());
        EXPECT_EQ("dark", str(made.options->getStringValue(String("theme"), String())));
        // Kept as a raw pointer on purpose of the count below: a P<> here would add a reference,
        // and the expected 2 or 3 would no longer fit.
        CFakeCoreFrameWindow* core = frameCoreOf(frame);
        ASSERT_NE(nullptr, core);
        EXPECT_FALSE(core->visible);
        EXPECT_EQ("Title", str(core->text));
        EXPECT_EQ(5, core->style);
        EXPECT_TRUE(core->resizable);
        EXPECT_EQ(1.0, core->opacity);
        // The state alone would not reveal a frame that was shown for a moment and then hidden.
        // The log would, since either call leaves a line.
        EXPECT_TRUE(only(f.lines(), "Title:setVisible").empty());
        // Held by the window part, the frame part and, for a dialog, the modal part.
        EXPECT_EQ(maker.kind == "modal" ? 3 : 2, core->getRefCount());
    }
}

// The action goes in through the constructor, before any setter could pass it on, so the core must
// have received it during linking. Addresses are compared, so a copy of the action would fail.
TEST(FrameConstruction, CloseActionReachesTheFirstCore) {
    for (SMaker const& maker : makers()) {
        SCOPED_TRACE(maker.kind);
        SFakeFrames f;
        P<CCountingAction> action = newObj<CCountingAction>();
        P<CFrameWindow> frame = maker.make(f, action, nullptr);
        EXPECT_EQ(action.get(), frame->getCloseAction().get());
        EXPECT_EQ(action.get(), frameCoreOf(frame)->closeAction.get());
        // Null options are recorded as absent, which is not the same as an empty list.
        EXPECT_TRUE(f.frames->creations[0].optionsAbsent);
    }
}

TEST(FrameConstruction, WithoutWindowSystemLinksUnderTheGlobalOne) {
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    // The global window system outlives a single test, so its factory may already have creations
    // from others. The test therefore counts from here and checks only what was added: the frame
    // at index before, the dialog at before + 1.
    size_t before = globalFrames().frames->creations.size();
    P<CFrameWindow> frame = newObj<CFrameWindow>(0, String("G"));
    P<CModalFrameWindow> dialog = newObj<CModalFrameWindow>(0, String("H"));
    EXPECT_EQ(global.get(), frame->getCurrentWindowSystem().get());
    EXPECT_EQ(global.get(), dialog->getCurrentWindowSystem().get());
    // Falling back to the global system must not store it as an override, or the frame could no
    // longer be told apart from one that was given that system explicitly.
    EXPECT_TRUE(frame->getOverrideWindowSystem().isNull());
    // An ASSERT, because the two lines below index the entries that it proves to exist.
    ASSERT_EQ(before + 2, globalFrames().frames->creations.size());
    EXPECT_EQ("frame", globalFrames().frames->creations[before].kind);
    EXPECT_EQ("modal", globalFrames().frames->creations[before + 1].kind);
}

TEST(FrameConstruction, MissingFactoryMakesNoWindow) {
    struct SCase {
        std::string kind;
        // Name under which the one factory is registered, or null to leave the window system with
        // none.
        char const* registered;
        std::string expected;
    };
    SCase cases[] = {
        {"frame", nullptr, "No core window factory of type zuvo.gui.CoreFrameWindowFactory was found."},
        // The frame factory alone does not make dialogs.
        {"modal", "zuvo.gui.CoreFrameWindowFactory",
         "No core window factory of type zuvo.gui.CoreModalFrameWindowFactory was found."},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.kind);
        SFakeFrames f;
        P<CFakeWindowSystem> system = newObj<CFakeWindowSystem>("partial");
        // Registered only under the name the case gives. In the "modal" case the system thus has a
        // frame factory, and the dialog must still fail by asking for its own factory name.
        if (c.registered) system->addSubSystem(String(c.registered), static_cast<ICoreFrameWindowFactory*>(f.frames.get()));
        P<CCountingAction> action = newObj<CCountingAction>();
        P<IValueList> options = visibleOptions();
        // Both counts are taken after the test has its own holds and before the constructor runs.
        // Equal counts afterwards mean that the constructor gave back what it took before it
        // threw.
        int systemRefs = system->getRefCount();
        int actionRefs = action->getRefCount();
        EXPECT_EQ(c.expected, noSuchObjectText([&] {
                      if (c.kind == "frame") {
                          // The result is dropped because only the exception matters here. The
                          // window system is passed in, so the lookup does not fall back to the
                          // global one.
                          newObj<CFrameWindow>(0, String("X"), action, options, system);
                      } else {
                          newObj<CModalFrameWindow>(0, String("X"), action, options, system);
                      }
                  }));
        // Nothing of the partly built window is left holding on.
        EXPECT_EQ(systemRefs, system->getRefCount());
        EXPECT_EQ(actionRefs, action->getRefCount());
        // The lookup fails before a factory is called, so no core is made, not even by the frame
        // factory registered for the "modal" case.
        EXPECT_TRUE(f.frames->creations.empty());
    }
}

// A missing factory and a wrong one are different errors. Here the lookup by name succeeds, but
// the object found is an action without the factory interface, so the constructors throw
// CCastError and not CNoSuchObjectError.
TEST(FrameConstruction, ObjectOfAnotherKindUnderTheNameIsACastError) {
    P<CFakeWindowSystem> system = newObj<CFakeWindowSystem>("odd");
    P<CCountingAction> odd = newObj<CCountingAction>();
    system->addSubSystem(ICoreFrameWindowFactory::SysType, odd);
    system->addSubSystem(ICoreModalFrameWindowFactory::SysType, odd);
    EXPECT_THROW(newObj<CFrameWindow>(0, String("X"), nil, nil, system), CCastError);
    EXPECT_THROW(newObj<CModalFrameWindow>(0, String("X"), nil, nil, system), CCastError);
}

// ---------------------------------------------------------------- settings

TEST(FrameSettings, ReachTheCoreAndEveryNewCore) {
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    // Drops the lines from construction, so that the comparison below sees only the setter calls.
    f.lines().clear();
    frame->setOpacity(0.5);
    frame->setOpacity(0.5);
    frame->setResizable(false);
    frame->setResizable(false);
    frame->setStickOnTop(true);
    // Five calls give four lines. The second setOpacity(0.5) changes nothing and is not passed on,
    // while setResizable(false) is passed on both times. Adding or removing such a shortcut in a
    // setter changes this log.
    EXPECT_EQ((Log{"F:setOpacity(0.5)", "F:setResizable(0)", "F:setResizable(0)", "F:setStickOnTop(1)"}), f.lines());
    EXPECT_EQ(0.5, frame->getOpacity());
    EXPECT_FALSE(frame->isResizable());
    EXPECT_TRUE(frame->getStickOnTop());

    // Unlinked, only the facade keeps them; the next core reads them all.
    unlinkByHandle(f, frame);
    P<CCountingAction> action = newObj<CCountingAction>();
    f.lines().clear();
    frame->setOpacity(0.25);
    frame->setResizable(true);
    frame->setStickOnTop(false);
    frame->setCloseAction(action);
    // Without a core there is nobody to write to the log. The four values now live only in the
    // facade.
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(action.get(), frame->getCloseAction().get());
    frame->setNativeHandle(nullptr);
    // Fetched after the re-link, since a pointer to the earlier core would no longer belong to
    // this frame.
    CFakeCoreFrameWindow* core = frameCoreOf(frame);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(0.25, core->opacity);
    EXPECT_TRUE(core->resizable);
    EXPECT_FALSE(core->stickOnTop);
    EXPECT_EQ(action.get(), core->closeAction.get());
    EXPECT_EQ(0, core->style);

    // A null close action clears it in both.
    frame->setCloseAction(nullptr);
    EXPECT_TRUE(frame->getCloseAction().isNull());
    EXPECT_TRUE(core->closeAction.isNull());
}

TEST(FrameSettings, ShapeMaskSetsTheSizeAndNullKeepsIt) {
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    // Size and position differ from the mask's 120 x 80, so the checks can tell that the size was
    // taken over and the position (10, 20) was kept.
    frame->setRect(CRect(10, 20, 300, 200));
    P<CWindowShapeMask> mask = newObj<CWindowShapeMask>(CSize(120, 80), nullptr);
    // Includes the test's own hold. The same count at the end shows that both the frame and its
    // core let go of the mask once it was replaced by null.
    int maskRefs = mask->getRefCount();
    f.lines().clear();
    frame->setShapeMask(mask);
    // The mask goes to the core first and the size follows. With a null mask, further down, the
    // second line is missing because there is no size to take.
    EXPECT_EQ((Log{"F:setShapeMask", "F:setSize"}), f.lines());
    EXPECT_EQ("10,20,120,80", text(frame->getRect()));
    EXPECT_EQ(mask.get(), frame->getShapeMask().get());
    EXPECT_EQ(mask.get(), frameCoreOf(frame)->shapeMask.get());

    f.lines().clear();
    frame->setShapeMask(nullptr);
    EXPECT_EQ((Log{"F:setShapeMask(null)"}), f.lines());
    EXPECT_EQ("10,20,120,80", text(frame->getRect()));
    EXPECT_TRUE(frame->getShapeMask().isNull());
    EXPECT_EQ(maskRefs, mask->getRefCount());
}

// ---------------------------------------------------------------- re-links

TEST(FrameRelink, NativeHandleChoosesTheFactoryOperation) {
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    frame->setID(String("F"));
    // The two integers only lend their addresses, as two distinct values that can stand for native
    // handles.
    int first = 0;
    int second = 0;
    frame->setNativeHandle(&first);
    ASSERT_TRUE(frame->hasDisplayLink());
    EXPECT_EQ(static_cast<void*>(&first), frameCoreOf(frame)->handle);
    // Index 0 is the core from construction, so the first re-link is at index 1.
    EXPECT_EQ(&first, f.frames->creations[1].handle);

    // A back-end that takes no native window over: no core, no link.
    f.frames->takesHandles = false;
    f.lines().clear();
    frame->setNativeHandle(&second);
    // The old core is destroyed before the factory is asked for the new one. When the factory
    // declines, the frame is therefore left without a core and does not fall back to the former
    // one.
    EXPECT_EQ((Log{"F:destroy"}), f.lines());
    EXPECT_FALSE(frame->hasDisplayLink());
    EXPECT_TRUE(frame->getNativeWindow().isNull());

    // Null goes back to a new native frame.
    frame->setNativeHandle(nullptr);
    EXPECT_TRUE(frame->hasDisplayLink());
    // Four requests were recorded: construction, &first, &second and null. The declined one counts
    // as well, although it made no core.
    EXPECT_EQ("frame handle handle frame", f.frames->kinds());
    EXPECT_EQ(nullptr, frameCoreOf(frame)->handle);
}

// A dialog does not take a native window over. The handle still causes a re-link, but the new core
// comes from the ordinary modal creation and carries no handle.
TEST(FrameRelink, DialogWithAHandleStillGetsANewModalCore) {
    SFakeFrames f;
    P<CModalFrameWindow> dialog = f.dialog();
    // Held, so that the new core cannot take the old one's address.
    P<CFakeCoreWindow> old = coreOf(dialog);
    int handle = 0;
    dialog->setNativeHandle(&handle);
    EXPECT_EQ("modal modal", f.frames->kinds());
    ASSERT_NE(nullptr, modalCoreOf(dialog));
    EXPECT_NE(old.get(), coreOf(dialog));
    EXPECT_EQ(nullptr, modalCoreOf(dialog)->handle);
}

TEST(FrameRelink, OwnerGivesANewCoreThatSawIt) {
    for (SMaker const& maker : makers()) {
        SCOPED_TRACE(maker.kind);
        SFakeFrames f;
        P<CFrameWindow> owner = f.frame("O");
        P<CFrameWindow> frame = maker.make(f, nullptr, nullptr);
        // Set after the first core was made, which therefore still logs under its title. The core
        // made by the next re-link logs under this ID, and that explains the two different
        // prefixes expected below.
        frame->setID(String("T"));
        frame->setText(String("renamed"));
        f.lines().clear();
        frame->setOwnerWindow(owner);
        // The old core goes before the new one is made, so the two never exist together.
        EXPECT_EQ((Log{"Title:destroy", "T:create@fake"}), f.lines());
        // The owner's core is at index 0, the frame's first at 1 and the re-linked one at 2.
        // Clearing the owner adds index 3, which is read at the end.
        ASSERT_EQ(3u, f.frames->creations.size());
        // The creation record shows the owner as it was when the factory was called. The frame
        // must therefore store the new owner before it links, and not hand it over afterwards.
        EXPECT_EQ(static_cast<IWindow*>(owner.get()), f.frames->creations[2].owner);
        EXPECT_EQ(static_cast<IWindow*>(owner.get()), frameCoreOf(frame)->owner.get());
        EXPECT_EQ(static_cast<IWindow*>(owner.get()), frame->getOwnerWindow().get());
        // The new core gets the current text, not the "Title" that was given to the constructor.
        EXPECT_EQ("renamed", str(frameCoreOf(frame)->text));

        // Null clears the owner, again with a new core.
        frame->setOwnerWindow(nullptr);
        EXPECT_TRUE(frame->getOwnerWindow().isNull());
        EXPECT_EQ(nullptr, f.frames->creations[3].owner);
    }
}

TEST(FrameRelink, FailedLinkKeepsTheNewValueUnlinked) {
    SFakeFrames f;
    P<CFrameWindow> owner = f.frame("O");
    P<CFrameWindow> frame = f.frame();
    // Removed only after both windows were linked, so the owner keeps its core and just the
    // re-link of the frame can fail.
    f.system()->removeSubSystem(ICoreFrameWindowFactory::SysType, static_cast<ICoreFrameWindowFactory*>(f.frames.get()));
    EXPECT_EQ("No core window factory of type zuvo.gui.CoreFrameWindowFactory was found.",
              noSuchObjectText([&] { frame->setOwnerWindow(owner); }));
    EXPECT_FALSE(frame->hasDisplayLink());
    // The owner is stored before linking is tried, and the failure does not roll it back. The
    // caller sees the exception, an unlinked frame and the new value together.
    EXPECT_EQ(static_cast<IWindow*>(owner.get()), frame->getOwnerWindow().get());
    // The factory back: the next link works.
    f.system()->addSubSystem(ICoreFrameWindowFactory::SysType, static_cast<ICoreFrameWindowFactory*>(f.frames.get()));
    // This is the owner the frame already has. The call must still link, so a shortcut for an
    // unchanged owner would leave the frame without a core here.
    frame->setOwnerWindow(owner);
    EXPECT_TRUE(frame->hasDisplayLink());
}

TEST(FrameRelink, OverrideWindowSystemMakesTheCoreThere) {
    SFakeFrames f;
    SFakeFrames other("other");
    P<CFrameWindow> frame = f.frame();
    frame->setOverrideWindowSystem(other.system());
    // Still the one creation from construction: the first system is not asked again.
    EXPECT_EQ("frame", f.frames->kinds());
    EXPECT_EQ("frame", other.frames->kinds());
    EXPECT_EQ("other", frameCoreOf(frame)->systemName);
    // The override also becomes the default for child windows, so that they are made in the same
    // system as the frame.
    EXPECT_EQ(static_cast<IWindowSystem*>(other.system()), frame->getCurrentDefaultChildWindowSystem().get());
}

// ---------------------------------------------------------------- listeners

TEST(FrameListeners, EveryCoreKeepsTheFramesList) {
    Log heard;
    P<CFrameListener> a = newObj<CFrameListener>("A", &heard);
    P<CFrameListener> b = newObj<CFrameListener>("B", &heard);
    P<CFrameListener> c = newObj<CFrameListener>("C", &heard);
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    f.lines().clear();
    frame->addFrameWindowListenerWeak(a);
    frame->addFrameWindowListenerStrong(b);
    // Adding a second time is no error and does not change the hold of the first entry. It makes
    // another entry with its own hold, so "A" appears twice below.
    frame->addFrameWindowListenerStrong(a);
    EXPECT_EQ((Log{"F:addFrameWindowWeak", "F:addFrameWindowStrong", "F:addFrameWindowStrong"}), f.lines());
    EXPECT_EQ("A:weak B:strong A:strong", frameHolds(frame->getFrailFrameWindowListenerEnum()));
    // The core keeps a list of its own that must match the facade's in order and hold. The
    // facade's copy is the one that survives a change of core.
    EXPECT_EQ("A:weak B:strong A:strong", frameHolds(frameCoreOf(frame)->frameListeners));

    // Unlinked, only the facade's list changes; a new core takes the list in
    // order with each entry's hold.
    unlinkByHandle(f, frame);
    f.lines().clear();
    frame->addFrameWindowListenerWeak(c);
    // Returns true without a core, so the answer comes from the facade's list.
    EXPECT_TRUE(frame->removeFrameWindowListener(b));
    EXPECT_TRUE(f.lines().empty());
    frame->setNativeHandle(nullptr);
    // Traced: A:weak, B:strong, A:strong loses B and gains C at the end, which leaves A:weak,
    // A:strong, C:weak.
    EXPECT_EQ("A:weak A:strong C:weak", frameHolds(frameCoreOf(frame)->frameListeners));

    // Removals: the oldest entry first, once per call; then false.
    f.lines().clear();
    // Takes the weak entry because it was added first. The caller names only the listener and
    // cannot choose between its weak and strong entry.
    EXPECT_TRUE(frame->removeFrameWindowListener(a));
    EXPECT_EQ("A:strong C:weak", frameHolds(frame->getFrailFrameWindowListenerEnum()));
    EXPECT_EQ("A:strong C:weak", frameHolds(frameCoreOf(frame)->frameListeners));
    EXPECT_TRUE(frame->removeFrameWindowListener(a));
    EXPECT_FALSE(frame->removeFrameWindowListener(a));
    EXPECT_FALSE(frame->removeFrameWindowListener(b));
    EXPECT_EQ("C:weak", frameHolds(frame->getFrailFrameWindowListenerEnum()));
    // Four calls were made since the log was cleared. The two that returned false are among them,
    // so a removal is passed to the core even if the facade has no such entry.
    EXPECT_EQ(4u, only(f.lines(), "F:removeFrameWindow").size());
    EXPECT_TRUE(frame->removeFrameWindowListener(c));
}

TEST(FrameListeners, NullIsIgnored) {
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    f.lines().clear();
    frame->addFrameWindowListenerWeak(nullptr);
    frame->addFrameWindowListenerStrong(nullptr);
    EXPECT_FALSE(frame->removeFrameWindowListener(nullptr));
    // The empty log shows that null is stopped in the facade and does not reach the core.
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(0, frame->getFrailFrameWindowListenerEnum()->getElementCount());
}

TEST(FrameListeners, UserCloseAsksNewestFirstAndARefusalEndsIt) {
    Log heard;
    P<CFrameListener> a = newObj<CFrameListener>("A", &heard);
    // The last argument makes this listener refuse. It is turned round later through its agrees
    // field.
    P<CFrameListener> b = newObj<CFrameListener>("B", &heard, false);
    P<CFrameListener> c = newObj<CFrameListener>("C", &heard);
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    frame->addFrameWindowListenerStrong(a);
    frame->addFrameWindowListenerStrong(b);
    frame->addFrameWindowListenerWeak(c);
    EXPECT_FALSE(frameCoreOf(frame)->userClose());
    // Added as A, B, C and asked from the end: C agrees, B refuses, and A is not asked any more.
    // No "!" entry follows, so nobody is told of a close that did not happen.
    EXPECT_EQ((Log{"C?", "B?"}), heard);
    heard.clear();
    b->agrees = true;
    EXPECT_TRUE(frameCoreOf(frame)->userClose());
    // Two separate rounds, both newest first. The "!" round starts only after all three have
    // agreed, so a listener that reacts to "!" need not expect a later refusal.
    EXPECT_EQ((Log{"C?", "B?", "A?", "C!", "B!", "A!"}), heard);
    // The facade's list is not touched by a close.
    EXPECT_EQ("A:strong B:strong C:weak", frameHolds(frame->getFrailFrameWindowListenerEnum()));
    frame->removeFrameWindowListener(c);
}

// ---------------------------------------------------------------- destruction

TEST(FrameDestruction, ReleasesWhatTheFrameHeld) {
    for (SMaker const& maker : makers()) {
        SCOPED_TRACE(maker.kind);
        Log heard;
        SFakeFrames f;
        P<CFrameWindow> owner = f.frame("O");
        P<CWindowShapeMask> mask = newObj<CWindowShapeMask>(CSize(10, 10), nullptr);
        P<CCountingAction> action = newObj<CCountingAction>();
        P<CFrameListener> strong = newObj<CFrameListener>("S", &heard);
        P<CFrameListener> weak = newObj<CFrameListener>("W", &heard);
        P<CTestWindow> child = newObj<CTestWindow>("c");
        // Taken before the frame exists. The order has to match the array after, and the checks
        // below rely on it: index 3 is the strong listener and index 4 the weak one.
        int before[] = {owner->getRefCount(), mask->getRefCount(), action->getRefCount(), strong->getRefCount(),
                        weak->getRefCount(), child->getRefCount()};

        P<CFrameWindow> frame = maker.make(f, action, nullptr);
        frame->setOwnerWindow(owner);
        frame->setShapeMask(mask);
        frame->addFrameWindowListenerStrong(strong);
        // Added twice, so the frame must release the hold of both entries. Releasing one per
        // listener would leave a difference at index 3.
        frame->addFrameWindowListenerStrong(strong);
        frame->addFrameWindowListenerWeak(weak);
        frame->addChild(child);
        // Only "more than before" is required, so the test does not depend on how many holds the
        // facade and the core take for their two entries.
        EXPECT_GT(strong->getRefCount(), before[3]);
        EXPECT_EQ(before[4], weak->getRefCount());
        f.lines().clear();

        // Drops the test's reference, the last one, which destroys the frame. No closing call
        // comes first, so the destructor has to do all the releasing.
        frame = nullptr;
        // The child left the frame and lost its core; the frame's core went.
        EXPECT_EQ((Log{"c:destroy"}), only(f.lines(), "c:"));
        EXPECT_EQ((Log{"Title:destroy"}), only(f.lines(), "Title:destroy"));
        // The test still holds the child, which therefore outlives its parent. Its parent link has
        // to be cleared, or it would point to a destroyed frame.
        EXPECT_TRUE(child->getParentWindow().isNull());
        int after[] = {owner->getRefCount(), mask->getRefCount(), action->getRefCount(), strong->getRefCount(),
                       weak->getRefCount(), child->getRefCount()};
        // The streamed index tells which of the six objects was held too long or released too
        // often.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(before[i], after[i]) << i;
        // The close action belongs to the native frame's end, not the facade's.
        EXPECT_EQ(0, action->performed);
    }
}
