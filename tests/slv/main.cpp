// The program's tests of its application core: its string localizer is the
// process-wide one, registered before anything asks for it, in a wx
// application; the language packs are written by the pack tool.
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "wxutil/MyStringLocalizer.h"
#include "wxutil/locale/packs.h"

// GTK, fontconfig and their helpers keep caches for the life of the process.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

// The same libraries are not built with ThreadSanitizer.
extern "C" char const* __tsan_default_suppressions() {
    return "race:libfontconfig.so\nrace:libglib-2.0.so\nrace:libpango-1.0.so\nrace:libpangoft2-1.0.so\n"
           "race:libgtk-3.so\nrace:libgdk-3.so\n";
}

namespace {

// A failed wxWidgets assertion fails the running test.
void FailOnAssert(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wxWidgets assertion " << cond.utf8_str() << " failed in "
                                          << func.utf8_str() << ": " << msg.utf8_str();
}

} // namespace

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
    wxSetAssertHandler(FailOnAssert);
    // The program keeps numbers in files with ".".
    std::setlocale(LC_NUMERIC, "C");
    int const result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
    return result;
}
