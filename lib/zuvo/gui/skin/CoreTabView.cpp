#include "zuvo/gui/skin/CoreTabView.h"

#include <algorithm>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/services/RectTests.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/LayerSets.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/TabSkin.h"
#include "zuvo/gui/skin/TabViewSkin.h"
#include "zuvo/gui/skin/TextSource.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

enum { SideLeft = 0, SideTop = 1, SideRight = 2, SideBottom = 3 };

CRect less(CRect const& r, CMargins const& m) {
    return CRect(r.x + m.left, r.y + m.top, r.width - m.left - m.right, r.height - m.top - m.bottom);
}

} // namespace

CCoreTabView::CCoreTabView(ITabView* tabView, TConstOptArg<IValueList> options)
    : CCoreWindow(tabView, options),
      m_tabAreaLayerManager(newObj<CLayerManager>(PFrail<IWindow>(tabView, false), TConstOptArg<ITextSource>(nil))),
      m_tabView(tabView),
      m_backgroundState(0),
      m_enabledState(0),
      m_activeTab(nullptr),
      m_hoverTab(nullptr) {
    m_defaultSkinID = String("tabview");
    m_backgroundState = m_enabled ? m_enabledState : 2;
    initSkinnedCore();
    for (int i = 0; i < tabView->getPageCount(); ++i) {
        P<ITabViewPage> page = tabView->getPageAt(i);
        insertedPageAt(i, page.get());
    }
}

CCoreTabView::~CCoreTabView() {
    while (!m_tabs.empty()) {
        destroyTab(m_tabs.back());
        m_tabs.pop_back();
    }
    m_activeTab = m_hoverTab = nullptr;
}

PT<ICoreTabView> CCoreTabViewFactory::createCoreTabView(ITabView* tabView, TConstOptArg<IValueList> options) {
    return newObj<CCoreTabView>(tabView, options);
}

// ---------------------------------------------------------------- tabs

CCoreTabView::Tab const* CCoreTabView::getTabAt(int index) const {
    if (index < 0 || index >= getTabCount()) return nullptr;
    return m_tabs[static_cast<size_t>(index)];
}

int CCoreTabView::indexOf(Tab const* tab) const {
    if (!tab) return -1;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i] == tab) return static_cast<int>(i);
    }
    return -1;
}

void CCoreTabView::destroyTab(Tab* tab) {
    if (tab == m_activeTab) m_activeTab = nullptr;
    if (tab == m_hoverTab) m_hoverTab = nullptr;
    delete tab;
}

void CCoreTabView::insertingPageAt(int, ITabViewPage*) {}
void CCoreTabView::removingPage(ITabViewPage*, int) {}
void CCoreTabView::removingAllPages() {}

void CCoreTabView::insertedPageAt(int index, ITabViewPage* page) {
    if (!page) return;
    Tab* tab = new Tab();
    tab->page = page;
    tab->state = 2;
    tab->layerManager = newObj<CLayerManager>(PFrail<IWindow>(m_window, false), newObj<CTabTextSource>(page).get());
    updateTabSkin(tab);
    updateActiveTabLayers(tab, false, tab->state);
    if (index < 0 || index > getTabCount()) index = getTabCount();
    m_tabs.insert(m_tabs.begin() + index, tab);
    updateInternalLayout();
    repaint(nil);
}

void CCoreTabView::removedPage(ITabViewPage*, int index) {
    if (index < 0 || index >= getTabCount()) return;
    Tab* tab = m_tabs[static_cast<size_t>(index)];
    m_tabs.erase(m_tabs.begin() + index);
    destroyTab(tab);
    updateInternalLayout();
}

void CCoreTabView::removedAllPages() {
    while (!m_tabs.empty()) {
        destroyTab(m_tabs.back());
        m_tabs.pop_back();
    }
    m_activeTab = m_hoverTab = nullptr;
    updateInternalLayout();
}

void CCoreTabView::activatePage(ITabViewPage*, int index) {
    Tab* next = index >= 0 && index < getTabCount() ? m_tabs[static_cast<size_t>(index)] : nullptr;
    if (next == m_activeTab) return;
    Tab* previous = m_activeTab;
    m_activeTab = next;
    if (m_enabled) {
        if (previous) setTabState(previous, previous == m_hoverTab ? 3 : 2);
        if (next) setTabState(next, next == m_hoverTab ? 1 : 0);
    }
    repaintTabArea();
}

void CCoreTabView::onPageCaptionChanged(ITabViewPage*) {
    updateInternalLayout();
    repaint(nil);
}

