// The core of a window-less child window: a toolkit window that lives inside
// the native window of a host and gets its input and painting from the host's
// virtual window parent (see VirtualWindowParent.h).
#ifndef ZUVO_GUI_VIRTUALWINDOW_H
#define ZUVO_GUI_VIRTUALWINDOW_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"

namespace zuvo {

class String;

namespace gui {

class IDraw;
class IFileDropEvent;
class IFont;
class IKeyEvent;
class IMouseButtonEvent;
class IMouseCrossEvent;
class IMouseDragEvent;
class IMouseMoveEvent;

// Events reach the child with its own window as source and positions relative
// to its top-left corner.
class ZUVO_API IVirtualWindow : public virtual IBase {
public:
    // The surface's origin is the child's top-left corner and its clip the
    // child's rectangle; the parent restores the surface afterwards.
    virtual void virtualWindowPaint(IDraw& draw) = 0;
    // The position is in the host's client coordinates.
    virtual bool virtualWindowIsInside(CPoint const& position) = 0;
    // The host's key event, unchanged.
    virtual bool virtualWindowHandleKeyEvent(IKeyEvent const& event) = 0;
    virtual void virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const& event) = 0;
    virtual void virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const& event) = 0;
    // Type 0 the pointer entered the child, 1 it left.
    virtual void virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const& event) = 0;
    virtual void virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const& event) = 0;
    // Wherever the pointer is while the drag that began on the child goes on.
    virtual void virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const& event) = 0;
    virtual void virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const& event, bool cancelled) = 0;
    virtual void virtualWindowHandleFileDropEvent(IFileDropEvent const& event) = 0;
    // True when the child gains the focus among the children of its parent,
    // false when it loses it.
    virtual void virtualWindowHandleFocusEvent(bool focus) = 0;
    // Measures text for a parent whose host is itself a virtual window.
    virtual CSize virtualWindowCalcTextSize(String const& text, TConstOptArg<IFont> font,
                                            bool fullLineHeight) const = 0;
};

} // namespace gui
} // namespace zuvo

#endif
