// Actions: units of work handed to another part of the system to be performed.
#ifndef ZUVO_ACTION_H
#define ZUVO_ACTION_H

#include "zuvo/core/Object.h"

namespace zuvo {

class ZUVO_API IAction : public virtual IBase {
public:
    virtual void performAction() = 0;
};

} // namespace zuvo

#endif
