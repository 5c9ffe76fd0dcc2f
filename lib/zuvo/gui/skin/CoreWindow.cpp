/*
 * Runs a window that lives inside a parent window supporting IVirtualWindowParent. Focus,
 * invalidation and text measuring go out through that parent, while paint, input and layout calls
 * come in and pass to Impl methods that derived cores can replace. A derived constructor has to
 * end with initSkinnedCore; after that the skin is looked up again at each paint, and its presence
 * decides between the layer manager and the unskinned methods. A layout pass starts with
 * layoutBegin, which reopens the sizes that layoutContinue, layoutGetDesiredSize and layoutFinish
 * share.
 */
#include "zuvo/gui/skin/CoreWindow.h"

#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/services/KeyTrigger.h"
#include "zuvo/services/KeyTriggerManager.h"
#include "zuvo/services/Keyboard.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/VirtualWindowParent.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/TextLayer.h"
#include "zuvo/gui/skin/TextSource.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// The state error of a core that cannot be made. It names the window in its
// text but keeps no reference to it: the window is being built and goes away
// with the failed construction.
class CCoreWindowStateError : public CInvalidObjectStateError {
public:
    CCoreWindowStateError(String const& reason, IBase const* window)
        : CInvalidObjectStateError(reason, window, nullptr) {
        m_object = nullptr;
    }
    // Copies as the derived type, so the clone carries the cleared m_object as well.
    PT<CException> cloneException() const override { return newObj<CCoreWindowStateError>(*this); }
};

// Without a localizer the built-in text is used, so an error can still be worded when no
// localization is set up.
String localText(char const* key, char const* defaultText) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    if (!localizer) return String(defaultText);
    return localizer->getLocalString(String(key), String(defaultText));
}

template <class T> void takeOverListeners(PT<IFrailEnum> const& entries, TFrailArray<T>& list) {
    P<IFrailEnum> walk = entries;
    if (!walk) return;
    while (walk->hasMore()) {
        PFrail<IBase> entry = walk->nextFrail();
        // An empty entry and one of another type both give null here and are skipped.
        T* listener = dynamic_cast<T*>(entry.get());
        if (!listener) continue;
        // Strong entries stay strong and weak ones weak; mixing them up would change how long a
        // listener lives.
        if (entry.isStrong()) {
            list.addStrong(listener);
        } else {
            list.addWeak(listener);
        }
    }
}

// The "skinset" value of the window or of its nearest ancestor that has one;
// the null string when none has it.
String findSkinSetName(IWindow* window) {
    P<IWindow> walk(window);
    while (walk) {
        PCT<IValueList> properties = static_cast<IWindow const*>(walk.get())->getProperties();
        if (properties) {
            // The null string as default marks a missing value, so the search climbs to the parent
            // only from a window that has no such name.
            String name = properties->getStringValue(String("skinset"), String(nil));
            if (!name->isNull()) return name;
        }
        walk = walk->getParentWindow();
    }
    return String(nil);
}

} // namespace

// ---------------------------------------------------------------- life

CCoreWindow::CCoreWindow(IWindow* window, TConstOptArg<IValueList>)
    : m_window(window),
      m_parentWindow(nullptr),
      m_rect(0, 0, 0, 0),
      m_backColorIsDefault(true),
      m_textColorIsDefault(true),
      m_visible(true),
      m_enabled(true),
      m_hasFocus(false),
      m_fileDroppingEnabled(false),
      m_text(""),
      m_currentLayoutSize(0, 0, true, true),
      m_defaultSkinID(""),
      m_eventMask(0),
      m_inCalcTextSize(false),
      m_layoutSnapshot(0, 0, true, true),
      m_layoutSnapshotValid(false),
      m_desiredSizeCached{false, false, false} {
    if (!window) throw CInvalidArgError(String("window"), String("CCoreWindow"), nullptr, &typeid(CCoreWindow));
    m_layerManager = newObj<CLayerManager>(PFrail<IWindow>(window, false),
                                           newObj<CWindowTextSource>(PFrail<IWindow>(window, false)).get());
    P<IWindow> parent = window->getParentWindow();
    if (!parent) {
        throw CCoreWindowStateError(localText("zuvo.gui.skin.CCoreWindow.OuterWindowHasNoParent",
                                              "The outer window of a zuvo.gui.skin.CCoreWindow must have a "
                                              "parent window."),
                                    window);
    }
    // Both parent checks throw before the core is registered anywhere, so nothing has to be undone
    // at this point.
    P<IBase> feature = parent->getFeature(typeid(IVirtualWindowParent));
    if (!feature) {
        throw CCoreWindowStateError(localText("zuvo.gui.skin.CCoreWindow.OuterWindowHasNoVirtualWindowParent",
                                              "The outer window of a zuvo.gui.skin.CCoreWindow must have a "
                                              "parent window that supports the IVirtualWindowParent feature."),
                                    window);
    }
    m_virtualParent = cast<IVirtualWindowParent>(feature.get());
    // The parent owns this window, which owns the core.
    m_parentWindow = parent.get();

    IWindow const* constWindow = window;
    // The result is turned round: the window answers true when it has a colour of its own, and
    // then the default flag is false.
    m_textColorIsDefault = !constWindow->getTextColor(m_textColor);
    m_backColorIsDefault = !constWindow->getBackColor(m_backColor);
    m_text = window->getText();
    m_visible = window->isVisible();
    m_enabled = window->isEnabled();
    m_hasFocus = window->hasFocus();
    m_rect = window->getRect();
    m_font = window->getFont();
    m_fileDroppingEnabled = window->isFileDroppingEnabled();
    takeOverListeners(window->getFrailMouseCrossListenerEnum(), m_mouseCrossListeners);
    takeOverListeners(window->getFrailMouseMoveListenerEnum(), m_mouseMoveListeners);
    takeOverListeners(window->getFrailMouseButtonListenerEnum(), m_mouseButtonListeners);
    takeOverListeners(window->getFrailFileDropListenerEnum(), m_fileDropListeners);
    // The window hands listeners, triggers and its browse order only to a
    // core that exists: those set before this one was made come from it.
    takeOverListeners(window->getFrailMouseDragListenerEnum(), m_mouseDragListeners);
    takeOverListeners(window->getFrailFocusListenerEnum(), m_focusListeners);
    m_browseSequence = window->getBrowseSequence();
    P<IEnum> triggers = window->getKeyTriggerEnum();
    while (triggers && triggers->hasMore()) {
        P<IBase> next = triggers->next();
        // An element that is no key trigger arrives as null, which addKeyTrigger ignores.
        addKeyTrigger(tryCast<IKeyTrigger>(next.get()));
    }
    // The first rectangle was copied straight into m_rect, past setRect and onSizeChanged, so the
    // layers are given their size here.
    m_layerManager->setLayerSize(CSize(m_rect.width, m_rect.height));

    // From here on the parent knows this core by its pointer. If a constructor throws, the
    // destructor of its class does not run, so the catch block below has to take the registration
    // back itself.
    m_virtualParent->virtualChildWindowRegister(window, this, 0);
    try {
        updateEventMask();
        if (m_hasFocus) m_virtualParent->virtualChildWindowFetchFocus(this);
        m_childWindowParent = newObj<CVirtualWindowParent>(window, static_cast<IVirtualWindow*>(this));
    } catch (...) {
        m_virtualParent->virtualChildWindowUnregister(this);
        throw;
    }
}

