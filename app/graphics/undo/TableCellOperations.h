// The undoable changes of table cells made while a table is edited: clearing,
// a new rich text and a text style. Every Do first keeps a detached copy of
// each cell as it is, and Undo assigns the copies back. The operations work
// on cells only; any other table object throws zuvo::CCastError at the Do,
// after the cells before it were changed.
#ifndef GRAPHICS_UNDO_TABLECELLOPERATIONS_H
#define GRAPHICS_UNDO_TABLECELLOPERATIONS_H

#include <memory>
#include <vector>

#include "graphics/elements/GraphicTable.h"
#include "graphics/undo/Operation.h"

class wxRichTextAttr;
class wxRichTextBuffer;

namespace graphics::components {

// The list of table objects an operation works on, in the order they were
// added (the same object may be added twice), and the copies taken by the
// last Do. Undo before any Do changes nothing.
class COperationGraphicTableObject : public COperation {
public:
    explicit COperationGraphicTableObject(wxString const& name);
    ~COperationGraphicTableObject() override;

    // Throws zuvo::CInvalidArgError for null.
    void AddElement(CGraphicTable::CTableObject* object);
    // Throws zuvo::CInvalidArgError for an index out of range.
    zuvo::P<CGraphicTable::CTableObject> GetElement(int index) const;
    int GetElementCount() const { return static_cast<int>(m_objects.size()); }

    // Copies every object, then changes each cell as the kind says.
    bool Do() override;
    // Assigns the copies of the last Do back, the last object first.
    bool Undo() override;

protected:
    // The kind's change of one cell.
    virtual void Apply(CGraphicTable::CCell& cell) = 0;

private:
    std::vector<zuvo::P<CGraphicTable::CTableObject>> m_objects;
    std::vector<zuvo::P<CGraphicTable::CTableObject>> m_snapshots;
};

// Empties the cells.
class COperationGraphicTableCellClear : public COperationGraphicTableObject {
public:
    explicit COperationGraphicTableCellClear(wxString const& name);
    ~COperationGraphicTableCellClear() override;

protected:
    void Apply(CGraphicTable::CCell& cell) override;
};

// Gives the cells copies of one rich text.
class COperationGraphicTableCellSetRichTextBuffer : public COperationGraphicTableObject {
public:
    explicit COperationGraphicTableCellSetRichTextBuffer(wxString const& name);
    ~COperationGraphicTableCellSetRichTextBuffer() override;

    // Keeps a copy made by the skin manager as the text to apply.
    void SetRichTextBuffer(wxRichTextBuffer const& buffer);
    // The operation's own copy; null before SetRichTextBuffer.
    wxRichTextBuffer* GetRichTextBuffer() const { return m_buffer.get(); }

    // False, changing nothing, while no text is set.
    bool Do() override;

protected:
    void Apply(CGraphicTable::CCell& cell) override;

private:
    std::unique_ptr<wxRichTextBuffer> m_buffer;
};

// Applies a style to the whole text of every cell that has one, with the
// rich-text set-style flags given (with-undo 0x01, optimise 0x02, paragraphs
// only 0x04, characters only 0x08). Empty cells stay empty.
class COperationGraphicTableCellSetStyle : public COperationGraphicTableObject {
public:
    COperationGraphicTableCellSetStyle(wxString const& name, wxRichTextAttr const& style, int flags);
    ~COperationGraphicTableCellSetStyle() override;

protected:
    void Apply(CGraphicTable::CCell& cell) override;

private:
    std::unique_ptr<wxRichTextAttr> m_style;
    int m_flags;
};

} // namespace graphics::components

#endif
