// Ends the process when a scope is not left in time, so that a hang fails the
// test instead of holding up the run.
#ifndef TESTS_SUPPORT_WATCHDOG_H
#define TESTS_SUPPORT_WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace testsupport {

class CWatchdog {
public:
    // The step, when given, names where the scope was (read on the watchdog's
    // thread, so from state that thread may read, such as an atomic).
    CWatchdog(int seconds, char const* what, std::function<char const*()> step = {})
        : m_step(std::move(step)), m_thread([this, seconds, what] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  if (m_step) std::fprintf(stderr, "%s did not finish within %d s, at: %s\n", what, seconds, m_step());
                  else std::fprintf(stderr, "%s did not finish within %d s\n", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~CWatchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    CWatchdog(CWatchdog const&) = delete;
    CWatchdog& operator=(CWatchdog const&) = delete;

private:
    std::function<char const*()> m_step;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace testsupport

#endif
