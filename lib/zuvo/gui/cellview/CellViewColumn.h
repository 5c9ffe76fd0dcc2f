// The columns of a cell view: each decides how the cells of one column are
// measured, painted and clicked. The view keeps its columns in order; its
// content asks every column for the sizes of its cells, lets it paint the
// visible ones and hands it the mouse button events that fall into its cells.
#ifndef ZUVO_GUI_CELLVIEWCOLUMN_H
#define ZUVO_GUI_CELLVIEWCOLUMN_H

#include <cstdint>

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

class ICanvasWindow;
class ICellView;
class ICellViewColumnHeader;
class ICellViewRowIterator;
class IDraw;
class IMouseButtonEvent;

// Widths are full widths on the screen, the view's cell paddings and grid line
// included; the column's header is as wide. Setters only store: whoever changes
// what layout or painting depends on asks the view to lay out or repaint.
class ZUVO_API ICellViewColumn : public virtual IBase {
public:
    virtual int getID() const = 0;
    // The window the cells appear in and the view the column belongs to, set
    // by the view when the column is inserted; neither is held.
    virtual void setViewWindow(ICanvasWindow* window) = 0;
    virtual PT<ICanvasWindow> getViewWindow() = 0;
    virtual void setCellView(ICellView* view) = 0;
    virtual PT<ICellView> getCellView() = 0;
    // The column holds its header; the header points back without a hold.
    virtual void setHeader(ICellViewColumnHeader* header) = 0;
    virtual PT<ICellViewColumnHeader> getHeader() const = 0;
    // Measuring one row stands for all.
    virtual bool haveAllCellsSameHeight() const = 0;
    virtual bool haveAllCellsSameWidth() const = 0;
    // The size of the cell in the iterator's row, without the view's paddings.
    virtual int calcCellWidth(ICellViewRowIterator* row) const = 0;
    virtual int calcCellHeight(ICellViewRowIterator* row) const = 0;
    // The view sets the width from the cells.
    virtual void setEnableAutoWidth(bool enable) = 0;
    virtual bool getEnableAutoWidth() const = 0;
    // The view keeps the column at least as wide as its header's minimum.
    virtual void setEnableHeaderBasedAutoWidth(bool enable) = 0;
    virtual bool getEnableHeaderBasedAutoWidth() const = 0;
    virtual void setWidth(int width) = 0;
    virtual int getWidth() const = 0;
    // Where contents sit across and down a cell, as fractions of the free
    // space: 0 left or top, 0.5 centred, 1 right or bottom.
    virtual void setHorzAlign(double align) = 0;
    virtual double getHorzAlign() const = 0;
    virtual void setVertAlign(double align) = 0;
    virtual double getVertAlign() const = 0;
    // A click on the header sorts by the column.
    virtual bool isSortable() const = 0;
    // The user may drag the header's border.
    virtual bool isResizable() const = 0;
    // Paints the cell of the iterator's row into the rectangle, in the colour
    // and clip the caller set.
    virtual void paintCell(IDraw& draw, CRect const& rect, ICellViewRowIterator* row) = 0;
    // Compares two cells for a model that sorts; the toolkit never calls it.
    virtual int compareCellContents(IBase* object1, void* data1, IBase* object2, void* data2) = 0;
    virtual bool wantsMouseButtonEvents() const = 0;
    // The mouse is no longer over the column.
    virtual void onMouseLeftColumn() = 0;
    // An event at the position, in the cell's inner coordinates; true when the
    // column did not handle it, false when it did.
    virtual bool onMouseButtonEvent(ICellViewRowIterator* row, CPoint const& position,
                                    IMouseButtonEvent const& event) = 0;
    // 0 unsorted, 1 the view is sorted by the column ascending, 2 descending.
    virtual void setSortType(int sortType) = 0;
    virtual int getSortType() const = 0;
};

// What every column shares: the settings, the tree indentation of rows and the
// expand boxes of rows with children, with the click on them. A subclass says
// what a cell shows through the contents hooks and compareCellContents.
//
// A new column has width 0, sort type 0, is not sortable but resizable, has no
// expand boxes, expand box space 4, indentation 0, alignments 0 and 0.5 and no
// automatic widths.
class ZUVO_API CCellViewColumn : public CObject, public virtual ICellViewColumn {
public:
    // The expand box is a square of this many pixels.
    static constexpr int ExpandBoxSize = 9;

    CCellViewColumn(int id, bool allCellsSameWidth, bool allCellsSameHeight);
    // Detaches the header from the column before releasing it.
    ~CCellViewColumn() override;
    CCellViewColumn(CCellViewColumn const&) = delete;
    CCellViewColumn& operator=(CCellViewColumn const&) = delete;

