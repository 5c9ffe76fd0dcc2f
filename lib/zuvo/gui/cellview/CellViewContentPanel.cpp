/*
 * Lays out, paints and handles the mouse for the cell area of a cell view. Layout measures the
 * cells, hands row heights to the model and widths to the columns, and keeps the total size in
 * m_nColumnsWidth and m_nContentHeight, which the desired size and the painting read later.
 * Painting tells the model the visible extent first and then walks its visible rows in passes. A
 * button event goes to the column under the pointer, then to the view's row handlers, then to the
 * selection; a press can leave a pending row that a later release settles or a drag cancels.
 */
#include "zuvo/gui/cellview/CellViewContentPanel.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zuvo/core/IntRange.h"
#include "zuvo/services/Keyboard.h"
#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/cellview/CellViewColumn.h"
#include "zuvo/gui/cellview/CellViewColumnHeader.h"
#include "zuvo/gui/cellview/CellViewModel.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"

namespace zuvo {
namespace gui {

namespace {

constexpr int ControlKey = -2;
constexpr int ShiftKey = -3;

// Multiple selection; 0 selects nothing, any other value one row.
constexpr int MultipleSelection = 2;

// A drag farther than this from its start cancels the pending single selection.
constexpr int DragSlack = 5;

CColor const DefaultSelectedBack(0x92320Cu);
CColor const DefaultGridLines(0x808080u);

bool isKeyDown(int key) {
    return IKeyboardManager::getGlobalInstance()->isKeyDownEventBased(key);
}

// The colours of one paint, read from the view once.
struct SRowColors {
    // False means the view has no background for rows of that parity; back is then not read and
    // the panel's own background shows through.
    bool backSet[2];
    CColor back[2];
    CColor text[2];
    CColor selBack[2];
    CColor selText[2];
    CColor vertLines;
    CColor horzLines;
};

// Pops the clip it pushed, also when the cell's painter throws.
class CClipScope {
public:
    // The rectangle is pushed when the scope is entered and popped when it ends, so scopes must
    // nest like the clips themselves.
    CClipScope(IDraw& draw, CRect const& rect) : m_draw(draw) { m_draw.pushClipRect(rect); }
    ~CClipScope() { m_draw.popClipRect(); }
    CClipScope(CClipScope const&) = delete;
    CClipScope& operator=(CClipScope const&) = delete;

private:
    IDraw& m_draw;
};

} // namespace

// The view must exist and already answer getModel and getViewPortRect, since updateVisibleExtent
// asks for both here. The move and cross listeners are not added yet: setActiveMouseColumn does
// that when a column needs them.
CCellViewContentPanel::CCellViewContentPanel(CCellView* cellView)
    : CCanvasWindow(TConstOptArg<IValueList>(), TOptArg<IWindowSystem>()),
      m_pCellView(cellView),
      m_nColumnsWidth(0),
      m_nContentHeight(0),
      m_nViewPortTop(0),
      m_nViewPortHeight(0),
      m_bQuickLayout(false),
      m_nHighlightLine(-1),
      m_bPressConsumed(false),
      m_bPressDeselected(false) {
    updateVisibleExtent(false);
    setPainterWeak(this);
    addMouseButtonListenerWeak(this);
    addMouseDragListenerWeak(this);
}

// The references to the pending row and the active column are released only after destruct has
// run, whether it threw or not.
CCellViewContentPanel::~CCellViewContentPanel() {
    try {
        destruct();
    } catch (...) {
    }
    m_pPendingRow = nullptr;
    m_pActiveMouseColumn = nullptr;
}

// The choice stays in force for all later layouts until it is set again.
void CCellViewContentPanel::internalSetQuickLayout(bool quick) {
    m_bQuickLayout = quick;
}

// Tells the model which vertical part of the content is on view, skipping the call when top and
// height are those sent last. Horizontal scrolling therefore causes no call. With force the extent
// is sent even if unchanged, as a model that has not been told yet needs. Without a model the
// remembered values stay untouched, so nothing counts as sent.
void CCellViewContentPanel::updateVisibleExtent(bool force) {
    P<ICellViewModel> model = m_pCellView->getModel();
    if (!model) return;
    CRect const viewPort = m_pCellView->getViewPortRect();
    if (!force && viewPort.y == m_nViewPortTop && viewPort.height == m_nViewPortHeight) return;
    m_nViewPortTop = viewPort.y;
    m_nViewPortHeight = viewPort.height;
    model->setVisibleExtent(m_nViewPortTop, m_nViewPortHeight);
}

// The filler takes the room right of the real columns: a panel 300 wide with columns of 220 gives
// it 80, and a panel no wider than its columns gives it 0.
void CCellViewContentPanel::updateFillerColumn() {
    P<ICellViewColumn> filler = m_pCellView->getFillerColumn();
    int const width = getSize().width;
    filler->setWidth(width > m_nColumnsWidth ? width - m_nColumnsWidth : 0);
}

// ---------------------------------------------------------------- layout

void CCellViewContentPanel::layoutBeginImpl() {
    // The measuring has to come before the base class starts its layout, because
    // layoutGetDesiredSizeImpl measures nothing and just returns the stored totals.
    if (m_bQuickLayout) {
        doQuickInternalLayout();
    } else {
        doInternalLayout();
    }
    CCanvasWindow::layoutBeginImpl();
}

void CCellViewContentPanel::layoutFinishImpl(CPoint const& position) {
    // The base class finishes first, so that updateFillerColumn reads the panel's final width.
    CCanvasWindow::layoutFinishImpl(position);
    updateFillerColumn();
}

CLayoutSize CCellViewContentPanel::layoutGetDesiredSizeImpl(int) const {
    return CLayoutSize(m_nColumnsWidth, m_nContentHeight, true, true);
}

// Measures all columns and, where needed, all rows, then stores heights in the model and widths in
// the columns. The totals are zeroed first, so a view without a model or row iterator ends up with
// an empty content size. Rows are walked once at most for both heights and widths, as this is the
// costly part for large models.
void CCellViewContentPanel::doInternalLayout() {
    m_nColumnsWidth = 0;
    m_nContentHeight = 0;
    P<ICellViewModel> model = m_pCellView->getModel();
    if (!model) return;
    ICellViewRowIterator* rows = model->getRowIterator();
    // A model without an iterator has no rows to measure.
    if (!rows) return;

    int const count = m_pCellView->getColumnCount();
    // Space a cell needs beyond its contents. A padding of 3 with vertical grid lines gives 2 * 3
    // + 1 = 7.
    int const horzExtra = 2 * m_pCellView->getHorzCellPadding() + (m_pCellView->getEnableVertGridLines() ? 1 : 0);
    int const vertExtra = 2 * m_pCellView->getVertCellPadding() + (m_pCellView->getEnableHorzGridLines() ? 1 : 0);

    std::vector<P<ICellViewColumn> > columns(static_cast<size_t>(count));
    std::vector<int> widths(static_cast<size_t>(count));
    std::vector<bool> perRow(static_cast<size_t>(count));
    bool uniform = true;
    bool anyPerRow = false;
    for (int i = 0; i < count; ++i) {
        P<ICellViewColumn>& column = columns[static_cast<size_t>(i)];
        column = m_pCellView->getColumnAt(i);
        if (!column->haveAllCellsSameHeight()) uniform = false;
        bool const autoWidth = column->getEnableAutoWidth();
        // Only automatic columns whose cells differ in width need a look at each row; for the
        // others the first figure is final.
        perRow[static_cast<size_t>(i)] = autoWidth && !column->haveAllCellsSameWidth();
        anyPerRow = anyPerRow || perRow[static_cast<size_t>(i)];
        // For an automatic column this is a starting width, taken before the iterator has moved to
        // a row. A fixed column has its extra space removed here and added back below, so 100
        // becomes 93 and then 100 again.
        widths[static_cast<size_t>(i)] = autoWidth ? column->calcCellWidth(rows) : column->getWidth() - horzExtra;
    }

    // Needs the iterator on a row. A view without columns gives 0.
    auto tallestCell = [&]() {
        int height = 0;
        for (P<ICellViewColumn> const& column : columns) {
            int const h = column->calcCellHeight(rows);
            if (h > height) height = h;
        }
        return height;
    };
    auto widenPerRow = [&]() {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!perRow[i]) continue;
            int const w = columns[i]->calcCellWidth(rows);
            if (w > widths[i]) widths[i] = w;
        }
    };

