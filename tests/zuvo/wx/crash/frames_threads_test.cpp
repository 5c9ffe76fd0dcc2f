// Local crash frames on several threads at once, and signal handlers that
// outlive their crash manager.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "support.h"
#include "zuvo/wx/CrashManager.h"

using namespace zuvo;
using namespace crashtest;

namespace {

__attribute__((noinline, no_sanitize("address"))) int readNearNull() {
    // Read through a variable, so that the compiler cannot see the address.
    volatile uintptr_t address = 32;
    volatile int* pointer = reinterpret_cast<volatile int*>(address);
    return *pointer;
}

// Waits until the stage is reached; false after five seconds.
bool waitForStage(std::atomic<int> const& stage, int wanted) {
    for (int i = 0; i < 5000; ++i) {
        if (stage.load() >= wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void setAction(int signal, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

std::atomic<int> g_ownPipeCalls{0};

void ownPipeHandler(int) {
    ++g_ownPipeCalls;
}

// A is the first to enter and the first to leave; B's frame must still catch
// its fault afterwards, and once both are gone the actions from before are back.
TEST(LocalCrashThreads, OverlappingFramesOnTwoThreadsKeepEachOthersGuard) {
    SChildEnd end = runInChild([] {
        setAction(SIGPIPE, SIG_IGN);
        std::vector<SAction> before = actionsOf(localSignals());
        std::atomic<int> stage{0};
        std::atomic<bool> timedOut{false};
        std::atomic<bool> caught{false};
        std::thread a([&] {
            catchLocal([&] {
                stage = 1;
                if (!waitForStage(stage, 2)) timedOut = true;
            });
            stage = 3;
        });
        std::thread b([&] {
            if (!waitForStage(stage, 1)) timedOut = true;
            PT<ICrashTools> tools = catchLocal([&] {
                stage = 2;
                if (!waitForStage(stage, 3)) timedOut = true;
                readNearNull();
            });
            caught = !tools.isNull();
        });
        a.join();
        b.join();
        if (timedOut) return 1;
        if (!caught) return 2;
        if (wx::CCrashManager::getActiveLocalFrameCount() != 0) return 3;
        if (!(actionsOf(localSignals()) == before)) return 4;
        // Still ignored, as before the frames.
        ::raise(SIGPIPE);
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
    EXPECT_EQ(0, end.result);
}

// While one thread runs under a frame, a thread without one gets the action
// that was in force before the frame, not the default one.
TEST(LocalCrashThreads, AThreadWithoutFrameGetsTheSavedAction) {
    for (bool ignored : {true, false}) {
        SCOPED_TRACE(ignored ? "ignored" : "own handler");
        SChildEnd end = runInChild([ignored] {
            setAction(SIGPIPE, ignored ? SIG_IGN : &ownPipeHandler);
            P<CHandler> local = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::JumpBack; });
            PT<ICrashTools> tools = catchLocal([] { std::thread([] { ::raise(SIGPIPE); }).join(); }, local);
            if (!tools.isNull() || local->calls != 0) return 1;
            if (!ignored && g_ownPipeCalls != 1) return 2;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
        EXPECT_EQ(0, end.result);
    }
}

// A fault on a thread without frame, while another thread has one, is not
// ignored even when the signal was: it ends the process.
TEST(LocalCrashThreads, AnIgnoredFaultOfAThreadWithoutFrameEndsTheProcess) {
    SChildEnd end = runInChild([] {
        setAction(SIGSEGV, SIG_IGN);
        std::atomic<int> stage{0};
        std::thread guarded([&] {
            catchLocal([&] {
                stage = 1;
                waitForStage(stage, 2);
            });
        });
        if (!waitForStage(stage, 1)) return 1;
        readNearNull();
        stage = 2;
        guarded.join();
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status << " " << end.result;
    EXPECT_EQ(SIGSEGV, WTERMSIG(end.status));
}

PT<ICrashManager> leaveAtOnce() {
    // Made inside a signal handler this would allocate and lock there.
    ::_exit(3);
}

// A signal that arrives after the manager that installed the global handler
// is gone takes the default action; the handler asks for no global instance.
TEST(CrashManagerDeathTest, TheHandlerOfAGoneManagerTakesTheDefaultAction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ICrashManager::setCreationFunction(&leaveAtOnce);
            P<CHandler> handler = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::Continue; });
            {
                P<wx::CCrashManager> own = newObj<wx::CCrashManager>();
                own->setGlobalCrashHandler(handler, nullptr);
            }
            ::raise(SIGUSR1);
            ::_exit(0);
        },
        ::testing::KilledBySignal(SIGUSR1), "");
}

} // namespace
