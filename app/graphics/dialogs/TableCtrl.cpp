// The table control's table and state: set-up, rows and columns with their undo
// records, the cursor, the selection and the history.
#include "graphics/dialogs/TableCtrl.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "graphics/dialogs/TableCtrlOperation.h"
#include "graphics/undo/OperationHistory.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// A window of the default size is too small for the scroll bars to fit.
wxSize StartSize(wxSize const& size) {
    // Each axis is raised on its own: wxDefaultSize (-1, -1) becomes 100 x 100, and 300 x 50
    // becomes 300 x 100.
    return wxSize(size.x < 100 ? 100 : size.x, size.y < 100 ? 100 : size.y);
}

} // namespace

// The control starts with an empty table of its own, so the methods that use m_table work before
// SetTable is called. The scale of 1 pixel per millimetre is a placeholder until the screen's
// resolution is read below.
CTableCtrl::CTableCtrl(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size)
    : CView(parent, id, pos, StartSize(size), 0), m_table(zuvo::newObj<CGraphicTable>()), m_cursor(0, 0), m_pxPerMmX(1),
      m_pxPerMmY(1), m_topRulerHeight(20.0), m_leftRulerWidth(40.0), m_dragMode(0), m_showContentIds(false),
      m_dragCol(-1), m_dragPosition(0), m_history(zuvo::newObj<COperationHistory>()), m_selecting(false),
      m_editorMode(EditorModePage), m_backgroundPaints(0) {
    m_history->SetMaxOperations(99999);
    {
        wxClientDC dc(this);
        wxSize ppi = dc.GetPPI();
        // An inch has 25.4 mm, so 96 pixels per inch give about 3.78 pixels per millimetre. A
        // resolution that is not positive falls back to 96, because SetTable divides by these
        // scales.
        m_pxPerMmX = (ppi.x > 0 ? ppi.x : 96) / 25.4;
        m_pxPerMmY = (ppi.y > 0 ? ppi.y : 96) / 25.4;
    }
    SetShowRulers(true);
    SetScrollBars(ScrollBarsBoth);
    for (SideType side : {SideTypeLeft, SideTypeTop, SideTypeRight, SideTypeBottom}) SetMargin(side, 4);
}

CTableCtrl::~CTableCtrl() {
    // wxWidgets does not allow a window to be destroyed while it still holds the mouse capture, as
    // it would in the middle of a drag.
    if (HasCapture()) ReleaseMouse();
}

// ------------------------------------------------------------------ set-up

void CTableCtrl::SetTable(CGraphicTable& table) {
    // The control edits a table object of its own, so the caller has to fetch the result from the
    // control. The rotation is cleared on this copy alone; the caller's table keeps its angle.
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    copy->Assign(&table);
    copy->SetRotation(0.0);
    m_table = copy;
    // The view draws a document, so the table is wrapped in one. m_table and the document refer to
    // the same table, which is why later edits through m_table show up in the view.
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(m_table.get());
    SetGraphicDocument(document.get());
    SRect view = GetViewRect(true);
    SRect bounds = m_table->GetBoundingRect();
    // Starts at the table's top left corner at real size: the view's pixels are turned into
    // millimetres, so 378 pixels at 3.78 pixels per millimetre show 100 mm.
    SetLookAtRect(SRect(bounds.x, bounds.y, view.width / m_pxPerMmX, view.height / m_pxPerMmY));
    UpdateContentRect(SRect());
    LayoutTable();
    Refresh(false);
}

void CTableCtrl::SetBackgroundGraphicDocument(CGraphicDocument* document, CGraphicTable* table) {
    m_backgroundDocument = document;
    m_backgroundTable = table;
    // The cached picture showed the old page.
    m_background.reset();
}

void CTableCtrl::SetBackgroundMask(CGraphicDocumentMask* mask) {
    m_backgroundMask = mask;
    m_background.reset();
}

void CTableCtrl::SetShowContentIds(bool show) {
    m_showContentIds = show;
    Refresh(false);
}

void CTableCtrl::SetDirty(bool dirty) {
    m_table->SetDirty(dirty);
    Refresh(false);
}

void CTableCtrl::SetPixelsPerMillimetre(double x, double y) {
    // A value that is zero or negative leaves that axis as it was, which keeps the scales fit to
    // divide by.
    if (x > 0) m_pxPerMmX = x;
    if (y > 0) m_pxPerMmY = y;
    // The cached picture was made for the old scale.
    m_background.reset();
}