    if (rows->getRowCount() != 0) {
        // One column with cells of differing height is enough to force the walk over all rows.
        // Otherwise the first row stands for all, and the model works out the total height from
        // it.
        if (uniform) {
            rows->next();
            int const rowHeight = tallestCell();
            m_nContentHeight = model->setUniformRowHeight(clampToInt(static_cast<int64_t>(rowHeight) + vertExtra));
            if (anyPerRow) {
                // The iterator already stands on the first row, so it goes back to the start for
                // the width pass to include that row.
                rows->reset();
                while (rows->next()) widenPerRow();
            }
        } else {
            // The running top is kept in 64 bits, so many tall rows cannot overflow it; values are
            // clamped only when handed on. Row heights of 20, 25 and 20 give tops 0, 20 and 45 and
            // a content height of 65.
            int64_t top = 0;
            while (rows->next()) {
                int const rowHeight = clampToInt(static_cast<int64_t>(tallestCell()) + vertExtra);
                widenPerRow();
                rows->setRowExtent(clampToInt(top), rowHeight);
                top += rowHeight;
            }
            m_nContentHeight = clampToInt(top);
        }
    }

    int64_t total = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        ICellViewColumn* column = columns[i];
        int width = clampToInt(static_cast<int64_t>(widths[i]) + horzExtra);
        // The header's minimum counts for automatic columns and for those that ask for it; other
        // columns keep their width even if the header does not fit. Cells of 10 plus 7 extra give
        // 17, which a header minimum of 19 raises to 19.
        if (column->getEnableAutoWidth() || column->getEnableHeaderBasedAutoWidth()) {
            P<ICellViewColumnHeader> header = column->getHeader();
            if (header) {
                int const minimum = header->calcMinSize().width;
                if (minimum > width) width = minimum;
            }
        }
        column->setWidth(width);
        total += width;
    }
    m_nColumnsWidth = clampToInt(total);
    // The filler is no part of the content's width. It stays at 0 until layoutFinishImpl knows how
    // much room is left.
    m_pCellView->getFillerColumn()->setWidth(0);
}

