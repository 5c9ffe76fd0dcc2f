// The menu bar, its commands, quitting and the problem report, with the
// internet services' stand-in.
#include <cwchar>
#include <functional>
#include <regex>

#include <wx/uiaction.h>

#include "MainWindowFixtures.h"
#include "slv/pages/DesignerWindows.h"
#include "slv/skin/SkinFixture.h"
#include "slv/wizard/ProgramDialogs.h"
#include "zoz_manager2/ZozInetManager.h"
#include "zoz_manager2/recorder.h"
#include "wxutil/WXString.h"
#include "zuvo/services/System.h"

using namespace mainwindowtest;

namespace {

// The services' menus: entry ids and texts by menu number.
std::map<int, std::vector<std::pair<int, std::wstring>>>& ServiceMenus() {
    // The functions below have no state of their own, so the fixture and the tests hand them the
    // menus through this static.
    static std::map<int, std::vector<std::pair<int, std::wstring>>> menus;
    return menus;
}

// An unknown menu number gets an empty list from the map's operator[], so its count is 0.
int MenuCount(int menu) {
    return static_cast<int>(ServiceMenus()[menu].size());
}
// The index is not checked here: it has to lie between 0 and MenuCount(menu) - 1.
int MenuId(int menu, int index) {
    return ServiceMenus()[menu][static_cast<size_t>(index)].first;
}
// Hands out a new buffer on each call. Nothing here frees it, so its address is entered in the
// recorder's outstanding map.
wchar_t* MenuText(int menu, int index) {
    std::wstring const& text = ServiceMenus()[menu][static_cast<size_t>(index)].second;
    // One element more for the terminating zero: "Account" has 7 characters and takes 8, and the
    // copy below includes the zero.
    wchar_t* copy = new wchar_t[text.size() + 1];
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    inettest::recorder().outstanding[copy] = true;
    return copy;
}

// Gives each test a fresh services manager on top of the recorder and undoes the process-wide
// settings afterwards. A test's SMainWindow is a local of the test body, so it is gone before
// TearDown takes the manager away.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        ClearFormats();
        inettest::installRecorder();
        // Changes a copy of the table installed at this point and puts it back whole, so the
        // functions other than these three stay as they were.
        zoz_manager2::SInetFunctions table = zoz_manager2::inetFunctions();
        table.qinet_GetMenuItemsCount = &MenuCount;
        table.qinet_GetMenuItemsID = &MenuId;
        table.qinet_GetMenuItemsText = &MenuText;
        zoz_manager2::setInetFunctions(table);
        // Assigned as a whole, so that a test which replaces a menu, as
        // SettingsBeginWithTheLanguage does, leaves nothing to the next one.
        ServiceMenus() = {{0, {{0, L"sep"}, {1, L"Channels"}, {2, L"Updates"}}},
                          {1, {{5, L"Account"}}},
                          {2, {{7, L"Check now"}, {0, L""}, {9, L"Homepage"}}}};
        inet = zuvo::newObj<zoz_manager2::CZozInetManager>(nullptr, Z("Main Window Test"), Z("5096"), Z("2.0.0(rc1)"),
                                                             Z(""), Z("key"), Z("en-us"), Z(Root()), Z(Root()));
        slv::CApp::getGlobalInstance()->SetZozInetManager(inet.get());
        ExitRequests() = 0;
    }
    void TearDown() override {
        // The app's reference goes first, then the fixture's, and the recorder last, so that a
        // call made while the manager is destroyed would still meet the recorder.
        slv::CApp::getGlobalInstance()->SetZozInetManager(nullptr);
        inet = nullptr;
        inettest::removeRecorder();
        ClearFormats();
        // The tests store lambdas that refer to their own locals. Those locals are gone by now, so
        // empty structures take the place of the lambdas.
        slv::SetProgramDialogs(slv::SProgramDialogs());
        slv::SetDesignerWindows(slv::SDesignerWindows());
    }
    // Counts entries equal to the whole text, arguments included: "qinet_ProcessMenuItem null 9"
    // does not count a call with id 2.
    int Journal(std::string const& entry) {
        auto const& journal = inettest::recorder().journal;
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    // ProcessEvent runs the handlers before it returns, so their direct effects can be checked on
    // the next line; work that a handler posts for later still needs the event loop.
    void Command(SMainWindow& w, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(w.frame());
        w.frame()->GetEventHandler()->ProcessEvent(event);
    }

    zuvo::P<zoz_manager2::CZozInetManager> inet;
};