void CCoreTabView::onPageIDChanged(ITabViewPage* page) {
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i]->page != page) continue;
        if (updateTabSkin(m_tabs[i])) {
            updateInternalLayout();
            repaint(nil);
        }
    }
}

// ---------------------------------------------------------------- skin

void CCoreTabView::onSkinChanged() {
    m_tabViewSkin = tryCast<ITabViewSkin>(m_skin.get());
    m_layerManager->removeAllLayers();
    m_tabAreaLayerManager->removeAllLayers();
    if (m_tabViewSkin) {
        initLayerManager(*m_layerManager, m_tabViewSkin->getContentAreaBackgroundSkin().get());
        initLayerManager(*m_tabAreaLayerManager, m_tabViewSkin->getTabAreaBackgroundSkin().get());
    }
    for (size_t i = m_tabs.size(); i-- > 0;) updateTabSkin(m_tabs[i]);
    updateInternalLayout();
}

void CCoreTabView::initLayerManager(CLayerManager& manager, IActiveFieldSkin const* fieldSkin) {
    if (!fieldSkin) return;
    for (int s = 0; s < 3; ++s) {
        addLayerEnum(manager, fieldSkin->getStateLayerEnum(s));
        for (int t = 0; t < 3; ++t) addLayerEnum(manager, fieldSkin->getTransitionLayerEnum(s, t));
    }
}

bool CCoreTabView::updateTabSkin(Tab* tab) {
    PC<ITabSkin> skin;
    if (m_tabViewSkin) {
        skin = m_tabViewSkin->getTabSkin(tab->page->getID());
        if (!skin) skin = m_tabViewSkin->getTabSkin(String(""));
    }
    if (skin.get() == tab->skin.get()) return false;
    tab->skin = skin;
    tab->layerManager->removeAllLayers();
    if (skin) {
        for (int s = 0; s < ITabSkin::StateCount; ++s) {
            addLayerEnum(*tab->layerManager, skin->getStateLayerEnum(s));
            for (int t = 0; t < ITabSkin::StateCount; ++t) {
                addLayerEnum(*tab->layerManager, skin->getTransitionLayerEnum(s, t));
            }
        }
        updateActiveTabLayers(tab, false, tab->state);
    }
    return true;
}

// ---------------------------------------------------------------- active layers

void CCoreTabView::updateActiveTabLayers(Tab* tab, bool repaint, int oldState) {
    P<CConstArray> set = newObj<CConstArray>();
    if (tab->skin && m_visible) {
        if (tab->state != oldState) appendLayerEnum(*set, tab->skin->getTransitionLayerEnum(oldState, tab->state));
        appendLayerEnum(*set, tab->skin->getStateLayerEnum(tab->state));
    }
    bool const changed = tab->layerManager->setActiveLayerSet(WConstEnum<ILayer>(set->getConstElementEnum()));
    if (repaint && (changed || !tab->skin)) repaintTabArea();
}

bool CCoreTabView::updateActiveBackgroundLayers(CLayerManager& manager, IActiveFieldSkin const* fieldSkin,
                                                int oldState) {
    P<CConstArray> set = newObj<CConstArray>();
    if (fieldSkin && m_visible) {
        if (oldState != m_backgroundState) {
            appendLayerEnum(*set, fieldSkin->getTransitionLayerEnum(oldState, m_backgroundState));
        }
        appendLayerEnum(*set, fieldSkin->getStateLayerEnum(m_backgroundState));
    }
    return manager.setActiveLayerSet(WConstEnum<ILayer>(set->getConstElementEnum()));
}

void CCoreTabView::updateActiveBackgroundLayers(bool repaint, int oldState) {
    PC<ITabViewSkin> skin = m_tabViewSkin;
    PC<IActiveFieldSkin> content = skin ? skin->getContentAreaBackgroundSkin() : nullptr;
    PC<IActiveFieldSkin> tabArea = skin ? skin->getTabAreaBackgroundSkin() : nullptr;
    bool changed = updateActiveBackgroundLayers(*m_layerManager, content.get(), oldState);
    changed = updateActiveBackgroundLayers(*m_tabAreaLayerManager, tabArea.get(), oldState) || changed;
    if (repaint && (changed || !skin)) m_window->repaint(nil);
}

void CCoreTabView::updateActiveLayers(bool repaint) {
    updateActiveBackgroundLayers(repaint, m_backgroundState);
    for (size_t i = m_tabs.size(); i-- > 0;) updateActiveTabLayers(m_tabs[i], repaint, m_tabs[i]->state);
}

// ---------------------------------------------------------------- states

