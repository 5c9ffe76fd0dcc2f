// The shipped themes over a data disc and a backup disc: a host program's
// list imported as the project's content, every target designed, each theme
// put on each item through its editor page's theme list. Every track-list
// table then shows the files' names and sizes (the backup's titles), each
// column wide enough for its texts, and so does the project saved and
// opened again.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedFixtures.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/model/Canvas.h"
#include "graphics/model/GraphicDocument.h"
#include "graphics/model/TextFit.h"
#include "slv/Content.h"
#include "slv/ContentIds.h"
#include "slv/GraphicTableContent.h"
#include "slv/ValueTexts.h"
#include "slv/document/Item.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/theme/ThemeManager.h"

namespace {

using namespace shippedtest;
using graphics::CGraphicTable;

// What a data disc holds, as a host program lists it: names with blanks and
// without, short and long, sizes from bytes to a whole DVD file.
std::vector<SEntry> const Files = {
    {L"IMG_20230814_183012.jpg", 3481221},
    {L"Harbour lights at dusk (long exposure).tif", 48211938},
    {L"Budget 2024 final.xlsx", 48112},
    {L"notes.txt", 12},
    {L"VTS_01_1.VOB", 1073709056},
    {L"Holiday on the coast, part two.mp4", 4294967295LL},
    {L"README", 1},
    {L"Tax return – signed copy.pdf", 921604},
    {L"DSC04122.NEF", 25165824},
    {L"backup-2024-03-01.tar.gz", 734003200},
};

// What a backup disc holds: the titles of its parts.
std::vector<SEntry> const Titles = {
    {L"Documents and letters", 0},
    {L"Photographs 2019 – 2023", 0},
    {L"Mail archive", 0},
    {L"Music collection, part one", 0},
    {L"Projects", 0},
};

// The texts of a column's cells that show items, as the table has them.
std::vector<std::string> ColumnTexts(CGraphicTable const& table, int col) {
    std::vector<std::string> texts;
    for (int row = 0; row < table.GetRowCount(); ++row)
        if (table.GetRow(row)->GetContentId().IsSameAs(slv::ContentItems, false))
            texts.push_back(utf8(table.GetCell(col, row)->GetRawText()));
    return texts;
}

// Pixels a millimetre on the canvas.
double const Scale = 4;

wxImage Paint(graphics::CGraphicContainer& page, graphics::SSize const& size) {
    graphicstest::CCanvas canvas(static_cast<int>(size.width * Scale) + 1, static_cast<int>(size.height * Scale) + 1);
    graphics::SViewContext context = canvas.Context(graphics::Scale(Scale, Scale));
    // As printing paints the page.
    context.viewTarget = graphics::ViewTargetView;
    page.PaintTo(context);
    return canvas.Image();
}

// The table alone, at the top-left corner, without and with its texts: the
// columns between which the texts changed pixels.
std::pair<int, int> InkedColumns(CGraphicTable& source, std::vector<double>& edges) {
    auto paint = [&source](bool texts) {
        zuvo::P<graphics::CGraphicDocument> page = zuvo::newObj<graphics::CGraphicDocument>();
        zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
        table->Assign(&source);
        table->SetRotation(0);
        table->SetPosition(graphics::SPoint(0, 0));
        if (!texts)
            for (int r = 0; r < table->GetRowCount(); ++r)
                for (int c = 0; c < table->GetColCount(); ++c) table->GetCell(c, r)->Clear();
        table->SetAllDirty(true);
        page->Add(table.get());
        return Paint(*page, table->GetSize());
    };
    wxImage const blank = paint(false);
    wxImage const full = paint(true);
    edges.clear();
    double x = 0;
    edges.push_back(0);
    for (int c = 0; c < source.GetColCount(); ++c)
        if (source.GetCol(c)->GetVisible()) edges.push_back(x += source.GetCol(c)->GetWidth());
    // The first and last visible column with changed pixels.
    int first = -1, last = -1;
    for (int y = 0; y < full.GetHeight(); ++y)
        for (int px = 0; px < full.GetWidth(); ++px) {
            if (full.GetRed(px, y) == blank.GetRed(px, y) && full.GetGreen(px, y) == blank.GetGreen(px, y) &&
                full.GetBlue(px, y) == blank.GetBlue(px, y))
                continue;
            int column = 0;
            while (column + 2 < static_cast<int>(edges.size()) && px >= edges[column + 1] * Scale) ++column;
            if (first < 0 || column < first) first = column;
            last = std::max(last, column);
        }
    return {first, last};
}

// The tables of the page show the entries in the columns of the content ids
// (and in no other), each column with room for its texts.
void ExpectLists(graphics::CGraphicDocument& page, std::vector<wchar_t const*> const& ids,
                 std::vector<std::vector<std::string>> const& texts, int& tables) {
    for (int e = 0; e < page.GetItemCount(); ++e) {
        auto* table = dynamic_cast<slv::CGraphicTableContent*>(page.GetItem(e).get());
        if (table == nullptr) continue;
        ++tables;
        double const width = table->GetSize().width;
        EXPECT_GT(width, 40);
        double shown = 0;
        for (int c = 0; c < table->GetColCount(); ++c) {
            zuvo::P<CGraphicTable::CCol> const col = table->GetCol(c);
            auto const id = std::find_if(ids.begin(), ids.end(),
                                         [&col](wchar_t const* one) { return col->GetContentId() == one; });
            SCOPED_TRACE(utf8(col->GetContentId()));
            EXPECT_EQ(col->GetVisible(), id != ids.end());
            if (id == ids.end()) continue;
            shown += col->GetWidth();
            EXPECT_EQ(ColumnTexts(*table, c), texts[static_cast<size_t>(id - ids.begin())]);
            // Room: no word is broken, and a size stays on one line.
            bool const size = col->GetContentId() == slv::ContentItemSize;
            for (int r = 0; r < table->GetRowCount(); ++r) {
                zuvo::P<CGraphicTable::CCell> const cell = table->GetCell(c, r);
                if (cell->GetRichTextBuffer() == nullptr) continue;
                graphics::STextWidths const need = graphics::MeasureTextWidths(*cell->GetRichTextBuffer());
                EXPECT_LE((size ? need.unbroken : need.widestWord) + 2 * cell->GetMargin(), col->GetWidth())
                    << utf8(cell->GetRawText());
            }
        }
        // The shown columns take the table's whole width.
        EXPECT_NEAR(shown, width, 1e-6);
        std::vector<double> edges;
        std::pair<int, int> const inked = InkedColumns(*table, edges);
        EXPECT_EQ(inked.first, 0);
        EXPECT_EQ(inked.second, static_cast<int>(ids.size()) - 1);
    }
}

// Each theme on each item through the editor pages' theme lists, over the
// project's content; `check` looks at each item's page afterwards.
void EveryThemeOnEveryItem(slv::CStandAloneWizard* wizard,
                           std::function<void(slv::CItem&, std::string const&)> const& check) {
    slv::CThemeManager* themes = slv::CThemeManager::Get();
    ASSERT_GE(themes->GetCount(), 4);
    ASSERT_TRUE(wizard->SetCurrentPage(2, false));
    int pages = 0;
    for (int slot = 0; wizard->GetEditorPage(slot) != nullptr; ++slot, ++pages) {
        slv::CEditorPanelItem* page = wizard->GetEditorPage(slot);
        ASSERT_TRUE(wizard->SetCurrentPage(2 + slot, false));
        zuvo::P<slv::CItem> item = page->GetItem();
        ASSERT_TRUE(item);
        for (int row = 0; row < themes->GetCount(); ++row) {
            ActivateThemeRow(page, row);
            ASSERT_TRUE(item->GetTheme());
            check(*item, utf8(themes->GetItem(row)->GetName()) + " on " + utf8(slv::ItemTypeToStr(item->GetType())));
        }
    }
    EXPECT_EQ(pages, 7);
}

} // namespace

