#include "zuvo/gui/wx/cores/CoreScrollPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <wx/panel.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/cores/NativeParent.h"

namespace zuvo {
namespace gui {
namespace wx {

int const CCoreScrollPanel::HorzArrowX;
int const CCoreScrollPanel::HorzArrowY;
int const CCoreScrollPanel::VertArrowX;
int const CCoreScrollPanel::VertArrowY;

namespace {

int clampToInt(int64_t value) {
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

int add(int a, int b) {
    return clampToInt(static_cast<int64_t>(a) + b);
}

} // namespace

PT<CCoreScrollPanel> CCoreScrollPanel::newInstance(IScrollPanel* panel, IWXWindowSystem* windowSystem,
                                                   TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent;
    wxWindow* parentWindow = findNativeParent(panel, parent);
    wxPanel* native = new wxPanel();
    native->Create(parentWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                   wxPanelNameStr);
    native->Show(panel->isVisible());
    return newObj<CCoreScrollPanel>(panel, windowSystem, native);
}

CCoreScrollPanel::CCoreScrollPanel(IScrollPanel* panel, IWXWindowSystem* windowSystem, wxWindow* native)
    : CCoreWindow(panel, windowSystem, native, true),
      m_panel(panel),
      m_scrollType(panel->getScrollType()),
      m_vertTickScrollFactor(panel->getVertTickScrollFactor()),
      m_wheelAutoScrollEnabled(panel->getWheelAutoScrollEnabled()) {}

CCoreScrollPanel::~CCoreScrollPanel() {
    releaseControlWindow(getWxWindow());
}

bool CCoreScrollPanel::scrollsHorizontally() const {
    return m_scrollType != 0 && m_scrollType != 2;
}

bool CCoreScrollPanel::scrollsVertically() const {
    return m_scrollType != 0 && m_scrollType != 1;
}

// ---------------------------------------------------------------- settings

void CCoreScrollPanel::setScrollType(int type) {
    m_scrollType = type;
}

void CCoreScrollPanel::setScrollPosition(CPoint const& position) {
    wxWindow* native = getWxWindow();
    if (!native) return;
    // wxWidgets refuses positions for bars a window does not have.
    long const style = native->GetWindowStyleFlag();
    if (style & wxHSCROLL) native->SetScrollPos(wxHORIZONTAL, position.x, true);
    if (style & wxVSCROLL) native->SetScrollPos(wxVERTICAL, position.y, true);
}

void CCoreScrollPanel::setVertTickScrollFactor(double factor) {
    m_vertTickScrollFactor = factor;
}

void CCoreScrollPanel::setHorzTickScrollFactor(double) {}

void CCoreScrollPanel::setWheelAutoScrollEnabled(bool enabled) {
    m_wheelAutoScrollEnabled = enabled;
}

void CCoreScrollPanel::updateScrollRanges() {}

// ---------------------------------------------------------------- sizes

CLayoutSize CCoreScrollPanel::layoutGetDesiredSizeImpl(int sizeType) const {
    P<IScrollContentPanel> contentPanel = m_panel->getContentPanel();
    P<IScrollTopPanel> topPanel = m_panel->getTopPanel();
    CLayoutSize const top = topPanel->layoutGetDesiredSize(sizeType);

    if (sizeType == 2) {
        CLayoutSize const content = contentPanel->layoutGetDesiredSize(sizeType);
        CLayoutSize result = content;
        if ((top.width != -1 && top.width < content.width) || content.width == -1) {
            result.width = top.width;
            result.widthFinal = top.widthFinal;
        }
        result.height = content.height == -1 || top.height == -1 ? -1 : add(content.height, top.height);
        result.heightFinal = content.heightFinal && top.heightFinal;
        CSize const full = calcFullSizeFromClientSize(CSize(result.width, result.height));
        if (result.width != -1) result.width = full.width;
        if (result.height != -1) result.height = full.height;
        return result;
    }

    int const type = sizeType == 1 ? 0 : m_scrollType;
    if (scrollsHorizontally() && scrollsVertically() && type != 0) {
        // Both bars: the content does not count.
        return CLayoutSize(2 * HorzArrowX + VertArrowX, add(add(top.height, 2 * VertArrowY), HorzArrowY), true,
                           top.heightFinal);
    }
    CLayoutSize const content = contentPanel->layoutGetDesiredSize(sizeType);
    int const width = std::max(content.width, top.width);
    bool const widthFinal = content.widthFinal && top.widthFinal;
    if (type == 1) {
        return CLayoutSize(2 * HorzArrowX, add(add(content.height, top.height), HorzArrowY), true,
                           content.heightFinal);
    }
    if (type == 2) {
        return CLayoutSize(add(width, VertArrowX), add(top.height, 2 * VertArrowY), widthFinal, top.heightFinal);
    }
    return CLayoutSize(width, add(content.height, top.height), widthFinal, content.heightFinal);
}

CSize CCoreScrollPanel::calcFullSizeFromContentSizeImpl(CSize const& size) const {
    int width = size.width;
    int height = size.height;
    if (scrollsVertically()) {
        P<IScrollTopPanel> topPanel = m_panel->getTopPanel();
        width = add(width, VertArrowX);
        height = std::max(height, add(topPanel->getSize().height, 2 * VertArrowY));
    }
    if (scrollsHorizontally()) {
        height = add(height, HorzArrowY);
        width = std::max(width, 2 * HorzArrowX);
    }
    return calcFullSizeFromClientSize(CSize(width, height));
}

CSize CCoreScrollPanel::calcViewPortSizeFromSize(CSize const& size, bool minimumSizes) const {
    P<IScrollContentPanel> contentPanel = m_panel->getContentPanel();
    P<IScrollTopPanel> topPanel = m_panel->getTopPanel();
    CSize const content = minimumSizes ? contentPanel->layoutGetDesiredSize(0).getSize() : contentPanel->getSize();
    CSize const top = minimumSizes ? topPanel->layoutGetDesiredSize(0).getSize() : topPanel->getSize();
    int width = size.width;
    int height = clampToInt(static_cast<int64_t>(size.height) - top.height);
    bool horizontalTaken = false;
    bool verticalTaken = false;
    // A bar taken off in the first pass may make room for the other too
    // little in the second.
    for (int pass = 0; pass < 2; ++pass) {
        if (!horizontalTaken && scrollsHorizontally() && (width < content.width || top.width > width)) {
            height = add(height, -HorzArrowY);
            horizontalTaken = true;
        }
        if (!verticalTaken && scrollsVertically() && height < content.height) {
            width = add(width, -VertArrowX);
            verticalTaken = true;
        }
    }
    return CSize(width, height);
}

CSize CCoreScrollPanel::getViewPortSize() const {
    return calcViewPortSizeFromSize(getSize(), false);
}

CSize CCoreScrollPanel::calcViewPortSizeFromSize(CSize const& size) const {
    return calcViewPortSizeFromSize(size, true);
}

// ---------------------------------------------------------------- events

bool CCoreScrollPanel::handleScrollEvent(wxScrollWinEvent& event) {
    CCoreWindow::handleScrollEvent(event);
    return false;
}

bool CCoreScrollPanel::handleMouseWheelEvent(wxMouseEvent& event) {
    // A wheel handler may let go of the panel, which owns this core.
    P<IScrollPanel> keep(m_panel);
    bool const result = CCoreWindow::handleMouseWheelEvent(event);
    if (!m_wheelAutoScrollEnabled || !scrollsVertically()) return result;
    // A handler may have let go of the panel, or of this core.
    P<IBase> linked = m_panel->getNativeWindow();
    if (linked.get() != static_cast<IBase*>(this) || !getWxWindow()) return result;
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return result;
    double const delta = event.GetWheelRotation() / 120.0;
    CSize const view = getViewPortSize();
    P<IScrollContentPanel> contentPanel = m_panel->getContentPanel();
    double const limit = std::max(0.0, static_cast<double>(contentPanel->getSize().height) - view.height);
    CPoint const position = m_panel->getScrollPosition();
    double y = std::round(position.y - delta * m_vertTickScrollFactor * view.height);
    if (std::isnan(y)) return result;
    y = std::min(std::max(y, 0.0), limit);
    m_panel->setScrollPosition(CPoint(position.x, static_cast<int>(y)));
    return result;
}

// ---------------------------------------------------------------- factory

CCoreScrollPanelFactory::CCoreScrollPanelFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreScrollPanelFactory::~CCoreScrollPanelFactory() {}

PT<ICoreScrollPanel> CCoreScrollPanelFactory::createCoreScrollPanel(IScrollPanel* panel,
                                                                    TConstOptArg<IValueList> options) {
    return PT<ICoreScrollPanel>(CCoreScrollPanel::newInstance(panel, m_windowSystem, options));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
