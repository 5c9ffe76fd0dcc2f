// Starting designs from a cover file: which entries count, how a picture is
// placed, and which paper format the design gets.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "ProjectFixtures.h"
#include "slv/Content.h"
#include "support/element_pictures.h"

using namespace projecttest;
using slv::CProject;

namespace {

// Tests give each picture its own size, which is how they later tell which entry landed where.
std::string Jpeg(int width, int height) {
    return ImageBytes(Picture(width, height).ConvertToImage(), wxBITMAP_TYPE_JPEG);
}

// The database's default format for discs, the same for every test here.
zuvo::P<slv::CDocumentFormat> DefaultDiscFormat() {
    // The lambda runs on the first call and later calls return the same object, so one default
    // disc format is registered however many tests ask for it. At 100 x 100 it can be told from
    // the 120 x 120 formats of the tests.
    static zuvo::P<slv::CDocumentFormat> const format = [] {
        zuvo::P<slv::CDocumentFormat> f = AddFormat("default-disc", {slv::ItemTypeDisc}, 100, 100);
        f->SetDefault(true);
        return f;
    }();
    return format;
}

// The stem names the folder and the file, and the import uses it again as the name of the image
// element.
wxFileName CoverFile(std::string const& stem, std::vector<std::pair<std::string, std::string>> const& entries) {
    std::string const path = slvtest::newFolder(stem) + "/" + stem + ".slvcovers";
    WriteZip(path, entries);
    return wxFileName(wxString::FromUTF8(path));
}

// The position in the vector is the target type's value, so a test can set
// expected[slv::TargetTypeDisc] and compare all targets at once.
std::vector<bool> Designs(CProject* project) {
    std::vector<bool> designs;
    for (int t = 0; t < CProject::TargetCount; ++t)
        designs.push_back(project->GetDocument(static_cast<slv::TargetType>(t))->GetDesign());
    return designs;
}

} // namespace

TEST(CoverImport, OnlyExactNamesThatDecodeAsJpegCount) {
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    project->GetDocument(slv::TargetTypeJewelCase)->SetDesign(true);
    std::string const png = ImageBytes(Picture(20, 20).ConvertToImage(), wxBITMAP_TYPE_PNG);
    // Each entry fails one condition: the first is a real JPEG whose extension has the wrong case,
    // the second has the right name but holds PNG data.
    project->ImportFromVirazFile(CoverFile("ignored", {{"disc.JPG", Jpeg(20, 20)}, {"disc.jpg", png}}));
    // The jewel case was designed before the import, so all false shows that the old designs are
    // cleared even when no entry counts.
    EXPECT_EQ(Designs(project.get()), std::vector<bool>(6, false));

    project->GetDocument(slv::TargetTypeDisc)->SetDesign(true);
    // newFolder makes the folder but nobody writes the file. The import must get through this
    // without an exception and still clear the disc's design.
    project->ImportFromVirazFile(wxFileName(wxString::FromUTF8(slvtest::newFolder("none") + "/none.slvcovers")));
    EXPECT_EQ(Designs(project.get()), std::vector<bool>(6, false));
}

TEST(CoverImport, APictureCoversTheItemCentred) {
    zuvo::P<slv::CDocumentFormat> remembered = AddFormat("remembered-disc", {slv::ItemTypeDisc}, 120, 120);
    DefaultDiscFormat();
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    project->GetDocument(slv::TargetTypeJewelCase)->SetDesign(true);
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    disc->SetFormat(remembered.get());
    // This old text must be gone afterwards: the page is expected to hold one element, the
    // picture.
    disc->GetItem(0)->GetGraphicDocument()->Add(TextElement("old", 1, 1).get());
    project->GetContent()->SetTitle("Untouched");
    project->SetPrintCutmarks(true);

    project->ImportFromVirazFile(CoverFile("covers", {{"readme.txt", "hello"}, {"disc.jpg", Jpeg(1000, 500)}}));
    std::vector<bool> expected(6, false);
    expected[slv::TargetTypeDisc] = true;
    EXPECT_EQ(Designs(project.get()), expected);
    // The remembered format stays although the database has a default one.
    EXPECT_EQ(disc->GetFormat().get(), remembered.get());
    ASSERT_EQ(disc->GetItemCount(), 1);
    zuvo::P<graphics::CGraphicDocument> page = disc->GetItem(0)->GetGraphicDocument();
    ASSERT_EQ(page->GetItemCount(), 1);
    auto* image = dynamic_cast<graphics::CGraphicImage*>(page->GetItem(0).get());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(picturetest::BitmapOf(image), nullptr);
    // The bitmap keeps its full pixel size; fitting it to the item changes the element's size
    // alone.
    EXPECT_EQ(picturetest::BitmapOf(image)->GetWidth(), 1000);
    EXPECT_EQ(picturetest::BitmapOf(image)->GetHeight(), 500);
    // Covering takes the larger of the two scales: 120/1000 is 0.12 and 120/500 is 0.24, so 1000 x
    // 500 becomes 240 x 120. Centred at 60, it reaches 60 beyond the item on the left and on the
    // right.
    EXPECT_NEAR(image->GetSize().width, 240, 1e-9);
    EXPECT_NEAR(image->GetSize().height, 120, 1e-9);
    EXPECT_NEAR(image->GetCenter().x, 60, 1e-9);
    EXPECT_NEAR(image->GetCenter().y, 60, 1e-9);
    for (char const* tag : {"background", "from-covers", "auto-rescale"}) EXPECT_TRUE(image->HasTag(tag)) << tag;
    // The count closes the check: the three tags above and no others.
    EXPECT_EQ(image->GetTags().size(), 3u);
    EXPECT_EQ(utf8(image->GetName()), "covers");
    // Unlike NewProject, the import leaves the content and the print options alone. The file name
    // stays empty too, so the cover file does not become the project's own file.
    EXPECT_EQ(utf8(project->GetContent()->GetTitle()), "Untouched");
    EXPECT_TRUE(project->GetPrintCutmarks());
    EXPECT_EQ(project->GetFileName(), wxString());
}

