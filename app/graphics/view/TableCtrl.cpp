/*
 * Edits a table in a view of its own, with row and column rulers, a cell cursor, a selection and
 * undo. SetTable puts a copy of the given table into a new document, and the mouse and key
 * handlers then work on that copy. Changes meant to be undone run as operations through the
 * history, and the methods ending in WithoutUndo change the table directly and lay it out again.
 * Painting, hit tests and column drags share one matrix, which UpdateMatrix rebuilds from the view
 * and look-at rectangles, so it has to run before positions are converted. Rulers, cell rectangles
 * and the content size rest on cached row, column and cell sizes. Text is edited by a replaceable
 * cell editor, by default a dialog placed over the cell.
 */
#include "graphics/view/TableCtrl.h"

#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>

#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/undo/TableCellOperations.h"
#include "graphics/undo/TableCtrlOperation.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

int const Square = 8;
typedef TEffectDC<wxMemoryDC, wxBitmap&> CBitmapEffectDC;

// The text dialog on the buffer, placed over the cell.
bool TextDialogEditor(CTableCtrl* control, EditorMode mode, wxRichTextBuffer& buffer, wxRect const& rect,
                      wxKeyEvent* key) {
    // Destroy is called on both ways out, as a wxWidgets dialog on the heap is not freed by the
    // end of its modal loop. An exception is passed on once that is done.
    auto* dialog = new CEditTextDialog(control, wxRESIZE_BORDER | wxCLOSE_BOX | wxCLIP_CHILDREN, false, true);
    bool accepted = false;
    try {
        accepted = dialog->DoModal(mode, &buffer, rect, key);
    } catch (...) {
        dialog->Destroy();
        throw;
    }
    dialog->Destroy();
    return accepted;
}

// One editor for all controls of the program, not one per control.
CTableCtrl::CellEditor g_cellEditor = &TextDialogEditor;

int Trunc(double v) {
    return static_cast<int>(v);
}

// A window of the default size is too small for the scroll bars to fit.
wxSize StartSize(wxSize const& size) {
    // Each side is raised on its own: the default size of -1 × -1 becomes 100 × 100, and 300 × 50
    // becomes 300 × 100.
    return wxSize(size.x < 100 ? 100 : size.x, size.y < 100 ? 100 : size.y);
}

} // namespace

