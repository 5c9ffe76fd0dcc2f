// What the tests of the cell view's columns and headers share: a row that a
// test places and shapes, a column of fixed contents sizes, and a cell view
// that keeps columns and colours and sorts and resizes as the real view does.
#ifndef TESTS_ZUVO_GUI_CONTROLS3_CELLVIEWTESTS_H
#define TESTS_ZUVO_GUI_CONTROLS3_CELLVIEWTESTS_H

#include <map>
#include <string>
#include <vector>

#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/cellview/CellViewColumn.h"
#include "zuvo/gui/cellview/CellViewColumnHeader.h"
#include "zuvo/gui/cellview/CellViewModel.h"
#include "zuvo/gui/window/InputEvents.h"

#include "zuvo/gui/support/RecordingDraw.h"

#include "ViewTests.h"

namespace gui_test {

// One row, as a model's iterator stands on it. setExpanded is written to the
// log as "setExpanded(<0|1>)".
class CFakeRow : public CObject, public virtual ICellViewRowIterator {
public:
    // A null log is allowed: the row then works the same and setExpanded writes nothing. A log
    // that is given must outlive the row.
    explicit CFakeRow(Log* log = nullptr) : m_log(log) {}

    int getRowCount() override { return 1; }
    bool next() override { return false; }
    void reset() override {}
    void setSelected(bool value) override { selected = value; }
    bool isSelected() override { return selected; }
    bool isSelectable() override { return true; }
    // Each call is logged, also one that sets the value the row already has, so a test sees calls
    // and not just changes.
    void setExpanded(bool value) override {
        if (m_log) m_log->push_back(std::string("setExpanded(") + (value ? "1" : "0") + ")");
        expanded = value;
    }
    bool isExpanded() override { return expanded; }
    void makeSelectionAnchor() override {}
    bool hasChildren() override { return children; }
    void setRowExtent(int t, int h) override {
        top = t;
        height = h;
    }
    void getRowExtent(int& t, int& h) override {
        t = top;
        h = height;
    }
    bool isEvenRow() override { return true; }
    int getLevel() override { return level; }
    PT<ICellViewRowRef> getRowRef() override { return nullptr; }

    // Tests set these fields directly, which writes nothing to the log. The defaults make a
    // collapsed leaf at level 0, 20 pixels high.
    int level = 0;
    bool children = false;
    bool expanded = false;
    bool selected = false;
    int top = 0;
    int height = 20;

private:
    Log* m_log;
};

// Contents of a fixed size; painting them writes "contents(<rect>)" to the
// log of the drawing surface given.
class CFixedColumn : public CCellViewColumn {
public:
    CFixedColumn(int id, int contentsWidth, int contentsHeight, Log* log = nullptr)
        : CCellViewColumn(id, false, false), contentsWidth(contentsWidth), contentsHeight(contentsHeight),
          m_log(log) {}

    // Both pointers must point at ints. The sign carries the order: 3 against 5 gives -2, equal
    // values give 0.
    int compareCellContents(IBase*, void* a, IBase*, void* b) override {
        return *static_cast<int*>(a) - *static_cast<int*>(b);
    }

    int contentsWidth;
    int contentsHeight;

protected:
    // The rectangle logged is what paintCell leaves after the indentation and the expand box, so
    // it shows where the contents start: a cell (3,40,100,20) at level 2, with 16 per level and
    // boxes on, gives contents(48,40,55,20).
    void paintCellContents(IDraw&, CRect const& rect, ICellViewRowIterator*) override {
        if (m_log) m_log->push_back("contents(" + rectText(rect) + ")");
    }
    int calcCellContentsWidth(ICellViewRowIterator*) const override { return contentsWidth; }
    int calcCellContentsHeight(ICellViewRowIterator*) const override { return contentsHeight; }

private:
    Log* m_log;
};

// Keeps columns, a filler column with its header and the colours set, and
// sorts and resizes columns as the cell view does: sortByColumn marks the
// column (0 on the others) and changeColumnWidth sets the width and turns
// the automatic widths off. Both write "sort(<ID>,<1|0>)" and
// "width(<ID>,<width>)" to the log. Never linked.
class CFakeCellView : public CCanvasWindow, public virtual ICellView {
public:
    // The filler stays out of the columns list, so getColumnCount does not count it and findColumn
    // gives -1 for it. The log must not be null, as sortByColumn and changeColumnWidth write to it
    // directly.
    explicit CFakeCellView(Log* log) : m_log(log) {
        filler = newObj<CEmptyCellViewColumn>(-1);
        filler->setCellView(this);
        filler->setViewWindow(this);
        filler->setHeader(P<ICellViewColumnHeader>(newObj<CCellViewColumnHeader>()));
    }
    // Columns know the view without holding it, and a test may keep one longer than the view, so
    // each is told that the view is gone before the view is torn down.
    ~CFakeCellView() override {
        for (P<ICellViewColumn> const& column : columns) column->setCellView(nullptr);
        filler->setCellView(nullptr);
        destruct();
    }

