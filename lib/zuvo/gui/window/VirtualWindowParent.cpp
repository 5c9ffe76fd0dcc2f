/*
 * Lets child windows share one host window: it keeps a record per child, listens to the host, and
 * passes input, focus changes and painting on to the children. setChildEventMask counts how many
 * children want a kind of event, so that the host's listeners come and go with the demand. Pointer
 * events reach the frontmost child found by hitTest, a drag stays with the child it began on, and
 * keys go to the child whose window has the focus. A child may change the records while it is
 * called, so shared state is updated before such calls or records are looked up again after them.
 */
#include "zuvo/gui/window/VirtualWindowParent.h"

#include <memory>
#include <vector>

#include "zuvo/core/Enum.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/Timer.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/DropEvents.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/VirtualWindow.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

namespace {

// Handed to ITimer::setDelay for the timer that checks the pointer again while it rests on a child
// with MaskMouseCross.
const int MousePosCheckDelay = 500;

// What a call out to a child needs, held while the call runs: the child may
// unregister, or its window go, meanwhile. Records are looked up again by
// their virtual window after every call out.
struct SChildCall {
    // Copies what is needed out of the record, so the record may be deleted during the call; it
    // must be built while the record is still valid.
    explicit SChildCall(CVirtualWindowParent::Child const* child)
        : window(child->window), core(child->virtualWindow) {}

    IBase* source() const { return static_cast<IBase*>(window.get()); }
    // The position in the child's coordinates, from its window's position now.
    CPoint toChild(CPoint const& position) const {
        // With the child's window at (30, 40), the host position (35, 50) becomes (5, 10).
        CPoint origin = window->getPosition();
        return CPoint(position.x - origin.x, position.y - origin.y);
    }

    P<IWindow> window;
    P<IVirtualWindow> core;
};

} // namespace

// ---------------------------------------------------------------- life cycle

CVirtualWindowParent::CVirtualWindowParent(IWindow* window)
    : m_window(cast<IWindow>(static_cast<IBase*>(window))), m_virtualWindow(nullptr), m_children(10) {
    initFields();
}

// The extra virtual window serves text measuring: virtualChildWindowCalcTextSize asks it when
// there is no host window.
CVirtualWindowParent::CVirtualWindowParent(IWindow* window, IVirtualWindow* virtualWindow)
    : m_window(cast<IWindow>(static_cast<IBase*>(window))), m_virtualWindow(virtualWindow), m_children(10) {
    initFields();
}

CVirtualWindowParent::~CVirtualWindowParent() {
    if (m_window) {
        IWindow* window = m_window;
        // Nothing may leave a destructor; the host keeps what it could not give back.
        try {
            window->removeMouseMoveListener(this);
            window->removeMouseButtonListener(this);
            window->removeMouseCrossListener(this);
            window->removeMouseDragListener(this);
            window->removeFocusListener(this);
            // The saved setting counts only while some child has MaskFileDrop; at 0 it was never
            // taken or has already been given back.
            if (m_fileDropCount > 0) {
                window->removeFileDropListener(this);
                window->setFileDroppingEnabled(m_savedFileDroppingEnabled);
            }
        } catch (...) {
        }
    }
    // The list owns its records, so they are deleted here.
    for (int i = m_children.count - 1; i >= 0; --i) delete m_children[i];
    m_children.setCount(0);
    m_mousePosCheckTimer = nullptr;
}

void CVirtualWindowParent::init() {
    initFields();
}

// The three child pointers refer to records owned by m_children, and unregistering clears them
// before the record is deleted. The counters start at 0 because no record holds a mask bit yet;
// from then on each must equal the number of records with its bit set.
void CVirtualWindowParent::initFields() {
    m_focusChild = nullptr;
    m_mouseInsideChild = nullptr;
    m_dragChild = nullptr;
    m_mouseCrossCount = 0;
    m_mouseMoveCount = 0;
    m_mouseButtonCount = 0;
    m_mouseDragCount = 0;
    m_fileDropCount = 0;
    m_focusCount = 0;
    m_savedFileDroppingEnabled = false;
}

// ---------------------------------------------------------------- records

CVirtualWindowParent::Child* CVirtualWindowParent::findChild(IVirtualWindow const* virtualWindow, int* index) const {
    for (int i = 0; i < m_children.count; ++i) {
        if (m_children[i]->virtualWindow == virtualWindow) {
            if (index) *index = i;
            return m_children[i];
        }
    }
    return nullptr;
}

