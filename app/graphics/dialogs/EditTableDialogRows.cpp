// The table dialog's commands on rows, columns and cells, the columns it
// shows and the content ids.
#include "graphics/dialogs/EditTableDialog.h"

#include <algorithm>

#include <wx/checklst.h>

#include "graphics/dialogs/TableCtrl.h"
#include "graphics/undo/TableCellOperations.h"

namespace graphics::components {

void CEditTableDialog::OnSelectAll(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    m_tableCtrl->SetAllSelected(true);
    m_tableCtrl->SetFocus();
}

// Inserts one column at the left edge of the selected block, or at the cursor cell when nothing is
// selected. The column list is rebuilt afterwards because its items are matched to columns by
// index, and the insertion shifts the indexes.
void CEditTableDialog::OnInsertCols(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    wxRect r = GetSelectedRect();
    if (r.width > 0) {
        m_tableCtrl->InsertCols(r.x, 1);
        UpdateColumnsCheckListbox();
    }
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnInsertRows(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    wxRect r = GetSelectedRect();
    if (r.height > 0) m_tableCtrl->InsertRows(r.y, 1);
    m_tableCtrl->SetFocus();
}

// Appends a row at the end wherever the selection lies; the block only tells whether there is a
// cell to act on. The row count is read again after the insertion: with 3 rows the new one goes in
// at index 3, the count becomes 4 and the cursor moves to row 3.
void CEditTableDialog::OnAddRows(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    wxRect r = GetSelectedRect();
    if (r.height > 0) {
        m_tableCtrl->InsertRows(m_tableCtrl->GetRowCount(), 1);
        m_tableCtrl->SetTableCursor(0, m_tableCtrl->GetRowCount() - 1);
    }
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnDeleteCols(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    wxRect r = GetSelectedRect();
    if (r.width <= 0) return;
    // At least one column has to remain. With 4 columns, a block 3 wide leaves 1 and is deleted; a
    // block 4 wide leaves 0 and is refused before anything changes.
    if (m_tableCtrl->GetColCount() - r.width < 1) {
        Information(T("graphics.CEditTableDialog.OnDeleteCols", "You need to have minimum 1 column."));
        return;
    }
    m_tableCtrl->DeleteCols(r.x, r.width);
    UpdateColumnsCheckListbox();
    m_tableCtrl->SetFocus();
}

// Follows the same rule as for columns, with one row as the minimum, but needs no update of the
// column list.
void CEditTableDialog::OnDeleteRows(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    wxRect r = GetSelectedRect();
    if (r.height <= 0) return;
    if (m_tableCtrl->GetRowCount() - r.height < 1) {
        Information(T("graphics.CEditTableDialog::OnDeleteRows", "You need to have at least one row."));
        return;
    }
    m_tableCtrl->DeleteRows(r.y, r.height);
    m_tableCtrl->SetFocus();
}

// Empties the cells through an operation and leaves rows and columns in place. The dirty mark and
// the focus change follow only when the operation succeeds.
void CEditTableDialog::OnDeleteCells(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    zuvo::P<COperationGraphicTableCellClear> operation =
        zuvo::newObj<COperationGraphicTableCellClear>(T("graphics.CEditTableDialog.Clear", "Clear cells"));
    AddSelectedTableObjectsToOperation(operation.get(), true, false, false);
    if (m_tableCtrl->PerformOperation(operation.get())) {
        m_tableCtrl->SetDirty(true);
        m_tableCtrl->SetFocus();
    }
}

void CEditTableDialog::OnUpdateControls(wxUpdateUIEvent& event) {
    if (m_tableCtrl == nullptr) return;
    event.Enable(m_tableCtrl->GetTableCursorRow() >= 0);
}

// Swaps two rows and lets the cursor follow the moved one, so repeated clicks carry the same row
// further. The indexes are not checked here; OnMoveUp and OnMoveDown do that before calling.
void CEditTableDialog::MoveRow(int from, int to) {
    if (m_tableCtrl == nullptr) return;
    int col = m_tableCtrl->GetTableCursorCol();
    m_tableCtrl->ExchangeRows(from, to);
    m_tableCtrl->SetTableCursor(col, to);
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnMoveUp(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    int row = m_tableCtrl->GetTableCursorRow();
    if (row > 0 && row < m_tableCtrl->GetRowCount()) MoveRow(row, row - 1);
}

void CEditTableDialog::OnMoveDown(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    int row = m_tableCtrl->GetTableCursorRow();
    // The last row has nothing below it to swap with: with 3 rows, rows 0 and 1 can move down and
    // row 2 cannot.
    if (row >= 0 && row < m_tableCtrl->GetRowCount() - 1) MoveRow(row, row + 1);
}

void CEditTableDialog::OnUpdateMoveUp(wxUpdateUIEvent& event) {
    if (m_tableCtrl == nullptr) return;
    event.Enable(m_tableCtrl->GetTableCursorRow() > 0);
}

void CEditTableDialog::OnUpdateMoveDown(wxUpdateUIEvent& event) {
    if (m_tableCtrl == nullptr) return;
    event.Enable(m_tableCtrl->GetTableCursorRow() < m_tableCtrl->GetRowCount() - 1);
}

// ------------------------------------------------------------------ columns shown

void CEditTableDialog::UpdateColumnsCheckListbox() {
    if (m_columnList == nullptr || m_tableCtrl == nullptr) return;
    // The old guard value is put back at the end instead of a plain false, so a caller that had
    // already raised the guard keeps it.
    bool const guard = m_toggleGuard;
    m_toggleGuard = true;
    m_columnList->Clear();
    for (int i = 0; i < m_tableCtrl->GetColCount(); ++i) {
        zuvo::P<CGraphicTable::CCol> col = m_tableCtrl->GetCol(i);
        int item = m_columnList->Append(col->GetDisplayName());
        // A tick means "hidden" in the theme editor and "visible" in the other modes.
        // OnCheckboxToggle has to read it the same way.
        m_columnList->Check(item, m_editorMode == EditorModeTheme ? col->GetHiddenByTheme() : col->GetVisible());
    }
    m_toggleGuard = guard;
}

// Reads the list's ticks as the wanted new state and the table as the old one. The table is
// changed only if some column would stay visible; otherwise the ticks are set back from the table.
void CEditTableDialog::OnCheckboxToggle(wxCommandEvent& event) {
    if (m_toggleGuard || m_tableCtrl == nullptr || m_columnList == nullptr) return;
    int const item = event.GetInt();
    if (item < 0 || item >= m_tableCtrl->GetColCount() || item >= static_cast<int>(m_columnList->GetCount())) return;
    bool const theme = m_editorMode == EditorModeTheme;
    int visible = 0;
    for (unsigned i = 0; i < m_columnList->GetCount(); ++i) {
        // Counts visible columns in both modes: ticked boxes normally, unticked ones in the theme
        // editor. With 3 columns there, 2 ticks leave 1 visible and pass, while a third tick
        // leaves 0 and is refused.
        if (m_columnList->IsChecked(i) != theme) ++visible;
    }
    if (visible >= 1) {
        bool const checked = m_columnList->IsChecked(static_cast<unsigned>(item));
        if (theme) {
            // The theme editor sets both the hidden mark and the opposite visibility, so the two
            // agree for this column.
            m_tableCtrl->SetColHiddenByTheme(item, checked);
            m_tableCtrl->SetColVisible(item, !checked);
        } else {
            m_tableCtrl->SetColVisible(item, checked);
        }
        // The cursor must not stay in a column that is now hidden. It goes to the first visible
        // column from the left, in the same row.
        int col = m_tableCtrl->GetTableCursorCol();
        if (col >= 0 && col < m_tableCtrl->GetColCount() && !m_tableCtrl->GetCol(col)->GetVisible()) {
            for (int c = 0; c < m_tableCtrl->GetColCount(); ++c) {
                if (m_tableCtrl->GetCol(c)->GetVisible()) {
                    m_tableCtrl->SetTableCursor(c, m_tableCtrl->GetTableCursorRow());
                    break;
                }
            }
        }
        m_tableCtrl->SetDirty(true);
        return;
    }
    Information(T("graphics.CEditTableDialog.OnCheckboxToggle", "You need to have minimum 1 column visible."));
    // The table still holds the state before the click, so every box can be set from it. The guard
    // keeps these changes from being handled as new clicks.
    m_toggleGuard = true;
    for (int i = 0; i < m_tableCtrl->GetColCount() && i < static_cast<int>(m_columnList->GetCount()); ++i) {
        zuvo::P<CGraphicTable::CCol> col = m_tableCtrl->GetCol(i);
        m_columnList->Check(static_cast<unsigned>(i), theme ? col->GetHiddenByTheme() : col->GetVisible());
    }
    m_toggleGuard = false;
    m_tableCtrl->SetDirty(true);
}

// ------------------------------------------------------------------ content ids

void CEditTableDialog::OnEditRowContentId(wxCommandEvent&) {
    EditContentId(false, true, false);
}

void CEditTableDialog::OnEditColContentId(wxCommandEvent&) {
    EditContentId(true, false, false);
}

void CEditTableDialog::OnEditCellContentId(wxCommandEvent&) {
    EditContentId(false, false, true);
}

// Asks once and gives the same id to every row, column or cell of the block, as the flags select.
// The prompt starts empty and does not offer an id already set.
void CEditTableDialog::EditContentId(bool cols, bool rows, bool cells) {
    if (m_tableCtrl == nullptr) return;
    wxRect r = GetSelectedRect();
    if (r.width < 1 && r.height < 1) {
        m_tableCtrl->SetDirty(true);
        return;
    }
    wxString answer;
    // Cancel keeps the ids; OK with an empty text clears them.
    if (!Prompts().text(this, T("graphics.CEditTableDialog.ContentId", "Content Id:"),
                        T("graphics.CEditTableDialog.InsertContentId", "Insert Content Id"), answer))
        return;
    // The block is cut to the table before it is used. With 4 rows, a block from row 2 with height
    // 3 ends at min(5, 4) = 4, so rows 2 and 3 are set; a negative start is raised to 0 in the
    // loops.
    int const rowEnd = std::min(r.y + r.height, m_tableCtrl->GetRowCount());
    int const colEnd = std::min(r.x + r.width, m_tableCtrl->GetColCount());
    if (rows) {
        for (int i = std::max(0, r.y); i < rowEnd; ++i) m_tableCtrl->GetRow(i)->SetContentId(answer);
    }
    if (cols) {
        for (int i = std::max(0, r.x); i < colEnd; ++i) m_tableCtrl->GetCol(i)->SetContentId(answer);
    }
    if (cells) {
        for (int row = std::max(0, r.y); row < rowEnd; ++row) {
            for (int col = std::max(0, r.x); col < colEnd; ++col) m_tableCtrl->GetCell(col, row)->SetContentId(answer);
        }
    }
    m_tableCtrl->SetDirty(true);
}

} // namespace graphics::components
