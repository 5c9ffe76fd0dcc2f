// Templates and themes with their items: the ten items, the zip files as
// outside tools read them, reading hand-made files, preloaded copies and
// display names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/repeated.h"
#include <wx/bitmap.h>
#include <wx/dir.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include "ThemeFixtures.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicUnknown.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/storage/ZipResources.h"
#include "slv/LaterVersion.h"
#include "slv/TranslationManager.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/picture_files.h"
#include "wxutil/WXString.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/values/StringLocalizer.h"

using namespace themetest;
using slv::CTemplate;
using slv::CTheme;

namespace {

// Items in the order every new template and theme has them.
struct SSlot {
    slv::ItemType type;
    bool folded;
};
SSlot const slots[10] = {{slv::ItemTypeDVDCase, false},        {slv::ItemTypeBooklet, false},
                         {slv::ItemTypeBooklet, true},         {slv::ItemTypeSlimCase, false},
                         {slv::ItemTypeSlimCase, true},        {slv::ItemTypeJewelCaseFront, false},
                         {slv::ItemTypeJewelCaseFront, true},  {slv::ItemTypeJewelCaseBack, false},
                         {slv::ItemTypeDisc, false},           {slv::ItemTypeBluRayCase, false}};

// Item indexes of the template that hold a design.
std::vector<int> NonEmpty(CTemplate& tpl) {
    std::vector<int> indexes;
    for (int i = 0; i < tpl.GetItemCount(); ++i)
        if (!tpl.GetItem(i)->IsEmpty()) indexes.push_back(i);
    return indexes;
}

int Elements(CTemplate& tpl, int index) {
    return tpl.GetItem(index)->GetGraphicDocument()->GetItemCount();
}

wxBitmap Picture(int width, int height, bool alpha, unsigned char red) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, 40, 90);
    if (alpha) image.InitAlpha();
    return wxBitmap(image);
}

} // namespace

// ------------------------------------------------------------------ items

TEST(DesignItems, NewDesignsHoldTenItemsInOrder) {
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    ASSERT_EQ(tpl->GetItemCount(), 10);
    ASSERT_EQ(theme->GetItemCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        zuvo::P<slv::CTemplateItem> item = tpl->GetItem(i);
        EXPECT_EQ(item->GetType(), slots[i].type);
        EXPECT_EQ(item->GetFolded(), slots[i].folded);
        EXPECT_TRUE(item->IsEmpty());
        EXPECT_EQ(item->GetImageIndex(), -1);
        EXPECT_EQ(item->GetThumbnail(), nullptr);
        EXPECT_EQ(theme->GetItem(i)->GetType(), slots[i].type);
        EXPECT_EQ(theme->GetItem(i)->GetFolded(), slots[i].folded);
        zuvo::P<slv::CSheetItemFormat> plain = slv::CSheetItemFormat::NewInstance(slots[i].type);
        zuvo::P<slv::CSheetItemFormat> format = item->GetFormat();
        if (slots[i].folded) {
            EXPECT_DOUBLE_EQ(format->GetWidthFold(), plain->GetWidth());
            EXPECT_DOUBLE_EQ(format->GetWidth(), 2 * plain->GetWidth());
        } else {
            EXPECT_DOUBLE_EQ(format->GetWidth(), plain->GetWidth());
        }
        // The document's area is the format's.
        graphics::SRect const box = item->GetGraphicDocument()->GetContentBox();
        EXPECT_DOUBLE_EQ(box.width, format->GetWidth());
        EXPECT_DOUBLE_EQ(box.height, format->GetHeight());
    }
    // Folded variants tell themselves apart by name.
    EXPECT_NE(tpl->GetItem(1)->GetDisplayName(), tpl->GetItem(2)->GetDisplayName());
}

TEST(DesignItems, FindItemFormatComparesTypeAndFoldOnly) {
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    zuvo::P<slv::CSheetItemFormat> booklet = slv::CSheetItemFormat::NewInstance(slv::ItemTypeBooklet);
    booklet->SetWidth(333);
    EXPECT_EQ(tpl->FindItemFormat(booklet.get()).get(), tpl->GetItem(1).get());
    EXPECT_EQ(theme->FindThemeItemFormat(booklet.get()).get(), theme->GetItem(1).get());
    booklet->SetFolded(true);
    EXPECT_EQ(tpl->FindItemFormat(booklet.get()).get(), tpl->GetItem(2).get());
    zuvo::P<slv::CSheetItemFormat> disc = slv::CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
    disc->SetFolded(true);
    EXPECT_FALSE(tpl->FindItemFormat(disc.get()));
    EXPECT_FALSE(theme->FindThemeItemFormat(disc.get()));
    EXPECT_FALSE(tpl->FindItemFormat(nullptr));
}

