// The window core's life: pushed onto its native window, taken off again when
// it goes or when the native window dies, and what it takes over from its
// facade when it is made.
#include <typeinfo>

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/wx/MouseCursor.h"

#include "wx_support.h"

namespace wxtest {
namespace {

// The cast moves the pointer to the core's wxEvtHandler base, the type GetEventHandler returns, so
// the tests compare handler identity like with like even though a core has several bases.
wxEvtHandler* asHandler(CCoreWindow* core) {
    return static_cast<wxEvtHandler*>(core);
}

// While the core is held it is the top of the panel's handler chain; once it is released the panel
// must again be its own top handler.
TEST(CoreWindowLife, PushedOntoThePanelAndTakenOffWhenReleased) {
    SStage s;
    // The frame owns both panels as their parent, so the test deletes neither of them and they
    // outlive the cores made over them.
    wxPanel* panel = new wxPanel(s.frame->frame());
    wxPanel* other = new wxPanel(s.frame->frame());
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                              static_cast<wxWindow*>(panel));
    EXPECT_EQ(asHandler(core.get()), panel->GetEventHandler());
    EXPECT_EQ(static_cast<wxWindow*>(panel), core->getWxWindow());

    // Child ids are counted per core: this one gives 1001 and then 1002, while the second core
    // starts again at 1001 instead of going on with 1003.
    EXPECT_EQ(1001, core->newChildID());
    EXPECT_EQ(1002, core->newChildID());
    P<CCoreWindow> second = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                                static_cast<wxWindow*>(other));
    EXPECT_EQ(1001, second->newChildID());

    // Dropping the reference destroys the core here, while its panel is still alive, so the core
    // itself has to unlink from the chain.
    core = nullptr;
    second = nullptr;
    // The panels live on, with the handler chains they had before.
    EXPECT_EQ(static_cast<wxEvtHandler*>(panel), panel->GetEventHandler());
    EXPECT_EQ(static_cast<wxEvtHandler*>(other), other->GetEventHandler());
    EXPECT_EQ(nullptr, panel->GetNextHandler());
    // The search by id runs below the frame, so finding the panel shows that it is still a child
    // there and did not go with its core.
    EXPECT_EQ(static_cast<wxWindow*>(panel), wxWindow::FindWindowById(panel->GetId(), s.frame->frame()));
}

// The chain runs from later through the core to the panel. Taking out the middle must leave later
// linked directly to the panel.
TEST(CoreWindowLife, ReleasingTakesOnlyItselfOffAChainThatGrewAfterIt) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame());
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                              static_cast<wxWindow*>(panel));
    // Allocated on the heap because PopEventHandler(true) at the end deletes it.
    wxEvtHandler* later = new wxEvtHandler();
    panel->PushEventHandler(later);
    // Popping the top of the chain at this point would take off later instead of the core, so the
    // core has to be removed by identity.
    core = nullptr;
    EXPECT_EQ(later, panel->GetEventHandler());
    EXPECT_EQ(static_cast<wxEvtHandler*>(panel), later->GetNextHandler());
    // wxWidgets requires pushed handlers to be off a window before the window is destroyed, so the
    // chain is emptied while the panel still lives.
    panel->PopEventHandler(true);
}

// The core is held by the test and outlives its panel, so it must forget the native pointer when
// the panel dies or it would be left dangling.
TEST(CoreWindowLife, ADestroyedPanelOrphansItsCoreOnly) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame());
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                              static_cast<wxWindow*>(panel));
    int seenByPanel = 0;
    panel->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events of child windows propagate to their parents, so a handler has to look at
        // the event object to know whose death it is told of. The same holds for a core.
        if (event.GetEventObject() == panel) ++seenByPanel;
        // Without Skip the event would end here and not travel on to the frame, and the later
        // check of the frame's core would prove nothing.
        event.Skip();
    });
    // The destroy event is sent from within the deletion, so the results can be checked at once,
    // without running the event loop.
    delete panel;
    EXPECT_EQ(nullptr, core->getWxWindow());
    // The native window still had its own destroy handling.
    EXPECT_EQ(1, seenByPanel);
    // The destroy event travels up the tree; the frame's core keeps its frame.
    EXPECT_EQ(static_cast<wxWindow*>(s.frame->frame()), s.frame->core()->getWxWindow());
    // Had the frame's core taken the panel's destroy event for its own window's, it would have let
    // go of a frame that is still alive.
    EXPECT_EQ(asHandler(s.frame->core()), s.frame->frame()->GetEventHandler());

    // Orphaned: the operations answer without a native window, and the last
    // release touches nothing (an assertion would fail the test).
    EXPECT_TRUE(core->getText()->isNull());
    EXPECT_FALSE(core->isVisible());
    core = nullptr;
}

