#include "zuvo/services/Timer.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ITimerManager, createGlobalTimerManager)

} // namespace zuvo
