// The table control: structure changes with undo, geometry and painting,
// cursor, selection, keys, the column drag and cell editing.
#include <cstring>

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/dialogs/TableCtrlOperation.h"
#include "graphics/dialogs/TableFixture.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/undo/TableCellOperations.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

wxString Texts(CTableCtrl* control) {
    wxString all;
    for (int r = 0; r < control->GetRowCount(); ++r) {
        for (int c = 0; c < control->GetColCount(); ++c) all << control->GetCell(c, r)->GetRawText() << ";";
        all << "|";
    }
    return all;
}

// The cell editor stand-in: what it was called with and what it answers.
struct SEditorLog {
    int calls = 0;
    // -1 means that no key event came with the call.
    int keyCode = -1;
    bool accept = true;
    wxString text = "edited";
    // In screen coordinates, as the double-click test checks.
    wxRect rect;
};
SEditorLog g_editor;

// The call is logged before the answer is chosen, so cancelled edits show up in the count too. On
// acceptance the buffer holds the new text and the control carries it into the cell.
bool StandInEditor(CTableCtrl*, EditorMode, wxRichTextBuffer& buffer, wxRect const& rect, wxKeyEvent* key) {
    ++g_editor.calls;
    g_editor.keyCode = key != nullptr ? key->GetKeyCode() : -1;
    g_editor.rect = rect;
    if (!g_editor.accept) return false;
    // Without this the new paragraph would be added after the cell's present text.
    buffer.Clear();
    buffer.AddParagraph(g_editor.text);
    return true;
}

// Every test shows windows: none may stand under another test's pointer.
class TableCtrl : public ::testing::Test {
protected:
    // A member, so it is held from before SetUp until after TearDown.
    CPointerLock m_lock;
    void SetUp() override {
        g_editor = SEditorLog();
        CTableCtrl::SetCellEditor(&StandInEditor);
    }
    void TearDown() override { CTableCtrl::SetCellEditor(CTableCtrl::DefaultCellEditor()); }
};

// ------------------------------------------------------------------ structure with undo

TEST_F(TableCtrl, InsertedRowsUndoAndRedo) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 4);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    wxString before = Texts(control);
    // Two rows go in before row 1, so old row 0 stays and old row 1 moves to 1 + 2 = 3.
    control->InsertRows(1, 2);
    ASSERT_EQ(6, control->GetRowCount());
    EXPECT_EQ(wxString("0,0"), control->GetCell(0, 0)->GetRawText());
    EXPECT_EQ(wxString("0,1"), control->GetCell(0, 3)->GetRawText());
    EXPECT_EQ(wxString("Insert rows"), control->GetUndoOperation()->GetName());
    control->Undo();
    EXPECT_EQ(4, control->GetRowCount());
    EXPECT_EQ(before, Texts(control));
    control->Redo();
    EXPECT_EQ(6, control->GetRowCount());
    EXPECT_EQ(wxString("0,1"), control->GetCell(0, 3)->GetRawText());
    // The page's table is never touched.
    EXPECT_EQ(4, table->GetRowCount());
}

TEST_F(TableCtrl, ResizedColumnUndoKeepsTheCorner) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 2, 30, 12, 17);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // Taken from the control's own table, the one that the steps below change.
    SPoint corner = control->GetTable()->GetPosition();
    control->ResizeCol(1, 45);
    EXPECT_DOUBLE_EQ(45, control->GetCol(1)->GetWidth());
    EXPECT_NEAR(corner.x, control->GetTable()->GetPosition().x, 1e-9);
    EXPECT_NEAR(corner.y, control->GetTable()->GetPosition().y, 1e-9);
    control->Undo();
    EXPECT_DOUBLE_EQ(30, control->GetCol(1)->GetWidth());
    EXPECT_NEAR(corner.x, control->GetTable()->GetPosition().x, 1e-9);
    EXPECT_NEAR(corner.y, control->GetTable()->GetPosition().y, 1e-9);
    // Column insertion and deletion keep the corner too.
    control->InsertCols(0, 1);
    EXPECT_EQ(4, control->GetColCount());
    EXPECT_NEAR(corner.x, control->GetTable()->GetPosition().x, 1e-9);
    control->DeleteCols(0, 2);
    EXPECT_NEAR(corner.x, control->GetTable()->GetPosition().x, 1e-9);
}

