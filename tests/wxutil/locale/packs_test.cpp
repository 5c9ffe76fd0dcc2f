// Pack sets: which files of a folder belong to an application, what their
// headers say, which pack fits a language, and the copy of a pack's texts.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "wxutil/LocalePacks.h"

using namespace localetest;
using packtest::Pack;
using wxutil::CLocalePacks;
using zuvo::P;

namespace {

wxString folderOf(std::string const& path) {
    return wxString::FromUTF8(path);
}

// de-de, de and en-us of SleeveForge, a pack of another application, a garbage
// file with the prefix and a pack whose name has the prefix in other case.
std::string const& listingFolder() {
    static std::string const folder = [] {
        std::string const path = packtest::makeFolder("listing");
        packtest::writePacks(path, {
            {"SleeveForge-en-us.zozLang", L"en-us", L"English", L"USA", L"SleeveForge", {{L"k", L"en"}}},
            {"SleeveForge-de.zozLang", L"de", L"Deutsch", nullptr, L"SleeveForge", {{L"k", L"de"}}},
            {"SleeveForge-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"SleeveForge", {{L"k", L"de-de"}},
             false, L"Kommentar"},
            {"SleeveForge-fr.zozLang", L"fr", L"Fran\u00e7ais", nullptr, L"OtherApp", {{L"k", L"fr"}}},
            {"SleeveForge-nl.zozLang", L"nl", L"Nederlands", nullptr, L"sleeveforge", {{L"k", L"nl"}}},
            {"sleeveforge-it.zozLang", L"it", L"Italiano", nullptr, L"SleeveForge", {{L"k", L"it"}}},
            {"SleeveForge-qx-qq.zozLang", L"qx-qq", L"Quux", L"Zedland", nullptr, {{L"k", L"qx"}}},
        });
        packtest::writeBytes(path + "/SleeveForge-aa-garbage.zozLang", "This is no language pack at all.");
        packtest::writeBytes(path + "/SleeveForge-ab.zozLang.bak", "");
        return path;
    }();
    return folder;
}

std::vector<std::string> idsOf(CLocalePacks const& packs) {
    std::vector<std::string> ids;
    for (int i = 0; i < packs.getLangCount(); ++i) ids.push_back(utf8(packs.getLang(i)->fullID));
    return ids;
}

TEST(LocalePacks, KeepsThePacksOfTheApplicationInNameOrder) {
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(listingFolder()), "SleeveForge-", "SleeveForge");
    // Exact application id; the garbage file is skipped and the later files still read.
    EXPECT_EQ(idsOf(*packs), std::vector<std::string>({"de-de", "de", "en-us"}));
    EXPECT_EQ(utf8(packs->getAppID()), "SleeveForge");
    EXPECT_EQ(utf8(packs->getLang(0)->file), listingFolder() + "/SleeveForge-de-de.zozLang");
}

TEST(LocalePacks, EmptyApplicationIdKeepsEveryReadablePack) {
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(listingFolder()), "SleeveForge-", "");
    EXPECT_EQ(idsOf(*packs), std::vector<std::string>({"de-de", "de", "en-us", "fr", "nl", "qx-qq"}));
}

TEST(LocalePacks, MissingFolderGivesAnEmptySet) {
    P<CLocalePacks> packs =
        zuvo::newObj<CLocalePacks>(folderOf(packtest::scratchFolder() + "/no-such-folder"), "SleeveForge-", "");
    EXPECT_EQ(packs->getLangCount(), 0);
    EXPECT_EQ(packs->findLanguageWithMatchingID("de"), -1);
}

struct InfoCase {
    char const* id;
    char const* langName;
    char const* countryName;
    char const* packLangName;
    char const* packSubLangName;
    char const* appID;
    char const* comment;
};

TEST(LanguageInfo, NamesFromTheTablesAndFromThePack) {
    InfoCase const cases[] = {
        {"de-de", "German", "Germany", "Deutsch", "Deutschland", "SleeveForge", "Kommentar"},
        {"de", "German", "", "Deutsch", "", "SleeveForge", ""},
        {"fr", "French", "", "Fran\xc3\xa7" "ais", "", "OtherApp", ""},
        {"qx-qq", "", "", "Quux", "Zedland", "", ""},
    };
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(listingFolder()), "SleeveForge-", "");
    for (InfoCase const& c : cases) {
        SCOPED_TRACE(c.id);
        int index = -1;
        for (int i = 0; i < packs->getLangCount(); ++i) {
            if (utf8(packs->getLang(i)->fullID) == c.id) index = i;
        }
        ASSERT_GE(index, 0);
        P<wxutil::CLanguageInfo> info = packs->getLang(index);
        EXPECT_EQ(utf8(info->langName), c.langName);
        EXPECT_EQ(utf8(info->countryName), c.countryName);
        EXPECT_EQ(utf8(info->packLangName), c.packLangName);
        EXPECT_EQ(utf8(info->packSubLangName), c.packSubLangName);
        EXPECT_EQ(utf8(info->appID), c.appID);
        EXPECT_EQ(utf8(info->comment), c.comment);
        EXPECT_EQ(utf8(wxString(info->langID.getFullID())), c.id);
    }
}

