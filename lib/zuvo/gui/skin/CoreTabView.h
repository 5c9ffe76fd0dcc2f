// The skinned tab view core: one tab per page of the facade, laid out in a tab
// area on one side of the widget, and a content area beside it where the
// facade's content panel goes. A left press on an inactive tab activates its
// page; the mouse over a tab and the active page choose the tab's state.
#ifndef ZUVO_GUI_SKIN_CORETABVIEW_H
#define ZUVO_GUI_SKIN_CORETABVIEW_H

#include <vector>

#include "zuvo/gui/containers/TabView.h"
#include "zuvo/gui/skin/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace skin {

class IActiveFieldSkin;
class ITabSkin;
class ITabViewSkin;

// Tab states: 0 active, 1 active under the mouse, 2 inactive, 3 inactive
// under the mouse. Background states: 0 normal, 1 mouse inside, 2 disabled.
// Sides (align and placement): 0 left, 1 top, 2 right, 3 bottom.
class ZUVO_API CCoreTabView : public CCoreWindow, public virtual ICoreTabView {
public:
    struct Tab {
        ITabViewPage* page;
        CRect rect;
        CRect coreRect;
        int state;
        PC<ITabSkin> skin;
        P<CLayerManager> layerManager;
    };

    // Makes a tab for every page the facade already has; none is active until
    // the facade activates a page. The facade is not held (it owns the core).
    CCoreTabView(ITabView* tabView, TConstOptArg<IValueList> options);
    ~CCoreTabView() override;

    // ICoreTabView. Indexes are checked against the tabs: an insertion past
    // the end appends, a removal outside does nothing, an activation outside
    // (-1 included) leaves no tab active.
    void insertingPageAt(int index, ITabViewPage* page) override;
    void insertedPageAt(int index, ITabViewPage* page) override;
    void removingPage(ITabViewPage* page, int index) override;
    void removedPage(ITabViewPage* page, int index) override;
    void removingAllPages() override;
    void removedAllPages() override;
    void activatePage(ITabViewPage* page, int index) override;
    void onPageCaptionChanged(ITabViewPage* page) override;
    void onPageIDChanged(ITabViewPage* page) override;

    int getTabCount() const { return static_cast<int>(m_tabs.size()); }
    // Null outside the list.
    Tab const* getTabAt(int index) const;
    int getActiveTabIndex() const { return indexOf(m_activeTab); }
    int getHoverTabIndex() const { return indexOf(m_hoverTab); }
    int getBackgroundState() const { return m_backgroundState; }
    CRect getTabAreaRect() const { return m_tabAreaRect; }
    CRect getTabAreaInnerRect() const { return m_tabAreaInnerRect; }
    CRect getContentAreaRect() const { return m_contentAreaRect; }
    CRect getContentAreaInnerRect() const { return m_contentAreaInnerRect; }
    CLayerManager& getTabAreaLayerManager() { return *m_tabAreaLayerManager; }

    void updateInternalLayout();
    void updateTabRects();
    CSize calcMinTabAreaSize() const;

protected:
    unsigned int calcEventMask() const override;
    void paintSkinned(IDraw& draw) override;
    void paintUnskinned(IDraw& draw) override;
    void setEnabledImpl(bool enabled) override;
    CSize calcFullSizeFromClientSizeImpl(CSize const& size) const override;
    CSize calcClientSizeFromFullSizeImpl(CSize const& size) const override;
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override;
    CLayoutSize layoutGetDesiredSizeSkinned(int sizeType) const override;
    void onSkinChanged() override;
    void updateActiveLayers(bool repaint) override;
    void virtualWindowHandleMouseMoveEventImpl(IMouseMoveEvent const& event) override;
    void virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) override;
    void virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) override;
    void onSizeChanged() override;

private:
    // What the skin says, or placement top, align left and zero margins.
    struct SFrame {
        int placement;
        int align;
        CMargins tabArea;
        CMargins contentArea;
    };
    SFrame frame() const;
    CSize tabSize(Tab const* tab) const;
    CMargins overlapMargins(Tab const* tab, CSize const& size) const;
    CMargins coreMargins(Tab const* tab, CSize const& size) const;
    // The tab area's full size: the minimum tab area grown by its margins.
    CSize tabAreaSize(SFrame const& f) const;
    int indexOf(Tab const* tab) const;
    void destroyTab(Tab* tab);

    bool updateTabSkin(Tab* tab);
    void initLayerManager(CLayerManager& manager, IActiveFieldSkin const* fieldSkin);
    void updateActiveTabLayers(Tab* tab, bool repaint, int oldState);
    bool updateActiveBackgroundLayers(CLayerManager& manager, IActiveFieldSkin const* fieldSkin, int oldState);
    void updateActiveBackgroundLayers(bool repaint, int oldState);
    void setTabState(Tab* tab, int state);
    void updateTabState(Tab* tab);
    void setState(int state);
    void setEnabledState(int state);
    void paintTabUnskinned(IDraw& draw, Tab* tab);
    void paintTab(IDraw& draw, Tab* tab);
    void repaintTabArea();

    P<CLayerManager> m_tabAreaLayerManager;
    ITabView* m_tabView;
    int m_backgroundState;
    int m_enabledState;
    PC<ITabViewSkin> m_tabViewSkin;
    std::vector<Tab*> m_tabs;
    Tab* m_activeTab;
    Tab* m_hoverTab;
    CRect m_tabAreaRect;
    CRect m_tabAreaInnerRect;
    CRect m_contentAreaRect;
    CRect m_contentAreaInnerRect;
};

class ZUVO_API CCoreTabViewFactory : public CObject, public virtual ICoreTabViewFactory {
public:
    PT<ICoreTabView> createCoreTabView(ITabView* tabView, TConstOptArg<IValueList> options) override;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
