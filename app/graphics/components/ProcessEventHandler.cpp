/*
 * Hands events to another window at once or as a queued copy, after a check against the type and
 * id recorded for the event being passed on, which keeps it from going round in circles.
 */
#include "graphics/components/ProcessEventHandler.h"

#include <memory>

#include <wx/event.h>
#include <wx/window.h>

namespace graphics::components {

namespace {

// Clears the record of the event being passed on, also when a handler throws.
class CForwarding {
public:
    CForwarding(int& type, int& id, wxEvent const& event) : m_type(type), m_id(id) {
        m_type = event.GetEventType();
        m_id = event.GetId();
    }
    ~CForwarding() {
        m_type = 0;
        m_id = 0;
    }
    CForwarding(CForwarding const&) = delete;
    CForwarding& operator=(CForwarding const&) = delete;

private:
    int& m_type;
    int& m_id;
};

} // namespace

CProcessEventHandler::CProcessEventHandler() : m_forwardedType(0), m_forwardedId(0) {
    for (int type : {int(wxEVT_COMMAND_MENU_SELECTED), int(wxEVT_UPDATE_UI), int(wxEVT_KEY_UP), int(wxEVT_KEY_DOWN),
                     int(wxEVT_COMMAND_CHECKBOX_CLICKED)})
        m_enabled[type] = true;
}

void CProcessEventHandler::SetEvent(int type, bool enable) {
    m_enabled[type] = enable;
}

// Looking up a type not yet in the map adds it as false, so this cannot be const.
bool CProcessEventHandler::GetEvent(int type) {
    return m_enabled[type];
}

bool CProcessEventHandler::MayForward(wxEvent& event, wxWindow* target, bool force) {
    if (target == nullptr) return false;
    if (!force && !GetEvent(event.GetEventType())) return false;
    // Either match refuses: while a menu command with id 5 is passed on, a key event with id 5 and
    // a menu command with id 6 both stay behind.
    return event.GetId() != m_forwardedId && event.GetEventType() != m_forwardedType;
}

bool CProcessEventHandler::ProcessEvent(wxEvent& event, wxWindow* target, bool force) {
    if (!MayForward(event, target, force)) return false;
    CForwarding forwarding(m_forwardedType, m_forwardedId, event);
    // The window's own handler, as the window's ProcessEvent of old.
    return static_cast<wxEvtHandler*>(target)->ProcessEvent(event);
}

bool CProcessEventHandler::PostEvent(wxEvent& event, wxWindow* target, bool force) {
    if (!MayForward(event, target, force)) return true;
    CForwarding forwarding(m_forwardedType, m_forwardedId, event);
    // StopPropagation acts on this copy, so the caller's event can still climb to its own parents;
    // the target queues a clone of the copy.
    std::unique_ptr<wxEvent> copy(event.Clone());
    copy->StopPropagation();
    static_cast<wxEvtHandler*>(target)->AddPendingEvent(*copy);
    return true;
}

} // namespace graphics::components