CCoreWindow::~CCoreWindow() {
    if (m_virtualParent) {
        // Nothing may leave a destructor.
        try {
            // First of all, so that the parent no longer knows this core while its members are
            // released one by one below.
            m_virtualParent->virtualChildWindowUnregister(this);
        } catch (...) {
        }
    }
    m_keyTriggerManager = nullptr;
    m_skin = nullptr;
    m_skinSet = nullptr;
    m_layerManager = nullptr;
    m_browseSequence = nullptr;
    try {
        m_childWindowParent = nullptr;
    } catch (...) {
    }
    m_textStyles = nullptr;
    m_font = nullptr;
}

// Called from the derived constructor, because updateSkin reaches onSkinChanged and
// updateActiveLayers, and a call during the CCoreWindow constructor would run the empty versions
// of this class. The skin is set without asking for a repaint.
void CCoreWindow::initSkinnedCore() {
    updateSkin(false);
    updateEventMask();
}

// ---------------------------------------------------------------- skin

void CCoreWindow::updateSkin(bool repaint) {
    // The set may come from an ancestor, but the skin name comes from this window alone. A text
    // field without a "skin" property, inside a window whose "skinset" is "dark", gets the skin
    // "textfield" of the set "dark".
    String setName = findSkinSetName(m_window);
    PCT<IValueList> properties = static_cast<IWindow const*>(m_window)->getProperties();
    String skinName = properties ? properties->getStringValue(String("skin"), String(nil)) : String(nil);
    if (skinName->isNull()) skinName = m_defaultSkinID;
    P<ISkinManager> manager = ISkinManager::getGlobalInstance();
    // Each lookup passes a missing result on as null, so without a manager, a set or a skin the
    // core ends up unskinned rather than failing.
    PC<ISkinSet> skinSet = manager ? PC<ISkinSet>(manager->getSkinSet(setName)) : PC<ISkinSet>();
    PC<ISkin> skin = skinSet ? PC<ISkin>(skinSet->getSkin(skinName)) : PC<ISkin>();
    // Compares identities and does nothing when both are the same. This runs at every paint;
    // without the test the layers would be loaded anew each time.
    if (skin.get() != m_skin.get() || skinSet.get() != m_skinSet.get()) setSkin(skinSet.get(), skin.get(), repaint);
}

void CCoreWindow::setSkin(ISkinSet const* skinSet, ISkin const* skin, bool repaint) {
    m_skinSet = skinSet;
    m_skin = skin;
    // Runs after m_skin is replaced, because the overrides read the new skin from there, and also
    // when it is null, so that they can drop the old layers.
    onSkinChanged();
    if (m_skin) {
        // Passes the repaint request on to the hook; without a skin the hook is not called, and
        // the branch below repaints instead.
        updateActiveLayers(repaint);
    } else if (repaint) {
        m_window->repaint(nil);
    }
}

PCT<ISkin> CCoreWindow::getSkin() const { return PCT<ISkin>(m_skin); }
PCT<ISkinSet> CCoreWindow::getSkinSet() const { return PCT<ISkinSet>(m_skinSet); }

