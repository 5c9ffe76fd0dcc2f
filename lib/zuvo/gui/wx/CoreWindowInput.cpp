// The window core's event dispatch, mouse input, keys and focus.
#include <vector>

#include <wx/window.h>

#include "zuvo/services/KeyTriggerManager.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/CoreWindow.h"
#include "zuvo/gui/wx/MouseCursor.h"
#include "zuvo/gui/wx/WindowSystem.h"
#include "zuvo/wx/ExceptionReport.h"
#include "zuvo/wx/KeyboardManager.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

bool isScrollEvent(wxEventType type) {
    return type == wxEVT_SCROLLWIN_TOP || type == wxEVT_SCROLLWIN_BOTTOM || type == wxEVT_SCROLLWIN_LINEUP ||
           type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEUP ||
           type == wxEVT_SCROLLWIN_PAGEDOWN || type == wxEVT_SCROLLWIN_THUMBTRACK ||
           type == wxEVT_SCROLLWIN_THUMBRELEASE;
}

bool isButtonEvent(wxEventType type) {
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK;
}

} // namespace

// ---------------------------------------------------------------- dispatch

bool CCoreWindow::ProcessEvent(wxEvent& event) {
    // A listener may let the facade drop the core while the event runs.
    P<IBase> keep(static_cast<IBase*>(this));
    // Stays null unless the event destroys the core's own window.
    wxWindow* destroyed = nullptr;
    bool answered = false;
    try {
        answered = dispatch(event, destroyed);
    } catch (...) {
        // Nothing may pass into the event loop; the native window still gets
        // the event.
        zuvo::wx::reportCaughtException("window core event handler");
    }
    bool const result = wxEvtHandler::ProcessEvent(event);
    if (destroyed) {
        // wxWidgets insists that a dying window has no pushed handler left.
        m_nativeWindow = nullptr;
        // Only now is the chain taken apart, as the call above still had to pass the destroy event
        // along it. The pointer travels as an argument because the member is already null.
        unlinkFrom(destroyed);
    }
    return result || answered;
}

// Picks the handler by event type and drops the bool it returns. True comes back in two cases
// only: a lost capture during a drag, and a key that moved the focus. Each static_cast relies on
// the type test just before it, so a new branch must pair the type with the event class wxWidgets
// sends for it.
bool CCoreWindow::dispatch(wxEvent& event, wxWindow*& destroyed) {
    wxEventType const type = event.GetEventType();
    if (type == wxEVT_PAINT) {
        handlePaintEvent(static_cast<wxPaintEvent&>(event));
    } else if (type == wxEVT_DESTROY) {
        // Destroy events of descendants travel up the tree as well.
        if (m_nativeWindow && event.GetEventObject() == m_nativeWindow) {
            // Set before the handler runs, so that ProcessEvent unlinks the core from the window
            // even if the handler throws.
            destroyed = m_nativeWindow;
            handleDestroyEvent(static_cast<wxWindowDestroyEvent&>(event));
        }
    } else if (type == wxEVT_LEAVE_WINDOW) {
        handleMouseLeaveEvent(static_cast<wxMouseEvent&>(event));
    } else if (type == wxEVT_CLOSE_WINDOW) {
        handleCloseEvent(static_cast<wxCloseEvent&>(event));
    } else if (type == wxEVT_MOTION) {
        handleMouseMoveEvent(static_cast<wxMouseEvent&>(event));
    } else if (type == wxEVT_MOUSEWHEEL) {
        handleMouseWheelEvent(static_cast<wxMouseEvent&>(event));
    } else if (type == wxEVT_MOUSE_CAPTURE_CHANGED) {
        handleCaptureChangedEvent(static_cast<wxMouseCaptureChangedEvent&>(event));
    } else if (type == wxEVT_MOUSE_CAPTURE_LOST) {
        // wxWidgets requires the window that held the capture to handle this.
        bool const held = m_dragButton != -1;
        // The handler sets m_dragButton back to -1, so whether a drag held the capture has to be
        // read before this call.
        handleCaptureLostEvent(static_cast<wxMouseCaptureLostEvent&>(event));
        return held;
    } else if (type == wxEVT_SIZE) {
        handleSizeEvent(static_cast<wxSizeEvent&>(event));
    } else if (type == wxEVT_SIZING) {
        handleSizingEvent(static_cast<wxSizeEvent&>(event));
    } else if (type == wxEVT_MOVE) {
        handleMoveEvent(static_cast<wxMoveEvent&>(event));
    } else if (type == wxEVT_SET_CURSOR) {
        handleSetCursorEvent(static_cast<wxSetCursorEvent&>(event));
    } else if (type == wxEVT_ERASE_BACKGROUND) {
        handleEraseBackgroundEvent(static_cast<wxEraseEvent&>(event));
    } else if (type == wxEVT_SET_FOCUS) {
        handleSetFocusEvent(static_cast<wxFocusEvent&>(event));
    } else if (type == wxEVT_KILL_FOCUS) {
        handleKillFocusEvent(static_cast<wxFocusEvent&>(event));
    } else if (type == wxEVT_KEY_UP || type == wxEVT_KEY_DOWN) {
        // Cleared first because a handler that threw on an earlier key may have left the flag set.
        m_tabMovedFocus = false;
        handleKeyEvent(static_cast<wxKeyEvent&>(event));
        bool const moved = m_tabMovedFocus;
        m_tabMovedFocus = false;
        return moved;
    } else if (isScrollEvent(type)) {
        handleScrollEvent(static_cast<wxScrollWinEvent&>(event));
    } else if (isButtonEvent(type)) {
        handleMouseButtonEvent(static_cast<wxMouseEvent&>(event));
    }
    return false;
}