TEST_F(TableCtrl, EachUndoStepsBackOneSnapshot) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 3);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // Two separate steps: a fourth row is added, then the first two rows change places, which
    // brings "0,1" to the top.
    control->AddRow(12);
    control->ExchangeRows(0, 1);
    ASSERT_EQ(4, control->GetRowCount());
    EXPECT_EQ(wxString("0,1"), control->GetCell(0, 0)->GetRawText());
    control->Undo();
    // Only the exchange is taken back, so the added row is still there.
    EXPECT_EQ(4, control->GetRowCount());
    EXPECT_EQ(wxString("0,0"), control->GetCell(0, 0)->GetRawText());
    control->Undo();
    EXPECT_EQ(3, control->GetRowCount());
    // A null undo operation marks the start of the history.
    EXPECT_TRUE(control->GetUndoOperation().isNull());
    // Nothing more to undo: nothing happens.
    control->Undo();
    EXPECT_EQ(3, control->GetRowCount());
}

TEST_F(TableCtrl, DeletingTheLastColumnUnderTheCursor) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // The cursor stands in the last column, the one about to go. Of the columns 0 to 2 only 0 and
    // 1 remain, so it moves to 1 and keeps its row.
    control->SetTableCursor(2, 1);
    EXPECT_TRUE(control->DeleteCols(2, 1));
    EXPECT_EQ(2, control->GetColCount());
    EXPECT_EQ(1, control->GetTableCursorCol());
    EXPECT_EQ(1, control->GetTableCursorRow());
    control->Undo();
    EXPECT_EQ(3, control->GetColCount());
    // Undo brings the column back, but the cursor stays where the deletion put it.
    EXPECT_EQ(1, control->GetTableCursorCol());
    // Rows: the last row under the cursor goes, the cursor to the new last row.
    control->SetTableCursor(0, 1);
    EXPECT_TRUE(control->DeleteRows(1, 1));
    EXPECT_EQ(0, control->GetTableCursorRow());
}

TEST_F(TableCtrl, CellEditsRecordedBeforeAStructureStepStillReachTheTable) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // The operation is given the cell object itself, not its position. Undoing a later structure
    // step must therefore bring back the same objects; with equal copies in their place, this
    // operation's own undo would change a cell that is no longer in the table.
    zuvo::P<COperationGraphicTableCellSetRichTextBuffer> edit =
        zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>("Change text");
    edit->AddElement(control->GetCell(0, 0).get());
    wxRichTextBuffer text;
    text.AddParagraph("new");
    edit->SetRichTextBuffer(text);
    ASSERT_TRUE(control->PerformOperation(edit.get()));
    EXPECT_EQ(wxString("new"), control->GetCell(0, 0)->GetRawText());
    // The new row goes in at the top, so the edited cell is found one row further down.
    control->InsertRows(0, 1);
    EXPECT_EQ(wxString("new"), control->GetCell(0, 1)->GetRawText());
    // The first undo removes the inserted row, the second takes back the text.
    control->Undo();
    control->Undo();
    EXPECT_EQ(2, control->GetRowCount());
    EXPECT_EQ(wxString("0,0"), control->GetCell(0, 0)->GetRawText());
    // And redo reaches the same cells again.
    control->Redo();
    EXPECT_EQ(wxString("new"), control->GetCell(0, 0)->GetRawText());
}

// Restoring takes two things: the grid, which holds the cell objects themselves, and a second
// table, which holds a copy of their state. The first keeps identity for operations that point at
// cells, the second gives the values to go back to.
TEST(TableCtrlOperation, UndoKeepsTheObjectsAndRefusesStrangers) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    CGraphicTable::SGrid grid = table->GetGrid();
    zuvo::P<CGraphicTable> state = zuvo::newObj<CGraphicTable>();
    state->Assign(table.get());
    table->InsertRows(0, 3);
    // Three rows now stand above the old ones, so row 3 is the old row 0.
    table->GetCell(1, 3)->SetRawText("changed", true);
    ASSERT_TRUE(table->RestoreGrid(grid, *state));
    EXPECT_EQ(2, table->GetRowCount());
    // Compares addresses: it must be the same cell, not one that looks like it.
    EXPECT_EQ(grid.cells[1][1].get(), table->GetCell(1, 1).get());
    EXPECT_EQ(wxString("1,1"), table->GetCell(1, 1)->GetRawText());
    // The cell's own row number has to follow as well: the insertion had moved it to 1 + 3 = 4.
    EXPECT_EQ(1, table->GetCell(1, 1)->GetRow());
    // Parts of another table, or a state of another shape, are refused.
    zuvo::P<CGraphicTable> other = MakeTable(2, 2);
    // A grid of the right shape is still refused when its cells belong to another table. A refused
    // call leaves the table as it is, as the row count below confirms.
    EXPECT_FALSE(table->RestoreGrid(other->GetGrid(), *state));
    EXPECT_FALSE(table->RestoreGrid(grid, *MakeTable(3, 2)));
    EXPECT_EQ(2, table->GetRowCount());
    // Undo before any Do changes nothing.
    COperationTableCtrl operation(nullptr, "x");
    // With nothing done yet, Undo reports success, while Do without a control reports failure.
    EXPECT_TRUE(operation.Undo());
    EXPECT_FALSE(operation.Do());
    EXPECT_EQ(0, operation.GetType());
}

