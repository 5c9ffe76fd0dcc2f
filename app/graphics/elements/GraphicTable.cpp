/*
 * Holds a grid of rows, columns and cells, each a shared object that points back to its table, and
 * copies, restores, saves and loads that grid. m_cells keeps one list for each row with one cell
 * for each column, and UpdateIndices tells the objects their places after a rebuild. A cell's text
 * lives as a stored document, as an editable buffer, or as both once the buffer was made from the
 * document; a hash then tells whether the buffer was edited. Setters such as SetHeight mark the
 * table dirty, whereas loading sets fields directly and marks the table at the end.
 */
#include "graphics/elements/GraphicTable.h"

#include <functional>
#include <memory>
#include <string>

#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include "graphics/elements/TableRowsRelease.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/FormatString.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// The element children of a node, in document order.
std::vector<wxXmlNode*> Elements(wxXmlNode* node) {
    std::vector<wxXmlNode*> result;
    for (wxXmlNode* child = node != nullptr ? node->GetChildren() : nullptr; child != nullptr;
         child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE) result.push_back(child);
    }
    return result;
}

// wxWidgets keeps a text's layout flag as its invalid range and clears it
// only by laying the text out; this clears it without a layout.
struct SLayoutFlag : wxRichTextParagraphLayoutBox {
    // m_invalidRange is protected; naming it through a derived struct is allowed and yields a
    // member pointer that fits any layout box, so text need not be an SLayoutFlag.
    static void Clear(wxRichTextParagraphLayoutBox& text) { text.*(&SLayoutFlag::m_invalidRange) = wxRICHTEXT_NONE; }
};

} // namespace

wxString VerticalAlignToXml(VerticalAlign align) {
    switch (align) {
    case VerticalAlignTop: return "top";
    case VerticalAlignCenter: return "center";
    case VerticalAlignBottom: return "bottom";
    }
    return "unknown";
}

VerticalAlign VerticalAlignFromXml(wxString const& name) {
    // Compares with what VerticalAlignToXml gives, so both directions share one spelling; case is
    // ignored, and an empty text matches none and throws.
    for (VerticalAlign align : {VerticalAlignTop, VerticalAlignCenter, VerticalAlignBottom}) {
        if (name.IsSameAs(VerticalAlignToXml(align), false)) return align;
    }
    throw wxutil::CWXError("VerticalAlignFromXml. Unknown Align String");
}

// ------------------------------------------------------------------ parts

void CGraphicTable::CTableObject::Assign(CTableObject*) {}

void CGraphicTable::CTableObject::Touch() {
    if (m_table != nullptr) m_table->SetDirty(true);
}

CGraphicTable::CRow::CRow(CGraphicTable* table)
    : CTableObject(table), m_height(10.0), m_cachedHeight(-1.0), m_index(-1) {}

void CGraphicTable::CRow::SetHeight(double height) {
    m_height = height;
    Touch();
}

wxString CGraphicTable::CRow::GetDisplayName() const {
    return wxString::Format("%d", m_index);
}

// A null source or one that is no row changes nothing. The height goes through its setter, which
// marks the table. The index is copied too, so a table that assigns rows has to number them again
// afterwards.
void CGraphicTable::CRow::Assign(CTableObject* source) {
    zuvo::P<CRow> other = dynamic_cast<CRow*>(source);
    if (other.isNull()) return;
    SetHeight(other->m_height);
    m_contentId = other->m_contentId;
    m_cachedHeight = other->m_cachedHeight;
    m_index = other->m_index;
    m_cachedPos = other->m_cachedPos;
}

zuvo::PT<CGraphicTable::CTableObject> CGraphicTable::CRow::CreateNewInstance() {
    return zuvo::newObj<CRow>(m_table);
}

void CGraphicTable::CRow::SaveToXML(wxXmlNode* node, IResourceOutputStore&) {
    SetXmlProperty(node, "height", m_height);
    if (!m_contentId.empty()) SetXmlProperty(node, "content-id", m_contentId);
}

void CGraphicTable::CRow::LoadFromXML(wxXmlNode* node, IResourceInputStore&) {
    GetXmlProperty(node, "height", &m_height);
    GetXmlProperty(node, "content-id", &m_contentId);
}