// The two hooks work in this order: the first takes what it needs from the new skin, the second
// picks the layers to show. The second is also called alone when the visible state changes.
void CCoreWindow::onSkinChanged() {}
void CCoreWindow::updateActiveLayers(bool) {}

// ---------------------------------------------------------------- painting

void CCoreWindow::virtualWindowPaint(IDraw& draw) {
    // Keeps the core alive through both steps, even if something called while painting drops the
    // last other reference.
    P<IBase> keep(static_cast<IVirtualWindow*>(this));
    paint(draw);
    paintChildren(draw);
}

void CCoreWindow::paint(IDraw& draw) {
    // A changed "skin" or "skinset" property, here or on an ancestor, takes effect at this point,
    // since the property hooks of this class do nothing. False, because the painting under way
    // already shows the new skin.
    updateSkin(false);
    if (m_skin) {
        paintSkinned(draw);
    } else {
        paintUnskinned(draw);
    }
}

void CCoreWindow::paintSkinned(IDraw& draw) { m_layerManager->draw(draw); }
void CCoreWindow::paintUnskinned(IDraw&) {}
void CCoreWindow::paintChildren(IDraw& draw) {
    // Without windows inside, the surface is left untouched.
    if (m_childWindowParent && m_childWindowParent->hasChildren()) m_childWindowParent->paintVirtualChildWindows(draw);
}

bool CCoreWindow::virtualWindowIsInside(CPoint const& position) {
    // In 64 bits: a rectangle at the edge of the int range does not wrap.
    long long const x = position.x, y = position.y;
    // The position is in the same coordinates as m_rect, so in those of the parent. The right and
    // bottom edges lie outside: x 10 with width 5 covers 10 to 14, and a width of 0 covers
    // nothing, since no x is both at least 10 and at most 9.
    return x >= m_rect.x && y >= m_rect.y && x <= static_cast<long long>(m_rect.x) + m_rect.width - 1 &&
           y <= static_cast<long long>(m_rect.y) + m_rect.height - 1;
}

void CCoreWindow::invalidate(TConstOptArg<CRect> rect) { m_virtualParent->virtualChildWindowInvalidate(this, rect); }
void CCoreWindow::validate() { m_virtualParent->virtualChildWindowValidate(this); }
void CCoreWindow::repaint(TConstOptArg<CRect> rect) { m_virtualParent->virtualChildWindowRepaint(this, rect); }
void CCoreWindow::bringToFront() { m_virtualParent->virtualChildWindowBringToFront(this); }

// ---------------------------------------------------------------- settings

void CCoreWindow::setText(String const& text) { setTextImpl(text); }
String CCoreWindow::getText() const { return m_text; }
// Only stores the text. A core that shows it has to ask for the repaint in its override, as the
// text field and the text area do.
void CCoreWindow::setTextImpl(String const& text) { m_text = text; }

void CCoreWindow::setTextStyles(ITextStyles* styles) { m_textStyles = styles; }
PT<ITextStyles> CCoreWindow::getTextStyles() const { return PT<ITextStyles>(m_textStyles.get()); }

void CCoreWindow::setTextColor(CColor const& color) { setTextColorImpl(color); }
void CCoreWindow::setDefaultTextColor() { setDefaultTextColorImpl(); }
void CCoreWindow::setBackColor(CColor const& color) { setBackColorImpl(color); }
void CCoreWindow::setDefaultBackColor() { setDefaultBackColorImpl(); }

void CCoreWindow::setTextColorImpl(CColor const& color) {
    m_textColor = color;
    m_textColorIsDefault = false;
    invalidate(nil);
}

void CCoreWindow::setDefaultTextColorImpl() {
    // Already on the default, so no repaint is needed. The last colour set stays in m_textColor,
    // but getTextColor does not hand it out while the flag is set.
    if (m_textColorIsDefault) return;
    m_textColorIsDefault = true;
    invalidate(nil);
}

void CCoreWindow::setBackColorImpl(CColor const& color) {
    m_backColor = color;
    m_backColorIsDefault = false;
    invalidate(nil);
}

void CCoreWindow::setDefaultBackColorImpl() {
    if (m_backColorIsDefault) return;
    m_backColorIsDefault = true;
    invalidate(nil);
}

bool CCoreWindow::getTextColor(CColor& color) const {
    // On false the caller's colour is left as it was.
    if (m_textColorIsDefault) return false;
    color = m_textColor;
    return true;
}

bool CCoreWindow::getBackColor(CColor& color) const {
    if (m_backColorIsDefault) return false;
    color = m_backColor;
    return true;
}

void CCoreWindow::setVisible(bool visible) { setVisibleImpl(visible); }
void CCoreWindow::setVisibleImpl(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    // The layers are switched before the window is invalidated, so the next paint finds the new
    // set. They get false because the invalidation below already covers the change.
    updateActiveLayers(false);
    invalidate(nil);
}

void CCoreWindow::setEnabled(bool enabled) { setEnabledImpl(enabled); }
void CCoreWindow::setEnabledImpl(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    invalidate(nil);
}

bool CCoreWindow::isOnDisplay() const {
    if (!m_visible) return false;
    PCT<IWindow> parent = static_cast<IWindow const*>(m_window)->getParentWindow();
    // The parent answers for itself in turn, so one hidden window further up is enough for false.
    // A window without a parent is not on display, and being disabled plays no part.
    return parent && parent->isOnDisplay();
}

