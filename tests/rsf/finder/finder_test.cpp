// The language file finder over real folders, through the platform's system
// service, file-system manager and disk streams.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rsf/LangFileFinder.h"
#include "rsf/LangPack.h"
#include "support/temp_folder.h"

namespace {

std::wstring widen(std::string const& text) {
    return std::wstring(text.begin(), text.end());
}

void touchFile(std::string const& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
}

struct Found {
    std::wstring path;
    std::wstring name;
    std::wstring id;
};

// Every result of a finder, walked to its end.
std::vector<Found> findAll(rsf::CLanguageFileFinder& finder) {
    std::vector<Found> found;
    while (finder.findNext()) {
        found.push_back({finder.getFilePath(), finder.getFilename(), finder.getFilenameLanguageID().getFullID()});
    }
    return found;
}

std::vector<std::wstring> namesOf(std::vector<Found> const& found) {
    std::vector<std::wstring> names;
    for (Found const& f : found) names.push_back(f.name);
    return names;
}

// A scratch folder "lang" inside a folder of its own, which is the current
// working folder while a test runs.
class LanguageFileFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char* previous = getcwd(nullptr, 0);
        ASSERT_NE(previous, nullptr);
        m_previous = previous;
        std::free(previous);
        m_base = testsupport::makeTempFolder("rsf-finder");
        ASSERT_FALSE(m_base.empty());
        m_lang = m_base + "/lang";
        ASSERT_EQ(::mkdir(m_lang.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(m_base.c_str()), 0);
    }
    void TearDown() override {
        if (!m_previous.empty()) {
            EXPECT_EQ(::chdir(m_previous.c_str()), 0);
        }
        if (!m_base.empty()) testsupport::removeTree(m_base);
    }
    void addFiles(std::vector<std::string> const& names) {
        for (std::string const& name : names) touchFile(m_lang + "/" + name);
    }

    std::string m_previous;
    std::string m_base;
    std::string m_lang;
};

TEST_F(LanguageFileFinderTest, RanksByMatchThenSubIDCountThenName) {
    struct Case {
        char const* wanted;
        std::vector<std::string> files;
        std::vector<std::wstring> expected;
        std::vector<std::wstring> ids;
    };
    Case const cases[] = {
        // Exact id, then the shorter id, then the longer one sharing only "de".
        {"de-at",
         {"app_de.zozLang", "app_de-at.zozLang", "app_de-de.zozLang", "app_deu.zozLang", "app_fr.zozLang"},
         {L"app_de-at.zozLang", L"app_de.zozLang", L"app_de-de.zozLang"},
         {L"de-at", L"de", L"de-de"}},
        // Equal counts and sub-id counts: names in order ignoring case (byte
        // order would put "app_de-DE" first).
        {"de-at",
         {"app_de-DE.zozLang", "app_de-ch.zozLang", "app_de-at-x.zozLang"},
         {L"app_de-at-x.zozLang", L"app_de-ch.zozLang", L"app_de-DE.zozLang"},
         {L"de-at-x", L"de-ch", L"de-DE"}},
        // A plain wanted id: every listed file counts one; other ids, prefixes
        // and extensions are left out.
        {"de",
         {"app_de.zozLang", "app_de-at.zozLang", "app_dex.zozLang", "other_de.zozLang", "app_de.zozLang.bak"},
         {L"app_de.zozLang", L"app_de-at.zozLang"},
         {L"de", L"de-at"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.wanted);
        testsupport::removeTree(m_lang);
        ASSERT_EQ(::mkdir(m_lang.c_str(), 0700), 0);
        addFiles(c.files);
        std::wstring const wanted = widen(c.wanted);
        rsf::CLanguageFileFinder finder(L"lang", L"app_", L".zozLang", langid::CLanguageID(wanted.c_str()));
        std::vector<Found> const found = findAll(finder);
        EXPECT_EQ(namesOf(found), c.expected);
        for (size_t i = 0; i < found.size() && i < c.ids.size(); ++i) {
            EXPECT_EQ(found[i].id, c.ids[i]);
            EXPECT_EQ(found[i].path, L"lang/" + found[i].name);
        }
    }
}

TEST_F(LanguageFileFinderTest, FolderTextsGiveTheSamePaths) {
    addFiles({"app_de.zozLang", "app_de-at.zozLang"});
    std::wstring const absolute = widen(m_lang);
    struct Case {
        std::wstring folder;
        std::wstring pathStart;
    };
    Case const cases[] = {
        {L"lang", L"lang/"},
        {L"lang/", L"lang/"},
        {absolute, absolute + L"/"},
        {absolute + L"/", absolute + L"/"},
        {L"./lang", L"./lang/"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.folder.begin(), c.folder.end()));
        rsf::CLanguageFileFinder finder(c.folder.c_str(), L"app_", L".zozLang", langid::CLanguageID(L"de-at"));
        std::vector<Found> const found = findAll(finder);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].path, c.pathStart + L"app_de-at.zozLang");
        EXPECT_EQ(found[1].path, c.pathStart + L"app_de.zozLang");
    }
}

