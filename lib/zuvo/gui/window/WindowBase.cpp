#include "zuvo/gui/window/WindowBase.h"

#include <exception>

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/KeyTrigger.h"
#include "zuvo/core/ObjectDestructListener.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/WindowMenu.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

namespace {

[[noreturn]] void throwNullArgument(char const* argument, char const* method, CWindow const* window) {
    throw CInvalidArgError(String(argument), String(method), static_cast<IBase const*>(window),
                           &typeid(CWindow));
}

// A listener is checked before the core hears of it.
template <class T> void checkListener(T* listener, char const* method, CWindow const* window) {
    if (!listener) throwNullArgument("listener", method, window);
}

bool isSizeType(int sizeType) {
    return sizeType >= 0 && sizeType <= 2;
}

} // namespace

template <class F> void CWindow::forEachChildFromLast(F&& call) {
    // The walk may change the children; it runs over the array as it was.
    P<IArray> children = newObj<CArray>();
    children->addAll(*m_children);
    for (int i = children->getSize() - 1; i >= 0; --i) {
        P<IWindow> child = cast<IWindow>(children->getAt(i));
        call(child.get());
    }
}

// ---------------------------------------------------------------- life cycle

CWindow::CWindow(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : m_text(String()),
      m_visible(true),
      m_enabled(true),
      m_parentWindow(nullptr),
      m_children(newObj<CArray>()),
      m_zOrder(newObj<CArray>()),
      m_fileDroppingEnabled(false),
      m_textColorDefault(true),
      m_backColorDefault(true),
      m_focused(false),
      m_overrideWindowSystem(windowSystem.get()),
      m_windowDestructed(false),
      m_dragDropTarget(nullptr, true),
      m_toolTipText(String()),
      m_keyTriggers(newObj<CArray>()) {
    if (IValueList const* given = options.get()) {
        if (!given->getBoolValue(String("visible"), true)) CWindow::setVisible(false);
        if (!given->getBoolValue(String("enabled"), true)) m_enabled = false;
        m_creationOptions = given->clone();
    }
}

CWindow::~CWindow() {
    // Nothing may leave a destructor; the teardown itself is complete anyway.
    try {
        destruct();
    } catch (...) {
    }
    // The list may outlive the window in someone else's hands.
    if (m_properties) m_properties->removeValueListListener(static_cast<IValueListListener*>(this));
    // A top-level window that kept its link only drops its core.
    m_coreWindow = nullptr;
}

void CWindow::destruct() {
    if (m_windowDestructed) return;
    // The teardown goes on when a listener throws, so that no child keeps
    // pointing here; the error passes on afterwards.
    std::exception_ptr error;
    try {
        notifyObjectDestructListeners();
    } catch (...) {
        error = std::current_exception();
    }
    removeAllChildren();
    removeFromParentWindow();
    setMenu(nullptr);
    CLayoutGroup::destruct();
    m_windowDestructed = true;
    if (error) std::rethrow_exception(error);
}

void CWindow::init(String const& text, IWindow* parent, ILayoutGroup* parentLayoutGroup,
                   ILayoutParams* layoutParams, IValueList const*) {
    if (layoutParams) setLayoutParams(layoutParams);
    setText(text);
    if (!parent) return;
    P<IWindow> keepParent(parent);
    try {
        parent->addChild(this, parentLayoutGroup);
    } catch (...) {
        // A window whose construction fails must not stay in its parent's lists.
        removeFromParentWindow();
        parent->removeChild(this);
        throw;
    }
}

// ---------------------------------------------------------------- text

void CWindow::setText(String const& text) {
    if (m_coreWindow) m_coreWindow->setText(text);
    m_text = text;
}

String CWindow::getText() const {
    fetchTextFromCoreWindow();
    return m_text;
}

void CWindow::fetchTextFromCoreWindow() const {
    if (m_coreWindow) m_text = m_coreWindow->getText();
}

// ---------------------------------------------------------------- core window and display link

void CWindow::setCoreWindow(ICoreWindow* core) {
    m_coreWindow = core;
}

void CWindow::setCurrentWindowSystem(IWindowSystem* windowSystem) {
    m_currentWindowSystem = windowSystem;
}

void CWindow::setCurrentDefaultChildWindowSystem(IWindowSystem* windowSystem) {
    m_currentDefaultChildWindowSystem = windowSystem;
}

void CWindow::destroyCoreWindow() {
    if (!m_coreWindow) return;
    fetchTextFromCoreWindow();
    m_coreWindow = nullptr;
}

PT<IBase> CWindow::getNativeWindow() {
    return m_coreWindow ? m_coreWindow->getNativeWindow() : PT<IBase>();
}

PCT<IBase> CWindow::getNativeWindow() const {
    return m_coreWindow ? PCT<IBase>(m_coreWindow->getNativeWindow()) : PCT<IBase>();
}

PT<IBase> CWindow::getNativeContentWindow() {
    return m_coreWindow ? m_coreWindow->getNativeContentWindow() : PT<IBase>();
}

PCT<IBase> CWindow::getNativeContentWindow() const {
    return m_coreWindow ? PCT<IBase>(m_coreWindow->getNativeContentWindow()) : PCT<IBase>();
}

bool CWindow::hasDisplayLink() const {
    return !m_coreWindow.isNull();
}

bool CWindow::isOnDisplay() const {
    if (!m_visible || !m_coreWindow) return false;
    return m_coreWindow->isOnDisplay();
}

void CWindow::initDisplayLink() {
    if (m_coreWindow) return;
    if (!m_parentWindow || !m_parentWindow->hasDisplayLink()) return;
    P<IWindowSystem> system = m_overrideWindowSystem;
    if (!system) system = m_parentWindow->getCurrentDefaultChildWindowSystem();
    // A parent without a window system for its children (a wrapped native
    // window before one is set) links none.
    if (!system) return;
    m_currentWindowSystem = system;
    m_currentDefaultChildWindowSystem =
        m_overrideDefaultChildWindowSystem ? m_overrideDefaultChildWindowSystem : m_currentWindowSystem;
    createCoreWindow();
    if (!m_coreWindow) return;
    onEstablishedDisplayLink();
}

void CWindow::deinitDisplayLink() {
    if (!m_coreWindow) return;
    onLosingDisplayLink();
    destroyCoreWindow();
}

void CWindow::onEstablishedDisplayLink() {
    forEachChildFromLast([](IWindow* child) { child->onParentEstablishedDisplayLink(); });
    if (m_menu) {
        P<IWindowMenu> menu = m_menu;
        menu->onMenuDisplayLinkEstablished();
    }
    notifyDisplayLinkListeners(true);
}

void CWindow::onLosingDisplayLink() {
    notifyDisplayLinkListeners(false);
    forEachChildFromLast([](IWindow* child) { child->onParentLosingDisplayLink(); });
    if (m_menu) {
        P<IWindowMenu> menu = m_menu;
        menu->onMenuDisplayLinkLost();
    }
}

void CWindow::onParentEstablishedDisplayLink() {
    initDisplayLink();
}

void CWindow::onParentLosingDisplayLink() {
    deinitDisplayLink();
}

void CWindow::onDisplayLinkExternallyDestructing() {
    deinitDisplayLink();
}

// ---------------------------------------------------------------- window systems

void CWindow::setOverrideWindowSystem(IWindowSystem* windowSystem) {
    if (windowSystem == m_overrideWindowSystem.get()) return;
    P<IWindowSystem> keep(windowSystem);
    deinitDisplayLink();
    m_overrideWindowSystem = windowSystem;
    initDisplayLink();
}

PT<IWindowSystem> CWindow::getOverrideWindowSystem() const {
    return PT<IWindowSystem>(m_overrideWindowSystem.get());
}

PT<IWindowSystem> CWindow::getCurrentWindowSystem() const {
    return PT<IWindowSystem>(m_currentWindowSystem.get());
}

void CWindow::setOverrideDefaultChildWindowSystem(IWindowSystem* windowSystem) {
    if (windowSystem == m_overrideDefaultChildWindowSystem.get()) return;
    m_overrideDefaultChildWindowSystem = windowSystem;
    m_currentDefaultChildWindowSystem = windowSystem ? P<IWindowSystem>(windowSystem) : m_currentWindowSystem;
    if (!hasDisplayLink()) return;
    forEachChildFromLast([](IWindow* child) { child->onParentDefaultChildWindowSystemChanged(); });
}

PT<IWindowSystem> CWindow::getOverrideDefaultChildWindowSystem() const {
    return PT<IWindowSystem>(m_overrideDefaultChildWindowSystem.get());
}

PT<IWindowSystem> CWindow::getCurrentDefaultChildWindowSystem() const {
    return getCurrentDefaultChildWindowSystemImpl();
}

PT<IWindowSystem> CWindow::getCurrentDefaultChildWindowSystemImpl() const {
    return PT<IWindowSystem>(m_currentDefaultChildWindowSystem.get());
}

void CWindow::onParentDefaultChildWindowSystemChanged() {
    if (!hasDisplayLink() || m_currentWindowSystem.get() == m_overrideWindowSystem.get()) return;
    deinitDisplayLink();
    initDisplayLink();
}

// ---------------------------------------------------------------- window tree

void CWindow::addChild(IWindow* child, ILayoutGroup* layoutGroup) {
    if (!child) throwNullArgument("child", "addChild", this);
    P<IWindow> keep(child);
    P<ILayoutGroup> group(layoutGroup ? layoutGroup : static_cast<ILayoutGroup*>(this));
    m_children->add(child);
    m_zOrder->add(child);
    P<IWindow> oldParent = child->getParentWindow();
    if (oldParent && oldParent.get() != static_cast<IWindow*>(this)) child->removeFromParentWindow();
    group->addLayoutItem(child, nullptr);
    child->onAddedToWindow(this);
}

void CWindow::onAddedToWindow(IWindow* parent) {
    if (m_parentWindow && m_parentWindow != parent) removeFromParentWindow();
    m_parentWindow = parent;
    initDisplayLink();
}

bool CWindow::removeChild(IWindow* child) {
    if (!child || !m_children->contains(child)) return false;
    P<IWindow> keep(child);
    P<ILayoutGroup> group = child->getParentLayoutGroup();
    child->onRemovingFromWindow(this);
    if (group) group->removeLayoutItem(child);
    m_children->remove(child);
    m_zOrder->remove(child);
    return true;
}

void CWindow::onRemovingFromWindow(IWindow* parent) {
    if (m_parentWindow != parent) return;
    deinitDisplayLink();
    m_parentWindow = nullptr;
}

void CWindow::removeAllChildren() {
    while (m_children->getSize() > 0) {
        P<IWindow> child = cast<IWindow>(m_children->getAt(0));
        if (!removeChild(child)) break;
    }
}

void CWindow::removeFromParentWindow() {
    // The parent may hold the last reference to this window.
    P<IWindow> self(this);
    removeFromParentLayoutGroup();
    if (!m_parentWindow) return;
    P<IWindow> parent(m_parentWindow);
    parent->removeChild(this);
    m_parentWindow = nullptr;
}

PT<IWindow> CWindow::getParentWindow() {
    return PT<IWindow>(m_parentWindow);
}

PCT<IWindow> CWindow::getParentWindow() const {
    return PCT<IWindow>(m_parentWindow);
}

void CWindow::bringToFront() {
    if (m_coreWindow) m_coreWindow->bringToFront();
    if (m_parentWindow) {
        P<IWindow> parent(m_parentWindow);
        parent->onChildBroughtToFront(this);
    }
}

void CWindow::onChildBroughtToFront(IWindow* child) {
    P<IWindow> keep(child);
    if (m_zOrder->remove(child)) m_zOrder->add(child);
}

PT<IWindow> CWindow::findChildWithID(String const& id, bool deep) {
    int count = m_children->getSize();
    for (int i = 0; i < count; ++i) {
        IWindow* child = cast<IWindow>(m_children->getAt(i));
        if (child->getID()->equals(*id, 0, -1)) return PT<IWindow>(child);
    }
    if (!deep) return nullptr;
    for (int i = 0; i < m_children->getSize(); ++i) {
        P<IWindow> child = cast<IWindow>(m_children->getAt(i));
        P<IWindow> found = child->findChildWithID(id, true);
        if (found) return PT<IWindow>(found.get());
    }
    return nullptr;
}

PCT<IWindow> CWindow::findChildWithID(String const& id, bool deep) const {
    return PCT<IWindow>(const_cast<CWindow*>(this)->findChildWithID(id, deep));
}

PT<IEnum> CWindow::getChildrenEnum() {
    return m_children->getElementEnum();
}

PT<IConstEnum> CWindow::getConstChildrenEnum() const {
    return m_children->getConstElementEnum();
}

PT<IEnum> CWindow::getChildrenBackToFrontEnum() {
    return m_zOrder->getElementEnum();
}

PT<IConstEnum> CWindow::getConstChildrenBackToFrontEnum() const {
    return m_zOrder->getConstElementEnum();
}

PT<IEnum> CWindow::getChildrenFrontToBackEnum() {
    return m_zOrder->getReverseElementEnum();
}

PT<IConstEnum> CWindow::getConstChildrenFrontToBackEnum() const {
    return m_zOrder->getReverseConstElementEnum();
}

void CWindow::onChildKeyEvent(IKeyEvent const& event) {
    if (m_coreWindow) m_coreWindow->onChildKeyEvent(event);
}

void CWindow::onChildFocusChanged(IWindow* child) {
    if (m_coreWindow) m_coreWindow->onChildFocusChanged(child);
}

// ---------------------------------------------------------------- colours, styles, fonts

void CWindow::setTextStyles(ITextStyles* styles) {
    if (m_coreWindow) m_coreWindow->setTextStyles(styles);
    m_textStyles = styles;
}

PT<ITextStyles> CWindow::getTextStyles() const {
    return PT<ITextStyles>(m_textStyles.get());
}

void CWindow::setTextColor(CColor const& color) {
    setTextColorImpl(color);
}

void CWindow::setDefaultTextColor() {
    setDefaultTextColorImpl();
}

bool CWindow::getTextColor(CColor& color) const {
    return getTextColorImpl(color);
}

void CWindow::setBackColor(CColor const& color) {
    setBackColorImpl(color);
}

void CWindow::setDefaultBackColor() {
    setDefaultBackColorImpl();
}

bool CWindow::getBackColor(CColor& color) const {
    return getBackColorImpl(color);
}

void CWindow::setTextColorImpl(CColor const& color) {
    if (m_coreWindow) m_coreWindow->setTextColor(color);
    m_textColor = color;
    m_textColorDefault = false;
}

void CWindow::setDefaultTextColorImpl() {
    if (m_coreWindow) m_coreWindow->setDefaultTextColor();
    m_textColorDefault = true;
}

bool CWindow::getTextColorImpl(CColor& color) const {
    if (m_textColorDefault) return false;
    color = m_textColor;
    return true;
}

void CWindow::setBackColorImpl(CColor const& color) {
    if (m_coreWindow) m_coreWindow->setBackColor(color);
    m_backColor = color;
    m_backColorDefault = false;
}

void CWindow::setDefaultBackColorImpl() {
    if (m_coreWindow) m_coreWindow->setDefaultBackColor();
    m_backColorDefault = true;
}

bool CWindow::getBackColorImpl(CColor& color) const {
    if (m_backColorDefault) return false;
    color = m_backColor;
    return true;
}

void CWindow::setFont(IFont* font) {
    if (m_coreWindow) m_coreWindow->setFont(font);
    m_font = font;
}

PT<IFont> CWindow::getFont() const {
    return PT<IFont>(m_font.get());
}

PT<IFont> CWindow::getDefaultFont() const {
    return m_coreWindow ? m_coreWindow->getDefaultFont() : PT<IFont>();
}

CSize CWindow::calcTextSize(String const& text, TConstOptArg<IFont> font, bool fullLineHeight) const {
    return m_coreWindow ? m_coreWindow->calcTextSize(text, font, fullLineHeight) : CSize(0, 0);
}

// ---------------------------------------------------------------- visibility, enabling, focus

void CWindow::setVisible(bool visible) {
    if (visible == m_visible) return;
    if (m_coreWindow) m_coreWindow->setVisible(visible);
    m_visible = visible;
    notifyVisibilityListeners();
}

bool CWindow::isVisible() const {
    return m_visible;
}

void CWindow::setEnabled(bool enabled) {
    if (m_coreWindow) m_coreWindow->setEnabled(enabled);
    m_enabled = enabled;
}

bool CWindow::isEnabled() const {
    return m_enabled;
}

void CWindow::fetchFocus() {
    if (m_coreWindow) m_coreWindow->fetchFocus();
}

bool CWindow::hasFocus() const {
    return m_focused;
}

void CWindow::internalOnFocusChanged(bool hasFocus) {
    internalOnFocusChangedImpl(hasFocus);
}

void CWindow::internalOnFocusChangedImpl(bool hasFocus) {
    m_focused = hasFocus;
    if (m_parentWindow) {
        P<IWindow> parent(m_parentWindow);
        parent->onChildFocusChanged(this);
    }
}

// ---------------------------------------------------------------- size limits and browse order

void CWindow::setSizeLimits(int sizeType, IGUISizeLimits* limits) {
    if (!isSizeType(sizeType)) return;
    m_sizeLimits[sizeType] = limits;
    if (m_coreWindow) m_coreWindow->setSizeLimits(sizeType, limits);
}

PT<IGUISizeLimits> CWindow::getSizeLimits(int sizeType) const {
    if (!isSizeType(sizeType)) return nullptr;
    return PT<IGUISizeLimits>(m_sizeLimits[sizeType].get());
}

void CWindow::setBrowseSequence(IWindowSequence* sequence) {
    if (m_coreWindow) m_coreWindow->setBrowseSequence(sequence);
    m_browseSequence = sequence;
}

PT<IWindowSequence> CWindow::getBrowseSequence() const {
    return PT<IWindowSequence>(m_browseSequence.get());
}

PT<IWindow> CWindow::getNextBrowseWindow() {
    if (!m_browseSequence) return nullptr;
    return m_browseSequence->getNextWindow(static_cast<IWindow*>(this));
}

PCT<IWindow> CWindow::getNextBrowseWindow() const {
    if (!m_browseSequence) return nullptr;
    return m_browseSequence->getNextWindow(static_cast<IWindow const*>(this));
}

PT<IWindow> CWindow::getPrevBrowseWindow() {
    if (!m_browseSequence) return nullptr;
    return m_browseSequence->getPrevWindow(static_cast<IWindow*>(this));
}

PCT<IWindow> CWindow::getPrevBrowseWindow() const {
    if (!m_browseSequence) return nullptr;
    return m_browseSequence->getPrevWindow(static_cast<IWindow const*>(this));
}

// ---------------------------------------------------------------- position, size, rectangle

void CWindow::setPosition(CPoint const& position) {
    setPositionImpl(position);
}

CPoint CWindow::getPosition() const {
    return getPositionImpl();
}

void CWindow::setSize(CSize const& size) {
    setSizeImpl(size);
}

CSize CWindow::getSize() const {
    return getSizeImpl();
}

void CWindow::setRect(CRect const& rect) {
    setRectImpl(rect);
}

CRect CWindow::getRect() const {
    return getRectImpl();
}

void CWindow::setPositionImpl(CPoint const& position) {
    if (m_coreWindow) m_coreWindow->setPosition(position);
    CLayoutGroup::setPosition(position);
    notifyWindowRectListeners();
}

CPoint CWindow::getPositionImpl() const {
    return CLayoutGroup::getPosition();
}

void CWindow::setSizeImpl(CSize const& size) {
    if (m_coreWindow) m_coreWindow->setSize(size);
    CLayoutGroup::setSize(size);
    notifyWindowRectListeners();
}

CSize CWindow::getSizeImpl() const {
    return CLayoutGroup::getSize();
}

void CWindow::setRectImpl(CRect const& rect) {
    if (m_coreWindow) m_coreWindow->setRect(rect);
    CLayoutGroup::setRect(rect);
    notifyWindowRectListeners();
}

CRect CWindow::getRectImpl() const {
    return CLayoutGroup::getRect();
}

void CWindow::setLayout(ILayout* layout) {
    setLayoutImpl(layout);
}

void CWindow::setLayoutImpl(ILayout* layout) {
    CLayoutGroup::setLayout(layout);
}

CRect CWindow::getRectOnScreen() const {
    CRect rect = getRect();
    if (tryCast<IFrameWindow>(static_cast<IBase const*>(this))) return rect;
    PC<IWindow> parent = getParentWindow();
    while (parent) {
        CPoint client = parent->getClientAreaPosition();
        CPoint position = parent->getPosition();
        rect.x += client.x + position.x;
        rect.y += client.y + position.y;
        if (tryCast<IFrameWindow>(static_cast<IBase const*>(parent.get()))) break;
        parent = parent->getParentWindow();
    }
    return rect;
}

// ---------------------------------------------------------------- the layout pass

void CWindow::layoutBegin() {
    layoutBeginImpl();
}

bool CWindow::layoutContinue(bool force) {
    return layoutContinueImpl(force);
}

void CWindow::layoutAbort() {
    layoutAbortImpl();
}

void CWindow::layoutFinish(CPoint const& position) {
    layoutFinishImpl(position);
}

void CWindow::setCurrentLayoutSize(CLayoutSize const& size) {
    setCurrentLayoutSizeImpl(size);
}

CLayoutSize CWindow::getCurrentLayoutSize() const {
    return getCurrentLayoutSizeImpl();
}

CLayoutSize CWindow::layoutGetDesiredSize(int sizeType) const {
    return layoutGetDesiredSizeImpl(sizeType);
}

bool CWindow::needsValidateSize() const {
    return needsValidateSizeImpl();
}

void CWindow::validateSize(CSize& size) const {
    validateSizeImpl(size);
}

void CWindow::layoutBeginImpl() {
    if (m_coreWindow) m_coreWindow->layoutBegin();
    CLayoutGroup::layoutBegin();
}

bool CWindow::layoutContinueImpl(bool force) {
    bool core = m_coreWindow ? m_coreWindow->layoutContinue(force) : false;
    bool group = CLayoutGroup::layoutContinue(force);
    return core || group;
}

void CWindow::layoutAbortImpl() {
    if (m_coreWindow) m_coreWindow->layoutAbort();
    CLayoutGroup::layoutAbort();
}

void CWindow::layoutFinishImpl(CPoint const& position) {
    CRect before = CLayoutGroup::getRect();
    if (m_coreWindow) m_coreWindow->layoutFinish(position);
    CLayoutGroup::layoutFinish(position);
    if (CLayoutGroup::getRect() != before) notifyWindowRectListeners();
}

void CWindow::setCurrentLayoutSizeImpl(CLayoutSize const& size) {
    if (m_coreWindow) m_coreWindow->setCurrentLayoutSize(size);
    CLayoutGroup::setCurrentLayoutSize(size);
}

CLayoutSize CWindow::getCurrentLayoutSizeImpl() const {
    return CLayoutGroup::getCurrentLayoutSize();
}

CLayoutSize CWindow::layoutGetDesiredSizeImpl(int sizeType) const {
    CLayoutSize size = CLayoutGroup::layoutGetDesiredSize(sizeType);
    if (m_coreWindow) {
        CLayoutSize core = m_coreWindow->layoutGetDesiredSize(sizeType);
        if (core.width > size.width) size.width = core.width;
        if (core.height > size.height) size.height = core.height;
        size.widthFinal = size.widthFinal && core.widthFinal;
        size.heightFinal = size.heightFinal && core.heightFinal;
    }
    if (isSizeType(sizeType) && m_sizeLimits[sizeType]) {
        P<IGUISizeLimits> limits = m_sizeLimits[sizeType];
        CSize limited = size.getSize();
        limits->applyLimitsForWindow(const_cast<IWindow*>(cast<IWindow>(static_cast<IBase const*>(this))),
                                     limited);
        size.width = limited.width;
        size.height = limited.height;
    }
    return size;
}

bool CWindow::needsValidateSizeImpl() const {
    bool group = CLayoutGroup::needsValidateSize();
    bool core = m_coreWindow ? m_coreWindow->needsValidateSize() : false;
    return group || core;
}

void CWindow::validateSizeImpl(CSize& size) const {
    CLayoutGroup::validateSize(size);
    if (m_coreWindow) m_coreWindow->validateSize(size);
}

// ---------------------------------------------------------------- client geometry

CRect CWindow::getClientRect() const {
    if (m_coreWindow) return m_coreWindow->getClientRect();
    CSize size = getSize();
    return CRect(0, 0, size.width, size.height);
}

CSize CWindow::calcFullSizeFromClientSize(CSize const& size) const {
    return m_coreWindow ? m_coreWindow->calcFullSizeFromClientSize(size) : size;
}

CSize CWindow::calcFullSizeFromContentSize(CSize const& size) const {
    return m_coreWindow ? m_coreWindow->calcFullSizeFromContentSize(size) : size;
}

CSize CWindow::calcClientSizeFromFullSize(CSize const& size) const {
    return m_coreWindow ? m_coreWindow->calcClientSizeFromFullSize(size) : size;
}

CPoint CWindow::calcClientOriginFromPosition(CPoint const& position) const {
    if (m_coreWindow) return m_coreWindow->calcClientOriginFromPosition(position);
    return CLayoutGroup::calcClientOriginFromPosition(position);
}

CPoint CWindow::getClientAreaPosition() const {
    return m_coreWindow ? m_coreWindow->getClientAreaPosition() : CPoint(0, 0);
}

CLayoutSize CWindow::calcClientLayoutSizeFromFullSize(CLayoutSize const& size) const {
    return CLayoutSize(calcClientSizeFromFullSize(size.getSize()), size.widthFinal, size.heightFinal);
}

CLayoutSize CWindow::calcFullLayoutSizeFromClientSize(CLayoutSize const& size) const {
    return CLayoutSize(calcFullSizeFromClientSize(size.getSize()), size.widthFinal, size.heightFinal);
}

CLayoutSize CWindow::calcFullLayoutSizeFromContentSize(CLayoutSize const& size) const {
    return CLayoutSize(calcFullSizeFromContentSize(size.getSize()), size.widthFinal, size.heightFinal);
}

// ---------------------------------------------------------------- painting

void CWindow::repaint(TConstOptArg<CRect> rect) {
    if (m_coreWindow) m_coreWindow->repaint(rect);
}

void CWindow::invalidate(TConstOptArg<CRect> rect) {
    if (m_coreWindow) m_coreWindow->invalidate(rect);
}

void CWindow::validate() {
    if (m_coreWindow) m_coreWindow->validate();
}

// ---------------------------------------------------------------- cursor, tool tip, menu, user data

void CWindow::setMouseCursor(IMouseCursor* cursor) {
    if (m_coreWindow) m_coreWindow->setMouseCursor(cursor);
    m_mouseCursor = cursor;
}

PT<IMouseCursor> CWindow::getMouseCursor() const {
    return PT<IMouseCursor>(m_mouseCursor.get());
}

void CWindow::setToolTipText(String const& text) {
    if (m_coreWindow) m_coreWindow->setToolTipText(text);
    m_toolTipText = text;
}

String CWindow::getToolTipText() const {
    return m_toolTipText;
}

void CWindow::setMenu(IWindowMenu* menu) {
    P<IWindowMenu> keep(menu);
    if (m_coreWindow) m_coreWindow->beginSetMenu(menu);
    if (m_menu) {
        P<IWindowMenu> old = m_menu;
        old->onDetachingFromWindow(cast<IWindow>(static_cast<IBase*>(this)));
        m_menu = nullptr;
    }
    m_menu = menu;
    if (menu) menu->onAttachedToWindow(cast<IWindow>(static_cast<IBase*>(this)));
    if (m_coreWindow) m_coreWindow->endSetMenu(menu);
}

PCT<IWindowMenu> CWindow::getMenu() const {
    return PCT<IWindowMenu>(m_menu.get());
}

PT<IWindowMenu> CWindow::getMenu() {
    return PT<IWindowMenu>(m_menu.get());
}

void CWindow::setUserData(IBase* data) {
    m_userData = data;
}

PT<IBase> CWindow::getUserData() const {
    return PT<IBase>(m_userData.get());
}

// ---------------------------------------------------------------- key triggers, drag and drop, files

void CWindow::addKeyTrigger(IKeyTrigger* trigger) {
    if (!trigger) throwNullArgument("trigger", "addKeyTrigger", this);
    m_keyTriggers->add(trigger);
    if (m_coreWindow) m_coreWindow->addKeyTrigger(trigger);
}

void CWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    P<IKeyTrigger> keep(trigger);
    m_keyTriggers->remove(trigger);
    if (m_coreWindow) m_coreWindow->removeKeyTrigger(trigger);
}

