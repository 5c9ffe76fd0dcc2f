// The time service: the current time of the process's clock.
#ifndef ZUVO_TIMEMANAGER_H
#define ZUVO_TIMEMANAGER_H

#include "zuvo/Global.h"

namespace zuvo {

class ZUVO_API ITimeManager : public virtual IBase {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual long long getTimeMillis() const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ITimeManager)
};

ZUVO_API PT<ITimeManager> createGlobalTimeManager();

} // namespace zuvo

#endif