// Adds up the present column widths without measuring a cell. Content height and row extents stay
// as the last full layout left them, so this is right only while nothing but column widths has
// changed.
void CCellViewContentPanel::doQuickInternalLayout() {
    int64_t total = 0;
    for (int i = m_pCellView->getColumnCount() - 1; i >= 0; --i) total += m_pCellView->getColumnAt(i)->getWidth();
    m_nColumnsWidth = clampToInt(total);
    m_pCellView->getFillerColumn()->setWidth(0);
}

// ---------------------------------------------------------------- painting

void CCellViewContentPanel::paintCanvasWindow(ICanvasWindow*, IDraw& draw) {
    // The model has to know the visible extent before paintContent asks it for the visible rows.
    // The highlight line comes last so that it lies on top of rows and grid.
    updateVisibleExtent(false);
    CRect const clip = draw.getClipRect();
    P<ICellViewModel> model = m_pCellView->getModel();
    paintContent(draw, clip, model);
    paintHighlightLine(draw);
}

// Fills the clip even without a model, so an empty view still shows its background and rows only
// need to fill where their colour differs.
void CCellViewContentPanel::paintContent(IDraw& draw, CRect const& clip, ICellViewModel* model) {
    CColor back = CColor::White;
    if (!m_pCellView->getBackColor(back)) back = CColor::White;
    draw.setColor(back);
    draw.fillRect(clip);
    if (model) paintRows(draw, clip, model->getVisibleRowIterator());
}

