// The thread checker's suppressions hide nothing of the framework's own
// threads and mutexes: a race between two framework threads and two framework
// mutexes taken in both orders are reported, also when one order is taken
// while wxWidgets starts.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DebugLog.h"
#include "ThreadBody.h"
#include "zuvo/core/Global.h"
#include "zuvo/services/System.h"

extern char** environ;

namespace threads_test {

namespace {

using namespace zuvo;

PT<IThread> start(std::function<void()> run) {
    P<CBody> body = newObj<CBody>(std::move(run));
    return IThreadManager::getGlobalInstance()->createThread(TDelegate0V(body.get(), &CBody::run, true));
}

// Both threads wait here, so that their accesses overlap.
void meet(std::atomic<int>& arrived) {
    ++arrived;
    for (int i = 0; i < 2000 && arrived < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int g_shared = 0;

} // namespace

int runThreadProbe(char const* name) {
    if (std::strcmp(name, "race") == 0) {
        std::atomic<int> arrived{0};
        P<IThread> first = start([&] {
            meet(arrived);
            for (int i = 0; i < 1000; ++i) ++g_shared;
        });
        P<IThread> second = start([&] {
            meet(arrived);
            for (int i = 0; i < 1000; ++i) ++g_shared;
        });
        first->join();
        second->join();
        return 0;
    }
    if (std::strcmp(name, "inversion") == 0) {
        P<IMutex> a = IMutexFactory::getGlobalInstance()->createMutex();
        P<IMutex> b = IMutexFactory::getGlobalInstance()->createMutex();
        // One thread, one order after the other: no deadlock happens, but
        // two threads doing the same could deadlock.
        P<IThread> thread = start([&] {
            {
                CMutexLock outer(a);
                CMutexLock inner(b);
            }
            {
                CMutexLock outer(b);
                CMutexLock inner(a);
            }
        });
        thread->join();
        return 0;
    }
    if (std::strcmp(name, "startup") == 0) {
        // A framework mutex held while the system starts wxWidgets, then taken
        // again on the GUI thread, which holds wxWidgets' GUI mutex from the
        // start on: the two are taken in both orders.
        P<IMutex> held = IMutexFactory::getGlobalInstance()->createMutex();
        {
            CMutexLock lock(held);
            ISystem::getGlobalInstance();
        }
        CMutexLock again(held);
        return 0;
    }
    if (std::strcmp(name, "system") == 0) {
        // The global system starts wxWidgets; the global mutex is taken after
        // that on the GUI thread, as every later global instance request does.
        ISystem::getGlobalInstance();
        CMutexLock lock(getGlobalMutex());
        return 0;
    }
    return 2;
}

bool probeStartsWxWidgets(char const* name) {
    return std::strcmp(name, "startup") == 0 || std::strcmp(name, "system") == 0;
}

namespace {

struct SProbeRun {
    int status = -1;
    std::string errors;
};

// Runs this program again with the probe; the checker's options are this
// process's, with a distinct exit code for a report.
[[maybe_unused]] SProbeRun runProbe(char const* name, std::string const& options) {
    SProbeRun run;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    std::vector<std::string> environment = {std::string("ZUVO_THREAD_PROBE=") + name,
                                            "TSAN_OPTIONS=" + options + " exitcode=66 halt_on_error=0"};
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "TSAN_OPTIONS=", 13) != 0 && std::strncmp(*entry, "ZUVO_THREAD_PROBE=", 18) != 0) {
            environment.push_back(*entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    int error = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        pollfd wait = {pipeEnds[0], POLLIN, 0};
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || ::poll(&wait, 1, left) <= 0) {
            ::kill(child, SIGKILL);
            break;
        }
        ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        run.errors.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = status;
    return run;
}

TEST(ThreadCheckerSuppressions, FrameworkRacesAndLockOrderInversionsAreReported) {
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a ThreadSanitizer build reports";
#else
    char const* options = std::getenv("TSAN_OPTIONS");
    std::string given = options ? options : "";
    // The point is the project's suppressions, which the test script passes.
    if (given.find("suppressions=") == std::string::npos) GTEST_SKIP() << "no suppressions given";
    struct SCase {
        char const* probe;
        char const* report;
    };
    for (SCase c : {SCase{"race", "WARNING: ThreadSanitizer: data race"},
                    SCase{"inversion", "WARNING: ThreadSanitizer: lock-order-inversion"},
                    SCase{"startup", "WARNING: ThreadSanitizer: lock-order-inversion"}}) {
        SProbeRun run = runProbe(c.probe, given);
        EXPECT_NE(std::string::npos, run.errors.find(c.report)) << c.probe << "\n" << run.errors;
        ASSERT_TRUE(WIFEXITED(run.status)) << c.probe << " " << run.status;
        EXPECT_EQ(66, WEXITSTATUS(run.status)) << c.probe;
    }
#endif
}

// The global system starts wxWidgets, whose GUI mutex the GUI thread then
// holds for good, before it takes the global mutex: later requests of global
// instances on the GUI thread order nothing against it.
TEST(ThreadCheckerSuppressions, TheGlobalSystemStartsWxWidgetsOutsideTheGlobalMutex) {
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a ThreadSanitizer build reports";
#else
    char const* options = std::getenv("TSAN_OPTIONS");
    std::string given = options ? options : "";
    SProbeRun run = runProbe("system", given);
    EXPECT_EQ(std::string::npos, run.errors.find("ThreadSanitizer")) << run.errors;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(0, WEXITSTATUS(run.status));
#endif
}

} // namespace
} // namespace threads_test
