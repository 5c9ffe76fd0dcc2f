// The window core's listener lists, their notices and the tracking of the
// mouse crossing the window.
#include "zuvo/gui/wx/CoreWindow.h"

#include "zuvo/gui/wx/WindowSystem.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// A null listener is dropped without notice, so the public add methods built on this and
// addStrongTo accept null.
template <class T> void addWeakTo(TFrailArray<T>& list, T* listener) {
    if (listener) list.addWeak(listener);
}

template <class T> void addStrongTo(TFrailArray<T>& list, T* listener) {
    if (listener) list.addStrong(listener);
}

} // namespace

// Null returns before the tracking starts, which is why this pair does not use addWeakTo. Unlike
// the other lists, this one needs the window system's help; startMouseCrossTracking does nothing
// when tracking already runs, so each add may call it.
void CCoreWindow::addMouseCrossListenerWeak(IMouseCrossListener* listener) {
    if (!listener) return;
    m_mouseCrossListeners.addWeak(listener);
    startMouseCrossTracking();
}

void CCoreWindow::addMouseCrossListenerStrong(IMouseCrossListener* listener) {
    if (!listener) return;
    m_mouseCrossListeners.addStrong(listener);
    startMouseCrossTracking();
}

// An unknown listener gives false and leaves the tracking as it is. Tracking ends when the last
// listener is removed, and a later add starts it again.
bool CCoreWindow::removeMouseCrossListener(IMouseCrossListener* listener) {
    if (!m_mouseCrossListeners.remove(listener)) return false;
    if (m_mouseCrossListeners.getElementCount() == 0) cancelMouseCrossTracking();
    return true;
}

void CCoreWindow::addMouseMoveListenerWeak(IMouseMoveListener* listener) {
    addWeakTo(m_mouseMoveListeners, listener);
}

void CCoreWindow::addMouseMoveListenerStrong(IMouseMoveListener* listener) {
    addStrongTo(m_mouseMoveListeners, listener);
}

bool CCoreWindow::removeMouseMoveListener(IMouseMoveListener* listener) {
    return m_mouseMoveListeners.remove(listener);
}

// The length of this list decides, at the press of a button, whether handleMouseButtonEvent starts
// a drag and captures the mouse. A first listener added while a button is already down therefore
// waits for the next press.
void CCoreWindow::addMouseDragListenerWeak(IMouseDragListener* listener) {
    addWeakTo(m_mouseDragListeners, listener);
}

void CCoreWindow::addMouseDragListenerStrong(IMouseDragListener* listener) {
    addStrongTo(m_mouseDragListeners, listener);
}

bool CCoreWindow::removeMouseDragListener(IMouseDragListener* listener) {
    return m_mouseDragListeners.remove(listener);
}

void CCoreWindow::addMouseButtonListenerWeak(IMouseButtonListener* listener) {
    addWeakTo(m_mouseButtonListeners, listener);
}

void CCoreWindow::addMouseButtonListenerStrong(IMouseButtonListener* listener) {
    addStrongTo(m_mouseButtonListeners, listener);
}

bool CCoreWindow::removeMouseButtonListener(IMouseButtonListener* listener) {
    return m_mouseButtonListeners.remove(listener);
}

void CCoreWindow::addFileDropListenerWeak(IFileDropListener* listener) {
    addWeakTo(m_fileDropListeners, listener);
}

void CCoreWindow::addFileDropListenerStrong(IFileDropListener* listener) {
    addStrongTo(m_fileDropListeners, listener);
}

bool CCoreWindow::removeFileDropListener(IFileDropListener* listener) {
    return m_fileDropListeners.remove(listener);
}

void CCoreWindow::setFileDroppingEnabled(bool) {
    // No native window is made a drop target: the flag stays off.
    m_fileDroppingEnabled = false;
}

void CCoreWindow::addFocusListenerWeak(IWindowFocusListener* listener) {
    addWeakTo(m_focusListeners, listener);
}

void CCoreWindow::addFocusListenerStrong(IWindowFocusListener* listener) {
    addStrongTo(m_focusListeners, listener);
}

bool CCoreWindow::removeFocusListener(IWindowFocusListener* listener) {
    return m_focusListeners.remove(listener);
}

void CCoreWindow::addWindowRectListenerWeak(IWindowRectListener* listener) {
    addWeakTo(m_windowRectListeners, listener);
}

void CCoreWindow::addWindowRectListenerStrong(IWindowRectListener* listener) {
    addStrongTo(m_windowRectListeners, listener);
}

bool CCoreWindow::removeWindowRectListener(IWindowRectListener* listener) {
    return m_windowRectListeners.remove(listener);
}

void CCoreWindow::addMessageHandlerWeak(IWXMessageHandler* handler) {
    addWeakTo(m_messageHandlers, handler);
}

void CCoreWindow::addMessageHandlerStrong(IWXMessageHandler* handler) {
    addStrongTo(m_messageHandlers, handler);
}

bool CCoreWindow::removeMessageHandler(IWXMessageHandler* handler) {
    return m_messageHandlers.remove(handler);
}

void CCoreWindow::setDragDropTargetWeak(IDragDropTarget*) {}

void CCoreWindow::setDragDropTargetStrong(IDragDropTarget*) {}

void CCoreWindow::setIgnoreRectChangesDuringUserResize(bool ignore) {
    m_ignoreRectChanges = ignore;
}

bool CCoreWindow::getIgnoreRectChangesDuringUserResize() const {
    return m_ignoreRectChanges;
}

void CCoreWindow::notifyWindowRectListeners() {
    // A listener may release the last reference to the window during the walk; this one keeps the
    // core, and with it the list being walked, until the walk is over.
    P<IBase> keep(static_cast<IBase*>(this));
    IWindow* window = m_facade;
    walkListeners(m_windowRectListeners, [window](IWindowRectListener* l) { l->onWindowRectChanged(window); });
}

// Called on gaining and on losing the focus alike. The listener gets just the window and not the
// direction of the change, which the focus handlers pass to the facade beforehand.
void CCoreWindow::notifyFocusListeners() {
    P<IBase> keep(static_cast<IBase*>(this));
    IWindow* window = m_facade;
    walkListeners(m_focusListeners, [window](IWindowFocusListener* l) { l->onWindowFocusChanged(window); });
}

bool CCoreWindow::handleMoveEvent(wxMoveEvent&) {
    // While m_geometryGuard is set, native moves bring no notice, so code that sets it has to call
    // notifyWindowRectListeners itself if listeners should hear of the change.
    if (!m_geometryGuard) notifyWindowRectListeners();
    return true;
}

bool CCoreWindow::handleSizeEvent(wxSizeEvent&) {
    if (!m_geometryGuard) notifyWindowRectListeners();
    return true;
}

// ---------------------------------------------------------------- mouse-cross tracking

void CCoreWindow::startMouseCrossTracking() {
    // Without a window system the flag stays false, so a later add tries again.
    if (m_mouseCrossTracking || !m_windowSystem) return;
    m_windowSystem->startMouseCrossTracking(this);
    // Set after the call, so tracking counts as running only if starting it did not throw.
    m_mouseCrossTracking = true;
}

void CCoreWindow::cancelMouseCrossTracking() {
    if (!m_mouseCrossTracking) return;
    // Cleared before the call, so a nested or repeated cancel does nothing.
    m_mouseCrossTracking = false;
    if (m_windowSystem) m_windowSystem->cancelMouseCrossTracking(this);
}

} // namespace wx
} // namespace gui
} // namespace zuvo
