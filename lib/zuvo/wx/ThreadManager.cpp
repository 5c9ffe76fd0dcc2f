#include "zuvo/wx/ThreadManager.h"

#include <cxxabi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/module.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"
#include "zuvo/core/SysError.h"
#include "zuvo/core/ThreadLocalStorage.h"
#include "zuvo/wx/ExceptionReport.h"
#include "zuvo/wx/System.h"

namespace zuvo {
namespace wx {

// ---------------------------------------------------------------- platform threads

namespace {

// Set while wxWidgets' thread support stands.
std::atomic<bool> g_threadsAvailable{false};

// Platform threads whose handle was destroyed on the thread itself: the
// platform's thread routine still runs on them, so they are joined and freed
// later, by the next thread start or when wxWidgets shuts down.
std::mutex& orphanMutex() {
    static std::mutex* g_Mutex = new std::mutex;
    return *g_Mutex;
}

std::vector<::wxThread*>& orphans() {
    static std::vector<::wxThread*>* g_List = new std::vector<::wxThread*>;
    return *g_List;
}

void adoptOrphan(::wxThread* thread) {
    std::lock_guard<std::mutex> lock(orphanMutex());
    orphans().push_back(thread);
}

void reapOrphans() {
    std::vector<::wxThread*> list;
    {
        std::lock_guard<std::mutex> lock(orphanMutex());
        list.swap(orphans());
    }
    for (::wxThread* thread : list) {
        thread->Wait();
        delete thread;
    }
}

// Helper threads of joinOnHelperThread still running, guarded by the mutex.
struct SHelpers {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
    bool exitHookSet = false;
    // Helpers that have done their work and only have to end; joined later,
    // so what the thread library keeps per thread is gone before the process
    // ends.
    std::vector<std::thread> finished;
    // Helpers still at work, by the id their thread has.
    std::vector<std::thread> active;
};

// Moves the calling helper from the active to the finished list; under the mutex.
void markFinished(SHelpers& h) {
    std::thread::id const self = std::this_thread::get_id();
    for (auto it = h.active.begin(); it != h.active.end(); ++it) {
        if (it->get_id() == self) {
            h.finished.push_back(std::move(*it));
            h.active.erase(it);
            return;
        }
    }
}

// Joins the helpers that have finished; they only have their last steps left.
void joinFinished(SHelpers& h, std::unique_lock<std::mutex>& lock) {
    std::vector<std::thread> list;
    list.swap(h.finished);
    lock.unlock();
    for (std::thread& t : list) t.join();
    lock.lock();
}

SHelpers& helpers() {
    static SHelpers* g_Helpers = new SHelpers;
    return *g_Helpers;
}

// A helper only waits for a thread's last steps; the bound keeps a stuck one
// from holding up the end of the process.
void waitForHelpers() {
    SHelpers& h = helpers();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.done.wait_for(lock, std::chrono::seconds(10), [&h] { return h.running == 0; });
    joinFinished(h, lock);
}

} // namespace

void joinOnHelperThread(P<IThread> const& thread) {
    if (!thread) return;
    SHelpers& h = helpers();
    std::unique_lock<std::mutex> lock(h.mutex);
    if (!g_threadsAvailable.load(std::memory_order_acquire)) return;
    joinFinished(h, lock);
    ++h.running;
    // Registered after wxWidgets started, so it runs before what wxWidgets
    // left to the end of the process.
    if (!h.exitHookSet) {
        h.exitHookSet = true;
        std::atexit(waitForHelpers);
    }
    try {
        // Started under the mutex, so the helper finds itself in the list.
        h.active.emplace_back([held = P<IThread>(thread)]() mutable {
            try {
                held->join();
            } catch (...) {
                // Nothing is left to report to.
            }
            held = nullptr;
            SHelpers& h = helpers();
            std::lock_guard<std::mutex> lock(h.mutex);
            markFinished(h);
            --h.running;
            h.done.notify_all();
        });
    } catch (...) {
        --h.running;
        h.done.notify_all();
    }
}

// Starts after wxWidgets' thread support and ends before it.
class CThreadReaperModule : public ::wxModule {
public:
    CThreadReaperModule() { AddDependency("wxThreadModule"); }
    bool OnInit() override {
        g_threadsAvailable.store(true, std::memory_order_release);
        return true;
    }
    void OnExit() override {
        waitForHelpers();
        {
            std::lock_guard<std::mutex> lock(helpers().mutex);
            g_threadsAvailable.store(false, std::memory_order_release);
        }
        reapOrphans();
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CThreadReaperModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(CThreadReaperModule, ::wxModule);

class CThread::CWXThread : public ::wxThread {
public:
    explicit CWXThread(CThread* owner) : ::wxThread(wxTHREAD_JOINABLE), m_owner(owner) {}

protected:
    ExitCode Entry() override {
        CThread* owner = m_owner;
        try {
            owner->m_delegate();
        } catch (abi::__forced_unwind&) {
            finish(owner);
            throw;
        } catch (...) {
            // The clean-up comes first; what left the body ends here.
            finish(owner);
            reportCaughtException("thread body");
            return 0;
        }
        finish(owner);
        return 0;
    }

private:
    // Frees the thread's per-thread data and gives back its own reference; the
    // handle may be gone afterwards.
    static void finish(CThread* owner) {
        try {
            CThreadLocalStorageManager::getGlobalInstance()->freeThreadData(-1);
        } catch (...) {
            reportCaughtException("freeing a thread's data");
        }
        owner->release();
    }

    CThread* m_owner;
};

CThread::CThread(TDelegate0V const& delegate) : m_thread(nullptr), m_delegate(delegate), m_joined(false) {
    // Made here on the GUI thread, so that the new thread never makes it;
    // another thread never makes it at all (it belongs to the GUI thread).
    if (CSystem::isGUIThread()) ISystem::getGlobalInstance();
    if (!g_threadsAvailable.load(std::memory_order_acquire)) {
        throw CInvalidObjectStateError(String("wxWidgets is not initialised, so no thread can be started"), nullptr,
                                       &typeid(CThread));
    }
    reapOrphans();
    m_thread = new CWXThread(this);
    ::wxThreadError error = m_thread->Create(0);
    if (error != ::wxTHREAD_NO_ERROR) {
        delete m_thread;
        m_thread = nullptr;
        throwSysError(static_cast<int>(error));
    }
    // The thread's own reference, given back at the end of its body.
    addRef();
    m_thread->Run();
}

CThread::~CThread() {
    if (!m_thread) return;
    if (::wxThread::This() == m_thread) {
        // The thread gave back the last reference itself: it cannot wait for its
        // own end, and the platform still uses the thread object.
        adoptOrphan(m_thread);
    } else if (g_threadsAvailable.load(std::memory_order_acquire)) {
        if (!m_joined) {
            m_joined = true;
            m_thread->Wait();
        }
        delete m_thread;
    }
    // Otherwise wxWidgets has shut down, and with it the thread: its object is
    // left as it is.
    m_thread = nullptr;
}

void CThread::join() {
    if (m_joined) return;
    if (::wxThread::This() == m_thread) {
        throw CInvalidObjectStateError(String("a thread cannot wait for its own end"), this, &typeid(*this));
    }
    // Also an ended thread is waited for once, which gives back its resources.
    m_thread->Wait();
    m_joined = true;
}

// ---------------------------------------------------------------- manager

PT<IThread> CThreadManager::createThread(TDelegate0V const& delegate) {
    if (delegate.isEmpty()) {
        throw CInvalidArgError(String("delegate"), String("createThread"), this, &typeid(*this));
    }
    getGlobalMutex();
    return newObj<CThread>(delegate);
}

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