// The facade takes any cursor; it is the core's constructor that needs one of its own cursor class
// and throws CCastError for another.
TEST(CoreWindowLife, ForeignCursorFailsTheConstructionAndLeavesTheChainAlone) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame());
    P<CFacade> facade = newObj<CFacade>();
    P<CForeignCursor> cursor = newObj<CForeignCursor>();
    facade->setMouseCursor(cursor);
    // The failure is recorded only if the constructor returns. An exception of another type is not
    // caught here and fails the test through GoogleTest.
    try {
        P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                                  static_cast<wxWindow*>(panel));
        ADD_FAILURE() << "the core was made";
    } catch (CCastError const&) {
    }
    // An object whose constructor throws never has its own destructor run, so a handler left
    // pushed at this point would stay in the chain as a dangling pointer.
    EXPECT_EQ(static_cast<wxEvtHandler*>(panel), panel->GetEventHandler());
    EXPECT_EQ(nullptr, panel->GetNextHandler());
    EXPECT_EQ(0, s.system->starts);
}

// Here the constructor fails late, with tracking already begun, so it has to undo that step itself
// before the exception leaves it.
TEST(CoreWindowLife, FailureAfterTrackingStartedWithdrawsTheCore) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame());
    Log log;
    P<CRecorder> listener = newObj<CRecorder>(&log);
    // The key triggers are read last, after the listeners started tracking.
    class CThrowingFacade : public CFacade {
    public:
        PT<IEnum> getKeyTriggerEnum() const override { throw CInvalidArgError(String("no triggers"), nil, nullptr, nullptr); }
    };
    P<CThrowingFacade> facade = newObj<CThrowingFacade>();
    // The cross listener is what makes the constructor start tracking. Without it starts would
    // stay at 0 and there would be nothing to withdraw.
    facade->addMouseCrossListenerStrong(listener);
    EXPECT_THROW(newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(), static_cast<wxWindow*>(panel)),
                 CInvalidArgError);
    // One start is matched by one cancel, and the empty tracked list shows that the window system
    // keeps no pointer to the core that was never finished.
    EXPECT_EQ(1, s.system->starts);
    EXPECT_EQ(1, s.system->cancels);
    EXPECT_TRUE(s.system->tracked.empty());
    EXPECT_EQ(static_cast<wxEvtHandler*>(panel), panel->GetEventHandler());
}

// No stage is set up: a core without a native window needs no frame, and its child ids are still
// counted from 1001.
TEST(CoreWindowLife, WithoutNativeWindowNothingIsPushed) {
    P<CRecordingWXWindowSystem> system = newObj<CRecordingWXWindowSystem>();
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core =
        newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), system.get(), static_cast<wxWindow*>(nullptr));
    EXPECT_EQ(nullptr, core->getWxWindow());
    EXPECT_EQ(1001, core->newChildID());
}

// The feature and property calls are part of the interface, but the core answers them with null or
// does nothing.
TEST(CoreWindowLife, NoFeaturesAndPropertiesChangeNothing) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame());
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                              static_cast<wxWindow*>(panel));
    CCoreWindow const& constant = *core;
    // The list includes IBase and IWXCoreWindow, which the core does implement: a feature query
    // gives null even for those. The const reference selects the const overload.
    for (std::type_info const* type : {&typeid(IBase), &typeid(ICoreWindow), &typeid(IWXCoreWindow), &typeid(int)}) {
        EXPECT_TRUE(core->getFeature(*type).isNull());
        EXPECT_TRUE(constant.getFeature(*type).isNull());
    }
    // A text is set first so that the property calls have some state they could damage; it is read
    // back after the last of them.
    core->setText(String("before"));
    core->onPropertyAdded(String("label"));
    core->onPropertyChanged(String("label"));
    core->onPropertyRemoved(String("label"));
    core->onAllPropertiesRemoved();
    EXPECT_EQ("before", text(core->getText()));
}

