#include "zuvo/wx/TimerManager.h"

#include <climits>

#include "zuvo/services/TimeManager.h"
#include "zuvo/wx/ExceptionReport.h"
#include "zuvo/wx/PlatformTimers.h"

namespace zuvo {
namespace wx {

// ---------------------------------------------------------------- timer

CTimer::CTimer(CTimerManager* manager) : m_manager(manager), m_delay(100), m_single(false), m_running(false) {}

CTimer::~CTimer() {
    if (m_running) m_manager->removeActiveTimer(this);
    m_running = false;
}

void CTimer::setDelay(int delay) {
    m_delay = delay;
    if (m_running) m_manager->updateActiveTimer(this);
}

int CTimer::getDelay() const {
    return m_delay;
}

TDelegateGroup1V<ITimer*>& CTimer::handlers() {
    return m_handlers;
}

void CTimer::startSingle() {
    m_single = true;
    if (!m_running) {
        m_running = true;
        m_manager->addActiveTimer(this);
    }
}

void CTimer::start() {
    m_single = false;
    if (!m_running) {
        m_running = true;
        m_manager->addActiveTimer(this);
    }
}

void CTimer::stop() {
    if (m_running) m_manager->removeActiveTimer(this);
    m_running = false;
}

bool CTimer::isRunning() const {
    return m_running;
}

bool CTimer::isSingle() const {
    return m_single;
}

void CTimer::onTimerEvent() {
    if (m_single) m_running = false;
    m_handlers(this);
}

// ---------------------------------------------------------------- manager

CTimerManager::CTimerManager() : m_first(nullptr), m_timer(new wxTimer(this, 10000)) {
    registerPlatformTimer(m_timer.get());
}

CTimerManager::~CTimerManager() {
    unregisterPlatformTimer(m_timer.get());
    m_timer.reset();
    // Every timer holds the manager, so the queue is empty by now.
    while (m_first) {
        TimerEvent* next = m_first->next;
        delete m_first;
        m_first = next;
    }
}

PT<ITimer> CTimerManager::createTimer() {
    return newObj<CTimer>(this);
}

long long CTimerManager::now() const {
    return ITimeManager::getGlobalInstance()->getTimeMillis();
}

void CTimerManager::addActiveTimer(CTimer* timer) {
    TimerEvent* event = new TimerEvent{now() + timer->getDelay(), timer, nullptr};
    addEventToQueue(event, true);
}

void CTimerManager::updateActiveTimer(CTimer* timer) {
    TimerEvent* previous = nullptr;
    TimerEvent* event = m_first;
    while (event && event->timer != timer) {
        previous = event;
        event = event->next;
    }
    if (!event) {
        addActiveTimer(timer);
        return;
    }
    bool wasFirst = event == m_first;
    if (previous) {
        previous->next = event->next;
    } else {
        m_first = event->next;
    }
    event->next = nullptr;
    event->dueTime = now() + timer->getDelay();
    addEventToQueue(event, false);
    if (wasFirst || event == m_first) updateInternalTimer();
}

void CTimerManager::removeActiveTimer(CTimer* timer) {
    TimerEvent* previous = nullptr;
    for (TimerEvent* event = m_first; event; previous = event, event = event->next) {
        if (event->timer != timer) continue;
        if (previous) {
            previous->next = event->next;
        } else {
            m_first = event->next;
        }
        delete event;
        return;
    }
}

void CTimerManager::addEventToQueue(TimerEvent* event, bool rearm) {
    TimerEvent** link = &m_first;
    while (*link && (*link)->dueTime <= event->dueTime) link = &(*link)->next;
    event->next = *link;
    *link = event;
    if (rearm && m_first == event) updateInternalTimer();
}

void CTimerManager::updateInternalTimer() {
    if (m_timer->IsRunning()) m_timer->Stop();
    if (!m_first || !canStartPlatformTimers()) return;
    long long remaining = m_first->dueTime - now();
    int interval;
    if (remaining < MinimumArming) {
        interval = MinimumArming;
    } else if (remaining > INT_MAX) {
        interval = INT_MAX;
    } else {
        interval = static_cast<int>(remaining);
    }
    m_timer->Start(interval, wxTIMER_CONTINUOUS);
}

void CTimerManager::onInternalTimerEvent() {
    long long const passTime = now();
    // Keeps the timer being served alive until the next one is taken, so a
    // timer released by its own handler goes only after its handlers.
    P<CTimer> current;
    for (;;) {
        TimerEvent* event = m_first;
        if (!event || event->dueTime - passTime > Tolerance) break;
        m_first = event->next;
        event->next = nullptr;
        current = event->timer;
        if (current->isSingle()) {
            delete event;
        } else {
            // A late timer is not caught up period by period: it fires once in
            // this pass, and its next period counts from the pass's time. A
            // delay below 1 counts as 1. The next due time lies beyond what this
            // pass fires, so every timer fires at most once per pass.
            int delay = current->getDelay();
            long long step = delay > 0 ? delay : 1;
            long long due = event->dueTime + step;
            if (due - passTime <= Tolerance) due = passTime + step;
            if (due - passTime <= Tolerance) due = passTime + Tolerance + 1;
            event->dueTime = due;
            addEventToQueue(event, false);
        }
        current->onTimerEvent();
    }
    updateInternalTimer();
}

bool CTimerManager::ProcessEvent(wxEvent& event) {
    // Nothing may pass into the event loop; the queue stays served.
    P<CTimerManager> keep(this);
    try {
        onInternalTimerEvent();
    } catch (...) {
        reportCaughtException("timer handler");
        updateInternalTimer();
    }
    return wxEvtHandler::ProcessEvent(event);
}

int CTimerManager::getInternalTimerInterval() const {
    return m_timer->IsRunning() ? m_timer->GetInterval() : 0;
}

} // namespace wx
} // namespace zuvo
