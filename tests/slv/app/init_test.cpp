// The initialisation, one process per scenario: configuration, language,
// help folder, user folders, language packs and the dialog resources.
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include "slv/App.h"
#include "slv/ProblemReport.h"
#include "slv/print/PrinterManager.h"
#include "support.h"
#include "wxutil/LocaleManager.h"
#include "wxutil/WXString.h"
#include "wxutil/locale/packs.h"

using apptest::exists;
using apptest::fullPath;
using apptest::makeFolder;

namespace {

std::string ConfigFile() {
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quillory Ziriredo 2.conf";
}

// The program's folders of a scenario, all below one folder of its root.
struct Layout {
    std::string base = makeFolder(apptest::root() + "/program") + "/";
    std::string lang = makeFolder(base + "lang") + "/";
    std::string skin = makeFolder(base + "skins/default") + "/";
    std::string graphics = makeFolder(base + "skins/graphics") + "/";
    std::string data = makeFolder(base + "data") + "/";
    std::string themes = makeFolder(base + "themes") + "/";

    zuvo::P<slv::CApp> MakeApp() const {
        zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
        app->SetLangPath(wxFileName::DirName(wxString::FromUTF8(lang)));
        app->SetSkinPath(wxFileName::DirName(wxString::FromUTF8(skin)));
        app->SetSkinPathGraphics(wxFileName::DirName(wxString::FromUTF8(graphics)));
        app->SetDataPath(wxFileName::DirName(wxString::FromUTF8(data)));
        app->SetThemePath(wxFileName::DirName(wxString::FromUTF8(themes)));
        return app;
    }

