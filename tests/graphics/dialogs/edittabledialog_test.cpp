// The table dialog: its window, the row, column and cell commands with their
// refusals, undo labels, the column list, content ids, cell formatting, the
// modal run with OK, Cancel and the close box (Escape in an open menu closes
// the menu alone), and a nested cell editor.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stattext.h>

#include "graphics/components/ColorComboBox.h"
#include "graphics/dialogs/DialogTools.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/dialogs/TableFixture.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/OperationHistory.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// One message the dialog wanted to show, kept instead of being displayed, since a real message box
// would stop the test.
struct SMessage {
    wxString text;
    wxString caption;
};
std::vector<SMessage> g_messages;
// Counts the text prompts, the cancelled ones included.
int g_prompts = 0;
bool g_promptAccept = true;
wxString g_promptAnswer;
bool g_fontAccept = true;

void RecordMessage(wxString const& text, wxString const& caption) {
    g_messages.push_back({text, caption});
}

// Stands in for the text prompt. On cancel it leaves the answer as it was and returns false; the
// caller must then keep the old text.
bool AnswerText(wxWindow*, wxString const&, wxString const&, wxString& answer) {
    ++g_prompts;
    if (!g_promptAccept) return false;
    answer = g_promptAnswer;
    return true;
}

bool AnswerFont(wxWindow*, wxRichTextAttr& attributes) {
    if (!g_fontAccept) return false;
    // Replaces whatever flags came in, so the answer speaks of the italic style alone and leaves
    // the other attributes of the text unmentioned.
    attributes.SetFlags(wxTEXT_ATTR_FONT_ITALIC);
    attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    return true;
}

// What the test does inside the running dialog.
std::function<void(CEditTableDialog*)> g_inside;

// Called through s_onShown once the dialog is up. With no steps set it does nothing, which the
// test with the open menu makes use of; calling an empty std::function would throw.
void RunInside(CEditTableDialog* dialog) {
    if (g_inside) g_inside(dialog);
}

// Every test shows windows: none may stand under another test's pointer.
class EditTableDialog : public ::testing::Test {
protected:
    // As a member it is held from before SetUp until after TearDown, and so covers the waiting for
    // leftover windows too.
    CPointerLock m_lock;
    void SetUp() override {
        dialogtest::ShowAMainWindowFirst();
        g_messages.clear();
        g_prompts = 0;
        g_promptAccept = true;
        g_promptAnswer = wxString();
        g_fontAccept = true;
        // A reference to state that all table dialogs share. What is set here stays until TearDown
        // puts the defaults back.
        CEditTableDialog::SPrompts& prompts = CEditTableDialog::Prompts();
        prompts.message = &RecordMessage;
        prompts.text = &AnswerText;
        prompts.font = &AnswerFont;
        CEditTableDialog::s_onShown = &RunInside;
        // Windows of earlier tests may still wait for their deletion.
        for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
        // Counted after the pending deletions have run. Counted earlier, dying windows would raise
        // the number and let a leftover of this test pass.
        m_windows = wxTopLevelWindows.GetCount();
    }
    // Puts back what SetUp and the tests have replaced, then checks that no window stayed.
    void TearDown() override {
        CEditTableDialog::Prompts() = CEditTableDialog::DefaultPrompts();
        CEditTableDialog::s_onShown = nullptr;
        g_inside = nullptr;
        CTableCtrl::SetCellEditor(CTableCtrl::DefaultCellEditor());
        // Destroy deletes a window later, from the event loop, so the count needs time to fall.
        // Fewer windows than at the start are fine too.
        Until([&] { return wxTopLevelWindows.GetCount() <= m_windows; }, 5000);
        EXPECT_LE(wxTopLevelWindows.GetCount(), m_windows) << "a window was left over";
    }

    // Runs the dialog on the table with the steps inside; the dialog is then
    // destroyed. The result of DoModal.
    bool Run(CGraphicTable* table, std::function<void(CEditTableDialog*)> inside, EditorMode mode = EditorModePage,
             wxWindow* parent = nullptr, std::function<void(CEditTableDialog*)> before = nullptr) {
        // Made with new and released through Destroy below, as wxWidgets wants it for windows.
        auto* dialog = new CEditTableDialog(parent);
        dialog->SetPixelsPerMillimetre(PxPerMm72, PxPerMm72);
        // The place for calls that must come before DoModal, such as setting the background
        // document.
        if (before) before(dialog);
        bool ended = false;
        // Refers to local variables of Run. That holds because the steps run inside DoModal, which
        // returns before Run does.
        g_inside = [&, inside](CEditTableDialog* d) {
            inside(d);
            // Closes the dialog if the steps have not done so, and Run then returns false. A
            // failed ASSERT leaves just the steps' own function, so this line is still reached and
            // the test does not hang.
            if (d->IsShown()) d->EndModal(wxID_CANCEL);
            ended = true;
        };
        bool result = dialog->DoModal(mode, table);
        // Without this a dialog that never called the steps would let their checks pass unnoticed.
        EXPECT_TRUE(ended);
        dialog->Destroy();
        return result;
    }

    // The number of top-level windows that existed before the test body ran.
    size_t m_windows = 0;
};

// Sends the command straight to the dialog. The enabled state of the menu item is not asked, so
// commands can be tried that a user could not click.
void Command(CEditTableDialog* dialog, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(dialog);
    dialog->ProcessWindowEvent(event);
}

wxMenuItem* Item(CEditTableDialog* dialog, int id) {
    return dialog->GetMenuBar()->FindItem(id);
}

