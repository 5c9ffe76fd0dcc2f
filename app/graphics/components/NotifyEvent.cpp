/*
 * Carries a number and a subject pointer; clones, as wxWidgets makes for queued events, share the
 * subject.
 */
#include "graphics/components/NotifyEvent.h"

namespace graphics::components {

CNotifyEvent::CNotifyEvent(int id, CGraphicBase* subject, int data)
    : wxEvent(id, wxEVT_NULL), m_data(data), m_subject(subject) {}

wxEvent* CNotifyEvent::Clone() const {
    return new CNotifyEvent(*this);
}

} // namespace graphics::components