    void WriteXrc() const {
        apptest::writeFile(skin + "slv.xrc", "<?xml version=\"1.0\"?>\n<resource version=\"2.5.3.0\"/>\n");
    }
};

std::string Text(char const* key) {
    return wxutil::_wx(zuvo::String(key), zuvo::String("default")).utf8_string();
}

void ExpectScenario(std::string const& name, std::map<std::string, std::string> const& env = {},
                    std::string const& launcher = std::string()) {
    apptest::ChildResult const result = apptest::runScenario(name, env, launcher);
    EXPECT_EQ(result.status, 0) << result.output;
}

// The locale variables of a German system.
std::map<std::string, std::string> const German = {
    {"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", ""}};

// ------------------------------------------------------------ scenarios

TEST(Scenario, DISABLED_GermanWithItsHelpOnAFreshAccount) {
    Layout const layout;
    std::string const help = makeFolder(layout.lang + "sleeveforge-de-de") + "/";
    // The same key in every set: the set registered last answers it.
    ASSERT_TRUE(packtest::writePacks(
        layout.lang, {{"SleeveForge-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"SleeveForge",
                       {{L"slv.Test.Only", L"nur SleeveForge"}, {L"slv.Test.Set", L"SleeveForge"}}},
                      {"graphics-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"graphics",
                       {{L"graphics.Test.Only", L"Grafik"}, {L"slv.Test.Set", L"graphics"}}},
                      {"zuvo-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"zuvo",
                       {{L"zuvo.Test.Only", L"Rahmenwerk"}, {L"slv.Test.Set", L"zuvo"}}},
                      {"wxwidgets-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"wxwidgets",
                       {{L"slv.Test.Set", L"wxwidgets"}}}}));
    zuvo::P<slv::CApp> app = layout.MakeApp();
    app->SetLanguage("de-de");
    apptest::boxes().clear();
    ASSERT_TRUE(app->Init());

    EXPECT_EQ(app->GetLanguage(), "de-de");
    EXPECT_EQ(fullPath(app->GetHelpFile()), help);
    EXPECT_NE(app->GetConfig(), nullptr);
    EXPECT_EQ(app->GetMeasureType(), slv::MeasureTypeMillimetres);

    // Without XDG_DATA_HOME the user's folder and its parents were made.
    std::string const user = std::string(std::getenv("HOME")) + "/.local/share/Quillory Ziriredo 2/";
    EXPECT_EQ(fullPath(app->GetUserDataPath()), user);
    EXPECT_TRUE(exists(user));
    EXPECT_TRUE(exists(user + "templates"));

    wxutil::CLocaleManager* locales = wxutil::CLocaleManager::getGlobalInstance().get();
    for (char const* id : {"SleeveForge", "graphics", "zuvo", "wxwidgets"}) {
        zuvo::P<wxutil::CLocalePacks> packs = locales->find(id);
        ASSERT_FALSE(packs.isNull()) << id;
        EXPECT_EQ(packs->getLangCount(), 1) << id;
    }
    EXPECT_EQ(locales->getCurrentLang(), "de-de");
    EXPECT_EQ(Text("slv.Test.Only"), "nur SleeveForge");
    EXPECT_EQ(Text("graphics.Test.Only"), "Grafik");
    EXPECT_EQ(Text("zuvo.Test.Only"), "Rahmenwerk");
    EXPECT_EQ(Text("slv.Test.Set"), "wxwidgets");

    // No "slv.xrc": one box, and Init went on to the end.
    ASSERT_EQ(apptest::boxes().size(), 1u);
    EXPECT_EQ(apptest::boxes()[0].caption, "Error");
    EXPECT_EQ(apptest::boxes()[0].text, wxString::FromUTF8("Error loading XRC file: '" + layout.skin + "slv.xrc' "));
    app = nullptr;
}

TEST(Scenario, DISABLED_LanguageWithoutHelpFallsBackToEnglish) {
    Layout const layout;
    layout.WriteXrc();
    zuvo::P<slv::CApp> app = layout.MakeApp();
    app->SetLanguage("de-de");
    apptest::boxes().clear();
    ASSERT_TRUE(app->Init());
    EXPECT_EQ(fullPath(app->GetHelpFile()), layout.lang + "sleeveforge-en-us/");
    EXPECT_FALSE(exists(layout.lang + "sleeveforge-en-us"));
    EXPECT_TRUE(apptest::boxes().empty());
    EXPECT_TRUE(exists(std::string(std::getenv("XDG_DATA_HOME")) + "/Quillory Ziriredo 2/templates"));
    app = nullptr;
}

TEST(Scenario, DISABLED_AnEmptiedCodeBecomesTheSystemLanguage) {
    Layout const layout;
    layout.WriteXrc();
    std::string const help = makeFolder(layout.lang + "sleeveforge-de-de") + "/";
    zuvo::P<slv::CApp> app = layout.MakeApp();
    app->SetLanguage("");
    ASSERT_TRUE(app->Init());
    EXPECT_EQ(app->GetLanguage(), "de-de");
    EXPECT_EQ(fullPath(app->GetHelpFile()), help);
    app = nullptr;
}

TEST(Scenario, DISABLED_TheStoredLanguageBeatsTheSystems) {
    Layout const layout;
    layout.WriteXrc();
    apptest::writeFile(ConfigFile(), "[general]\nlanguage=fr-fr\n");
    std::string const preset = makeFolder(apptest::root() + "/my help") + "/";
    zuvo::P<slv::CApp> app = layout.MakeApp();
    app->SetLanguage("");
    app->SetHelpFile(wxFileName::DirName(wxString::FromUTF8(preset)));
    ASSERT_TRUE(app->Init());
    EXPECT_EQ(app->GetLanguage(), "fr-fr");
    EXPECT_EQ(wxutil::CLocaleManager::getGlobalInstance()->getCurrentLang(), "fr-fr");
    // A help folder set before stays.
    EXPECT_EQ(fullPath(app->GetHelpFile()), preset);
    // Setting the language afterwards changes only the code.
    app->SetLanguage("it-it");
    EXPECT_EQ(app->GetLanguage(), "it-it");
    EXPECT_EQ(wxutil::CLocaleManager::getGlobalInstance()->getCurrentLang(), "fr-fr");
    app = nullptr;
}

TEST(Scenario, DISABLED_AnEmbeddingHostKeepsItsLanguage) {
    Layout const layout;
    layout.WriteXrc();
    apptest::writeFile(ConfigFile(), "[general]\nlanguage=fr-fr\n");
    zuvo::P<slv::CApp> app = layout.MakeApp();
    app->SetMode(slv::AppModeEmbedded);
    app->SetLanguage("it-it");
    ASSERT_TRUE(app->Init());
    EXPECT_EQ(app->GetLanguage(), "it-it");
    app = nullptr;
}

TEST(Scenario, DISABLED_RemembersFoldersInTheConfiguration) {
    Layout const layout;
    layout.WriteXrc();
    zuvo::P<slv::CApp> app = layout.MakeApp();
    ASSERT_TRUE(app->Init());
    EXPECT_TRUE(app->GetDefaultPath(graphics::PathTypeLoadBackground).GetFullPath().empty());

    std::string const images = makeFolder(apptest::root() + "/pictures") + "/";
    app->SetDefaultPath(graphics::PathTypeLoadImages, wxFileName::DirName(wxString::FromUTF8(images)));
    app->SetDefaultPath(graphics::PathTypeLoadBackground, wxFileName::DirName("/backgrounds/"));
    app->SetDefaultPath(static_cast<graphics::PathType>(5), wxFileName::DirName("/other/"));
    EXPECT_EQ(fullPath(app->GetDefaultPath(graphics::PathTypeLoadImages)), images);
    EXPECT_EQ(fullPath(app->GetDefaultPath(static_cast<graphics::PathType>(7))), "/other/");
    EXPECT_EQ(app->GetConfig()->GetPath(), "/default-pathes");
    // The configuration writes its file when the object goes.
    app = nullptr;

    ASSERT_TRUE(exists(ConfigFile()));
    wxFileConfig fresh(wxEmptyString, wxEmptyString, wxString::FromUTF8(ConfigFile()), wxEmptyString,
                       wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(fresh.Read("/default-pathes/load-images", "missing"), wxString::FromUTF8(images));
    EXPECT_EQ(fresh.Read("/default-pathes/load-background", "missing"), "/backgrounds/");
    EXPECT_EQ(fresh.Read("/default-pathes/default", "missing"), "/other/");
}

// A fresh account without its configuration folder: the file is written at
// shut-down all the same, with no error; shut-down twice and the destructor
// after it end everything once.
TEST(Scenario, DISABLED_WritesTheConfigurationIntoAMissingFolderAtShutDown) {
    Layout const layout;
    layout.WriteXrc();
    std::string const file = std::string(std::getenv("HOME")) + "/.config/Quillory Ziriredo 2.conf";
    ASSERT_FALSE(exists(std::string(std::getenv("HOME")) + "/.config"));
    zuvo::P<slv::CApp> app = layout.MakeApp();
    apptest::boxes().clear();
    ASSERT_TRUE(app->Init());
    app->SetDefaultPath(graphics::PathTypeLoadBackground, wxFileName::DirName("/backgrounds/"));
    app->ShutDown();
    EXPECT_EQ(app->GetConfig(), nullptr);
    ASSERT_TRUE(exists(file));
    app->ShutDown();
    app = nullptr;
    EXPECT_TRUE(apptest::boxes().empty());
    wxFileConfig fresh(wxEmptyString, wxEmptyString, wxString::FromUTF8(file), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(fresh.Read("/default-pathes/load-background", "missing"), "/backgrounds/");
}

// The forms of problem reports that the browser has had time to read go
// with the session; a form just written stays.
TEST(Scenario, DISABLED_ShutDownRemovesOldProblemReportForms) {
    Layout const layout;
    layout.WriteXrc();
    zuvo::P<slv::CApp> app = layout.MakeApp();
    ASSERT_TRUE(app->Init());
    std::string const temp = fullPath(app->GetTempPath()) + "/";
    ASSERT_EQ(temp, std::string(std::getenv("TMPDIR")) + "/");
    apptest::writeFile(temp + "slv0000ABCD.htm", "old");
    apptest::writeFile(temp + "slv0000ABCE.htm", "young");
    std::time_t const then = std::time(nullptr) - slv::CProblemReport::FormKeepSeconds - 10;
    utimbuf const times{then, then};
    ASSERT_EQ(::utime((temp + "slv0000ABCD.htm").c_str(), &times), 0);
    app->ShutDown();
    EXPECT_FALSE(exists(temp + "slv0000ABCD.htm"));
    EXPECT_TRUE(exists(temp + "slv0000ABCE.htm"));
}

TEST(Scenario, DISABLED_ReadsTheUsersPrinterCalibrationAtConstruction) {
    std::string const user = makeFolder(std::string(std::getenv("XDG_DATA_HOME")) + "/Quillory Ziriredo 2");
    apptest::writeFile(user + "/printers.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<printers>\n"
                       "<printer name=\"Office\" wx-format=\"1\" orientation=\"1\" correction-x=\"1.5\" "
                       "correction-y=\"-2\" show-correction-dialog-before-print=\"true\"/>\n</printers>\n");
    ASSERT_EQ(slv::CPrinterManager::Get()->GetCount(), 0);
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    ASSERT_EQ(slv::CPrinterManager::Get()->GetCount(), 1);
    zuvo::P<slv::CPrinterInfo> info = slv::CPrinterManager::Get()->GetInfo(0);
    EXPECT_EQ(info->GetName(), "Office");
}

TEST(Scenario, DISABLED_StartedThroughALink) {
    zuvo::P<slv::CApp> app = zuvo::newObj<slv::CApp>();
    std::string const real = apptest::executablePath();
    std::string const folder = real.substr(0, real.rfind('/') + 1);
    char const* link = std::getenv("SLV_APP_LINK");
    ASSERT_NE(link, nullptr);
    EXPECT_NE(std::string(link).substr(0, std::string(link).rfind('/') + 1), folder);
    EXPECT_EQ(fullPath(app->GetAppPath()), folder);
    EXPECT_EQ(fullPath(app->GetMiscPath()), folder + "misc/");
    EXPECT_EQ(fullPath(app->GetSkinPath()), folder + "skins/default/");
}

// ------------------------------------------------------------ the runs

TEST(Init, ChoosesTheHelpOfTheLanguageRegistersThePacksAndReportsAMissingXrc) {
    ExpectScenario("GermanWithItsHelpOnAFreshAccount", {{"XDG_DATA_HOME", ""}});
}

TEST(Init, FallsBackToTheEnglishHelpFolder) {
    ExpectScenario("LanguageWithoutHelpFallsBackToEnglish");
}

TEST(Init, TakesTheSystemLanguageForAnEmptyCode) {
    ExpectScenario("AnEmptiedCodeBecomesTheSystemLanguage", German);
}

TEST(Init, PrefersTheStoredLanguage) {
    ExpectScenario("TheStoredLanguageBeatsTheSystems", German);
}

TEST(Init, LeavesTheLanguageToAnEmbeddingHost) {
    ExpectScenario("AnEmbeddingHostKeepsItsLanguage", German);
}

TEST(Init, WritesRememberedFoldersToTheConfigurationFile) {
    ExpectScenario("RemembersFoldersInTheConfiguration");
}

TEST(Init, WritesTheConfigurationIntoAMissingFolderAtShutDown) {
    ExpectScenario("WritesTheConfigurationIntoAMissingFolderAtShutDown", {{"XDG_CONFIG_HOME", ""}});
}

TEST(App, RemovesOldProblemReportFormsAtShutDown) {
    ExpectScenario("ShutDownRemovesOldProblemReportForms");
}

TEST(App, ReadsThePrinterCalibrationWhenConstructed) {
    ExpectScenario("ReadsTheUsersPrinterCalibrationAtConstruction");
}

TEST(App, FindsItsFoldersWhenStartedThroughALink) {
    std::string const link = makeFolder(apptest::root() + "/linked bin") + "/program";
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(apptest::executablePath().c_str(), link.c_str()), 0);
    ExpectScenario("StartedThroughALink", {{"SLV_APP_LINK", link}}, link);
}

} // namespace
