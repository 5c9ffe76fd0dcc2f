// What the window tells and hears: key triggers, drag and drop, features and
// properties, its listeners and the announcements to them.
#include "zuvo/gui/window/WindowBase.h"

#include "zuvo/containers/Array.h"
#include "zuvo/services/KeyTrigger.h"
#include "zuvo/core/ObjectDestructListener.h"
#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/window/WindowBaseHelpers.h"

namespace zuvo {
namespace gui {

namespace {

// A listener is checked before the core hears of it.
template <class T> void checkListener(T* listener, char const* method, CWindow const* window) {
    if (!listener) throwNullArgument("listener", method, window);
}

} // namespace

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