// Looks at the style at position 0, so the first character speaks for the whole cell.
bool CellBold(CTableCtrl* control, int col, int row) {
    wxRichTextAttr attributes;
    control->GetCell(col, row)->GetRichTextBuffer()->GetStyle(0, attributes);
    return attributes.GetFontWeight() == wxFONTWEIGHT_BOLD;
}

// ------------------------------------------------------------------ window

TEST_F(EditTableDialog, WindowAndWidthFitting) {
    // Four columns of 100 mm with three rows, 400 mm in all, which is too wide for the window.
    zuvo::P<CGraphicTable> table = MakeTable(4, 3, 100);
    Run(table.get(), [](CEditTableDialog* d) {
        EXPECT_EQ(wxString("Table Editor"), d->GetTitle());
        // Sized before the window manager's answer, with the frame of the
        // main window, which has a resize handle this one lacks: a window
        // manager may so take up to 5 pixels off the height (none without one).
        EXPECT_TRUE(Until([d] { return dialogtest::Framed(d); }));
        // Together with the next check this allows 495 to 500: the window may lose a few pixels
        // but never grow.
        EXPECT_NEAR(500, d->GetSize().y, 5);
        EXPECT_LE(d->GetSize().y, 500);
        EXPECT_FALSE(d->HasFlag(wxRESIZE_BORDER));
        // 400 mm of visible columns.
        EXPECT_EQ(1024, d->GetSize().x);
        EXPECT_NE(nullptr, d->GetTableCtrl());
        EXPECT_EQ(4u, d->GetColumnList()->GetCount());
    });
    // With columns 1 to 3 hidden, column 0 with its 100 mm is the one left.
    table->GetCol(1)->SetVisible(false);
    table->GetCol(2)->SetVisible(false);
    table->GetCol(3)->SetVisible(false);
    // Only visible columns count: as wide as for one column of 100 mm.
    int hidden = 0;
    Run(table.get(), [&](CEditTableDialog* d) { hidden = d->GetSize().x; });
    zuvo::P<CGraphicTable> single = MakeTable(1, 3, 100);
    int one = 0;
    Run(single.get(), [&](CEditTableDialog* d) { one = d->GetSize().x; });
    EXPECT_EQ(one, hidden);
    // Equal widths alone would also come out if both windows stood at the upper limit of 1024;
    // this rules that out.
    EXPECT_LT(hidden, 1024);
    struct SCase {
        double mm;
        int width;
    };
    // With 2.8346 pixels to the millimetre, 100 mm make about 283 pixels, less than the 400 passed
    // in, and the width stays 600. 200 mm make about 567 and widen it to 846; 400 mm make about
    // 1134 and end at 1024.
    for (SCase c : {SCase{100, 600}, SCase{400, 1024}, SCase{200, 846}})
        EXPECT_EQ(c.width, CEditTableDialog::FitWidth(600, 400, c.mm, 2.8346)) << c.mm;
}

TEST_F(EditTableDialog, RefusedDeletionsAndTogglesChangeNothing) {
    // One column and one row: the smallest table allowed, so deleting or hiding anything must be
    // refused.
    zuvo::P<CGraphicTable> table = MakeTable(1, 1);
    Run(table.get(), [](CEditTableDialog* d) {
        CTableCtrl* control = d->GetTableCtrl();
        Command(d, CEditTableDialog::ID_DELETE_COLS);
        Command(d, CEditTableDialog::ID_DELETE_ROWS);
        wxCheckListBox* list = d->GetColumnList();
        ASSERT_EQ(1u, list->GetCount());
        // Check changes the tick without an event, so the toggle is sent by hand with the number
        // of the item.
        list->Check(0, false);
        wxCommandEvent toggle(wxEVT_CHECKLISTBOX, CEditTableDialog::ID_COLUMNS);
        toggle.SetInt(0);
        d->ProcessWindowEvent(toggle);
        // The three refusals must have come in this order, and the indexes below need all of them.
        ASSERT_EQ(3u, g_messages.size());
        EXPECT_EQ(wxString("You need to have minimum 1 column."), g_messages[0].text);
        EXPECT_EQ(wxString("You need to have at least one row."), g_messages[1].text);
        EXPECT_EQ(wxString("You need to have minimum 1 column visible."), g_messages[2].text);
        for (SMessage const& m : g_messages) EXPECT_EQ(wxString("Information"), m.caption);
        // The dialog has put the tick back; otherwise the list would show a hidden column that is
        // in fact visible.
        EXPECT_TRUE(list->IsChecked(0));
        EXPECT_EQ(1, control->GetColCount());
        EXPECT_EQ(1, control->GetRowCount());
        EXPECT_TRUE(control->GetCol(0)->GetVisible());
        // A refused command leaves no undo step either.
        EXPECT_TRUE(control->GetUndoOperation().isNull());
        // A toggle of an item that is not a column is ignored.
        toggle.SetInt(5);
        // The event now carries item 5 of a list with one item. It must be ignored silently, so
        // the number of messages stays 3.
        d->ProcessWindowEvent(toggle);
        EXPECT_EQ(3u, g_messages.size());
    });
}

