// The table element: a grid of rich-text cells in rows and columns. The table
// holds one cell list per row with one cell per column (invisible columns
// included) and renumbers its parts after every structural change. Its width
// is the sum of its visible columns; rows grow to fit their texts when the
// table is laid out, which painting does while the table is dirty.
//
// Indices are zero-based. The accessors do not check them: callers keep them
// inside the table. The editing operations leave out positions outside it.
#ifndef GRAPHICS_ELEMENTS_GRAPHICTABLE_H
#define GRAPHICS_ELEMENTS_GRAPHICTABLE_H

#include <string>
#include <vector>

#include "graphics/elements/GraphicElement.h"
#include "graphics/richtext/StoredRichText.h"

class wxDC;
class wxMemoryDC;
class wxRichTextBuffer;

namespace graphics {

enum VerticalAlign : int { VerticalAlignTop = 0, VerticalAlignCenter = 1, VerticalAlignBottom = 2 };

// "top", "center", "bottom"; "unknown" for any other value.
wxString VerticalAlignToXml(VerticalAlign align);
// The alignment whose name equals the text in any case; throws
// wxutil::CWXError("VerticalAlignFromXml. Unknown Align String") for any other.
VerticalAlign VerticalAlignFromXml(wxString const& name);

class CGraphicTable : public CGraphicElement {
public:
    // The parts of a table. Each names the table that made it; a part taken
    // out of the table stays valid while it is held, still naming the table.
    class CTableObject : public zuvo::CObject {
    public:
        explicit CTableObject(CGraphicTable* table) : m_table(table) {}
        CTableObject(CTableObject const&) = delete;
        CTableObject& operator=(CTableObject const&) = delete;

        CGraphicTable* GetTable() const { return m_table; }
        // Table coordinates in millimetres, set by the layout.
        SPoint GetCachedPos() const { return m_cachedPos; }
        void SetCachedPos(SPoint const& position) { m_cachedPos = position; }

        // Copies the fields of a part of the same kind; another kind or null
        // changes nothing.
        virtual void Assign(CTableObject* source);
        // A new default part of the same kind for the same table.
        virtual zuvo::PT<CTableObject> CreateNewInstance() = 0;

    protected:
        // Marks the table dirty.
        void Touch();

        CGraphicTable* m_table;
        SPoint m_cachedPos;
    };

    class CRow : public CTableObject {
    public:
        explicit CRow(CGraphicTable* table);

        // Millimetres, the row's least height; marks the table dirty.
        double GetHeight() const { return m_height; }
        void SetHeight(double height);
        // The laid-out height; -1 before the first layout.
        double GetCachedHeight() const { return m_cachedHeight; }
        void SetCachedHeight(double height) { m_cachedHeight = height; }
        wxString GetContentId() const { return m_contentId; }
        void SetContentId(wxString const& id) { m_contentId = id; }
        int GetIndex() const { return m_index; }
        void SetIndex(int index) { m_index = index; }
        // The index in decimal.
        wxString GetDisplayName() const;

        // Height, content id, cached height, index and cached position.
        void Assign(CTableObject* source) override;
        zuvo::PT<CTableObject> CreateNewInstance() override;
        void SaveToXML(wxXmlNode* node, IResourceOutputStore& store);
        void LoadFromXML(wxXmlNode* node, IResourceInputStore& store);

    private:
        double m_height;
        double m_cachedHeight;
        wxString m_contentId;
        int m_index;
    };

    class CCol : public CTableObject {
    public:
        explicit CCol(CGraphicTable* table);

        // Millimetres; marks the table dirty.
        double GetWidth() const { return m_width; }
        void SetWidth(double width);
        // An invisible column takes no space and is not painted; it keeps its
        // cells. Marks the table dirty.
        bool GetVisible() const { return m_visible; }
        void SetVisible(bool visible);
        // The designer's wish that the content never shows this column.
        bool GetHiddenByTheme() const { return m_hiddenByTheme; }
        void SetHiddenByTheme(bool hidden) { m_hiddenByTheme = hidden; }
        wxString GetName() const { return m_name; }
        void SetName(wxString const& name) { m_name = name; }
        wxString GetContentId() const { return m_contentId; }
        void SetContentId(wxString const& id) { m_contentId = id; }
        int GetIndex() const { return m_index; }
        void SetIndex(int index) { m_index = index; }
        double GetCachedWidth() const { return m_cachedWidth; }
        void SetCachedWidth(double width) { m_cachedWidth = width; }
        // The content provider's text of the content id (the id itself when
        // there is none); else "index (name)"; else the index.
        wxString GetDisplayName() const;