TEST_F(LanguageFileFinderTest, MatchingSubFolderIsNotListed) {
    addFiles({"app_de.zozLang"});
    ASSERT_EQ(::mkdir((m_lang + "/app_de-at.zozLang").c_str(), 0700), 0);
    rsf::CLanguageFileFinder finder(L"lang", L"app_", L".zozLang", langid::CLanguageID(L"de-at"));
    EXPECT_EQ(namesOf(findAll(finder)), std::vector<std::wstring>{L"app_de.zozLang"});
}

TEST_F(LanguageFileFinderTest, FindNextStaysFalseAfterTheEnd) {
    addFiles({"app_de.zozLang", "app_de-at.zozLang"});
    rsf::CLanguageFileFinder finder(L"lang", L"app_", L".zozLang", langid::CLanguageID(L"de"));
    EXPECT_TRUE(finder.findNext());
    EXPECT_TRUE(finder.findNext());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(finder.findNext());
        EXPECT_STREQ(finder.getFilePath(), L"");
        EXPECT_EQ(finder.openAsChunkFile(false), nullptr);
    }
}

TEST_F(LanguageFileFinderTest, NothingFoundGivesAnEmptyFinder) {
    addFiles({"app_fr.zozLang", "app_deu.zozLang"});
    struct Case {
        wchar_t const* folder;
    };
    Case const cases[] = {{L"lang"}, {L"missing"}};
    for (Case const& c : cases) {
        rsf::CLanguageFileFinder finder(c.folder, L"app_", L".zozLang", langid::CLanguageID(L"de"));
        EXPECT_EQ(finder.openAsChunkFile(false), nullptr);
        EXPECT_FALSE(finder.findNext());
        EXPECT_FALSE(finder.findNext());
        EXPECT_STREQ(finder.getFilename(), L"");
        EXPECT_STREQ(finder.getFilenameLanguageID().getFullID(), L"");
        EXPECT_EQ(finder.openAsChunkFile(true), nullptr);
    }
}

TEST_F(LanguageFileFinderTest, NullFolderIsRefused) {
    EXPECT_ANY_THROW(rsf::CLanguageFileFinder(nullptr, L"app_", L".zozLang", langid::CLanguageID(L"de")));
}

TEST_F(LanguageFileFinderTest, OpensTheCurrentFileAsAChunkFile) {
    rsf::CLangPack pack;
    pack.setLangID(langid::CLanguageID(L"de-at"));
    pack.setComment(L"Kommentar");
    pack.store(widen(m_lang + "/app_de-at.zozLang").c_str());
    std::string const path = m_lang + "/app_de-at.zozLang";
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    for (bool writable : {false, true}) {
        SCOPED_TRACE(writable);
        rsf::CLanguageFileFinder finder(L"lang", L"app_", L".zozLang", langid::CLanguageID(L"de-at"));
        ASSERT_TRUE(finder.findNext());
        chf::CChunkFile* file = finder.openAsChunkFile(writable);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::memcmp(file->getFileID(), rsf::CLangPack::FileID, 9), 0);
        rsf::CLangPack header;
        header.loadHeaderOnly(file);
        EXPECT_STREQ(header.getLangID().getFullID(), L"de-at");
        EXPECT_STREQ(header.getComment(), L"Kommentar");
        file->release();
        struct stat after;
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

TEST_F(LanguageFileFinderTest, OpeningAVanishedFileFails) {
    addFiles({"app_de.zozLang"});
    rsf::CLanguageFileFinder finder(L"lang", L"app_", L".zozLang", langid::CLanguageID(L"de"));
    ASSERT_TRUE(finder.findNext());
    ASSERT_EQ(::unlink((m_lang + "/app_de.zozLang").c_str()), 0);
    EXPECT_ANY_THROW(finder.openAsChunkFile(false));
}

} // namespace
