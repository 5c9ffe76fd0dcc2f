// The template and theme managers over folders of files: what is read, in
// which order, and the image lists they keep.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include "ThemeFixtures.h"
#include "slv/EntityExpansion.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeManager.h"
#include "wxutil/WXString.h"
#include "zuvo/services/LogManager.h"

using namespace themetest;
using slv::CTemplate;
using slv::CTemplateManager;
using slv::CTheme;
using slv::CThemeManager;

namespace {

wxBitmap Solid(unsigned char red) {
    wxImage image(128, 96);
    image.SetRGB(wxRect(0, 0, 128, 96), red, 50, 50);
    image.InitAlpha();  // stored as PNG, so the colour comes back exactly
    return wxBitmap(image);
}

// A template file; thumbnail 0 for none; items: index -> thumbnail red (0: none).
void SaveThumbnailTemplate(wxFileName const& file, unsigned char own,
                           std::vector<std::pair<int, unsigned char>> items) {
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    if (own != 0) tpl->SetThumbnail(Solid(own));
    for (auto const& item : items) {
        tpl->GetItem(item.first)->GetGraphicDocument()->Add(Rect(graphics::SRect(1, 1, 5, 5)).get());
        if (item.second != 0) tpl->GetItem(item.first)->SetThumbnail(Solid(item.second));
    }
    tpl->SaveToFile(file);
}

void SaveTheme(wxFileName const& file, unsigned char own) {
    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    if (own != 0) theme->SetThumbnail(Solid(own));
    theme->GetItem(8)->GetGraphicDocument()->Add(Rect(graphics::SRect(1, 1, 5, 5)).get());
    theme->SaveToFile(file);
}

// The red value in the middle of image i: the placeholder's is 0.
int RedOf(wxImageList* images, int i) {
    wxImage const image = images->GetBitmap(i).ConvertToImage();
    EXPECT_EQ(image.GetWidth(), 128);
    EXPECT_EQ(image.GetHeight(), 96);
    return image.GetRed(60, 40);
}

std::vector<std::string> Names(CTemplateManager& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager.GetCount(); ++i) names.push_back(utf8(manager.GetItem(i)->GetName()));
    return names;
}

std::vector<std::string> Names(CThemeManager& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager.GetCount(); ++i) names.push_back(utf8(manager.GetItem(i)->GetName()));
    return names;
}

// Files that are no templates for the manager: a folder, a hidden file, a
// broken file, a text file.
void AddDistractions(CFolder& folder, wxString const& ext) {
    wxFileName::Mkdir(folder.Path() + "/x" + ext);
    WriteBytes(folder.File("d" + ext), "no zip at all");
    WriteBytes(folder.File("notes.txt"), "text");
}

int Occurrences(std::string const& text, std::string const& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::vector<std::string> Texts(std::vector<wxString> const& notes) {
    std::vector<std::string> texts;
    for (wxString const& note : notes) texts.push_back(utf8(note));
    return texts;
}

// The program's log while it lives: "<level> <category>: <text>".
class CLogLines : public zuvo::CObject, public virtual zuvo::ILog {
public:
    CLogLines() { zuvo::ILogManager::getGlobalInstance()->addLog(zuvo::String(zuvo::nil), this); }
    ~CLogLines() override { zuvo::ILogManager::getGlobalInstance()->removeLog(zuvo::String(zuvo::nil), this); }
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, zuvo::String const& category, zuvo::String const& text, long long) override {
        lines.push_back(std::to_string(level) + " " + utf8(wxutil::toWXString(category)) + ": " +
                        utf8(wxutil::toWXString(text)));
    }
    void logDebug(zuvo::String const& c, zuvo::String const& t) override { log(0, c, t, -1); }
    void logInfo(zuvo::String const& c, zuvo::String const& t) override { log(1, c, t, -1); }
    void logWarning(zuvo::String const& c, zuvo::String const& t) override { log(2, c, t, -1); }
    void logError(zuvo::String const& c, zuvo::String const& t) override { log(3, c, t, -1); }
    std::vector<std::string> lines;
};

} // namespace

