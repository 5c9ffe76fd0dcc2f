// The root of the input records that windows receive.
#ifndef ZUVO_EVENT_H
#define ZUVO_EVENT_H

#include "zuvo/core/Object.h"

namespace zuvo {

// A record of one happening; it never changes once made.
class ZUVO_API IEvent : public virtual IBase {
public:
    // What the record is about (for input, the window that received it), or null.
    virtual PT<IBase> getSource() const = 0;
};

} // namespace zuvo

#endif
