// The window core of the wxWidgets back-end: joins one toolkit window (the
// facade) to one native wxWindow. For the back-end only: it includes
// wxWidgets headers.
//
// The core is pushed onto the native window as its first event handler. Every
// native event passes it first: the core turns mouse, key and focus events into
// the toolkit's records and listener calls and then always hands the event on
// to the native window's own processing. It carries out the facade's window
// operations on the native window.
//
// The facade owns the core; the core keeps the facade as a plain pointer. The
// native window belongs to wxWidgets' window tree and may go first: its
// destroy event takes the core off the window, which is then forgotten, and
// every operation that needs it does nothing or answers a neutral value (the
// null string, false, zeros, no font).
//
// Listener lists: adds append (a null listener is ignored), removes take the
// earliest entry of the listener. A notification visits the positions from the
// last to the first as they stand at the start, reading each from the list's
// current contents and holding the listener by a reference during its call;
// positions past the current end are skipped, listeners added meanwhile wait
// for the next notification, and an exception ends the walk and passes on.
//
// Used on the GUI thread only; the core takes no lock.
#ifndef ZUVO_GUI_WX_COREWINDOW_H
#define ZUVO_GUI_WX_COREWINDOW_H

#include <wx/event.h>

#include "zuvo/core/FrailArray.h"
#include "zuvo/gui/window/CoreWindow.h"

class wxFont;
class wxWindow;

namespace zuvo {

class CKeyTriggerManager;

namespace gui {

class IWindow;

namespace wx {

class IWXFont;
class IWXMouseCursor;
class IWXWindowSystem;

// Hooks on the native window's messages; the core only keeps them.
class ZUVO_API IWXMessageHandler : public virtual IBase {};

// What child cores, the window system and the control cores ask of a core.
class ZUVO_API IWXCoreWindow : public virtual ICoreWindow {
public:
    // Null once the native window has been destroyed, or when there was none.
    virtual wxWindow* getWxWindow() const = 0;
    // The next ID for a native child window: 1001 on the first call, then
    // 1002 and on; each core counts on its own.
    virtual int newChildID() = 0;
    // A change of the mouse-inside state is told to the mouse-cross listeners
    // (entered or left); the same state again tells nobody.
    virtual void notifyMouseInside(bool inside) = 0;
    virtual void addMessageHandlerWeak(IWXMessageHandler* handler) = 0;
    virtual void addMessageHandlerStrong(IWXMessageHandler* handler) = 0;
    virtual bool removeMessageHandler(IWXMessageHandler* handler) = 0;
    // Kept and answered; this back-end knows no user resizing that it would
    // suppress notifications for.
    virtual void setIgnoreRectChangesDuringUserResize(bool ignore) = 0;
    virtual bool getIgnoreRectChangesDuringUserResize() const = 0;
};

// The base of every core of the back-end. Control cores change its behaviour
// only through the protected event handlers and Impl hooks; the construction
// runs the core's own hooks, not a derived core's.
class ZUVO_API CCoreWindow : public wxEvtHandler, public CObject, public virtual IWXCoreWindow {
public:
    // Pushes the core onto the native window (which may be null) and brings the
    // facade's state over: font, visibility, enabling, text, browse sequence,
    // focus, cursor, listeners with their holds, file dropping, menu, tool tip
    // and key triggers. The window system may be null (a wrapped host window):
    // such a core tracks no mouse crossing. A failure takes the core off the
    // native window again before the error passes on.
    CCoreWindow(IWindow* facade, IWXWindowSystem* windowSystem, wxWindow* nativeWindow, bool child = true);
    // Takes the core off a native window that still exists and ends mouse-cross
    // tracking; never destroys the native window.
    ~CCoreWindow() override;
    CCoreWindow(CCoreWindow const&) = delete;
    CCoreWindow& operator=(CCoreWindow const&) = delete;

    // Calls the handler of the event's type, then passes the event on to the
    // native window's own processing and answers what that answers; also true
    // for a Tab key-down that moved the focus (so the native traversal does not
    // move it again) and for a lost mouse capture that a drag held. An
    // exception of a handler is written to the debug output; the event still
    // goes on.
    bool ProcessEvent(wxEvent& event) override;

    // ------------------------------------------------------------ text and colours
    void setText(String const& text) override;
    // The null string without a native window.
    String getText() const override;
    void setTextStyles(ITextStyles* styles) override;
    void setTextColor(CColor const& color) override;
    // wxWidgets' default colour again.
    void setDefaultTextColor() override;
    // The native window's colour, also one never set; false, with the argument
    // unchanged, without a native window.
    virtual bool getTextColor(CColor& color) const;
    void setBackColor(CColor const& color) override;
    void setDefaultBackColor() override;
    virtual bool getBackColor(CColor& color) const;

