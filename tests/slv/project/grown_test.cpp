// Projects as users grow them, saved and opened again: a shipped theme on
// every item of every target, a data disc's files in the track tables (and
// more entries than a zip's end record counts, written and read as a
// project's file is), an audio disc's 99 tracks in a track table on every
// item; and the small crafted projects that once cost minutes and
// gigabytes, each in a child bounded in processor time and memory.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "GrownProject.h"
#include "ProjectFixtures.h"
#include "graphics/elements/TableRowsRelease.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/text/XmlProperty.h"
#include "slv/theme/Template.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/design_paint.h"
#include "support/repeated.h"
#include "support/temp_folder.h"
#include "wxutil/FileInput.h"
#include "wxutil/WXString.h"

namespace {

using projecttest::utf8;

std::string ClassicTheme() {
    return buildpaths::sourceDir() + "/data/themes/Classic.slvtheme";
}

class GrownProjects : public ::testing::Test {
protected:
    // Bounded in processor time (the suite takes under a minute of it under
    // the sanitizers), not by the clock: beside other loads on two cores it
    // takes far longer. A runaway ends by SIGXCPU.
    static void SetUpTestSuite() {
        rlimit limit{};
        getrlimit(RLIMIT_CPU, &limit);
        rlim_t const wanted = static_cast<rlim_t>(childtest::CpuMillisOfSelf() / 1000 + 2400);
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > wanted) {
            limit.rlim_cur = wanted;
            setrlimit(RLIMIT_CPU, &limit);
        }
    }
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        grown::UseShippedFormats(buildpaths::sourceDir(), m_folder.path());
    }
    wxFileName File(std::string const& name) const {
        return wxFileName(wxString::FromUTF8(m_folder.path() + "/" + name));
    }

    testsupport::CTempFolder m_folder{"ziri-grown"};
};

// What the end of a zip file says of its entries, as any zip reader reads
// it: the count from the end record, or from the ZIP64 end record where the
// end record has no room for it (more than 65,535 entries); -1 where the end
// is broken, or the central directory does not end where the ZIP64 record
// begins.
long long ZipEntryCountAtTheEnd(std::string const& path) {
    // Read in one piece: a character at a time took seconds for 5,000 files.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    if (!in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()))) return -1;
    auto number = [&bytes](size_t at, int size) {
        unsigned long long value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 22) return -1;
    size_t end = bytes.size() - 22;
    while (end > 0 && number(end, 4) != 0x06054b50) --end;
    if (number(end, 4) != 0x06054b50) return -1;
    if (number(end + 10, 2) != 0xFFFF) return static_cast<long long>(number(end + 10, 2));
    if (end < 20 || number(end - 20, 4) != 0x07064b50) return -1;
    size_t const record = static_cast<size_t>(number(end - 20 + 8, 8));
    if (record + 56 > bytes.size() || number(record, 4) != 0x06064b50) return -1;
    unsigned long long const directorySize = number(record + 40, 8);
    unsigned long long const directoryOffset = number(record + 48, 8);
    if (directoryOffset + directorySize != record) return -1;
    return static_cast<long long>(number(record + 32, 8));
}

// The entries wxWidgets lists in the file.
long long ZipEntriesListed(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    long long count = 0;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        ++count;
        delete entry;
    }
    return count;
}

// Saves the project and opens the file in a new project: what it holds of the
// content is the same as `before`, the project's ContentLines.
void ExpectSavedAndOpenedIntact(slv::CProject& project, std::vector<std::string> const& before,
                                wxFileName const& file) {
    ASSERT_NO_THROW(project.SaveToFile(file));
    zuvo::P<slv::CProject> opened = zuvo::newObj<slv::CProject>();
    try {
        opened->LoadFromFile(file);
    } catch (wxutil::CWXError const& error) {
        FAIL() << utf8(error.getText());
    }
    std::vector<std::string> const after = grown::ContentLines(*opened);
    ASSERT_EQ(before.size(), after.size());
    // The first line that differs, if any.
    if (before == after) return;
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(before[i], after[i]) << "line " << i;
}