TEST(TemplateManager, ReadsSortedFilesEachInItsOwnCatch) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    SaveThumbnailTemplate(folder.File("b.slvtpl"), 10, {{1, 11}, {5, 0}});
    SaveThumbnailTemplate(folder.File("A.slvtpl"), 0, {{8, 20}});
    SaveThumbnailTemplate(folder.File("c.slvtpl"), 30, {});
    SaveThumbnailTemplate(folder.File("e.slvtpl"), 40, {{0, 41}});
    SaveThumbnailTemplate(folder.File(".h.slvtpl"), 50, {});
    AddDistractions(folder, ".slvtpl");

    zuvo::P<CTemplateManager> manager = zuvo::newObj<CTemplateManager>();
    std::vector<std::string> asked;
    manager->SetFileReader([&asked](CTemplate& tpl, wxFileName const& file) {
        asked.push_back(utf8(file.GetName()));
        if (file.GetName() == "e") throw wxutil::CWXError("broken on purpose");
        return tpl.LoadFromFile(file, nullptr, true);
    });
    manager->Init(folder.Dir());
    // A reader's text without the file's name gets it, once; a reader that
    // says nothing gets the name alone.
    EXPECT_EQ(Texts(manager->GetSkippedFiles()),
              (std::vector<std::string>{"The file \"" + folder.FilePath("d.slvtpl") + "\" could not be read.",
                                        "The file \"" + folder.FilePath("e.slvtpl") +
                                            "\" could not be read: broken on purpose"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "b", "c", "d", "e"}));
    ASSERT_EQ(Names(*manager), (std::vector<std::string>{"A", "b", "c"}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager->GetItem(i)->IsPreloaded());

    wxImageList* images = manager->GetImages();
    ASSERT_EQ(images->GetImageCount(), 33);
    // Own thumbnails first (A has none), then ten per template.
    std::vector<int> expected(33, 0);
    expected[1] = 10;
    expected[2] = 30;
    expected[3 + 8] = 20;
    expected[13 + 1] = 11;
    for (int i = 0; i < 33; ++i) EXPECT_EQ(RedOf(images, i), expected[i]) << "image " << i;
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(manager->GetItem(t)->GetItem(i)->GetImageIndex(), 3 + 10 * t + i) << t << "/" << i;
    // The placeholder image is the skin's, green at alpha 200.
    wxImage const placeholder = images->GetBitmap(0).ConvertToImage();
    EXPECT_EQ(placeholder.GetGreen(3, 3), 200);
    ASSERT_TRUE(placeholder.HasAlpha());
    EXPECT_EQ(placeholder.GetAlpha(3, 3), 200);

    EXPECT_EQ(manager->FindByName("B").get(), manager->GetItem(1).get());
    EXPECT_EQ(manager->FindByName("a").get(), manager->GetItem(0).get());
    EXPECT_FALSE(manager->FindByName("e"));
    EXPECT_FALSE(manager->FindByName("h"));
    EXPECT_FALSE(manager->FindByName(""));

    // A second Init does nothing; Reload reads the first folder again, into
    // the same image list.
    CFolder other;
    SaveThumbnailTemplate(other.File("z.slvtpl"), 0, {});
    manager->Init(other.Dir());
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"A", "b", "c"}));
    SaveThumbnailTemplate(folder.File("B0.slvtpl"), 60, {});
    asked.clear();
    manager->Reload();
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"A", "b", "B0", "c"}));
    EXPECT_EQ(manager->GetImages(), images);
    EXPECT_EQ(images->GetImageCount(), 44);
    EXPECT_EQ(RedOf(images, 2), 60);
    EXPECT_EQ(manager->GetItem(3)->GetItem(9)->GetImageIndex(), 43);

    // Without the folder Reload keeps everything.
    zuvo::P<CTemplate> first = manager->GetItem(0);
    ASSERT_TRUE(wxFileName::Rmdir(folder.Path(), wxPATH_RMDIR_RECURSIVE));
    manager->Reload();
    EXPECT_EQ(manager->GetCount(), 4);
    EXPECT_EQ(manager->GetItem(0).get(), first.get());
    EXPECT_EQ(images->GetImageCount(), 44);
    EXPECT_EQ(manager->GetItem(3)->GetItem(9)->GetImageIndex(), 43);
}