TEST_F(EditTableDialog, RowCommandsAndTheSelection) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 3);
    Run(table.get(), [](CEditTableDialog* d) {
        CTableCtrl* control = d->GetTableCtrl();
        // The cursor is given as column, then row, and so are the cells.
        control->SetTableCursor(2, 1);
        Command(d, CEditTableDialog::ID_ADD_ROWS);
        EXPECT_EQ(4, control->GetRowCount());
        // The new row is added at the end, index 3, and the cursor jumps to its first column.
        EXPECT_EQ(0, control->GetTableCursorCol());
        EXPECT_EQ(3, control->GetTableCursorRow());

        auto* up = dynamic_cast<wxButton*>(d->FindWindow(CEditTableDialog::ID_MOVE_UP));
        ASSERT_NE(nullptr, up);
        control->SetTableCursor(1, 0);
        // Button states are normally refreshed when the program is idle. This asks for it at once,
        // so the state can be checked on the next line.
        up->UpdateWindowUI();
        EXPECT_FALSE(up->IsEnabled());
        control->SetTableCursor(1, 2);
        up->UpdateWindowUI();
        EXPECT_TRUE(up->IsEnabled());
        Command(d, CEditTableDialog::ID_MOVE_UP);
        // The cursor moves along with the row, from 2 to 1, so the command can be repeated on the
        // same row.
        EXPECT_EQ(1, control->GetTableCursorRow());
        // The texts of the table name their original column and row: "0,2" now standing in row 1
        // proves that the content moved.
        EXPECT_EQ(wxString("0,2"), control->GetCell(0, 1)->GetRawText());

        control->GetCell(0, 0)->SetSelected(true);
        control->GetCell(2, 1)->SetSelected(true);
        // The rectangle encloses both corners, 3 columns by 2 rows, although just two cells in it
        // are selected. Column commands go by this rectangle, the list of cells by the selection
        // itself.
        EXPECT_EQ(wxRect(0, 0, 3, 2), d->GetSelectedRect());
        EXPECT_EQ(2u, d->GetSelectedGraphicCells().size());
        Command(d, CEditTableDialog::ID_DELETE_COLS);
        // All three columns selected: refused.
        ASSERT_EQ(1u, g_messages.size());
        EXPECT_EQ(3, control->GetColCount());
        control->SetAllSelected(false);
        // With nothing selected the cell at the cursor stands in: column 1, row 1, size 1 x 1.
        EXPECT_EQ(wxRect(1, 1, 1, 1), d->GetSelectedRect());
        Command(d, CEditTableDialog::ID_INSERT_COLS);
        EXPECT_EQ(4, control->GetColCount());
        EXPECT_EQ(4u, d->GetColumnList()->GetCount());
        // Undo refills the column list.
        Command(d, CEditTableDialog::ID_UNDO);
        // The undo does not pass through the column commands, so the list has to follow the
        // table's change by itself.
        EXPECT_EQ(3u, d->GetColumnList()->GetCount());
    });
}

TEST_F(EditTableDialog, UndoLabelsFollowTheHistory) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    Run(table.get(), [](CEditTableDialog* d) {
        // The labels and enabled states are brought up to date here, so this must be called before
        // each look at the menu.
        d->DoMenuUpdates();
        // With an empty history the label is the bare word. The part after the tab is the shortcut
        // and has to survive the change of the text.
        EXPECT_EQ(wxString("Undo\tCtrl+Z"), Item(d, CEditTableDialog::ID_UNDO)->GetItemLabel());
        EXPECT_FALSE(Item(d, CEditTableDialog::ID_UNDO)->IsEnabled());
        EXPECT_FALSE(Item(d, CEditTableDialog::ID_REDO)->IsEnabled());
        Command(d, CEditTableDialog::ID_CLEAR_CELLS);
        EXPECT_TRUE(d->GetTableCtrl()->GetCell(0, 0)->IsEmpty());
        d->DoMenuUpdates();
        EXPECT_EQ(wxString("Undo: Clear cells\tCtrl+Z"), Item(d, CEditTableDialog::ID_UNDO)->GetItemLabel());
        EXPECT_TRUE(Item(d, CEditTableDialog::ID_UNDO)->IsEnabled());
        Command(d, CEditTableDialog::ID_UNDO);
        EXPECT_EQ(wxString("0,0"), d->GetTableCtrl()->GetCell(0, 0)->GetRawText());
        d->DoMenuUpdates();
        // After the undo the step has changed sides: Redo now names it and Undo is back to the
        // bare word.
        EXPECT_EQ(wxString("Redo: Clear cells\tCtrl+Y"), Item(d, CEditTableDialog::ID_REDO)->GetItemLabel());
        EXPECT_EQ(wxString("Undo\tCtrl+Z"), Item(d, CEditTableDialog::ID_UNDO)->GetItemLabel());
    });
}