// Saves a data disc of that many files listed in the four track tables of a
// shipped theme on every item and opens it again with every file in every
// table; returns the project saved.
zuvo::P<slv::CProject> SaveAndOpenADataDisc(int files, wxFileName const& file) {
    zuvo::P<slv::CProject> project = grown::ThemedProject(ClassicTheme());
    EXPECT_TRUE(project);
    if (!project) return project;
    EXPECT_EQ(4, grown::TrackTableCount(*project));
    grown::ImportDataDisc(*project, files);
    EXPECT_EQ(files, project->GetContent()->GetItemCount());
    // A header row and a row per file in each of the four tables.
    std::vector<std::string> const lines = grown::ContentLines(*project);
    EXPECT_EQ(static_cast<size_t>(files + 4 * (files + 1)), lines.size());
    EXPECT_NE(std::string::npos, lines.back().find(std::to_string(files - 1) + ".jpg"));
    ExpectSavedAndOpenedIntact(*project, lines, file);
    return project;
}

} // namespace

// A data disc of 700 files (past the 665 that the node limit once refused),
// listed in the four track tables of a shipped theme on every item: saved,
// opened again with every file in every table, and as a template, which
// opens again.
TEST_F(GrownProjects, ADataDiscInEveryTrackTableOpensAgainIntact) {
    zuvo::P<slv::CProject> project = SaveAndOpenADataDisc(700, File("files.slvprj"));
    ASSERT_TRUE(project);
    std::string const path = utf8(File("files.slvprj").GetFullPath());
    long long const listed = ZipEntriesListed(path);
    EXPECT_GT(listed, 4LL * 6 * 700);
    EXPECT_EQ(listed, ZipEntryCountAtTheEnd(path));
    wxFileName const file = File("files.slvtpl");
    project->SaveToTemplate(file);
    wxString problem;
    EXPECT_TRUE(zuvo::newObj<slv::CTemplate>()->LoadFromFile(file, nullptr, false, &problem)) << utf8(problem);
}

// In a suite of its own, so that another process may run beside it.
class GrownDataDisc : public GrownProjects {};

namespace {

// The nth of the small rich texts below, each of its own: a file's name as a
// track table's cell holds it.
std::string CellDocument(int n) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
           "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>Holiday - picture " +
           std::to_string(n) + ".jpg</text></paragraph></paragraphlayout></richtext>\n";
}

} // namespace

// More entries than a zip's end record counts (65,535, as many as a data
// disc of about 2,731 files takes in every track table, 24 a file), written
// and read as a project's file is: 65,535 small rich texts through the
// project's zip writer (WriteXmlZip, CZipResources) beside the document that
// names them, 65,536 entries in all, the fewest past that count; read through
// the zip catalogue over the windowed file, as a project opens. The file has
// the ZIP64 end record, it counts every entry, and every entry reads whole
// and as written. A project's own save and open of such a disc, nothing of
// which depends on the count, is shown at 700 files above (2,800 files took
// about 35 s of processor time under the sanitizers, most of it in the rich
// texts of the cells).
TEST_F(GrownDataDisc, PastTheZipEndRecordsCountOpensAgainIntact) {
    int const texts = 65535;
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = graphics::WriteXmlZip([](wxZipOutputStream& zip) {
        wxXmlDocument document;
        wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
        document.SetRoot(root);
        {
            graphics::CZipResources store(&zip);
            graphics::CXmlChildren cells(root);
            for (int n = 0; n < texts; ++n)
                store.AddRichTextXml(cells.Add("cell"), "attachment-richtextbuffer", CellDocument(n));
        }
        return zip.PutNextEntry("project.xml") && document.Save(zip, 1);
    });
    ASSERT_TRUE(memory);
    std::string const path = utf8(File("texts.slvprj").GetFullPath());
    {
        std::ofstream out(path, std::ios::binary);
        ASSERT_TRUE(memory->ForEachPiece([&out](char const* data, size_t size) {
            return static_cast<bool>(out.write(data, static_cast<std::streamsize>(size)));
        }));
    }
    memory.reset();
    EXPECT_EQ(texts + 1, ZipEntryCountAtTheEnd(path));

    wxFileInputStream in(wxString::FromUTF8(path));
    ASSERT_TRUE(in.IsOk());
    wxutil::CWindowedFileInputStream windowed(in.GetFile()->fd());
    wxZipInputStream zip(windowed, wxConvLocal);
    graphics::CZipCatalogue catalogue(&zip);
    catalogue.SetXmlBudgetOfFile();
    wxXmlDocument document;
    ASSERT_EQ(wxutil::XmlLoad::Loaded, catalogue.LoadXmlEntry("project.xml", document));
    ASSERT_FALSE(catalogue.IsDamaged()) << utf8(catalogue.GetDamage());
    EXPECT_EQ(texts + 1, catalogue.GetEntryCount());
    int n = 0;
    wxXmlNode* last = nullptr;
    for (wxXmlNode* cell = document.GetRoot()->GetChildren(); cell != nullptr; cell = cell->GetNext(), ++n) {
        std::vector<char> bytes;
        wxXmlNode* attachment = cell->GetChildren();
        ASSERT_NE(nullptr, attachment) << n;
        ASSERT_TRUE(catalogue.ReadEntry(attachment->GetAttribute("name"), bytes)) << n;
        ASSERT_EQ(CellDocument(n), std::string(bytes.begin(), bytes.end())) << n;
        last = cell;
    }
    EXPECT_EQ(texts, n);
    // The last, past the end record's count, as the rich text a cell reads.
    std::unique_ptr<wxRichTextBuffer> text(catalogue.GetRichTextEntry(last, "attachment-richtextbuffer"));
    ASSERT_TRUE(text);
    EXPECT_EQ("Holiday - picture " + std::to_string(texts - 1) + ".jpg", utf8(text->GetText()));
    EXPECT_FALSE(catalogue.IsDamaged()) << utf8(catalogue.GetDamage());
    EXPECT_EQ("", utf8(catalogue.GetRefusal()));
}