        // Width, visibility, content id, index, name, hidden-by-theme mark,
        // cached position and cached width.
        void Assign(CTableObject* source) override;
        zuvo::PT<CTableObject> CreateNewInstance() override;
        void SaveToXML(wxXmlNode* node, IResourceOutputStore& store);
        void LoadFromXML(wxXmlNode* node, IResourceInputStore& store);

    private:
        double m_width;
        bool m_visible;
        bool m_hiddenByTheme;
        wxString m_contentId;
        wxString m_name;
        int m_index;
        double m_cachedWidth;
    };

    class CCell : public CTableObject {
    public:
        explicit CCell(CGraphicTable* table);
        ~CCell() override;

        // The cell's own text, null while the cell is empty. A text read from
        // a file, filled in or set raw is kept as its stored document (see
        // CStoredRichText) until it is asked for here, and made a rich text
        // then, marked for layout; it stays one.
        wxRichTextBuffer* GetRichTextBuffer() const;
        // An independent copy with the skin's basic style, marked for layout;
        // marks the table dirty. The source may be the cell's own text.
        void SetRichTextBuffer(wxRichTextBuffer const& source);
        // The same with a buffer the skin manager made (CreateRichTextBuffer),
        // which the cell keeps as its stored document; marks the table dirty.
        void TakeRichTextBuffer(wxRichTextBuffer* buffer);
        // A new text in the skin's basic style, bold when asked, kept as its
        // stored document. Neither the table nor the text is marked for layout.
        void SetRawText(wxString const& text, bool bold);
        // The text of `like` with `text` in place of its words, kept as its
        // stored document, as TakeRichTextBuffer keeps a buffer of like's
        // style holding `text`, without making one; marks the table dirty.
        // False (nothing changed) where like's text is not stored as one run
        // of text, or `text` would not be one (a line break, a control
        // character, nothing).
        bool TakeTextLike(CCell const& like, wxString const& text);
        // The text with its line breaks as blanks; empty for an empty cell.
        // A stored text stays stored.
        wxString GetRawText() const;
        bool IsEmpty() const { return m_richText == nullptr && m_stored.IsNull(); }
        // The text is kept as its stored document, not as a rich text.
        bool IsStored() const { return m_richText == nullptr && !m_stored.IsNull(); }
        // The parts of the stored document around its one run, null where the
        // text is not stored so: cells of equal parts differ in their words
        // alone.
        void const* GetStoredHead() const { return IsStored() ? m_stored.GetHead().get() : nullptr; }
        void const* GetStoredTail() const { return IsStored() ? m_stored.GetTail().get() : nullptr; }
        // Drops the text.
        virtual void Clear();

        // Millimetres on all four sides.
        double GetMargin() const { return m_margin; }
        void SetMargin(double margin) { m_margin = margin; }
        // Marks the table dirty.
        VerticalAlign GetVerticalAlign() const { return m_verticalAlign; }
        void SetVerticalAlign(VerticalAlign align);
        wxString GetContentId() const { return m_contentId; }
        void SetContentId(wxString const& id) { m_contentId = id; }
        bool GetSelected() const { return m_selected; }
        void SetSelected(bool selected) { m_selected = selected; }
        int GetRow() const { return m_row; }
        void SetRow(int row) { m_row = row; }
        int GetCol() const { return m_col; }
        void SetCol(int col) { m_col = col; }
        // The text's own layout flag; false (and nothing set) for an empty cell.
        bool GetDirty() const;
        void SetDirty(bool dirty);

        // The inner box (millimetres) and the text's layout (rich-text pixels).
        SSize GetCachedSize() const { return m_cachedSize; }
        void SetCachedSize(SSize const& size) { m_cachedSize = size; }
        SRect GetCachedBoundingRect() const {
            return SRect(m_cachedPos.x, m_cachedPos.y, m_cachedSize.width, m_cachedSize.height);
        }
        SRect GetCachedLayoutRect() const { return m_cachedLayoutRect; }
        void SetCachedLayoutRect(SRect const& rect) { m_cachedLayoutRect = rect; }
        SSize GetCachedLayoutSize() const { return m_cachedLayoutSize; }
        void SetCachedLayoutSize(SSize const& size) { m_cachedLayoutSize = size; }

