// What a file's bytes buy beside what it holds: a table builds no more cells
// than its file's bytes buy, in a project, a template, a theme or the
// clipboard's document, while the program's own tables open again; its
// pictures count their pixels within what the whole file's bytes allow; texts
// as many as their bytes buy open and paint beside large pictures within the
// memory the project's other large files keep.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ProjectFixtures.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/storage/ZipResources.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/dense_pictures.h"
#include "support/design_paint.h"
#include "support/heap_peak.h"
#include "support/sanitizer_memory.h"
#include "support/temp_folder.h"
#include "wxutil/PictureInput.h"
#include "zuvo/text/XmlText.h"

using namespace projecttest;
using slv::CProject;
using slvtest::newFolder;
using slvtest::readFile;

namespace {

// The text of the zip file's entry.
std::string EntryText(std::string const& path, std::string const& name) {
    for (auto const& entry : ZipEntries(path))
        if (entry.first == name) return entry.second;
    return std::string();
}

// The cells that the tables of a file may build: what its main document
// leaves of the nodes its XML entries buy, two nodes a cell.
unsigned long long CellsAllowed(std::string const& path, std::string const& document) {
    unsigned long long const xml = std::stoull(XmlEntryBytesOf(path));
    size_t const nodes =
        std::min(graphics::XmlHeldBudgetOfFile(xml).maxNodes, graphics::XmlBudgetOfFile(xml).maxNodes);
    std::string const text = EntryText(path, document);
    size_t const held = zuvo::xmlNodeCount(text.data(), text.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1, false);
    return (nodes - held) / graphics::TableCellNodes;
}

// Why a table of that many rows and columns in that file is refused.
std::string TableRefusal(std::string const& named, int rows, int cols, std::string const& path,
                         std::string const& document) {
    return "table" + named + " of " + std::to_string(rows) + " rows and " + std::to_string(cols) +
           " columns would take the tables of the file beyond " + std::to_string(CellsAllowed(path, document)) +
           " cells, more than XML entries of " + XmlEntryBytesOf(path) + " bytes hold beside its document";
}

// An element of a graphic document: a table of that many empty rows and
// columns and no cells.
std::string EmptyTable(int rows, int cols) {
    std::string table = "<table name=\"Tracks\" rotation=\"0\" visible=\"true\"><center x=\"60\" y=\"60\"/>"
                        "<size width=\"80\" height=\"80\"/><rows>";
    for (int n = 0; n < rows; ++n) table += "<row/>";
    table += "</rows><cols>";
    for (int n = 0; n < cols; ++n) table += "<col/>";
    return table + "</cols></table>";
}

} // namespace

// The projects of tests/fuzz/regressions/project/ of 2,000 and 3,000 empty
// "row" and as many empty "col" elements, no cells (557 and 588 bytes, made
// by tests/fuzz/make_cost_regressions.py): each table filled its grid with
// empty cells, 4 and 9 million (1.1 and 2.5 GiB, 19 s). Each is refused
// naming the table and the cells its file's bytes buy, in a child, before a
// cell is built.
TEST(FileCosts, ATableBeyondWhatItsFileBuysIsRefusedByNameInLittleTimeAndMemory) {
    for (int side : {2000, 3000}) {
        SCOPED_TRACE(side);
        std::string const name = "table-of-" + std::to_string(side) + "-empty-rows-and-cols.slvprj";
        std::string const path = buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + name;
        wxFileName const file(wxString::FromUTF8(path));
        ASSERT_TRUE(file.FileExists());
        ASSERT_LT(file.GetSize().GetValue(), 600u);
        std::string const expected = "\"" + path + "\" cannot be opened as a project: its " +
                                     TableRefusal("", side, side, path, "project.xml") + ".";
        childtest::SChildRun const run =
            RefusedInChild(expected, [&] { zuvo::newObj<CProject>()->LoadFromFile(file); }, 20);
        EXPECT_EQ(1, run.status) << "0: opened, 2: refused otherwise (above)";
        EXPECT_LT(run.cpuMillis, 5000);
        EXPECT_LT(run.growthKiB, 64 * 1024);
    }
}

