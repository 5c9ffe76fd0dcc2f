#include "zuvo/gui/window/WindowSystem.h"

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/containers/PartitionedBucket.h"
#include "zuvo/values/StringLocalizer.h"

namespace zuvo {
namespace gui {

namespace {

// Gives a held mutex up for the scope, and takes it again at its end.
class CUnlocked {
public:
    explicit CUnlocked(IMutex* mutex) : m_mutex(mutex) { m_mutex->unlock(); }
    ~CUnlocked() { m_mutex->lock(); }
    CUnlocked(CUnlocked const&) = delete;
    CUnlocked& operator=(CUnlocked const&) = delete;

private:
    IMutex* m_mutex;
};

} // namespace

// ---------------------------------------------------------------- CWindowSystemBase

CWindowSystemBase::CWindowSystemBase() : m_subSystems(newObj<CPartitionedBucket>()) {
    m_mutex = IMutexFactory::getGlobalInstance()->createMutex();
}

CWindowSystemBase::~CWindowSystemBase() {
    m_mutex = nullptr;
    m_subSystems = nullptr;
}

void CWindowSystemBase::addWorkerWeak(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addWorkerWeak(worker);
}

void CWindowSystemBase::addWorkerStrong(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addWorkerStrong(worker);
}

void CWindowSystemBase::removeWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::removeWorker(worker);
}

void CWindowSystemBase::updateWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::updateWorker(worker);
}

void CWindowSystemBase::work() {
    // A worker may drop the last reference to the window system.
    PC<IBase> self(static_cast<IBase const*>(this));
    CMutexLock lock(m_mutex);
    // The base walks its list under the mutex; callWorker lets go of it
    // around each worker.
    CWorkerManager::work();
}

void CWindowSystemBase::callWorker(IWorker* worker) {
    // No lock while a worker runs: it may wait for another thread that asks
    // this window system for a sub-system.
    CUnlocked unlocked(m_mutex);
    worker->work();
}

int CWindowSystemBase::getPreferredWorkInterval() const {
    CMutexLock lock(m_mutex);
    return CWorkerManager::getPreferredWorkInterval();
}

long long CWindowSystemBase::getLastWorkTime() const {
    CMutexLock lock(m_mutex);
    return CWorkerManager::getLastWorkTime();
}

void CWindowSystemBase::onAddedToWorkerManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::onAddedToWorkerManager(manager);
}

void CWindowSystemBase::onRemovingFromWorkerManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::onRemovingFromWorkerManager(manager);
}

// ---------------------------------------------------------------- sub-systems

void CWindowSystemBase::addSubSystem(String const& name, IBase* object) {
    CMutexLock lock(m_mutex);
    m_subSystems->add(name, object);
}

bool CWindowSystemBase::removeSubSystem(String const& name, IBase* object) {
    CMutexLock lock(m_mutex);
    return m_subSystems->remove(name, object);
}

PT<IBase> CWindowSystemBase::getSubSystem(String const& name) const {
    P<IBase> found = getSubSystemLax(name);
    if (found) return PT<IBase>(found.get());
    // The text is looked up without the lock: the localizer is not ours.
    String text = IStringLocalizer::getGlobalInstance()->getLocalString(
        String("zuvo.gui.CWindowSystemBase.noCoreWindowFactoryOfThisType"),
        String("No core window factory of type %TYPE% was found."));
    throw CNoSuchObjectError(text.cloneReplace(String("%TYPE%"), name));
}

PT<IBase> CWindowSystemBase::getSubSystemLax(String const& name) const {
    CMutexLock lock(m_mutex);
    P<IEnum> objects = m_subSystems->getElementEnum(name);
    if (!objects->hasMore()) return nullptr;
    return objects->next();
}

PT<IEnum> CWindowSystemBase::getSubSystemEnum(String const& name) const {
    P<IArray> snapshot;
    {
        CMutexLock lock(m_mutex);
        P<IEnum> objects = m_subSystems->getElementEnum(name);
        snapshot = newObj<CArray>();
        snapshot->addAll(*objects);
    }
    return snapshot->getElementEnum();
}

// ---------------------------------------------------------------- CWindowSystemRegistry

CWindowSystemRegistry::CWindowSystemRegistry() {}

CWindowSystemRegistry::~CWindowSystemRegistry() {}

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CWindowSystemRegistry)

} // namespace gui
} // namespace zuvo