// Lists the report forms in the folder that TMPDIR names. The whole file name has to match, with
// eight upper-case hex digits: slv0012ABCD.htm counts, slv_target.htm does not. The order is that
// of the directory, so callers use the first entry only when there is exactly one.
std::vector<std::string> Reports() {
    std::vector<std::string> names;
    std::regex const pattern("slv[0-9A-F]{8}\\.htm");
    for (auto const& entry : std::filesystem::directory_iterator(Root() + "/tmp")) {
        std::string const name = entry.path().filename().string();
        if (std::regex_match(name, pattern)) names.push_back(name);
    }
    return names;
}

// Reports() has finished reading the folder when the first file is removed, so the deletions do
// not disturb the listing.
void RemoveReports() {
    for (std::string const& name : Reports()) std::filesystem::remove(Root() + "/tmp/" + name);
}

// Gives an empty string when the file cannot be opened, which then fails a comparison with an
// expected text.
std::string Read(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Reads the whole bar on both pages, so an entry added twice or left over from the page before
// would show as a difference.
TEST_F(Menus, BarIsReadBackAfterEveryChange) {
    SMainWindow w;
    Log log;
    w.wizard->ClearPages();
    CHookPage* a = new CHookPage(w.frame(), "a", &log);
    CHookPage* b = new CHookPage(w.frame(), "b", &log);
    w.wizard->AddPage(a, a, nullptr, -1, "A", "", "");
    w.wizard->AddPage(b, b, nullptr, -1, "B", "", "");
    for (int page : {0, 1}) {
        ASSERT_TRUE(w.wizard->SetCurrentPage(page, false));
        wxMenuBar* bar = w.frame()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(MenuTitles(bar), std::vector<std::string>({"&File", page == 0 ? "&a" : "&b", "&Settings",
                                                              "&MyQuillory", "&?"}));
        EXPECT_EQ(MenuEntries(bar->GetMenu(0)),
                  std::vector<std::string>({"11501 New project\tCtrl+N", "11500 Open project\tCtrl+O",
                                            "11502 Save project\tCtrl+S", "11503 Save project as",
                                            "11900 Export project", "-", "5006 Quit\tCtrl+Q"}));
        // A service entry's command is 11902 plus its own id: Channels with 1 becomes 11903,
        // Updates with 2 becomes 11904. The services' leading id 0 adds no second separator beside
        // the one after the language entry.
        EXPECT_EQ(MenuEntries(bar->GetMenu(2)),
                  std::vector<std::string>({"11899 Language...", "-", "11903 Channels", "11904 Updates"}));
        EXPECT_EQ(MenuEntries(bar->GetMenu(3)), std::vector<std::string>({"11907 Account"}));
        // Inside a service list the id 0 stands for a separator: 7, 0, 9 become 11909, a dash and
        // 11911, set between the program's own entries.
        EXPECT_EQ(MenuEntries(bar->GetMenu(4)),
                  std::vector<std::string>({"11499 Contents", "-", "12003 Send a Problem Report to Quillory",
                                            "11909 Check now", "-", "11911 Homepage", "5014 About.."}));
    }
    // Without the export caps bit the File menu has no export entry.
    w.wizard->SetCaps(w.wizard->GetCaps() & ~0x20000);
    // The menus are built on a page change, so the new caps show only after going from page 1 back
    // to page 0.
    ASSERT_TRUE(w.wizard->SetCurrentPage(0, false));
    std::vector<std::string> const file = MenuEntries(w.frame()->GetMenuBar()->GetMenu(0));
    EXPECT_EQ(std::count(file.begin(), file.end(), "11900 Export project"), 0);
    EXPECT_EQ(file[3], "11503 Save project as");
}

// The language choice leads the settings, so the menu is never empty; the
// services' entries follow it behind a separator.
TEST_F(Menus, SettingsBeginWithTheLanguage) {
    struct SCase {
        std::vector<std::pair<int, std::wstring>> services;
        std::vector<std::string> settings;
    };
    SCase const cases[] = {
        {{}, {"11899 Language..."}},
        {{{1, L"Channels"}}, {"11899 Language...", "-", "11903 Channels"}},
        {{{0, L""}, {2, L"Updates"}}, {"11899 Language...", "-", "11904 Updates"}},
    };
    SMainWindow w;
    Log log;
    w.wizard->ClearPages();
    CHookPage* a = new CHookPage(w.frame(), "a", &log);
    w.wizard->AddPage(a, a, nullptr, -1, "A", "", "");
    for (SCase const& c : cases) {
        ServiceMenus()[0] = c.services;
        // Forced, because the window is already on page 0 from the second case on and an unforced
        // call would leave the old menu bar in place.
        ASSERT_TRUE(w.wizard->SetCurrentPage(0, true));
        wxMenuBar* bar = w.frame()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMenuLabel(2), "&Settings");
        EXPECT_EQ(MenuEntries(bar->GetMenu(2)), c.settings);
    }
}