CVirtualWindowParent::Child* CVirtualWindowParent::findChild(IWindow const* window, int* index) const {
    for (int i = 0; i < m_children.count; ++i) {
        if (m_children[i]->window == window) {
            if (index) *index = i;
            return m_children[i];
        }
    }
    return nullptr;
}

// Keeps the records ordered back to front, so the last one is the frontmost. The walk remembers
// the nearest registered sibling in front of the new child and puts the child at that sibling's
// index, just behind it. With records A, B and the host's order B, C, A from the front, C goes to
// index 1 and the list becomes A, C, B. With no registered sibling in front, the child goes to the
// end.
void CVirtualWindowParent::insertChild(Child* child) {
    int at = -1;
    P<IEnum> walk = m_window->getChildrenFrontToBackEnum();
    while (walk->hasMore()) {
        P<IBase> next = walk->next();
        IWindow const* window = tryCast<IWindow>(next.get());
        if (window == child->window) break;
        int index = -1;
        if (window && findChild(window, &index)) at = index;
    }
    int count = m_children.count;
    if (at < 0) at = count;
    m_children.moveRange(at, at + 1, count - at);
    m_children.setCount(count + 1);
    m_children[at] = child;
}

// Only closes the gap: the record is not deleted, and the caller must put it back in the list or
// free it.
void CVirtualWindowParent::removeChildAt(int index) {
    int count = m_children.count;
    m_children.moveRange(index + 1, index, count - index - 1);
    m_children.setCount(count - 1);
}

bool CVirtualWindowParent::hasChildren() const {
    return m_children.count > 0;
}

PT<IWindow> CVirtualWindowParent::getWindow() {
    return PT<IWindow>(m_window);
}

PCT<IWindow> CVirtualWindowParent::getWindow() const {
    return PCT<IWindow>(m_window);
}

PT<IWindow> CVirtualWindowParent::getFocusChildWindow() {
    return PT<IWindow>(m_focusChild ? m_focusChild->window : nullptr);
}

PCT<IWindow> CVirtualWindowParent::getFocusChildWindow() const {
    return PCT<IWindow>(m_focusChild ? m_focusChild->window : nullptr);
}

// ---------------------------------------------------------------- registration and masks

void CVirtualWindowParent::virtualChildWindowRegister(IWindow* window, IVirtualWindow* virtualWindow,
                                                      unsigned int eventMask) {
    if (!m_window) {
        throw CInvalidObjectStateError(String("a parent without a host window holds no children"),
                                       static_cast<IBase const*>(this), &typeid(CVirtualWindowParent));
    }
    if (!window || !virtualWindow) {
        throw CInvalidArgError(String(window ? "virtualWindow" : "window"), String("virtualChildWindowRegister"),
                               static_cast<IBase const*>(this), &typeid(CVirtualWindowParent));
    }
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    int index = -1;
    Child* child = findChild(virtualWindow, &index);
    // Registering a known virtual window again keeps its record: a different window gives it a new
    // place in the order, and the mask is replaced in either case.
    if (child) {
        if (child->window != window) {
            removeChildAt(index);
            child->window = window;
            try {
                insertChild(child);
            } catch (...) {
                // A record out of the list would be lost with its listeners.
                m_children.setCount(m_children.count + 1);
                m_children[m_children.count - 1] = child;
                throw;
            }
        }
        setChildEventMask(child, eventMask);
        return;
    }
    // Until the list holds the record, the unique_ptr owns it and frees it if insertChild throws;
    // hence the release only afterwards.
    std::unique_ptr<Child> record(new Child{window, virtualWindow, 0});
    insertChild(record.get());
    child = record.release();
    setChildEventMask(child, eventMask);
}

void CVirtualWindowParent::virtualChildWindowUnregister(IVirtualWindow* virtualWindow) {
    int index = -1;
    Child* found = findChild(virtualWindow, &index);
    if (!found) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    // Out of the list first: the bookkeeping calls the host.
    std::unique_ptr<Child> child(found);
    removeChildAt(index);
    // Cleared without telling the child: one that unregisters gets no leave, focus or drag end
    // event for it.
    if (m_mouseInsideChild == found) m_mouseInsideChild = nullptr;
    if (m_focusChild == found) m_focusChild = nullptr;
    if (m_dragChild == found) m_dragChild = nullptr;
    // A mask of 0 takes the child's bits out of the counters, and listeners that nobody needs any
    // more leave the host. The record is still alive here and is freed on return.
    setChildEventMask(found, 0);
}