PT<IEnum> CWindow::getKeyTriggerEnum() const {
    return m_keyTriggers->getElementEnum();
}

void CWindow::setDragDropTargetWeak(IDragDropTarget* target) {
    setDragDropTargetWeakImpl(target);
}

void CWindow::setDragDropTargetStrong(IDragDropTarget* target) {
    setDragDropTargetStrongImpl(target);
}

PFrail<IDragDropTarget> CWindow::getDragDropTarget() const {
    return getDragDropTargetImpl();
}

void CWindow::setDragDropTargetWeakImpl(IDragDropTarget* target) {
    if (m_coreWindow) m_coreWindow->setDragDropTargetWeak(target);
    m_dragDropTarget = PFrail<IDragDropTarget>(target, false);
}

void CWindow::setDragDropTargetStrongImpl(IDragDropTarget* target) {
    if (m_coreWindow) m_coreWindow->setDragDropTargetStrong(target);
    m_dragDropTarget = PFrail<IDragDropTarget>(target, true);
}

PFrail<IDragDropTarget> CWindow::getDragDropTargetImpl() const {
    return m_dragDropTarget;
}

void CWindow::setFileDroppingEnabled(bool enabled) {
    if (m_coreWindow) m_coreWindow->setFileDroppingEnabled(enabled);
    m_fileDroppingEnabled = enabled;
}

