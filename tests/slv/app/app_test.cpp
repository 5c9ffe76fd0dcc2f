// The application object as constructed: its folders, defaults and seams, the
// paper database and the help pages.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/paper.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/print/PrinterManager.h"
#include "support.h"
#include "wxutil/MyStringLocalizer.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

using apptest::fullPath;

std::string ExecutableFolder() {
    std::string const path = apptest::executablePath();
    return path.substr(0, path.rfind('/') + 1);
}

TEST(App, FoldersFollowTheExecutableAndTheUsersDataFolder) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    std::string const x = ExecutableFolder();
    std::string const user = apptest::root() + "/share/Quillory Ziriredo 2/";
    struct {
        char const* what;
        wxFileName folder;
        std::string expected;
    } const cases[] = {
        {"application", app->GetAppPath(), x},
        {"misc", app->GetMiscPath(), x + "misc/"},
        {"skin", app->GetSkinPath(), x + "skins/default/"},
        {"graphics skin", app->GetSkinPathGraphics(), x + "skins/graphics/"},
        {"images", app->GetDefautImagePath(), x + "images/"},
        {"lang", app->GetLangPath(), x + "lang/"},
        {"data", app->GetDataPath(), x + "data/"},
        {"themes", app->GetThemePath(), x + "themes/"},
        {"user data", app->GetUserDataPath(), user},
        {"templates", app->GetTemplatePath(), user + "templates/"},
        {"temporary", app->GetTempPath(), apptest::root() + "/tmp"},
    };
    for (auto const& c : cases) EXPECT_EQ(fullPath(c.folder), c.expected) << c.what;
    // The printer calibration is saved in the user's folder.
    EXPECT_EQ(fullPath(slv::CPrinterManager::Get()->GetFile()), user + "printers.xml");
    // Construction makes no folder.
    EXPECT_FALSE(apptest::exists(user));
}

TEST(App, StartsStandAloneOnA4InMillimetresWithoutConfiguration) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    EXPECT_EQ(app->GetMode(), slv::AppModeStandAlone);
    EXPECT_EQ(app->GetPaperFormat(), wxPAPER_A4);
    EXPECT_EQ(app->GetMeasureType(), slv::MeasureTypeMillimetres);
    EXPECT_EQ(app->GetConfig(), nullptr);
    EXPECT_TRUE(app->GetHelpFile().GetFullPath().empty());
    EXPECT_TRUE(app->GetMoreThemesText().empty());
    EXPECT_EQ(app->GetMainWindow(), nullptr);
    EXPECT_EQ(app->GetIcon(), nullptr);
    EXPECT_TRUE(zuvo::P<slv::CLogManager>(app->GetLogManager()).isNull());
    EXPECT_TRUE(zuvo::P<zoz_manager2::CZozInetManager>(app->GetZozInetManager()).isNull());
    // Without configuration there is nothing remembered, and nothing to store in.
    app->SetDefaultPath(graphics::PathTypeLoadImages, wxFileName::DirName("/somewhere/"));
    EXPECT_TRUE(app->GetDefaultPath(graphics::PathTypeLoadImages).GetFullPath().empty());
}

TEST(App, FolderSettersTakeTheWholePathAsFolder) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    wxFileName const file("/a/b/c.xml");
    app->SetDataPath(file);
    app->SetLangPath(file);
    app->SetThemePath(file);
    app->SetTemplatePath(file);
    app->SetUserDataPath(file);
    app->SetSkinPathGraphics(file);
    for (wxFileName const& folder : {app->GetDataPath(), app->GetLangPath(), app->GetThemePath(),
                                     app->GetTemplatePath(), app->GetUserDataPath(), app->GetSkinPathGraphics()}) {
        EXPECT_EQ(fullPath(folder), "/a/b/c.xml/");
    }

    wxFileName const misc = app->GetMiscPath();
    app->SetAppPath(wxFileName::DirName("/elsewhere/"));
    EXPECT_EQ(fullPath(app->GetAppPath()), "/elsewhere/");
    EXPECT_EQ(app->GetMiscPath(), misc);
    // GetAppPath hands out the stored name itself.
    app->GetAppPath().AppendDir("inner");
    EXPECT_EQ(fullPath(app->GetAppPath()), "/elsewhere/inner/");

    app->SetLanguage("fr-fr");
    EXPECT_EQ(app->GetLanguage(), "fr-fr");
    app->SetMode(slv::AppModeDesigner);
    EXPECT_EQ(app->GetMode(), slv::AppModeDesigner);
    app->SetPaperFormat(wxPAPER_LETTER);
    EXPECT_EQ(app->GetPaperFormat(), wxPAPER_LETTER);
    app->SetMoreThemesText("more");
    EXPECT_EQ(app->GetMoreThemesText(), "more");
}

