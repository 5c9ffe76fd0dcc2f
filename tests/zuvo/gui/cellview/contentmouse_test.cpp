// The content panel and the mouse: selection by presses, Control and Shift,
// the pending single selection, drags, columns that take the mouse, row
// handlers and the focus.
#include <gtest/gtest.h>

#include <algorithm>

#include "CellViewFixture.h"

using namespace gui_test;

namespace {

constexpr int Control = -2;
constexpr int Shift = -3;

// The content panel's core was asked for the focus (its log lines carry no
// ID: it was made before the panel got one).
bool tookFocus(Log const& lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
        // The size test must come first: on a line under 10 characters the unsigned size() - 10
        // would wrap and compare would throw.
        return line.size() >= 10 && line.compare(line.size() - 10, 10, "fetchFocus") == 0;
    });
}

// Ten rows of 20 pixels under one column of width 50; the logs empty.
struct SMouseView : SLinkedView {
    // The tests use mode 2 for multiple selection, 1 for a single row and 0 for none. The row
    // under a press is y / 20, so 45 hits row 2, and from 200 on there are no rows.
    explicit SMouseView(int mode = 2) {
        a = column(1, 50);
        m = model();
        m->uniformRows(10, 20);
        m->selectionMode = mode;
    }
    void press(int x, int y, int number = 0) { panel->onMouseButtonEvent(*buttonEvent(0, x, y, number)); }
    void release(int x, int y) { panel->onMouseButtonEvent(*buttonEvent(1, x, y)); }
    void drag(CPoint const& begin, CPoint const& now) { panel->onMouseDragMove(*dragEvent(begin, now)); }
    bool focused() {
        return tookFocus(f.lines());
    }
    // Empties the logs between two steps of a test. Selection, anchor and a pending release stay,
    // so the next step builds on what the last one left.
    void forget() {
        m->forget();
        repaints().clear();
        f.lines().clear();
        columnLog.clear();
    }
    std::set<int> selected() const { return m->selection; }

    P<CLogColumn> a;
    P<CMockModel> m;
};

// Writes "handler(<row index or null>,<type>)" into the model's log.
class CRowHandler : public CObject {
public:
    explicit CRowHandler(CMockModel* expected) : m_expected(expected) {}
    void onRow(ICellViewModel* model, ICellViewRowIterator* row, IMouseButtonEvent const& event) {
        CMockIterator* it = dynamic_cast<CMockIterator*>(row);
        // Handler lines go into the model's own log, so one comparison also shows where the
        // handler runs among the model calls. A foreign model adds a prefix that makes it fail.
        m_expected->log.push_back(std::string(model == m_expected ? "" : "other model:") + "handler(" +
                                  (it ? std::to_string(it->index) : std::string("null")) + "," +
                                  std::to_string(event.getType()) + ")");
    }

private:
    CMockModel* m_expected;
};

} // namespace

// The others are cleared before row 2 is selected, as the opposite order would take it out again.
// Other rows change too, hence the full repaint.
TEST(CellViewMouse, PlainPressSelectsTheRowAloneAndAnchorsIt) {
    SMouseView s;
    s.m->selection = {5, 7};
    s.press(10, 45);
    EXPECT_EQ((Log{"getRowAtPos(45)", "setAllSelected(0)", "setSelected(2,1)", "makeSelectionAnchor(2)"}), s.m->log);
    EXPECT_EQ(std::set<int>{2}, s.selected());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());
    EXPECT_TRUE(s.focused());
}

