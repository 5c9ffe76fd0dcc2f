// The core window: the native part of one toolkit window, made by a core
// factory of the window's window system and held by the window while it has a
// display link. Dropping the last reference ends it.
//
// A new core reads its window's state through IWindow (text, visibility,
// enabling, font, focus, cursor, tool tip, browse sequence, key triggers,
// drag-and-drop target, file dropping, menu) and takes over the window's input
// listeners, each with its hold. Operations that need a native window do
// nothing, or answer 0, without one.
#ifndef ZUVO_GUI_COREWINDOW_H
#define ZUVO_GUI_COREWINDOW_H

#include <typeinfo>

#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/layout/Layout.h"
#include "zuvo/gui/window/WindowListeners.h"

namespace zuvo {

class IKeyTrigger;

namespace gui {

class IDragDropTarget;
class IFont;
class IGUISizeLimits;
class IKeyEvent;
class IMouseCursor;
class ITextStyles;
class IWindowMenu;
class IWindowSequence;

class ZUVO_API ICoreWindow : public virtual IBase {
public:
    // What the native window shows, typed text included.
    virtual void setText(String const& text) = 0;
    virtual String getText() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isOnDisplay() const = 0;
    // Stand-ins for the native window and for the one that holds the children.
    virtual PT<IBase> getNativeWindow() = 0;
    virtual PT<IBase> getNativeContentWindow() = 0;
    // Raises the native window above its siblings.
    virtual void bringToFront() = 0;

    virtual void setTextColor(CColor const& color) = 0;
    virtual void setBackColor(CColor const& color) = 0;
    virtual void setDefaultTextColor() = 0;
    virtual void setDefaultBackColor() = 0;
    virtual void setTextStyles(ITextStyles* styles) = 0;
    // Null sets the back-end's default font; a font of another back-end throws
    // CCastError.
    virtual void setFont(IFont* font) = 0;
    virtual PT<IFont> getDefaultFont() const = 0;
    virtual CSize calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const = 0;

    // Place the native window; the moves they cause are not reported to the
    // window's rectangle listeners.
    virtual void setPosition(CPoint const& position) = 0;
    virtual void setSize(CSize const& size) = 0;
    virtual void setRect(CRect const& rect) = 0;

    // The core's share of a layout pass over its window.
    virtual void layoutBegin() = 0;
    virtual bool layoutContinue(bool force) = 0;
    virtual void layoutAbort() = 0;
    virtual void setCurrentLayoutSize(CLayoutSize const& size) = 0;
    virtual bool needsValidateSize() const = 0;
    virtual void validateSize(CSize& size) const = 0;
    virtual void layoutFinish(CPoint const& position) = 0;
    virtual CLayoutSize layoutGetDesiredSize(int sizeType) const = 0;

    virtual CSize calcFullSizeFromClientSize(CSize const& size) const = 0;
    virtual CSize calcFullSizeFromContentSize(CSize const& size) const = 0;
    virtual CSize calcClientSizeFromFullSize(CSize const& size) const = 0;
    virtual CPoint calcClientOriginFromPosition(CPoint const& position) const = 0;
    virtual CPoint getClientAreaPosition() const = 0;
    virtual CRect getClientRect() const = 0;

    virtual void invalidate(TConstOptArg<CRect> rect) = 0;
    virtual void validate() = 0;
    virtual void repaint(TConstOptArg<CRect> rect) = 0;
    virtual void fetchFocus() = 0;

    virtual void setBrowseSequence(IWindowSequence* sequence) = 0;
    virtual void addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void removeKeyTrigger(IKeyTrigger* trigger) = 0;
    // Feeds the event to the window's key triggers and hands it to the window's
    // parent.
    virtual void onChildKeyEvent(IKeyEvent const& event) = 0;
    // Resets the window's key triggers and hands the child to the window's parent.
    virtual void onChildFocusChanged(IWindow* child) = 0;
    virtual void setMouseCursor(IMouseCursor* cursor) = 0;
    virtual void setToolTipText(String const& text) = 0;
    virtual void beginSetMenu(IWindowMenu* menu) = 0;
    virtual void endSetMenu(IWindowMenu* menu) = 0;
    virtual void setDragDropTargetWeak(IDragDropTarget* target) = 0;
    virtual void setDragDropTargetStrong(IDragDropTarget* target) = 0;
    virtual void setFileDroppingEnabled(bool enabled) = 0;
    virtual void setSizeLimits(int sizeType, IGUISizeLimits* limits) = 0;

    // The window's property list changed.
    virtual void onPropertyChanged(String const& name) = 0;
    virtual void onPropertyAdded(String const& name) = 0;
    virtual void onPropertyRemoved(String const& name) = 0;
    virtual void onAllPropertiesRemoved() = 0;

    // An object of the core that offers the interface, or null.
    virtual PT<IBase> getFeature(std::type_info const& type) = 0;

    // The core's own listener lists, kept as the window keeps its lists: adds
    // append (no search for duplicates), removes take the oldest entry.
    virtual void addMouseCrossListenerWeak(IMouseCrossListener* listener) = 0;
    virtual void addMouseCrossListenerStrong(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseMoveListenerWeak(IMouseMoveListener* listener) = 0;
    virtual void addMouseMoveListenerStrong(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseDragListenerWeak(IMouseDragListener* listener) = 0;
    virtual void addMouseDragListenerStrong(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseButtonListenerWeak(IMouseButtonListener* listener) = 0;
    virtual void addMouseButtonListenerStrong(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addFileDropListenerWeak(IFileDropListener* listener) = 0;
    virtual void addFileDropListenerStrong(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual void addFocusListenerWeak(IWindowFocusListener* listener) = 0;
    virtual void addFocusListenerStrong(IWindowFocusListener* listener) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addWindowRectListenerWeak(IWindowRectListener* listener) = 0;
    virtual void addWindowRectListenerStrong(IWindowRectListener* listener) = 0;
    virtual bool removeWindowRectListener(IWindowRectListener* listener) = 0;
};

} // namespace gui
} // namespace zuvo

#endif
