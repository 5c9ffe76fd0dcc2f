// The system object used from several threads at once: work steps that hold
// no lock while they call out, wake-ups of the GUI loop, the work timer kept on
// the GUI thread, and a stress run of threads that log, post and start threads.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/debug.h>

#include "support.h"
#include "support/watchdog.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/wx/System.h"

using namespace zuvo;
using namespace systemtest;
using testsupport::CWatchdog;
using zuvo::wx::CSystem;

namespace {

typedef std::chrono::steady_clock Clock;

long long millisSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Counts wxWidgets' assertion failures while it lives.
class CAssertRecorder {
public:
    CAssertRecorder() { m_previous = wxSetAssertHandler(&CAssertRecorder::record); }
    ~CAssertRecorder() { wxSetAssertHandler(m_previous); }
    CAssertRecorder(CAssertRecorder const&) = delete;
    CAssertRecorder& operator=(CAssertRecorder const&) = delete;

    int count() const { return s_count.load(); }
    std::string last() const {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_last;
    }

private:
    static void record(wxString const&, int, wxString const&, wxString const& condition, wxString const& message) {
        ++s_count;
        std::lock_guard<std::mutex> lock(s_mutex);
        s_last = (message.empty() ? condition : message).ToStdString();
    }

    wxAssertHandler_t m_previous;
    static inline std::atomic<int> s_count{0};
    static inline std::mutex s_mutex;
    static inline std::string s_last;
};

// Stops the process-wide system's work timer for its scope, so that only the
// system under test can end a wait of the GUI loop.
class CQuietGlobalSystem {
public:
    CQuietGlobalSystem() : m_timer(dynamic_cast<CSystem&>(*ISystem::getGlobalInstance()).getWorkTimer()) {
        m_timer->stop();
    }
    ~CQuietGlobalSystem() { m_timer->start(); }
    CQuietGlobalSystem(CQuietGlobalSystem const&) = delete;
    CQuietGlobalSystem& operator=(CQuietGlobalSystem const&) = delete;

private:
    wx::CWindowTimer* m_timer;
};

// Passes every message on to the GUI thread as an action.
class CForwardingLog : public CObject, public virtual ILog {
public:
    CForwardingLog(ISystem* system, std::atomic<int>* performed) : m_system(system), m_performed(performed) {}
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int, String const&, String const&, long long) override {
        std::atomic<int>* performed = m_performed;
        m_system->postAction(action([performed] { ++*performed; }));
    }
    void logDebug(String const& c, String const& t) override { log(0, c, t, -1); }
    void logInfo(String const& c, String const& t) override { log(1, c, t, -1); }
    void logWarning(String const& c, String const& t) override { log(2, c, t, -1); }
    void logError(String const& c, String const& t) override { log(3, c, t, -1); }

private:
    ISystem* m_system;
    std::atomic<int>* m_performed;
};

// A framework thread's body.
class CThreadBody : public CObject {
public:
    explicit CThreadBody(std::function<void()> body) : m_body(std::move(body)) {}
    void run() { m_body(); }

private:
    std::function<void()> m_body;
};

PT<IThread> startThread(std::function<void()> body) {
    P<CThreadBody> target = newObj<CThreadBody>(std::move(body));
    return IThreadManager::getGlobalInstance()->createThread(TDelegate0V(target.get(), &CThreadBody::run, true));
}

} // namespace

TEST(SystemThreads, TheSystemIsMadeOnTheGUIThreadOnly) {
    EXPECT_TRUE(CSystem::isGUIThread());
    CAssertRecorder asserts;
    bool guiThread = true;
    std::string refusal;
    std::thread([&] {
        guiThread = CSystem::isGUIThread();
        try {
            P<CSystem> elsewhere = newObj<CSystem>();
        } catch (CInvalidObjectStateError const& error) {
            refusal = utf8(error.getText());
        }
    }).join();
    EXPECT_FALSE(guiThread);
    EXPECT_NE(std::string::npos, refusal.find("GUI thread")) << refusal;
    EXPECT_EQ(0, asserts.count()) << asserts.last();
}