// Templates, themes and the clipboard's documents read designs through the
// same element: a table of 2,000 empty rows and columns named "Tracks" in
// each is refused by name before a cell is built (a template of 4.5 KB took
// 1,020 MiB).
TEST(FileCosts, TemplatesThemesAndTheClipboardBoundTheirTablesTheSameWay) {
    std::string const folder = newFolder("design-tables");
    std::string const item = "<dvd-case><format/><graphic-document version=\"1\">" + EmptyTable(2000, 2000) +
                             "</graphic-document></dvd-case>";
    struct {
        char const* kind;
        char const* entry;
    } const designs[] = {{"template", "template.xml"}, {"theme", "theme.xml"}};
    for (auto const& design : designs) {
        SCOPED_TRACE(design.kind);
        wxFileName const file = FileIn(folder, std::string("tables.") + design.kind);
        std::string const path = utf8(file.GetFullPath());
        WriteZip(path, {{design.entry, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + design.kind +
                                           ">" + item + "</" + design.kind + ">\n"}});
        std::string const message =
            "\"" + path + "\" cannot be read: its " + TableRefusal(" \"Tracks\"", 2000, 2000, path, design.entry) + ".";
        childtest::SChildRun const run = RefusedInChild(message, [&] {
            if (std::string(design.kind) == "template")
                zuvo::newObj<slv::CTemplate>()->LoadFromFile(file, nullptr, false);
            else
                zuvo::newObj<slv::CTheme>()->LoadFromFile(file, nullptr, false);
        });
        EXPECT_EQ(1, run.status);
        EXPECT_LT(run.growthKiB, 64 * 1024);
    }
    wxFileName const file = FileIn(folder, "clipboard.zip");
    std::string const path = utf8(file.GetFullPath());
    WriteZip(path, {{"graphic-document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">" +
                                                 EmptyTable(2000, 2000) + "</project>\n"}});
    std::string const data = readFile(path);
    std::string const message =
        "The " + TableRefusal(" \"Tracks\"", 2000, 2000, path, "graphic-document.xml") + ".";
    childtest::SChildRun const run = RefusedInChild(message, [&] {
        graphics::CDataObjectGraphicDocument object;
        object.SetData(data.size(), data.data());
        object.GetGraphicDocument(zuvo::newObj<graphics::CGraphicDocument>().get());
    });
    EXPECT_EQ(1, run.status);
    EXPECT_LT(run.growthKiB, 64 * 1024);
}

// The program's own table of 26,000 empty cells, each a "cell" element of
// three nodes beside which the cell counts as one node more, beyond what the
// floor of a file's XML holds: the save stores the document, whose deflated
// bytes would not buy the cells, and the file opens again with every cell.
TEST(FileCosts, TheProgramsOwnTableOfManyEmptyCellsOpensAgain) {
    int const cols = 20;
    int const rows = 1300;
    ASSERT_GT(static_cast<unsigned long long>(rows) * cols * (3 + graphics::TableCellNodes - 1),
              graphics::XmlNodesFloor);
    std::string const folder = newFolder("own-table");
    wxFileName const file = FileIn(folder, "table.slvprj");
    zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
    {
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
        disc->SetDesign(true);
        disc->SetFormat(format.get());
        zuvo::P<graphics::CGraphicTable> table = zuvo::newObj<graphics::CGraphicTable>();
        table->SetColsAndRows(cols, rows);
        disc->GetItem(0)->GetGraphicDocument()->Add(table.get());
        ASSERT_NO_THROW(project->SaveToFile(file));
    }
    {
        wxFileInputStream input(file.GetFullPath());
        wxZipInputStream zip(input);
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        ASSERT_TRUE(entry);
        EXPECT_EQ("project.xml", entry->GetName());
        EXPECT_EQ(wxZIP_METHOD_STORE, entry->GetMethod());
    }
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    try {
        opened->LoadFromFile(file);
    } catch (wxutil::CWXError const& error) {
        FAIL() << utf8(error.getText());
    }
    zuvo::P<graphics::CGraphicDocument> page = opened->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    ASSERT_EQ(1, page->GetItemCount());
    auto* table = dynamic_cast<graphics::CGraphicTable*>(page->GetItem(0).get());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(rows, table->GetRowCount());
    EXPECT_EQ(cols, table->GetColCount());
}