TEST_F(EditTableDialog, ThemeModeContentIdsAndHiddenColumns) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    bool accepted = false;
    Run(
        table.get(),
        [&](CEditTableDialog* d) {
            // These three commands are looked up in the menu bar, where FindItem gives null for an
            // id that is not there.
            EXPECT_NE(nullptr, Item(d, CEditTableDialog::ID_ROW_CONTENT_ID));
            EXPECT_NE(nullptr, Item(d, CEditTableDialog::ID_COL_CONTENT_ID));
            EXPECT_NE(nullptr, Item(d, CEditTableDialog::ID_CELL_CONTENT_ID));
            // The label is found by its text among the dialog's direct children.
            bool label = false;
            for (wxWindow* child : d->GetChildren()) {
                auto* text = dynamic_cast<wxStaticText*>(child);
                if (text != nullptr && text->GetLabel() == "Hidden Columns:") label = true;
            }
            EXPECT_TRUE(label);
            CTableCtrl* control = d->GetTableCtrl();
            // Two opposite corners are selected. The content id goes to the whole rectangle
            // between them, so the cells 1,0 and 0,1 get it although they are not selected.
            control->GetCell(0, 0)->SetSelected(true);
            control->GetCell(1, 1)->SetSelected(true);
            g_promptAnswer = "artist";
            Command(d, CEditTableDialog::ID_CELL_CONTENT_ID);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) EXPECT_EQ(wxString("artist"), control->GetCell(c, r)->GetContentId());
            // Column 2 lies outside the rectangle and must stay without an id.
            EXPECT_EQ(wxString(), control->GetCell(2, 0)->GetContentId());
            Command(d, CEditTableDialog::ID_COL_CONTENT_ID);
            // The column command works on the columns of the same rectangle, 0 and 1.
            EXPECT_EQ(wxString("artist"), control->GetCol(1)->GetContentId());
            // Cancel keeps the ids; OK with an empty text clears them.
            g_promptAccept = false;
            Command(d, CEditTableDialog::ID_COL_CONTENT_ID);
            EXPECT_EQ(wxString("artist"), control->GetCol(1)->GetContentId());
            g_promptAccept = true;
            g_promptAnswer = wxString();
            Command(d, CEditTableDialog::ID_ROW_CONTENT_ID);
            EXPECT_EQ(wxString(), control->GetRow(0)->GetContentId());
            Command(d, CEditTableDialog::ID_COL_CONTENT_ID);
            EXPECT_EQ(wxString(), control->GetCol(1)->GetContentId());
            // One prompt for the cells, three for the columns, with the cancelled one among them,
            // and one for the row.
            EXPECT_EQ(5, g_prompts);
            // Checking an item hides its column by the theme.
            wxCheckListBox* list = d->GetColumnList();
            // In the theme mode a tick means hidden, the reverse of the page mode, where the tick
            // stands for a visible column.
            list->Check(2, true);
            wxCommandEvent toggle(wxEVT_CHECKLISTBOX, CEditTableDialog::ID_COLUMNS);
            toggle.SetInt(2);
            d->ProcessWindowEvent(toggle);
            // Hiding by the theme is recorded on its own, apart from the visibility that results
            // from it.
            EXPECT_TRUE(control->GetCol(2)->GetHiddenByTheme());
            EXPECT_FALSE(control->GetCol(2)->GetVisible());
            accepted = true;
            // Ends the dialog with OK before Run can cancel it, so the changes reach the caller's
            // table.
            d->EndModal(CEditTableDialog::ID_OK);
        },
        EditorModeTheme);
    EXPECT_TRUE(accepted);
    // Read from the table that was passed in: OK has carried over both the hidden column and the
    // content ids.
    EXPECT_TRUE(table->GetCol(2)->GetHiddenByTheme());
    EXPECT_EQ(wxString("artist"), table->GetCell(1, 1)->GetContentId());
}

TEST_F(EditTableDialog, HidingTheCursorColumnMovesTheCursor) {
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    Run(table.get(), [](CEditTableDialog* d) {
        CTableCtrl* control = d->GetTableCtrl();
        // Column 0, row 1. The row differs from 0 so that a cursor merely reset to the start would
        // be noticed.
        control->SetTableCursor(0, 1);
        d->GetColumnList()->Check(0, false);
        wxCommandEvent toggle(wxEVT_CHECKLISTBOX, CEditTableDialog::ID_COLUMNS);
        toggle.SetInt(0);
        d->ProcessWindowEvent(toggle);
        EXPECT_FALSE(control->GetCol(0)->GetVisible());
        // The cursor goes to the next visible column and keeps its row; it must not stay in a
        // column nobody can see.
        EXPECT_EQ(1, control->GetTableCursorCol());
        EXPECT_EQ(1, control->GetTableCursorRow());
    });
}

// ------------------------------------------------------------------ formatting