TEST(DesignItems, ThumbnailIsTheItemsOwn) {
    zuvo::P<slv::CTemplateItem> item = zuvo::newObj<slv::CTemplateItem>();
    {
        wxBitmap given = Picture(10, 8, false, 200);
        item->SetThumbnail(given);
    }
    ASSERT_NE(item->GetThumbnail(), nullptr);
    EXPECT_EQ(item->GetThumbnail()->GetWidth(), 10);
    EXPECT_EQ(item->GetThumbnail()->ConvertToImage().GetRed(3, 3), 200);
    item->ClearThumbnail();
    EXPECT_EQ(item->GetThumbnail(), nullptr);
}

TEST(DesignItems, ItemElementHoldsThumbnailFormatAndDocument) {
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    zuvo::P<slv::CTemplateItem> item = tpl->GetItem(6);
    item->GetGraphicDocument()->Add(Rect(graphics::SRect(2, 2, 10, 10)).get());
    graphics::CBase64Resources store;
    wxXmlNode plain(wxXML_ELEMENT_NODE, "jewel-case-front");
    item->SaveToXML(&plain, store);
    ASSERT_NE(plain.GetChildren(), nullptr);
    EXPECT_EQ(plain.GetChildren()->GetName(), "format");
    ASSERT_NE(plain.GetChildren()->GetNext(), nullptr);
    EXPECT_EQ(plain.GetChildren()->GetNext()->GetName(), "graphic-document");
    EXPECT_EQ(plain.GetChildren()->GetNext()->GetNext(), nullptr);

    item->SetThumbnail(Picture(16, 12, true, 10));
    wxXmlNode full(wxXML_ELEMENT_NODE, "Jewel-Case-Front");
    item->SaveToXML(&full, store);
    EXPECT_EQ(full.GetChildren()->GetName(), "attachment-thumbnail");

    // Read back: type from the name in any case, the thumbnail, and with the
    // skip flag no document.
    for (bool skip : {false, true}) {
        zuvo::P<slv::CTemplateItem> read = zuvo::newObj<slv::CTemplateItem>();
        read->LoadFromXML(&full, store, skip);
        EXPECT_EQ(read->GetType(), slv::ItemTypeJewelCaseFront);
        EXPECT_TRUE(read->GetFolded());
        ASSERT_NE(read->GetThumbnail(), nullptr);
        EXPECT_EQ(read->GetThumbnail()->GetWidth(), 16);
        EXPECT_EQ(read->IsEmpty(), skip);
    }
    full.SetName("no-such-part");
    zuvo::P<slv::CThemeItem> themed = zuvo::newObj<slv::CThemeItem>();
    themed->LoadFromXML(&full, store);
    EXPECT_EQ(themed->GetType(), slv::ItemTypeDVDCase);
    EXPECT_FALSE(themed->IsEmpty());
}

// ------------------------------------------------------------------ saving

TEST(DesignSaving, NewTemplateWritesOnlyItsRoot) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    wxFileName const file = folder.File("Empty.slvtpl");
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    tpl->SaveToFile(file);
    EXPECT_EQ(tpl->GetFileName().GetFullPath(), file.GetFullPath());
    EXPECT_EQ(utf8(tpl->GetName()), "Empty");
    EXPECT_EQ(ZipEntries(file), "template.xml 8\n");
    EXPECT_EQ(XmlOutline(file, "template.xml"), "template [('version', '2')] True\n");
    EXPECT_EQ(XmlLint(file, "template.xml", folder.Path()), "ok");
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"Empty.slvtpl"});

    wxFileName const themeFile = folder.File("Empty.slvtheme");
    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    theme->SaveToFile(themeFile);
    EXPECT_EQ(ZipEntries(themeFile), "theme.xml 8\n");
    EXPECT_EQ(XmlOutline(themeFile, "theme.xml"), "theme [('version', '2')] True\n");
}

TEST(DesignSaving, FailedWriteThrowsAndKeepsTheOldFile) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    wxFileName const file = folder.File("Kept.slvtpl");
    WriteBytes(file, "the old bytes");
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    tpl->GetItem(0)->GetGraphicDocument()->Add(Rect(graphics::SRect(1, 1, 4, 4)).get());
    wxFileName const earlier = folder.File("Earlier.slvtpl");
    tpl->SaveToFile(earlier);
    std::vector<std::string> const listing = folder.Listing();

    // A folder that does not exist.
    wxFileName const missing(folder.Path() + "/gone", "New.slvtpl");
    try {
        tpl->SaveToFile(missing);
        ADD_FAILURE() << "no error";
    } catch (wxutil::CWXError const& error) {
        EXPECT_NE(std::string(error.what()).find("New.slvtpl"), std::string::npos) << error.what();
    }
    EXPECT_EQ(tpl->GetFileName().GetFullPath(), earlier.GetFullPath());

    // A write that fails half-way, for a template and for a theme.
    tpl->SetFileWriter([](int fd, std::string const& bytes) {
        return ::write(fd, bytes.data(), bytes.size() / 2) > 0 && false;
    });
    EXPECT_THROW(tpl->SaveToFile(file), wxutil::CWXError);
    EXPECT_EQ(ReadBytes(file), "the old bytes");
    EXPECT_EQ(tpl->GetFileName().GetFullPath(), earlier.GetFullPath());

    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    theme->SetFileWriter([](int, std::string const&) { return false; });
    EXPECT_THROW(theme->SaveToFile(file), wxutil::CWXError);
    EXPECT_EQ(ReadBytes(file), "the old bytes");
    EXPECT_EQ(utf8(theme->GetName()), "");
    EXPECT_EQ(folder.Listing(), listing);

    // A working writer replaces the file.
    tpl->SetFileWriter(nullptr);
    tpl->SaveToFile(file);
    EXPECT_EQ(ZipEntries(file).substr(0, 12), "template.xml");
}