bool CWindow::isFileDroppingEnabled() const {
    return m_fileDroppingEnabled;
}

TMouseWheelDelegateGroup& CWindow::handlersMouseWheel() {
    return m_mouseWheelHandlers;
}

TKeyEventDelegateGroup& CWindow::handlersKeyEvent() {
    return m_keyEventHandlers;
}

// ---------------------------------------------------------------- features and properties

PT<IBase> CWindow::getFeature(std::type_info const& type) {
    return getFeatureImpl(type);
}

PCT<IBase> CWindow::getFeature(std::type_info const& type) const {
    return getFeatureImpl(type);
}

PT<IBase> CWindow::getFeatureImpl(std::type_info const& type) {
    return m_coreWindow ? m_coreWindow->getFeature(type) : PT<IBase>();
}

PCT<IBase> CWindow::getFeatureImpl(std::type_info const& type) const {
    return m_coreWindow ? PCT<IBase>(m_coreWindow->getFeature(type)) : PCT<IBase>();
}

IObservableValueList* CWindow::properties() const {
    if (!m_properties) {
        m_properties = newObj<CObservableValueList>(false);
        // Weakly: the list must not keep the window alive.
        m_properties->addValueListListenerWeak(
            const_cast<IValueListListener*>(static_cast<IValueListListener const*>(this)));
    }
    return m_properties.get();
}