// ------------------------------------------------------------------ geometry and painting

TEST_F(TableCtrl, PaintRectAndWorldMapping) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 4);
    CTableFrame holder(*table, wxSize(500, 300));
    CTableCtrl* control = holder.control;
    wxSize client = control->GetClientSize();
    SRect paint = control->GetPaintRect();
    // The rulers take 42 pixels on the left and 22 at the top; the paint rectangle is what remains
    // of the client area, and starts at 0 once they are hidden.
    EXPECT_DOUBLE_EQ(42, paint.x);
    EXPECT_DOUBLE_EQ(22, paint.y);
    EXPECT_DOUBLE_EQ(client.x - 42, paint.width);
    EXPECT_DOUBLE_EQ(client.y - 22, paint.height);
    control->SetShowRulers(false);
    EXPECT_DOUBLE_EQ(0, control->GetPaintRect().x);
    control->SetShowRulers(true);

    SRect view = control->GetViewRect(true);
    SRect lookAt = control->GetLookAtRect(true);
    // The mapping is linear: the distance from the look-at corner in millimetres, times the pixels
    // per millimetre at 72 ppi, added to the view corner. With the corner at 10, x = 33.5 lies
    // 23.5 mm in, about 66.6 pixels. The point (0, 0) lies before the corner and maps to the left
    // of and above the view; nothing is clipped.
    for (SPoint p : {SPoint(10, 10), SPoint(33.5, 21.25), SPoint(0, 0)}) {
        SPoint d = control->WorldToClient(p);
        EXPECT_NEAR(view.x + PxPerMm72 * (p.x - lookAt.x), d.x, 1e-6);
        EXPECT_NEAR(view.y + PxPerMm72 * (p.y - lookAt.y), d.y, 1e-6);
    }
    // The table's corner is at the view rectangle's corner.
    EXPECT_NEAR(10, lookAt.x, 1e-9);
    EXPECT_NEAR(10, lookAt.y, 1e-9);
}

TEST_F(TableCtrl, CursorIsKeptInsideTheTable) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 4);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // Column and row are limited separately: with three columns 5 becomes 2, while row 2 is valid
    // and stays.
    control->SetTableCursor(5, 2);
    EXPECT_EQ(2, control->GetTableCursorCol());
    EXPECT_EQ(2, control->GetTableCursorRow());
    control->SetTableCursor(1, 9);
    EXPECT_EQ(1, control->GetTableCursorCol());
    EXPECT_EQ(3, control->GetTableCursorRow());
    EXPECT_EQ(control->GetCell(1, 3).get(), control->GetTableCursorCell().get());
}