void CTableCtrl::LayoutTable() {
    wxSize size = GetClientSize();
    // Painting is what lays the table out, so the view is painted once into a bitmap that is then
    // thrown away. This costs a full paint per call. A window without area is skipped, since no
    // bitmap can be made for it.
    if (size.x > 0 && size.y > 0) {
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC dc(bitmap);
        UpdateMatrix();
        // The qualified call takes the base view's painting and bypasses any override.
        CView::PaintToDc(dc);
    }
    UpdateContentRect(SRect());
}

zuvo::P<CGraphicTable::CCol> CTableCtrl::GetColAtPosition(double x, double y) const {
    return m_table->GetColAtPosition(x, y);
}

zuvo::P<CGraphicTable::CRow> CTableCtrl::GetRowAtPosition(double x, double y) const {
    return m_table->GetRowAtPosition(x, y);
}

zuvo::P<CGraphicTable::CCell> CTableCtrl::GetCellAtPosition(double x, double y) const {
    return m_table->GetCellAtPosition(x, y);
}

SRect CTableCtrl::GetCellWorldRect(zuvo::P<CGraphicTable::CCell> cell) const {
    if (cell.isNull()) return SRect();
    // The cell's rectangle is relative to the table and as fresh as the last layout. With the
    // table at (10, 20), a cell at (30, 5) lies at (40, 25) in the world.
    SRect r = cell->GetCachedBoundingRect();
    SPoint position = m_table->GetPosition();
    r.Offset(position.x, position.y);
    return r;
}

void CTableCtrl::SetColVisible(int col, bool visible) {
    // Both are read before the column changes, because they are the frame to be restored
    // afterwards.
    SPoint position = m_table->GetPosition();
    SSize const size = m_table->GetSize();
    m_table->GetCol(col)->SetVisible(visible);
    if (visible) {
        // A column shown keeps the table in its frame: the columns share the
        // table's width by what they hold, whether the column had room of its
        // own or not.
        bool const given = m_table->GiveRoomToCol(col);
        // A table 100 wide that grows to 120 by the shown column is set back to 100, and the
        // columns then share that width. The small tolerance keeps rounding errors from counting
        // as growth.
        bool const wider = m_table->GetSize().width > size.width + 1e-9;
        if (wider) m_table->SetSize(SSize(size.width, m_table->GetSize().height));
        if (given || wider) m_table->ShareWidthByContent();
    }
    // Comes last, after every change of width, so that the top left corner ends where it was.
    m_table->SetPosition(position);
}

void CTableCtrl::SetColHiddenByTheme(int col, bool hidden) {
    m_table->GetCol(col)->SetHiddenByTheme(hidden);
}

// ------------------------------------------------------------------ structure

void CTableCtrl::Changed() {
    m_table->SetDirty(true);
    Refresh(false);
}

template <class F> bool CTableCtrl::Record(wxString const& name, F fill) {
    // The callback puts the steps into the operation before the history is asked to do it. It runs
    // before Record returns, so the callers' lambdas may capture their arguments by reference. The
    // table is marked dirty and repainted only if the history reports success.
    zuvo::P<COperationTableCtrl> operation = zuvo::newObj<COperationTableCtrl>(this, name);
    fill(*operation);
    bool done = m_history->Do(operation.get());
    if (done) Changed();
    return done;
}

void CTableCtrl::InsertRows(int row, int count) {
    Record(wxutil::_wx("graphics.CTableCtrl.InsertRows", "Insert rows"),
           [&](COperationTableCtrl& o) { o.InsertRows(row, count); });
}

void CTableCtrl::InsertCols(int col, int count) {
    Record(wxutil::_wx("graphics.CTableCtrl.InsertCols", "Insert cols"),
           [&](COperationTableCtrl& o) { o.InsertCols(col, count); });
}

bool CTableCtrl::DeleteRows(int row, int count) {
    return Record(wxutil::_wx("graphics.CTableCtrl.DeleteRows", "Delete rows"),
                  [&](COperationTableCtrl& o) { o.DeleteRows(row, count); });
}

bool CTableCtrl::DeleteCols(int col, int count) {
    return Record(wxutil::_wx("graphics.CTableCtrl.DeleteCols", "Delete columns"),
                  [&](COperationTableCtrl& o) { o.DeleteCols(col, count); });
}

void CTableCtrl::ExchangeRows(int rowA, int rowB) {
    Record(wxutil::_wx("graphics.CTableCtrl.ExchangeRows", "Exchange rows"),
           [&](COperationTableCtrl& o) { o.ExchangeRows(rowA, rowB); });
}

void CTableCtrl::AddRow(double height) {
    Record(wxutil::_wx("graphics.CTableCtrl.AddRow", "Add a row"),
           [&](COperationTableCtrl& o) { o.AddRow(height); });
}

