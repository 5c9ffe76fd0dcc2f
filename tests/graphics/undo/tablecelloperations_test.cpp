/*
 * Checks the operations that clear, retext and restyle cells of a table. Each Do takes snapshots
 * of the listed cells before it changes them, and Undo writes the snapshots back. The fixture
 * fills a small table and renders the state of its cells as one string, so a test can compare the
 * table as a whole with its starting state. The later tests cover repeated cells, cells removed
 * from the table, list entries that are not cells, and texts still kept in stored form.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/undo/TableCellOperations.h"
#include "zuvo/core/Exception.h"

using namespace graphics;
using namespace graphics::components;

namespace {

using CCell = CGraphicTable::CCell;

// A buffer of paragraphs, each of the given runs.
std::unique_ptr<wxRichTextBuffer> Paragraphs(std::vector<std::vector<wxString>> const& paragraphs) {
    // The outer list gives the paragraphs and the inner one the runs: {{"new ", "text"},
    // {"second"}} makes two paragraphs, the first of two runs. As raw text of a cell this reads
    // "new text second", with a space for the paragraph break.
    std::unique_ptr<wxRichTextBuffer> buffer(new wxRichTextBuffer);
    for (std::vector<wxString> const& runs : paragraphs) {
        wxRichTextParagraph* paragraph = graphicstest::AddParagraph(*buffer);
        for (wxString const& run : runs) graphicstest::AddRun(paragraph, run);
    }
    // Needed after building the content by hand, so that the positions of paragraphs and runs are
    // right before anyone copies or styles the buffer.
    buffer->UpdateRanges();
    return buffer;
}

// What a snapshot keeps of a cell: "text|margin|content id|alignment", with
// "-" for no text.
std::string State(CCell& cell) {
    // An empty cell and one with the text "-" would look alike, so the tests avoid that text.
    std::string text = cell.IsEmpty() ? "-" : cell.GetRawText().utf8_string();
    char margin[32];
    // One decimal is enough for the margins used here and gives the same string for the same
    // margin.
    std::snprintf(margin, sizeof margin, "%.1f", cell.GetMargin());
    return text + "|" + margin + "|" + cell.GetContentId().utf8_string() + "|" +
           std::to_string(static_cast<int>(cell.GetVerticalAlign()));
}

// Counts the character runs with text, and those among them the test accepts.
template <class Test> std::pair<int, int> Runs(wxRichTextBuffer& buffer, Test test) {
    // The children of the buffer must be paragraphs. Objects in them that are not plain text, and
    // runs without characters, are skipped, so the counts reflect visible text. The result is the
    // number of runs followed by the number accepted.
    int runs = 0;
    int accepted = 0;
    for (wxRichTextObject* child : buffer.GetChildren()) {
        for (wxRichTextObject* object : dynamic_cast<wxRichTextParagraph*>(child)->GetChildren()) {
            wxRichTextPlainText* run = dynamic_cast<wxRichTextPlainText*>(object);
            if (run == nullptr || run->GetText().empty()) continue;
            ++runs;
            if (test(run->GetAttributes())) ++accepted;
        }
    }
    return {runs, accepted};
}

bool IsBold(wxRichTextAttr const& attr) {
    // The flag is asked first, because a run without a weight of its own still returns some value
    // for it.
    return attr.HasFontWeight() && attr.GetFontWeight() == wxFONTWEIGHT_BOLD;
}

// A table of three columns and two rows; cells (0, 0), (1, 0) and (0, 1) hold
// texts, the others are empty.
class TableCellOperationsTest : public ::testing::Test {
protected:
    // Cell (0, 0) gets a margin, a content id and an alignment besides its text, and the empty
    // cell (2, 1) gets an id, so a snapshot that held the text alone would be noticed.
    TableCellOperationsTest() {
        table->SetColsAndRows(3, 2);
        Cell(0, 0)->SetRawText("alpha", false);
        Cell(1, 0)->SetRawText("beta", false);
        Cell(0, 1)->SetRawText("gamma", false);
        Cell(0, 0)->SetMargin(1.5);
        Cell(0, 0)->SetContentId("title");
        Cell(0, 0)->SetVerticalAlign(VerticalAlignCenter);
        Cell(2, 1)->SetContentId("empty-id");
    }

    // The column comes first. The reference from GetCell is gone on return, so the pointer is good
    // only while the table or an operation holds the cell.
    CCell* Cell(int col, int row) { return table->GetCell(col, row).get(); }

    // Goes row by row, with the columns inside, and joins the cells with a space. The size is read
    // from the table each time, so the string gets shorter when a row is deleted.
    std::string States() {
        std::string states;
        for (int row = 0; row < table->GetRowCount(); ++row) {
            for (int col = 0; col < table->GetColCount(); ++col) {
                if (!states.empty()) states += " ";
                states += State(*Cell(col, row));
            }
        }
        return states;
    }

    // Declared first, so that the operations go before the table.
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    COperationHistory history;
    // The six cells in the order of States: (0, 0), (1, 0), (2, 0), then (0, 1), (1, 1), (2, 1).
    // The 1 at the end of the first is the number of the centred alignment.
    std::string const initial =
        "alpha|1.5|title|1 beta|0.0||0 -|0.0||0 gamma|0.0||0 -|0.0||0 -|0.0|empty-id|0";
};

} // namespace

// ------------------------------------------------------------------ clear

TEST_F(TableCellOperationsTest, ClearEmptiesTheCellsAndUndoPutsBackEverythingTheSnapshotHolds) {
    zuvo::P<COperationGraphicTableCellClear> clear = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    clear->AddElement(Cell(0, 0));
    clear->AddElement(Cell(2, 0));
    clear->AddElement(Cell(0, 1));
    EXPECT_EQ(3, clear->GetElementCount());
    EXPECT_EQ(Cell(2, 0), clear->GetElement(1).get());

    // Clearing takes away the text alone; the margin 1.5, the id and the alignment of the first
    // cell stay.
    ASSERT_TRUE(history.Do(clear.get()));
    EXPECT_EQ("-|1.5|title|1 beta|0.0||0 -|0.0||0 -|0.0||0 -|0.0||0 -|0.0|empty-id|0", States());

    // Margin, content id and alignment changed meanwhile come back too.
    Cell(0, 0)->SetMargin(4);
    Cell(0, 0)->SetContentId("other");
    Cell(0, 0)->SetVerticalAlign(VerticalAlignBottom);
    // This cell was empty when the snapshot was taken, so the undo has to remove the typed text
    // again.
    Cell(2, 0)->SetRawText("typed", false);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(initial, States());
}

// ------------------------------------------------------------------ rich text

TEST_F(TableCellOperationsTest, NewTextForSeveralCellsAndBack) {
    std::unique_ptr<wxRichTextBuffer> edited = Paragraphs({{"new ", "text"}, {"second"}});
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> change =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    EXPECT_EQ(nullptr, change->GetRichTextBuffer());
    change->SetRichTextBuffer(*edited);
    change->AddElement(Cell(1, 0));
    change->AddElement(Cell(2, 1));

    // Reset first, because filling the table may have set the flag; only then does the check after
    // the Do prove anything.
    table->SetDirty(false);
    ASSERT_TRUE(history.Do(change.get()));
    EXPECT_TRUE(table->GetDirty());
    EXPECT_EQ("alpha|1.5|title|1 new text second|0.0||0 -|0.0||0 gamma|0.0||0 -|0.0||0 new text second|0.0|empty-id|0",
              States());
    // Every cell and the operation hold their own copies.
    EXPECT_NE(Cell(1, 0)->GetRichTextBuffer(), Cell(2, 1)->GetRichTextBuffer());
    EXPECT_NE(change->GetRichTextBuffer(), Cell(1, 0)->GetRichTextBuffer());
    EXPECT_NE(edited.get(), change->GetRichTextBuffer());

    history.Undo();
    EXPECT_EQ(initial, States());
    history.Redo();
    EXPECT_EQ("new text second", Cell(2, 1)->GetRawText());
    history.Undo();
    EXPECT_EQ(initial, States());
}

TEST_F(TableCellOperationsTest, TheGivenTextIsCopied) {
    std::unique_ptr<wxRichTextBuffer> edited = Paragraphs({{"given"}});
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> change =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    change->SetRichTextBuffer(*edited);
    change->AddElement(Cell(0, 1));
    // The caller's buffer changes and goes before the operation is performed.
    edited->Clear();
    graphicstest::AddRun(graphicstest::AddParagraph(*edited), "changed");
    edited->UpdateRanges();
    // Changed and then freed, so a kept pointer or shared content could not give "given" after
    // this.
    edited.reset();

    ASSERT_TRUE(history.Do(change.get()));
    EXPECT_EQ("given", Cell(0, 1)->GetRawText());
    history.Undo();
    // The redo applies the operation's copy a second time, so the first Do must not have handed
    // that copy over to the cell.
    history.Redo();
    EXPECT_EQ("given", Cell(0, 1)->GetRawText());
    // The cell's text is its own: changing it leaves the operation's.
    Cell(0, 1)->SetRawText("edited in place", false);
    EXPECT_EQ("given", change->GetRichTextBuffer()->GetText());
}

// Without a text Do answers false before it touches the cell; it does not take the missing text as
// a request to clear.
TEST_F(TableCellOperationsTest, WithoutANewTextNothingIsDoneOrRecorded) {
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> change =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    change->AddElement(Cell(0, 0));
    EXPECT_FALSE(history.Do(change.get()));
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ(initial, States());
}

// ------------------------------------------------------------------ style

TEST_F(TableCellOperationsTest, StyleChangesTheWholeTextOfCellsWithTextOnly) {
    // Five runs over two paragraphs: two in the first, three in the second. They make sure the
    // style is not applied to the first run or paragraph alone.
    Cell(1, 0)->SetRichTextBuffer(*Paragraphs({{"one ", "two"}, {"three ", "four", " five"}}));
    std::string const before = graphicstest::SaveXml(*Cell(1, 0)->GetRichTextBuffer());
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // As the table dialog passes it for bold: characters only, optimised.
    zuvo::P<COperationGraphicTableCellSetStyle> style =
        zuvo::newObj<COperationGraphicTableCellSetStyle>("Bold", bold, 0x0A);
    // Adds the upper row, which includes the empty cell (2, 0); the next line adds a second empty
    // cell from the lower row.
    for (int col = 0; col < 3; ++col) style->AddElement(Cell(col, 0));
    style->AddElement(Cell(2, 1));

    ASSERT_TRUE(history.Do(style.get()));
    EXPECT_EQ((std::pair<int, int>{5, 5}), Runs(*Cell(1, 0)->GetRichTextBuffer(), IsBold));
    std::pair<int, int> const alpha = Runs(*Cell(0, 0)->GetRichTextBuffer(), IsBold);
    // The number of runs that SetRawText makes is left open here. Equal counts mean that each run
    // is bold, and the check for more than zero keeps a text without runs from passing.
    EXPECT_EQ(alpha.first, alpha.second);
    EXPECT_GT(alpha.first, 0);
    EXPECT_EQ("one two three four five", Cell(1, 0)->GetRawText());
    // The operation passes over cells without text and does not give them an empty buffer to carry
    // the style.
    EXPECT_TRUE(Cell(2, 0)->IsEmpty());
    EXPECT_TRUE(Cell(2, 1)->IsEmpty());
    // Not in the list.
    EXPECT_EQ(0, Runs(*Cell(0, 1)->GetRichTextBuffer(), IsBold).second);

    history.Undo();
    // Comparing the XML shows that the undo restores the runs as they were, not just the weight of
    // the font.
    EXPECT_EQ(before, graphicstest::SaveXml(*Cell(1, 0)->GetRichTextBuffer()));
    EXPECT_EQ(0, Runs(*Cell(0, 0)->GetRichTextBuffer(), IsBold).second);
    EXPECT_TRUE(Cell(2, 0)->IsEmpty());
    EXPECT_EQ("alpha|1.5|title|1", State(*Cell(0, 0)));
}

// Alignment belongs to paragraphs and not to runs, so the attributes of the buffer's direct
// children are read.
TEST_F(TableCellOperationsTest, AnAlignmentStyleReachesEveryParagraph) {
    Cell(1, 0)->SetRichTextBuffer(*Paragraphs({{"one"}, {"two"}, {"three"}}));
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    zuvo::P<COperationGraphicTableCellSetStyle> style =
        zuvo::newObj<COperationGraphicTableCellSetStyle>("Align", centred, 0x01);
    style->AddElement(Cell(1, 0));

    ASSERT_TRUE(history.Do(style.get()));
    int paragraphs = 0;
    for (wxRichTextObject* child : Cell(1, 0)->GetRichTextBuffer()->GetChildren()) {
        ++paragraphs;
        EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, child->GetAttributes().GetAlignment());
    }
    // Guards the loop above, which would check nothing if the buffer had no paragraphs.
    EXPECT_EQ(3, paragraphs);
    history.Undo();
    for (wxRichTextObject* child : Cell(1, 0)->GetRichTextBuffer()->GetChildren()) {
        EXPECT_NE(wxTEXT_ALIGNMENT_CENTRE, child->GetAttributes().GetAlignment());
    }
}

// ------------------------------------------------------------------ snapshots

TEST_F(TableCellOperationsTest, EveryDoTakesFreshSnapshots) {
    zuvo::P<COperationGraphicTableCellClear> clear = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    clear->AddElement(Cell(0, 0));
    ASSERT_TRUE(history.Do(clear.get()));
    history.Undo();
    EXPECT_EQ("alpha|1.5|title|1", State(*Cell(0, 0)));

    // Changed between undo and redo: the next undo returns to this state.
    Cell(0, 0)->SetRawText("retyped", false);
    Cell(0, 0)->SetMargin(2);
    history.Redo();
    EXPECT_EQ("-|2.0|title|1", State(*Cell(0, 0)));
    history.Undo();
    EXPECT_EQ("retyped|2.0|title|1", State(*Cell(0, 0)));
}

// If a snapshot for the second mention were taken after the first change and written back last,
// the cell would end as "twice". The undo has to finish with the state from before the whole Do.
TEST_F(TableCellOperationsTest, ACellListedTwiceComesBackAsItWasBeforeTheDo) {
    std::unique_ptr<wxRichTextBuffer> edited = Paragraphs({{"twice"}});
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> change =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    change->SetRichTextBuffer(*edited);
    change->AddElement(Cell(0, 0));
    change->AddElement(Cell(0, 0));
    ASSERT_TRUE(history.Do(change.get()));
    EXPECT_EQ("twice", Cell(0, 0)->GetRawText());
    history.Undo();
    EXPECT_EQ(initial, States());
}

// Neither the clearing nor the undo may leave an empty buffer that would make these cells count as
// having text.
TEST_F(TableCellOperationsTest, ClearingEmptyCellsLeavesThemEmpty) {
    zuvo::P<COperationGraphicTableCellClear> clear = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    clear->AddElement(Cell(2, 0));
    clear->AddElement(Cell(1, 1));
    ASSERT_TRUE(history.Do(clear.get()));
    EXPECT_EQ(initial, States());
    history.Undo();
    EXPECT_EQ(initial, States());
}

// Without snapshots there is nothing to write back, so each kind of operation answers true and
// leaves both the filled and the empty cell alone.
TEST_F(TableCellOperationsTest, UndoBeforeAnyDoChangesNothing) {
    std::unique_ptr<wxRichTextBuffer> edited = Paragraphs({{"unused"}});
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> change =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    change->SetRichTextBuffer(*edited);
    zuvo::P<COperationGraphicTableCellClear> clear = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    zuvo::P<COperationGraphicTableCellSetStyle> style =
        zuvo::newObj<COperationGraphicTableCellSetStyle>("Bold", bold, 0x0A);
    COperationGraphicTableObject* const operations[] = {change.get(), clear.get(), style.get()};
    // The array borrows plain pointers; the three references above keep the operations alive
    // during the loop.
    for (COperationGraphicTableObject* operation : operations) {
        operation->AddElement(Cell(0, 0));
        operation->AddElement(Cell(2, 0));
        EXPECT_TRUE(operation->Undo());
        EXPECT_EQ(initial, States());
    }
}

TEST_F(TableCellOperationsTest, ACellTakenOutOfTheTableIsStillChanged) {
    zuvo::P<CCell> gamma = table->GetCell(0, 1);
    zuvo::P<COperationGraphicTableCellClear> clear = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    clear->AddElement(gamma.get());
    // From here the table and the operation hold the cell, and after the row is deleted the
    // operation's reference keeps it alive.
    gamma = nullptr;
    ASSERT_TRUE(table->DeleteRows(1, 1));
    ASSERT_EQ(1, table->GetRowCount());

    ASSERT_TRUE(history.Do(clear.get()));
    // The table no longer reaches this cell, so it is read through the operation. The reference is
    // good as long as the operation lives.
    CCell& held = *zuvo::cast<CCell>(clear->GetElement(0).get());
    EXPECT_TRUE(held.IsEmpty());
    history.Undo();
    EXPECT_EQ("gamma", held.GetRawText());
    // With one row left the string has three cells, and the restored one is not among them: the
    // undo gives the cell its text back but does not return it to the table.
    EXPECT_EQ("alpha|1.5|title|1 beta|0.0||0 -|0.0||0", States());
}

// ------------------------------------------------------------------ failures

TEST_F(TableCellOperationsTest, ARowInTheListStopsTheDoAfterTheCellsBeforeIt) {
    zuvo::P<COperationGraphicTableCellClear> clear = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    clear->AddElement(Cell(0, 0));
    clear->AddElement(table->GetRow(1).get());
    clear->AddElement(Cell(1, 0));
    EXPECT_THROW(history.Do(clear.get()), zuvo::CCastError);
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ("-|1.5|title|1", State(*Cell(0, 0)));
    EXPECT_EQ("beta|0.0||0", State(*Cell(1, 0)));
    EXPECT_EQ(1, table->GetRow(1)->GetIndex());

    // What was changed can still be taken back.
    clear->Undo();
    EXPECT_EQ(initial, States());
    EXPECT_EQ(1, table->GetRow(1)->GetIndex());

    zuvo::P<COperationGraphicTableCellClear> column = zuvo::newObj<COperationGraphicTableCellClear>("Clear");
    column->AddElement(table->GetCol(2).get());
    EXPECT_THROW(history.Do(column.get()), zuvo::CCastError);
    // EXPECT_THROW also accepts types derived from the one named. The refused null adds no entry,
    // so the list still holds just the column and index 1 is out of range.
    EXPECT_THROW(column->AddElement(nullptr), zuvo::CError);
    EXPECT_THROW(column->GetElement(1), zuvo::CError);
}

TEST_F(TableCellOperationsTest, EveryKindReportsTypeZero) {
    wxRichTextAttr attr;
    EXPECT_EQ(0, zuvo::newObj<COperationGraphicTableCellClear>("")->GetType());
    EXPECT_EQ(0, zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("")->GetType());
    EXPECT_EQ(0, zuvo::newObj<COperationGraphicTableCellSetStyle>("", attr, 0)->GetType());
    EXPECT_EQ("Bold", zuvo::newObj<COperationGraphicTableCellSetStyle>("Bold", attr, 0x0A)->GetName());
}

TEST_F(TableCellOperationsTest, AStoredTextEditedComesBackStoredByUndoAndTheEditByRedo) {
    // A text given by SetRawText is first kept in stored form; putting an edited buffer into the
    // cell ends that, as the check after the Do shows.
    ASSERT_TRUE(Cell(1, 0)->IsStored());
    std::unique_ptr<wxRichTextBuffer> edited = Paragraphs({{"edited"}});
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> change =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    change->SetRichTextBuffer(*edited);
    change->AddElement(Cell(1, 0));
    ASSERT_TRUE(history.Do(change.get()));
    EXPECT_FALSE(Cell(1, 0)->IsStored());
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    zuvo::P<COperationGraphicTableCellSetStyle> style =
        zuvo::newObj<COperationGraphicTableCellSetStyle>("Bold", bold, 0x0A);
    style->AddElement(Cell(0, 1));
    ASSERT_TRUE(history.Do(style.get()));
    // One run with text, and that one is bold.
    EXPECT_EQ(std::make_pair(1, 1), Runs(*Cell(0, 1)->GetRichTextBuffer(), IsBold));

    // The style is undone first, then the text, each from its own operation's snapshots.
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(initial, States());
    // The snapshots kept the stored texts as they were.
    EXPECT_TRUE(Cell(1, 0)->IsStored());
    EXPECT_TRUE(Cell(0, 1)->IsStored());
    // The same single run as after the Do, now no longer bold.
    EXPECT_EQ(std::make_pair(1, 0), Runs(*Cell(0, 1)->GetRichTextBuffer(), IsBold));
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ("edited", Cell(1, 0)->GetRawText());
    EXPECT_EQ(std::make_pair(1, 1), Runs(*Cell(0, 1)->GetRichTextBuffer(), IsBold));
}