TEST(LanguageInfo, UnreadableFileThrowsAStandardException) {
    EXPECT_THROW(zuvo::newObj<wxutil::CLanguageInfo>(folderOf(listingFolder() + "/SleeveForge-aa-garbage.zozLang")),
                 std::exception);
}

// ---------------------------------------------------------------- matching

struct MatchCase {
    char const* requested;
    char const* expected;  // "" for none
};

void expectMatches(std::string const& name, std::vector<wchar_t const*> const& ids,
                   std::vector<MatchCase> const& cases) {
    std::string const folder = packtest::makeFolder(name);
    std::vector<Pack> packs;
    for (wchar_t const* id : ids) {
        packs.push_back(Pack{"M-" + std::to_string(packs.size()) + ".zozLang", id, nullptr, nullptr, L"M", {}});
    }
    packtest::writePacks(folder, packs);
    P<CLocalePacks> set = zuvo::newObj<CLocalePacks>(folderOf(folder), "M-", "M");
    ASSERT_EQ(set->getLangCount(), static_cast<int>(ids.size()));
    for (MatchCase const& c : cases) {
        int const index = set->findLanguageWithMatchingID(wxString::FromUTF8(c.requested));
        std::string const found = index < 0 ? "" : utf8(set->getLang(index)->fullID) + "#" + std::to_string(index);
        EXPECT_EQ(found, c.expected) << "for " << c.requested;
    }
}

TEST(LocalePacks, BestMatchPrefersMoreSharedSubIdsThenTheMostGeneralPack) {
    expectMatches("match3", {L"de-de", L"de", L"de-at"},
                  {{"de-at", "de-at#2"},
                   {"de-ch", "de#1"},
                   {"de", "de#1"},
                   {"de-de", "de-de#0"},
                   {"DE-AT", "de-at#2"},
                   {"de-at-wien", "de-at#2"},
                   {"fr", ""},
                   {"", ""}});
    expectMatches("match1", {L"de-de"}, {{"de-ch", "de-de#0"}, {"de", "de-de#0"}, {"en", ""}});
}

TEST(LocalePacks, EqualPacksTheFirstListedWins) {
    expectMatches("matchsame", {L"de-at", L"de-ch", L"de-at"}, {{"de-at", "de-at#0"}, {"de", "de-at#0"}});
}

// ---------------------------------------------------------------- copying texts

TEST(LocalePacks, CopiesEveryTextOfThePackIntoTheLocalizer) {
    std::string const folder = packtest::makeFolder("copy");
    packtest::writePacks(folder, {{"C-de.zozLang", L"de", nullptr, nullptr, L"C",
                                   {{L"a", L"Eins"}, {L"b", L""}, {L"c", nullptr}, {L"d", L"\u00fc\u20ac"}}}});
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(folder), "C-", "C");
    P<zuvo::IStringLocalizer> target = zuvo::newObj<zuvo::CStringLocalizer>();
    target->setLocalString("a", "old");
    target->setLocalString("z", "kept");
    ASSERT_TRUE(packs->setCurrentLang(0, target));
    EXPECT_EQ(utf8(target->getLocalString("a", "x")), "Eins");
    EXPECT_EQ(utf8(target->getLocalString("b", "x")), "");
    EXPECT_EQ(utf8(target->getLocalString("c", "x")), "x");
    EXPECT_EQ(utf8(target->getLocalString("d", "x")), "\xc3\xbc\xe2\x82\xac");
    EXPECT_EQ(utf8(target->getLocalString("z", "x")), "kept");
}

TEST(LocalePacks, MinusOneLeavesTheLocalizerAlone) {
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(listingFolder()), "SleeveForge-", "SleeveForge");
    P<zuvo::IStringLocalizer> target = zuvo::newObj<zuvo::CStringLocalizer>();
    target->setLocalString("k", "mine");
    EXPECT_TRUE(packs->setCurrentLang(-1, target));
    EXPECT_EQ(utf8(target->getLocalString("k", "x")), "mine");
}

TEST(LocalePacks, CutOffPackAnswersFalse) {
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(langFolder()), "zuvo-", "zuvo");
    // Its header reads: it is listed.
    ASSERT_EQ(packs->getLangCount(), 1);
    P<zuvo::IStringLocalizer> target = zuvo::newObj<zuvo::CStringLocalizer>();
    EXPECT_FALSE(packs->setCurrentLang(0, target));
}

TEST(LocalePacks, PackRemovedAfterListingAnswersFalse) {
    std::string const folder = packtest::makeFolder("removed");
    packtest::writePacks(folder, {{"R-de.zozLang", L"de", nullptr, nullptr, L"R", {{L"a", L"b"}}}});
    P<CLocalePacks> packs = zuvo::newObj<CLocalePacks>(folderOf(folder), "R-", "R");
    ASSERT_EQ(packs->getLangCount(), 1);
    ASSERT_EQ(std::remove((folder + "/R-de.zozLang").c_str()), 0);
    P<zuvo::IStringLocalizer> target = zuvo::newObj<zuvo::CStringLocalizer>();
    EXPECT_FALSE(packs->setCurrentLang(0, target));
}

} // namespace
