// The canvas in which one table is edited: a view of a private copy of the
// table, painted over the page it lies on (over a checkerboard), with row and
// column heads in place of rulers, the table cursor and, on request, content
// ids. Every change of the copy is recorded in the control's own history:
// structure changes as COperationTableCtrl, cell changes as the table cell
// operations. The cursor names a cell (x column, y row); cells carry their
// own selected flag.
//
// The copy is shown at the screen's real size: one millimetre of the table is
// pixels-per-millimetre pixels, measured from the screen at construction.
#ifndef GRAPHICS_DIALOGS_TABLECTRL_H
#define GRAPHICS_DIALOGS_TABLECTRL_H

#include <memory>

#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Types.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/View.h"

class wxBitmap;
class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxRichTextBuffer;

namespace graphics::components {

class COperation;

class CTableCtrl : public CView {
public:
    // Opens the cell editor on the buffer (edited in place) at the cell's
    // screen rectangle, started by the key or null; true when accepted.
    typedef bool (*CellEditor)(CTableCtrl* control, EditorMode mode, wxRichTextBuffer& buffer,
                               wxRect const& screenRect, wxKeyEvent* key);
    // The editor every control uses (the text dialog at first); null edits nothing.
    static void SetCellEditor(CellEditor editor);
    static CellEditor GetCellEditor();
    // The text dialog.
    static CellEditor DefaultCellEditor();

    CTableCtrl(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize);
    ~CTableCtrl() override;

    // ---------------------------------------------------------- set-up and access
    // A copy of the table, unrotated, becomes the edited table.
    void SetTable(CGraphicTable& table);
    CGraphicTable* GetTable() const { return m_table.get(); }
    void SetBackgroundGraphicDocument(CGraphicDocument* document, CGraphicTable* table);
    zuvo::P<CGraphicDocument> GetBackgroundGraphicDocument() const { return m_backgroundDocument; }
    void SetBackgroundMask(CGraphicDocumentMask* mask);
    zuvo::P<CGraphicDocumentMask> GetBackgroundMask() const { return m_backgroundMask; }
    void SetEditorMode(EditorMode mode) { m_editorMode = mode; }
    EditorMode GetEditorMode() const { return m_editorMode; }
    void SetShowContentIds(bool show);
    bool GetShowContentIds() const { return m_showContentIds; }
    void SetDirty(bool dirty);
    // Lays the table out by one off-screen paint.
    void LayoutTable();
    int GetColCount() const { return m_table->GetColCount(); }
    int GetRowCount() const { return m_table->GetRowCount(); }
    zuvo::P<CGraphicTable::CCell> GetCell(int col, int row) const { return m_table->GetCell(col, row); }
    zuvo::P<CGraphicTable::CCol> GetCol(int index) const { return m_table->GetCol(index); }
    zuvo::P<CGraphicTable::CRow> GetRow(int index) const { return m_table->GetRow(index); }
    // Table-local millimetres.
    zuvo::P<CGraphicTable::CCol> GetColAtPosition(double x, double y) const;
    zuvo::P<CGraphicTable::CRow> GetRowAtPosition(double x, double y) const;
    zuvo::P<CGraphicTable::CCell> GetCellAtPosition(double x, double y) const;
    // The cell's laid-out rectangle in world millimetres.
    SRect GetCellWorldRect(zuvo::P<CGraphicTable::CCell> cell) const;
    // Keeps the table's top-left corner; no layout, no repaint. A column
    // shown without room of its own gets a share of the table's width.
    void SetColVisible(int col, bool visible);
    void SetColHiddenByTheme(int col, bool hidden);

    double GetPixelsPerMillimetreX() const { return m_pxPerMmX; }
    double GetPixelsPerMillimetreY() const { return m_pxPerMmY; }
    // In place of the measured resolution.
    void SetPixelsPerMillimetre(double x, double y);
    double GetTopRulerHeight() const { return m_topRulerHeight; }
    double GetLeftRulerWidth() const { return m_leftRulerWidth; }
    // How many times the background (checkerboard and page) was painted anew.
    int GetBackgroundPaintCount() const { return m_backgroundPaints; }

    // ---------------------------------------------------------- structure, with undo
    void InsertRows(int row, int count);
    void InsertCols(int col, int count);
    bool DeleteRows(int row, int count);
    bool DeleteCols(int col, int count);
    void ExchangeRows(int rowA, int rowB);
    void AddRow(double height);
    void ResizeCol(int col, int width);

