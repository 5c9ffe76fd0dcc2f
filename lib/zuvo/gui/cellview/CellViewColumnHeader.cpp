/*
 * Paints a column's header button and turns mouse input on it into sorting and column resizing. A
 * press and the click after it work as a pair through m_pressedInside, so a press that starts on a
 * border does not sort. A border drag runs from begin through moves to end, with m_dragMode naming
 * the border and m_lastDragPoint the position the next move is measured from. Width changes go
 * through the cell view, not straight to the column. Sizes come from small virtual metric methods
 * that painting, layout and hit testing share, so overriding one moves all of them together.
 */
#include "zuvo/gui/cellview/CellViewColumnHeader.h"

#include <algorithm>

#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/cellview/CellViewColumn.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/WindowSystem.h"
#include "zuvo/services/RectTests.h"

namespace zuvo {
namespace gui {

namespace {

// Drag modes.
constexpr int NoDrag = -1;
constexpr int LeftBorderDrag = 0;
constexpr int RightBorderDrag = 1;

// The window system's horizontal resize cursor.
constexpr int ResizeCursorKind = 4;

// The view's colour of the index, or the default when the view has none set.
CColor colorOf(ICellView* view, int index, CColor const& fallback) {
    // The failing case returns fallback and not color, so the result does not depend on what
    // getColor may have written before it returned false.
    CColor color = fallback;
    if (view && view->getColor(index, color)) return color;
    return fallback;
}

} // namespace

// The header registers itself weakly as its own painter and listener; counted references to itself
// would keep it alive for good.
CCellViewColumnHeader::CCellViewColumnHeader()
    : CCanvasWindow(TConstOptArg<IValueList>(), TOptArg<IWindowSystem>()),
      m_column(nullptr),
      m_dragMode(NoDrag),
      m_lastDragPoint(0, 0),
      m_pressedInside(false),
      m_resizeCursorShown(false) {
    setDoubleBufferingEnabled(true);
    setPainterWeak(this);
    addMouseButtonListenerWeak(this);
    addMouseMoveListenerWeak(this);
    addMouseDragListenerWeak(this);
}

// An exception that leaves a destructor ends the program, so whatever destruct throws is dropped
// here.
CCellViewColumnHeader::~CCellViewColumnHeader() {
    try {
        destruct();
    } catch (...) {
    }
}

// The pointer is stored uncounted, so it has to be replaced or cleared before the column dies.
// Null is allowed: getCellView then returns null, and the mouse handlers test that before they
// touch m_column.
void CCellViewColumnHeader::setColumn(ICellViewColumn* column) {
    m_column = column;
}

PT<ICellViewColumn> CCellViewColumnHeader::getColumn() {
    return PT<ICellViewColumn>(m_column);
}

PT<IWindow> CCellViewColumnHeader::getWindow() {
    return PT<IWindow>(static_cast<IWindow*>(this));
}

// The sort mark's width is included whether or not the column is sorted, so sorting does not
// change the minimum. Contents of 40 by 14 give 1 + 40 + 8 + 2 * 5 = 59 wide and max(14, 7) + 2 *
// 2 = 18 high.
CSize CCellViewColumnHeader::calcMinSize() const {
    CSize const content = calcMinContentSize();
    CSize const sort = calcSortIndicatorSize();
    return CSize(getContentSortIndicatorSpace() + content.width + sort.width + 2 * getHorzBorderSize(),
                 std::max(content.height, sort.height) + 2 * getVertBorderSize());
}

void CCellViewColumnHeader::paintCanvasWindow(ICanvasWindow*, IDraw& draw) {
    CColor const color = draw.getColor();
    paintBackground(draw);
    // paintBackground leaves its dark edge colour set, so the colour found on entry is put back
    // before the foreground is painted.
    draw.setColor(color);
    paintForeground(draw);
}

void CCellViewColumnHeader::onMouseButtonEvent(IMouseButtonEvent const& event) {
    if (event.getButtonNumber() != 0) return;
    if (event.getType() == 0) {
        // The inner rectangle leaves out the border drag zones, so grabbing a border to resize
        // does not sort as well.
        m_pressedInside = rectContains(calcInnerRect(getClientRect()), event.getMousePosition());
    } else if (event.getType() == 2) {
        // The flag is cleared before sorting, so one press can lead to one sort at most.
        bool const sort = m_pressedInside;
        m_pressedInside = false;
        // The column and the view are held: sorting may change what holds them.
        P<ICellViewColumn> column(m_column);
        P<ICellView> view = getCellView();
        // A null m_column also gives a null view, so the test of view protects the calls on column
        // after it. Sort type 1 passes false, which turns ascending into descending; the other
        // types pass true.
        if (sort && view && column->isSortable()) view->sortByColumn(column, column->getSortType() != 1);
    }
}

void CCellViewColumnHeader::onMouseMoveEvent(IMouseMoveEvent const& event) {
    // The drag mode is tested too because during a drag the pointer may leave the border zone, and
    // the resize cursor has to stay.
    setDragMouseCursor(isDraggableBorder(event.getMousePosition()) || m_dragMode != NoDrag);
}

void CCellViewColumnHeader::onMouseDragBegin(IMouseDragEvent const& event) {
    if (event.getButtonNumber() != 0 || m_dragMode != NoDrag) return;
    if (!getCellView()) return;
    CPoint const begin = event.getBeginMousePosition();
    int const border = getHorzBorderSize();
    // A start in the left zone is settled here: if the previous column is missing or not
    // resizable, no drag begins and the right border is not considered, even in a header so narrow
    // that both zones overlap.
    if (begin.x < border) {
        P<ICellViewColumn> previous = getPreviousColumn();
        if (previous && previous->isResizable()) m_dragMode = LeftBorderDrag;
    } else if (begin.x >= getSize().width - border && m_column->isResizable()) {
        m_dragMode = RightBorderDrag;
    }
    if (m_dragMode == NoDrag) return;
    setDragMouseCursor(true);
    m_lastDragPoint = begin;
    // The pointer may have moved between the press and the start of the drag. Handling this event
    // as a move as well applies that distance at once.
    onMouseDragMove(event);
}

void CCellViewColumnHeader::onMouseDragMove(IMouseDragEvent const& event) {
    if (event.getButtonNumber() != 0 || m_dragMode == NoDrag) return;
    CPoint const position = event.getMousePosition();
    int const dx = position.x - m_lastDragPoint.x;
    // Two borders plus 2 pixels, 2 * 5 + 2 = 12, so the two drag zones of a column stay apart and
    // it can be widened again.
    int const minimum = 2 * getHorzBorderSize() + 2;
    P<ICellViewColumn> target(m_column);
    // The previous column is looked up on each move and not remembered from the start, so a column
    // that has gone meanwhile leaves target null and the move does nothing.
    if (m_dragMode == LeftBorderDrag) target = getPreviousColumn();
    P<ICellView> view = getCellView();
    int clamped = 0;
    if (target && view) {
        int width = target->getWidth() + dx;
        // At a width of 20, a move of -15 gives 5; the width becomes 12 and clamped 7, the part of
        // the move the column could not follow.
        if (width < minimum) {
            clamped = minimum - width;
            width = minimum;
        }
        view->changeColumnWidth(target, width);
    }
    // Positions are relative to this header. For the right border its left edge stays put, so the
    // last position is simply the new one. For the left border the header follows the change, so
    // the reference point stays, except for the clamped part: with -15 asked and -8 done, the
    // pointer ends 7 left of the old point, which is what subtracting 7 records.
    if (m_dragMode == RightBorderDrag) {
        m_lastDragPoint = position;
    } else {
        // The header itself moves with the previous column's right edge.
        m_lastDragPoint.x -= clamped;
    }
}

void CCellViewColumnHeader::onMouseDragEnd(IMouseDragEvent const& event, bool) {
    if (event.getButtonNumber() != 0) return;
    // Over a draggable border the cursor is kept, since the next mouse move would set it again.
    if (!isDraggableBorder(event.getMousePosition())) setDragMouseCursor(false);
    m_dragMode = NoDrag;
}

CLayoutSize CCellViewColumnHeader::layoutGetDesiredSizeImpl(int sizeType) const {
    CLayoutSize size(m_column ? m_column->getWidth() : 0, sizeType == 2 ? -1 : calcMinSize().height, true, true);
    P<IGUISizeLimits> limits = getSizeLimits(sizeType);
    if (limits) {
        CSize limited = size.getSize();
        // The size limits take a window that is not const, while this method is const, hence the
        // cast.
        limits->applyLimitsForWindow(const_cast<IWindow*>(static_cast<IWindow const*>(this)), limited);
        size.width = limited.width;
        size.height = limited.height;
    }
    return size;
}

void CCellViewColumnHeader::paintBackground(IDraw& draw) {
    P<ICellView> view = getCellView();
    CColor const back = colorOf(view, ICellView::ColorHeaderBack, CColor::White);
    CColor const light = colorOf(view, ICellView::ColorHeaderBorderLight, CColor::White);
    CColor const dark = colorOf(view, ICellView::ColorHeaderBorderDark, CColor::DarkGray);
    CRect const r = getClientRect();
    CSize const size = getSize();
    draw.setColor(back);
    draw.fillRect(CRect(0, 0, size.width, size.height));
    draw.setColor(light);
    draw.drawLine(CPoint(r.x, r.y + r.height - 1), CPoint(r.x, r.y));
    draw.drawLine(CPoint(r.x, r.y), CPoint(r.x + r.width - 1, r.y));
    draw.setColor(dark);
    // The dark lines start or stop one pixel short of the light ones, so the top right and bottom
    // left corners are not drawn over.
    draw.drawLine(CPoint(r.x + r.width - 1, r.y + 1), CPoint(r.x + r.width - 1, r.y + r.height - 1));
    draw.drawLine(CPoint(r.x + r.width - 1, r.y + r.height - 1), CPoint(r.x + 1, r.y + r.height - 1));
}

void CCellViewColumnHeader::paintForeground(IDraw& draw) {
    P<ICellView> view = getCellView();
    if (!view) return;
    CRect contents;
    CRect sortIndicator;
    calcInnerLayout(calcInnerRect(getClientRect()), contents, sortIndicator);
    draw.setColor(colorOf(view, ICellView::ColorHeaderText, CColor::Black));
    // The clip keeps contents wider than their room from running into the sort mark, which is
    // painted after the clip is popped.
    draw.pushClipRect(contents);
    paintContents(draw, contents);
    draw.popClipRect();
    paintSortIndicator(draw, sortIndicator);
}

void CCellViewColumnHeader::paintSortIndicator(IDraw& draw, CRect const& rect) {
    if (!m_column) return;
    int const sortType = m_column->getSortType();
    if (sortType != 1 && sortType != 2) return;
    P<ICellView> view = getCellView();
    CColor const light = colorOf(view, ICellView::ColorHeaderSortLight, CColor::LightGray);
    CColor const dark = colorOf(view, ICellView::ColorHeaderSortDark, CColor::DarkGray);
    paint3DTriangle(draw, rect, sortType == 2, light, dark);
}

void CCellViewColumnHeader::paint3DTriangle(IDraw& draw, CRect const& rect, bool pointingDown,
                                            CColor const& light, CColor const& dark) {
    CColor const color = draw.getColor();
    int const x = rect.x;
    int const y = rect.y;
    int const right = x + rect.width - 1;
    int const bottom = y + rect.height - 1;
    // With a width of 8, half is 3, so the slanted sides end at x + 3 and right - 3 = x + 4 and
    // the apex is two pixels wide. An odd width such as 7 makes both sides meet in x + 3.
    int const half = (rect.width - 1) / 2;
    if (!pointingDown) {
        draw.setColor(light);
        draw.drawLine(CPoint(x, bottom), CPoint(right, bottom));
        draw.drawLine(CPoint(right, bottom), CPoint(right - half, y));
        draw.setColor(dark);
        draw.drawLine(CPoint(x, bottom), CPoint(x + half, y));
    } else {
        draw.setColor(light);
        draw.drawLine(CPoint(right, y), CPoint(right - half, bottom));
        draw.setColor(dark);
        draw.drawLine(CPoint(x, y), CPoint(right, y));
        draw.drawLine(CPoint(x, y), CPoint(x + half, bottom));
    }
    draw.setColor(color);
}

CRect CCellViewColumnHeader::calcInnerRect(CRect const& rect) const {
    int const h = getHorzBorderSize();
    int const v = getVertBorderSize();
    return CRect(rect.x + h, rect.y + v, rect.width - 2 * h, rect.height - 2 * v);
}

int CCellViewColumnHeader::getHorzBorderSize() const {
    return 5;
}

int CCellViewColumnHeader::getVertBorderSize() const {
    return 2;
}

int CCellViewColumnHeader::getContentSortIndicatorSpace() const {
    return 1;
}

// For an inner rectangle at (5, 2) of 90 by 16 the mark lands at x = 5 + 90 - 8 = 87 and y = 2 +
// (16 - 7) / 2 = 6, and the contents get 90 - 8 - 1 = 81 pixels. In a very narrow column the
// contents' width can become negative.
void CCellViewColumnHeader::calcInnerLayout(CRect const& inner, CRect& contents, CRect& sortIndicator) const {
    CSize const sort = calcSortIndicatorSize();
    sortIndicator = CRect(inner.x + inner.width - sort.width, inner.y + (inner.height - sort.height) / 2,
                          sort.width, sort.height);
    contents = CRect(inner.x, inner.y, inner.width - sort.width - getContentSortIndicatorSpace(), inner.height);
}

CSize CCellViewColumnHeader::calcSortIndicatorSize() const {
    return CSize(8, 7);
}

void CCellViewColumnHeader::paintContents(IDraw&, CRect const&) {}

CSize CCellViewColumnHeader::calcMinContentSize() const {
    return CSize(0, 0);
}

void CCellViewColumnHeader::setDragMouseCursor(bool on) {
    // Mouse moves call this constantly; the remembered state limits cursor changes to the moments
    // when the answer flips.
    if (on == m_resizeCursorShown) return;
    if (on) {
        P<IMouseCursor> cursor = IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(ResizeCursorKind);
        setMouseCursor(cursor);
    } else {
        setMouseCursor(nullptr);
    }
    m_resizeCursorShown = on;
}

// Uses the same zones as onMouseDragBegin, so the cursor promises a resize just where a drag would
// start one. The view is tested first because a null m_column gives no view, which makes the later
// use of m_column valid.
bool CCellViewColumnHeader::isDraggableBorder(CPoint const& point) const {
    CSize const size = getSize();
    if (point.y < 0 || point.y >= size.height) return false;
    if (!getCellView()) return false;
    int const border = getHorzBorderSize();
    if (point.x >= 0 && point.x < border) {
        P<ICellViewColumn> previous = getPreviousColumn();
        return previous && previous->isResizable();
    }
    if (point.x >= size.width - border && point.x < size.width) return m_column->isResizable();
    return false;
}

PT<ICellView> CCellViewColumnHeader::getCellView() const {
    if (!m_column) return nullptr;
    return m_column->getCellView();
}

PT<ICellViewColumn> CCellViewColumnHeader::getPreviousColumn() const {
    P<ICellView> view = getCellView();
    if (!view) return nullptr;
    int index = view->findColumn(m_column);
    // The filler column is not among the numbered ones, so findColumn misses it. Treating its
    // index as the column count makes the last real column its predecessor: with 3 columns the
    // index is 3 and column 2 is returned.
    if (index == -1) {
        P<ICellViewColumn> filler = view->getFillerColumn();
        if (filler.get() == m_column) index = view->getColumnCount();
    }
    // Covers the first column, a column the view does not know, and the filler of a view without
    // columns.
    if (index < 1) return nullptr;
    return view->getColumnAt(index - 1);
}

} // namespace gui
} // namespace zuvo