TEST_F(TableCtrl, EmptyTablesAddressNoCell) {
    // Three columns but no rows. The cursor can then hold a valid column while its row is 0 with
    // no such row, so its cell is null and code that uses it must be ready for that.
    zuvo::P<CGraphicTable> table = MakeTable(3, 0);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    control->SetTableCursor(2, 2);
    EXPECT_EQ(2, control->GetTableCursorCol());
    EXPECT_EQ(0, control->GetTableCursorRow());
    EXPECT_TRUE(control->GetTableCursorCell().isNull());
    // The six moves run one after the other from the same control, and the cursor must stand at
    // (2, 0) when they are through.
    for (auto move : {&CTableCtrl::MoveTableCursorLeft, &CTableCtrl::MoveTableCursorRight,
                      &CTableCtrl::MoveTableCursorUp, &CTableCtrl::MoveTableCursorDown,
                      &CTableCtrl::MoveTableCursorNextCell, &CTableCtrl::MoveTableCursorPrevCell})
        (control->*move)();
    EXPECT_EQ(2, control->GetTableCursorCol());
    EXPECT_EQ(0, control->GetTableCursorRow());
    EXPECT_FALSE(control->IsCellSelected(0, 0));
    // A null cell is turned down before the editor is reached, so the count stays at 0.
    EXPECT_FALSE(control->EditCell(control->GetTableCursorCell(), nullptr));
    EXPECT_EQ(0, g_editor.calls);
    // Clicks on the heads and cells do nothing; painting works.
    SendMouse(control, wxEVT_LEFT_DOWN, 100, 10);
    SendMouse(control, wxEVT_LEFT_UP, 100, 10);
    SendMouse(control, wxEVT_LEFT_DOWN, 10, 50);
    SendMouse(control, wxEVT_LEFT_UP, 10, 50);
    EXPECT_TRUE(PaintedImage(control).IsOk());
}

TEST_F(TableCtrl, BackgroundIsPaintedOnceForOneViewPortAndSize) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 4);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // The page: a stand-in that logs its paints, and the table itself.
    std::vector<std::string> log;
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CStandIn> picture = zuvo::newObj<CStandIn>(SRect(0, 0, 200, 150), *wxBLUE, &log, "page");
    page->Add(picture.get());
    page->Add(table.get());
    control->SetBackgroundGraphicDocument(page.get(), table.get());
    // This paint fills the stored background. The counter and the log are read after it, as the
    // base for the comparisons below.
    PaintedImage(control);
    int count = control->GetBackgroundPaintCount();
    size_t pagePaints = log.size();
    EXPECT_GE(pagePaints, 1u);
    // The page's own table must still be visible after the background has been painted.
    EXPECT_TRUE(table->GetVisible());
    wxImage a = PaintedImage(control);
    wxImage b = PaintedImage(control);
    EXPECT_EQ(count, control->GetBackgroundPaintCount());
    EXPECT_EQ(pagePaints, log.size());
    // Has to hold before the bytes are compared: the length comes from the first image only, three
    // bytes a pixel, and a smaller second one would be read past its end.
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth() * a.GetHeight() * 3)));
    control->SetClientSize(wxSize(450, 280));
    PaintedImage(control);
    // The new size costs exactly one background paint; the moved view port below costs one more,
    // hence + 2.
    EXPECT_EQ(count + 1, control->GetBackgroundPaintCount());
    // Another view port paints it again.
    SRect lookAt = control->GetLookAtRect(false);
    lookAt.Offset(5, 0);
    control->SetLookAtRect(lookAt);
    PaintedImage(control);
    EXPECT_EQ(count + 2, control->GetBackgroundPaintCount());
}

TEST_F(TableCtrl, CheckerboardBehindTheTableAndWhiteCursorFrame) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 2, 30, 10, 10);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    wxImage image = PaintedImage(control);
    saveTestOutput(image, "graphics-view", "tablectrl");
    // Beside the table (right of it, below the rulers): grey first, 8 × 8.
    int x0 = 400;
    int y0 = 160;
    // Two squares of 8 make a period of 16, so rounding down to a multiple of 16 finds the start
    // of a grey square; 400 and 160 are such multiples already. The offsets 2 and 10 then fall 2
    // pixels inside neighbouring squares, clear of their edges.
    int gx = x0 - x0 % 16;
    int gy = y0 - y0 % 16;
    EXPECT_TRUE(Near(image, gx + 2, gy + 2, wxColour(210, 210, 210), 0));
    EXPECT_TRUE(Near(image, gx + 10, gy + 2, *wxWHITE, 0));
    EXPECT_TRUE(Near(image, gx + 2, gy + 10, *wxWHITE, 0));
    EXPECT_TRUE(Near(image, gx + 10, gy + 10, wxColour(210, 210, 210), 0));
    // The cursor frame on cell (0, 0): white on its edge, black just outside.
    SRect world = control->GetCellWorldRect(control->GetCell(0, 0));
    // Rounded to whole pixels, which lets the colours below be compared with no tolerance.
    SRect d = (control->GetMatrix() * world).RoundScreen();
    // Halfway down the edge, away from the frame's corners.
    int midY = static_cast<int>(d.y + d.height / 2);
    EXPECT_TRUE(Near(image, static_cast<int>(d.x), midY, *wxWHITE, 0));
    EXPECT_TRUE(Near(image, static_cast<int>(d.x) - 1, midY, *wxBLACK, 0));
}

