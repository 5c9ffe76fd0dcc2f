// What the HTML control's tests share: timers on a clock the test moves, a
// control that logs its loads and content layouts, a navigate handler with
// pages by address, and an image manager that can throw.
#ifndef TESTS_MINIHTML_HOST_H
#define TESTS_MINIHTML_HOST_H

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "minihtml/support.h"
#include "zuvo/services/Timer.h"

#include "zuvo/gui/support/RecordingDraw.h"

namespace htmltest {

class CClockTimerManager;

// A timer on the manager's clock: a repeating timer plans its next expiry
// from the one due before it calls the handlers; setDelay on a running timer
// moves the pending expiry to now + the delay.
class CClockTimer : public CObject, public virtual ITimer {
public:
    explicit CClockTimer(CClockTimerManager* manager) : manager(manager) {}
    ~CClockTimer() override;

    void setDelay(int value) override;
    int getDelay() const override { return delay; }
    TDelegateGroup1V<ITimer*>& handlers() override { return group; }
    void startSingle() override;
    void start() override;
    void stop() override { running = false; }
    bool isRunning() const override { return running; }

    CClockTimerManager* manager;
    TDelegateGroup1V<ITimer*> group;
    int delay = 100;
    bool running = false;
    bool single = false;
    long long due = 0;
    // Every delay set, in order.
    std::vector<int> delays;
};

class CClockTimerManager : public CObject, public virtual ITimerManager {
public:
    PT<ITimer> createTimer() override {
        P<CClockTimer> timer = newObj<CClockTimer>(this);
        timers.push_back(timer.get());
        return PT<ITimer>(timer.get());
    }

    // Moves the clock on, firing every expiry up to the new time in order;
    // afterFire runs after each with the time of the expiry.
    void advance(long long millis) {
        long long const end = now + millis;
        for (int fired = 0; fired < 100000; ++fired) {
            CClockTimer* next = nullptr;
            for (CClockTimer* timer : timers) {
                if (timer->running && timer->due <= end && (!next || timer->due < next->due)) next = timer;
            }
            if (!next) break;
            now = std::max(now, next->due);
            P<CClockTimer> keep(next);
            if (next->single) {
                next->running = false;
            } else {
                next->due = now + next->delay;
            }
            next->group.call(next);
            if (afterFire) afterFire(now);
        }
        now = end;
    }

    void forget(CClockTimer* timer) { timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end()); }

    long long now = 0;
    std::vector<CClockTimer*> timers;
    std::function<void(long long)> afterFire;
};

inline CClockTimer::~CClockTimer() {
    manager->forget(this);
}

inline void CClockTimer::setDelay(int value) {
    delay = value;
    delays.push_back(value);
    if (running) due = manager->now + value;
}

inline void CClockTimer::startSingle() {
    single = true;
    if (!running) due = manager->now + delay;
    running = true;
}

inline void CClockTimer::start() {
    single = false;
    if (!running) due = manager->now + delay;
    running = true;
}

// Makes the clock timers the process-wide timer manager for its life.
struct SClockTimers {
    SClockTimers() : previous(ITimerManager::getGlobalInstance()), clock(newObj<CClockTimerManager>()) {
        ITimerManager::getGlobalInstance() = clock;
    }
    ~SClockTimers() { ITimerManager::getGlobalInstance() = previous; }
    P<ITimerManager> previous;
    P<CClockTimerManager> clock;
};

// Counts loads, logs content layouts that lay out ("layout") and the end of
// block layouts ("end-block") into the frame's log.
class CProbeControl : public CHTMLControl {
public:
    CProbeControl(gui::IWindow* parent, gui_test::Log* log) : CHTMLControl(parent, nullptr, 1), log(log) {}
    void beginLoad() override {
        ++begins;
        ++depth;
    }
    void endLoad() override {
        ++ends;
        --depth;
    }
    int doContentLayout(int width, int height) override {
        if (!isLayoutBlocked()) log->push_back("layout");
        return CHTMLControl::doContentLayout(width, height);
    }
    void endBlockLayout() override {
        log->push_back("end-block");
        CHTMLControl::endBlockLayout();
    }
    gui_test::Log* log;
    int begins = 0;
    int ends = 0;
    int depth = 0;
};

// Pages by address; every asked address is logged.
class CNavigator : public CObject, public virtual CHTMLControl::INavigateHandler {
public:
    String navigateURL(String const& url) override {
        asked.push_back(str8(url));
        auto found = pages.find(str8(url));
        if (found == pages.end()) return String("");
        // As a download gives it: each byte one Latin-1 character.
        return toLatin1StringObject(found->second.data(), static_cast<int>(found->second.size()));
    }
    std::map<std::string, std::string> pages;
    std::vector<std::string> asked;
};

// A probe control in a linked frame over fake cores.
struct SProbe {
    SProbe() : control(newObj<CProbeControl>(frame.frame.get(), &frame.lines())) {}
    ~SProbe() {
        control->setImageManager(nullptr);
        control->setNavigateHandler(nullptr);
        control->setLinkHandler(nullptr);
        control->clear();
    }
    // What was logged since the last call: "layout" for a content layout,
    // "pass" at the end of a layout pass of the scroll panel, "repaint" for a
    // repaint of the (only) content window, "end-block".
    std::vector<std::string> passes() {
        std::vector<std::string> out;
        auto endsWith = [](std::string const& line, std::string const& end) {
            return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
        };
        for (std::string const& line : frame.lines()) {
            if (line == "layout" || line == "end-block") {
                out.push_back(line);
            } else if (endsWith(line, ":updateScrollRanges")) {
                out.push_back("pass");
            } else if (endsWith(line, ":repaint")) {
                out.push_back("repaint");
            }
        }
        frame.lines().clear();
        return out;
    }

    gui_test::SContainerFrame frame;
    P<CProbeControl> control;
};

} // namespace htmltest

#endif