// A theme or template save that the system refuses says what happened, the
// system's reason beside it, and what the user can do; the file stays.
TEST(DesignSaving, AFailedSaveSaysWhatHappenedAndWhatTheUserCanDo) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    struct SCase {
        char const* kind;
        char const* name;
        bool readOnly;
        // Errno of the seam's writes, 0 for the real ones.
        int writeError;
        char const* expected;
    } const cases[] = {
        {"theme", "Locked.slvtheme", true, 0,
         "you may not write to this file or to its folder (%s). Save it under another name, in a folder of "
         "yours."},
        {"template", "Locked.slvtpl", true, 0,
         "you may not write to this file or to its folder (%s). Save it under another name, in a folder of "
         "yours."},
        {"theme", "Full.slvtheme", false, ENOSPC,
         "the disk is full (%s). Free some space on it, or save it on another disk."},
        {"template", "Quota.slvtpl", false, EDQUOT,
         "your share of the disk is used up (%s). Free some of your space on it, or save it on another disk."},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = folder.File(c.name);
        WriteBytes(file, "the old bytes");
        if (c.readOnly) ::chmod(file.GetFullPath().fn_str(), 0444);
        slv::DesignFileWriter writer;
        if (c.writeError != 0) {
            writer = [&c](int, std::string const&) {
                errno = c.writeError;
                return false;
            };
        }
        std::string text = "no error";
        try {
            if (std::string(c.kind) == "theme") {
                zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
                theme->SetFileWriter(writer);
                theme->SaveToFile(file);
            } else {
                zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
                tpl->SetFileWriter(writer);
                tpl->SaveToFile(file);
            }
        } catch (wxutil::CWXError const& error) {
            text = error.what();
        }
        int const cause = c.readOnly ? EACCES : c.writeError;
        std::string expected = std::regex_replace(std::string(c.expected), std::regex("%s"), std::strerror(cause));
        EXPECT_EQ(text, std::string("Could not write the ") + c.kind + " to \"" + utf8(file.GetFullPath()) + "\": " +
                            expected);
        ::chmod(file.GetFullPath().fn_str(), 0644);
        EXPECT_EQ(ReadBytes(file), "the old bytes");
    }
}

TEST(DesignSaving, LayoutOfThumbnailsItemsAndPictures) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    wxFileName const file = folder.File("Layout.slvtpl");
    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    tpl->SetThumbnail(Picture(128, 96, true, 250));
    tpl->GetItem(2)->GetGraphicDocument()->Add(Rect(graphics::SRect(3, 3, 20, 20)).get());
    zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
    image->SetSize(graphics::SSize(30, 30));
    image->SetBitmap(Picture(20, 20, true, 100));
    tpl->GetItem(8)->GetGraphicDocument()->Add(image.get());
    tpl->UpdateItemThumbNails();
    tpl->SaveToFile(file);

    // Each picture stored or deflated, whichever takes the fewer bytes; the
    // XML deflated.
    std::string const kinds = ZipEntryKinds(file);
    EXPECT_EQ(kinds.find("more"), std::string::npos) << kinds;
    EXPECT_EQ(std::regex_replace(kinds, std::regex(" (stored|deflated)"), ""),
              "image0.png\nimage1.png\nimage2.png\nimage3.png\ntemplate.xml 8\n");
    std::string const listing = Capture({"unzip", "-v", utf8(file.GetFullPath())});
    EXPECT_NE(listing.find("Defl"), std::string::npos) << listing;
    EXPECT_EQ(XmlOutline(file, "template.xml"),
              "template [('version', '2')] True\n"
              "attachment-thumbnail:  \n"
              "booklet: attachment-thumbnail format graphic-document true\n"
              "disc: attachment-thumbnail format graphic-document None\n");
    EXPECT_EQ(XmlLint(file, "template.xml", folder.Path()), "ok");

    zuvo::P<CTemplate> read = zuvo::newObj<CTemplate>();
    ASSERT_TRUE(read->LoadFromFile(file, nullptr, false));
    EXPECT_EQ(NonEmpty(*read), (std::vector<int>{2, 8}));
    ASSERT_NE(read->GetThumbnail(), nullptr);
    EXPECT_EQ(read->GetThumbnail()->ConvertToImage().GetRed(5, 5), 250);
    EXPECT_NE(read->GetItem(2)->GetThumbnail(), nullptr);
    EXPECT_EQ(read->GetItem(1)->GetThumbnail(), nullptr);
    ASSERT_EQ(Elements(*read, 8), 1);
    auto* readImage = dynamic_cast<graphics::CGraphicImage*>(read->GetItem(8)->GetGraphicDocument()->GetItem(0).get());
    ASSERT_NE(readImage, nullptr);

    // A theme writes "theme.xml" and no item thumbnails.
    wxFileName const themeFile = folder.File("Layout.slvtheme");
    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    theme->SetThumbnail(Picture(128, 96, false, 30));
    theme->GetItem(8)->GetGraphicDocument()->Add(Rect(graphics::SRect(3, 3, 20, 20)).get());
    theme->SaveToFile(themeFile);
    std::string const themeKinds = ZipEntryKinds(themeFile);
    EXPECT_EQ(std::regex_replace(themeKinds, std::regex(" (stored|deflated)"), ""), "image0.jpg\ntheme.xml 8\n");
    EXPECT_EQ(XmlOutline(themeFile, "theme.xml"),
              "theme [('version', '2')] True\n"
              "attachment-thumbnail:  \n"
              "disc: format graphic-document None\n");
}