PT<IBase> CCoreWindow::getNativeWindow() {
    P<IWindow> parent = m_window->getParentWindow();
    // The core has no native window of its own and names the one its parent puts content into;
    // without a parent the result is null.
    return parent ? parent->getNativeContentWindow() : PT<IBase>();
}

PT<IBase> CCoreWindow::getNativeContentWindow() { return getNativeWindow(); }

void CCoreWindow::setFont(IFont* font) { setFontImpl(font); }
// Invalidates nothing, so the new font shows at the next paint or measurement. Null is allowed:
// measuring then leaves the choice of font to the parent.
void CCoreWindow::setFontImpl(IFont* font) { m_font = font; }
PT<IFont> CCoreWindow::getFont() const { return PT<IFont>(m_font.get()); }

PT<IFont> CCoreWindow::getDefaultFont() const { return getDefaultFontImpl(); }
PT<IFont> CCoreWindow::getDefaultFontImpl() const {
    PCT<IWindow> parent = static_cast<IWindow const*>(m_window)->getParentWindow();
    return parent ? parent->getDefaultFont() : PT<IFont>();
}

// The cursor, the tooltip text, the drag and drop targets and the size limits are accepted and
// dropped here; none of them is stored.
void CCoreWindow::setMouseCursor(IMouseCursor*) {}
void CCoreWindow::setToolTipText(String const&) {}
void CCoreWindow::beginSetMenu(IWindowMenu* menu) { beginSetMenuImpl(menu); }
void CCoreWindow::endSetMenu(IWindowMenu* menu) { endSetMenuImpl(menu); }
void CCoreWindow::beginSetMenuImpl(IWindowMenu*) {}
void CCoreWindow::endSetMenuImpl(IWindowMenu*) {}
void CCoreWindow::setDragDropTargetWeak(IDragDropTarget*) {}
void CCoreWindow::setDragDropTargetStrong(IDragDropTarget*) {}
void CCoreWindow::setSizeLimits(int, IGUISizeLimits*) {}

void CCoreWindow::onPropertyChanged(String const& name) { onPropertyChangedImpl(name); }
void CCoreWindow::onPropertyAdded(String const& name) { onPropertyAddedImpl(name); }
void CCoreWindow::onPropertyRemoved(String const& name) { onPropertyRemovedImpl(name); }
void CCoreWindow::onAllPropertiesRemoved() { onAllPropertiesRemovedImpl(); }
void CCoreWindow::onPropertyChangedImpl(String const&) {}
void CCoreWindow::onPropertyAddedImpl(String const&) {}
void CCoreWindow::onPropertyRemovedImpl(String const&) {}
void CCoreWindow::onAllPropertiesRemovedImpl() {}

PT<IBase> CCoreWindow::getFeature(std::type_info const& type) { return getFeatureImpl(type); }
PT<IBase> CCoreWindow::getFeatureImpl(std::type_info const& type) {
    // This lets cores be nested: the constructor of an inner core asks its parent window for
    // exactly this feature. The feature is offered only once m_childWindowParent exists, which is
    // made at the end of the constructor.
    if (type == typeid(IVirtualWindowParent) && m_childWindowParent) {
        return PT<IBase>(static_cast<IBase*>(static_cast<IVirtualWindowParent*>(m_childWindowParent.get())));
    }
    return nullptr;
}

// ---------------------------------------------------------------- geometry

void CCoreWindow::setPosition(CPoint const& position) { setPositionImpl(position); }
void CCoreWindow::setSize(CSize const& size) { setSizeImpl(size); }
void CCoreWindow::setRect(CRect const& rect) { setRectImpl(rect); }

void CCoreWindow::setPositionImpl(CPoint const& position) {
    CRect const old = m_rect;
    m_rect.x = position.x;
    m_rect.y = position.y;
    // Gets the old and the new rectangle, since m_rect already holds the new one. A move alone
    // does not call onSizeChanged, as the layers depend only on the size.
    m_virtualParent->virtualChildWindowRectChanged(this, old, m_rect);
}

void CCoreWindow::setSizeImpl(CSize const& size) {
    CRect const old = m_rect;
    m_rect.width = size.width;
    m_rect.height = size.height;
    // The layers get the new size before the parent hears of the change, so a paint set off by
    // that call already finds them fitting.
    onSizeChanged();
    m_virtualParent->virtualChildWindowRectChanged(this, old, m_rect);
}

void CCoreWindow::setRectImpl(CRect const& rect) {
    CRect const old = m_rect;
    m_rect = rect;
    onSizeChanged();
    m_virtualParent->virtualChildWindowRectChanged(this, old, m_rect);
}

void CCoreWindow::onSizeChanged() { m_layerManager->setLayerSize(CSize(m_rect.width, m_rect.height)); }

CRect CCoreWindow::getClientRect() const { return getClientRectImpl(); }
// Starts at 0, 0 whatever the position in the parent is, and takes the full size, because this
// class has no frame around its content.
CRect CCoreWindow::getClientRectImpl() const { return CRect(0, 0, m_rect.width, m_rect.height); }
CPoint CCoreWindow::getClientAreaPosition() const { return CPoint(0, 0); }