// A worker that waits for a thread which uses the system: the step holds no
// lock while the worker runs.
TEST(SystemThreads, AWorkerMayWaitForAThreadThatUsesTheSystem) {
    P<CSystem> system = newObj<CSystem>();
    P<IWorker> other = newObj<CFunctionWorker>(0);
    bool finishedInTime = false;
    // Joined after the step, so that a step that keeps the lock meanwhile
    // fails the test instead of hanging it.
    std::thread user;
    P<IWorker> waiting = newObj<CFunctionWorker>(0, [&] {
        if (user.joinable()) return;
        std::promise<void> finished;
        std::future<void> done = finished.get_future();
        user = std::thread([&system, &other, finished = std::move(finished)]() mutable {
            system->postAction(action([] {}));
            system->isExitSignalled();
            system->getExitCode();
            system->getLastWorkTime();
            system->addWorkerStrong(other);
            system->removeWorker(other);
            finished.set_value();
        });
        finishedInTime = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    });
    system->addWorkerStrong(waiting);
    system->work();
    user.join();
    EXPECT_TRUE(finishedInTime);
    system->removeWorker(waiting);
}

// With a work timer of seconds, what another thread posts or signals is seen
// by the GUI loop at once.
TEST(SystemThreads, PostsAndExitFromAnotherThreadWakeTheLoop) {
    CQuietGlobalSystem quiet;
    for (bool postAnAction : {true, false}) {
        SCOPED_TRACE(postAnAction ? "action" : "exit");
        P<CSystem> system = newObj<CSystem>();
        P<IWorker> slow = newObj<CFunctionWorker>(20000);
        system->addWorkerStrong(slow);
        system->updateWorker(slow);
        ASSERT_EQ(20000, system->getWorkTimer()->getTimerInterval());
        Clock::time_point start = Clock::now();
        std::atomic<long long> performedAt{-1};
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (postAnAction) {
                system->postAction(action([&] {
                    performedAt = millisSince(start);
                    system->signalExit();
                }));
            } else {
                system->signalExit();
            }
        });
        system->workLoop();
        long long ended = millisSince(start);
        other.join();
        // Far below the timer's 20 s, with room for a loaded machine.
        EXPECT_LT(ended, 10000);
        if (postAnAction) {
            EXPECT_GE(performedAt.load(), 0);
            EXPECT_LT(performedAt.load(), 10000);
        }
        system->removeWorker(slow);
    }
}

// updateWorker is allowed on any thread; the timer is set on the GUI thread.
TEST(SystemThreads, UpdateWorkerFromAnotherThreadLeavesTheTimerToTheGUIThread) {
    P<CSystem> system = newObj<CSystem>();
    P<IWorker> worker = newObj<CFunctionWorker>(250);
    system->addWorkerStrong(worker);
    CAssertRecorder asserts;
    std::thread([&] { system->updateWorker(worker); }).join();
    EXPECT_EQ(0, asserts.count()) << asserts.last();
    EXPECT_EQ(250, system->getPreferredWorkInterval());
    system->work();
    EXPECT_EQ(250, system->getWorkTimer()->getTimerInterval());
    EXPECT_TRUE(system->getWorkTimer()->isRunning());
    EXPECT_EQ(0, asserts.count()) << asserts.last();
    system->removeWorker(worker);
}

