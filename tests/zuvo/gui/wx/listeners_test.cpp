// The window core's listener lists: adds, removes, holds, the notification
// walk with listeners that change the list, mouse-cross tracking, and the
// rectangle notifications that native moves and resizes raise.
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/panel.h>

#include "zuvo/gui/window/DragDropTarget.h"

#include "wx_support.h"

namespace wxtest {
namespace {

// It is never sent a message here; only adding, removing and its reference count are tested.
class CMessageHandler : public CObject, public virtual IWXMessageHandler {};

// The empty methods just make the class concrete. What counts in the test is how many references
// the core holds on it.
class CTarget : public CObject, public virtual IDragDropTarget {
public:
    int getDragDropActions(IDragDropTargetEvent const&) override { return 0; }
    void onDragDropEnter(IDragDropTargetEvent const&) override {}
    void onDragDropMove(IDragDropTargetEvent const&) override {}
    void onDragDropLeave(IDragDropTargetEvent const&) override {}
    void onDragDropDrop(IDragDropTargetEvent const&) override {}
};

// A core over a panel of a frame, for an unlinked facade.
struct Lists : ::testing::Test {
    // The core gets the facade as a plain pointer, and the facade is not told of the core, so the
    // tests call the core directly.
    void SetUp() override {
        panel = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(10, 10), wxSize(100, 80));
        // A second child keeps the frame from filling itself with the panel.
        new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(200, 10), wxSize(20, 20));
        facade = newObj<CFacade>();
        core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(), static_cast<wxWindow*>(panel));
    }
    P<CRecorder> recorder(char const* name) { return newObj<CRecorder>(&log, name); }

    // Members are destroyed in reverse order. The stage comes first so that the frame and the
    // window system outlive the core, which still has to leave the panel's chain and may cancel
    // its tracking.
    SStage s;
    // Owned by the frame, its parent; the fixture must not delete it.
    wxPanel* panel = nullptr;
    P<CFacade> facade;
    P<CCoreWindow> core;
    Log log;
};

TEST_F(Lists, LastAddedIsToldFirst) {
    P<CRecorder> a = recorder("a"), b = recorder("b"), c = recorder("c");
    core->addWindowRectListenerWeak(a);
    core->addWindowRectListenerStrong(b);
    core->addWindowRectListenerWeak(c);
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"c:rect", "b:rect", "a:rect"}), log);
    // The event names the facade as its source, not the core that sends it, since listeners know
    // only the facade.
    for (IBase* source : a->sources) EXPECT_EQ(static_cast<IBase*>(facade.get()), source);
}

TEST_F(Lists, EmptyListsTellNobodyAndRemoveNothing) {
    P<CRecorder> a = recorder("a");
    core->notifyWindowRectListeners();
    core->notifyFocusListeners();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(core->removeMouseMoveListener(a));
    EXPECT_FALSE(core->removeFocusListener(a));
    EXPECT_FALSE(core->removeMouseCrossListener(a));
    // Cancelling belongs to the removal that empties the list. A remove that finds nothing must
    // not trigger it, even though the list is empty afterwards.
    EXPECT_EQ(0, s.system->cancels);
}

// The list allows duplicates: each add makes an entry of its own, each entry is told, and each
// remove takes one entry.
TEST_F(Lists, WeakThenStrongIsToldTwiceAndRemovedEarliestFirst) {
    P<CRecorder> a = recorder("a");
    int const count = a->getRefCount();
    core->addFocusListenerWeak(a);
    core->addFocusListenerStrong(a);
    // Only the strong entry takes a reference, so two adds raise the count by one.
    EXPECT_EQ(count + 1, a->getRefCount());
    core->notifyFocusListeners();
    EXPECT_EQ((Log{"a:focus:out", "a:focus:out"}), log);
    // The weak entry goes first: the reference stays.
    EXPECT_TRUE(core->removeFocusListener(a));
    EXPECT_EQ(count + 1, a->getRefCount());
    // This takes the strong entry and gives its reference back; the third remove finds nothing and
    // returns false.
    EXPECT_TRUE(core->removeFocusListener(a));
    EXPECT_EQ(count, a->getRefCount());
    EXPECT_FALSE(core->removeFocusListener(a));
}

