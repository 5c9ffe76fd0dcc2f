// The parser's tests run in a wx application (real fonts for face lists and
// drawing), with a process-wide window system whose default font is a fake
// font 13 pixels high and a fake font factory.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "minihtml/support.h"

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

zuvo::PT<zuvo::gui::IWindowSystem> createTestWindowSystem() {
    return zuvo::PT<zuvo::gui::IWindowSystem>(zuvo::newObj<htmltest::CDefaultFontWindowSystem>());
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CTestApp);

extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    zuvo::gui::IWindowSystem::setCreationFunction(&createTestWindowSystem);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    htmltest::installFakeFontFactory();
    int result = RUN_ALL_TESTS();
    htmltest::releaseGlobals();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