CGraphicTable::CCol::CCol(CGraphicTable* table)
    : CTableObject(table), m_width(0.0), m_visible(true), m_hiddenByTheme(false), m_index(-1), m_cachedWidth(0.0) {}

void CGraphicTable::CCol::SetWidth(double width) {
    m_width = width;
    Touch();
}

void CGraphicTable::CCol::SetVisible(bool visible) {
    m_visible = visible;
    Touch();
}

// The content id comes first, shown as the provider's text or, without one, as the id itself; then
// the name with the index; then the index alone. Indices count from 0, so the third column, named
// Price, reads "2 (Price)" with the default text.
wxString CGraphicTable::CCol::GetDisplayName() const {
    if (!m_contentId.empty()) {
        zuvo::P<IContentProvider> provider = CGraphicElement::GetContentProvider();
        wxString text = provider.isNull() ? wxString() : provider->ContentIDtoString(m_contentId);
        return text.empty() ? m_contentId : text;
    }
    if (!m_name.empty()) {
        CFormatString text(wxutil::_wx("graphics.CCol.ColumnX", "%INDEX% (%NAME%)"));
        text.ReplaceVar("INDEX", m_index);
        text.ReplaceVar("NAME", m_name);
        return text;
    }
    return wxString::Format("%d", m_index);
}

void CGraphicTable::CCol::Assign(CTableObject* source) {
    zuvo::P<CCol> other = dynamic_cast<CCol*>(source);
    if (other.isNull()) return;
    SetWidth(other->m_width);
    SetVisible(other->m_visible);
    m_contentId = other->m_contentId;
    m_index = other->m_index;
    m_name = other->m_name;
    m_hiddenByTheme = other->m_hiddenByTheme;
    m_cachedPos = other->m_cachedPos;
    m_cachedWidth = other->m_cachedWidth;
}

zuvo::PT<CGraphicTable::CTableObject> CGraphicTable::CCol::CreateNewInstance() {
    return zuvo::newObj<CCol>(m_table);
}

void CGraphicTable::CCol::SaveToXML(wxXmlNode* node, IResourceOutputStore&) {
    SetXmlProperty(node, "width", m_width);
    SetXmlProperty(node, "visible", m_visible);
    if (!m_contentId.empty()) SetXmlProperty(node, "content-id", m_contentId);
    SetXmlProperty(node, "name", m_name);
    if (m_hiddenByTheme) SetXmlProperty(node, "hidden-by-theme", true);
}

void CGraphicTable::CCol::LoadFromXML(wxXmlNode* node, IResourceInputStore&) {
    GetXmlProperty(node, "width", &m_width);
    GetXmlProperty(node, "visible", &m_visible);
    GetXmlProperty(node, "content-id", &m_contentId);
    GetXmlProperty(node, "name", &m_name);
    GetXmlProperty(node, "hidden-by-theme", &m_hiddenByTheme);
}

CGraphicTable::CCell::CCell(CGraphicTable* table)
    : CTableObject(table), m_richText(nullptr), m_margin(0.0), m_verticalAlign(VerticalAlignTop), m_selected(false),
      m_row(-1), m_col(-1) {}

CGraphicTable::CCell::~CCell() {
    delete m_richText;
}

// Takes ownership of buffer and drops both earlier forms of the text; null leaves the cell empty.
// Since m_stored is cleared here, callers that want a stored text must set it after this call. The
// new text counts as dirty.
void CGraphicTable::CCell::Replace(wxRichTextBuffer* buffer) {
    m_stored = CStoredRichText();
    m_storedDirty = true;
    // Without this test the cell's own buffer would be deleted and then kept.
    if (buffer == m_richText) return;
    delete m_richText;
    m_richText = buffer;
}

// Takes ownership of buffer, keeps its content only as a stored text and deletes it; null empties
// the cell.
void CGraphicTable::CCell::Store(wxRichTextBuffer* buffer) {
    // The cell's own text may be given.
    if (buffer == m_richText) m_richText = nullptr;
    std::unique_ptr<wxRichTextBuffer> held(buffer);
    CStoredRichText stored = buffer != nullptr ? CStoredRichText(*buffer) : CStoredRichText();
    Replace(nullptr);
    m_stored = std::move(stored);
}

