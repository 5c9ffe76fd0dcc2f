// The clock and calendar of the platform layer over wxWidgets and the C library.
#ifndef ZUVO_WX_TIMEMANAGER_H
#define ZUVO_WX_TIMEMANAGER_H

#include "zuvo/services/TimeManager.h"

namespace zuvo {
namespace wx {

// Keeps no state: any thread may call it at any time. The UTC breakdowns, the
// zone deltas, the conversions and the texts are not offered: they throw
// CMethodNotImplementedError.
class ZUVO_API CTimeManager : public CObject, public virtual ITimeManager {
public:
    // Wall-clock time, with a resolution of one millisecond.
    long long getTimeMillis() const override;
    // getTimeMillis() times 1000.
    long long getTimeMicros() const override;
    // The local date and time (TZ and the system's zone rules) of the whole
    // second that holds the instant, the count of seconds cut toward zero, so
    // -1 ms reads as 0 ms; the sub-second part is 0. Throws CInvalidArgError for
    // an instant whose year the calendar cannot hold.
    void getLocalTimeInfoFromMillis(TimeInfo& info, long long millis) const override;
    // The same for the microseconds divided by 1000, toward zero.
    void getLocalTimeInfoFromMicros(TimeInfo& info, long long micros) const override;
};

} // namespace wx
} // namespace zuvo

#endif
