#include <clocale>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "keyboard.h"
#include "support/private_display.h"

// The desktop libraries keep some memory for the life of the process; that is
// theirs, not the framework's.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

namespace keyboardtest {

namespace {
bool g_display = false;
}

bool hasDisplay() {
    return g_display;
}

} // namespace keyboardtest

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // The keys the tests hold down (xdotool) reach no other test's windows on
    // a display of the process's own.
    testsupport::startPrivateDisplay();
    // The key state comes from the display, which the GUI application opens;
    // without one the key-state tests are skipped.
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    keyboardtest::g_display = wxEntryStart(wxArgc, wxArgv);
    int result = RUN_ALL_TESTS();
    if (keyboardtest::g_display) wxEntryCleanup();
    testsupport::stopPrivateDisplay();
    return result;
}