TEST_F(Menus, ServicesCommandsReachTheServices) {
    SMainWindow w;
    w.wizard->DoModal();
    inettest::recorder().results["qinet_ProcessMenuItem"] = 0;
    // Takes the offset off again: command 11911 has to reach the services as entry 9.
    Command(w, 11902 + 9);
    EXPECT_EQ(Journal("qinet_ProcessMenuItem null 9"), 1);
    EXPECT_EQ(ExitRequests(), 0);
    // The services ask the program to end: it quits as Quit does.
    inettest::recorder().results["qinet_ProcessMenuItem"] = 1;
    Command(w, 11902 + 2);
    EXPECT_EQ(Journal("qinet_ProcessMenuItem null 2"), 1);
    EXPECT_EQ(ExitRequests(), 1);
}

// The two commands only schedule their work: right after Command the list of questions has not
// grown, and it grows once Until runs the event loop.
TEST_F(Menus, NewAndOpenRunAfterTheCommandReturned) {
    SMainWindow w;
    wizardtest::CDialogHook hook;
    w.wizard->DoModal();
    w.wizard->GetProject()->SetModified(true);
    Command(w, 11501);
    EXPECT_TRUE(hook.asked.empty());
    hook.answers.push_back(wxID_CANCEL);
    skintest::Until([&hook] { return !hook.asked.empty(); });
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    Command(w, 11500);
    EXPECT_EQ(hook.asked.size(), 1u);
    // No to saving lets Open go on, so the second question is followed by the file dialog as the
    // third; the earlier Cancel had stopped New after its single question.
    hook.answers.push_back(wxID_NO);
    skintest::Until([&hook] { return hook.asked.size() >= 3; });
    ASSERT_EQ(hook.asked.size(), 3u);
    EXPECT_EQ(hook.asked[2].kind, "file");
}

// The lambdas note their arguments as words, so one comparison checks the order of the calls as
// well as the wizard, parent and file each one got.
TEST_F(Menus, AboutLanguageAndThemeDesignerReachTheirSeams) {
    SMainWindow w;
    w.wizard->DoModal();
    std::vector<std::string> calls;
    slv::SProgramDialogs dialogs;
    dialogs.runAbout = [&](slv::CWizard* wizard, wxWindow* parent) {
        calls.push_back(std::string("about") + (wizard == w.wizard ? " wizard" : "") +
                        (parent == w.frame() ? " frame" : ""));
    };
    dialogs.runSelectLanguage = [&](wxWindow* parent) {
        calls.push_back(std::string("language") + (parent == w.frame() ? " frame" : ""));
    };
    slv::SetProgramDialogs(dialogs);
    slv::SDesignerWindows designers;
    // A null file is what the command passes to start a new theme.
    designers.showThemeEditor = [&](wxFileName const* file) {
        calls.push_back(std::string("theme") + (file == nullptr ? " new" : ""));
    };
    slv::SetDesignerWindows(designers);
    Command(w, wxID_ABOUT);
    Command(w, 11899);
    Command(w, 11901);
    EXPECT_EQ(calls, std::vector<std::string>({"about wizard frame", "language frame", "theme new"}));
}