// A template whose "template.xml" nests a million elements, deflated to a
// few kilobytes: the managers skip it with a warning naming it and read the
// others; opened on its own it is refused by name.
TEST(TemplateManager, ADeeplyNestedFileIsSkippedWithAWarning) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    SaveThumbnailTemplate(folder.File("a.slvtpl"), 10, {{1, 11}});
    SaveTheme(folder.File("a.slvtheme"), 70);
    std::string nested;
    for (int i = 0; i < 1000000; ++i) nested += "<a>";
    for (int i = 0; i < 1000000; ++i) nested += "</a>";
    WriteZip(folder.File("deep.slvtpl"), {{"template.xml", "<template version=\"2\">" + nested + "</template>"}});
    WriteZip(folder.File("deep.slvtheme"), {{"theme.xml", "<theme version=\"2\">" + nested + "</theme>"}});

    zuvo::P<CTemplateManager> templates = zuvo::newObj<CTemplateManager>();
    zuvo::P<CThemeManager> themes = zuvo::newObj<CThemeManager>();
    templates->Init(folder.Dir());
    themes->Init(folder.Dir());
    std::vector<std::string> const skipped = Texts(templates->GetSkippedFiles());
    std::vector<std::string> const skippedThemes = Texts(themes->GetSkippedFiles());
    ASSERT_EQ(skipped.size(), 1u);
    ASSERT_EQ(skippedThemes.size(), 1u);
    // Each names its file once.
    EXPECT_EQ(Occurrences(skipped[0], folder.FilePath("deep.slvtpl")), 1) << skipped[0];
    // A million levels in a few kilobytes: more XML than such a file holds.
    EXPECT_NE(skipped[0].find("its XML is larger than 4 MiB in all, more than XML entries of "), std::string::npos)
        << skipped[0];
    EXPECT_EQ(Occurrences(skippedThemes[0], folder.FilePath("deep.slvtheme")), 1) << skippedThemes[0];
    EXPECT_EQ(Names(*templates), (std::vector<std::string>{"a"}));
    EXPECT_EQ(templates->GetImages()->GetImageCount(), 11);
    EXPECT_EQ(Names(*themes), (std::vector<std::string>{"a"}));

    zuvo::P<CTemplate> opened = zuvo::newObj<CTemplate>();
    try {
        opened->LoadFromFile(folder.File("deep.slvtpl"), nullptr, false);
        ADD_FAILURE() << "no error";
    } catch (wxutil::CWXError const& error) {
        std::string const text = utf8(wxutil::toWXString(error.getText()));
        EXPECT_NE(text.find(folder.FilePath("deep.slvtpl")), std::string::npos) << text;
    }
    EXPECT_EQ(utf8(opened->GetName()), "");
}

// A template and a theme of a few hundred bytes whose XML declares entities
// growing tenfold per level, one used in an attribute value: the managers
// skip them at start with a warning naming each, in not much more memory than
// plain files of the same size take.
TEST(TemplateManager, EntitiesOfADocumentTypeAreSkippedInLittleMemory) {
    CFolder plain;
    CFolder entities;
    ASSERT_TRUE(plain.ok() && entities.ok());
    std::string const templateXml = slvtest::ExpandingXml("template", "dvd-case");
    std::string const themeXml = slvtest::ExpandingXml("theme", "disc");
    WriteZip(entities.File("entities.slvtpl"), {{"template.xml", templateXml}});
    WriteZip(entities.File("entities.slvtheme"), {{"theme.xml", themeXml}});
    WriteZip(plain.File("plain.slvtpl"),
             {{"template.xml", slvtest::PlainXml("template", "dvd-case", templateXml.size())}});
    WriteZip(plain.File("plain.slvtheme"), {{"theme.xml", slvtest::PlainXml("theme", "disc", themeXml.size())}});

    // The files listed, and ten for each warning that names a file of the
    // folder and why it was skipped.
    auto start = [](CFolder const& folder) {
        return slvtest::RunInChild([&folder] {
            zuvo::P<CTemplateManager> templates = zuvo::newObj<CTemplateManager>();
            zuvo::P<CThemeManager> themes = zuvo::newObj<CThemeManager>();
            templates->Init(folder.Dir());
            themes->Init(folder.Dir());
            int answer = templates->GetCount() + themes->GetCount();
            std::vector<std::string> texts = Texts(templates->GetSkippedFiles());
            for (std::string const& text : Texts(themes->GetSkippedFiles())) texts.push_back(text);
            for (std::string const& text : texts) {
                bool const named = text.find(folder.FilePath("entities.slvtpl")) != std::string::npos ||
                                   text.find(folder.FilePath("entities.slvtheme")) != std::string::npos;
                if (named && text.find(".xml\" has a document type with an internal subset") != std::string::npos)
                    answer += 10;
            }
            return answer;
        });
    };
    slvtest::SChildRun const plainRun = start(plain);
    slvtest::SChildRun const entitiesRun = start(entities);
    EXPECT_EQ(2, plainRun.status);
    EXPECT_EQ(20, entitiesRun.status);
    EXPECT_LE(entitiesRun.growthKiB, 2 * plainRun.growthKiB + 16 * 1024) << "plain: " << plainRun.growthKiB << " KiB";
}

