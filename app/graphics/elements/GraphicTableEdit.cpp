// The structural changes of the table: rows appended, inserted, deleted and
// exchanged, columns inserted and deleted, the rows cleared.
#include <algorithm>
#include <memory>
#include <utility>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/render/SkinManager.h"

namespace graphics {

namespace {

// The style new text in the cell would take: that of its first character, or
// the text's style for new text when it has no characters.
wxRichTextAttr StyleForNewText(wxRichTextBuffer& text) {
    wxRichTextAttr style;
    if (text.GetText().empty() || !text.GetStyle(0, style)) style = text.GetDefaultStyle();
    return style;
}

} // namespace

zuvo::P<CGraphicTable::CRow> CGraphicTable::AddRow(double height) {
    zuvo::P<CRow> row = zuvo::newObj<CRow>(this);
    row->SetHeight(height);
    m_rows.push_back(row);
    m_cells.push_back(std::vector<zuvo::P<CCell>>());
    m_cells.back().reserve(m_cols.size());
    // Numbered alone: renumbering the whole table would make filling a table
    // row by row take time quadratic in its rows.
    int const index = static_cast<int>(m_rows.size()) - 1;
    row->SetIndex(index);
    for (size_t c = 0; c < m_cols.size(); ++c) {
        zuvo::P<CCell> cell = zuvo::newObj<CCell>(this);
        cell->SetRow(index);
        cell->SetCol(static_cast<int>(c));
        m_cells.back().push_back(cell);
    }
    SetDirty(true);
    return row;
}

void CGraphicTable::InsertRows(int position, int count) {
    size_t const at = static_cast<size_t>(std::max(0, std::min(position, GetRowCount())));
    // Rows inserted into an empty table all stay plain default rows.
    bool const hasModel = !m_rows.empty();
    for (int pass = 0; pass < count; ++pass) {
        // The row now at the position (from the second pass on the one the
        // last pass inserted), else the last one.
        size_t const model = at < m_rows.size() ? at : m_rows.size() - 1;
        zuvo::P<CRow> row = zuvo::newObj<CRow>(this);
        if (hasModel) row->SetHeight(m_rows[model]->GetHeight());
        row->SetCachedHeight(row->GetHeight());

        std::vector<zuvo::P<CCell>> cells;
        for (size_t c = 0; c < m_cols.size(); ++c) {
            zuvo::P<CCell> cell = zuvo::newObj<CCell>(this);
            wxRichTextBuffer* text = hasModel ? m_cells[model][c]->GetRichTextBuffer() : nullptr;
            if (text != nullptr) {
                std::unique_ptr<wxRichTextBuffer> empty(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
                empty->SetDefaultStyle(StyleForNewText(*text));
                cell->SetRichTextBuffer(*empty);
            }
            cells.push_back(cell);
        }
        m_rows.insert(m_rows.begin() + static_cast<long>(at), row);
        m_cells.insert(m_cells.begin() + static_cast<long>(at), std::move(cells));
    }
    UpdateIndices();
}

void CGraphicTable::InsertCols(int position, int count, double width) {
    for (int pass = 0; pass < count; ++pass) {
        zuvo::P<CCol> col = zuvo::newObj<CCol>(this);
        col->SetWidth(width > 0 && !IsZero(width) ? width : 20.0);
        size_t const at = static_cast<size_t>(std::max(0, std::min(position, GetColCount())));
        m_cols.insert(m_cols.begin() + static_cast<long>(at), col);
        for (auto& cells : m_cells) cells.insert(cells.begin() + static_cast<long>(at), zuvo::newObj<CCell>(this));
    }
    SetDirty(true);
    UpdateIndices();
}

bool CGraphicTable::DeleteRows(int first, int count) {
    for (int r = first + count - 1; r >= first; --r) {
        if (r < 0 || r >= GetRowCount()) continue;
        m_rows.erase(m_rows.begin() + r);
        m_cells.erase(m_cells.begin() + r);
    }
    SetDirty(true);
    UpdateIndices();
    return true;
}

bool CGraphicTable::DeleteCols(int first, int count) {
    for (int c = first + count - 1; c >= first; --c) {
        if (c < 0 || c >= GetColCount()) continue;
        m_cols.erase(m_cols.begin() + c);
        for (auto& cells : m_cells) cells.erase(cells.begin() + c);
    }
    SetDirty(true);
    UpdateIndices();
    return true;
}

void CGraphicTable::ExchangeRows(int a, int b) {
    if (a >= 0 && b >= 0 && a < GetRowCount() && b < GetRowCount()) {
        std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
        std::swap(m_cells[static_cast<size_t>(a)], m_cells[static_cast<size_t>(b)]);
    }
    SetDirty(true);
    UpdateIndices();
}

void CGraphicTable::ClearRows() {
    m_rows.clear();
    m_cells.clear();
}

} // namespace graphics
