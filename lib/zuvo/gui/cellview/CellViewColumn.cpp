/*
 * Implements the shared part of a cell view column: stored settings, cell measuring, painting and
 * the click on expand boxes. Measuring, painting and hit testing all start from the same
 * indentation and box size, so a change to one has to be made in the others or clicks miss the
 * drawn box. Subclasses supply the contents through hooks that calcCellWidth, calcCellHeight and
 * paintCell call after or before adding the tree decoration. Setters store values without laying
 * out or repainting. The column owns its header, while its pointers to the view and window are
 * plain.
 */
#include "zuvo/gui/cellview/CellViewColumn.h"

#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/cellview/CellViewColumnHeader.h"
#include "zuvo/gui/cellview/CellViewModel.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"

namespace zuvo {
namespace gui {

namespace {

// The expand box's hit area reaches this far beyond the box on each side, and
// is this high where the row allows.
constexpr int HitMargin = 2;
// Equals the box size plus the margin on both sides, 9 + 2 + 2, so it has to follow any change to
// ExpandBoxSize or HitMargin.
constexpr int HitBandHeight = 13;

} // namespace

// The identifier and the two same-size flags have no setters, so they stay fixed for the column's
// lifetime.
CCellViewColumn::CCellViewColumn(int id, bool allCellsSameWidth, bool allCellsSameHeight)
    : m_id(id),
      m_allCellsSameWidth(allCellsSameWidth),
      m_allCellsSameHeight(allCellsSameHeight),
      m_indentPerLevel(0),
      m_includeExpandBoxes(false),
      m_expandBoxSpace(4),
      m_cellView(nullptr),
      m_viewWindow(nullptr),
      m_autoWidth(false),
      m_headerBasedAutoWidth(false),
      m_width(0),
      m_sortType(0),
      m_horzAlign(0.0),
      m_vertAlign(0.5),
      m_sortable(false),
      m_resizable(true) {}

CCellViewColumn::~CCellViewColumn() {
    // A header that outlives its column must not point at it.
    if (m_header) m_header->setColumn(nullptr);
}

int CCellViewColumn::getID() const {
    return m_id;
}

// Kept as a plain pointer: the caller must pass null before the window is destroyed, since
// getViewWindow wraps whatever is stored.
void CCellViewColumn::setViewWindow(ICanvasWindow* window) {
    m_viewWindow = window;
}

PT<ICanvasWindow> CCellViewColumn::getViewWindow() {
    return PT<ICanvasWindow>(m_viewWindow);
}

void CCellViewColumn::setCellView(ICellView* view) {
    m_cellView = view;
}

PT<ICellView> CCellViewColumn::getCellView() {
    return PT<ICellView>(m_cellView);
}

// Null leaves the column without a header. Setting the current header again detaches it first, and
// the last step attaches it once more.
void CCellViewColumn::setHeader(ICellViewColumnHeader* header) {
    if (m_header) m_header->setColumn(nullptr);
    // The new reference is taken before the old one goes.
    m_header = header;
    if (header) header->setColumn(this);
}

PT<ICellViewColumnHeader> CCellViewColumn::getHeader() const {
    return PT<ICellViewColumnHeader>(m_header.get());
}

bool CCellViewColumn::haveAllCellsSameHeight() const {
    return m_allCellsSameHeight;
}

bool CCellViewColumn::haveAllCellsSameWidth() const {
    return m_allCellsSameWidth;
}

// With indentation 16 per level, a row at level 2, contents 50 wide and the default box space, the
// result is 50 + 32 + 4 + 9 = 95.
int CCellViewColumn::calcCellWidth(ICellViewRowIterator* row) const {
    int width = calcCellContentsWidth(row) + indentOf(row);
    if (m_includeExpandBoxes) width += m_expandBoxSpace + ExpandBoxSize;
    return width;
}

int CCellViewColumn::calcCellHeight(ICellViewRowIterator* row) const {
    int height = calcCellContentsHeight(row);
    if (m_includeExpandBoxes && height < ExpandBoxSize) height = ExpandBoxSize;
    return height;
}

void CCellViewColumn::setEnableAutoWidth(bool enable) {
    m_autoWidth = enable;
}

bool CCellViewColumn::getEnableAutoWidth() const {
    return m_autoWidth;
}

void CCellViewColumn::setEnableHeaderBasedAutoWidth(bool enable) {
    m_headerBasedAutoWidth = enable;
}

bool CCellViewColumn::getEnableHeaderBasedAutoWidth() const {
    return m_headerBasedAutoWidth;
}

// Leaves both automatic-width flags as they are.
void CCellViewColumn::setWidth(int width) {
    m_width = width;
}

int CCellViewColumn::getWidth() const {
    return m_width;
}

void CCellViewColumn::setHorzAlign(double align) {
    m_horzAlign = align;
}

double CCellViewColumn::getHorzAlign() const {
    return m_horzAlign;
}

void CCellViewColumn::setVertAlign(double align) {
    m_vertAlign = align;
}

double CCellViewColumn::getVertAlign() const {
    return m_vertAlign;
}

bool CCellViewColumn::isSortable() const {
    return m_sortable;
}

bool CCellViewColumn::isResizable() const {
    return m_resizable;
}

void CCellViewColumn::paintCell(IDraw& draw, CRect const& rect, ICellViewRowIterator* row) {
    int const indent = indentOf(row);
    CRect contents(rect.x + indent, rect.y, rect.width - indent, rect.height);
    if (m_includeExpandBoxes) {
        if (row->hasChildren()) {
            paintExpandBox(draw, CPoint(contents.x, contents.y + (contents.height - ExpandBoxSize) / 2),
                           row->isExpanded());
        }
        // Done for rows without children too. A cell at x 0, 100 wide, indented by 16, gets its
        // box at 16 and its contents at 29, 71 wide.
        contents.x += m_expandBoxSpace + ExpandBoxSize;
        contents.width -= m_expandBoxSpace + ExpandBoxSize;
    }
    paintCellContents(draw, contents, row);
}

bool CCellViewColumn::wantsMouseButtonEvents() const {
    return m_includeExpandBoxes;
}

void CCellViewColumn::onMouseLeftColumn() {}

bool CCellViewColumn::onMouseButtonEvent(ICellViewRowIterator* row, CPoint const& position,
                                         IMouseButtonEvent const& event) {
    if (!m_includeExpandBoxes) return true;
    // The row's top is fetched but not needed, because the position is already relative to the
    // cell.
    int top = 0;
    int height = 0;
    row->getRowExtent(top, height);
    int bandTop = 0;
    int bandHeight = height;
    // A row 20 high gets a band from 3 to 15, two pixels beyond a box centred at 5 to 13. A row 12
    // high or less is hit over its whole height.
    if (height > HitBandHeight - 1) {
        bandTop = (height - HitBandHeight) / 2;
        bandHeight = HitBandHeight;
    }
    int const indent = indentOf(row);
    // Both ends are inclusive: with an indentation of 16, x from 14 to 26 hits.
    if (position.x < indent - HitMargin || position.y < bandTop ||
        position.x > indent + ExpandBoxSize - 1 + HitMargin || position.y > bandTop + bandHeight - 1) {
        return true;
    }
    // Other events inside the area change nothing but still count as handled.
    if (event.getButtonNumber() == 0 && event.getType() == 2) row->setExpanded(!row->isExpanded());
    return false;
}

// Only records the mark; sorting the model is left to the caller.
void CCellViewColumn::setSortType(int sortType) {
    m_sortType = sortType;
}

int CCellViewColumn::getSortType() const {
    return m_sortType;
}

// The horizontal stroke is drawn in both states, and the vertical one turns the minus into a plus.
// Middle is 4, so strokes from 2 to 6 are centred in the 9-pixel box.
void CCellViewColumn::paintExpandBox(IDraw& draw, CPoint const& point, bool expanded) {
    int const middle = ExpandBoxSize / 2;
    draw.drawRect(CRect(point.x, point.y, ExpandBoxSize, ExpandBoxSize));
    if (!expanded) draw.drawLine(CPoint(point.x + middle, point.y + 2), CPoint(point.x + middle, point.y + 6));
    draw.drawLine(CPoint(point.x + 2, point.y + middle), CPoint(point.x + 6, point.y + middle));
}

int CCellViewColumn::indentOf(ICellViewRowIterator* row) const {
    return row->getLevel() * m_indentPerLevel;
}

// ---------------------------------------------------------------- CEmptyCellViewColumn

CEmptyCellViewColumn::CEmptyCellViewColumn(int id) : CCellViewColumn(id, true, true) {}

int CEmptyCellViewColumn::compareCellContents(IBase*, void*, IBase*, void*) {
    return 0;
}

// The inherited paintCell still asks the row for its level before coming here, so the row must not
// be null even for an empty cell.
void CEmptyCellViewColumn::paintCellContents(IDraw&, CRect const&, ICellViewRowIterator*) {}

// The inherited calcCellWidth still adds indentation and box space if those are turned on.
int CEmptyCellViewColumn::calcCellContentsWidth(ICellViewRowIterator*) const {
    return 0;
}

int CEmptyCellViewColumn::calcCellContentsHeight(ICellViewRowIterator*) const {
    return 0;
}

} // namespace gui
} // namespace zuvo