// A project of a data disc of 1,000 files closed as a new project starts:
// the track tables' cells do not go in the close but while the program is
// idle afterwards, every one of them.
TEST_F(GrownProjects, ClosingLeavesTheTrackTablesCellsToTheIdleTime) {
    graphics::CTableRowsRelease& release = graphics::CTableRowsRelease::Get();
    release.ReleaseAll();
    int const files = 1000;
    zuvo::P<slv::CProject> project = grown::ThemedProject(ClassicTheme());
    ASSERT_TRUE(project);
    grown::ImportDataDisc(*project, files);
    std::vector<zuvo::P<graphics::CGraphicTable::CCell>> cells;
    grown::ForEachElement(*project, [&cells](graphics::CGraphicElement* element) {
        if (auto* table = dynamic_cast<slv::CGraphicTableContent*>(element))
            cells.push_back(table->GetCell(0, table->GetRowCount() - 1));
    });
    ASSERT_EQ(4u, cells.size());
    project->NewProject();
    EXPECT_EQ(0, grown::TrackTableCount(*project));
    EXPECT_GE(release.GetPendingRows(), static_cast<size_t>(4 * files));
    for (auto const& cell : cells) EXPECT_EQ(2, cell->getRefCount());
    for (int turn = 0; turn < 100000 && release.GetPendingRows() > 0; ++turn) wxTheApp->ProcessIdle();
    EXPECT_EQ(0u, release.GetPendingRows());
    for (auto const& cell : cells) EXPECT_EQ(1, cell->getRefCount());
}

// An audio disc of 99 tracks listed in a track table on every item of every
// target (beside the theme's own tables): saved and opened again intact.
TEST_F(GrownProjects, NinetyNineTracksOnEveryItemOpenAgainIntact) {
    zuvo::P<slv::CProject> project = grown::ThemedProject(ClassicTheme());
    ASSERT_TRUE(project);
    int items = 0;
    for (int t = 0; t < slv::CProject::TargetCount; ++t) {
        zuvo::P<slv::CDocument> document = project->GetDocument(static_cast<slv::TargetType>(t));
        for (int i = 0; i < document->GetItemCount(); ++i, ++items)
            document->GetItem(i)->GetGraphicDocument()->Add(zuvo::newObj<slv::CGraphicTableContent>().get());
    }
    EXPECT_EQ(7, items);
    zuvo::P<slv::CContent> content = project->GetContent();
    content->SetType(slv::ContentTypeAudio);
    content->SetTitle("A Full Disc");
    for (int i = 0; i < 99; ++i) {
        zuvo::P<slv::CContentItem> item = slv::CContentItem::NewInstance(slv::ContentTypeAudio);
        item->SetTitle(wxString::Format("Track number %d with a title of some length", i + 1));
        item->SetPerformer("The Harbour Quartet & Friends");
        item->SetDisplayFileName(wxString::Format("%02d - Track.mp3", i + 1));
        item->SetDuration(180 + i);
        item->SetSize(5000000 + 1000 * i);
        content->AddItem(item.get());
    }
    project->UpdateContentTableColumns();
    project->ReplaceFields();
    EXPECT_EQ(11, grown::TrackTableCount(*project));
    ExpectSavedAndOpenedIntact(*project, grown::ContentLines(*project), File("tracks.slvprj"));
}