TEST_F(TableCtrl, RulersSkipHiddenColumnsAndNameRowsByIndex) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 3, 20);
    table->GetCol(1)->SetVisible(false);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(wxString::Format("%d", r), control->GetRow(r)->GetDisplayName());
    SRect view = control->GetViewRect(true);
    // With column 1 hidden, the visible columns end at 20 and 40 mm, and nothing ends at 60.
    int edge0 = static_cast<int>(view.x + 20 * PxPerMm72);
    int edge2 = static_cast<int>(view.x + 40 * PxPerMm72);
    EXPECT_EQ(0, control->GetColResize(edge0));
    // The answer is the column's index in the table, 2, not its place among the visible ones; -1
    // means that no column edge is near.
    EXPECT_EQ(2, control->GetColResize(edge2));
    EXPECT_EQ(-1, control->GetColResize(static_cast<int>(view.x + 60 * PxPerMm72)));
    // Row labels are painted in the left ruler (dark ink at each row's middle).
    wxImage image = PaintedImage(control);
    for (int r = 0; r < 3; ++r) {
        SRect cell = (control->GetMatrix() * control->GetCellWorldRect(control->GetCell(0, r))).RoundScreen();
        // A strip inside the 42-pixel left ruler, from x = 3 to 37, with 5 pixels left off at the
        // top and bottom so that only the middle of the row is searched for ink.
        wxImage band =
            image.GetSubImage(wxRect(3, static_cast<int>(cell.y) + 5, 35, static_cast<int>(cell.height) - 10));
        EXPECT_FALSE(inkBox(band).empty()) << r;
    }
}

// ------------------------------------------------------------------ selection and mouse

TEST_F(TableCtrl, HeadClicksSelectRowsAndColumns) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 3);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    wxPoint c1 = CellCentre(control, 1, 1);
    // y = 10 lies in the 22-pixel top ruler, so this hits the head of column 1, not the cell.
    SendMouse(control, wxEVT_LEFT_DOWN, c1.x, 10);
    SendMouse(control, wxEVT_LEFT_UP, c1.x, 10);
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(control->IsCellSelected(1, r));
        EXPECT_FALSE(control->IsCellSelected(0, r));
    }
    wxPoint r2 = CellCentre(control, 0, 2);
    // x = 20 lies in the left ruler. Selecting the row replaces the column's selection instead of
    // adding to it.
    SendMouse(control, wxEVT_LEFT_DOWN, 20, r2.y);
    SendMouse(control, wxEVT_LEFT_UP, 20, r2.y);
    EXPECT_FALSE(control->IsCellSelected(1, 0));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(control->IsCellSelected(c, 2));
    // A plain click on a cell clears the selection and moves the cursor.
    SendMouse(control, wxEVT_LEFT_DOWN, c1.x, c1.y);
    SendMouse(control, wxEVT_LEFT_UP, c1.x, c1.y);
    EXPECT_FALSE(control->IsCellSelected(0, 2));
    EXPECT_EQ(1, control->GetTableCursorCol());
    EXPECT_EQ(1, control->GetTableCursorRow());
    // The corner toggles all.
    SendMouse(control, wxEVT_LEFT_DOWN, 5, 5);
    // (5, 5) is where the two rulers meet.
    EXPECT_TRUE(control->IsCellSelected(2, 2));
    SendMouse(control, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_FALSE(control->IsCellSelected(2, 2));
    // Indices outside the table, on either side, are answered with false.
    EXPECT_FALSE(control->IsCellSelected(-1, 0));
    EXPECT_FALSE(control->IsCellSelected(3, 0));
}

