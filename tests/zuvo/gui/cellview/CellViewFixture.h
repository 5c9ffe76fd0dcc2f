// What the cell view's tests share: the fake clock, keyboard and thread
// manager of this test program, a model and iterator that count and log every
// call, a column that logs what the view asks of it, and a linked view.
#ifndef TESTS_ZUVO_GUI_CELLVIEW_CELLVIEWFIXTURE_H
#define TESTS_ZUVO_GUI_CELLVIEW_CELLVIEWFIXTURE_H

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/services/Keyboard.h"
#include "zuvo/values/MultiFormatData.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/cellview/CellViewColumn.h"
#include "zuvo/gui/cellview/CellViewColumnHeader.h"
#include "zuvo/gui/cellview/CellViewContentPanel.h"
#include "zuvo/gui/cellview/CellViewModel.h"
#include "zuvo/gui/window/InputEvents.h"

#include "zuvo/gui/containers/ContainerTests.h"
#include "zuvo/gui/support/FakeTimerManager.h"
#include "zuvo/gui/support/RecordingDraw.h"

namespace gui_test {

// ---------------------------------------------------------------- services

class CFakeClock : public CObject, public virtual ITimeManager {
public:
    long long getTimeMillis() const override { return now; }
    // Stands still until it is assigned, so the time that elapses is exactly what a test adds.
    long long now = 1000000;
};

inline PT<ITimeManager> createFakeClock() {
    return newObj<CFakeClock>();
}

inline CFakeClock* fakeClock() {
    // Null when the global time manager is of another class, so createFakeClock() has to be the
    // creation function in use.
    return dynamic_cast<CFakeClock*>(ITimeManager::getGlobalInstance().get());
}

class CFakeKeyboard : public CObject, public virtual IKeyboardManager {
public:
    // Answers from the same set as isKeyDownNow(), so a key put into down counts as pressed for
    // both queries.
    bool isKeyDownEventBased(int key) const override { return down.count(key) != 0; }
    bool canCheckCurrentKeyState() const override { return false; }
    bool isKeyDownNow(int key) const override { return down.count(key) != 0; }
    String keyToString(int) const override { return String(); }
    int stringToKey(String const&) const override { return 0; }
    // Reached through the global instance and therefore shared between tests; ~SLinkedView()
    // empties it so that no pressed key carries over.
    std::set<int> down;
};

inline PT<IKeyboardManager> createFakeKeyboard() {
    return newObj<CFakeKeyboard>();
}

inline CFakeKeyboard* fakeKeyboard() {
    return dynamic_cast<CFakeKeyboard*>(IKeyboardManager::getGlobalInstance().get());
}

// Threads as the real manager makes them; sleeps are only counted.
class CSleepCountingThreads : public CObject, public virtual IThreadManager {
public:
    // Takes the real manager from its own factory function. Going through getGlobalInstance()
    // could return this very object, and the forwarding calls below would then recurse.
    CSleepCountingThreads() : m_real(createGlobalThreadManager()) {}
    PT<IThread> createThread(TDelegate0V const& delegate) override { return m_real->createThread(delegate); }
    void yield(bool always) override { m_real->yield(always); }
    // Returns at once, so waiting code costs no time. The count runs on from test to test unless
    // it is reset, so compare it with its value from before the action.
    void sleep(int) override { ++sleeps; }
    long long getCurrentThreadID() override { return m_real->getCurrentThreadID(); }
    int sleeps = 0;

private:
    P<IThreadManager> m_real;
};

inline PT<IThreadManager> createSleepCountingThreads() {
    return newObj<CSleepCountingThreads>();
}

inline CSleepCountingThreads* sleepCounter() {
    return dynamic_cast<CSleepCountingThreads*>(IThreadManager::getGlobalInstance().get());
}

// ---------------------------------------------------------------- model

class CMockModel;

// Remembers the row's index as it was when the reference was made. It stays valid until a test
// clears the flag.
class CMockRowRef : public CObject, public virtual ICellViewRowRef {
public:
    explicit CMockRowRef(int index) : index(index) {}
    bool isValid() override { return valid; }
    int index;
    bool valid = true;
};

// Stands on one row of its model at a time (-1 before the first).
class CMockIterator : public CObject, public virtual ICellViewRowIterator {
public:
    explicit CMockIterator(CMockModel* model) : m_model(model) {}
    int getRowCount() override;
    bool next() override;
    void reset() override;
    void setSelected(bool selected) override;
    bool isSelected() override;
    bool isSelectable() override;
    void setExpanded(bool) override { note("setExpanded"); }
    bool isExpanded() override { return false; }
    void makeSelectionAnchor() override;
    bool hasChildren() override { return false; }
    void setRowExtent(int top, int height) override;
    void getRowExtent(int& top, int& height) override;
    bool isEvenRow() override;
    int getLevel() override { return 0; }
    PT<ICellViewRowRef> getRowRef() override;

