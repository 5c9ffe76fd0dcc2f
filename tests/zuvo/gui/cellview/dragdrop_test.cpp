// The cell view's drag and drop: the target and mouse-drag listeners it takes
// over from the base window, the events it relays with itself as the source,
// and the auto-scroll with its rate limit kept by a timer, never by sleeping.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "zuvo/core/Errors.h"

#include "CellViewFixture.h"

using namespace gui_test;

namespace {

// Writes "<call>(<view|other>,<x>,<y>,<data|other>,<action>)" and answers 5.
class CRecordingTarget : public CObject, public virtual IDragDropTarget {
public:
    CRecordingTarget(IBase* view, IMultiFormatData* data) : m_view(view), m_data(data) {}

    // 5 differs from the 0 the view answers without a target, so the relayed answer can be told
    // apart.
    int getDragDropActions(IDragDropTargetEvent const& e) override {
        note("actions", e);
        return 5;
    }
    void onDragDropEnter(IDragDropTargetEvent const& e) override { note("enter", e); }
    void onDragDropMove(IDragDropTargetEvent const& e) override { note("move", e); }
    void onDragDropLeave(IDragDropTargetEvent const& e) override { note("leave", e); }
    void onDragDropDrop(IDragDropTargetEvent const& e) override { note("drop", e); }

    Log log;

private:
    void note(char const* call, IDragDropTargetEvent const& e) {
        P<IBase> source = e.getSource();
        P<IMultiFormatData> data = e.getData();
        log.push_back(std::string(call) + "(" + (source.get() == m_view ? "view" : "other") + "," +
                      pointText(e.getPosition()) + "," + (data.get() == m_data ? "data" : "other") + "," +
                      std::to_string(e.getSelectedAction()) + ")");
    }

    // Plain pointers for comparing identity; the test keeps both objects alive.
    IBase* m_view;
    IMultiFormatData* m_data;
};

// Writes "<name>:<begin|move|end>(<view|other>,<begin>,<now>,<button>[,<cancelled>])".
class CDragListener : public CObject, public virtual IMouseDragListener {
public:
    // Several listeners may share one log, so their order among each other shows in it.
    CDragListener(char const* name, Log* log, IBase* view) : name(name), m_log(log), m_view(view) {}

    void onMouseDragBegin(IMouseDragEvent const& e) override { note("begin", e, ""); }
    void onMouseDragMove(IMouseDragEvent const& e) override { note("move", e, ""); }
    void onMouseDragEnd(IMouseDragEvent const& e, bool cancelled) override {
        note("end", e, cancelled ? ",1" : ",0");
    }

    std::string name;

private:
    void note(char const* call, IMouseDragEvent const& e, char const* extra) {
        P<IBase> source = e.getSource();
        m_log->push_back(name + ":" + call + "(" + (source.get() == m_view ? "view" : "other") + "," +
                         pointText(e.getBeginMousePosition()) + "," + pointText(e.getMousePosition()) + "," +
                         std::to_string(e.getButtonNumber()) + extra + ")");
    }

    Log* m_log;
    IBase* m_view;
};

// The recorders compare raw IBase pointers, so the tests take the view's IBase by this one route
// through ICellView; another base path could give a different address for the same object.
IBase* asBase(CCellView* view) {
    return static_cast<ICellView*>(view);
}

// A view with a target; the clock 1 s past the view's making.
struct SDropView : SLinkedView {
    // Members are made in the order they are declared, so data exists when the target takes it.
    // base is worked out before this body moves the clock, and so at(0) is the very time the body
    // sets: now + 1000. That second keeps the first move clear of the 100 ms between steps.
    SDropView() : data(newObj<CTestData>()), target(newObj<CRecordingTarget>(asBase(view), data)) {
        view->setDragDropTargetStrong(target);
        fakeClock()->now += 1000;
        sleepCounter()->sleeps = 0;
    }
    // The event's own source is the data and not the view, so a "view" in the log proves that the
    // view put itself in as the source.
    P<CDragDropTargetEvent> event(int x, int y, int action = 2) {
        return newObj<CDragDropTargetEvent>(static_cast<IBase*>(data.get()), data, CPoint(x, y), action);
    }
    void move(int x, int y) { view->onDragDropMove(*event(x, y)); }
    // Offsets count from base and not from the last call; a negative one sets the clock back.
    void at(long long offset) { fakeClock()->now = base + offset; }
    // The cell view's timer while it runs, else null.
    CFakeTimer* pendingTimer() {
        for (CFakeTimer* timer : fakeTimers()->timers) {
            if (timer->running) return timer;
        }
        return nullptr;
    }

