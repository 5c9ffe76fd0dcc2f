// The event of the graphics engine's own notifications.
#ifndef GRAPHICS_COMPONENTS_NOTIFYEVENT_H
#define GRAPHICS_COMPONENTS_NOTIFYEVENT_H

#include <wx/event.h>

namespace graphics {
class CGraphicBase;
}

namespace graphics::components {

// Always of the type wxEVT_NULL; the id is 0 unless the firer passes one. The
// subject is what the notification is about (not owned, not counted), or null.
class CNotifyEvent : public wxEvent {
public:
    explicit CNotifyEvent(int id = 0, CGraphicBase* subject = nullptr, int data = 0);

    wxEvent* Clone() const override;

    int GetData() const { return m_data; }
    void SetData(int data) { m_data = data; }
    CGraphicBase* GetSubject() const { return m_subject; }
    void SetSubject(CGraphicBase* subject) { m_subject = subject; }

private:
    int m_data;
    CGraphicBase* m_subject;
};

// A listener method for notifications; wxEvtHandler-derived classes pass
// static_cast<CNotifyEventFunction>(&CMyPanel::OnSomething).
typedef void (wxEvtHandler::*CNotifyEventFunction)(CNotifyEvent&);

} // namespace graphics::components

#endif
