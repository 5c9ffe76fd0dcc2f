// The machine's displays as the framework sees them.
#ifndef ZUVO_SYSTEMINFORMATION_H
#define ZUVO_SYSTEMINFORMATION_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {

// Ask on the GUI thread. Rectangles are desktop pixels: left, top, width, height.
class ZUVO_API ISystemInformation : public virtual IBase {
public:
    // One running process.
    struct ProcessEntry {
        long long processID;
        String name;
    };

    virtual int getMonitorCount() = 0;
    virtual void getMonitorRect(int index, int& x, int& y, int& width, int& height) = 0;
    // All 0 when no monitor is the primary one.
    virtual void getPrimaryMonitorRect(int& x, int& y, int& width, int& height) = 0;
    // Bits per pixel of the monitor's current mode; 0 when unknown.
    virtual int getMonitorBPP(int index) = 0;
    // The running processes and their count; valid until the next call.
    virtual ProcessEntry* getProcessList(int& count) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISystemInformation)
};

ZUVO_API PT<ISystemInformation> createGlobalSystemInformation();

} // namespace zuvo

#endif
