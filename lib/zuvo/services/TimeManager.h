// The time service: the clock and the local calendar breakdown of an instant.
#ifndef ZUVO_TIMEMANAGER_H
#define ZUVO_TIMEMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {

// Times are signed 64-bit counts since 1970-01-01 00:00:00 UTC, in milliseconds
// or microseconds as the operation's name says.
class ZUVO_API ITimeManager : public virtual IBase {
public:
    // A calendar date and time.
    struct TimeInfo {
        int32_t year;       // the full year
        int32_t month;      // 1 to 12
        int32_t day;        // 1 to 31
        int32_t hour;       // 0 to 23
        int32_t minute;     // 0 to 59
        int32_t second;     // 0 to 59 (60 on a leap second)
        int64_t subSecond;  // always 0 here
        int32_t weekday;    // 0 Sunday to 6 Saturday
    };

    // The current time in milliseconds. The other operations have defaults, so a
    // stand-in clock need only tell the time: getTimeMicros() is getTimeMillis()
    // times 1000, getLocalTimeInfoFromMicros() asks getLocalTimeInfoFromMillis()
    // with the microseconds divided by 1000 toward zero, and the rest throw
    // CMethodNotImplementedError.
    virtual long long getTimeMillis() const = 0;
    virtual long long getTimeMicros() const;
    virtual void getLocalTimeInfoFromMillis(TimeInfo& info, long long millis) const;
    virtual void getLocalTimeInfoFromMicros(TimeInfo& info, long long micros) const;
    virtual void getUTCTimeInfoFromMillis(TimeInfo& info, long long millis) const;
    virtual void getUTCTimeInfoFromMicros(TimeInfo& info, long long micros) const;
    virtual long long getTimeZoneDeltaMicros() const;
    virtual long long getLocalTimeDeltaMicros(long long micros) const;
    virtual long long utcToLocalTimeMicros(long long micros) const;
    virtual long long localTimeToUTCMicros(long long micros) const;
    virtual String dateToString(long long micros) const;
    virtual String timeToString(long long micros) const;
    virtual String dateTimeToString(long long micros) const;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ITimeManager)
};

ZUVO_API PT<ITimeManager> createGlobalTimeManager();

} // namespace zuvo

#endif