// ------------------------------------------------------------------ reading

namespace {

struct SReadCase {
    char const* what;
    std::string xml;
    slv::ItemType filterType;  // -1: no filter
    bool filterFolded;
    std::vector<std::pair<int, int>> expected;  // item index, element count
};

} // namespace

TEST(DesignReading, TableOfFiles) {
    using slv::ItemType;
    ItemType const none = static_cast<ItemType>(-1);
    std::vector<SReadCase> const cases = {
        {"other root and version", DesignXml("bar", {{"booklet", slv::ItemTypeBooklet}}, "version=\"7\""), none, false,
         {{1, 1}}},
        {"name in other case", DesignXml("template", {{"Jewel-Case-Front", slv::ItemTypeJewelCaseFront}}), none,
         false, {{5, 1}}},
        // A later version's part: no item, and no DVD case's design.
        {"unknown name", DesignXml("template", {{"sleeve", slv::ItemTypeDisc}}), none, false, {}},
        {"later twin wins", DesignXml("template", {{"booklet", slv::ItemTypeBooklet, false, 1},
                                                   {"booklet", slv::ItemTypeBooklet, false, 2}}),
         none, false, {{1, 2}}},
        {"filter reads the first and stops",
         DesignXml("template", {{"disc", slv::ItemTypeDisc, false, 3},
                                {"booklet", slv::ItemTypeBooklet, false, 1},
                                {"booklet", slv::ItemTypeBooklet, false, 2},
                                {"disc", slv::ItemTypeDisc, false, 4}}),
         slv::ItemTypeBooklet, false, {{1, 1}}},
        {"filter for an absent item", DesignXml("template", {{"booklet", slv::ItemTypeBooklet}}), slv::ItemTypeDisc,
         false, {}},
        {"folded filter", DesignXml("template", {{"booklet", slv::ItemTypeBooklet, false, 1},
                                                 {"booklet", slv::ItemTypeBooklet, true, 2}}),
         slv::ItemTypeBooklet, true, {{2, 2}}},
        {"folded disc dropped", DesignXml("template", {{"disc", slv::ItemTypeDisc, true, 1},
                                                       {"booklet", slv::ItemTypeBooklet, true, 1}}),
         none, false, {{2, 1}}},
        {"item without format or document skipped",
         DesignXml("template", {{"disc", slv::ItemTypeDisc, false, 1, false, true},
                                {"booklet", slv::ItemTypeBooklet, false, 1, true, false},
                                {"slim-case", slv::ItemTypeSlimCase, false, 2}}),
         none, false, {{3, 2}}},
        {"item without format skipped under a filter",
         DesignXml("template", {{"disc", slv::ItemTypeDisc, false, 1, false, true},
                                {"disc", slv::ItemTypeDisc, false, 3}}),
         slv::ItemTypeDisc, false, {{8, 3}}},
    };
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    for (SReadCase const& c : cases) {
        SCOPED_TRACE(c.what);
        wxFileName const file = folder.File("Case.slvtpl");
        WriteZip(file, {{"template.xml", c.xml}});
        zuvo::P<slv::CSheetItemFormat> filter;
        if (c.filterType != none) {
            filter = slv::CSheetItemFormat::NewInstance(c.filterType);
            filter->SetFolded(c.filterFolded);
        }
        zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
        tpl->GetItem(9)->GetGraphicDocument()->Add(Rect(graphics::SRect(1, 1, 2, 2)).get());
        ASSERT_TRUE(tpl->LoadFromFile(file, filter.get(), false));
        std::vector<std::pair<int, int>> found;
        for (int i : NonEmpty(*tpl)) found.emplace_back(i, Elements(*tpl, i));
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(utf8(tpl->GetName()), "Case");
        EXPECT_FALSE(tpl->IsPreloaded());

        // The theme reads the same.
        WriteZip(file, {{"theme.xml", c.xml}});
        zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
        ASSERT_TRUE(theme->LoadFromFile(file, filter.get(), false));
        std::vector<std::pair<int, int>> themed;
        for (int i = 0; i < theme->GetItemCount(); ++i)
            if (!theme->GetItem(i)->IsEmpty())
                themed.emplace_back(i, theme->GetItem(i)->GetGraphicDocument()->GetItemCount());
        EXPECT_EQ(themed, c.expected);
    }
}

