#include "zuvo/gui/skin/CoreWindow.h"

#include "zuvo/Errors.h"
#include "zuvo/KeyTrigger.h"
#include "zuvo/ValueList.h"
#include "zuvo/gui/Draw.h"
#include "zuvo/gui/Font.h"
#include "zuvo/gui/InputEvents.h"
#include "zuvo/gui/VirtualWindowParent.h"
#include "zuvo/gui/Window.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/TextSource.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

template <class T> void takeOverListeners(PT<IFrailEnum> const& entries, TFrailArray<T>& list) {
    P<IFrailEnum> walk = entries;
    if (!walk) return;
    while (walk->hasMore()) {
        PFrail<IBase> entry = walk->nextFrail();
        T* listener = dynamic_cast<T*>(entry.get());
        if (!listener) continue;
        if (entry.isStrong()) {
            list.addStrong(listener);
        } else {
            list.addWeak(listener);
        }
    }
}

// The "skinset" value of the window or of its nearest ancestor that has one;
// null when none has it.
String findSkinSetName(IWindow* window) {
    P<IWindow> walk(window);
    while (walk) {
        PCT<IValueList> properties = static_cast<IWindow const*>(walk.get())->getProperties();
        if (properties) {
            String name = properties->getStringValue(String("skinset"), String(nil));
            if (!name->isNull()) return name;
        }
        walk = walk->getParentWindow();
    }
    return String(nil);
}

bool sameObject(IBase const* a, IBase const* b) { return a == b; }

} // namespace

CCoreWindow::CCoreWindow(IWindow* window, TConstOptArg<IValueList>)
    : m_window(window),
      m_visible(true),
      m_enabled(true),
      m_rect(0, 0, 0, 0),
      m_text(""),
      m_defaultSkinID(""),
      m_eventMask(0),
      m_fileDroppingEnabled(false),
      m_currentLayoutSize(0, 0, true, true),
      m_haveDesiredSize{false, false, false} {
    if (!window) throw CInvalidArgError(String("window"), String("CCoreWindow"), nullptr, &typeid(CCoreWindow));
    // The errors name no object: this one is not made when they are thrown.
    P<IWindow> parent = window->getParentWindow();
    if (!parent) {
        throw CInvalidObjectStateError(
            String("The outer window of a zuvo.gui.skin.CCoreWindow must have a parent window."), nullptr,
            &typeid(CCoreWindow));
    }
    P<IBase> feature = parent->getFeature(typeid(IVirtualWindowParent));
    if (!feature) {
        throw CInvalidObjectStateError(String("The outer window of a zuvo.gui.skin.CCoreWindow must have a parent "
                                              "window that supports the IVirtualWindowParent feature."),
                                       nullptr, &typeid(CCoreWindow));
    }
    m_virtualParent = cast<IVirtualWindowParent>(feature.get());

    m_text = window->getText();
    m_visible = window->isVisible();
    m_enabled = window->isEnabled();
    m_font = window->getFont();
    takeOverListeners(window->getFrailMouseCrossListenerEnum(), m_mouseCrossListeners);
    takeOverListeners(window->getFrailMouseMoveListenerEnum(), m_mouseMoveListeners);
    takeOverListeners(window->getFrailMouseDragListenerEnum(), m_mouseDragListeners);
    takeOverListeners(window->getFrailMouseButtonListenerEnum(), m_mouseButtonListeners);
    takeOverListeners(window->getFrailWindowRectListenerEnum(), m_windowRectListeners);
    takeOverListeners(window->getFrailFocusListenerEnum(), m_focusListeners);
    takeOverListeners(window->getFrailFileDropListenerEnum(), m_fileDropListeners);
    m_fileDroppingEnabled = window->isFileDroppingEnabled();
    m_layerManager = newObj<CLayerManager>(PFrail<IWindow>(window, false),
                                           newObj<CWindowTextSource>(PFrail<IWindow>(window, false)).get());
    m_eventMask = CCoreWindow::calcEventMask();
    m_virtualParent->virtualChildWindowRegister(window, this, m_eventMask);
}

CCoreWindow::~CCoreWindow() {
    if (m_virtualParent) {
        try {
            m_virtualParent->virtualChildWindowUnregister(this);
        } catch (...) {
        }
    }
}

void CCoreWindow::initSkinnedCore() {
    updateSkin(false);
    updateEventMask();
}

// ---------------------------------------------------------------- skin

