// The one process-wide lock around TinyXML parses. TinyXML's white-space
// condensing switch is a single global value: whoever parses sets it and
// parses while holding this lock, so no parse runs under another's setting.
#ifndef ZUVO_XMLPARSELOCK_H
#define ZUVO_XMLPARSELOCK_H

#include <mutex>

#include "zuvo/core/Object.h"

namespace zuvo {

// Re-entrant, never destroyed (parses may still run while the process ends).
ZUVO_API std::recursive_mutex& getXmlParseLock();

} // namespace zuvo

#endif
