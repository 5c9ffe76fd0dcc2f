/*
 * Reads the clock through wxWidgets and breaks instants down with the C library; the microsecond
 * calls scale by 1000 and rely on the millisecond ones.
 */
#include "zuvo/wx/TimeManager.h"

#include <ctime>

#include <wx/time.h>

#include "zuvo/core/Errors.h"

namespace zuvo {
namespace wx {

long long CTimeManager::getTimeMillis() const {
    return wxGetUTCTimeMillis().GetValue();
}

long long CTimeManager::getTimeMicros() const {
    return getTimeMillis() * 1000;
}

void CTimeManager::getLocalTimeInfoFromMillis(TimeInfo& info, long long millis) const {
    // 64-bit seconds: instants after 2038 break down as well.
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm local{};
    // The result goes into the local variable, so concurrent calls share no buffer.
    if (!localtime_r(&seconds, &local)) {
        throw CInvalidArgError(String("the instant lies outside the calendar's range"),
                               String("getLocalTimeInfoFromMillis"), this, &typeid(*this));
    }
    // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1. The
    // weekday stays as it is, 0 for Sunday.
    info.year = local.tm_year + 1900;
    info.month = local.tm_mon + 1;
    info.day = local.tm_mday;
    info.hour = local.tm_hour;
    info.minute = local.tm_min;
    info.second = local.tm_sec;
    info.subSecond = 0;
    info.weekday = local.tm_wday;
}

void CTimeManager::getLocalTimeInfoFromMicros(TimeInfo& info, long long micros) const {
    getLocalTimeInfoFromMillis(info, micros / 1000);
}

} // namespace wx
} // namespace zuvo