    P<CTestData> data;
    P<CRecordingTarget> target;
    long long const base = fakeClock()->now + 1000;
};

} // namespace

TEST(CellViewDragDrop, WithoutATargetNothingIsRelayedOrScrolled) {
    SLinkedView s;
    P<CTestData> data = newObj<CTestData>();
    // This position would scroll if a target were set, so the empty scroll list shows that the
    // missing target blocks it.
    P<CDragDropTargetEvent> e = newObj<CDragDropTargetEvent>(nullptr, data, CPoint(100, 190), 1);
    fakeClock()->now += 1000;
    EXPECT_EQ(0, s.view->getDragDropActions(*e));
    s.view->onDragDropEnter(*e);
    s.view->onDragDropMove(*e);
    s.view->onDragDropLeave(*e);
    s.view->onDragDropDrop(*e);
    EXPECT_TRUE(s.view->scrolls.empty());
    EXPECT_TRUE(s.panelCore()->dragDropTarget.isNull());
}

TEST(CellViewDragDrop, TheTargetHearsOfTheContentPanelsEventsWithTheViewAsSource) {
    SDropView s;
    // The content panel, not the view's own window, reports to the view.
    EXPECT_EQ(static_cast<IDragDropTarget*>(s.view.get()), s.panelCore()->dragDropTarget.get());
    // The panel holds the view weakly, so being its target does not keep the view alive.
    EXPECT_FALSE(s.panelCore()->dragDropTarget.isStrong());
    EXPECT_TRUE(s.viewCore()->dragDropTarget.isNull());
    PFrail<IDragDropTarget> entry = s.view->getDragDropTarget();
    EXPECT_EQ(static_cast<IDragDropTarget*>(s.target.get()), entry.get());
    EXPECT_TRUE(entry.isStrong());

    EXPECT_EQ(5, s.view->getDragDropActions(*s.event(120, 130, 4)));
    s.view->onDragDropEnter(*s.event(121, 131));
    s.view->onDragDropLeave(*s.event(122, 132));
    s.view->onDragDropDrop(*s.event(123, 133, 1));
    EXPECT_EQ((Log{"actions(view,120,130,data,4)", "enter(view,121,131,data,2)", "leave(view,122,132,data,2)",
                   "drop(view,123,133,data,1)"}),
              s.target->log);

    // A weak target replaces it; none takes the view off the content panel.
    P<CRecordingTarget> other = newObj<CRecordingTarget>(asBase(s.view), s.data);
    s.view->setDragDropTargetWeak(other);
    EXPECT_FALSE(s.view->getDragDropTarget().isStrong());
    EXPECT_EQ(5, s.view->getDragDropActions(*s.event(1, 2)));
    EXPECT_EQ(1u, other->log.size());
    s.view->setDragDropTargetWeak(nullptr);
    EXPECT_TRUE(s.panelCore()->dragDropTarget.isNull());
    EXPECT_EQ(0, s.view->getDragDropActions(*s.event(1, 2)));
}

// The zone reaches 30 pixels around the mouse: 70 to 130 and 160 to 220. The view port is 200
// high, so 20 pixels are missing and the content scrolls to 20. The first step runs inside the
// move itself and leaves no timer.
TEST(CellViewDragDrop, ADragNearTheBottomScrollsTheZoneIntoView) {
    SDropView s;
    s.at(0);
    s.move(100, 190);
    EXPECT_EQ((Log{"move(view,100,190,data,2)"}), s.target->log);
    EXPECT_EQ((Log{"ensureVisible(70,160,60,60)"}), s.view->scrolls);
    EXPECT_EQ(CPoint(0, 20), s.scroll->getScrollPosition());
    EXPECT_EQ(nullptr, s.pendingTimer());
}

