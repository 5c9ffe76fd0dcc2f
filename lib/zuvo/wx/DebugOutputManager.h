// Debugging messages through wxWidgets' debug output (standard error on Unix).
#ifndef ZUVO_WX_DEBUGOUTPUTMANAGER_H
#define ZUVO_WX_DEBUGOUTPUTMANAGER_H

#include "zuvo/services/DebugOutput.h"

namespace zuvo {
namespace wx {

class ZUVO_API CDebugOutputManager : public CObject, public virtual IDebugOutputManager {
public:
    // The text is an argument of the format, never the format: "%" stays as it
    // is. The null string writes the line break alone, as the empty text does.
    void outputDebug(String const& text) override;
};

} // namespace wx
} // namespace zuvo

#endif
