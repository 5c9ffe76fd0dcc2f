// The throw of the methods of an interface that a class leaves out.
#ifndef ZUVO_NOTIMPLEMENTED_H
#define ZUVO_NOTIMPLEMENTED_H

#include "zuvo/core/Exception.h"

namespace zuvo {

[[noreturn]] inline void throwNotImplemented() {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

} // namespace zuvo

#endif