void CTableCtrl::ResizeCol(int col, int width) {
    Record(wxutil::_wx("graphics.CTableCtrl.ResizeCol", "Resize column"),
           [&](COperationTableCtrl& o) { o.ResizeCol(col, width); });
}

void CTableCtrl::InsertRowsWithoutUndo(int row, int count) {
    // The variants without undo change the table directly: they add nothing to the history and do
    // not set the dirty flag themselves.
    m_table->InsertRows(row, count);
    Refresh(false);
    LayoutTable();
}

void CTableCtrl::InsertColsWithoutUndo(int col, int count) {
    // Changing columns may move the table, so its position is kept and put back, here as in the
    // other column methods.
    SPoint position = m_table->GetPosition();
    m_table->InsertCols(col, count, -1.0);
    m_table->SetPosition(position);
    Refresh(false);
    LayoutTable();
}

bool CTableCtrl::DeleteRowsWithoutUndo(int row, int count) {
    bool result = m_table->DeleteRows(row, count);
    // With the cursor in row 4 of five rows, deleting two leaves it in row 2. Deleting all rows
    // gives -1 for the moment, which SetTableCursor below raises to 0.
    if (m_cursor.y >= GetRowCount()) m_cursor.y = GetRowCount() - 1;
    Refresh(false);
    LayoutTable();
    SetTableCursor(m_cursor);
    return result;
}

bool CTableCtrl::DeleteColsWithoutUndo(int col, int count) {
    SPoint position = m_table->GetPosition();
    bool result = m_table->DeleteCols(col, count);
    m_table->SetPosition(position);
    if (m_cursor.x >= GetColCount()) m_cursor.x = GetColCount() - 1;
    Refresh(false);
    LayoutTable();
    SetTableCursor(m_cursor);
    return result;
}

void CTableCtrl::ExchangeRowsWithoutUndo(int rowA, int rowB) {
    // The cursor keeps its row number, so it does not travel with the exchanged row.
    m_table->ExchangeRows(rowA, rowB);
    Refresh(false);
    LayoutTable();
}

zuvo::P<CGraphicTable::CRow> CTableCtrl::AddRowWithoutUndo(double height) {
    zuvo::P<CGraphicTable::CRow> row = m_table->AddRow(height);
    Refresh(false);
    LayoutTable();
    return row;
}

void CTableCtrl::ResizeColWithoutUndo(int col, int width) {
    SPoint position = m_table->GetPosition();
    m_table->GetCol(col)->SetWidth(static_cast<double>(width));
    m_table->SetPosition(position);
    LayoutTable();
}

// ------------------------------------------------------------------ cursor

zuvo::P<CGraphicTable::CCell> CTableCtrl::GetTableCursorCell() const {
    int col = GetTableCursorCol();
    int row = GetTableCursorRow();
    // In an empty table the cursor still stands at (0, 0), where there is no cell. Callers have to
    // expect null.
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return zuvo::P<CGraphicTable::CCell>();
    return GetCell(col, row);
}

void CTableCtrl::SetTableCursor(SPoint position) {
    // x holds the column and y the row. The upper limit is applied before the lower one, so an
    // empty table gives -1 and then 0; with three columns, (7, -2) becomes (2, 0). Hidden columns
    // are not skipped here, that is up to the move methods.
    m_cursor = position;
    if (m_cursor.x >= GetColCount()) m_cursor.x = GetColCount() - 1;
    if (m_cursor.y >= GetRowCount()) m_cursor.y = GetRowCount() - 1;
    // An empty table leaves nothing to point at; the cursor stays at 0.
    if (m_cursor.x < 0) m_cursor.x = 0;
    if (m_cursor.y < 0) m_cursor.y = 0;
    ScrollCellInView(GetTableCursorCol(), GetTableCursorRow());
    Refresh(false);
}

void CTableCtrl::SetTableCursor(int col, int row) {
    SetTableCursor(SPoint(col, row));
}

void CTableCtrl::ScrollCellInView(int col, int row) {
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return;
    SRect r = GetCellWorldRect(GetCell(col, row));
    r.Offset(1, 1);
    MakeVisible(r);
}

int CTableCtrl::VisibleCol(int from, int step) const {
    // The start column itself is tested too. With column 2 of 0 to 3 hidden, starting at 2 gives 3
    // for step 1 and 1 for step -1. A start outside the table ends at once with -1. The step must
    // not be 0, or a hidden start column would loop forever.
    for (int c = from; c >= 0 && c < GetColCount(); c += step) {
        if (GetCol(c)->GetVisible()) return c;
    }
    return -1;
}