// Five distinct pictures of 8192 x 8192 in runs (a few kilobytes, as the
// program's earlier version saved five flat drawings), which a file of a
// megabyte once could not hold, open in a file of a few kilobytes and beside
// a stored entry that nothing names: a file's pictures are bounded by what
// they are, not by its bytes. A zip bomb of 1,025 distinct PNGs each
// declaring 8192 x 8192 in a few dozen bytes is refused by the 1,025th,
// named, before anything is decoded.
TEST(FileCosts, ThePicturesOfAFileCountTheirPixelsWithinAnAbsoluteCeiling) {
    std::string const folder = newFolder("picture-rate");
    std::vector<std::pair<std::string, std::string>> pictures;
    std::string elements;
    for (int n = 0; n < 5; ++n) {
        std::string bmp = picturetest::RunsBmp(8192, 8192);
        bmp[54] = static_cast<char>(n);
        pictures.emplace_back("image" + std::to_string(n) + ".bmp", bmp);
        elements += "<image><attachment-bitmap name=\"image" + std::to_string(n) + ".bmp\"/></image>";
    }
    std::vector<std::pair<std::string, std::string>> bomb;
    std::string bombElements;
    for (int n = 0; n <= 1024; ++n) {
        bomb.emplace_back("image" + std::to_string(n) + ".png", ClaimingPng(n));
        bombElements += "<image><attachment-bitmap name=\"image" + std::to_string(n) + ".png\"/></image>";
    }
    zuvo::P<CProject> made = DiscProject(zuvo::newObj<graphics::CGraphicRectangle>().get());
    wxFileName const file = FileIn(folder, "rate.slvprj");
    made->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::string const xml = EntryText(path, "project.xml");
    size_t const rectangle = xml.find("<rectangle");
    ASSERT_NE(std::string::npos, rectangle);
    struct {
        unsigned long long pad;
        bool bomb;
    } const cases[] = {{0, false}, {1400000, false}, {0, true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.pad);
        SCOPED_TRACE(c.bomb);
        std::vector<std::pair<std::string, std::string>> entries = c.bomb ? bomb : pictures;
        // Bytes that deflate does not shrink.
        std::string noise(c.pad, '\0');
        unsigned state = 11;
        for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
        if (c.pad > 0) entries.emplace_back("pad.gif", noise);
        std::string shown = xml;
        shown.insert(rectangle, c.bomb ? bombElements : elements);
        entries.emplace_back("project.xml", shown);
        WriteZip(path, entries);
        if (!c.bomb) {
            EXPECT_LT(file.GetSize().GetValue(), c.pad + 64 * 1024);
        }
        std::string const expected =
            !c.bomb ? "no error"
                    : "\"" + path + "\" cannot be opened as a project: its picture \"image1024.png\" of 8192 x 8192 "
                      "pixels " + graphics::CPictureBudget().Beyond() + ".";
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        EXPECT_EQ(expected, OpenError(opened, file));
    }
}

// Fifty stored texts of 4,096 one-letter paragraphs, as many bytes as buy
// their paragraphs and runs (26.2 MB in all), beside three PNGs of 8192 x
// 8192 with alpha, made by tests/fuzz/make_cost_regressions.py: opened and
// painted as the page editor shows them, at 4 and then 12 pixels a
// millimetre, in a child, the program holds at its peak within 25 bytes a
// byte of the file, as the project's other large files do, and the pictures
// the editor keeps of the texts hold what they drew (each was as large as
// its text's part of the view, mostly transparent: 64 MiB, which took the
// peak to 26 a byte).
TEST(TextCosts, TextsAsManyAsTheirBytesBuyBesideLargePicturesOpenAndPaintWithin25BytesAByte) {
    testsupport::CTempFolder folder("ziri-text-costs");
    ASSERT_FALSE(folder.path().empty());
    std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_cost_regressions.py";
    ASSERT_EQ(0, std::system(("python3 '" + script + "' --large '" + folder.path() + "' 26.2").c_str()));
    std::string const path = folder.path() + "/texts-beside-pictures-26.2MB.slvprj";
    wxFileName const file(wxString::FromUTF8(path));
    ASSERT_TRUE(file.FileExists());
    double const bytes = static_cast<double>(file.GetSize().GetValue());
    ASSERT_GT(bytes, 26e6);
    childtest::SChildRun const run = childtest::RunInChild(
        [&] {
            testsupport::CHeapPeak const heap;
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            try {
                project->LoadFromFile(file);
            } catch (wxutil::CWXError const& error) {
                std::fprintf(stderr, "refused: %s\n", utf8(error.getText()).c_str());
                return 2;
            }
            double const opened = static_cast<double>(heap.GrownBytes()) / bytes;
            static int const painter = 0;
            for (double pixelsPerMM : {4.0, 12.0})
                if (!designpaint::PaintDesignsInPasses(*project, pixelsPerMM, wxSize(1000, 800), &painter).complete)
                    return 3;
            double const painted = static_cast<double>(heap.GrownBytes()) / bytes;
            long long const kept = graphics::CPaintKeep::Get().GetPoolPixels(
                graphics::CPaintKeep::Key(nullptr, nullptr, graphics::KeptTextPicture));
            std::printf("texts beside pictures: %.1f bytes a byte opened, %.1f painted, %lld pixels kept\n", opened,
                        painted, kept);
            std::fflush(stdout);
            if (painted > 25) return 1;
            // Fifty texts shown on top of each other keep fewer pixels than
            // the view they are shown in.
            return kept < 1000 * 800 ? 0 : 4;
        },
        600);
    EXPECT_EQ(0, run.status) << "1: beyond 25 bytes a byte, 2: refused, 3: not drawn in full, 4: the texts kept "
                                "more pixels than the view shows";
}