    // Kept at -1 before the first row, so that the first next() lands on row 0.
    int index = -1;

private:
    void note(std::string const& call);
    // The model holds its iterator through a P, so the way back is a plain pointer and the two
    // don't keep each other alive.
    CMockModel* m_model;
};

// Rows of the given heights, or count rows of one height once the view set
// it. Every call of the model and its iterator is counted in calls and
// written to the log (the frequent ones of painting and measuring only when
// logAll is set).
class CMockModel : public CObject, public virtual ICellViewModel {
public:
    // The iterator's constructor merely stores this pointer, which matters because the model's
    // other members are not built yet.
    CMockModel() : iterator(newObj<CMockIterator>(this)) {}

    // The comma expression counts the call and then yields the mode. Unlike note(), count() leaves
    // the log alone.
    int getSelectionMode() override { return count("getSelectionMode"), selectionMode; }
    void setCellView(ICellView* view) override {
        note(std::string("setCellView(") + (view ? "view" : "null") + ")");
        cellView = view;
    }
    // Every getter here hands out the one shared iterator after moving it, so a position obtained
    // earlier changes with the next call. Code that needs a lasting position has to keep a row
    // reference.
    ICellViewRowIterator* getRowIterator() override { return at("getRowIterator", -1); }
    ICellViewRowIterator* getVisibleRowIterator() override { return at("getVisibleRowIterator", -1); }
    ICellViewRowIterator* getRowIteratorFor(ICellViewRowRef* row) override {
        // The reference must be one of this mock's own, as the cast result is used directly.
        return at("getRowIteratorFor", dynamic_cast<CMockRowRef*>(row)->index);
    }
    ICellViewRowIterator* getRowAtPos(int y) override {
        int const row = rowAt(y);
        note("getRowAtPos(" + std::to_string(y) + ")");
        // A y that no row covers gives null and leaves the shared iterator where it stood.
        return row < 0 ? nullptr : static_cast<ICellViewRowIterator*>(position(row));
    }
    ICellViewRowIterator* getNearestRowAtPos(int y) override {
        note("getNearestRowAtPos(" + std::to_string(y) + ")");
        if (rowCount() == 0) return nullptr;
        int row = rowAt(y);
        // Applies when no row covers y. Three rows of height 15 cover 0 to 44, so y = -5 gives row
        // 0 and y = 60 gives row 2.
        if (row < 0) row = y < 0 ? 0 : rowCount() - 1;
        return position(row);
    }
    void setVisibleExtent(int top, int height) override {
        note("setVisibleExtent(" + std::to_string(top) + "," + std::to_string(height) + ")");
    }
    int setUniformRowHeight(int height) override {
        note("setUniformRowHeight(" + std::to_string(height) + ")");
        uniformHeight = height;
        // Multiplied in 64 bits and then capped at the largest int: 1000000 rows of 15 give
        // 15000000, while 200000000 rows of 15 would make 3000000000 and return 2147483647.
        long long total = static_cast<long long>(height) * rowCount();
        return total > 2147483647LL ? 2147483647 : static_cast<int>(total);
    }
    void sortByColumn(ICellViewColumn* column, bool ascending) override {
        note("sortByColumn(" + std::to_string(column->getID()) + "," + (ascending ? "1" : "0") + ")");
    }
    void setAllSelected(bool selected) override {
        note(std::string("setAllSelected(") + (selected ? "1" : "0") + ")");
        // Emptied in both cases, which also drops indices left from a time with more rows.
        // Selecting all then takes in rows listed in unselectable too.
        selection.clear();
        if (selected) {
            for (int i = 0; i < rowCount(); ++i) selection.insert(i);
        }
    }
    int selectFromAnchor(ICellViewRowIterator* row, bool select) override {
        int const target = dynamic_cast<CMockIterator*>(row)->index;
        note("selectFromAnchor(" + std::to_string(target) + "," + (select ? "1" : "0") + ")");
        // The range includes both ends and works in either direction: anchor 5 and target 2 cover
        // rows 2 to 5 and return 4. The result is the length of the range, not the number of rows
        // whose state changed, and the anchor stays put.
        int const from = std::min(anchor, target);
        int const to = std::max(anchor, target);
        for (int i = from; i <= to; ++i) {
            if (select) {
                selection.insert(i);
            } else {
                selection.erase(i);
            }
        }
        return to - from + 1;
    }

