// What the control cores of the wxWidgets back-end share: the parent core a
// control is made in, the listener lists of their own events, the catching
// event entry and the end of a control's native window. Included by the
// cores' sources only.
#ifndef ZUVO_GUI_WX_CORES_CONTROLCORE_H
#define ZUVO_GUI_WX_CORES_CONTROLCORE_H

#include "zuvo/core/FrailArray.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxWindow;

namespace zuvo {
namespace gui {

class IWindow;

namespace wx {

// The wx core of the window's parent's native content window, held. Throws
// CCastError when the content window is of another back-end and
// CInvalidObjectStateError when the window has no parent or the parent no
// content window (a control is made only inside a displayed tree).
ZUVO_API PT<IWXCoreWindow> getParentContentCore(IWindow* window);

// Hides a control's native window and has wxWidgets delete it when it is next
// idle (never while one of its events runs); nothing for null.
ZUVO_API void releaseControlWindow(wxWindow* window) noexcept;

// Appends every entry of a facade's list with its hold; an entry that is no T
// is passed over.
template <class T> void copyFacadeListeners(PT<IFrailEnum> const& entries, TFrailArray<T>& list) {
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

// A notification: the positions from the last to the first as counted at the
// start, each read from the list's current contents; positions at or past the
// current end and entries that are no listener are passed over. Each listener
// is held by a reference during its call; an exception ends the walk.
template <class T, class F> void notifyEachListener(TFrailArray<T> const& list, F&& call) {
    int const count = list.getElementCount();
    for (int i = count - 1; i >= 0; --i) {
        if (i >= list.getElementCount()) continue;
        PFrail<T> listener = list.getAt(i);
        if (listener.get()) call(listener.get());
    }
}

// Inside a catch block: writes the exception to the debug output.
ZUVO_API void reportOwnEventFailure(char const* where) noexcept;

// The event entry of a core's own event: runs the work, writes what it throws
// to the debug output and answers handled either way, so nothing passes into
// the event loop.
template <class F> bool handleOwnEvent(char const* where, F&& work) noexcept {
    try {
        work();
    } catch (...) {
        reportOwnEventFailure(where);
    }
    return true;
}

// Twice the edge metric of the axis, or the stand-in when the metric is not
// known (-1).
ZUVO_API int doubledEdgeMetric(bool horizontal, wxWindow const* window);

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
