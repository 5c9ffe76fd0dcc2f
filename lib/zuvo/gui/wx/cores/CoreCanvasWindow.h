// The canvas window core of the wxWidgets back-end: a plain native window that
// its painter and its window-less children paint. For the back-end only: it
// includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_CORECANVASWINDOW_H
#define ZUVO_GUI_WX_CORES_CORECANVASWINDOW_H

#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/window/VirtualWindowParent.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace wx {

// Each paint makes one surface over the window's paint context:
// - no painter and no window-less child: the client area is filled with the
//   window's background colour;
// - a painter: it owns the whole surface (nothing is filled) and gets
//   paintCanvasWindow; an extended painter then gets pass 0 when there is no
//   child, or pass 1, the children (with the surface as it was before the
//   painter) and pass 2;
// - children only: the background, then the children.
// Its host of window-less children is offered as the feature
// IVirtualWindowParent. A key that has a framework code goes to the child that
// has the focus, and no further: no key trigger, no Tab travel, and the native
// focus stays where it is. A core given up while its window lives hides the
// window and has it deleted when wxWidgets is next idle. Used on the GUI
// thread only.
class ZUVO_API CCoreCanvasWindow : public CCoreWindow, public virtual ICoreCanvasWindow {
public:
    // Throws CCastError when the canvas's parent has a content window of
    // another back-end, before any native window is made. The options are not
    // read.
    static PT<CCoreCanvasWindow> newInstance(ICanvasWindow* canvas, IWXWindowSystem* windowSystem,
                                             TConstOptArg<IValueList> options);
    // Takes the canvas's double-buffering flag and its painter with its hold.
    CCoreCanvasWindow(ICanvasWindow* canvas, IWXWindowSystem* windowSystem, wxWindow* native);
    ~CCoreCanvasWindow() override;

    // As the window core's; a key that a window-less child took is answered
    // handled.
    bool ProcessEvent(wxEvent& event) override;

    // Kept; painting goes straight to the window either way.
    void setDoubleBufferingEnabled(bool enabled) override;
    bool getDoubleBufferingEnabled() const { return m_doubleBuffering; }
    // The painter is held as set; its extended form, when it has one, the
    // same way. A painter replaced (also by none) is not called again.
    void setPainterStrong(ICanvasWindowPainter* painter) override;
    void setPainterWeak(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() const override;

    CVirtualWindowParent* getVirtualWindowParent() const { return m_host.get(); }

protected:
    bool handleEraseBackgroundEvent(wxEraseEvent& event) override;
    bool handlePaintEvent(wxPaintEvent& event) override;
    bool handleKeyEvent(wxKeyEvent& event) override;
    // The host for IVirtualWindowParent, else null.
    PT<IBase> getFeatureImpl(std::type_info const& type) const override;

private:
    void setPainter(ICanvasWindowPainter* painter, bool strong);
    // Paints into the surface as a paint event does.
    void paint(IDraw& draw);

    ICanvasWindow* m_canvas;
    PFrail<ICanvasWindowPainter> m_painter;
    PFrail<ICanvasWindowPainterEx> m_painterEx;
    P<CVirtualWindowParent> m_host;
    bool m_doubleBuffering;
    // Set by the key handler when a child took the key.
    bool m_keyTaken;
};

class ZUVO_API CCoreCanvasWindowFactory : public CObject, public virtual ICoreCanvasWindowFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreCanvasWindowFactory(IWXWindowSystem* windowSystem);
    ~CCoreCanvasWindowFactory() override;

    PT<ICoreCanvasWindow> createCoreCanvasWindow(ICanvasWindow* facade, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