    // The same without recording (for COperationTableCtrl).
    void InsertRowsWithoutUndo(int row, int count);
    void InsertColsWithoutUndo(int col, int count);
    bool DeleteRowsWithoutUndo(int row, int count);
    bool DeleteColsWithoutUndo(int col, int count);
    void ExchangeRowsWithoutUndo(int rowA, int rowB);
    zuvo::P<CGraphicTable::CRow> AddRowWithoutUndo(double height);
    void ResizeColWithoutUndo(int col, int width);

    // ---------------------------------------------------------- cursor
    SPoint GetTableCursor() const { return m_cursor; }
    int GetTableCursorCol() const { return static_cast<int>(m_cursor.x); }
    int GetTableCursorRow() const { return static_cast<int>(m_cursor.y); }
    // Null while the table has no row or no column.
    zuvo::P<CGraphicTable::CCell> GetTableCursorCell() const;
    // Kept inside the table (never below 0), scrolled into view, repainted.
    void SetTableCursor(SPoint position);
    void SetTableCursor(int col, int row);
    void ScrollCellInView(int col, int row);
    void MoveTableCursorUp();
    void MoveTableCursorDown();
    void MoveTableCursorLeft();
    void MoveTableCursorRight();
    void MoveTableCursorNextCell();
    void MoveTableCursorPrevCell();

    // ---------------------------------------------------------- selection
    bool IsCellSelected(int col, int row) const;
    void SetRowSelected(int row, bool selected);
    void SetColSelected(int col, bool selected);
    void SetAllSelected(bool selected);
    SRect GetSelectionRect() const { return m_selectionRect; }

    // ---------------------------------------------------------- column drag
    // The column whose right edge lies within 4 pixels of the client x; -1.
    int GetColResize(int x);
    void BeginColDrag(int col);
    void EndDrag();
    int GetDragMode() const { return m_dragMode; }
    int GetDragPosition() const { return m_dragPosition; }

    // ---------------------------------------------------------- history
    bool PerformOperation(COperation* operation);
    void Undo();
    void Redo();
    zuvo::P<COperation> GetUndoOperation() const;
    zuvo::P<COperation> GetRedoOperation() const;
    zuvo::P<COperationHistory> GetHistory() const { return m_history; }

    // Edits the cell's text in the cell editor; true when accepted.
    bool EditCell(zuvo::P<CGraphicTable::CCell> cell, wxKeyEvent* key);

    // ---------------------------------------------------------- view overrides
    SRect GetPaintRect() override;
    void PaintBackground(SViewContext& context, int width, int height) override;
    void PaintTo(SViewContext& context) override;
    void PaintRulers(SViewContext& context) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnMouseDown(wxMouseEvent& event) override;
    void OnMouseUp(wxMouseEvent& event) override;
    void OnObjectDblClick(wxMouseEvent& event, CGraphicBase* object) override;
    void UpdateViewContext(SViewContext* context) override;
    void UpdateMatrix() override;
    void UpdateContentRect(SRect const& rect) override;
    virtual void PaintCursor(SViewContext& context);
    virtual void PaintContentIds(SViewContext& context);

    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

private:
    // Client point to table-local millimetres.
    SPoint ClientToTable(int x, int y) const;
    // The first visible column from the given one in the direction; -1.
    int VisibleCol(int from, int step) const;
    // Marks the copy dirty and repaints.
    void Changed();
    // Creates, fills and performs a structure operation; whether performed.
    template <class F> bool Record(wxString const& name, F fill);

    zuvo::P<CGraphicTable> m_table;
    SPoint m_cursor;
    double m_pxPerMmX;
    double m_pxPerMmY;
    double m_topRulerHeight;
    double m_leftRulerWidth;
    std::unique_ptr<wxBitmap> m_background;
    int m_dragMode;
    bool m_showContentIds;
    int m_dragCol;
    int m_dragPosition;
    SRect m_selectionRect;
    zuvo::P<CGraphicDocument> m_backgroundDocument;
    zuvo::P<CGraphicTable> m_backgroundTable;
    zuvo::P<CGraphicDocumentMask> m_backgroundMask;
    zuvo::P<COperationHistory> m_history;
    SRect m_cachedViewPort;
    bool m_selecting;
    EditorMode m_editorMode;
    int m_backgroundPaints;

    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
