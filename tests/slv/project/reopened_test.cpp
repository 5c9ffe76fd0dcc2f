// Projects saved and opened again keep what the first open showed and read:
// pictures damaged after their last row show at every zoom before and after,
// one damaged in its rows gets one answer from every paint, the print and the
// next open, and what a later version made (a part of an item type this
// version does not know, with its place in the format and its designs, and
// elements of unknown kinds) is written back as it was read, every entry it
// names with it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "ProjectFixtures.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicUnknown.h"
#include "graphics/pictures/Picture.h"
#include "graphics/richtext/RichTextPicture.h"
#include "slv/LaterVersion.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetFormat.h"
#include "support/design_paint.h"
#include "support/pdf_print.h"

using namespace projecttest;
using slv::CProject;
using slvtest::newFolder;

namespace {

// The project.xml of a saved project.
std::string ProjectXmlOf(wxFileName const& file) {
    for (auto const& entry : ZipEntries(utf8(file.GetFullPath())))
        if (entry.first == "project.xml") return entry.second;
    return std::string();
}

// What the disc label's one picture shows once the designs were painted
// zoomed in and small; invalid where it shows nothing.
wxImage ShownPicture(CProject const& project) {
    designpaint::PaintDesigns(project, 24, wxSize(320, 240), nullptr);
    designpaint::PaintDesignsSmall(project);
    std::vector<graphics::CGraphicImage*> const images = ImagesOf(project);
    if (images.size() != 1 || !images[0]->GetPicture() || images[0]->GetPicture()->IsDamaged()) return wxImage();
    return images[0]->GetPicture()->GetWhole();
}

} // namespace

TEST(ReopenedProjects, PicturesDamagedAfterTheirLastRowShowBeforeAndAfterASaveAndAnOpen) {
    std::string const folder = newFolder("damaged");
    for (char const* name :
         {"damaged-after-rows-png-end-chunk-checksum-wrong.slvprj", "damaged-after-rows-png-data-sum-wrong.slvprj",
          "damaged-after-rows-png-unknown-critical-chunk-after-data.slvprj",
          "damaged-after-rows-png-chunk-checksum-wrong-after-data.slvprj",
          "damaged-after-rows-jpeg-second-scan.slvprj", "damaged-after-rows-jpeg-refused-marker-after-scan.slvprj"}) {
        SCOPED_TRACE(name);
        wxFileName const file = RegressionIn(folder, name);
        wxFileName const saved = FileIn(folder, "saved.slvprj");
        wxImage shown;
        {
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            ASSERT_EQ("no error", OpenError(project, file));
            shown = ShownPicture(*project);
            ASSERT_TRUE(shown.IsOk());
            project->SaveToFile(saved);
        }
        // Opened again once the first is gone: its picture is another.
        zuvo::P<CProject> again = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(again, saved));
        wxImage const shownAgain = ShownPicture(*again);
        ASSERT_TRUE(shownAgain.IsOk());
        ASSERT_EQ(shown.GetSize(), shownAgain.GetSize());
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + 3 * shown.GetWidth() * shown.GetHeight(),
                               shownAgain.GetData()));
    }
}

namespace {

// The format a file brings goes from the formats when the test ends.
struct SFormatGone {
    std::string id;
    ~SFormatGone() {
        slv::CFormatsManager* const formats = slv::CFormatsManager::Get();
        if (slv::CDocumentFormat* later = formats->FindFormat(wxString::FromUTF8(id))) formats->DeleteFormat(later);
    }
};

// The kinds of the design's elements, those of kinds this version does not
// know as "?" and the name the file gave.
std::vector<std::string> KindsOf(graphics::CGraphicDocument& design) {
    std::vector<std::string> kinds;
    for (int i = 0; i < design.GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> element = design.GetItem(i);
        auto const* unknown = dynamic_cast<graphics::CGraphicUnknown const*>(element.get());
        kinds.push_back(unknown != nullptr ? "?" + utf8(unknown->GetKindName())
                                           : utf8(graphics::GraphicTypeToXml(element->GetType())));
    }
    return kinds;
}

// The first picture of the first text of the project's disc label.
graphics::PictureRef FirstTextPicture(zuvo::P<CProject> const& project) {
    graphics::CGraphicText* const text = FirstText(project);
    wxRichTextBuffer* const buffer = text != nullptr ? text->GetRichTextBuffer() : nullptr;
    wxRichTextParagraph* const paragraph = buffer != nullptr ? buffer->GetParagraphAtLine(0) : nullptr;
    for (size_t i = 0; paragraph != nullptr && i < paragraph->GetChildCount(); ++i)
        if (auto* picture = dynamic_cast<graphics::CRichTextPicture*>(paragraph->GetChild(i)))
            return picture->GetPicture();
    return nullptr;
}

} // namespace

