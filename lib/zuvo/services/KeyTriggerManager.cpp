#include "zuvo/services/KeyTriggerManager.h"

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/Keyboard.h"
#include "zuvo/services/TimeManager.h"

namespace zuvo {

namespace {

long long now() {
    return ITimeManager::getGlobalInstance()->getTimeMillis();
}

struct FlagScope {
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(FlagScope const&) = delete;
    FlagScope& operator=(FlagScope const&) = delete;
    bool& m_flag;
};

} // namespace

CKeyTriggerManager::CKeyTriggerManager(bool useKeyboardManager)
    : m_triggers(10), m_hadProgress(false), m_hadActivation(false),
      m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_lastWorkTime(now()),
      m_useKeyboardManager(useKeyboardManager), m_downKeys(10), m_evaluating(false) {}

CKeyTriggerManager::~CKeyTriggerManager() {
    for (int i = m_triggers.count - 1; i >= 0; --i) {
        delete m_triggers[i];
        m_triggers[i] = nullptr;
    }
    m_triggers.count = 0;
}

void CKeyTriggerManager::checkNotEvaluating(char const* method) const {
    // Only the thread that holds the lock sees the flag set: the call came from
    // a trigger or combination being evaluated.
    if (m_evaluating) {
        throw CInvalidObjectStateError(
            String(method)->cloneAppend(" was called while the key trigger manager evaluated its triggers"),
            nullptr, &typeid(CKeyTriggerManager));
    }
}

void CKeyTriggerManager::addTrigger(IKeyTrigger* trigger) {
    if (!trigger) return;
    CMutexLock lock(m_mutex);
    checkNotEvaluating("addTrigger");
    TriggerData* data = new TriggerData{P<IKeyTrigger>(trigger), 0, false, now()};
    int count = m_triggers.count;
    try {
        m_triggers.setCount(count + 1);
    } catch (...) {
        delete data;
        throw;
    }
    m_triggers[count] = data;
}

void CKeyTriggerManager::removeTrigger(IKeyTrigger* trigger) {
    TriggerData* removed = nullptr;
    {
        CMutexLock lock(m_mutex);
        checkNotEvaluating("removeTrigger");
        IBase const* object = trigger;
        int count = m_triggers.count;
        for (int i = count - 1; i >= 0; --i) {
            if (static_cast<IBase const*>(m_triggers[i]->trigger.get()) == object) {
                removed = m_triggers[i];
                m_triggers.moveRange(i + 1, i, count - i - 1);
                m_triggers[count - 1] = nullptr;
                m_triggers.count = count - 1;
                break;
            }
        }
    }
    // The trigger is let go outside the lock.
    delete removed;
}

int CKeyTriggerManager::findDownKey(int key) const {
    for (int i = 0; i < m_downKeys.count; ++i) {
        if (m_downKeys[i].key == key) return i;
    }
    return -1;
}

void CKeyTriggerManager::onKeyDown(int key) {
    CMutexLock lock(m_mutex);
    checkNotEvaluating("onKeyDown");
    if (findDownKey(key) >= 0) return;
    int count = m_downKeys.count;
    m_downKeys.setCount(count + 1);
    m_downKeys[count].key = key;
    handleEvents();
}

void CKeyTriggerManager::onKeyUp(int key) {
    CMutexLock lock(m_mutex);
    checkNotEvaluating("onKeyUp");
    int index = findDownKey(key);
    if (index >= 0) {
        int count = m_downKeys.count;
        m_downKeys.moveRange(index + 1, index, count - index - 1);
        m_downKeys.count = count - 1;
    }
    handleEvents();
}

void CKeyTriggerManager::resetState() {
    CMutexLock lock(m_mutex);
    checkNotEvaluating("resetState");
    m_downKeys.count = 0;
    for (int i = 0; i < m_triggers.count; ++i) {
        m_triggers[i]->step = 0;
        m_triggers[i]->activated = false;
    }
}

bool CKeyTriggerManager::hadProgressInLastWork() const {
    CMutexLock lock(m_mutex);
    return m_hadProgress;
}

bool CKeyTriggerManager::hadActivatedTriggersInLastWork() const {
    CMutexLock lock(m_mutex);
    return m_hadActivation;
}

bool CKeyTriggerManager::areKeysDown(IKeyCombination* combination) const {
    int count = combination->getKeyCount();
    if (count <= 0) return true;
    if (m_useKeyboardManager) {
        P<IKeyboardManager>& keyboard = IKeyboardManager::getGlobalInstance();
        for (int i = 0; i < count; ++i) {
            if (!keyboard->isKeyDownEventBased(combination->getKey(i))) return false;
        }
        return true;
    }
    if (m_downKeys.count == 0) return false;
    for (int i = 0; i < count; ++i) {
        if (findDownKey(combination->getKey(i)) < 0) return false;
    }
    return true;
}

bool CKeyTriggerManager::isCombinationDown(IKeyTrigger* trigger, int index) const {
    P<IKeyCombination> combination = trigger->getKeyCombination(index);
    if (combination.isNull()) {
        throw CInvalidObjectStateError(String("a key trigger gave no key combination below its count"), nullptr,
                                       &typeid(CKeyTriggerManager));
    }
    return areKeysDown(combination);
}

void CKeyTriggerManager::handleEvents() {
    P<CArray> fire = newObj<CArray>();
    {
        CMutexLock lock(m_mutex);
        checkNotEvaluating("work");
        FlagScope evaluating(m_evaluating);
        int n = m_triggers.count;
        long long time = now();
        m_hadProgress = false;
        m_hadActivation = false;

        for (int i = 0; i < n; ++i) {
            TriggerData& data = *m_triggers[i];
            if (!data.trigger->isEnabled()) {
                data.step = 0;
                data.activated = false;
            } else if (time - data.lastProgressTime > data.trigger->getMaxDelay()) {
                data.step = 0;
            }
        }

        for (int i = 0; i < n; ++i) {
            TriggerData& data = *m_triggers[i];
            IKeyTrigger* trigger = data.trigger.get();
            if (!trigger->isEnabled()) continue;
            int count = trigger->getKeyCombinationCount();
            if (count <= 0) continue;
            if (data.step >= count) data.step = 0;
            for (;;) {
                if (isCombinationDown(trigger, data.step)) {
                    // Held since the trigger fired: wait for the release.
                    if (data.activated) break;
                    ++data.step;
                    m_hadProgress = true;
                    data.lastProgressTime = time;
                    if (data.step == count) {
                        fire->add(trigger);
                        data.step = 0;
                        data.activated = true;
                        m_hadActivation = true;
                        break;
                    }
                    // Combinations already down are passed through at once.
                    continue;
                }
                if (data.step == 0) {
                    data.activated = false;
                } else if (isCombinationDown(trigger, data.step - 1)) {
                    // The previous step still held keeps the sequence alive.
                    data.lastProgressTime = time;
                }
                break;
            }
        }
    }

    for (int i = fire->getSize() - 1; i >= 0; --i) {
        IKeyTrigger* trigger = dynamic_cast<IKeyTrigger*>(fire->getAt(i));
        if (trigger) trigger->handlers().call(trigger);
    }
}

void CKeyTriggerManager::work() {
    handleEvents();
    m_lastWorkTime.store(now(), std::memory_order_relaxed);
}

long long CKeyTriggerManager::getLastWorkTime() const {
    return m_lastWorkTime.load(std::memory_order_relaxed);
}

int CKeyTriggerManager::getPreferredWorkInterval() const {
    return 50;
}

void CKeyTriggerManager::onAddedToWorkerManager(IWorkerManager*) {}

void CKeyTriggerManager::onRemovingFromWorkerManager(IWorkerManager*) {}

} // namespace zuvo
