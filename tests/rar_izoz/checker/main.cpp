// The checker's tests run in a wx application on a private Xvfb display: the
// check's wait dispatches GUI events and its status window is clicked with
// xdotool. Message boxes are recorded, not shown.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "rar_izoz/support.h"
#include "support/private_display.h"
#include "wx_support.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/ValueStoreManager.h"

extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CTestApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    zuvo::gui::IMessageBoxFactory::setCreationFunction(+[]() -> zuvo::PT<zuvo::gui::IMessageBoxFactory> {
        return zuvo::newObj<izoztest::CRecordingMessageBoxFactory>();
    });
    testsupport::startPrivateDisplay();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        testsupport::stopPrivateDisplay();
        return 2;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    // The managers exist before the first settings store opens: the value
    // store manager would otherwise make the stream manager while holding its
    // own lock, inside the global mutex.
    zuvo::ISystem::getGlobalInstance();
    zuvo::IStreamManager::getGlobalInstance();
    zuvo::IValueStoreManager::getGlobalInstance();
    wxtest::failOnWxAssertions();
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    testsupport::stopPrivateDisplay();
    return result;
}
