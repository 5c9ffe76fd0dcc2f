// The program's locale set-up: its string localizer is the process-wide one,
// registered before anything asks for it, in a wx application.
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "packs.h"
#include "wxutil/MyStringLocalizer.h"

// GTK, fontconfig and their helpers keep caches for the life of the process.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    zuvo::IStringLocalizer::setCreationFunction(&wxutil::createGlobalStringLocalizer);
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    std::setlocale(LC_NUMERIC, "C");
    int const result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
    return result;
}
