// Entry of the main window's tests: a wx application that notes when its
// main loop is asked to end, on a private display, with HOME, the XDG
// folders and TMPDIR in a folder of the process, a recording xdg-open first
// on PATH, a small help folder, a table localizer, the shipped skin and its
// resources, and a configuration file of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/xrc/xmlres.h>

#include "MainWindowFixtures.h"
#include "graphics/elements/GraphicElement.h"
#include "slv/App.h"
#include "slv/LogManager.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/build_paths.h"
#include "support/private_display.h"
#include "support/temp_folder.h"
#include "zuvo/values/StringLocalizer.h"

// Sets up the process-wide state that the tests share, runs them once and takes it apart again.
// The environment comes first, because GTK and the tested code read it, then the display, then the
// factories, and then wxWidgets, which needs a display to start. The program's CApp object, the
// skin and the configuration follow once wxWidgets runs. Root() and ExitRequests() carry the
// folder and the count of quit requests to the test files. The exit code is that of RUN_ALL_TESTS,
// or 1 when the setup fails.
extern "C" char const* __lsan_default_suppressions() {
    // Each line names a library whose leak reports LeakSanitizer drops: a leak is passed over when
    // a frame of its allocation stack lies in a matching module.
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\n";
}

namespace mainwindowtest {

std::string& Root() {
    static std::string root;
    return root;
}

// Counts up for the whole process, so a test that compares it with 1 must first set it to 0, as
// the Menus fixture does.
int& ExitRequests() {
    static int count = 0;
    return count;
}

} // namespace mainwindowtest

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    // The base version is not called, so a quit request raises the counter and ends no loop, and
    // the tests after it can still run.
    void ExitMainLoop() override { ++mainwindowtest::ExitRequests(); }
};

// Turns a wxWidgets assertion into a non-fatal test failure at the asserting line; as it returns,
// the code behind the assertion goes on.
void FailOnAssert(wxString const& file, int line, wxString const& func, wxString const& cond, wxString const& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wxWidgets assertion " << cond.utf8_str() << " failed in "
                                          << func.utf8_str() << ": " << msg.utf8_str();
}

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

// Returns the path it was given so that a call can stand inside another expression; folders that
// already exist are no error.
std::string MakeFolder(std::string const& path) {
    std::filesystem::create_directories(path);
    return path;
}

void WriteFile(std::string const& path, std::string const& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void PrepareRoot(std::string const& root) {
    setenv("HOME", MakeFolder(root + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", MakeFolder(root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", MakeFolder(root + "/cache").c_str(), 1);
    setenv("TMPDIR", MakeFolder(root + "/tmp").c_str(), 1);
    std::string const bin = MakeFolder(root + "/bin");
    // The script writes a record under a .part name and then renames it, so a reader that looks
    // for finished records does not meet half of one.
    WriteFile(bin + "/xdg-open",
              "#!/bin/sh\n"
              "# Records its arguments, each ended by a zero byte, in a file of its own.\n"
              "[ -n \"$XDG_OPEN_RECORDS\" ] || exit 0\n"
              "record=\"$XDG_OPEN_RECORDS/open.$$\"\n"
              "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done > \"$record.part\"\n"
              "mv \"$record.part\" \"$record\"\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    char const* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    std::string const help = MakeFolder(root + "/help");
    for (char const* page : {"slv_target.htm", "slv_content.htm", "slv_editor.htm"})
        WriteFile(help + "/" + page, "<html><body>help</body></html>\n");
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing needs neither folder nor display, so it returns before either is made.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    mainwindowtest::Root() = testsupport::makeTempFolder("slv-mainwindow");
    if (mainwindowtest::Root().empty()) return 1;
    PrepareRoot(mainwindowtest::Root());
    testsupport::startPrivateDisplay();

    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());

    // Set before wxEntryStart, which takes an existing instance; wxEntryCleanup deletes it.
    wxApp::SetInstance(new CTestApp());
    int result = 1;
    if (wxEntryStart(argc, argv)) {
        wxTheApp->SetAppName("Main Window Test");
        wxTheApp->CallOnInit();
        wxSetAssertHandler(FailOnAssert);
        // Starting GTK applies the locale of the environment, so the decimal point is fixed again
        // here: 0.5 must not become 0,5.
        std::setlocale(LC_NUMERIC, "C");
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        wxImage::AddHandler(new wxBMPHandler);

        zuvo::IStringLocalizer::getGlobalInstance();
        slv::CApp* app = slv::CApp::getGlobalInstance();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->Load(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default/slv.xrc"));
        slv::SetAppSkinPath(wxFileName::DirName(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default")));
        wxFileName misc = wxFileName::DirName(wxString::FromUTF8(buildpaths::sourceDir() + "/data/misc"));
        app->SetMiscPath(misc);
        app->SetHelpFile(wxFileName::DirName(wxString::FromUTF8((mainwindowtest::Root() + "/help").c_str())));
        std::string const logs = MakeFolder(mainwindowtest::Root() + "/logs") + "/";
        app->SetLogManager(zuvo::newObj<slv::CLogManager>(zuvo::String("Main Window Test"), zuvo::String("2.0.0(rc1)"),
                                                          zuvo::toStringObject(logs.c_str(),
                                                                               static_cast<int>(logs.size())))
                               .get());
        mainwindowtest::ResetConfig();

        result = RUN_ALL_TESTS();

        app->SetLogManager(nullptr);
        app->SetZozInetManager(nullptr);
        // Set hands back the previous configuration, and the caller has to delete it.
        delete wxConfigBase::Set(nullptr);
        wxTheApp->OnExit();
        wxEntryCleanup();
    } else {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
    }
    testsupport::stopPrivateDisplay();
    testsupport::removeTree(mainwindowtest::Root());
    return result;
}