CSize CCoreWindow::calcFullSizeFromClientSize(CSize const& size) const { return calcFullSizeFromClientSizeImpl(size); }
CSize CCoreWindow::calcFullSizeFromContentSize(CSize const& size) const {
    return calcFullSizeFromContentSizeImpl(size);
}
CSize CCoreWindow::calcClientSizeFromFullSize(CSize const& size) const { return calcClientSizeFromFullSizeImpl(size); }
CPoint CCoreWindow::calcClientOriginFromPosition(CPoint const& position) const {
    return calcClientOriginFromPositionImpl(position);
}
// Full size and client size are the same here. A core with a frame has to change both directions
// together, or sizes would no longer convert back to what they were.
CSize CCoreWindow::calcFullSizeFromClientSizeImpl(CSize const& size) const { return size; }
CSize CCoreWindow::calcFullSizeFromContentSizeImpl(CSize const& size) const {
    // Goes through the client size, so a frame added in that calculation counts for content sizes
    // too.
    return calcFullSizeFromClientSizeImpl(size);
}
CSize CCoreWindow::calcClientSizeFromFullSizeImpl(CSize const& size) const { return size; }
CPoint CCoreWindow::calcClientOriginFromPositionImpl(CPoint const& position) const { return position; }

// ---------------------------------------------------------------- layout

void CCoreWindow::layoutBegin() { layoutBeginImpl(); }
bool CCoreWindow::layoutContinue(bool force) { return layoutContinueImpl(force); }
void CCoreWindow::layoutAbort() { layoutAbortImpl(); }
void CCoreWindow::layoutFinish(CPoint const& position) { layoutFinishImpl(position); }
void CCoreWindow::setCurrentLayoutSize(CLayoutSize const& size) { setCurrentLayoutSizeImpl(size); }
CLayoutSize CCoreWindow::layoutGetDesiredSize(int sizeType) const { return layoutGetDesiredSizeImpl(sizeType); }
bool CCoreWindow::needsValidateSize() const { return needsValidateSizeImpl(); }
void CCoreWindow::validateSize(CSize& size) const { validateSizeImpl(size); }

// Opens a new layout pass: no size is final any more and no desired size is cached. The numbers
// themselves stay, and the invalid snapshot makes the first layoutContinue take a new one.
void CCoreWindow::layoutBeginImpl() {
    m_currentLayoutSize.widthFinal = false;
    m_currentLayoutSize.heightFinal = false;
    for (int i = 0; i < 3; ++i) {
        m_desiredSizes[i].widthFinal = false;
        m_desiredSizes[i].heightFinal = false;
        m_desiredSizeCached[i] = false;
    }
    m_layoutSnapshotValid = false;
}

bool CCoreWindow::layoutContinueImpl(bool) {
    // A desired size can depend on the current one, as the height of a text area does on its
    // width. Once the current size differs from the snapshot, the cached answers no longer hold
    // and are worked out again on request.
    if (!m_layoutSnapshotValid || m_currentLayoutSize != m_layoutSnapshot) {
        for (bool& cached : m_desiredSizeCached) cached = false;
        m_layoutSnapshot = m_currentLayoutSize;
        m_layoutSnapshotValid = true;
    }
    bool raised = false;
    // Once one side of the current size is final, the other side of the desired sizes 0 and 1 is
    // taken as settled; size type 2 is left out. If the width is final and both heights are open,
    // both are raised and the result is true. A second call with the flags unchanged raises
    // nothing and gives false.
    for (int i = 0; i < 2; ++i) {
        if (m_currentLayoutSize.widthFinal && !m_desiredSizes[i].heightFinal) {
            m_desiredSizes[i].heightFinal = true;
            raised = true;
        }
        if (m_currentLayoutSize.heightFinal && !m_desiredSizes[i].widthFinal) {
            m_desiredSizes[i].widthFinal = true;
            raised = true;
        }
    }
    return raised;
}

void CCoreWindow::layoutAbortImpl() {}

void CCoreWindow::layoutFinishImpl(CPoint const& position) {
    CPoint place = position;
    // Only a window outside a layout takes its place from the skin set, found by the window's ID.
    // An ID the set does not know leaves the position that was passed in.
    if (!isPartOfLayout() && m_skinSet) {
        CPoint known;
        if (m_skinSet->getObjectPosition(m_window->getID(), known)) place = known;
    }
    // Goes through setRect, so the layers are resized and the parent learns of the new rectangle.
    // The size is the one last set with setCurrentLayoutSize.
    setRect(CRect(place.x, place.y, m_currentLayoutSize.width, m_currentLayoutSize.height));
}

void CCoreWindow::setCurrentLayoutSizeImpl(CLayoutSize const& size) { m_currentLayoutSize = size; }
CLayoutSize CCoreWindow::getCurrentLayoutSizeImpl() const { return m_currentLayoutSize; }

CLayoutSize CCoreWindow::layoutGetDesiredSizeImpl(int sizeType) const {
    // Only the three size types are kept.
    if (sizeType < 0 || sizeType > 2) {
        return m_skin ? layoutGetDesiredSizeSkinned(sizeType) : layoutGetDesiredSizeUnskinned(sizeType);
    }
    // A cached entry comes back with the final flags that layoutContinueImpl has raised in it
    // meanwhile. Calculating it again replaces the whole entry, flags included.
    if (!m_desiredSizeCached[sizeType]) {
        m_desiredSizes[sizeType] =
            m_skin ? layoutGetDesiredSizeSkinned(sizeType) : layoutGetDesiredSizeUnskinned(sizeType);
        m_desiredSizeCached[sizeType] = true;
    }
    return m_desiredSizes[sizeType];
}

