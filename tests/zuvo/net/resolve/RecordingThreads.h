// A thread manager for the lookup tests that records, for every thread it
// starts, whether its handle was joined and on which thread it was let go.
#ifndef ZUVO_TESTS_NET_RECORDINGTHREADS_H
#define ZUVO_TESTS_NET_RECORDINGTHREADS_H

#include <atomic>
#include <memory>
#include <vector>

#include "zuvo/core/Global.h"

namespace resolvetest {

struct SThreadRecord {
    // The framework's id of the started thread, -1 until it runs.
    std::atomic<long long> thread{-1};
    // join() on the handle has returned.
    std::atomic<bool> joined{false};
    // The last reference to the handle is gone, and whether the thread itself
    // let it go (it could then not wait for its own end).
    std::atomic<bool> released{false};
    std::atomic<bool> releasedByItself{false};
};

// Every thread started so far, in order.
std::vector<std::shared_ptr<SThreadRecord>> threadRecords();

// While held, threads started from then on wait (at most 10 s) before they run
// their work; releasing lets every waiting one go.
void holdThreadStarts(bool hold);

// Wraps the platform's thread manager; registered before first use.
zuvo::PT<zuvo::IThreadManager> createRecordingThreadManager();

} // namespace resolvetest

#endif
