// Passes events that reach one window on to another, for chosen event types,
// and refuses to pass on an event that comes back while it is being passed on.
#ifndef GRAPHICS_COMPONENTS_PROCESSEVENTHANDLER_H
#define GRAPHICS_COMPONENTS_PROCESSEVENTHANDLER_H

#include <map>

class wxEvent;
class wxWindow;

namespace graphics::components {

class CProcessEventHandler {
public:
    // Menu commands, menu updates, key up and down and check-box clicks are enabled.
    CProcessEventHandler();

    void SetEvent(int type, bool enable);
    // A type never set counts as disabled.
    bool GetEvent(int type);

    // True when the target handled the event now. False without a target, for
    // a type not enabled (unless forced), and for an event with the id or type
    // being passed on (so an event with id 0 is never passed on).
    bool ProcessEvent(wxEvent& event, wxWindow* target, bool force = false);
    // Queues a copy for the target that does not travel on to parents; always true.
    bool PostEvent(wxEvent& event, wxWindow* target, bool force = false);

private:
    bool MayForward(wxEvent& event, wxWindow* target, bool force);

    int m_forwardedType;
    int m_forwardedId;
    std::map<int, bool> m_enabled;
};

} // namespace graphics::components

#endif
