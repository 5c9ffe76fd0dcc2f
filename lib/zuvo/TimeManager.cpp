#include "zuvo/TimeManager.h"

#include <wx/time.h>

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ITimeManager, createGlobalTimeManager)

namespace {

// The part of the host's time service that the framework needs before the
// platform services stand: the current time.
class CBasicTimeManager : public CObject, public virtual ITimeManager {
public:
    long long getTimeMillis() const override { return wxGetUTCTimeMillis().GetValue(); }
};

} // namespace

PT<ITimeManager> createGlobalTimeManager() {
    return newObj<CBasicTimeManager>();
}

} // namespace zuvo
