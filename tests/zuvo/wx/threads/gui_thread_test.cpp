// A framework thread started off the GUI thread leaves the system object to
// the GUI thread.
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/debug.h>

#include <thread>

#include "zuvo/services/System.h"

using namespace zuvo;

namespace {

bool onMainThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

// Leaves at once when asked off the main thread: made there, it would start
// wxWidgets' timers on the wrong thread.
PT<ISystem> createOnMainThreadOnly() {
    if (!onMainThread()) ::_exit(3);
    return createGlobalSystem();
}

// A thread body that notes that it ran.
class CRunFlagBody : public CObject {
public:
    void run() { ran = true; }
    bool ran = false;
};

void quietAssert(wxString const&, int, wxString const&, wxString const&, wxString const&) {
    ::_exit(4);
}

TEST(GUIThreadDeathTest, AThreadStartedElsewhereMakesNoSystemThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            wxSetAssertHandler(&quietAssert);
            ISystem::setCreationFunction(&createOnMainThreadOnly);
            P<CRunFlagBody> body = newObj<CRunFlagBody>();
            std::thread([&] {
                P<IThread> thread =
                    IThreadManager::getGlobalInstance()->createThread(TDelegate0V(body.get(), &CRunFlagBody::run, false));
                thread->join();
            }).join();
            if (!body->ran) ::_exit(1);
            // The GUI thread makes it when it asks.
            ISystem::getGlobalInstance();
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
