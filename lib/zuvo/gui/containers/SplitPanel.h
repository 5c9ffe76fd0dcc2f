// Split panels: two sub-panels side by side or one above the other, divided
// by a bar that the user drags. The split panel is made of canvas windows and
// has no native control of its own; it sizes and places its three children
// itself.
#ifndef ZUVO_GUI_SPLITPANEL_H
#define ZUVO_GUI_SPLITPANEL_H

#include <cstdint>

#include "zuvo/gui/controls/CanvasWindow.h"

namespace zuvo {
namespace gui {

class IImage;
class ISplitPanel;

typedef TDelegate1V<ISplitPanel*> TSplitPanelDelegate;
typedef TDelegateGroup1V<ISplitPanel*> TSplitPanelDelegateGroup;

// The split axis is x for orientation 0 (first panel left) and y for
// orientation 1 (first panel on top); any other orientation acts as 0. A
// length is an extent along the split axis, a breadth one across it.
//
// No setter lays out or repaints: the caller runs doLayout or repaint after a
// change. Only a drag of the bar does both.
class ZUVO_API ISplitPanel : public virtual IWindow {
public:
    // Also picks the bar's resize cursor for the new orientation.
    virtual void setOrientation(int orientation) = 0;
    virtual int getOrientation() const = 0;
    // How the splitter position is read: 0 the first panel's share (0.0 to
    // 1.0) of the length left beside the bar, 1 the first panel's length in
    // pixels, 2 the second panel's; any other type acts as 0.
    virtual void setSplitType(int type) = 0;
    virtual int getSplitType() const = 0;
    // Kept as given; the next layout stores the position it could achieve.
    virtual void setSplitterPosition(double position) = 0;
    virtual double getSplitterPosition() const = 0;
    // The bar's length in pixels.
    virtual void setSplitBarSize(int size) = 0;
    virtual int getSplitBarSize() const = 0;
    // Painted over the bar in nine parts cut by the scale margins; null for
    // the plain raised bar.
    virtual void setBackImage(IImage* image) = 0;
    virtual PT<IImage> getBackImage() const = 0;
    virtual void setBackImageScaleMargins(CMargins const& margins) = 0;
    virtual CMargins getBackImageScaleMargins() const = 0;
    // Painted unscaled in the middle of the bar in place of the grip.
    virtual void setCenterImage(IImage* image) = 0;
    virtual PT<IImage> getCenterImage() const = 0;
    virtual PT<IWindow> getFirstPanel() = 0;
    virtual PCT<IWindow> getFirstPanel() const = 0;
    virtual PT<IWindow> getSecondPanel() = 0;
    virtual PCT<IWindow> getSecondPanel() const = 0;
    // Called, newest first, after a drag of the bar changed the position and
    // before the panel is laid out again.
    virtual TSplitPanelDelegateGroup& handlersSplitterPositionChangedByUser() = 0;
};

// Split type 0 at position 0.5, a bar 10 pixels long, no images and no scale
// margins when made; no option sets them. The children are the first panel,
// the second panel and the bar, in this order: plain canvas windows for the
// panels, into which callers put their windows.
class ZUVO_API CSplitPanel : public CCanvasWindow, public virtual ISplitPanel {
public:
    class CSplitBar;