// The same document type behind a UTF-16 declaration naming an 8-bit
// encoding, which expat would follow while the check read 16-bit units: the
// template and the theme are passed over as unreadable, in not much more
// memory than plain files take.
TEST(TemplateManager, Utf16FilesDeclaringAnEightBitEncodingAreSkippedInLittleMemory) {
    CFolder plain;
    CFolder utf16;
    ASSERT_TRUE(plain.ok() && utf16.ok());
    std::string const templateXml = slvtest::Utf16DeclaringLatin1("template", "dvd-case");
    std::string const themeXml = slvtest::Utf16DeclaringLatin1("theme", "disc");
    WriteZip(utf16.File("utf16.slvtpl"), {{"template.xml", templateXml}});
    WriteZip(utf16.File("utf16.slvtheme"), {{"theme.xml", themeXml}});
    WriteZip(plain.File("plain.slvtpl"),
             {{"template.xml", slvtest::PlainXml("template", "dvd-case", templateXml.size())}});
    WriteZip(plain.File("plain.slvtheme"), {{"theme.xml", slvtest::PlainXml("theme", "disc", themeXml.size())}});

    // The files listed.
    auto start = [](CFolder const& folder) {
        return slvtest::RunInChild([&folder] {
            wxLogNull quiet;
            zuvo::P<CTemplateManager> templates = zuvo::newObj<CTemplateManager>();
            zuvo::P<CThemeManager> themes = zuvo::newObj<CThemeManager>();
            templates->Init(folder.Dir());
            themes->Init(folder.Dir());
            return templates->GetCount() + themes->GetCount();
        });
    };
    slvtest::SChildRun const plainRun = start(plain);
    slvtest::SChildRun const utf16Run = start(utf16);
    EXPECT_EQ(2, plainRun.status);
    EXPECT_EQ(0, utf16Run.status);
    EXPECT_LE(utf16Run.growthKiB, 2 * plainRun.growthKiB + 16 * 1024) << "plain: " << plainRun.growthKiB << " KiB";
}

TEST(TemplateManager, EqualNamesAndEmptyFolders) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    zuvo::P<CTemplateManager> empty = zuvo::newObj<CTemplateManager>();
    empty->Init(folder.Dir());
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->GetImages()->GetImageCount(), 0);

    zuvo::P<CTemplateManager> missing = zuvo::newObj<CTemplateManager>();
    missing->Init(wxFileName::DirName(folder.Path() + "/none"));
    EXPECT_EQ(missing->GetCount(), 0);

    // Two names that differ in case only: the first in sorted order is found.
    SaveThumbnailTemplate(folder.File("party.slvtpl"), 1, {});
    SaveThumbnailTemplate(folder.File("Party.slvtpl"), 2, {});
    zuvo::P<CTemplateManager> manager = zuvo::newObj<CTemplateManager>();
    manager->Init(folder.Dir());
    ASSERT_EQ(Names(*manager), (std::vector<std::string>{"Party", "party"}));
    EXPECT_EQ(manager->FindByName("PARTY").get(), manager->GetItem(0).get());
    // AddThumb takes the placeholder for null.
    int const at = manager->AddThumb(nullptr);
    EXPECT_EQ(at, 22);
    EXPECT_EQ(RedOf(manager->GetImages(), at), 0);
}