TEST_F(Lists, StrongEntryKeepsItsListenerAliveUntilRemoved) {
    // Declared before the listener so that it still exists whenever the listener's destructor
    // writes to it.
    Log destroyed;
    class CCounted : public CRecorder {
    public:
        CCounted(Log* log, Log* gone) : CRecorder(log, "x"), gone(gone) {}
        ~CCounted() override { gone->push_back("gone"); }
        Log* gone;
    };
    P<CCounted> x = newObj<CCounted>(&log, &destroyed);
    core->addMouseButtonListenerStrong(x);
    // The plain pointer stays valid after the next line only because the list's strong entry holds
    // the object.
    IMouseButtonListener* raw = x.get();
    x = nullptr;
    EXPECT_TRUE(destroyed.empty());
    // Removing drops the last reference and destroys the listener, so raw must not be used after
    // this call.
    EXPECT_TRUE(core->removeMouseButtonListener(raw));
    EXPECT_EQ((Log{"gone"}), destroyed);
}

TEST_F(Lists, ListenerAddedDuringAWalkWaitsForTheNext) {
    P<CRecorder> a = recorder("a"), late = recorder("late");
    // The recorder logs before it runs its action, so the size is 1 only in the first walk. In the
    // second, late has logged already, the size is 2 when a is called, and nothing more is added.
    a->action = [&] {
        if (log.size() == 1) core->addWindowRectListenerStrong(late);
    };
    core->addWindowRectListenerStrong(a);
    // The walk runs from the last position down to the first. An entry appended meanwhile lies
    // behind it and is not reached until the next walk.
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"a:rect"}), log);
    log.clear();
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"late:rect", "a:rect"}), log);
}

TEST_F(Lists, ListenerRemovingItselfLivesOnAndOthersAreToldOnce) {
    P<CRecorder> a = recorder("a"), b = recorder("b"), c = recorder("c");
    core->addWindowRectListenerStrong(a);
    core->addWindowRectListenerStrong(b);
    core->addWindowRectListenerStrong(c);
    // A plain pointer is captured because an owning one inside the listener's own action would be
    // a reference cycle and keep it alive for good.
    CRecorder* self = b.get();
    b->action = [&, self] {
        EXPECT_TRUE(core->removeWindowRectListener(self));
        // Still alive: the walk holds it during its call.
        log.push_back("after remove:" + self->name);
    };
    // From here the list's strong entry is the only lasting reference to b, so removing it in the
    // callback would destroy b in mid-call if the walk held nothing.
    b = nullptr;
    // Removing b from position 1 moves only c, which has been told already. Position 0 is still a,
    // so a is told once.
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"c:rect", "b:rect", "after remove:b", "a:rect"}), log);
    log.clear();
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"c:rect", "a:rect"}), log);
}

TEST_F(Lists, ListenerRemovingALowerOneIsToldAgainInItsPlace) {
    P<CRecorder> a = recorder("a"), b = recorder("b"), c = recorder("c");
    core->addWindowRectListenerStrong(a);
    core->addWindowRectListenerStrong(b);
    core->addWindowRectListenerStrong(c);
    bool removed = false;
    c->action = [&] {
        if (!removed) removed = core->removeWindowRectListener(a);
    };
    // The entries a, b, c are at 0, 1, 2. While c is called at 2, a goes, b moves to 0 and c to 1.
    // The walk goes on at 1 and tells c again, then b at 0. Nobody left on the list is missed, at
    // the price of one repeat.
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"c:rect", "c:rect", "b:rect"}), log);
}

TEST_F(Lists, ListenerRemovingTwoLowerOnesLeavesNoEmptyPositionToCall) {
    P<CRecorder> a = recorder("a"), b = recorder("b"), c = recorder("c"), d = recorder("d");
    core->addWindowRectListenerStrong(a);
    core->addWindowRectListenerStrong(b);
    core->addWindowRectListenerStrong(c);
    core->addWindowRectListenerStrong(d);
    // d removes c, b and a: the positions still to visit lie past the end.
    d->action = [&] {
        core->removeWindowRectListener(c);
        core->removeWindowRectListener(b);
        core->removeWindowRectListener(a);
    };
    // The walk starts with d at 3. After the three removes d is at 0, so positions 2 and 1 no
    // longer exist and must be passed over. Position 0 then tells d a second time, when its
    // removes find nothing.
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"d:rect", "d:rect"}), log);
}

