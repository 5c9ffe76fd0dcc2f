// What the control facades share when they make their cores and take their
// listeners. Included by the controls' sources only.
#ifndef ZUVO_GUI_CONTROLCORE_H
#define ZUVO_GUI_CONTROLCORE_H

#include <typeinfo>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

// The factory that the window system keeps under the factory interface's
// SysType. Throws CNoSuchObjectError when it keeps none and CCastError when the
// object there is of another kind.
template <class F> PT<F> getCoreFactory(IWindowSystem& system) {
    P<IBase> object = system.getSubSystem(F::SysType);
    return PT<F>(cast<F>(object.get()));
}

// A null listener is refused before the core or the list hears of it.
inline void checkControlListener(IBase const* listener, char const* method, IBase const* control) {
    if (!listener) throw CInvalidArgError(String("listener"), String(method), control, &typeid(*control));
}

} // namespace gui
} // namespace zuvo

#endif
