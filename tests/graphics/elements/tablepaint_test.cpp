/*
 * Checks how a CGraphicTable shares out its width, lays out its rows and cells, finds the part at
 * a point and paints itself for the different view targets. The painting tests build a table in
 * millimetres, paint it on a fresh white canvas and judge the pixels by colour and by the box that
 * encloses them. Painting is also what brings the layout up to date, so tests that read cached
 * positions or look up parts by position call Paint first. Expected places are given in
 * millimetres and turned into pixels with the same scale that the painting uses.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/FakeSkin.h"
#include "graphics/render/SkinManager.h"

using namespace graphics;
using namespace graphicstest;

namespace {

using CCell = CGraphicTable::CCell;

// Counts the pixels whose red, green and blue values pass the test; a true result adds 1.
int CountOf(wxImage const& image, std::function<bool(int, int, int)> const& test) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) count += test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    return count;
}

// The grid's grey as the dots cover the pixels.
bool IsGridGrey(int r, int g, int b) {
    // Equal channels from 120 to 170 pass, so black, white and coloured pixels do not. The
    // smoothed edge of a black letter can pass as well, which is why callers look at places
    // without text or at the outermost box.
    return r == g && g == b && r >= 120 && r <= 170;
}

// The laid-out height in pixels of the text without line breaks of its own.
int TextHeight(wxRichTextBuffer const& source) {
    // The bitmap merely gives the layout a device context to measure with; nothing is drawn on it,
    // so its size does not matter.
    wxBitmap scratch(10, 10, 24);
    wxMemoryDC dc(scratch);
    // Lays out a copy, because the layout changes the buffer and the source is const. The margins
    // are set to zero so that the height is the text's alone.
    std::unique_ptr<wxRichTextBuffer> text(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(&source));
    text->SetMargins(0);
    wxRichTextDrawingContext drawing(text.get());
    // Wide enough that short paragraphs do not wrap: two paragraphs give two lines.
    wxRect const box(0, 0, 5000, 5000);
    // The fixed width keeps the box as wide as given while the height follows the text, which
    // makes the cached height the measured result.
    text->Layout(dc, drawing, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    return text->GetCachedSize().y;
}

// Paints tables on a white canvas at a scale where rich-text pixels are device pixels.
class TablePainting : public ::testing::Test {
protected:
    // Pixels per millimetre, from the canvas's own resolution: 96 pixels per inch would give 96 /
    // 25.4, about 3.78.
    TablePainting() { m_scale = CCanvas(10, 10).dc().GetPPI().y / 25.4; }

    // Columns of those widths and rows of those heights, the element as high
    // as given, its top-left corner at the point.
    zuvo::P<CGraphicTable> Table(SPoint topLeft, std::vector<double> const& widths, std::vector<double> const& heights,
                                 double height) {
        zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
        table->SetColsAndRows(static_cast<int>(widths.size()), static_cast<int>(heights.size()));
        // Adds up the column widths so that SetSize below gets the width the columns already have.
        // Any other width would make it rescale them, and the tests would not get the widths they
        // asked for. The height is independent of the row heights, which lets a test make rows
        // that do not fit the element.
        double width = 0;
        for (size_t c = 0; c < widths.size(); ++c) {
            table->GetCol(static_cast<int>(c))->SetWidth(widths[c]);
            width += widths[c];
        }
        for (size_t r = 0; r < heights.size(); ++r) table->GetRow(static_cast<int>(r))->SetHeight(heights[r]);
        table->SetSize(SSize(width, height));
        table->SetPosition(topLeft);
        return table;
    }
    // Without a matrix the table is painted at m_scale pixels per millimetre. A test that passes
    // its own matrix also passes the units and zoom that go with it. Every call has its own
    // canvas, so images of the same table can be compared, but the table keeps its layout and
    // dirty marks from one call to the next.
    wxImage Paint(CGraphicTable& table, ViewTarget target, CMatrix const* matrix = nullptr,
                  GraphicUnits units = GraphicUnitsMillimetres, double zoom = 1) {
        CCanvas canvas(400, 300);
        SViewContext context = canvas.Context(matrix != nullptr ? *matrix : Scale(m_scale, m_scale));
        context.viewTarget = target;
        context.units = units;
        context.zoom = zoom;
        table.PaintTo(context);
        return canvas.Image();
    }
    // Turns a rectangle on the page into canvas pixels. It holds for images painted with the
    // default matrix, not for those painted with a matrix of the test's own.
    SRect Device(SRect const& mm) { return Scale(m_scale, m_scale) * mm; }

    double m_scale;
};

// ------------------------------------------------------------------ size

TEST(TableSize, TheWidthIsTheVisibleColumns) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(3, 1);
    for (int c = 0; c < 3; ++c) table->GetCol(c)->SetWidth(10.0 * (c + 1));
    table->SetSize(SSize(60, 25));
    EXPECT_EQ(SSize(60, 25), table->GetSize());
    // Hiding the 20 mm column takes the width from 60 to 40 without another SetSize, so the width
    // is worked out from the columns while the height is a stored value.
    table->GetCol(1)->SetVisible(false);
    EXPECT_EQ(SSize(40, 25), table->GetSize());
    for (int c = 0; c < 3; ++c) table->GetCol(c)->SetVisible(false);
    EXPECT_DOUBLE_EQ(0, table->GetSize().width);
    EXPECT_DOUBLE_EQ(25, table->GetSize().height);
}

TEST(TableSize, ANewWidthIsSharedOutOverEveryColumn) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(3, 2);
    table->GetCol(0)->SetWidth(20);
    table->GetCol(1)->SetWidth(30);
    table->GetCol(1)->SetVisible(false);
    table->GetCol(2)->SetWidth(50);
    table->GetRow(1)->SetHeight(13);
    table->GetCell(0, 0)->SetRawText("x", false);
    // The visible columns are 20 + 50 = 70 mm wide, so this size fits and changes no column. The
    // hidden 30 mm do not count.
    table->SetSize(SSize(70, 30));

    // Within 0.0001 the columns stay and the size is stored.
    table->SetDirty(false);
    table->SetSize(SSize(70.00005, 33));
    EXPECT_DOUBLE_EQ(20, table->GetCol(0)->GetWidth());
    EXPECT_DOUBLE_EQ(50, table->GetCol(2)->GetWidth());
    EXPECT_DOUBLE_EQ(33, table->GetSize().height);
    EXPECT_FALSE(table->GetDirty());

    // Clears the cells' marks as well as the table's, since the rescaling below is expected to set
    // both.
    table->SetAllDirty(false);
    // The factor is the new width over the visible one, 140 / 70 = 2, and it applies to the hidden
    // column too: 30 becomes 60. That way a column shown again keeps its proportion to the others.
    // Row heights are not scaled.
    table->SetSize(SSize(140, 33));
    EXPECT_DOUBLE_EQ(40, table->GetCol(0)->GetWidth());
    EXPECT_DOUBLE_EQ(60, table->GetCol(1)->GetWidth());
    EXPECT_DOUBLE_EQ(100, table->GetCol(2)->GetWidth());
    EXPECT_DOUBLE_EQ(140, table->GetSize().width);
    EXPECT_DOUBLE_EQ(33, table->GetSize().height);
    EXPECT_DOUBLE_EQ(13, table->GetRow(1)->GetHeight());
    EXPECT_TRUE(table->GetDirty());
    EXPECT_TRUE(table->GetCell(0, 0)->GetDirty());
}

TEST(TableSize, WithoutAVisibleWidthTheColumnsStay) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(2, 1);
    table->GetCol(1)->SetWidth(30);
    table->GetCol(1)->SetVisible(false);
    // Column 0 has no width and column 1 is hidden, so the visible width is 0 and a factor would
    // be 50 / 0. The widths have to stay finite and unchanged, while the height is still taken
    // over.
    table->SetSize(SSize(50, 20));
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(std::isfinite(table->GetCol(c)->GetWidth())) << c;
    EXPECT_DOUBLE_EQ(0, table->GetCol(0)->GetWidth());
    EXPECT_DOUBLE_EQ(30, table->GetCol(1)->GetWidth());
    EXPECT_DOUBLE_EQ(20, table->GetSize().height);
    EXPECT_TRUE(table->GetDirty());
}

TEST(TableSize, AColumnShownWithoutRoomGetsAShareOfTheWidth) {
    // In the first case the table is 100 mm wide with four columns: the shown one gets 100 / 4 =
    // 25, and the rest shrink by 75 / 100, so 10, 70 and 20 become 7.5, 52.5 and 15. In the
    // second, 43 mm are split into two halves of 21.5.
    struct SCase {
        std::vector<double> widths;
        int shown;
        // Counts on both sides of a cell: with a margin of 1 the limit is 2 * 1 + 1 = 3 mm. A
        // width of 3 is therefore still too narrow, and 3.5 is enough.
        double margin;
        bool changed;
        std::vector<double> expected;
    } const cases[] = {
        // A track table's hidden column of no width: a quarter of the table, the others narrowed alike.
        {{10, 70, 0, 20}, 2, 0, true, {7.5, 52.5, 25, 15}},
        // No wider than its cells' margins and 1 mm: still no room for text.
        {{40, 3}, 1, 1, true, {21.5, 21.5}},
        // A column with room of its own keeps it; the table grows by it.
        {{40, 3.5}, 1, 1, false, {40, 3.5}},
        // A lone column takes the width a new column gets.
        {{0}, 0, 0, true, {20}},
    };
    for (SCase const& c : cases) {
        zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
        table->SetColsAndRows(static_cast<int>(c.widths.size()), 2);
        for (size_t i = 0; i < c.widths.size(); ++i) table->GetCol(static_cast<int>(i))->SetWidth(c.widths[i]);
        for (int r = 0; r < 2; ++r) table->GetCell(c.shown, r)->SetMargin(c.margin);
        table->GetCol(c.shown)->SetVisible(true);
        // Taken after the column is shown, so it includes the width the column already has.
        double const before = table->GetSize().width;
        table->SetAllDirty(false);
        EXPECT_EQ(c.changed, table->GiveRoomToCol(c.shown)) << c.widths.size() << " columns";
        EXPECT_EQ(c.changed, table->GetDirty());
        for (size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_NEAR(c.expected[i], table->GetCol(static_cast<int>(i))->GetWidth(), 1e-9) << i;
        // Sharing out keeps the table's total width. The lone column is left out because its table
        // grows from 0 to 20.
        if (c.changed && before > 0) {
            EXPECT_NEAR(before, table->GetSize().width, 1e-9);
        }
    }
    // Hidden columns and indexes outside the table are left alone.
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    // Column 1 is hidden and has no width: it would qualify for a share if it were shown.
    table->SetColsAndRows(2, 1);
    table->GetCol(0)->SetWidth(30);
    table->GetCol(1)->SetVisible(false);
    EXPECT_FALSE(table->GiveRoomToCol(1));
    EXPECT_FALSE(table->GiveRoomToCol(2));
    EXPECT_FALSE(table->GiveRoomToCol(-1));
    EXPECT_DOUBLE_EQ(0, table->GetCol(1)->GetWidth());
}

// ------------------------------------------------------------------ layout

TEST_F(TablePainting, TheLayoutLeavesItsGeometryInTheParts) {
    // Widths and heights are chosen so that a hidden column, a row below the minimum height and a
    // cell margin all show in the results. The element's 50 mm are higher than the rows need.
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {30, 20, 40}, {2, 10}, 50);
    table->GetCol(1)->SetVisible(false);
    table->GetCell(2, 1)->SetMargin(1.5);
    EXPECT_TRUE(table->GetDirty());
    Paint(*table, ViewTargetView);
    EXPECT_FALSE(table->GetDirty());

    EXPECT_DOUBLE_EQ(30, table->GetCol(0)->GetCachedWidth());
    // A column's cached position is its right edge, counted from the table's own corner rather
    // than the page's: 30 for the first, and 30 + 40 = 70 for the third, since the hidden 20 mm
    // are skipped.
    EXPECT_TRUE(table->GetCol(0)->GetCachedPos().Equal(SPoint(30, 0)));
    EXPECT_TRUE(table->GetCol(2)->GetCachedPos().Equal(SPoint(70, 0)));
    // An invisible column keeps what it had.
    EXPECT_DOUBLE_EQ(0, table->GetCol(1)->GetCachedWidth());
    EXPECT_TRUE(table->GetCol(1)->GetCachedPos().Equal(SPoint(0, 0)));
    // A 2 mm row lays out at 4 mm.
    EXPECT_DOUBLE_EQ(4, table->GetRow(0)->GetCachedHeight());
    // A row's cached position is its bottom right corner: the table's width and the sum of the
    // heights so far, 4 and then 4 + 10 = 14.
    EXPECT_TRUE(table->GetRow(0)->GetCachedPos().Equal(SPoint(70, 4)));
    EXPECT_DOUBLE_EQ(10, table->GetRow(1)->GetCachedHeight());
    EXPECT_TRUE(table->GetRow(1)->GetCachedPos().Equal(SPoint(70, 14)));
    EXPECT_EQ(SSize(70, 14), table->GetLayoutSize());
    zuvo::P<CCell> cell = table->GetCell(2, 1);
    // The cell's cached position is the top left of its inner box: 30 + 1.5 across and 4 + 1.5
    // down. Its size loses the margin on both sides: 40 - 3 = 37 by 10 - 3 = 7.
    EXPECT_TRUE(cell->GetCachedPos().Equal(SPoint(31.5, 5.5)));
    EXPECT_EQ(SSize(37, 7), cell->GetCachedSize());
    EXPECT_TRUE(table->GetCell(1, 1)->GetCachedPos().Equal(SPoint(0, 0)));
}

TEST_F(TablePainting, OutsideTheTableEditorOnlyTheRowsTheFrameReachesAreLaidOut) {
    // Rows of 10 mm in a frame of 35 mm: the fourth is the first one cut.
    std::vector<double> const heights(400, 10);
    for (ViewTarget target : {ViewTargetView, ViewTargetEditor, ViewTargetPrintPreview}) {
        SCOPED_TRACE(static_cast<int>(target));
        zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {40}, heights, 35);
        for (int r = 0; r < table->GetRowCount(); ++r)
            table->GetCell(0, r)->SetRawText(wxString::Format("row %d", r), false);
        // With every cell dirty beforehand, a cell's mark tells afterwards whether the layout
        // reached it.
        table->SetAllDirty(true);
        Paint(*table, target);
        // The table's own mark is cleared although cells further down are still dirty, so a clean
        // table does not mean that all its texts are laid out.
        EXPECT_FALSE(table->GetDirty());
        for (int r = 0; r < 4; ++r) EXPECT_FALSE(table->GetCell(0, r)->GetDirty()) << r;
        // Below it the texts wait, and the rows keep their heights below the frame.
        for (int r = 4; r < table->GetRowCount(); ++r) {
            ASSERT_TRUE(table->GetCell(0, r)->GetDirty()) << r;
            EXPECT_DOUBLE_EQ(10, table->GetRow(r)->GetCachedHeight());
        }
        // Three rows end within the 35 mm. The fourth runs from 30 to 40 and counts as cut
        // although part of it shows, so 400 - 3 = 397 rows are cut.
        EXPECT_EQ(table->GetRowCount() - 3, table->GetCutRowCount());
        EXPECT_EQ(table->GetRowCount() - 3, table->CountCutRows());
        // The table editor shows every row: it lays them all out.
        Paint(*table, ViewTargetTableEditor);
        for (int r = 0; r < table->GetRowCount(); ++r) ASSERT_FALSE(table->GetCell(0, r)->GetDirty()) << r;
        EXPECT_DOUBLE_EQ(4000, table->GetLayoutSize().height);
    }
}

TEST_F(TablePainting, RowsGrowToFitTheirTextButNotForTextWithinTheRow) {
    wxRichTextBuffer text;
    text.AddParagraph("Line one");
    text.AddParagraph("Line two");
    int const pixels = TextHeight(text);
    // The zoom below is derived from this height, so an unmeasured text would make both cases
    // meaningless.
    ASSERT_GT(pixels, 10);
    struct SCase {
        double textMM;
        // A text of 14 mm does not fit into the 10 mm row, which grows to the text and both
        // margins: 14 + 2 = 16. A text of 9 mm is lower than the row, which stays at 10 even
        // though 9 + 2 would exceed it. The margins count when a row grows, not when it is decided
        // whether it must.
        double expected;
    };
    // In pixel units the rich-text resolution is the zoom: the text is as
    // many millimetres high as wanted.
    for (SCase c : {SCase{14, 16}, SCase{9, 10}}) {
        SCOPED_TRACE(c.textMM);
        // Pixels per millimetre that make the text as high as the case says: 42 pixels at 14 mm
        // would give a zoom of 3.
        double const zoom = pixels / c.textMM;
        zuvo::P<CGraphicTable> table = Table(SPoint(5, 5), {60}, {10}, 40);
        table->GetCell(0, 0)->SetMargin(1);
        table->GetCell(0, 0)->SetRichTextBuffer(text);
        CMatrix const matrix = Scale(zoom, zoom);
        Paint(*table, ViewTargetView, &matrix, GraphicUnitsPixels, zoom);
        EXPECT_NEAR(c.expected, table->GetRow(0)->GetCachedHeight(), 1e-6);
        zuvo::P<CCell> cell = table->GetCell(0, 0);
        EXPECT_NEAR(c.expected - 2, cell->GetCachedSize().height, 1e-6);
        EXPECT_EQ(pixels, static_cast<int>(cell->GetCachedLayoutSize().height));
        // The text is laid out in whole pixels: 60 mm less two margins of 1 mm, times the zoom,
        // with the fraction cut off.
        EXPECT_DOUBLE_EQ(std::trunc(58 * zoom), cell->GetCachedLayoutRect().width);
        EXPECT_FALSE(cell->GetDirty());
    }
}

TEST_F(TablePainting, APointOnACellsMarginHitsNoCell) {
    zuvo::P<CGraphicTable> table = Table(SPoint(0, 0), {20, 20, 20}, {10, 10}, 30);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) table->GetCell(c, r)->SetMargin(2);
    }
    table->GetCol(2)->SetVisible(false);
    Paint(*table, ViewTargetView);
    zuvo::P<CCell> cell = table->GetCell(1, 1);
    // Its box runs from (20, 10) to (40, 20), its inner box from (22, 12) to (38, 18).
    EXPECT_EQ(cell.get(), table->GetCellAtPosition(22, 12).get());
    EXPECT_EQ(cell.get(), table->GetCellAtPosition(30, 15).get());
    EXPECT_EQ(nullptr, table->GetCellAtPosition(21, 15).get());
    EXPECT_EQ(nullptr, table->GetCellAtPosition(30, 11).get());
    EXPECT_EQ(nullptr, table->GetCellAtPosition(38, 15).get());
    EXPECT_EQ(nullptr, table->GetCellAtPosition(30, 18).get());

    // Looking up a row ignores x, and looking up a column ignores y, so points beside or above the
    // table still find one. A point exactly on the line between two rows or columns finds neither,
    // as y = 10 and x = 20 show.
    EXPECT_EQ(table->GetRow(1).get(), table->GetRowAtPosition(999, 15).get());
    EXPECT_EQ(nullptr, table->GetRowAtPosition(0, 10).get());
    EXPECT_EQ(nullptr, table->GetRowAtPosition(0, 25).get());
    EXPECT_EQ(table->GetCol(1).get(), table->GetColAtPosition(30, -5).get());
    EXPECT_EQ(nullptr, table->GetColAtPosition(20, 5).get());
    // The invisible column is never hit: its old geometry would be (0, 0).
    EXPECT_EQ(nullptr, table->GetColAtPosition(50, 5).get());
    EXPECT_EQ(nullptr, table->GetCellAtPosition(50, 5).get());

    // A dirty table answers for its last layout.
    table->GetCol(0)->SetWidth(50);
    // With the new width, x = 30 would lie in column 0. The old cell is still found because a
    // lookup reads the cached geometry, which changes with the next painting.
    EXPECT_EQ(cell.get(), table->GetCellAtPosition(30, 15).get());
}

// ------------------------------------------------------------------ painting

TEST_F(TablePainting, AnEmptyTableShowsTheHintInThePageEditorOnly) {
    // Stands in for the real skin while the test runs and records the prompts and bitmaps
    // requested, which the expectations read.
    CFakeSkin skin;
    CScopedSkin scoped(&skin);
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {30, 30}, {}, 20);
    SRect const device = Device(SRect(10, 10, 60, 20)).RoundScreen();
    for (ViewTarget target : {ViewTargetEditor, ViewTargetEditorDesign}) {
        SCOPED_TRACE(target);
        // The skin outlives the loop's passes, so the record is emptied to count the prompts of
        // one painting.
        skin.prompts.clear();
        // The mouse is over the table for one of the two targets, so the loop covers a hovered and
        // a plain prompt.
        table->SetMouseOver(target == ViewTargetEditorDesign);
        wxImage image = Paint(*table, target);
        ASSERT_EQ(1u, skin.prompts.size());
        EXPECT_EQ(wxString("Double click to edit!"), skin.prompts[0].text);
        EXPECT_EQ(device, skin.prompts[0].rect);
        EXPECT_EQ(target == ViewTargetEditorDesign, skin.prompts[0].hovered);
        EXPECT_EQ(&skin.icon, skin.prompts[0].icon);
        EXPECT_EQ(wxString("22x22_ClickTable.png"), skin.bitmaps.back());
        SInkBox frame = BoxOf(image, [](int r, int g, int b) { return r == 0 && g == 0 && b == 200; });
        ASSERT_FALSE(frame.empty());
        EXPECT_NEAR(device.x, frame.left, 1);
        EXPECT_NEAR(device.y, frame.top, 1);
        EXPECT_NEAR(device.x + device.width, frame.right, 1.5);
    }
    for (ViewTarget target : {ViewTargetView, ViewTargetPrintPreview, ViewTargetTableEditor}) {
        skin.prompts.clear();
        wxImage image = Paint(*table, target);
        EXPECT_TRUE(skin.prompts.empty()) << target;
        EXPECT_TRUE(inkBox(image, 765).empty()) << target;
    }
}

TEST_F(TablePainting, CellTextsStandInTheirCells) {
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {50, 50}, {12, 12}, 24);
    table->GetCell(1, 1)->SetRawText("Bottom", false);
    table->GetCell(1, 1)->SetVerticalAlign(VerticalAlignBottom);
    wxImage image = Paint(*table, ViewTargetView);
    saveTestOutput(image, "table", "table-cell");
    SInkBox ink = Ink(image);
    // Cell (1, 1) starts one column and one row in from the table's corner: 10 + 50 = 60 and 10 +
    // 12 = 22 mm. The ink has to be in its left half, as the text starts on the left, and in its
    // lower half because of the alignment.
    SRect cell = Device(SRect(60, 22, 50, 12));
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, cell.x - 1);
    EXPECT_LT(ink.right, cell.GetCenter().x);
    EXPECT_GT(ink.top, cell.GetCenter().y);
    EXPECT_LE(ink.bottom, cell.y + cell.height + 1);
}

TEST_F(TablePainting, ATextWiderThanItsCellIsCutAtItsEdges) {
    // One word that no line break can shorten, in a narrow first column; the
    // frame holds the row as its broken word makes it grow.
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {8, 40}, {12}, 65);
    table->GetCell(0, 0)->SetRawText("MMMMMMMMMMMMMMMMMMMMMMMM", false);
    table->GetCell(0, 0)->SetMargin(0.5);
    for (ViewTarget target : {ViewTargetView, ViewTargetEditor, ViewTargetPrintPreview, ViewTargetTableEditor}) {
        wxImage image = Paint(*table, target);
        if (target == ViewTargetView) saveTestOutput(image, "table", "table-cut-text");
        // The grid of the editing view is grey, not ink; nor is the page
        // editor's red mark of the rows the frame cuts off.
        SInkBox ink = BoxOf(image, [](int r, int g, int b) {
            // Dark pixels count as ink. Pure red adds up to just 255 and would pass the limit of
            // 300, so it needs a condition of its own.
            return r + g + b < 300 && !IsGridGrey(r, g, b) && !(r == 255 && g == 0 && b == 0);
        });
        ASSERT_FALSE(ink.empty()) << target;
        // The 8 mm column less a margin of 0.5 on both sides leaves 7 mm from x = 10.5. Left and
        // right are compared, with a pixel to spare for rounding; the height is not, because the
        // row grows with the broken word.
        SRect const cell = Device(SRect(10.5, 10.5, 7, 11));
        EXPECT_GE(ink.left, cell.x - 1) << target;
        EXPECT_LE(ink.right, cell.x + cell.width + 1) << target;
    }
}

TEST_F(TablePainting, RowsBelowTheElementShowOnlyInTheTableEditingViewWithTheGrid) {
    // Two rows of 10 mm in an element 10 mm high.
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {60}, {10, 10}, 10);
    table->GetCell(0, 0)->SetRawText("Upper", false);
    table->GetCell(0, 1)->SetRawText("Lower", false);
    // The second row, from 20 to 30 mm on the page, lies wholly below the element, which ends at
    // 20.
    SRect const lower = Device(SRect(10, 20, 60, 10));
    SRect const all = Device(SRect(10, 10, 60, 20)).RoundScreen();
    int const top = static_cast<int>(all.y);
    int const left = static_cast<int>(all.x);
    // Grid pixels along the top border, where no text reaches.
    auto border = [&](wxImage const& image) {
        // Two pixels are left out at both ends so that the vertical borders are not counted as
        // part of the top one.
        int grey = 0;
        for (int x = left + 2; x < left + static_cast<int>(all.width) - 2; ++x)
            grey += IsGridGrey(image.GetRed(x, top), image.GetGreen(x, top), image.GetBlue(x, top));
        return grey;
    };
    for (ViewTarget target : {ViewTargetView, ViewTargetEditor, ViewTargetPrintPreview}) {
        wxImage image = Paint(*table, target);
        SInkBox ink = Ink(image);
        ASSERT_FALSE(ink.empty()) << target;
        EXPECT_LT(ink.bottom, lower.y) << target;
        EXPECT_EQ(0, border(image)) << target;
    }
    wxImage edited = Paint(*table, ViewTargetTableEditor);
    saveTestOutput(edited, "table", "table-editing-view");
    SInkBox ink = Ink(edited);
    // Ink more than two pixels into the second row has to be its text, not the lower end of the
    // first row's.
    EXPECT_GT(ink.bottom, lower.y + 2);
    // Dotted: some pixels of the borders are grey and some are not.
    int const grey = border(edited);
    EXPECT_GT(grey, 20);
    EXPECT_LT(grey, static_cast<int>(all.width) - 20);
    // The lines: borders, the rows' bottoms and the column's right edge.
    SInkBox grid = BoxOf(edited, IsGridGrey);
    ASSERT_FALSE(grid.empty());
    EXPECT_NEAR(all.x, grid.left, 1);
    EXPECT_NEAR(all.y, grid.top, 1);
    EXPECT_NEAR(all.x + all.width, grid.right, 1.5);
    EXPECT_NEAR(all.y + all.height, grid.bottom, 1.5);
    int const middle = static_cast<int>(Device(SRect(0, 20, 0, 0)).y);
    int const x = left + static_cast<int>(all.width / 2);
    bool rowLine = false;
    // Rounding can move the line by a pixel, and a dotted line has gaps, so a patch three pixels
    // high and four wide is searched; one grey pixel is enough.
    for (int y = middle - 1; y <= middle + 1; ++y) {
        for (int dx = 0; dx < 4; ++dx)
            rowLine |= IsGridGrey(edited.GetRed(x + dx, y), edited.GetGreen(x + dx, y), edited.GetBlue(x + dx, y));
    }
    EXPECT_TRUE(rowLine);
}

TEST_F(TablePainting, InvisibleColumnsAreNotPainted) {
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {40, 40}, {12}, 12);
    table->GetCell(0, 0)->SetRawText("Hidden", false);
    table->GetCell(1, 0)->SetRawText("Shown", false);
    // Measured while both columns are shown, as the width to compare with once one is hidden.
    SInkBox both = Ink(Paint(*table, ViewTargetView));
    table->GetCol(0)->SetVisible(false);
    wxImage image = Paint(*table, ViewTargetView);
    SInkBox ink = Ink(image);
    ASSERT_FALSE(ink.empty());
    // The shown column moved into the first place; nothing else is there.
    EXPECT_LT(ink.right, Device(SRect(50, 10, 40, 12)).x);
    EXPECT_LT(ink.right - ink.left, both.right - both.left);
}

TEST_F(TablePainting, AGreyTableAndASelectedCell) {
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {60}, {15}, 15);
    std::unique_ptr<wxRichTextBuffer> red(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    // The colour and weight have to begin before the text is inserted, because inserted text takes
    // the buffer's current default style.
    red->BeginTextColour(wxColour(220, 0, 0));
    red->BeginBold();
    red->InsertTextWithUndo(0, "Red text", nullptr, 0);
    table->GetCell(0, 0)->SetRichTextBuffer(*red);
    auto isRed = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    wxImage coloured = Paint(*table, ViewTargetView);
    saveTestOutput(coloured, "table", "table-red");
    EXPECT_GT(CountOf(coloured, isRed), 0);
    table->SetColoured(false);
    wxImage grey = Paint(*table, ViewTargetView);
    EXPECT_EQ(0, CountOf(grey, isRed));
    // Grey pixels darker than the white page prove that the text is still painted; the absence of
    // red alone would also hold for an empty image.
    EXPECT_GT(CountOf(grey, [](int r, int g, int b) { return r == g && g == b && r < 200; }), 0);

    table->SetColoured(true);
    table->GetCell(0, 0)->SetSelected(true);
    // The system's highlight colour differs between desktops, so it is asked for instead of being
    // written into the test.
    wxColour const highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    wxImage selected = Paint(*table, ViewTargetTableEditor);
    SInkBox marked = BoxOf(selected, [&highlight](int r, int g, int b) {
        return r == highlight.Red() && g == highlight.Green() && b == highlight.Blue();
    });
    ASSERT_FALSE(marked.empty());
    SRect const cell = Device(SRect(10, 10, 60, 15));
    // The text's whole pixels, less the outline's.
    EXPECT_NEAR(cell.x, marked.left, 2);
    EXPECT_NEAR(cell.y, marked.top, 2);
    EXPECT_NEAR(cell.x + cell.width, marked.right, 4);
    EXPECT_NEAR(cell.y + cell.height, marked.bottom, 4);
}

TEST_F(TablePainting, MirrorsAndTurnsCarryTheTexts) {
    SRect const mm(20, 30, 60, 20);
    SRect const device = Device(mm);
    zuvo::P<CGraphicTable> table = Table(mm.GetTopLeft(), {60}, {20}, 20);
    table->GetCell(0, 0)->SetRawText("Corner", false);
    // The unturned table is the reference: its short text lies in the upper left quarter, and each
    // change below must move it to a different half or edge.
    SInkBox plain = Ink(Paint(*table, ViewTargetView));
    ASSERT_FALSE(plain.empty());
    EXPECT_LT(plain.right, device.GetCenter().x);
    EXPECT_LT(plain.bottom, device.GetCenter().y);

    // Mirroring on the Y axis swaps left and right, so the text moves to the right half and stays
    // in the upper one. The X axis swaps top and bottom instead.
    table->SetMirror(AxisTypeY, true);
    SInkBox leftRight = Ink(Paint(*table, ViewTargetView));
    ASSERT_FALSE(leftRight.empty());
    EXPECT_GT(leftRight.left, device.GetCenter().x);
    EXPECT_LT(leftRight.bottom, device.GetCenter().y);

    // Taken back first, so that the second mirror is seen on its own rather than combined with the
    // first.
    table->SetMirror(AxisTypeY, false);
    table->SetMirror(AxisTypeX, true);
    SInkBox topBottom = Ink(Paint(*table, ViewTargetView));
    ASSERT_FALSE(topBottom.empty());
    EXPECT_LT(topBottom.right, device.GetCenter().x);
    EXPECT_GT(topBottom.top, device.GetCenter().y);

    // Turned a quarter clockwise, the table's top lies on the right; a
    // bottom-aligned text goes with the table's bottom to the left.
    table->SetMirror(AxisTypeX, false);
    // The table turns about its centre, (50, 40) mm, and then covers x from 40 to 60 and y from 10
    // to 70. The text's start, formerly on the left, is now at the top, so the ink lies above and
    // to the left of the centre.
    table->SetRotation(90);
    table->GetCell(0, 0)->SetVerticalAlign(VerticalAlignBottom);
    wxImage turned = Paint(*table, ViewTargetView);
    saveTestOutput(turned, "table", "table-turned-bottom-aligned");
    SInkBox upright = Ink(turned);
    ASSERT_FALSE(upright.empty());
    SPoint const centre = device.GetCenter();
    EXPECT_LT(upright.right, centre.x);
    EXPECT_LT(upright.bottom, centre.y);
    // The word now runs down the page, so its box is higher than it is wide.
    EXPECT_GT(upright.bottom - upright.top, upright.right - upright.left);
}

TEST_F(TablePainting, TheOutlineShowsUnderTheMouseInThePageEditor) {
    CFakeSkin skin;
    CScopedSkin scoped(&skin);
    zuvo::P<CGraphicTable> table = Table(SPoint(10, 10), {40}, {10}, 10);
    table->GetCell(0, 0)->SetRawText("x", false);
    // The same blue that frames the hint of an empty table.
    auto isOutline = [](int r, int g, int b) { return r == 0 && g == 0 && b == 200; };
    EXPECT_EQ(0, CountOf(Paint(*table, ViewTargetEditor), isOutline));
    table->SetMouseOver(true);
    SInkBox outline = BoxOf(Paint(*table, ViewTargetEditor), isOutline);
    ASSERT_FALSE(outline.empty());
    SRect const device = Device(SRect(10, 10, 40, 10));
    EXPECT_NEAR(device.x, outline.left, 1);
    EXPECT_NEAR(device.x + device.width, outline.right, 1);
    // The mouse still counts as over the table here, so the missing outline is due to the view
    // target alone.
    EXPECT_EQ(0, CountOf(Paint(*table, ViewTargetView), isOutline));
}

} // namespace
