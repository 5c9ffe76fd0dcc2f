// The project's state: construction and reset, filling all designs, and the
// settings remembered in the application's configuration file.
#include <memory>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/richtext/richtextbuffer.h>

#include "ProjectFixtures.h"
#include "slv/Content.h"

using namespace projecttest;
using slv::CProject;

namespace {

// The file is opened as a local one and no global file is named, so what a test reads comes from
// this path alone. wxFileConfig writes pending changes when it is destroyed, so the lifetime of
// the returned pointer decides when the text is on disk.
std::unique_ptr<wxFileConfig> Config(std::string const& path) {
    return std::make_unique<wxFileConfig>(wxString(), wxString(), wxString::FromUTF8(path), wxString(),
                                          wxCONFIG_USE_LOCAL_FILE);
}

bool Contains(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// A constructed project and one reset by NewProject differ in one flag: print-coloured starts true
// and is false after the reset. The reset works in place, so pointers to the documents and the
// content taken before it stay valid and show the cleared state.
TEST(ProjectState, NewAndResetProjects) {
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    EXPECT_TRUE(project->GetPrintColoured());
    EXPECT_FALSE(project->GetPrintCutmarks());
    EXPECT_FALSE(project->GetModified());
    EXPECT_FALSE(project->GetPagesChanged());
    EXPECT_EQ(project->GetFileName(), wxString());
    for (int t = 0; t < CProject::TargetCount; ++t) {
        zuvo::P<slv::CDocument> document = project->GetDocument(static_cast<slv::TargetType>(t));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetTarget(), t);
        EXPECT_FALSE(document->GetDesign());
    }

    zuvo::P<slv::CDocumentFormat> format = AddFormat("reset", {slv::ItemTypeDisc});
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    zuvo::P<slv::CContent> content = project->GetContent();
    // Each value set from here on differs from what the reset should leave, so a field that
    // NewProject skips fails its check below.
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    content->SetTitle("Title");
    project->SetModified(true);
    project->SetPagesChanged(true);
    project->SetPrintCutmarks(true);
    project->NewProject();
    EXPECT_FALSE(project->GetPrintColoured());
    EXPECT_FALSE(project->GetPrintCutmarks());
    EXPECT_FALSE(project->GetModified());
    EXPECT_FALSE(project->GetPagesChanged());
    EXPECT_FALSE(disc->GetDesign());
    // The items go but the format stays: the document still points to the same format and yet has
    // no items built from it.
    EXPECT_EQ(disc->GetItemCount(), 0);
    EXPECT_EQ(disc->GetFormat().get(), format.get());
    EXPECT_EQ(project->GetContent().get(), content.get());
    EXPECT_EQ(project->GetDocument(slv::TargetTypeDisc).get(), disc.get());
    EXPECT_EQ(content->GetTitle(), wxString());
}

// Disc is the last target, index 5, and the DVD case comes before it. Putting a field in both
// shows that a replacement in an earlier document does not end the walk before the last one.
TEST(ProjectState, ReplaceFieldsAsksAllSixDocuments) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("fields", {slv::ItemTypeDVDCase, slv::ItemTypeDisc});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    // With no text that carries a content id there is nothing to fill, and the result is false.
    EXPECT_FALSE(project->ReplaceFields());
    std::vector<zuvo::P<graphics::CGraphicText>> texts;
    for (auto target : {slv::TargetTypeDVDCase, slv::TargetTypeDisc}) {
        zuvo::P<slv::CDocument> document = project->GetDocument(target);
        // The items come from the format, so it must be set before GetItem(0) is used.
        document->SetFormat(format.get());
        zuvo::P<graphics::CGraphicText> text = TextElement("old", 5, 5);
        text->SetContentId("$title");
        document->GetItem(0)->GetGraphicDocument()->Add(text.get());
        texts.push_back(text);
    }
    project->GetContent()->SetTitle("Filled");
    EXPECT_TRUE(project->ReplaceFields());
    for (auto const& text : texts) {
        ASSERT_NE(text->GetRichTextBuffer(), nullptr);
        EXPECT_EQ(utf8(text->GetRichTextBuffer()->GetText()), "Filled");
    }
    // Filling fields does not count as an edit, so a project is not marked as modified by it.
    EXPECT_FALSE(project->GetModified());
}