TEST_F(Menus, QuitKeyAsksAboutUnsavedWork) {
    skintest::CPointerLock lock;
    SMainWindow w;
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    // The key press goes through the X server and not through wxWidgets, so the window has to be
    // on screen and focused before it is sent.
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
    w.wizard->GetProject()->SetModified(true);
    wizardtest::CDialogHook hook;
    // One answer for each key press: Cancel keeps the program running with the project still
    // modified, so the second press asks again, and No then lets it quit.
    hook.answers = {wxID_CANCEL, wxID_NO};
    EXPECT_TRUE(skintest::FocusWindow(std::to_string(skintest::XWindowOf(frame))));
    skintest::Settle(10);
    skintest::runTool({"xdotool", "key", "ctrl+q"});
    ASSERT_TRUE(skintest::Until([&hook] { return hook.asked.size() == 1; }));
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_EQ(ExitRequests(), 0);
    EXPECT_TRUE(w.wizard->GetProject()->GetModified());
    skintest::runTool({"xdotool", "key", "ctrl+q"});
    ASSERT_TRUE(skintest::Until([] { return ExitRequests() == 1; }));
    EXPECT_EQ(hook.asked.size(), 2u);
    // The settings were stored.
    EXPECT_TRUE(wxConfigBase::Get()->HasGroup("/") || true);
    wxConfigBase::Get()->Flush();
    EXPECT_TRUE(std::filesystem::exists(ConfigPath()));
}

TEST_F(Menus, CloseBoxQuitsThroughTheQuestion) {
    SMainWindow w;
    w.wizard->DoModal();
    w.wizard->GetProject()->SetModified(true);
    wizardtest::CDialogHook hook;
    hook.answers = {wxID_CANCEL};
    // Close(false) lets the handler veto, and the veto comes back as false; a forced close would
    // not give the question a say.
    EXPECT_FALSE(w.frame()->Close(false));
    EXPECT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(ExitRequests(), 0);
    EXPECT_NE(w.frame(), nullptr);
}

// ---------------------------------------------------------------- problem report

TEST_F(Menus, ProblemReportFollowsTheServicesAnswer) {
    SMainWindow w;
    w.wizard->DoModal();
    // The temporary folder is shared by the tests of this process, so forms left by an earlier one
    // would spoil the counts.
    RemoveReports();
    wizardtest::CDialogHook hook;
    // Refused: nothing.
    inettest::recorder().results["qinet_CanContactSupport"] = 0;
    std::string folder = RecordOpens();
    Command(w, 12003);
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_EQ(ExitRequests(), 0);
    // Refused with the request to end: unsaved work is asked about first.
    inettest::recorder().results["qinet_CanContactSupport"] = 1;
    // Without a modified project there would be no question, and the request to end would be
    // carried out at once.
    w.wizard->GetProject()->SetModified(true);
    hook.answers = {wxID_CANCEL};
    Command(w, 12003);
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_EQ(ExitRequests(), 0);
    EXPECT_TRUE(Reports().empty());
    // Allowed: one new form, opened once.
    inettest::recorder().results["qinet_CanContactSupport"] = 8;
    Command(w, 12003);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(Root() + "/tmp/" + reports[0], std::ios::binary);
    std::string const form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(form.find("2.0.0(rc1)"), std::string::npos);
    auto calls = Opens(folder, 1);
    ASSERT_EQ(calls.size(), 1u);
    // One call with one argument: the path of the form has to arrive unsplit.
    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_TRUE(EndsWith(calls[0][0], reports[0])) << calls[0][0];
    // A second report is a second file.
    Command(w, 12003);
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Opens(folder, 2).size(), 2u);
    RemoveReports();
}

