#include <clocale>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "DebugLog.h"

namespace threads_test {

std::mutex& debugLogMutex() {
    static std::mutex g_Mutex;
    return g_Mutex;
}

std::vector<std::wstring>& debugLog() {
    static std::vector<std::wstring> g_Lines;
    return g_Lines;
}

namespace {

// Keeps what the framework writes to the debug output.
class CRecordingDebugOutput : public zuvo::CObject, public virtual zuvo::IDebugOutputManager {
public:
    void outputDebug(zuvo::String const& text) override {
        zuvo::String wide = zuvo::toWCharZ(text);
        std::lock_guard<std::mutex> lock(debugLogMutex());
        debugLog().push_back(reinterpret_cast<wchar_t const*>(wide->getData()));
    }
};

zuvo::PT<zuvo::IDebugOutputManager> createRecordingDebugOutput() {
    return zuvo::newObj<CRecordingDebugOutput>();
}

} // namespace
} // namespace threads_test

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    zuvo::IDebugOutputManager::setCreationFunction(&threads_test::createRecordingDebugOutput);
    // Started again by a test to show what a thread checker reports; some
    // probes start wxWidgets through the framework.
    char const* probe = std::getenv("ZUVO_THREAD_PROBE");
    if (probe && threads_test::probeStartsWxWidgets(probe)) return threads_test::runThreadProbe(probe);
    // Threads need wxWidgets' thread support, as under the application object.
    wxInitializer wx;
    if (!wx.IsOk()) return 2;
    if (probe) return threads_test::runThreadProbe(probe);
    return RUN_ALL_TESTS();
}
