// The program's application base: its traits hand wxWidgets the program's
// standard paths.
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "wxutil/AppTraits.h"

extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new wxutil::CAppBase());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    wxTheApp->SetAppName("ziri-paths-test");
    wxTheApp->CallOnInit();
    int const result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