void CCoreTabView::setTabState(Tab* tab, int state) {
    if (tab->state == state) return;
    int const previous = tab->state;
    tab->state = state;
    updateActiveTabLayers(tab, true, previous);
}

void CCoreTabView::updateTabState(Tab* tab) {
    if (!m_enabled) return;
    int state;
    if (tab == m_activeTab) {
        state = tab == m_hoverTab ? 1 : 0;
    } else {
        state = tab == m_hoverTab ? 3 : 2;
    }
    setTabState(tab, state);
}

void CCoreTabView::setState(int state) {
    if (m_backgroundState == state) return;
    int const previous = m_backgroundState;
    m_backgroundState = state;
    updateActiveBackgroundLayers(true, previous);
}

void CCoreTabView::setEnabledState(int state) {
    if (m_enabledState == state) return;
    m_enabledState = state;
    if (m_enabled) setState(state);
}

void CCoreTabView::setEnabledImpl(bool enabled) {
    CCoreWindow::setEnabledImpl(enabled);
    setState(enabled ? m_enabledState : 2);
    if (!enabled) return;
    for (size_t i = 0; i < m_tabs.size(); ++i) updateTabState(m_tabs[i]);
}

// ---------------------------------------------------------------- layout

CCoreTabView::SFrame CCoreTabView::frame() const {
    SFrame f;
    if (m_tabViewSkin) {
        f.placement = m_tabViewSkin->getTabAreaPlacement();
        f.align = m_tabViewSkin->getTabAlign();
        f.tabArea = m_tabViewSkin->getTabAreaMargins();
        f.contentArea = m_tabViewSkin->getContentAreaMargins();
    } else {
        f.placement = SideTop;
        f.align = SideLeft;
    }
    return f;
}

CSize CCoreTabView::tabSize(Tab const* tab) const {
    if (tab->skin) {
        CLayoutSize const size = tab->layerManager->calcMinLayerSize(nil);
        return CSize(size.width, size.height);
    }
    CSize const text = virtualWindowCalcTextSize(tab->page->getCaption(), nil, true);
    return CSize(text.width + 4, text.height + 4);
}

CMargins CCoreTabView::overlapMargins(Tab const* tab, CSize const& size) const {
    return tab->skin ? tab->skin->getOverlapMargins().resolve(size) : CMargins();
}

CMargins CCoreTabView::coreMargins(Tab const* tab, CSize const& size) const {
    return tab->skin ? tab->skin->getCoreMargins().resolve(size) : CMargins();
}

CSize CCoreTabView::calcMinTabAreaSize() const {
    CSize result(0, 0);
    int const align = frame().align;
    bool const across = align == SideLeft || align == SideRight;
    int const count = getTabCount();
    for (int i = 0; i < count; ++i) {
        Tab const* tab = m_tabs[static_cast<size_t>(i)];
        CSize size = tabSize(tab);
        CMargins const o = overlapMargins(tab, size);
        if (i > 0) {
            if (align == SideLeft) size.width -= o.left;
            if (align == SideRight) size.width -= o.right;
            if (align == SideTop) size.height -= o.top;
            if (align == SideBottom) size.height -= o.bottom;
        }
        if (i < count - 1) {
            if (align == SideLeft) size.width -= o.right;
            if (align == SideRight) size.width -= o.left;
            if (align == SideTop) size.height -= o.bottom;
            if (align == SideBottom) size.height -= o.top;
        }
        if (across) {
            result.width += size.width;
            result.height = std::max(result.height, size.height);
        } else {
            result.height += size.height;
            result.width = std::max(result.width, size.width);
        }
    }
    return result;
}

CSize CCoreTabView::tabAreaSize(SFrame const& f) const {
    CSize const m = calcMinTabAreaSize();
    return CSize(m.width + f.tabArea.left + f.tabArea.right, m.height + f.tabArea.top + f.tabArea.bottom);
}

