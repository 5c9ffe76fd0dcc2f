// Signals of the platform layer over a wxWidgets mutex and condition.
#ifndef ZUVO_WX_SIGNAL_H
#define ZUVO_WX_SIGNAL_H

#include <cstdint>

#include "zuvo/core/Signal.h"

class wxCondition;
class wxMutex;

namespace zuvo {
namespace wx {

// Every operation may be called from any thread.
class ZUVO_API CSignal : public CObject, public virtual ISignal {
public:
    CSignal();
    ~CSignal() override;
    CSignal(CSignal const&) = delete;
    CSignal& operator=(CSignal const&) = delete;

    void set() override;
    void reset() override;
    bool isSet() const override;
    // Only a set() ends a wait with true: a wake-up of the condition that no
    // set() caused goes on waiting for the rest of the time. Throws the system
    // error for a condition that reports itself invalid.
    bool wait(long long timeout) const override;

private:
    // A plain (non-recursive) mutex, as the condition needs.
    wxMutex* m_mutex;
    wxCondition* m_condition;
    bool m_flag;
    // Raised by every set() that sets the flag; a waiter compares it.
    uint64_t m_setCount;
};

class ZUVO_API CSignalFactory : public CObject, public virtual ISignalFactory {
public:
    PT<ISignal> createSignal() override;
};

} // namespace wx
} // namespace zuvo

#endif