// Each says why, by the file's name.
TEST(DesignReading, UnreadableFilesLeaveTheTemplate) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const good = DesignXml("template", {{"disc", slv::ItemTypeDisc}});
    struct SBad {
        char const* what;
        std::function<void(wxFileName const&)> make;
        char const* why;  // of the template
    };
    std::string const noZip = "it is no zip file holding \"template.xml\".";
    std::string const malformed = "its \"template.xml\" is no well-formed XML.";
    std::vector<SBad> const cases = {
        {"no template.xml", [&](wxFileName const& f) { WriteZip(f, {{"Template.xml", good}, {"theme.xml", good}}); },
         noZip.c_str()},
        {"malformed xml", [](wxFileName const& f) { WriteZip(f, {{"template.xml", "<template><disc></template>"}}); },
         malformed.c_str()},
        {"empty xml", [](wxFileName const& f) { WriteZip(f, {{"template.xml", ""}}); }, malformed.c_str()},
        {"no zip", [&](wxFileName const& f) { WriteBytes(f, good); }, noZip.c_str()},
        {"empty file", [](wxFileName const& f) { WriteBytes(f, ""); }, noZip.c_str()},
        {"missing file", [](wxFileName const&) {}, "there is no such file."},
    };
    wxFileName const kept = folder.File("Kept.slvtpl");
    WriteZip(kept, {{"template.xml", DesignXml("template", {{"booklet", slv::ItemTypeBooklet, false, 2}})}});
    for (SBad const& c : cases) {
        SCOPED_TRACE(c.what);
        wxFileName const file = folder.File(wxString("Bad-") + c.what + ".slvtpl");
        c.make(file);
        zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
        ASSERT_TRUE(tpl->LoadFromFile(kept, nullptr, false));
        wxString problem;
        EXPECT_FALSE(tpl->LoadFromFile(file, nullptr, true, &problem));
        std::string const path = utf8(file.GetFullPath());
        EXPECT_EQ(utf8(problem), "\"" + path + "\" cannot be opened as a template: " + c.why);
        EXPECT_FALSE(tpl->LoadFromFile(file, nullptr, true));
        EXPECT_EQ(NonEmpty(*tpl), std::vector<int>{1});
        EXPECT_EQ(Elements(*tpl, 1), 2);
        EXPECT_EQ(utf8(tpl->GetName()), "Kept");
        EXPECT_FALSE(tpl->IsPreloaded());
        // The file without "template.xml" holds a "theme.xml".
        zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
        wxString themeProblem;
        bool const holdsTheme = std::string(c.what) == "no template.xml";
        EXPECT_EQ(theme->LoadFromFile(file, nullptr, false, &themeProblem), holdsTheme);
        // None of the others holds a "theme.xml".
        std::string const themeWhy =
            std::string(c.what) == "missing file" ? c.why : "it is no zip file holding \"theme.xml\".";
        EXPECT_EQ(utf8(themeProblem), holdsTheme ? "" : "\"" + path + "\" cannot be opened as a theme: " + themeWhy);
    }
}

// A FIFO among the templates would keep the list waiting for a writer, and
// /dev/zero has no end: both read as files that cannot be read, at once, in
// a child that a minute ends.
TEST(DesignReading, FilesThatAreNoRegularFilesAreRefusedAtOnce) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const fifo = folder.FilePath("Fifo.slvtpl");
    ASSERT_TRUE(picturetest::MakeFifo(fifo));
    for (std::string const& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        childtest::SChildRun const run = childtest::RunInChild([&path] {
            alarm(60);
            wxFileName const file(wxString::FromUTF8(path));
            bool const read = zuvo::newObj<CTemplate>()->LoadFromFile(file, nullptr, true) ||
                              zuvo::newObj<CTheme>()->LoadFromFile(file, nullptr, false);
            return read ? 1 : 0;
        });
        EXPECT_EQ(0, run.status) << "-1: ended by a signal, 1: read";
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
    // A template file still reads.
    wxFileName const good = folder.File("Good.slvtpl");
    WriteZip(good, {{"template.xml", DesignXml("template", {{"disc", slv::ItemTypeDisc}})}});
    EXPECT_TRUE(zuvo::newObj<CTemplate>()->LoadFromFile(good, nullptr, false));
}

