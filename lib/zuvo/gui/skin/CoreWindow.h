// The base of the skinned cores: a window-less child hosted by the virtual
// window parent of its window's parent (the host). It keeps its own copy of
// the window's settings, looks its skin up at every paint, owns the layer
// manager that draws it, takes part in layouts, measures text through its
// skin's text layer and passes mouse, file-drop, focus and key input to its
// listeners, key triggers, parent window and the window's key handlers.
//
// Every ICoreWindow operation ends in a protected hook (suffix Impl, or one of
// the paint, skin and layout hooks) that a widget core may override.
#ifndef ZUVO_GUI_SKIN_COREWINDOW_H
#define ZUVO_GUI_SKIN_COREWINDOW_H

#include "zuvo/core/FrailArray.h"
#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/controls/TextDisplay.h"
#include "zuvo/gui/window/VirtualWindow.h"

namespace zuvo {

class CKeyTriggerManager;
class IValueList;

namespace gui {

class CVirtualWindowParent;
class IVirtualWindowParent;

namespace skin {

class CLayerManager;
class ISkin;
class ISkinSet;

class ZUVO_API CCoreWindow : public CObject, public virtual ICoreTextDisplay, public virtual IVirtualWindow {
public:
    // Event mask bits handed to the host.
    enum : unsigned int {
        MaskMouseMove = 1,
        MaskMouseButton = 2,
        MaskMouseCross = 4,
        MaskMouseDrag = 8,
        MaskFileDrop = 16,
        MaskFocus = 32
    };

    // Throws CInvalidObjectStateError (naming the window) when the window has
    // no parent, or a parent without the IVirtualWindowParent feature;
    // CCastError when that feature is of another type. Nothing is registered
    // with a host then. The options are not read. A derived core sets its
    // default skin ID and ends its constructor with initSkinnedCore().
    CCoreWindow(IWindow* window, TConstOptArg<IValueList> options);
    ~CCoreWindow() override;
    CCoreWindow(CCoreWindow const&) = delete;
    CCoreWindow& operator=(CCoreWindow const&) = delete;

    // ICoreWindow
    void setText(String const& text) override;
    String getText() const override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    // False while hidden or without a parent window; else the parent's answer.
    bool isOnDisplay() const override;
    // The parent window's native content window.
    PT<IBase> getNativeWindow() override;
    PT<IBase> getNativeContentWindow() override;
    void bringToFront() override;
    void setTextColor(CColor const& color) override;
    void setBackColor(CColor const& color) override;
    void setDefaultTextColor() override;
    void setDefaultBackColor() override;
    void setTextStyles(ITextStyles* styles) override;
    void setFont(IFont* font) override;
    PT<IFont> getDefaultFont() const override;
    CSize calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const override;
    void setPosition(CPoint const& position) override;
    void setSize(CSize const& size) override;
    void setRect(CRect const& rect) override;
    void layoutBegin() override;
    bool layoutContinue(bool force) override;
    void layoutAbort() override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    bool needsValidateSize() const override;
    void validateSize(CSize& size) const override;
    void layoutFinish(CPoint const& position) override;
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    CSize calcFullSizeFromClientSize(CSize const& size) const override;
    CSize calcFullSizeFromContentSize(CSize const& size) const override;
    CSize calcClientSizeFromFullSize(CSize const& size) const override;
    CPoint calcClientOriginFromPosition(CPoint const& position) const override;
    CPoint getClientAreaPosition() const override;
    CRect getClientRect() const override;
    void invalidate(TConstOptArg<CRect> rect) override;
    void validate() override;
    void repaint(TConstOptArg<CRect> rect) override;
    void fetchFocus() override;
    void setBrowseSequence(IWindowSequence* sequence) override;
    // Null triggers are ignored.
    void addKeyTrigger(IKeyTrigger* trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    void onChildKeyEvent(IKeyEvent const& event) override;
    void onChildFocusChanged(IWindow* child) override;
    void setMouseCursor(IMouseCursor* cursor) override;
    void setToolTipText(String const& text) override;
    void beginSetMenu(IWindowMenu* menu) override;
    void endSetMenu(IWindowMenu* menu) override;
    void setDragDropTargetWeak(IDragDropTarget* target) override;
    void setDragDropTargetStrong(IDragDropTarget* target) override;
    void setFileDroppingEnabled(bool enabled) override;
    void setSizeLimits(int sizeType, IGUISizeLimits* limits) override;
    void onPropertyChanged(String const& name) override;
    void onPropertyAdded(String const& name) override;
    void onPropertyRemoved(String const& name) override;
    void onAllPropertiesRemoved() override;
    // IVirtualWindowParent: the host for windows placed inside this one.
    PT<IBase> getFeature(std::type_info const& type) override;
    // The listener operations: adds append (a null listener is refused with
    // CInvalidArgError, the mask unchanged); a remove takes the oldest entry
    // of the listener. Both hand a changed mask to the host.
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
    void addFileDropListenerWeak(IFileDropListener* listener) override;
    void addFileDropListenerStrong(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void addFocusListenerWeak(IWindowFocusListener* listener) override;
    void addFocusListenerStrong(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    // The window keeps and tells its rectangle listeners itself.
    void addWindowRectListenerWeak(IWindowRectListener* listener) override;
    void addWindowRectListenerStrong(IWindowRectListener* listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;

    // IVirtualWindow. Each event entry point holds the window and the core
    // while it runs, so a listener or handler dropping either is safe.
    void virtualWindowPaint(IDraw& draw) override;
    bool virtualWindowIsInside(CPoint const& position) override;
    // True: the key reached this window.
    bool virtualWindowHandleKeyEvent(IKeyEvent const& event) override;
    void virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const& event) override;
    void virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const& event) override;
    void virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const& event) override;
    void virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const& event) override;
    void virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const& event) override;
    void virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const& event, bool cancelled) override;
    void virtualWindowHandleFileDropEvent(IFileDropEvent const& event) override;
    void virtualWindowHandleFocusEvent(bool focus) override;
    // The host's measure in the given font, else in the core's font.
    CSize virtualWindowCalcTextSize(String const& text, TConstOptArg<IFont> font,
                                    bool fullLineHeight) const override;

