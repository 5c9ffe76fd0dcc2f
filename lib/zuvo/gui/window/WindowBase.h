// The platform-free base of every window of the toolkit.
#ifndef ZUVO_GUI_WINDOWBASE_H
#define ZUVO_GUI_WINDOWBASE_H

#include "zuvo/containers/ObservableValueList.h"
#include "zuvo/gui/layout/LayoutGroup.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {

class IArray;

namespace gui {

class ICoreWindow;

// A window is made in two steps: the concrete class's constructor runs this
// constructor, sets up its own fields and calls init last, which sets the text
// and adds the window to its parent. A window that fails to link there leaves
// its parent again before the error passes on.
//
// The core window exists exactly while the window has a display link. Linking
// makes the cores from the top down (the window's display-link listeners hear
// of it after every descendant is linked); losing the link destroys them from
// the leaves up (the listeners hear of it before). Setters hand the value to
// the core first and then keep it; getters answer from the window's copy.
//
// Every concrete window's destructor calls destruct() first, which tells the
// object-destruct listeners, removes the children, leaves the parent and drops
// the menu once.
class ZUVO_API CWindow : public CLayoutGroup, public virtual IWindow, public virtual IValueListListener {
public:
    // "visible" false in the options starts the window hidden, "enabled" false
    // disabled; a clone of the options goes to the core factory. The window
    // system, when given, is the window's override window system.
    explicit CWindow(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CWindow() override;
    CWindow(CWindow const&) = delete;
    CWindow& operator=(CWindow const&) = delete;

    // ------------------------------------------------------------ layout item and group
    void setPosition(CPoint const& position) override;
    CPoint getPosition() const override;
    void setSize(CSize const& size) override;
    CSize getSize() const override;
    void setRect(CRect const& rect) override;
    CRect getRect() const override;
    void setLayout(ILayout* layout) override;
    void layoutBegin() override;
    bool layoutContinue(bool force) override;
    void layoutAbort() override;
    void layoutFinish(CPoint const& position) override;
    void setCurrentLayoutSize(CLayoutSize const& size) override;
    CLayoutSize getCurrentLayoutSize() const override;
    CLayoutSize layoutGetDesiredSize(int sizeType) const override;
    bool needsValidateSize() const override;
    void validateSize(CSize& size) const override;
    // Raises the native window and the window among its siblings.
    void bringToFront() override;

    // ------------------------------------------------------------ IWindow
    void setText(String const& text) override;
    String getText() const override;
    void setTextStyles(ITextStyles* styles) override;
    PT<ITextStyles> getTextStyles() const override;
    void setTextColor(CColor const& color) override;
    void setDefaultTextColor() override;
    bool getTextColor(CColor& color) const override;
    void setBackColor(CColor const& color) override;
    void setDefaultBackColor() override;
    bool getBackColor(CColor& color) const override;
    // Tells the visibility listeners when the value changes.
    void setVisible(bool visible) override;
    bool isVisible() const override;
    bool isOnDisplay() const override;
    CRect getRectOnScreen() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void fetchFocus() override;
    bool hasFocus() const override;
    // A size type outside 0 to 2 is ignored.
    void setSizeLimits(int sizeType, IGUISizeLimits* limits) override;
    PT<IGUISizeLimits> getSizeLimits(int sizeType) const override;
    void setBrowseSequence(IWindowSequence* sequence) override;
    PT<IWindowSequence> getBrowseSequence() const override;
    PT<IWindow> getNextBrowseWindow() override;
    PCT<IWindow> getNextBrowseWindow() const override;
    PT<IWindow> getPrevBrowseWindow() override;
    PCT<IWindow> getPrevBrowseWindow() const override;
    // Without a core: (0, 0) and the window's size.
    CRect getClientRect() const override;
    CSize calcFullSizeFromClientSize(CSize const& size) const override;
    CSize calcFullSizeFromContentSize(CSize const& size) const override;
    CSize calcClientSizeFromFullSize(CSize const& size) const override;
    // Without a core the position itself: children are placed in the
    // parent's coordinates.
    CPoint calcClientOriginFromPosition(CPoint const& position) const override;
    CPoint getClientAreaPosition() const override;
    void addMouseCrossListenerWeak(IMouseCrossListener* listener) override;
    void addMouseCrossListenerStrong(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    PT<IFrailEnum> getFrailMouseCrossListenerEnum() const override;
    void addMouseMoveListenerWeak(IMouseMoveListener* listener) override;
    void addMouseMoveListenerStrong(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    PT<IFrailEnum> getFrailMouseMoveListenerEnum() const override;
    void addMouseButtonListenerWeak(IMouseButtonListener* listener) override;
    void addMouseButtonListenerStrong(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    PT<IFrailEnum> getFrailMouseButtonListenerEnum() const override;
    // Through the drag hooks.
    void addMouseDragListenerWeak(IMouseDragListener* listener) override;
    void addMouseDragListenerStrong(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    PT<IFrailEnum> getFrailMouseDragListenerEnum() const override;
    TMouseWheelDelegateGroup& handlersMouseWheel() override;
    TKeyEventDelegateGroup& handlersKeyEvent() override;
    PT<IBase> getNativeWindow() override;
    PCT<IBase> getNativeWindow() const override;
    PT<IBase> getNativeContentWindow() override;
    PCT<IBase> getNativeContentWindow() const override;
    bool hasDisplayLink() const override;
    void onParentLosingDisplayLink() override;
    void onParentEstablishedDisplayLink() override;
    void onDisplayLinkExternallyDestructing() override;
    void onParentDefaultChildWindowSystemChanged() override;
    // A child added twice stands twice in the arrays and the group.
    void addChild(IWindow* child, ILayoutGroup* layoutGroup = nullptr) override;
    bool removeChild(IWindow* child) override;
    void removeAllChildren() override;
    PT<IWindow> findChildWithID(String const& id, bool deep) override;
    PCT<IWindow> findChildWithID(String const& id, bool deep) const override;
    PT<IEnum> getChildrenEnum() override;
    PT<IConstEnum> getConstChildrenEnum() const override;
    PT<IEnum> getChildrenBackToFrontEnum() override;
    PT<IConstEnum> getConstChildrenBackToFrontEnum() const override;
    PT<IEnum> getChildrenFrontToBackEnum() override;
    PT<IConstEnum> getConstChildrenFrontToBackEnum() const override;
    PT<IWindow> getParentWindow() override;
    PCT<IWindow> getParentWindow() const override;
    void removeFromParentWindow() override;
    void onAddedToWindow(IWindow* parent) override;
    void onRemovingFromWindow(IWindow* parent) override;
    void onChildBroughtToFront(IWindow* child) override;
    void repaint(TConstOptArg<CRect> rect) override;
    void invalidate(TConstOptArg<CRect> rect) override;
    void validate() override;
    void setFont(IFont* font) override;
    PT<IFont> getFont() const override;
    PT<IFont> getDefaultFont() const override;
    CSize calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const override;
    void setUserData(IBase* data) override;
    PT<IBase> getUserData() const override;
    void addFileDropListenerWeak(IFileDropListener* listener) override;
    void addFileDropListenerStrong(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    PT<IFrailEnum> getFrailFileDropListenerEnum() const override;
    void setFileDroppingEnabled(bool enabled) override;
    bool isFileDroppingEnabled() const override;
    void internalOnFocusChanged(bool hasFocus) override;
    void addFocusListenerWeak(IWindowFocusListener* listener) override;
    void addFocusListenerStrong(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    PT<IFrailEnum> getFrailFocusListenerEnum() const override;
    // Setting the same menu again detaches and attaches it again.
    void setMenu(IWindowMenu* menu) override;
    PCT<IWindowMenu> getMenu() const override;
    PT<IWindowMenu> getMenu() override;
    void setMouseCursor(IMouseCursor* cursor) override;
    PT<IMouseCursor> getMouseCursor() const override;
    void addObjectDestructListenerWeak(IObjectDestructListener* listener) override;
    void addObjectDestructListenerStrong(IObjectDestructListener* listener) override;
    bool removeObjectDestructListener(IObjectDestructListener* listener) override;
    void addDisplayLinkListenerWeak(IWindowDisplayLinkListener* listener) override;
    void addDisplayLinkListenerStrong(IWindowDisplayLinkListener* listener) override;
    bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    PT<IFrailEnum> getFrailDisplayLinkListenerEnum() const override;
    void setOverrideWindowSystem(IWindowSystem* windowSystem) override;
    PT<IWindowSystem> getOverrideWindowSystem() const override;
    PT<IWindowSystem> getCurrentWindowSystem() const override;
    void setOverrideDefaultChildWindowSystem(IWindowSystem* windowSystem) override;
    PT<IWindowSystem> getOverrideDefaultChildWindowSystem() const override;
    PT<IWindowSystem> getCurrentDefaultChildWindowSystem() const override;
    PT<IBase> getFeature(std::type_info const& type) override;
    PCT<IBase> getFeature(std::type_info const& type) const override;
    PT<IValueList> getProperties() override;
    PCT<IValueList> getProperties() const override;
    void addWindowRectListenerWeak(IWindowRectListener* listener) override;
    void addWindowRectListenerStrong(IWindowRectListener* listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;
    PT<IFrailEnum> getFrailWindowRectListenerEnum() const override;
    void addVisibilityListenerWeak(IWindowVisibilityListener* listener) override;
    void addVisibilityListenerStrong(IWindowVisibilityListener* listener) override;
    bool removeVisibilityListener(IWindowVisibilityListener* listener) override;
    PT<IFrailEnum> getFrailVisibilityListenerEnum() const override;
    void setDragDropTargetWeak(IDragDropTarget* target) override;
    void setDragDropTargetStrong(IDragDropTarget* target) override;
    PFrail<IDragDropTarget> getDragDropTarget() const override;
    void setToolTipText(String const& text) override;
    String getToolTipText() const override;
    void addKeyTrigger(IKeyTrigger* trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    PT<IEnum> getKeyTriggerEnum() const override;
    void onChildKeyEvent(IKeyEvent const& event) override;
    void onChildFocusChanged(IWindow* child) override;

    // ------------------------------------------------------------ own property list
    // Changes of the window's own property list go to the property hooks;
    // those of any other list are ignored.
    void onValueChanged(IObservableValueList* list, String const& name) override;
    void onValueAdded(IObservableValueList* list, String const& name) override;
    void onValueRemoved(IObservableValueList* list, String const& name) override;
    void onAllValuesRemoved(IObservableValueList* list) override;

    // The full size for a content size, final flags unchanged.
    CLayoutSize calcFullLayoutSizeFromContentSize(CLayoutSize const& size) const;

protected:
    // Width and height through the size conversions, final flags unchanged.
    CLayoutSize calcClientLayoutSizeFromFullSize(CLayoutSize const& size) const override;
    CLayoutSize calcFullLayoutSizeFromClientSize(CLayoutSize const& size) const override;
    // Tells the listeners, removes the children, leaves the parent, drops the
    // menu and takes the layout items down; once. A listener's error passes on
    // after the rest is done.
    void destruct() override;

    // Links the window when its parent is linked: settles the window systems,
    // makes the core and tells the subtree and the listeners. A top-level
    // window overrides it to link without a parent.
    virtual void initDisplayLink();
    // Tells the listeners and the subtree, then drops the core.
    virtual void deinitDisplayLink();
    virtual void onEstablishedDisplayLink();
    virtual void onLosingDisplayLink();
    // Makes the core through the factory of the window's kind in the current
    // window system and sets it with setCoreWindow.
    virtual void createCoreWindow() = 0;
    // Takes the text back from the core and drops it. A subclass that keeps a
    // typed core calls this first and then drops its own reference.
    virtual void destroyCoreWindow();

    virtual void layoutBeginImpl();
    virtual bool layoutContinueImpl(bool force);
    virtual void layoutAbortImpl();
    // Tells the rectangle listeners only when the rectangle changed.
    virtual void layoutFinishImpl(CPoint const& position);
    virtual void setCurrentLayoutSizeImpl(CLayoutSize const& size);
    virtual CLayoutSize getCurrentLayoutSizeImpl() const;
    // The larger of the group's and the core's sizes per axis, final only when
    // both are, then bounded by the size limits of the type.
    virtual CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const;
    virtual bool needsValidateSizeImpl() const;
    virtual void validateSizeImpl(CSize& size) const;

    virtual void setTextColorImpl(CColor const& color);
    virtual void setDefaultTextColorImpl();
    virtual bool getTextColorImpl(CColor& color) const;
    virtual void setBackColorImpl(CColor const& color);
    virtual void setDefaultBackColorImpl();
    virtual bool getBackColorImpl(CColor& color) const;

    virtual PT<IWindowSystem> getCurrentDefaultChildWindowSystemImpl() const;

    // The second construction step; each pointer may be null.
    virtual void init(String const& text, IWindow* parent, ILayoutGroup* parentLayoutGroup,
                      ILayoutParams* layoutParams, IValueList const* options);

    virtual void internalOnFocusChangedImpl(bool hasFocus);

    // Each setter tells the core, the layout group and then the rectangle
    // listeners, also when nothing changed.
    virtual void setPositionImpl(CPoint const& position);
    virtual CPoint getPositionImpl() const;
    virtual void setSizeImpl(CSize const& size);
    virtual CSize getSizeImpl() const;
    virtual void setRectImpl(CRect const& rect);
    virtual CRect getRectImpl() const;

    virtual PT<IBase> getFeatureImpl(std::type_info const& type);
    virtual PCT<IBase> getFeatureImpl(std::type_info const& type) const;

    virtual void setLayoutImpl(ILayout* layout);

    // Pass the change to the core.
    virtual void onPropertyChanged(String const& name);
    virtual void onPropertyAdded(String const& name);
    virtual void onPropertyRemoved(String const& name);
    virtual void onAllPropertiesRemoved();

    virtual void setDragDropTargetWeakImpl(IDragDropTarget* target);
    virtual void setDragDropTargetStrongImpl(IDragDropTarget* target);
    virtual PFrail<IDragDropTarget> getDragDropTargetImpl() const;

    // A window that keeps its drag listeners elsewhere overrides the four together.
    virtual void addMouseDragListenerWeakImpl(IMouseDragListener* listener);
    virtual void addMouseDragListenerStrongImpl(IMouseDragListener* listener);
    virtual bool removeMouseDragListenerImpl(IMouseDragListener* listener);
    virtual PT<IFrailEnum> getFrailMouseDragListenerEnumImpl() const;

    // When the window has a core, replaces the text with the core's.
    void fetchTextFromCoreWindow() const;

    // The announcements the window makes itself, newest listener first.
    void notifyVisibilityListeners();
    void notifyWindowRectListeners();
    void notifyDisplayLinkListeners(bool established);
    void notifyObjectDestructListeners();

    // For the subclasses that make cores and link themselves.
    ICoreWindow* getCoreWindow() const { return m_coreWindow.get(); }
    void setCoreWindow(ICoreWindow* core);
    IValueList const* getCreationOptions() const { return m_creationOptions.get(); }
    void setCurrentWindowSystem(IWindowSystem* windowSystem);
    void setCurrentDefaultChildWindowSystem(IWindowSystem* windowSystem);

private:
    // The children as an array taken for a walk that may change them.
    template <class F> void forEachChildFromLast(F&& call);
    // The property list, made on first use.
    IObservableValueList* properties() const;

    mutable String m_text;
    P<ITextStyles> m_textStyles;
    bool m_visible;
    bool m_enabled;
    IWindow* m_parentWindow;
    P<ICoreWindow> m_coreWindow;
    P<IArray> m_children;
    P<IArray> m_zOrder;
    TFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    TFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    bool m_fileDroppingEnabled;
    CColor m_textColor;
    bool m_textColorDefault;
    CColor m_backColor;
    bool m_backColorDefault;
    bool m_focused;
    P<IFont> m_font;
    P<IWindowSystem> m_currentWindowSystem;
    P<IWindowSystem> m_overrideWindowSystem;
    P<IWindowSystem> m_currentDefaultChildWindowSystem;
    P<IWindowSystem> m_overrideDefaultChildWindowSystem;
    P<IValueList> m_creationOptions;
    P<IBase> m_userData;
    P<IWindowSequence> m_browseSequence;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    P<IWindowMenu> m_menu;
    bool m_windowDestructed;
    TFrailArray<IObjectDestructListener> m_objectDestructListeners;
    TFrailArray<IWindowDisplayLinkListener> m_displayLinkListeners;
    mutable P<IObservableValueList> m_properties;
    TFrailArray<IWindowRectListener> m_windowRectListeners;
    TFrailArray<IWindowVisibilityListener> m_visibilityListeners;
    P<IGUISizeLimits> m_sizeLimits[3];
    TMouseWheelDelegateGroup m_mouseWheelHandlers;
    TKeyEventDelegateGroup m_keyEventHandlers;
    P<IMouseCursor> m_mouseCursor;
    PFrail<IDragDropTarget> m_dragDropTarget;
    String m_toolTipText;
    P<IArray> m_keyTriggers;
};

} // namespace gui
} // namespace zuvo

#endif