// Works in three passes over the same rows: backgrounds with horizontal lines, then cells, then
// vertical lines. The iterator must arrive before its first row, and rows must come from top to
// bottom, since both row loops stop at the first row below the clip.
void CCellViewContentPanel::paintRows(IDraw& draw, CRect const& clip, ICellViewRowIterator* rows) {
    if (!rows) return;
    ICellView* view = m_pCellView;
    int const count = view->getColumnCount();
    std::vector<P<ICellViewColumn> > columns;
    columns.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) columns.push_back(view->getColumnAt(i));
    P<ICellViewColumn> filler = view->getFillerColumn();
    int const panelWidth = getSize().width;
    int const hpad = view->getHorzCellPadding();
    int const vpad = view->getVertCellPadding();
    bool const vertLines = view->getEnableVertGridLines();
    bool const horzLines = view->getEnableHorzGridLines();

    SRowColors c;
    // Index 0 is the even row, 1 the odd one.
    c.backSet[0] = view->getColor(ICellView::ColorEvenBack, c.back[0]);
    // The two parities are independent here: an unset odd background does not fall back to the
    // even one.
    c.backSet[1] = view->getColor(ICellView::ColorOddBack, c.back[1]);
    CColor text = CColor::Black;
    if (!view->getTextColor(text)) text = CColor::Black;
    // For texts and selection colours the fallback is written first and the result of getColor
    // ignored, which counts on getColor leaving its argument alone for an unset index. Odd rows
    // start from the even colour, so setting just the even one colours both.
    c.text[0] = text;
    view->getColor(ICellView::ColorEvenText, c.text[0]);
    c.text[1] = c.text[0];
    view->getColor(ICellView::ColorOddText, c.text[1]);
    c.selBack[0] = DefaultSelectedBack;
    view->getColor(ICellView::ColorSelEvenBack, c.selBack[0]);
    c.selBack[1] = c.selBack[0];
    view->getColor(ICellView::ColorSelOddBack, c.selBack[1]);
    c.selText[0] = CColor::White;
    view->getColor(ICellView::ColorSelEvenText, c.selText[0]);
    c.selText[1] = c.selText[0];
    view->getColor(ICellView::ColorSelOddText, c.selText[1]);
    c.vertLines = DefaultGridLines;
    view->getColor(ICellView::ColorVertLines, c.vertLines);
    c.horzLines = DefaultGridLines;
    view->getColor(ICellView::ColorHorzLines, c.horzLines);

    // The sums are made in 64 bits because the edge of a clip near the int limit would overflow.
    int64_t const clipBottom = static_cast<int64_t>(clip.y) + clip.height;
    int64_t const clipRight = static_cast<int64_t>(clip.x) + clip.width;

    // Pass 1: backgrounds and horizontal lines.
    while (rows->next()) {
        int y = 0;
        int h = 0;
        rows->getRowExtent(y, h);
        if (y >= clipBottom) break;
        // A row that merely touches the clip's edge is left out: for a clip from 100 to 150, a row
        // from 80 to 100 is skipped and one at 150 ends the loop.
        if (static_cast<int64_t>(y) + h <= clip.y) continue;
        int const parity = rows->isEvenRow() ? 0 : 1;
        if (rows->isSelected()) {
            draw.setColor(c.selBack[parity]);
            draw.fillRect(CRect(0, y, panelWidth, h));
        } else if (c.backSet[parity]) {
            draw.setColor(c.back[parity]);
            draw.fillRect(CRect(0, y, panelWidth, h));
        }
        // The line takes the row's last pixel line, which layout provided for with the 1 in
        // vertExtra. It is drawn after the row's fill, which would otherwise cover it.
        if (horzLines) {
            draw.setColor(c.horzLines);
            draw.drawLine(CPoint(0, y + h - 1), CPoint(panelWidth - 1, y + h - 1));
        }
    }

    // Pass 2: the cells.
    rows->reset();
    // A vertical grid line occupies the last pixel of its column, so cells give up one pixel of
    // width for it.
    int const gridGap = vertLines ? 1 : 0;
    while (rows->next()) {
        int y = 0;
        int h = 0;
        rows->getRowExtent(y, h);
        if (y >= clipBottom) break;
        if (static_cast<int64_t>(y) + h <= clip.y) continue;
        int const parity = rows->isEvenRow() ? 0 : 1;
        CColor const& textColor = rows->isSelected() ? c.selText[parity] : c.text[parity];
        int64_t x = 0;
        // False once a column lies right of the clip.
        auto paintCell = [&](ICellViewColumn* column) {
            // A column wholly left of the clip is not painted but still advances x, or the columns
            // after it would shift left.
            int const w = column->getWidth();
            if (x >= clipRight) return false;
            if (x + w > clip.x) {
                // Takes off what layout added: a column 100 wide with padding 3 and grid lines
                // leaves 100 - 6 - 1 = 93 for the cell. The scope limits the painter to that
                // rectangle.
                CRect const cell(clampToInt(x + hpad), y + vpad, w - 2 * hpad - gridGap, h - 2 * vpad);
                CClipScope scope(draw, cell);
                draw.setColor(textColor);
                column->paintCell(draw, cell, rows);
            }
            x += w;
            return true;
        };
        // The filler is painted only if no column was cut off by the clip's right edge and room is
        // left beside the columns. It gets the row iterator like any other column.
        bool inside = true;
        for (P<ICellViewColumn> const& column : columns) {
            inside = paintCell(column);
            if (!inside) break;
        }
        if (inside && x < panelWidth) paintCell(filler);
    }

    // Pass 3: vertical lines.
    if (vertLines) {
        draw.setColor(c.vertLines);
        // Drawn last, so row backgrounds do not cover the lines. Each sits in its column's last
        // pixel: widths 60 and 40 put them at 59 and 99. They end at the content height and do not
        // run on into empty space below the rows.
        int64_t x = 0;
        for (P<ICellViewColumn> const& column : columns) {
            x += column->getWidth();
            draw.drawLine(CPoint(clampToInt(x - 1), 0), CPoint(clampToInt(x - 1), m_nContentHeight));
        }
        if (x < panelWidth) {
            x += filler->getWidth();
            draw.drawLine(CPoint(clampToInt(x - 1), 0), CPoint(clampToInt(x - 1), m_nContentHeight));
        }
    }
}