PT<IValueList> CWindow::getProperties() {
    return PT<IValueList>(properties());
}

PCT<IValueList> CWindow::getProperties() const {
    return PCT<IValueList>(properties());
}

void CWindow::onValueChanged(IObservableValueList* list, String const& name) {
    if (list && list == m_properties.get()) onPropertyChanged(name);
}

void CWindow::onValueAdded(IObservableValueList* list, String const& name) {
    if (list && list == m_properties.get()) onPropertyAdded(name);
}

void CWindow::onValueRemoved(IObservableValueList* list, String const& name) {
    if (list && list == m_properties.get()) onPropertyRemoved(name);
}

void CWindow::onAllValuesRemoved(IObservableValueList* list) {
    if (list && list == m_properties.get()) onAllPropertiesRemoved();
}

void CWindow::onPropertyChanged(String const& name) {
    if (m_coreWindow) m_coreWindow->onPropertyChanged(name);
}

void CWindow::onPropertyAdded(String const& name) {
    if (m_coreWindow) m_coreWindow->onPropertyAdded(name);
}

void CWindow::onPropertyRemoved(String const& name) {
    if (m_coreWindow) m_coreWindow->onPropertyRemoved(name);
}

void CWindow::onAllPropertiesRemoved() {
    if (m_coreWindow) m_coreWindow->onAllPropertiesRemoved();
}

