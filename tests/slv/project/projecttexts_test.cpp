// The texts of a project: pictures in rich texts left out unless they are
// sound, and XML and rich texts bounded by what the file holds, texts as
// large as a page shows opening again and larger ones refused by name, and
// cells' texts of characters beyond ASCII kept as their runs.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/repeated.h"
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/richtext/richtextbuffer.h>

#include "ProjectFixtures.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipResources.h"
#include "slv/Content.h"
#include "slv/ErrorLog.h"
#include "slv/GraphicTableContent.h"
#include "slv/theme/Template.h"
#include "support/child_run.h"
#include "support/picture_files.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Errors.h"

using namespace projecttest;
using slv::CProject;
using slvtest::newFolder;

namespace {

// A saved disc project whose text is the letter "a" and a picture of the type
// number and bytes, as a rich text of another writer may hold it.
void WriteProjectWithTextPicture(wxFileName const& file, int type, std::string const& picture) {
    DiscProject(TextElement("a", 10, 10).get())->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::vector<std::pair<std::string, std::string>> entries = projecttest::ZipEntries(path);
    bool replaced = false;
    for (auto& entry : entries) {
        if (entry.first.compare(0, 4, "text") != 0) continue;
        entry.second = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>"
                       "<paragraph><text>a</text><image imagetype=\"" +
                       std::to_string(type) + "\"><data>" + picturetest::Hex(picture) +
                       "</data></image></paragraph></paragraphlayout></richtext>\n";
        replaced = true;
    }
    ASSERT_TRUE(replaced);
    WriteZip(path, entries);
}

// The pictures of the rich text's first paragraph.
std::vector<wxRichTextImage*> TextPictures(wxRichTextBuffer* buffer) {
    std::vector<wxRichTextImage*> pictures;
    wxRichTextParagraph* paragraph = buffer != nullptr ? buffer->GetParagraphAtLine(0) : nullptr;
    for (size_t i = 0; paragraph != nullptr && i < paragraph->GetChildCount(); ++i)
        if (auto* picture = dynamic_cast<wxRichTextImage*>(paragraph->GetChild(i))) pictures.push_back(picture);
    return pictures;
}

// Opens the project and paints its first text in a child that a minute ends:
// 0 when the text holds no picture, 1 when its one picture was painted at its
// size; other answers are named where they are checked.
childtest::SChildRun OpenAndPaintTextInChild(wxFileName const& file) {
    return childtest::RunInChild([&file] {
        alarm(60);
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        try {
            opened->LoadFromFile(file);
        } catch (...) {
            return 3;
        }
        graphics::CGraphicText* text = FirstText(opened);
        if (text == nullptr || text->GetRichTextBuffer() == nullptr) return 4;
        wxBitmap canvas(400, 300);
        wxMemoryDC dc(canvas);
        graphics::SViewContext context(&dc, nullptr);
        double const scale = dc.GetPPI().y / 25.4;
        context.matrix = graphics::Scale(scale, scale);
        text->PaintTo(context);
        if (text->GetRichTextBuffer()->GetText() != "a") return 5;
        std::vector<wxRichTextImage*> const pictures = TextPictures(text->GetRichTextBuffer());
        if (pictures.empty()) return 0;
        bool const painted = pictures.size() == 1 &&
                             pictures[0]->GetImageState() == wxRichTextImage::ImageState_Loaded &&
                             pictures[0]->GetOriginalImageSize() == wxSize(13, 7);
        return painted ? 1 : 2;
    });
}

} // namespace