// The log manager and the system each hold no lock while calling out: a log
// that posts actions and a worker that logs go on side by side.
TEST(SystemThreads, ALogThatPostsAndAWorkerThatLogsGoOn) {
    // Bounded for hangs only: 20000 posted messages take long under the thread checker.
    CWatchdog watchdog(120, "logging beside work steps");
    P<CSystem> system = newObj<CSystem>();
    P<CLogManager> logs = newObj<CLogManager>();
    std::atomic<int> performed{0};
    logs->addLog(String(nil), newObj<CForwardingLog>(system.get(), &performed).get());
    P<IWorker> logging = newObj<CFunctionWorker>(0, [&] { logs->logInfo(str("worker"), str("step")); });
    system->addWorkerStrong(logging);
    std::atomic<bool> stop{false};
    // A bounded number of messages: a step performs every action posted
    // until the queue is empty, so an endless writer on a slow machine
    // could keep one step going.
    std::thread writer([&] {
        for (int i = 0; i < 20000 && !stop; ++i) logs->logInfo(str("writer"), str("message"));
    });
    for (int step = 0; step < 200; ++step) system->work();
    stop = true;
    writer.join();
    system->work();
    EXPECT_GE(performed.load(), 200);
    system->removeWorker(logging);
}

// A worker of the system that removes another one: every worker runs once.
TEST(SystemThreads, AWorkerRemovingAnOlderOneLetsEveryOtherRunOnce) {
    P<CSystem> system = newObj<CSystem>();
    std::string calls;
    P<IWorker> a = newObj<CFunctionWorker>(0, [&] { calls += 'a'; });
    P<IWorker> b = newObj<CFunctionWorker>(0, [&] { calls += 'b'; });
    P<IWorker> c = newObj<CFunctionWorker>(0, [&] {
        calls += 'c';
        system->removeWorker(a);
    });
    for (IWorker* worker : {a.get(), b.get(), c.get()}) system->addWorkerStrong(worker);
    system->work();
    EXPECT_EQ("cb", calls);
    system->removeWorker(b);
    system->removeWorker(c);
}

// Eight framework threads log through a log that posts, post actions, start
// and join threads of their own and change the worker list, while the GUI
// thread runs work steps. Everything posted is performed; nothing waits for
// ever (and ThreadSanitizer sees no race).
TEST(SystemThreads, StressOfThreadsBesideTheWorkSteps) {
    CWatchdog watchdog(120, "the stress run");
    P<CSystem> system = newObj<CSystem>();
    P<CLogManager> logs = newObj<CLogManager>();
    std::atomic<int> performed{0};
    std::atomic<int> posted{0};
    std::atomic<int> finished{0};
    logs->addLog(String(nil), newObj<CForwardingLog>(system.get(), &performed).get());
    std::atomic<int> workerSteps{0};
    P<IWorker> logging = newObj<CFunctionWorker>(0, [&] {
        ++workerSteps;
        logs->logDebug(str("worker"), str("step"));
    });
    system->addWorkerStrong(logging);
    logs->setMinLogLevel(0);

    const int threadCount = 8;
    const int rounds = 150;
    std::vector<P<IThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.push_back(P<IThread>(startThread([&, t] {
            P<IWorker> own = newObj<CFunctionWorker>(0);
            String category = str("thread" + std::to_string(t));
            for (int i = 0; i < rounds; ++i) {
                logs->logInfo(category, str("round"));
                ++posted;
                system->postAction(action([&performed] { ++performed; }));
                ++posted;
                if (i % 25 == 0) {
                    P<IThread> helper = startThread([&] {
                        logs->logWarning(str("helper"), str("started"));
                        ++posted;
                    });
                    helper->join();
                }
                if (i % 10 == 0) {
                    system->addWorkerStrong(own);
                    system->removeWorker(own);
                }
                system->isExitSignalled();
            }
            ++finished;
        })));
    }
    Clock::time_point start = Clock::now();
    while (finished < threadCount && millisSince(start) < 90000) {
        system->work();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (P<IThread> const& thread : threads) thread->join();
    system->removeWorker(logging);
    // What was posted meanwhile, by the threads and the worker, goes now.
    system->work();
    EXPECT_EQ(threadCount, finished.load());
    // Every message became one action, as did every direct post.
    EXPECT_EQ(posted.load() + workerSteps.load(), performed.load());
}
