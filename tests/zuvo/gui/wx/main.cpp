// The tests of the wxWidgets back-end run in a wx application on a display of
// their own: a private Xvfb server per process, so that the real mouse and
// keyboard input they send (xdotool) meets no other test's windows.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "support/private_display.h"
#include "wx_support.h"

// The desktop libraries keep some memory for the life of the process; that is
// theirs, not the framework's.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CTestApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    testsupport::startPrivateDisplay();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        testsupport::stopPrivateDisplay();
        return 2;
    }
    wxTheApp->CallOnInit();
    wxtest::failOnWxAssertions();
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    testsupport::stopPrivateDisplay();
    return result;
}