CLayoutSize CCoreWindow::layoutGetDesiredSizeUnskinned(int) const { return CLayoutSize(0, 0, true, true); }

CLayoutSize CCoreWindow::layoutGetDesiredSizeSkinned(int sizeType) const {
    // Size type 2 is answered with -1 for both sides only inside a layout. Outside one it gets the
    // minimum size of the layers, like the other types.
    if (!m_skin || (sizeType == 2 && isPartOfLayout())) return CLayoutSize(-1, -1, true, true);
    return m_layerManager->calcMinLayerSize(&m_currentLayoutSize);
}

bool CCoreWindow::needsValidateSizeImpl() const { return false; }
void CCoreWindow::validateSizeImpl(CSize&) const {}

// A group alone is not enough; it must also have a layout.
bool CCoreWindow::isPartOfLayout() const {
    PCT<ILayoutGroup> group = static_cast<IWindow const*>(m_window)->getParentLayoutGroup();
    if (!group) return false;
    PCT<ILayout> layout = group->getLayout();
    return static_cast<bool>(layout);
}

// ---------------------------------------------------------------- text measuring

CSize CCoreWindow::calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const {
    return calcTextSizeImpl(text, font, fullLineHeight);
}

CSize CCoreWindow::calcTextSizeImpl(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const {
    // A text layer is handed the window and may measure through it, which leads back here. The
    // flag sends such a nested call straight to the parent instead of to the same layer again
    // without end.
    if (m_inCalcTextSize) return virtualWindowCalcTextSize(text, font, fullLineHeight);
    struct SGuard {
        explicit SGuard(bool& flag) : flag(flag) { flag = true; }
        // Clears the flag on every way out, including an exception from a layer; if it stayed set,
        // the text layers would never be asked again.
        ~SGuard() { flag = false; }
        bool& flag;
    } guard(m_inCalcTextSize);
    // Goes from the highest index down, and the first text layer found answers alone. With text
    // layers at 0 and 2, the one at 2 decides the size.
    for (int i = m_layerManager->getLayerCount() - 1; i >= 0; --i) {
        PC<ILayer> layer = m_layerManager->getLayerAt(i);
        ITextLayer const* textLayer = tryCast<ITextLayer>(static_cast<IBase const*>(layer.get()));
        if (textLayer) return textLayer->calcTextSize(m_window, text, nullptr, font, fullLineHeight);
    }
    return virtualWindowCalcTextSize(text, font, fullLineHeight);
}

CSize CCoreWindow::virtualWindowCalcTextSize(String const& text, TConstOptArg<IFont> font,
                                             bool fullLineHeight) const {
    // A font given by the caller wins over the core's own. With neither, the parent receives no
    // font.
    if (font.isNone() && m_font) {
        return m_virtualParent->virtualChildWindowCalcTextSize(this, text, m_font.get(), fullLineHeight);
    }
    return m_virtualParent->virtualChildWindowCalcTextSize(this, text, font, fullLineHeight);
}

// Width and height are bounded separately, and a null string leaves its bound out. The upper bound
// is applied last and so wins a conflict: text 40 wide, with a minimum text of 60 and a maximum
// text of 50, goes from 40 to 60 and ends at 50.
CSize CCoreWindow::calcBoundedWindowTextSize(String const& text, String const& minText,
                                             String const& maxText) const {
    CSize size = calcTextSize(text, nil, true);
    if (!minText->isNull()) {
        CSize const bound = calcTextSize(minText, nil, true);
        if (bound.width > size.width) size.width = bound.width;
        if (bound.height > size.height) size.height = bound.height;
    }
    if (!maxText->isNull()) {
        CSize const bound = calcTextSize(maxText, nil, true);
        if (bound.width < size.width) size.width = bound.width;
        if (bound.height < size.height) size.height = bound.height;
    }
    return size;
}

// ---------------------------------------------------------------- event mask and listeners

unsigned int CCoreWindow::calcEventMask() const {
    unsigned int mask = 0;
    if (m_mouseMoveListeners.getElementCount() > 0) mask |= MaskMouseMove;
    if (m_mouseButtonListeners.getElementCount() > 0) mask |= MaskMouseButton;
    if (m_mouseCrossListeners.getElementCount() > 0) mask |= MaskMouseCross;
    // File drops need both the switch and a listener, so a change to either has to be followed by
    // updateEventMask.
    if (m_fileDroppingEnabled && m_fileDropListeners.getElementCount() > 0) mask |= MaskFileDrop;
    if (m_focusListeners.getElementCount() > 0) mask |= MaskFocus;
    return mask;
}

void CCoreWindow::updateEventMask() {
    unsigned int const mask = calcEventMask();
    // The parent is told only of a real change. m_eventMask starts at 0, so a core without
    // listeners sends nothing while it is built.
    if (mask == m_eventMask) return;
    m_eventMask = mask;
    m_virtualParent->virtualChildWindowSetEventMask(this, mask);
}

void CCoreWindow::setFileDroppingEnabled(bool enabled) {
    if (enabled == m_fileDroppingEnabled) return;
    m_fileDroppingEnabled = enabled;
    updateEventMask();
}

// The list refuses a null listener before anything changes.
#define ZUVO_SKIN_LISTENERS(Name, Type, list)                                                                   \
    void CCoreWindow::add##Name##ListenerWeak(Type* listener) {                                                \
        list.addWeak(listener);                                                                                \
        updateEventMask();                                                                                     \
    }                                                                                                          \
    void CCoreWindow::add##Name##ListenerStrong(Type* listener) {                                              \
        list.addStrong(listener);                                                                              \
        updateEventMask();                                                                                     \
    }                                                                                                          \
    bool CCoreWindow::remove##Name##Listener(Type* listener) {                                                 \
        if (!list.remove(listener)) return false;                                                              \
        updateEventMask();                                                                                     \
        return true;                                                                                           \
    }