void CTableCtrl::MoveTableCursorUp() {
    if (GetRowCount() == 0 || GetColCount() == 0) return;
    if (GetTableCursorRow() > 0) SetTableCursor(GetTableCursorCol(), GetTableCursorRow() - 1);
}

void CTableCtrl::MoveTableCursorDown() {
    if (GetRowCount() == 0 || GetColCount() == 0) return;
    if (GetTableCursorRow() < GetRowCount() - 1) SetTableCursor(GetTableCursorCol(), GetTableCursorRow() + 1);
}

void CTableCtrl::MoveTableCursorLeft() {
    if (GetRowCount() == 0) return;
    // The search starts beside the cursor; if no visible column is left on that side, the cursor
    // stays.
    int c = VisibleCol(GetTableCursorCol() - 1, -1);
    if (c >= 0) SetTableCursor(c, GetTableCursorRow());
}

void CTableCtrl::MoveTableCursorRight() {
    if (GetRowCount() == 0) return;
    int c = VisibleCol(GetTableCursorCol() + 1, 1);
    if (c >= 0) SetTableCursor(c, GetTableCursorRow());
}

void CTableCtrl::MoveTableCursorNextCell() {
    if (GetRowCount() == 0) return;
    int c = VisibleCol(GetTableCursorCol() + 1, 1);
    if (c >= 0) {
        SetTableCursor(c, GetTableCursorRow());
        return;
    }
    // Past the last visible column the cursor wraps to the first visible one of the next row: with
    // three visible columns, (2, 0) goes to (0, 1). In the last row it stays where it is.
    int first = VisibleCol(0, 1);
    if (first >= 0 && GetTableCursorRow() < GetRowCount() - 1) SetTableCursor(first, GetTableCursorRow() + 1);
}

void CTableCtrl::MoveTableCursorPrevCell() {
    if (GetRowCount() == 0) return;
    int c = VisibleCol(GetTableCursorCol() - 1, -1);
    if (c >= 0) {
        SetTableCursor(c, GetTableCursorRow());
        return;
    }
    // The mirror case: (0, 1) goes back to (2, 0), and the first visible cell of row 0 is the end.
    int last = VisibleCol(GetColCount() - 1, -1);
    if (last >= 0 && GetTableCursorRow() > 0) SetTableCursor(last, GetTableCursorRow() - 1);
}

// ------------------------------------------------------------------ selection

bool CTableCtrl::IsCellSelected(int col, int row) const {
    // A position outside the table counts as not selected; the setters below do not check theirs.
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return false;
    return GetCell(col, row)->GetSelected();
}

void CTableCtrl::SetRowSelected(int row, bool selected) {
    // The selection lives in the cells themselves. Other rows keep their state, and neither the
    // history nor the dirty flag is touched.
    for (int c = 0; c < GetColCount(); ++c) GetCell(c, row)->SetSelected(selected);
    Refresh(false);
}

void CTableCtrl::SetColSelected(int col, bool selected) {
    for (int r = 0; r < GetRowCount(); ++r) GetCell(col, r)->SetSelected(selected);
    Refresh(false);
}

void CTableCtrl::SetAllSelected(bool selected) {
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColCount(); ++c) GetCell(c, r)->SetSelected(selected);
    }
    Refresh(false);
}

// ------------------------------------------------------------------ history

bool CTableCtrl::PerformOperation(COperation* operation) {
    // Takes an operation built elsewhere into the same history as Record, so both kinds are undone
    // in one sequence.
    bool done = m_history->Do(operation);
    if (done) Changed();
    return done;
}

void CTableCtrl::Undo() {
    if (!m_history->UndoAvailable()) return;
    m_history->Undo();
    // Undoing an insertion can take away the row or column the cursor stood in; setting the cursor
    // to its own position clamps it to the table again.
    SetTableCursor(m_cursor);
    LayoutTable();
    UpdateContentRect(SRect());
    Refresh(false);
}

void CTableCtrl::Redo() {
    if (!m_history->RedoAvailable()) return;
    m_history->Redo();
    // Redoing a deletion can likewise leave the cursor outside the table.
    SetTableCursor(m_cursor);
    LayoutTable();
    UpdateContentRect(SRect());
    Refresh(false);
}

zuvo::P<COperation> CTableCtrl::GetUndoOperation() const {
    return m_history->GetUndoOperation();
}

zuvo::P<COperation> CTableCtrl::GetRedoOperation() const {
    return m_history->GetRedoOperation();
}

} // namespace graphics::components
