// The frame window core of the wxWidgets back-end: a native top-level window
// for a toolkit frame. For the back-end only: it includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_COREFRAMEWINDOW_H
#define ZUVO_GUI_WX_CORES_COREFRAMEWINDOW_H

#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/imaging/WindowShapeMask.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxTopLevelWindow;

namespace zuvo {

class IAction;

namespace gui {
namespace wx {

// The native frame's style follows the frame's: style 1 is wxNO_BORDER with
// wxCLIP_CHILDREN, every other one wxDEFAULT_FRAME_STYLE, and a frame that has
// a shape mask when its core is made is shaped. Its parent is the owner's
// native window, its ID the next child ID of the parent window's content core
// (wxID_ANY without one), its background the system's button face.
//
// A close of the native frame asks the frame listeners, the one added last
// first; the first refusal ends it: the frame stays and the close goes no
// further. When all agree they are told, in the same order, and the native
// frame's own handling closes it. Its destruction runs the close action. The
// shape follows the mask after every size change (in a later pass of the
// event loop). A core given up while its native frame lives destroys it, and
// then runs no close action. Used on the GUI thread only.
class ZUVO_API CCoreFrameWindow : public CCoreWindow, public virtual ICoreFrameWindow {
public:
    // Throws CCastError when the frame has a parent window whose content
    // window is of another back-end, before the native frame is made. The
    // options are not read.
    static PT<CCoreFrameWindow> newInstance(IFrameWindow* frame, IWXWindowSystem* windowSystem,
                                            TConstOptArg<IValueList> options);
    // Applies the frame's resizing, staying on top, shape mask, opacity and
    // maximized state and takes its close action and listeners (with their
    // holds).
    CCoreFrameWindow(IFrameWindow* frame, IWXWindowSystem* windowSystem, wxTopLevelWindow* native);
    ~CCoreFrameWindow() override;

    // The shape update the core posts to itself is its own. A close that is
    // refused, or whose listeners throw (written to the debug output), stops
    // here, answered handled; an agreed one goes on to the native frame.
    bool ProcessEvent(wxEvent& event) override;

    // Each writes the native frame's style, also without a change.
    void setResizable(bool resizable) override;
    void setStickOnTop(bool onTop) override;
    // Kept, and a shape update is posted.
    void setShapeMask(IWindowShapeMask* mask) override;
    // Clamped to 0 to 1 (not a number counts as 1); the same opacity again
    // sends nothing, another sends the alpha byte (opacity x 255, truncated).
    void setOpacity(double opacity) override;
    void setCloseAction(IAction* action) override;
    PT<IAction> getCloseAction() const override;
    // Appended after the last entry; a listener may stand twice. Null is ignored.
    void addFrameWindowListenerWeak(IFrameWindowListener* listener) override;
    void addFrameWindowListenerStrong(IFrameWindowListener* listener) override;
    // The first entry of the listener; false when there is none.
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    void centerOnDesktop() override;
    // The flag follows every change; a visible frame is maximized or restored
    // at once, a hidden one when it is next shown.
    void setMaximized(bool maximized) override;
    bool isMaximized() const override;
    // Not known to this back-end: all zero.
    CRect getNormalRect() const override;
    CRect getRect() const override;

    double getOpacity() const { return m_opacity; }
    PT<IWindowShapeMask> getShapeMask() const { return PT<IWindowShapeMask>(m_shapeMask.get()); }
    // Gives the native frame the mask's region: only when the mask changed for
    // the frame's size, unless forced, and only for a mask with pixels.
    void updateShape(bool force);

protected:
    // Runs the close action, then forgets the native frame.
    bool handleDestroyEvent(wxWindowDestroyEvent& event) override;
    // Asks and tells the listeners; a refusal vetoes a close that may be
    // vetoed.
    bool handleCloseEvent(wxCloseEvent& event) override;
    // Posts a shape update, then tells the rectangle listeners as the window
    // core does.
    bool handleSizeEvent(wxSizeEvent& event) override;
    // A maximized frame is restored first; the changes count as the core's own.
    void setRectImpl(CRect const& rect) override;
    // The title.
    void setTextImpl(String const& text) override;
    // Shows or hides the native frame, maximizing or restoring it first as
    // recorded while it was hidden.
    void setVisibleImpl(bool visible) override;
    void bringToFrontImpl() override;

    // The confirmation pass: false at the first refusal.
    bool confirmFrameWindowClose();
    // The notification pass.
    void notifyFrameWindowClose();
    // Set by the close handler when a listener refused (or threw).
    void setCloseRefused(bool refused) { m_closeRefused = refused; }

    IFrameWindow* getFrameWindow() const { return m_frame; }
    wxTopLevelWindow* getTopLevelWindow() const;

private:
    void postShapeUpdate();

    P<IAction> m_closeAction;
    IFrameWindow* m_frame;
    CRect m_normalRect;
    bool m_maximized;
    // A maximized state recorded while hidden waits for the frame's showing.
    bool m_maximizePending;
    P<IWindowShapeMask> m_shapeMask;
    double m_opacity;
    TFrailArray<IFrameWindowListener> m_frameWindowListeners;
    bool m_closeRefused;
};

class ZUVO_API CCoreFrameWindowFactory : public CObject, public virtual ICoreFrameWindowFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreFrameWindowFactory(IWXWindowSystem* windowSystem);
    ~CCoreFrameWindowFactory() override;

    PT<ICoreFrameWindow> createCoreFrameWindow(IFrameWindow* window, TConstOptArg<IValueList> options) override;
    // Always null: this back-end takes no native window over.
    PT<ICoreFrameWindow> createCoreFrameWindowHandle(IFrameWindow* window, void* nativeHandle) override;

private:
    IWXWindowSystem* m_windowSystem;
};

// The native style for a frame of the style, shaped or not; shared with the
// modal frame core.
ZUVO_API long frameWindowStyle(int32_t style, bool shaped);
// The native parent and the ID of a frame's new native window, as described
// above. Throws CCastError as newInstance does.
ZUVO_API void frameWindowParentAndID(IFrameWindow* frame, wxWindow*& parent, int& id);
// Shows or hides a native top-level window. Its first showing keeps the size
// and place it was given: it is not first realised at a provisional size while
// the window manager answers.
ZUVO_API void showTopLevel(wxTopLevelWindow* native, bool visible);

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
