// Start values from the system: language, paper, unit and separators.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "graphics/geometry/Units.h"
#include "slv/OSDefaults.h"
#include "support.h"
#include "wxutil/locale/env.h"

using localetest::CLocaleEnvironment;
using namespace slv;
using namespace slvtest;

namespace {

wxArrayString List(std::vector<char const*> const& texts) {
    wxArrayString list;
    for (char const* text : texts) list.Add(text);
    return list;
}

// Turns the list into plain UTF-8 strings, so that it compares with a braced list and a failure
// prints readable text.
std::vector<std::string> Strings(wxArrayString const& list) {
    std::vector<std::string> out;
    for (wxString const& text : list) out.push_back(utf8(text));
    return out;
}

// A "lang" folder holding empty files of the names.
std::string PackFolder(std::vector<std::string> const& names) {
    std::string const folder = newFolder("lang");
    for (std::string const& name : names) writeFile(folder + "/" + name, "");
    return folder;
}

// Builds the file names from bare ids: "de-de" becomes "SleeveForge-de-de.zozLang".
std::string Packs(std::vector<char const*> const& ids) {
    std::vector<std::string> names;
    for (char const* id : ids) names.push_back(std::string("SleeveForge-") + id + ".zozLang");
    return PackFolder(names);
}

} // namespace

TEST(OSDefaults, PaperAndUnitAreFixedWhateverTheRegion) {
    // A region that uses inches, so a function that followed it would give a different unit from
    // the one expected below.
    CLocaleEnvironment american("LC_ALL", "en_US.UTF-8");
    // The engine's own answer follows the region; the program's does not.
    ASSERT_EQ(graphics::GetSystemMeasureTypeFromOS(), graphics::MeasureTypeInches);
    // Checked as a number and as the wx constant, so the value itself is pinned and not just the
    // name.
    EXPECT_EQ(GetSystemPaperFormatFromOS(), 3);
    EXPECT_EQ(GetSystemPaperFormatFromOS(), wxPAPER_A4);
    // Without the namespace this is the function of slv; the one asked first belongs to graphics
    // and has the same name.
    EXPECT_EQ(GetSystemMeasureTypeFromOS(), MeasureTypeMillimetres);
}