void CCoreWindow::updateSkin(bool repaint) {
    String setName = findSkinSetName(m_window);
    if (setName->isNull()) setName = String("");
    PCT<IValueList> properties = static_cast<IWindow const*>(m_window)->getProperties();
    String skinName = properties ? properties->getStringValue(String("skin"), String(nil)) : String(nil);
    if (skinName->isNull()) skinName = m_defaultSkinID;
    P<ISkinManager> manager = ISkinManager::getGlobalInstance();
    PC<ISkinSet> skinSet = manager ? PC<ISkinSet>(manager->getSkinSet(setName)) : PC<ISkinSet>();
    PC<ISkin> skin = skinSet ? PC<ISkin>(skinSet->getSkin(skinName)) : PC<ISkin>();
    if (!sameObject(skin.get(), m_skin.get()) || !sameObject(skinSet.get(), m_skinSet.get())) {
        setSkin(skinSet.get(), skin.get(), repaint);
    }
}

void CCoreWindow::setSkin(ISkinSet const* skinSet, ISkin const* skin, bool repaint) {
    m_skinSet = skinSet;
    m_skin = skin;
    invalidateDesiredSizes();
    onSkinChanged();
    if (m_skin) {
        updateActiveLayers(repaint);
    } else if (repaint) {
        m_window->repaint(nil);
    }
}

PCT<ISkin> CCoreWindow::getSkin() const { return PCT<ISkin>(m_skin); }

void CCoreWindow::onSkinChanged() {}
void CCoreWindow::updateActiveLayers(bool) {}

void CCoreWindow::paint(IDraw& draw) {
    updateSkin(false);
    if (m_skin) {
        paintSkinned(draw);
    } else {
        paintUnskinned(draw);
    }
}

void CCoreWindow::paintSkinned(IDraw& draw) { m_layerManager->draw(draw); }
void CCoreWindow::paintUnskinned(IDraw&) {}
void CCoreWindow::paintChildren(IDraw&) {}

// ---------------------------------------------------------------- layout

void CCoreWindow::invalidateDesiredSizes() {
    for (bool& have : m_haveDesiredSize) have = false;
}

CLayoutSize CCoreWindow::layoutGetDesiredSize(int sizeType) const { return layoutGetDesiredSizeImpl(sizeType); }

CLayoutSize CCoreWindow::layoutGetDesiredSizeImpl(int sizeType) const {
    if (sizeType < 0 || sizeType > 2) {
        return m_skin ? layoutGetDesiredSizeSkinned(sizeType) : layoutGetDesiredSizeUnskinned(sizeType);
    }
    if (!m_haveDesiredSize[sizeType]) {
        m_desiredSizes[sizeType] =
            m_skin ? layoutGetDesiredSizeSkinned(sizeType) : layoutGetDesiredSizeUnskinned(sizeType);
        m_haveDesiredSize[sizeType] = true;
    }
    return m_desiredSizes[sizeType];
}

CLayoutSize CCoreWindow::layoutGetDesiredSizeSkinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    return m_layerManager->calcMinLayerSize(nil);
}

CLayoutSize CCoreWindow::layoutGetDesiredSizeUnskinned(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    return CLayoutSize(0, 0, true, true);
}

void CCoreWindow::layoutBegin() {}
bool CCoreWindow::layoutContinue(bool) { return false; }
void CCoreWindow::layoutAbort() {}
void CCoreWindow::setCurrentLayoutSize(CLayoutSize const& size) { m_currentLayoutSize = size; }
bool CCoreWindow::needsValidateSize() const { return false; }
void CCoreWindow::validateSize(CSize&) const {}
void CCoreWindow::layoutFinish(CPoint const& position) {
    setRect(CRect(position.x, position.y, m_currentLayoutSize.width, m_currentLayoutSize.height));
}

CSize CCoreWindow::calcFullSizeFromClientSize(CSize const& size) const { return size; }
CSize CCoreWindow::calcFullSizeFromContentSize(CSize const& size) const { return size; }
CSize CCoreWindow::calcClientSizeFromFullSize(CSize const& size) const { return size; }
CPoint CCoreWindow::calcClientOriginFromPosition(CPoint const& position) const { return position; }
CPoint CCoreWindow::getClientAreaPosition() const { return CPoint(m_rect.x, m_rect.y); }
CRect CCoreWindow::getClientRect() const { return CRect(0, 0, m_rect.width, m_rect.height); }

// ---------------------------------------------------------------- geometry and painting

void CCoreWindow::setPosition(CPoint const& position) {
    setRect(CRect(position.x, position.y, m_rect.width, m_rect.height));
}

void CCoreWindow::setSize(CSize const& size) { setRect(CRect(m_rect.x, m_rect.y, size.width, size.height)); }

void CCoreWindow::setRect(CRect const& rect) {
    if (rect.x == m_rect.x && rect.y == m_rect.y && rect.width == m_rect.width && rect.height == m_rect.height) {
        return;
    }
    CRect old = m_rect;
    m_rect = rect;
    m_layerManager->setLayerSize(CSize(rect.width, rect.height));
    m_virtualParent->virtualChildWindowRectChanged(this, old, rect);
}