void CVirtualWindowParent::virtualChildWindowSetEventMask(IVirtualWindow* virtualWindow, unsigned int eventMask) {
    Child* child = findChild(virtualWindow);
    if (!child) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    setChildEventMask(child, eventMask);
}

// Works on the difference between the old and the new mask: from 0011 to 0110, added is 0100 and
// removed is 0001. A counter moves only for a changed bit, so setting the same mask twice does
// nothing. A listener is added when its counter reaches 1 and removed when it falls to 0.
void CVirtualWindowParent::setChildEventMask(Child* child, unsigned int eventMask) {
    uint32_t added = eventMask & ~child->eventMask;
    uint32_t removed = child->eventMask & ~eventMask;
    child->eventMask = eventMask;
    IWindow* window = m_window;

    // MaskMouseMove and MaskMouseCross share one move listener, since entering a child is noticed
    // in onMouseMoveEvent. If one call adds both bits, this line adds the listener, and the cross
    // step below finds the move counter at 1 and does not add it again.
    if ((added & MaskMouseMove) && ++m_mouseMoveCount == 1 && m_mouseCrossCount == 0) {
        window->addMouseMoveListenerWeak(this);
    }
    if ((added & MaskMouseButton) && ++m_mouseButtonCount == 1) window->addMouseButtonListenerWeak(this);
    if ((added & MaskMouseCross) && ++m_mouseCrossCount == 1) {
        window->addMouseCrossListenerWeak(this);
        if (m_mouseMoveCount == 0) window->addMouseMoveListenerWeak(this);
    }
    if ((added & MaskMouseDrag) && ++m_mouseDragCount == 1) window->addMouseDragListenerWeak(this);
    if ((added & MaskFileDrop) && ++m_fileDropCount == 1) {
        window->addFileDropListenerWeak(this);
        // Read before dropping is switched on, so that the host's own setting comes back when the
        // last child gives up the bit.
        m_savedFileDroppingEnabled = window->isFileDroppingEnabled();
        window->setFileDroppingEnabled(true);
    }
    if ((added & MaskFocus) && ++m_focusCount == 1) window->addFocusListenerWeak(this);

    // The move listener stays while a child still needs it for MaskMouseCross; the cross step
    // below removes it once both counters are 0.
    if ((removed & MaskMouseMove) && --m_mouseMoveCount == 0 && m_mouseCrossCount == 0) {
        window->removeMouseMoveListener(this);
    }
    if ((removed & MaskMouseButton) && --m_mouseButtonCount == 0) window->removeMouseButtonListener(this);
    if ((removed & MaskMouseCross) && --m_mouseCrossCount == 0) {
        window->removeMouseCrossListener(this);
        stopMousePosCheckTimer();
        if (m_mouseMoveCount == 0) window->removeMouseMoveListener(this);
    }
    if ((removed & MaskMouseDrag) && --m_mouseDragCount == 0) window->removeMouseDragListener(this);
    if ((removed & MaskFileDrop) && --m_fileDropCount == 0) {
        window->removeFileDropListener(this);
        window->setFileDroppingEnabled(m_savedFileDroppingEnabled);
    }
    if ((removed & MaskFocus) && --m_focusCount == 0) window->removeFocusListener(this);
}

// ---------------------------------------------------------------- requests of the children

void CVirtualWindowParent::virtualChildWindowFetchFocus(IVirtualWindow* virtualWindow) {
    Child* child = findChild(virtualWindow);
    if (!child || child == m_focusChild) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    // With no focus child yet, the host must take the focus first. That can call back into this
    // object, so the record is looked up again, and nothing is left to do if a nested call has
    // already made this child the focus child.
    if (!m_focusChild) {
        P<IWindow> host(m_window);
        host->fetchFocus();
        child = findChild(virtualWindow);
        if (!child || child == m_focusChild) return;
    }
    // The previous child hears of its loss before the new one hears of its gain. The loss handler
    // may unregister the new child, in which case no child is told of a gain.
    if (Child* previous = m_focusChild) {
        sendFocus(previous, false);
        child = findChild(virtualWindow);
        if (!child) return;
    }
    m_focusChild = child;
    sendFocus(child, true);
}