// The blocks end one environment before the next begins. Answers kept from the first call would
// fail in the German block, and answers kept from there would fail in the last one.
TEST(OSDefaults, SeparatorsFollowTheEnvironmentOnEveryCall) {
    {
        CLocaleEnvironment plain("LC_ALL", "C");
        EXPECT_EQ(utf8(GetDecimalSeparatorFromOS()), ".");
        // The "C" locale has no thousands separator, so the text is empty and not a comma.
        EXPECT_EQ(utf8(GetThousandSeparatorFromOS()), "");
    }
    {
        CLocaleEnvironment german("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(utf8(GetDecimalSeparatorFromOS()), ",");
        EXPECT_EQ(utf8(GetThousandSeparatorFromOS()), ".");
    }
    CLocaleEnvironment plain("LC_ALL", "C");
    EXPECT_EQ(utf8(GetDecimalSeparatorFromOS()), ".");
    // The process's own numeric locale stays "C" throughout.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(OSDefaults, PreferencesComeFromTheEnvironmentInOrder) {
    struct SCase {
        std::vector<std::pair<char const*, char const*>> environment;
        std::vector<std::string> preferences;
    };
    // In the second case "de_AT:fr::en" is split at the colons and the empty part dropped. "de_AT"
    // gives itself and then "de", while "fr" and "en" have no region to take off.
    // "it_IT.UTF-8@euro" loses all from the dot on and follows as "it_IT" and "it". The third case
    // shows that LC_ALL does not hide LC_MESSAGES and LANG: they come after it. "C" and "POSIX"
    // name no language and add nothing.
    SCase const cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANGUAGE", "de_AT:fr::en"}, {"LANG", "it_IT.UTF-8@euro"}}, {"de_AT", "de", "fr", "en", "it_IT", "it"}},
        {{{"LC_ALL", "pt_BR"}, {"LC_MESSAGES", "sv_SE.ISO-8859-1"}, {"LANG", "fi_FI"}},
         {"pt_BR", "pt", "sv_SE", "sv", "fi_FI", "fi"}},
        {{{"LANGUAGE", "C:POSIX"}, {"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "de_DE@euro"}}, {"de_DE", "de"}},
        {{}, {}},
    };
    for (SCase const& c : cases) {
        // The last case sets nothing and expects nothing, so no variable of an earlier case, or of
        // the shell the tests run in, may still be in force then.
        CLocaleEnvironment environment(c.environment);
        EXPECT_EQ(Strings(GetPreferredLocalisations()), c.preferences);
    }
}

TEST(OSDefaults, OfferedLocalisationsAreTheProgramsPacksInNameOrder) {
    // The names are out of order on purpose. Of those that do not count, two differ only in upper
    // and lower case, one has no id between prefix and ending, and one lacks the ending.
    std::string const folder = PackFolder({"SleeveForge-fr-fr.zozLang", "SleeveForge-de.zozLang",
                                           "SleeveForge-zh-hans-cn.zozLang", "SleeveForge-de-de.zozLang",
                                           // Not the program's packs.
                                           "graphics-it-it.zozLang", "sleeveforge-es-es.zozLang",
                                           "SleeveForge-.zozLang", "SleeveForge-nl-nl.zozlang", "SleeveForge-pl"});
    // The hyphens of the file name come back as underscores, so "zh-hans-cn" is offered as
    // "zh_hans_cn", the form the preferences use.
    EXPECT_EQ(Strings(GetOfferedLocalisations(wxString::FromUTF8(folder))),
              (std::vector<std::string>{"de", "de_de", "fr_fr", "zh_hans_cn"}));
    // A folder that does not exist counts as one without packs.
    EXPECT_TRUE(GetOfferedLocalisations(wxString::FromUTF8(folder + "/missing")).empty());
}

TEST(OSDefaults, StartLanguageFromPacksAndEnvironment) {
    struct SCase {
        std::vector<char const*> packs;
        std::vector<std::pair<char const*, char const*>> environment;
        char const* language;
    };
    // With the pack "de-de" and LANG "de_AT.UTF-8" the preferences are "de_AT" and "de". No pack
    // is "de_at", but "de" fits "de_de", so the answer is "de-de". Where nothing fits the answer
    // is "en-us", even with no such pack in the folder.
    SCase const cases[] = {
        {{"en-us", "de-de", "fr-fr"}, {{"LANG", "de_DE.UTF-8"}}, "de-de"},
        {{"en", "fr"}, {{"LANGUAGE", "fr"}}, "en-us"},
        {{"de-de"}, {{"LANG", "de_AT.UTF-8"}}, "de-de"},
        {{}, {{"LANG", "de_DE.UTF-8"}}, "en-us"},
        {{"en-us", "de-de"}, {{"LANG", "C.UTF-8"}}, "en-us"},
        {{"en-us", "de-de"}, {}, "en-us"},
        // The first preference that a pack fits wins, not the first pack.
        {{"de-de", "fr-fr"}, {{"LANGUAGE", "it:fr"}, {"LANG", "de_DE.UTF-8"}}, "fr-fr"},
        {{"pt-br", "pt-pt"}, {{"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "pt-br"},
        // A language offered only without a region is not taken.
        {{"de"}, {{"LANG", "de_DE.UTF-8"}}, "en-us"},
    };
    for (SCase const& c : cases) {
        std::string const folder = Packs(c.packs);
        CLocaleEnvironment environment(c.environment);
        // The folder is passed in, so packs beside the test program play no part. The first
        // variable's value is printed to tell which case failed.
        EXPECT_EQ(utf8(GetCurrentLanguage(wxString::FromUTF8(folder))), c.language)
            << (c.environment.empty() ? "" : c.environment[0].second);
    }
}

TEST(OSDefaults, ABareLanguageTakesTheFirstOfferedRegion) {
    // A bare "de" is the sole preference, so no exact region can decide and the order of the
    // offered list has to.
    CLocaleEnvironment environment("LANGUAGE", "de");
    // In the order offered: the bare "de" does not count, "de_DE" comes first.
    EXPECT_EQ(utf8(ChooseLanguage(List({"de", "de_DE", "de_AT"}), GetPreferredLocalisations())), "de-de");
    EXPECT_EQ(utf8(ChooseLanguage(List({"de", "de_AT", "de_DE"}), GetPreferredLocalisations())), "de-at");
}

TEST(OSDefaults, ChoosingIsStepByStep) {
    struct SCase {
        std::vector<char const*> offered;
        std::vector<char const*> preferred;
        char const* language;
    };
    // Upper and lower case do not matter in the comparison, as "DE_de" finds "de_DE", and the
    // answer comes back in small letters with hyphens. "en-us" stands for three different
    // failures: a fitting language without a region, nothing offered, and nothing preferred.
    SCase const cases[] = {
        {{"en_US", "de_DE", "fr_FR"}, {"de_DE"}, "de-de"},
        {{"en_US", "de_DE", "fr_FR"}, {"DE_de"}, "de-de"},
        {{"pt_BR"}, {"pt_BR"}, "pt-br"},
        {{"zh_Hans_CN"}, {"zh_Hans_CN"}, "zh-hans-cn"},
        {{"zh_Hans_CN"}, {"zh"}, "zh-hans-cn"},
        // "de_" anywhere in an offered name.
        {{"ch_de_x"}, {"de"}, "ch-de-x"},
        {{"en", "fr"}, {"fr"}, "en-us"},
        {{}, {"de_DE", "de"}, "en-us"},
        {{"de_DE"}, {}, "en-us"},
    };
    for (SCase const& c : cases) {
        EXPECT_EQ(utf8(ChooseLanguage(List(c.offered), List(c.preferred))), c.language)
            << (c.preferred.empty() ? "" : c.preferred[0]);
    }
}

TEST(OSDefaults, WithoutPacksBesideTheProgramTheStartLanguageIsEnglish) {
    // DirName makes wx take the whole path as a folder. Otherwise its last part would count as a
    // file name, and "lang" would be added beside it instead of below.
    wxFileName folder = wxFileName::DirName(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    folder.AppendDir("lang");
    // With such a folder the answer would depend on the packs in it, so the test is skipped and
    // not failed.
    if (folder.DirExists()) GTEST_SKIP() << "a lang folder lies beside the test program";
    // A German environment, so that English can only come from the lack of packs and not from the
    // preferences.
    CLocaleEnvironment german("LANG", "de_DE.UTF-8");
    EXPECT_EQ(utf8(GetCurrentLanguage()), "en-us");
}
