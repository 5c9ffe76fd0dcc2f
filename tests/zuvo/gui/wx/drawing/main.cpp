// The drawing tests of the wxWidgets back-end run in a wx application on the
// display they are given (Xvfb); an assertion of wxWidgets fails the test.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void onWxAssertion(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ADD_FAILURE() << "wxWidgets assertion at " << file.ToStdString() << ":" << line << " in " << func.ToStdString()
                  << ": " << cond.ToStdString() << " " << msg.ToStdString();
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CTestApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(&onWxAssertion);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