    // A non-empty heights decides the number of rows; count_ matters only while it is empty.
    int rowCount() const { return heights.empty() ? count_ : static_cast<int>(heights.size()); }
    // Rows placed by the last layout, or at the uniform height.
    void extentOf(int row, int& top, int& height) const {
        // Placements recorded by setRowExtent() win over the uniform height. A row beyond them is
        // computed instead: row 3 at a uniform height of 15 has its top at 45.
        if (!tops.empty() && row < static_cast<int>(tops.size())) {
            top = tops[static_cast<size_t>(row)];
            height = placedHeights[static_cast<size_t>(row)];
            return;
        }
        top = row * uniformHeight;
        height = uniformHeight;
    }
    int rowAt(int y) const {
        for (int i = 0; i < rowCount(); ++i) {
            int top = 0;
            int height = 0;
            extentOf(i, top, height);
            // The bottom edge belongs to the next row: at height 15, y = 14 is row 0 and y = 15 is
            // row 1. A row of height 0 covers no y at all.
            if (y >= top && y < top + height) return i;
        }
        return -1;
    }
    // Count rows of the given height, placed as if laid out.
    void uniformRows(int rows, int height) {
        // Needed because rowCount() would otherwise go on using the old heights and ignore the new
        // count.
        heights.clear();
        count_ = rows;
        uniformHeight = height;
    }
    CMockIterator* position(int row) {
        iterator->index = row;
        return iterator;
    }
    ICellViewRowIterator* at(char const* call, int row) {
        note(call);
        return position(row);
    }
    void count(std::string const& call) { ++calls[call]; }
    void note(std::string const& call) {
        // Counts under the bare name, so "setRowExtent(0,24)" adds to "setRowExtent". Without a
        // parenthesis find() returns npos and substr() keeps the whole text.
        count(call.substr(0, call.find('(')));
        log.push_back(call);
    }
    int totalCalls() const {
        int total = 0;
        // Looking up an absent name with calls["..."] inserts a zero entry, which doesn't alter
        // this sum.
        for (auto const& entry : calls) total += entry.second;
        return total;
    }
    // Drops the records of calls only; rows, placements, selection and anchor remain as they are.
    void forget() {
        log.clear();
        calls.clear();
    }

