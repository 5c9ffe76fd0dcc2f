// The host of the tests of the exported functions: a wx application under
// Xvfb in a fixed environment (UTF-8, one time zone), with HOME, TMPDIR and a
// recording xdg-open in the process's own folder, and every modal box
// box answered at once and recorded.
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "exports_support.h"
#include "support/temp_folder.h"

// The desktop libraries keep some memory for the life of the process.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

namespace {

class CBoxRecorder : public wxModalDialogHook {
protected:
    // Message boxes only; the services' own dialogs run.
    int Enter(wxDialog* dialog) override {
        auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!message) return wxID_NONE;
        exportstest::SBox box;
        box.caption = dialog->GetTitle().utf8_string();
        box.text = message->GetMessage().utf8_string();
        box.error = (message->GetMessageDialogStyle() & wxICON_ERROR) != 0;
        box.parent = dialog->GetParent();
        exportstest::boxes().push_back(box);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

void failOnAssert(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wxWidgets assertion " << cond.utf8_str() << " failed in "
                                          << func.utf8_str() << ": " << msg.utf8_str();
}

void prepareEnvironment() {
    std::string const& root = exportstest::root();
    setenv("HOME", exportstest::makeFolder(root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", exportstest::makeFolder(root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", exportstest::makeFolder(root + "/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", exportstest::makeFolder(root + "/cache").c_str(), 1);
    setenv("TMPDIR", exportstest::makeFolder(root + "/tmp").c_str(), 1);
    std::string const records = exportstest::makeFolder(root + "/opens");
    std::string const bin = exportstest::makeFolder(root + "/bin");
    exportstest::writeFile(bin + "/xdg-open",
                           "#!/bin/sh\n"
                           "# Records its arguments, each ended by a zero byte.\n"
                           "record=\"" + records + "/open.$(date +%s%N).$$\"\n"
                           "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done > \"$record.part\"\n"
                           "mv \"$record.part\" \"$record\"\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    char const* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
}

} // namespace

int main(int argc, char** argv) {
    bool const child = std::getenv("EXPORTS_TEST_ROOT") != nullptr;
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (exportstest::root().empty()) {
        std::fprintf(stderr, "no folder for the tests in %s\n", testsupport::tempFolder().c_str());
        return 2;
    }
    prepareEnvironment();
    std::setlocale(LC_ALL, "C.UTF-8");
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(failOnAssert);
    std::setlocale(LC_NUMERIC, "C");
    CBoxRecorder recorder;
    recorder.Register();
    int const result = RUN_ALL_TESTS();
    recorder.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    if (!child && !exportstest::root().empty()) testsupport::removeTree(exportstest::root());
    return result;
}
