/*
 * Lets threads block until another thread raises a flag, which stays raised until it is reset. The
 * flag and a count of its raisings share one mutex: set() changes both and wakes the waiters,
 * which compare the count with the one they saw on entry.
 */
#include "zuvo/wx/Signal.h"

#include <chrono>

#include <wx/thread.h>

#include "zuvo/core/SysError.h"

namespace zuvo {
namespace wx {

CSignal::CSignal()
    : m_mutex(new wxMutex(wxMUTEX_DEFAULT)), m_condition(new wxCondition(*m_mutex)), m_flag(false), m_setCount(0) {}

CSignal::~CSignal() {
    // The condition was built on the mutex, so it goes first.
    delete m_condition;
    delete m_mutex;
}

void CSignal::set() {
    wxMutexLocker lock(*m_mutex);
    if (m_flag) return;
    m_flag = true;
    ++m_setCount;
    m_condition->Broadcast();
}

void CSignal::reset() {
    wxMutexLocker lock(*m_mutex);
    m_flag = false;
}

bool CSignal::isSet() const {
    wxMutexLocker lock(*m_mutex);
    return m_flag;
}

bool CSignal::wait(long long timeout) const {
    if (timeout == 0) return isSet();
    wxMutexLocker lock(*m_mutex);
    if (m_flag) return true;
    // A set() followed by reset() before this thread gets the mutex back leaves the flag false,
    // but the count has moved, say from 4 to 5, so the wait still succeeds.
    uint64_t const setCount = m_setCount;
    bool const unlimited = timeout == -1;
    typedef std::chrono::steady_clock Clock;
    Clock::time_point const deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<uint32_t>(static_cast<unsigned long long>(timeout)));
    for (;;) {
        wxCondError result;
        if (unlimited) {
            result = m_condition->Wait();
        } else {
            // Rounded up, so 0.4 ms left waits 1 ms more instead of ending early.
            long long remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (remaining <= 0) return m_setCount != setCount;
            result = m_condition->WaitTimeout(static_cast<unsigned long>(remaining));
        }
        switch (result) {
        case wxCOND_NO_ERROR:
            if (m_setCount != setCount) return true;
            break;  // not woken by set(): wait on
        case wxCOND_TIMEOUT:
            if (m_setCount != setCount) return true;
            break;  // the loop ends once the whole time has passed
        case wxCOND_MISC_ERROR:
            return false;
        default:
            throwSysError(static_cast<int>(result));
        }
    }
}

PT<ISignal> CSignalFactory::createSignal() {
    return newObj<CSignal>();
}

} // namespace wx
} // namespace zuvo
