// The window interface of the toolkit. Every control, frame and panel is such
// a window, and every window is a layout group at the same time.
//
// A window gets its native part, a core window, from a window system while it
// has a display link: it is linked when its parent is, and top-level windows
// link themselves. Settings live in the window and reach the core while there
// is one; a core made later takes its initial state from the window.
// Everything here runs on the GUI thread.
#ifndef ZUVO_GUI_WINDOW_H
#define ZUVO_GUI_WINDOW_H

#include <typeinfo>

#include "zuvo/core/Delegate.h"
#include "zuvo/core/FrailArray.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/layout/Layout.h"
#include "zuvo/gui/window/WindowListeners.h"

namespace zuvo {

class IConstEnum;
class IEnum;
class IKeyTrigger;
class IObjectDestructListener;
class IValueList;

namespace gui {

class IDragDropTarget;
class IFont;
class IGUISizeLimits;
class IKeyEvent;
class IMouseCursor;
class IMouseWheelEvent;
class ITextStyles;
class IWindowMenu;
class IWindowSequence;
class IWindowSystem;

typedef TDelegate1V<IMouseWheelEvent const&> TMouseWheelDelegate;
typedef TDelegateGroup1V<IMouseWheelEvent const&> TMouseWheelDelegateGroup;
typedef TDelegate1V<IKeyEvent const&> TKeyEventDelegate;
typedef TDelegateGroup1V<IKeyEvent const&> TKeyEventDelegateGroup;

class ZUVO_API IWindow : public virtual ILayoutGroup {
public:
    // ------------------------------------------------------------ text and colours
    // getText answers what the native window shows, typed text included.
    virtual void setText(String const& text) = 0;
    virtual String getText() const = 0;
    virtual void setTextStyles(ITextStyles* styles) = 0;
    virtual PT<ITextStyles> getTextStyles() const = 0;
    // A colour that was never set, or set back to the default, is the
    // back-end's: the getters then answer false and leave the argument alone.
    virtual void setTextColor(CColor const& color) = 0;
    virtual void setDefaultTextColor() = 0;
    virtual bool getTextColor(CColor& color) const = 0;
    virtual void setBackColor(CColor const& color) = 0;
    virtual void setDefaultBackColor() = 0;
    virtual bool getBackColor(CColor& color) const = 0;

    // ------------------------------------------------------------ visibility and input
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Visible, linked and shown by the native window.
    virtual bool isOnDisplay() const = 0;
    // The rectangle in screen pixels, added up through the parents to the first frame.
    virtual CRect getRectOnScreen() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Asks the native window for the focus; hasFocus follows the native reports.
    virtual void fetchFocus() = 0;
    virtual bool hasFocus() const = 0;

    // ------------------------------------------------------------ size limits (per size type 0-2)
    virtual void setSizeLimits(int sizeType, IGUISizeLimits* limits) = 0;
    virtual PT<IGUISizeLimits> getSizeLimits(int sizeType) const = 0;

    // ------------------------------------------------------------ browse order (Tab key)
    virtual void setBrowseSequence(IWindowSequence* sequence) = 0;
    virtual PT<IWindowSequence> getBrowseSequence() const = 0;
    virtual PT<IWindow> getNextBrowseWindow() = 0;
    virtual PCT<IWindow> getNextBrowseWindow() const = 0;
    virtual PT<IWindow> getPrevBrowseWindow() = 0;
    virtual PCT<IWindow> getPrevBrowseWindow() const = 0;

    // ------------------------------------------------------------ client geometry
    // The full size is the outer size, the client size the area where children
    // are placed, the content size what the window's own content needs. Without
    // a core window the conversions give back their argument.
    virtual CRect getClientRect() const = 0;
    virtual CSize calcFullSizeFromClientSize(CSize const& size) const = 0;
    virtual CSize calcFullSizeFromContentSize(CSize const& size) const = 0;
    virtual CSize calcClientSizeFromFullSize(CSize const& size) const = 0;
    virtual CPoint calcClientOriginFromPosition(CPoint const& position) const = 0;
    // The client area's origin relative to the window's position.
    virtual CPoint getClientAreaPosition() const = 0;