// ---------------------------------------------------------------- listeners

#define ZUVO_WINDOW_CORE_LISTENERS(Kind, Interface, list)                          \
    void CWindow::add##Kind##ListenerWeak(Interface* listener) {                   \
        checkListener(listener, "add" #Kind "ListenerWeak", this);                 \
        if (m_coreWindow) m_coreWindow->add##Kind##ListenerWeak(listener);        \
        list.addWeak(listener);                                                    \
    }                                                                              \
    void CWindow::add##Kind##ListenerStrong(Interface* listener) {                 \
        checkListener(listener, "add" #Kind "ListenerStrong", this);               \
        if (m_coreWindow) m_coreWindow->add##Kind##ListenerStrong(listener);      \
        list.addStrong(listener);                                                  \
    }                                                                              \
    bool CWindow::remove##Kind##Listener(Interface* listener) {                    \
        if (m_coreWindow) m_coreWindow->remove##Kind##Listener(listener);         \
        return list.remove(listener);                                              \
    }

#define ZUVO_WINDOW_OWN_LISTENERS(Kind, Interface, list)                           \
    void CWindow::add##Kind##ListenerWeak(Interface* listener) {                   \
        checkListener(listener, "add" #Kind "ListenerWeak", this);                 \
        list.addWeak(listener);                                                    \
    }                                                                              \
    void CWindow::add##Kind##ListenerStrong(Interface* listener) {                 \
        checkListener(listener, "add" #Kind "ListenerStrong", this);               \
        list.addStrong(listener);                                                  \
    }                                                                              \
    bool CWindow::remove##Kind##Listener(Interface* listener) {                    \
        return list.remove(listener);                                              \
    }