// A text's GIF whose codes are cut short after a full table shows at both
// zooms and in print; a TIFF one of whose strips does not decode shows
// nowhere, as other damaged pictures. Either is saved as its bytes and
// answers the same when opened again.
TEST(ReopenedProjects, APictureDamagedInItsRowsGetsOneAnswerFromEveryPaintThePrintAndTheNextOpen) {
    std::string const folder = newFolder("rows");
    struct {
        char const* name;
        bool shows;
    } const cases[] = {{"text-gif-full-table-kept-codes-cut.slvprj", true},
                       {"text-tiff-lzw-last-strip-one-byte-short.slvprj", false}};
    // Whether the picture shows: to the print, then to the paints, at every
    // level and whole; its bytes into `bytes`.
    auto const answers = [](zuvo::P<CProject> const& project, std::string& bytes) {
        std::vector<bool> shown;
        bool const printed = printtest::PrintToPdf(*project, 150) > 0;
        graphics::PictureRef const picture = FirstTextPicture(project);
        if (!printed || !picture) {
            ADD_FAILURE() << "printed " << printed << ", a picture " << static_cast<bool>(picture);
            return shown;
        }
        shown.push_back(!picture->IsDamaged());
        designpaint::PaintDesigns(*project, 24, wxSize(320, 240), nullptr);
        designpaint::PaintDesignsSmall(*project);
        shown.push_back(!picture->IsDamaged());
        for (int level : {0, 1, 3}) shown.push_back(picture->GetLevel(level).IsOk());
        shown.push_back(picture->GetWhole().IsOk());
        std::vector<char> read;
        bytes = picture->ReadBytes(read) ? std::string(read.begin(), read.end()) : std::string();
        return shown;
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = RegressionIn(folder, c.name);
        wxFileName const saved = FileIn(folder, "saved.slvprj");
        std::vector<bool> const expected(6, c.shows);
        std::string picture;
        {
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            ASSERT_EQ("no error", OpenError(project, file));
            EXPECT_EQ(expected, answers(project, picture));
            ASSERT_FALSE(picture.empty());
            project->SaveToFile(saved);
        }
        zuvo::P<CProject> again = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(again, saved));
        std::string pictureAgain;
        EXPECT_EQ(expected, answers(again, pictureAgain));
        EXPECT_EQ(picture, pictureAgain);
    }
}

TEST(ReopenedProjects, APartOfAnItemTypeOfALaterVersionIsSavedBackWithItsPlaceAndItsDesign) {
    SFormatGone const gone{"fuzz.later"};
    std::string const folder = newFolder("later");
    wxFileName const file = RegressionIn(folder, "later-item-type.slvprj");
    wxFileName const saved = FileIn(folder, "saved.slvprj");
    wxFileName const savedAgain = FileIn(folder, "again.slvprj");
    std::string xml;
    {
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(project, file));
        zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
        ASSERT_EQ(1, disc->GetItemCount());
        EXPECT_EQ(slv::ItemTypeDisc, disc->GetItem(0)->GetType());
        EXPECT_EQ(std::vector<wxString>{"disc-sleeve"}, disc->GetUnknownItemNames());
        EXPECT_EQ(std::vector<wxString>{"disc-sleeve"}, disc->GetFormat()->GetSheet(0)->GetUnknownItemTypes());
        designpaint::PaintDesignsSmall(*project);
        project->SaveToFile(saved);
        xml = ProjectXmlOf(saved);
    }
    // The place and the part as they were read, the part's text and
    // rectangle with it, its text an entry of the file; nothing of a DVD case.
    EXPECT_NE(std::string::npos, xml.find("<item type=\"disc-sleeve\" top-distance=\"150\" left-distance=\"0\" "
                                          "width=\"125\" height=\"125\" window=\"round\"/>"))
        << xml;
    size_t const part = xml.find("<disc-sleeve spine=\"none\">");
    ASSERT_NE(std::string::npos, part) << xml;
    std::string const design = xml.substr(part, xml.find("</disc-sleeve>") - part);
    EXPECT_NE(std::string::npos, design.find("<rectangle "));
    size_t const name = design.find("<attachment-richtextbuffer name=\"");
    ASSERT_NE(std::string::npos, name) << design;
    std::string const entry = design.substr(name + 33, design.find('"', name + 33) - name - 33);
    bool textFound = false;
    for (auto const& stored : ZipEntries(utf8(saved.GetFullPath())))
        if (stored.first == entry) textFound = stored.second.find("Sleeve") != std::string::npos;
    EXPECT_TRUE(textFound) << entry;
    EXPECT_EQ(std::string::npos, xml.find("dvd-case"));

    // Opened again, it is written the same.
    zuvo::P<CProject> again = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(again, saved));
    EXPECT_EQ(std::vector<wxString>{"disc-sleeve"}, again->GetDocument(slv::TargetTypeDisc)->GetUnknownItemNames());
    again->SaveToFile(savedAgain);
    EXPECT_EQ(xml, ProjectXmlOf(savedAgain));
}

