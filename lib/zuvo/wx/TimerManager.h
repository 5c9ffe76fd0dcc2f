// The framework timers of the platform layer: one queue sorted by due time,
// driven by one wxWidgets timer. For the platform back-end only: it includes
// wxWidgets headers.
#ifndef ZUVO_WX_TIMERMANAGER_H
#define ZUVO_WX_TIMERMANAGER_H

#include <memory>

#include <wx/event.h>
#include <wx/timer.h>

#include "zuvo/services/Timer.h"

namespace zuvo {
namespace wx {

class CTimerManager;

class ZUVO_API CTimer : public CObject, public virtual ITimer {
public:
    explicit CTimer(CTimerManager* manager);
    // A running timer leaves the queue.
    ~CTimer() override;
    CTimer(CTimer const&) = delete;
    CTimer& operator=(CTimer const&) = delete;

    void setDelay(int delay) override;
    int getDelay() const override;
    TDelegateGroup1V<ITimer*>& handlers() override;
    void startSingle() override;
    void start() override;
    void stop() override;
    bool isRunning() const override;

    bool isSingle() const;
    // One expiry: a single timer stops first; then every handler is called.
    void onTimerEvent();

private:
    P<CTimerManager> m_manager;
    int m_delay;
    bool m_single;
    bool m_running;
    TDelegateGroup1V<ITimer*> m_handlers;
};

// Everything runs on the GUI thread; there is no lock. Due times are absolute
// times of the global time manager's clock.
class ZUVO_API CTimerManager : public wxEvtHandler, public CObject, public virtual ITimerManager {
public:
    // One queue entry per running timer.
    struct TimerEvent {
        long long dueTime;
        CTimer* timer;
        TimerEvent* next;
    };

    // An entry due at most this many milliseconds after a pass's time fires in
    // that pass.
    static const int Tolerance = 5;
    // The shortest arming of the internal timer.
    static const int MinimumArming = 10;

    CTimerManager();
    ~CTimerManager() override;
    CTimerManager(CTimerManager const&) = delete;
    CTimerManager& operator=(CTimerManager const&) = delete;

    PT<ITimer> createTimer() override;

    // Queues the timer, due one delay from now.
    void addActiveTimer(CTimer* timer);
    // Makes the timer due one delay from now.
    void updateActiveTimer(CTimer* timer);
    // Takes the timer's entry out; the internal timer is left as it is.
    void removeActiveTimer(CTimer* timer);
    // Inserts behind every entry due earlier or at the same time; rearm: arms
    // the internal timer when the entry became the first.
    void addEventToQueue(TimerEvent* event, bool rearm);
    // Arms the internal timer for the first entry (at least MinimumArming ms),
    // or stops it when the queue is empty.
    void updateInternalTimer();
    // One expiry pass: fires every entry that is due, each timer once. A
    // handler's exception ends the pass and passes on; the internal timer
    // keeps its arming.
    void onInternalTimerEvent();
    // Every event that reaches the manager is an internal expiry. Exceptions of
    // the handlers stop here: they are written to the debug output, and the
    // internal timer is armed for the queue as it is.
    bool ProcessEvent(wxEvent& event) override;

    // The internal timer's interval in milliseconds, 0 when it is stopped.
    int getInternalTimerInterval() const;

private:
    long long now() const;

    TimerEvent* m_first;
    std::unique_ptr<wxTimer> m_timer;
};

} // namespace wx
} // namespace zuvo

#endif