namespace {

// Serves only to compare documents within one run; std::hash may give other values in another run,
// so the result must not go into a file.
size_t HashOf(std::string const& document) {
    return std::hash<std::string>()(document);
}

} // namespace

// Makes the buffer on first request and keeps it; the cell goes on owning it, and the pointer is
// good until Replace drops it. m_stored remains beside it, because it is still the cell's text
// while the buffer is not edited. An empty cell gives null.
wxRichTextBuffer* CGraphicTable::CCell::GetRichTextBuffer() const {
    if (m_richText == nullptr && !m_stored.IsNull()) {
        m_richText = m_stored.MakeBuffer();
        static thread_local std::string made;
        // The hash is taken of the buffer written out, not of the stored document, because later
        // checks write the buffer again and the two spellings may differ.
        WriteRichTextXML(*m_richText, made);
        m_madeDocument = HashOf(made);
    }
    return m_richText;
}

// Without a buffer the stored document is the text. With one, the buffer is written and, if its
// hash still matches, the stored document is written instead, so that merely making a buffer does
// not alter what is saved.
void CGraphicTable::CCell::WriteDocument(std::string& out) const {
    if (m_richText == nullptr) {
        m_stored.Write(out);
        return;
    }
    WriteRichTextXML(*m_richText, out);
    // Unchanged since it was made: the document it came from.
    if (!m_stored.IsNull() && HashOf(out) == m_madeDocument) m_stored.Write(out);
}

void CGraphicTable::CCell::SetRichTextBuffer(wxRichTextBuffer const& source) {
    // Copied first: the source may be this cell's own text.
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(&source);
    buffer->Invalidate(wxRICHTEXT_ALL);
    Replace(buffer);
    Touch();
}

void CGraphicTable::CCell::TakeRichTextBuffer(wxRichTextBuffer* buffer) {
    Store(buffer);
    Touch();
}

// Gives the cell a new text based on like's stored one without making a buffer. On false the cell
// is unchanged, and the caller has to set the text another way.
bool CGraphicTable::CCell::TakeTextLike(CCell const& like, wxString const& text) {
    if (!like.IsStored()) return false;
    // Built aside, since like may be this cell and Replace clears m_stored.
    CStoredRichText stored;
    if (!like.m_stored.WithText(text, stored)) return false;
    Replace(nullptr);
    m_stored = std::move(stored);
    Touch();
    return true;
}