    // ------------------------------------------------------------ visibility and input
    void setVisible(bool visible) override;
    virtual bool isVisible() const;
    bool isOnDisplay() const override;
    void setEnabled(bool enabled) override;
    virtual bool isEnabled() const;
    void fetchFocus() override;
    void setBrowseSequence(IWindowSequence* sequence) override;

    // ------------------------------------------------------------ geometry
    // The native window's own terms: position in the parent's client area,
    // full size. The moves and resizes these cause tell no rectangle listener.
    void setPosition(CPoint const& position) override;
    virtual CPoint getPosition() const;
    void setSize(CSize const& size) override;
    virtual CSize getSize() const;
    void setRect(CRect const& rect) override;
    virtual CRect getRect() const;
    CRect getClientRect() const override;
    CSize calcFullSizeFromClientSize(CSize const& size) const override;
    CSize calcFullSizeFromContentSize(CSize const& size) const override;
    CSize calcClientSizeFromFullSize(CSize const& size) const override;
    // Always (0, 0).
    CPoint calcClientOriginFromPosition(CPoint const& position) const override;
    // The client area's origin relative to the window's outer top-left corner.
    CPoint getClientAreaPosition() const override;
    // The native window's screen position and full size.
    CRect getRectOnScreen() const;
    void bringToFront() override;
    // The native window gets no size hints.
    void setSizeLimits(int sizeType, IGUISizeLimits* limits) override;