    // Ends by adding the panel to the parent before the children are made.
    CSplitPanel(int orientation, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                TOptArg<IWindowSystem> windowSystem = nil);
    // Orientation 0, without parent; the caller adds the panel later.
    explicit CSplitPanel(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CSplitPanel() override;
    CSplitPanel(CSplitPanel const&) = delete;
    CSplitPanel& operator=(CSplitPanel const&) = delete;

    void setOrientation(int orientation) override;
    int getOrientation() const override;
    void setSplitType(int type) override;
    int getSplitType() const override;
    void setSplitterPosition(double position) override;
    double getSplitterPosition() const override;
    void setSplitBarSize(int size) override;
    int getSplitBarSize() const override;
    void setBackImage(IImage* image) override;
    PT<IImage> getBackImage() const override;
    void setBackImageScaleMargins(CMargins const& margins) override;
    CMargins getBackImageScaleMargins() const override;
    void setCenterImage(IImage* image) override;
    PT<IImage> getCenterImage() const override;
    PT<IWindow> getFirstPanel() override;
    PCT<IWindow> getFirstPanel() const override;
    PT<IWindow> getSecondPanel() override;
    PCT<IWindow> getSecondPanel() const override;
    TSplitPanelDelegateGroup& handlersSplitterPositionChangedByUser() override;

    // The bar asks for its origin at the point (in the panel's coordinates)
    // while it is dragged: the position follows, clamped to the panel; when
    // it changed, the delegates run, the panel is laid out and repainted.
    void onSplitBarDragged(CPoint const& wantedOrigin);

protected:
    // Forgets the panels' minimum sizes after the usual begin.
    void layoutBeginImpl() override;
    // Lays the three children out along the split axis from the position and
    // the panels' minimum sizes, and stores the position achieved. A panel no
    // longer than its bar gives both panels length 0 and the bar the whole
    // length, and keeps the position.
    bool layoutContinueImpl(bool force) override;
    // First panel at the origin, then the bar, then the second panel.
    void layoutFinishImpl(CPoint const& position) override;
    // Along the axis the panels' lengths and the bar's, across it the larger
    // breadth; a length or breadth of -1 (unlimited) in either panel makes
    // that of the result -1. Absolute split types raise their panel to the
    // position. The size limits and the core take no part.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;

    // Asks both panels for their minimum sizes and keeps them for the pass.
    void initialSizeInit() const;

private:
    // Makes the two panels and the bar.
    void construct();
    int lengthOf(CLayoutSize const& size) const;
    int breadthOf(CLayoutSize const& size) const;
    // A layout size from a length and a breadth.
    CLayoutSize sizeAlong(int length, int breadth, bool widthFinal, bool heightFinal) const;

    int32_t m_orientation;
    int32_t m_splitType;
    double m_splitterPosition;
    int32_t m_splitBarSize;
    P<IWindow> m_firstPanel;
    P<IWindow> m_secondPanel;
    P<CSplitBar> m_splitBar;
    P<IImage> m_backImage;
    CMargins m_backImageScaleMargins;
    P<IImage> m_centerImage;
    mutable bool m_minimumSizesValid;
    mutable CLayoutSize m_firstPanelMinimumSize;
    mutable CLayoutSize m_secondPanelMinimumSize;
    // Emptied first when the panel goes.
    TSplitPanelDelegateGroup m_positionChangedByUserHandlers;
};

// The bar: paints itself from the owner's images, or as a raised strip with a
// grip, shows the resize cursor of the owner's orientation and turns drags
// into wanted origins for the owner. It keeps nothing of the look itself.
class ZUVO_API CSplitPanel::CSplitBar : public CCanvasWindow,
                                        public virtual IMouseDragListener,
                                        public virtual ICanvasWindowPainter {
public:
    // A child of the owner, painted double-buffered by itself, listening to
    // its own drags.
    explicit CSplitBar(CSplitPanel* owner);
    ~CSplitBar() override;
    CSplitBar(CSplitBar const&) = delete;
    CSplitBar& operator=(CSplitBar const&) = delete;

    // Begin and move ask the owner for the bar's position moved by the
    // pointer's way since the press; the end changes nothing.
    void onMouseDragBegin(IMouseDragEvent const& event) override;
    void onMouseDragMove(IMouseDragEvent const& event) override;
    void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) override;
    void paintCanvasWindow(ICanvasWindow* window, IDraw& draw) override;

    // The global window system's left-right resize cursor (4) for
    // orientation 0, its up-down one (5) for 1.
    void updateMouseCursor();

private:
    friend class CSplitPanel;

    // Not held: the owner holds the bar, and clears this when it goes.
    CSplitPanel* m_owner;
};

} // namespace gui
} // namespace zuvo

#endif