#define ZUVO_WINDOW_LISTENER_ENUM(Kind, list)                                      \
    PT<IFrailEnum> CWindow::getFrail##Kind##ListenerEnum() const {                 \
        return list.getFrailEnum();                                                \
    }

ZUVO_WINDOW_CORE_LISTENERS(MouseCross, IMouseCrossListener, m_mouseCrossListeners)
ZUVO_WINDOW_LISTENER_ENUM(MouseCross, m_mouseCrossListeners)
ZUVO_WINDOW_CORE_LISTENERS(MouseMove, IMouseMoveListener, m_mouseMoveListeners)
ZUVO_WINDOW_LISTENER_ENUM(MouseMove, m_mouseMoveListeners)
ZUVO_WINDOW_CORE_LISTENERS(MouseButton, IMouseButtonListener, m_mouseButtonListeners)
ZUVO_WINDOW_LISTENER_ENUM(MouseButton, m_mouseButtonListeners)
ZUVO_WINDOW_CORE_LISTENERS(FileDrop, IFileDropListener, m_fileDropListeners)
ZUVO_WINDOW_LISTENER_ENUM(FileDrop, m_fileDropListeners)
ZUVO_WINDOW_CORE_LISTENERS(Focus, IWindowFocusListener, m_focusListeners)
ZUVO_WINDOW_LISTENER_ENUM(Focus, m_focusListeners)
ZUVO_WINDOW_CORE_LISTENERS(WindowRect, IWindowRectListener, m_windowRectListeners)
ZUVO_WINDOW_LISTENER_ENUM(WindowRect, m_windowRectListeners)
ZUVO_WINDOW_OWN_LISTENERS(ObjectDestruct, IObjectDestructListener, m_objectDestructListeners)
ZUVO_WINDOW_OWN_LISTENERS(DisplayLink, IWindowDisplayLinkListener, m_displayLinkListeners)
ZUVO_WINDOW_LISTENER_ENUM(DisplayLink, m_displayLinkListeners)
ZUVO_WINDOW_OWN_LISTENERS(Visibility, IWindowVisibilityListener, m_visibilityListeners)
ZUVO_WINDOW_LISTENER_ENUM(Visibility, m_visibilityListeners)

