// The table control as a view: the event table, geometry and painting, the
// mouse, the keyboard and the cell editor.
#include "graphics/dialogs/TableCtrl.h"

#include <cmath>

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
#include "graphics/view/ViewPixels.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

typedef TEffectDC<wxMemoryDC, wxBitmap&> CBitmapEffectDC;

// The text dialog on the buffer, placed over the cell.
bool TextDialogEditor(CTableCtrl* control, EditorMode mode, wxRichTextBuffer& buffer, wxRect const& rect,
                      wxKeyEvent* key) {
    // A wxWidgets top-level window is disposed of with Destroy, not delete, as events for it may
    // still be pending. Hence the raw pointer, and a Destroy on the normal path as well as on the
    // throwing one.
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

// One pointer shared by all controls. EditCell reads it at each edit, so a new editor takes effect
// with the next cell opened.
CTableCtrl::CellEditor g_cellEditor = &TextDialogEditor;

} // namespace

wxBEGIN_EVENT_TABLE(CTableCtrl, CView)
    EVT_KEY_DOWN(CTableCtrl::OnKeyDown)
    EVT_CHAR(CTableCtrl::OnChar)
    EVT_MOUSE_CAPTURE_LOST(CTableCtrl::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

void CTableCtrl::SetCellEditor(CellEditor editor) {
    g_cellEditor = editor;
}

CTableCtrl::CellEditor CTableCtrl::GetCellEditor() {
    return g_cellEditor;
}

// Lets a caller that has set another editor return to the text dialog, which is otherwise private
// to this source.
CTableCtrl::CellEditor CTableCtrl::DefaultCellEditor() {
    return &TextDialogEditor;
}

// ------------------------------------------------------------------ geometry and painting

SRect CTableCtrl::GetPaintRect() {
    // With rulers shown, the area left for the table starts 2 pixels past them. A client of 400 x
    // 300 with a left ruler of 30 and a top ruler of 20 gives x 32, y 22, width 368, height 278.
    wxSize size = GetClientSize();
    SRect r(0, 0, size.x, size.y);
    if (m_bShowRulers) {
        double dx = m_leftRulerWidth + 2;
        double dy = m_topRulerHeight + 2;
        r = SRect(r.x + dx, r.y + dy, r.width - dx, r.height - dy);
    }
    return r;
}

void CTableCtrl::UpdateViewContext(SViewContext* context) {
    CView::UpdateViewContext(context);
    // Set after the base call, so that this target stands whatever the base class wrote.
    if (context != nullptr) context->viewTarget = ViewTargetTableEditor;
}

// Builds the world-to-client matrix: the look-at corner moves to the origin, millimetres become
// pixels, and the result moves to the view's corner. At 4 pixels per millimetre a point 10 mm
// right of the look-at edge lands at v.x + 40. Mouse handlers call this before they turn client
// points into table positions, since ClientToTable uses the matrix as it finds it.
void CTableCtrl::UpdateMatrix() {
    SRect v = GetViewRect(true);
    SRect la = GetLookAtRect(true);
    m_matrixStack.Clear();
    m_matrixStack.Push(Translate(v.x, v.y));
    m_matrixStack.Push(Scale(m_pxPerMmX, m_pxPerMmY));
    m_matrixStack.Push(Translate(-la.x, -la.y));
}

// The rectangle passed in is ignored. The height is the sum of the laid-out row heights, with
// negative ones counted as 0: rows of 5, -1 and 7 give 12.
void CTableCtrl::UpdateContentRect(SRect const&) {
    SRect r = m_table->GetBoundingRect();
    double height = 0;
    for (int i = 0; i < GetRowCount(); ++i) height += std::max(0.0, GetRow(i)->GetCachedHeight());
    r.height = height;
    CView::UpdateContentRect(r);
}

void CTableCtrl::PaintTo(SViewContext& context) {
    // The order sets what lies on top: the table first, then the cursor and drag guide, then the
    // content ids.
    CView::PaintTo(context);
    PaintCursor(context);
    if (m_showContentIds) PaintContentIds(context);
}

// Checkerboard and page are painted into a bitmap that is reused while the view port and the size
// stay the same, so a repaint for the cursor or a drag costs one bitmap copy. The test does not
// look at the page, the mask or the hidden table: code that changes those has to drop m_background
// itself.
void CTableCtrl::PaintBackground(SViewContext& context, int width, int height) {
    if (context.dc == nullptr || width <= 0 || height <= 0) return;
    SRect port = GetViewPort();
    if (!port.Equal(m_cachedViewPort, 0.001)) {
        m_background.reset();
        m_cachedViewPort = port;
    }
    if (m_background != nullptr && m_background->GetWidth() == width && m_background->GetHeight() == height) {
        context.dc->DrawBitmap(*m_background, 0, 0, false);
        return;
    }
    m_background.reset(new wxBitmap(width, height));
    ++m_backgroundPaints;
    {
        // The inner block ends the life of this DC before the bitmap is drawn below, because a
        // bitmap should not be drawn while it is still selected into a memory DC.
        CBitmapEffectDC dc(*m_background);
        wxColour const grey(210, 210, 210);
        for (int y = 0, row = 0; y < height; y += CheckerSquare, ++row) {
            for (int x = 0, column = 0; x < width; x += CheckerSquare, ++column) {
                // Squares whose column and row add up to an even number are grey: (0,0) and (1,1)
                // are grey, (1,0) is white. Squares that pass the right or bottom edge are cut off
                // by the bitmap.
                wxColour const& colour = (column + row) % 2 == 0 ? grey : *wxWHITE;
                dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
                dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
                dc.DrawRectangle(x, y, CheckerSquare, CheckerSquare);
            }
        }
        if (!m_backgroundDocument.isNull()) {
            // A copy of the context, so that the bitmap's DC and the matrix set here do not reach
            // the caller's context.
            SViewContext page = context;
            page.dc = &dc;
            UpdateMatrix();
            page.matrix = GetMatrix();
            // The page holds the table from which the copy was made. It is hidden during the
            // page's paint, or it would show through beneath the copy being edited.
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

// Paints the row heads on the left, then the column heads on top, then the two lines that border
// them. Positions along each strip come from the table's laid-out sizes through the context's
// matrix, so heads line up with the cells; across the strip the fixed ruler size in pixels is
// used.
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
    // One pixel wider than the strip so that the border column is included, while heads of rows
    // scrolled out of view are cut off instead of running into the corner.
    dc.SetClippingRegion(left.x, Trunc(viewRect.y), lw + 1, Trunc(viewRect.height));
    double y = docBounds.y;
    for (int i = 0; i < GetRowCount(); ++i) {
        zuvo::P<CGraphicTable::CRow> row = GetRow(i);
        // Clamped as in UpdateContentRect, so that heads and content height agree. Heights of 8,
        // -1 and 6 put the heads at 0, 8 and 8 from the table's top.
        double h = std::max(0.0, row->GetCachedHeight());
        // Only y and height of the mapped rectangle are used, so its width may be 0.
        SRect d = m * SRect(docBounds.x, y, 0, h);
        DCDrawTextIfEnoughSpace(dc, row->GetDisplayName(), SRect(left.x, d.y, lw, d.height), wxALIGN_CENTRE, false);
        if (m_showContentIds && !row->GetContentId().empty())
            DCDrawContentId(dc, row->GetContentId(), false, left.x + 2, Trunc(d.y) + 2);
        dc.DrawLine(left.x, Trunc(d.y + d.height), left.x + lw, Trunc(d.y + d.height));
        y += h;
    }
    // wxDC intersects a new clipping region with the current one, so this one has to go before the
    // column heads set theirs.
    dc.DestroyClippingRegion();

    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    // Painted after the row heads, so the top strip covers the corner that both strips share.
    dc.DrawRectangle(top);
    dc.SetPen(wxPen(shadow, 1, wxPENSTYLE_SOLID));
    dc.SetClippingRegion(Trunc(viewRect.x) - 2, top.y, Trunc(viewRect.width), th + 1);
    dc.DrawLine(Trunc(origin.x), top.y, Trunc(origin.x), top.y + th);
    double x = docBounds.x;
    for (int i = 0; i < GetColCount(); ++i) {
        zuvo::P<CGraphicTable::CCol> col = GetCol(i);
        // A hidden column gets no head and does not advance x. With widths 20, 15 (hidden) and 30,
        // the third head starts at 20 from the table's left edge. GetColResize has to skip the
        // same columns, or the edges it finds would not be the ones drawn here.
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
    // Drawn once the clipping is gone, since these lines run along the whole strips from the
    // corner.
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
    // There is no cursor cell while the table lacks rows or columns; a drag guide below can still
    // be painted.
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
    // A position of 0 means that the pointer has not moved since the drag began, so there is no
    // guide to show yet. The white line lies between two black ones to stay visible on light and
    // dark cells.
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
            // A hidden column has no place on the screen for its cells' ids.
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
    // Undoes the view matrix, then takes off the table's position: a world point of (52, 30) with
    // the table at (50, 20) gives (2, 10). The matrix must be current, so callers run UpdateMatrix
    // first.
    SPoint world = Inverse(GetMatrix()) * SPoint(x, y);
    SPoint position = m_table->GetPosition();
    return SPoint(world.x - position.x, world.y - position.y);
}

int CTableCtrl::GetColResize(int x) {
    if (m_pDocument == nullptr) return -1;
    UpdateMatrix();
    CMatrix m = GetMatrix();
    double left = m_pDocument->GetBoundingRect().x;
    for (int i = 0; i < GetColCount(); ++i) {
        zuvo::P<CGraphicTable::CCol> col = GetCol(i);
        if (!col->GetVisible()) continue;
        double w = col->GetCachedWidth();
        // Only x and width matter here, hence the zero y and height.
        SRect d = m * SRect(left, 0, w, 0);
        // The edge as the ruler draws it.
        if (std::abs(x - Trunc(d.x + d.width)) < 4) return i;
        left += w;
    }
    return -1;
}

void CTableCtrl::BeginColDrag(int col) {
    // With the mouse captured, moves and the release still arrive when the pointer leaves the
    // control. The test avoids a second capture, which would need a second release.
    if (!HasCapture()) CaptureMouse();
    // 0 stands for no move so far. A click on an edge without a move therefore ends in EndDrag
    // with no resize and nothing in the history.
    m_dragPosition = 0;
    m_dragCol = col;
    m_dragMode = 1;
    Refresh(false);
}

void CTableCtrl::EndDrag() {
    // Tested first because EndDrag also runs after the capture has been lost, when there is
    // nothing to release.
    if (HasCapture()) ReleaseMouse();
    if (m_dragMode == 1 && m_dragCol >= 0 && m_dragCol < GetColCount()) {
        double pointer = ClientToWorld(SPoint(m_dragPosition, 0)).x;
        zuvo::P<CGraphicTable::CCol> col = GetCol(m_dragCol);
        // The cached position counts as the column's right edge, so taking off the width gives its
        // left one. It is local to the table, and the table's position brings it into world
        // millimetres, like the pointer.
        double left = col->GetCachedPos().x - col->GetCachedWidth() + m_table->GetPosition().x;
        // The new width is cut to whole millimetres: a pointer at 37.8 with the left edge at 10
        // gives 27. A pointer at or left of that edge changes nothing.
        if (m_dragPosition > 0 && pointer > left) ResizeCol(m_dragCol, static_cast<int>(pointer - left));
    }
    // Reset whether or not a width was set, so that a further call finds no drag and resizes
    // nothing.
    m_dragMode = 0;
    m_dragPosition = 0;
    Refresh(false);
}

// Sorts the click by area: the corner, the column heads, the row heads, then the cells. The corner
// and a column edge return early, so an edge starts a drag and does not select its column.
void CTableCtrl::OnMouseDown(wxMouseEvent& event) {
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
            // The corner toggles the whole table by the state of the cursor's cell; without such a
            // cell it selects.
            SetAllSelected(filled && !cell.isNull() ? !cell->GetSelected() : true);
            return;
        }
        // Cleared before the column's state is read below. A plain click on a head thus finds the
        // column unselected and selects it, while a click with Ctrl keeps the rest and toggles
        // that column.
        if (!control) SetAllSelected(false);
        int resize = GetColResize(x);
        if (resize >= 0) {
            BeginColDrag(resize);
            return;
        }
        zuvo::P<CGraphicTable::CCol> col = GetColAtPosition(local.x, local.y);
        // The cell in row 0 speaks for the whole column, so a column selected only in part toggles
        // by that cell.
        if (!col.isNull() && GetRowCount() > 0) SetColSelected(col->GetIndex(), !IsCellSelected(col->GetIndex(), 0));
        return;
    }
    if (x < m_leftRulerWidth) {
        if (!control) SetAllSelected(false);
        zuvo::P<CGraphicTable::CRow> row = GetRowAtPosition(local.x, local.y);
        // As for columns, with the cell in column 0 speaking for the row.
        if (!row.isNull() && GetColCount() > 0) SetRowSelected(row->GetIndex(), !IsCellSelected(0, row->GetIndex()));
        return;
    }
    if (!control) SetAllSelected(false);
    zuvo::P<CGraphicTable::CCell> cell = GetCellAtPosition(local.x, local.y);
    if (cell.isNull()) return;
    // Ctrl adds the cell to the selection and leaves the cursor where it is; a plain click moves
    // the cursor instead.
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
    // The skin's cursor for the id if it has one, otherwise the wxWidgets stock cursor of the same
    // id.
    auto stock = [&](int id) -> wxCursor {
        wxCursor* cursor = skin != nullptr ? skin->GetStockCursor(id) : nullptr;
        return cursor != nullptr ? *cursor : wxCursor(static_cast<wxStockCursor>(id));
    };
    if (m_dragMode == 1) {
        // Asks for the pointer's present place instead of the event's, so the guide does not trail
        // behind when moves have queued up.
        wxPoint pointer = ScreenToClient(wxGetMousePosition());
        m_dragPosition = pointer.x;
        SetCursor(stock(wxCURSOR_SIZEWE));
        // The guide follows the pointer.
        Refresh(false);
        // Paints at once; Refresh alone would leave the guide waiting until pending events are
        // handled.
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
    // A drag over cells selects the block between the cursor's cell and the one under the pointer.
    // m_selecting is set by OnMouseDown, so a button pressed elsewhere and moved in here selects
    // nothing.
    if (event.LeftIsDown() && m_cursor.x >= 0 && m_cursor.y >= 0 && m_selecting && m_pDocument != nullptr) {
        UpdateMatrix();
        SPoint local = ClientToTable(x, y);
        zuvo::P<CGraphicTable::CCell> cell = GetCellAtPosition(local.x, local.y);
        if (!cell.isNull() && cell.get() != GetTableCursorCell().get()) {
            // The previous block is cleared first, so that the selection shrinks when the pointer
            // comes back towards the cursor.
            for (int r = 0; r < Trunc(m_selectionRect.height); ++r) {
                for (int c = 0; c < Trunc(m_selectionRect.width); ++c) {
                    int cc = Trunc(m_selectionRect.x) + c;
                    int rr = Trunc(m_selectionRect.y) + r;
                    // The block was stored by an earlier move and the table may have lost rows or
                    // columns since, so each index is checked against the present size.
                    if (cc < GetColCount() && rr < GetRowCount()) GetCell(cc, rr)->SetSelected(false);
                }
            }
            SRect block(GetTableCursorCol(), GetTableCursorRow(), 1, 1);
            // Each cell counts as a 1 x 1 square, so both ends are included, in whichever
            // direction the drag goes. The cursor at (1, 1) and the pointer over (3, 2) give x 1,
            // y 1, width 3, height 2: six cells.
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
    m_selecting = false;
    if (m_dragMode == 1) {
        EndDrag();
        // The drag is over by now, so this call passes the drag branch and picks the cursor shape
        // for the place where the button was released.
        OnMouseMove(event);
    }
    CView::OnMouseUp(event);
}

// wxWidgets requires a window that captures the mouse to handle this event. The drag ends as on a
// release, so the width reached so far is applied.
void CTableCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    EndDrag();
}

// The object handed in is ignored; the cell is looked up from the pointer's position.
void CTableCtrl::OnObjectDblClick(wxMouseEvent& event, CGraphicBase*) {
    UpdateMatrix();
    SPoint local = ClientToTable(event.GetX(), event.GetY());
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
        // The cursor moves on only after an accepted edit; a cancelled one leaves it on the same
        // cell.
        if (!cell.isNull() && EditCell(cell, nullptr)) MoveTableCursorNextCell();
        break;
    }
    // Skipping is what lets letters and digits go on to become the character events that OnChar
    // waits for.
    default: event.Skip(); break;
    }
}

void CTableCtrl::OnChar(wxKeyEvent& event) {
    int const code = event.GetKeyCode();
    // Only unaccented letters, digits and Backspace open the editor. Other characters, and keys
    // pressed with Ctrl or Alt, are passed on.
    bool const starts = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
                        code == WXK_BACK;
    zuvo::P<CGraphicTable::CCell> cell = GetTableCursorCell();
    if (!starts || event.ControlDown() || event.AltDown() || cell.isNull()) {
        event.Skip();
        return;
    }
    // The key goes along so that the editor can begin with it.
    EditCell(cell, &event);
}

// ------------------------------------------------------------------ cell editing

bool CTableCtrl::EditCell(zuvo::P<CGraphicTable::CCell> cell, wxKeyEvent* key) {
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
    wxPoint sa = ClientToScreen(wxPoint(Trunc(a.x), Trunc(a.y)));
    wxPoint sb = ClientToScreen(wxPoint(Trunc(b.x), Trunc(b.y)));
    // Built from two corner points, a wxRect includes both: screen x of 100 and 180 give a width
    // of 81.
    bool accepted = g_cellEditor(this, m_editorMode, *buffer, wxRect(sa, sb), key);
    if (accepted) {
        zuvo::P<COperationGraphicTableCellSetRichTextBuffer> operation =
            zuvo::newObj<COperationGraphicTableCellSetRichTextBuffer>(
                wxutil::_wx("graphics.CTableCtrl.ChangeText", "Change text"));
        operation->AddElement(cell.get());
        operation->SetRichTextBuffer(*buffer);
        // The copy is marked dirty and repainted only if the history performed the operation. The
        // return value is the editor's answer and does not depend on it.
        if (m_history->Do(operation.get())) Changed();
    }
    // The editor took the keyboard focus; taking it back lets the arrow keys and typing work on
    // the table again, after a cancelled edit too.
    SetFocus();
    return accepted;
}

} // namespace graphics::components
