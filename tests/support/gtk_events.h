// Counts the events of one GTK signal ("scroll-event", "button-release-event")
// that reach a widget of the process while it lives, each once: GTK passes an
// event on to the widget's parents, with the same time.
#ifndef TESTS_SUPPORT_GTK_EVENTS_H
#define TESTS_SUPPORT_GTK_EVENTS_H

#include <gtk/gtk.h>

namespace testsupport {

// Event is the signal's event type (GdkEventScroll, GdkEventButton).
template <class Event> class CEventsSeen {
public:
    explicit CEventsSeen(char const* signal)
        : m_signal(g_signal_lookup(signal, GTK_TYPE_WIDGET)),
          m_hook(g_signal_add_emission_hook(m_signal, 0, &CEventsSeen::seen, this, nullptr)) {}
    ~CEventsSeen() { g_signal_remove_emission_hook(m_signal, m_hook); }
    CEventsSeen(CEventsSeen const&) = delete;
    CEventsSeen& operator=(CEventsSeen const&) = delete;

    int count() const { return m_count; }

private:
    static gboolean seen(GSignalInvocationHint*, guint values, GValue const* params, gpointer data) {
        auto* self = static_cast<CEventsSeen*>(data);
        auto const* event = values > 1 ? static_cast<Event const*>(g_value_get_boxed(&params[1])) : nullptr;
        if (event != nullptr && (self->m_count == 0 || event->time != self->m_lastTime)) {
            ++self->m_count;
            self->m_lastTime = event->time;
        }
        return TRUE;
    }

    guint m_signal;
    gulong m_hook;
    int m_count = 0;
    guint32 m_lastTime = 0;
};

} // namespace testsupport

#endif