// ---------------------------------------------------------------- highlight line

void CCellViewContentPanel::paintHighlightLine(IDraw& draw) {
    int const line = m_nHighlightLine;
    if (line == -1) return;
    int const size = m_pCellView->getLineHighlightSize();
    if (size <= 0) return;
    CColor color = CColor::Black;
    m_pCellView->getColor(ICellView::ColorLineHighlight, color);
    draw.setColor(color);
    CRect const viewPort = m_pCellView->getViewPortRect();
    for (int i = 0; i < size; ++i) {
        draw.drawLine(CPoint(viewPort.x + i, line - size + 1 + i), CPoint(viewPort.x + i, line + size - 1 - i));
    }
    int const right = viewPort.x + viewPort.width - 1;
    for (int i = 0; i < size; ++i) {
        draw.drawLine(CPoint(right - i, line - size + 1 + i), CPoint(right - i, line + size - 1 - i));
    }
}

CRect CCellViewContentPanel::highlightBand(int y) const {
    int const size = m_pCellView->getLineHighlightSize();
    CRect const viewPort = m_pCellView->getViewPortRect();
    return CRect(viewPort.x, y - size, viewPort.width, 2 * size);
}

// -1 stands for no line. The new value is stored before the repaints, so painting the old strip no
// longer shows the mark there. Old and new strips are repainted separately, which spares the rows
// between them.
void CCellViewContentPanel::setHighlightLine(int y) {
    int const old = m_nHighlightLine;
    m_nHighlightLine = y;
    if (old == y) return;
    if (old != -1) {
        CRect const band = highlightBand(old);
        repaint(&band);
    }
    if (y != -1) {
        CRect const band = highlightBand(y);
        repaint(&band);
    }
}