TEST_F(Lists, ThrowingListenerEndsTheWalkAndLeavesTheList) {
    P<CRecorder> a = recorder("a"), b = recorder("b"), c = recorder("c");
    core->addWindowRectListenerStrong(a);
    core->addWindowRectListenerStrong(b);
    core->addWindowRectListenerStrong(c);
    bool fail = true;
    b->action = [&] {
        if (fail) throw std::runtime_error("listener failed");
    };
    // When the caller notifies directly, the exception comes through to it. The walk stops at b,
    // so a is not told.
    EXPECT_THROW(core->notifyWindowRectListeners(), std::runtime_error);
    EXPECT_EQ((Log{"c:rect", "b:rect"}), log);
    fail = false;
    log.clear();
    // The full second walk shows that the failed one neither lost an entry nor left the list in a
    // state that blocks later notifications.
    core->notifyWindowRectListeners();
    EXPECT_EQ((Log{"c:rect", "b:rect", "a:rect"}), log);
}

TEST_F(Lists, ThrowingListenerOfANativeEventStopsAtTheCore) {
    P<CRecorder> a = recorder("a"), b = recorder("b");
    core->addWindowRectListenerStrong(a);
    core->addWindowRectListenerStrong(b);
    // Unlike in a direct notification, the exception must stay inside the core's event handler, or
    // it would unwind through the wxWidgets code that delivers the event.
    b->action = [] { throw std::runtime_error("listener failed"); };
    int sizes = 0;
    // This handler is on the panel itself, behind the core in the chain. It is reached only if the
    // core passes the event on after its listener has thrown.
    panel->Bind(wxEVT_SIZE, [&sizes](wxSizeEvent& event) {
        ++sizes;
        event.Skip();
    });
    panel->SetSize(70, 50);
    // The native window had its event; the walk ended at the thrower.
    EXPECT_EQ(1, sizes);
    EXPECT_EQ((Log{"b:rect"}), log);
}

TEST_F(Lists, NullListenersAreNotAdded) {
    core->addMouseMoveListenerWeak(nullptr);
    core->addMouseCrossListenerStrong(nullptr);
    core->addWindowRectListenerStrong(nullptr);
    // A null entry on the list would be called in this walk, so getting past it shows that none
    // was stored.
    core->notifyWindowRectListeners();
    EXPECT_EQ(0, s.system->starts);
    EXPECT_FALSE(core->removeMouseMoveListener(nullptr));
}

// Tracking follows the list between empty and not empty: the first add starts it, the last remove
// cancels it, and changes in between do neither.
TEST_F(Lists, CrossListenersTrackWhileTheListHasAny) {
    P<CRecorder> a = recorder("a"), b = recorder("b"), stranger = recorder("s");
    core->addMouseCrossListenerWeak(a);
    core->addMouseCrossListenerStrong(b);
    EXPECT_EQ(1, s.system->starts);
    EXPECT_EQ(1, s.system->count(core.get()));
    EXPECT_FALSE(core->removeMouseCrossListener(stranger));
    EXPECT_TRUE(core->removeMouseCrossListener(a));
    // The other listener, b, is still on the list, so tracking has to go on.
    EXPECT_EQ(0, s.system->cancels);
    EXPECT_TRUE(core->removeMouseCrossListener(b));
    EXPECT_EQ(1, s.system->cancels);
    EXPECT_EQ(0, s.system->count(core.get()));
    // The list was empty, so this add starts tracking anew. With the destruction below that makes
    // two starts and two cancels.
    core->addMouseCrossListenerStrong(a);
    EXPECT_EQ(2, s.system->starts);
    // Destroying the core withdraws it once.
    core = nullptr;
    EXPECT_EQ(2, s.system->cancels);
    EXPECT_TRUE(s.system->tracked.empty());
}

TEST_F(Lists, FacadeForwardsItsListenersWithTheirHolds) {
    // This window has a core of its own that its facade is linked to; the fixture's core takes no
    // part in the test.
    P<CWXTestWindow> window = newObj<CWXTestWindow>("w", s.frame.get());
    P<CRecorder> a = recorder("a");
    int const count = a->getRefCount();
    window->addWindowRectListenerWeak(a);
    window->addWindowRectListenerStrong(a);
    // The facade's list and the core's each hold the strong entry once.
    EXPECT_EQ(count + 2, a->getRefCount());
    window->core()->notifyWindowRectListeners();
    EXPECT_EQ((Log{"a:rect", "a:rect"}), log);
    // Each call takes one entry out of both lists, the facade's and the core's. After two calls
    // both strong holds are given back.
    window->removeWindowRectListener(a);
    window->removeWindowRectListener(a);
    EXPECT_EQ(count, a->getRefCount());
}