    // A mask may name several colours; each bit gets an entry of its own, so 0x3 stores the colour
    // under 1 and under 2. Bits above 0x10000 are ignored.
    void setColor(int mask, CColor const& color) override {
        for (int bit = 1; bit <= 0x10000; bit <<= 1) {
            if (mask & bit) colors[bit] = color;
        }
    }
    void setDefaultColor(int mask) override {
        for (int bit = 1; bit <= 0x10000; bit <<= 1) {
            if (mask & bit) colors.erase(bit);
        }
    }
    // The lowest bit set in the mask decides alone: with 0x3 and only 2 stored the answer is
    // false. The colour passed in is then left untouched, so a default the caller put there
    // survives. An empty mask gives false too.
    bool getColor(int mask, CColor& color) override {
        for (int bit = 1; bit <= 0x10000; bit <<= 1) {
            if (!(mask & bit)) continue;
            auto found = colors.find(bit);
            if (found == colors.end()) return false;
            color = found->second;
            return true;
        }
        return false;
    }
    void setEnableVertGridLines(bool) override {}
    bool getEnableVertGridLines() const override { return false; }
    void setEnableHorzGridLines(bool) override {}
    bool getEnableHorzGridLines() const override { return false; }
    void setLineHighlightSize(int) override {}
    int getLineHighlightSize() const override { return 0; }
    void addColumn(ICellViewColumn* column) override { insertColumnAt(-1, column); }
    // A negative index appends; any other must lie between 0 and the number of columns. The list
    // holds a reference to the column. This object is both the cell view and the window, so the
    // column gets it twice.
    void insertColumnAt(int index, ICellViewColumn* column) override {
        if (index < 0) index = static_cast<int>(columns.size());
        columns.insert(columns.begin() + index, P<ICellViewColumn>(column));
        column->setCellView(this);
        column->setViewWindow(this);
    }
    void removeColumn(ICellViewColumn* column) override {
        int index = findColumn(column);
        if (index >= 0) removeColumnAt(index);
    }
    // The column is detached before it is erased, as erasing may drop the last reference to it.
    // The index must be valid; removeColumn makes sure of that with findColumn.
    void removeColumnAt(int index) override {
        columns[index]->setCellView(nullptr);
        columns[index]->setViewWindow(nullptr);
        columns.erase(columns.begin() + index);
    }
    void removeAllColumns() override {
        while (!columns.empty()) removeColumnAt(0);
    }
    void setHorzCellPadding(int) override {}
    int getHorzCellPadding() const override { return 0; }
    void setVertCellPadding(int) override {}
    int getVertCellPadding() const override { return 0; }
    int getColumnCount() const override { return static_cast<int>(columns.size()); }
    PT<ICellViewColumn> getColumnAt(int index) override { return PT<ICellViewColumn>(columns[index].get()); }
    int findColumn(ICellViewColumn* column) override {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].get() == column) return static_cast<int>(i);
        }
        return -1;
    }
    int findColumnWithID(int id) override {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i]->getID() == id) return static_cast<int>(i);
        }
        return -1;
    }
    // The width is logged and set as given, so a limit seen in the log comes from the caller. A
    // width equal to the present one is logged as well.
    void changeColumnWidth(ICellViewColumn* column, int width) override {
        m_log->push_back("width(" + std::to_string(column->getID()) + "," + std::to_string(width) + ")");
        column->setWidth(width);
        column->setEnableAutoWidth(false);
        column->setEnableHeaderBasedAutoWidth(false);
    }
    void setModel(ICellViewModel*) override {}
    PT<ICellViewModel> getModel() override { return nullptr; }
    CRect getViewPortRect() const override { return CRect(); }
    void ensureVisible(CRect const&) override {}
    PT<IScrollPanel> getScrollPanel() override { return nullptr; }
    // The marks of the listed columns are cleared first, so a column sorted earlier loses its own
    // and findSortColumn finds the new one. 1 stands for ascending, 2 for descending.
    void sortByColumn(ICellViewColumn* column, bool ascending) override {
        m_log->push_back("sort(" + std::to_string(column->getID()) + "," + (ascending ? "1" : "0") + ")");
        for (P<ICellViewColumn> const& c : columns) c->setSortType(0);
        column->setSortType(ascending ? 1 : 2);
    }
    int findSortColumn() const override {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i]->getSortType() != 0) return static_cast<int>(i);
        }
        return -1;
    }
    TCellViewRowMouseButtonDelegateGroup& handlersRowMouseButtonEvent() override { return m_rowHandlers; }
    TCellViewColumnWidthDelegateGroup& handlersUserChangedColumnWidth() override { return m_widthHandlers; }
    void setHighlightLine(int) override {}
    int getHighlightLine() const override { return -1; }
    void setDragDropAutoScrollEnabled(bool) override {}
    bool getDragDropAutoScrollEnabled() const override { return false; }
    PT<ICellViewColumn> getFillerColumn() override { return PT<ICellViewColumn>(filler.get()); }
    void invalidateContents(TConstOptArg<CRect>) override {}
    void validateContents() override {}
    void repaintContents(TConstOptArg<CRect>) override {}

    std::vector<P<ICellViewColumn> > columns;
    P<ICellViewColumn> filler;
    std::map<int, CColor> colors;

private:
    Log* m_log;
    TCellViewRowMouseButtonDelegateGroup m_rowHandlers;
    TCellViewColumnWidthDelegateGroup m_widthHandlers;
};

// A header that shows its layout steps.
class CProbeHeader : public CCellViewColumnHeader {
public:
    using CCellViewColumnHeader::calcInnerLayout;
    using CCellViewColumnHeader::calcInnerRect;
    using CCellViewColumnHeader::isDraggableBorder;
};

// Types are 0 for a press, 1 for a release, 2 for a click and 3 for a double click; numbers are 0
// for the left, 1 for the right and 2 for the middle button. The default y is the middle of a
// header 20 high.
inline P<CMouseButtonEvent> button(int type, int x, int y = 10, int number = 0) {
    return newObj<CMouseButtonEvent>(nullptr, type, number, CPoint(x, y));
}

// The begin point stays the same in all events of one drag, so the distance is always measured
// from there: (37,10) to (-13,10) is 50 pixels to the left.
inline P<CMouseDragEvent> drag(CPoint const& begin, CPoint const& now, int number = 0) {
    return newObj<CMouseDragEvent>(nullptr, begin, now, number);
}

} // namespace gui_test

#endif
