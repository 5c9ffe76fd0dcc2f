// The framework's channel for debugging messages.
#ifndef ZUVO_DEBUGOUTPUT_H
#define ZUVO_DEBUGOUTPUT_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {

class ZUVO_API IDebugOutputManager : public virtual IBase {
public:
    // Writes the text unchanged, followed by one line break.
    virtual void outputDebug(String const& text) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IDebugOutputManager)
};

ZUVO_API PT<IDebugOutputManager> createGlobalDebugOutputManager();

} // namespace zuvo

#endif