bool CVirtualWindowParent::childRectToOwnRect(CRect& result, IVirtualWindow* virtualWindow,
                                              TConstOptArg<CRect> rect) {
    Child* child = findChild(virtualWindow);
    if (!child) return false;
    // No rectangle means the whole child. Otherwise the rectangle is shifted into the host's
    // coordinates: (5, 5, 10, 10) in a child at (30, 40) becomes (35, 45, 10, 10).
    if (rect.isNone()) {
        result = child->window->getRect();
    } else {
        CPoint origin = child->window->getPosition();
        result = CRect(rect->x + origin.x, rect->y + origin.y, rect->width, rect->height);
    }
    return true;
}

void CVirtualWindowParent::virtualChildWindowRepaint(IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect) {
    CRect area;
    if (!childRectToOwnRect(area, virtualWindow, rect)) return;
    m_window->repaint(&area);
}

void CVirtualWindowParent::virtualChildWindowInvalidate(IVirtualWindow* virtualWindow, TConstOptArg<CRect> rect) {
    CRect area;
    if (!childRectToOwnRect(area, virtualWindow, rect)) return;
    m_window->invalidate(&area);
}

void CVirtualWindowParent::virtualChildWindowValidate(IVirtualWindow* virtualWindow) {
    if (!findChild(virtualWindow)) return;
    m_window->validate();
}

void CVirtualWindowParent::virtualChildWindowBringToFront(IVirtualWindow* virtualWindow) {
    int index = -1;
    Child* child = findChild(virtualWindow, &index);
    if (!child) return;
    // The end of the list is the front, both for hitTest and for painting, so the record is taken
    // out and appended.
    removeChildAt(index);
    m_children.setCount(m_children.count + 1);
    m_children[m_children.count - 1] = child;
    virtualChildWindowInvalidate(virtualWindow, nil);
}

void CVirtualWindowParent::virtualChildWindowRectChanged(IVirtualWindow const* virtualWindow, CRect const& oldRect,
                                                         CRect const& newRect) {
    if (!findChild(virtualWindow)) return;
    P<IWindow> host(m_window);
    // Both areas are needed: the old one to show what the child covered, the new one to show the
    // child in its place.
    host->invalidate(&oldRect);
    host->invalidate(&newRect);
}

CSize CVirtualWindowParent::virtualChildWindowCalcTextSize(IVirtualWindow const*, String const& text,
                                                           TConstOptArg<IFont> font, bool fullLineHeight) const {
    if (m_window) return m_window->calcTextSize(text, font, fullLineHeight);
    if (m_virtualWindow) return m_virtualWindow->virtualWindowCalcTextSize(text, font, fullLineHeight);
    return CSize(0, 0);
}

// ---------------------------------------------------------------- hit test and the host's events

CVirtualWindowParent::Child* CVirtualWindowParent::hitTest(CPoint const& position) const {
    // Runs from the front to the back, so where children overlap the upper one wins; hidden
    // children let the position through to those behind.
    for (int i = m_children.count - 1; i >= 0; --i) {
        Child* child = m_children[i];
        if (child->window->isVisible() && child->virtualWindow->virtualWindowIsInside(position)) return child;
    }
    return nullptr;
}

void CVirtualWindowParent::sendCross(Child* child, int type) {
    if (!(child->eventMask & MaskMouseCross)) return;
    SChildCall call(child);
    P<CMouseCrossEvent> event = newObj<CMouseCrossEvent>(call.source(), type);
    call.core->virtualWindowHandleMouseCrossEvent(*event);
}

void CVirtualWindowParent::sendFocus(Child* child, bool focus) {
    if (!(child->eventMask & MaskFocus)) return;
    SChildCall call(child);
    call.core->virtualWindowHandleFocusEvent(focus);
}

void CVirtualWindowParent::onMouseMoveEvent(IMouseMoveEvent const& event) {
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    CPoint position = event.getMousePosition();
    Child* hit = hitTest(position);
    if (!hit) {
        Child* inside = m_mouseInsideChild;
        if (!inside) return;
        // Cleared before the leave event, so that a nested event does not send the leave a second
        // time.
        m_mouseInsideChild = nullptr;
        stopMousePosCheckTimer();
        sendCross(inside, 1);
        return;
    }
    // Used only to find the record again: hit may point to a deleted record once a child has been
    // called.
    IVirtualWindow* key = hit->virtualWindow;
    if (hit != m_mouseInsideChild) {
        Child* previous = m_mouseInsideChild;
        // The new child is noted before either event goes out, whether or not it wants cross
        // events. The order is leave for the old child, enter for the new one, then the move
        // itself; the sequence ends if the new child unregisters on the way.
        m_mouseInsideChild = hit;
        if (previous) {
            sendCross(previous, 1);
            hit = findChild(key);
            if (!hit) return;
        }
        sendCross(hit, 0);
        hit = findChild(key);
        if (!hit) return;
    }
    if (hit->eventMask & MaskMouseMove) {
        SChildCall call(hit);
        P<CMouseMoveEvent> move = newObj<CMouseMoveEvent>(call.source(), call.toChild(position));
        call.core->virtualWindowHandleMouseMoveEvent(*move);
        hit = findChild(key);
        if (!hit) return;
    }
    if (hit->eventMask & MaskMouseCross) startMousePosCheckTimer();
}

