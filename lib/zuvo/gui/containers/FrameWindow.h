// Frame windows: the top-level windows of the toolkit.
//
// A frame stands on the screen by itself: it needs no parent, links itself to
// the display when it is made and its rectangle is in screen coordinates. The
// facade keeps its own copy of every frame setting and hands changes to its
// frame core while one is linked; a new core takes the whole state over. The
// rectangle, the normal rectangle and the maximized state are read back from
// the core, since the user moves, sizes and maximizes the native frame.
#ifndef ZUVO_GUI_FRAMEWINDOW_H
#define ZUVO_GUI_FRAMEWINDOW_H

#include <cstdint>

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {

class IAction;

namespace gui {

class IFrameWindow;
class IWindowShapeMask;

// Asked and told when the user closes a frame; the frame core calls it from
// the last entry of the frame's list to the first.
class ZUVO_API IFrameWindowListener : public virtual IBase {
public:
    // False refuses the close: the frame stays and no further listener is asked.
    virtual bool confirmFrameWindowClose(IFrameWindow* window) = 0;
    // Every listener agreed; the native frame closes next.
    virtual void onFrameWindowClose(IFrameWindow* window) = 0;
};

class ZUVO_API IFrameWindow : public virtual IWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() const = 0;
    // The frame's outline; a mask sets the frame's size to its own. Null clears it.
    virtual void setShapeMask(IWindowShapeMask* mask) = 0;
    virtual PT<IWindowShapeMask> getShapeMask() const = 0;
    // 1.0 opaque, 0.0 fully transparent; not range-checked.
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() const = 0;
    virtual void setStickOnTop(bool onTop) = 0;
    virtual bool getStickOnTop() const = 0;
    // Fixed when the frame is made; any value is kept. 0 is a standard frame
    // (title bar with system menu, minimize, maximize and close boxes, resize
    // border), 1 a blank one (no border, no title bar); the frame core takes
    // every other value as 0.
    virtual int32_t getStyle() const = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() const = 0;
    // The rectangle of the frame when it is not maximized.
    virtual CRect getNormalRect() const = 0;
    // The owner's native window becomes the native parent: the frame gets a new core.
    virtual void setOwnerWindow(IWindow* owner) = 0;
    // A native window for the next core to take over (null: a new native frame);
    // the frame gets a new core.
    virtual void setNativeHandle(void* handle) = 0;
    virtual PT<IWindow> getOwnerWindow() = 0;
    virtual PCT<IWindow> getOwnerWindow() const = 0;
    // Performed by the frame core when the native frame is destroyed.
    virtual void setCloseAction(IAction* action) = 0;
    virtual PT<IAction> getCloseAction() const = 0;
    // In the order added; a listener may stand twice. A null listener is ignored
    // (removing it answers false).
    virtual void addFrameWindowListenerWeak(IFrameWindowListener* listener) = 0;
    virtual void addFrameWindowListenerStrong(IFrameWindowListener* listener) = 0;
    // Removes the oldest entry of the listener; false when there is none.
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailFrameWindowListenerEnum() = 0;
    // Lays the frame out and gives it the size its content asks for, starting
    // from the current size; an axis whose flag is set in the initial size
    // keeps that value (a value of 0 leaves the axis to the content).
    virtual void fitToContentSize(int sizeType, TConstOptArg<CLayoutSize> initialSize) = 0;
    // The same, searching a size whose width to height ratio lies within 5 %
    // of aspectRatio, in at most 9 attempts.
    virtual void fitToContentSize(int sizeType, double aspectRatio) = 0;
    // Centres the frame over the window (in the coordinates of the first frame
    // among the window and its ancestors), or on the desktop when it is null.
    virtual void centerRelativeTo(IWindow* window) = 0;
    // Over the owner window, or on the desktop without one.
    virtual void center() = 0;
};

// The native part of a frame. A new frame core reads the frame's style, shape
// mask, owner, resizing, staying on top, opacity (applied when not 1.0),
// maximized state, close action and listeners (with their holds) when it is
// made, besides what every core window takes over.
class ZUVO_API ICoreFrameWindow : public virtual ICoreWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual void setStickOnTop(bool onTop) = 0;
    virtual void setShapeMask(IWindowShapeMask* mask) = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual void setCloseAction(IAction* action) = 0;
    virtual PT<IAction> getCloseAction() const = 0;
    // The core's copy of the frame's listener list.
    virtual void addFrameWindowListenerWeak(IFrameWindowListener* listener) = 0;
    virtual void addFrameWindowListenerStrong(IFrameWindowListener* listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void centerOnDesktop() = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() const = 0;
    // The frame's rectangle when it is not maximized; empty when the native
    // side does not know it.
    virtual CRect getNormalRect() const = 0;
    // The native frame's current outer rectangle on the screen.
    virtual CRect getRect() const = 0;
};

class ZUVO_API ICoreFrameWindowFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreFrameWindowFactory"
    static String const SysType;

    // A new native frame for the window.
    virtual PT<ICoreFrameWindow> createCoreFrameWindow(IFrameWindow* window, TConstOptArg<IValueList> options) = 0;
    // A core over the existing native window, or null when the back-end cannot
    // take native windows over.
    virtual PT<ICoreFrameWindow> createCoreFrameWindowHandle(IFrameWindow* window, void* nativeHandle) = 0;
};

