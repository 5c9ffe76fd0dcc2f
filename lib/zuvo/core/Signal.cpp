#include "zuvo/core/Signal.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ISignalFactory, createGlobalSignalFactory)

} // namespace zuvo