        // Margin, content id, alignment and a copy of the text (or none).
        void Assign(CTableObject* source) override;
        zuvo::PT<CTableObject> CreateNewInstance() override;
        void SaveToXML(wxXmlNode* node, IResourceOutputStore& store);
        // Throws wxutil::CWXError for a missing or unknown "vertical-align".
        void LoadFromXML(wxXmlNode* node, IResourceInputStore& store);

    private:
        // Takes the buffer (null allowed) in place of the current text.
        void Replace(wxRichTextBuffer* buffer);
        // Keeps the buffer's document in place of the current text, and
        // deletes the buffer.
        void Store(wxRichTextBuffer* buffer);

        // The document the text of the cell writes; kept while the text is
        // as the stored document gave it.
        void WriteDocument(std::string& out) const;

        // The text as a rich text, null while it is stored or empty.
        mutable wxRichTextBuffer* m_richText;
        // The stored text; while the text is also a rich text, the document
        // it was made from, which a reading does not give back byte for byte
        // (empty attributes are left out): written as long as the rich text
        // writes what it wrote when it was made (m_madeDocument, hashed).
        mutable CStoredRichText m_stored;
        mutable size_t m_madeDocument = 0;
        // The layout flag of a stored text.
        bool m_storedDirty = true;
        SSize m_cachedSize;
        SRect m_cachedLayoutRect;
        SSize m_cachedLayoutSize;
        double m_margin;
        VerticalAlign m_verticalAlign;
        wxString m_contentId;
        bool m_selected;
        int m_row;
        int m_col;
    };

    // No rows, columns or cells; enabled, editable and marked for layout.
    CGraphicTable();
    ~CGraphicTable() override;

