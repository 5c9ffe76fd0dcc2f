// The scroll panel core of the wxWidgets back-end: a native wxPanel without
// native scroll bars for a toolkit scroll panel, which moves its content and
// top panels itself. For the back-end only: it includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_CORESCROLLPANEL_H
#define ZUVO_GUI_WX_CORES_CORESCROLLPANEL_H

#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace wx {

// The panel is made with wxID_ANY and wxTAB_TRAVERSAL | wxNO_BORDER, shown as
// the scroll panel is; the content and top panels' native windows are made in
// it. The core computes the desired sizes and the view port from the two
// sub-panels, the scroll type and the room scroll bars would take (fixed
// measures: GTK knows no arrow metrics), and scrolls the content for the
// mouse wheel. Scroll types 0 none, 1 horizontal, 2 vertical; any other value
// scrolls both ways. Used on the GUI thread only.
class ZUVO_API CCoreScrollPanel : public CCoreWindow, public virtual ICoreScrollPanel {
public:
    // The length of a horizontal scroll bar's arrow (HX) and the bar's
    // thickness (HY); the vertical bar's thickness (VX) and its arrow's length
    // (VY).
    static int const HorzArrowX = 12;
    static int const HorzArrowY = 13;
    static int const VertArrowX = 29;
    static int const VertArrowY = 30;

    // Throws CCastError when the panel's parent has a content window of
    // another back-end and CInvalidObjectStateError when there is no native
    // parent, before any native window is made. The options are not read.
    static PT<CCoreScrollPanel> newInstance(IScrollPanel* panel, IWXWindowSystem* windowSystem,
                                            TConstOptArg<IValueList> options);
    // Takes the panel's scroll type, vertical tick factor and wheel flag. The
    // panel is not held: it owns the core.
    CCoreScrollPanel(IScrollPanel* panel, IWXWindowSystem* windowSystem, wxWindow* native);
    ~CCoreScrollPanel() override;

    // Used by the next size or view-port calculation; nothing is laid out.
    void setScrollType(int type) override;
    // The native window has no scroll bars whose positions it would set.
    void setScrollPosition(CPoint const& position) override;
    // The wheel scrolls by the factor times the view port's height per notch.
    void setVertTickScrollFactor(double factor) override;
    // Kept by the panel only: the wheel scrolls vertically.
    void setHorzTickScrollFactor(double factor) override;
    void setWheelAutoScrollEnabled(bool enabled) override;
    // The view port at the core's size and the sub-panels' current sizes.
    CSize getViewPortSize() const override;
    // The view port at the size and the sub-panels' minimum desired sizes.
    CSize calcViewPortSizeFromSize(CSize const& size) const override;
    // Nothing: there are no native ranges.
    void updateScrollRanges() override;

    // The size less the top panel's height and, in two passes, the room of the
    // scroll bars the content needs; not clamped, so it may be negative.
    CSize calcViewPortSizeFromSize(CSize const& size, bool minimumSizes) const;

protected:
    // Minimum per scroll type; preferred the whole content and top panel
    // without bars, whatever the type; maximum the smaller bounded width and,
    // unless either panel is unbounded (-1), the sum of the heights, each
    // bounded value taken to a full size.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;
    // The content size with the room of the scroll bars the type allows.
    CSize calcFullSizeFromContentSizeImpl(CSize const& size) const override;
    // Nothing of its own.
    bool handleScrollEvent(wxScrollWinEvent& event) override;
    // The window core's (the panel's wheel handlers run), then, with wheel
    // scrolling on, vertical scrolling allowed and the core still the panel's,
    // the content moves up by the notches times the factor times the view
    // port's height, within the content, through the panel's scroll position.
    bool handleMouseWheelEvent(wxMouseEvent& event) override;

private:
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;

    IScrollPanel* m_panel;
    int m_scrollType;
    double m_vertTickScrollFactor;
    bool m_wheelAutoScrollEnabled;
};

class ZUVO_API CCoreScrollPanelFactory : public CObject, public virtual ICoreScrollPanelFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreScrollPanelFactory(IWXWindowSystem* windowSystem);
    ~CCoreScrollPanelFactory() override;

    PT<ICoreScrollPanel> createCoreScrollPanel(IScrollPanel* panel, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