    // What the core keeps of the window.
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    bool hasFocus() const { return m_hasFocus; }
    // False, and nothing written, while no colour is set.
    bool getTextColor(CColor& color) const;
    bool getBackColor(CColor& color) const;
    CPoint getPosition() const { return CPoint(m_rect.x, m_rect.y); }
    CSize getSize() const { return CSize(m_rect.width, m_rect.height); }
    // The whole window's rectangle in the host's coordinates.
    CRect getRect() const { return m_rect; }
    CLayoutSize getCurrentLayoutSize() const { return getCurrentLayoutSizeImpl(); }
    PT<IFont> getFont() const;
    PT<ITextStyles> getTextStyles() const;
    unsigned int getEventMask() const { return m_eventMask; }

    // The skin lookup: "skinset" from the window or its nearest ancestor that
    // has the property (an empty value counts), "skin" from the window alone
    // or the default skin ID. Runs at every paint; a change of skin set or
    // skin (by identity) goes to setSkin.
    void updateSkin(bool repaint);
    // Stores both, runs onSkinChanged, then updateActiveLayers with the flag
    // for a skin, or repaints the window when losing it with the flag.
    void setSkin(ISkinSet const* skinSet, ISkin const* skin, bool repaint);
    PCT<ISkin> getSkin() const;
    PCT<ISkinSet> getSkinSet() const;
    String getDefaultSkinID() const { return m_defaultSkinID; }
    // True when the window's parent layout group has a layout.
    bool isPartOfLayout() const;
    // The size of the text (no font, full line height), grown to that of the
    // minimum text and then shrunk to that of the maximum text, axis by axis;
    // a null bound text is no bound.
    CSize calcBoundedWindowTextSize(String const& text, String const& minText, String const& maxText) const;

protected:
    // Looks the skin up without repaint and hands the event mask to the host;
    // the last step of a derived constructor.
    void initSkinnedCore();