    // ------------------------------------------------------------ mouse
    // A cursor of another back-end throws CCastError and keeps the old one.
    // The native window shows the cursor when it next asks for one.
    void setMouseCursor(IMouseCursor* cursor) override;
    void addMouseCrossListenerWeak(IMouseCrossListener* listener) override;
    void addMouseCrossListenerStrong(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseMoveListenerWeak(IMouseMoveListener* listener) override;
    void addMouseMoveListenerStrong(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseDragListenerWeak(IMouseDragListener* listener) override;
    void addMouseDragListenerStrong(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    void addMouseButtonListenerWeak(IMouseButtonListener* listener) override;
    void addMouseButtonListenerStrong(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;

    // ------------------------------------------------------------ native windows
    // The core itself: the native parent of the children's native windows too.
    PT<IBase> getNativeWindow() override;
    PCT<IBase> getNativeWindow() const;
    PT<IBase> getNativeContentWindow() override;
    PCT<IBase> getNativeContentWindow() const;

    // ------------------------------------------------------------ layout
    // Clears the flags of the current layout size.
    void layoutBegin() override;
    // False: the core needs no further pass.
    bool layoutContinue(bool force) override;
    void layoutAbort() override;
    // Gives the native window the position and the current layout size, unless
    // its rectangle is that already.
    void layoutFinish(CPoint const& position) override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    virtual CLayoutSize getCurrentLayoutSize() const;
    // The neutral size (0, 0, both final) for every size type.
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    bool needsValidateSize() const override;
    void validateSize(CSize& size) const override;

    // ------------------------------------------------------------ painting
    // Marks the rectangle, or the whole window, for repainting with its
    // background erased; the paint comes with wxWidgets' next paint cycle.
    void invalidate(TConstOptArg<CRect> rect) override;
    // Marks the whole window.
    void validate() override;
    // invalidate, then validate: the whole window, whatever the rectangle.
    void repaint(TConstOptArg<CRect> rect) override;

    // ------------------------------------------------------------ fonts and text measuring
    // Null sets wxWidgets' normal font.
    void setFont(IFont* font) override;
    // A new font over the native window's font on every call; null without a
    // native window.
    virtual PT<IFont> getFont() const;
    // A new font over wxWidgets' normal font on every call.
    PT<IFont> getDefaultFont() const override;
    // The native window's font; wxWidgets' normal font without a native window.
    wxFont getWxFont() const;
    // The height of "QAY" in the font; 0 without a native window.
    int calcFontHeight(wxFont const& font) const;
    int calcFontHeight(IWXFont const* font) const;
    // The first length characters measured as one piece in the font; with
    // fontHeight the height is the font's ascent plus descent instead of the
    // measured one. (0, 0) without a native window.
    CSize calcFontTextSize(IWXFont const* font, wchar_t const* text, int length, bool fontHeight) const;
    CSize calcFontTextSize(IWXFont const* font, String const& text, bool fontHeight) const;
    // In the window's font, always with the font's height.
    CSize calcWindowTextSize(String const& text, bool fontHeight) const;
    // The text's size raised to a minimum text's and then lowered to a maximum
    // text's, per axis; a null minimum or maximum is left out.
    CSize calcBoundedWindowTextSize(String const& text, String const& minText, String const& maxText,
                                    bool fontHeight) const;
    // In the given font, or the window's.
    CSize calcTextSize(String const& text, TConstOptArg<IFont> font, bool fontHeight) const override;

    // ------------------------------------------------------------ other listeners
    void addFileDropListenerWeak(IFileDropListener* listener) override;
    void addFileDropListenerStrong(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    // This back-end delivers no file drops.
    void setFileDroppingEnabled(bool enabled) override;
    void addFocusListenerWeak(IWindowFocusListener* listener) override;
    void addFocusListenerStrong(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    void addWindowRectListenerWeak(IWindowRectListener* listener) override;
    void addWindowRectListenerStrong(IWindowRectListener* listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;
    // Accepted; nothing is kept.
    void setDragDropTargetWeak(IDragDropTarget* target) override;
    void setDragDropTargetStrong(IDragDropTarget* target) override;
    // Tells the listeners with the facade.
    void notifyWindowRectListeners();
    void notifyFocusListeners();

    // ------------------------------------------------------------ menu, features, properties, tool tip
    void beginSetMenu(IWindowMenu* menu) override;
    // Kept; no native menu is shown for it.
    void endSetMenu(IWindowMenu* menu) override;
    // None for every type in this core.
    PT<IBase> getFeature(std::type_info const& type) override;
    PCT<IBase> getFeature(std::type_info const& type) const;
    // Properties have no effect on native windows.
    void onPropertyChanged(String const& name) override;
    void onPropertyAdded(String const& name) override;
    void onPropertyRemoved(String const& name) override;
    void onAllPropertiesRemoved() override;
    // An empty text takes this window's tool tip away, leaving other windows'.
    void setToolTipText(String const& text) override;
    void deinitToolTip();

    // ------------------------------------------------------------ keys and focus
    // Kept in a key-trigger manager made on the first trigger.
    void addKeyTrigger(IKeyTrigger* trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    // Feeds the core's key triggers, then hands the event to the facade's parent.
    void onChildKeyEvent(IKeyEvent const& event) override;
    // Resets the core's key triggers, then hands the child to the facade's parent.
    void onChildFocusChanged(IWindow* child) override;
    // Give the focus to the next (previous) window of the browse sequence that
    // is enabled and on display; false when there is none after one full pass.
    bool setFocusToNextBrowseWindow();
    bool setFocusToPrevBrowseWindow();

    // ------------------------------------------------------------ IWXCoreWindow
    wxWindow* getWxWindow() const override;
    int newChildID() override;
    void notifyMouseInside(bool inside) override;
    void addMessageHandlerWeak(IWXMessageHandler* handler) override;
    void addMessageHandlerStrong(IWXMessageHandler* handler) override;
    bool removeMessageHandler(IWXMessageHandler* handler) override;
    void setIgnoreRectChangesDuringUserResize(bool ignore) override;
    bool getIgnoreRectChangesDuringUserResize() const override;

protected:
    // ------------------------------------------------------------ event handlers
    // The results are not used by the dispatch; an override that calls the base
    // handler may pass them on.
    virtual bool handleDestroyEvent(wxWindowDestroyEvent& event);
    virtual bool handleMouseLeaveEvent(wxMouseEvent& event);
    virtual bool handleCloseEvent(wxCloseEvent& event);
    virtual bool handleMouseMoveEvent(wxMouseEvent& event);
    virtual bool handleMouseButtonEvent(wxMouseEvent& event);
    virtual bool handleMouseWheelEvent(wxMouseEvent& event);
    virtual bool handleCaptureChangedEvent(wxMouseCaptureChangedEvent& event);
    virtual bool handleCaptureLostEvent(wxMouseCaptureLostEvent& event);
    virtual bool handleSizeEvent(wxSizeEvent& event);
    virtual bool handleSizingEvent(wxSizeEvent& event);
    virtual bool handleMoveEvent(wxMoveEvent& event);
    virtual bool handleSetCursorEvent(wxSetCursorEvent& event);
    virtual bool handleScrollEvent(wxScrollWinEvent& event);
    virtual bool handleEraseBackgroundEvent(wxEraseEvent& event);
    virtual bool handlePaintEvent(wxPaintEvent& event);
    virtual bool handleSetFocusEvent(wxFocusEvent& event);
    virtual bool handleKillFocusEvent(wxFocusEvent& event);
    virtual bool handleKeyEvent(wxKeyEvent& event);

    // ------------------------------------------------------------ hooks of the public operations
    virtual void layoutBeginImpl();
    virtual bool layoutContinueImpl(bool force);
    virtual void layoutAbortImpl();
    virtual void layoutFinishImpl(CPoint const& position);
    virtual void setCurrentLayoutSizeImpl(CLayoutSize const& size);
    virtual CLayoutSize getCurrentLayoutSizeImpl() const;
    virtual CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const;
    virtual bool needsValidateSizeImpl() const;
    virtual void validateSizeImpl(CSize& size) const;
    virtual PT<IBase> getNativeContentWindowImpl();
    virtual PCT<IBase> getNativeContentWindowImpl() const;
    virtual void setPositionImpl(CPoint const& position);
    virtual CPoint getPositionImpl() const;
    virtual void setSizeImpl(CSize const& size);
    virtual CSize getSizeImpl() const;
    virtual void setRectImpl(CRect const& rect);
    virtual CRect getRectImpl() const;
    virtual void setTextImpl(String const& text);
    virtual String getTextImpl() const;
    virtual void setVisibleImpl(bool visible);
    virtual PT<IBase> getFeatureImpl(std::type_info const& type) const;
    virtual void onPropertyChangedImpl(String const& name);
    virtual void onPropertyAddedImpl(String const& name);
    virtual void onPropertyRemovedImpl(String const& name);
    virtual void onAllPropertiesRemovedImpl();
    virtual void setBackColorImpl(CColor const& color);
    virtual void setDefaultBackColorImpl();
    virtual void setTextColorImpl(CColor const& color);
    virtual void setDefaultTextColorImpl();
    virtual CSize calcFullSizeFromClientSizeImpl(CSize const& size) const;
    virtual CSize calcFullSizeFromContentSizeImpl(CSize const& size) const;
    virtual CSize calcClientSizeFromFullSizeImpl(CSize const& size) const;
    virtual void setFontImpl(IFont* font);
    virtual void bringToFrontImpl();

    // Register the core with its window system for mouse-cross tracking, at
    // most once, and withdraw it.
    void startMouseCrossTracking();
    void cancelMouseCrossTracking();

    // Runs the geometry call with the mark set that the core itself changes the
    // geometry: the size and move events it causes tell no rectangle listener.
    template <class F> void guardedGeometry(F&& call) {
        bool const outer = m_geometryGuard;
        m_geometryGuard = true;
        try {
            call();
        } catch (...) {
            m_geometryGuard = outer;
            throw;
        }
        m_geometryGuard = outer;
    }

    IWindow* getFacade() const { return m_facade; }
    IWXWindowSystem* getWindowSystem() const { return m_windowSystem.get(); }

private:
    // Runs the handler of the event's type; true when the event is to be
    // answered as handled. Sets destroyed for the native window's own destroy
    // event.
    bool dispatch(wxEvent& event, wxWindow*& destroyed);
    void takeOverFacadeState();
    // Takes the core off the native window's handler chain.
    void unlinkFrom(wxWindow* window);
    bool setFocusToBrowseWindow(bool next);
    // No drag runs any more; the capture that it held goes back.
    void endDrag();
    // The walk of every notification: the positions from the last to the
    // first as they stand at the start, each read from the current contents.
    template <class T, class F> static void walkListeners(TFrailArray<T> const& list, F&& call) {
        for (int i = list.getElementCount() - 1; i >= 0; --i) {
            if (i >= list.getElementCount()) continue;
            PFrail<T> listener = list.getAt(i);
            if (listener.get()) call(listener.get());
        }
    }

    wxWindow* m_nativeWindow;
    P<IWXWindowSystem> m_windowSystem;
    P<ITextStyles> m_textStyles;
    IWindow* m_facade;
    P<IWindowSequence> m_browseSequence;
    P<IWindowMenu> m_menu;
    P<IWXMouseCursor> m_mouseCursor;
    P<CKeyTriggerManager> m_keyTriggerManager;
    int32_t m_lastChildID;
    bool m_mouseInside;
    bool m_mouseCrossTracking;
    CLayoutSize m_currentLayoutSize;
    TFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    TFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    TFrailArray<IWXMessageHandler> m_messageHandlers;
    TFrailArray<IWindowRectListener> m_windowRectListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    bool m_fileDroppingEnabled;
    bool m_child;
    int32_t m_dragButton;
    CPoint m_dragBeginPosition;
    CPoint m_lastDragPosition;
    bool m_dragBeginPending;
    bool m_geometryGuard;
    bool m_ignoreRectChanges;
    // Set by the key handler when Tab moved the focus.
    bool m_tabMovedFocus;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