namespace {

// Opens and paints the project in a child: 0 opened and painted, 1 refused
// with the expected message, 2 refused otherwise (the message on stderr).
childtest::SChildRun OpenAndPaintInChild(wxFileName const& file, std::string const& expected, int seconds) {
    return childtest::RunInChild(
        [&file, &expected] {
            zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
            try {
                project->LoadFromFile(file);
                designpaint::PaintDesignsSmall(*project, 600, 3);
                return 0;
            } catch (wxutil::CWXError const& error) {
                std::string const text = utf8(error.getText());
                if (text == expected) return 1;
                std::fprintf(stderr, "refused: %s\n", text.c_str());
                return 2;
            }
        },
        seconds);
}

// The entries that the project's table cells name.
std::set<std::string> CellEntries(std::vector<std::pair<std::string, std::string>> const& entries) {
    std::set<std::string> names;
    for (auto const& entry : entries) {
        if (entry.first != "project.xml") continue;
        wxXmlDocument document;
        wxMemoryInputStream text(entry.second.data(), entry.second.size());
        if (!document.Load(text)) return names;
        std::vector<wxXmlNode*> pending(1, document.GetRoot());
        while (!pending.empty()) {
            wxXmlNode* node = pending.back();
            pending.pop_back();
            for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
                if (node->GetName() == "cell" && child->GetName() == "attachment-richtextbuffer")
                    names.insert(utf8(child->GetAttribute("name")));
                pending.push_back(child);
            }
        }
    }
    return names;
}

// The file holds the same entries as `expected` (those of the table cells
// only, when asked); else the first that differs.
void ExpectSameEntries(std::vector<std::pair<std::string, std::string>> const& expected, std::string const& path,
                       bool cellsOnly = false) {
    std::vector<std::pair<std::string, std::string>> const actual = projecttest::ZipEntries(path);
    ASSERT_EQ(expected.size(), actual.size()) << path;
    std::set<std::string> const cells = CellEntries(expected);
    if (cellsOnly) {
        ASSERT_FALSE(cells.empty());
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].first, actual[i].first) << path;
        if (cellsOnly && cells.count(expected[i].first) == 0) continue;
        ASSERT_EQ(expected[i].second, actual[i].second) << path << ": " << expected[i].first;
    }
}

// The cells of the track tables' rows, counted by whether their texts are
// rich texts yet.
struct SCellKinds {
    int stored = 0;
    int live = 0;
};
SCellKinds CellKinds(slv::CProject& project) {
    SCellKinds kinds;
    grown::ForEachElement(project, [&kinds](graphics::CGraphicElement* element) {
        auto* table = dynamic_cast<slv::CGraphicTableContent*>(element);
        if (table == nullptr) return;
        for (int r = 0; r < table->GetRowCount(); ++r)
            for (int c = 0; c < table->GetColCount(); ++c) {
                if (table->GetCell(c, r)->IsStored()) ++kinds.stored;
                else if (!table->GetCell(c, r)->IsEmpty()) ++kinds.live;
            }
    });
    return kinds;
}

} // namespace

