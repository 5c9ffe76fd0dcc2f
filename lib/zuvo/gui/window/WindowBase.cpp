// The window itself: life cycle, text, display link and window systems, the
// window tree, colours and fonts, visibility and focus, browse order, painting,
// cursor, tool tip and menu.
#include "zuvo/gui/window/WindowBase.h"

#include <exception>

#include "zuvo/containers/Array.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/window/WindowBaseHelpers.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/WindowMenu.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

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

// ---------------------------------------------------------------- browse order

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

} // namespace gui
} // namespace zuvo