    virtual unsigned int calcEventMask() const;
    // Hands the mask to the host when it changed.
    void updateEventMask();
    // updateSkin, then paintSkinned or paintUnskinned.
    virtual void paint(IDraw& draw);
    virtual void paintSkinned(IDraw& draw);
    virtual void paintUnskinned(IDraw& draw);
    virtual void paintChildren(IDraw& draw);
    virtual void setTextColorImpl(CColor const& color);
    virtual void setDefaultTextColorImpl();
    virtual void setBackColorImpl(CColor const& color);
    virtual void setDefaultBackColorImpl();
    virtual void setVisibleImpl(bool visible);
    virtual void setEnabledImpl(bool enabled);
    virtual void setPositionImpl(CPoint const& position);
    virtual void setSizeImpl(CSize const& size);
    virtual void setRectImpl(CRect const& rect);
    virtual CRect getClientRectImpl() const;
    virtual CSize calcFullSizeFromClientSizeImpl(CSize const& size) const;
    virtual CSize calcFullSizeFromContentSizeImpl(CSize const& size) const;
    virtual CSize calcClientSizeFromFullSizeImpl(CSize const& size) const;
    virtual CPoint calcClientOriginFromPositionImpl(CPoint const& position) const;
    virtual void layoutBeginImpl();
    virtual bool layoutContinueImpl(bool force);
    virtual void layoutAbortImpl();
    virtual void layoutFinishImpl(CPoint const& position);
    virtual void setCurrentLayoutSizeImpl(CLayoutSize const& size);
    virtual CLayoutSize getCurrentLayoutSizeImpl() const;
    // Cached per size type until the next layoutBegin, or a new current
    // layout size seen by layoutContinue.
    virtual CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const;
    virtual CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const;
    virtual CLayoutSize layoutGetDesiredSizeSkinned(int sizeType) const;
    virtual bool needsValidateSizeImpl() const;
    virtual void validateSizeImpl(CSize& size) const;
    virtual void setFontImpl(IFont* font);
    virtual PT<IFont> getDefaultFontImpl() const;
    virtual void beginSetMenuImpl(IWindowMenu* menu);
    virtual void endSetMenuImpl(IWindowMenu* menu);
    virtual PT<IBase> getFeatureImpl(std::type_info const& type);
    virtual void onPropertyChangedImpl(String const& name);
    virtual void onPropertyAddedImpl(String const& name);
    virtual void onPropertyRemovedImpl(String const& name);
    virtual void onAllPropertiesRemovedImpl();
    virtual void onSkinChanged();
    virtual void updateActiveLayers(bool repaint);
    virtual void setTextImpl(String const& text);
    virtual void virtualWindowHandleKeyEventImpl(IKeyEvent const& event);
    virtual void virtualWindowHandleMouseMoveEventImpl(IMouseMoveEvent const& event);
    virtual void virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event);
    virtual void virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event);
    virtual void virtualWindowHandleMouseDragBeginEventImpl(IMouseDragEvent const& event);
    virtual void virtualWindowHandleMouseDragMoveEventImpl(IMouseDragEvent const& event);
    virtual void virtualWindowHandleMouseDragEndEventImpl(IMouseDragEvent const& event, bool cancelled);
    virtual void virtualWindowHandleFileDropEventImpl(IFileDropEvent const& event);
    virtual void virtualWindowHandleFocusEventImpl(bool focus);
    // Hands the new size to the layer manager.
    virtual void onSizeChanged();
    // The topmost text layer measures; a call arriving while one runs, or a
    // skin without a text layer, goes to the host.
    virtual CSize calcTextSizeImpl(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const;

    // Focus to the next (previous) enabled window on display of the browse
    // sequence; false when there is none. The walk ends at the start window
    // (focused again when it qualifies) or at a window it has passed.
    bool setFocusToNextBrowseWindow();
    bool setFocusToPrevBrowseWindow();

    IWindow* m_window;
    IWindow* m_parentWindow;
    CRect m_rect;
    CColor m_backColor;
    bool m_backColorIsDefault;
    CColor m_textColor;
    bool m_textColorIsDefault;
    bool m_visible;
    bool m_enabled;
    bool m_hasFocus;
    bool m_fileDroppingEnabled;
    P<IFont> m_font;
    String m_text;
    P<ITextStyles> m_textStyles;
    CLayoutSize m_currentLayoutSize;
    P<CLayerManager> m_layerManager;
    PC<ISkinSet> m_skinSet;
    PC<ISkin> m_skin;
    String m_defaultSkinID;

private:
    bool setFocusToBrowseWindow(bool next);
    void feedKeyTriggers(int type, int key);

    // Held so that unregistering in the destructor reaches a live host.
    P<IVirtualWindowParent> m_virtualParent;
    unsigned int m_eventMask;
    P<CVirtualWindowParent> m_childWindowParent;
    TFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    TFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    P<IWindowSequence> m_browseSequence;
    mutable bool m_inCalcTextSize;
    CLayoutSize m_layoutSnapshot;
    bool m_layoutSnapshotValid;
    P<CKeyTriggerManager> m_keyTriggerManager;
    mutable bool m_desiredSizeCached[3];
    mutable CLayoutSize m_desiredSizes[3];
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