// Both getters hand out the core, not the wxWindow. The wxWindow is reached from there through the
// IWXCoreWindow interface.
TEST(CoreWindowLife, NativeWindowOfACoreIsTheCoreItself) {
    SStage s;
    P<CWXTestWindow> window = newObj<CWXTestWindow>("w", s.frame.get());
    CCoreWindow* core = window->core();
    ASSERT_NE(nullptr, core);
    P<IBase> native = window->getNativeWindow();
    P<IBase> content = window->getNativeContentWindow();
    // Both sides are brought to IBase before comparing, because the core's address can differ from
    // one base to another.
    EXPECT_EQ(static_cast<IBase*>(core), native.get());
    EXPECT_EQ(static_cast<IBase*>(core), content.get());
    EXPECT_EQ(static_cast<IWXCoreWindow*>(core), cast<IWXCoreWindow>(content.get()));
    // A child's native window is made inside its parent's.
    EXPECT_EQ(static_cast<wxWindow*>(s.frame->frame()), window->native()->GetParent());
}

// ---------------------------------------------------------------- taking the facade's state over

TEST(CoreWindowTakeover, ListenersArriveInOrderWithTheirHolds) {
    // The core copies the facade's lists when it is made, and has to keep both the order of the
    // entries and whether each is weak or strong.
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame());
    Log log;
    P<CRecorder> a = newObj<CRecorder>(&log, "a"), b = newObj<CRecorder>(&log, "b"), c = newObj<CRecorder>(&log, "c");
    P<CFacade> facade = newObj<CFacade>();
    facade->addMouseMoveListenerWeak(a);
    facade->addMouseMoveListenerWeak(b);
    facade->addMouseMoveListenerStrong(c);
    // The counts are read after the facade has taken its own holds, so any later difference comes
    // from the core alone.
    int const countA = a->getRefCount(), countC = c->getRefCount();
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                              static_cast<wxWindow*>(panel));
    EXPECT_EQ(countA, a->getRefCount());
    // The strong entry gains one reference for the core's list; the weak entry of a gains none.
    EXPECT_EQ(countC + 1, c->getRefCount());

    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(3, 4));
    move.SetEventObject(panel);
    // The event is given to the top of the panel's chain, where the core sits, as wxWidgets does
    // with native input.
    panel->GetEventHandler()->ProcessEvent(move);
    // The last added is told first, so a, b, c is told as c, b, a. Copying the list backwards
    // would turn this into a, b, c.
    EXPECT_EQ((Log{"c:move@3,4", "b:move@3,4", "a:move@3,4"}), log);
    core = nullptr;
    // The core's hold is gone with the core, while the facade still has its own, so the count
    // returns to countC and not below it.
    EXPECT_EQ(countC, c->getRefCount());
}

// Tracking belongs to the core, not to each listener: two cross listeners make one start, and a
// facade without any makes none.
TEST(CoreWindowTakeover, CrossListenersStartTrackingOnce) {
    SStage s;
    Log log;
    P<CRecorder> a = newObj<CRecorder>(&log), b = newObj<CRecorder>(&log);
    P<CFacade> with = newObj<CFacade>(), without = newObj<CFacade>();
    with->addMouseCrossListenerWeak(a);
    with->addMouseCrossListenerStrong(b);
    P<CCoreWindow> plain = newObj<CCoreWindow>(static_cast<IWindow*>(without.get()), s.system.get(),
                                               static_cast<wxWindow*>(new wxPanel(s.frame->frame())));
    EXPECT_EQ(0, s.system->starts);
    P<CCoreWindow> tracked = newObj<CCoreWindow>(static_cast<IWindow*>(with.get()), s.system.get(),
                                                 static_cast<wxWindow*>(new wxPanel(s.frame->frame())));
    EXPECT_EQ(1, s.system->starts);
    EXPECT_EQ(1, s.system->count(tracked.get()));
    // Destroying the core withdraws it, once.
    tracked = nullptr;
    plain = nullptr;
    // Only the tracked core is cancelled. The plain one never started, so its destruction must add
    // no second cancel.
    EXPECT_EQ(1, s.system->cancels);
    EXPECT_TRUE(s.system->tracked.empty());
}

