/*
 * Answers monitor queries from a list of wxDisplay objects. Each of these queries goes through
 * fetchMonitors first, directly or by way of monitorAt, so callers need no set-up call. The list
 * owns its objects until the destructor deletes them, while geometry and colour depth are read
 * from them afresh at each query.
 */
#include "zuvo/wx/SystemInformation.h"

#include <wx/display.h>

namespace zuvo {
namespace wx {

CSystemInformation::CSystemInformation() : m_fetched(false), m_processCount(0), m_processes(nullptr) {}

CSystemInformation::~CSystemInformation() {
    for (wxDisplay* display : m_monitors) delete display;
    delete[] m_processes;
}

void CSystemInformation::fetchMonitors() {
    if (m_fetched) return;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i) m_monitors.push_back(new wxDisplay(i));
    // A flag, not an empty list, marks the fetch as done, so a count of 0 displays is remembered
    // too.
    m_fetched = true;
}

wxDisplay* CSystemInformation::monitorAt(int index) {
    fetchMonitors();
    // The sign is tested before the cast, which would turn -1 into a huge index. With two
    // monitors, 0 and 1 pass and 2 gives null.
    if (index < 0 || static_cast<size_t>(index) >= m_monitors.size()) return nullptr;
    return m_monitors[static_cast<size_t>(index)];
}

int CSystemInformation::getMonitorCount() {
    fetchMonitors();
    return static_cast<int>(m_monitors.size());
}

void CSystemInformation::getMonitorRect(int index, int& x, int& y, int& width, int& height) {
    wxDisplay* display = monitorAt(index);
    wxRect rect = display ? display->GetGeometry() : wxRect();
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
}

void CSystemInformation::getPrimaryMonitorRect(int& x, int& y, int& width, int& height) {
    fetchMonitors();
    // The zeros remain when no display reports itself as primary.
    x = y = width = height = 0;
    for (wxDisplay* display : m_monitors) {
        if (!display->IsPrimary()) continue;
        wxRect rect = display->GetGeometry();
        x = rect.x;
        y = rect.y;
        width = rect.width;
        height = rect.height;
        return;
    }
}

int CSystemInformation::getMonitorBPP(int index) {
    wxDisplay* display = monitorAt(index);
    return display ? display->GetCurrentMode().GetDepth() : 0;
}

ISystemInformation::ProcessEntry* CSystemInformation::getProcessList(int& count) {
    delete[] m_processes;
    m_processes = nullptr;
    count = m_processCount;
    return m_processes;
}

} // namespace wx
} // namespace zuvo