bool CCoreWindow::handleCloseEvent(wxCloseEvent&) {
    return false;
}

bool CCoreWindow::handleSizingEvent(wxSizeEvent&) {
    return false;
}

bool CCoreWindow::handleScrollEvent(wxScrollWinEvent&) {
    return false;
}

bool CCoreWindow::handleEraseBackgroundEvent(wxEraseEvent&) {
    return false;
}

bool CCoreWindow::handlePaintEvent(wxPaintEvent&) {
    return false;
}

// ---------------------------------------------------------------- mouse

bool CCoreWindow::handleMouseMoveEvent(wxMouseEvent& event) {
    CPoint const position = pointFromWxPoint(event.GetPosition());
    IBase* source = m_facade;
    // The first motion after a press sends the begin, later ones send moves. Press at (10, 10),
    // then motion to (12, 10) and (15, 11): onMouseDragBegin gets (10, 10) and (12, 10),
    // onMouseDragMove gets (10, 10) and (15, 11). A press released without motion sends no drag
    // notice at all.
    if (m_dragButton != -1) {
        P<CMouseDragEvent> drag = newObj<CMouseDragEvent>(source, m_dragBeginPosition, position, m_dragButton);
        // Kept for the capture handlers, whose events carry no position: a broken-off drag ends at
        // the last point seen here.
        m_lastDragPosition = position;
        if (m_dragBeginPending) {
            walkListeners(m_mouseDragListeners, [&drag](IMouseDragListener* l) { l->onMouseDragBegin(*drag); });
        } else {
            walkListeners(m_mouseDragListeners, [&drag](IMouseDragListener* l) { l->onMouseDragMove(*drag); });
        }
        // Cleared after the walk, so a begin that threw is sent again on the next motion.
        m_dragBeginPending = false;
        if (!m_nativeWindow) return true;
        // The last column and row of the client area count as outside.
        wxPoint const origin = m_nativeWindow->GetClientAreaOrigin();
        wxSize const size = m_nativeWindow->GetClientSize();
        // With the origin at (0, 0) and a size of 100 by 50, x from 0 to 98 and y from 0 to 48 are
        // inside; (99, 10) is not.
        bool const inside = origin.x <= position.x && position.x < origin.x + size.x - 1 && origin.y <= position.y &&
                            position.y < origin.y + size.y - 1;
        if (!inside) return true;
    }
    // Entering is inferred from motion, as dispatch has no branch for an enter event. Cross
    // listeners therefore hear of the entry before move listeners get the first position.
    notifyMouseInside(true);
    P<CMouseMoveEvent> move = newObj<CMouseMoveEvent>(source, position);
    walkListeners(m_mouseMoveListeners, [&move](IMouseMoveListener* l) { l->onMouseMoveEvent(*move); });
    return true;
}

