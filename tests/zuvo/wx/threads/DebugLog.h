// The lines written to the debug output while the tests run.
#ifndef THREADS_TEST_DEBUGLOG_H
#define THREADS_TEST_DEBUGLOG_H

#include <mutex>
#include <string>
#include <vector>

#include "zuvo/services/DebugOutput.h"

namespace threads_test {

std::mutex& debugLogMutex();
std::vector<std::wstring>& debugLog();

// Whether a line holding the text was written since the log was cleared.
inline bool debugLogHas(std::wstring const& text) {
    std::lock_guard<std::mutex> lock(debugLogMutex());
    for (std::wstring const& line : debugLog()) {
        if (line.find(text) != std::wstring::npos) return true;
    }
    return false;
}

// Runs one use of framework threads and mutexes for a thread checker: the
// faulty "race", "inversion" and "startup", or the sound "system"; the
// process's result.
int runThreadProbe(char const* name);
// Whether the probe starts wxWidgets itself (run before anything else does).
bool probeStartsWxWidgets(char const* name);

inline void clearDebugLog() {
    std::lock_guard<std::mutex> lock(debugLogMutex());
    debugLog().clear();
}

} // namespace threads_test

#endif
