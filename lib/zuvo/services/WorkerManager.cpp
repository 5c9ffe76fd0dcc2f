#include "zuvo/services/WorkerManager.h"

#include "zuvo/core/Errors.h"
#include "zuvo/services/Math.h"
#include "zuvo/services/TimeManager.h"

namespace zuvo {

namespace {

[[noreturn]] void throwNullWorker(char const* method) {
    throw CInvalidArgError(String("worker"), String(method), nullptr, &typeid(CWorkerManager));
}

} // namespace

CWorkerManager::CWorkerManager() : m_preferredWorkInterval(0), m_lastWorkTime(0) {}

CWorkerManager::~CWorkerManager() {
    IWorkerManager* self = this;
    for (int i = m_workers.getElementCount() - 1; i >= 0; --i) {
        // A worker may take itself or others out of the list from its callback.
        if (i >= m_workers.getElementCount()) continue;
        PFrail<IWorker> worker = m_workers.getAt(i);
        if (worker.get()) worker->onRemovingFromWorkerManager(self);
    }
    m_preferredWorkInterval = 0;
}

void CWorkerManager::addWorker(IWorker* worker, bool strong, char const* method) {
    if (!worker) throwNullWorker(method);
    if (strong) {
        m_workers.addStrong(worker);
    } else {
        m_workers.addWeak(worker);
    }
    updatePreferredWorkInterval();
    worker->onAddedToWorkerManager(this);
}

void CWorkerManager::addWorkerWeak(IWorker* worker) {
    addWorker(worker, false, "addWorkerWeak");
}

void CWorkerManager::addWorkerStrong(IWorker* worker) {
    addWorker(worker, true, "addWorkerStrong");
}

void CWorkerManager::removeWorker(IWorker* worker) {
    if (!worker) throwNullWorker("removeWorker");
    worker->onRemovingFromWorkerManager(this);
    m_workers.remove(worker);
    updatePreferredWorkInterval();
}

void CWorkerManager::updateWorker(IWorker*) {
    updatePreferredWorkInterval();
}

void CWorkerManager::work() {
    // A worker may drop the last reference to this manager during its step.
    PC<IBase> self(static_cast<IBase const*>(this));
    m_lastWorkTime = ITimeManager::getGlobalInstance()->getTimeMillis();
    // The walk keeps track of removals; each worker is held for its call, also
    // when its entry is weak.
    m_workers.notify([this](IWorker* worker) { callWorker(worker); });
}

void CWorkerManager::callWorker(IWorker* worker) {
    worker->work();
}

int CWorkerManager::getPreferredWorkInterval() const {
    return m_preferredWorkInterval;
}

long long CWorkerManager::getLastWorkTime() const {
    return m_lastWorkTime;
}

void CWorkerManager::onAddedToWorkerManager(IWorkerManager* manager) {
    if (!manager) throw CInvalidArgError(String("manager"), String("onAddedToWorkerManager"), nullptr,
                                         &typeid(CWorkerManager));
    m_parents.addWeak(manager);
}

void CWorkerManager::onRemovingFromWorkerManager(IWorkerManager* manager) {
    if (manager) m_parents.remove(manager);
}

void CWorkerManager::updatePreferredWorkInterval() {
    recomputePreferredWorkInterval();
    notifyWorkerManagersOfUpdate();
}

void CWorkerManager::recomputePreferredWorkInterval() {
    m_preferredWorkInterval = 0;
    int count = m_workers.getElementCount();
    for (int i = 0; i < count && i < m_workers.getElementCount(); ++i) {
        PFrail<IWorker> worker = m_workers.getAt(i);
        if (!worker.get()) continue;
        int interval = worker->getPreferredWorkInterval();
        if (interval == 0) continue;
        m_preferredWorkInterval =
            m_preferredWorkInterval == 0 ? interval : CMath::calcGCD(interval, m_preferredWorkInterval);
        if (m_preferredWorkInterval < 2) {
            m_preferredWorkInterval = 1;
            break;
        }
    }
}

void CWorkerManager::notifyWorkerManagersOfUpdate() {
    IWorker* self = this;
    for (int i = m_parents.getElementCount() - 1; i >= 0; --i) {
        if (i >= m_parents.getElementCount()) continue;
        PFrail<IWorkerManager> parent = m_parents.getAt(i);
        if (parent.get()) parent->updateWorker(self);
    }
}

} // namespace zuvo