void CCoreTabView::updateInternalLayout() {
    int const w = m_rect.width;
    int const h = m_rect.height;
    SFrame const f = frame();
    CSize const t = tabAreaSize(f);
    CRect area(0, 0, w, h);
    if (f.placement == SideTop || f.placement == SideBottom) {
        area.height = t.height;
    } else {
        area.width = t.width;
    }
    if (f.placement == SideBottom) area.y = h - area.height;
    if (f.placement == SideRight) area.x = w - area.width;
    m_tabAreaRect = area;
    m_tabAreaInnerRect = less(area, f.tabArea);
    CRect content(0, 0, w, h);
    switch (f.placement) {
        case SideLeft:
            content.x = area.x + area.width;
            content.width = w - (area.x + area.width);
            break;
        case SideTop:
            content.y = area.y + area.height;
            content.height = h - (area.y + area.height);
            break;
        case SideRight:
            content.x = 0;
            content.width = area.x;
            break;
        case SideBottom:
            content.y = 0;
            content.height = area.y;
            break;
        default:
            break;
    }
    m_contentAreaRect = content;
    m_contentAreaInnerRect = less(content, f.contentArea);
    P<IWindow> panel = m_tabView->getContentPanel();
    if (panel) panel->setRect(m_contentAreaInnerRect);
    m_layerManager->setLayerSize(CSize(content.width, content.height));
    m_tabAreaLayerManager->setLayerSize(CSize(area.width, area.height));
    updateTabRects();
}

void CCoreTabView::updateTabRects() {
    CRect const b = m_tabAreaInnerRect;
    int const align = frame().align;
    bool const across = align == SideLeft || align == SideRight;
    bool const backwards = align == SideRight || align == SideBottom;
    int const count = getTabCount();
    int x = b.x;
    int y = b.y;
    for (int k = 0; k < count; ++k) {
        int const i = backwards ? count - 1 - k : k;
        Tab* tab = m_tabs[static_cast<size_t>(i)];
        CSize size = tabSize(tab);
        if (across) {
            size.height = b.height;
        } else {
            size.width = b.width;
        }
        CMargins const o = overlapMargins(tab, size);
        int const stepWidth = size.width - o.left - o.right;
        int const stepHeight = size.height - o.top - o.bottom;
        if (i == count - 1) {
            if (align == SideRight) x = b.x + b.width - size.width;
            if (align == SideBottom) y = b.y + b.height - size.height;
        } else {
            if (align == SideRight) x -= stepWidth;
            if (align == SideBottom) y -= stepHeight;
        }
        tab->rect = CRect(x, y, size.width, size.height);
        tab->layerManager->setLayerSize(size);
        tab->coreRect = less(tab->rect, coreMargins(tab, size));
        if (align == SideLeft) x += stepWidth;
        if (align == SideTop) y += stepHeight;
    }
}

CSize CCoreTabView::calcFullSizeFromClientSizeImpl(CSize const& client) const {
    SFrame const f = frame();
    CSize const t = tabAreaSize(f);
    CSize full(client.width + f.contentArea.left + f.contentArea.right,
               client.height + f.contentArea.top + f.contentArea.bottom);
    if (f.placement == SideTop || f.placement == SideBottom) {
        full.width = std::max(full.width, t.width);
        full.height += t.height;
    } else {
        full.height = std::max(full.height, t.height);
        full.width += t.width;
    }
    return full;
}

CSize CCoreTabView::calcClientSizeFromFullSizeImpl(CSize const& full) const {
    SFrame const f = frame();
    CSize const t = tabAreaSize(f);
    CMargins const& c = f.contentArea;
    if (f.placement == SideTop || f.placement == SideBottom) {
        return CSize(full.width - c.left - c.right, full.height - t.height - c.top - c.bottom);
    }
    return CSize(full.width - t.width - c.left - c.right, full.height - c.top - c.bottom);
}

CLayoutSize CCoreTabView::layoutGetDesiredSizeSkinned(int) const {
    SFrame const f = frame();
    CSize const t = tabAreaSize(f);
    CSize const c(f.contentArea.left + f.contentArea.right, f.contentArea.top + f.contentArea.bottom);
    if (f.placement == SideTop || f.placement == SideBottom) {
        int const width = c.width > t.width || c.width == -1 ? c.width : t.width;
        int const height = c.height == -1 ? -1 : c.height + t.height;
        return CLayoutSize(width, height, true, true);
    }
    int const height = c.height > t.height || c.height == -1 ? c.height : t.height;
    int const width = c.width == -1 ? -1 : c.width + t.width;
    return CLayoutSize(width, height, true, true);
}

CLayoutSize CCoreTabView::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    int width = 0;
    int height = 0;
    for (Tab const* tab : m_tabs) {
        CSize const text = virtualWindowCalcTextSize(tab->page->getCaption(), nil, true);
        width += text.width + 4;
        height = std::max(height, text.height + 4);
    }
    return CLayoutSize(width, height, true, true);
}

void CCoreTabView::onSizeChanged() {
    CCoreWindow::onSizeChanged();
    updateInternalLayout();
}

// ---------------------------------------------------------------- painting

