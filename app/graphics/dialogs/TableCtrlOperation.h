// The undoable change of a table's structure made in the table control:
// rows and columns inserted, deleted, exchanged or appended, and a column's
// width. Do calls the control's primitive; Undo puts back the table as it
// was before the last Do, keeping the very row, column and cell objects, so
// that cell operations recorded earlier still reach cells of the table.
#ifndef GRAPHICS_DIALOGS_TABLECTRLOPERATION_H
#define GRAPHICS_DIALOGS_TABLECTRLOPERATION_H

#include "graphics/elements/GraphicTable.h"
#include "graphics/undo/Operation.h"

namespace graphics::components {

class CTableCtrl;

class COperationTableCtrl : public COperation {
public:
    enum Kind : int {
        KindDeleteCols = 0,
        KindInsertCols = 1,
        KindResizeCol = 2,
        KindDeleteRows = 3,
        KindInsertRows = 4,
        KindExchangeRows = 5,
        KindAddRow = 6
    };

    // The control outlives the operation: it lives in the control's history.
    COperationTableCtrl(CTableCtrl* control, wxString const& name);
    ~COperationTableCtrl() override;

    // Each stores its kind and arguments; the last one called decides.
    void DeleteCols(int first, int count);
    void InsertCols(int first, int count);
    void ResizeCol(int column, int width);
    void DeleteRows(int first, int count);
    void InsertRows(int first, int count);
    void ExchangeRows(int rowA, int rowB);
    void AddRow(double height);

    int GetKind() const { return m_kind; }

    // Keeps the table's state, then changes it through the control.
    bool Do() override;
    // Puts back the state the last Do kept; true. Nothing before any Do.
    bool Undo() override;

private:
    CTableCtrl* m_control;
    int m_kind;
    int m_first;
    int m_column;
    int m_width;
    int m_rowA;
    int m_rowB;
    int m_colCount;
    int m_rowCount;
    double m_height;
    // The table's own parts, and a copy of the whole table holding their state.
    CGraphicTable::SGrid m_grid;
    zuvo::P<CGraphicTable> m_snapshot;
};

} // namespace graphics::components

#endif
