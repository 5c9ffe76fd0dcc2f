#include "zuvo/services/SystemInformation.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ISystemInformation, createGlobalSystemInformation)

} // namespace zuvo