TEST(CellViewDragDrop, AStepDueSoonerIsLeftToATimerNotASleep) {
    SDropView s;
    s.at(0);
    s.move(100, 190);
    s.view->scrolls.clear();

    // The step at 0 blocks the next one until 100, so at 40 a single-shot timer waits the
    // remaining 60. The zone 200 to 260 sticks out of the visible 20 to 220.
    s.at(40);
    s.move(100, 230);
    EXPECT_TRUE(s.view->scrolls.empty());
    EXPECT_EQ(0, sleepCounter()->sleeps);
    CFakeTimer* timer = s.pendingTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(60, timer->delay);
    EXPECT_TRUE(timer->single);

    // A newer position while the step waits: the step takes the newest zone.
    s.at(70);
    s.move(100, 235);
    EXPECT_EQ(60, timer->delay) << "the step stays due at the last time + 100";
    // The clock goes to the due time before tick(), since the step records the time it runs at and
    // the next delay is counted from it.
    s.at(100);
    fakeTimers()->tick();
    EXPECT_EQ((Log{"ensureVisible(70,205,60,60)"}), s.view->scrolls);
    // The zone of the move at 70 ends at 265, and 265 - 200 = 65.
    EXPECT_EQ(CPoint(0, 65), s.scroll->getScrollPosition());
    EXPECT_EQ(nullptr, s.pendingTimer());

    // The step counted at base + 100: a move at + 150 waits 50 more.
    s.view->scrolls.clear();
    s.at(150);
    s.move(100, 290);
    EXPECT_TRUE(s.view->scrolls.empty());
    timer = s.pendingTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(50, timer->delay);
    s.at(200);
    fakeTimers()->tick();
    EXPECT_EQ((Log{"ensureVisible(70,260,60,60)"}), s.view->scrolls);
    // A move 100 ms after that scrolls at once.
    s.view->scrolls.clear();
    s.at(300);
    s.move(100, 340);
    EXPECT_EQ((Log{"ensureVisible(70,310,60,60)"}), s.view->scrolls);
    EXPECT_EQ(0, sleepCounter()->sleeps);
}

TEST(CellViewDragDrop, ZonesAreCutAtTheContentAndInsideTheViewPortScrollNothing) {
    struct Case {
        CPoint position;
        std::string expected;
    };
    // The view shows 0 to 200 both ways and the content is 400 by 1000. The first two zones lie
    // inside the view; the next two lie wholly outside the content and are cut to nothing. At y =
    // 990 the zone 960 to 1020 is cut to 40 high, at x = 390 it is cut to 40 wide, and at y = 205
    // it stays whole.
    for (Case const& c : {Case{CPoint(150, 100), ""}, Case{CPoint(30, 30), ""},
                          Case{CPoint(100, 1030), ""}, Case{CPoint(430, 190), ""},
                          Case{CPoint(100, 990), "ensureVisible(70,960,60,40)"},
                          Case{CPoint(390, 100), "ensureVisible(360,70,40,60)"},
                          Case{CPoint(100, 205), "ensureVisible(70,175,60,60)"}}) {
        SDropView s;
        s.at(0);
        s.view->onDragDropEnter(*s.event(c.position.x, c.position.y));
        EXPECT_EQ(c.expected.empty() ? Log{} : Log{c.expected}, s.view->scrolls) << pointText(c.position);
    }
    // Near the top left of a scrolled view the zone starts at 0.
    SDropView s;
    s.scroll->setScrollPosition(CPoint(50, 60));
    s.at(0);
    // The zone from -20 to 40 is cut to 0 to 40 both ways, and that begins left of and above the
    // visible part.
    s.move(10, 10);
    EXPECT_EQ((Log{"ensureVisible(0,0,40,40)"}), s.view->scrolls);
}

// The two switches differ: without auto-scroll the target goes on hearing the events, without a
// target neither relay nor scroll happens.
TEST(CellViewDragDrop, NoScrollWhenAutoScrollIsOffOrNoTargetIsSet) {
    SDropView off;
    off.view->setDragDropAutoScrollEnabled(false);
    off.at(0);
    off.move(100, 190);
    EXPECT_EQ(1u, off.target->log.size()) << "the target still hears of it";
    EXPECT_TRUE(off.view->scrolls.empty());

    SDropView none;
    none.view->setDragDropTargetStrong(nullptr);
    none.at(0);
    none.move(100, 190);
    EXPECT_TRUE(none.view->scrolls.empty());
    EXPECT_TRUE(none.target->log.empty());
}

