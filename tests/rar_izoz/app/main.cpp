#include <clocale>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

#include "rar_izoz/app/app_support.h"
#include "zuvo/services/System.h"

// The desktop libraries keep some memory for the life of the process; that is
// theirs, not the framework's.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

namespace {

void onWxAssertion(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ADD_FAILURE() << "wxWidgets assertion at " << file.ToStdString() << ":" << line << " in " << func.ToStdString()
                  << ": " << cond.ToStdString() << " " << msg.ToStdString();
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    // Message boxes are recorded, not shown; fonts are recorded stand-ins.
    zuvo::gui::IMessageBoxFactory::setCreationFunction(+[]() -> zuvo::PT<zuvo::gui::IMessageBoxFactory> {
        return zuvo::newObj<izoztest::CRecordingMessageBoxFactory>();
    });
    zuvo::gui::IFontFactory::setCreationFunction(+[]() -> zuvo::PT<zuvo::gui::IFontFactory> {
        return zuvo::newObj<apptest::CRecordingFontFactory>();
    });
    // The system object starts wxWidgets on this thread, which so becomes the
    // GUI thread (not for the mere listing of the tests, which has no display).
    if (!GTEST_FLAG_GET(list_tests)) {
        zuvo::ISystem::getGlobalInstance();
        wxSetAssertHandler(&onWxAssertion);
    }
    return RUN_ALL_TESTS();
}
