// Entry of the start-up tests. Run plainly, the tests start one process of
// this program per scenario; a scenario process (SLV_STARTUP_ROOT set) is the
// program's own wxWidgets application over the arguments in
// SLV_STARTUP_ARGS (one per line), with every message box recorded and
// answered.
#include <clocale>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "slv/Start.h"

extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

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
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests) || std::getenv("SLV_STARTUP_ROOT") == nullptr) return RUN_ALL_TESTS();

    std::vector<std::string> args = {argv[0]};
    std::istringstream lines(std::getenv("SLV_STARTUP_ARGS") != nullptr ? std::getenv("SLV_STARTUP_ARGS") : "");
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(&arg[0]);
    pointers.push_back(nullptr);
    int wxArgc = static_cast<int>(args.size());

    slv::CWxApp* application = new slv::CWxApp();
    wxApp::SetInstance(application);
    if (!wxEntryStart(wxArgc, pointers.data())) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    wxApp::SetInstance(application);
    application->SetAppName("Quillory Ziriredo 2");
    application->SetVendorName("Quillory");
    wxSetAssertHandler(FailOnAssert);
    std::setlocale(LC_NUMERIC, "C");
    int const result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