TEST(ProjectState, ConfigurationKeepsPrintOptionsDesignsAndFormats) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("config", {slv::ItemTypeJewelCaseFront, slv::ItemTypeDisc});
    std::string const folder = slvtest::newFolder("config");
    std::string const path = folder + "/settings.ini";
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    project->SetPrintColoured(false);
    project->SetPrintCutmarks(false);
    project->GetDocument(slv::TargetTypeJewelCase)->SetDesign(true);
    project->GetDocument(slv::TargetTypeJewelCase)->SetFormat(format.get());
    project->GetDocument(slv::TargetTypeDisc)->SetFormat(format.get());
    {
        // The inner scope destroys the configuration, which flushes it, before the file is read
        // back as text.
        std::unique_ptr<wxFileConfig> config = Config(path);
        project->SaveToConfig(config.get());
    }
    std::string const text = slvtest::readFile(path);
    EXPECT_TRUE(Contains(text, "print-cutmarks=0")) << text;
    EXPECT_TRUE(Contains(text, "print-coloured=1")) << text;
    std::string const id = utf8(format->GetId());
    for (int t = 0; t < CProject::TargetCount; ++t) {
        std::string const group = "[target" + std::to_string(t) + "]\n";
        size_t const at = text.find(group);
        ASSERT_NE(at, std::string::npos) << text;
        // The body runs from the end of the group's header to the next '['. For the last group
        // find gives npos, the count stays huge, and substr cuts it at the end of the text.
        std::string const body = text.substr(at + group.size(), text.find('[', at + 1) - at - group.size());
        EXPECT_TRUE(Contains(body, t == slv::TargetTypeJewelCase ? "design=1" : "design=0")) << body;
        bool const hasFormat = t == slv::TargetTypeJewelCase || t == slv::TargetTypeDisc;
        // The line break belongs to the match: it rules out a longer id, and for a target without
        // a format it proves that the value is empty.
        EXPECT_TRUE(Contains(body, hasFormat ? "format=" + id + "\n" : "format=\n")) << body;
    }

    zuvo::P<CProject> read = zuvo::newObj<CProject>();
    // A constructed project already has print-coloured true. The reset makes it false, so the true
    // expected below can come just from the file.
    read->NewProject();
    {
        std::unique_ptr<wxFileConfig> config = Config(path);
        read->ReadFromConfig(config.get());
    }
    EXPECT_TRUE(read->GetPrintColoured());
    EXPECT_FALSE(read->GetPrintCutmarks());
    EXPECT_TRUE(read->GetPagesChanged());
    EXPECT_TRUE(read->GetDocument(slv::TargetTypeJewelCase)->GetDesign());
    EXPECT_FALSE(read->GetDocument(slv::TargetTypeDisc)->GetDesign());
    // The same pointer is expected, not an equal copy: the stored id leads back to the format
    // object that AddFormat registered.
    EXPECT_EQ(read->GetDocument(slv::TargetTypeJewelCase)->GetFormat().get(), format.get());
    // The format has two items, a jewel case front and a disc, but the document takes those of its
    // own target, here one.
    EXPECT_EQ(read->GetDocument(slv::TargetTypeJewelCase)->GetItemCount(), 1);
    EXPECT_EQ(read->GetDocument(slv::TargetTypeDisc)->GetFormat().get(), format.get());
    // An empty stored id gives an empty format object, not null, so callers can ask it IsEmpty
    // directly.
    EXPECT_TRUE(read->GetDocument(slv::TargetTypeBooklet)->GetFormat()->IsEmpty());
}

// Missing keys act differently by kind: the print flags fall to false, while a target whose group
// is absent keeps its design and format.
TEST(ProjectState, AnEmptyConfigurationKeepsDesignsAndClearsFlags) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("emptyconfig", {slv::ItemTypeDisc});
    std::string const path = slvtest::newFolder("emptyconfig") + "/empty.ini";
    slvtest::writeFile(path, "");
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    // Cutmarks is set to true here, and print-coloured is true from construction, so both false
    // results below come from the read.
    project->SetPrintCutmarks(true);
    project->GetDocument(slv::TargetTypeDisc)->SetDesign(true);
    project->GetDocument(slv::TargetTypeDisc)->SetFormat(format.get());
    std::unique_ptr<wxFileConfig> config = Config(path);
    project->ReadFromConfig(config.get());
    EXPECT_FALSE(project->GetPrintCutmarks());
    EXPECT_FALSE(project->GetPrintColoured());
    // Nothing was read for a target, so the pages do not count as changed; the tests with stored
    // groups expect true.
    EXPECT_FALSE(project->GetPagesChanged());
    EXPECT_TRUE(project->GetDocument(slv::TargetTypeDisc)->GetDesign());
    EXPECT_EQ(project->GetDocument(slv::TargetTypeDisc)->GetFormat().get(), format.get());
}

TEST(ProjectState, AnUnknownFormatIdGivesAnEmptyFormat) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("unknownid", {slv::ItemTypeDisc});
    std::string const path = slvtest::newFolder("unknownid") + "/unknown.ini";
    // Group target5 is the disc's, as the number is the target type's value. The id matches no
    // format in the database.
    slvtest::writeFile(path, "print-cutmarks=1\n[target5]\ndesign=1\nformat=nowhere.42\n");
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    disc->SetFormat(format.get());
    std::unique_ptr<wxFileConfig> config = Config(path);
    project->ReadFromConfig(config.get());
    EXPECT_TRUE(project->GetPrintCutmarks());
    EXPECT_TRUE(project->GetPagesChanged());
    EXPECT_TRUE(disc->GetDesign());
    // The format set before the read must not survive: an id that is not found replaces it instead
    // of being ignored.
    EXPECT_NE(disc->GetFormat().get(), format.get());
    EXPECT_TRUE(disc->GetFormat()->IsEmpty());
    // The empty format still has one sheet, with no items on it, and so the document ends with
    // none either. The count is asserted first because GetSheet(0) relies on it.
    ASSERT_EQ(disc->GetFormat()->GetSheetCount(), 1);
    EXPECT_EQ(disc->GetFormat()->GetSheet(0)->GetItemCount(), 0);
    EXPECT_EQ(disc->GetItemCount(), 0);
}
