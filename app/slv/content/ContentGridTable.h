// The data source of the content page's grid: one row per content item, the
// columns chosen by the content type; and the grid's default cell renderer,
// which keeps every text inside its own cell.
#ifndef SLV_CONTENT_CONTENTGRIDTABLE_H
#define SLV_CONTENT_CONTENTGRIDTABLE_H

#include <vector>

#include <wx/grid.h>

#include "slv/Content.h"
#include "slv/Enumerations.h"

namespace slv {

// The rows are copies of a content's items; they go back into a content only
// through WriteToContent. The grid is given the table without ownership.
class CContentGridTable : public wxGridTableBase {
public:
    // Music columns, no rows.
    CContentGridTable();
    ~CContentGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    // True when the row's item has no value for the column's field; a
    // negative size is none.
    bool IsEmptyCell(int row, int col) override;
    // Display texts are made here, each time a cell is painted.
    wxString GetValue(int row, int col) override;
    // A text that does not parse stores the parser's 0 and empties the cell.
    void SetValue(int row, int col, wxString const& text) override;
    // Tells the grid first that every row goes, then drops the items.
    void Clear() override;
    // Both tell the grid first, then change the items; always true.
    bool InsertRows(size_t pos = 0, size_t count = 1) override;
    bool DeleteRows(size_t pos = 0, size_t count = 1) override;
    // The columns change only through UpdateColumns: false.
    bool InsertCols(size_t pos = 0, size_t count = 1) override;
    bool DeleteCols(size_t pos = 0, size_t count = 1) override;
    // "1" for row 0.
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;

    // Rebuilds the column list; the caller detaches the table around it.
    void UpdateColumns(ContentType type);
    // Copies of the content's items in place of the rows; called while the
    // table is detached.
    void ReadFromContent(CContent& content);
    // Copies of the rows in place of the content's items.
    void WriteToContent(CContent& content);
    // Swaps two rows and repaints the rows between them.
    void ExchangeRows(int a, int b);
    // A new reference to the row's item; null for a row outside the table.
    zuvo::P<CContentItem> GetRowItem(int row);

    int GetColSize(int col);
    // wxALIGN_RIGHT for sizes and durations, wxALIGN_LEFT otherwise.
    int GetColAlignment(int col);
    DataType GetColDataType(int col);

    // Width weight and alignment of a kind of column.
    static int GetDataTypeSize(DataType type);
    static int GetDataTypeAlignment(DataType type);

private:
    // False for a cell outside the table.
    bool IsValidCell(int row, int col) const;
    void Notify(int message, size_t pos, size_t count);

    std::vector<DataType> m_columns;
    std::vector<zuvo::P<CContentItem>> m_items;
};

// Draws a cell's text clipped to the cell, never into its neighbours.
class CGridCellStringRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, wxRect const& rect, int row, int col,
              bool isSelected) override;
};

} // namespace slv

#endif
