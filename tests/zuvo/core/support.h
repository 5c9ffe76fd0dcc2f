// Helpers shared by the core tests.
#ifndef ZUVO_TESTS_CORE_SUPPORT_H
#define ZUVO_TESTS_CORE_SUPPORT_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace coretest {

// The text as UTF-8 bytes.
std::string utf8(zuvo::String const& text);

// The thread manager of these tests: the platform's, except that a thread may
// take the id of another (finished) thread. 0 gives the thread its own id again.
void pretendThreadId(long long id);
zuvo::PT<zuvo::IThreadManager> createTestThreadManager();

// Counts the destruction of tracked objects.
struct Tracker {
    std::atomic<int> destroyed{0};
    std::atomic<int> countAtDestruction{0};
};

class CTracked : public zuvo::CObject {
public:
    explicit CTracked(Tracker* tracker) : m_tracker(tracker) {}
    ~CTracked() override {
        m_tracker->countAtDestruction = getRefCount();
        ++m_tracker->destroyed;
    }

private:
    Tracker* m_tracker;
};

// Lets a group of threads pass only together.
class Barrier {
public:
    explicit Barrier(int count) : m_count(count) {}
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        int generation = m_generation;
        if (++m_arrived == m_count) {
            m_arrived = 0;
            ++m_generation;
            m_changed.notify_all();
            return;
        }
        m_changed.wait(lock, [&] { return m_generation != generation; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count;
    int m_arrived = 0;
    int m_generation = 0;
};

} // namespace coretest

#endif
