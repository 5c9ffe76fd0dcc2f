// The locale manager: the pack sets it fills the table from, its three kinds
// of lookup, its cache and the system language.
#include <cstring>
#include <cwchar>

#include <gtest/gtest.h>

#include "env.h"
#include "fixtures.h"
#include "wxutil/WXString.h"

using namespace localetest;
using wxutil::CLocaleManager;
using zuvo::P;
using zuvo::String;

namespace {

// Switches languages and checks what the manager then answers: pack texts by key, wx-style texts
// as cached wide pointers, language files by folder and prefix, and the system's language.
// setCurrentLang replaces the table behind the lookups, so the tests that expect pack texts call
// it first. The global manager keeps its language, its registered sets and its cache from one test
// to the next. Tests that would disturb it, or need a bare wxWidgets locale, make a manager of
// their own, which still reads the process-wide table.
std::string zuvoLookup(char const* key, char const* defaultText) {
    return utf8(manager().getLocalStringZuvo(String(key), String(defaultText)));
}

// The same question put to the process-wide localizer instead of the manager; the two must agree
// on every key.
std::string globalLookup(char const* key, char const* defaultText) {
    return utf8(zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText)));
}

// The lookups pass "default" as their default, so an expected "default" means that the key was not
// found, unlike an expected "".
struct LookupCase {
    char const* key;
    char const* expected;
};

// The sets are read in the order of registration and later texts overwrite earlier ones:
// "slv.Test.Both" goes from "aus SleeveForge" through "aus graphics" to "aus wxwidgets".
TEST(LocaleManager, EverySetOfTheLanguageFillsTheTableTheLastRegisteredWinning) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    EXPECT_EQ(utf8(manager().getCurrentLang()), "de-de");
    LookupCase const cases[] = {
        {"slv.Test.Both", "aus wxwidgets"},
        {"slv.Test.Only", "nur SleeveForge"},
        // The graphics set offers only "de": one shared sub-id is enough.
        {"graphics.Test.Only", "Grafik"},
        // Placeholders are the caller's.
        {"slv.Test.Name", "Hallo %NAME%, 100% fertig"},
        {"slv.Test.Empty", ""},
        {"slv.Test.Absent", "default"},
        {"slv.Test.Umlaut", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"},
        // The cut-off zuvo pack copied nothing; the wxwidgets set after it still counts.
        {"zuvo.Test.Cut", "default"},
        {"slv.Test.Unknown", "default"},
        {"id:Other", "default"},
    };
    for (LookupCase const& c : cases) {
        EXPECT_EQ(zuvoLookup(c.key, "default"), c.expected) << c.key;
        EXPECT_EQ(globalLookup(c.key, "default"), c.expected) << c.key;
        // The free function _wx is a third way to the same table. The key is printed on failure to
        // tell the rows apart.
        EXPECT_EQ(utf8(wxutil::_wx(String(c.key), String("default"))), c.expected) << c.key;
    }
}

TEST(LocaleManager, SwitchingReplacesTheTable) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    ASSERT_TRUE(manager().setCurrentLang("en-us", false));
    EXPECT_EQ(zuvoLookup("slv.Test.Only", "d"), "only English");
    // The English pack lacks this key, so a German text here would mean that the tables were
    // merged instead of replaced.
    EXPECT_EQ(zuvoLookup("slv.Test.Both", "d"), "d");
    EXPECT_EQ(zuvoLookup("graphics.Test.Only", "d"), "d");
}

TEST(LocaleManager, LanguageNoSetOffersLeavesEveryLookupOnItsFallback) {
    // Starting from German gives each failing switch something to remove, and the English
    // wxWidgets locale makes "Cancel" the expected fallback.
    ASSERT_TRUE(setLanguageWithoutWxCatalogue("de-de"));
    for (char const* language : {"", "fr", "qx-qq"}) {
        EXPECT_FALSE(manager().setCurrentLang(wxString(language), false)) << language;
        // The requested language becomes the current one even though the switch returned false.
        EXPECT_EQ(utf8(manager().getCurrentLang()), language);
        EXPECT_EQ(zuvoLookup("slv.Test.Only", "d"), "d");
        EXPECT_EQ(zuvoLookup("id:Cancel", "Cancel"), "Cancel");
        EXPECT_EQ(utf8(manager().getLocalStringWXStyle(L"Cancel", nullptr)), "Cancel");
    }
    // The case of a language id does not matter, and a failed switch does not hinder the next one.
    EXPECT_TRUE(manager().setCurrentLang("DE-de", false));
    EXPECT_EQ(zuvoLookup("slv.Test.Only", "d"), "nur SleeveForge");
}

