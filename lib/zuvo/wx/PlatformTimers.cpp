#include "zuvo/wx/PlatformTimers.h"

#include <atomic>
#include <mutex>
#include <set>

#include <wx/module.h>
#include <wx/timer.h>

namespace zuvo {
namespace wx {

namespace {

std::atomic<bool> g_shutDown{false};

std::mutex& registryMutex() {
    static std::mutex* g_Mutex = new std::mutex;
    return *g_Mutex;
}

std::set<wxTimer*>& registry() {
    static std::set<wxTimer*>* g_Timers = new std::set<wxTimer*>;
    return *g_Timers;
}

} // namespace

void registerPlatformTimer(wxTimer* timer) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(timer);
}

void unregisterPlatformTimer(wxTimer* timer) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().erase(timer);
}

bool canStartPlatformTimers() {
    return !g_shutDown.load(std::memory_order_acquire);
}

// Ends before the timer services of wxWidgets.
class CPlatformTimerModule : public ::wxModule {
public:
    CPlatformTimerModule() { AddDependency("wxTimerUnixModule"); }
    bool OnInit() override {
        g_shutDown.store(false, std::memory_order_release);
        return true;
    }
    void OnExit() override {
        g_shutDown.store(true, std::memory_order_release);
        std::lock_guard<std::mutex> lock(registryMutex());
        for (wxTimer* timer : registry()) {
            if (timer->IsRunning()) timer->Stop();
        }
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CPlatformTimerModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(CPlatformTimerModule, ::wxModule);

} // namespace wx
} // namespace zuvo
