// Told when an observed object is being destroyed.
#ifndef ZUVO_OBJECTDESTRUCTLISTENER_H
#define ZUVO_OBJECTDESTRUCTLISTENER_H

#include "zuvo/core/Object.h"

namespace zuvo {

class ZUVO_API IObjectDestructListener : public virtual IBase {
public:
    // The object is still whole; the listener must not keep it.
    virtual void onObjectDestruct(IBase* object) = 0;
};

} // namespace zuvo

#endif