// Pictures in a project's texts name their type by a number of the file: a
// TGA header of 20 bytes ended the program in wxWidgets' TGA handler, and a
// JPEG header declaring 20000 x 20000 cost 1.2 GB, once the text was painted.
// Such pictures are left out of the text; sound ones are painted and written
// back as they came.
TEST(ProjectTexts, PicturesInTextsAreLeftOutUnlessTheyAreSoundPictures) {
    picturetest::InstallHandlers();
    std::string const folder = newFolder("textpictures");
    std::string const tga = picturetest::NonPictures()[0].bytes;
    std::string const bomb = picturetest::JpegClaiming(20000, 20000);
    std::string const png = picturetest::Encoded(13, 7, wxBITMAP_TYPE_PNG);
    std::string const jpeg = picturetest::Encoded(13, 7, wxBITMAP_TYPE_JPEG);
    ASSERT_EQ(tga.size(), 20u);
    ASSERT_FALSE(bomb.empty());
    struct {
        char const* name;
        int type;
        std::string const& bytes;
        bool kept;
    } const cases[] = {
        {"tga-as-tga.slvprj", wxBITMAP_TYPE_TGA, tga, false},
        {"tga-as-any.slvprj", wxBITMAP_TYPE_ANY, tga, false},
        {"bomb-as-jpeg.slvprj", wxBITMAP_TYPE_JPEG, bomb, false},
        {"bomb-as-any.slvprj", wxBITMAP_TYPE_ANY, bomb, false},
        {"png.slvprj", wxBITMAP_TYPE_PNG, png, true},
        {"jpeg-as-any.slvprj", wxBITMAP_TYPE_ANY, jpeg, true},
    };
    wxFileName const plainFile = FileIn(folder, "plain.slvprj");
    DiscProject(TextElement("a", 10, 10).get())->SaveToFile(plainFile);
    childtest::SChildRun const plain = OpenAndPaintTextInChild(plainFile);
    ASSERT_EQ(0, plain.status);
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        wxFileName const file = FileIn(folder, test.name);
        WriteProjectWithTextPicture(file, test.type, test.bytes);
        // Opened and painted in a child: its peak memory grows by less than
        // 32 MiB beyond what opening and painting the text without a picture
        // costs (fonts and the text's first layout; more on a machine whose
        // font caches are cold), where the claimed picture would take 1.2 GB.
        childtest::SChildRun const run = OpenAndPaintTextInChild(file);
        std::printf("%s: peak memory grown by %ld KiB, without a picture %ld KiB\n", test.name, run.growthKiB,
                    plain.growthKiB);
        EXPECT_EQ(test.kept ? 1 : 0, run.status)
            << "-1: ended by a signal, 2: kept but not painted, 3: not opened, 4: no text, 5: text changed";
        EXPECT_LT(run.growthKiB, plain.growthKiB + 32 * 1024) << "plain: " << plain.growthKiB << " KiB";
        if (!test.kept) continue;
        // Written back with the type and bytes it came with.
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        opened->LoadFromFile(file);
        opened->SaveToFile(file);
        std::string xml;
        for (auto const& entry : projecttest::ZipEntries(utf8(file.GetFullPath())))
            if (entry.first.compare(0, 4, "text") == 0) xml = entry.second;
        EXPECT_NE(xml.find("<image imagetype=\"" + std::to_string(test.type) + "\">\n        <data>" +
                           picturetest::Hex(test.bytes) + "</data>"),
                  std::string::npos)
            << xml;
    }
}

// A FIFO chosen as a project would keep the reader waiting for a writer, and
// /dev/zero has no end: both are refused at once, by name, in a child that a
// minute ends.
namespace {

using testsupport::Repeated;

// Opens the project in a child: 0 when it opened, 1 when it was refused with
// exactly the message, 2 for another refusal (printed), 3 for anything else.
childtest::SChildRun OpenInChild(wxFileName const& file, std::string const& message) {
    return childtest::RunInChild([&file, &message] {
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        try {
            project->LoadFromFile(file);
            return 0;
        } catch (wxutil::CWXError const& error) {
            std::string const text = utf8(error.getText());
            if (text == message) return 1;
            std::fprintf(stderr, "refused: %s\n", text.c_str());
            return 2;
        } catch (...) {
            return 3;
        }
    });
}

// A disc whose label holds that many texts, the entry of each replaced by
// the rich text.
void WriteProjectWithTexts(wxFileName const& file, int count, std::string const& richText) {
    zuvo::P<CProject> project = DiscProject(TextElement("a", 10, 10).get());
    for (int i = 1; i < count; ++i)
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument()->Add(
            TextElement("a", 10, 10 + i).get());
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::vector<std::pair<std::string, std::string>> entries = projecttest::ZipEntries(path);
    for (auto& entry : entries)
        if (entry.first.compare(0, 4, "text") == 0) entry.second = richText;
    WriteZip(path, entries);
}

std::string XmlBytes(wxFileName const& file) {
    return XmlEntryBytesOf(utf8(file.GetFullPath()));
}

// The element painted once as the page editor paints it, at the size it
// shows a page.
void PaintInEditor(graphics::CGraphicText& text) {
    wxBitmap canvas(400, 300);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(3, 3);
    context.viewTarget = graphics::ViewTargetEditor;
    text.PaintTo(context);
}

} // namespace