// Control changes just the hit row, so its band is all that is repainted: row 2 starts at 2 * 20 =
// 40, is 20 high and spans the panel's 400 pixels.
TEST(CellViewMouse, ControlTogglesAndRepaintsTheRowBand) {
    SMouseView s;
    s.m->selection = {2, 4};
    fakeKeyboard()->down = {Control};
    s.press(10, 45);
    EXPECT_EQ((Log{"getRowAtPos(45)", "setSelected(2,0)", "makeSelectionAnchor(2)"}), s.m->log);
    EXPECT_EQ(std::set<int>{4}, s.selected());
    EXPECT_EQ((Log{"repaint(0,40,400,20)"}), s.repaints());
    // The press deselected: a drag now deselects the range.
    s.m->forget();
    s.drag(CPoint(10, 45), CPoint(10, 85));
    EXPECT_EQ((Log{"getRowAtPos(85)", "selectFromAnchor(4,0)"}), s.m->log) << "Control keeps the others";

    s.forget();
    s.press(10, 125);
    EXPECT_EQ((Log{"getRowAtPos(125)", "setSelected(6,1)", "makeSelectionAnchor(6)"}), s.m->log);
    EXPECT_EQ((Log{"repaint(0,120,400,20)"}), s.repaints());
}

// With the anchor on row 1 and the press in row 4, rows 1 to 4 replace {8}. No makeSelectionAnchor
// is sent, so a further Shift press would span from row 1 again.
TEST(CellViewMouse, ShiftSelectsExactlyTheRangeFromTheAnchor) {
    SMouseView s;
    s.m->anchor = 1;
    s.m->selection = {8};
    fakeKeyboard()->down = {Shift};
    s.press(10, 85);
    EXPECT_EQ((Log{"getRowAtPos(85)", "setAllSelected(0)", "selectFromAnchor(4,1)"}), s.m->log);
    EXPECT_EQ((std::set<int>{1, 2, 3, 4}), s.selected());
    EXPECT_EQ(1, s.m->anchor) << "the anchor stays";
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());
}

// Clearing the others is put off: the press takes a reference to the row, and the release clears
// the selection, resolves the reference through getRowIteratorFor and selects that row alone.
TEST(CellViewMouse, APressOnASelectedRowWaitsForTheRelease) {
    SMouseView s;
    s.m->selection = {2, 5};
    s.press(10, 45);
    EXPECT_EQ((Log{"getRowAtPos(45)", "setSelected(2,1)", "makeSelectionAnchor(2)"}), s.m->log);
    EXPECT_EQ((std::set<int>{2, 5}), s.selected()) << "the others stay until the release";
    EXPECT_EQ((Log{"repaint(0,40,400,20)"}), s.repaints());

    s.forget();
    s.release(10, 45);
    EXPECT_EQ((Log{"setAllSelected(0)", "getRowIteratorFor", "setSelected(2,1)"}), s.m->log);
    EXPECT_EQ(std::set<int>{2}, s.selected());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());
    EXPECT_FALSE(s.focused()) << "only presses take the focus";

    // Released once: a second release changes nothing.
    s.forget();
    s.release(10, 45);
    EXPECT_TRUE(s.m->log.empty());
}

TEST(CellViewMouse, ARowGoneBeforeTheReleaseIsNotSelected) {
    SMouseView s;
    s.m->selection = {2, 5};
    s.press(10, 45);
    ASSERT_TRUE(s.m->lastRef);
    s.m->lastRef->valid = false;
    s.forget();
    s.release(10, 45);
    // The clear still runs, but an invalid reference is not resolved, so the selection ends empty.
    EXPECT_EQ((Log{"setAllSelected(0)"}), s.m->log);
    EXPECT_TRUE(s.selected().empty());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());
}

TEST(CellViewMouse, DragsDropThePendingSelectionBeyondFivePixelsOrOneRow) {
    struct Case {
        CPoint begin;
        CPoint now;
        bool kept;
    };
    // All begin in row 2. Moving 5 pixels both ways keeps the pending selection and 6 sideways
    // drops it. 6 upwards drops it and also reaches row 1. From 58 to 61 is just 3 pixels but
    // crosses into row 3, which drops it too.
    for (Case const& c : {Case{CPoint(10, 45), CPoint(15, 50), true}, Case{CPoint(10, 45), CPoint(16, 45), false},
                          Case{CPoint(10, 45), CPoint(10, 39), false}, Case{CPoint(10, 58), CPoint(10, 61), false}}) {
        SMouseView s;
        // The pressed row has to be selected beforehand, or the press would select it at once
        // instead of waiting for the release.
        s.m->selection = {c.begin.y / 20, 7};
        s.press(c.begin.x, c.begin.y);
        s.drag(c.begin, c.now);
        s.forget();
        s.release(c.now.x, c.now.y);
        bool const applied = std::find(s.m->log.begin(), s.m->log.end(), "getRowIteratorFor") != s.m->log.end();
        EXPECT_EQ(c.kept, applied) << c.now.x << "," << c.now.y;
    }
}