int CCellViewContentPanel::getHighlightLine() const {
    return m_nHighlightLine;
}

void CCellViewContentPanel::repaintHighlightLineArea() {
    // The strip is worked out from the present view port and mark size, not from those at the time
    // the line was set.
    if (m_nHighlightLine == -1) return;
    CRect const band = highlightBand(m_nHighlightLine);
    repaint(&band);
}

// ---------------------------------------------------------------- mouse

PT<ICellViewColumn> CCellViewContentPanel::findColumnAtPos(int x, int* colLeft) {
    // Searches the real columns only; a position over the filler or beyond gives null and leaves
    // colLeft unset.
    if (x < 0) return nullptr;
    int64_t left = 0;
    int const count = m_pCellView->getColumnCount();
    for (int i = 0; i < count; ++i) {
        P<ICellViewColumn> column = m_pCellView->getColumnAt(i);
        int64_t const right = left + column->getWidth();
        // A column covers its left edge but not its right one: with widths 60 and 40, x = 60
        // belongs to the second column and colLeft becomes 60. A column of width 0 cannot be hit.
        if (x < right) {
            if (colLeft) *colLeft = clampToInt(left);
            return PT<ICellViewColumn>(column.get());
        }
        left = right;
    }
    return nullptr;
}

// Keeps one rule: the move and cross listeners are registered just while a column is active. Going
// from none to a column adds them, going to none removes them, and a change between two columns
// only tells the old one it was left. The early return also covers none to none, so listeners are
// not added twice.
void CCellViewContentPanel::setActiveMouseColumn(ICellViewColumn* column) {
    if (column == m_pActiveMouseColumn.get()) return;
    P<ICellViewColumn> old = m_pActiveMouseColumn;
    if (old) {
        old->onMouseLeftColumn();
    } else {
        addMouseMoveListenerWeak(this);
        addMouseCrossListenerWeak(this);
    }
    if (!column) {
        removeMouseMoveListener(this);
        removeMouseCrossListener(this);
    }
    m_pActiveMouseColumn = column;
}

void CCellViewContentPanel::onMouseDragging(int phase) {
    // Without a pending row the coming release leaves the selection as it is.
    if (phase == 0) m_pPendingRow = nullptr;
}

// Covers the panel's whole width, because a selected row's background reaches past the last
// column.
void CCellViewContentPanel::repaintRowBand(ICellViewRowIterator* row) {
    int top = 0;
    int height = 0;
    row->getRowExtent(top, height);
    CRect const band(0, top, getSize().width, height);
    repaint(&band);
}