TEST(Shipped, DataAndBackupDiscsListTheirEntriesInEveryTheme) {
    RunScenario("DataAndBackupDiscsListTheirEntriesInEveryTheme");
}

TEST(Scenario, DISABLED_DataAndBackupDiscsListTheirEntriesInEveryTheme) {
    InstallRecorder();
    CBoxes boxes;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    slv::CStandAloneWizard* wizard = app->GetWizard();
    ASSERT_NE(wizard, nullptr);
    slv::CProject* project = wizard->GetProject();
    DesignEveryTarget(wizard);

    // A data disc: its files' names and sizes.
    CHostList files(slv::ContentTypeData, Files);
    project->GetContent()->LoadFromContentProvider(&files);
    ASSERT_EQ(project->GetContent()->GetItemCount(), static_cast<int>(Files.size()));
    std::vector<std::string> names, sizes;
    for (SEntry const& file : Files) {
        names.push_back(utf8(file.name));
        sizes.push_back(utf8(slv::ByteValueToStr(file.size)));
    }
    int tables = 0;
    bool pictured = false;
    EveryThemeOnEveryItem(wizard, [&](slv::CItem& item, std::string const& where) {
        SCOPED_TRACE(where);
        zuvo::P<graphics::CGraphicDocument> page = item.GetGraphicDocument();
        int const before = tables;
        ExpectLists(*page, {slv::ContentItemDisplayFileName, slv::ContentItemSize}, {names, sizes}, tables);
        // A page with a list, to look at.
        if (!pictured && tables > before && item.GetType() == slv::ItemTypeJewelCaseBack) {
            graphicstest::saveTestOutput(Paint(*page, page->GetContentBox().GetSize()), "data-disc", where);
            pictured = true;
        }
    });
    // Each theme on the items with a track list (the DVD, jewel-case back
    // and Blu-ray items at least).
    int const themes = slv::CThemeManager::Get()->GetCount();
    int const listed = tables / themes;
    EXPECT_EQ(tables, listed * themes);
    EXPECT_GE(listed, 3);

    // Saved and opened again, the lists stay shown.
    std::string const file = std::string(std::getenv("SLV_SHIPPED_ROOT")) + "/data.slvprj";
    ASSERT_TRUE(wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(file))));
    zuvo::P<slv::CProject> again = zuvo::newObj<slv::CProject>();
    again->LoadFromFile(wxFileName(wxString::FromUTF8(file)));
    int reopened = 0;
    for (int t = 0; t < slv::CProject::TargetCount; ++t) {
        zuvo::P<slv::CDocument> document = again->GetDocument(static_cast<slv::TargetType>(t));
        for (int i = 0; i < document->GetItemCount(); ++i) {
            SCOPED_TRACE(utf8(slv::ItemTypeToStr(document->GetItem(i)->GetType())) + " opened again");
            ExpectLists(*document->GetItem(i)->GetGraphicDocument(),
                        {slv::ContentItemDisplayFileName, slv::ContentItemSize}, {names, sizes}, reopened);
        }
    }
    EXPECT_EQ(reopened, listed);

    // A backup disc: its titles.
    CHostList parts(slv::ContentTypeBackup, Titles);
    project->GetContent()->LoadFromContentProvider(&parts);
    std::vector<std::string> titles;
    for (SEntry const& part : Titles) titles.push_back(utf8(part.name));
    tables = 0;
    EveryThemeOnEveryItem(wizard, [&](slv::CItem& item, std::string const& where) {
        SCOPED_TRACE(where + ", backup");
        ExpectLists(*item.GetGraphicDocument(), {slv::ContentItemTitle}, {titles}, tables);
    });
    EXPECT_EQ(tables, listed * themes);
    EXPECT_TRUE(boxes.shown.empty()) << utf8(boxes.shown.back());
    ShutDown(app);
}