TEST(DesignReading, PreloadedCopiesAreLight) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    zuvo::P<CTemplate> source = zuvo::newObj<CTemplate>();
    zuvo::P<CTheme> themeSource = zuvo::newObj<CTheme>();
    themeSource->SetThumbnail(Picture(128, 96, true, 77));
    for (int i : {0, 2, 6, 9}) {
        for (int n = 0; n < 3; ++n) {
            source->GetItem(i)->GetGraphicDocument()->Add(Rect(graphics::SRect(n, n, 5, 5)).get());
            themeSource->GetItem(i)->GetGraphicDocument()->Add(Rect(graphics::SRect(n, n, 5, 5)).get());
        }
    }
    source->SaveToFile(folder.File("Light.slvtpl"));
    themeSource->SaveToFile(folder.File("Light.slvtheme"));

    zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
    ASSERT_TRUE(tpl->LoadFromFile(folder.File("Light.slvtpl"), nullptr, true));
    EXPECT_TRUE(tpl->IsPreloaded());
    EXPECT_EQ(NonEmpty(*tpl), (std::vector<int>{0, 2, 6, 9}));
    for (int i : {0, 2, 6, 9}) {
        ASSERT_EQ(Elements(*tpl, i), 1);
        EXPECT_NE(dynamic_cast<graphics::CGraphicRectangle*>(tpl->GetItem(i)->GetGraphicDocument()->GetItem(0).get()),
                  nullptr);
    }

    zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
    ASSERT_TRUE(theme->LoadFromFile(folder.File("Light.slvtheme"), nullptr, true));
    EXPECT_TRUE(theme->IsPreloaded());
    for (int i = 0; i < theme->GetItemCount(); ++i) EXPECT_TRUE(theme->GetItem(i)->IsEmpty()) << i;
    ASSERT_NE(theme->GetThumbnail(), nullptr);
    EXPECT_EQ(theme->GetThumbnail()->ConvertToImage().GetRed(1, 1), 77);
    // Read in full again, the designs come back.
    ASSERT_TRUE(theme->LoadFromFile(folder.File("Light.slvtheme"), nullptr, false));
    EXPECT_FALSE(theme->IsPreloaded());
    EXPECT_EQ(theme->GetItem(6)->GetGraphicDocument()->GetItemCount(), 3);
}

TEST(DesignReading, NamesAndDisplayNames) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(wxFileName::Mkdir(folder.Path() + "/sub"));
    std::string const xml = DesignXml("template", {{"disc", slv::ItemTypeDisc}});
    WriteZip(wxFileName(folder.Path() + "/sub", "Party.slvtpl"), {{"template.xml", xml}});
    WriteZip(folder.File("birthday.slvtpl"), {{"template.xml", xml}});

    zuvo::P<CTemplate> party = zuvo::newObj<CTemplate>();
    EXPECT_EQ(utf8(party->GetName()), "");
    ASSERT_TRUE(party->LoadFromFile(wxFileName(folder.Path() + "/sub", "Party.slvtpl"), nullptr, true));
    EXPECT_EQ(utf8(party->GetName()), "Party");
    wxString unknown;
    ASSERT_FALSE(slv::CTranslationManager::Get()->GetTranslation("Party", unknown));
    EXPECT_EQ(utf8(party->GetDisplayName()), "Party");

    SetText("slv.CTranslationManager.Birthday", "Geburtstag");
    zuvo::P<CTemplate> birthday = zuvo::newObj<CTemplate>();
    ASSERT_TRUE(birthday->LoadFromFile(folder.File("birthday.slvtpl"), nullptr, true));
    wxString word;
    ASSERT_TRUE(slv::CTranslationManager::Get()->GetTranslation("birthday", word));
    EXPECT_EQ(utf8(birthday->GetDisplayName()), utf8(word));
    EXPECT_EQ(utf8(birthday->GetDisplayName()), "Geburtstag");

    WriteZip(folder.File("Blue.slvtheme"), {{"theme.xml", xml}});
    WriteZip(folder.File("Green.slvtheme"), {{"theme.xml", xml}});
    SetText("slv.file.Blue.slvtheme", "Blau");
    zuvo::P<CTheme> blue = zuvo::newObj<CTheme>();
    ASSERT_TRUE(blue->LoadFromFile(folder.File("Blue.slvtheme"), nullptr, true));
    EXPECT_EQ(utf8(blue->GetName()), "Blue");
    EXPECT_EQ(utf8(blue->GetDisplayName()), "Blau");
    zuvo::P<CTheme> green = zuvo::newObj<CTheme>();
    ASSERT_TRUE(green->LoadFromFile(folder.File("Green.slvtheme"), nullptr, true));
    EXPECT_EQ(utf8(green->GetDisplayName()), "Green");
}

