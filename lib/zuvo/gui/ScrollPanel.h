// Scroll panels: a view port onto a content panel that may be larger than the
// scroll panel, with a top panel above the view port that follows the content
// sideways. Both sub-panels belong to their scroll panel for its whole life.
#ifndef ZUVO_GUI_SCROLLPANEL_H
#define ZUVO_GUI_SCROLLPANEL_H

#include "zuvo/gui/CoreWindow.h"
#include "zuvo/gui/Window.h"

namespace zuvo {
namespace gui {

// The scroll panel as its sub-panels know it.
class ZUVO_API IScrollPanel : public virtual IWindow {};

// A sub-panel of a scroll panel: its content panel or its top panel.
class ZUVO_API IScrollSubPanel : public virtual IWindow {
public:
    // The owning scroll panel, or null for a panel made without one.
    virtual PT<IScrollPanel> getScrollPanel() = 0;
    virtual PCT<IScrollPanel> getScrollPanel() const = 0;
};

// The core of a sub-panel: nothing beyond a core window.
class ZUVO_API ICoreScrollSubPanel : public virtual ICoreWindow {};

} // namespace gui
} // namespace zuvo

#endif