TEST(App, KeepsOnePaperDatabase) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    wxPrintPaperDatabase* first = app->GetPaperDatabase();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app->GetPaperDatabase(), first);
    wxPrintPaperType const* a4 = first->FindPaperType(wxPAPER_A4);
    ASSERT_NE(a4, nullptr);
    EXPECT_EQ(a4->GetWidth(), 2100);
}

TEST(App, AnswersTheSeamsWhileItLives) {
    wxFileName const before = slv::GetAppSkinPath();
    {
        zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
        EXPECT_EQ(&slv::GetAppWindowHost(), static_cast<slv::IAppWindowHost*>(app.get()));
        EXPECT_EQ(&slv::GetAppNumberHost(), static_cast<slv::IAppNumberHost*>(app.get()));
        EXPECT_EQ(slv::GetAppSkinPath(), app->GetSkinPath());
        app->SetSkinPath(wxFileName("/skins/mine"));
        EXPECT_EQ(fullPath(slv::GetAppSkinPath()), "/skins/mine/");
        wxWindow* const window = reinterpret_cast<wxWindow*>(0x10);
        app->SetMainWindow(window);
        EXPECT_EQ(slv::GetAppWindowHost().GetMainWindow(), window);
        app->SetMainWindow(nullptr);
    }
    EXPECT_EQ(dynamic_cast<slv::CApp*>(&slv::GetAppWindowHost()), nullptr);
    EXPECT_EQ(dynamic_cast<slv::CApp*>(&slv::GetAppNumberHost()), nullptr);
    slv::SetAppSkinPath(before);
}

TEST(App, MakesTheProgramsLocalizerTheProcesssOne) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    EXPECT_NE(dynamic_cast<wxutil::CMyStringLocalizer*>(localizer.get()), nullptr);
}

TEST(App, ProcessMessagesDispatchesWhatIsPending) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    // Long work runs inside the program's event loop.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    int calls = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&calls](wxTimerEvent&) { ++calls; });
    auto const started = std::chrono::steady_clock::now();
    timer.StartOnce(1);
    // Until the timer is due: another event may be pending before it is, and
    // then only that one would be dispatched.
    auto const due = started + std::chrono::milliseconds(5);
    auto const deadline = started + std::chrono::seconds(20);
    while ((std::chrono::steady_clock::now() < due || !wxTheApp->Pending()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    slv::GetAppWindowHost().ProcessMessages();
    EXPECT_EQ(calls, 1);
}

TEST(App, AsksTheTopWindowToCloseWithoutForcing) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    // No top window: nothing to do.
    wxWindow* const before = wxTheApp->GetTopWindow();
    if (before == nullptr) app->onCloseApplication();

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "top");
    wxTheApp->SetTopWindow(frame);
    int asked = 0;
    bool forced = true;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        forced = !event.CanVeto();
        event.Veto();
    });
    app->onCloseApplication();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(forced);
    frame->Unbind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) {});
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    slv::GetAppWindowHost().ProcessMessages();
}

class HelpTopics : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder name with a blank and quotes, as one argument or not at all.
        lang = apptest::makeFolder(apptest::root() + "/help lang \"quoted\" it's") + "/";
        help = apptest::makeFolder(lang + "sleeveforge-de-de") + "/";
        apptest::writeFile(help + "page_two.htm", "<p>two</p>");
        apptest::writeFile(help + "index.htm", "<p>index</p>");
        app = zuvo::newObj<slv::CApp>();
        app->SetHelpFile(wxFileName::DirName(wxString::FromUTF8(help)));
    }

    std::string lang;
    std::string help;
    zuvo::P<slv::CApp> app;
};

TEST_F(HelpTopics, OpenThePageOfTheTopicAsOneArgument) {
    std::string const records = apptest::recordOpens("help-topic");
    app->ShowHelpTopic("page-two");
    auto calls = apptest::waitForOpens(records, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{help + "page_two.htm"});

    std::string const index = apptest::recordOpens("help-index");
    app->ShowHelpTopic("");
    calls = apptest::waitForOpens(index, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{help + "index.htm"});
}

TEST_F(HelpTopics, AMissingPageOpensNothing) {
    std::string const records = apptest::recordOpens("help-missing");
    app->ShowHelpTopic("no-such-page");
    app->ShowHelpTopic("page_two");
    apptest::waitForOpens(records, 1);
    // A call for the missing page would have come first; give it a moment more.
    auto const calls = apptest::waitForOpens(records, 2, 300);
    // Only the page that is there was handed over.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{help + "page_two.htm"});
}

} // namespace