    int selectionMode = 2;
    ICellView* cellView = nullptr;
    P<CMockIterator> iterator;
    // Heights of the rows a layout measures; empty for count_ rows.
    std::vector<int> heights;
    int count_ = 0;
    int uniformHeight = 0;
    std::vector<int> tops;
    std::vector<int> placedHeights;
    std::set<int> selection;
    // Consulted by isSelectable() alone. The selecting methods accept these rows all the same, so
    // a test can tell whether the caller asked first.
    std::set<int> unselectable;
    int anchor = 0;
    // The reference handed out last, kept so that a test can reach it and turn its valid flag off.
    P<CMockRowRef> lastRef;
    bool logAll = false;
    std::map<std::string, int> calls;
    std::vector<std::string> log;
};

inline void CMockIterator::note(std::string const& call) {
    // Calls are counted either way; logAll decides only whether they reach the log as well.
    // setSelected(), makeSelectionAnchor() and setRowExtent() go straight to the model's note()
    // and are therefore logged regardless.
    if (m_model->logAll) {
        m_model->note(call);
    } else {
        m_model->count(call.substr(0, call.find('(')));
    }
}
inline int CMockIterator::getRowCount() {
    note("getRowCount");
    return m_model->rowCount();
}
inline bool CMockIterator::next() {
    note("next");
    // At the end the iterator stays on the last row: with three rows, next() succeeds three times
    // from -1, then fails with index still 2.
    if (index + 1 >= m_model->rowCount()) return false;
    ++index;
    return true;
}
inline void CMockIterator::reset() {
    note("reset");
    index = -1;
}
inline void CMockIterator::setSelected(bool selected) {
    m_model->note("setSelected(" + std::to_string(index) + "," + (selected ? "1" : "0") + ")");
    if (selected) {
        m_model->selection.insert(index);
    } else {
        m_model->selection.erase(index);
    }
}
inline bool CMockIterator::isSelected() {
    note("isSelected");
    return m_model->selection.count(index) != 0;
}
inline bool CMockIterator::isSelectable() {
    note("isSelectable");
    return m_model->unselectable.count(index) == 0;
}
inline void CMockIterator::makeSelectionAnchor() {
    m_model->note("makeSelectionAnchor(" + std::to_string(index) + ")");
    m_model->anchor = index;
}
inline void CMockIterator::setRowExtent(int top, int height) {
    m_model->note("setRowExtent(" + std::to_string(top) + "," + std::to_string(height) + ")");
    // Both vectors grow together, so one index serves both, and rows skipped over get top 0 and
    // height 0. The iterator must stand on a row here, since -1 is no usable index.
    if (index >= static_cast<int>(m_model->tops.size())) {
        m_model->tops.resize(static_cast<size_t>(index) + 1);
        m_model->placedHeights.resize(static_cast<size_t>(index) + 1);
    }
    m_model->tops[static_cast<size_t>(index)] = top;
    m_model->placedHeights[static_cast<size_t>(index)] = height;
}
inline void CMockIterator::getRowExtent(int& top, int& height) {
    note("getRowExtent");
    m_model->extentOf(index, top, height);
}
inline bool CMockIterator::isEvenRow() {
    note("isEvenRow");
    // Row 0 is even. Before the first row the answer is false, because -1 % 2 is -1 in C++.
    return index % 2 == 0;
}
inline PT<ICellViewRowRef> CMockIterator::getRowRef() {
    note("getRowRef");
    // Each call makes a new object, so two references to the same row differ by address and have
    // to be compared by index.
    m_model->lastRef = newObj<CMockRowRef>(index);
    return PT<ICellViewRowRef>(m_model->lastRef.get());
}

// ---------------------------------------------------------------- column

// Contents of a fixed size (or the per-row widths given); logs to the given
// log "paint(<ID>,<rect>,<colour>)" for each cell painted and what it hears of
// the mouse. Its mouse answer is taken from answer.
class CLogColumn : public CCellViewColumn {
public:
    CLogColumn(int id, Log* log, int width = 50, bool sameWidth = true, bool sameHeight = true)
        : CCellViewColumn(id, sameWidth, sameHeight), m_log(log) {
        setWidth(width);
    }

    int compareCellContents(IBase*, void*, IBase*, void*) override { return 0; }
    void paintCell(IDraw& draw, CRect const& rect, ICellViewRowIterator*) override {
        // The colour is the one set in draw at the time of the call, which lets a test see what
        // the view chose for this cell.
        m_log->push_back("paint(" + std::to_string(getID()) + "," + rectText(rect) + "," +
                         std::to_string(draw.getColor().getValue()) + ")");
    }
    bool wantsMouseButtonEvents() const override { return wantsMouse; }
    void onMouseLeftColumn() override { m_log->push_back("left(" + std::to_string(getID()) + ")"); }
    bool onMouseButtonEvent(ICellViewRowIterator* row, CPoint const& p, IMouseButtonEvent const& event) override {
        int const index = dynamic_cast<CMockIterator*>(row)->index;
        m_log->push_back("mouse(" + std::to_string(getID()) + "," + std::to_string(index) +
                         "," + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                         std::to_string(event.getType()) + ")");
        return answer;
    }