#undef ZUVO_WINDOW_CORE_LISTENERS
#undef ZUVO_WINDOW_OWN_LISTENERS
#undef ZUVO_WINDOW_LISTENER_ENUM

void CWindow::addMouseDragListenerWeak(IMouseDragListener* listener) {
    addMouseDragListenerWeakImpl(listener);
}

void CWindow::addMouseDragListenerStrong(IMouseDragListener* listener) {
    addMouseDragListenerStrongImpl(listener);
}

bool CWindow::removeMouseDragListener(IMouseDragListener* listener) {
    return removeMouseDragListenerImpl(listener);
}

PT<IFrailEnum> CWindow::getFrailMouseDragListenerEnum() const {
    return getFrailMouseDragListenerEnumImpl();
}

void CWindow::addMouseDragListenerWeakImpl(IMouseDragListener* listener) {
    checkListener(listener, "addMouseDragListenerWeak", this);
    if (m_coreWindow) m_coreWindow->addMouseDragListenerWeak(listener);
    m_mouseDragListeners.addWeak(listener);
}

void CWindow::addMouseDragListenerStrongImpl(IMouseDragListener* listener) {
    checkListener(listener, "addMouseDragListenerStrong", this);
    if (m_coreWindow) m_coreWindow->addMouseDragListenerStrong(listener);
    m_mouseDragListeners.addStrong(listener);
}

