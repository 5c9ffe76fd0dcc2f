// The window that holds the rows of a cell view: it measures rows and columns
// against the view's model for the layout, paints the visible rows cell by
// cell, draws the highlight line, hands mouse buttons to the columns and
// selects rows by mouse. Every setting is read from the owning view whenever
// it is needed; the view makes exactly one panel and keeps it.
#ifndef ZUVO_GUI_CELLVIEWCONTENTPANEL_H
#define ZUVO_GUI_CELLVIEWCONTENTPANEL_H

#include <cstdint>

#include "zuvo/gui/controls/CanvasWindow.h"

namespace zuvo {
namespace gui {

class CCellView;
class ICellView;
class ICellViewColumn;
class ICellViewModel;
class ICellViewRowIterator;
class ICellViewRowRef;

// Coordinates are content coordinates: (0, 0) is the top left corner of the
// first row of the first column.
class ZUVO_API CCellViewContentPanel : public CCanvasWindow,
                                      public virtual ICanvasWindowPainter,
                                      public virtual IMouseButtonListener,
                                      public virtual IMouseMoveListener,
                                      public virtual IMouseCrossListener,
                                      public virtual IMouseDragListener {
public:
    // The view is not held: it owns the panel.
    explicit CCellViewContentPanel(CCellView* cellView);
    ~CCellViewContentPanel() override;
    CCellViewContentPanel(CCellViewContentPanel const&) = delete;
    CCellViewContentPanel& operator=(CCellViewContentPanel const&) = delete;

    // While set, a layout pass only sums the column widths.
    void internalSetQuickLayout(bool quick);
    // Tells the model the visible vertical range when it changed, or always
    // when forced.
    void updateVisibleExtent(bool force);
    // The filler column takes the width the columns leave free.
    void updateFillerColumn();

    // A marker at a content position, -1 for none; a change repaints the
    // bands of the old and the new position.
    void setHighlightLine(int y);
    int getHighlightLine() const;
    void repaintHighlightLineArea();

    // The column under the horizontal position, with its left edge; null past
    // the last column (the filler column is never found).
    PT<ICellViewColumn> findColumnAtPos(int x, int* colLeft);
    // The column that takes the mouse; while one is, the panel also follows
    // the mouse's moves and crossings.
    void setActiveMouseColumn(ICellViewColumn* column);
    // 0 drops the pending single selection.
    void onMouseDragging(int phase);

    void paintCanvasWindow(ICanvasWindow* window, IDraw& draw) override;
    void onMouseButtonEvent(IMouseButtonEvent const& event) override;
    void onMouseMoveEvent(IMouseMoveEvent const& event) override;
    void onMouseCrossEvent(IMouseCrossEvent const& event) override;
    void onMouseDragBegin(IMouseDragEvent const& event) override;
    void onMouseDragMove(IMouseDragEvent const& event) override;
    void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) override;

protected:
    void layoutBeginImpl() override;
    // Then gives the filler column what is left of the final width.
    void layoutFinishImpl(CPoint const& position) override;
    // The columns' width by the rows' height, final, for every size type.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;

private:
    void doInternalLayout();
    void doQuickInternalLayout();
    void paintContent(IDraw& draw, CRect const& clip, ICellViewModel* model);
    void paintRows(IDraw& draw, CRect const& clip, ICellViewRowIterator* rows);
    void paintHighlightLine(IDraw& draw);
    // (view port x, y - size, view port width, 2 * size).
    CRect highlightBand(int y) const;
    // The selection part of a left-button event.
    void selectByPress(ICellViewModel* model, int mode, ICellViewRowIterator* row, int y);
    void selectByRelease(ICellViewModel* model);
    void repaintRowBand(ICellViewRowIterator* row);

    ICellView* m_pCellView;
    int32_t m_nColumnsWidth;
    int32_t m_nContentHeight;
    int32_t m_nViewPortTop;
    int32_t m_nViewPortHeight;
    bool m_bQuickLayout;
    int32_t m_nHighlightLine;
    bool m_bPressConsumed;
    bool m_bPressDeselected;
    P<ICellViewColumn> m_pActiveMouseColumn;
    P<ICellViewRowRef> m_pPendingRow;
};

} // namespace gui
} // namespace zuvo

#endif
