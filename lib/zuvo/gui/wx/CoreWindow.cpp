#include "zuvo/gui/wx/CoreWindow.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/tooltip.h>
#include <wx/control.h>
#include <wx/window.h>

#include "zuvo/core/Enum.h"
#include "zuvo/services/KeyTriggerManager.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowMenu.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/MouseCursor.h"
#include "zuvo/gui/wx/WindowSystem.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// Appends every entry of the facade's list with its hold.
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

} // namespace

// ---------------------------------------------------------------- construction and destruction

CCoreWindow::CCoreWindow(IWindow* facade, IWXWindowSystem* windowSystem, wxWindow* nativeWindow, bool child)
    : m_nativeWindow(nullptr),
      m_facade(nullptr),
      m_lastChildID(1000),
      m_mouseInside(false),
      m_mouseCrossTracking(false),
      m_currentLayoutSize(0, 0, true, true),
      m_fileDroppingEnabled(false),
      m_child(false),
      m_dragButton(-1),
      m_dragBeginPosition(0, 0),
      m_lastDragPosition(0, 0),
      m_dragBeginPending(false),
      m_geometryGuard(false),
      m_ignoreRectChanges(false),
      m_tabMovedFocus(false) {
    if (nativeWindow) nativeWindow->PushEventHandler(this);
    m_nativeWindow = nativeWindow;
    m_child = child;
    m_windowSystem = windowSystem;
    m_facade = facade;
    try {
        takeOverFacadeState();
    } catch (...) {
        // Nothing of the failed core may stay behind in the native window or
        // the window system.
        if (m_nativeWindow) unlinkFrom(m_nativeWindow);
        m_nativeWindow = nullptr;
        cancelMouseCrossTracking();
        throw;
    }
}

void CCoreWindow::takeOverFacadeState() {
    IWindow* facade = m_facade;
    {
        P<IFont> font = facade->getFont();
        CCoreWindow::setFontImpl(font.get());
    }
    CCoreWindow::setVisibleImpl(facade->isVisible());
    bool const enabled = facade->isEnabled();
    if (m_nativeWindow) m_nativeWindow->Enable(enabled);
    CCoreWindow::setTextImpl(facade->getText());
    m_browseSequence = facade->getBrowseSequence();
    if (facade->hasFocus() && m_nativeWindow) m_nativeWindow->SetFocus();
    {
        P<IMouseCursor> cursor = facade->getMouseCursor();
        CCoreWindow::setMouseCursor(cursor.get());
    }
    takeOverListeners(facade->getFrailMouseCrossListenerEnum(), m_mouseCrossListeners);
    if (m_mouseCrossListeners.getElementCount() > 0) startMouseCrossTracking();
    takeOverListeners(facade->getFrailMouseMoveListenerEnum(), m_mouseMoveListeners);
    takeOverListeners(facade->getFrailMouseDragListenerEnum(), m_mouseDragListeners);
    takeOverListeners(facade->getFrailMouseButtonListenerEnum(), m_mouseButtonListeners);
    takeOverListeners(facade->getFrailWindowRectListenerEnum(), m_windowRectListeners);
    takeOverListeners(facade->getFrailFocusListenerEnum(), m_focusListeners);
    takeOverListeners(facade->getFrailFileDropListenerEnum(), m_fileDropListeners);
    CCoreWindow::setFileDroppingEnabled(facade->isFileDroppingEnabled());
    {
        PFrail<IDragDropTarget> target = facade->getDragDropTarget();
    }
    {
        P<IWindowMenu> menu = facade->getMenu();
        CCoreWindow::beginSetMenu(menu.get());
    }
    {
        P<IWindowMenu> menu = facade->getMenu();
        CCoreWindow::endSetMenu(menu.get());
    }
    CCoreWindow::setToolTipText(facade->getToolTipText());
    m_geometryGuard = false;
    P<IEnum> triggers = facade->getKeyTriggerEnum();
    while (triggers && triggers->hasMore()) {
        P<IBase> trigger = triggers->next();
        CCoreWindow::addKeyTrigger(cast<IKeyTrigger>(trigger.get()));
    }
}

CCoreWindow::~CCoreWindow() {
    if (m_nativeWindow) unlinkFrom(m_nativeWindow);
    m_nativeWindow = nullptr;
    // The window system keeps plain pointers: none may outlive the core.
    cancelMouseCrossTracking();
}

void CCoreWindow::unlinkFrom(wxWindow* window) {
    // Also right when something was pushed after the core.
    window->RemoveEventHandler(this);
}

