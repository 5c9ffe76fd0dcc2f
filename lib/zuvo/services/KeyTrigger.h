// Keyboard shortcuts: key combinations and the key triggers made of them.
#ifndef ZUVO_KEYTRIGGER_H
#define ZUVO_KEYTRIGGER_H

#include "zuvo/core/Delegate.h"
#include "zuvo/core/Object.h"

namespace zuvo {

// A set of keys that are down together, as framework key codes (see Keyboard.h).
class ZUVO_API IKeyCombination : public virtual IBase {
public:
    virtual int getKeyCount() const = 0;
    // The key at the index, counted from 0.
    virtual int getKey(int index) const = 0;
};

class IKeyTrigger;

typedef TDelegate1V<IKeyTrigger*> TKeyTriggerDelegate;
typedef TDelegateGroup1V<IKeyTrigger*> TKeyTriggerDelegateGroup;

// A shortcut: a sequence of key combinations, each to be completed within the
// maximal delay of the previous step. When the last is completed, the delegates
// of the trigger's group are called with the trigger.
class ZUVO_API IKeyTrigger : public virtual IBase {
public:
    virtual void setEnabled(bool enabled) = 0;
    virtual void setMaxDelay(long long millis) = 0;
    // A trigger that is not enabled is skipped and kept at rest.
    virtual bool isEnabled() const = 0;
    virtual int getKeyCombinationCount() const = 0;
    // The combination at the index (counted from 0); never null below the count.
    virtual PT<IKeyCombination> getKeyCombination(int index) const = 0;
    // How long, in milliseconds, the sequence may rest between two steps.
    virtual long long getMaxDelay() const = 0;
    virtual TKeyTriggerDelegateGroup& handlers() = 0;
};

} // namespace zuvo

#endif