void CCoreTabView::paintTab(IDraw& draw, Tab* tab) {
    if (!tab->skin) {
        paintTabUnskinned(draw, tab);
        return;
    }
    CPoint const corner(tab->rect.x, tab->rect.y);
    draw.moveOrigin(corner);
    tab->layerManager->draw(draw);
    draw.moveOrigin(CPoint(-corner.x, -corner.y));
}

void CCoreTabView::paintSkinned(IDraw& draw) {
    CPoint const content(m_contentAreaRect.x, m_contentAreaRect.y);
    draw.moveOrigin(content);
    m_layerManager->draw(draw);
    draw.moveOrigin(CPoint(-content.x, -content.y));
    CPoint const tabArea(m_tabAreaRect.x, m_tabAreaRect.y);
    draw.moveOrigin(tabArea);
    m_tabAreaLayerManager->draw(draw);
    draw.moveOrigin(CPoint(-tabArea.x, -tabArea.y));
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i] != m_activeTab) paintTab(draw, m_tabs[i]);
    }
    if (m_activeTab) paintTab(draw, m_activeTab);
}

void CCoreTabView::paintUnskinned(IDraw& draw) {
    draw.setColor(CColor::White);
    draw.fillRect(CRect(0, 0, m_rect.width, m_rect.height));
    for (size_t i = 0; i < m_tabs.size(); ++i) paintTabUnskinned(draw, m_tabs[i]);
}

void CCoreTabView::paintTabUnskinned(IDraw& draw, Tab* tab) {
    P<IFont> font = m_font ? P<IFont>(m_font.get()) : P<IFont>(m_window->getDefaultFont());
    if (font) draw.setFont(font.get());
    CColor fill;
    CColor frame;
    switch (tab->state) {
        case 0:
        case 2:
            fill = CColor::White;
            break;
        case 1:
        case 3:
            fill = CColor::LightGray;
            break;
        default:
            fill = CColor::DarkGray;
            break;
    }
    switch (tab->state) {
        case 0:
        case 1:
            frame = CColor::Blue;
            break;
        case 2:
        case 3:
            frame = CColor::Black;
            break;
        default:
            frame = CColor::LightGray;
            break;
    }
    draw.setColor(fill);
    draw.fillRect(tab->rect);
    draw.setColor(frame);
    draw.drawRect(tab->rect);
    draw.drawTextIntoRect(tab->rect, tab->page->getCaption(), 0.5, 0.5, true);
}

void CCoreTabView::repaintTabArea() {
    CRect const area = m_tabAreaInnerRect;
    repaint(&area);
}

// ---------------------------------------------------------------- input

unsigned int CCoreTabView::calcEventMask() const {
    return CCoreWindow::calcEventMask() | MaskMouseMove | MaskMouseButton | MaskMouseCross;
}

void CCoreTabView::virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseButtonEventImpl(event);
    if (event.getType() != 0 || event.getButtonNumber() != 0) return;
    CPoint const p = event.getMousePosition();
    // The facade's activation runs its handlers, which may change the pages
    // or drop this core: both stay alive, and the count is read at each step.
    P<CCoreTabView> self(this);
    P<ITabView> facade(m_tabView);
    for (int i = 0; i < getTabCount(); ++i) {
        Tab* tab = m_tabs[static_cast<size_t>(i)];
        if (rectContains(tab->coreRect, p) && tab != m_activeTab) facade->activatePageAt(i);
    }
}

void CCoreTabView::virtualWindowHandleMouseMoveEventImpl(IMouseMoveEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseMoveEventImpl(event);
    CPoint const p = event.getMousePosition();
    Tab* hit = nullptr;
    for (size_t i = m_tabs.size(); i-- > 0;) {
        if (rectContains(m_tabs[i]->coreRect, p)) {
            hit = m_tabs[i];
            break;
        }
    }
    if (hit == m_hoverTab) return;
    Tab* previous = m_hoverTab;
    m_hoverTab = hit;
    if (m_enabled) {
        if (previous) setTabState(previous, previous == m_activeTab ? 0 : 2);
        if (hit) setTabState(hit, hit == m_activeTab ? 1 : 3);
    }
    repaintTabArea();
}

void CCoreTabView::virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) {
    CCoreWindow::virtualWindowHandleMouseCrossEventImpl(event);
    if (event.getType() == 0) {
        setEnabledState(1);
    } else if (event.getType() == 1) {
        if (Tab* tab = m_hoverTab) {
            m_hoverTab = nullptr;
            if (m_enabled) setTabState(tab, tab == m_activeTab ? 0 : 2);
        }
        setEnabledState(0);
    }
}

} // namespace skin
} // namespace gui
} // namespace zuvo