TEST(CellViewDragDrop, AClockSetBackScrollsAtOnceAndStartsANewBase) {
    SDropView s;
    s.at(0);
    s.move(100, 190);
    s.view->scrolls.clear();
    long long const hour = 3600000;
    // Now the last step lies an hour ahead. Waiting until 100 ms after it would stall scrolling
    // for that hour, so a negative distance scrolls at once and its time becomes the new base: 30
    // ms later, 70 remain.
    s.at(-hour);
    s.move(100, 230);
    EXPECT_EQ((Log{"ensureVisible(70,200,60,60)"}), s.view->scrolls);
    EXPECT_EQ(nullptr, s.pendingTimer());
    s.view->scrolls.clear();
    s.at(-hour + 30);
    s.move(100, 270);
    CFakeTimer* timer = s.pendingTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(70, timer->delay);
    EXPECT_EQ(0, sleepCounter()->sleeps);
}

TEST(CellViewDragDrop, LeavingDroppingSwitchingOffAndNoTargetCancelThePendingStep) {
    // Each entry ends the need for the waiting step in its own way. The last one moves to y = 100,
    // whose zone 70 to 130 is inside the visible 20 to 220.
    std::vector<std::pair<std::string, std::function<void(SDropView&)> > > const cancellers = {
        {"leave", [](SDropView& s) { s.view->onDragDropLeave(*s.event(100, 230)); }},
        {"drop", [](SDropView& s) { s.view->onDragDropDrop(*s.event(100, 230)); }},
        {"off", [](SDropView& s) { s.view->setDragDropAutoScrollEnabled(false); }},
        {"no target", [](SDropView& s) { s.view->setDragDropTargetWeak(nullptr); }},
        {"no step needed", [](SDropView& s) { s.move(100, 100); }},
    };
    for (auto const& canceller : cancellers) {
        SDropView s;
        s.at(0);
        s.move(100, 190);
        s.at(40);
        s.move(100, 230);
        ASSERT_NE(nullptr, s.pendingTimer()) << canceller.first;
        s.view->scrolls.clear();
        canceller.second(s);
        EXPECT_EQ(nullptr, s.pendingTimer()) << canceller.first;
        // Ticking at the due time shows that the step is gone and not just hidden from
        // pendingTimer().
        s.at(100);
        fakeTimers()->tick();
        EXPECT_TRUE(s.view->scrolls.empty()) << canceller.first;
    }
}

// The timer list must be back at its old length, since a timer left registered would call into the
// destroyed view at the next tick.
TEST(CellViewDragDrop, ADestroyedViewLeavesNoStepBehind) {
    size_t const before = fakeTimers()->timers.size();
    {
        SDropView s;
        s.at(0);
        s.move(100, 190);
        s.at(40);
        s.move(100, 230);
        ASSERT_NE(nullptr, s.pendingTimer());
    }
    EXPECT_EQ(before, fakeTimers()->timers.size());
    EXPECT_NO_THROW(fakeTimers()->tick());
}

TEST(CellViewDragDrop, AFailingStepIsCaughtAtTheTimer) {
    SDropView s;
    s.at(0);
    s.move(100, 190);
    s.at(40);
    s.move(100, 230);
    s.view->scrolls.clear();
    // The exception must not leave the timer's call, and the failed step must not stay pending, or
    // later moves would wait on it.
    s.view->failScroll = true;
    s.at(100);
    EXPECT_NO_THROW(fakeTimers()->tick());
    EXPECT_EQ(nullptr, s.pendingTimer());
    // Moves go on scrolling afterwards.
    s.view->failScroll = false;
    s.at(200);
    // The failed step did not scroll, so the visible part is still 20 to 220 and the same position
    // needs the step again.
    s.move(100, 230);
    EXPECT_EQ((Log{"ensureVisible(70,200,60,60)"}), s.view->scrolls);
}

