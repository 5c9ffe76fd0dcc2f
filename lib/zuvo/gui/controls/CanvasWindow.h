// The canvas window: a plain window whose content a painter object paints. The
// facade keeps the painter and the double-buffering wish; the core calls the
// painter whenever the native window is painted. The native core also hosts
// window-less child windows (the feature IVirtualWindowParent, offered while
// the canvas is linked), which it paints in the same pass.
#ifndef ZUVO_GUI_CANVASWINDOW_H
#define ZUVO_GUI_CANVASWINDOW_H

#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/WindowBase.h"

namespace zuvo {
namespace gui {

class ICanvasWindow;
class IDraw;

class ZUVO_API ICanvasWindowPainter : public virtual IBase {
public:
    // Paints the whole of the window's content; nothing is cleared before.
    virtual void paintCanvasWindow(ICanvasWindow* window, IDraw& draw) = 0;
};

// A painter that also paints above the window-less children. The core finds
// this interface on the painter it was given.
class ZUVO_API ICanvasWindowPainterEx : public virtual ICanvasWindowPainter {
public:
    enum PaintState : int {
        // The one pass of a window without window-less children.
        PaintWithoutChildren = 0,
        // Beneath the children, before they are painted.
        PaintBeneathChildren = 1,
        // Above the children, after they are painted.
        PaintAboveChildren = 2
    };

    // Follows paintCanvasWindow for the passes 0 and 1.
    virtual void paintCanvasWindowEx(ICanvasWindow* window, IDraw& draw, PaintState state) = 0;
};

class ZUVO_API ICanvasWindow : public virtual IWindow {
public:
    // A change goes to a linked core first; setting the current value does nothing.
    virtual void setDoubleBufferingEnabled(bool enabled) = 0;
    virtual bool getDoubleBufferingEnabled() const = 0;
    // A linked core gets the painter first, also when it is the one set
    // already. Null clears the painter. A weak painter must outlive the window
    // or be replaced before it goes.
    virtual void setPainterStrong(ICanvasWindowPainter* painter) = 0;
    virtual void setPainterWeak(ICanvasWindowPainter* painter) = 0;
    // With the hold it was set with; null when none.
    virtual PFrail<ICanvasWindowPainter> getPainter() const = 0;
};

// A canvas core reads the facade's double buffering and painter, with its
// hold, when it is made.
class ZUVO_API ICoreCanvasWindow : public virtual ICoreWindow {
public:
    virtual void setDoubleBufferingEnabled(bool enabled) = 0;
    virtual void setPainterStrong(ICanvasWindowPainter* painter) = 0;
    virtual void setPainterWeak(ICanvasWindowPainter* painter) = 0;
    virtual PFrail<ICanvasWindowPainter> getPainter() const = 0;
};

class ZUVO_API ICoreCanvasWindowFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreCanvasWindowFactory"
    static String const SysType;

    virtual PT<ICoreCanvasWindow> createCoreCanvasWindow(ICanvasWindow* facade,
                                                         TConstOptArg<IValueList> options) = 0;
};

// Without painter and double buffering when made. A window that paints itself
// sets itself as its painter weakly.
class ZUVO_API CCanvasWindow : public CWindow, public virtual ICanvasWindow {
public:
    // Ends by adding the window to the parent, which makes its core when the
    // parent is linked.
    CCanvasWindow(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                  TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                  TOptArg<IWindowSystem> windowSystem = nil);
    // Without parent; the caller adds the window later.
    explicit CCanvasWindow(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CCanvasWindow() override;
    CCanvasWindow(CCanvasWindow const&) = delete;
    CCanvasWindow& operator=(CCanvasWindow const&) = delete;

    void setDoubleBufferingEnabled(bool enabled) override;
    bool getDoubleBufferingEnabled() const override;
    void setPainterStrong(ICanvasWindowPainter* painter) override;
    void setPainterWeak(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() const override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    P<ICoreCanvasWindow> m_coreCanvasWindow;
    PFrail<ICanvasWindowPainter> m_painter;
    bool m_doubleBuffering;
};

} // namespace gui
} // namespace zuvo

#endif
