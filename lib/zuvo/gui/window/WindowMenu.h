// The menu a window can carry.
#ifndef ZUVO_GUI_WINDOWMENU_H
#define ZUVO_GUI_WINDOWMENU_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

class IWindow;

// What a window tells its menu.
class ZUVO_API IWindowMenu : public virtual IBase {
public:
    // After the menu became the window's menu.
    virtual void onAttachedToWindow(IWindow* window) = 0;
    // Before it stops being the window's menu.
    virtual void onDetachingFromWindow(IWindow* window) = 0;
    // After the window got its core window, and before it loses it.
    virtual void onMenuDisplayLinkEstablished() = 0;
    virtual void onMenuDisplayLinkLost() = 0;
};

} // namespace gui
} // namespace zuvo

#endif