wxBEGIN_EVENT_TABLE(CTableCtrl, CView)
    EVT_KEY_DOWN(CTableCtrl::OnKeyDown)
    EVT_CHAR(CTableCtrl::OnChar)
    EVT_MOUSE_CAPTURE_LOST(CTableCtrl::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

void CTableCtrl::SetCellEditor(CellEditor editor) {
    // A null editor turns cell editing off: EditCell then returns false at once.
    g_cellEditor = editor;
}

CTableCtrl::CellEditor CTableCtrl::GetCellEditor() {
    return g_cellEditor;
}

CTableCtrl::CellEditor CTableCtrl::DefaultCellEditor() {
    return &TextDialogEditor;
}

CTableCtrl::CTableCtrl(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size)
    : CView(parent, id, pos, StartSize(size), 0), m_table(zuvo::newObj<CGraphicTable>()), m_cursor(0, 0), m_pxPerMmX(1),
      m_pxPerMmY(1), m_topRulerHeight(20.0), m_leftRulerWidth(40.0), m_dragMode(0), m_showContentIds(false),
      m_dragCol(-1), m_dragPosition(0), m_history(zuvo::newObj<COperationHistory>()), m_selecting(false),
      m_editorMode(EditorModePage), m_backgroundPaints(0) {
    m_history->SetMaxOperations(99999);
    {
        wxClientDC dc(this);
        wxSize ppi = dc.GetPPI();
        // Dots per inch over 25.4 gives pixels per millimetre. A device that reports no resolution
        // counts as 96 dpi, about 3.78 pixels per millimetre.
        m_pxPerMmX = (ppi.x > 0 ? ppi.x : 96) / 25.4;
        m_pxPerMmY = (ppi.y > 0 ? ppi.y : 96) / 25.4;
    }
    SetShowRulers(true);
    SetScrollBars(ScrollBarsBoth);
    for (SideType side : {SideTypeLeft, SideTypeTop, SideTypeRight, SideTypeBottom}) SetMargin(side, 4);
}

CTableCtrl::~CTableCtrl() {
    // A window must not be destroyed while it holds the mouse capture, which can happen in the
    // middle of a column drag.
    if (HasCapture()) ReleaseMouse();
}

// ------------------------------------------------------------------ set-up

void CTableCtrl::SetTable(CGraphicTable& table) {
    // The caller's table stays as it is; edits go to this copy. It is set upright, because the
    // rulers and the column drag measure along the screen axes.
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    copy->Assign(&table);
    copy->SetRotation(0.0);
    m_table = copy;
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(m_table.get());
    SetGraphicDocument(document.get());
    SRect view = GetViewRect(true);
    SRect bounds = m_table->GetBoundingRect();
    // Starts at the table's top-left corner, and the view's pixels divided by the scale make the
    // visible part true to size: 378 pixels at 3.78 per millimetre show 100 mm.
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

// A value of 0 or less leaves that axis as it was. The background picture is dropped because it
// was painted at the old scale.
void CTableCtrl::SetPixelsPerMillimetre(double x, double y) {
    if (x > 0) m_pxPerMmX = x;
    if (y > 0) m_pxPerMmY = y;
    m_background.reset();
}

// Runs a full paint into a bitmap that is thrown away, then takes the content size from the rows'
// cached heights. With an empty client area there is nothing to paint on, so the content size
// alone is updated.
void CTableCtrl::LayoutTable() {
    wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0) {
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC dc(bitmap);
        UpdateMatrix();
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

// A cell's cached rectangle is relative to the table, so the table's position is added: a cell at
// 15 in a table at 10 lies at 25 in the world. A null cell gives an empty rectangle.
SRect CTableCtrl::GetCellWorldRect(zuvo::P<CGraphicTable::CCell> cell) const {
    if (cell.isNull()) return SRect();
    SRect r = cell->GetCachedBoundingRect();
    SPoint position = m_table->GetPosition();
    r.Offset(position.x, position.y);
    return r;
}

void CTableCtrl::SetColVisible(int col, bool visible) {
    // Position and size are taken before the column changes. The position is put back at the end,
    // and the old width is what a widened table is brought back to.
    SPoint position = m_table->GetPosition();
    SSize const size = m_table->GetSize();
    m_table->GetCol(col)->SetVisible(visible);
    if (visible) {
        // A column shown keeps the table in its frame: the columns share the
        // table's width by what they hold, whether the column had room of its
        // own or not.
        bool const given = m_table->GiveRoomToCol(col);
        // The small margin keeps rounding in the sum of the widths from passing for growth.
        bool const wider = m_table->GetSize().width > size.width + 1e-9;
        // The height is read again here, not taken from the size saved above, so a height that
        // changed with the column is kept.
        if (wider) m_table->SetSize(SSize(size.width, m_table->GetSize().height));
        if (given || wider) m_table->ShareWidthByContent();
    }
    m_table->SetPosition(position);
}

void CTableCtrl::SetColHiddenByTheme(int col, bool hidden) {
    m_table->GetCol(col)->SetHiddenByTheme(hidden);
}

// ------------------------------------------------------------------ structure

void CTableCtrl::Changed() {
    // The common end of each successful edit through the history: marks the table as changed and
    // repaints it.
    m_table->SetDirty(true);
    Refresh(false);
}

// Wraps the steps that fill adds into one named operation, so they are undone together. If the
// history does not carry it out, the table is neither marked as changed nor repainted, and the
// caller gets false.
template <class F> bool CTableCtrl::Record(wxString const& name, F fill) {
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
    m_table->InsertRows(row, count);
    Refresh(false);
    LayoutTable();
}

void CTableCtrl::InsertColsWithoutUndo(int col, int count) {
    // The position is saved and restored round the change, so the table's corner stays where it
    // was. The other methods here that change columns do the same.
    SPoint position = m_table->GetPosition();
    m_table->InsertCols(col, count, -1.0);
    m_table->SetPosition(position);
    Refresh(false);
    LayoutTable();
}

bool CTableCtrl::DeleteRowsWithoutUndo(int row, int count) {
    bool result = m_table->DeleteRows(row, count);
    // Pulls the cursor back onto the last row before the layout. With no rows left this gives -1,
    // which SetTableCursor below turns into 0 again.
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
    // As for rows: with the cursor in column 4 and three columns left, it goes to column 2.
    if (m_cursor.x >= GetColCount()) m_cursor.x = GetColCount() - 1;
    Refresh(false);
    LayoutTable();
    SetTableCursor(m_cursor);
    return result;
}

void CTableCtrl::ExchangeRowsWithoutUndo(int rowA, int rowB) {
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
    // The width is in table units, not pixels; EndDrag has converted it already.
    m_table->GetCol(col)->SetWidth(static_cast<double>(width));
    m_table->SetPosition(position);
    LayoutTable();
}

// ------------------------------------------------------------------ cursor

zuvo::P<CGraphicTable::CCell> CTableCtrl::GetTableCursorCell() const {
    int col = GetTableCursorCol();
    int row = GetTableCursorRow();
    // The cursor stays at 0, 0 in an empty table, so having a cursor does not mean there is a cell
    // under it. Callers have to test for null.
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return zuvo::P<CGraphicTable::CCell>();
    return GetCell(col, row);
}

void CTableCtrl::SetTableCursor(SPoint position) {
    // Limited from above first and from below second: in a table of three columns 7 becomes 2, and
    // in one without columns 0 becomes -1 and then 0. The other order would leave -1.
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

// Returns the first visible column from the given one on, that one included, or -1. A start
// outside the table gives -1 too, so callers may pass the cursor's column plus or minus one
// unchecked. With column 1 hidden, a start at 1 and a step of 1 give 2. The step must be 1 or -1,
// as 0 would not get past a hidden column.
int CTableCtrl::VisibleCol(int from, int step) const {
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
    // Hidden columns are skipped; if there is no visible one further left, the cursor stays.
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
    // Past the last visible column the cursor goes to the first visible one of the next row. In
    // the last row it stays where it is.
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
    // The mirror image of the next cell: to the last visible column of the row above, and no move
    // in the first row.
    int last = VisibleCol(GetColCount() - 1, -1);
    if (last >= 0 && GetTableCursorRow() > 0) SetTableCursor(last, GetTableCursorRow() - 1);
}

// ------------------------------------------------------------------ selection

bool CTableCtrl::IsCellSelected(int col, int row) const {
    // A position outside the table counts as not selected, so callers may ask without a check of
    // their own.
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return false;
    return GetCell(col, row)->GetSelected();
}

void CTableCtrl::SetRowSelected(int row, bool selected) {
    // Cells in hidden columns are selected as well.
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
    // Does for a ready-made operation what Record does for one it builds itself.
    bool done = m_history->Do(operation);
    if (done) Changed();
    return done;
}

void CTableCtrl::Undo() {
    if (!m_history->UndoAvailable()) return;
    m_history->Undo();
    // The step undone may have added or removed rows or columns, so the cursor is set again to
    // where it was, which limits it to the present table and scrolls it into view.
    SetTableCursor(m_cursor);
    LayoutTable();
    UpdateContentRect(SRect());
    Refresh(false);
}

void CTableCtrl::Redo() {
    if (!m_history->RedoAvailable()) return;
    m_history->Redo();
    // Limits the cursor again for the same reason as in Undo.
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

// ------------------------------------------------------------------ geometry and painting

SRect CTableCtrl::GetPaintRect() {
    wxSize size = GetClientSize();
    SRect r(0, 0, size.x, size.y);
    if (m_bShowRulers) {
        // The rulers and a gap of 2 pixels are taken off at the left and the top: with rulers of
        // 40 and 20, a client area of 500 × 300 leaves 458 × 278 at 42, 22.
        double dx = m_leftRulerWidth + 2;
        double dy = m_topRulerHeight + 2;
        r = SRect(r.x + dx, r.y + dy, r.width - dx, r.height - dy);
    }
    return r;
}

void CTableCtrl::UpdateViewContext(SViewContext* context) {
    CView::UpdateViewContext(context);
    // Set after the base class has filled the context, so that its value cannot replace this one.
    if (context != nullptr) context->viewTarget = ViewTargetTableEditor;
}

// Read from last to first: the look-at corner is moved to 0, millimetres are scaled to pixels, and
// the result is moved to the view's corner. With the view at 42, a scale of 4 and the look-at at
// 10, world 20 lands at (20 - 10) × 4 + 42 = 82.
void CTableCtrl::UpdateMatrix() {
    SRect v = GetViewRect(true);
    SRect la = GetLookAtRect(true);
    m_matrixStack.Clear();
    m_matrixStack.Push(Translate(v.x, v.y));
    m_matrixStack.Push(Scale(m_pxPerMmX, m_pxPerMmY));
    m_matrixStack.Push(Translate(-la.x, -la.y));
}

// Ignores the rectangle it is given and measures the table itself. The height is the sum of the
// cached row heights, where a negative one counts as 0, and not that of the bounding rectangle.
void CTableCtrl::UpdateContentRect(SRect const&) {
    SRect r = m_table->GetBoundingRect();
    double height = 0;
    for (int i = 0; i < GetRowCount(); ++i) height += std::max(0.0, GetRow(i)->GetCachedHeight());
    r.height = height;
    CView::UpdateContentRect(r);
}

void CTableCtrl::PaintTo(SViewContext& context) {
    CView::PaintTo(context);
    // Painted after the page so that the cursor and the content ids lie on top of the cells.
    PaintCursor(context);
    if (m_showContentIds) PaintContentIds(context);
}

void CTableCtrl::PaintBackground(SViewContext& context, int width, int height) {
    if (context.dc == nullptr || width <= 0 || height <= 0) return;
    SRect port = GetViewPort();
    // The picture is good for one view port only, so scrolling or zooming drops it. Differences
    // below the tolerance do not count, or rounding would force a new picture.
    if (!port.Equal(m_cachedViewPort, 0.001)) {
        m_background.reset();
        m_cachedViewPort = port;
    }
    // Most costly part saved: with the same port and size the finished picture is just copied.
    if (m_background != nullptr && m_background->GetWidth() == width && m_background->GetHeight() == height) {
        context.dc->DrawBitmap(*m_background, 0, 0, false);
        return;
    }
    m_background.reset(new wxBitmap(width, height));
    ++m_backgroundPaints;
    {
        // The inner block ends this DC before the bitmap is drawn below, since a bitmap should not
        // be drawn while it is still selected into a memory DC.
        CBitmapEffectDC dc(*m_background);
        wxColour const grey(210, 210, 210);
        for (int y = 0, row = 0; y < height; y += Square, ++row) {
            for (int x = 0, column = 0; x < width; x += Square, ++column) {
                // Neighbours differ because column plus row changes by one: the square at 0, 0 is
                // grey, those at 8, 0 and 0, 8 are white, and that at 8, 8 is grey again. Squares
                // over the right or bottom edge are cut off by the bitmap.
                wxColour const& colour = (column + row) % 2 == 0 ? grey : *wxWHITE;
                dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
                dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
                dc.DrawRectangle(x, y, Square, Square);
            }
        }
        if (!m_backgroundDocument.isNull()) {
            // Works on a copy of the context, so the caller's DC and matrix stay as they are.
            SViewContext page = context;
            page.dc = &dc;
            UpdateMatrix();
            page.matrix = GetMatrix();
            // The page is drawn without this table, because the control paints its own table over
            // the background.
            if (!m_backgroundTable.isNull()) m_backgroundTable->SetVisible(false);
            if (!m_backgroundMask.isNull())
                m_backgroundDocument->PaintMaskedTo(page, m_backgroundMask.get());
            else
                m_backgroundDocument->PaintTo(page);
            if (!m_backgroundTable.isNull()) m_backgroundTable->SetVisible(true);
        }
    }
    context.dc->DrawBitmap(*m_background, 0, 0, false);
}

// Paints the row ruler first and then the column ruler, whose strip runs the full width and so
// also covers the corner. Heads and lines use the matrix of the context, which keeps them level
// with the cells.
void CTableCtrl::PaintRulers(SViewContext& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    wxSize client = GetClientSize();
    int const lw = Trunc(m_leftRulerWidth);
    int const th = Trunc(m_topRulerHeight);
    wxRect left(1, 1, lw, client.y - 2);
    wxRect top(1, 1, client.x - 2, th);
    SRect docBounds = m_table->GetBoundingRect();
    SRect viewRect = GetViewRect(true);
    CMatrix const& m = context.matrix;
    wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    // Black heads on the face, or what reads on a dark theme's face.
    dc.SetTextForeground(wxutil::ReadableOn(face, *wxBLACK));

    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(left);
    dc.SetPen(wxPen(shadow, 1, wxPENSTYLE_SOLID));
    SPoint origin = m * docBounds.GetTopLeft();
    dc.DrawLine(left.x, Trunc(origin.y), left.x + left.width, Trunc(origin.y));
    // Keeps the heads of rows scrolled out of the view from being drawn outside it, such as over
    // the top ruler.
    dc.SetClippingRegion(left.x, Trunc(viewRect.y), lw + 1, Trunc(viewRect.height));
    double y = docBounds.y;
    for (int i = 0; i < GetRowCount(); ++i) {
        zuvo::P<CGraphicTable::CRow> row = GetRow(i);
        double h = std::max(0.0, row->GetCachedHeight());
        // Positions are summed in table units and converted afterwards: from 0, rows of 10 and 5
        // end at 10 and 15, each then mapped through the matrix. Adding up rounded pixels would
        // drift away from the cells.
        SRect d = m * SRect(docBounds.x, y, 0, h);
        DCDrawTextIfEnoughSpace(dc, row->GetDisplayName(), SRect(left.x, d.y, lw, d.height), wxALIGN_CENTRE, false);
        if (m_showContentIds && !row->GetContentId().empty())
            DCDrawContentId(dc, row->GetContentId(), false, left.x + 2, Trunc(d.y) + 2);
        dc.DrawLine(left.x, Trunc(d.y + d.height), left.x + lw, Trunc(d.y + d.height));
        y += h;
    }
    // Removed before the top ruler is drawn: a new clipping region is intersected with the one in
    // force, which would cut the column heads away.
    dc.DestroyClippingRegion();

    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(top);
    dc.SetPen(wxPen(shadow, 1, wxPENSTYLE_SOLID));
    dc.SetClippingRegion(Trunc(viewRect.x) - 2, top.y, Trunc(viewRect.width), th + 1);
    dc.DrawLine(Trunc(origin.x), top.y, Trunc(origin.x), top.y + th);
    double x = docBounds.x;
    for (int i = 0; i < GetColCount(); ++i) {
        zuvo::P<CGraphicTable::CCol> col = GetCol(i);
        // A hidden column gets no head and adds nothing to x, so the next visible one follows
        // directly.
        if (!col->GetVisible()) continue;
        double w = std::max(0.0, col->GetCachedWidth());
        SRect d = m * SRect(x, docBounds.y, w, m_topRulerHeight);
        DCDrawTextIfEnoughSpace(dc, col->GetDisplayName(), SRect(d.x, top.y, d.width, th), wxALIGN_CENTRE, false);
        if (m_showContentIds && !col->GetContentId().empty())
            DCDrawContentId(dc, col->GetContentId(), false, Trunc(d.x) + 2, top.y + 2);
        dc.DrawLine(Trunc(d.x + d.width), top.y, Trunc(d.x + d.width), top.y + th);
        x += w;
    }
    dc.DestroyClippingRegion();
    dc.SetPen(wxPen(shadow, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(left.x + lw, top.y + th, top.x + top.width, top.y + th);
    dc.DrawLine(left.x + lw, top.y + th, left.x + lw, top.y + left.height);
}

void CTableCtrl::PaintCursor(SViewContext& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    // No inverting on every platform: white with a black outline shows on any
    // background.
    zuvo::P<CGraphicTable::CCell> cell = GetTableCursorCell();
    if (!cell.isNull()) {
        SRect r = (context.matrix * GetCellWorldRect(cell)).RoundScreen();
        wxRect rect = r.GetWXRect();
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(rect.Inflate(1, 1));
        dc.DrawRectangle(rect.Deflate(2, 2));
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(r.GetWXRect());
        dc.DrawRectangle(r.GetWXRect().Deflate(1, 1));
    }
    // The position is 0 when a drag begins, so no guide shows until the mouse has moved. A white
    // line between two black ones stands out on light and dark cells alike.
    if (m_dragMode == 1 && m_dragPosition >= 1) {
        SRect paint = GetPaintRect();
        int top = Trunc(paint.y);
        int bottom = Trunc(paint.y + paint.height);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(m_dragPosition - 1, top, m_dragPosition - 1, bottom);
        dc.DrawLine(m_dragPosition + 1, top, m_dragPosition + 1, bottom);
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(m_dragPosition, top, m_dragPosition, bottom);
    }
}

void CTableCtrl::PaintContentIds(SViewContext& context) {
    if (context.dc == nullptr) return;
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColCount(); ++c) {
            // Without this test the id of a cell in a hidden column would be drawn among the
            // visible ones.
            if (!GetCol(c)->GetVisible()) continue;
            zuvo::P<CGraphicTable::CCell> cell = GetCell(c, r);
            if (cell->GetContentId().empty()) continue;
            SRect d = (context.matrix * GetCellWorldRect(cell)).RoundScreen();
            DCDrawContentId(*context.dc, cell->GetContentId(), false, Trunc(d.x), Trunc(d.y));
        }
    }
}

// ------------------------------------------------------------------ mouse

SPoint CTableCtrl::ClientToTable(int x, int y) const {
    // Undoes the matrix and then takes off the table's position, as the hit tests expect
    // coordinates relative to the table. The matrix must be up to date, so callers run
    // UpdateMatrix first.
    SPoint world = Inverse(GetMatrix()) * SPoint(x, y);
    SPoint position = m_table->GetPosition();
    return SPoint(world.x - position.x, world.y - position.y);
}

// Returns the column whose right edge lies within 3 pixels of x, or -1: an edge at 120 is hit from
// 117 to 123. If the edges of narrow columns are close together, the leftmost match wins.
int CTableCtrl::GetColResize(int x) {
    if (m_pDocument == nullptr) return -1;
    UpdateMatrix();
    CMatrix m = GetMatrix();
    double left = m_pDocument->GetBoundingRect().x;
    for (int i = 0; i < GetColCount(); ++i) {
        zuvo::P<CGraphicTable::CCol> col = GetCol(i);
        if (!col->GetVisible()) continue;
        double w = col->GetCachedWidth();
        SRect d = m * SRect(left, 0, w, 0);
        // The edge as the ruler draws it.
        if (std::abs(x - Trunc(d.x + d.width)) < 4) return i;
        left += w;
    }
    return -1;
}

void CTableCtrl::BeginColDrag(int col) {
    // With the capture the drag goes on getting mouse events when the pointer leaves the control.
    if (!HasCapture()) CaptureMouse();
    // 0 means that the mouse has not moved yet; PaintCursor and EndDrag both rely on it.
    m_dragPosition = 0;
    m_dragCol = col;
    m_dragMode = 1;
    Refresh(false);
}

// Reached by releasing the button and by losing the capture, so in either case a drag that has
// moved resizes the column and the drag state is cleared.
void CTableCtrl::EndDrag() {
    if (HasCapture()) ReleaseMouse();
    if (m_dragMode == 1 && m_dragCol >= 0 && m_dragCol < GetColCount()) {
        double pointer = ClientToWorld(SPoint(m_dragPosition, 0)).x;
        zuvo::P<CGraphicTable::CCol> col = GetCol(m_dragCol);
        // The cached x is used as the column's right edge relative to the table, so the width is
        // taken off and the table's position added to get the left edge in the world.
        double left = col->GetCachedPos().x - col->GetCachedWidth() + m_table->GetPosition().x;
        // A click without a move, or a pointer left of the column, changes nothing. The width is
        // cut to whole units: a left edge at 30 and a pointer at 55.8 give 25.
        if (m_dragPosition > 0 && pointer > left) ResizeCol(m_dragCol, static_cast<int>(pointer - left));
    }
    m_dragMode = 0;
    m_dragPosition = 0;
    Refresh(false);
}

void CTableCtrl::OnMouseDown(wxMouseEvent& event) {
    // Lets OnMouseMove extend a selection, which it does just for a press that began in this
    // control.
    m_selecting = true;
    SetFocus();
    if (m_pDocument == nullptr) return;
    int const x = event.GetX();
    int const y = event.GetY();
    UpdateMatrix();
    SPoint local = ClientToTable(x, y);
    bool const control = event.ControlDown();
    bool const filled = GetRowCount() > 0 && GetColCount() > 0;
    if (y < m_topRulerHeight) {
        if (x < m_leftRulerWidth) {
            zuvo::P<CGraphicTable::CCell> cell = GetTableCursorCell();
            // The corner switches the whole table, going by the cell under the cursor: if that is
            // selected, all are deselected, otherwise all are selected.
            SetAllSelected(filled && !cell.isNull() ? !cell->GetSelected() : true);
            return;
        }
        if (!control) SetAllSelected(false);
        // Tested before the column itself, so a press near an edge starts a resize and does not
        // select.
        int resize = GetColResize(x);
        if (resize >= 0) {
            BeginColDrag(resize);
            return;
        }
        zuvo::P<CGraphicTable::CCol> col = GetColAtPosition(local.x, local.y);
        // Goes by the column's first cell. Without Ctrl the selection has just been cleared, so
        // the column ends up selected; with Ctrl it is switched and the others stay.
        if (!col.isNull() && GetRowCount() > 0) SetColSelected(col->GetIndex(), !IsCellSelected(col->GetIndex(), 0));
        return;
    }
    if (x < m_leftRulerWidth) {
        if (!control) SetAllSelected(false);
        zuvo::P<CGraphicTable::CRow> row = GetRowAtPosition(local.x, local.y);
        // Rows work as columns do, with the row's first cell as the measure.
        if (!row.isNull() && GetColCount() > 0) SetRowSelected(row->GetIndex(), !IsCellSelected(0, row->GetIndex()));
        return;
    }
    if (!control) SetAllSelected(false);
    zuvo::P<CGraphicTable::CCell> cell = GetCellAtPosition(local.x, local.y);
    if (cell.isNull()) return;
    // Ctrl adds the cell to the selection and leaves the cursor where it is; a plain click moves
    // the cursor there.
    if (control)
        cell->SetSelected(true);
    else
        SetTableCursor(cell->GetCol(), cell->GetRow());
    Refresh(false);
}

void CTableCtrl::OnMouseMove(wxMouseEvent& event) {
    int const x = event.GetX();
    int const y = event.GetY();
    CView::OnMouseMove(event);
    CSkinManager* skin = CSkinManager::getGlobalInstance().get();
    // Takes the skin's cursor if there is one, else the wxWidgets stock cursor with the same id.
    auto stock = [&](int id) -> wxCursor {
        wxCursor* cursor = skin != nullptr ? skin->GetStockCursor(id) : nullptr;
        return cursor != nullptr ? *cursor : wxCursor(static_cast<wxStockCursor>(id));
    };
    if (m_dragMode == 1) {
        // Asks where the pointer is now, not where it was when the event was made, so the guide
        // does not lag behind queued moves.
        wxPoint pointer = ScreenToClient(wxGetMousePosition());
        m_dragPosition = pointer.x;
        SetCursor(stock(wxCURSOR_SIZEWE));
        // The guide follows the pointer.
        Refresh(false);
        // Paints at once instead of waiting for the next idle moment.
        Update();
        return;
    }
    if (y < m_topRulerHeight) {
        SetCursor(stock(GetColResize(x) >= 0 ? wxCURSOR_SIZEWE : wxCURSOR_HAND));
        return;
    }
    if (x < m_leftRulerWidth) {
        SetCursor(stock(wxCURSOR_HAND));
        return;
    }
    if (event.LeftIsDown() && m_cursor.x >= 0 && m_cursor.y >= 0 && m_selecting && m_pDocument != nullptr) {
        UpdateMatrix();
        SPoint local = ClientToTable(x, y);
        zuvo::P<CGraphicTable::CCell> cell = GetCellAtPosition(local.x, local.y);
        if (!cell.isNull() && cell.get() != GetTableCursorCell().get()) {
            // Deselects the block of the last move before the new one is selected, so the
            // selection can shrink as well as grow while dragging.
            for (int r = 0; r < Trunc(m_selectionRect.height); ++r) {
                for (int c = 0; c < Trunc(m_selectionRect.width); ++c) {
                    int cc = Trunc(m_selectionRect.x) + c;
                    int rr = Trunc(m_selectionRect.y) + r;
                    if (cc < GetColCount() && rr < GetRowCount()) GetCell(cc, rr)->SetSelected(false);
                }
            }
            // The block spans the cursor's cell and the one under the pointer, in whichever
            // direction. From column 1, row 1 to column 3, row 2 it starts at 1, 1 and is 3 wide
            // and 2 high, so six cells are selected.
            SRect block(GetTableCursorCol(), GetTableCursorRow(), 1, 1);
            block.Union(SRect(cell->GetCol(), cell->GetRow(), 1, 1));
            m_selectionRect = block;
            for (int r = 0; r < Trunc(block.height); ++r) {
                for (int c = 0; c < Trunc(block.width); ++c) {
                    int cc = Trunc(block.x) + c;
                    int rr = Trunc(block.y) + r;
                    if (cc < GetColCount() && rr < GetRowCount()) GetCell(cc, rr)->SetSelected(true);
                }
            }
            Refresh(false);
        }
    }
    SetCursor(*wxSTANDARD_CURSOR);
}

void CTableCtrl::OnMouseUp(wxMouseEvent& event) {
    // Cleared first, so the call of OnMouseMove below cannot extend the selection.
    m_selecting = false;
    if (m_dragMode == 1) {
        EndDrag();
        // The drag mode is 0 by now, so this takes the normal path and gives the pointer the
        // cursor that suits its place.
        OnMouseMove(event);
    }
    CView::OnMouseUp(event);
}

// wxWidgets requires a window that captures the mouse to handle this event. No button release may
// follow, so the drag is finished here.
void CTableCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    EndDrag();
}

void CTableCtrl::OnObjectDblClick(wxMouseEvent& event, CGraphicBase*) {
    UpdateMatrix();
    SPoint local = ClientToTable(event.GetX(), event.GetY());
    // The cell is found from the position; the object that was hit plays no part.
    zuvo::P<CGraphicTable::CCell> cell = GetCellAtPosition(local.x, local.y);
    if (!cell.isNull()) EditCell(cell, nullptr);
}

// ------------------------------------------------------------------ keyboard

void CTableCtrl::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_LEFT: MoveTableCursorLeft(); break;
    case WXK_RIGHT: MoveTableCursorRight(); break;
    case WXK_UP: MoveTableCursorUp(); break;
    case WXK_DOWN: MoveTableCursorDown(); break;
    case WXK_TAB:
        if (event.ShiftDown())
            MoveTableCursorPrevCell();
        else
            MoveTableCursorNextCell();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        zuvo::P<CGraphicTable::CCell> cell = GetTableCursorCell();
        // Moves on only if the text was accepted, so that cancelling leaves the cursor on the
        // cell. Repeated Enter thus fills a table row by row.
        if (!cell.isNull() && EditCell(cell, nullptr)) MoveTableCursorNextCell();
        break;
    }
    // Skipping lets the key go on to become a character event, without which OnChar would not see
    // the letters that start an edit.
    default: event.Skip(); break;
    }
}

void CTableCtrl::OnChar(wxKeyEvent& event) {
    int const code = event.GetKeyCode();
    // Plain letters, digits and Backspace start an edit; other characters, and combinations with
    // Ctrl or Alt, are passed on so that shortcuts still work.
    bool const starts = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
                        code == WXK_BACK;
    zuvo::P<CGraphicTable::CCell> cell = GetTableCursorCell();
    if (!starts || event.ControlDown() || event.AltDown() || cell.isNull()) {
        event.Skip();
        return;
    }
    // The key goes along with the edit, so the editor can use the character that opened it.
    EditCell(cell, &event);
}

// ------------------------------------------------------------------ cell editing

bool CTableCtrl::EditCell(zuvo::P<CGraphicTable::CCell> cell, wxKeyEvent* key) {
    // Returns whether the editor was accepted. The editor works on a buffer of its own, and the
    // cell changes just through the operation at the end, so cancelling needs no clean-up.
    if (cell.isNull() || g_cellEditor == nullptr) return false;
    CSkinManager* skin = CSkinManager::getGlobalInstance().get();
    std::unique_ptr<wxRichTextBuffer> buffer;
    if (!cell->IsEmpty() && skin != nullptr) buffer.reset(skin->CreateRichTextBuffer(cell->GetRichTextBuffer()));
    if (buffer == nullptr) {
        // An empty cell gives a text without paragraphs in the skin's style:
        // a key that starts the edit is then the text's first character (an
        // empty paragraph would put it on a second line).
        buffer.reset(new wxRichTextBuffer());
        if (skin != nullptr) buffer->SetBasicStyle(skin->GetBasicStyle());
    }
    SRect world = GetCellWorldRect(cell);
    SPoint a = WorldToClient(world.GetTopLeft());
    SPoint b = WorldToClient(world.GetBottomRight());
    // The editor gets the cell's rectangle in screen coordinates, since the default one is a
    // window of its own. The cell goes from world to client to screen.
    wxPoint sa = ClientToScreen(wxPoint(Trunc(a.x), Trunc(a.y)));
    wxPoint sb = ClientToScreen(wxPoint(Trunc(b.x), Trunc(b.y)));
    bool accepted = g_cellEditor(this, m_editorMode, *buffer, wxRect(sa, sb), key);
    if (accepted) {
        zuvo::P<COperationGraphicTableCellSetRichTextBuffer> operation =
            zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>(
                wxutil::_wx("graphics.CTableCtrl.ChangeText", "Change text"));
        operation->AddElement(cell.get());
        operation->SetRichTextBuffer(*buffer);
        // Runs through the history so that the change of text can be undone. The table is marked
        // as changed only if the operation was carried out.
        if (m_history->Do(operation.get())) Changed();
    }
    // Brings the focus back from the editor, accepted or not, so the arrow keys and Tab go on
    // working in the table.
    SetFocus();
    return accepted;
}

} // namespace graphics::components