TEST_F(EditTableDialog, FormattingActsOnAllCellsInOneStep) {
    // Row 0 gets the three sorts of cell that matter: one empty, one bold, one plain.
    zuvo::P<CGraphicTable> table = MakeTable(3, 2);
    table->GetCell(0, 0)->Clear();
    table->GetCell(1, 0)->SetRawText("bold", true);
    Run(table.get(), [](CEditTableDialog* d) {
        CTableCtrl* control = d->GetTableCtrl();
        for (int c = 0; c < 3; ++c) control->GetCell(c, 0)->SetSelected(true);
        // The first cell with text starts bold: all go normal.
        EXPECT_TRUE(d->IsSelectionBold());
        // Taken as the base, so the checks below count the steps added and do not depend on what
        // came before.
        int count = control->GetHistory()->GetCount();
        Command(d, CEditTableDialog::ID_BOLD);
        // Three cells are changed but one undo must bring them all back, so the history grows by
        // one.
        EXPECT_EQ(count + 1, control->GetHistory()->GetCount());
        EXPECT_EQ(wxString("Change style"), control->GetUndoOperation()->GetName());
        EXPECT_FALSE(CellBold(control, 1, 0));
        EXPECT_FALSE(CellBold(control, 2, 0));
        // Formatting skips a cell without text; it must not gain content by it.
        EXPECT_TRUE(control->GetCell(0, 0)->IsEmpty());
        // Not bold now: all go bold.
        Command(d, CEditTableDialog::ID_BOLD);
        EXPECT_TRUE(CellBold(control, 1, 0));
        EXPECT_TRUE(CellBold(control, 2, 0));
        EXPECT_EQ(count + 2, control->GetHistory()->GetCount());
        EXPECT_TRUE(control->GetCell(0, 0)->IsEmpty());

        // Alignment; the focus stays after left and centre, goes to the table after right.
        wxWindow* ok = d->FindWindow(CEditTableDialog::ID_OK);
        ok->SetFocus();
        // The focus arrives through the event loop, so it is waited for.
        Until([&] { return wxWindow::FindFocus() == ok; }, 3000);
        Command(d, CEditTableDialog::ID_ALIGN_CENTRE);
        EXPECT_TRUE(d->IsSelectionAligned(wxTEXT_ALIGNMENT_CENTRE));
        Command(d, CEditTableDialog::ID_ALIGN_LEFT);
        EXPECT_TRUE(d->IsSelectionAligned(wxTEXT_ALIGNMENT_LEFT));
        // Another window may hold the focus, and then its movement can't be judged. The other
        // branch runs the same two commands without the focus checks, so the history count below
        // is right either way.
        if (wxWindow::FindFocus() == ok) {
            Command(d, CEditTableDialog::ID_ALIGN_RIGHT);
            EXPECT_TRUE(Until([&] { return wxWindow::FindFocus() == control; }, 5000));
            ok->SetFocus();
            Until([&] { return wxWindow::FindFocus() == ok; }, 3000);
            // The font command answers through AnswerFont, which makes the text italic.
            Command(d, CEditTableDialog::ID_FONT);
            EXPECT_TRUE(Until([&] { return wxWindow::FindFocus() == control; }, 5000));
        } else {
            Command(d, CEditTableDialog::ID_ALIGN_RIGHT);
            Command(d, CEditTableDialog::ID_FONT);
        }
        EXPECT_TRUE(d->IsSelectionAligned(wxTEXT_ALIGNMENT_RIGHT));
        EXPECT_TRUE(d->IsSelectionItalic());
        // Six steps so far: bold twice, then centre, left, right and the font.
        EXPECT_EQ(count + 6, control->GetHistory()->GetCount());
        // A cancelled font dialog records nothing.
        g_fontAccept = false;
        Command(d, CEditTableDialog::ID_FONT);
        EXPECT_EQ(count + 6, control->GetHistory()->GetCount());

        // The colour of the chosen entry.
        CColorComboBox* combo = d->GetColorComboBox();
        // Choosing an entry in code sends no event, so the event with the same index follows.
        combo->SetSelection(27);
        wxCommandEvent pick(wxEVT_COMBOBOX, CEditTableDialog::ID_COLOR);
        pick.SetInt(27);
        d->ProcessWindowEvent(pick);
        wxRichTextAttr attributes;
        control->GetCell(2, 0)->GetRichTextBuffer()->GetStyle(0, attributes);
        EXPECT_EQ(wxColour(255, 128, 64), attributes.GetTextColour());
        // The colour adds the seventh step; the cancelled font dialog added none.
        EXPECT_EQ(count + 7, control->GetHistory()->GetCount());
    });
}

TEST_F(EditTableDialog, NoCellWithTextChecksNothingAndDisablesTheColour) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 1);
    table->GetCell(0, 0)->Clear();
    table->GetCell(1, 0)->Clear();
    Run(table.get(), [](CEditTableDialog* d) {
        CTableCtrl* control = d->GetTableCtrl();
        // Both cells are selected and both are empty, so there is no style to show.
        control->SetAllSelected(true);
        wxRichTextAttr attributes;
        // False means that no selected cell has text; the menu and the colour box then have
        // nothing to go by.
        EXPECT_FALSE(d->GetSelectedStyle(attributes));
        d->GetColorComboBox()->UpdateWindowUI();
        d->DoMenuUpdates();
        EXPECT_FALSE(d->GetColorComboBox()->IsEnabled());
        for (int id : {CEditTableDialog::ID_BOLD, CEditTableDialog::ID_ITALIC, CEditTableDialog::ID_UNDERLINE,
                       CEditTableDialog::ID_ALIGN_LEFT, CEditTableDialog::ID_ALIGN_CENTRE,
                       CEditTableDialog::ID_ALIGN_RIGHT})
            EXPECT_FALSE(Item(d, id)->IsChecked()) << id;
        int count = control->GetHistory()->GetCount();
        Command(d, CEditTableDialog::ID_ITALIC);
        // The command itself is not refused: it records a step although the empty cells stay
        // empty.
        EXPECT_EQ(count + 1, control->GetHistory()->GetCount());
        EXPECT_TRUE(control->GetCell(0, 0)->IsEmpty());
        // With text the colour shows and the box is enabled, without a step.
        control->GetCell(1, 0)->SetRawText("x", false);
        d->GetColorComboBox()->UpdateWindowUI();
        EXPECT_TRUE(d->GetColorComboBox()->IsEnabled());
        // Showing the colour of the text in the box must not be taken for a choice by the user,
        // which would record a step.
        EXPECT_EQ(count + 1, control->GetHistory()->GetCount());
    });
}

// ------------------------------------------------------------------ the modal run

