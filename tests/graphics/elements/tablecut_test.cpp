// Columns that get room by what they hold, and rows below a table's frame:
// counted, and marked in the page editor as a text too tall for its box is.
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/richtext/TextFit.h"

using namespace graphics;
using namespace graphicstest;

namespace {

bool IsRed(int r, int g, int b) {
    return r == 255 && g == 0 && b == 0;
}

// A track list: a bold header and three tracks; number and duration are
// single words, titles and performers several.
std::vector<std::vector<wxString>> const Tracks = {
    {"No.", "Title", "Performer", "Duration"},
    {"1", "Salt and Silver under the Northern Lighthouse", "Anna Cole-Whitfield & The Quay Street Band", "4:05"},
    {"2", "Morning Tide", "Tom Hale", "12:41"},
    {"3", "The Long Way Home", "Anna Reed and the Harbour Lights Orchestra", "3:58"},
};

zuvo::P<CGraphicTable> TrackTable(std::vector<double> const& widths) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(4, static_cast<int>(Tracks.size()));
    for (int c = 0; c < 4; ++c) table->GetCol(c)->SetWidth(widths[static_cast<size_t>(c)]);
    for (size_t r = 0; r < Tracks.size(); ++r) {
        table->GetRow(static_cast<int>(r))->SetHeight(-1);
        for (int c = 0; c < 4; ++c) {
            table->GetCell(c, static_cast<int>(r))->SetRawText(Tracks[r][static_cast<size_t>(c)], r == 0);
            table->GetCell(c, static_cast<int>(r))->SetMargin(0.5);
        }
    }
    table->SetCenter(SPoint(120, 100));
    table->SetSize(SSize(std::accumulate(widths.begin(), widths.end(), 0.0), 150));
    return table;
}

// Per column: its widest word and its widest line, margins included.
struct SNeeds {
    std::vector<double> least;
    std::vector<double> full;
};
SNeeds NeedsOf(CGraphicTable& table) {
    SNeeds needs;
    for (int c = 0; c < table.GetColCount(); ++c) {
        double least = 0, full = 0;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            CGraphicTable::CCell& cell = *table.GetCell(c, r);
            STextWidths const w = MeasureTextWidths(*cell.GetRichTextBuffer(), CGraphicTable::RoomPerChar);
            least = std::max(least, w.widestWord + 2 * cell.GetMargin());
            full = std::max(full, w.unbroken + 2 * cell.GetMargin());
        }
        needs.least.push_back(least);
        needs.full.push_back(full);
    }
    return needs;
}

// The lines of the table's cells that start inside a word.
int BrokenWords(CGraphicTable& table) {
    int broken = 0;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c) {
            wxRichTextBuffer* text = table.GetCell(c, r)->GetRichTextBuffer();
            for (wxRichTextObject* child : text->GetChildren()) {
                auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child);
                if (paragraph == nullptr) continue;
                wxString const words = paragraph->GetTextForRange(paragraph->GetRange());
                long const start = paragraph->GetRange().GetStart();
                for (wxRichTextLine const* line : paragraph->GetLines()) {
                    long const at = line->GetAbsoluteRange().GetStart() - start;
                    // Inside a word: letters before the line and at its start.
                    if (at > 0 && at < static_cast<long>(words.length()) && words[static_cast<size_t>(at - 1)] != ' ' &&
                        words[static_cast<size_t>(at)] != ' ')
                        ++broken;
                }
            }
        }
    return broken;
}

class TableCut : public ::testing::Test {
protected:
    TableCut() { m_scale = CCanvas(10, 10).dc().GetPPI().y / 25.4; }

    wxImage Paint(CGraphicTable& table, ViewTarget target) {
        CCanvas canvas(1000, 800);
        SViewContext context = canvas.Context(Scale(m_scale, m_scale));
        context.viewTarget = target;
        table.PaintTo(context);
        return canvas.Image();
    }
    SRect Device(SRect const& mm) { return (Scale(m_scale, m_scale) * mm).RoundScreen(); }

    CSkinFolder m_folder;
    double m_scale;
};

} // namespace