    bool wantsMouse = false;
    bool answer = true;
    // Size of the contents alone. The layout adds paddings and grid lines: a height of 11 makes a
    // row of 15, or 16 with horizontal lines.
    int contentsWidth = 20;
    int contentsHeight = 11;
    // Sizes by row index for columns measured per row.
    std::map<int, int> rowWidths;
    std::map<int, int> rowHeights;

protected:
    // Draws nothing, as paintCell() above already logs the cell as a whole.
    void paintCellContents(IDraw&, CRect const&, ICellViewRowIterator*) override {}
    int calcCellContentsWidth(ICellViewRowIterator* row) const override {
        CMockIterator const* it = dynamic_cast<CMockIterator const*>(row);
        // A null row, or an iterator of another class, fails the cast and gets contentsWidth, just
        // as a row without an entry does.
        if (it) {
            auto found = rowWidths.find(it->index);
            if (found != rowWidths.end()) return found->second;
        }
        return contentsWidth;
    }
    int calcCellContentsHeight(ICellViewRowIterator* row) const override {
        CMockIterator const* it = dynamic_cast<CMockIterator const*>(row);
        if (it) {
            auto found = rowHeights.find(it->index);
            if (found != rowHeights.end()) return found->second;
        }
        return contentsHeight;
    }

private:
    // Not owned; the log has to live as long as the column may still be painted or hear of the
    // mouse.
    Log* m_log;
};

// ---------------------------------------------------------------- the view

// Writes "ensureVisible(<rect>)" for each scroll it is asked for; throws
// std::runtime_error instead while failScroll is set.
class CRecordingCellView : public CCellView {
public:
    void ensureVisible(CRect const& rect) override {
        // Thrown before the entry is written, so a failed scroll leaves no trace in scrolls. A
        // successful one is recorded first and then carried out by the base class.
        if (failScroll) throw std::runtime_error("scroll failed");
        scrolls.push_back("ensureVisible(" + rectText(rect) + ")");
        CCellView::ensureVisible(rect);
    }
    Log scrolls;
    bool failScroll = false;
};

// An empty piece of dragged data.
class CTestData : public CObject, public virtual IMultiFormatData {};

inline CCellViewContentPanel* contentPanelOf(ICellView* view) {
    P<IScrollPanel> scroll = view->getScrollPanel();
    P<IScrollContentPanel> content = scroll->getContentPanel();
    std::vector<IWindow*> children = childrenOf(content);
    // The cell panel is expected to be the first child of the scroll panel's content panel. No
    // child, or a first child of another class, gives null.
    return children.empty() ? nullptr : dynamic_cast<CCellViewContentPanel*>(children.front());
}

// A view "V" linked in a frame, its content panel "C" at 400 by 1000 and the
// scroll panel's view port at 300 by 200; the logs start empty.
struct SLinkedView {
    SLinkedView() : view(newObj<CRecordingCellView>()) {
        view->setID(String("V"));
        // Linking comes first, because the steps below look up the panel and its fake core through
        // the linked view.
        f.frame->addChild(view);
        panel = contentPanelOf(view);
        panel->setID(String("C"));
        scroll = view->getScrollPanel();
        scroll->setID(String("S"));
        panel->setSize(CSize(400, 1000));
        // The fake core's client rectangle is set by hand so that it agrees with the size just
        // given to the panel.
        panelCore()->clientRect = CRect(0, 0, 400, 1000);
        // Clearing comes last, so that repaints and calls caused by the set-up don't show up in a
        // test's expectations.
        f.lines().clear();
        panelCore()->paintRequests.clear();
        viewCore()->paintRequests.clear();
    }
    ~SLinkedView() {
        fakeKeyboard()->down.clear();
        // Detaches the model while the view is still whole, since a model holds its view as a
        // plain pointer. The check allows for a test that has already let go of the view.
        if (view) view->setModel(nullptr);
    }

    CFakeCoreCanvasWindow* panelCore() { return fakeCoreOf<CFakeCoreCanvasWindow>(panel); }
    CFakeCoreCanvasWindow* viewCore() { return fakeCoreOf<CFakeCoreCanvasWindow>(view); }
    CFakeCoreScrollPanel* scrollCore() { return fakeCoreOf<CFakeCoreScrollPanel>(scroll); }
    std::vector<std::string>& repaints() { return panelCore()->paintRequests; }

    P<CLogColumn> column(int id, int width = 50) {
        // All columns made here write to the same columnLog, so their entries appear in call order
        // and are told apart by ID.
        P<CLogColumn> c = newObj<CLogColumn>(id, &columnLog, width);
        view->addColumn(c);
        return c;
    }
    P<CMockModel> model() {
        P<CMockModel> m = newObj<CMockModel>();
        view->setModel(m);
        // Forgets the calls made while attaching, so counts begin at zero. The model has no rows
        // yet; tests fill it afterwards and the next layout picks them up.
        m->forget();
        return m;
    }

    // Declared first and so destroyed last: the frame outlives the pointers to the view and scroll
    // panel below.
    SContainerFrame f;
    P<CRecordingCellView> view;
    // Not owned, and usable only while the view keeps its panel.
    CCellViewContentPanel* panel = nullptr;
    P<IScrollPanel> scroll;
    Log columnLog;
};

inline P<CMouseButtonEvent> buttonEvent(int type, int x, int y, int number = 0) {
    return newObj<CMouseButtonEvent>(nullptr, type, number, CPoint(x, y));
}

inline P<CMouseDragEvent> dragEvent(CPoint const& begin, CPoint const& now, int number = 0) {
    return newObj<CMouseDragEvent>(nullptr, begin, now, number);
}

} // namespace gui_test

#endif