void CGraphicTable::CCell::SetRawText(wxString const& text, bool bold) {
    std::unique_ptr<wxRichTextBuffer> buffer(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    // Begun and never ended, so that the inserted text is bold.
    if (bold) buffer->BeginBold();
    // Inserting nothing would add a second paragraph. Nothing to undo is
    // kept: the text is new.
    if (!text.empty()) {
        buffer->BeginSuppressUndo();
        buffer->InsertTextWithUndo(0, text, nullptr, 0);
        buffer->EndSuppressUndo();
    }
    Store(buffer.release());
}

wxString CGraphicTable::CCell::GetRawText() const {
    if (m_richText == nullptr && m_stored.IsNull()) return wxString();
    // The buffer goes first because it may hold edits that the stored text lacks. Line ends become
    // spaces, so "a" and "b" on two lines give "a b".
    wxString text = m_richText != nullptr ? m_richText->GetText() : m_stored.GetText();
    text.Replace("\n", " ");
    return text;
}

void CGraphicTable::CCell::Clear() {
    Replace(nullptr);
}

void CGraphicTable::CCell::SetVerticalAlign(VerticalAlign align) {
    m_verticalAlign = align;
    Touch();
}

// The flag has two homes: m_storedDirty while there is only a stored text, the layout flag once
// there is a buffer. A cell with neither is never dirty.
bool CGraphicTable::CCell::GetDirty() const {
    if (m_richText == nullptr) return !m_stored.IsNull() && m_storedDirty;
    return m_richText->IsDirty();
}

void CGraphicTable::CCell::SetDirty(bool dirty) {
    if (m_richText == nullptr) {
        if (!m_stored.IsNull()) m_storedDirty = dirty;
        return;
    }
    if (dirty)
        m_richText->Invalidate(wxRICHTEXT_ALL);
    else
        SLayoutFlag::Clear(*m_richText);
}

void CGraphicTable::CCell::Assign(CTableObject* source) {
    zuvo::P<CCell> other = dynamic_cast<CCell*>(source);
    if (other.isNull()) return;
    m_margin = other->m_margin;
    m_contentId = other->m_contentId;
    SetVerticalAlign(other->m_verticalAlign);
    // An unedited text can be passed on as stored, which spares copying a buffer. It is unedited
    // if no buffer was made or if the buffer still writes what it wrote when made. A buffer with
    // no stored text behind it has nothing to compare with and is copied.
    bool unchanged = other->m_richText == nullptr;
    if (!unchanged && !other->m_stored.IsNull()) {
        static thread_local std::string document;
        WriteRichTextXML(*other->m_richText, document);
        unchanged = HashOf(document) == other->m_madeDocument;
    }
    if (!unchanged) {
        SetRichTextBuffer(*other->m_richText);
    } else if (!other->m_stored.IsNull()) {
        // A stored text is shared as it is stored.
        CStoredRichText const stored = other->m_stored;
        // The copy above must come first: if other is this cell, Replace clears the text being
        // read.
        Replace(nullptr);
        m_stored = stored;
    } else {
        Clear();
    }
}

zuvo::PT<CGraphicTable::CTableObject> CGraphicTable::CCell::CreateNewInstance() {
    return zuvo::newObj<CCell>(m_table);
}

void CGraphicTable::CCell::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    if (m_richText != nullptr && m_stored.IsNull()) {
        store.AddRichText(node, RichTextEntryName, m_richText);
    } else if (!m_stored.IsNull()) {
        static thread_local std::string document;
        WriteDocument(document);
        store.AddRichTextXml(node, RichTextEntryName, document);
        // The string is reused from cell to cell; above 1,048,576 bytes of capacity it is swapped
        // for an empty one, because clearing alone would keep the memory for the life of the
        // thread.
        if (document.capacity() > (1u << 20)) std::string().swap(document);
    }
    SetXmlProperty(node, "margin", m_margin);
    if (!m_contentId.empty()) SetXmlProperty(node, "content-id", m_contentId);
    SetXmlProperty(node, "vertical-align", VerticalAlignToXml(m_verticalAlign));
}

void CGraphicTable::CCell::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    // Read whole, as the file's other texts, and then kept as the document
    // read, which is written again as it was read. Not so a text with
    // pictures: the reading leaves out those beyond the file's budget or
    // that are no sound pictures, and what is kept is read again later
    // without the budget.
    std::string document;
    CStoredRichText kept;
    std::unique_ptr<wxRichTextBuffer> read(store.GetCellRichText(node, RichTextEntryName, document, kept));
    if (!kept.IsNull()) {
        // Of the form of a text read before: kept without a buffer.
        Replace(nullptr);
        m_stored = std::move(kept);
    } else if (read != nullptr && !document.empty() && document.find("<image") == std::string::npos) {
        CStoredRichText stored(document, *read);
        store.LetGoRichText(*read);
        Replace(nullptr);
        m_stored = std::move(stored);
    } else {
        Store(read.release());
    }
    GetXmlProperty(node, L"margin", &m_margin);
    GetXmlProperty(node, L"content-id", &m_contentId);
    wxString align;
    GetXmlProperty(node, L"vertical-align", &align);
    // Throws for a name that is none of the three. The text is in place by then, and the table's
    // LoadFromXML completes its grid before it passes the error on.
    m_verticalAlign = VerticalAlignFromXml(align);
}

// ------------------------------------------------------------------ table

CGraphicTable::CGraphicTable() : m_dirty(true) {
    SetEnabled(true);
    SetEditable(true);
}

CGraphicTable::~CGraphicTable() {
    // The cells of a large table go while the program is idle.
    if (m_cells.size() * m_cols.size() >= CTableRowsRelease::LeastCells)
        CTableRowsRelease::Get().Add(std::move(m_cells));
}

bool CGraphicTable::IsEmpty() const {
    return m_rows.empty();
}

wxString CGraphicTable::GetToolTip() const {
    wxString own = GetOwnToolTip();
    if (!own.empty()) return own;
    return wxutil::_wx("graphics.CGraphicElement.ClickToEditTable", "Double click to edit table");
}

void CGraphicTable::Clear() {
    ClearRows();
}

