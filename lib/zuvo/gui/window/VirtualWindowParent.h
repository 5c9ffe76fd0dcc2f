// The host side of window-less child windows: one parent serves one host
// window, keeps a record per registered child in z-order, hands the host's
// mouse, file-drop, focus and key events to the right child in the child's
// coordinates, paints the children into the host's surface and turns their
// repaint requests into requests on the host.
#ifndef ZUVO_GUI_VIRTUALWINDOWPARENT_H
#define ZUVO_GUI_VIRTUALWINDOWPARENT_H

#include <cstdint>

#include "zuvo/services/Math.h"
#include "zuvo/core/SimpleArray.h"
#include "zuvo/gui/window/WindowListeners.h"

namespace zuvo {

class ITimer;
class String;

namespace gui {

class IDraw;
class IFont;
class IKeyEvent;
class IVirtualWindow;

// Offered by a host as the feature IVirtualWindowParent of its window. A child
// is named by its virtual window; an operation on a child that is not
// registered does nothing. Rectangles a child passes in are in its own
// coordinates, those of virtualChildWindowRectChanged in the host's.
class ZUVO_API IVirtualWindowParent : public virtual IBase {
public:
    // The event kinds a child asks for; other bits are kept and do nothing.
    enum : unsigned int {
        MaskMouseMove = 0x01,
        MaskMouseButton = 0x02,
        MaskMouseCross = 0x04,
        MaskMouseDrag = 0x08,
        MaskFileDrop = 0x10,
        MaskFocus = 0x20
    };

    // Adds the child in the place its window has in the host's window tree, or
    // moves it there when its window changed; then gives it the mask.
    virtual void virtualChildWindowRegister(IWindow* window, IVirtualWindow* virtualWindow,
                                            unsigned int eventMask) = 0;
    // Removes the child without telling it anything.
    virtual void virtualChildWindowUnregister(IVirtualWindow* virtualWindow) = 0;
    virtual void virtualChildWindowSetEventMask(IVirtualWindow* virtualWindow, unsigned int eventMask) = 0;
    // Makes the child the focus child among the children.
    virtual void virtualChildWindowFetchFocus(IVirtualWindow* virtualWindow) = 0;
    // Absent: the child's whole rectangle.
    virtual void virtualChildWindowRepaint(IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect) = 0;
    virtual void virtualChildWindowInvalidate(IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect) = 0;
    virtual void virtualChildWindowValidate(IVirtualWindow* virtualWindow) = 0;
    // Painted last and hit first from now on.
    virtual void virtualChildWindowBringToFront(IVirtualWindow* virtualWindow) = 0;
    virtual void virtualChildWindowRectChanged(IVirtualWindow const* virtualWindow, CRect const& oldRect,
                                               CRect const& newRect) = 0;
    // Measures as the host does; the child is not looked at.
    virtual CSize virtualChildWindowCalcTextSize(IVirtualWindow const* virtualWindow, String const& text,
                                                 TConstOptArg<IFont> font, bool fullLineHeight) const = 0;
};

// Listens on the host only for the kinds some child wants, always weakly. The
// host and the host's own virtual window (when the host is itself a virtual
// child) are not held. Everything runs on the GUI thread.
class ZUVO_API CVirtualWindowParent : public CObject,
                                      public virtual IVirtualWindowParent,
                                      public virtual IMouseMoveListener,
                                      public virtual IMouseButtonListener,
                                      public virtual IMouseCrossListener,
                                      public virtual IFileDropListener,
                                      public virtual IWindowFocusListener,
                                      public virtual IMouseDragListener {
public:
    struct Child {
        IWindow* window;
        IVirtualWindow* virtualWindow;
        uint32_t eventMask;
    };

    // A parent without a host window holds no children; it only measures text.
    explicit CVirtualWindowParent(IWindow* window);
    CVirtualWindowParent(IWindow* window, IVirtualWindow* virtualWindow);
    // Takes its listeners off the host, gives the host back its file-dropping
    // state and forgets the children without telling them.
    ~CVirtualWindowParent() override;
    CVirtualWindowParent(CVirtualWindowParent const&) = delete;
    CVirtualWindowParent& operator=(CVirtualWindowParent const&) = delete;

    // Throws CInvalidObjectStateError without a host window and
    // CInvalidArgError for a null window or virtual window.
    void virtualChildWindowRegister(IWindow* window, IVirtualWindow* virtualWindow,
                                    unsigned int eventMask) override;
    void virtualChildWindowUnregister(IVirtualWindow* virtualWindow) override;
    void virtualChildWindowSetEventMask(IVirtualWindow* virtualWindow, unsigned int eventMask) override;
    // Without a focus child the host fetches the focus first.
    void virtualChildWindowFetchFocus(IVirtualWindow* virtualWindow) override;
    void virtualChildWindowRepaint(IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect) override;
    void virtualChildWindowInvalidate(IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect) override;
    void virtualChildWindowValidate(IVirtualWindow* virtualWindow) override;
    void virtualChildWindowBringToFront(IVirtualWindow* virtualWindow) override;
    void virtualChildWindowRectChanged(IVirtualWindow const* virtualWindow, CRect const& oldRect,
                                       CRect const& newRect) override;
    // The host window's measure, else the host's virtual window's, else 0 by 0.
    CSize virtualChildWindowCalcTextSize(IVirtualWindow const* virtualWindow, String const& text,
                                         TConstOptArg<IFont> font, bool fullLineHeight) const override;

    // The host's events. A move keeps the enter and leave news of the children
    // and, while the pointer is over a child that wants them, a 500 ms timer
    // repeats the move at the resting pointer.
    void onMouseMoveEvent(IMouseMoveEvent const& event) override;
    void onMouseButtonEvent(IMouseButtonEvent const& event) override;
    // Only the host's leave counts.
    void onMouseCrossEvent(IMouseCrossEvent const& event) override;
    void onFileDropEvent(IFileDropEvent const& event) override;
    // The host losing the focus takes it from the focus child.
    void onWindowFocusChanged(IWindow* window) override;
    // A drag stays with the child it began on until it ends.
    void onMouseDragBegin(IMouseDragEvent const& event) override;
    void onMouseDragMove(IMouseDragEvent const& event) override;
    void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) override;