// The press anchors row 1 and the drag to 105 reaches row 5. Just the current position is looked
// up; the model's anchor is the other end. Clearing first lets a shorter range drop rows a longer
// one had selected.
TEST(CellViewMouse, DraggingSelectsFromTheAnchor) {
    SMouseView s;
    s.press(10, 25);
    s.forget();
    s.drag(CPoint(10, 25), CPoint(10, 105));
    EXPECT_EQ((Log{"getRowAtPos(105)", "setAllSelected(0)", "selectFromAnchor(5,1)"}), s.m->log);
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5}), s.selected());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());
    // Other buttons do not select.
    s.forget();
    s.panel->onMouseDragMove(*dragEvent(CPoint(10, 25), CPoint(10, 145), 1));
    EXPECT_TRUE(s.m->log.empty());
}

// Rows end at 200, so no row is found at 500 and the nearest, row 9, becomes the anchor without
// being selected. A later Shift press thus has a start.
TEST(CellViewMouse, APressBelowTheRowsClearsAndAnchorsTheNearestRow) {
    SMouseView s;
    s.m->selection = {3};
    s.press(10, 500);
    EXPECT_EQ((Log{"getRowAtPos(500)", "getNearestRowAtPos(500)", "setAllSelected(0)", "makeSelectionAnchor(9)"}),
              s.m->log);
    EXPECT_TRUE(s.selected().empty());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());

    s.forget();
    s.m->selection = {3};
    fakeKeyboard()->down = {Control};
    s.press(10, 500);
    EXPECT_EQ((Log{"getRowAtPos(500)", "getNearestRowAtPos(500)", "makeSelectionAnchor(9)"}), s.m->log);
    EXPECT_EQ(std::set<int>{3}, s.selected());

    // Single selection changes nothing there.
    SMouseView single(1);
    single.m->selection = {3};
    single.press(10, 500);
    EXPECT_EQ((Log{"getRowAtPos(500)"}), single.m->log);
    EXPECT_TRUE(single.repaints().empty());
    EXPECT_TRUE(single.focused());
}

// Row 2 refuses selection, so the press stops after the lookup: the selected row 4 stays and no
// anchor is set.
TEST(CellViewMouse, RowsThatCannotBeSelectedOnlyRepaint) {
    SMouseView s;
    s.m->unselectable = {2};
    s.m->selection = {4};
    s.press(10, 45);
    EXPECT_EQ((Log{"getRowAtPos(45)"}), s.m->log);
    EXPECT_EQ(std::set<int>{4}, s.selected());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());
}

// In mode 1 the view sends no clear and leaves it to the model to replace the old row. The mock
// keeps both, which is why {1,4} is expected.
TEST(CellViewMouse, SingleSelectionIgnoresShiftAndClearsNothing) {
    SMouseView s(1);
    s.m->selection = {1};
    fakeKeyboard()->down = {Shift};
    s.press(10, 85);
    EXPECT_EQ((Log{"getRowAtPos(85)", "setSelected(4,1)", "makeSelectionAnchor(4)"}), s.m->log);
    EXPECT_EQ((std::set<int>{1, 4}), s.selected());
    EXPECT_EQ((Log{"repaint(all)"}), s.repaints());

    s.forget();
    fakeKeyboard()->down = {Control};
    s.press(10, 85);
    EXPECT_EQ((Log{"getRowAtPos(85)", "setSelected(4,0)", "makeSelectionAnchor(4)"}), s.m->log);
    // A drag in single selection selects no range.
    s.forget();
    s.drag(CPoint(10, 85), CPoint(10, 125));
    EXPECT_TRUE(s.m->log.empty());
}