TEST_F(TableCtrl, PressNearAColumnEdgeStartsADrag) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    SRect view = control->GetViewRect(true);
    // The border between columns 0 and 1: 30 mm is about 85 pixels from the view's left side.
    int edge = static_cast<int>(view.x + 30 * PxPerMm72);
    // Four pixels off the border is still a click on the head and selects column 1; three pixels
    // off, below, takes hold of the border.
    SendMouse(control, wxEVT_LEFT_DOWN, edge + 4, 10);
    EXPECT_EQ(0, control->GetDragMode());
    EXPECT_TRUE(control->IsCellSelected(1, 0));
    SendMouse(control, wxEVT_LEFT_UP, edge + 4, 10);
    SendMouse(control, wxEVT_LEFT_DOWN, edge + 3, 10);
    EXPECT_EQ(1, control->GetDragMode());
    // The first press had selected this column; taking hold of the border leaves it unselected.
    EXPECT_FALSE(control->IsCellSelected(1, 0));
    // A release that never moved changes nothing.
    SendMouse(control, wxEVT_LEFT_UP, edge + 3, 10);
    EXPECT_EQ(0, control->GetDragMode());
    EXPECT_DOUBLE_EQ(30, control->GetCol(0)->GetWidth());
    // No step may be recorded either, or Undo would seem to do nothing the next time it is used.
    EXPECT_TRUE(control->GetUndoOperation().isNull());
}

TEST_F(TableCtrl, ColumnDragByThePointer) {
    // The pointer is moved by an outside tool; without it the test is skipped, not failed.
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    CTableFrame holder(*table, wxSize(500, 300), "tabledrag");
    CTableCtrl* control = holder.control;
    SRect view = control->GetViewRect(true);
    int const left = static_cast<int>(view.x);  // the first column's left edge
    int const edge = static_cast<int>(view.x + 30 * PxPerMm72);
    struct SCase {
        int release;  // client x
        double width;
        bool recorded;
    };
    // 12.7 mm is 36 px at 72 ppi.
    for (SCase c : {SCase{left + 36, 12, true}, SCase{left + 1, 0, true}, SCase{left - 5, -1, false}}) {
        // Presses in quick succession would make a double click.
        Until([] { return false; }, 800);
        // The position in the history before the drag; a drag that counts moves it by one, however
        // many motions it had.
        int before = control->GetHistory()->GetCurrent();
        ASSERT_TRUE(PointerOnTop(control, wxPoint(edge, 10)));
        ASSERT_EQ(0, runTool({"xdotool", "mousedown", "1"}));
        // The press arrives through the display some time later, so the test has to wait for the
        // drag to begin before moving.
        ASSERT_TRUE(Until([&] { return control->GetDragMode() == 1; }, 15000));
        // Goes 10 pixels past the target and then back to it, so the drag must follow the latest
        // position. The button is let go only once the control reports the exact target, as the
        // width depends on it.
        ASSERT_TRUE(PointerTo(control, wxPoint(c.release + 10, 10)));
        ASSERT_TRUE(PointerTo(control, wxPoint(c.release, 10)));
        ASSERT_TRUE(Until([&] { return control->GetDragPosition() == c.release; }, 15000));
        // The guide is looked for only when the target lies to the right of the column's left
        // edge.
        if (c.release > left) {
            // The guide: white, outlined in black, over the whole paint rectangle's height.
            wxImage image = PaintedImage(control);
            for (int y : {30, 150, 250}) {
                EXPECT_TRUE(Near(image, c.release, y, *wxWHITE, 0)) << y;
                EXPECT_TRUE(Near(image, c.release - 1, y, *wxBLACK, 0)) << y;
                EXPECT_TRUE(Near(image, c.release + 1, y, *wxBLACK, 0)) << y;
            }
        }
        ASSERT_EQ(0, runTool({"xdotool", "mouseup", "1"}));
        ASSERT_TRUE(Until([&] { return control->GetDragMode() == 0; }, 15000));
        if (c.recorded) {
            // Widths come out in whole millimetres, cut down: 36 pixels are 12.7 mm and give 12,
            // one pixel is about 0.35 mm and gives 0, which is still recorded as a step. A release
            // to the left of the column changes nothing.
            EXPECT_DOUBLE_EQ(c.width, control->GetCol(0)->GetWidth())
                << c.release << " look-at " << control->GetLookAtRect(false).ToStr() << " drag at "
                << control->GetDragPosition();
            EXPECT_EQ(before + 1, control->GetHistory()->GetCurrent());
            control->Undo();
            EXPECT_DOUBLE_EQ(30, control->GetCol(0)->GetWidth());
            EXPECT_NEAR(10, control->GetTable()->GetPosition().x, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(30, control->GetCol(0)->GetWidth());
            EXPECT_EQ(before, control->GetHistory()->GetCurrent());
        }
    }
}

TEST_F(TableCtrl, DragSelectsABlockFromTheCursor) {
    zuvo::P<CGraphicTable> table = MakeTable(4, 4);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    // Events are built by hand because a motion has to say whether the left button is down; that
    // state is what tells a drag from a mere move.
    auto event = [&](wxEventType type, wxPoint at, bool left) {
        wxMouseEvent e(type);
        e.m_x = at.x;
        e.m_y = at.y;
        e.m_leftDown = left;
        e.SetEventObject(control);
        control->ProcessWindowEvent(e);
    };
    auto selected = [&] {
        int n = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) n += control->IsCellSelected(c, r) ? 1 : 0;
        return n;
    };
    event(wxEVT_LEFT_DOWN, CellCentre(control, 0, 0), true);
    event(wxEVT_MOTION, CellCentre(control, 2, 1), true);
    // From column 0 to 2 and row 0 to 1: 3 × 2 = 6 cells.
    EXPECT_EQ(6, selected());
    EXPECT_TRUE(control->IsCellSelected(2, 1));
    // Counted in cells: first column and row, then the number of columns and rows.
    EXPECT_EQ(SRect(0, 0, 3, 2), control->GetSelectionRect());
    // Moving back shrinks the block to 2 × 2. It is worked out anew from the cursor, so cells
    // passed on the way do not stay selected.
    event(wxEVT_MOTION, CellCentre(control, 1, 1), true);
    EXPECT_EQ(4, selected());
    EXPECT_FALSE(control->IsCellSelected(2, 1));
    event(wxEVT_LEFT_UP, CellCentre(control, 1, 1), false);
    // Without the left button nothing is selected.
    event(wxEVT_RIGHT_DOWN, CellCentre(control, 3, 3), false);
    // A right press moves the cursor as a left one does.
    EXPECT_EQ(3, control->GetTableCursorCol());
    event(wxEVT_MOTION, CellCentre(control, 1, 1), false);
    EXPECT_EQ(0, selected());
    event(wxEVT_RIGHT_UP, CellCentre(control, 1, 1), false);
}