TEST(CoverImport, FormatChoice) {
    zuvo::P<slv::CDocumentFormat> fallback = DefaultDiscFormat();
    zuvo::P<slv::CDocumentFormat> temporary = AddFormat("temporary-disc", {slv::ItemTypeDisc}, 120, 120);
    temporary->SetTemporary(true);
    zuvo::P<slv::CDocumentFormat> unsuitable = AddFormat("dvd-only", {slv::ItemTypeDVDCase});
    zuvo::P<slv::CDocumentFormat> jewel =
        AddFormat("jewel-both", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}, 120, 120);
    jewel->SetDefault(true);
    // The database is the process's: a run again must not meet this default.
    struct SRemoved {
        std::vector<slv::CDocumentFormat*> formats;
        // The destructor also runs when an ASSERT leaves the test early. It is declared after the
        // format pointers and so runs before they are released, while the raw pointers are still
        // valid. The shared default disc format is left out because other tests use it.
        ~SRemoved() {
            for (slv::CDocumentFormat* format : formats) slv::CFormatsManager::Get()->DeleteFormat(format);
        }
    } const removed{{temporary.get(), unsuitable.get(), jewel.get()}};

    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    project->GetDocument(slv::TargetTypeDisc)->SetFormat(temporary.get());
    project->GetDocument(slv::TargetTypeDVDCase)->SetFormat(unsuitable.get());
    // The back comes before the front in the file, so a placement by entry order would swap the
    // two pictures.
    project->ImportFromVirazFile(CoverFile("choice", {{"disc.jpg", Jpeg(50, 50)},
                                                      {"jewel-case-back.jpg", Jpeg(60, 40)},
                                                      {"jewel-case-front.jpg", Jpeg(40, 60)},
                                                      {"blu-ray-case,folded.jpg", Jpeg(30, 30)}}));
    // A temporary format is always replaced.
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    EXPECT_TRUE(disc->GetDesign());
    EXPECT_EQ(disc->GetFormat().get(), fallback.get());
    auto* image = dynamic_cast<graphics::CGraphicImage*>(disc->GetItem(0)->GetGraphicDocument()->GetItem(0).get());
    ASSERT_NE(image, nullptr);
    // A 50 x 50 picture is doubled to 100 x 100 with its centre at 50. With the temporary format
    // of 120 these would be 120 and 60, so the numbers confirm which format was used.
    EXPECT_NEAR(image->GetSize().width, 100, 1e-9);
    EXPECT_NEAR(image->GetCenter().x, 50, 1e-9);
    // Both pictures of the jewel case land on their items.
    zuvo::P<slv::CDocument> jewelDoc = project->GetDocument(slv::TargetTypeJewelCase);
    EXPECT_TRUE(jewelDoc->GetDesign());
    EXPECT_EQ(jewelDoc->GetFormat().get(), jewel.get());
    ASSERT_EQ(jewelDoc->GetItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        zuvo::P<graphics::CGraphicDocument> page = jewelDoc->GetItem(i)->GetGraphicDocument();
        ASSERT_EQ(page->GetItemCount(), 1);
        auto* picture = dynamic_cast<graphics::CGraphicImage*>(page->GetItem(0).get());
        ASSERT_NE(picture, nullptr);
        // Item 0 is the front, 40 pixels wide, and item 1 the back, 60 wide.
        EXPECT_EQ(picturetest::BitmapOf(picture)->GetWidth(), i == 0 ? 40 : 60);
    }
    // No format has a folded Blu-ray item: that target stays undesigned.
    EXPECT_FALSE(project->GetDocument(slv::TargetTypeBluRayCase)->GetDesign());
    EXPECT_EQ(project->GetDocument(slv::TargetTypeBluRayCase)->GetItemCount(), 0);
    EXPECT_FALSE(project->GetDocument(slv::TargetTypeDVDCase)->GetDesign());
    // A target without a picture loses its design but keeps the format it had.
    EXPECT_EQ(project->GetDocument(slv::TargetTypeDVDCase)->GetFormat().get(), unsuitable.get());
}
