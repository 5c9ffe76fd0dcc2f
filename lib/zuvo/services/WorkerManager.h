// Cooperative periodic work: workers, and the manager that steps them and tells
// its driver how often to do so.
#ifndef ZUVO_WORKERMANAGER_H
#define ZUVO_WORKERMANAGER_H

#include "zuvo/core/FrailArray.h"

namespace zuvo {

class IWorkerManager;

// A piece of periodic work, stepped by the worker managers it is added to.
class ZUVO_API IWorker : public virtual IBase {
public:
    // One step of the work.
    virtual void work() = 0;
    // Milliseconds since 1970-01-01 00:00 UTC of the last step.
    virtual long long getLastWorkTime() const = 0;
    // How often work() should be called, in milliseconds; 0 for no preference.
    virtual int getPreferredWorkInterval() const = 0;
    virtual void onAddedToWorkerManager(IWorkerManager* manager) = 0;
    virtual void onRemovingFromWorkerManager(IWorkerManager* manager) = 0;
};

// A list of workers that is itself a worker, so managers nest.
class ZUVO_API IWorkerManager : public virtual IWorker {
public:
    // The manager does not keep the worker alive: it must be removed before it goes.
    virtual void addWorkerWeak(IWorker* worker) = 0;
    virtual void addWorkerStrong(IWorker* worker) = 0;
    virtual void removeWorker(IWorker* worker) = 0;
    // The worker's preferred interval has changed.
    virtual void updateWorker(IWorker* worker) = 0;
};

// Runs every worker once per step, the most recently added first, and keeps the
// greatest common divisor of the workers' intervals as its own interval. No
// lock: derived classes used from several threads lock around it themselves.
// A worker must not call work() of a manager it is in from its own work().
class ZUVO_API CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager();
    // Tells every worker that it is being removed; the parents are not told.
    ~CWorkerManager() override;
    CWorkerManager(CWorkerManager const&) = delete;
    CWorkerManager& operator=(CWorkerManager const&) = delete;

    // A worker may stand in the list more than once; it then runs as often.
    void addWorkerWeak(IWorker* worker) override;
    void addWorkerStrong(IWorker* worker) override;
    // Removes the first entry of the worker. The worker hears of it first, also
    // when it is not in the list.
    void removeWorker(IWorker* worker) override;
    void updateWorker(IWorker* worker) override;
    // Stores the current time, then runs every worker in the list at the start
    // once. A worker may remove itself or any other worker: a removed worker
    // that has not run yet is skipped, and no worker runs twice. Workers added
    // meanwhile run from the next step.
    void work() override;
    int getPreferredWorkInterval() const override;
    long long getLastWorkTime() const override;
    void onAddedToWorkerManager(IWorkerManager* manager) override;
    void onRemovingFromWorkerManager(IWorkerManager* manager) override;

    // Recomputes the interval from the workers and tells the parents.
    virtual void updatePreferredWorkInterval();
    // Calls updateWorker of every parent, the most recently added first.
    void notifyWorkerManagersOfUpdate();

protected:
    // One worker's step within work(); a derived class that locks around the
    // manager lets go of its lock here.
    virtual void callWorker(IWorker* worker);
    // The interval from the workers, without telling the parents.
    void recomputePreferredWorkInterval();
    // For a derived manager that stamps its steps itself.
    void setLastWorkTime(long long time) { m_lastWorkTime = time; }

private:
    void addWorker(IWorker* worker, bool strong, char const* method);

    TFrailArray<IWorker> m_workers;
    int m_preferredWorkInterval;
    long long m_lastWorkTime;
    TFrailArray<IWorkerManager> m_parents;
};

} // namespace zuvo

#endif