// A data disc's project saved, opened and saved again writes the same cell
// texts byte for byte, the track tables' cells staying stored documents;
// painted, the rows the pages show become rich texts, and the file is written
// the same. 100 files: the pages show 126 of the four tables' 404 rows, so
// that most cells stay stored. (Text elements are written as their rich
// texts write them, and the project's XML names the theme only where it is
// installed, which the test's theme file is not.)
TEST_F(GrownProjects, ASavedProjectOpenedAndSavedAgainWritesTheSameCellTexts) {
    int const files = 100;
    zuvo::P<slv::CProject> project = grown::ThemedProject(ClassicTheme());
    ASSERT_TRUE(project);
    grown::ImportDataDisc(*project, files);
    SCellKinds const filled = CellKinds(*project);
    EXPECT_GT(filled.stored, 4 * 6 * files / 2);
    ASSERT_NO_THROW(project->SaveToFile(File("first.slvprj")));
    zuvo::P<slv::CProject> opened = zuvo::newObj<slv::CProject>();
    ASSERT_NO_THROW(opened->LoadFromFile(File("first.slvprj")));
    SCellKinds const read = CellKinds(*opened);
    EXPECT_EQ(0, read.live);
    EXPECT_EQ(filled.stored + filled.live, read.stored);
    ASSERT_NO_THROW(opened->SaveToFile(File("second.slvprj")));
    std::vector<std::pair<std::string, std::string>> const first =
        projecttest::ZipEntries(utf8(File("first.slvprj").GetFullPath()));
    ASSERT_GT(first.size(), static_cast<size_t>(4 * 6 * files));
    ExpectSameEntries(first, utf8(File("second.slvprj").GetFullPath()), true);

    designpaint::PaintDesignsSmall(*opened, 600, 3);
    SCellKinds const painted = CellKinds(*opened);
    EXPECT_GT(painted.live, 0);
    EXPECT_GT(painted.stored, read.stored / 2);
    ASSERT_NO_THROW(opened->SaveToFile(File("third.slvprj")));
    ExpectSameEntries(projecttest::ZipEntries(utf8(File("second.slvprj").GetFullPath())),
                      utf8(File("third.slvprj").GetFullPath()));
}

// In a suite of its own: the longest of them, run beside the others.
class GrownLargeDataDisc : public GrownProjects {};

// A data disc of 5,000 files in the four track tables of a shipped theme on
// every item, saved, opened and saved again: the cells' texts, nearly all
// read as of the form of a text read before, are written with the same
// bytes, and a second opening and save writes every entry as the first did.
TEST_F(GrownLargeDataDisc, FiveThousandFilesOpenedAndSavedAgainWriteTheSameEntries) {
    int const files = 5000;
    zuvo::P<slv::CProject> project = grown::ThemedProject(ClassicTheme());
    ASSERT_TRUE(project);
    grown::ImportDataDisc(*project, files);
    ASSERT_NO_THROW(project->SaveToFile(File("first.slvprj")));
    std::vector<std::string> const lines = grown::ContentLines(*project);
    project = nullptr;
    std::vector<std::pair<std::string, std::string>> const first =
        projecttest::ZipEntries(utf8(File("first.slvprj").GetFullPath()));
    ASSERT_GT(first.size(), static_cast<size_t>(4 * 6 * files));
    zuvo::P<slv::CProject> opened = zuvo::newObj<slv::CProject>();
    ASSERT_NO_THROW(opened->LoadFromFile(File("first.slvprj")));
    EXPECT_EQ(lines, grown::ContentLines(*opened));
    EXPECT_EQ(0, CellKinds(*opened).live);
    ASSERT_NO_THROW(opened->SaveToFile(File("second.slvprj")));
    ExpectSameEntries(first, utf8(File("second.slvprj").GetFullPath()), true);
    opened = zuvo::newObj<slv::CProject>();
    ASSERT_NO_THROW(opened->LoadFromFile(File("second.slvprj")));
    ASSERT_NO_THROW(opened->SaveToFile(File("third.slvprj")));
    ExpectSameEntries(projecttest::ZipEntries(utf8(File("second.slvprj").GetFullPath())),
                      utf8(File("third.slvprj").GetFullPath()));
}

// The densest texts the program makes, as many lines of one letter as a
// text may hold, on the disc label of a themed project, the fewest past
// the floor of what the texts of a file may hold (a paragraph and a run a
// line): the save stores their entries, whose bytes buy the rest, and the
// file opens and paints, in a child.
TEST_F(GrownProjects, TheDensestTextsTheProgramMakesOpenAgain) {
    int const texts = static_cast<int>(graphics::TextObjectsFloor / (2 * graphics::MaxRichTextParagraphs)) + 1;
    ASSERT_GT(2 * graphics::MaxRichTextParagraphs * texts, graphics::TextObjectsFloor);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ClassicTheme());
    ASSERT_TRUE(project);
    wxString const lines = wxString(testsupport::Repeated("a\n", graphics::MaxRichTextParagraphs - 1)) + "a";
    zuvo::P<graphics::CGraphicDocument> label =
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 0; i < texts; ++i) {
        zuvo::P<graphics::CGraphicText> text = projecttest::TextElement(lines, 10, 10 + i);
        ASSERT_EQ(graphics::MaxRichTextParagraphs, static_cast<size_t>(text->GetRichTextBuffer()->GetChildCount()));
        label->Add(text.get());
    }
    wxFileName const file = File("densest.slvprj");
    ASSERT_NO_THROW(project->SaveToFile(file));
    int stored = 0;
    {
        wxFileInputStream input(file.GetFullPath());
        wxZipInputStream zip(input);
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            if (entry->GetName().StartsWith("text") && entry->GetMethod() == wxZIP_METHOD_STORE) ++stored;
            delete entry;
        }
    }
    EXPECT_GE(stored, texts);
    childtest::SChildRun const run = OpenAndPaintInChild(file, std::string(), 120);
    EXPECT_EQ(0, run.status);
}