    // Forgets the focus, pointer and drag children and zeroes the counters;
    // leaves the records, the host's listeners and the timer alone.
    virtual void init();

    bool hasChildren() const;
    // The visible children that meet the clip, back to front, each clipped to
    // its rectangle with the origin at its top-left corner.
    void paintVirtualChildWindows(IDraw& draw);
    // Hands the event to the frontmost child whose window has the focus; true
    // then, whatever the child made of it.
    bool handleKeyEvent(IKeyEvent const& event);
    PT<IWindow> getWindow();
    PCT<IWindow> getWindow() const;
    // The window of the focus child, or null.
    PT<IWindow> getFocusChildWindow();
    PCT<IWindow> getFocusChildWindow() const;

protected:
    // From the back (index 0) on; index, when given, receives the position.
    Child* findChild(IVirtualWindow const* virtualWindow, int* index = nullptr) const;
    Child* findChild(IWindow const* window, int* index = nullptr) const;
    // Keeps the counters and the host's listeners in step with the new mask.
    void setChildEventMask(Child* child, unsigned int eventMask);
    // False for a child that is not registered; else the rectangle (absent:
    // the child's whole one) in host coordinates.
    bool childRectToOwnRect(CRect& result, IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect);
    void clearChildWindowFocus();
    void startMousePosCheckTimer();
    void stopMousePosCheckTimer();
    void onMousePosCheckTimer(ITimer* timer);

private:
    void initFields();
    // The frontmost visible child whose core has the position inside, or null.
    Child* hitTest(CPoint const& position) const;
    // Inserts behind the nearest registered child that lies in front of the
    // window in the host's tree; frontmost when there is none.
    void insertChild(Child* child);
    void removeChildAt(int index);
    void sendCross(Child* child, int type);
    void sendFocus(Child* child, bool focus);

    IWindow* m_window;
    IVirtualWindow* m_virtualWindow;
    TSimpleArray<Child*> m_children;
    Child* m_focusChild;
    Child* m_mouseInsideChild;
    int32_t m_mouseCrossCount;
    int32_t m_mouseMoveCount;
    int32_t m_mouseButtonCount;
    int32_t m_mouseDragCount;
    int32_t m_fileDropCount;
    int32_t m_focusCount;
    bool m_savedFileDroppingEnabled;
    Child* m_dragChild;
    P<ITimer> m_mousePosCheckTimer;
};

} // namespace gui
} // namespace zuvo

#endif