TEST(CellViewMouse, ModeZeroSelectsNothingButThePressTakesTheFocus) {
    SMouseView s(0);
    s.press(10, 45);
    EXPECT_TRUE(s.m->log.empty());
    EXPECT_TRUE(s.selected().empty());
    EXPECT_TRUE(s.repaints().empty());
    EXPECT_TRUE(s.focused());
}

TEST(CellViewMouse, OtherButtonsAndNoModelOnlyTakeTheFocus) {
    SMouseView s;
    s.press(10, 45, 1);
    EXPECT_TRUE(s.selected().empty());
    EXPECT_TRUE(s.focused());

    SLinkedView bare;
    bare.panel->onMouseButtonEvent(*buttonEvent(0, 10, 10));
    EXPECT_TRUE(tookFocus(bare.f.lines()));
}

// A column answering false has handled the press. The row is looked up before, since the column is
// told it; handlers, selection, repaint and focus come after the answer and are skipped.
TEST(CellViewMouse, AColumnThatHandlesThePressBlocksEverythingElse) {
    SMouseView s;
    s.a->wantsMouse = true;
    s.a->answer = false;
    P<CRowHandler> handler = newObj<CRowHandler>(s.m.get());
    s.view->handlersRowMouseButtonEvent().add(
        TCellViewRowMouseButtonDelegate(handler.get(), &CRowHandler::onRow, false));
    s.press(10, 45);
    // The position is relative to the cell inside its paddings: x is 10 - 3 = 7 and y is 45 - 40 -
    // 2 = 3, in column 1 and row 2.
    EXPECT_EQ((Log{"mouse(1,2,7,3,0)"}), s.columnLog);
    EXPECT_EQ((Log{"getRowAtPos(45)"}), s.m->log) << "no handler, no selection";
    EXPECT_TRUE(s.repaints().empty());
    EXPECT_FALSE(s.focused());
    // The next drag selects nothing either.
    s.forget();
    s.drag(CPoint(10, 45), CPoint(10, 105));
    EXPECT_TRUE(s.m->log.empty());

    // A column that lets the event pass is told and selection follows.
    s.a->answer = true;
    s.forget();
    s.press(10, 65);
    EXPECT_EQ((Log{"mouse(1,3,7,3,0)"}), s.columnLog);
    EXPECT_EQ((Log{"getRowAtPos(65)", "handler(3,0)", "setAllSelected(0)", "setSelected(3,1)",
                   "makeSelectionAnchor(3)"}),
              s.m->log);
    EXPECT_TRUE(s.focused());
}

// A press makes a column active. The panel then follows mouse moves and tells the column once when
// the mouse is over another one; coming back takes a new press to make it active again.
TEST(CellViewMouse, TheActiveColumnIsToldWhenTheMouseLeavesIt) {
    SMouseView s;
    s.a->wantsMouse = true;
    P<CLogColumn> b = s.column(2, 50);
    b->wantsMouse = true;
    s.press(10, 45);
    EXPECT_EQ((Log{"mouse(1,2,7,3,0)"}), s.columnLog);
    s.columnLog.clear();
    // Moving within the column keeps it; moving into another ends it.
    s.panel->onMouseMoveEvent(*newObj<CMouseMoveEvent>(nullptr, CPoint(40, 45)));
    EXPECT_TRUE(s.columnLog.empty());
    s.panel->onMouseMoveEvent(*newObj<CMouseMoveEvent>(nullptr, CPoint(60, 45)));
    EXPECT_EQ((Log{"left(1)"}), s.columnLog);
    s.columnLog.clear();
    s.panel->onMouseMoveEvent(*newObj<CMouseMoveEvent>(nullptr, CPoint(10, 45)));
    EXPECT_TRUE(s.columnLog.empty()) << "no column active any more";

    // Another column taking the mouse tells the first; leaving the window ends it.
    s.press(10, 45);
    // The old column hears first that it was left, then the new one gets the press at 60 - 50 - 3
    // = 7.
    s.press(60, 45);
    EXPECT_EQ((Log{"mouse(1,2,7,3,0)", "left(1)", "mouse(2,2,7,3,0)"}), s.columnLog);
    s.columnLog.clear();
    s.panel->onMouseCrossEvent(*newObj<CMouseCrossEvent>(nullptr, 0));
    EXPECT_TRUE(s.columnLog.empty());
    s.panel->onMouseCrossEvent(*newObj<CMouseCrossEvent>(nullptr, 1));
    EXPECT_EQ((Log{"left(2)"}), s.columnLog);
    // The panel follows moves only while a column is active.
    EXPECT_EQ(0, s.panel->getFrailMouseMoveListenerEnum()->getElementCount());
}