bool CCoreWindow::handleMouseButtonEvent(wxMouseEvent& event) {
    wxEventType const type = event.GetEventType();
    int button = -1;
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK) {
        button = 0;
    } else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK) {
        button = 1;
    } else if (type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK) {
        button = 2;
    }
    // One native event becomes up to two notices: a press sends 0, a release 1 and then 2, a
    // double click 0 and then 3. wxWidgets sends the double click in place of the second press, so
    // a full double click reaches the listeners as 0, 1, 2, 0, 3, 1, 2.
    int first = -1;
    int second = -1;
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
        first = 0;
    } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) {
        first = 1;
        second = 2;
    } else if (type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DCLICK) {
        first = 0;
        second = 3;
    }
    if (button == -1 || first == -1) return false;

    CPoint const position = pointFromWxPoint(event.GetPosition());
    IBase* source = m_facade;
    {
        P<CMouseButtonEvent> record = newObj<CMouseButtonEvent>(source, first, button, position);
        walkListeners(m_mouseButtonListeners, [&record](IMouseButtonListener* l) { l->onMouseButtonEvent(*record); });
    }
    if (second != -1) {
        P<CMouseButtonEvent> record = newObj<CMouseButtonEvent>(source, second, button, position);
        walkListeners(m_mouseButtonListeners, [&record](IMouseButtonListener* l) { l->onMouseButtonEvent(*record); });
    }

    // The count is read after the button listeners ran, so a drag listener added by one of them
    // still gets this drag. While one button drags, a press of another starts nothing and its
    // release ends nothing. Without drag listeners the mouse is not captured.
    if (m_dragButton == -1 && first == 0 && m_mouseDragListeners.getElementCount() > 0) {
        m_dragButton = button;
        m_dragBeginPosition = position;
        m_lastDragPosition = position;
        m_dragBeginPending = true;
        // The capture keeps motion and the release coming when the pointer leaves the window.
        // HasCapture is asked first because wxWidgets objects to a window capturing twice.
        if (m_nativeWindow && !m_nativeWindow->HasCapture()) m_nativeWindow->CaptureMouse();
    } else if (m_dragButton != -1 && first == 1 && button == m_dragButton) {
        // The drag ends and the capture goes back also when a listener throws.
        try {
            if (!m_dragBeginPending) {
                P<CMouseDragEvent> drag = newObj<CMouseDragEvent>(source, m_dragBeginPosition, position, m_dragButton);
                walkListeners(m_mouseDragListeners,
                              [&drag](IMouseDragListener* l) { l->onMouseDragEnd(*drag, false); });
            }
        } catch (...) {
            endDrag();
            throw;
        }
        endDrag();
    }
    return false;
}

void CCoreWindow::endDrag() {
    // Reset before the release: a capture event set off by ReleaseMouse then finds no drag and
    // does not report a second end.
    m_dragButton = -1;
    if (m_nativeWindow && m_nativeWindow->HasCapture()) m_nativeWindow->ReleaseMouse();
}

bool CCoreWindow::handleCaptureChangedEvent(wxMouseCaptureChangedEvent& event) {
    if (m_dragButton == -1) return true;
    if (m_nativeWindow && event.GetCapturedWindow() == m_nativeWindow) return true;
    int const dragButton = m_dragButton;
    bool const begun = !m_dragBeginPending;
    // Cleared before the listeners run, so a further capture event finds no drag and the end is
    // told once. The local copy still names the button for the event.
    m_dragButton = -1;
    if (begun) {
        P<CMouseDragEvent> drag =
            newObj<CMouseDragEvent>(static_cast<IBase*>(m_facade), m_dragBeginPosition, m_lastDragPosition, dragButton);
        // The true marks an end that did not come from releasing the button;
        // handleMouseButtonEvent passes false.
        walkListeners(m_mouseDragListeners, [&drag](IMouseDragListener* l) { l->onMouseDragEnd(*drag, true); });
    }
    return true;
}