TEST(LocaleManager, RegistrationKeepsTheFirstSetOfAnApplicationId) {
    P<wxutil::CLocalePacks> graphics = manager().find("graphics");
    ASSERT_FALSE(graphics.isNull());
    EXPECT_EQ(utf8(graphics->getAppID()), "graphics");
    // Another folder and prefix under the same id, in another case, is not read.
    manager().add(wxString::FromUTF8(packtest::scratchFolder()), "nothing-", "GRAPHICS");
    manager().add(wxString::FromUTF8(packtest::scratchFolder()), "nothing-", "graphics");
    // The same pointer shows that the first set object stayed registered; the id was matched
    // without regard to case.
    EXPECT_EQ(manager().find("Graphics").get(), graphics.get());
    EXPECT_TRUE(manager().find("wxWidgets"));
    // The two refused calls left no set behind, and the prefix "nothing-" does not count as an id.
    // An unknown id gives a nil pointer.
    EXPECT_TRUE(manager().find("nothing").isNull());
}

TEST(LocaleManager, AddingASetAppendsItWithoutLookingForItsId) {
    // A separate manager, so that the doubled set does not stay in the global one for later tests.
    P<CLocaleManager> own = zuvo::newObj<CLocaleManager>();
    P<wxutil::CLocalePacks> first = zuvo::newObj<wxutil::CLocalePacks>(wxString::FromUTF8(langFolder()), "graphics-",
                                                                       "graphics");
    P<wxutil::CLocalePacks> second = zuvo::newObj<wxutil::CLocalePacks>(wxString::FromUTF8(langFolder()),
                                                                        "graphics-", "graphics");
    own->add(first);
    own->add(second);
    // Both sets have the same id, and find returns the one added first.
    EXPECT_EQ(own->find("graphics").get(), first.get());
    // One reference is the local variable and the other the manager's. It proves that the second
    // set was kept, although find does not return it.
    EXPECT_EQ(second->getRefCount(), 2);
}

TEST(LocaleManager, IdKeysFallBackToWxWidgetsOnlyForTheirOwnDefault) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    // A manager of its own has a locale without catalogues: wxWidgets answers
    // with the English text.
    P<CLocaleManager> own = zuvo::newObj<CLocaleManager>();
    EXPECT_EQ(utf8(own->getLocalStringZuvo("id:Close", "Close")), "Close");
    // wxWidgets is asked only when the default equals the text after "id:". "Other" differs from
    // "Close", so it comes back as it is.
    EXPECT_EQ(utf8(own->getLocalStringZuvo("id:Close", "Other")), "Other");
    EXPECT_EQ(utf8(own->getLocalStringZuvo("id:Close", String(zuvo::nil))), "");
    // Checked separately because utf8() turns nil into "" and the line before could not tell them
    // apart.
    EXPECT_TRUE(own->getLocalStringZuvo("id:Close", String(zuvo::nil))->isNull());
    // The pack text wins; the table is the process-wide localizer's.
    EXPECT_EQ(utf8(own->getLocalStringZuvo("id:Cancel", "Cancel")), "Abbrechen");
    // Once a pack has the key, the default plays no part, whether it matches the key or not.
    EXPECT_EQ(utf8(own->getLocalStringZuvo("id:Cancel", "Something else")), "Abbrechen");
}