    // Width: the visible columns' widths added; height: the stored height.
    SSize GetSize() const override;
    // A new width is shared out over every column in proportion to the
    // visible ones; when those add up to nothing the widths stay.
    void SetSize(SSize size) override;
    // Lays the table out when it is dirty, then paints it: outside the table
    // editing view only the rows that fit the frame whole.
    void PaintTo(SViewContext const& context) override;
    int GetCursor() const override { return -1; }
    // No rows (columns alone count as empty).
    bool IsEmpty() const override;
    wxString GetToolTip() const override;
    // The element part; from a table also a copy of its grid.
    void Assign(CGraphicBase* source) override;
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    // Surplus cell nodes are ignored and short rows completed with empty
    // cells, so that any file gives a full grid. The store is asked for the
    // cells of the grid first (IResourceInputStore::TakeTableCells); a
    // table it refuses is left empty.
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypeTable; }
    wxString GetTypeName() const override { return wxString(); }
    // Removes the rows and cells; the columns and the dirty flag stay.
    void Clear() override;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColCount() const { return static_cast<int>(m_cols.size()); }
    zuvo::P<CRow> GetRow(int index) const { return m_rows[static_cast<size_t>(index)]; }
    zuvo::P<CCol> GetCol(int index) const { return m_cols[static_cast<size_t>(index)]; }
    // Note the order: column first.
    zuvo::P<CCell> GetCell(int col, int row) const {
        return m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    // The first column whose content id equals the id in any case; -1 for none.
    int GetColIndexByContentId(wxString const& id) const;

    bool GetDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // The table's flag and every cell text's layout flag.
    void SetAllDirty(bool dirty);
    void UpdateIndices();
    // The size of the last layout, millimetres.
    SSize GetLayoutSize() const { return m_layoutSize; }

    // Widens every visible column to its widest unbroken cell line, the
    // columns together at most maxWidth wide (narrowed first where lines may
    // break between words), and gives the table the height of all its rows
    // laid out; the centre stays.
    void FitToContent(double maxWidth);

    // A visible column with no room for text (no more than its cells'
    // margins and 1 mm) gets an equal share of the table's width, the other
    // visible columns narrowed in proportion, so the table keeps its width;
    // a lone column gets 20 mm. False when the column keeps its width.
    bool GiveRoomToCol(int index);

    // Millimetres of room a column gives each character of its texts beyond
    // their measure: the layout at the painting's scale rounds every
    // character's advance to whole pixels, so a word that just fits on the
    // screen may break on paper.
    static constexpr double RoomPerChar = 0.1;
    // Millimetres a sharing by content keeps between the texts of
    // neighbouring columns, margins counting, as far as the room beside the
    // widest words allows.
    static constexpr double TextGap = 1.0;
    // Shares the table's width out over its visible columns by what the
    // rows its frame can show hold (measured with RoomPerChar): each column
    // first gets its widest word, then what is left goes step by step where
    // it saves the rows most lines, until every line is whole; columns of
    // single words (numbers, times) get just their width, and room beyond
    // every line goes to the columns of several words. Narrower than the
    // widest words together, every column gets its widest word's share. The
    // table keeps its width; false (nothing changed) when the columns hold
    // no text.
    bool ShareWidthByContent();
    // Where the frame cuts rows off or a column is narrower than a word of
    // the rows it shows, the width is shared out by content when that leaves
    // fewer cells too narrow for their words, or as few and cuts fewer rows;
    // true when the widths changed.
    bool ImproveColumnWidths();

    // The rows that reach below the table's frame by the last layout, and so
    // are cut off in part or whole; 0 when every row fits.
    int GetCutRowCount() const;
    // The same as the next painting will find it: while the table is dirty
    // its rows are measured as the layout measures them on the screen (the
    // table stays dirty).
    int CountCutRows();

    // A fresh grid of default parts; the dirty flag stays.
    void SetColsAndRows(int cols, int rows);
    // Copies the other table's grid, parts and texts.
    void AssignCells(CGraphicTable* source);

    // The table's own part objects, as they stand.
    struct SGrid {
        std::vector<zuvo::P<CRow>> rows;
        std::vector<zuvo::P<CCol>> cols;
        std::vector<std::vector<zuvo::P<CCell>>> cells;
    };
    SGrid GetGrid() const;
    // Puts those very objects back as the grid (they keep their identity) and
    // gives each the state of the part at the same place of the state table,
    // which must have the grid's shape; then renumbers and marks the table
    // dirty. Grids of parts of another table are refused (false).
    bool RestoreGrid(SGrid const& grid, CGraphicTable const& state);

    // Appends a row of that height with one empty cell per column.
    zuvo::P<CRow> AddRow(double height);
    // count rows at the position, each of the height of the row there (the
    // last row at the end, 10 mm in an empty table) with empty texts that
    // keep that row's first-character styles.
    void InsertRows(int position, int count);
    // count columns at the position; a width of (about) 0 or less gives 20 mm.
    void InsertCols(int position, int count, double width);
    bool DeleteRows(int first, int count);
    bool DeleteCols(int first, int count);
    // The rows change places with their cells.
    void ExchangeRows(int a, int b);
    // Removes every row and cell; the columns stay.
    void ClearRows();

    // Table coordinates of the last layout; null for none. A point on a
    // cell's margin hits no cell; invisible columns are never hit.
    zuvo::P<CRow> GetRowAtPosition(double x, double y) const;
    zuvo::P<CCol> GetColAtPosition(double x, double y) const;
    zuvo::P<CCell> GetCellAtPosition(double x, double y) const;

private:
    // The first pass of the layout: the rows' heights as their texts need
    // them at the columns' widths, the texts laid out on dc at rx, ry
    // rich-text pixels a millimetre; how many rows start within the frame and
    // how many it cuts. Unless all rows are asked for, the rows after the
    // first one cut are only counted.
    struct SRowsFit {
        std::vector<double> heights;
        size_t shown = 0;
        int cut = 0;
    };
    SRowsFit MeasureRows(wxDC& dc, double rx, double ry, bool all);
    // MeasureRows on a context that measures as the screen's painting does.
    SRowsFit MeasureRowsOnScreen(bool all);
    // The cells of the first rows whose widest word, with room for the
    // painting's rounding, is wider than their column.
    int CountNarrowCells(size_t rows) const;
    // Lays the table out for the context, measuring texts on dc.
    void Layout(SViewContext const& context, wxDC& dc);
    // Paints the cells' texts and, in the table editing view, the grid.
    void PaintCells(SViewContext const& context, wxMemoryDC& target);

    std::vector<zuvo::P<CRow>> m_rows;
    std::vector<zuvo::P<CCol>> m_cols;
    std::vector<std::vector<zuvo::P<CCell>>> m_cells;
    bool m_dirty;
    // The last layout measured only the rows down to the first one the
    // frame cuts (the table editor lays the table out again).
    bool m_laidOutInFrame = false;
    SSize m_layoutSize;
};

} // namespace graphics

#endif