void CCoreWindow::invalidate(TConstOptArg<CRect> rect) { m_virtualParent->virtualChildWindowInvalidate(this, rect); }
void CCoreWindow::validate() { m_virtualParent->virtualChildWindowValidate(this); }
void CCoreWindow::repaint(TConstOptArg<CRect> rect) { m_virtualParent->virtualChildWindowRepaint(this, rect); }
void CCoreWindow::fetchFocus() { m_virtualParent->virtualChildWindowFetchFocus(this); }
void CCoreWindow::bringToFront() { m_virtualParent->virtualChildWindowBringToFront(this); }

void CCoreWindow::virtualWindowPaint(IDraw& draw) {
    paint(draw);
    paintChildren(draw);
}

bool CCoreWindow::virtualWindowIsInside(CPoint const& position) {
    return position.x >= m_rect.x && position.y >= m_rect.y && position.x < m_rect.x + m_rect.width &&
           position.y < m_rect.y + m_rect.height;
}

// ---------------------------------------------------------------- settings

void CCoreWindow::setText(String const& text) { setTextImpl(text); }
String CCoreWindow::getText() const { return m_text; }
void CCoreWindow::setTextImpl(String const& text) {
    m_text = text;
    invalidateDesiredSizes();
}

void CCoreWindow::setVisible(bool visible) { setVisibleImpl(visible); }
void CCoreWindow::setVisibleImpl(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    updateActiveLayers(false);
    invalidate(nil);
}

void CCoreWindow::setEnabled(bool enabled) { setEnabledImpl(enabled); }
void CCoreWindow::setEnabledImpl(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    invalidate(nil);
}

bool CCoreWindow::isOnDisplay() const { return m_visible; }
PT<IBase> CCoreWindow::getNativeWindow() { return nullptr; }
PT<IBase> CCoreWindow::getNativeContentWindow() { return nullptr; }
void CCoreWindow::setTextColor(CColor const&) {}
void CCoreWindow::setBackColor(CColor const&) {}
void CCoreWindow::setDefaultTextColor() {}
void CCoreWindow::setDefaultBackColor() {}
void CCoreWindow::setTextStyles(ITextStyles*) {}

void CCoreWindow::setFont(IFont* font) {
    m_font = font;
    invalidateDesiredSizes();
}

PT<IFont> CCoreWindow::getDefaultFont() const { return nullptr; }

CSize CCoreWindow::calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const {
    return virtualWindowCalcTextSize(text, font, fullLineHeight);
}

CSize CCoreWindow::virtualWindowCalcTextSize(String const& text, TConstOptArg<IFont> font,
                                             bool fullLineHeight) const {
    if (font.isNone()) {
        if (m_font) return m_virtualParent->virtualChildWindowCalcTextSize(this, text, m_font.get(), fullLineHeight);
        return m_virtualParent->virtualChildWindowCalcTextSize(this, text, nil, fullLineHeight);
    }
    return m_virtualParent->virtualChildWindowCalcTextSize(this, text, font, fullLineHeight);
}

void CCoreWindow::setBrowseSequence(IWindowSequence*) {}
void CCoreWindow::addKeyTrigger(IKeyTrigger*) {}
void CCoreWindow::removeKeyTrigger(IKeyTrigger*) {}

void CCoreWindow::onChildKeyEvent(IKeyEvent const& event) {
    P<IWindow> parent = m_window->getParentWindow();
    if (parent) parent->onChildKeyEvent(event);
}

void CCoreWindow::onChildFocusChanged(IWindow* child) {
    P<IWindow> parent = m_window->getParentWindow();
    if (parent) parent->onChildFocusChanged(child);
}

void CCoreWindow::setMouseCursor(IMouseCursor*) {}
void CCoreWindow::setToolTipText(String const&) {}
void CCoreWindow::beginSetMenu(IWindowMenu*) {}
void CCoreWindow::endSetMenu(IWindowMenu*) {}
void CCoreWindow::setDragDropTargetWeak(IDragDropTarget*) {}
void CCoreWindow::setDragDropTargetStrong(IDragDropTarget*) {}

void CCoreWindow::setFileDroppingEnabled(bool enabled) {
    m_fileDroppingEnabled = enabled;
    updateEventMask();
}

void CCoreWindow::setSizeLimits(int, IGUISizeLimits*) {}

void CCoreWindow::onPropertyChanged(String const& name) { onPropertyChangedImpl(name); }
void CCoreWindow::onPropertyAdded(String const& name) { onPropertyAddedImpl(name); }
void CCoreWindow::onPropertyRemoved(String const& name) { onPropertyRemovedImpl(name); }
void CCoreWindow::onAllPropertiesRemoved() { onAllPropertiesRemovedImpl(); }
void CCoreWindow::onPropertyChangedImpl(String const&) {}
void CCoreWindow::onPropertyAddedImpl(String const&) {}
void CCoreWindow::onPropertyRemovedImpl(String const&) {}
void CCoreWindow::onAllPropertiesRemovedImpl() {}

