/*
 * Changes the rows and columns of a CGraphicTable and checks where the cells end up, how they are
 * numbered and whether the table is marked dirty. Labelled writes a cell's place of origin into
 * it, so after a change the list from Texts shows which cells moved, vanished or were added.
 * ExpectNumbered then compares the stored indices with the positions. Where the dirty mark is
 * tested, it is reset after the set-up, so that the value read comes from the call under test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicTable.h"

using namespace graphics;

namespace {

using CRow = CGraphicTable::CRow;
using CCol = CGraphicTable::CCol;
using CCell = CGraphicTable::CCell;

// A table whose cells say where they were made: "r,c".
zuvo::P<CGraphicTable> Labelled(int cols, int rows) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(cols, rows);
    for (int r = 0; r < rows; ++r) {
        // GetCell takes the column first while the label puts the row first: GetCell(1, 0) gets
        // "0,1".
        for (int c = 0; c < cols; ++c) table->GetCell(c, r)->SetRawText(wxString::Format("%d,%d", r, c), false);
    }
    return table;
}

// The cells' texts row by row, "-" for an empty cell.
std::vector<std::string> Texts(CGraphicTable& table) {
    std::vector<std::string> texts;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c) {
            zuvo::P<CCell> cell = table.GetCell(c, r);
            // An empty cell and a cell that has a buffer without text differ: the first gives "-",
            // the second "". The insertion tests need this to see whether a style was kept.
            texts.push_back(cell->IsEmpty() ? "-" : std::string(cell->GetRawText().utf8_str()));
        }
    }
    return texts;
}

// Numbering after every change: positions are indices.
void ExpectNumbered(CGraphicTable& table) {
    for (int r = 0; r < table.GetRowCount(); ++r) {
        EXPECT_EQ(r, table.GetRow(r)->GetIndex());
        for (int c = 0; c < table.GetColCount(); ++c) {
            EXPECT_EQ(r, table.GetCell(c, r)->GetRow());
            EXPECT_EQ(c, table.GetCell(c, r)->GetCol());
        }
    }
    for (int c = 0; c < table.GetColCount(); ++c) EXPECT_EQ(c, table.GetCol(c)->GetIndex());
}

// Reads the style of the text at position 0, not the buffer's default style, so it shows what
// inserted characters really got.
wxRichTextAttr FirstStyle(wxRichTextBuffer& text) {
    wxRichTextAttr style;
    text.GetStyle(0, style);
    return style;
}

TEST(TableEdit, AddRowAppendsARowOfEmptyCells) {
    zuvo::P<CGraphicTable> table = Labelled(4, 2);
    table->SetDirty(false);
    zuvo::P<CRow> row = table->AddRow(7.5);
    ASSERT_EQ(3, table->GetRowCount());
    EXPECT_EQ(row.get(), table->GetRow(2).get());
    EXPECT_DOUBLE_EQ(7.5, row->GetHeight());
    EXPECT_TRUE(table->GetDirty());
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(table->GetCell(c, 2)->IsEmpty());
    ExpectNumbered(*table);
    // No lower bound.
    EXPECT_DOUBLE_EQ(0.5, table->AddRow(0.5)->GetHeight());
}

TEST(TableEdit, InsertedRowsTakeTheHeightAndFirstStylesOfTheRowThere) {
    zuvo::P<CGraphicTable> table = Labelled(2, 2);
    table->GetRow(0)->SetHeight(12);
    // The first row's first cell is bold; its second cell has no text.
    table->GetCell(0, 0)->SetRawText("Title", true);
    // With nothing to take a style from, the new cell in this column has to stay empty.
    table->GetCell(1, 0)->Clear();
    // Held to show that the insertion moves the row object down instead of making a new one.
    zuvo::P<CRow> oldFirst = table->GetRow(0);
    table->SetDirty(false);

    table->InsertRows(0, 1);
    ASSERT_EQ(3, table->GetRowCount());
    EXPECT_TRUE(table->GetDirty());
    EXPECT_DOUBLE_EQ(12, table->GetRow(0)->GetHeight());
    EXPECT_DOUBLE_EQ(12, table->GetRow(0)->GetCachedHeight());
    EXPECT_EQ(oldFirst.get(), table->GetRow(1).get());
    zuvo::P<CCell> styled = table->GetCell(0, 0);
    ASSERT_FALSE(styled->IsEmpty());
    EXPECT_EQ(wxString(), styled->GetRawText());
    EXPECT_TRUE(styled->GetRichTextBuffer()->GetDefaultStyle().HasFontWeight());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, styled->GetRichTextBuffer()->GetDefaultStyle().GetFontWeight());
    EXPECT_TRUE(table->GetCell(1, 0)->IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"", "-", "Title", "-", "1,0", "1,1"}), Texts(*table));
    // Nothing else is copied.
    EXPECT_DOUBLE_EQ(0, styled->GetMargin());
    EXPECT_EQ(VerticalAlignTop, styled->GetVerticalAlign());
    ExpectNumbered(*table);

    // Typed text takes the kept style.
    wxRichTextBuffer* text = styled->GetRichTextBuffer();
    // The call passes no style, so bold has to come from the buffer's default style.
    text->InsertTextWithUndo(0, "new", nullptr, 0);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, FirstStyle(*text).GetFontWeight());
}

TEST(TableEdit, SeveralRowsAtOncePassTheStylesOn) {
    zuvo::P<CGraphicTable> table = Labelled(1, 1);
    table->GetRow(0)->SetHeight(12);
    table->GetCell(0, 0)->SetRawText("Bold", true);
    table->InsertRows(0, 3);
    ASSERT_EQ(4, table->GetRowCount());
    // The old row ends at index 3; rows 0 to 2 are new and have to match it alike, not just the
    // one next to it.
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(12, table->GetRow(r)->GetHeight());
        zuvo::P<CCell> cell = table->GetCell(0, r);
        ASSERT_FALSE(cell->IsEmpty());
        EXPECT_EQ(wxFONTWEIGHT_BOLD, cell->GetRichTextBuffer()->GetDefaultStyle().GetFontWeight());
    }
    EXPECT_EQ(wxString("Bold"), table->GetCell(0, 3)->GetRawText());
    ExpectNumbered(*table);
}

TEST(TableEdit, InsertingAtTheEndCopiesTheLastRowAndAnEmptyTableGetsDefaults) {
    zuvo::P<CGraphicTable> table = Labelled(2, 2);
    table->GetRow(1)->SetHeight(8);
    // Index 2 equals the row count, so no row stands there and row 1 is the model: 8 mm high, and
    // buffers without text ("") because its cells had text.
    table->InsertRows(2, 1);
    ASSERT_EQ(3, table->GetRowCount());
    EXPECT_DOUBLE_EQ(8, table->GetRow(2)->GetHeight());
    EXPECT_EQ((std::vector<std::string>{"0,0", "0,1", "1,0", "1,1", "", ""}), Texts(*table));

    zuvo::P<CGraphicTable> empty = zuvo::newObj<CGraphicTable>();
    empty->SetColsAndRows(3, 0);
    empty->SetDirty(false);
    // Without a row to copy, the new ones are 10 mm high with empty cells. On this path the dirty
    // mark stays as it was, unlike an insertion into a table with rows.
    empty->InsertRows(0, 2);
    ASSERT_EQ(2, empty->GetRowCount());
    EXPECT_FALSE(empty->GetDirty());
    for (int r = 0; r < 2; ++r) EXPECT_DOUBLE_EQ(10, empty->GetRow(r)->GetHeight());
    EXPECT_EQ(std::vector<std::string>(6, "-"), Texts(*empty));
    ExpectNumbered(*empty);

    // A count of zero or less adds nothing.
    empty->InsertRows(0, 0);
    empty->InsertRows(0, -2);
    EXPECT_EQ(2, empty->GetRowCount());
}

TEST(TableEdit, InsertedColumnsAreEmptyAndTwentyMillimetresUnlessGivenAWidth) {
    struct SCase {
        double width;
        double expected;
    };
    // Zero, negative and vanishingly small widths count as not given and become 20; 35 is taken as
    // it is.
    for (SCase c : {SCase{0, 20}, SCase{-1, 20}, SCase{0.00001, 20}, SCase{35, 35}}) {
        SCOPED_TRACE(c.width);
        zuvo::P<CGraphicTable> table = Labelled(2, 2);
        table->GetCol(0)->SetWidth(11);
        table->SetDirty(false);
        table->InsertCols(1, 1, c.width);
        ASSERT_EQ(3, table->GetColCount());
        EXPECT_TRUE(table->GetDirty());
        EXPECT_DOUBLE_EQ(c.expected, table->GetCol(1)->GetWidth());
        EXPECT_DOUBLE_EQ(11, table->GetCol(0)->GetWidth());
        EXPECT_TRUE(table->GetCol(1)->GetVisible());
        EXPECT_EQ((std::vector<std::string>{"0,0", "-", "0,1", "1,0", "-", "1,1"}), Texts(*table));
        ExpectNumbered(*table);
    }
    zuvo::P<CGraphicTable> table = Labelled(1, 1);
    table->InsertCols(1, 2, 5);
    EXPECT_EQ((std::vector<std::string>{"0,0", "-", "-"}), Texts(*table));
}

TEST(TableEdit, DeletingColumnsKeepsTheOthersWithTheirCells) {
    zuvo::P<CGraphicTable> table = Labelled(5, 2);
    // Widths 10 to 14 identify the columns: after 0 and 1 are gone, 12, 13 and 14 must remain in
    // order.
    for (int c = 0; c < 5; ++c) table->GetCol(c)->SetWidth(10 + c);
    zuvo::P<CCol> gone = table->GetCol(0);
    table->SetDirty(false);
    EXPECT_TRUE(table->DeleteCols(0, 2));
    EXPECT_TRUE(table->GetDirty());
    ASSERT_EQ(3, table->GetColCount());
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(12 + c, table->GetCol(c)->GetWidth());
    EXPECT_EQ((std::vector<std::string>{"0,2", "0,3", "0,4", "1,2", "1,3", "1,4"}), Texts(*table));
    ExpectNumbered(*table);
    // A part still held survives its removal.
    EXPECT_DOUBLE_EQ(10, gone->GetWidth());
    EXPECT_EQ(table.get(), gone->GetTable());
}

TEST(TableEdit, DeletingRowsTakesTheirCells) {
    zuvo::P<CGraphicTable> table = Labelled(2, 4);
    table->SetDirty(false);
    EXPECT_TRUE(table->DeleteRows(1, 2));
    EXPECT_TRUE(table->GetDirty());
    EXPECT_EQ((std::vector<std::string>{"0,0", "0,1", "3,0", "3,1"}), Texts(*table));
    ExpectNumbered(*table);
    EXPECT_TRUE(table->DeleteRows(0, 0));
    EXPECT_EQ(2, table->GetRowCount());
}

TEST(TableEdit, ExchangedRowsTakeTheirCellsAlong) {
    zuvo::P<CGraphicTable> table = Labelled(2, 4);
    zuvo::P<CRow> first = table->GetRow(0);
    zuvo::P<CRow> fourth = table->GetRow(3);
    table->SetDirty(false);
    // The row objects themselves change places; rows 1 and 2 between them are not shifted.
    table->ExchangeRows(0, 3);
    EXPECT_TRUE(table->GetDirty());
    EXPECT_EQ(fourth.get(), table->GetRow(0).get());
    EXPECT_EQ(first.get(), table->GetRow(3).get());
    EXPECT_EQ((std::vector<std::string>{"3,0", "3,1", "1,0", "1,1", "2,0", "2,1", "0,0", "0,1"}), Texts(*table));
    ExpectNumbered(*table);
}

TEST(TableEdit, ClearRowsKeepsEveryColumn) {
    zuvo::P<CGraphicTable> table = Labelled(3, 2);
    table->GetCol(2)->SetWidth(18);
    table->GetCol(2)->SetName("Length");
    table->GetCol(2)->SetContentId("$LENGTH");
    table->SetDirty(false);
    // Drops the rows but not the columns' width, name or content id. A table without rows is empty
    // even though it has three columns, and the dirty mark is not set.
    table->ClearRows();
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_FALSE(table->GetDirty());
    ASSERT_EQ(3, table->GetColCount());
    EXPECT_DOUBLE_EQ(18, table->GetCol(2)->GetWidth());
    EXPECT_EQ(wxString("Length"), table->GetCol(2)->GetName());
    EXPECT_EQ(wxString("$LENGTH"), table->GetCol(2)->GetContentId());
}

TEST(TableEdit, PositionsOutsideTheTableChangeNothingButTheMarks) {
    zuvo::P<CGraphicTable> table = Labelled(2, 2);
    // None of these ranges is inside the table: rows 5 and 6 lie past the end, columns -3 and -2
    // before the start, and an exchange needs both rows to exist.
    table->DeleteRows(5, 2);
    table->DeleteCols(-3, 2);
    table->ExchangeRows(0, 9);
    EXPECT_EQ((std::vector<std::string>{"0,0", "0,1", "1,0", "1,1"}), Texts(*table));
    // Insertions are clamped instead: 9 becomes the end, -4 the start. The column goes in first,
    // so the new top row has three cells: "" twice after the cells with text, and "-" after the
    // empty one in the new column.
    table->InsertCols(9, 1, 5);
    table->InsertRows(-4, 1);
    EXPECT_EQ((std::vector<std::string>{"", "", "-", "0,0", "0,1", "-", "1,0", "1,1", "-"}), Texts(*table));
    ExpectNumbered(*table);
}

} // namespace