// A core may be given no window system. Adding, removing and destroying must then each do without
// the start or cancel call.
TEST(CoreWindowTakeover, NullWindowSystemTracksNothing) {
    SStage s;
    Log log;
    P<CRecorder> a = newObj<CRecorder>(&log);
    P<CFacade> facade = newObj<CFacade>();
    facade->addMouseCrossListenerWeak(a);
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), static_cast<IWXWindowSystem*>(nullptr),
                                              static_cast<wxWindow*>(new wxPanel(s.frame->frame())));
    // The listener is now on the list twice, once from the facade and once from here, so it takes
    // two removes to empty the list.
    core->addMouseCrossListenerStrong(a);
    EXPECT_TRUE(core->removeMouseCrossListener(a));
    EXPECT_TRUE(core->removeMouseCrossListener(a));
    core = nullptr;
    EXPECT_EQ(0, s.system->starts);
}

TEST(CoreWindowTakeover, StateOfTheFacadeReachesTheNativeWindow) {
    SStage s;
    // The keyboard focus can only go to a window that is on the screen, so the frame is shown
    // before the cores are made.
    ASSERT_TRUE(s.frame->showOnScreen());
    P<CFacade> disabled = newObj<CFacade>("disabled"), focused = newObj<CFacade>("focused");
    disabled->setEnabled(false);
    disabled->setVisible(false);
    disabled->setText(String("A&B"));
    disabled->setToolTipText(String("tip"));
    // This marks the facade as focused before it has a native window; the core has to pass the
    // focus on when it is made.
    focused->internalOnFocusChanged(true);
    wxPanel* first = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(0, 0), wxSize(50, 50));
    wxPanel* second = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(60, 0), wxSize(50, 50));
    P<CCoreWindow> a = newObj<CCoreWindow>(static_cast<IWindow*>(disabled.get()), s.system.get(),
                                           static_cast<wxWindow*>(first));
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(first->IsShown());
    // An ampersand marks a mnemonic in many wxWidgets labels; here the text must arrive as it was
    // set, not with the ampersand doubled.
    EXPECT_EQ("A&B", first->GetLabel().ToStdString());
    ASSERT_NE(nullptr, first->GetToolTip());
    EXPECT_EQ("tip", first->GetToolTipText().ToStdString());

    P<CCoreWindow> b = newObj<CCoreWindow>(static_cast<IWindow*>(focused.get()), s.system.get(),
                                           static_cast<wxWindow*>(second));
    EXPECT_TRUE(second->IsEnabled());
    // Under GTK the focus change may be reported later than the request, so the test polls instead
    // of checking once.
    EXPECT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == second; }));
}

TEST(CoreWindowTakeover, KeyTriggersAndMenuAreTakenOver) {
    SStage s;
    Log fired;
    // The trigger and the key event below share the code 97; that match is what makes the trigger
    // fire and write "t".
    P<CTestTrigger> trigger = newObj<CTestTrigger>("t", &fired, std::vector<int>{97});
    P<CFacade> facade = newObj<CFacade>();
    facade->addKeyTrigger(trigger);
    P<CCoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(),
                                              static_cast<wxWindow*>(new wxPanel(s.frame->frame())));
    // Fed through the core: the facade's trigger is the core's now.
    P<CKeyEvent> key = newObj<CKeyEvent>(static_cast<IBase*>(facade.get()), 0, 97);
    core->onChildKeyEvent(*key);
    EXPECT_EQ((Log{"t"}), fired);
}

} // namespace
} // namespace wxtest
