// Event hubs: any number of listeners (member functions of wxEvtHandler
// objects) hear one kind of event, raised by a wxWidgets source (button,
// check box, menu commands) or fired by the hub's owner.
//
// M is the listener method type (void (wxEvtHandler::*)(E&)), E the event.
// Listeners are plain pointers: they must outlive the hub or it must not fire
// once they are gone. A hub unbinds from its source when it goes, so a source
// that outlives the hub no longer reaches it.
#ifndef GRAPHICS_COMPONENTS_EVENTHUB_H
#define GRAPHICS_COMPONENTS_EVENTHUB_H

#include <map>
#include <vector>

#include <wx/event.h>
#include <wx/weakref.h>

#include "graphics/components/NotifyEvent.h"
#include "zuvo/core/Object.h"

class wxButton;
class wxCheckBox;

namespace graphics::components {

template <class M, class E> class CEventHubBase : public zuvo::CObject {
public:
    // One listener entry; id -1 hears every id.
    struct SEventinfo {
        M method;
        wxEvtHandler* listener;
        int id;
    };

    // What the source's event table calls: a hub itself is no wxEvtHandler.
    class CHubConnector : public wxEvtHandler {
    public:
        explicit CHubConnector(CEventHubBase* hub) : m_hub(hub) {}
        void FireEvent(wxEvent& event) { m_hub->FireEvent(static_cast<E&>(event)); }

    private:
        CEventHubBase* m_hub;
    };

    // Records the event type only when it is a real one (wxEVT_NULL records none).
    CEventHubBase(int eventType, wxEvtHandler* source)
        : m_source(source), m_id(-1), m_connector(new CHubConnector(this)) {
        if (eventType > 0 && eventType != wxEVT_NULL) m_eventTypes.push_back(eventType);
    }

    ~CEventHubBase() override {
        wxEvtHandler* source = m_source.get();
        if (source != nullptr) {
            for (auto const& connected : m_connected) {
                if (!connected.second) continue;
                for (int type : m_eventTypes) {
                    source->Unbind(wxEventTypeTag<E>(type), &CHubConnector::FireEvent, m_connector,
                                   connected.first, connected.first);
                }
            }
        }
        delete m_connector;
    }

    CEventHubBase(CEventHubBase const&) = delete;
    CEventHubBase& operator=(CEventHubBase const&) = delete;

    // Calls, in the order they were added, every listener with a method whose
    // id is -1 or the event's id. Listeners added meanwhile are called too.
    void FireEvent(E& event) {
        for (size_t i = 0; i < m_listeners.size(); ++i) {
            SEventinfo info = m_listeners[i];
            if (info.method == nullptr || info.listener == nullptr) continue;
            if (info.id == -1 || info.id == event.GetId()) (info.listener->*info.method)(event);
        }
    }

protected:
    // Binds the source once for the hub's id, then appends the listener.
    void AddListener(M method, wxEvtHandler* listener, int id) {
        wxEvtHandler* source = m_source.get();
        if (source != nullptr && !m_connected[m_id]) {
            for (int type : m_eventTypes)
                source->Bind(wxEventTypeTag<E>(type), &CHubConnector::FireEvent, m_connector, m_id, m_id);
            m_connected[m_id] = true;
        }
        m_listeners.push_back(SEventinfo{method, listener, id});
    }

    wxWeakRef<wxEvtHandler> m_source;
    std::vector<SEventinfo> m_listeners;
    std::vector<int> m_eventTypes;
    int m_id;
    std::map<int, bool> m_connected;
    CHubConnector* m_connector;
};

// A hub for one window id (its own); listeners hear that id.
template <class M, class E> class CEventHub : public CEventHubBase<M, E> {
public:
    CEventHub(int eventType, wxEvtHandler* source, int id) : CEventHubBase<M, E>(eventType, source) {
        this->m_id = id;
    }

    void Add(M method, wxEvtHandler* listener) { this->AddListener(method, listener, this->m_id); }
};

// A hub for every id of its source; each listener names the id it hears.
template <class M, class E> class CEventHubID : public CEventHubBase<M, E> {
public:
    CEventHubID(int eventType, wxEvtHandler* source) : CEventHubBase<M, E>(eventType, source) {}

    void Add(int id, M method, wxEvtHandler* listener) { this->AddListener(method, listener, id); }
};

// Clicks of one button.
class CButtonEventHub : public CEventHub<wxCommandEventFunction, wxCommandEvent> {
public:
    CButtonEventHub(wxButton* button, wxCommandEventFunction method, wxEvtHandler* listener);
};

// Clicks of one check box.
class CCheckboxEventHub : public CEventHub<wxCommandEventFunction, wxCommandEvent> {
public:
    CCheckboxEventHub(wxCheckBox* box, wxCommandEventFunction method, wxEvtHandler* listener);
};

// Menu commands of a source (a frame). Once a listener is added the hub takes
// every menu command of the source, also those that no listener hears.
class CMenuEventHub : public CEventHubID<wxCommandEventFunction, wxCommandEvent> {
public:
    explicit CMenuEventHub(wxEvtHandler* source);
};

// A hub without a source, fired by its owner.
template <class M, class E> class CCustomEventHub : public CEventHub<M, E> {
public:
    CCustomEventHub() : CEventHub<M, E>(wxEVT_NULL, nullptr, -1) {}
    using CEventHub<M, E>::Add;
    // A listener that hears only events of the id (-1: every id).
    void Add(int id, M method, wxEvtHandler* listener) { this->AddListener(method, listener, id); }
};

typedef CCustomEventHub<CNotifyEventFunction, CNotifyEvent> CNotifyEventHub;

} // namespace graphics::components

#endif