void CVirtualWindowParent::onMouseButtonEvent(IMouseButtonEvent const& event) {
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    CPoint position = event.getMousePosition();
    Child* hit = hitTest(position);
    // The child that is hit ends the search even if it does not want button events; nothing is
    // passed to a child behind it.
    if (!hit || !(hit->eventMask & MaskMouseButton)) return;
    SChildCall call(hit);
    P<CMouseButtonEvent> button = newObj<CMouseButtonEvent>(call.source(), event.getType(), event.getButtonNumber(),
                                                             call.toChild(position));
    call.core->virtualWindowHandleMouseButtonEvent(*button);
}

void CVirtualWindowParent::onMouseCrossEvent(IMouseCrossEvent const& event) {
    // Type 0 needs no work: the first move event over a child finds out which one was entered.
    if (event.getType() != 1) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    stopMousePosCheckTimer();
    Child* inside = m_mouseInsideChild;
    if (!inside) return;
    m_mouseInsideChild = nullptr;
    sendCross(inside, 1);
}

void CVirtualWindowParent::onFileDropEvent(IFileDropEvent const& event) {
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    CPoint position = event.getPosition();
    Child* hit = hitTest(position);
    if (!hit || !(hit->eventMask & MaskFileDrop)) return;
    SChildCall call(hit);
    P<IConstEnum> files = event.getFileEnum();
    P<CFileDropEvent> drop = newObj<CFileDropEvent>(call.source(), call.toChild(position), files);
    call.core->virtualWindowHandleFileDropEvent(*drop);
}

void CVirtualWindowParent::onMouseDragBegin(IMouseDragEvent const& event) {
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    Child* hit = hitTest(event.getMousePosition());
    if (!hit || !(hit->eventMask & MaskMouseDrag)) return;
    // Remembered so that later drag events skip the hit test and reach this child even when the
    // pointer is outside it.
    m_dragChild = hit;
    SChildCall call(hit);
    P<CMouseDragEvent> drag =
        newObj<CMouseDragEvent>(call.source(), call.toChild(event.getBeginMousePosition()),
                                call.toChild(event.getMousePosition()), event.getButtonNumber());
    call.core->virtualWindowHandleMouseDragBeginEvent(*drag);
}

void CVirtualWindowParent::onMouseDragMove(IMouseDragEvent const& event) {
    if (!m_dragChild) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    // Both points are converted with the child's position at this moment. A begin point of (110,
    // 60) is (10, 10) for a child at (100, 50), but (-10, 10) once the child has moved to (120,
    // 50).
    SChildCall call(m_dragChild);
    P<CMouseDragEvent> drag =
        newObj<CMouseDragEvent>(call.source(), call.toChild(event.getBeginMousePosition()),
                                call.toChild(event.getMousePosition()), event.getButtonNumber());
    call.core->virtualWindowHandleMouseDragMoveEvent(*drag);
}

void CVirtualWindowParent::onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) {
    if (!m_dragChild) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    SChildCall call(m_dragChild);
    // Cleared before the child is called, so the drag is already over for anything its handler
    // sets off; call still holds the child.
    m_dragChild = nullptr;
    P<CMouseDragEvent> drag =
        newObj<CMouseDragEvent>(call.source(), call.toChild(event.getBeginMousePosition()),
                                call.toChild(event.getMousePosition()), event.getButtonNumber());
    call.core->virtualWindowHandleMouseDragEndEvent(*drag, cancelled);
}

void CVirtualWindowParent::onWindowFocusChanged(IWindow* window) {
    // Only a loss matters here: when the host regains the focus, no child gets it back by this
    // path. A null window is treated as a loss.
    if (window && window->hasFocus()) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    clearChildWindowFocus();
}

