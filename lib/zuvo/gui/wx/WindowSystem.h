// The window system of the wxWidgets back-end, as its cores and factories see
// it. For the back-end only.
#ifndef ZUVO_GUI_WX_WINDOWSYSTEM_H
#define ZUVO_GUI_WX_WINDOWSYSTEM_H

#include "zuvo/gui/window/WindowSystem.h"

class wxWindow;

namespace zuvo {
namespace gui {

class IDraw;

namespace wx {

class CDoubleBuffer;
class IWXCoreWindow;

class ZUVO_API IWXWindowSystem : public virtual IWindowSystem {
public:
    // The list of cores tracked for the mouse crossing their windows: plain
    // pointers under the window system's mutex. Starting does not look for an
    // entry already there; cancelling removes the first equal entry, or nothing.
    virtual void startMouseCrossTracking(IWXCoreWindow* window) = 0;
    virtual void cancelMouseCrossTracking(IWXCoreWindow* window) = 0;
    // An idle off-screen buffer large enough for the target's clip rectangle,
    // prepared for the target; never null. The caller draws into it, commits
    // it to the target and checks it in again.
    virtual PT<CDoubleBuffer> checkOutDoubleBuffer(wxWindow* window, IDraw& target) = 0;
    virtual void checkInDoubleBuffer(CDoubleBuffer* buffer) = 0;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
