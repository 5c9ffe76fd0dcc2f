// The listeners a window keeps: news the window gives itself (visibility,
// rectangle, display link) and input its core window reports (focus, file
// drops, mouse). Listeners that take the window ask it for the new state.
#ifndef ZUVO_GUI_WINDOWLISTENERS_H
#define ZUVO_GUI_WINDOWLISTENERS_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

class IWindow;
class IFileDropEvent;
class IMouseButtonEvent;
class IMouseCrossEvent;
class IMouseDragEvent;
class IMouseMoveEvent;

class ZUVO_API IWindowVisibilityListener : public virtual IBase {
public:
    virtual void onWindowVisibilityChanged(IWindow* window) = 0;
};

// The window set its rectangle, or its native window was moved or resized.
class ZUVO_API IWindowRectListener : public virtual IBase {
public:
    virtual void onWindowRectChanged(IWindow* window) = 0;
};

// The window got its core window (its whole subtree is linked by then), or is
// about to lose it (the subtree still has its cores).
class ZUVO_API IWindowDisplayLinkListener : public virtual IBase {
public:
    virtual void onWindowEstablishedDisplayLink(IWindow* window) = 0;
    virtual void onWindowLosingDisplayLink(IWindow* window) = 0;
};

// The window gained or lost the keyboard focus.
class ZUVO_API IWindowFocusListener : public virtual IBase {
public:
    virtual void onWindowFocusChanged(IWindow* window) = 0;
};

class ZUVO_API IFileDropListener : public virtual IBase {
public:
    virtual void onFileDropEvent(IFileDropEvent const& event) = 0;
};

class ZUVO_API IMouseButtonListener : public virtual IBase {
public:
    virtual void onMouseButtonEvent(IMouseButtonEvent const& event) = 0;
};

class ZUVO_API IMouseMoveListener : public virtual IBase {
public:
    virtual void onMouseMoveEvent(IMouseMoveEvent const& event) = 0;
};

class ZUVO_API IMouseCrossListener : public virtual IBase {
public:
    virtual void onMouseCrossEvent(IMouseCrossEvent const& event) = 0;
};

class ZUVO_API IMouseDragListener : public virtual IBase {
public:
    virtual void onMouseDragBegin(IMouseDragEvent const& event) = 0;
    virtual void onMouseDragMove(IMouseDragEvent const& event) = 0;
    // cancelled: the drag was cut off instead of ended by releasing the button.
    virtual void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) = 0;
};

} // namespace gui
} // namespace zuvo

#endif
