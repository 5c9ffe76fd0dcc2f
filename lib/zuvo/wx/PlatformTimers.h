// The wxWidgets timers of the platform layer outlive wxWidgets: the global
// instances that own them go at the end of the process. They are stopped when
// wxWidgets shuts down, before its timer services go, and are not started again.
#ifndef ZUVO_WX_PLATFORMTIMERS_H
#define ZUVO_WX_PLATFORMTIMERS_H

class wxTimer;

namespace zuvo {
namespace wx {

void registerPlatformTimer(wxTimer* timer);
void unregisterPlatformTimer(wxTimer* timer);
// False once wxWidgets has shut down.
bool canStartPlatformTimers();

} // namespace wx
} // namespace zuvo

#endif