wxWindow* CCoreWindow::getWxWindow() const {
    return m_nativeWindow;
}

int CCoreWindow::newChildID() {
    return ++m_lastChildID;
}

bool CCoreWindow::handleDestroyEvent(wxWindowDestroyEvent&) {
    m_nativeWindow = nullptr;
    return true;
}

// ---------------------------------------------------------------- features and properties

PT<IBase> CCoreWindow::getFeature(std::type_info const& type) {
    return getFeatureImpl(type);
}

PCT<IBase> CCoreWindow::getFeature(std::type_info const& type) const {
    return getFeatureImpl(type);
}

PT<IBase> CCoreWindow::getFeatureImpl(std::type_info const&) const {
    return nullptr;
}

void CCoreWindow::onPropertyChanged(String const& name) {
    onPropertyChangedImpl(name);
}

void CCoreWindow::onPropertyAdded(String const& name) {
    onPropertyAddedImpl(name);
}

void CCoreWindow::onPropertyRemoved(String const& name) {
    onPropertyRemovedImpl(name);
}

void CCoreWindow::onAllPropertiesRemoved() {
    onAllPropertiesRemovedImpl();
}

void CCoreWindow::onPropertyChangedImpl(String const&) {}

void CCoreWindow::onPropertyAddedImpl(String const&) {}

void CCoreWindow::onPropertyRemovedImpl(String const&) {}

void CCoreWindow::onAllPropertiesRemovedImpl() {}

// ---------------------------------------------------------------- text and colours

void CCoreWindow::setText(String const& text) {
    setTextImpl(text);
}

String CCoreWindow::getText() const {
    return getTextImpl();
}

void CCoreWindow::setTextImpl(String const& text) {
    if (!m_nativeWindow) return;
    wxString const label = wxStringFromString(text);
    // A control reads '&' as the mark of a mnemonic; the text is shown as it is.
    if (wxControl* control = dynamic_cast<wxControl*>(m_nativeWindow)) {
        control->SetLabelText(label);
    } else {
        m_nativeWindow->SetLabel(label);
    }
}

String CCoreWindow::getTextImpl() const {
    if (!m_nativeWindow) return String(nil);
    if (wxControl const* control = dynamic_cast<wxControl const*>(m_nativeWindow)) {
        return stringFromWxString(control->GetLabelText());
    }
    return stringFromWxString(m_nativeWindow->GetLabel());
}

void CCoreWindow::setTextStyles(ITextStyles* styles) {
    m_textStyles = styles;
}

void CCoreWindow::setTextColor(CColor const& color) {
    setTextColorImpl(color);
}

void CCoreWindow::setDefaultTextColor() {
    setDefaultTextColorImpl();
}

bool CCoreWindow::getTextColor(CColor& color) const {
    if (!m_nativeWindow) return false;
    wxColour const colour = m_nativeWindow->GetForegroundColour();
    if (colour.IsOk()) color = colorFromWxColor(colour);
    return true;
}

void CCoreWindow::setBackColor(CColor const& color) {
    setBackColorImpl(color);
}

void CCoreWindow::setDefaultBackColor() {
    setDefaultBackColorImpl();
}

bool CCoreWindow::getBackColor(CColor& color) const {
    if (!m_nativeWindow) return false;
    wxColour const colour = m_nativeWindow->GetBackgroundColour();
    if (colour.IsOk()) color = colorFromWxColor(colour);
    return true;
}

void CCoreWindow::setTextColorImpl(CColor const& color) {
    if (m_nativeWindow) m_nativeWindow->SetForegroundColour(wxColorFromColor(color, 255));
}

void CCoreWindow::setDefaultTextColorImpl() {
    if (m_nativeWindow) m_nativeWindow->SetForegroundColour(wxNullColour);
}

void CCoreWindow::setBackColorImpl(CColor const& color) {
    if (m_nativeWindow) m_nativeWindow->SetBackgroundColour(wxColorFromColor(color, 255));
}

void CCoreWindow::setDefaultBackColorImpl() {
    if (m_nativeWindow) m_nativeWindow->SetBackgroundColour(wxNullColour);
}

// ---------------------------------------------------------------- visibility and enabling

void CCoreWindow::setVisible(bool visible) {
    setVisibleImpl(visible);
}

void CCoreWindow::setVisibleImpl(bool visible) {
    if (m_nativeWindow) m_nativeWindow->Show(visible);
}

bool CCoreWindow::isVisible() const {
    return m_nativeWindow && m_nativeWindow->IsShown();
}

bool CCoreWindow::isOnDisplay() const {
    return m_nativeWindow && m_nativeWindow->IsShownOnScreen();
}

