// The key trigger manager: recognises the keyboard shortcuts of one window.
#ifndef ZUVO_KEYTRIGGERMANAGER_H
#define ZUVO_KEYTRIGGERMANAGER_H

#include <atomic>

#include "zuvo/core/Global.h"
#include "zuvo/services/KeyTrigger.h"
#include "zuvo/core/SimpleArray.h"
#include "zuvo/services/WorkerManager.h"

namespace zuvo {

// Fed with the key-down and key-up events of a window, it follows every
// trigger's sequence and fires the triggers completed, the one added last
// first. A trigger fires once per press of its last combination and is armed
// again when its first combination is seen released. As a worker (every 50 ms)
// it lets sequences time out without key events and, with useKeyboardManager
// true, takes the key states from the process-wide keyboard manager.
//
// Its lock is re-entrant, so delegates called from onKeyDown and onKeyUp may
// use the manager. Triggers and combinations must not call back into it while
// it evaluates them: such a call throws CInvalidObjectStateError.
class ZUVO_API CKeyTriggerManager : public CObject, public virtual IWorker {
public:
    struct TriggerData {
        P<IKeyTrigger> trigger;
        // The index of the combination the sequence waits for.
        int step;
        // Fired, and the first combination not seen released since.
        bool activated;
        long long lastProgressTime;
    };

    struct DownKey {
        int key;
    };

    explicit CKeyTriggerManager(bool useKeyboardManager);
    ~CKeyTriggerManager() override;
    CKeyTriggerManager(CKeyTriggerManager const&) = delete;
    CKeyTriggerManager& operator=(CKeyTriggerManager const&) = delete;

    // A null trigger is ignored; a trigger added twice fires twice.
    void addTrigger(IKeyTrigger* trigger);
    // Removes the record added last for this trigger.
    void removeTrigger(IKeyTrigger* trigger);
    // A repeated key-down of a key already down does nothing.
    void onKeyDown(int key);
    void onKeyUp(int key);
    // Forgets the keys that are down and puts every trigger at rest.
    void resetState();
    // Whether some trigger advanced (fired) in the last evaluation.
    bool hadProgressInLastWork() const;
    bool hadActivatedTriggersInLastWork() const;

    void work() override;
    long long getLastWorkTime() const override;
    int getPreferredWorkInterval() const override;
    void onAddedToWorkerManager(IWorkerManager* manager) override;
    void onRemovingFromWorkerManager(IWorkerManager* manager) override;

private:
    bool areKeysDown(IKeyCombination* combination) const;
    bool isCombinationDown(IKeyTrigger* trigger, int index) const;
    void handleEvents();
    int findDownKey(int key) const;
    void checkNotEvaluating(char const* method) const;

    TSimpleArray<TriggerData*> m_triggers;
    bool m_hadProgress;
    bool m_hadActivation;
    P<IMutex> m_mutex;
    std::atomic<long long> m_lastWorkTime;
    bool m_useKeyboardManager;
    TSimpleArray<DownKey> m_downKeys;
    // True while an evaluation asks the triggers; read and written only with
    // the lock held.
    bool m_evaluating;
};

} // namespace zuvo

#endif
