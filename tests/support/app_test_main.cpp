// Test entry for the program's tests: a wx application with the image
// handlers the program installs, made unless the tests are only listed.
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app_test_main.h"
#include "private_display.h"

// The desktop libraries keep some memory for the life of the process; that is
// theirs, not the program's.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

namespace apptest {
__attribute__((weak)) void beforeStart() {}
__attribute__((weak)) void afterRun() {}
} // namespace apptest

namespace {

// A failed wxWidgets assertion fails the running test instead of waiting for
// someone to close a dialog.
void FailOnAssert(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wxWidgets assertion " << cond.utf8_str() << " failed in "
                                          << func.utf8_str() << ": " << msg.utf8_str();
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    apptest::beforeStart();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
#ifdef APPTEST_PRIVATE_DISPLAY
    testsupport::startPrivateDisplay();
#endif
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
#ifdef APPTEST_PRIVATE_DISPLAY
        testsupport::stopPrivateDisplay();
#endif
        return 1;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    // The program's code expects numbers in files with ".".
    std::setlocale(LC_NUMERIC, "C");
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxBMPHandler);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    apptest::afterRun();
#ifdef APPTEST_PRIVATE_DISPLAY
    testsupport::stopPrivateDisplay();
#endif
    return result;
}
