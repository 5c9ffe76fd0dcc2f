/*
 * Holds one structure change of the table control as a kind with its arguments, so that it can be
 * done, undone and done again. A caller first calls a setter, which only stores, and then Do,
 * which keeps the table's state and hands the arguments to the control's matching method without
 * undo. Undo reads only what the last Do kept, not the kind, so one way back serves them all.
 */
#include "graphics/dialogs/TableCtrlOperation.h"

#include "graphics/dialogs/TableCtrl.h"

namespace graphics::components {

// Until a setter is called the kind is a deletion of 0 columns.
COperationTableCtrl::COperationTableCtrl(CTableCtrl* control, wxString const& name)
    : COperation(name), m_control(control), m_kind(KindDeleteCols), m_first(0), m_column(0), m_width(0), m_rowA(0),
      m_rowB(0), m_colCount(0), m_rowCount(0), m_height(0) {}

COperationTableCtrl::~COperationTableCtrl() = default;

void COperationTableCtrl::DeleteCols(int first, int count) {
    m_kind = KindDeleteCols;
    m_first = first;
    m_colCount = count;
}

void COperationTableCtrl::InsertCols(int first, int count) {
    m_kind = KindInsertCols;
    m_first = first;
    m_colCount = count;
}

void COperationTableCtrl::ResizeCol(int column, int width) {
    m_kind = KindResizeCol;
    m_column = column;
    m_width = width;
}

void COperationTableCtrl::DeleteRows(int first, int count) {
    m_kind = KindDeleteRows;
    m_first = first;
    m_rowCount = count;
}

void COperationTableCtrl::InsertRows(int first, int count) {
    m_kind = KindInsertRows;
    m_first = first;
    m_rowCount = count;
}

void COperationTableCtrl::ExchangeRows(int rowA, int rowB) {
    m_kind = KindExchangeRows;
    m_rowA = rowA;
    m_rowB = rowB;
}

void COperationTableCtrl::AddRow(double height) {
    m_kind = KindAddRow;
    m_height = height;
}

bool COperationTableCtrl::Do() {
    if (m_control == nullptr) return false;
    CGraphicTable* table = m_control->GetTable();
    zuvo::P<CGraphicTable> snapshot = zuvo::newObj<CGraphicTable>();
    // Taken afresh before each change, so that Undo after a redo returns to the state just before
    // that redo.
    snapshot->Assign(table);
    m_snapshot = snapshot;
    m_grid = table->GetGrid();
    switch (m_kind) {
    case KindDeleteCols: return m_control->DeleteColsWithoutUndo(m_first, m_colCount);
    case KindInsertCols: m_control->InsertColsWithoutUndo(m_first, m_colCount); return true;
    case KindResizeCol: m_control->ResizeColWithoutUndo(m_column, m_width); return true;
    case KindDeleteRows: return m_control->DeleteRowsWithoutUndo(m_first, m_rowCount);
    case KindInsertRows: m_control->InsertRowsWithoutUndo(m_first, m_rowCount); return true;
    case KindExchangeRows: m_control->ExchangeRowsWithoutUndo(m_rowA, m_rowB); return true;
    // A null row means that nothing was appended, so Do reports failure.
    case KindAddRow: return !m_control->AddRowWithoutUndo(m_height).isNull();
    default: return false;
    }
}

bool COperationTableCtrl::Undo() {
    if (m_control == nullptr || m_snapshot.isNull()) return true;
    CGraphicTable* table = m_control->GetTable();
    // The element's own state (geometry and the rest), then the parts.
    table->CGraphicElement::Assign(m_snapshot.get());
    // The qualified Assign above runs the element's part only and leaves rows, columns and cells
    // to this line. If the kept grid cannot be put back, the cells are assigned from the snapshot
    // instead.
    if (!table->RestoreGrid(m_grid, *m_snapshot)) table->AssignCells(m_snapshot.get());
    return true;
}

} // namespace graphics::components
