#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "zuvo/core/Exception.h"
#include "zuvo/services/System.h"

// The desktop libraries that wxWidgets starts keep some memory for the life of
// the process; that is theirs, not the framework's.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    // As in the program, wxWidgets stands before the framework's services; the
    // system service comes next, so that what their start changes in the
    // signal actions is in place before any test looks at them.
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    bool started = wxEntryStart(wxArgc, wxArgv);
    if (!started) std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
    try {
        zuvo::ISystem::getGlobalInstance();
    } catch (zuvo::CException const& e) {
        std::fprintf(stderr, "The system service is missing: %s\n", e.what());
    }
    // wxWidgets is left standing: the system service, released at exit, still
    // uses it then.
    return RUN_ALL_TESTS();
}