void CCellViewContentPanel::onMouseButtonEvent(IMouseButtonEvent const& event) {
    // Handlers and columns may drop the view or the panel while they run.
    P<IBase> self(static_cast<IMouseButtonListener*>(this));
    P<ICellView> view(m_pCellView);
    CPoint const mouse = event.getMousePosition();
    P<ICellViewModel> model = m_pCellView->getModel();
    int const button = event.getButtonNumber();
    int const type = event.getType();
    if (button == 0) {
        // Both flags describe the latest left button event; onMouseDragMove reads them, so a new
        // press must not inherit them from an earlier one.
        m_bPressConsumed = false;
        m_bPressDeselected = false;
    }
    if (model) {
        ICellViewRowIterator* row = nullptr;
        // Tells a row not yet looked up from a position without a row, since row is null in both
        // cases. The lookup is thus done only when a step needs it, and not repeated.
        bool rowLooked = false;
        int colLeft = 0;
        P<ICellViewColumn> column = findColumnAtPos(mouse.x, &colLeft);
        if (!column || !column->wantsMouseButtonEvents()) {
            setActiveMouseColumn(nullptr);
        } else {
            row = model->getRowAtPos(mouse.y);
            rowLooked = true;
            if (!row) {
                setActiveMouseColumn(nullptr);
            } else {
                int top = 0;
                int height = 0;
                row->getRowExtent(top, height);
                // Columns get positions relative to the cell's contents: mouse x 70 in a column
                // starting at 60 with padding 3 becomes 7. A press in the padding gives negative
                // values.
                CPoint const inner(mouse.x - colLeft - m_pCellView->getHorzCellPadding(),
                                   mouse.y - top - m_pCellView->getVertCellPadding());
                // Made active before the call, so the column is later told when the pointer leaves
                // it, whatever it answers.
                setActiveMouseColumn(column);
                // False means the column has used the event up: row handlers, selection and focus
                // are all skipped, and for the left button the drag that follows is ignored too.
                if (!column->onMouseButtonEvent(row, inner, event)) {
                    if (button == 0) m_bPressConsumed = true;
                    return;
                }
            }
        }

        TCellViewRowMouseButtonDelegateGroup& handlers = m_pCellView->handlersRowMouseButtonEvent();
        if (!handlers.isEmpty()) {
            if (!rowLooked) {
                row = model->getRowAtPos(mouse.y);
                rowLooked = true;
            }
            // The handlers are also called where there is no row; they then receive null.
            handlers.call(model.get(), row, event);
        }

        int const mode = model->getSelectionMode();
        if (mode != 0 && button == 0) {
            if (type == 0) {
                m_pPendingRow = nullptr;
                // The row found for the column or the handlers is used again if there was a
                // lookup.
                if (!rowLooked) row = model->getRowAtPos(mouse.y);
                selectByPress(model, mode, row, mouse.y);
            } else if (type == 1) {
                selectByRelease(model);
            }
        }
    }
    // Any button's press takes the focus, also without a model or with selection switched off.
    if (type == 0) fetchFocus();
}

// Applies a left press to the selection. In multiple mode Shift is looked at before Control, and
// Control toggles one row. Each branch that changes one row there repaints just that row's band;
// the branches that may touch others repaint everything.
void CCellViewContentPanel::selectByPress(ICellViewModel* model, int mode, ICellViewRowIterator* row, int y) {
    bool const control = isKeyDown(ControlKey);
    if (!row) {
        if (mode != MultipleSelection) return;
        // A press beside the rows clears the selection unless Control is held. The nearest row
        // becomes the anchor, so a drag from the empty area has a row to start from.
        ICellViewRowIterator* nearest = model->getNearestRowAtPos(y);
        if (!control) model->setAllSelected(false);
        if (nearest) nearest->makeSelectionAnchor();
        repaint(nil);
        return;
    }
    bool const shift = isKeyDown(ShiftKey);
    // The range replaces the old selection. The anchor is not moved, so another press with Shift
    // selects from the same row again. This comes before the test for selectable rows, so a range
    // may end on one that is not.
    if (shift && mode == MultipleSelection) {
        model->setAllSelected(false);
        model->selectFromAnchor(row, true);
        repaint(nil);
        return;
    }
    if (!row->isSelectable()) {
        repaint(nil);
        return;
    }
    if (mode == MultipleSelection) {
        if (control) {
            bool const select = !row->isSelected();
            row->setSelected(select);
            // Remembered for the drag that may follow: it then deselects the rows it passes over
            // instead of selecting them.
            if (!select) m_bPressDeselected = true;
            row->makeSelectionAnchor();
            repaintRowBand(row);
        } else if (row->isSelected()) {
            // The other selected rows stay selected for now. selectByRelease reduces the selection
            // to this row, unless a drag has dropped the reference by then. A row reference is
            // kept because the iterator may stand elsewhere at the release.
            m_pPendingRow = row->getRowRef();
            row->setSelected(true);
            row->makeSelectionAnchor();
            repaintRowBand(row);
        } else {
            model->setAllSelected(false);
            row->setSelected(true);
            row->makeSelectionAnchor();
            repaint(nil);
        }
        return;
    }
    // Nothing is cleared first in this mode: keeping to a single row is left to the model. Since
    // another row may lose its selection, the whole panel is repainted.
    if (control) {
        bool const select = !row->isSelected();
        row->setSelected(select);
        if (!select) m_bPressDeselected = true;
    } else {
        row->setSelected(true);
    }
    row->makeSelectionAnchor();
    repaint(nil);
}