TEST_F(Lists, OwnGeometryCallsTellNobodyNativeChangesTellOncePerEvent) {
    ASSERT_TRUE(s.frame->showOnScreen());
    P<CRecorder> a = recorder("a"), b = recorder("b");
    core->addWindowRectListenerStrong(a);
    core->addWindowRectListenerWeak(b);
    int events = 0;
    // The handler counts the native events and skips them, so that they go on to whatever else
    // handles them.
    auto count = [&events](wxEvent& event) {
        ++events;
        event.Skip();
    };
    panel->Bind(wxEVT_MOVE, count);
    panel->Bind(wxEVT_SIZE, count);
    core->setPosition(CPoint(20, 15));
    core->setSize(CSize(90, 70));
    core->setRect(CRect(25, 18, 80, 60));
    // Native events may arrive after the calls have returned, so the loop runs for a while before
    // the log is judged.
    pump(100);
    // Move or size events did come, so the empty log means that the core kept quiet about its own
    // changes, not that there was nothing to tell.
    EXPECT_GT(events, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CRect(25, 18, 80, 60), core->getRect());

    events = 0;
    panel->SetSize(60, 50);
    panel->SetSize(50, 40);
    pump(100);
    EXPECT_GE(events, 2);
    Log expected;
    // The number of events is up to the platform, so the expected log is built from the count: two
    // events give b, a, b, a.
    for (int i = 0; i < events; ++i) expected.insert(expected.end(), {"b:rect", "a:rect"});
    EXPECT_EQ(expected, log);

    // A frame moved on the screen: its core hears the move.
    log.clear();
    events = 0;
    CCoreWindow* frameCore = s.frame->core();
    frameCore->addWindowRectListenerStrong(a);
    s.frame->frame()->Bind(wxEVT_MOVE, count);
    s.frame->frame()->Move(60, 40);
    // The move of a top-level window goes through the display server, so its event has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return events > 0; }));
    pump(100);
    // Only one listener is on the frame's core, so there is one log entry for each event.
    EXPECT_EQ(static_cast<size_t>(events), log.size());
    // The log is destroyed before the stage with its frame, so the recorder must not stay on the
    // frame's core, where a late event could still write to it.
    frameCore->removeWindowRectListener(a);
}

TEST_F(Lists, FlagsAndTargetsThatChangeNothing) {
    EXPECT_FALSE(core->getIgnoreRectChangesDuringUserResize());
    core->setIgnoreRectChangesDuringUserResize(true);
    EXPECT_TRUE(core->getIgnoreRectChangesDuringUserResize());
    P<CRecorder> a = recorder("a");
    core->addWindowRectListenerStrong(a);
    // The flag is stored and read back, but a resize made by SetSize is still told to the
    // listeners with the flag on.
    panel->SetSize(33, 22);
    EXPECT_EQ((Log{"a:rect"}), log);

    P<CTarget> target = newObj<CTarget>();
    int const count = target->getRefCount();
    core->setDragDropTargetStrong(target);
    core->setDragDropTargetWeak(target);
    // Read after the strong and the weak call: together they must leave no reference held on the
    // target.
    EXPECT_EQ(count, target->getRefCount());
    core->setFileDroppingEnabled(true);

    P<CMessageHandler> handler = newObj<CMessageHandler>();
    int const handlerCount = handler->getRefCount();
    core->addMessageHandlerStrong(handler);
    core->addMessageHandlerWeak(handler);
    // The message handler list keeps duplicates like the listener lists: two entries, of which
    // only the strong one holds a reference.
    EXPECT_EQ(handlerCount + 1, handler->getRefCount());
    EXPECT_TRUE(core->removeMessageHandler(handler));
    EXPECT_TRUE(core->removeMessageHandler(handler));
    EXPECT_FALSE(core->removeMessageHandler(handler));
    EXPECT_EQ(handlerCount, handler->getRefCount());
}

} // namespace
} // namespace wxtest
