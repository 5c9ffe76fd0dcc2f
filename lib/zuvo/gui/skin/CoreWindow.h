// The base of the skinned cores: a window-less child hosted by the virtual
// window parent of its window's parent. It keeps the window's settings and
// input listeners, looks up its skin and owns the layer manager that draws it.
#ifndef ZUVO_GUI_SKIN_COREWINDOW_H
#define ZUVO_GUI_SKIN_COREWINDOW_H

#include "zuvo/FrailArray.h"
#include "zuvo/gui/CoreWindow.h"
#include "zuvo/gui/TextDisplay.h"
#include "zuvo/gui/VirtualWindow.h"

namespace zuvo {

class IValueList;

namespace gui {

class IVirtualWindowParent;

namespace skin {

class CLayerManager;
class ISkin;
class ISkinSet;

class ZUVO_API CCoreWindow : public CObject, public virtual ICoreTextDisplay, public virtual IVirtualWindow {
public:
    // Event mask bits handed to the virtual window parent.
    enum { MaskMouseMove = 1, MaskMouseButton = 2, MaskMouseCross = 4, MaskFileDrop = 16, MaskFocus = 32 };

    // Throws CInvalidObjectStateError when the window has no parent, or a parent
    // without a virtual window parent; CCastError when that feature is no
    // IVirtualWindowParent. A derived core sets its default skin ID and then
    // calls initSkinnedCore().
    CCoreWindow(IWindow* window, TConstOptArg<IValueList> options);
    ~CCoreWindow() override;
    CCoreWindow(CCoreWindow const&) = delete;
    CCoreWindow& operator=(CCoreWindow const&) = delete;

    // ICoreWindow
    void setText(String const& text) override;
    String getText() const override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    bool isOnDisplay() const override;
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
    PT<IBase> getFeature(std::type_info const& type) override;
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
    void addWindowRectListenerWeak(IWindowRectListener* listener) override;
    void addWindowRectListenerStrong(IWindowRectListener* listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;

    // IVirtualWindow
    void virtualWindowPaint(IDraw& draw) override;
    bool virtualWindowIsInside(CPoint const& position) override;
    bool virtualWindowHandleKeyEvent(IKeyEvent const& event) override;
    void virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const& event) override;
    void virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const& event) override;
    void virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const& event) override;
    void virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const& event) override;
    void virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const& event) override;
    void virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const& event, bool cancelled) override;
    void virtualWindowHandleFileDropEvent(IFileDropEvent const& event) override;
    void virtualWindowHandleFocusEvent(bool focus) override;
    CSize virtualWindowCalcTextSize(String const& text, TConstOptArg<IFont> font,
                                    bool fullLineHeight) const override;

    // The skin lookup: "skinset" from the window or its nearest ancestor that
    // has the property, "skin" from the window or the default skin ID.
    void updateSkin(bool repaint);
    void setSkin(ISkinSet const* skinSet, ISkin const* skin, bool repaint);
    PCT<ISkin> getSkin() const;
    void paint(IDraw& draw);
    // The whole window's rectangle in the host's coordinates.
    CRect getRect() const { return m_rect; }

protected:
    // Looks the skin up (without repaint) and hands the event mask to the
    // virtual window parent; the derived constructor calls it last.
    void initSkinnedCore();

    virtual void onSkinChanged();
    virtual void updateActiveLayers(bool repaint);
    virtual void paintSkinned(IDraw& draw);
    virtual void paintUnskinned(IDraw& draw);
    virtual void paintChildren(IDraw& draw);
    virtual CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const;
    virtual CLayoutSize layoutGetDesiredSizeSkinned(int sizeType) const;
    virtual CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const;
    virtual void setEnabledImpl(bool enabled);
    virtual void setVisibleImpl(bool visible);
    virtual void setTextImpl(String const& text);
    virtual void onPropertyChangedImpl(String const& name);
    virtual void onPropertyAddedImpl(String const& name);
    virtual void onPropertyRemovedImpl(String const& name);
    virtual void onAllPropertiesRemovedImpl();
    virtual unsigned int calcEventMask() const;
    void updateEventMask();
    virtual void virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event);
    virtual void virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event);
    // Forgets the cached desired sizes.
    void invalidateDesiredSizes();

    IWindow* m_window;
    bool m_visible;
    bool m_enabled;
    CRect m_rect;
    String m_text;
    P<IFont> m_font;
    P<CLayerManager> m_layerManager;
    PC<ISkinSet> m_skinSet;
    PC<ISkin> m_skin;
    String m_defaultSkinID;

private:
    P<IVirtualWindowParent> m_virtualParent;
    unsigned int m_eventMask;
    bool m_fileDroppingEnabled;
    CLayoutSize m_currentLayoutSize;
    mutable CLayoutSize m_desiredSizes[3];
    mutable bool m_haveDesiredSize[3];
    TFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    TFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    TFrailArray<IWindowRectListener> m_windowRectListeners;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