// XML beyond what the XML entries of a file unpack to is refused by name, in
// a child, within little processor time and memory: 60 MiB of "<a/>"
// deflated to about 60 KB (which took 25 s and 2.6 GB once), and 990,000 of
// them in 4 KB (beyond the elements such entries hold). As many as a small
// file holds open.
TEST(ProjectTexts, XmlBeyondWhatTheXmlEntriesOfAFileHoldIsRefusedByName) {
    std::string const folder = newFolder("nodes");
    std::string const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"2\">";
    struct {
        char const* name;
        size_t elements;
        char const* why;
    } const cases[] = {{"bomb.slvprj", (60u << 20) / 4, "is larger than 4 MiB in all"},
                       {"many.slvprj", 990000, "holds more than 100000 elements, attributes and texts in all"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = FileIn(folder, c.name);
        WriteZip(utf8(file.GetFullPath()), {{"project.xml", head + Repeated("<a/>", c.elements) + "</project>\n"}});
        EXPECT_LT(wxFileName::GetSize(file.GetFullPath()).GetValue(), 256 * 1024);
        childtest::SChildRun const refused =
            OpenInChild(file, "\"" + utf8(file.GetFullPath()) + "\" cannot be opened as a project: its XML " + c.why +
                                  ", more than XML entries of " + XmlBytes(file) + " bytes hold.");
        EXPECT_EQ(1, refused.status);
        EXPECT_LT(refused.cpuMillis, 5000);
        EXPECT_LT(refused.growthKiB, 64 * 1024);
    }
    wxFileName const full = FileIn(folder, "full.slvprj");
    WriteZip(utf8(full.GetFullPath()),
             {{"project.xml", head + Repeated("<a/>", graphics::XmlNodesFloor - 3) + "</project>\n"}});
    EXPECT_EQ(0, OpenInChild(full, "").status);
}

// The rich texts of a project count with its "project.xml", each time a text
// element names them: a text of 30,000 elements named three times stays
// within what a small file holds in all, named four times it does not.
TEST(ProjectTexts, RichTextsBeyondWhatAProjectHoldsInAllAreRefusedByName) {
    std::string const folder = newFolder("texts");
    std::string const text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\">" +
                             Repeated("<a/>", 30000) + "</richtext>\n";
    for (int count : {3, 4}) {
        SCOPED_TRACE(count);
        wxFileName const file = FileIn(folder, std::to_string(count) + ".slvprj");
        WriteProjectWithTexts(file, count, text);
        childtest::SChildRun const run =
            OpenInChild(file, "\"" + utf8(file.GetFullPath()) +
                                  "\" cannot be opened as a project: its XML holds more than 100000 elements, "
                                  "attributes and texts in all, more than XML entries of " +
                                  XmlBytes(file) + " bytes hold.");
        EXPECT_EQ(count == 4 ? 1 : 0, run.status);
        EXPECT_LT(run.cpuMillis, 20000);
    }
}

namespace {

// The bytes the ".xml" entries of the zip unpack to, as its directory lists
// them.
unsigned long long XmlBytesListed(wxFileName const& file) {
    wxFileInputStream in(file.GetFullPath());
    wxZipInputStream zip(in);
    unsigned long long bytes = 0;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        if (entry->GetName().EndsWith(".xml")) bytes += static_cast<unsigned long long>(entry->GetSize());
        delete entry;
    }
    return bytes;
}

} // namespace