namespace {

using testsupport::Repeated;

// The bytes the ".xml" entries take in the file, as its directory gives them.
std::string XmlEntryBytesOf(wxFileName const& file) {
    wxFileInputStream in(file.GetFullPath());
    wxZipInputStream zip(in);
    unsigned long long bytes = 0;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        if (entry->GetInternalName().Lower().EndsWith(".xml"))
            bytes += static_cast<unsigned long long>(entry->GetCompressedSize());
        delete entry;
    }
    return std::to_string(bytes);
}

// Reads the file as a theme or a template in a child: 0 when it was read, 1
// when it was refused with exactly the message, 2 otherwise (printed).
childtest::SChildRun ReadInChild(wxFileName const& file, bool theme, std::string const& message) {
    return childtest::RunInChild([&file, theme, &message] {
        try {
            bool const read = theme ? zuvo::newObj<CTheme>()->LoadFromFile(file, nullptr, false)
                                    : zuvo::newObj<CTemplate>()->LoadFromFile(file, nullptr, false);
            return read ? 0 : 2;
        } catch (wxutil::CWXError const& error) {
            std::string const text = utf8(wxutil::toWXString(error.getText()));
            if (text == message) return 1;
            std::fprintf(stderr, "refused: %s\n", text.c_str());
            return 2;
        }
    });
}

} // namespace

// An XML entry of more elements, attributes and texts than its bytes hold
// (990,000 in 4 KB) is refused by the file's name, in little processor time
// and memory; one of as many as a small file holds is read.
TEST(DesignReading, XmlOfMoreNodesThanItsBytesHoldIsRefusedByName) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    for (bool theme : {true, false}) {
        std::string const root = theme ? "theme" : "template";
        SCOPED_TRACE(root);
        std::string const entry = root + ".xml";
        wxFileName const beyond = folder.File("Beyond-" + root + (theme ? ".slvtheme" : ".slvtpl"));
        WriteZip(beyond, {{entry, "<" + root + ">" + Repeated("<a/>", 990000) + "</" + root + ">"}});
        childtest::SChildRun const refused = ReadInChild(
            beyond, theme,
            "\"" + utf8(beyond.GetFullPath()) + "\" cannot be read: its XML holds more than " +
                std::to_string(graphics::XmlNodesFloor) +
                " elements, attributes and texts in all, more than XML entries of " + XmlEntryBytesOf(beyond) +
                " bytes hold.");
        EXPECT_EQ(1, refused.status);
        EXPECT_LT(refused.cpuMillis, 2000);
        EXPECT_LT(refused.growthKiB, 64 * 1024);
        wxFileName const at = folder.File("At-" + root + (theme ? ".slvtheme" : ".slvtpl"));
        WriteZip(at, {{entry, "<" + root + ">" + Repeated("<a/>", graphics::XmlNodesFloor - 1) + "</" + root + ">"}});
        EXPECT_EQ(0, ReadInChild(at, theme, "").status);
    }
}

// The rich texts of a theme count with its "theme.xml": four texts of
// 30,000 nodes each go beyond what a small theme file holds in all, three
// do not.
TEST(DesignReading, RichTextsBeyondWhatAThemeHoldsInAllAreRefusedByName) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\">" +
                             Repeated("<a/>", 30000) + "</richtext>\n";
    for (int count : {3, 4}) {
        SCOPED_TRACE(count);
        zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
        for (int i = 0; i < count; ++i) {
            zuvo::P<graphics::CGraphicText> element = zuvo::newObj<graphics::CGraphicText>();
            element->SetRawText("a", false);
            theme->GetItem(0)->GetGraphicDocument()->Add(element.get());
        }
        wxFileName const file = folder.File(wxString::Format("Texts%d.slvtheme", count));
        theme->SaveToFile(file);
        wxFileInputStream in(file.GetFullPath());
        wxZipInputStream zip(in);
        std::vector<std::pair<std::string, std::string>> entries;
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            std::string bytes;
            char buffer[4096];
            while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) bytes.append(buffer, zip.LastRead());
            std::string const name = utf8(entry->GetName());
            entries.emplace_back(name, name.compare(0, 4, "text") == 0 ? text : bytes);
            delete entry;
        }
        WriteZip(file, entries);
        childtest::SChildRun const run =
            ReadInChild(file, true,
                        "\"" + utf8(file.GetFullPath()) +
                            "\" cannot be read: its XML holds more than 100000 elements, attributes and texts in all, "
                            "more than XML entries of " +
                            XmlEntryBytesOf(file) + " bytes hold.");
        EXPECT_EQ(count == 4 ? 1 : 0, run.status);
    }
}