// A later version's part of two designs, the inside's picture named as this
// version names the label's, and two elements of kinds this version does not
// know in the label's design: after a save every attachment names the bytes
// it named (no entry lost, none another's, no two entries of one name), the
// elements stand where they stood, and the open tells each once.
TEST(ReopenedProjects, ALaterVersionsPartAndElementsAreSavedWholeWithTheirOwnEntries) {
    SFormatGone const gone{"fuzz.later-designs"};
    std::string const folder = newFolder("later-designs");
    latertest::SHeld const read = latertest::HeldIn(latertest::LaterFile("project", "slvprj"), "project.xml");
    ASSERT_EQ(5u, read.attached.size());
    ASSERT_EQ("image qr-code rectangle sticker | image | image text | ", read.kinds);
    wxFileName const file = RegressionIn(folder, "later-part-and-elements.slvprj");
    wxFileName const saved = FileIn(folder, "saved.slvprj");
    wxFileName const savedAgain = FileIn(folder, "again.slvprj");
    std::vector<std::pair<graphics::UnknownKind, wxString>> const told = {
        {graphics::UnknownKind::Element, "qr-code"},
        {graphics::UnknownKind::Element, "sticker"},
        {graphics::UnknownKind::Part, "disc-sleeve"}};
    {
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(project, file));
        EXPECT_EQ(told, project->GetKeptUnknown());
        zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
        ASSERT_EQ(1, disc->GetItemCount());
        EXPECT_EQ((std::vector<std::string>{"image", "?qr-code", "rectangle", "?sticker"}),
                  KindsOf(*disc->GetItem(0)->GetGraphicDocument()));
        EXPECT_EQ(std::vector<wxString>{"disc-sleeve"}, disc->GetUnknownItemNames());
        designpaint::PaintDesignsSmall(*project);
        project->SaveToFile(saved);
    }
    latertest::SHeld const written = latertest::HeldIn(utf8(saved.GetFullPath()), "project.xml");
    EXPECT_EQ(read.attached, written.attached);
    EXPECT_EQ(read.kinds, written.kinds);
    EXPECT_TRUE(written.namesOnce);
    for (char const* later : {"data=\"https://example.org/later\"", "shape=\"star\"", "<disc-sleeve spine=\"none\">"})
        EXPECT_NE(std::string::npos, written.xml.find(later)) << later;

    // Opened again, it tells the same and is written the same.
    zuvo::P<CProject> again = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(again, saved));
    EXPECT_EQ(told, again->GetKeptUnknown());
    again->SaveToFile(savedAgain);
    latertest::SHeld const writtenAgain = latertest::HeldIn(utf8(savedAgain.GetFullPath()), "project.xml");
    EXPECT_EQ(read.attached, writtenAgain.attached);
    EXPECT_EQ(written.xml, writtenAgain.xml);
}

// Kept whole means read whole: the later part's own picture damaged in the
// file refuses the open by its name, as a damaged picture of this version's
// does, rather than a save dropping it.
TEST(ReopenedProjects, ALaterPartsDamagedEntryRefusesTheOpenByItsName) {
    SFormatGone const gone{"fuzz.later-designs"};
    std::string const folder = newFolder("later-damaged");
    wxFileName const file = RegressionIn(folder, "later-part-and-elements.slvprj");
    std::string bytes = slvtest::readFile(utf8(file.GetFullPath()));
    // The entry's data follows its local header's name (no extra field).
    size_t const name = bytes.find("image0.png");
    ASSERT_NE(std::string::npos, name);
    ASSERT_EQ("PK\x03\x04", bytes.substr(name - 30, 4));
    ASSERT_EQ(0, bytes[name - 30 + 28] | bytes[name - 30 + 29]);
    bytes[name + 10 + 8] = static_cast<char>(bytes[name + 10 + 8] ^ 0x5a);
    slvtest::writeFile(utf8(file.GetFullPath()), bytes);
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    std::string const error = OpenError(project, file);
    EXPECT_NE(std::string::npos, error.find("it is damaged: the entry \"image0.png\" does not read whole")) << error;
    EXPECT_TRUE(project->GetKeptUnknown().empty());
}
