// Signals: event flags between threads, set by one thread and tested or waited
// for by others.
#ifndef ZUVO_SIGNAL_H
#define ZUVO_SIGNAL_H

#include "zuvo/core/Global.h"

namespace zuvo {

// A manual-reset flag: once set it stays set until reset.
class ZUVO_API ISignal : public virtual IBase {
public:
    // Sets the flag and wakes every waiter; nothing when it is set already.
    virtual void set() = 0;
    // Clears the flag; wakes nobody.
    virtual void reset() = 0;
    virtual bool isSet() const = 0;
    // Waits until the signal is set: timeout in milliseconds, -1 without limit,
    // 0 not at all (other negative values count as their low 32 bits, unsigned).
    // True when the signal was set, also when it has been reset since.
    virtual bool wait(long long timeout) const = 0;
};

class ZUVO_API ISignalFactory : public virtual IBase {
public:
    // A new signal that is not set.
    virtual PT<ISignal> createSignal() = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISignalFactory)
};

ZUVO_API PT<ISignalFactory> createGlobalSignalFactory();

} // namespace zuvo

#endif