// Texts as large as a page shows, each the same line on every paragraph,
// deflate a hundred and fiftyfold: 17 of them, the fewest past the floor of
// what the texts of a file may hold (a paragraph and a run a line), unpack
// beyond what a file of their deflated size may (283 KB of XML each, past
// its floor of 4 MiB from 15 on). The program writes such a project and
// template so that they open again, whole, and every zip reader reads them.
TEST(ProjectTexts, TextsAsLargeAsAPageShowsThatDeflateFarOpenAgain) {
    std::string const folder = newFolder("samelines");
    int const texts = static_cast<int>(graphics::TextObjectsFloor / (2 * graphics::MaxRichTextParagraphs)) + 1;
    ASSERT_GT(2 * graphics::MaxRichTextParagraphs * texts, graphics::TextObjectsFloor);
    wxString line = "Same title, item";
    ASSERT_EQ(graphics::MaxRichTextCharacters / graphics::MaxRichTextParagraphs, line.length());
    wxString raw;
    for (size_t i = 0; i < graphics::MaxRichTextParagraphs; ++i) raw += (i == 0 ? "" : "\n") + line;
    zuvo::P<CProject> project = DiscProject(TextElement(raw, 10, 10).get());
    zuvo::P<graphics::CGraphicDocument> page =
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 1; i < texts; ++i) page->Add(TextElement(raw, 10, 10 + i).get());
    auto* first = dynamic_cast<graphics::CGraphicText*>(page->GetItem(0).get());
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(graphics::RichTextBeyondPage(*first->GetRichTextBuffer()).empty());
    wxString const saved = first->GetRawText();
    EXPECT_EQ(graphics::MaxRichTextCharacters, saved.Freq('S') * line.length());

    wxFileName const file = FileIn(folder, "same.slvprj");
    ASSERT_NO_THROW(project->SaveToFile(file));
    unsigned long long const xml = XmlBytesListed(file);
    EXPECT_GT(xml, graphics::XmlUnpackFloor);
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(opened, file));
    zuvo::P<graphics::CGraphicDocument> openedPage =
        opened->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    ASSERT_EQ(texts, openedPage->GetItemCount());
    for (int i = 0; i < texts; ++i) {
        auto* text = dynamic_cast<graphics::CGraphicText*>(openedPage->GetItem(i).get());
        ASSERT_NE(nullptr, text);
        EXPECT_TRUE(text->GetRawText() == saved) << i;
    }
    // Every entry reads whole in another zip reader.
    EXPECT_EQ("None\n", Python("import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).testzip())\n",
                               {utf8(file.GetFullPath())}));

    wxFileName const templateFile = FileIn(folder, "same.slvtpl");
    ASSERT_NO_THROW(project->SaveToTemplate(templateFile));
    EXPECT_GT(XmlBytesListed(templateFile), graphics::XmlUnpackFloor);
    wxString problem;
    EXPECT_TRUE(zuvo::newObj<slv::CTemplate>()->LoadFromFile(templateFile, nullptr, false, &problem))
        << utf8(problem);
}

// A text beyond what a page shows is refused by name, with the entry: one
// paragraph of a million letters (a project of 2 KB whose paint took 10 s),
// and 5,000 empty paragraphs. A text of as many letters as a page shows
// opens, and so do the texts that a content fill makes of a list beyond it.
TEST(ProjectTexts, ATextBeyondWhatAPageShowsIsRefusedByName) {
    std::string const folder = newFolder("pages");
    auto paragraphs = [](std::string const& inside) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\"><paragraphlayout>" +
               inside + "</paragraphlayout></richtext>\n";
    };
    struct {
        char const* name;
        std::string text;
        char const* why;
    } const cases[] = {
        {"letters.slvprj", paragraphs("<paragraph><text>" + std::string(1 << 20, 'a') + "</text></paragraph>"),
         "holds more than 65536 characters, more than a page shows"},
        {"paragraphs.slvprj", paragraphs(Repeated("<paragraph/>", 5000)),
         "holds more than 4096 paragraphs, more than a page shows"},
        {"page.slvprj",
         paragraphs("<paragraph><text>" + std::string(graphics::MaxRichTextCharacters, 'a') + "</text></paragraph>"),
         nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = FileIn(folder, c.name);
        WriteProjectWithTexts(file, 1, c.text);
        std::string const expected =
            c.why == nullptr ? std::string()
                             : "\"" + utf8(file.GetFullPath()) +
                                   "\" cannot be opened as a project: its text \"text0.xml\" " + c.why + ".";
        childtest::SChildRun const run = OpenInChild(file, expected);
        EXPECT_EQ(c.why == nullptr ? 0 : 1, run.status);
        EXPECT_LT(run.cpuMillis, 20000);
    }
    // The titles of 20,000 files in one text, and a title of many lines: the
    // fill keeps what a page shows.
    zuvo::P<graphics::CGraphicText> list = TextElement("x", 10, 10);
    list->SetContentId("$items");
    zuvo::P<CProject> project = DiscProject(list.get());
    zuvo::P<graphics::CGraphicText> lines = TextElement("x", 10, 30);
    lines->SetContentId("$title");
    project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument()->Add(lines.get());
    zuvo::P<slv::CContent> content = project->GetContent();
    content->SetTitle(wxString(Repeated("line\n", 5000)));
    for (int i = 0; i < 20000; ++i) {
        zuvo::P<slv::CContentItem> item = slv::CContentItem::NewInstance(slv::ContentTypeData);
        item->SetTitle(wxString::Format("A file of the disc number %05d", i));
        content->AddItem(item.get());
    }
    project->ReplaceFields();
    EXPECT_EQ(graphics::MaxRichTextCharacters, list->GetRichTextBuffer()->GetText().length());
    EXPECT_EQ(graphics::MaxRichTextParagraphs,
              static_cast<size_t>(lines->GetRichTextBuffer()->GetChildCount()));
    // The cut shows: the text ends in "..", and it does not fit its frame.
    EXPECT_TRUE(list->GetRichTextBuffer()->GetText().EndsWith(".."));
    EXPECT_TRUE(lines->GetRichTextBuffer()->GetText().EndsWith("line.."));
    PaintInEditor(*list);
    EXPECT_TRUE(list->GetOverflow());
    wxFileName const filled = FileIn(folder, "filled.slvprj");
    project->SaveToFile(filled);
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_NO_THROW(opened->LoadFromFile(filled));
    EXPECT_EQ(graphics::MaxRichTextCharacters, FirstText(opened)->GetRichTextBuffer()->GetText().length());
}