TEST_F(TableCtrl, DragSelectionByThePointer) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    zuvo::P<CGraphicTable> table = MakeTable(4, 4);
    CTableFrame holder(*table, wxSize(500, 300), "tabledragselect");
    CTableCtrl* control = holder.control;
    auto selected = [&] {
        int n = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) n += control->IsCellSelected(c, r) ? 1 : 0;
        return n;
    };
    // Placed in the far corner first, so that finding the cursor at (0, 0) proves that the press
    // has been handled.
    control->SetTableCursor(3, 3);
    ASSERT_TRUE(PointerOnTop(control, CellCentre(control, 0, 0)));
    ASSERT_EQ(0, runTool({"xdotool", "mousedown", "1"}));
    ASSERT_TRUE(Until([&] { return control->GetTableCursorCol() == 0 && control->GetTableCursorRow() == 0; }, 15000));
    ASSERT_TRUE(PointerTo(control, CellCentre(control, 2, 1)));
    // Motions arrive late and perhaps in several steps, so the count is awaited instead of read
    // once.
    EXPECT_TRUE(Until([&] { return selected() == 6; }, 15000)) << selected();
    EXPECT_TRUE(control->IsCellSelected(2, 1));
    EXPECT_FALSE(control->IsCellSelected(3, 1));
    ASSERT_TRUE(PointerTo(control, CellCentre(control, 1, 1)));
    EXPECT_TRUE(Until([&] { return selected() == 4; }, 15000)) << selected();
    EXPECT_FALSE(control->IsCellSelected(2, 0));
    ASSERT_EQ(0, runTool({"xdotool", "mouseup", "1"}));
    // The condition is never true, so this simply lets the time run out while late events are
    // handled.
    Until([] { return false; }, 100);
    // The cursor stayed where the drag began.
    EXPECT_EQ(0, control->GetTableCursorCol());
    EXPECT_EQ(0, control->GetTableCursorRow());
}

// ------------------------------------------------------------------ keys and editing

