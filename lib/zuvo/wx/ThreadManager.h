// The thread service of the platform layer over wxWidgets.
#ifndef ZUVO_WX_THREADMANAGER_H
#define ZUVO_WX_THREADMANAGER_H

#include "zuvo/Global.h"

namespace zuvo {
namespace wx {

class ZUVO_API CThreadManager : public CObject, public virtual IThreadManager {
public:
    // Sleeps 1 ms, whatever the flag.
    void yield(bool always) override;
    // A negative count counts as 0.
    void sleep(int millis) override;
    // The platform's id of the calling thread, all 64 bits of it.
    long long getCurrentThreadID() override;
};

} // namespace wx
} // namespace zuvo

#endif