TEST(CellViewDragListeners, ListenersHearTheContentPanelsDragsLastAddedFirst) {
    SLinkedView s;
    Log heard;
    P<CDragListener> l1 = newObj<CDragListener>("L1", &heard, asBase(s.view));
    P<CDragListener> l2 = newObj<CDragListener>("L2", &heard, asBase(s.view));
    // The panel may have listeners of its own, so the counts are compared with this start value.
    int const own = s.panel->getFrailMouseDragListenerEnum()->getElementCount();
    s.view->addMouseDragListenerWeak(l1);
    EXPECT_EQ(own + 1, s.panel->getFrailMouseDragListenerEnum()->getElementCount());
    s.view->addMouseDragListenerStrong(l2);
    // The view registers once with the panel for both listeners and passes the events on itself.
    EXPECT_EQ(own + 1, s.panel->getFrailMouseDragListenerEnum()->getElementCount());
    EXPECT_EQ(2, s.view->getFrailMouseDragListenerEnum()->getElementCount());
    EXPECT_EQ(0, s.viewCore()->mouseDragListeners.getElementCount()) << "the view's own window is not followed";

    // As the content panel's core reports a drag.
    P<CMouseDragEvent> e = newObj<CMouseDragEvent>(static_cast<IBase*>(s.panel), CPoint(1, 2), CPoint(3, 4), 0);
    // The event names the panel as its source; the listeners must see the view instead.
    s.panelCore()->mouseDragListeners.notify([&e](IMouseDragListener* l) { l->onMouseDragBegin(*e); });
    s.panelCore()->mouseDragListeners.notify([&e](IMouseDragListener* l) { l->onMouseDragMove(*e); });
    s.panelCore()->mouseDragListeners.notify([&e](IMouseDragListener* l) { l->onMouseDragEnd(*e, true); });
    EXPECT_EQ((Log{"L2:begin(view,1,2,3,4,0)", "L1:begin(view,1,2,3,4,0)", "L2:move(view,1,2,3,4,0)",
                   "L1:move(view,1,2,3,4,0)", "L2:end(view,1,2,3,4,0,1)", "L1:end(view,1,2,3,4,0,1)"}),
              heard);
}

TEST(CellViewDragListeners, TheViewLeavesThePanelWithItsLastListener) {
    SLinkedView s;
    Log heard;
    P<CDragListener> l1 = newObj<CDragListener>("L1", &heard, asBase(s.view));
    P<CDragListener> stranger = newObj<CDragListener>("X", &heard, asBase(s.view));
    int const own = s.panel->getFrailMouseDragListenerEnum()->getElementCount();
    EXPECT_FALSE(s.view->removeMouseDragListener(stranger));
    s.view->addMouseDragListenerWeak(l1);
    // The same listener added weakly and strongly makes two entries. Each removal takes one away,
    // and the view leaves the panel only when the last is gone; a third removal finds nothing and
    // answers false.
    s.view->addMouseDragListenerStrong(l1);
    P<CMouseDragEvent> e = newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), CPoint(9, 9), 1);
    s.view->onMouseDragMove(*e);
    EXPECT_EQ(2u, heard.size()) << "added twice, told twice";

    EXPECT_FALSE(s.view->removeMouseDragListener(stranger));
    EXPECT_TRUE(s.view->removeMouseDragListener(l1));
    EXPECT_EQ(own + 1, s.panel->getFrailMouseDragListenerEnum()->getElementCount());
    EXPECT_TRUE(s.view->removeMouseDragListener(l1));
    EXPECT_EQ(own, s.panel->getFrailMouseDragListenerEnum()->getElementCount());
    EXPECT_FALSE(s.view->removeMouseDragListener(l1));
    EXPECT_THROW(s.view->addMouseDragListenerWeak(nullptr), CInvalidArgError);
}

TEST(CellViewDragListeners, AListenerMayRemoveItselfDuringTheWalk) {
    SLinkedView s;
    Log heard;
    struct CLeaving : CDragListener {
        CLeaving(Log* log, CCellView* view) : CDragListener("Q", log, asBase(view)), view(view) {}
        void onMouseDragBegin(IMouseDragEvent const& e) override {
            // The event is logged first, then the listener takes itself out; the test's own P
            // keeps this object alive although the view drops its strong entry.
            CDragListener::onMouseDragBegin(e);
            view->removeMouseDragListener(this);
        }
        CCellView* view;
    };
    P<CDragListener> l1 = newObj<CDragListener>("L1", &heard, asBase(s.view));
    P<CLeaving> quitter = newObj<CLeaving>(&heard, s.view.get());
    s.view->addMouseDragListenerWeak(l1);
    // Added last, so it is called first and removes itself before L1's turn; L1 must still be
    // reached and must not be skipped by the shortened list.
    s.view->addMouseDragListenerStrong(quitter);
    P<CMouseDragEvent> e = newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), CPoint(1, 1), 0);
    s.view->onMouseDragBegin(*e);
    EXPECT_EQ((Log{"Q:begin(view,0,0,1,1,0)", "L1:begin(view,0,0,1,1,0)"}), heard);
    EXPECT_EQ(1, s.view->getFrailMouseDragListenerEnum()->getElementCount());
}