// Handlers run after the row lookup and before the selection, and also for buttons and event types
// that select nothing, with a null row below the rows.
TEST(CellViewMouse, RowHandlersHearOfEveryButtonEventFirst) {
    SMouseView s;
    P<CRowHandler> handler = newObj<CRowHandler>(s.m.get());
    s.view->handlersRowMouseButtonEvent().add(
        TCellViewRowMouseButtonDelegate(handler.get(), &CRowHandler::onRow, false));
    s.press(10, 45);
    EXPECT_EQ((Log{"getRowAtPos(45)", "handler(2,0)", "setAllSelected(0)", "setSelected(2,1)",
                   "makeSelectionAnchor(2)"}),
              s.m->log);
    s.forget();
    s.panel->onMouseButtonEvent(*buttonEvent(3, 10, 500));
    EXPECT_EQ((Log{"getRowAtPos(500)", "handler(null,3)"}), s.m->log);
    s.forget();
    s.press(10, 45, 2);
    EXPECT_EQ((Log{"getRowAtPos(45)", "handler(2,0)"}), s.m->log);
}

// The columns cover 0 to 49 and 50 to 79; left receives the found column's left edge and may be
// passed as null.
TEST(CellViewMouse, FindingColumnsByPosition) {
    SMouseView s;
    P<CLogColumn> b = s.column(2, 30);
    int left = -1;
    EXPECT_FALSE(s.panel->findColumnAtPos(-1, &left));
    EXPECT_EQ(s.a.get(), s.panel->findColumnAtPos(0, &left).get());
    EXPECT_EQ(0, left);
    EXPECT_EQ(b.get(), s.panel->findColumnAtPos(50, &left).get());
    EXPECT_EQ(50, left);
    EXPECT_EQ(b.get(), s.panel->findColumnAtPos(79, nullptr).get());
    EXPECT_FALSE(s.panel->findColumnAtPos(80, &left)) << "the filler is never found";
}

namespace {

// Takes the view out of its frame and drops the test's hold on it.
class CViewDropper : public CObject {
public:
    explicit CViewDropper(SLinkedView* s) : m_s(s) {}
    void onRow(ICellViewModel*, ICellViewRowIterator*, IMouseButtonEvent const&) {
        // The frame has to let go first, while m_s->view still names the child; both holds go
        // inside the view's own event call.
        m_s->f.frame->removeChild(m_s->view);
        m_s->view = nullptr;
    }

private:
    SLinkedView* m_s;
};

} // namespace

// The press goes on after the handler: the selection is still made, and setCellView(null) comes
// last. What the press uses after the handlers must therefore be kept alive through the call.
TEST(CellViewMouse, AHandlerMayDropTheView) {
    SMouseView s;
    P<CMockModel> model = s.m;
    P<CViewDropper> dropper = newObj<CViewDropper>(&s);
    s.view->handlersRowMouseButtonEvent().add(
        TCellViewRowMouseButtonDelegate(dropper.get(), &CViewDropper::onRow, false));
    s.press(10, 45);
    EXPECT_FALSE(s.view);
    EXPECT_EQ((Log{"getRowAtPos(45)", "setAllSelected(0)", "setSelected(2,1)", "makeSelectionAnchor(2)",
                   "setCellView(null)"}),
              model->log);
    EXPECT_EQ(nullptr, model->cellView);
}
