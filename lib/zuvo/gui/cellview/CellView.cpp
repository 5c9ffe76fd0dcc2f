#include "zuvo/gui/cellview/CellView.h"

#include <cstdint>
#include <exception>

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/IntRange.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/services/Timer.h"
#include "zuvo/gui/cellview/CellViewColumn.h"
#include "zuvo/gui/cellview/CellViewColumnHeader.h"
#include "zuvo/gui/cellview/CellViewContentPanel.h"
#include "zuvo/gui/cellview/CellViewModel.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"

namespace zuvo {
namespace gui {

SCellViewColorAttribute const CellViewColorAttributes[CellViewColorAttributeCount] = {
    {"backcolor", ICellView::ColorEvenBack | ICellView::ColorOddBack},
    {"textcolor", ICellView::ColorEvenText | ICellView::ColorOddText},
    {"selbackcolor", ICellView::ColorSelEvenBack | ICellView::ColorSelOddBack},
    {"seltextcolor", ICellView::ColorSelEvenText | ICellView::ColorSelOddText},
    {"linehighlightcolor", ICellView::ColorLineHighlight},
    {"evenbackcolor", ICellView::ColorEvenBack},
    {"oddbackcolor", ICellView::ColorOddBack},
    {"eventextcolor", ICellView::ColorEvenText},
    {"oddtextcolor", ICellView::ColorOddText},
    {"selevenbackcolor", ICellView::ColorSelEvenBack},
    {"seloddbackcolor", ICellView::ColorSelOddBack},
    {"seleventextcolor", ICellView::ColorSelEvenText},
    {"seloddtextcolor", ICellView::ColorSelOddText},
    {"vlinescolor", ICellView::ColorVertLines},
    {"hlinescolor", ICellView::ColorHorzLines},
    {"headerbackcolor", ICellView::ColorHeaderBack},
    {"headertextcolor", ICellView::ColorHeaderText},
    {"headerborderlightcolor", ICellView::ColorHeaderBorderLight},
    {"headerborderdarkcolor", ICellView::ColorHeaderBorderDark},
    {"headersortlightcolor", ICellView::ColorHeaderSortLight},
    {"headersortdarkcolor", ICellView::ColorHeaderSortDark},
};


namespace {

// The zone around a drag position that auto-scrolling brings into view
// reaches this far to each side.
constexpr int AutoScrollReach = 30;
// At most one auto-scroll step per this many milliseconds.
constexpr int64_t AutoScrollInterval = 100;

// The colour indices are the mask bits 0 to 16.
constexpr int ColorBits = 17;

void logTimerError(char const* text) noexcept {
    try {
        ILogManager::getGlobalInstance()->logError(String("zuvo.gui.CCellView"), String(text));
    } catch (...) {
        // An error that cannot be logged is dropped.
    }
}

} // namespace

CCellView::CCellView(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup, TOptArg<ILayoutParams> layoutParams,
                     TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CCanvasWindow(parent, layoutGroup, layoutParams, options, windowSystem),
      m_pColumns(newObj<CArray>()),
      m_bVertGridLines(true),
      m_bHorzGridLines(false),
      m_nHorzCellPadding(3),
      m_nVertCellPadding(2),
      m_nLineHighlightSize(5),
      m_bDragDropAutoScroll(true),
      m_nLastAutoScrollTime(0),
      m_lastScrollPosition(0, 0),
      m_bLayoutPermission(false),
      m_bAutoScrollPending(false) {
    construct();
}

CCellView::CCellView(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CCanvasWindow(options, windowSystem),
      m_pColumns(newObj<CArray>()),
      m_bVertGridLines(true),
      m_bHorzGridLines(false),
      m_nHorzCellPadding(3),
      m_nVertCellPadding(2),
      m_nLineHighlightSize(5),
      m_bDragDropAutoScroll(true),
      m_nLastAutoScrollTime(0),
      m_lastScrollPosition(0, 0),
      m_bLayoutPermission(false),
      m_bAutoScrollPending(false) {
    construct();
}

void CCellView::construct() {
    for (int i = 0; i < ColorCount; ++i) {
        m_colors[i] = CColor();
        m_colorUnset[i] = true;
    }
    m_bVertGridLines = true;
    m_bHorzGridLines = false;
    m_nHorzCellPadding = 3;
    m_nVertCellPadding = 2;
    m_nLineHighlightSize = 5;
    m_bDragDropAutoScroll = true;
    m_nLastAutoScrollTime = ITimeManager::getGlobalInstance()->getTimeMillis();

    m_pFillerColumn = newObj<CEmptyCellViewColumn>(-1);
    m_pFillerColumn->setCellView(this);
    m_pFillerColumn->setHeader(P<ICellViewColumnHeader>(newObj<CCellViewColumnHeader>()));

    m_bLayoutPermission = true;
    try {
        setLayout(P<ILayout>(newObj<CGrowLayout>(CGrowLayout::Vertical)));
    } catch (...) {
        m_bLayoutPermission = false;
        throw;
    }
    m_bLayoutPermission = false;

    m_pScrollPanel = newObj<CScrollPanel>(cast<IWindow>(static_cast<ICellView*>(this)), nil,
                                          P<ILayoutParams>(newObj<CGrowLayoutParams>(1.0, 1.0)));
    m_pScrollPanel->setScrollType(3);
    P<IScrollContentPanel> scrollContent = m_pScrollPanel->getContentPanel();
    scrollContent->setLayout(P<ILayout>(newObj<CGrowLayout>(CGrowLayout::Vertical)));

    m_pContentPanel = newObj<CCellViewContentPanel>(this);
    m_pContentPanel->setLayoutParams(P<ILayoutParams>(newObj<CGrowLayoutParams>(1.0, 1.0)));
    scrollContent->addChild(cast<IWindow>(static_cast<ICanvasWindow*>(m_pContentPanel.get())), nullptr);

    m_lastScrollPosition = m_pScrollPanel->getScrollPosition();
    m_pScrollPanel->handlersScrollPositionChanged().add(
        TScrollPanelDelegate(this, &CCellView::onScrollPositionChanged, false));
    m_pContentPanel->setDoubleBufferingEnabled(true);
}

CCellView::~CCellView() {
    try {
        destruct();
    } catch (...) {
    }
    cancelAutoScroll();
    m_pAutoScrollTimer = nullptr;
    // Whatever outlives the view must not reach it any more.
    try {
        if (m_pScrollPanel) {
            m_pScrollPanel->handlersScrollPositionChanged().remove(this, &CCellView::onScrollPositionChanged);
        }
        if (m_pContentPanel) {
            if (!m_dragDropTarget.isNull()) m_pContentPanel->setDragDropTargetWeak(nullptr);
            if (m_mouseDragListeners.getElementCount() > 0) {
                m_pContentPanel->removeMouseDragListener(static_cast<IMouseDragListener*>(this));
            }
        }
        if (m_pModel) m_pModel->setCellView(nullptr);
        for (int i = 0; i < m_pColumns->getSize(); ++i) {
            ICellViewColumn* column = cast<ICellViewColumn>(m_pColumns->getAt(i));
            column->setViewWindow(nullptr);
            column->setCellView(nullptr);
        }
        if (m_pFillerColumn) {
            m_pFillerColumn->setViewWindow(nullptr);
            m_pFillerColumn->setCellView(nullptr);
        }
    } catch (...) {
    }
    m_pFillerColumn = nullptr;
    m_dragDropTarget = PFrail<IDragDropTarget>();
    m_pColumns = nullptr;
    m_pModel = nullptr;
    m_pContentPanel = nullptr;
    m_pScrollPanel = nullptr;
}

IBase* CCellView::asSource() {
    return static_cast<ICellView*>(this);
}

// ---------------------------------------------------------------- colours and settings

void CCellView::setColor(int mask, CColor const& color) {
    for (int i = 0; i < ColorBits; ++i) {
        if (!(mask & (1 << i))) continue;
        m_colors[i] = color;
        m_colorUnset[i] = false;
    }
}

void CCellView::setDefaultColor(int mask) {
    for (int i = 0; i < ColorBits; ++i) {
        if (mask & (1 << i)) m_colorUnset[i] = true;
    }
}

bool CCellView::getColor(int mask, CColor& color) {
    for (int i = 0; i < ColorBits; ++i) {
        if (!(mask & (1 << i))) continue;
        if (m_colorUnset[i]) return false;
        color = m_colors[i];
        return true;
    }
    return false;
}

void CCellView::setEnableVertGridLines(bool enable) {
    m_bVertGridLines = enable;
}

bool CCellView::getEnableVertGridLines() const {
    return m_bVertGridLines;
}

void CCellView::setEnableHorzGridLines(bool enable) {
    m_bHorzGridLines = enable;
}

bool CCellView::getEnableHorzGridLines() const {
    return m_bHorzGridLines;
}

void CCellView::setLineHighlightSize(int size) {
    m_nLineHighlightSize = size;
}

int CCellView::getLineHighlightSize() const {
    return m_nLineHighlightSize;
}

void CCellView::setHorzCellPadding(int padding) {
    m_nHorzCellPadding = padding;
}

int CCellView::getHorzCellPadding() const {
    return m_nHorzCellPadding;
}

void CCellView::setVertCellPadding(int padding) {
    m_nVertCellPadding = padding;
}

int CCellView::getVertCellPadding() const {
    return m_nVertCellPadding;
}

// ---------------------------------------------------------------- columns

void CCellView::addColumn(ICellViewColumn* column) {
    insertColumnAt(-1, column);
}

void CCellView::insertColumnAt(int index, ICellViewColumn* column) {
    if (!column) throw CInvalidArgError(String("column"), String("insertColumnAt"), asSource(), &typeid(CCellView));
    int const count = getColumnCount();
    if (index < -1 || index > count) {
        throw CInvalidArgError(String("index"), String("insertColumnAt"), asSource(), &typeid(CCellView));
    }
    if (index == -1) index = count;
    m_pColumns->insertAt(index, column);
    column->setViewWindow(this);
    column->setCellView(this);
    updateColumnHeaderPanel();
}

void CCellView::removeColumn(ICellViewColumn* column) {
    int const index = findColumn(column);
    if (index >= 0) removeColumnAt(index);
}

void CCellView::removeColumnAt(int index) {
    if (index < 0 || index >= getColumnCount()) {
        throw CInvalidArgError(String("index"), String("removeColumnAt"), asSource(), &typeid(CCellView));
    }
    P<ICellViewColumn> column(cast<ICellViewColumn>(m_pColumns->getAt(index)));
    column->setViewWindow(nullptr);
    column->setCellView(nullptr);
    m_pColumns->removeAt(index);
    updateColumnHeaderPanel();
}

void CCellView::removeAllColumns() {
    for (int i = 0; i < m_pColumns->getSize(); ++i) {
        ICellViewColumn* column = cast<ICellViewColumn>(m_pColumns->getAt(i));
        column->setViewWindow(nullptr);
        column->setCellView(nullptr);
    }
    m_pColumns->removeAll();
    updateColumnHeaderPanel();
}

int CCellView::getColumnCount() const {
    return m_pColumns->getSize();
}

PT<ICellViewColumn> CCellView::getColumnAt(int index) {
    if (index < 0 || index >= getColumnCount()) {
        throw CInvalidArgError(String("index"), String("getColumnAt"), asSource(), &typeid(CCellView));
    }
    return PT<ICellViewColumn>(cast<ICellViewColumn>(m_pColumns->getAt(index)));
}

int CCellView::findColumn(ICellViewColumn* column) {
    if (!column) return -1;
    return m_pColumns->find(static_cast<IBase*>(column));
}

int CCellView::findColumnWithID(int id) {
    int const count = getColumnCount();
    for (int i = 0; i < count; ++i) {
        if (cast<ICellViewColumn>(m_pColumns->getAt(i))->getID() == id) return i;
    }
    return -1;
}

void CCellView::changeColumnWidth(ICellViewColumn* column, int width) {
    if (!column) {
        throw CInvalidArgError(String("column"), String("changeColumnWidth"), asSource(), &typeid(CCellView));
    }
    P<ICellViewColumn> hold(column);
    column->setWidth(width);
    column->setEnableAutoWidth(false);
    column->setEnableHeaderBasedAutoWidth(false);
    m_pContentPanel->internalSetQuickLayout(true);
    try {
        doLayout();
    } catch (...) {
        m_pContentPanel->internalSetQuickLayout(false);
        throw;
    }
    m_pContentPanel->internalSetQuickLayout(false);
    repaint(nil);
    m_userChangedColumnWidthHandlers.call(this, column);
}

void CCellView::updateColumnHeaderPanel() {
    P<IScrollTopPanel> top = m_pScrollPanel ? m_pScrollPanel->getTopPanel() : nullptr;
    if (!top) return;
    top->removeAllChildren();
    int const count = getColumnCount();
    if (count == 0) return;
    bool anyHeader = false;
    for (int i = 0; i < count && !anyHeader; ++i) {
        if (cast<ICellViewColumn>(m_pColumns->getAt(i))->getHeader()) anyHeader = true;
    }
    if (!anyHeader) return;
    top->setLayout(P<ILayout>(newObj<CGrowLayout>(CGrowLayout::Horizontal)));
    for (int i = 0; i <= count; ++i) {
        ICellViewColumn* column = i < count ? cast<ICellViewColumn>(m_pColumns->getAt(i)) : m_pFillerColumn.get();
        P<ICellViewColumnHeader> header = column->getHeader();
        if (!header) {
            // Only a window of the row: the column is not given it.
            P<CCellViewColumnHeader> made = newObj<CCellViewColumnHeader>();
            made->setColumn(column);
            header = made.get();
        }
        P<IWindow> window = header->getWindow();
        window->setLayoutParams(P<ILayoutParams>(newObj<CGrowLayoutParams>(i < count ? 0.0 : 1.0, 1.0)));
        top->addChild(window, nullptr);
    }
}

// ---------------------------------------------------------------- model, scrolling, sorting

void CCellView::setModel(ICellViewModel* model) {
    if (m_pModel) m_pModel->setCellView(nullptr);
    m_pModel = model;
    if (m_pModel) m_pModel->setCellView(this);
    m_pContentPanel->updateVisibleExtent(true);
}

PT<ICellViewModel> CCellView::getModel() {
    return PT<ICellViewModel>(m_pModel.get());
}

CRect CCellView::getViewPortRect() const {
    return m_pScrollPanel->getViewPortRect();
}

void CCellView::ensureVisible(CRect const& rect) {
    m_pScrollPanel->ensureVisible(rect);
}

PT<IScrollPanel> CCellView::getScrollPanel() {
    return PT<IScrollPanel>(m_pScrollPanel.get());
}

void CCellView::sortByColumn(ICellViewColumn* column, bool ascending) {
    if (!column) throw CInvalidArgError(String("column"), String("sortByColumn"), asSource(), &typeid(CCellView));
    P<ICellViewColumn> hold(column);
    int const count = getColumnCount();
    for (int i = 0; i < count; ++i) {
        ICellViewColumn* other = cast<ICellViewColumn>(m_pColumns->getAt(i));
        if (other != column) other->setSortType(0);
    }
    column->setSortType(ascending ? 1 : 2);
    if (m_pModel) {
        P<ICellViewModel> model = m_pModel;
        model->sortByColumn(column, ascending);
    }
    doLayout();
    repaint(nil);
}

int CCellView::findSortColumn() const {
    int const count = getColumnCount();
    for (int i = 0; i < count; ++i) {
        if (cast<ICellViewColumn>(m_pColumns->getAt(i))->getSortType() != 0) return i;
    }
    return -1;
}

TCellViewRowMouseButtonDelegateGroup& CCellView::handlersRowMouseButtonEvent() {
    return m_rowMouseButtonHandlers;
}

TCellViewColumnWidthDelegateGroup& CCellView::handlersUserChangedColumnWidth() {
    return m_userChangedColumnWidthHandlers;
}

void CCellView::setHighlightLine(int y) {
    m_pContentPanel->setHighlightLine(y);
}

int CCellView::getHighlightLine() const {
    return m_pContentPanel->getHighlightLine();
}

void CCellView::setDragDropAutoScrollEnabled(bool enable) {
    m_bDragDropAutoScroll = enable;
    if (!enable) cancelAutoScroll();
}

bool CCellView::getDragDropAutoScrollEnabled() const {
    return m_bDragDropAutoScroll;
}

PT<ICellViewColumn> CCellView::getFillerColumn() {
    return PT<ICellViewColumn>(m_pFillerColumn.get());
}

void CCellView::invalidateContents(TConstOptArg<CRect> rect) {
    m_pContentPanel->invalidate(rect);
}

void CCellView::validateContents() {
    m_pContentPanel->validate();
}

void CCellView::repaintContents(TConstOptArg<CRect> rect) {
    m_pContentPanel->repaint(rect);
}

void CCellView::onScrollPositionChanged(IScrollPanel*) {
    CPoint const position = m_pScrollPanel->getScrollPosition();
    if (position == m_lastScrollPosition) return;
    if (position.x != m_lastScrollPosition.x) m_pContentPanel->repaintHighlightLineArea();
    m_lastScrollPosition = position;
}

void CCellView::setLayoutImpl(ILayout* layout) {
    if (m_bLayoutPermission) CCanvasWindow::setLayoutImpl(layout);
}

// ---------------------------------------------------------------- drag and drop

void CCellView::setDragDropTarget(IDragDropTarget* target, bool strong) {
    m_dragDropTarget = PFrail<IDragDropTarget>(target, strong);
    if (m_dragDropTarget.isNull()) {
        cancelAutoScroll();
        m_pContentPanel->setDragDropTargetWeak(nullptr);
    } else {
        m_pContentPanel->setDragDropTargetWeak(static_cast<IDragDropTarget*>(this));
    }
}

void CCellView::setDragDropTargetWeakImpl(IDragDropTarget* target) {
    setDragDropTarget(target, false);
}

void CCellView::setDragDropTargetStrongImpl(IDragDropTarget* target) {
    setDragDropTarget(target, true);
}

PFrail<IDragDropTarget> CCellView::getDragDropTargetImpl() const {
    return m_dragDropTarget;
}

int CCellView::getDragDropActions(IDragDropTargetEvent const& event) {
    if (m_dragDropTarget.isNull()) return 0;
    P<IDragDropTarget> target(m_dragDropTarget.get());
    P<CDragDropTargetEvent> relayed = newObj<CDragDropTargetEvent>(asSource(), P<IMultiFormatData>(event.getData()),
                                                                   event.getPosition(), event.getSelectedAction());
    return target->getDragDropActions(*relayed);
}

void CCellView::onDragDropEnter(IDragDropTargetEvent const& event) {
    if (m_dragDropTarget.isNull()) return;
    P<IBase> self(asSource());
    {
        P<IDragDropTarget> target(m_dragDropTarget.get());
        P<CDragDropTargetEvent> relayed = newObj<CDragDropTargetEvent>(
            asSource(), P<IMultiFormatData>(event.getData()), event.getPosition(), event.getSelectedAction());
        target->onDragDropEnter(*relayed);
    }
    performDragDropAutoScroll(event);
}

void CCellView::onDragDropMove(IDragDropTargetEvent const& event) {
    if (m_dragDropTarget.isNull()) return;
    P<IBase> self(asSource());
    {
        P<IDragDropTarget> target(m_dragDropTarget.get());
        P<CDragDropTargetEvent> relayed = newObj<CDragDropTargetEvent>(
            asSource(), P<IMultiFormatData>(event.getData()), event.getPosition(), event.getSelectedAction());
        target->onDragDropMove(*relayed);
    }
    performDragDropAutoScroll(event);
}

void CCellView::onDragDropLeave(IDragDropTargetEvent const& event) {
    if (m_dragDropTarget.isNull()) return;
    cancelAutoScroll();
    P<IDragDropTarget> target(m_dragDropTarget.get());
    P<CDragDropTargetEvent> relayed = newObj<CDragDropTargetEvent>(asSource(), P<IMultiFormatData>(event.getData()),
                                                                   event.getPosition(), event.getSelectedAction());
    target->onDragDropLeave(*relayed);
}

void CCellView::onDragDropDrop(IDragDropTargetEvent const& event) {
    if (m_dragDropTarget.isNull()) return;
    cancelAutoScroll();
    P<IDragDropTarget> target(m_dragDropTarget.get());
    P<CDragDropTargetEvent> relayed = newObj<CDragDropTargetEvent>(asSource(), P<IMultiFormatData>(event.getData()),
                                                                   event.getPosition(), event.getSelectedAction());
    target->onDragDropDrop(*relayed);
}

void CCellView::performDragDropAutoScroll(IDragDropTargetEvent const& event) {
    if (!m_bDragDropAutoScroll) return;
    CPoint const p = event.getPosition();
    CRect const viewPort = getViewPortRect();
    CRect const content = m_pContentPanel->getClientRect();

    int64_t x = static_cast<int64_t>(p.x) - AutoScrollReach;
    int64_t y = static_cast<int64_t>(p.y) - AutoScrollReach;
    int64_t w = 2 * AutoScrollReach;
    int64_t h = 2 * AutoScrollReach;
    if (x < 0) {
        w = static_cast<int64_t>(p.x) + AutoScrollReach;
        x = 0;
    }
    if (y < 0) {
        h = static_cast<int64_t>(p.y) + AutoScrollReach;
        y = 0;
    }
    int64_t const contentRight = static_cast<int64_t>(content.x) + content.width;
    int64_t const contentBottom = static_cast<int64_t>(content.y) + content.height;
    if (x + w > contentRight) w = contentRight - x;
    if (y + h > contentBottom) h = contentBottom - y;
    // A newer position that needs no step also drops the one pending.
    if (w <= 0 || h <= 0) {
        cancelAutoScroll();
        return;
    }
    if (x >= viewPort.x && y >= viewPort.y &&
        x + w - 1 <= static_cast<int64_t>(viewPort.x) + viewPort.width - 1 &&
        y + h - 1 <= static_cast<int64_t>(viewPort.y) + viewPort.height - 1) {
        cancelAutoScroll();
        return;
    }
    CRect const zone(clampToInt(x), clampToInt(y), clampToInt(w), clampToInt(h));

    int64_t const now = ITimeManager::getGlobalInstance()->getTimeMillis();
    int64_t const elapsed = now - m_nLastAutoScrollTime;
    // A clock set back starts a new base at once.
    if (elapsed >= AutoScrollInterval || elapsed < 0) {
        cancelAutoScroll();
        m_nLastAutoScrollTime = now;
        ensureVisible(zone);
        return;
    }
    m_pendingZone = zone;
    if (m_bAutoScrollPending) return;
    if (!m_pAutoScrollTimer) {
        P<ITimer> timer = ITimerManager::getGlobalInstance()->createTimer();
        // Weakly: the view drops the timer before it goes.
        timer->handlers().add(TDelegate1V<ITimer*>(this, &CCellView::onAutoScrollTimer, false));
        m_pAutoScrollTimer = timer;
    }
    m_pAutoScrollTimer->setDelay(static_cast<int>(AutoScrollInterval - elapsed));
    m_pAutoScrollTimer->startSingle();
    m_bAutoScrollPending = true;
}

void CCellView::cancelAutoScroll() {
    if (!m_bAutoScrollPending) return;
    m_bAutoScrollPending = false;
    if (m_pAutoScrollTimer) m_pAutoScrollTimer->stop();
}

void CCellView::onAutoScrollTimer(ITimer*) {
    if (!m_bAutoScrollPending) return;
    m_bAutoScrollPending = false;
    try {
        P<IBase> self(asSource());
        m_nLastAutoScrollTime += AutoScrollInterval;
        ensureVisible(m_pendingZone);
    } catch (std::exception const& error) {
        logTimerError(error.what());
    } catch (...) {
        logTimerError("Unknown error in the cell view's auto-scroll step.");
    }
}

// ---------------------------------------------------------------- mouse drag listeners

void CCellView::addMouseDragListener(IMouseDragListener* listener, bool strong) {
    if (!listener) {
        throw CInvalidArgError(String("listener"),
                               String(strong ? "addMouseDragListenerStrong" : "addMouseDragListenerWeak"),
                               asSource(), &typeid(CCellView));
    }
    if (strong) {
        m_mouseDragListeners.addStrong(listener);
    } else {
        m_mouseDragListeners.addWeak(listener);
    }
    if (m_mouseDragListeners.getElementCount() == 1) {
        m_pContentPanel->addMouseDragListenerWeak(static_cast<IMouseDragListener*>(this));
    }
}

void CCellView::addMouseDragListenerWeakImpl(IMouseDragListener* listener) {
    addMouseDragListener(listener, false);
}

void CCellView::addMouseDragListenerStrongImpl(IMouseDragListener* listener) {
    addMouseDragListener(listener, true);
}

bool CCellView::removeMouseDragListenerImpl(IMouseDragListener* listener) {
    if (!m_mouseDragListeners.remove(listener)) return false;
    if (m_mouseDragListeners.getElementCount() == 0) {
        m_pContentPanel->removeMouseDragListener(static_cast<IMouseDragListener*>(this));
    }
    return true;
}

PT<IFrailEnum> CCellView::getFrailMouseDragListenerEnumImpl() const {
    return m_mouseDragListeners.getFrailEnum();
}

void CCellView::onMouseDragBegin(IMouseDragEvent const& event) {
    P<CMouseDragEvent> relayed = newObj<CMouseDragEvent>(asSource(), event.getBeginMousePosition(),
                                                         event.getMousePosition(), event.getButtonNumber());
    m_mouseDragListeners.notify([&relayed](IMouseDragListener* listener) { listener->onMouseDragBegin(*relayed); });
}

void CCellView::onMouseDragMove(IMouseDragEvent const& event) {
    P<CMouseDragEvent> relayed = newObj<CMouseDragEvent>(asSource(), event.getBeginMousePosition(),
                                                         event.getMousePosition(), event.getButtonNumber());
    m_mouseDragListeners.notify([&relayed](IMouseDragListener* listener) { listener->onMouseDragMove(*relayed); });
}

void CCellView::onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) {
    P<CMouseDragEvent> relayed = newObj<CMouseDragEvent>(asSource(), event.getBeginMousePosition(),
                                                         event.getMousePosition(), event.getButtonNumber());
    m_mouseDragListeners.notify(
        [&relayed, cancelled](IMouseDragListener* listener) { listener->onMouseDragEnd(*relayed, cancelled); });
}

} // namespace gui
} // namespace zuvo