TEST_F(EditTableDialog, OkHandsTheEditedCopyToTheCaller) {
    // Follows the whole path of an edit: the element stays in its page, a copy is edited in the
    // dialog, and the result is then assigned to the element as one step.
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicTable> element = MakeTable(2, 2);
    page->Add(element.get());
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    copy->Assign(element.get());
    bool result = Run(
        copy.get(),
        [](CEditTableDialog* d) {
            // Two separate insertions of one row each take the table from 2 to 4 rows.
            d->GetTableCtrl()->InsertRows(0, 1);
            d->GetTableCtrl()->InsertRows(0, 1);
            Command(d, CEditTableDialog::ID_OK);
        },
        EditorModePage, nullptr,
        [&](CEditTableDialog* d) { d->SetBackgroundGraphicDocument(page.get(), element.get()); });
    ASSERT_TRUE(result);
    // The edits are in the copy; the element on the page is still untouched and changes only when
    // the step below is done.
    EXPECT_EQ(4, copy->GetRowCount());
    EXPECT_EQ(2, element->GetRowCount());
    // The caller's "Change Table" step.
    COperationHistory history;
    zuvo::P<COperationStackElement> change = zuvo::newObj<COperationStackElement>(page.get(), "Change Table");
    // The element is named first, then the operations are added that act on it: the assignment
    // from the copy and the modified mark of the page.
    change->AddElement(element.get());
    change->Push(zuvo::newObj<COperationAssignElement>(page.get(), "Change Table", copy.get()).get(), true);
    change->Push(zuvo::newObj<COperationSetModified>(page.get(), "Change Table", true).get(), true);
    ASSERT_TRUE(history.Do(change.get()));
    EXPECT_EQ(4, element->GetRowCount());
    // Both operations sit in one stack element and count as a single step, so one undo restores
    // the two rows.
    EXPECT_EQ(1, history.GetCount());
    history.Undo();
    EXPECT_EQ(2, element->GetRowCount());
}

TEST_F(EditTableDialog, CancelAndTheCloseBoxLeaveTheTable) {
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    struct SCase {
        char const* name;
        std::function<void(CEditTableDialog*)> end;
    };
    // Both cases run on the same table. If the first one let its row through, the second would
    // start with three.
    for (SCase const& c : {SCase{"cancel", [](CEditTableDialog* d) { Command(d, wxID_CANCEL); }},
                           SCase{"close", [](CEditTableDialog* d) { d->Close(); }}}) {
        bool result = Run(table.get(), [&](CEditTableDialog* d) {
            // The change is made inside the dialog before it is left, so there is something to
            // discard.
            d->GetTableCtrl()->AddRow(5);
            c.end(d);
        });
        EXPECT_FALSE(result) << c.name;
        // The dialog edits a table of its own; without OK nothing of it comes back.
        EXPECT_EQ(2, table->GetRowCount()) << c.name;
    }
}

TEST_F(EditTableDialog, EscapeCancelsAndCtrlReturnAccepts) {
    // The keys are typed into the real window by an outside tool, so that they take the same way
    // as a user's.
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    struct SCase {
        char const* key;
        bool result;
    };
    for (SCase c : {SCase{"Escape", false}, SCase{"ctrl+Return", true}}) {
        bool hidden = false;
        bool result = Run(table.get(), [&](CEditTableDialog* d) {
            d->GetTableCtrl()->AddRow(5);
            d->GetTableCtrl()->SetFocus();
            // Another test's window may take the focus for a moment: the key
            // is typed again until it arrives (it ends the dialog once).
            auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Gives up after 20 seconds, so a key that never arrives fails the test instead of
            // hanging it. Run then closes the dialog.
            while (!hidden && std::chrono::steady_clock::now() < end) {
                EXPECT_TRUE(TypeKeys("Table Editor", {c.key})) << c.key;
                hidden = Until([&] { return !d->IsShown(); }, 2000);
            }
        });
        EXPECT_TRUE(hidden) << c.key;
        EXPECT_EQ(c.result, result) << c.key;
        // Two rows and the one added: three when accepted, two when cancelled.
        EXPECT_EQ(c.result ? 3 : 2, table->GetRowCount()) << c.key;
    }
}

// Escape in a menu opened by a click closes the menu alone: the dialog stays
// with the added row, which the next key then accepts or (Escape with no menu
// open) cancels.
TEST_F(EditTableDialog, EscapeInAnOpenMenuClosesTheMenuAlone) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    // The key sent after the menu has closed, and what DoModal must then return.
    struct SCase {
        char const* then;
        bool result;
    };
    for (SCase c : {SCase{"ctrl+Return", true}, SCase{"Escape", false}}) {
        SCOPED_TRACE(c.then);
        zuvo::P<CGraphicTable> table = MakeTable(2, 2);
        // Not started through Run: the work is split into steps called again and again from the
        // event loop. A step returns false to be called once more and true when it is finished.
        auto* dialog = new CEditTableDialog(nullptr);
        dialog->SetPixelsPerMillimetre(PxPerMm72, PxPerMm72);
        bool menuGone = false, stayed = false;
        int rows = 0;
        // The Format menu, the bar's second.
        std::vector<std::function<bool()>> steps = dialogtest::EscapeInMenuSteps(dialog, 1, &menuGone);
        // Put before the menu steps, so that the dialog already has a change to lose when Escape
        // is pressed in the menu.
        steps.insert(steps.begin(), [dialog] {
            dialog->GetTableCtrl()->AddRow(5);
            dialog->GetTableCtrl()->SetFocus();
            return true;
        });
        // Shared pointers, because the steps are copied when they are handed on: the copies go on
        // using one counter and one time.
        auto settled = std::make_shared<int>(0);
        // Starts at the zero of the clock, so the first pass finds more than three seconds gone
        // and sends the key at once.
        auto sent = std::make_shared<std::chrono::steady_clock::time_point>();
        steps.push_back([&, settled] {
            // Lets nine calls go by before looking. A dialog that closes a little late because of
            // the Escape in the menu is thus still caught.
            if (++*settled < 10) return false;
            stayed = dialog->IsShown();
            // Read while the dialog is open, from its own table, which has the added row whatever
            // happens afterwards.
            rows = dialog->GetTableCtrl()->GetTable()->GetRowCount();
            return true;
        });
        // The next key, again should a loaded display lose it.
        steps.push_back([&, sent] {
            // The dialog being closed ends the steps; this is asked before sending, so no key goes
            // to a window that is already gone.
            if (!dialog->IsShown()) return true;
            auto const now = std::chrono::steady_clock::now();
            // A repeat comes after three seconds at the earliest, which gives the dialog time to
            // react to the key before.
            if (now - *sent > std::chrono::seconds(3)) {
                *sent = now;
                runTool({"xdotool", "key", "--clearmodifiers", c.then});
            }
            return false;
        });
        // Must exist before DoModal blocks. Its second argument ends the dialog without accepting.
        dialogtest::CModalSteps run(steps, [dialog] { dialog->EndModal(wxID_ABORT); });
        bool const result = dialog->DoModal(EditorModePage, table.get());
        dialog->Destroy();
        EXPECT_FALSE(run.TimedOut());
        EXPECT_TRUE(menuGone) << "Escape left the menu open";
        EXPECT_TRUE(stayed) << "Escape in the menu closed the dialog";
        EXPECT_EQ(3, rows);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.result ? 3 : 2, table->GetRowCount());
    }
}

