#include "zuvo/services/TimeManager.h"

#include "zuvo/core/Exception.h"
#include "zuvo/core/NotImplemented.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ITimeManager, createGlobalTimeManager)

long long ITimeManager::getTimeMicros() const {
    return getTimeMillis() * 1000;
}

void ITimeManager::getLocalTimeInfoFromMillis(TimeInfo&, long long) const {
    throwNotImplemented();
}

void ITimeManager::getLocalTimeInfoFromMicros(TimeInfo& info, long long micros) const {
    getLocalTimeInfoFromMillis(info, micros / 1000);
}

void ITimeManager::getUTCTimeInfoFromMillis(TimeInfo&, long long) const {
    throwNotImplemented();
}

void ITimeManager::getUTCTimeInfoFromMicros(TimeInfo&, long long) const {
    throwNotImplemented();
}

long long ITimeManager::getTimeZoneDeltaMicros() const {
    throwNotImplemented();
}

long long ITimeManager::getLocalTimeDeltaMicros(long long) const {
    throwNotImplemented();
}

long long ITimeManager::utcToLocalTimeMicros(long long) const {
    throwNotImplemented();
}

long long ITimeManager::localTimeToUTCMicros(long long) const {
    throwNotImplemented();
}

String ITimeManager::dateToString(long long) const {
    throwNotImplemented();
}

String ITimeManager::timeToString(long long) const {
    throwNotImplemented();
}

String ITimeManager::dateTimeToString(long long) const {
    throwNotImplemented();
}

} // namespace zuvo