int CGraphicTable::GetColIndexByContentId(wxString const& id) const {
    for (size_t i = 0; i < m_cols.size(); ++i) {
        if (m_cols[i]->GetContentId().IsSameAs(id, false)) return static_cast<int>(i);
    }
    return -1;
}

void CGraphicTable::SetAllDirty(bool dirty) {
    m_dirty = dirty;
    for (auto const& row : m_cells) {
        for (zuvo::P<CCell> const& cell : row) cell->SetDirty(dirty);
    }
}

// Has to run after a change to the grid's order or size, since rows, columns and cells keep their
// own places and the Assign of rows and columns copies the source's index.
void CGraphicTable::UpdateIndices() {
    for (size_t r = 0; r < m_rows.size(); ++r) m_rows[r]->SetIndex(static_cast<int>(r));
    for (size_t c = 0; c < m_cols.size(); ++c) m_cols[c]->SetIndex(static_cast<int>(c));
    for (size_t r = 0; r < m_cells.size(); ++r) {
        for (size_t c = 0; c < m_cells[r].size(); ++c) {
            m_cells[r][c]->SetRow(static_cast<int>(r));
            m_cells[r][c]->SetCol(static_cast<int>(c));
        }
    }
}

// Drops the old grid, contents included, and builds a blank one. With 0 columns there is still one
// empty list for each row, so m_cells and m_rows stay equally long.
void CGraphicTable::SetColsAndRows(int cols, int rows) {
    m_cols.clear();
    m_rows.clear();
    m_cells.clear();
    // Built without marking the table: the dirty flag stays as it was.
    for (int c = 0; c < cols; ++c) m_cols.push_back(zuvo::newObj<CCol>(this));
    for (int r = 0; r < rows; ++r) {
        m_rows.push_back(zuvo::newObj<CRow>(this));
        std::vector<zuvo::P<CCell>> cells;
        for (int c = 0; c < cols; ++c) cells.push_back(zuvo::newObj<CCell>(this));
        m_cells.push_back(cells);
    }
    UpdateIndices();
}

void CGraphicTable::AssignCells(CGraphicTable* source) {
    // Copying from itself would empty the source first.
    if (source == nullptr || source == this) return;
    zuvo::P<CGraphicTable> held = source;
    SetColsAndRows(source->GetColCount(), source->GetRowCount());
    for (size_t c = 0; c < m_cols.size(); ++c) m_cols[c]->Assign(source->m_cols[c]);
    for (size_t r = 0; r < m_rows.size(); ++r) m_rows[r]->Assign(source->m_rows[r]);
    for (size_t r = 0; r < m_cells.size(); ++r) {
        for (size_t c = 0; c < m_cells[r].size(); ++c) m_cells[r][c]->Assign(source->m_cells[r][c]);
    }
    UpdateIndices();
}

// Copies the pointers, not the contents: the result keeps these very rows, columns and cells
// alive, and later edits to them show in it. That is why RestoreGrid takes the contents from a
// separate table.
CGraphicTable::SGrid CGraphicTable::GetGrid() const {
    SGrid grid;
    grid.rows = m_rows;
    grid.cols = m_cols;
    grid.cells = m_cells;
    return grid;
}

// Puts the objects of an earlier GetGrid back and fills them from state, so pointers held
// elsewhere to those objects stay good. The checks come before anything changes: sizes must agree,
// and each object must belong to this table. On false the table is as it was. The cells of state
// are taken to match its rows and columns.
bool CGraphicTable::RestoreGrid(SGrid const& grid, CGraphicTable const& state) {
    if (grid.rows.size() != state.m_rows.size() || grid.cols.size() != state.m_cols.size() ||
        grid.cells.size() != grid.rows.size())
        return false;
    for (auto const& row : grid.rows) {
        if (row.isNull() || row->GetTable() != this) return false;
    }
    for (auto const& col : grid.cols) {
        if (col.isNull() || col->GetTable() != this) return false;
    }
    for (auto const& cells : grid.cells) {
        if (cells.size() != grid.cols.size()) return false;
        for (auto const& cell : cells) {
            if (cell.isNull() || cell->GetTable() != this) return false;
        }
    }
    m_rows = grid.rows;
    m_cols = grid.cols;
    m_cells = grid.cells;
    for (size_t c = 0; c < m_cols.size(); ++c) m_cols[c]->Assign(state.m_cols[c]);
    for (size_t r = 0; r < m_rows.size(); ++r) m_rows[r]->Assign(state.m_rows[r]);
    for (size_t r = 0; r < m_cells.size(); ++r) {
        for (size_t c = 0; c < m_cells[r].size(); ++c) m_cells[r][c]->Assign(state.m_cells[r][c]);
    }
    UpdateIndices();
    m_dirty = true;
    return true;
}