// The frame facade. Made hidden: the caller shows it with setVisible(true).
// Its window operations are CWindow's; the frame's behaviour reaches them
// through the geometry, layout-finish and linking hooks.
class ZUVO_API CFrameWindow : public CWindow, public virtual IFrameWindow {
public:
    // Links the frame before it returns, under the window system given or the
    // process-wide one. Throws CNoSuchObjectError when that window system has
    // no frame core factory; no frame is made then.
    CFrameWindow(int32_t style, String const& title, TOptArg<IAction> closeAction = nil,
                 TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CFrameWindow() override;
    CFrameWindow(CFrameWindow const&) = delete;
    CFrameWindow& operator=(CFrameWindow const&) = delete;

    void setResizable(bool resizable) override;
    bool isResizable() const override;
    void setShapeMask(IWindowShapeMask* mask) override;
    PT<IWindowShapeMask> getShapeMask() const override;
    // The current value again changes nothing.
    void setOpacity(double opacity) override;
    double getOpacity() const override;
    void setStickOnTop(bool onTop) override;
    bool getStickOnTop() const override;
    int32_t getStyle() const override;
    // Unlinked, maximizing keeps the rectangle as the normal one and restoring
    // sets it back; linked, the core does either.
    void setMaximized(bool maximized) override;
    bool isMaximized() const override;
    CRect getNormalRect() const override;
    // Both unlink the frame and link it again. A window system without a frame
    // core factory leaves the frame unlinked, with the new value kept, and the
    // error passes on.
    void setOwnerWindow(IWindow* owner) override;
    void setNativeHandle(void* handle) override;
    PT<IWindow> getOwnerWindow() override;
    PCT<IWindow> getOwnerWindow() const override;
    void setCloseAction(IAction* action) override;
    // The frame's own, not the core's.
    PT<IAction> getCloseAction() const override;
    void addFrameWindowListenerWeak(IFrameWindowListener* listener) override;
    void addFrameWindowListenerStrong(IFrameWindowListener* listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    PT<IFrailEnum> getFrailFrameWindowListenerEnum() override;
    // A layout that still asks for another pass after 100 passes is finished
    // as it stands, with a warning in the log.
    void fitToContentSize(int sizeType, TConstOptArg<CLayoutSize> initialSize) override;
    void fitToContentSize(int sizeType, double aspectRatio) override;
    void centerRelativeTo(IWindow* window) override;
    void center() override;

protected:
    // Sets up the window part and the frame's defaults without the construct
    // step: no title, no core. A subclass calls construct itself.
    CFrameWindow(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem);

    // Stores the style and the defaults, hides the window (without telling
    // anyone), sets the title and the close action, and links the window.
    virtual void construct(int32_t style, String const& title, TOptArg<IAction> closeAction);

    // Links without a parent: the override window system or the process-wide
    // one. A factory that makes no core leaves the frame unlinked.
    void initDisplayLink() override;
    // The frame core from the factory of the current window system, over the
    // native handle when one is set.
    void createCoreWindow() override;
    // Reads the rectangle, normal rectangle and maximized state back before
    // the core goes.
    void destroyCoreWindow() override;

    void layoutFinishImpl(CPoint const& position) override;
    void setPositionImpl(CPoint const& position) override;
    CPoint getPositionImpl() const override;
    void setSizeImpl(CSize const& size) override;
    CSize getSizeImpl() const override;
    void setRectImpl(CRect const& rect) override;
    CRect getRectImpl() const override;

    // Takes the rectangle, the normal rectangle (unless the core's is empty)
    // and the maximized state from the frame core; nothing without one.
    void fetchRectFromCoreWindow() const;

    ICoreFrameWindow* getCoreFrameWindow() const { return m_frameCore.get(); }
    // For a subclass that makes a frame core of its own kind; the caller also
    // sets it as the core window.
    void setCoreFrameWindow(ICoreFrameWindow* core);
    void* getNativeHandle() const { return m_nativeHandle; }

private:
    // Unlinked and maximized: the rectangle becomes the normal one and the
    // flag is cleared. True when it did so.
    bool leaveMaximizedUnlinked();

    int32_t m_style;
    P<IAction> m_closeAction;
    TFrailArray<IFrameWindowListener> m_frameWindowListeners;
    P<ICoreFrameWindow> m_frameCore;
    P<IWindow> m_ownerWindow;
    void* m_nativeHandle;
    P<IWindowShapeMask> m_shapeMask;
    mutable CRect m_normalRect;
    mutable bool m_maximized;
    bool m_resizable;
    bool m_stickOnTop;
    double m_opacity;
};

} // namespace gui
} // namespace zuvo

#endif
