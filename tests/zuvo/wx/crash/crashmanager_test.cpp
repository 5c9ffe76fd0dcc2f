/*
 * Runs code that really crashes or raises signals and checks what the crash handler saw, where
 * control went afterwards and which signal actions are left. catchLocal runs the code under a
 * frame of the calling thread; it gives back the crash tools after a jump and null when the code
 * returned by itself. A CHandler decides with its answer: JumpBack, Continue or PassOn. Signal
 * actions belong to the whole process, so a test that changes one itself must put it back. Tests
 * that install the global handler or expect to be killed do so in a child process, and the parent
 * judges them by exit result or signal.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/wx/CrashManager.h"

using namespace zuvo;
using namespace crashtest;

namespace {

// The plain pointer holds no reference, so it is good only as long as the global instance exists.
wx::CCrashManager* manager() {
    return cast<wx::CCrashManager>(ICrashManager::getGlobalInstance().get());
}

// The crashes of these tests. Sanitizers would report them before the
// processor does, so they look away here.
__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) int divideByZero() {
    // Volatile operands keep the compiler from working out the division or dropping it, so the
    // processor has to execute it and trap.
    volatile int dividend = 1;
    volatile int divisor = 0;
    return dividend / divisor;
}

// Address 16 lies in the lowest page, which Linux normally leaves unmapped, so the read raises
// SIGSEGV with 16 as its address. This does not depend on the processor, so tests that use only
// this fault need no REQUIRE_INTEGER_DIVISION_TRAP.
__attribute__((noinline, no_sanitize("address"))) int readAddress16() {
    // Read through a variable, so that the compiler cannot see the address.
    volatile uintptr_t address = 16;
    volatile int* pointer = reinterpret_cast<volatile int*>(address);
    return *pointer;
}

// The dividing instruction lies some bytes behind the function's entry, so a range is tested and
// not one address. The 512 bytes are a generous bound, not the real size of the function.
// divideByZero must stay noinline: a copy inside a caller would fault at an address outside this
// range.
bool insideDivideByZero(void* address) {
    uintptr_t start = reinterpret_cast<uintptr_t>(&divideByZero);
    uintptr_t at = reinterpret_cast<uintptr_t>(address);
    return at >= start && at < start + 512;
}

#if defined(__x86_64__)
// Belongs in the test body itself, ahead of the setup: where it is not empty it uses GTEST_SKIP,
// which returns from the enclosing function only.
#define REQUIRE_INTEGER_DIVISION_TRAP()
#else
// Only x86-64 traps on an integer division by zero.
#define REQUIRE_INTEGER_DIVISION_TRAP() GTEST_SKIP() << "integer division by zero does not trap here"
#endif

// Given as void* so that it can be compared with the handler stored in an SAction.
void* localHandlerAddress() {
    return reinterpret_cast<void*>(&wx::CCrashManager::localSigHandler);
}

void* globalHandlerAddress() {
    return reinterpret_cast<void*>(&wx::CCrashManager::globalSigHandler);
}

// Every test leaves the actions of the local crash signals as it found them,
// and no frame behind.
class LocalCrash : public ::testing::Test {
protected:
    void SetUp() override { m_before = actionsOf(localSignals()); }
    // Also runs after a body that skipped or stopped at a failed ASSERT, so those ways out are
    // checked too.
    void TearDown() override {
        EXPECT_EQ(m_before, actionsOf(localSignals()));
        EXPECT_EQ(nullptr, manager()->getLocalCrashFrame());
    }

private:
    // One entry for each local signal, in the order of localSignals(), so that two snapshots can
    // be compared as a whole.
    std::vector<SAction> m_before;
};

// ---------------------------------------------------------------- installer

TEST(CrashHandlerInstaller, HandsOutTheSignalLists) {
    int const* signals = nullptr;
    int count = 0;
    wx::CCrashHandlerInstaller::getGlobalCrashSignals(signals, count);
    // Compared as vectors, so the order of the signals counts as well as which ones they are.
    EXPECT_EQ(globalSignals(), std::vector<int>(signals, signals + count));
    wx::CCrashHandlerInstaller::getLocalCrashSignals(signals, count);
    EXPECT_EQ(localSignals(), std::vector<int>(signals, signals + count));
}

// No signal is raised while this is installed; only its address matters. The three parameters are
// the form that SA_SIGINFO selects.
void testHandler(int, siginfo_t*, void*) {}

TEST(CrashHandlerInstaller, InstallsKeepingMaskAndFlagsAndPutsBack) {
    // An action with a mask and a flag of its own, to be kept and put back.
    struct sigaction own;
    std::memset(&own, 0, sizeof own);
    own.sa_handler = SIG_IGN;
    sigemptyset(&own.sa_mask);
    sigaddset(&own.sa_mask, SIGUSR2);
    own.sa_flags = SA_RESTART;
    struct sigaction saved;
    ASSERT_EQ(0, sigaction(SIGPIPE, &own, &saved));
    // Taken after SIGPIPE got its own action, so the mask and the flag set above are part of what
    // must come back.
    std::vector<SAction> before = actionsOf(localSignals());

    wx::CCrashHandlerInstaller installer;
    EXPECT_FALSE(installer.isInstalled());
    // False selects the local signals, as the comparisons with localSignals() show.
    installer.install(false, &testHandler);
    EXPECT_TRUE(installer.isInstalled());
    // A second install puts back first, so the saved actions stay the original ones.
    installer.install(false, &testHandler);
    std::vector<SAction> during = actionsOf(localSignals());
    for (size_t i = 0; i < during.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<void*>(&testHandler), during[i].handler);
        // For SIGPIPE this expects SA_RESTART | SA_SIGINFO: the installer adds the one flag its
        // handler form needs and keeps the rest.
        EXPECT_EQ(before[i].flags | SA_SIGINFO, during[i].flags);
        EXPECT_EQ(before[i].blocked, during[i].blocked);
    }
    installer.uninstall();
    EXPECT_FALSE(installer.isInstalled());
    // Had the second install saved what it found, testHandler would be put back here.
    EXPECT_EQ(before, actionsOf(localSignals()));
    // With nothing installed, another uninstall must leave the actions alone.
    installer.uninstall();
    EXPECT_EQ(before, actionsOf(localSignals()));
    // This test has no fixture to notice a changed SIGPIPE action, so it has to put the old one
    // back itself.
    sigaction(SIGPIPE, &saved, nullptr);
}

// ---------------------------------------------------------------- local frames

TEST_F(LocalCrash, NormalReturnGivesNull) {
    std::vector<SAction> during;
    // The snapshot is made from inside the guarded code, while the frame is up; after the return
    // the old actions are already back.
    PT<ICrashTools> tools = catchLocal([&] { during = actionsOf(localSignals()); });
    EXPECT_TRUE(tools.isNull());
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_EQ(localSignals().size(), during.size());
    for (SAction const& action : during) EXPECT_EQ(localHandlerAddress(), action.handler);
}

TEST_F(LocalCrash, DivisionByZeroWithoutHandlerJumpsBack) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    bool after = false;
    PT<ICrashTools> tools = catchLocal([&] {
        divideByZero();
        // Not reached when the fault is caught: the jump goes straight back to catchLocal and does
        // not resume after the division.
        after = true;
    });
    ASSERT_FALSE(tools.isNull());
    EXPECT_FALSE(after);
    EXPECT_STREQ("invalid arithmetic operation (integer divide by zero)", tools->getCrashTypeString());
    // For an arithmetic fault the signal carries the address of the instruction, so there is a
    // code address but no memory address.
    void* code = nullptr;
    ASSERT_TRUE(tools->getCrashCodeAddress(code));
    EXPECT_TRUE(insideDivideByZero(code)) << code;
    void* memory = nullptr;
    EXPECT_FALSE(tools->getCrashMemoryAddress(memory));
}

TEST_F(LocalCrash, AccessViolationRecordsTheAddress) {
    PT<ICrashTools> tools = catchLocal([] { readAddress16(); });
    ASSERT_FALSE(tools.isNull());
    EXPECT_STREQ("access violation", tools->getCrashTypeString());
    void* memory = nullptr;
    // For SIGSEGV the signal carries the address that was accessed, here the 16 that readAddress16
    // uses, and not the place of the instruction.
    ASSERT_TRUE(tools->getCrashMemoryAddress(memory));
    EXPECT_EQ(reinterpret_cast<void*>(static_cast<uintptr_t>(16)), memory);
}

TEST_F(LocalCrash, HandlerAnswersDecideBetweenRetryAndJump) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    // The handler answers Continue for the first "continues" calls, which count from 1, and then
    // jumps. With 2, calls 1 and 2 return to the same division, which faults again, and call 3
    // jumps, so 3 calls are expected. With 0 the first call jumps at once.
    struct SCase {
        int continues;
        int expectedCalls;
    };
    // Continue lets the instruction fault again; the jump ends it.
    for (SCase c : {SCase{0, 1}, SCase{2, 3}}) {
        P<CHandler> handler = newObj<CHandler>([&](ICrashTools*, int call) {
            return call <= c.continues ? ICrashHandler::Continue : ICrashHandler::JumpBack;
        });
        PT<ICrashTools> tools = catchLocal([] { divideByZero(); }, handler);
        ASSERT_FALSE(tools.isNull());
        EXPECT_EQ(c.expectedCalls, handler->calls);
        // The caller gets the very object the handler was given, not a copy of its facts.
        EXPECT_EQ(tools.get(), handler->lastTools);
        EXPECT_STREQ("invalid arithmetic operation (integer divide by zero)", tools->getCrashTypeString());
    }
}

TEST_F(LocalCrash, NestedFramesReachTheirOwnHandlers) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    P<CHandler> outer = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::JumpBack; });
    P<CHandler> inner = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::JumpBack; });
    bool innerCaught = false;
    PT<ICrashTools> tools = catchLocal(
        [&] {
            {
                // The inner block releases innerTools before the second fault. The jump runs no
                // destructors, so a pointer still alive then would never give up its reference.
                PT<ICrashTools> innerTools = catchLocal([] { divideByZero(); }, inner);
                innerCaught = !innerTools.isNull();
            }
            EXPECT_EQ(0, outer->calls);
            // The jump leaves this code at once: nothing here may need destroying.
            readAddress16();
        },
        outer);
    EXPECT_TRUE(innerCaught);
    EXPECT_EQ(1, inner->calls);
    EXPECT_EQ(1, outer->calls);
    ASSERT_FALSE(tools.isNull());
    // The second fault is of another kind than the first, so facts left over from the inner crash
    // would show here.
    EXPECT_STREQ("access violation", tools->getCrashTypeString());
}

TEST_F(LocalCrash, AnExceptionPassesThroughAfterThePop) {
    // A C++ exception is not a crash and reaches the caller unchanged. That the frame was popped
    // and the actions put back on this way out is checked by TearDown.
    EXPECT_THROW(catchLocal([] { throw std::runtime_error("out"); }), std::runtime_error);
    EXPECT_THROW(catchLocal([] { throw CError(String("out"), nil); }), CError);
}

TEST_F(LocalCrash, RepeatedCallsReuseOneFrameAndOneToolsObject) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    std::vector<void*> frames;
    std::vector<ICrashTools const*> tools;
    for (int i = 0; i < 1000; ++i) {
        // Even rounds crash and odd rounds return, so both ways of leaving a frame have to make it
        // ready for the next round.
        bool crash = i % 2 == 0;
        PT<ICrashTools> result = catchLocal([&] {
            // Runs before the fault, so the jump cannot interrupt the vector while it grows.
            frames.push_back(manager()->getLocalCrashFrame());
            if (crash) divideByZero();
        });
        ASSERT_EQ(crash, !result.isNull());
        // Kept only to compare addresses later; the reference itself goes away with result at the
        // end of the round.
        if (crash) tools.push_back(result.get());
    }
    for (void* frame : frames) ASSERT_EQ(frames.front(), frame);
    for (ICrashTools const* each : tools) ASSERT_EQ(tools.front(), each);
}

TEST_F(LocalCrash, TooLongBaseFolderFailsBeforeTheCodeRuns) {
    bool ran = false;
    // The slash and 9000 letters make 9001 bytes, one more than the crash tools take.
    PT<IURI> tooLong = folderURI("/" + std::string(9000, 'd'));
    EXPECT_THROW(catchLocal([&] { ran = true; }, nullptr, tooLong), CInvalidArgError);
    EXPECT_FALSE(ran);
}

TEST_F(LocalCrash, CrashToolsWriteIntoTheFramesBaseFolder) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    CTempFolder folder;
    PT<IURI> base = folderURI(folder.path() + "/");
    P<CHandler> handler = newObj<CHandler>([](ICrashTools* tools, int) {
        // The report is written inside the signal handler. If that fails, the answer is PassOn, so
        // the crash does not count as caught and the test cannot go on as if there were a report.
        return tools->storeXMLCrashReport("local.xml") ? ICrashHandler::JumpBack : ICrashHandler::PassOn;
    });
    PT<ICrashTools> tools = catchLocal([] { divideByZero(); }, handler, base);
    ASSERT_FALSE(tools.isNull());
    std::string report = readFile(folder.path() + "/local.xml");
    EXPECT_NE(std::string::npos, report.find("  <type>invalid arithmetic operation (integer divide by zero)</type>\n"));
    EXPECT_NE(std::string::npos, report.find("  <codeAddress>0x"));
    // Needs xmllint on the machine. Without a schema it checks only that the report is
    // well-formed.
    EXPECT_EQ(0, runProgram({"xmllint", "--noout", folder.path() + "/local.xml"}));
}

// A pass-on for a signal that does not end the process: the frame is popped
// inside the signal handler and the code runs on.
TEST_F(LocalCrash, PassOnOfAnIgnoredSignalLetsTheCodeReturn) {
    struct sigaction ignore, saved;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(0, sigaction(SIGPIPE, &ignore, &saved));
    // Taken with SIGPIPE already ignored: this is the state that the pop inside the signal handler
    // has to bring back.
    std::vector<SAction> ignoring = actionsOf(localSignals());

    P<CHandler> handler = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::PassOn; });
    bool ranOn = false;
    PT<ICrashTools> tools = catchLocal(
        [&] {
            ::raise(SIGPIPE);
            ranOn = true;
        },
        handler);
    // The handler was asked, but passing on is not catching, so the result is null as after an
    // undisturbed run.
    EXPECT_TRUE(tools.isNull());
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(1, handler->calls);
    EXPECT_EQ(ignoring, actionsOf(localSignals()));
    // Has to happen before TearDown, which compares with the actions from before the test.
    sigaction(SIGPIPE, &saved, nullptr);
}

TEST_F(LocalCrash, PassOnOfAnInnerFrameKeepsTheOuterFrame) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    P<CHandler> outer = newObj<CHandler>([](ICrashTools* tools, int) {
        // The piped signal continues; the later fault jumps back.
        void* code = nullptr;
        return tools->getCrashCodeAddress(code) ? ICrashHandler::JumpBack : ICrashHandler::Continue;
    });
    P<CHandler> inner = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::PassOn; });
    bool innerReturned = false;
    PT<ICrashTools> tools = catchLocal(
        [&] {
            {
                // The inner handler passes SIGPIPE on to the outer one, whose first call finds no
                // code address and answers Continue. raise() then returns and the inner code ends
                // normally, hence the null result. The division below is the outer handler's
                // second call, and that one jumps.
                PT<ICrashTools> innerTools = catchLocal([] { ::raise(SIGPIPE); }, inner);
                innerReturned = innerTools.isNull();
            }
            divideByZero();
        },
        outer);
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(1, inner->calls);
    // The passed-on signal reached the outer frame, then the fault did.
    EXPECT_EQ(2, outer->calls);
    ASSERT_FALSE(tools.isNull());
    EXPECT_STREQ("invalid arithmetic operation (integer divide by zero)", tools->getCrashTypeString());
}

TEST_F(LocalCrash, PassOnOfAFaultReachesTheOuterFrame) {
    REQUIRE_INTEGER_DIVISION_TRAP();
    P<CHandler> inner = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::PassOn; });
    // The jump to the outer frame leaves the inner call's frames without
    // destroying anything: the inner code and its delegate live out here.
    P<CCode> innerCode = newObj<CCode>([] { divideByZero(); });
    TDelegate0V innerDelegate(innerCode.get(), &CCode::run, false);
    bool innerReturned = false;
    PT<ICrashTools> tools = catchLocal([&] {
        // Calls the manager directly with the delegate made outside. Once the inner frame has
        // passed the fault on, the outer frame gets it; having no handler, that frame jumps back,
        // and the line below is skipped.
        manager()->catchLocalCrash(innerDelegate, inner, nullptr);
        innerReturned = true;
    });
    EXPECT_FALSE(innerReturned);
    EXPECT_EQ(1, inner->calls);
    ASSERT_FALSE(tools.isNull());
    EXPECT_STREQ("invalid arithmetic operation (integer divide by zero)", tools->getCrashTypeString());
}

// ---------------------------------------------------------------- global handler

TEST(GlobalCrash, ANullHandlerIsRefused) {
    std::vector<SAction> before = actionsOf(globalSignals());
    EXPECT_THROW(manager()->setGlobalCrashHandler(nullptr, nullptr), CInvalidArgError);
    // A refused handler must leave no trace, which is why this test can run without a child
    // process.
    EXPECT_EQ(before, actionsOf(globalSignals()));
}

TEST(GlobalCrash, PassOnWritesTheReportAndEndsTheProcess) {
    CTempFolder folder;
    std::string base = folder.path() + "/";
    // The child writes into the parent's folder and is then killed; the folder object stays with
    // the parent, which reads the report afterwards.
    SChildEnd end = runInChild([&] {
        P<CHandler> handler = newObj<CHandler>([](ICrashTools* tools, int) {
            tools->storeXMLCrashReport("report.xml");
            return ICrashHandler::PassOn;
        });
        manager()->setGlobalCrashHandler(handler, folderURI(base));
        ::raise(SIGTERM);
        // Reached only if SIGTERM did not end the child; the parent then sees a normal exit and
        // fails.
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status << " " << end.result;
    EXPECT_EQ(SIGTERM, WTERMSIG(end.status));
    std::string report = readFile(base + "report.xml");
    EXPECT_NE(std::string::npos, report.find("<crash>\n  <type>unknown</type>\n  <WX_signo>15</WX_signo>\n"));
    EXPECT_EQ(0, runProgram({"xmllint", "--noout", base + "report.xml"}));
}

// A lock-free atomic is one of the few kinds of object that a signal handler may change.
std::atomic<int> g_ownHandlerCalls{0};

void ownHandler(int) {
    ++g_ownHandlerCalls;
}

TEST(GlobalCrash, ASecondInstallKeepsTheActionsFromBeforeTheFirst) {
    // Each failed check returns its own number, since a failure recorded by gtest inside the child
    // would not reach the parent. Zero means that all checks held.
    SChildEnd end = runInChild([] {
        struct sigaction own;
        std::memset(&own, 0, sizeof own);
        own.sa_handler = &ownHandler;
        sigemptyset(&own.sa_mask);
        sigaction(SIGUSR2, &own, nullptr);
        std::vector<SAction> before = actionsOf(globalSignals());

        P<CHandler> first = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::Continue; });
        P<CHandler> second = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::PassOn; });
        manager()->setGlobalCrashHandler(first, nullptr);
        // If this install saved the actions it found, the pass-on below would lead back to
        // globalSigHandler and not to ownHandler.
        manager()->setGlobalCrashHandler(second, nullptr);
        if (actionOf(SIGTERM).handler != globalHandlerAddress()) return 1;
        ::raise(SIGUSR2);
        if (second->calls != 1 || first->calls != 0) return 2;
        // The signal went on to the action from before.
        if (g_ownHandlerCalls != 1) return 3;
        // A pass-on takes the global handler away from all its signals, not only from the one that
        // arrived.
        if (!(actionsOf(globalSignals()) == before)) return 4;
        return 0;
    });
    EXPECT_EQ(0, end.result);
}

TEST(GlobalCrash, AJumpAnswerContinues) {
    SChildEnd end = runInChild([] {
        P<CHandler> handler = newObj<CHandler>([](ICrashTools* tools, int) {
            // A global handler has no frame to return to, so JumpBack has the effect of Continue.
            // Any other crash type would be passed on, and the default action of SIGUSR1 would end
            // the child.
            return std::string(tools->getCrashTypeString()) == "unknown" ? ICrashHandler::JumpBack
                                                                         : ICrashHandler::PassOn;
        });
        manager()->setGlobalCrashHandler(handler, nullptr);
        ::raise(SIGUSR1);
        ::raise(SIGUSR1);
        if (handler->calls != 2) return 1;
        if (actionOf(SIGUSR1).handler != globalHandlerAddress()) return 2;
        return 0;
    });
    EXPECT_EQ(0, end.result);
}

TEST(GlobalCrash, ALocalSignalOfAThreadWithoutFrameGoesToTheGlobalHandler) {
    SChildEnd end = runInChild([] {
        P<CHandler> handler = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::Continue; });
        manager()->setGlobalCrashHandler(handler, nullptr);
        P<CHandler> local = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::Continue; });
        // raise() signals the calling thread, here the new one. The local actions hold for the
        // whole process, but the frame belongs to the thread that waits in join(), so its handler
        // must not be asked.
        catchLocal([] { std::thread([] { ::raise(SIGPIPE); }).join(); }, local);
        if (handler->calls != 1) return 1;
        if (local->calls != 0) return 2;
        return 0;
    });
    EXPECT_EQ(0, end.result);
}

TEST(GlobalCrash, ALocalSignalOfAThreadWithoutFrameGetsTheDefaultAction) {
    SChildEnd end = runInChild([] {
        // The desktop libraries may have set it aside: the default is what is saved here.
        struct sigaction byDefault;
        std::memset(&byDefault, 0, sizeof byDefault);
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGPIPE, &byDefault, nullptr);
        // Would let the child live on if it were asked, so the death by SIGPIPE also shows that it
        // was not.
        P<CHandler> local = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::Continue; });
        catchLocal([] { std::thread([] { ::raise(SIGPIPE); }).join(); }, local);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status << " " << end.result;
    EXPECT_EQ(SIGPIPE, WTERMSIG(end.status));
}

// A fault signal sent by a process does not come back by itself: a pass-on
// raises it again instead of returning.
TEST(GlobalCrash, APassedOnFaultSignalThatWasSentIsRaisedAgain) {
    for (bool global : {true, false}) {
        SCOPED_TRACE(global ? "global handler" : "local frame");
        SChildEnd end = runInChild([global] {
            // The default action of SIGILL dumps core; the limit of zero keeps core files from
            // being left behind.
            struct rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            P<CHandler> handler = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::PassOn; });
            if (global) {
                manager()->setGlobalCrashHandler(handler, nullptr);
                ::raise(SIGILL);
            } else {
                catchLocal([] { ::raise(SIGILL); }, handler);
            }
            return 1;
        });
        ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status << " " << end.result;
        EXPECT_EQ(SIGILL, WTERMSIG(end.status));
    }
}

TEST(GlobalCrash, ADestroyedManagerLetsGoOfItsHandlerAndLeavesTheActions) {
    SChildEnd end = runInChild([] {
        P<CHandler> handler = newObj<CHandler>([](ICrashTools*, int) { return ICrashHandler::Continue; });
        {
            // A manager apart from the global instance, so that the end of the block destroys it.
            P<wx::CCrashManager> own = newObj<wx::CCrashManager>();
            own->setGlobalCrashHandler(handler, nullptr);
            // One reference is held by the variable here and one by the manager.
            if (handler->getRefCount() != 2) return 1;
        }
        // Gone with the manager, crash tools and all: the handler is free again.
        if (handler->getRefCount() != 1) return 2;
        // Destroying the manager does not uninstall: the signal still leads to globalSigHandler,
        // which then has to cope without this manager.
        if (actionOf(SIGTERM).handler != globalHandlerAddress()) return 3;
        return 0;
    });
    EXPECT_EQ(0, end.result);
}

} // namespace
