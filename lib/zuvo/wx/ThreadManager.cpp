#include "zuvo/wx/ThreadManager.h"

#include <wx/thread.h>
#include <wx/utils.h>

namespace zuvo {
namespace wx {

void CThreadManager::yield(bool) {
    sleep(1);
}

void CThreadManager::sleep(int millis) {
    wxMilliSleep(static_cast<unsigned long>(millis > 0 ? millis : 0));
}

long long CThreadManager::getCurrentThreadID() {
    static_assert(sizeof(wxThreadIdType) <= sizeof(long long), "thread ids must fit");
    return static_cast<long long>(wxThread::GetCurrentId());
}

} // namespace wx
} // namespace zuvo