    int getID() const override;
    void setViewWindow(ICanvasWindow* window) override;
    PT<ICanvasWindow> getViewWindow() override;
    void setCellView(ICellView* view) override;
    PT<ICellView> getCellView() override;
    // The old header is detached first and the new one attached last; setting
    // the header already set is safe.
    void setHeader(ICellViewColumnHeader* header) override;
    PT<ICellViewColumnHeader> getHeader() const override;
    bool haveAllCellsSameHeight() const override;
    bool haveAllCellsSameWidth() const override;
    // The contents' width plus the row's indentation, plus the expand box and
    // its space for every row when boxes are included.
    int calcCellWidth(ICellViewRowIterator* row) const override;
    // The contents' height, at least the expand box's when boxes are included.
    int calcCellHeight(ICellViewRowIterator* row) const override;
    void setEnableAutoWidth(bool enable) override;
    bool getEnableAutoWidth() const override;
    void setEnableHeaderBasedAutoWidth(bool enable) override;
    bool getEnableHeaderBasedAutoWidth() const override;
    void setWidth(int width) override;
    int getWidth() const override;
    void setHorzAlign(double align) override;
    double getHorzAlign() const override;
    void setVertAlign(double align) override;
    double getVertAlign() const override;
    bool isSortable() const override;
    bool isResizable() const override;
    // Indents by the row's level, paints the expand box of a row with children
    // centred in height and leaves the box's space for a row without, so the
    // contents of a level line up, then paints the contents in what is left.
    void paintCell(IDraw& draw, CRect const& rect, ICellViewRowIterator* row) override;
    // The include-expand-boxes flag.
    bool wantsMouseButtonEvents() const override;
    void onMouseLeftColumn() override;
    // Handles every event in the expand box's hit area (13 pixels wide, from 2
    // left of the box to 2 right of it, and 13 high centred in the row's
    // extent, or the whole extent when that is 12 or less); only a click of
    // the left button there toggles the row's expansion.
    bool onMouseButtonEvent(ICellViewRowIterator* row, CPoint const& position,
                            IMouseButtonEvent const& event) override;
    void setSortType(int sortType) override;
    int getSortType() const override;

    void setIndentPerLevel(int indent) { m_indentPerLevel = indent; }
    int getIndentPerLevel() const { return m_indentPerLevel; }
    void setIncludeExpandBoxes(bool include) { m_includeExpandBoxes = include; }
    bool getIncludeExpandBoxes() const { return m_includeExpandBoxes; }
    // The gap between the expand box and the contents.
    void setExpandBoxSpace(int space) { m_expandBoxSpace = space; }
    int getExpandBoxSpace() const { return m_expandBoxSpace; }
    void setSortable(bool sortable) { m_sortable = sortable; }
    void setResizable(bool resizable) { m_resizable = resizable; }

    // A box with its top-left corner at the point: a plus for a collapsed row,
    // a minus for an expanded one.
    void paintExpandBox(IDraw& draw, CPoint const& point, bool expanded);

protected:
    // Paints the contents of the row into what paintCell left of the cell.
    virtual void paintCellContents(IDraw& draw, CRect const& rect, ICellViewRowIterator* row) = 0;
    virtual int calcCellContentsWidth(ICellViewRowIterator* row) const = 0;
    virtual int calcCellContentsHeight(ICellViewRowIterator* row) const = 0;

private:
    int indentOf(ICellViewRowIterator* row) const;

    int32_t m_id;
    bool m_allCellsSameWidth;
    bool m_allCellsSameHeight;
    int32_t m_indentPerLevel;
    bool m_includeExpandBoxes;
    int32_t m_expandBoxSpace;
    ICellView* m_cellView;
    ICanvasWindow* m_viewWindow;
    P<ICellViewColumnHeader> m_header;
    bool m_autoWidth;
    bool m_headerBasedAutoWidth;
    int32_t m_width;
    int32_t m_sortType;
    double m_horzAlign;
    double m_vertAlign;
    bool m_sortable;
    bool m_resizable;
};

// A column of empty cells: 0 by 0, painting nothing, every pair equal. The
// cell view's filler column is one.
class ZUVO_API CEmptyCellViewColumn : public CCellViewColumn {
public:
    explicit CEmptyCellViewColumn(int id);

    int compareCellContents(IBase* object1, void* data1, IBase* object2, void* data2) override;

protected:
    void paintCellContents(IDraw& draw, CRect const& rect, ICellViewRowIterator* row) override;
    int calcCellContentsWidth(ICellViewRowIterator* row) const override;
    int calcCellContentsHeight(ICellViewRowIterator* row) const override;
};

} // namespace gui
} // namespace zuvo

#endif