void CGraphicTable::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    if (CGraphicTable* other = dynamic_cast<CGraphicTable*>(source)) AssignCells(other);
}

void CGraphicTable::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    if (node == nullptr) return;
    if (!m_rows.empty()) {
        CXmlChildren rows(AddXmlChild(node, "rows"));
        for (zuvo::P<CRow> const& row : m_rows) row->SaveToXML(rows.Add("row"), store);
    }
    if (!m_cols.empty()) {
        CXmlChildren cols(AddXmlChild(node, "cols"));
        for (zuvo::P<CCol> const& col : m_cols) col->SaveToXML(cols.Add("col"), store);
    }
    // Cells are written as one flat list, row by row and with no position; blank cells are written
    // too, as a gap would shift those after it on loading.
    if (!m_rows.empty() && !m_cols.empty()) {
        CXmlChildren cells(AddXmlChild(node, "cells"));
        for (auto const& row : m_cells) {
            for (zuvo::P<CCell> const& cell : row) cell->SaveToXML(cells.Add("cell"), store);
        }
    }
}

void CGraphicTable::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    if (node == nullptr) return;
    wxXmlNode* rows = FindXmlChild(node, "rows");
    wxXmlNode* cols = FindXmlChild(node, "cols");
    wxXmlNode* cells = FindXmlChild(node, "cells");
    SetColsAndRows(0, 0);
    std::vector<wxXmlNode*> const rowNodes = Elements(rows);
    std::vector<wxXmlNode*> const colNodes = Elements(cols);
    std::vector<wxXmlNode*> const cellNodes = Elements(cells);
    // The grid is complete whatever cells the file holds: what it builds is
    // asked for before anything is built.
    size_t const grid = rowNodes.size() * colNodes.size();
    store.TakeTableCells(rowNodes.size(), colNodes.size(), std::min(grid, cellNodes.size()), GetName());
    for (wxXmlNode* child : rowNodes) {
        zuvo::P<CRow> row = zuvo::newObj<CRow>(this);
        // Row and cell list are added together, before the row is read, so both stay equally long
        // if reading throws.
        m_rows.push_back(row);
        m_cells.push_back(std::vector<zuvo::P<CCell>>());
        row->LoadFromXML(child, store);
    }
    for (wxXmlNode* child : colNodes) {
        zuvo::P<CCol> col = zuvo::newObj<CCol>(this);
        m_cols.push_back(col);
        col->LoadFromXML(child, store);
    }
    // Row by row; nodes beyond the grid are not read, and rows that the file
    // leaves short are completed, also when a cell fails to read.
    size_t const width = m_cols.size();
    // Pads each row to the column count, marks the table, since the parts were read without their
    // setters, and numbers everything.
    auto complete = [this, width]() {
        for (auto& row : m_cells) {
            while (row.size() < width) row.push_back(zuvo::newObj<CCell>(this));
        }
        SetDirty(true);
        UpdateIndices();
    };
    size_t current = 0;
    try {
        // Three rows of two columns with five cell nodes: nodes 0 and 1 fill row 0, nodes 2 and 3
        // row 1, node 4 starts row 2, and complete adds the last cell. With no columns each row
        // counts as full at once, so no node is read.
        for (wxXmlNode* child : cellNodes) {
            while (current < m_cells.size() && m_cells[current].size() >= width) ++current;
            if (current >= m_cells.size()) break;
            zuvo::P<CCell> cell = zuvo::newObj<CCell>(this);
            // Added before it is read, so a cell that fails keeps its place.
            m_cells[current].push_back(cell);
            cell->LoadFromXML(child, store);
        }
    } catch (...) {
        complete();
        throw;
    }
    complete();
}

} // namespace graphics