// Ends the drag as handleCaptureChangedEvent does, whichever of the two events comes first; the
// second finds m_dragButton at -1. There is no ReleaseMouse here, since the capture is already
// gone.
bool CCoreWindow::handleCaptureLostEvent(wxMouseCaptureLostEvent&) {
    if (m_dragButton == -1) return true;
    int const dragButton = m_dragButton;
    bool const begun = !m_dragBeginPending;
    m_dragButton = -1;
    if (begun) {
        P<CMouseDragEvent> drag =
            newObj<CMouseDragEvent>(static_cast<IBase*>(m_facade), m_dragBeginPosition, m_lastDragPosition, dragButton);
        walkListeners(m_mouseDragListeners, [&drag](IMouseDragListener* l) { l->onMouseDragEnd(*drag, true); });
    }
    return true;
}

bool CCoreWindow::handleMouseWheelEvent(wxMouseEvent& event) {
    // The toolkit's wheel is the vertical one.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return true;
    // wxWidgets counts 120 for one notch: a rotation of 120 gives 1.0 and -60 gives -0.5, so
    // fine-grained wheels yield fractions.
    double const delta = event.GetWheelRotation() / 120.0;
    P<CMouseWheelEvent> record =
        newObj<CMouseWheelEvent>(static_cast<IBase*>(m_facade), delta, 0, pointFromWxPoint(event.GetPosition()));
    m_facade->handlersMouseWheel().call(*record);
    return true;
}

bool CCoreWindow::handleMouseLeaveEvent(wxMouseEvent&) {
    notifyMouseInside(false);
    return true;
}

void CCoreWindow::notifyMouseInside(bool inside) {
    // Only a change of side is told: motion, motion, leave gives one notice of type 0 and one of
    // type 1.
    if (inside == m_mouseInside) return;
    P<CMouseCrossEvent> record = newObj<CMouseCrossEvent>(static_cast<IBase*>(m_facade), inside ? 0 : 1);
    m_mouseInside = inside;
    walkListeners(m_mouseCrossListeners, [&record](IMouseCrossListener* l) { l->onMouseCrossEvent(*record); });
}

void CCoreWindow::setMouseCursor(IMouseCursor* cursor) {
    if (!cursor) {
        m_mouseCursor = nullptr;
        return;
    }
    m_mouseCursor = cast<IWXMouseCursor>(static_cast<IBase*>(cursor));
}

bool CCoreWindow::handleSetCursorEvent(wxSetCursorEvent&) {
    if (m_mouseCursor && m_nativeWindow) m_nativeWindow->SetCursor(m_mouseCursor->getWxCursor());
    return true;
}

// ---------------------------------------------------------------- keys

bool CCoreWindow::handleKeyEvent(wxKeyEvent& event) {
    P<IKeyboardManager> manager = IKeyboardManager::getGlobalInstance();
    zuvo::wx::IWXKeyboardManager* keyboard = cast<zuvo::wx::IWXKeyboardManager>(manager.get());
    int const key = keyboard->wxKeyToKey(event.GetKeyCode());
    if (key == 0) return true;
    bool const down = event.GetEventType() == wxEVT_KEY_DOWN;
    if (m_keyTriggerManager) {
        if (down) {
            m_keyTriggerManager->onKeyDown(key);
        } else {
            m_keyTriggerManager->onKeyUp(key);
        }
    }
    P<CKeyEvent> record = newObj<CKeyEvent>(static_cast<IBase*>(m_facade), down ? 0 : 1, key);
    P<IWindow> parent = m_facade->getParentWindow();
    // A core's onChildKeyEvent feeds its own triggers and passes the key to its parent, so a
    // trigger on an outer window also works while an inner one has the focus.
    if (parent) parent->onChildKeyEvent(*record);
    // 9 is Tab, and Shift reverses the direction. Only the press counts, or the release would move
    // the focus a second time.
    if (key == 9 && down) {
        bool const moved = event.ShiftDown() ? setFocusToPrevBrowseWindow() : setFocusToNextBrowseWindow();
        // A flag, because the return value is true for any key and dispatch drops it.
        if (moved) m_tabMovedFocus = true;
    }
    m_facade->handlersKeyEvent().call(*record);
    return true;
}