TEST(LocaleManager, WxStyleLookupsHandOutOnePointerPerText) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    wchar_t const* first = manager().getLocalStringWXStyle(L"Cancel", nullptr);
    // The domain has no influence when a pack answers, so the pointer is the same as without one.
    wchar_t const* second = manager().getLocalStringWXStyle(L"Cancel", L"wxstd");
    wchar_t const* narrow = manager().getLocalStringWXStyle("Cancel", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::wcscmp(first, L"Abbrechen"), 0);
    // Comparing addresses is intended: equal texts share one stored string, which belongs to the
    // manager and is not the caller's to free.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, narrow);
    // The defaults differ in text and in character type, yet the found text decides, so both calls
    // give one pointer.
    EXPECT_EQ(manager().getLocalString(String("slv.Test.Only"), L"x", nullptr),
              manager().getLocalString(String("slv.Test.Only"), "y", nullptr));
    EXPECT_EQ(utf8(manager().getLocalString(String("slv.Test.Only"), L"x", nullptr)), "nur SleeveForge");
    // An empty pack text counts as found and hides the default "x". An entry written with a null
    // text counts as missing, so the next lookup gives "x".
    EXPECT_EQ(utf8(manager().getLocalString(String("slv.Test.Empty"), L"x", nullptr)), "");
    EXPECT_EQ(utf8(manager().getLocalString(String("slv.Test.Absent"), L"x", nullptr)), "x");
    // No pack carries "id:" with this text, so the input itself returns; its characters beyond
    // ASCII must survive the way through the cache.
    EXPECT_EQ(utf8(manager().getLocalStringWXStyle(L"Gr\u00fc\u00dfe \u20ac", nullptr)),
              "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    // Null in gives null out. The casts choose between the wide and the narrow overload, which a
    // plain nullptr would leave ambiguous.
    EXPECT_EQ(manager().getLocalStringWXStyle(static_cast<wchar_t const*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(manager().getLocalStringWXStyle(static_cast<char const*>(nullptr), nullptr), nullptr);
}

TEST(LocaleManager, CacheInternsTextsAndCopiesBorrowedKeys) {
    // A nil string gives a null pointer, whereas an empty string gives a valid pointer to an empty
    // text.
    EXPECT_EQ(manager().getCachedString(String(zuvo::nil), true), nullptr);
    wchar_t const* empty = manager().getCachedString(String(""), true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], L'\0');

    char buffer[] = "borrowed text";
    // A string over the caller's bytes: the cache keeps its own copy as key.
    wchar_t const* cached = manager().getCachedString(String(static_cast<char const*>(buffer)), true);
    // Both texts have 13 characters, so the new one fits the buffer exactly, terminator included.
    std::strcpy(buffer, "changed text!");
    // A different string object with the old characters must still find the old entry, which would
    // fail if the cache's key followed the changed buffer.
    EXPECT_EQ(manager().getCachedString(zuvo::toStringObject(L"borrowed text", -1), false), cached);
    EXPECT_EQ(std::wcscmp(cached, L"borrowed text"), 0);
    EXPECT_NE(manager().getCachedString(String("changed text!"), true), cached);
    // Case matters.
    EXPECT_NE(manager().getCachedString(String("Borrowed text"), true), cached);
}

TEST(LocaleManager, StringLocalizerIsTheProcessWideOne) {
    P<wxutil::CMyStringLocalizer> localizer = manager().getStringLocalizer();
    ASSERT_FALSE(localizer.isNull());
    // The two pointers have different static types, so both are converted to the common base
    // before their addresses are compared.
    EXPECT_EQ(static_cast<zuvo::IBase*>(localizer.get()),
              static_cast<zuvo::IBase*>(zuvo::IStringLocalizer::getGlobalInstance().get()));
}

TEST(LocaleManager, FindsTheLanguageFileOfTheCurrentOrTheSystemLanguage) {
    wxString const folder = wxString::FromUTF8(langFolder());
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    // The file name is prefix, language id and extension. The current language is found here, so
    // the last argument has no effect.
    EXPECT_EQ(utf8(manager().findLocalFile(folder, "SleeveForge-", ".zozLang", "ignored")),
              langFolder() + "/SleeveForge-de-de.zozLang");
    // There is no graphics file for "de-de", so the search goes on to the plain "de".
    EXPECT_EQ(utf8(manager().findLocalFile(folder, "graphics-", ".zozLang", "")), langFolder() + "/graphics-de.zozLang");
    EXPECT_EQ(utf8(manager().findLocalFile(folder, "nothing-", ".zozLang", "")), "");
    {
        // No current language: the system's, then "en-us".
        manager().setCurrentLang("", false);
        CLocaleEnvironment environment("LANG", "de_DE.UTF-8");
        EXPECT_EQ(utf8(manager().findLocalFile(folder, "wxwidgets-", ".zozLang", "")),
                  langFolder() + "/wxwidgets-de-de.zozLang");
        EXPECT_EQ(utf8(manager().findLocalFile(folder, "SleeveForge-", ".zozLang", "")),
                  langFolder() + "/SleeveForge-de-de.zozLang");
    }
    {
        CLocaleEnvironment environment("LANG", "fr_FR.UTF-8");
        // No file exists for "fr-fr" or "fr", which leaves the last resort "en-us".
        EXPECT_EQ(utf8(manager().findLocalFile(folder, "SleeveForge-", ".zozLang", "")),
                  langFolder() + "/SleeveForge-en-us.zozLang");
    }
}

TEST(LocaleManager, SystemLanguageFollowsTheEnvironment) {
    // An empty list is a case of its own: none of the language variables is set at all.
    struct Case {
        std::vector<std::pair<char const*, char const*>> environment;
        char const* expected;
    } const cases[] = {
        {{{"LANG", "C"}}, "en-us"},
        {{}, "en-us"},
        {{{"LANG", "de_DE.UTF-8"}}, "de-de"},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr-fr"},
        // wxWidgets cannot tell.
        {{{"LANG", "qx_QQ"}}, "en-us"},
    };
    for (Case const& c : cases) {
        // Each row starts with all the language variables unset and restores them at the end of
        // the pass, so neither the machine's settings nor the LC_ALL of one row reaches the next.
        CLocaleEnvironment environment(c.environment);
        // The id is in lower case with a hyphen and without the encoding: "de_DE.UTF-8" gives
        // "de-de". LC_ALL outranks LANG, which is why the row that sets both expects "fr-fr".
        EXPECT_EQ(utf8(CLocaleManager::GetSystemLanguageID().getFullID()), c.expected) << c.expected;
    }
}

} // namespace