void CVirtualWindowParent::clearChildWindowFocus() {
    Child* child = m_focusChild;
    if (!child) return;
    // Cleared first, so a child that asks for the focus again from its handler is not taken for
    // the one that already has it.
    m_focusChild = nullptr;
    sendFocus(child, false);
}

// ---------------------------------------------------------------- pointer check

void CVirtualWindowParent::startMousePosCheckTimer() {
    // Called for each move over a child with MaskMouseCross, so a timer that already exists is
    // kept.
    if (m_mousePosCheckTimer) return;
    P<ITimer> timer = ITimerManager::getGlobalInstance()->createTimer();
    timer->setDelay(MousePosCheckDelay);
    // Weakly: the parent drops the timer before it goes.
    timer->handlers().add(TDelegate1V<ITimer*>(this, &CVirtualWindowParent::onMousePosCheckTimer, false));
    timer->start();
    m_mousePosCheckTimer = timer;
}

void CVirtualWindowParent::stopMousePosCheckTimer() {
    // Letting go of the reference is all that is done; the null also allows the next start to
    // create a new timer.
    m_mousePosCheckTimer = nullptr;
}

// Feeds the current pointer position through onMouseMoveEvent as if the pointer had moved. This
// way a child that was hidden or moved away under a resting pointer still gets its leave event,
// and one that appeared there its enter event.
void CVirtualWindowParent::onMousePosCheckTimer(ITimer*) {
    if (!m_window) return;
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    P<IWindowSystem> system = m_window->getCurrentWindowSystem();
    // A host that lost its link has no pointer to ask about.
    if (!system) return;
    CPoint pointer = system->getMousePosition();
    CRect rect = m_window->getRectOnScreen();
    // The right and bottom edges are exclusive: with x = 100 and a width of 50, 149 is inside and
    // 150 is not. Outside the host nothing is sent from here; the leave comes through
    // onMouseCrossEvent.
    if (pointer.x < rect.x || pointer.x > rect.x + rect.width - 1 || pointer.y < rect.y ||
        pointer.y > rect.y + rect.height - 1) {
        return;
    }
    P<CMouseMoveEvent> move =
        newObj<CMouseMoveEvent>(static_cast<IBase*>(m_window), CPoint(pointer.x - rect.x, pointer.y - rect.y));
    onMouseMoveEvent(*move);
}

// ---------------------------------------------------------------- keys and painting

bool CVirtualWindowParent::handleKeyEvent(IKeyEvent const& event) {
    // Goes by the focus state of the child's window, not by m_focusChild, and no mask bit is asked
    // for. The result tells whether a child got the event, not what the child answered.
    for (int i = m_children.count - 1; i >= 0; --i) {
        Child* child = m_children[i];
        if (!child->window->hasFocus()) continue;
        P<IBase> self(static_cast<IVirtualWindowParent*>(this));
        SChildCall call(child);
        call.core->virtualWindowHandleKeyEvent(event);
        return true;
    }
    return false;
}

void CVirtualWindowParent::paintVirtualChildWindows(IDraw& draw) {
    P<IBase> self(static_cast<IVirtualWindowParent*>(this));
    CRect clip = draw.getClipRect();
    P<IDrawState> state = draw.saveState();
    // Back to front as the records stand now; a paint may change them.
    std::vector<P<IVirtualWindow> > order;
    order.reserve(static_cast<size_t>(m_children.count));
    for (int i = 0; i < m_children.count; ++i) order.emplace_back(m_children[i]->virtualWindow);
    for (P<IVirtualWindow> const& core : order) {
        // A child that an earlier paint unregistered is skipped, although order still holds its
        // virtual window; one registered meanwhile is not in order and is not painted in this
        // pass.
        Child* child = findChild(core.get());
        if (!child || !child->window->isVisible()) continue;
        SChildCall call(child);
        CRect rect = call.window->getRect();
        if (!rect.intersects(clip)) continue;
        // The clip is pushed before the origin moves because rect is in the host's coordinates;
        // after the move it would be shifted twice. Restoring the state after each child gives the
        // next one the host's origin and clip again.
        draw.pushClipRect(rect);
        draw.moveOrigin(CPoint(rect.x, rect.y));
        call.core->virtualWindowPaint(draw);
        // A surface that keeps no states cannot be put back.
        if (state) draw.restoreState(*state);
    }
}

} // namespace gui
} // namespace zuvo