// The mask is worked out after the list has changed. For a kind with a bit in the mask, the first
// listener can therefore switch its events on at the parent and the last one removed can switch
// them off. Removing a listener that is not in the list gives false and leaves the mask alone.
ZUVO_SKIN_LISTENERS(MouseCross, IMouseCrossListener, m_mouseCrossListeners)
ZUVO_SKIN_LISTENERS(MouseMove, IMouseMoveListener, m_mouseMoveListeners)
ZUVO_SKIN_LISTENERS(MouseDrag, IMouseDragListener, m_mouseDragListeners)
ZUVO_SKIN_LISTENERS(MouseButton, IMouseButtonListener, m_mouseButtonListeners)
ZUVO_SKIN_LISTENERS(FileDrop, IFileDropListener, m_fileDropListeners)
ZUVO_SKIN_LISTENERS(Focus, IWindowFocusListener, m_focusListeners)

#undef ZUVO_SKIN_LISTENERS

void CCoreWindow::addWindowRectListenerWeak(IWindowRectListener*) {}
void CCoreWindow::addWindowRectListenerStrong(IWindowRectListener*) {}
// Listeners for the window rectangle are not kept by the core, so there is never one to remove.
bool CCoreWindow::removeWindowRectListener(IWindowRectListener*) { return false; }

// ---------------------------------------------------------------- events

// Holds the window, then the core: the core goes first, so a window dropped
// meanwhile is still there while its core ends.
#define ZUVO_SKIN_HOLD()                                                                                       \
    P<IWindow> holdWindow(m_window);                                                                           \
    P<IBase> holdCore(static_cast<IVirtualWindow*>(this))

void CCoreWindow::virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleMouseMoveEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleMouseButtonEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleMouseCrossEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleMouseDragBeginEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleMouseDragMoveEventImpl(event);
}

void CCoreWindow::virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const& event, bool cancelled) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleMouseDragEndEventImpl(event, cancelled);
}

void CCoreWindow::virtualWindowHandleFileDropEvent(IFileDropEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleFileDropEventImpl(event);
}

void CCoreWindow::virtualWindowHandleFocusEvent(bool focus) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleFocusEventImpl(focus);
}

// Gives true for every key event, whether or not anything reacted to it.
bool CCoreWindow::virtualWindowHandleKeyEvent(IKeyEvent const& event) {
    ZUVO_SKIN_HOLD();
    virtualWindowHandleKeyEventImpl(event);
    return true;
}

// The Impl methods rely on the references held by the handlers above that call them. A core that
// overrides one has to call this version too if its listeners are still to be notified.
void CCoreWindow::virtualWindowHandleMouseMoveEventImpl(IMouseMoveEvent const& event) {
    m_mouseMoveListeners.notify([&event](IMouseMoveListener* l) { l->onMouseMoveEvent(event); });
}

void CCoreWindow::virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) {
    m_mouseButtonListeners.notify([&event](IMouseButtonListener* l) { l->onMouseButtonEvent(event); });
}

void CCoreWindow::virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) {
    m_mouseCrossListeners.notify([&event](IMouseCrossListener* l) { l->onMouseCrossEvent(event); });
}

void CCoreWindow::virtualWindowHandleMouseDragBeginEventImpl(IMouseDragEvent const& event) {
    m_mouseDragListeners.notify([&event](IMouseDragListener* l) { l->onMouseDragBegin(event); });
}

void CCoreWindow::virtualWindowHandleMouseDragMoveEventImpl(IMouseDragEvent const& event) {
    m_mouseDragListeners.notify([&event](IMouseDragListener* l) { l->onMouseDragMove(event); });
}

void CCoreWindow::virtualWindowHandleMouseDragEndEventImpl(IMouseDragEvent const& event, bool cancelled) {
    m_mouseDragListeners.notify([&event, cancelled](IMouseDragListener* l) { l->onMouseDragEnd(event, cancelled); });
}

void CCoreWindow::virtualWindowHandleFileDropEventImpl(IFileDropEvent const& event) {
    m_fileDropListeners.notify([&event](IFileDropListener* l) { l->onFileDropEvent(event); });
}

void CCoreWindow::virtualWindowHandleFocusEventImpl(bool focus) {
    // Keys pressed before the focus moved may be released elsewhere, and their release would not
    // arrive here. Without the reset such a key would still count as held.
    if (m_keyTriggerManager) m_keyTriggerManager->resetState();
    // Set before anyone is told: the listeners are given only the window, not the new state, so
    // they have to find it up to date when they ask.
    m_hasFocus = focus;
    IWindow* window = m_window;
    window->internalOnFocusChanged(focus);
    m_focusListeners.notify([window](IWindowFocusListener* l) { l->onWindowFocusChanged(window); });
}