// The crafted projects of tests/fuzz/regressions/project/ that took seconds
// a paint or minutes and gigabytes to open: each is refused with the reason,
// in a child, within 20 s of processor time (sanitizer build) and 512 MiB.
TEST(CraftedProjects, AreRefusedWithTheReasonInLittleTimeAndMemory) {
    struct {
        char const* name;
        char const* why;
    } const cases[] = {
        {"paragraph-of-1Mi-letters.slvprj", "its text \"text0.xml\" holds more than 65536 characters, more than a page shows"},
        {"paragraph-of-4Mi-letters.slvprj", "its XML is larger than 4 MiB in all"},
        {"990000-empty-elements.slvprj", "its XML holds more than 100000 elements, attributes and texts in all"},
        {"attribute-of-63MiB.slvprj", "its XML is larger than 4 MiB in all"},
        {"text-of-63MiB-named-four-times.slvprj", "its XML is larger than 4 MiB in all"},
        {"four-texts-of-63MiB.slvprj", "its XML is larger than 4 MiB in all"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file(wxString::FromUTF8(buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + c.name));
        ASSERT_TRUE(file.FileExists());
        std::string const bytes = projecttest::XmlEntryBytesOf(utf8(file.GetFullPath()));
        std::string const sized = std::string(c.why).find(" in all") != std::string::npos
                                      ? std::string(c.why) + ", more than XML entries of " + bytes + " bytes hold"
                                      : std::string(c.why);
        std::string const expected =
            "\"" + utf8(file.GetFullPath()) + "\" cannot be opened as a project: " + sized + ".";
        childtest::SChildRun const run = OpenAndPaintInChild(file, expected, 20);
        EXPECT_EQ(1, run.status);
        EXPECT_LT(run.growthKiB, 512 * 1024);
    }
}

// Projects of 1, 2 and 4 MB of stored random padding beside a deflated
// "project.xml" of sixteen times as many bytes of "<a/>" (the padding once
// bought the XML room: 4 MB took 2.7 GiB), made by tests/fuzz/make_padded.py:
// each is refused by the bytes of its XML entries, in a child, within 20 s
// of processor time (sanitizer build) and 512 MiB.
TEST(CraftedProjects, PaddingBuysNoRoomForXml) {
    testsupport::CTempFolder folder("ziri-padded");
    ASSERT_FALSE(folder.path().empty());
    std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_padded.py";
    ASSERT_EQ(0, std::system(("python3 '" + script + "' '" + folder.path() + "' 1 2 4").c_str()));
    for (char const* size : {"1", "2", "4"}) {
        SCOPED_TRACE(size);
        std::string const path = folder.path() + "/padded-" + size + "MB.slvprj";
        wxFileName const file(wxString::FromUTF8(path));
        ASSERT_TRUE(file.FileExists());
        std::string const expected = "\"" + path +
                                     "\" cannot be opened as a project: its XML is larger than 4 MiB in all, more "
                                     "than XML entries of " +
                                     projecttest::XmlEntryBytesOf(path) + " bytes hold.";
        childtest::SChildRun const run = OpenAndPaintInChild(file, expected, 20);
        EXPECT_EQ(1, run.status);
        EXPECT_LT(run.growthKiB, 512 * 1024);
    }
}

// Projects at the rate of one document, made by tests/fuzz/make_padded.py
// --rate (noise in an ".xml" entry that nothing reads, which buys room for
// XML, beside a "project.xml" of as many "<a/>" as the bytes of the file's XML
// entries buy for one document): the one of 2 MB opens and paints, in a
// child, within 512 MiB (sanitizer build: about 370 MiB; a fifth of the rate
// before, which took five times as many nodes); those of 2 and 4 MB with one
// element more are refused naming the document and the limit, within 64 MiB.
// Their peak memory a byte of the file is measured in bench_project_scale.
TEST(CraftedProjects, ADocumentAtTheRateOpensAndPastItIsRefusedByName) {
    testsupport::CTempFolder folder("ziri-rate");
    ASSERT_FALSE(folder.path().empty());
    std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_padded.py";
    ASSERT_EQ(0, std::system(("python3 '" + script + "' --rate '" + folder.path() + "' 2 4").c_str()));
    struct {
        char const* size;
        bool past;
    } const cases[] = {{"2", false}, {"2", true}, {"4", true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.past ? " MB past the rate" : " MB at the rate"));
        std::string const path = folder.path() + (c.past ? "/past" : "/at") + "-the-rate-" + c.size + "MB.slvprj";
        wxFileName const file(wxString::FromUTF8(path));
        ASSERT_TRUE(file.FileExists());
        unsigned long long const xml = std::stoull(projecttest::XmlEntryBytesOf(path));
        std::string const expected =
            c.past ? "\"" + path + "\" cannot be opened as a project: its document \"project.xml\" holds more than " +
                         std::to_string(graphics::XmlHeldBudgetOfFile(xml).maxNodes) +
                         " elements, attributes and texts, more than XML entries of " + std::to_string(xml) +
                         " bytes hold."
                   : std::string();
        childtest::SChildRun const run = OpenAndPaintInChild(file, expected, 60);
        EXPECT_EQ(c.past ? 1 : 0, run.status);
        EXPECT_LT(run.growthKiB, (c.past ? 64 : 512) * 1024);
    }
}