// Answers each text dialog that runs: notes what its editor shows and whether
// the table dialog is disabled meanwhile, then accepts or cancels it.
class CTextDialogWatch : public wxTimer {
public:
    // Starts at once and looks for a text dialog every 50 milliseconds.
    explicit CTextDialogWatch(bool accept) : m_accept(accept) { Start(50); }
    ~CTextDialogWatch() override { Stop(); }
    // The text dialog blocks the code that opened it, but its modal loop still runs timers. That
    // is how the watch can answer it from within.
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CEditTextDialog*>(window);
            // A dialog that is not shown or not yet modal is left for a later tick, since EndModal
            // needs a running modal loop.
            if (dialog == nullptr || !dialog->IsShown() || !dialog->IsModal()) continue;
            shown.push_back(dialog->GetEditor()->GetValue());
            for (wxWindow* other : wxTopLevelWindows) {
                // The table dialog must be disabled while the text dialog is open. This has to be
                // noted now, as it is enabled again once the text dialog ends.
                if (dynamic_cast<CEditTableDialog*>(other) != nullptr) tableDisabled = !other->IsEnabled();
            }
            dialog->EndModal(m_accept ? wxID_OK : wxID_CANCEL);
            // At most one dialog per tick; the walk through the window list does not go on after
            // one was ended.
            return;
        }
    }
    // The text of each dialog answered, in order, so its size also counts the dialogs.
    std::vector<wxString> shown;
    bool tableDisabled = false;

private:
    bool m_accept;
};

TEST_F(EditTableDialog, TypingInACellOpensTheTextDialog) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    // The cell is emptied, so the text found in the editor can only be the typed key.
    table->GetCell(1, 0)->Clear();
    bool result = Run(table.get(), [](CEditTableDialog* d) {
        CTableCtrl* control = d->GetTableCtrl();
        control->SetTableCursor(1, 0);
        {
            // Lives in a block of its own: its timer must stop before the second watch starts, or
            // it would accept the dialog that is meant to be cancelled.
            CTextDialogWatch watch(true);
            control->SetFocus();
            auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Types again until the text dialog has been seen, for at most 20 seconds, in case
            // another window had the focus.
            while (watch.shown.empty() && std::chrono::steady_clock::now() < end) {
                EXPECT_TRUE(TypeKeys("Table Editor", {"b"}));
                Until([&] { return !watch.shown.empty(); }, 3000);
            }
            ASSERT_EQ(1u, watch.shown.size());
            // The key that opened the editor is not lost: it is already the first character of the
            // text.
            EXPECT_EQ(wxString("b"), watch.shown[0]);
            EXPECT_TRUE(watch.tableDisabled);
        }
        EXPECT_TRUE(d->IsEnabled());
        EXPECT_EQ(wxString("b"), control->GetCell(1, 0)->GetRawText());
        EXPECT_EQ(wxString("Change text"), control->GetUndoOperation()->GetName());
        // A cancelled edit changes nothing.
        {
            CTextDialogWatch watch(false);
            // Opened directly without a key event, so the editor shows the cell's present text.
            // The call returns when the watch has cancelled the dialog.
            EXPECT_FALSE(control->EditCell(control->GetCell(0, 1), nullptr));
            ASSERT_EQ(1u, watch.shown.size());
            EXPECT_EQ(wxString("0,1"), watch.shown[0]);
        }
        EXPECT_EQ(wxString("0,1"), control->GetCell(0, 1)->GetRawText());
        // Accepts the table dialog, so the typed text must arrive in the caller's table as well.
        Command(d, CEditTableDialog::ID_OK);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(wxString("b"), table->GetCell(1, 0)->GetRawText());
}

// The nested cell editor stand-in: a modal frame of its own.
std::function<void(CModalFrame*)> g_whileEditing;

// Replaces the text dialog in the next test. It shows a modal frame, lets the test look around,
// and then puts a fixed text into the buffer.
bool FrameEditor(CTableCtrl* control, EditorMode, wxRichTextBuffer& buffer, wxRect const&, wxKeyEvent*) {
    auto* frame = new CModalFrame(control, wxID_ANY, "cell", wxDefaultPosition, wxSize(200, 100));
    // Queued before ShowModal and run by the loop that ShowModal starts. A call placed after
    // ShowModal would never be reached, since nothing else closes the frame.
    frame->CallAfter([frame] {
        if (g_whileEditing) g_whileEditing(frame);
        frame->EndModal(wxID_OK);
    });
    bool accepted = frame->ShowModal() == wxID_OK;
    frame->Destroy();
    buffer.Clear();
    buffer.AddParagraph("typed");
    return accepted;
}

TEST_F(EditTableDialog, NestedCellEditorDisablesTheDialogOnlyWhileItRuns) {
    // Plays the main window behind the table dialog; it is the parent given to Run.
    auto* page = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(10, 10), wxSize(300, 200));
    page->Show();
    zuvo::P<CGraphicTable> table = MakeTable(2, 2);
    // Applies to all table controls until TearDown sets the default editor again.
    CTableCtrl::SetCellEditor(&FrameEditor);
    bool dialogDisabled = false;
    bool pageDisabled = false;
    // Refers to local variables of the test, which is why it is cleared before the test ends.
    g_whileEditing = [&](CModalFrame*) {
        CEditTableDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CEditTableDialog*>(w)) dialog = d;
        // The dialog is searched for among the top-level windows; if it were not found, the flag
        // would stay false and the check below would fail.
        dialogDisabled = dialog != nullptr && !dialog->IsEnabled();
        pageDisabled = !page->IsEnabled();
    };
    bool result = Run(
        table.get(),
        [&](CEditTableDialog* d) {
            EXPECT_FALSE(page->IsEnabled());
            EXPECT_TRUE(d->GetTableCtrl()->EditCell(d->GetTableCtrl()->GetCell(1, 1), nullptr));
            EXPECT_TRUE(dialogDisabled);
            EXPECT_TRUE(pageDisabled);
            // When the nested frame closes, it must enable the dialog it had disabled but not the
            // page, which was disabled before by the dialog and has to stay so while that runs.
            EXPECT_TRUE(d->IsEnabled());
            EXPECT_FALSE(page->IsEnabled());
            EXPECT_EQ(wxString("typed"), d->GetTableCtrl()->GetCell(1, 1)->GetRawText());
            Command(d, CEditTableDialog::ID_OK);
        },
        EditorModePage, page);
    EXPECT_TRUE(result);
    // The page comes back only now, when the dialog itself has ended.
    EXPECT_TRUE(page->IsEnabled());
    EXPECT_EQ(wxString("typed"), table->GetCell(1, 1)->GetRawText());
    g_whileEditing = nullptr;
    // The frame was created after SetUp counted the windows. Deleting it directly takes it off the
    // list at once, so TearDown does not find it left over.
    delete page;
}