// Finishes a plain press on a selected row by leaving that row as the only one selected. Without a
// pending row the release changes nothing.
void CCellViewContentPanel::selectByRelease(ICellViewModel* model) {
    if (!m_pPendingRow) return;
    P<ICellViewRowRef> pending = m_pPendingRow;
    model->setAllSelected(false);
    // The row may have gone between press and release; the selection then ends up empty.
    if (pending->isValid()) {
        ICellViewRowIterator* row = model->getRowIteratorFor(pending);
        if (row) row->setSelected(true);
    }
    m_pPendingRow = nullptr;
    repaint(nil);
}

// Only notices that the pointer has left the active column. The column entered instead does not
// become active here; that takes a button event. The panel holds itself because onMouseLeftColumn
// may release it.
void CCellViewContentPanel::onMouseMoveEvent(IMouseMoveEvent const& event) {
    if (!m_pActiveMouseColumn) return;
    P<IBase> self(static_cast<IMouseMoveListener*>(this));
    P<ICellViewColumn> column = findColumnAtPos(event.getMousePosition().x, nullptr);
    if (column.get() != m_pActiveMouseColumn.get()) setActiveMouseColumn(nullptr);
}

void CCellViewContentPanel::onMouseCrossEvent(IMouseCrossEvent const& event) {
    // Event type 1 is handled as the pointer leaving the panel, which no mouse move would report.
    if (event.getType() != 1 || !m_pActiveMouseColumn) return;
    P<IBase> self(static_cast<IMouseCrossListener*>(this));
    setActiveMouseColumn(nullptr);
}

void CCellViewContentPanel::onMouseDragBegin(IMouseDragEvent const&) {}

void CCellViewContentPanel::onMouseDragMove(IMouseDragEvent const& event) {
    // A press used up by a column, as in its own dragging inside a cell, must not select rows as
    // well.
    if (m_bPressConsumed || event.getButtonNumber() != 0) return;
    P<IBase> self(static_cast<IMouseDragListener*>(this));
    P<ICellView> view(m_pCellView);
    CPoint const mouse = event.getMousePosition();
    P<ICellViewModel> model = m_pCellView->getModel();
    if (model && model->getSelectionMode() == MultipleSelection) {
        ICellViewRowIterator* row = model->getRowAtPos(mouse.y);
        if (row) {
            // The range is rebuilt on each move, so rows the pointer has gone back over lose their
            // selection again. With Control the rows selected earlier are kept and the range is
            // added to them, or taken away if the press deselected its row.
            if (!isKeyDown(ControlKey)) model->setAllSelected(false);
            // Once the range goes beyond one row, the release must not shrink it to the row
            // pressed first.
            if (model->selectFromAnchor(row, !m_bPressDeselected) > 1) m_pPendingRow = nullptr;
        }
        repaint(nil);
    }
    CPoint const begin = event.getBeginMousePosition();
    // A shift of 5 pixels still counts as a click, 6 in either direction as a drag. The start is
    // compared, not the last position, so slow drags count too. The difference is taken in 64 bits
    // to rule out overflow.
    if (std::abs(static_cast<int64_t>(mouse.x) - begin.x) > DragSlack ||
        std::abs(static_cast<int64_t>(mouse.y) - begin.y) > DragSlack) {
        m_pPendingRow = nullptr;
    }
}

// The selection is already up to date from the last move, so the end has nothing left to apply.
void CCellViewContentPanel::onMouseDragEnd(IMouseDragEvent const&, bool) {}

} // namespace gui
} // namespace zuvo