PT<IBase> CCoreWindow::getFeature(std::type_info const&) { return nullptr; }

// ---------------------------------------------------------------- listeners and events

unsigned int CCoreWindow::calcEventMask() const {
    unsigned int mask = 0;
    if (m_mouseMoveListeners.getElementCount() > 0) mask |= MaskMouseMove;
    if (m_mouseButtonListeners.getElementCount() > 0) mask |= MaskMouseButton;
    if (m_mouseCrossListeners.getElementCount() > 0) mask |= MaskMouseCross;
    if (m_fileDroppingEnabled && m_fileDropListeners.getElementCount() > 0) mask |= MaskFileDrop;
    if (m_focusListeners.getElementCount() > 0) mask |= MaskFocus;
    return mask;
}

void CCoreWindow::updateEventMask() {
    unsigned int mask = calcEventMask();
    if (mask == m_eventMask) return;
    m_eventMask = mask;
    m_virtualParent->virtualChildWindowSetEventMask(this, mask);
}

#define ZUVO_SKIN_LISTENERS(Name, Type, list)                                                                   \
    void CCoreWindow::add##Name##ListenerWeak(Type* listener) {                                                \
        if (!listener) return;                                                                                 \
        list.addWeak(listener);                                                                                \
        updateEventMask();                                                                                     \
    }                                                                                                          \
    void CCoreWindow::add##Name##ListenerStrong(Type* listener) {                                              \
        if (!listener) return;                                                                                 \
        list.addStrong(listener);                                                                              \
        updateEventMask();                                                                                     \
    }                                                                                                          \
    bool CCoreWindow::remove##Name##Listener(Type* listener) {                                                 \
        bool removed = list.remove(listener);                                                                  \
        updateEventMask();                                                                                     \
        return removed;                                                                                        \
    }

ZUVO_SKIN_LISTENERS(MouseCross, IMouseCrossListener, m_mouseCrossListeners)
ZUVO_SKIN_LISTENERS(MouseMove, IMouseMoveListener, m_mouseMoveListeners)
ZUVO_SKIN_LISTENERS(MouseDrag, IMouseDragListener, m_mouseDragListeners)
ZUVO_SKIN_LISTENERS(MouseButton, IMouseButtonListener, m_mouseButtonListeners)
ZUVO_SKIN_LISTENERS(FileDrop, IFileDropListener, m_fileDropListeners)
ZUVO_SKIN_LISTENERS(Focus, IWindowFocusListener, m_focusListeners)
ZUVO_SKIN_LISTENERS(WindowRect, IWindowRectListener, m_windowRectListeners)

#undef ZUVO_SKIN_LISTENERS

bool CCoreWindow::virtualWindowHandleKeyEvent(IKeyEvent const&) { return false; }

void CCoreWindow::virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const& event) {
    m_mouseMoveListeners.notify([&](IMouseMoveListener* l) { l->onMouseMoveEvent(event); });
}

void CCoreWindow::virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const& event) {
    P<CCoreWindow> keep(this);
    virtualWindowHandleMouseButtonEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const& event) {
    P<CCoreWindow> keep(this);
    virtualWindowHandleMouseCrossEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) {
    m_mouseButtonListeners.notify([&](IMouseButtonListener* l) { l->onMouseButtonEvent(event); });
}

void CCoreWindow::virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) {
    m_mouseCrossListeners.notify([&](IMouseCrossListener* l) { l->onMouseCrossEvent(event); });
}

void CCoreWindow::virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const& event) {
    m_mouseDragListeners.notify([&](IMouseDragListener* l) { l->onMouseDragBegin(event); });
}

void CCoreWindow::virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const& event) {
    m_mouseDragListeners.notify([&](IMouseDragListener* l) { l->onMouseDragMove(event); });
}

void CCoreWindow::virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const& event, bool cancelled) {
    m_mouseDragListeners.notify([&](IMouseDragListener* l) { l->onMouseDragEnd(event, cancelled); });
}

void CCoreWindow::virtualWindowHandleFileDropEvent(IFileDropEvent const& event) {
    m_fileDropListeners.notify([&](IFileDropListener* l) { l->onFileDropEvent(event); });
}

void CCoreWindow::virtualWindowHandleFocusEvent(bool) {
    m_focusListeners.notify([&](IWindowFocusListener* l) { l->onWindowFocusChanged(m_window); });
}

} // namespace skin
} // namespace gui
} // namespace zuvo