void CCoreWindow::addKeyTrigger(IKeyTrigger* trigger) {
    if (!m_keyTriggerManager) m_keyTriggerManager = newObj<CKeyTriggerManager>(false);
    m_keyTriggerManager->addTrigger(trigger);
}

void CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    if (m_keyTriggerManager) m_keyTriggerManager->removeTrigger(trigger);
}

void CCoreWindow::onChildKeyEvent(IKeyEvent const& event) {
    if (m_keyTriggerManager) {
        int const type = event.getType();
        if (type == 0) {
            m_keyTriggerManager->onKeyDown(event.getKey());
        } else if (type == 1) {
            m_keyTriggerManager->onKeyUp(event.getKey());
        }
    }
    P<IWindow> parent = m_facade->getParentWindow();
    if (parent) parent->onChildKeyEvent(event);
}

// ---------------------------------------------------------------- focus

void CCoreWindow::fetchFocus() {
    if (m_nativeWindow) m_nativeWindow->SetFocus();
}

bool CCoreWindow::handleSetFocusEvent(wxFocusEvent&) {
    // A key held across a focus change sends its release to another window, so the pressed state
    // seen so far no longer holds. The same goes for losing the focus.
    if (m_keyTriggerManager) m_keyTriggerManager->resetState();
    m_facade->internalOnFocusChanged(true);
    notifyFocusListeners();
    return true;
}

bool CCoreWindow::handleKillFocusEvent(wxFocusEvent&) {
    if (m_keyTriggerManager) m_keyTriggerManager->resetState();
    m_facade->internalOnFocusChanged(false);
    notifyFocusListeners();
    return true;
}

// Passes the child up unchanged, so a core further out sees the window the call began with, which
// need not be its direct child.
void CCoreWindow::onChildFocusChanged(IWindow* child) {
    if (m_keyTriggerManager) m_keyTriggerManager->resetState();
    P<IWindow> parent = m_facade->getParentWindow();
    if (parent) parent->onChildFocusChanged(child);
}

bool CCoreWindow::setFocusToNextBrowseWindow() {
    return setFocusToBrowseWindow(true);
}

bool CCoreWindow::setFocusToPrevBrowseWindow() {
    return setFocusToBrowseWindow(false);
}

bool CCoreWindow::setFocusToBrowseWindow(bool next) {
    P<IWindowSequence> sequence = m_browseSequence;
    if (!sequence) return false;
    P<IWindow> present = cast<IWindow>(static_cast<IBase*>(m_facade));
    // One full pass at most: a window met again ends the walk.
    std::vector<IWindow*> visited(1, present.get());
    for (;;) {
        P<IWindow> following = next ? sequence->getNextWindow(present.get()) : sequence->getPrevWindow(present.get());
        present = following;
        if (!present) return false;
        // Tested before the list of visited windows, so the start window itself can be the answer.
        // In a ring A, B, C with B and C disabled, the walk from A comes back to A, focuses it and
        // returns true; with A disabled too it returns false.
        if (present->isEnabled() && present->isOnDisplay()) {
            present->fetchFocus();
            return true;
        }
        // The whole path is compared, not only the start: in A, B, C, B, C the walk never returns
        // to A and would not end otherwise.
        for (IWindow* seen : visited) {
            if (seen == present.get()) return false;
        }
        visited.push_back(present.get());
    }
}

} // namespace wx
} // namespace gui
} // namespace zuvo