    // ------------------------------------------------------------ mouse listeners
    // Listener operations of every kind: add weakly (no reference) or strongly,
    // remove the oldest entry (false when there is none), enumerate the entries
    // oldest first. A listener may stand twice. The core window calls the input
    // kinds; a core made later takes over the listeners added before.
    virtual void addMouseCrossListenerWeak(IMouseCrossListener* listener) = 0;
    virtual void addMouseCrossListenerStrong(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailMouseCrossListenerEnum() const = 0;
    virtual void addMouseMoveListenerWeak(IMouseMoveListener* listener) = 0;
    virtual void addMouseMoveListenerStrong(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailMouseMoveListenerEnum() const = 0;
    virtual void addMouseButtonListenerWeak(IMouseButtonListener* listener) = 0;
    virtual void addMouseButtonListenerStrong(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailMouseButtonListenerEnum() const = 0;
    virtual void addMouseDragListenerWeak(IMouseDragListener* listener) = 0;
    virtual void addMouseDragListenerStrong(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailMouseDragListenerEnum() const = 0;

    // Called by the core window, in chain order, with each wheel turn and key.
    virtual TMouseWheelDelegateGroup& handlersMouseWheel() = 0;
    virtual TKeyEventDelegateGroup& handlersKeyEvent() = 0;

    // ------------------------------------------------------------ native window
    // The core window's stand-ins for the native window and for the native
    // window that holds the children; null without a core window.
    virtual PT<IBase> getNativeWindow() = 0;
    virtual PCT<IBase> getNativeWindow() const = 0;
    virtual PT<IBase> getNativeContentWindow() = 0;
    virtual PCT<IBase> getNativeContentWindow() const = 0;

    // ------------------------------------------------------------ display link
    // True exactly while the window has a core window.
    virtual bool hasDisplayLink() const = 0;
    virtual void onParentLosingDisplayLink() = 0;
    virtual void onParentEstablishedDisplayLink() = 0;
    // The native window is being destroyed from outside the toolkit.
    virtual void onDisplayLinkExternallyDestructing() = 0;
    virtual void onParentDefaultChildWindowSystemChanged() = 0;

    // ------------------------------------------------------------ window tree
    // Appends the child to the children (frontmost) and to the layout group
    // (the window itself when null); a child of another window leaves it first.
    virtual void addChild(IWindow* child, ILayoutGroup* layoutGroup = nullptr) = 0;
    // False, with nothing changed, for a window that is no child. The caller
    // holds its own reference to a window it still uses afterwards.
    virtual bool removeChild(IWindow* child) = 0;
    // Oldest child first.
    virtual void removeAllChildren() = 0;
    // All direct children (in the order they were added) before any deeper
    // window; IDs compare with case.
    virtual PT<IWindow> findChildWithID(String const& id, bool deep) = 0;
    virtual PCT<IWindow> findChildWithID(String const& id, bool deep) const = 0;
    // In the order the children were added.
    virtual PT<IEnum> getChildrenEnum() = 0;
    virtual PT<IConstEnum> getConstChildrenEnum() const = 0;
    // In stacking order.
    virtual PT<IEnum> getChildrenBackToFrontEnum() = 0;
    virtual PT<IConstEnum> getConstChildrenBackToFrontEnum() const = 0;
    virtual PT<IEnum> getChildrenFrontToBackEnum() = 0;
    virtual PT<IConstEnum> getConstChildrenFrontToBackEnum() const = 0;
    virtual PT<IWindow> getParentWindow() = 0;
    virtual PCT<IWindow> getParentWindow() const = 0;
    // Leaves the parent's layout group and the parent.
    virtual void removeFromParentWindow() = 0;
    // Hooks of the tree, called by the parent and by a child.
    virtual void onAddedToWindow(IWindow* parent) = 0;
    virtual void onRemovingFromWindow(IWindow* parent) = 0;
    virtual void onChildBroughtToFront(IWindow* child) = 0;

    // ------------------------------------------------------------ painting (no rectangle: all)
    virtual void repaint(TConstOptArg<CRect> rect) = 0;
    virtual void invalidate(TConstOptArg<CRect> rect) = 0;
    virtual void validate() = 0;

    // ------------------------------------------------------------ fonts
    virtual void setFont(IFont* font) = 0;
    // Null when none was set: the back-end's default is in force.
    virtual PT<IFont> getFont() const = 0;
    virtual PT<IFont> getDefaultFont() const = 0;
    // Measures the text in the font (absent: the window's); fullLineHeight asks
    // for the font's line height. 0 by 0 without a core window.
    virtual CSize calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const = 0;

    virtual void setUserData(IBase* data) = 0;
    virtual PT<IBase> getUserData() const = 0;

    // ------------------------------------------------------------ file drops
    virtual void addFileDropListenerWeak(IFileDropListener* listener) = 0;
    virtual void addFileDropListenerStrong(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailFileDropListenerEnum() const = 0;
    virtual void setFileDroppingEnabled(bool enabled) = 0;
    virtual bool isFileDroppingEnabled() const = 0;

    // ------------------------------------------------------------ focus
    // Called by the core window when the native focus changed; tells the parent.
    virtual void internalOnFocusChanged(bool hasFocus) = 0;
    virtual void addFocusListenerWeak(IWindowFocusListener* listener) = 0;
    virtual void addFocusListenerStrong(IWindowFocusListener* listener) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailFocusListenerEnum() const = 0;

    // ------------------------------------------------------------ menu and cursor
    virtual void setMenu(IWindowMenu* menu) = 0;
    virtual PCT<IWindowMenu> getMenu() const = 0;
    virtual PT<IWindowMenu> getMenu() = 0;
    virtual void setMouseCursor(IMouseCursor* cursor) = 0;
    virtual PT<IMouseCursor> getMouseCursor() const = 0;

    // ------------------------------------------------------------ window listeners
    // Told, with the window still whole, when it is taken down.
    virtual void addObjectDestructListenerWeak(IObjectDestructListener* listener) = 0;
    virtual void addObjectDestructListenerStrong(IObjectDestructListener* listener) = 0;
    virtual bool removeObjectDestructListener(IObjectDestructListener* listener) = 0;
    virtual void addDisplayLinkListenerWeak(IWindowDisplayLinkListener* listener) = 0;
    virtual void addDisplayLinkListenerStrong(IWindowDisplayLinkListener* listener) = 0;
    virtual bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailDisplayLinkListenerEnum() const = 0;

    // ------------------------------------------------------------ window systems
    // A linked window's window system is its override; else its parent's default
    // for children, which is the parent's override for children or else the
    // parent's own window system. Changing either re-creates the cores concerned.
    virtual void setOverrideWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual PT<IWindowSystem> getOverrideWindowSystem() const = 0;
    virtual PT<IWindowSystem> getCurrentWindowSystem() const = 0;
    virtual void setOverrideDefaultChildWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual PT<IWindowSystem> getOverrideDefaultChildWindowSystem() const = 0;
    virtual PT<IWindowSystem> getCurrentDefaultChildWindowSystem() const = 0;

    // An object of the core window that offers the interface, or null.
    virtual PT<IBase> getFeature(std::type_info const& type) = 0;
    virtual PCT<IBase> getFeature(std::type_info const& type) const = 0;

    // The window's properties (names without regard to case), made on first use;
    // every change is passed to the core window.
    virtual PT<IValueList> getProperties() = 0;
    virtual PCT<IValueList> getProperties() const = 0;

    virtual void addWindowRectListenerWeak(IWindowRectListener* listener) = 0;
    virtual void addWindowRectListenerStrong(IWindowRectListener* listener) = 0;
    virtual bool removeWindowRectListener(IWindowRectListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailWindowRectListenerEnum() const = 0;
    virtual void addVisibilityListenerWeak(IWindowVisibilityListener* listener) = 0;
    virtual void addVisibilityListenerStrong(IWindowVisibilityListener* listener) = 0;
    virtual bool removeVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailVisibilityListenerEnum() const = 0;

    // ------------------------------------------------------------ drag and drop, tool tip, keys
    // A weak target must be removed before it goes.
    virtual void setDragDropTargetWeak(IDragDropTarget* target) = 0;
    virtual void setDragDropTargetStrong(IDragDropTarget* target) = 0;
    // With the hold it was set with.
    virtual PFrail<IDragDropTarget> getDragDropTarget() const = 0;
    virtual void setToolTipText(String const& text) = 0;
    virtual String getToolTipText() const = 0;
    // Shortcuts heard by the window's core window; a trigger may stand twice.
    virtual void addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual PT<IEnum> getKeyTriggerEnum() const = 0;

    // Passed up by the cores of the descendants to the top-level window; an
    // unlinked window ends the chain.
    virtual void onChildKeyEvent(IKeyEvent const& event) = 0;
    virtual void onChildFocusChanged(IWindow* child) = 0;
};

} // namespace gui
} // namespace zuvo

#endif
