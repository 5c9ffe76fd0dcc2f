// A program's life with the process-wide window system: the tests make and use
// it, wxWidgets ends, and the global instances go after that at exit. Run under
// the display it is given; any wxWidgets assertion, also one during the exit,
// fails the program.
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/wx/WXWindowSystem.h"

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

std::atomic<int> g_assertions(0);
std::atomic<bool> g_testsRunning(false);

void onWxAssertion(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ++g_assertions;
    std::fprintf(stderr, "wxWidgets assertion at %s:%d in %s: %s %s\n", static_cast<char const*>(file.utf8_str()),
                 line, static_cast<char const*>(func.utf8_str()), static_cast<char const*>(cond.utf8_str()),
                 static_cast<char const*>(msg.utf8_str()));
    if (g_testsRunning) ADD_FAILURE() << "wxWidgets assertion";
}

// Registered before any global instance exists, so it runs after their
// exit-time release.
void checkAfterExit() {
    if (g_assertions.load() == 0) return;
    std::fprintf(stderr, "%d wxWidgets assertion(s)\n", g_assertions.load());
    _exit(1);
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CTestApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(&onWxAssertion);
    std::atexit(&checkAfterExit);
    g_testsRunning = true;
    int result = RUN_ALL_TESTS();
    g_testsRunning = false;
    wxTheApp->OnExit();
    wxEntryCleanup();
    // The window system let go of its wxWidgets objects when wxWidgets ended;
    // the exit-time release touches none.
    zuvo::P<zuvo::gui::IWindowSystem> system = zuvo::gui::IWindowSystem::getGlobalInstance();
    zuvo::P<zuvo::gui::wx::CWindowSystem> wxSystem(dynamic_cast<zuvo::gui::wx::CWindowSystem*>(system.get()));
    if (!wxSystem || system->getDefaultFont() || system->getDefaultMouseCursor(0) ||
        wxSystem->getIdleBufferCount() != 0) {
        std::fprintf(stderr, "the window system kept wxWidgets objects past the end of wxWidgets\n");
        result = 1;
    }
    return result;
}
