/*
 * Builds tables in memory, changes, copies, saves and loads them, and checks each time that the
 * grid of rows, columns and cells is still whole. NewTable and Loaded supply the tables; CellCount
 * and ExpectGrid then look for missing cells, wrong numbers and back pointers to the wrong table.
 * XML passes through fake stores, and in one test through a zip archive held in memory. The last
 * tests follow what happens to the rows of a table after it is gone; they share the one
 * CTableRowsRelease, so each empties it before it counts.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/elements/TableRowsRelease.h"
#include "graphics/storage/ZipTools.h"
#include "graphics/text/XmlTools.h"
#include "wxutil/WXString.h"

using namespace graphics;
using namespace graphicstest;

namespace {

using Strings = std::vector<std::string>;
using CRow = CGraphicTable::CRow;
using CCol = CGraphicTable::CCol;
using CCell = CGraphicTable::CCell;

// Columns come before rows here, in SetColsAndRows and in GetCell alike; swapped arguments still
// compile.
zuvo::P<CGraphicTable> NewTable(int cols, int rows) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(cols, rows);
    return table;
}

// Every cell of every row, so that a broken grid shows as a wrong count.
int CellCount(CGraphicTable& table) {
    // A null cell counts as missing, so a sound table of 3 columns and 2 rows gives 6, and one
    // without rows or without columns gives 0.
    int count = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c) {
            if (!table.GetCell(c, r).isNull()) ++count;
        }
    }
    return count;
}

// The grid's numbering and back pointers hold.
void ExpectGrid(CGraphicTable& table) {
    // After a copy or a load the easy mistake is a part that still points to another table or
    // keeps an old number. Rows and cells are checked for both, columns for their index.
    for (int r = 0; r < table.GetRowCount(); ++r) {
        EXPECT_EQ(r, table.GetRow(r)->GetIndex());
        EXPECT_EQ(&table, table.GetRow(r)->GetTable());
        for (int c = 0; c < table.GetColCount(); ++c) {
            zuvo::P<CCell> cell = table.GetCell(c, r);
            EXPECT_EQ(r, cell->GetRow());
            EXPECT_EQ(c, cell->GetCol());
            EXPECT_EQ(&table, cell->GetTable());
        }
    }
    for (int c = 0; c < table.GetColCount(); ++c) EXPECT_EQ(c, table.GetCol(c)->GetIndex());
}

// The table's XML written into a fresh node.
std::unique_ptr<wxXmlNode> Saved(CGraphicTable& table, IResourceOutputStore& store) {
    // The unique_ptr owns the node and with it all its children, so pointers found inside stay
    // good only while the caller keeps the returned value.
    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "table"));
    table.SaveToXML(node.get(), store);
    return node;
}

// A table read from the text of a "table" node.
zuvo::P<CGraphicTable> Loaded(std::string const& text, wxXmlDocument& xml) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    // The document belongs to the caller, so the nodes outlive this call. Text that cannot be
    // parsed is recorded as a failure, and the empty table is returned so that the caller never
    // gets a null pointer.
    if (!ParseXml(text, xml)) {
        ADD_FAILURE() << "no XML: " << text;
        return table;
    }
    CInputStore store;
    table->LoadFromXML(xml.GetRoot(), store);
    return table;
}

// Knows a single id: "$TITLE" has a text, any other id gets an empty string. The names test needs
// both answers, the text itself and the way back to the id when there is none.
class CDiscTitleProvider : public zuvo::CObject, public virtual IContentProvider {
public:
    int GetContentIDCount() override { return 0; }
    wxString GetContentID(int) override { return wxString(); }
    wxString ContentIdToThemeValue(wxString const& id) override { return id; }
    wxString ContentIDtoString(wxString const& id) override { return id == "$TITLE" ? "Title of the disc" : ""; }
};

// ------------------------------------------------------------------ kind and grid

TEST(TableModel, IsTheTableKindAndStartsEmpty) {
    // Asked for in upper case: the kind's name is found without regard to case. The last check of
    // this test makes the same kind by its enumeration value.
    zuvo::P<CGraphicElement> element = CGraphicElement::NewInstance("TABLE");
    CGraphicTable* table = dynamic_cast<CGraphicTable*>(element.get());
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(GraphicTypeTable, table->GetType());
    EXPECT_EQ(wxString(), table->GetTypeName());
    EXPECT_EQ(-1, table->GetCursor());
    EXPECT_EQ(0x31, table->GetStates());
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_EQ(0, table->GetRowCount());
    EXPECT_EQ(0, table->GetColCount());
    EXPECT_DOUBLE_EQ(0, table->GetSize().width);
    EXPECT_EQ(wxString("Table"), table->GetDisplayName());
    EXPECT_EQ(wxString("Double click to edit table"), table->GetToolTip());
    // The built-in tool tip shows only until one is set.
    table->SetToolTip("Track list");
    EXPECT_EQ(wxString("Track list"), table->GetToolTip());
    EXPECT_NE(nullptr, dynamic_cast<CGraphicTable*>(CGraphicElement::NewInstance(GraphicTypeTable).get()));
}

TEST(TableModel, SetColsAndRowsMakesAFreshDefaultGridAndLeavesTheDirtyFlag) {
    // Run with the flag both set and clear, because a resize that forced it to one value would
    // still pass one of the two turns.
    for (bool dirty : {false, true}) {
        SCOPED_TRACE(dirty);
        // Starts from a larger grid with a width and a text in it. If the resize reused the old
        // columns or cells, the 30 or "old" would turn up in the new grid.
        zuvo::P<CGraphicTable> table = NewTable(5, 4);
        table->GetCol(0)->SetWidth(30);
        table->GetCell(1, 1)->SetRawText("old", false);
        table->SetDirty(dirty);

        table->SetColsAndRows(3, 2);
        EXPECT_EQ(dirty, table->GetDirty());
        ASSERT_EQ(3, table->GetColCount());
        ASSERT_EQ(2, table->GetRowCount());
        EXPECT_EQ(6, CellCount(*table));
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(0, table->GetCol(c)->GetWidth());
            EXPECT_TRUE(table->GetCol(c)->GetVisible());
            EXPECT_FALSE(table->GetCol(c)->GetHiddenByTheme());
            EXPECT_EQ(wxString(), table->GetCol(c)->GetName());
        }
        for (int r = 0; r < 2; ++r) {
            EXPECT_DOUBLE_EQ(10, table->GetRow(r)->GetHeight());
            EXPECT_DOUBLE_EQ(-1, table->GetRow(r)->GetCachedHeight());
            for (int c = 0; c < 3; ++c) {
                zuvo::P<CCell> cell = table->GetCell(c, r);
                EXPECT_TRUE(cell->IsEmpty());
                EXPECT_DOUBLE_EQ(0, cell->GetMargin());
                EXPECT_EQ(VerticalAlignTop, cell->GetVerticalAlign());
                EXPECT_FALSE(cell->GetSelected());
            }
        }
        ExpectGrid(*table);
        // IsEmpty looks at the grid and not at the texts: every cell here is blank, and the table
        // still does not count as empty.
        EXPECT_FALSE(table->IsEmpty());

        // Zero by zero is a valid request. It removes the whole grid, columns included, which
        // Clear does not do.
        table->SetColsAndRows(0, 0);
        EXPECT_EQ(0, table->GetColCount());
        EXPECT_TRUE(table->IsEmpty());
        EXPECT_EQ(dirty, table->GetDirty());
    }
}

TEST(TableModel, ClearKeepsTheColumnsAndTheDirtyFlag) {
    zuvo::P<CGraphicTable> table = NewTable(3, 2);
    table->GetCol(1)->SetWidth(25);
    table->GetCol(1)->SetName("Artist");
    table->GetCol(1)->SetContentId("$ARTIST");
    table->SetDirty(false);
    // Only the rows go. The columns keep width, name and content id, so the table can be filled
    // again under the same headings.
    table->Clear();
    EXPECT_EQ(3, table->GetColCount());
    EXPECT_EQ(0, table->GetRowCount());
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_FALSE(table->GetDirty());
    EXPECT_DOUBLE_EQ(25, table->GetCol(1)->GetWidth());
    EXPECT_EQ(wxString("Artist"), table->GetCol(1)->GetName());
    EXPECT_EQ(wxString("$ARTIST"), table->GetCol(1)->GetContentId());
}

TEST(TableModel, WhatMarksTheTableDirty) {
    zuvo::P<CGraphicTable> table = NewTable(2, 2);
    // The functions in the list below capture this cell, the table and the buffer by reference, so
    // all three must live as long as the list.
    zuvo::P<CCell> cell = table->GetCell(1, 1);
    wxRichTextBuffer source;
    source.AddParagraph("x");
    struct SCase {
        char const* name;
        bool marks;
        std::function<void()> change;
    };
    // Sizes, visibility, alignment and rich text set the flag by themselves. Margin, raw text,
    // names, ids, the theme's mark and the selection do not, so code that changes one of these and
    // wants the table to count as changed must set the flag itself.
    std::vector<SCase> cases = {
        {"row height", true, [&] { table->GetRow(0)->SetHeight(12); }},
        {"column width", true, [&] { table->GetCol(0)->SetWidth(12); }},
        {"column visibility", true, [&] { table->GetCol(0)->SetVisible(false); }},
        {"cell alignment", true, [&] { cell->SetVerticalAlign(VerticalAlignBottom); }},
        {"cell rich text", true, [&] { cell->SetRichTextBuffer(source); }},
        {"all dirty", true, [&] { table->SetAllDirty(true); }},
        {"cell margin", false, [&] { cell->SetMargin(2); }},
        {"cell raw text", false, [&] { cell->SetRawText("y", true); }},
        {"column name", false, [&] { table->GetCol(0)->SetName("n"); }},
        {"column mark", false, [&] { table->GetCol(0)->SetHiddenByTheme(true); }},
        {"column id", false, [&] { table->GetCol(0)->SetContentId("$A"); }},
        {"row id", false, [&] { table->GetRow(0)->SetContentId("$B"); }},
        {"cell id", false, [&] { cell->SetContentId("$C"); }},
        {"selection", false, [&] { cell->SetSelected(true); }},
    };
    for (SCase const& c : cases) {
        // All cases work on the same table, so the flag is cleared before each change; otherwise
        // the first one that sets it would decide all the later ones.
        table->SetDirty(false);
        c.change();
        EXPECT_EQ(c.marks, table->GetDirty()) << c.name;
    }
}

TEST(TableModel, AllDirtyReachesTheCellTexts) {
    zuvo::P<CGraphicTable> table = NewTable(2, 1);
    // Only this cell gets a text. The flag lives with the text, which makes the blank neighbour
    // the counter-example.
    table->GetCell(0, 0)->SetRawText("a", false);
    table->SetAllDirty(false);
    EXPECT_FALSE(table->GetDirty());
    EXPECT_FALSE(table->GetCell(0, 0)->GetDirty());
    // An empty cell has no flag.
    EXPECT_FALSE(table->GetCell(1, 0)->GetDirty());
    table->SetAllDirty(true);
    EXPECT_TRUE(table->GetDirty());
    EXPECT_TRUE(table->GetCell(0, 0)->GetDirty());
    // Setting the flag on a blank cell has no effect and raises no error; the next line reads
    // false again.
    table->GetCell(1, 0)->SetDirty(true);
    EXPECT_FALSE(table->GetCell(1, 0)->GetDirty());
}

TEST(TableModel, ColumnsAreFoundByContentIdInAnyCase) {
    zuvo::P<CGraphicTable> table = NewTable(3, 0);
    // Two ids that differ only in case compete here. The lower index wins, so 1 is found and not
    // 2, and an id that no column has gives -1.
    table->GetCol(1)->SetContentId("$TrackTitle");
    table->GetCol(2)->SetContentId("$TRACKTITLE");
    EXPECT_EQ(1, table->GetColIndexByContentId("$tracktitle"));
    EXPECT_EQ(-1, table->GetColIndexByContentId("$artist"));
}

// ------------------------------------------------------------------ cells

TEST(TableCells, RawTextIsPlainAndBoldWhenAskedWithoutMarkingTheTable) {
    zuvo::P<CGraphicTable> table = NewTable(1, 1);
    table->SetDirty(false);
    zuvo::P<CCell> cell = table->GetCell(0, 0);
    EXPECT_EQ(wxString(), cell->GetRawText());
    cell->SetRawText("Side A", true);
    EXPECT_FALSE(table->GetDirty());
    ASSERT_FALSE(cell->IsEmpty());
    EXPECT_EQ(wxString("Side A"), cell->GetRawText());
    // The first, a middle and the last character of "Side A", which fills the positions 0 to 5, so
    // the bold type has to cover the whole text.
    for (long at : {0L, 3L, 5L}) {
        wxRichTextAttr style;
        ASSERT_TRUE(cell->GetRichTextBuffer()->GetStyle(at, style)) << at;
        EXPECT_EQ(wxFONTWEIGHT_BOLD, style.GetFontWeight()) << at;
    }
    // The new text replaces the old one together with its style; bold from the call before must
    // not carry over.
    cell->SetRawText("plain", false);
    wxRichTextAttr style;
    ASSERT_TRUE(cell->GetRichTextBuffer()->GetStyle(0, style));
    EXPECT_NE(wxFONTWEIGHT_BOLD, style.GetFontWeight());
    cell->Clear();
    EXPECT_TRUE(cell->IsEmpty());
    // A cleared cell has no buffer at all, not an empty one. Whoever asks for the buffer must be
    // ready for null or ask IsEmpty first.
    EXPECT_EQ(nullptr, cell->GetRichTextBuffer());
}

TEST(TableCells, ParagraphsJoinWithABlank) {
    zuvo::P<CGraphicTable> table = NewTable(1, 1);
    wxRichTextBuffer text;
    text.AddParagraph("first line");
    text.AddParagraph("second line");
    table->GetCell(0, 0)->SetRichTextBuffer(text);
    // The break between paragraphs becomes a single blank, so "line" and "second" do not run
    // together.
    EXPECT_EQ(wxString("first line second line"), table->GetCell(0, 0)->GetRawText());
}

TEST(TableCells, RichTextIsAnIndependentCopy) {
    zuvo::P<CGraphicTable> table = NewTable(1, 1);
    wxRichTextBuffer source;
    source.AddParagraph("original");
    zuvo::P<CCell> cell = table->GetCell(0, 0);
    cell->SetRichTextBuffer(source);
    // The source is changed after it was handed over. A cell that held a reference to it in place
    // of a copy would now read "changed".
    source.Clear();
    source.AddParagraph("changed");
    EXPECT_EQ(wxString("original"), cell->GetRawText());
    EXPECT_TRUE(cell->GetDirty());
    // Its own text again is safe.
    cell->SetRichTextBuffer(*cell->GetRichTextBuffer());
    EXPECT_EQ(wxString("original"), cell->GetRawText());
}

// ------------------------------------------------------------------ names

TEST(TableNames, RowsShowTheirIndexColumnsTheirContentNameOrIndex) {
    zuvo::P<CGraphicTable> table = NewTable(6, 3);
    EXPECT_EQ(wxString("0"), table->GetRow(0)->GetDisplayName());
    EXPECT_EQ(wxString("2"), table->GetRow(2)->GetDisplayName());

    zuvo::P<CCol> col = table->GetCol(5);
    // Without name or id the bare index is shown; a name is then added in brackets after the
    // index.
    EXPECT_EQ(wxString("5"), col->GetDisplayName());
    col->SetName("Title");
    EXPECT_EQ(wxString("5 (Title)"), col->GetDisplayName());
    // A content id goes before the name: the provider's text, else the id.
    col->SetContentId("$TITLE");
    EXPECT_EQ(wxString("$TITLE"), col->GetDisplayName());
    zuvo::P<CDiscTitleProvider> provider = zuvo::newObj<CDiscTitleProvider>();
    // The provider is set for all elements and not for this table alone, so it has to be taken
    // away again at the end, or later tests would see its texts.
    CGraphicElement::SetContentProvider(provider);
    EXPECT_EQ(wxString("Title of the disc"), col->GetDisplayName());
    // The provider answers this id with an empty string, and the id itself is shown in its place.
    col->SetContentId("$UNKNOWN");
    EXPECT_EQ(wxString("$UNKNOWN"), col->GetDisplayName());
    CGraphicElement::SetContentProvider(nullptr);
}

// ------------------------------------------------------------------ copies

TEST(TableCopy, AssignCopiesTheGridWithIndependentTextsAndNoSelection) {
    // Almost every property gets a value other than its default, so that one forgotten by the copy
    // is noticed.
    zuvo::P<CGraphicTable> source = NewTable(2, 2);
    source->SetCenter(SPoint(50, 60));
    source->GetCol(0)->SetWidth(20);
    source->GetCol(1)->SetWidth(30);
    source->GetCol(1)->SetVisible(false);
    source->GetCol(1)->SetHiddenByTheme(true);
    source->GetCol(1)->SetName("Time");
    source->GetRow(1)->SetHeight(15);
    source->GetRow(1)->SetContentId("$ROW");
    zuvo::P<CCell> cell = source->GetCell(1, 1);
    cell->SetRawText("3:45", false);
    cell->SetMargin(1.5);
    cell->SetVerticalAlign(VerticalAlignBottom);
    cell->SetContentId("$TIME");
    cell->SetSelected(true);

    // The target is larger and already holds a text. Assign has to shrink it from 4 by 4 to 2 by 2
    // and must not let "gone" survive in the first cell.
    zuvo::P<CGraphicTable> copy = NewTable(4, 4);
    copy->GetCell(0, 0)->SetRawText("gone", false);
    copy->Assign(source);
    EXPECT_TRUE(copy->GetCenter().Equal(SPoint(50, 60)));
    ASSERT_EQ(2, copy->GetColCount());
    ASSERT_EQ(2, copy->GetRowCount());
    // Checks above all that the copied parts point to the copy and not to the table they came
    // from.
    ExpectGrid(*copy);
    EXPECT_DOUBLE_EQ(20, copy->GetCol(0)->GetWidth());
    EXPECT_DOUBLE_EQ(30, copy->GetCol(1)->GetWidth());
    EXPECT_FALSE(copy->GetCol(1)->GetVisible());
    EXPECT_TRUE(copy->GetCol(1)->GetHiddenByTheme());
    EXPECT_EQ(wxString("Time"), copy->GetCol(1)->GetName());
    EXPECT_DOUBLE_EQ(15, copy->GetRow(1)->GetHeight());
    EXPECT_EQ(wxString("$ROW"), copy->GetRow(1)->GetContentId());
    EXPECT_TRUE(copy->GetCell(0, 0)->IsEmpty());
    zuvo::P<CCell> copied = copy->GetCell(1, 1);
    EXPECT_EQ(wxString("3:45"), copied->GetRawText());
    EXPECT_DOUBLE_EQ(1.5, copied->GetMargin());
    EXPECT_EQ(VerticalAlignBottom, copied->GetVerticalAlign());
    EXPECT_EQ(wxString("$TIME"), copied->GetContentId());
    // The selection stays behind, although the source cell is selected; it is the one property of
    // the cell set above that Assign does not take over.
    EXPECT_FALSE(copied->GetSelected());
    EXPECT_NE(cell->GetRichTextBuffer(), copied->GetRichTextBuffer());

    // Two different buffers could still share their content, so the copy is changed and the source
    // read again.
    copied->SetRawText("4:00", false);
    EXPECT_EQ(wxString("3:45"), cell->GetRawText());
    EXPECT_EQ(copy.get(), copied->GetTable());
}

TEST(TableCopy, PartsCopyOnlyFromTheirOwnKind) {
    zuvo::P<CGraphicTable> table = NewTable(1, 1);
    zuvo::P<CRow> row = table->GetRow(0);
    zuvo::P<CCol> col = table->GetCol(0);
    col->SetWidth(33);
    // A column handed to a row, and a null pointer, are both ignored without an error: the row
    // keeps its height of 10.
    row->Assign(col);
    row->Assign(nullptr);
    EXPECT_DOUBLE_EQ(10, row->GetHeight());
    // Makes a blank object of the same kind for the same table and not a copy: its width is 0 and
    // not 33. The values arrive only with the Assign that follows.
    zuvo::P<CGraphicTable::CTableObject> fresh = col->CreateNewInstance();
    CCol* made = dynamic_cast<CCol*>(fresh.get());
    ASSERT_NE(nullptr, made);
    EXPECT_DOUBLE_EQ(0, made->GetWidth());
    EXPECT_EQ(table.get(), made->GetTable());
    made->Assign(col);
    EXPECT_DOUBLE_EQ(33, made->GetWidth());
    EXPECT_NE(nullptr, dynamic_cast<CCell*>(table->GetCell(0, 0)->CreateNewInstance().get()));
    EXPECT_NE(nullptr, dynamic_cast<CRow*>(row->CreateNewInstance().get()));
}

TEST(TableCopy, AnotherKindCopiesOnlyTheElementPart) {
    zuvo::P<CGraphicTable> table = NewTable(2, 2);
    zuvo::P<CGraphicElement> text = CGraphicElement::NewInstance("text");
    text->SetCenter(SPoint(7, 8));
    // A text has no grid to give, so only the common part, here the centre, is taken, and the 2 by
    // 2 grid stays as it was.
    table->Assign(text);
    EXPECT_TRUE(table->GetCenter().Equal(SPoint(7, 8)));
    EXPECT_EQ(2, table->GetColCount());
    EXPECT_EQ(2, table->GetRowCount());
}

// ------------------------------------------------------------------ XML

TEST(TableXml, AlignmentNames) {
    EXPECT_EQ(wxString("top"), VerticalAlignToXml(VerticalAlignTop));
    EXPECT_EQ(wxString("center"), VerticalAlignToXml(VerticalAlignCenter));
    EXPECT_EQ(wxString("bottom"), VerticalAlignToXml(VerticalAlignBottom));
    // Writing a value outside the enumeration gives "unknown" without an error, whereas reading
    // that word throws, as the loop below shows.
    EXPECT_EQ(wxString("unknown"), VerticalAlignToXml(static_cast<VerticalAlign>(7)));
    EXPECT_EQ(VerticalAlignCenter, VerticalAlignFromXml("CENTER"));
    EXPECT_EQ(VerticalAlignBottom, VerticalAlignFromXml("Bottom"));
    for (char const* text : {"unknown", "", "middle"}) {
        try {
            VerticalAlignFromXml(text);
            ADD_FAILURE() << "read " << text;
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ(wxString("VerticalAlignFromXml. Unknown Align String"), ErrorText(error)) << text;
        }
    }
}

TEST(TableXml, PartsWriteTheirAttributesInOrder) {
    // The first column and its cell stay close to the defaults, while the second column sets all
    // its attributes. Together they show which attributes are written in any case and which only
    // when they have something to say.
    zuvo::P<CGraphicTable> table = NewTable(2, 1);
    table->GetRow(0)->SetHeight(12.5);
    table->GetCol(0)->SetWidth(40);
    table->GetCol(1)->SetWidth(15);
    table->GetCol(1)->SetVisible(false);
    table->GetCol(1)->SetContentId("$TIME");
    table->GetCol(1)->SetName("Time");
    table->GetCol(1)->SetHiddenByTheme(true);
    table->GetCell(0, 0)->SetRawText("Intro", false);
    table->GetCell(0, 0)->SetMargin(1);
    table->GetCell(1, 0)->SetContentId("$T1");
    table->GetCell(1, 0)->SetVerticalAlign(VerticalAlignCenter);

    COutputStore store;
    std::unique_ptr<wxXmlNode> node = Saved(*table, store);
    Strings children = Children(node.get());
    // Other children may come before the table's own, so only the last three names are compared;
    // the ASSERT makes sure there are three to step back over.
    ASSERT_GE(children.size(), 3u);
    EXPECT_EQ((Strings{"rows", "cols", "cells"}), Strings(children.end() - 3, children.end()));
    wxXmlNode* rows = FindXmlChild(node.get(), "rows");
    wxXmlNode* cols = FindXmlChild(node.get(), "cols");
    wxXmlNode* cells = FindXmlChild(node.get(), "cells");
    EXPECT_EQ((Strings{"row"}), Children(rows));
    EXPECT_EQ((Strings{"height=12.5"}), Attributes(rows->GetChildren()));
    EXPECT_EQ((Strings{"col", "col"}), Children(cols));
    // The visibility and even an empty name are written, but the content id and the theme's mark
    // are left out when they are not set. The strings are compared in order, so moving an
    // attribute in the writing code fails here.
    EXPECT_EQ((Strings{"width=40", "visible=true", "name="}), Attributes(cols->GetChildren()));
    EXPECT_EQ((Strings{"width=15", "visible=false", "content-id=$TIME", "name=Time", "hidden-by-theme=true"}),
              Attributes(cols->GetChildren()->GetNext()));
    EXPECT_EQ((Strings{"cell", "cell"}), Children(cells));
    // A cell likewise writes margin and alignment at their defaults and puts a content id, when
    // there is one, between the two.
    EXPECT_EQ((Strings{"margin=1", "vertical-align=top"}), Attributes(cells->GetChildren()));
    EXPECT_EQ((Strings{"margin=0", "content-id=$T1", "vertical-align=center"}),
              Attributes(cells->GetChildren()->GetNext()));
    // Only the cell with text went to the store, on its own node.
    ASSERT_EQ(1u, store.calls.size());
    EXPECT_EQ(wxString("attachment-richtextbuffer"), store.calls[0]);
    EXPECT_EQ(cells->GetChildren(), store.nodes[0]);
}

TEST(TableXml, ColumnsWithoutRowsAreAnEmptyTableBothWays) {
    zuvo::P<CGraphicTable> table = NewTable(3, 0);
    table->GetCol(2)->SetWidth(9);
    COutputStore out;
    std::unique_ptr<wxXmlNode> node = Saved(*table, out);
    // Where there is nothing to list, the list node itself is left out and not written empty.
    EXPECT_EQ(nullptr, FindXmlChild(node.get(), "rows"));
    EXPECT_EQ(nullptr, FindXmlChild(node.get(), "cells"));
    ASSERT_NE(nullptr, FindXmlChild(node.get(), "cols"));

    // Starts with one row and one cell, both of which the load must remove because the node has no
    // rows.
    zuvo::P<CGraphicTable> copy = NewTable(1, 1);
    CInputStore in;
    copy->LoadFromXML(node.get(), in);
    EXPECT_TRUE(copy->IsEmpty());
    EXPECT_EQ(3, copy->GetColCount());
    EXPECT_DOUBLE_EQ(9, copy->GetCol(2)->GetWidth());
    // The table counts as changed after a load, even when it has no rows.
    EXPECT_TRUE(copy->GetDirty());
}

TEST(TableXml, RowsWithoutColumnsWriteNoCells) {
    zuvo::P<CGraphicTable> table = NewTable(0, 2);
    COutputStore out;
    std::unique_ptr<wxXmlNode> node = Saved(*table, out);
    EXPECT_NE(nullptr, FindXmlChild(node.get(), "rows"));
    EXPECT_EQ(nullptr, FindXmlChild(node.get(), "cols"));
    EXPECT_EQ(nullptr, FindXmlChild(node.get(), "cells"));
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    CInputStore in;
    copy->LoadFromXML(node.get(), in);
    // The rows are kept although they hold no cells, so the number of rows cannot be worked out
    // from the cells.
    EXPECT_EQ(2, copy->GetRowCount());
    EXPECT_EQ(0, copy->GetColCount());
    ExpectGrid(*copy);
}

TEST(TableXml, AnyGridOfCellNodesLoadsAsAFullGrid) {
    struct SCase {
        char const* name;
        std::string cells;
        int rows;
        int cols;
        Strings margins;  // row by row
    };
    std::string const grid2x2 = "<rows><row/><row/></rows><cols><col/><col/></cols>";
    // The margin serves as a serial number in the order of the file, so the result shows where
    // each cell landed: along the first row, then along the second.
    auto cell = [](int margin) {
        return "<cell margin='" + std::to_string(margin) + "' vertical-align='top'/>";
    };
    // The grid's size comes from the row and column nodes alone. Cells beyond it are dropped, as 5
    // and 6 are in "too many"; places left over get a default cell, which shows as margin 0 at the
    // end of "too few". With no rows or no columns all cells are dropped.
    std::vector<SCase> cases = {
        {"exact", grid2x2 + "<cells>" + cell(1) + cell(2) + cell(3) + cell(4) + "</cells>", 2, 2,
         {"1", "2", "3", "4"}},
        {"too many", grid2x2 + "<cells>" + cell(1) + cell(2) + cell(3) + cell(4) + cell(5) + cell(6) + "</cells>", 2, 2,
         {"1", "2", "3", "4"}},
        {"too few", grid2x2 + "<cells>" + cell(1) + cell(2) + cell(3) + "</cells>", 2, 2, {"1", "2", "3", "0"}},
        {"none", grid2x2, 2, 2, {"0", "0", "0", "0"}},
        {"no columns", "<rows><row/><row/></rows><cells>" + cell(1) + cell(2) + "</cells>", 2, 0, {}},
        {"no rows", "<cols><col/></cols><cells>" + cell(1) + "</cells>", 0, 1, {}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        wxXmlDocument xml;
        zuvo::P<CGraphicTable> table = Loaded("<table>" + c.cells + "</table>", xml);
        // Fatal on purpose: the loops below use the expected counts to fetch cells and would reach
        // outside a smaller grid.
        ASSERT_EQ(c.rows, table->GetRowCount());
        ASSERT_EQ(c.cols, table->GetColCount());
        EXPECT_EQ(c.rows * c.cols, CellCount(*table));
        ExpectGrid(*table);
        Strings margins;
        // Read in the same order as the cells are written, so the list can be compared directly
        // with the expected one.
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.cols; ++col)
                margins.push_back(std::to_string(static_cast<int>(table->GetCell(col, r)->GetMargin())));
        }
        EXPECT_EQ(c.margins, margins);
    }
}

TEST(TableXml, MissingAttributesKeepTheDefaultsAndAlignmentReadsInAnyCase) {
    wxXmlDocument xml;
    // The row's node is called "x" and still counts as a row: the children of the list are taken
    // by their place and not by name. The alignment is given here because a cell without one
    // cannot be loaded, as the next test shows.
    zuvo::P<CGraphicTable> table = Loaded("<table><rows><x content-id='$R'/></rows>"
                                          "<cols><col width='22.5' visible='FALSE' hidden-by-theme='TRUE'/></cols>"
                                          "<cells><cell vertical-align='CENTER'/></cells></table>",
                                          xml);
    ASSERT_EQ(1, table->GetRowCount());
    EXPECT_DOUBLE_EQ(10, table->GetRow(0)->GetHeight());
    EXPECT_EQ(wxString("$R"), table->GetRow(0)->GetContentId());
    EXPECT_DOUBLE_EQ(22.5, table->GetCol(0)->GetWidth());
    EXPECT_FALSE(table->GetCol(0)->GetVisible());
    EXPECT_TRUE(table->GetCol(0)->GetHiddenByTheme());
    EXPECT_EQ(wxString(), table->GetCol(0)->GetName());
    EXPECT_EQ(VerticalAlignCenter, table->GetCell(0, 0)->GetVerticalAlign());
    EXPECT_DOUBLE_EQ(0, table->GetCell(0, 0)->GetMargin());
    EXPECT_TRUE(table->GetCell(0, 0)->IsEmpty());
}

TEST(TableXml, AnUnknownOrMissingAlignmentFailsTheLoadAndKeepsAGrid) {
    // A word that is not known and an attribute that is not there end in the same error; the
    // alignment is the one attribute of a cell without a default on reading.
    for (char const* attribute : {" vertical-align='unknown'", ""}) {
        SCOPED_TRACE(attribute);
        wxXmlDocument xml;
        ASSERT_TRUE(ParseXml(std::string("<table><rows><row/><row/></rows><cols><col/><col/></cols><cells>"
                                         "<cell vertical-align='top'/><cell") +
                                 attribute + "/></cells></table>",
                             xml));
        zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
        CInputStore store;
        try {
            table->LoadFromXML(xml.GetRoot(), store);
            ADD_FAILURE() << "loaded";
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ(wxString("VerticalAlignFromXml. Unknown Align String"), ErrorText(error));
        }
        // The load stops at the second of two cells, for a grid of four. All four are there
        // nevertheless, with correct numbers and back pointers, so a caller that catches the error
        // still holds a table it can walk through.
        EXPECT_EQ(4, CellCount(*table));
        ExpectGrid(*table);
    }
}

TEST(TableXml, TextsTravelThroughTheZipStoreWithTheDocument) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicTable> table = NewTable(2, 2);
    table->SetCenter(SPoint(40, 30));
    table->GetCol(0)->SetWidth(30);
    table->GetCol(1)->SetWidth(20);
    // One bold text and one plain text on the diagonal; the two other cells stay blank, to show
    // that texts return to their own cells and blank ones stay blank.
    table->GetCell(0, 0)->SetRawText("Track", true);
    table->GetCell(1, 1)->SetRawText("2:58", false);
    document->Add(table);

    wxXmlDocument xml;
    // The page's nodes stay in the document outside the archive, while the texts go through the
    // writer into the zip. Both halves are needed to load the page again.
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        xml.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "page"));
        document->SaveToXML(xml.GetRoot(), writer);
    });
    CZipReader reader(bytes);
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    copy->LoadFromXML(xml.GetRoot(), reader.catalogue());
    // The cells keep their documents: their texts hold nothing of what the
    // texts of the file may hold.
    EXPECT_EQ(0u, reader.catalogue().GetTextObjects());
    ASSERT_EQ(1, copy->GetItemCount());
    CGraphicTable* loaded = dynamic_cast<CGraphicTable*>(copy->GetItem(0).get());
    ASSERT_NE(nullptr, loaded);
    // The width was never set directly; it follows from the columns, 30 + 20 = 50.
    EXPECT_DOUBLE_EQ(50, loaded->GetSize().width);
    EXPECT_TRUE(loaded->GetCenter().Equal(SPoint(40, 30)));
    EXPECT_EQ(wxString("Track"), loaded->GetCell(0, 0)->GetRawText());
    EXPECT_EQ(wxString("2:58"), loaded->GetCell(1, 1)->GetRawText());
    EXPECT_TRUE(loaded->GetCell(1, 0)->IsEmpty());
    EXPECT_TRUE(loaded->GetCell(0, 1)->IsEmpty());
    wxRichTextAttr style;
    // A position inside "Track": the bold type has come through the archive together with the
    // letters.
    ASSERT_TRUE(loaded->GetCell(0, 0)->GetRichTextBuffer()->GetStyle(1, style));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, style.GetFontWeight());
}

} // namespace

// ------------------------------------------------------------------ release

namespace {

// A table of that many rows of two cells, each with a text.
zuvo::P<CGraphicTable> FilledTable(int rows) {
    // Two columns, so a table of n rows holds 2n cells; the release tests reckon with this when
    // they aim above or below the limit. Each text names its row, so that a cell held on its own
    // can still be recognised.
    zuvo::P<CGraphicTable> table = NewTable(2, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c) table->GetCell(c, r)->SetRawText(wxString::Format("row %d", r), false);
    return table;
}

// Idle turns of the application until no row waits (a generous ceiling).
void IdleUntilReleased() {
    // Each turn gives the idle handlers one chance to run, and the loop ends as soon as nothing
    // waits. If no row were ever released, the ceiling would end the loop and the caller's own
    // check would fail, so the test cannot hang.
    for (int turn = 0; turn < 100000 && CTableRowsRelease::Get().GetPendingRows() > 0; ++turn)
        wxTheApp->ProcessIdle();
}

} // namespace

TEST(TableRowsRelease, ALargeTableGivesItsCellsBackWhileTheProgramIsIdle) {
    CTableRowsRelease& release = CTableRowsRelease::Get();
    // Rows left over from earlier tables would be counted too, since there is one release object
    // for the whole program.
    release.ReleaseAll();
    // As many rows as the least number of cells; at two cells a row, this is twice the limit and
    // clearly a large table.
    int const rows = static_cast<int>(CTableRowsRelease::LeastCells);
    zuvo::P<CGraphicTable> table = FilledTable(rows);
    // These pointers keep the two cells alive beyond the table, so that their reference counts can
    // still be read. First and last together show that the release reached both ends.
    zuvo::P<CCell> first = table->GetCell(0, 0);
    zuvo::P<CCell> last = table->GetCell(1, rows - 1);
    // Gives up the only reference to the table, which destroys it on the spot.
    table = nullptr;
    // Gone with the table: the rows wait, each with its cells.
    EXPECT_EQ(release.GetPendingRows(), static_cast<size_t>(rows));
    // One reference is the test's and the other is that of the row still waiting. When the row is
    // given back, the count falls to 1.
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(first->GetRawText(), "row 0");
    IdleUntilReleased();
    EXPECT_EQ(release.GetPendingRows(), 0u);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(last->getRefCount(), 1);
}

TEST(TableRowsRelease, ASmallTableGivesItsCellsBackAtOnce) {
    CTableRowsRelease& release = CTableRowsRelease::Get();
    release.ReleaseAll();
    // With two cells a row this stays at least two cells below the limit, so the table counts as
    // small and nothing may be left for later.
    zuvo::P<CGraphicTable> table = FilledTable(static_cast<int>(CTableRowsRelease::LeastCells / 2) - 1);
    zuvo::P<CCell> cell = table->GetCell(1, 3);
    table = nullptr;
    EXPECT_EQ(release.GetPendingRows(), 0u);
    // Already 1, with no idle turn in between: the row went together with the table.
    EXPECT_EQ(cell->getRefCount(), 1);
}

TEST(TableRowsRelease, EverythingWaitingIsGivenBackOnRequest) {
    CTableRowsRelease& release = CTableRowsRelease::Get();
    release.ReleaseAll();
    zuvo::P<CCell> cell;
    // Each table ends with its turn of the loop, which adds its rows to those already waiting. The
    // cell held on to is replaced each time, so at the end it is the one from the third table.
    for (int k = 0; k < 3; ++k) {
        zuvo::P<CGraphicTable> table = FilledTable(static_cast<int>(CTableRowsRelease::LeastCells));
        cell = table->GetCell(0, k);
    }
    // Counted in rows and not in cells: three tables of LeastCells rows each, all waiting at once.
    EXPECT_EQ(release.GetPendingRows(), 3 * CTableRowsRelease::LeastCells);
    // A slice of no time gives back a few rows and tells that more wait.
    EXPECT_TRUE(release.ReleaseSome(std::chrono::milliseconds(0)));
    EXPECT_LT(release.GetPendingRows(), 3 * CTableRowsRelease::LeastCells);
    EXPECT_GT(release.GetPendingRows(), 0u);
    // Finishes what the short slice began, without any idle turn; code that cannot wait for the
    // program to fall idle can use this call.
    release.ReleaseAll();
    EXPECT_EQ(release.GetPendingRows(), 0u);
    EXPECT_EQ(cell->getRefCount(), 1);
}
