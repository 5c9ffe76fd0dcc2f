// Framework timers: handlers called after a delay, once or repeatedly, on the
// GUI thread.
#ifndef ZUVO_TIMER_H
#define ZUVO_TIMER_H

#include "zuvo/core/Delegate.h"
#include "zuvo/core/Global.h"

namespace zuvo {

// Made by the timer manager; used on the GUI thread only. Releasing the last
// reference to a running timer stops it.
class ZUVO_API ITimer : public virtual IBase {
public:
    // Milliseconds (100 for a new timer). A running timer's next expiry comes
    // one new delay after the call.
    virtual void setDelay(int delay) = 0;
    virtual int getDelay() const = 0;
    // Called with the timer at each expiry, the most recently added first.
    virtual TDelegateGroup1V<ITimer*>& handlers() = 0;
    // Starts the timer for one expiry; on a running timer the pending expiry
    // becomes the last one. The timer counts as stopped when its handlers run.
    virtual void startSingle() = 0;
    // Starts the timer repeating; on a running timer the pending expiry stays.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class ZUVO_API ITimerManager : public virtual IBase {
public:
    // A new, stopped timer.
    virtual PT<ITimer> createTimer() = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ITimerManager)
};

ZUVO_API PT<ITimerManager> createGlobalTimerManager();

} // namespace zuvo

#endif
