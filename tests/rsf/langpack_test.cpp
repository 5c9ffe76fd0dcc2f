// Language packs on disk: what a pack writes, what it reads back from files of
// any layout, the search for resource chunks, and the safe replacement of the
// previous file.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chf/disk_files.h"
#include "chf/memory_streams.h"
#include "pack_files.h"
#include "rsf/LangPack.h"
#include "zuvo/core/Errors.h"

using namespace rsftest;
using chftest::scratchPath;
using chftest::throwsBareException;
using chftest::widen;

namespace {

std::wstring entryText(rsf::CStringMap const& map, wchar_t const* id) {
    rsf::CStringMap::CEntry const* entry = map.getEntry(id);
    if (!entry) return L"<none>";
    return entry->getText().isNull() ? L"<absent>" : entry->getText().getText();
}

std::vector<std::string> folderEntries() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(chftest::scratchFolder().c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string const name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

rsf::CLangPack fullPack() {
    rsf::CLangPack pack;
    pack.setLangID(langid::CLanguageID(L"de-at"));
    pack.setLangName(L"Deutsch");
    pack.setSubLangName(L"\u00d6sterreich");
    pack.setAppID(L"ziriredo");
    pack.setAppVersion(L"2.0");
    pack.setComment(L"made by the tests");
    rsf::CStringMap& texts = pack.getStringMap();
    texts.setEntry(L"slv.CFreeDB.StateQuery", L"Abfrage l\u00e4uft", L"Query running", nullptr, 0);
    texts.setEntry(L"slv.CApp.Title", L"Titel", L"Title", L"window title", 1);
    texts.setEntry(L"slv.CApp.Empty", L"", nullptr, nullptr, 0);
    return pack;
}

void expectSameHeader(rsf::CLangPack const& a, rsf::CLangPack const& b) {
    EXPECT_STREQ(a.getLangID().getFullID(), b.getLangID().getFullID());
    EXPECT_TRUE(a.getLangID() == b.getLangID());
    auto same = [](wchar_t const* x, wchar_t const* y) { return (!x && !y) || (x && y && std::wstring(x) == y); };
    EXPECT_TRUE(same(a.getRawLangName(), b.getRawLangName()));
    EXPECT_TRUE(same(a.getRawSubLangName(), b.getRawSubLangName()));
    EXPECT_TRUE(same(a.getRawAppID(), b.getRawAppID()));
    EXPECT_TRUE(same(a.getRawAppVersion(), b.getRawAppVersion()));
    EXPECT_TRUE(same(a.getRawComment(), b.getRawComment()));
}

} // namespace

// ---------------------------------------------------------------- storing

TEST(LangPack, AFullPackRoundTripsInItsChunkOrder) {
    rsf::CLangPack const pack = fullPack();
    std::string const path = scratchPath("full.zozLang");
    pack.store(widen(path).c_str());

    std::vector<unsigned char> const bytes = chftest::fileBytes(path);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ("URESFILE", std::string(bytes.begin(), bytes.begin() + 8));
    EXPECT_EQ("lang apid cmnt STMP{data}", layoutOf(bytes));

    rsf::CLangPack back;
    back.getStringMap().setEntry(L"stale", L"x", nullptr, nullptr, 0);
    back.load(widen(path).c_str());
    expectSameHeader(pack, back);
    EXPECT_STREQ(L"de-at", back.getLangID().getFullID());
    EXPECT_STREQ(L"\u00d6sterreich", back.getSubLangName());
    EXPECT_EQ(3, back.getStringMap().getEntryCount());
    EXPECT_EQ(L"Abfrage l\u00e4uft", entryText(back.getStringMap(), L"slv.CFreeDB.StateQuery"));
    EXPECT_EQ(L"", entryText(back.getStringMap(), L"slv.CApp.Empty"));
    rsf::CStringMap::CEntry const* title = back.getStringMap().getEntry(L"slv.CApp.Title");
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ(L"window title", title->getComment().getText());
    EXPECT_EQ(1u, title->getFlags());
    EXPECT_FALSE(back.getStringMap().hasEntry(L"stale"));

    // Copies are deep.
    rsf::CLangPack copy(back);
    back.setComment(nullptr);
    back.getStringMap().removeAllEntries();
    EXPECT_STREQ(L"made by the tests", copy.getComment());
    EXPECT_EQ(3, copy.getStringMap().getEntryCount());
    copy = back;
    EXPECT_EQ(nullptr, copy.getRawComment());
}

TEST(LangPack, OnlyTheHeaderChunksThatAreSetAreWritten) {
    struct Case {
        char const* name;
        std::function<void(rsf::CLangPack&)> set;
        char const* layout;
    };
    Case const cases[] = {
        {"nothing", [](rsf::CLangPack&) {}, "STMP{data}"},
        // Names without an id have nowhere to go.
        {"names only",
         [](rsf::CLangPack& p) {
             p.setLangName(L"Deutsch");
             p.setSubLangName(L"Schweiz");
         },
         "STMP{data}"},
        {"version only", [](rsf::CLangPack& p) { p.setAppVersion(L"1"); }, "STMP{data}"},
        {"empty comment", [](rsf::CLangPack& p) { p.setComment(L""); }, "cmnt STMP{data}"},
        {"id only", [](rsf::CLangPack& p) { p.setLangID(langid::CLanguageID(L"fr")); }, "lang STMP{data}"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        rsf::CLangPack pack;
        c.set(pack);
        std::string const path = scratchPath("header.zozLang");
        pack.store(widen(path).c_str());
        EXPECT_EQ(c.layout, layoutOf(chftest::fileBytes(path)));
    }

    rsf::CLangPack bare;
    bare.store(widen(scratchPath("bare.zozLang")).c_str());
    rsf::CLangPack back = fullPack();
    back.load(widen(scratchPath("bare.zozLang")).c_str());
    EXPECT_TRUE(back.getLangID().isEmpty());
    EXPECT_STREQ(L"", back.getLangID().getFullID());
    for (wchar_t const* text : {back.getLangName(), back.getSubLangName(), back.getAppID(), back.getAppVersion(),
                                back.getComment()}) {
        EXPECT_STREQ(L"", text);
    }
    for (wchar_t const* text : {back.getRawLangName(), back.getRawSubLangName(), back.getRawAppID(),
                                back.getRawAppVersion(), back.getRawComment()}) {
        EXPECT_EQ(nullptr, text);
    }
    EXPECT_EQ(0, back.getStringMap().getEntryCount());
}

TEST(LangPack, StoringReplacesThePreviousFileOnlyWhenComplete) {
    std::string const path = scratchPath("replace.zozLang");
    std::vector<unsigned char> const old = {'o', 'l', 'd'};
    chftest::writeFileBytes(path, old);
    ::chmod(path.c_str(), 0640);
    std::vector<std::string> const before = folderEntries();

    // A folder in the target's place cannot be replaced: the error says so and
    // no temporary file stays behind.
    std::string const folder = scratchPath("a-folder.zozLang");
    ::mkdir(folder.c_str(), 0755);
    EXPECT_THROW(fullPack().store(widen(folder).c_str()), zuvo::CFileError);
    ::rmdir(folder.c_str());
    EXPECT_EQ(before, folderEntries());

    // A folder that does not exist.
    EXPECT_THROW(fullPack().store(widen(scratchPath("missing/pack.zozLang")).c_str()), zuvo::CFileNotFoundError);
    EXPECT_EQ(before, folderEntries());
    EXPECT_EQ(old, chftest::fileBytes(path));

    fullPack().store(widen(path).c_str());
    EXPECT_EQ(before, folderEntries());
    EXPECT_EQ("lang apid cmnt STMP{data}", layoutOf(chftest::fileBytes(path)));
    struct stat info;
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

// ---------------------------------------------------------------- loading

TEST(LangPack, ReadsHeaderChunksWhereTheFormatAllowsThem) {
    rsf::CStringMap texts;
    texts.setEntry(L"k", L"v", nullptr, nullptr, 0);
    std::string const apidFirst = writePack(
        "apidfirst.zozLang", {strings("apid", {L"app", L"1.0"}), strings("lang", {L"de", L"Deutsch", nullptr}),
                              strings("cmnt", {L"c"}), container("STMP", {mapChunk(texts)})});
    rsf::CLangPack pack;
    pack.load(widen(apidFirst).c_str());
    EXPECT_TRUE(pack.getLangID().isEmpty());
    EXPECT_EQ(nullptr, pack.getRawLangName());
    EXPECT_STREQ(L"app", pack.getAppID());
    EXPECT_STREQ(L"1.0", pack.getAppVersion());
    EXPECT_STREQ(L"c", pack.getComment());
    EXPECT_EQ(L"v", entryText(pack.getStringMap(), L"k"));

    // "RSID" before "lang" is passed over; "cmnt" and "apid" are found anywhere.
    std::string const rsidFirst = writePack(
        "rsidfirst.zozLang", {strings("RSID", {L"r"}), strings("lang", {L"it-ch", L"Italiano", L"Svizzera"}),
                              rawChunk("junk", {1, 2, 3}), strings("cmnt", {nullptr}), strings("apid", {L"a", nullptr})});
    rsf::CLangPack header;
    header.getStringMap().setEntry(L"kept", L"yes", nullptr, nullptr, 0);
    header.loadHeaderOnly(widen(rsidFirst).c_str());
    EXPECT_STREQ(L"it-ch", header.getLangID().getFullID());
    EXPECT_STREQ(L"Svizzera", header.getSubLangName());
    EXPECT_STREQ(L"a", header.getRawAppID());
    EXPECT_EQ(nullptr, header.getRawAppVersion());
    EXPECT_EQ(nullptr, header.getRawComment());
    EXPECT_EQ(L"yes", entryText(header.getStringMap(), L"kept"));

    // A "lang" chunk whose id text is absent gives the empty id.
    std::string const noID = writePack("noid.zozLang", {strings("lang", {nullptr, L"Name", nullptr})});
    rsf::CLangPack unnamed;
    unnamed.setLangID(langid::CLanguageID(L"fr"));
    unnamed.load(widen(noID).c_str());
    EXPECT_TRUE(unnamed.getLangID().isEmpty());
    EXPECT_STREQ(L"Name", unnamed.getLangName());
}

TEST(LangPack, TheLastResourceWithDataGivesTheTexts) {
    rsf::CStringMap first;
    first.setEntry(L"one", L"1", nullptr, nullptr, 0);
    rsf::CStringMap second;
    second.setEntry(L"two", L"2", nullptr, nullptr, 0);
    struct Case {
        char const* name;
        std::vector<Node> nodes;
        std::vector<std::wstring> ids;  // what the pack holds afterwards
    };
    Case const cases[] = {
        {"two resources", {container("STMP", {mapChunk(first)}), container("STMP", {mapChunk(second)})}, {L"two"}},
        {"none", {strings("cmnt", {L"c"})}, {L"before"}},
        {"a resource without data",
         {container("STMP", {mapChunk(first)}), container("STMP", {strings("RSID", {L"r"})})},
         {L"one"}},
        {"data after other sub-chunks", {container("STMP", {strings("RSID", {L"r"}), mapChunk(second)})}, {L"two"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = writePack("resources.zozLang", c.nodes);
        rsf::CLangPack pack;
        pack.getStringMap().setEntry(L"before", L"b", nullptr, nullptr, 0);
        pack.load(widen(path).c_str());
        std::vector<std::wstring> ids;
        rsf::CStringMap::CConstIterator it = pack.getStringMap().getEntryIterator();
        while (it.next()) ids.push_back(it.getEntry()->getID().getText());
        EXPECT_EQ(c.ids, ids);
    }
}

TEST(LangPack, AWrongFileIdIsRefusedAndThePackKeepsItsContent) {
    for (char const* id : {"URESFILX", "URESFIL", "uresfile", "OTHER"}) {
        SCOPED_TRACE(id);
        std::string const path = writePack("wrongid.zozLang", {strings("lang", {L"en", L"English", nullptr})}, id);
        rsf::CLangPack pack = fullPack();
        EXPECT_TRUE(throwsBareException([&] { pack.load(widen(path).c_str()); }));
        EXPECT_TRUE(throwsBareException([&] { pack.loadHeaderOnly(widen(path).c_str()); }));
        expectSameHeader(fullPack(), pack);
        EXPECT_EQ(3, pack.getStringMap().getEntryCount());
    }
    rsf::CLangPack pack = fullPack();
    EXPECT_THROW(pack.load(widen(scratchPath("absent.zozLang")).c_str()), zuvo::CFileNotFoundError);
    expectSameHeader(fullPack(), pack);
}

// ---------------------------------------------------------------- finding resources

TEST(ResourceFinder, FindsResourcesForALanguageAndAResourceId) {
    rsf::CStringMap texts;
    std::string const path = writePack(
        "finder.zozLang",
        {container("STMP", {mapChunk(texts)}),  // no language: applies to every one
         strings("cmnt", {L"between"}),
         container("STMP", {strings("lang", {L"fr", nullptr, nullptr}), strings("lang", {L"de", nullptr, nullptr}),
                            mapChunk(texts)}),
         container("STMP", {strings("RSID", {L"Menus"}), strings("lang", {L"it", nullptr, nullptr}), mapChunk(texts)}),
         container("STMP", {mapChunk(texts), strings("lang", {L"es", nullptr, nullptr})})});
    chf::CChunkFile* file = rsf::CLangPack::openChunkFile(widen(path).c_str());
    const unsigned long STMP = rsf::CLangPack::StringMapChunkID;

    struct Case {
        wchar_t const* resourceID;
        wchar_t const* language;
        std::vector<long long> found;  // chunk positions
    };
    std::vector<long long> all;
    for (file->reset(); file->nextChunk();) {
        if (file->getChunkID() == STMP) all.push_back(file->getChunkPosition());
    }
    ASSERT_EQ(4u, all.size());
    Case const cases[] = {
        {nullptr, nullptr, all},
        {nullptr, L"de", {all[0], all[1], all[3]}},
        {nullptr, L"it", {all[0], all[2], all[3]}},
        // "lang" after "data" is not seen: that resource applies to every language.
        {nullptr, L"es", {all[0], all[3]}},
        {L"menus", nullptr, {all[2]}},
        {L"Menus", L"de", {}},
        {L"Menus", L"it", {all[2]}},
    };
    rsf::CResourceFinder finder(file);
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.language ? std::wstring(c.language) : L"-"));
        std::vector<long long> found;
        if (finder.findFirst(STMP, c.resourceID, c.language, 0)) {
            do {
                found.push_back(file->getChunkPosition());
            } while (finder.findNext(STMP, c.resourceID, c.language, 0));
        }
        EXPECT_EQ(c.found, found);
        // The end stays the end.
        EXPECT_FALSE(finder.findNext(STMP, c.resourceID, c.language, 0));
    }

    // Finders and iterators over a resource's sub-chunks.
    ASSERT_TRUE(finder.findFirst(STMP, L"menus", nullptr, 0));
    rsf::CResourceFinder* sub = finder.openFinder();
    EXPECT_TRUE(sub->languageApplies(L"it", 0));
    EXPECT_FALSE(sub->languageApplies(L"fr", 0));
    EXPECT_TRUE(sub->resourceIDApplies(L"MENUS"));
    EXPECT_FALSE(sub->resourceIDApplies(L"Dialogs"));
    ASSERT_TRUE(sub->findFirst(rsf::CLangPack::DataChunkID, nullptr, nullptr, 0));
    chf::CChunkStream* data = sub->openStream();
    rsf::CStringMap loaded;
    loaded.load(data);
    data->release();
    delete sub;
    chf::CChunkIterator* inner = finder.openIterator();
    rsf::CResourceIDChunk rsid;
    EXPECT_TRUE(rsid.loadNext(inner));
    EXPECT_TRUE(rsid.matches(L"menus"));
    EXPECT_FALSE(rsid.matches(nullptr));
    inner->release();
    file->release();
}

TEST(LangPackChunks, MatchAsTheirFieldsSay) {
    rsf::CAppIDChunk app(L"Ziriredo", nullptr);
    EXPECT_TRUE(app.matches(L"ziriREDO", nullptr));
    EXPECT_FALSE(app.matches(L"ziriredo", L"1"));
    EXPECT_FALSE(app.matches(nullptr, nullptr));
    rsf::CResourceIDChunk none(nullptr);
    EXPECT_TRUE(none.matches(nullptr));
    EXPECT_FALSE(none.matches(L""));

    rsf::CLanguageChunk lang(L"de-at", L"Deutsch", nullptr);
    EXPECT_STREQ(L"de-at", lang.getIDText().getText());
    EXPECT_TRUE(lang.matches(L"de", 0));
    EXPECT_TRUE(lang.matches(L"DE-AT", 6));
    EXPECT_FALSE(lang.matches(L"fr", 1));
    rsf::CLanguageChunk noID(nullptr, nullptr, nullptr);
    EXPECT_TRUE(noID.getIDText().isNull());
    EXPECT_TRUE(noID.getLangID().isEmpty());
    EXPECT_FALSE(noID.matches(L"de", 0));
    // A null language reads as the empty text.
    EXPECT_EQ(noID.matches(L"", 6), noID.matches(nullptr, 6));
}
