// Exceptions that must not pass a boundary (the wxWidgets event loop, the end
// of a thread) are written to the debug output there.
#ifndef ZUVO_WX_EXCEPTIONREPORT_H
#define ZUVO_WX_EXCEPTIONREPORT_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace wx {

// Call inside a catch block: writes "<where>: <text of the exception being
// handled>" to the debug output. Throws nothing.
ZUVO_API void reportCaughtException(char const* where) noexcept;

} // namespace wx
} // namespace zuvo

#endif
