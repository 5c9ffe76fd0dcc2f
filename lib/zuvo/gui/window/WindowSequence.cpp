#include "zuvo/gui/window/WindowSequence.h"

#include "zuvo/containers/Array.h"
#include "zuvo/core/Enum.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
namespace gui {

CCycleWindowSequence::CCycleWindowSequence() : m_windows(10) {}

CCycleWindowSequence::CCycleWindowSequence(IEnum& elements) : m_windows(10) {
    try {
        addAllWindows(elements);
    } catch (...) {
        // The windows added so far must not keep a sequence that never was.
        removeAllWindows();
        throw;
    }
}

CCycleWindowSequence::~CCycleWindowSequence() {}

int CCycleWindowSequence::getWindowCount() const {
    return m_windows.count;
}

PT<IWindow> CCycleWindowSequence::getWindowAt(int index) const {
    return PT<IWindow>(m_windows[index]);
}

int CCycleWindowSequence::findWindow(IWindow const* window) const {
    for (int i = 0; i < m_windows.count; ++i) {
        if (m_windows[i] == window) return i;
    }
    return -1;
}

bool CCycleWindowSequence::containsWindow(IWindow const* window) const {
    return findWindow(window) >= 0;
}

PT<IEnum> CCycleWindowSequence::getWindowEnum() const {
    P<CArray> snapshot = newObj<CArray>();
    for (int i = 0; i < m_windows.count; ++i) snapshot->add(m_windows[i]);
    return snapshot->getElementEnum();
}

PT<IWindow> CCycleWindowSequence::getFirstWindow() const {
    if (m_windows.count == 0) return nullptr;
    return PT<IWindow>(m_windows[0]);
}

PT<IWindow> CCycleWindowSequence::getNextWindow(IWindow* window) const {
    int index = findWindow(window);
    if (index < 0) return nullptr;
    int next = index + 1 < m_windows.count ? index + 1 : 0;
    return PT<IWindow>(m_windows[next]);
}

PCT<IWindow> CCycleWindowSequence::getNextWindow(IWindow const* window) const {
    return PCT<IWindow>(getNextWindow(const_cast<IWindow*>(window)));
}

PT<IWindow> CCycleWindowSequence::getPrevWindow(IWindow* window) const {
    int index = findWindow(window);
    if (index < 0) return nullptr;
    int previous = index > 0 ? index - 1 : m_windows.count - 1;
    return PT<IWindow>(m_windows[previous]);
}

PCT<IWindow> CCycleWindowSequence::getPrevWindow(IWindow const* window) const {
    return PCT<IWindow>(getPrevWindow(const_cast<IWindow*>(window)));
}

void CCycleWindowSequence::addWindow(IWindow* window) {
    insertWindowAt(-1, window);
}

void CCycleWindowSequence::insertWindowAt(int index, IWindow* window) {
    int count = m_windows.count;
    if (index < 0) index = count;
    m_windows.moveRange(index, index + 1, count - index);
    m_windows.setCount(count + 1);
    m_windows[index] = window;
    try {
        window->addObjectDestructListenerStrong(this);
    } catch (...) {
        // An entry the window does not know of would outlive it.
        m_windows.moveRange(index + 1, index, count - index);
        m_windows.setCount(count);
        throw;
    }
}

bool CCycleWindowSequence::removeWindow(IWindow* window) {
    int index = findWindow(window);
    if (index < 0) return false;
    removeWindowAt(index);
    return true;
}

void CCycleWindowSequence::removeWindowAt(int index) {
    IWindow* window = m_windows[index];
    int count = m_windows.count;
    m_windows.moveRange(index + 1, index, count - index - 1);
    m_windows.setCount(count - 1);
    // The window may hold the last reference to this sequence.
    P<IBase> self(static_cast<IWindowSequence*>(this));
    window->removeObjectDestructListener(this);
}

void CCycleWindowSequence::removeAllWindows() {
    P<IBase> self(static_cast<IWindowSequence*>(this));
    while (m_windows.count > 0) removeWindowAt(m_windows.count - 1);
}

void CCycleWindowSequence::addAllWindows(IEnum& elements) {
    insertAllWindowsAt(-1, elements);
}

void CCycleWindowSequence::insertAllWindowsAt(int index, IEnum& elements) {
    while (elements.hasMore()) {
        P<IBase> element = elements.next();
        IWindow* window = cast<IWindow>(element.get());
        insertWindowAt(index, window);
        if (index >= 0) ++index;
    }
}

void CCycleWindowSequence::removeAllWindows(IEnum& elements) {
    P<IBase> self(static_cast<IWindowSequence*>(this));
    while (elements.hasMore()) {
        P<IBase> element = elements.next();
        removeWindow(cast<IWindow>(element.get()));
    }
}

void CCycleWindowSequence::onObjectDestruct(IBase* object) {
    IWindow* window = tryCast<IWindow>(object);
    if (!window) return;
    // Every entry: the window announces its end once per listener entry, but
    // an entry removed during that announcement is not called again.
    P<IBase> self(static_cast<IWindowSequence*>(this));
    while (removeWindow(window)) {
    }
}

} // namespace gui
} // namespace zuvo