// Texts of 4,000 paragraphs beside 2 MB of noise in an ".xml" entry that
// nothing reads, made by tests/fuzz/make_padded.py: one named by 3 and by 50
// text elements (--named), and 50 such texts each named once (--texts), as
// the one in tests/fuzz/regressions/project/ (50 namings took 540 MiB, and
// so did the 50 texts, each of their paragraphs and runs held): named by 3
// it opens and paints within 512 MiB; the others are refused naming the text
// that would go beyond what the texts of the file may hold and that limit,
// in a child, within 512 MiB (sanitizer build). Their peak memory a byte of
// the file is measured in bench_project_scale.
TEST(CraftedProjects, TextsBeyondWhatTheirBytesAllowAreRefusedByName) {
    testsupport::CTempFolder folder("ziri-named");
    ASSERT_FALSE(folder.path().empty());
    std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_padded.py";
    struct {
        char const* kind;
        int count;
    } const cases[] = {{"named", 3}, {"named", 50}, {"texts", 50}};
    for (auto const& c : cases) {
        std::string const made = std::string(c.kind) + "-" + std::to_string(c.count);
        SCOPED_TRACE(made);
        ASSERT_EQ(0, std::system(("python3 '" + script + "' --" + c.kind + " " + std::to_string(c.count) + " '" +
                                  folder.path() + "' 2")
                                     .c_str()));
        std::string const path = folder.path() + "/" + made + "-2MB.slvprj";
        wxFileName const file(wxString::FromUTF8(path));
        ASSERT_TRUE(file.FileExists());
        // Read in order, each reading 8,000 paragraphs and runs, within the
        // floor and what the bytes of the texts read so far buy.
        std::map<std::string, unsigned long long> const entries = projecttest::CompressedBytesOfEntries(path);
        std::set<std::string> read;
        unsigned long long bytes = 0;
        size_t held = 0;
        std::string expected;
        for (int n = 0; n < c.count && expected.empty(); ++n) {
            std::string const text = "text" + std::to_string(std::string(c.kind) == "named" ? 0 : n) + ".xml";
            if (read.insert(text).second) bytes += entries.at(text);
            size_t const allowed = graphics::TextObjectsOfFile(bytes);
            held += 8000;
            if (held > allowed)
                expected = "\"" + path + "\" cannot be opened as a project: its text \"" + text +
                           "\" would take the texts of the file beyond " + std::to_string(allowed) +
                           " paragraphs and runs, more than text entries of " + std::to_string(bytes) +
                           " bytes allow.";
        }
        childtest::SChildRun const run = OpenAndPaintInChild(file, expected, 60);
        EXPECT_EQ(expected.empty() ? 0 : 1, run.status);
        EXPECT_LT(run.growthKiB, 512 * 1024);
        unlink(path.c_str());
    }
}
