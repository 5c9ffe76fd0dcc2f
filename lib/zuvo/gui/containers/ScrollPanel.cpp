#include "zuvo/gui/containers/ScrollPanel.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "zuvo/core/IntRange.h"
#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"

namespace zuvo {
namespace gui {

String const ICoreScrollPanelFactory::SysType(L"zuvo.gui.CoreScrollPanelFactory");

namespace {

// The new start of the view port on one axis: unchanged when the area's far
// edge is within it, else far edges meet, and the area's near edge wins
// whenever it lies before that.
int scrollTo(int viewStart, int viewLength, int areaStart, int areaLength) {
    int64_t const areaEnd = static_cast<int64_t>(areaStart) + areaLength;
    int64_t candidate = viewStart;
    if (areaEnd > static_cast<int64_t>(viewStart) + viewLength) candidate = areaEnd - viewLength;
    return clampToInt(std::min<int64_t>(candidate, areaStart));
}

} // namespace

CScrollPanel::CScrollPanel(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem),
      m_scrollType(3),
      m_scrollPosition(0, 0),
      m_vertTickScrollFactor(0.1),
      m_horzTickScrollFactor(0.1),
      m_wheelAutoScrollEnabled(true) {
    construct();
}

CScrollPanel::CScrollPanel(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                           TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                           TOptArg<IWindowSystem> windowSystem)
    : CScrollPanel(options, windowSystem) {
    init(String(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

void CScrollPanel::construct() {
    m_contentPanel = newObj<CScrollContentPanel>(static_cast<IScrollPanel*>(this));
    addChild(m_contentPanel, nullptr);
    m_topPanel = newObj<CScrollTopPanel>(static_cast<IScrollPanel*>(this));
    addChild(m_topPanel, nullptr);
}

CScrollPanel::~CScrollPanel() {
    try {
        destruct();
    } catch (...) {
    }
    // A sub-panel held elsewhere must not reach the panel any more.
    if (m_topPanel) m_topPanel->forgetScrollPanel();
    if (m_contentPanel) m_contentPanel->forgetScrollPanel();
}

void CScrollPanel::setScrollType(int type) {
    if (m_coreScrollPanel) m_coreScrollPanel->setScrollType(type);
    m_scrollType = type;
}

int CScrollPanel::getScrollType() const {
    return m_scrollType;
}

void CScrollPanel::setVertTickScrollFactor(double factor) {
    if (m_coreScrollPanel) m_coreScrollPanel->setVertTickScrollFactor(factor);
    m_vertTickScrollFactor = factor;
}

double CScrollPanel::getVertTickScrollFactor() const {
    return m_vertTickScrollFactor;
}

void CScrollPanel::setHorzTickScrollFactor(double factor) {
    if (m_coreScrollPanel) m_coreScrollPanel->setHorzTickScrollFactor(factor);
    m_horzTickScrollFactor = factor;
}

double CScrollPanel::getHorzTickScrollFactor() const {
    return m_horzTickScrollFactor;
}

void CScrollPanel::setWheelAutoScrollEnabled(bool enabled) {
    if (m_coreScrollPanel) m_coreScrollPanel->setWheelAutoScrollEnabled(enabled);
    m_wheelAutoScrollEnabled = enabled;
}

bool CScrollPanel::getWheelAutoScrollEnabled() const {
    return m_wheelAutoScrollEnabled;
}

void CScrollPanel::setScrollPosition(CPoint const& position) {
    if (position == m_scrollPosition) return;
    m_scrollPosition = position;
    m_topPanel->setPosition(CPoint(clampToInt(-static_cast<int64_t>(position.x)), 0));
    placeContentPanel();
    if (m_coreScrollPanel) m_coreScrollPanel->setScrollPosition(position);
    m_scrollPositionHandlers.call(this);
}

CPoint CScrollPanel::getScrollPosition() const {
    return m_scrollPosition;
}

CSize CScrollPanel::getViewPortSize() const {
    return m_coreScrollPanel ? m_coreScrollPanel->getViewPortSize() : getSize();
}

CRect CScrollPanel::getViewPortRect() const {
    CPoint const position = getScrollPosition();
    CSize const size = getViewPortSize();
    return CRect(position.x, position.y, size.width, size.height);
}

CSize CScrollPanel::calcViewPortSizeFromSize(CSize const& size) const {
    return m_coreScrollPanel ? m_coreScrollPanel->calcViewPortSizeFromSize(size) : size;
}

void CScrollPanel::ensureVisible(CRect const& rect) {
    CRect const view = getViewPortRect();
    // Right and bottom edges are inclusive here.
    int64_t const viewRight = static_cast<int64_t>(view.x) + view.width - 1;
    int64_t const viewBottom = static_cast<int64_t>(view.y) + view.height - 1;
    int64_t const right = static_cast<int64_t>(rect.x) + rect.width - 1;
    int64_t const bottom = static_cast<int64_t>(rect.y) + rect.height - 1;
    bool const inside = rect.x >= view.x && rect.y >= view.y && rect.x <= viewRight && rect.y <= viewBottom &&
                        view.x <= right && right <= viewRight && view.y <= bottom && bottom <= viewBottom;
    if (inside) return;
    setScrollPosition(CPoint(scrollTo(view.x, view.width, rect.x, rect.width),
                             scrollTo(view.y, view.height, rect.y, rect.height)));
}

PT<IScrollContentPanel> CScrollPanel::getContentPanel() {
    return PT<IScrollContentPanel>(m_contentPanel.get());
}

PCT<IScrollContentPanel> CScrollPanel::getContentPanel() const {
    return PCT<IScrollContentPanel>(m_contentPanel.get());
}

PT<IScrollTopPanel> CScrollPanel::getTopPanel() {
    return PT<IScrollTopPanel>(m_topPanel.get());
}

PCT<IScrollTopPanel> CScrollPanel::getTopPanel() const {
    return PCT<IScrollTopPanel>(m_topPanel.get());
}

TScrollPanelDelegateGroup& CScrollPanel::handlersScrollPositionChanged() {
    return m_scrollPositionHandlers;
}

void CScrollPanel::createCoreWindow() {
    P<ICoreScrollPanelFactory> factory = getCoreFactory<ICoreScrollPanelFactory>(*getCurrentWindowSystem());
    m_coreScrollPanel = factory->createCoreScrollPanel(this, getCreationOptions());
    setCoreWindow(m_coreScrollPanel.get());
}

void CScrollPanel::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreScrollPanel = nullptr;
}

bool CScrollPanel::layoutContinueImpl(bool force) {
    bool const changed = updateSubPanelLayoutSizes();
    bool const again = CWindow::layoutContinueImpl(force);
    return again || changed;
}

void CScrollPanel::layoutFinishImpl(CPoint const& position) {
    CWindow::layoutFinishImpl(position);
    placeContentPanel();
    if (m_coreScrollPanel) m_coreScrollPanel->updateScrollRanges();
}

void CScrollPanel::placeContentPanel() {
    int64_t const topHeight = m_topPanel->getSize().height;
    m_contentPanel->setPosition(CPoint(clampToInt(-static_cast<int64_t>(m_scrollPosition.x)),
                                       clampToInt(topHeight - m_scrollPosition.y)));
}

bool CScrollPanel::updateSubPanelLayoutSizes() {
    CLayoutSize const topBefore = m_topPanel->getCurrentLayoutSize();
    CLayoutSize const contentBefore = m_contentPanel->getCurrentLayoutSize();

    CLayoutSize content = m_contentPanel->layoutGetDesiredSize(0);
    CLayoutSize top = m_topPanel->layoutGetDesiredSize(0);
    CLayoutSize const own = getCurrentLayoutSize();
    CSize const view = calcViewPortSizeFromSize(own.getSize());

    if (m_scrollType == 2) {
        content.width = view.width;
        top.width = view.width;
        content.widthFinal = own.widthFinal;
        top.widthFinal = own.widthFinal;
    } else if (m_scrollType == 1) {
        content.height = view.height;
        content.heightFinal = own.heightFinal;
    }
    int const width = std::max(view.width, std::max(content.width, top.width));
    content.width = width;
    top.width = width;
    content.height = std::max(view.height, content.height);

    if (!own.widthFinal) {
        content.widthFinal = false;
        content.heightFinal = false;
        top.widthFinal = false;
    }
    if (!own.heightFinal) {
        content.widthFinal = false;
        content.heightFinal = false;
    }
    if (!content.widthFinal || !top.widthFinal) {
        content.widthFinal = false;
        top.widthFinal = false;
    }

    m_contentPanel->setCurrentLayoutSize(content);
    m_topPanel->setCurrentLayoutSize(top);
    return content.widthFinal != contentBefore.widthFinal || content.heightFinal != contentBefore.heightFinal ||
           top.widthFinal != topBefore.widthFinal || top.heightFinal != topBefore.heightFinal;
}

} // namespace gui
} // namespace zuvo
