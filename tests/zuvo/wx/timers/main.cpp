/*
 * Runs the timer tests with a steerable clock, a recording debug output and a real wxWidgets event
 * loop. main registers the two creation functions before it starts wxWidgets and the tests, so
 * that managers made through them read clockNow and write to g_log. The clock functions and the
 * log functions share plain globals, which carry over from test to test until released or cleared.
 * runLoopUntil measures its limit with the real clock, so a held clock cannot keep it from ending.
 */
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "TimersTest.h"
#include "zuvo/services/DebugOutput.h"
#include "zuvo/services/TimeManager.h"

namespace timers_test {

namespace {

bool g_held = false;
long long g_now = 0;
std::vector<std::wstring> g_log;

long long realNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class CSteerableClock : public zuvo::CObject, public virtual zuvo::ITimeManager {
public:
    long long getTimeMillis() const override { return clockNow(); }
};

zuvo::PT<zuvo::ITimeManager> createSteerableClock() {
    return zuvo::newObj<CSteerableClock>();
}

class CRecordingDebugOutput : public zuvo::CObject, public virtual zuvo::IDebugOutputManager {
public:
    void outputDebug(zuvo::String const& text) override {
        zuvo::String wide = zuvo::toWCharZ(text);
        g_log.push_back(reinterpret_cast<wchar_t const*>(wide->getData()));
    }
};

zuvo::PT<zuvo::IDebugOutputManager> createRecordingDebugOutput() {
    return zuvo::newObj<CRecordingDebugOutput>();
}

// Ends the loop when the tests' condition holds or the time is up.
class CLoopStopper : public wxTimer {
public:
    CLoopStopper(wxEventLoopBase& loop, std::function<bool()> const& done, long long end)
        : m_loop(loop), m_done(done), m_end(end) {}
    void Notify() override {
        // The condition is asked first on each tick; the time limit ends the loop even if it never
        // holds.
        if (m_done() || realNow() >= m_end) m_loop.Exit();
    }

private:
    wxEventLoopBase& m_loop;
    // Held by reference, so the function must outlive the stopper; in runLoopUntil it is the
    // caller's argument.
    std::function<bool()> const& m_done;
    long long m_end;
};

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

void holdClock(long long millis) {
    g_held = true;
    g_now = millis;
}

void advanceClock(long long millis) {
    // Has no visible effect while the clock is released, and the next holdClock overwrites it.
    g_now += millis;
}

void releaseClock() {
    g_held = false;
}

long long clockNow() {
    return g_held ? g_now : realNow();
}

void clearDebugLog() {
    g_log.clear();
}

bool debugLogHas(std::wstring const& text) {
    for (std::wstring const& line : g_log) {
        if (line.find(text) != std::wstring::npos) return true;
    }
    return false;
}

bool runLoopUntil(std::function<bool()> const& done, int limitMillis) {
    wxGUIEventLoop loop;
    CLoopStopper stopper(loop, done, realNow() + limitMillis);
    stopper.Start(2);
    loop.Run();
    stopper.Stop();
    // Asked once more after the loop, so a condition that came true at the last moment counts;
    // done must bear repeated calls.
    return done();
}

} // namespace timers_test

// Gives wxEntryStart the way to create CTestApp, since main is written by hand here.
wxIMPLEMENT_APP_NO_MAIN(timers_test::CTestApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // GTK's accessibility bridge leaks at start-up; these tests need none.
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    zuvo::ITimeManager::setCreationFunction(&timers_test::createSteerableClock);
    zuvo::IDebugOutputManager::setCreationFunction(&timers_test::createRecordingDebugOutput);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // The timers run on the GUI event loop: a display is needed (Xvfb).
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