bool CWindow::removeMouseDragListenerImpl(IMouseDragListener* listener) {
    if (m_coreWindow) m_coreWindow->removeMouseDragListener(listener);
    return m_mouseDragListeners.remove(listener);
}

PT<IFrailEnum> CWindow::getFrailMouseDragListenerEnumImpl() const {
    return m_mouseDragListeners.getFrailEnum();
}

// ---------------------------------------------------------------- announcements

void CWindow::notifyVisibilityListeners() {
    IWindow* self = this;
    m_visibilityListeners.notify([self](IWindowVisibilityListener* listener) {
        listener->onWindowVisibilityChanged(self);
    });
}

void CWindow::notifyWindowRectListeners() {
    IWindow* self = this;
    m_windowRectListeners.notify([self](IWindowRectListener* listener) { listener->onWindowRectChanged(self); });
}

void CWindow::notifyDisplayLinkListeners(bool established) {
    // A listener may drop the last reference to the window.
    P<IWindow> self(this);
    IWindow* window = self.get();
    m_displayLinkListeners.notify([window, established](IWindowDisplayLinkListener* listener) {
        if (established) {
            listener->onWindowEstablishedDisplayLink(window);
        } else {
            listener->onWindowLosingDisplayLink(window);
        }
    });
}

void CWindow::notifyObjectDestructListeners() {
    P<IBase> self(static_cast<IBase*>(this));
    IBase* object = self.get();
    m_objectDestructListeners.notify([object](IObjectDestructListener* listener) {
        listener->onObjectDestruct(object);
    });
}

} // namespace gui
} // namespace zuvo
