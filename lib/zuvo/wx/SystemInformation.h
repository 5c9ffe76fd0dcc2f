// The displays as wxWidgets reports them.
#ifndef ZUVO_WX_SYSTEMINFORMATION_H
#define ZUVO_WX_SYSTEMINFORMATION_H

#include <vector>

#include "zuvo/services/SystemInformation.h"

class wxDisplay;

namespace zuvo {
namespace wx {

// The monitor list is built on the first query and kept: a change of monitors
// while the process runs is not seen. Not guarded: GUI thread only.
class ZUVO_API CSystemInformation : public CObject, public virtual ISystemInformation {
public:
    CSystemInformation();
    ~CSystemInformation() override;
    CSystemInformation(CSystemInformation const&) = delete;
    CSystemInformation& operator=(CSystemInformation const&) = delete;

    int getMonitorCount() override;
    // An index outside the list gives zeros.
    void getMonitorRect(int index, int& x, int& y, int& width, int& height) override;
    void getPrimaryMonitorRect(int& x, int& y, int& width, int& height) override;
    // An index outside the list gives 0.
    int getMonitorBPP(int index) override;
    // This back-end lists no processes: count 0 and null.
    ProcessEntry* getProcessList(int& count) override;

private:
    void fetchMonitors();
    wxDisplay* monitorAt(int index);

    bool m_fetched;
    std::vector<wxDisplay*> m_monitors;
    int m_processCount;
    ProcessEntry* m_processes;
};

} // namespace wx
} // namespace zuvo

#endif
