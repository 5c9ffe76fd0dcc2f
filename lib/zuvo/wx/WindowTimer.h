// A repeating timer on the wxWidgets event loop of the GUI thread that calls
// its listeners at every expiry. For the platform back-end only: it includes
// wxWidgets headers.
#ifndef ZUVO_WX_WINDOWTIMER_H
#define ZUVO_WX_WINDOWTIMER_H

#include <memory>

#include <wx/event.h>
#include <wx/timer.h>

#include "zuvo/core/FrailArray.h"

namespace zuvo {
namespace wx {

// Made, changed and dispatched on the GUI thread only; it has no lock.
class ZUVO_API CWindowTimer : public wxEvtHandler, public CObject {
public:
    class ZUVO_API ITimerListener : public virtual IBase {
    public:
        // Called at each expiry with the timer that expired.
        virtual void onWindowTimerEvent(CWindowTimer* timer) = 0;
    };

    // Not started. An interval other than 0 is set as setTimerInterval does,
    // so a negative one throws.
    explicit CWindowTimer(int interval = 0);
    ~CWindowTimer() override;
    CWindowTimer(CWindowTimer const&) = delete;
    CWindowTimer& operator=(CWindowTimer const&) = delete;

    // Milliseconds, 1 or more; 0 or less throws CInvalidArgError and changes
    // nothing. A running timer restarts its period with the new interval.
    void setTimerInterval(int interval);
    int getTimerInterval() const;
    // (Re)starts the repeating timer with the interval; without an interval
    // (0) the timer stays stopped.
    void start();
    void stop();
    bool isRunning() const;
    // Nothing: expiries are delivered directly, never queued.
    void removeQueuedTimerMessages();

    // A listener may stand in the list more than once. A weak entry must be
    // removed before its listener dies.
    void addTimerListenerWeak(ITimerListener* listener);
    void addTimerListenerStrong(ITimerListener* listener);
    // Removes the oldest entry of the listener, if any.
    void removeTimerListener(ITimerListener* listener);

    // One expiry: calls the listeners present at its start, the most recently
    // added first. A listener's exception ends the dispatch and passes on.
    void onTimer();
    // Every event that reaches the timer is an expiry. Exceptions of the
    // listeners stop here: they are written to the debug output.
    bool ProcessEvent(wxEvent& event) override;

    // The event id of the platform timer.
    int getPlatformTimerID() const;

protected:
    // The event id of the next window timer's platform timer.
    static int m_nTimerID;

private:
    int m_interval;
    std::unique_ptr<wxTimer> m_timer;
    TFrailArray<ITimerListener> m_listeners;
};

} // namespace wx
} // namespace zuvo

#endif
