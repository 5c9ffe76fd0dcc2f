// Watches whether the GUI thread's loop answers: a thread of its own asks the
// default GLib context (the one wxWidgets' loop and every nested loop, modal
// dialogs and yields included, turn) for a call, waits until it has run, and
// asks again a period later. Longest() is the longest a call waited, which is
// the longest the window could not have answered an event, to within a period.
#ifndef TESTS_SUPPORT_LOOP_WATCH_H
#define TESTS_SUPPORT_LOOP_WATCH_H

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport {

class CLoopWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit CLoopWatch(std::chrono::milliseconds period = std::chrono::milliseconds(10))
        : m_period(period), m_state(std::make_shared<SState>()) {
        m_thread = std::thread([this] { watch(); });
    }
    ~CLoopWatch() { Stop(); }
    CLoopWatch(CLoopWatch const&) = delete;
    CLoopWatch& operator=(CLoopWatch const&) = delete;

    // Ends the watch; a call still waiting counts with the time it has waited.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            if (m_state->stopped)
                return;
            m_state->stopped = true;
        }
        m_state->changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    std::chrono::milliseconds Longest() const {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        auto longest = m_state->longest;
        if (m_state->waiting)
            longest = std::max(longest, Clock::now() - m_state->asked);
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
    }

    // How many calls the loop has answered.
    int Answers() const {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->answers;
    }

private:
    // Shared with the calls asked of the loop, which may run after the watch
    // has gone.
    struct SState {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
        bool waiting = false;
        int answers = 0;
        Clock::time_point asked;
        Clock::duration longest{};
    };

    void watch() {
        SState& state = *m_state;
        std::unique_lock<std::mutex> lock(state.mutex);
        while (!state.stopped) {
            state.asked = Clock::now();
            state.waiting = true;
            GSource* source = g_idle_source_new();
            g_source_set_priority(source, G_PRIORITY_HIGH);
            g_source_set_callback(source, &CLoopWatch::answered, new std::shared_ptr<SState>(m_state),
                                  [](gpointer call) { delete static_cast<std::shared_ptr<SState>*>(call); });
            g_source_attach(source, nullptr);
            state.changed.wait(lock, [&state] { return !state.waiting || state.stopped; });
            if (state.waiting) {
                // Stopped while the loop did not answer: the call is withdrawn.
                state.longest = std::max(state.longest, Clock::now() - state.asked);
                state.waiting = false;
                lock.unlock();
                g_source_destroy(source);
                lock.lock();
            }
            g_source_unref(source);
            state.changed.wait_for(lock, m_period, [&state] { return state.stopped; });
        }
    }

    static gboolean answered(gpointer data) {
        SState& state = **static_cast<std::shared_ptr<SState>*>(data);
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.waiting) {
                state.longest = std::max(state.longest, Clock::now() - state.asked);
                state.waiting = false;
                ++state.answers;
            }
        }
        state.changed.notify_all();
        return G_SOURCE_REMOVE;
    }

    std::chrono::milliseconds const m_period;
    std::shared_ptr<SState> m_state;
    std::thread m_thread;
};

} // namespace testsupport

#endif
