// What a cell view shows: rows that an application's model owns. The view, its
// content panel and its columns reach the rows only through the model and the
// row iterators it lends; an iterator also stands for its current row whenever
// a row is passed to a column or to a row handler. The toolkit implements none
// of these interfaces, and they declare only what the toolkit calls.
//
// Iterators are lent: callers take no reference to them and use each only
// until the operation that obtained it ends, never two of one model at once,
// so a model may keep one iterator and reposition it for every request. An
// iterator stays usable while the caller calls setUniformRowHeight,
// setAllSelected and selectFromAnchor, and while the view's row handlers run.
//
// Rows have a vertical extent (top, height) in content coordinates, following
// the iteration order from top to bottom without gaps; a selection state, an
// expansion state, a tree level (0 at the top) and an even or odd parity for
// colouring. One row is the selection anchor.
#ifndef ZUVO_GUI_CELLVIEWMODEL_H
#define ZUVO_GUI_CELLVIEWMODEL_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

class ICellView;
class ICellViewColumn;
class ICellViewRowRef;

class ZUVO_API ICellViewRowIterator : public virtual IBase {
public:
    // Only compared with 0.
    virtual int getRowCount() = 0;
    // Moves to the next row (the first one after creation or reset); false
    // when there is none.
    virtual bool next() = 0;
    // Back to before the first row.
    virtual void reset() = 0;

    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() = 0;
    // A row that answers false is not selected by a press.
    virtual bool isSelectable() = 0;
    // The model decides how rows appear and disappear.
    virtual void setExpanded(bool expanded) = 0;
    virtual bool isExpanded() = 0;
    // The current row becomes the anchor of selectFromAnchor.
    virtual void makeSelectionAnchor() = 0;
    // An expand box is drawn for a row with children.
    virtual bool hasChildren() = 0;
    // Stores the current row's extent; a layout gives consecutive extents in
    // iteration order from 0.
    virtual void setRowExtent(int top, int height) = 0;
    // The extent as setRowExtent stored it or setUniformRowHeight implies.
    virtual void getRowExtent(int& top, int& height) = 0;
    // True: the row takes the even-row colours.
    virtual bool isEvenRow() = 0;
    virtual int getLevel() = 0;
    // A reference to the current row that stays meaningful while rows change.
    virtual PT<ICellViewRowRef> getRowRef() = 0;
};

class ZUVO_API ICellViewRowRef : public virtual IBase {
public:
    // False once the row is no longer in the model.
    virtual bool isValid() = 0;
};

class ZUVO_API ICellViewModel : public virtual IBase {
public:
    // 0: rows are not selected by mouse; 2: multiple selection; any other
    // value: single selection.
    virtual int getSelectionMode() = 0;
    // The view that shows the model, or null when it is replaced; the model
    // may keep the pointer, unowned.
    virtual void setCellView(ICellView* view) = 0;

    // Before the first of all rows.
    virtual ICellViewRowIterator* getRowIterator() = 0;
    // Before the first of at least every row that meets the extent last given
    // to setVisibleExtent, top to bottom; rows outside are skipped by the caller.
    virtual ICellViewRowIterator* getVisibleRowIterator() = 0;
    // On the referenced row; called only after the reference answered isValid.
    virtual ICellViewRowIterator* getRowIteratorFor(ICellViewRowRef* row) = 0;
    // On the row whose extent contains y, or null.
    virtual ICellViewRowIterator* getRowAtPos(int y) = 0;
    // On the row nearest to y, or null.
    virtual ICellViewRowIterator* getNearestRowAtPos(int y) = 0;

    // The visible part of the content.
    virtual void setVisibleExtent(int top, int height) = 0;
    // Every row takes the height; the result is the height of all rows.
    virtual int setUniformRowHeight(int height) = 0;
    // Reorders the rows by the column.
    virtual void sortByColumn(ICellViewColumn* column, bool ascending) = 0;
    virtual void setAllSelected(bool selected) = 0;
    // Every row from the anchor to the row, both included, takes the state;
    // the result is the number of rows in that range (1 for the anchor itself).
    virtual int selectFromAnchor(ICellViewRowIterator* row, bool select) = 0;
};

} // namespace gui
} // namespace zuvo

#endif