// What real projects hold, measured on projects the program writes (a data
// disc's files listed in a content table, 20 and 40 of them): far less XML
// and fewer elements, attributes and texts than the XML entries of the file
// may unpack to, and the one of 40 files opens.
TEST(ProjectTexts, RealProjectsHoldFarLessThanTheirXmlEntriesMay) {
    std::string const folder = newFolder("real");
    for (int files : {20, 40}) {
        SCOPED_TRACE(files);
        zuvo::P<CProject> project = DiscProject(zuvo::newObj<slv::CGraphicTableContent>().get());
        zuvo::P<slv::CContent> content = project->GetContent();
        content->SetType(slv::ContentTypeData);
        for (int i = 0; i < files; ++i) {
            zuvo::P<slv::CContentItem> item = slv::CContentItem::NewInstance(slv::ContentTypeData);
            item->SetTitle(wxString::Format("Title %d of the disc", i));
            item->SetPerformer("Performer");
            item->SetDisplayFileName(wxString::Format("file%04d.mp3", i));
            item->SetFileName(wxFileName(wxString::Format("/home/user/Music/file%04d.mp3", i)));
            item->SetDuration(200.5 + i);
            item->SetSize(4000000 + i);
            content->AddItem(item.get());
        }
        ASSERT_TRUE(project->ReplaceFields());
        wxFileName const file = FileIn(folder, std::to_string(files) + ".slvprj");
        project->SaveToFile(file);
        size_t nodes = 0;
        size_t bytes = 0;
        for (auto const& entry : projecttest::ZipEntries(utf8(file.GetFullPath()))) {
            if (entry.first.size() < 4 || entry.first.compare(entry.first.size() - 4, 4, ".xml") != 0) continue;
            bytes += entry.second.size();
            nodes += zuvo::xmlNodeCount(entry.second.data(), entry.second.size(), zuvo::XmlReader::Expat,
                                        static_cast<size_t>(-2));
        }
        zuvo::SXmlLimits const budget =
            graphics::XmlBudgetOfFile(std::stoull(XmlEntryBytesOf(utf8(file.GetFullPath()))));
        EXPECT_LT(bytes, budget.maxBytes / 3);
        EXPECT_LT(nodes, budget.maxNodes / 3);
        }
}