TEST_F(TableCut, ColumnsShareTheWidthByWhatTheyHold) {
    SNeeds const needs = NeedsOf(*TrackTable({10, 10, 10, 10}));
    double const least = std::accumulate(needs.least.begin(), needs.least.end(), 0.0);
    double const full = std::accumulate(needs.full.begin(), needs.full.end(), 0.0);
    // Numbers and durations are single words: all they need is their word.
    EXPECT_NEAR(needs.least[0], needs.full[0], 1e-9);
    EXPECT_NEAR(needs.least[3], needs.full[3], 1e-9);
    ASSERT_LT(least + 10, full);
    struct SCase {
        double width;
        char const* what;
    } const cases[] = {
        {full + 40, "wider than every line"},
        {(least + full) / 2, "between the widest words and the lines"},
        {least + 0.5, "just the widest words"},
        {least * 0.8, "narrower than the widest words"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever the widths were: the designer's, or equal shares.
        for (std::vector<double> const& start : {std::vector<double>{c.width / 4, c.width / 4, c.width / 4, c.width / 4},
                                                 std::vector<double>{c.width * 0.4, c.width * 0.4, c.width * 0.1,
                                                                     c.width * 0.1}}) {
            zuvo::P<CGraphicTable> table = TrackTable(start);
            SPoint const centre = table->GetCenter();
            table->SetDirty(false);
            EXPECT_TRUE(table->ShareWidthByContent());
            EXPECT_TRUE(table->GetDirty());
            EXPECT_NEAR(c.width, table->GetSize().width, 1e-6);
            EXPECT_TRUE(table->GetCenter().Equal(centre));
            std::vector<double> widths;
            for (int col = 0; col < 4; ++col) widths.push_back(table->GetCol(col)->GetWidth());
            if (c.width >= full) {
                // The short columns just their width, the room left to the titles and performers.
                EXPECT_NEAR(needs.full[0], widths[0], 1e-6);
                EXPECT_NEAR(needs.full[3], widths[3], 1e-6);
                EXPECT_GT(widths[1], needs.full[1] + 5);
                EXPECT_GT(widths[2], needs.full[2] + 5);
            } else if (c.width >= least) {
                for (int col = 0; col < 4; ++col) EXPECT_GE(widths[col], needs.least[col] - 1e-6) << col;
                EXPECT_NEAR(needs.full[0], widths[0], 1e-6);
                EXPECT_NEAR(needs.full[3], widths[3], 1e-6);
                Paint(*table, ViewTargetView);
                EXPECT_EQ(0, BrokenWords(*table));
            } else {
                for (int col = 0; col < 4; ++col)
                    EXPECT_NEAR(needs.least[col] * c.width / least, widths[col], 1e-6) << col;
            }
        }
    }
    // Rows the frame never shows give no room: a long word far below stays out.
    zuvo::P<CGraphicTable> low = TrackTable({20, 40, 40, 20});
    low->SetSize(SSize(120, 9));
    low->GetCell(1, 3)->SetRawText("Supercalifragilisticexpialidocious-extended-edition", false);
    ASSERT_TRUE(low->ShareWidthByContent());
    EXPECT_LT(low->GetCol(1)->GetWidth(), MeasureTextWidths(*low->GetCell(1, 3)->GetRichTextBuffer(), CGraphicTable::RoomPerChar).widestWord);
    // Cells without margins: texts of neighbouring columns keep a gap where
    // the width has room for it, a smaller one where it has less.
    auto bare = [](double width) {
        zuvo::P<CGraphicTable> table = TrackTable({width / 4, width / 4, width / 4, width / 4});
        for (int r = 0; r < table->GetRowCount(); ++r)
            for (int c = 0; c < 4; ++c) table->GetCell(c, r)->SetMargin(0);
        return table;
    };
    SNeeds const texts = NeedsOf(*bare(40));
    double const words = std::accumulate(texts.least.begin(), texts.least.end(), 0.0);
    zuvo::P<CGraphicTable> gapped = bare(full + 40);
    ASSERT_TRUE(gapped->ShareWidthByContent());
    EXPECT_NEAR(texts.full[0] + CGraphicTable::TextGap, gapped->GetCol(0)->GetWidth(), 1e-6);
    EXPECT_NEAR(texts.full[3] + CGraphicTable::TextGap, gapped->GetCol(3)->GetWidth(), 1e-6);
    zuvo::P<CGraphicTable> tight = bare(words + CGraphicTable::TextGap);
    ASSERT_TRUE(tight->ShareWidthByContent());
    for (int col = 0; col < 4; ++col)
        EXPECT_GE(tight->GetCol(col)->GetWidth(), texts.least[static_cast<size_t>(col)] - 1e-6) << col;
    EXPECT_NEAR(texts.least[0] + CGraphicTable::TextGap / 4, tight->GetCol(0)->GetWidth(), 1e-6);
    EXPECT_NEAR(texts.least[3] + CGraphicTable::TextGap / 4, tight->GetCol(3)->GetWidth(), 1e-6);

    // Without texts nothing is shared.
    zuvo::P<CGraphicTable> empty = zuvo::newObj<CGraphicTable>();
    empty->SetColsAndRows(2, 2);
    empty->GetCol(0)->SetWidth(30);
    empty->GetCol(1)->SetWidth(10);
    EXPECT_FALSE(empty->ShareWidthByContent());
    EXPECT_DOUBLE_EQ(30, empty->GetCol(0)->GetWidth());
    EXPECT_DOUBLE_EQ(10, empty->GetCol(1)->GetWidth());
}

TEST_F(TableCut, BrokenWordsAndCutRowsAreImprovedOnlyWhereSharingHelps) {
    SNeeds const needs = NeedsOf(*TrackTable({10, 10, 10, 10}));
    // "Duration" in a column too narrow for it, though the table has room.
    std::vector<double> narrowDuration = {needs.full[0] + 5, 60, 60, needs.least[3] * 0.6};
    zuvo::P<CGraphicTable> broken = TrackTable(narrowDuration);
    Paint(*broken, ViewTargetView);
    ASSERT_GT(BrokenWords(*broken), 0);
    double const width = broken->GetSize().width;
    EXPECT_TRUE(broken->ImproveColumnWidths());
    EXPECT_NEAR(width, broken->GetSize().width, 1e-6);
    Paint(*broken, ViewTargetView);
    EXPECT_EQ(0, BrokenWords(*broken));

    // A table that fits, words whole: left as it is.
    std::vector<double> const roomy = {needs.full[0] + 10, 120, 100, needs.full[3] + 10};
    zuvo::P<CGraphicTable> fits = TrackTable(roomy);
    EXPECT_FALSE(fits->ImproveColumnWidths());
    for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(roomy[static_cast<size_t>(c)], fits->GetCol(c)->GetWidth()) << c;

    // Cut rows where sharing shows no more of them: the widths stay.
    zuvo::P<CGraphicTable> low = TrackTable(roomy);
    low->SetSize(SSize(low->GetSize().width, 3));
    EXPECT_GT(low->CountCutRows(), 0);
    EXPECT_FALSE(low->ImproveColumnWidths());
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(roomy[static_cast<size_t>(c)], low->GetCol(c)->GetWidth(), 1e-9) << c;

    // Cut rows where sharing shows more: the titles' lines stop breaking.
    zuvo::P<CGraphicTable> cramped = TrackTable({40, needs.least[1] + 1, needs.least[2] + 1, 40});
    Paint(*cramped, ViewTargetView);
    double const rows = cramped->GetLayoutSize().height;
    cramped->SetSize(SSize(cramped->GetSize().width, rows - 1));
    Paint(*cramped, ViewTargetView);
    ASSERT_GT(cramped->GetCutRowCount(), 0);
    EXPECT_TRUE(cramped->ImproveColumnWidths());
    Paint(*cramped, ViewTargetView);
    EXPECT_EQ(0, cramped->GetCutRowCount());
}

TEST_F(TableCut, RowsBelowTheFrameAreCountedAndMarkedInThePageEditor) {
    zuvo::P<CGraphicTable> table = TrackTable({10, 60, 60, 20});
    Paint(*table, ViewTargetView);
    double const rows = table->GetLayoutSize().height;
    double const last = table->GetRow(3)->GetCachedHeight();
    ASSERT_GT(rows, 12);
    // The frame ends inside the third row: it and the fourth are cut.
    double const frame = rows - last - table->GetRow(2)->GetCachedHeight() / 2;
    table->SetSize(SSize(table->GetSize().width, frame));
    SRect const device = Device(SRect(table->GetCenter(), table->GetSize()));
    EXPECT_FALSE(table->GetDirty());
    EXPECT_EQ(2, table->GetCutRowCount());
    EXPECT_EQ(2, table->CountCutRows());
    // A dirty table is measured as its layout will find it, and stays dirty.
    table->SetAllDirty(true);
    EXPECT_EQ(2, table->CountCutRows());
    EXPECT_TRUE(table->GetDirty());

    // Printed and previewed: no mark, and whole rows only: nothing of the
    // row the frame cuts, every line of the rows above it.
    double const top = table->GetCenter().y - table->GetSize().height / 2;
    SRect const whole = Device(SRect(table->GetCenter().x - table->GetSize().width / 2, top, table->GetSize().width,
                                     table->GetRow(1)->GetCachedPos().y));
    SRect const second = Device(SRect(0, top + table->GetRow(0)->GetCachedPos().y, 0, 0));
    for (ViewTarget target : {ViewTargetView, ViewTargetPrintPreview}) {
        wxImage const image = Paint(*table, target);
        EXPECT_TRUE(BoxOf(image, IsRed).empty()) << target;
        SInkBox const ink = BoxOf(image, [](int r, int g, int b) { return r + g + b < 300; });
        ASSERT_FALSE(ink.empty());
        EXPECT_LE(ink.bottom, whole.y + whole.height + 1) << target;
        EXPECT_GT(ink.bottom, second.y + 2) << target;
    }
    // In the page editor a red bar along the bottom edge, as a cut text shows.
    for (ViewTarget target : {ViewTargetEditor, ViewTargetEditorDesign}) {
        wxImage const image = Paint(*table, target);
        if (target == ViewTargetEditor) saveTestOutput(image, "table", "table-rows-cut");
        SInkBox const bar = BoxOf(image, IsRed);
        ASSERT_FALSE(bar.empty()) << target;
        EXPECT_NEAR(device.y + device.height, bar.top, 1.5) << target;
        EXPECT_LE(bar.bottom - bar.top, 2) << target;
        EXPECT_NEAR(device.x, bar.left, 1.5) << target;
        EXPECT_NEAR(device.x + device.width, bar.right, 1.5) << target;
    }
    // Turned a quarter, the bar runs down a side.
    table->SetRotation(90);
    SInkBox const upright = BoxOf(Paint(*table, ViewTargetEditor), IsRed);
    ASSERT_FALSE(upright.empty());
    EXPECT_LE(upright.right - upright.left, 2);
    EXPECT_NEAR(device.width, upright.bottom - upright.top, 2);
    table->SetRotation(0);

    // A taller frame shows every row: the count and the mark go at once,
    // without a new layout.
    table->SetSize(SSize(table->GetSize().width, rows + 1));
    EXPECT_FALSE(table->GetDirty());
    EXPECT_EQ(0, table->GetCutRowCount());
    EXPECT_EQ(0, table->CountCutRows());
    EXPECT_TRUE(BoxOf(Paint(*table, ViewTargetEditor), IsRed).empty());
    // A frame that ends just below the rows cuts nothing.
    table->SetSize(SSize(table->GetSize().width, rows));
    EXPECT_EQ(0, table->GetCutRowCount());
    EXPECT_TRUE(BoxOf(Paint(*table, ViewTargetEditor), IsRed).empty());
    // An empty table cuts nothing.
    table->ClearRows();
    EXPECT_EQ(0, table->GetCutRowCount());
    EXPECT_EQ(0, table->CountCutRows());
}
