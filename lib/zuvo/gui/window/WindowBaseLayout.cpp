// The window's geometry: size limits, position, size and rectangle, the layout
// pass and the client area.
#include "zuvo/gui/window/WindowBase.h"

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/layout/GUISize.h"

namespace zuvo {
namespace gui {

namespace {

bool isSizeType(int sizeType) {
    return sizeType >= 0 && sizeType <= 2;
}

} // namespace

// ---------------------------------------------------------------- size limits

void CWindow::setSizeLimits(int sizeType, IGUISizeLimits* limits) {
    if (!isSizeType(sizeType)) return;
    m_sizeLimits[sizeType] = limits;
    if (m_coreWindow) m_coreWindow->setSizeLimits(sizeType, limits);
}

PT<IGUISizeLimits> CWindow::getSizeLimits(int sizeType) const {
    if (!isSizeType(sizeType)) return nullptr;
    return PT<IGUISizeLimits>(m_sizeLimits[sizeType].get());
}

// ---------------------------------------------------------------- position, size, rectangle

void CWindow::setPosition(CPoint const& position) {
    setPositionImpl(position);
}

CPoint CWindow::getPosition() const {
    return getPositionImpl();
}

void CWindow::setSize(CSize const& size) {
    setSizeImpl(size);
}

CSize CWindow::getSize() const {
    return getSizeImpl();
}

void CWindow::setRect(CRect const& rect) {
    setRectImpl(rect);
}

CRect CWindow::getRect() const {
    return getRectImpl();
}

void CWindow::setPositionImpl(CPoint const& position) {
    if (m_coreWindow) m_coreWindow->setPosition(position);
    CLayoutGroup::setPosition(position);
    notifyWindowRectListeners();
}

CPoint CWindow::getPositionImpl() const {
    return CLayoutGroup::getPosition();
}

void CWindow::setSizeImpl(CSize const& size) {
    if (m_coreWindow) m_coreWindow->setSize(size);
    CLayoutGroup::setSize(size);
    notifyWindowRectListeners();
}

CSize CWindow::getSizeImpl() const {
    return CLayoutGroup::getSize();
}

void CWindow::setRectImpl(CRect const& rect) {
    if (m_coreWindow) m_coreWindow->setRect(rect);
    CLayoutGroup::setRect(rect);
    notifyWindowRectListeners();
}

CRect CWindow::getRectImpl() const {
    return CLayoutGroup::getRect();
}

void CWindow::setLayout(ILayout* layout) {
    setLayoutImpl(layout);
}

void CWindow::setLayoutImpl(ILayout* layout) {
    CLayoutGroup::setLayout(layout);
}

CRect CWindow::getRectOnScreen() const {
    CRect rect = getRect();
    if (tryCast<IFrameWindow>(static_cast<IBase const*>(this))) return rect;
    PC<IWindow> parent = getParentWindow();
    while (parent) {
        CPoint client = parent->getClientAreaPosition();
        CPoint position = parent->getPosition();
        rect.x += client.x + position.x;
        rect.y += client.y + position.y;
        if (tryCast<IFrameWindow>(static_cast<IBase const*>(parent.get()))) break;
        parent = parent->getParentWindow();
    }
    return rect;
}

// ---------------------------------------------------------------- the layout pass

void CWindow::layoutBegin() {
    layoutBeginImpl();
}

bool CWindow::layoutContinue(bool force) {
    return layoutContinueImpl(force);
}

void CWindow::layoutAbort() {
    layoutAbortImpl();
}

void CWindow::layoutFinish(CPoint const& position) {
    layoutFinishImpl(position);
}

void CWindow::setCurrentLayoutSize(CLayoutSize const& size) {
    setCurrentLayoutSizeImpl(size);
}

CLayoutSize CWindow::getCurrentLayoutSize() const {
    return getCurrentLayoutSizeImpl();
}

CLayoutSize CWindow::layoutGetDesiredSize(int sizeType) const {
    return layoutGetDesiredSizeImpl(sizeType);
}

bool CWindow::needsValidateSize() const {
    return needsValidateSizeImpl();
}

void CWindow::validateSize(CSize& size) const {
    validateSizeImpl(size);
}

void CWindow::layoutBeginImpl() {
    if (m_coreWindow) m_coreWindow->layoutBegin();
    CLayoutGroup::layoutBegin();
}

bool CWindow::layoutContinueImpl(bool force) {
    bool core = m_coreWindow ? m_coreWindow->layoutContinue(force) : false;
    bool group = CLayoutGroup::layoutContinue(force);
    return core || group;
}

void CWindow::layoutAbortImpl() {
    if (m_coreWindow) m_coreWindow->layoutAbort();
    CLayoutGroup::layoutAbort();
}

void CWindow::layoutFinishImpl(CPoint const& position) {
    CRect before = CLayoutGroup::getRect();
    if (m_coreWindow) m_coreWindow->layoutFinish(position);
    CLayoutGroup::layoutFinish(position);
    if (CLayoutGroup::getRect() != before) notifyWindowRectListeners();
}

void CWindow::setCurrentLayoutSizeImpl(CLayoutSize const& size) {
    if (m_coreWindow) m_coreWindow->setCurrentLayoutSize(size);
    CLayoutGroup::setCurrentLayoutSize(size);
}

CLayoutSize CWindow::getCurrentLayoutSizeImpl() const {
    return CLayoutGroup::getCurrentLayoutSize();
}

CLayoutSize CWindow::layoutGetDesiredSizeImpl(int sizeType) const {
    CLayoutSize size = CLayoutGroup::layoutGetDesiredSize(sizeType);
    if (m_coreWindow) {
        CLayoutSize core = m_coreWindow->layoutGetDesiredSize(sizeType);
        if (core.width > size.width) size.width = core.width;
        if (core.height > size.height) size.height = core.height;
        size.widthFinal = size.widthFinal && core.widthFinal;
        size.heightFinal = size.heightFinal && core.heightFinal;
    }
    if (isSizeType(sizeType) && m_sizeLimits[sizeType]) {
        P<IGUISizeLimits> limits = m_sizeLimits[sizeType];
        CSize limited = size.getSize();
        limits->applyLimitsForWindow(const_cast<IWindow*>(cast<IWindow>(static_cast<IBase const*>(this))),
                                     limited);
        size.width = limited.width;
        size.height = limited.height;
    }
    return size;
}

bool CWindow::needsValidateSizeImpl() const {
    bool group = CLayoutGroup::needsValidateSize();
    bool core = m_coreWindow ? m_coreWindow->needsValidateSize() : false;
    return group || core;
}

void CWindow::validateSizeImpl(CSize& size) const {
    CLayoutGroup::validateSize(size);
    if (m_coreWindow) m_coreWindow->validateSize(size);
}

// ---------------------------------------------------------------- client geometry

CRect CWindow::getClientRect() const {
    if (m_coreWindow) return m_coreWindow->getClientRect();
    CSize size = getSize();
    return CRect(0, 0, size.width, size.height);
}

CSize CWindow::calcFullSizeFromClientSize(CSize const& size) const {
    return m_coreWindow ? m_coreWindow->calcFullSizeFromClientSize(size) : size;
}

CSize CWindow::calcFullSizeFromContentSize(CSize const& size) const {
    return m_coreWindow ? m_coreWindow->calcFullSizeFromContentSize(size) : size;
}

CSize CWindow::calcClientSizeFromFullSize(CSize const& size) const {
    return m_coreWindow ? m_coreWindow->calcClientSizeFromFullSize(size) : size;
}

CPoint CWindow::calcClientOriginFromPosition(CPoint const& position) const {
    if (m_coreWindow) return m_coreWindow->calcClientOriginFromPosition(position);
    return CLayoutGroup::calcClientOriginFromPosition(position);
}

CPoint CWindow::getClientAreaPosition() const {
    return m_coreWindow ? m_coreWindow->getClientAreaPosition() : CPoint(0, 0);
}

CLayoutSize CWindow::calcClientLayoutSizeFromFullSize(CLayoutSize const& size) const {
    return CLayoutSize(calcClientSizeFromFullSize(size.getSize()), size.widthFinal, size.heightFinal);
}

CLayoutSize CWindow::calcFullLayoutSizeFromClientSize(CLayoutSize const& size) const {
    return CLayoutSize(calcFullSizeFromClientSize(size.getSize()), size.widthFinal, size.heightFinal);
}

CLayoutSize CWindow::calcFullLayoutSizeFromContentSize(CLayoutSize const& size) const {
    return CLayoutSize(calcFullSizeFromContentSize(size.getSize()), size.widthFinal, size.heightFinal);
}

} // namespace gui
} // namespace zuvo