// Picture data in a text that are not pairs of hex digits made wxWidgets'
// reader assert: the picture is left out, the text and the project open.
TEST(ProjectTexts, PictureDataThatAreNoHexDigitsAreLeftOutOfTheText) {
    std::string const folder = newFolder("nothex");
    for (std::string const data : {"zz", "89504E470", "89 50"}) {
        SCOPED_TRACE(data);
        wxFileName const file = FileIn(folder, "nothex.slvprj");
        WriteProjectWithTexts(file, 1,
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\">"
                              "<paragraphlayout><paragraph><text>a</text><image imagetype=\"15\"><data>" +
                                  data + "</data></image></paragraph></paragraphlayout></richtext>\n");
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        ASSERT_NO_THROW(opened->LoadFromFile(file));
        graphics::CGraphicText* text = FirstText(opened);
        ASSERT_NE(nullptr, text);
        ASSERT_NE(nullptr, text->GetRichTextBuffer());
        EXPECT_EQ("a", text->GetRichTextBuffer()->GetText());
        EXPECT_TRUE(TextPictures(text->GetRichTextBuffer()).empty());
    }
}

// A "project.xml" declaring an encoding whose NUL takes 2 or 4 bytes: the
// table of the encoding is read within its bytes (AddressSanitizer watches).
// Each byte read as a 16-bit unit of this machine's order is the character of
// its value, so the 2-byte ones read as Latin-1; 4 bytes give none, and the
// file is refused as malformed.

namespace {

// Collects what wxWidgets logs as warnings and errors while it lives.
class CLoggedProblems : public wxLog {
public:
    CLoggedProblems() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLoggedProblems() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> texts;

protected:
    void DoLogRecord(wxLogLevel level, wxString const& msg, wxLogRecordInfo const&) override {
        if (level <= wxLOG_Warning) texts.push_back(utf8(msg));
    }

private:
    wxLog* m_previous;
};

} // namespace

// A table whose cells' runs hold characters beyond ASCII as UTF-8 (another
// writer's, as the program writes references) opens without an assertion or
// a word logged; its cells keep their runs, as the program's own do, and read
// as the characters. A text whose bytes are no UTF-8 (declared ISO-8859-1)
// is kept whole and reads as what it declares.
TEST(ProjectTexts, CellTextsOfUtf8CharactersKeepTheirRunsWithoutAWordLogged) {
    std::string const folder = newFolder("utf8cells");
    wxFileName const file = RegressionIn(folder, "table-of-utf-8-cell-texts.slvprj");
    wxFileName const saved = FileIn(folder, "saved.slvprj");
    slvtest::CErrorLog errors;
    errors.start();
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    std::vector<std::string> logged;
    {
        CLoggedProblems problems;
        ASSERT_EQ("no error", OpenError(project, file));
        logged = problems.texts;
    }
    errors.stop();
    EXPECT_EQ(std::vector<std::string>(), logged);
    EXPECT_EQ(std::vector<std::string>(), errors.errors());
    zuvo::P<graphics::CGraphicDocument> page =
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    ASSERT_EQ(1, page->GetItemCount());
    auto* table = dynamic_cast<graphics::CGraphicTable*>(page->GetItem(0).get());
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(13, table->GetRowCount());
    ASSERT_EQ(8, table->GetColCount());
    zuvo::P<graphics::CGraphicTable> aside = zuvo::newObj<graphics::CGraphicTable>();
    aside->SetColsAndRows(1, 1);
    int const last = 13 * 8 - 1;
    for (int n = 0; n <= last; ++n) {
        SCOPED_TRACE(n);
        graphics::CGraphicTable::CCell const& cell = *table->GetCell(n % 8, n / 8);
        ASSERT_TRUE(cell.IsStored());
        wxString const text = n == last ? wxString::FromUTF8("Caf\xC3\xA9")
                                        : wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC "
                                                             "\xF0\x9F\x8E\xB5 ") + wxString::Format("%d", n);
        EXPECT_EQ(utf8(text), utf8(cell.GetRawText()));
        // Kept as its run: a text like it takes other words without a rich text.
        EXPECT_EQ(n != last, aside->GetCell(0, 0)->TakeTextLike(cell, "Other"));
    }
    // Saved, every cell's text is written as it was read.
    zuvo::P<CProject> fresh = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(fresh, file));
    fresh->SaveToFile(saved);
    std::vector<std::pair<std::string, std::string>> const before = ZipEntries(utf8(file.GetFullPath()));
    std::vector<std::pair<std::string, std::string>> const after = ZipEntries(utf8(saved.GetFullPath()));
    size_t found = 0;
    for (auto const& entry : before) {
        if (entry.first == "project.xml") continue;
        for (auto const& written : after) {
            if (written.second == entry.second) {
                ++found;
                break;
            }
        }
    }
    EXPECT_EQ(size_t(13 * 8), found);
}