void CCoreWindow::feedKeyTriggers(int type, int key) {
    if (!m_keyTriggerManager) return;
    // Triggers run code of others; the local reference keeps the manager alive until the call
    // returns.
    P<CKeyTriggerManager> manager = m_keyTriggerManager;
    // Type 0 is a key going down and type 1 a key going up; any other type leaves the triggers as
    // they are.
    if (type == 0) {
        manager->onKeyDown(key);
    } else if (type == 1) {
        manager->onKeyUp(key);
    }
}

// Order matters here: the core's own triggers come first, then the parent chain, then the focus
// move, and the window's handlers last. The handlers are called even when the focus has just gone
// to another window.
void CCoreWindow::virtualWindowHandleKeyEventImpl(IKeyEvent const& event) {
    int const type = event.getType();
    int const key = event.getKey();
    feedKeyTriggers(type, key);
    IWindow* window = m_window;
    // A new event is made with this window as its source object, and the parent and the handlers
    // get this one instead of the event passed in.
    P<CKeyEvent> record = newObj<CKeyEvent>(static_cast<IBase*>(window), type, key);
    P<IWindow> parent = window->getParentWindow();
    if (parent) parent->onChildKeyEvent(*record);
    // Key 9 going down moves the focus along the browse sequence, backwards while shift is held.
    // Without a keyboard manager shift counts as not held, so the move goes forwards.
    if (type == 0 && key == 9) {
        P<IKeyboardManager> keyboard = IKeyboardManager::getGlobalInstance();
        bool const shift = keyboard && keyboard->isKeyDownEventBased(-3);
        if (shift) {
            setFocusToPrevBrowseWindow();
        } else {
            setFocusToNextBrowseWindow();
        }
    }
    window->handlersKeyEvent().call(*record);
}

// Keys from a window inside feed the triggers here and then climb on, so a trigger of an outer
// window also works while an inner one has the focus. Browsing and the window's handlers are left
// out, because the window that got the key has dealt with its own.
void CCoreWindow::onChildKeyEvent(IKeyEvent const& event) {
    ZUVO_SKIN_HOLD();
    feedKeyTriggers(event.getType(), event.getKey());
    P<IWindow> parent = m_window->getParentWindow();
    if (parent) parent->onChildKeyEvent(event);
}

void CCoreWindow::onChildFocusChanged(IWindow* child) {
    ZUVO_SKIN_HOLD();
    // The focus moved between windows inside, so keys held for a trigger here may be released
    // unseen; the state is reset at each level on the way up.
    if (m_keyTriggerManager) m_keyTriggerManager->resetState();
    P<IWindow> parent = m_window->getParentWindow();
    if (parent) parent->onChildFocusChanged(child);
}

#undef ZUVO_SKIN_HOLD

// ---------------------------------------------------------------- focus, browsing, key triggers

void CCoreWindow::fetchFocus() { m_virtualParent->virtualChildWindowFetchFocus(this); }

void CCoreWindow::setBrowseSequence(IWindowSequence* sequence) {
    // The new reference is taken before the old one goes.
    P<IWindowSequence> next(sequence);
    m_browseSequence = next;
}

bool CCoreWindow::setFocusToNextBrowseWindow() { return setFocusToBrowseWindow(true); }
bool CCoreWindow::setFocusToPrevBrowseWindow() { return setFocusToBrowseWindow(false); }

bool CCoreWindow::setFocusToBrowseWindow(bool next) {
    // The local reference keeps the sequence in being while the windows are called, even if one of
    // them sets another browse sequence.
    P<IWindowSequence> sequence = m_browseSequence;
    if (!sequence) return false;
    P<IWindow> current(m_window);
    // Each window is met at most once: the walk ends at the start window or
    // at one it has passed.
    std::vector<IWindow*> passed(1, current.get());
    for (;;) {
        P<IWindow> candidate = next ? sequence->getNextWindow(current.get()) : sequence->getPrevWindow(current.get());
        if (!candidate) return false;
        // From A, with B disabled and C ready, the walk skips B and gives C the focus. In a ring
        // the start window can come up again, and if it is enabled and on display it takes the
        // focus itself and the result is true.
        if (candidate->isEnabled() && candidate->isOnDisplay()) {
            candidate->fetchFocus();
            return true;
        }
        // Reached only by a window that cannot take the focus. If it was met before, the sequence
        // is going round and nothing in it qualifies, so the search ends instead of looping for
        // ever.
        for (IWindow* seen : passed) {
            if (seen == candidate.get()) return false;
        }
        // The stored pointers are only compared, not followed, so they need no reference of their
        // own.
        passed.push_back(candidate.get());
        current = candidate;
    }
}

void CCoreWindow::addKeyTrigger(IKeyTrigger* trigger) {
    if (!trigger) return;
    // Made with the first trigger; until then key events and focus changes skip the trigger
    // handling.
    if (!m_keyTriggerManager) m_keyTriggerManager = newObj<CKeyTriggerManager>(false);
    m_keyTriggerManager->addTrigger(trigger);
}

void CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    // Without a manager no trigger was ever added, so there is nothing to remove.
    if (m_keyTriggerManager) m_keyTriggerManager->removeTrigger(trigger);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