// The shipped themes unpack to far less than their XML entries may, their
// rich texts included, and hold far fewer elements, attributes and texts.
TEST(DesignReading, TheShippedThemesHoldFarLessThanTheirXmlEntriesMay) {
    wxArrayString themes;
    wxDir::GetAllFiles(buildpaths::sourceDir() + "/data/themes", &themes, "*.slvtheme");
    ASSERT_FALSE(themes.empty());
    for (wxString const& path : themes) {
        SCOPED_TRACE(utf8(path));
        wxFileInputStream in(path);
        wxZipInputStream zip(in);
        size_t nodes = 0;
        size_t bytes = 0;
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            bool const xml = entry->GetName().EndsWith(".xml");
            delete entry;
            if (!xml) continue;
            std::string text;
            char buffer[4096];
            while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) text.append(buffer, zip.LastRead());
            nodes += zuvo::xmlNodeCount(text.data(), text.size(), zuvo::XmlReader::Expat, static_cast<size_t>(-2));
            bytes += text.size();
        }
        zuvo::SXmlLimits const budget = graphics::XmlBudgetOfFile(std::stoull(XmlEntryBytesOf(wxFileName(path))));
        EXPECT_GT(nodes, 5000u);
        EXPECT_LT(nodes, budget.maxNodes / 3);
        EXPECT_LT(bytes, budget.maxBytes / 3);
        EXPECT_TRUE(zuvo::newObj<CTheme>()->LoadFromFile(wxFileName(path), nullptr, false));
    }
}

// ------------------------------------------------------------------ later versions

namespace {

// The kinds of the item's elements, those this version does not know as "?"
// and their name.
template <class Item> std::string KindsOfItem(Item& item) {
    std::string kinds;
    zuvo::P<graphics::CGraphicDocument> design = item.GetGraphicDocument();
    for (int i = 0; i < design->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> element = design->GetItem(i);
        auto const* unknown = dynamic_cast<graphics::CGraphicUnknown const*>(element.get());
        kinds += (unknown != nullptr ? "?" + utf8(unknown->GetKindName())
                                     : utf8(graphics::GraphicTypeToXml(element->GetType()))) + " ";
    }
    return kinds;
}

// What the design read from the file holds: the kinds of each non-empty
// item's elements, after its type.
template <class Design> std::string ItemsOf(Design& design) {
    std::string items;
    for (int i = 0; i < design.GetItemCount(); ++i) {
        if (design.GetItem(i)->IsEmpty()) continue;
        items += utf8(slv::ItemTypeToXml(design.GetItem(i)->GetType())) + ": " + KindsOfItem(*design.GetItem(i));
    }
    return items;
}

template <class Design>
void ExpectLaterDesignKept(CFolder& folder, std::string const& harness, std::string const& extension,
                           std::string const& mainEntry) {
    SCOPED_TRACE(harness);
    std::string const source = latertest::LaterFile(harness, extension);
    latertest::SHeld const read = latertest::HeldIn(source, mainEntry);
    ASSERT_EQ(5u, read.attached.size());
    zuvo::P<Design> design = zuvo::newObj<Design>();
    wxString problem;
    ASSERT_TRUE(design->LoadFromFile(wxFileName(wxString::FromUTF8(source)), nullptr, false, &problem)) << problem;
    // The sleeve designs no DVD case: it is kept apart, as it was read.
    EXPECT_EQ("disc: rectangle ?qr-code ", ItemsOf(*design));
    EXPECT_EQ(std::vector<wxString>{"disc-sleeve"}, design->GetUnknownItemNames());
    wxFileName const saved = folder.File("saved." + extension);
    design->SaveToFile(saved);
    latertest::SHeld const written = latertest::HeldIn(utf8(saved.GetFullPath()), mainEntry);
    EXPECT_EQ(read.attached, written.attached);
    EXPECT_EQ(read.kinds, written.kinds);
    EXPECT_TRUE(written.namesOnce);
    EXPECT_EQ(std::string::npos, written.xml.find("dvd-case")) << written.xml;
    // Read again, it is written the same.
    zuvo::P<Design> again = zuvo::newObj<Design>();
    ASSERT_TRUE(again->LoadFromFile(saved, nullptr, false));
    EXPECT_EQ(std::vector<wxString>{"disc-sleeve"}, again->GetUnknownItemNames());
    wxFileName const savedAgain = folder.File("again." + extension);
    again->SaveToFile(savedAgain);
    EXPECT_EQ(written.xml, latertest::HeldIn(utf8(savedAgain.GetFullPath()), mainEntry).xml);
    // A list's copy and a design read for one item hold nothing of the part.
    zuvo::P<Design> listed = zuvo::newObj<Design>();
    ASSERT_TRUE(listed->LoadFromFile(saved, nullptr, true));
    EXPECT_TRUE(listed->GetUnknownItemNames().empty());
    EXPECT_TRUE(listed->GetItem(0)->IsEmpty());
}

} // namespace

// A theme and a template of a later version: a disc label with an element
// of a kind this version does not know, beside a disc sleeve, a part of an
// item type it does not know, of two designs, which the readers took for a
// DVD case's design. Saved, every attachment names the bytes it named.
TEST(DesignReading, ALaterVersionsPartAndElementsAreKeptAndWrittenBack) {
    CFolder folder;
    ExpectLaterDesignKept<CTheme>(folder, "theme", "slvtheme", "theme.xml");
    ExpectLaterDesignKept<CTemplate>(folder, "template", "slvtpl", "template.xml");
}
