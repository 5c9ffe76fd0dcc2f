// The column header of a cell view: the window above a column's cells that
// looks like a raised button with a sort mark, lets the user drag its borders
// to resize columns and sorts the view by its column when clicked. The view
// lines the headers of its columns up in its header row, each as wide as its
// column.
#ifndef ZUVO_GUI_CELLVIEWCOLUMNHEADER_H
#define ZUVO_GUI_CELLVIEWCOLUMNHEADER_H

#include <cstdint>

#include "zuvo/gui/controls/CanvasWindow.h"

namespace zuvo {
namespace gui {

class ICellView;
class ICellViewColumn;

class ZUVO_API ICellViewColumnHeader : public virtual IBase {
public:
    // The column shown; not held (the column holds its header).
    virtual void setColumn(ICellViewColumn* column) = 0;
    virtual PT<ICellViewColumn> getColumn() = 0;
    // The header as the window the view puts into its header row.
    virtual PT<IWindow> getWindow() = 0;
    virtual CSize calcMinSize() const = 0;
};

// Colours come from the column's cell view at every paint; an index the view
// has not set gets the header's default: white background and light edges,
// dark grey dark edges, black contents, light and dark grey sort mark.
//
// A header only works fully while its column belongs to a cell view. Without
// a column, or with a column in no cell view, it paints its background and
// edges in the default colours and nothing else, never sorts, resizes or
// changes the cursor, and its desired width is 0 without a column.
//
// A subclass draws contents by overriding paintContents and
// calcMinContentSize; this header draws none.
class ZUVO_API CCellViewColumnHeader : public CCanvasWindow,
                                       public virtual ICellViewColumnHeader,
                                       public virtual ICanvasWindowPainter,
                                       public virtual IMouseButtonListener,
                                       public virtual IMouseDragListener,
                                       public virtual IMouseMoveListener {
public:
    // Double-buffered, its own painter and its own mouse listener (weakly);
    // no options and no window system: it runs under its parent's.
    CCellViewColumnHeader();
    ~CCellViewColumnHeader() override;
    CCellViewColumnHeader(CCellViewColumnHeader const&) = delete;
    CCellViewColumnHeader& operator=(CCellViewColumnHeader const&) = delete;

    // Nothing is repainted.
    void setColumn(ICellViewColumn* column) override;
    PT<ICellViewColumn> getColumn() override;
    PT<IWindow> getWindow() override;
    // The borders, the contents' minimum and the sort mark with its gap:
    // 19 by 11 without contents.
    CSize calcMinSize() const override;

    // Background and edges, then contents and sort mark.
    void paintCanvasWindow(ICanvasWindow* window, IDraw& draw) override;
    // A left press notes whether it fell into the inner rectangle; the
    // following click sorts a sortable column, ascending unless it is sorted
    // ascending already. Where the click lands does not count.
    void onMouseButtonEvent(IMouseButtonEvent const& event) override;
    // The resize cursor over a draggable border and during a border drag.
    void onMouseMoveEvent(IMouseMoveEvent const& event) override;
    // A left drag that begins in a border zone resizes: the left border the
    // previous column, the right border this one, never narrower than 12.
    void onMouseDragBegin(IMouseDragEvent const& event) override;
    void onMouseDragMove(IMouseDragEvent const& event) override;
    // The width reached stays, also for a cancelled drag.
    void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) override;

protected:
    // The column's width by the minimum height; no height limit for size
    // type 2; then the window's size limits of the type.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;

    virtual void paintBackground(IDraw& draw);
    virtual void paintForeground(IDraw& draw);
    virtual void paintSortIndicator(IDraw& draw, CRect const& rect);
    // An outline with its apex up, or down when pointing down; dark on its
    // upper left, light on its lower right. The colour is kept.
    virtual void paint3DTriangle(IDraw& draw, CRect const& rect, bool pointingDown, CColor const& light,
                                 CColor const& dark);
    // The rectangle less the borders.
    virtual CRect calcInnerRect(CRect const& rect) const;
    // 5: the left and right borders and the width of each border drag zone.
    virtual int getHorzBorderSize() const;
    // 2: the top and bottom borders.
    virtual int getVertBorderSize() const;
    // 1: between the contents and the sort mark.
    virtual int getContentSortIndicatorSpace() const;
    // The sort mark at the inner rectangle's right end, centred in height, and
    // the contents left of it; the mark's place is kept also when unsorted.
    virtual void calcInnerLayout(CRect const& inner, CRect& contents, CRect& sortIndicator) const;
    // 8 by 7.
    virtual CSize calcSortIndicatorSize() const;
    virtual void paintContents(IDraw& draw, CRect const& rect);
    // 0 by 0.
    virtual CSize calcMinContentSize() const;

    // Sets the global window system's cursor 4 (horizontal resize) or none.
    void setDragMouseCursor(bool on);
    // In the left zone when the previous column is resizable, in the right
    // zone when this one is, and within the header's height.
    bool isDraggableBorder(CPoint const& point) const;

private:
    // The column's cell view, or null without column or view.
    PT<ICellView> getCellView() const;
    // The column left of this one in the view (the last one for the filler
    // column), or null.
    PT<ICellViewColumn> getPreviousColumn() const;

    ICellViewColumn* m_column;
    int32_t m_dragMode;
    CPoint m_lastDragPoint;
    bool m_pressedInside;
    bool m_resizeCursorShown;
};

} // namespace gui
} // namespace zuvo

#endif