TEST_F(EditTableDialog, ScreenshotShowsTheCheckerboardAndTheCursor) {
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicTable> element = MakeTable(2, 2, 30, 10, 10);
    // The element sits in a page, which is later handed to the dialog as the background of the
    // table.
    page->Add(element.get());
    Run(
        element.get(),
        [](CEditTableDialog* d) {
            // The screen shows the control once the window manager has framed it.
            ASSERT_TRUE(Until([d] { return dialogtest::Framed(d); }));
            CTableCtrl* control = d->GetTableCtrl();
            // Asks for a repaint and lets the events run, so the screen holds the finished picture
            // before it is copied.
            control->Refresh();
            control->Update();
            for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
            wxSize size = control->GetClientSize();
            wxPoint origin = control->ClientToScreen(wxPoint(0, 0));
            wxBitmap shot(size.x, size.y, 24);
            {
                // The block ends the memory DC before the bitmap is converted; a bitmap still
                // selected into a DC must not be used otherwise.
                wxMemoryDC memory(shot);
                wxScreenDC screen;
                memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
            }
            wxImage image = shot.ConvertToImage();
            EXPECT_TRUE(saveTestOutput(image, "graphics-dialogs", "table-dialog"));
            // Right of the table, below the rulers, the squares keep the phase of
            // the control's top-left corner: grey where (x / 8 + y / 8) is even.
            SRect table = (control->GetMatrix() * control->GetTable()->GetBoundingRect()).RoundScreen();
            // Goes 20 pixels to the right of the table and then back to a multiple of 16, at most
            // 15 pixels, so the spot stays outside the table and starts on a full pair of squares.
            int x = static_cast<int>(table.x + table.width) + 20;
            x -= x % 16;
            int y = 48;
            // Makes sure that the squares looked at lie inside the control, clear of its right
            // edge.
            ASSERT_LT(x + 12, size.x - 20);
            // For x = 320 and y = 48 the sum is 40 + 6 = 46, even, so grey. One square to the
            // right, or one down, makes it 47 and white.
            EXPECT_TRUE(Near(image, x + 2, y + 2, wxColour(210, 210, 210), 0));
            EXPECT_TRUE(Near(image, x + 10, y + 2, *wxWHITE, 0));
            EXPECT_TRUE(Near(image, x + 2, y + 10, *wxWHITE, 0));
            SRect cell = (control->GetMatrix() * control->GetCellWorldRect(control->GetCell(0, 0))).RoundScreen();
            // A pixel on the left edge of cell 0,0, halfway down, must be plain white.
            EXPECT_TRUE(Near(image, static_cast<int>(cell.x), static_cast<int>(cell.y + cell.height / 2), *wxWHITE, 0));
        },
        EditorModePage, nullptr,
        [&](CEditTableDialog* d) { d->SetBackgroundGraphicDocument(page.get(), element.get()); });
}

} // namespace