void CCoreWindow::setEnabled(bool enabled) {
    if (m_nativeWindow) m_nativeWindow->Enable(enabled);
}

bool CCoreWindow::isEnabled() const {
    return m_nativeWindow && m_nativeWindow->IsEnabled();
}

void CCoreWindow::bringToFront() {
    bringToFrontImpl();
}

void CCoreWindow::bringToFrontImpl() {
    if (m_nativeWindow) m_nativeWindow->Raise();
}

// ---------------------------------------------------------------- geometry

void CCoreWindow::setPosition(CPoint const& position) {
    setPositionImpl(position);
}

void CCoreWindow::setPositionImpl(CPoint const& position) {
    if (!m_nativeWindow) return;
    // -1 is a position like any other, not "keep the present one".
    guardedGeometry([&] {
        m_nativeWindow->SetSize(position.x, position.y, wxDefaultCoord, wxDefaultCoord,
                                wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
    });
}

CPoint CCoreWindow::getPosition() const {
    return getPositionImpl();
}

CPoint CCoreWindow::getPositionImpl() const {
    return m_nativeWindow ? pointFromWxPoint(m_nativeWindow->GetPosition()) : CPoint(0, 0);
}

void CCoreWindow::setSize(CSize const& size) {
    setSizeImpl(size);
}

void CCoreWindow::setSizeImpl(CSize const& size) {
    if (!m_nativeWindow) return;
    guardedGeometry([&] {
        m_nativeWindow->SetSize(wxDefaultCoord, wxDefaultCoord, size.width, size.height, wxSIZE_USE_EXISTING);
    });
}

CSize CCoreWindow::getSize() const {
    return getSizeImpl();
}

CSize CCoreWindow::getSizeImpl() const {
    return m_nativeWindow ? sizeFromWxSize(m_nativeWindow->GetSize()) : CSize(0, 0);
}

void CCoreWindow::setRect(CRect const& rect) {
    setRectImpl(rect);
}

void CCoreWindow::setRectImpl(CRect const& rect) {
    if (!m_nativeWindow) return;
    guardedGeometry([&] {
        m_nativeWindow->SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
    });
}

CRect CCoreWindow::getRect() const {
    return getRectImpl();
}

CRect CCoreWindow::getRectImpl() const {
    if (!m_nativeWindow) return CRect(0, 0, 0, 0);
    wxPoint const position = m_nativeWindow->GetPosition();
    wxSize const size = m_nativeWindow->GetSize();
    return CRect(position.x, position.y, size.x, size.y);
}

CRect CCoreWindow::getClientRect() const {
    if (!m_nativeWindow) return CRect(0, 0, 0, 0);
    wxPoint const origin = m_nativeWindow->GetClientAreaOrigin();
    wxSize const size = m_nativeWindow->GetClientSize();
    return CRect(origin.x, origin.y, size.x, size.y);
}

CSize CCoreWindow::calcFullSizeFromClientSize(CSize const& size) const {
    return calcFullSizeFromClientSizeImpl(size);
}

CSize CCoreWindow::calcFullSizeFromClientSizeImpl(CSize const& size) const {
    if (!m_nativeWindow) return CSize(0, 0);
    wxSize const full = m_nativeWindow->GetSize();
    wxSize const client = m_nativeWindow->GetClientSize();
    return CSize(size.width + (full.x - client.x), size.height + (full.y - client.y));
}

CSize CCoreWindow::calcFullSizeFromContentSize(CSize const& size) const {
    return calcFullSizeFromContentSizeImpl(size);
}

CSize CCoreWindow::calcFullSizeFromContentSizeImpl(CSize const& size) const {
    return calcFullSizeFromClientSizeImpl(size);
}

CSize CCoreWindow::calcClientSizeFromFullSize(CSize const& size) const {
    return calcClientSizeFromFullSizeImpl(size);
}

CSize CCoreWindow::calcClientSizeFromFullSizeImpl(CSize const& size) const {
    if (!m_nativeWindow) return CSize(0, 0);
    wxSize const full = m_nativeWindow->GetSize();
    wxSize const client = m_nativeWindow->GetClientSize();
    return CSize(size.width - (full.x - client.x), size.height - (full.y - client.y));
}

CPoint CCoreWindow::calcClientOriginFromPosition(CPoint const&) const {
    return CPoint(0, 0);
}

CPoint CCoreWindow::getClientAreaPosition() const {
    if (!m_nativeWindow) return CPoint(0, 0);
    // Both on the screen: a child's own position is its parent's business.
    wxPoint const client = m_nativeWindow->ClientToScreen(wxPoint(0, 0));
    wxPoint const outer = m_nativeWindow->GetScreenPosition();
    return CPoint(client.x - outer.x, client.y - outer.y);
}

CRect CCoreWindow::getRectOnScreen() const {
    if (!m_nativeWindow) return CRect(0, 0, 0, 0);
    wxPoint const position = m_nativeWindow->GetScreenPosition();
    wxSize const size = m_nativeWindow->GetSize();
    return CRect(position.x, position.y, size.x, size.y);
}

void CCoreWindow::setSizeLimits(int, IGUISizeLimits*) {}

// ---------------------------------------------------------------- native windows

PT<IBase> CCoreWindow::getNativeWindow() {
    return PT<IBase>(static_cast<ICoreWindow*>(cast<IWXCoreWindow>(static_cast<IBase*>(this))));
}

PCT<IBase> CCoreWindow::getNativeWindow() const {
    return PCT<IBase>(static_cast<ICoreWindow const*>(cast<IWXCoreWindow>(static_cast<IBase const*>(this))));
}

PT<IBase> CCoreWindow::getNativeContentWindow() {
    return getNativeContentWindowImpl();
}

PCT<IBase> CCoreWindow::getNativeContentWindow() const {
    return getNativeContentWindowImpl();
}

PT<IBase> CCoreWindow::getNativeContentWindowImpl() {
    return getNativeWindow();
}

PCT<IBase> CCoreWindow::getNativeContentWindowImpl() const {
    return getNativeWindow();
}

// ---------------------------------------------------------------- layout

void CCoreWindow::layoutBegin() {
    layoutBeginImpl();
}

bool CCoreWindow::layoutContinue(bool force) {
    return layoutContinueImpl(force);
}

void CCoreWindow::layoutAbort() {
    layoutAbortImpl();
}

void CCoreWindow::layoutFinish(CPoint const& position) {
    layoutFinishImpl(position);
}

void CCoreWindow::setCurrentLayoutSize(CLayoutSize const& size) {
    setCurrentLayoutSizeImpl(size);
}

CLayoutSize CCoreWindow::getCurrentLayoutSize() const {
    return getCurrentLayoutSizeImpl();
}

CLayoutSize CCoreWindow::layoutGetDesiredSize(int sizeType) const {
    return layoutGetDesiredSizeImpl(sizeType);
}

bool CCoreWindow::needsValidateSize() const {
    return needsValidateSizeImpl();
}

void CCoreWindow::validateSize(CSize& size) const {
    validateSizeImpl(size);
}

void CCoreWindow::layoutBeginImpl() {
    m_currentLayoutSize.widthFinal = false;
    m_currentLayoutSize.heightFinal = false;
}

bool CCoreWindow::layoutContinueImpl(bool) {
    return false;
}

void CCoreWindow::layoutAbortImpl() {}

void CCoreWindow::layoutFinishImpl(CPoint const& position) {
    CRect const target(position.x, position.y, m_currentLayoutSize.width, m_currentLayoutSize.height);
    CRect const present = getRect();
    if (present.x == target.x && present.y == target.y && present.width == target.width &&
        present.height == target.height) {
        return;
    }
    setRect(target);
}

void CCoreWindow::setCurrentLayoutSizeImpl(CLayoutSize const& size) {
    m_currentLayoutSize = size;
}

CLayoutSize CCoreWindow::getCurrentLayoutSizeImpl() const {
    return m_currentLayoutSize;
}

CLayoutSize CCoreWindow::layoutGetDesiredSizeImpl(int) const {
    return CLayoutSize(0, 0, true, true);
}

bool CCoreWindow::needsValidateSizeImpl() const {
    return false;
}

void CCoreWindow::validateSizeImpl(CSize&) const {}

// ---------------------------------------------------------------- painting

void CCoreWindow::invalidate(TConstOptArg<CRect> rect) {
    if (!m_nativeWindow) return;
    if (rect.get()) {
        wxRect const area = wxRectFromRect(*rect.get());
        m_nativeWindow->Refresh(true, &area);
    } else {
        m_nativeWindow->Refresh(true);
    }
}

void CCoreWindow::validate() {
    if (m_nativeWindow) m_nativeWindow->Refresh(true);
}

void CCoreWindow::repaint(TConstOptArg<CRect> rect) {
    invalidate(rect);
    validate();
}

// ---------------------------------------------------------------- fonts and text measuring

void CCoreWindow::setFont(IFont* font) {
    setFontImpl(font);
}

void CCoreWindow::setFontImpl(IFont* font) {
    if (!m_nativeWindow) return;
    if (!font) {
        m_nativeWindow->SetFont(*wxNORMAL_FONT);
        return;
    }
    P<IWXFont> native = cast<IWXFont>(static_cast<IBase*>(font));
    m_nativeWindow->SetFont(native->getWxFont());
}

PT<IFont> CCoreWindow::getFont() const {
    if (!m_nativeWindow) return nullptr;
    return newObj<CFont>(m_nativeWindow->GetFont(), static_cast<wxDC*>(nullptr));
}

PT<IFont> CCoreWindow::getDefaultFont() const {
    return newObj<CFont>(*wxNORMAL_FONT, static_cast<wxDC*>(nullptr));
}

wxFont CCoreWindow::getWxFont() const {
    return m_nativeWindow ? m_nativeWindow->GetFont() : *wxNORMAL_FONT;
}

int CCoreWindow::calcFontHeight(wxFont const& font) const {
    if (!m_nativeWindow) return 0;
    int width = 0, height = 0;
    m_nativeWindow->GetTextExtent(wxT("QAY"), &width, &height, nullptr, nullptr, &font);
    return height;
}

int CCoreWindow::calcFontHeight(IWXFont const* font) const {
    if (!m_nativeWindow) return 0;
    return calcFontHeight(font->getWxFont());
}

CSize CCoreWindow::calcFontTextSize(IWXFont const* font, wchar_t const* text, int length, bool fontHeight) const {
    if (!m_nativeWindow) return CSize(0, 0);
    wxFont const native = font->getWxFont();
    wxString const piece = text && length > 0 ? wxString(text, static_cast<size_t>(length)) : wxString();
    int width = 0, height = 0;
    m_nativeWindow->GetTextExtent(piece, &width, &height, nullptr, nullptr, &native);
    if (fontHeight) height = font->getAscent() + font->getDescent();
    return CSize(width, height);
}

CSize CCoreWindow::calcFontTextSize(IWXFont const* font, String const& text, bool fontHeight) const {
    String const wide = toWCharZ(text);
    return calcFontTextSize(font, reinterpret_cast<wchar_t const*>(wide->getData()), wide->getLength(),
                            fontHeight);
}

CSize CCoreWindow::calcWindowTextSize(String const& text, bool) const {
    if (!m_nativeWindow) return CSize(0, 0);
    P<IFont> font = getFont();
    IWXFont const* native = cast<IWXFont>(static_cast<IBase const*>(font.get()));
    return calcFontTextSize(native, text, true);
}

CSize CCoreWindow::calcBoundedWindowTextSize(String const& text, String const& minText, String const& maxText,
                                             bool fontHeight) const {
    CSize result = calcWindowTextSize(text, true);
    if (!minText->isNull()) {
        CSize const least = calcWindowTextSize(minText, true);
        if (result.width < least.width) result.width = least.width;
        if (result.height < least.height) result.height = least.height;
    }
    if (!maxText->isNull()) {
        CSize const most = calcWindowTextSize(maxText, fontHeight);
        if (result.width > most.width) result.width = most.width;
        if (result.height > most.height) result.height = most.height;
    }
    return result;
}

CSize CCoreWindow::calcTextSize(String const& text, TConstOptArg<IFont> font, bool fontHeight) const {
    if (!m_nativeWindow) return CSize(0, 0);
    if (font.get()) {
        IWXFont const* native = cast<IWXFont>(static_cast<IBase const*>(font.get()));
        PC<IWXFont> keep(native);
        return calcFontTextSize(native, text, fontHeight);
    }
    P<IFont> own = getFont();
    IWXFont const* native = cast<IWXFont>(static_cast<IBase const*>(own.get()));
    return calcFontTextSize(native, text, fontHeight);
}

// ---------------------------------------------------------------- tool tip, menu, browse sequence

void CCoreWindow::setToolTipText(String const& text) {
    if (!m_nativeWindow) return;
    if (text->isEmpty()) {
        if (m_nativeWindow->GetToolTip()) m_nativeWindow->UnsetToolTip();
        return;
    }
    m_nativeWindow->SetToolTip(wxStringFromString(text));
}

void CCoreWindow::deinitToolTip() {
    setToolTipText(String());
}

void CCoreWindow::beginSetMenu(IWindowMenu*) {}

void CCoreWindow::endSetMenu(IWindowMenu* menu) {
    m_menu = menu;
}

void CCoreWindow::setBrowseSequence(IWindowSequence* sequence) {
    m_browseSequence = sequence;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