TEST_F(TableCtrl, KeysWalkTheCellsAndStartEdits) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    // Column 1 is hidden so that the walk below shows which moves skip it.
    table->GetCol(1)->SetVisible(false);
    CTableFrame holder(*table, wxSize(500, 300), "tablekeys");
    CTableCtrl* control = holder.control;
    control->SetFocus();
    // Keys arrive through the display, so the position is awaited, not read straight after typing.
    auto at = [&](int col, int row) {
        return Until([&] { return control->GetTableCursorCol() == col && control->GetTableCursorRow() == row; },
                     15000);
    };
    struct SStep {
        char const* key;
        int col;
        int row;
    };
    // Tab goes from column 0 to 2 past the hidden one, then on to the start of the next row, and
    // stops at the last cell; shift+Tab is the same walk backwards. Left and Right skip the hidden
    // column too but stay in their row, and the arrows stop at the table's edges.
    SStep const steps[] = {{"Tab", 2, 0},       {"Tab", 0, 1},     {"Tab", 2, 1},   {"Tab", 2, 1},
                           {"shift+Tab", 0, 1}, {"shift+Tab", 2, 0}, {"Left", 0, 0}, {"Left", 0, 0},
                           {"Right", 2, 0},     {"Down", 2, 1},    {"Down", 2, 1},  {"Up", 2, 0},
                           {"shift+Tab", 0, 0}, {"shift+Tab", 0, 0}};
    for (SStep const& step : steps) {
        ASSERT_TRUE(TypeKeys("tablekeys", {step.key}));
        EXPECT_TRUE(at(step.col, step.row)) << step.key << " gave " << control->GetTableCursorCol() << ","
                                            << control->GetTableCursorRow();
    }
    // Up and Down keep a hidden column.
    control->SetTableCursor(1, 0);
    ASSERT_TRUE(TypeKeys("tablekeys", {"Down"}));
    EXPECT_TRUE(at(1, 1));
    control->SetTableCursor(0, 0);

    // Return edits; accepting moves on and records "Change text".
    ASSERT_TRUE(TypeKeys("tablekeys", {"Return"}));
    ASSERT_TRUE(Until([] { return g_editor.calls == 1; }, 15000));
    // Return opens the editor without handing it a key, so it is not taken for typed text.
    EXPECT_EQ(-1, g_editor.keyCode);
    // The next cell after (0, 0) is (2, 0), again past the hidden column.
    EXPECT_TRUE(at(2, 0));
    EXPECT_EQ(wxString("edited"), control->GetCell(0, 0)->GetRawText());
    EXPECT_EQ(wxString("Change text"), control->GetUndoOperation()->GetName());
    // A cancelled edit leaves the cursor.
    g_editor.accept = false;
    ASSERT_TRUE(TypeKeys("tablekeys", {"Return"}));
    ASSERT_TRUE(Until([] { return g_editor.calls == 2; }, 15000));
    EXPECT_TRUE(at(2, 0));
    EXPECT_EQ(wxString("2,0"), control->GetCell(2, 0)->GetRawText());
    // 'b' starts an edit with that key; space and é do not.
    ASSERT_TRUE(TypeKeys("tablekeys", {"space", "eacute", "b"}));
    // The three keys are typed in order, so once the edit for the last one has begun, the two
    // before it have had their turn.
    ASSERT_TRUE(Until([] { return g_editor.calls == 3; }, 15000));
    EXPECT_EQ('b', g_editor.keyCode);
    // Gives an edit that should not happen the time to show itself before the count is read again.
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    EXPECT_EQ(3, g_editor.calls);
}

TEST_F(TableCtrl, DoubleClickEditsTheCellUnderThePointer) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    CTableFrame holder(*table);
    CTableCtrl* control = holder.control;
    wxPoint p = CellCentre(control, 1, 1);
    // No click comes first, so the cell must be found from the event's position, not from where
    // the cursor stood.
    SendMouse(control, wxEVT_LEFT_DCLICK, p.x, p.y);
    EXPECT_EQ(1, g_editor.calls);
    EXPECT_EQ(wxString("edited"), control->GetCell(1, 1)->GetRawText());
    // The editor gets the cell's screen rectangle.
    wxPoint corner = control->ClientToScreen(CellCentre(control, 1, 1));
    // The cell's centre is turned into screen coordinates, as the rectangle handed to the editor
    // is in those.
    EXPECT_TRUE(g_editor.rect.Contains(corner));
    control->Undo();
    EXPECT_EQ(wxString("1,1"), control->GetCell(1, 1)->GetRawText());
    // Without an editor nothing is edited.
    CTableCtrl::SetCellEditor(nullptr);
    // The cell is valid here, so the refusal comes from the missing editor alone; TearDown puts
    // the default one back.
    EXPECT_FALSE(control->EditCell(control->GetCell(0, 0), nullptr));
}

} // namespace