TEST(ThemeManager, ReadsSortedFilesOnce) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    SaveTheme(folder.File("green.slvtheme"), 70);
    SaveTheme(folder.File("Blue.slvtheme"), 0);
    SaveTheme(folder.File("Red.slvtheme"), 90);
    SaveTheme(folder.File("Throws.slvtheme"), 95);
    SaveTheme(folder.File(".hidden.slvtheme"), 99);
    AddDistractions(folder, ".slvtheme");

    zuvo::P<CThemeManager> manager = zuvo::newObj<CThemeManager>();
    manager->SetFileReader([](CTheme& theme, wxFileName const& file) {
        if (file.GetName() == "Throws") throw std::runtime_error("broken on purpose");
        return theme.LoadFromFile(file, nullptr, true);
    });
    manager->Init(folder.Dir());
    ASSERT_EQ(Names(*manager), (std::vector<std::string>{"Blue", "green", "Red"}));
    wxImageList* images = manager->GetImages();
    ASSERT_EQ(images->GetImageCount(), 3);
    EXPECT_EQ(RedOf(images, 0), 0);
    EXPECT_EQ(RedOf(images, 1), 70);
    EXPECT_EQ(RedOf(images, 2), 90);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(manager->GetItem(i)->IsPreloaded());
        for (int j = 0; j < 10; ++j) EXPECT_TRUE(manager->GetItem(i)->GetItem(j)->IsEmpty());
    }
    EXPECT_EQ(manager->FindByName("GREEN").get(), manager->GetItem(1).get());
    EXPECT_FALSE(manager->FindByName("Throws"));

    // Later Inits, and themes saved afterwards, change nothing.
    SaveTheme(folder.File("Amber.slvtheme"), 5);
    manager->Init(folder.Dir());
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Blue", "green", "Red"}));
    EXPECT_EQ(manager->GetImages(), images);
    EXPECT_EQ(images->GetImageCount(), 3);

    zuvo::P<CThemeManager> missing = zuvo::newObj<CThemeManager>();
    missing->Init(wxFileName::DirName(folder.Path() + "/none"));
    EXPECT_EQ(missing->GetCount(), 0);
    EXPECT_EQ(missing->GetImages()->GetImageCount(), 0);
}

// Files the lists cannot read reach the program's log when it is asked for
// them (it begins after the lists), each file once with why; a reload logs
// only the files it newly skips.
TEST(Managers, LogEachSkippedFileOnce) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    SaveThumbnailTemplate(folder.File("good.slvtpl"), 0, {});
    SaveTheme(folder.File("good.slvtheme"), 0);
    WriteBytes(folder.File("broken.slvtpl"), "no zip at all");
    WriteBytes(folder.File("broken.slvtheme"), "no zip at all");
    std::string const brokenTemplate = "2 slv: \"" + folder.FilePath("broken.slvtpl") +
                                       "\" cannot be opened as a template: it is no zip file holding \"template.xml\".";
    std::string const brokenTheme = "2 slv: \"" + folder.FilePath("broken.slvtheme") +
                                    "\" cannot be opened as a theme: it is no zip file holding \"theme.xml\".";

    CLogLines log;
    zuvo::P<CTemplateManager> templates = zuvo::newObj<CTemplateManager>();
    zuvo::P<CThemeManager> themes = zuvo::newObj<CThemeManager>();
    templates->Init(folder.Dir());
    themes->Init(folder.Dir());
    EXPECT_EQ(Names(*templates), (std::vector<std::string>{"good"}));
    EXPECT_EQ(Names(*themes), (std::vector<std::string>{"good"}));
    EXPECT_TRUE(log.lines.empty());
    themes->LogSkippedFiles();
    templates->LogSkippedFiles();
    EXPECT_EQ(log.lines, (std::vector<std::string>{brokenTheme, brokenTemplate}));
    themes->LogSkippedFiles();
    templates->LogSkippedFiles();
    EXPECT_EQ(log.lines.size(), 2u);

    log.lines.clear();
    WriteZip(folder.File("other.slvtpl"), {{"template.xml", "<template>"}});
    templates->Reload();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"2 slv: \"" + folder.FilePath("other.slvtpl") +
                                                   "\" cannot be opened as a template: its \"template.xml\" is no "
                                                   "well-formed XML."}));
    EXPECT_EQ(templates->GetSkippedFiles().size(), 2u);
}
