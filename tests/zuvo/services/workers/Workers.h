// A clock that tells the time it is set to, and workers that record their calls.
#ifndef TESTS_ZUVO_WORKERS_WORKERS_H
#define TESTS_ZUVO_WORKERS_WORKERS_H

#include <functional>
#include <string>

#include "zuvo/services/TimeManager.h"
#include "zuvo/services/WorkerManager.h"

namespace workers_test {

using namespace zuvo;

struct FakeClockState {
    static inline long long now = 0;
};

class CFakeClock : public CObject, public virtual ITimeManager {
public:
    long long getTimeMillis() const override { return FakeClockState::now; }
};

inline PT<ITimeManager> createFakeClock() {
    return newObj<CFakeClock>();
}

// Appends "<name>" to the log for work(), "+<name>" and "-<name>" for being added
// to and removed from a manager; counts the questions for its interval; runs its
// reaction inside work().
class CTestWorker : public CObject, public virtual IWorker {
public:
    CTestWorker(char name, int interval, std::string* log, bool* destroyed = nullptr)
        : interval(interval), asked(0), m_name(name), m_log(log), m_destroyed(destroyed) {}
    ~CTestWorker() override {
        if (m_destroyed) *m_destroyed = true;
    }

    void work() override {
        m_log->push_back(m_name);
        if (reaction) reaction();
    }
    long long getLastWorkTime() const override { return 0; }
    int getPreferredWorkInterval() const override {
        ++asked;
        return interval;
    }
    void onAddedToWorkerManager(IWorkerManager*) override {
        m_log->push_back('+');
        m_log->push_back(m_name);
    }
    void onRemovingFromWorkerManager(IWorkerManager*) override {
        m_log->push_back('-');
        m_log->push_back(m_name);
    }

    int interval;
    mutable int asked;
    std::function<void()> reaction;

private:
    char m_name;
    std::string* m_log;
    bool* m_destroyed;
};

// A manager that counts the updates it hears of.
class CCountingManager : public CWorkerManager {
public:
    CCountingManager() : updates(0) {}
    void updateWorker(IWorker* worker) override {
        ++updates;
        CWorkerManager::updateWorker(worker);
    }
    int updates;
};

} // namespace workers_test

#endif
