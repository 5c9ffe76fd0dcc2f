// A timer manager whose timers only fire when the test says so.
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKETIMERMANAGER_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKETIMERMANAGER_H

#include <vector>

#include "zuvo/services/Timer.h"

namespace gui_test {

using namespace zuvo;

class CFakeTimerManager;

class CFakeTimer : public CObject, public virtual ITimer {
public:
    explicit CFakeTimer(CFakeTimerManager* manager) : m_manager(manager) {}
    ~CFakeTimer() override;

    void setDelay(int value) override { delay = value; }
    int getDelay() const override { return delay; }
    TDelegateGroup1V<ITimer*>& handlers() override { return m_handlers; }
    void startSingle() override {
        running = true;
        single = true;
    }
    void start() override {
        running = true;
        single = false;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }

    // One expiry, as the platform's manager delivers it.
    void fire() {
        P<ITimer> keep(this);
        if (single) running = false;
        m_handlers.call(this);
    }

    int delay = 100;
    bool running = false;
    bool single = false;

private:
    CFakeTimerManager* m_manager;
    TDelegateGroup1V<ITimer*> m_handlers;
};

// Knows its live timers (without holding them).
class CFakeTimerManager : public CObject, public virtual ITimerManager {
public:
    PT<ITimer> createTimer() override {
        P<CFakeTimer> timer = newObj<CFakeTimer>(this);
        timers.push_back(timer.get());
        return PT<ITimer>(timer.get());
    }

    // Fires every timer that is running now, oldest first.
    void tick() {
        std::vector<P<CFakeTimer> > due;
        for (CFakeTimer* timer : timers) {
            if (timer->running) due.emplace_back(timer);
        }
        for (P<CFakeTimer> const& timer : due) {
            if (timer->running) timer->fire();
        }
    }

    void forget(CFakeTimer* timer) {
        for (size_t i = 0; i < timers.size(); ++i) {
            if (timers[i] == timer) {
                timers.erase(timers.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    std::vector<CFakeTimer*> timers;
};

inline CFakeTimer::~CFakeTimer() {
    m_manager->forget(this);
}

// The process-wide timer manager of a test binary that registered the fake.
inline CFakeTimerManager* fakeTimers() {
    return dynamic_cast<CFakeTimerManager*>(ITimerManager::getGlobalInstance().get());
}

inline PT<ITimerManager> createFakeTimerManager() {
    return newObj<CFakeTimerManager>();
}

} // namespace gui_test

#endif