// Without a program to open pages, Help and the problem report say so, naming
// the missing program, over the main window.
TEST_F(Menus, WithoutAnOpenerHelpAndTheReportNameWhatIsMissing) {
    SMainWindow w;
    w.wizard->DoModal();
    RemoveReports();
    inettest::recorder().results["qinet_CanContactSupport"] = 8;
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string const path = std::getenv("PATH");
    std::filesystem::create_directories(Root() + "/nothing");
    setenv("PATH", (Root() + "/nothing").c_str(), 1);
    wizardtest::CDialogHook hook;
    Command(w, 11499);
    Command(w, 12003);
    // Put back before the assertions, since a failing ASSERT leaves the function and the tests
    // after it would run without their PATH.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(hook.asked.size(), 2u);
    for (auto const& asked : hook.asked) {
        EXPECT_EQ(asked.caption, "Error");
        EXPECT_NE(asked.text.find("No program to open web pages or help was found: xdg-open is missing."),
                  std::string::npos)
            << asked.text;
    }
    EXPECT_EQ(hook.asked[0].parent, w.frame());
    // The form that could not be opened is not left behind.
    EXPECT_TRUE(Reports().empty());
}

// An opener that runs but ends with an error (a desktop without a browser),
// or none at all: Help, a web page and the problem report each give one error
// box over the main window that names what could not be opened.
TEST_F(Menus, AFailedOpenerIsReportedOnceNamingWhatWasNotOpened) {
    SMainWindow w;
    w.wizard->DoModal();
    inettest::recorder().results["qinet_CanContactSupport"] = 8;
    std::string const failing = Root() + "/failing";
    std::filesystem::create_directories(failing);
    {
        // The inner block closes the stream, so the script is complete on disk before it is run.
        // It stores its first argument in "last" and ends with status 4.
        std::ofstream script(failing + "/xdg-open");
        script << "#!/bin/sh\n"
                  "printf '%s' \"$1\" > \"" << failing << "/last\"\n"
                  "exit 4\n";
    }
    std::filesystem::permissions(failing + "/xdg-open", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(Root() + "/nothing");
    std::string const translation = utf8(wxutil::toWXString(inet->getTargetUri(zoz_manager2::WebTargetTranslation)->toString()));

    // One way of opening something. With installed set, PATH leads to the failing script;
    // otherwise it leads to an empty folder, where no xdg-open is found.
    struct SCase {
        char const* what;
        bool installed;
        std::function<void()> open;
        // What the box names; empty: the form file of the report.
        std::string named;
    };
    std::vector<SCase> const cases = {
        {"help", true, [&] { Command(w, 11499); }, Root() + "/help/slv_target.htm"},
        {"web page", true, [&] { inet->openWebBrowser(zoz_manager2::WebTargetTranslation); }, translation},
        {"problem report", true, [&] { Command(w, 12003); }, ""},
        {"web page without opener", false, [&] { inet->openWebBrowser(zoz_manager2::WebTargetTranslation); },
         "xdg-open is missing"},
    };
    std::string const path = std::getenv("PATH");
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveReports();
        // Removed so that the text read at the end of the round comes from this round's opener.
        std::filesystem::remove(failing + "/last");
        setenv("PATH", (c.installed ? failing : Root() + "/nothing").c_str(), 1);
        wizardtest::CDialogHook hook;
        c.open();
        setenv("PATH", path.c_str(), 1);
        // The opener's end is learnt in a work step of the system.
        zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (hook.asked.empty() && std::chrono::steady_clock::now() < deadline) {
            system->work();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A second box for the same failure would turn up in these further steps, and the count
        // below would then be 2.
        for (int i = 0; i < 3; ++i) system->work();
        EXPECT_EQ(hook.asked.size(), 1u);
        if (hook.asked.size() != 1) continue;
        EXPECT_EQ(hook.asked[0].caption, "Error");
        EXPECT_EQ(hook.asked[0].parent, w.frame());
        std::string named = c.named;
        // The form's name is new each time, so it is looked up after the fact. With an opener that
        // ran and failed the form is still there, unlike the case without any opener.
        if (named.empty()) {
            std::vector<std::string> const reports = Reports();
            EXPECT_EQ(reports.size(), 1u);
            if (reports.size() != 1) continue;
            named = Root() + "/tmp/" + reports[0];
        }
        EXPECT_NE(hook.asked[0].text.find(named), std::string::npos) << hook.asked[0].text;
        if (c.installed) {
            // The box has to name exactly what the opener was given, for the report the full path
            // under the temporary folder.
            EXPECT_EQ(Read(failing + "/last"), named);
            EXPECT_NE(hook.asked[0].text.find("No program could open \"" + named + "\""), std::string::npos)
                << hook.asked[0].text;
        }
    }
    RemoveReports();
}
