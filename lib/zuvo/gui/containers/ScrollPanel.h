// Scroll panels: a view port onto a content panel that may be larger than the
// scroll panel, with a top panel above the view port that follows the content
// sideways. Both sub-panels belong to their scroll panel for its whole life.
#ifndef ZUVO_GUI_SCROLLPANEL_H
#define ZUVO_GUI_SCROLLPANEL_H

#include <cstdint>

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class CScrollContentPanel;
class CScrollTopPanel;
class IScrollContentPanel;
class IScrollPanel;
class IScrollTopPanel;

typedef TDelegate1V<IScrollPanel*> TScrollPanelDelegate;
typedef TDelegateGroup1V<IScrollPanel*> TScrollPanelDelegateGroup;

// The scroll state lives in the panel; setters store what they are given,
// unchecked, and tell a linked core.
class ZUVO_API IScrollPanel : public virtual IWindow {
public:
    // 0 no scroll bars, 1 horizontal (the content as high as the view port),
    // 2 vertical (content and top panel as wide as the view port), 3 both
    // (content and top panel at least as large as the view port); other values
    // are laid out as 3. No layout is started.
    virtual void setScrollType(int type) = 0;
    virtual int getScrollType() const = 0;
    virtual void setVertTickScrollFactor(double factor) = 0;
    virtual double getVertTickScrollFactor() const = 0;
    virtual void setHorzTickScrollFactor(double factor) = 0;
    virtual double getHorzTickScrollFactor() const = 0;
    virtual void setWheelAutoScrollEnabled(bool enabled) = 0;
    virtual bool getWheelAutoScrollEnabled() const = 0;
    // The point of the content shown at the view port's top left corner. Any
    // point is taken: the top panel moves to (-x, 0), the content panel below
    // it to (-x, top height - y), then the core and the delegates (newest
    // first) hear of it. The stored point again does nothing.
    virtual void setScrollPosition(CPoint const& position) = 0;
    virtual CPoint getScrollPosition() const = 0;
    // The core's view port; without a core the panel's whole size.
    virtual CSize getViewPortSize() const = 0;
    // The scroll position with the view port size, in content coordinates.
    virtual CRect getViewPortRect() const = 0;
    // The view port the panel would have at the size; without a core the size.
    virtual CSize calcViewPortSizeFromSize(CSize const& size) const = 0;
    // Scrolls as little as needed to show the area of the content; where it
    // cannot be shown whole, its left or top edge wins.
    virtual void ensureVisible(CRect const& rect) = 0;
    virtual PT<IScrollContentPanel> getContentPanel() = 0;
    virtual PCT<IScrollContentPanel> getContentPanel() const = 0;
    virtual PT<IScrollTopPanel> getTopPanel() = 0;
    virtual PCT<IScrollTopPanel> getTopPanel() const = 0;
    virtual TScrollPanelDelegateGroup& handlersScrollPositionChanged() = 0;
};

// A sub-panel of a scroll panel: its content panel or its top panel.
class ZUVO_API IScrollSubPanel : public virtual IWindow {
public:
    // The owning scroll panel, or null for a panel made without one or one
    // whose scroll panel is gone.
    virtual PT<IScrollPanel> getScrollPanel() = 0;
    virtual PCT<IScrollPanel> getScrollPanel() const = 0;
};

// The core of a sub-panel: nothing beyond a core window.
class ZUVO_API ICoreScrollSubPanel : public virtual ICoreWindow {};

// A scroll core learns the scroll type, the wheel flag and the sub-panels by
// asking its panel when it is made. It gets every later change, the scroll
// position after the sub-panels have moved, and updateScrollRanges after each
// finished layout pass; it scrolls for the user through setScrollPosition of
// the panel.
class ZUVO_API ICoreScrollPanel : public virtual ICoreWindow {
public:
    virtual void setScrollType(int type) = 0;
    virtual void setScrollPosition(CPoint const& position) = 0;
    virtual void setVertTickScrollFactor(double factor) = 0;
    virtual void setHorzTickScrollFactor(double factor) = 0;
    virtual void setWheelAutoScrollEnabled(bool enabled) = 0;
    // The part of the core's size where content shows: less the top panel's
    // height and the room of the scroll bars the content needs.
    virtual CSize getViewPortSize() const = 0;
    // The same for a panel of the size, judged against the sub-panels'
    // minimum desired sizes.
    virtual CSize calcViewPortSizeFromSize(CSize const& size) const = 0;
    virtual void updateScrollRanges() = 0;
};

class ZUVO_API ICoreScrollPanelFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreScrollPanelFactory"
    static String const SysType;

    virtual PT<ICoreScrollPanel> createCoreScrollPanel(IScrollPanel* scrollPanel,
                                                       TConstOptArg<IValueList> options) = 0;
};

// Scroll type 3, position (0, 0), tick factors 0.1 and wheel scrolling on when
// made; no option sets them. The content panel and then the top panel are
// made at once and added as children into the panel's own layout group; each
// knows the panel by a plain pointer, which the panel clears when it goes.
class ZUVO_API CScrollPanel : public CWindow, public virtual IScrollPanel {
public:
    // Without parent; the caller adds the panel later.
    explicit CScrollPanel(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    // Ends by adding the panel to the parent, which makes its core when the
    // parent is linked.
    CScrollPanel(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                 TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                 TOptArg<IWindowSystem> windowSystem = nil);
    ~CScrollPanel() override;
    CScrollPanel(CScrollPanel const&) = delete;
    CScrollPanel& operator=(CScrollPanel const&) = delete;

    void setScrollType(int type) override;
    int getScrollType() const override;
    void setVertTickScrollFactor(double factor) override;
    double getVertTickScrollFactor() const override;
    void setHorzTickScrollFactor(double factor) override;
    double getHorzTickScrollFactor() const override;
    void setWheelAutoScrollEnabled(bool enabled) override;
    bool getWheelAutoScrollEnabled() const override;
    void setScrollPosition(CPoint const& position) override;
    CPoint getScrollPosition() const override;
    CSize getViewPortSize() const override;
    CRect getViewPortRect() const override;
    CSize calcViewPortSizeFromSize(CSize const& size) const override;
    void ensureVisible(CRect const& rect) override;
    PT<IScrollContentPanel> getContentPanel() override;
    PCT<IScrollContentPanel> getContentPanel() const override;
    PT<IScrollTopPanel> getTopPanel() override;
    PCT<IScrollTopPanel> getTopPanel() const override;
    TScrollPanelDelegateGroup& handlersScrollPositionChanged() override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;
    // Sizes the sub-panels before the usual step; a change of their fixed
    // axes asks for another pass.
    bool layoutContinueImpl(bool force) override;
    // Puts the content panel below the top panel at the scroll position and
    // has the core update its ranges.
    void layoutFinishImpl(CPoint const& position) override;

    // Gives both sub-panels their layout sizes for the view port of the
    // panel's current layout size; true when a fixed-axis flag changed.
    bool updateSubPanelLayoutSizes();

private:
    void construct();
    // The content panel at (-x, top height - y).
    void placeContentPanel();

    P<ICoreScrollPanel> m_coreScrollPanel;
    int32_t m_scrollType;
    CPoint m_scrollPosition;
    P<CScrollContentPanel> m_contentPanel;
    P<CScrollTopPanel> m_topPanel;
    // Emptied before the sub-panels and the core are released.
    TScrollPanelDelegateGroup m_scrollPositionHandlers;
    double m_vertTickScrollFactor;
    double m_horzTickScrollFactor;
    bool m_wheelAutoScrollEnabled;
};

} // namespace gui
} // namespace zuvo

#endif
