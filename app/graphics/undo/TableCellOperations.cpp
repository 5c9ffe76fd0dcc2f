#include "graphics/undo/TableCellOperations.h"

#include <typeinfo>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/render/SkinManager.h"
#include "zuvo/core/Errors.h"

namespace graphics::components {

// ------------------------------------------------------------------ base

COperationGraphicTableObject::COperationGraphicTableObject(wxString const& name) : COperation(name) {}

COperationGraphicTableObject::~COperationGraphicTableObject() = default;

void COperationGraphicTableObject::AddElement(CGraphicTable::CTableObject* object) {
    if (object == nullptr) throw zuvo::CInvalidArgError("object", "AddElement", this, &typeid(*this));
    m_objects.push_back(object);
}

zuvo::P<CGraphicTable::CTableObject> COperationGraphicTableObject::GetElement(int index) const {
    if (index < 0 || index >= GetElementCount()) {
        throw zuvo::CInvalidArgError("index", "GetElement", this, &typeid(*this));
    }
    return m_objects[static_cast<size_t>(index)];
}

bool COperationGraphicTableObject::Do() {
    m_snapshots.clear();
    for (zuvo::P<CGraphicTable::CTableObject> const& object : m_objects) {
        zuvo::P<CGraphicTable::CTableObject> snapshot = object->CreateNewInstance();
        snapshot->Assign(object.get());
        m_snapshots.push_back(snapshot);
        Apply(*zuvo::cast<CGraphicTable::CCell>(object.get()));
    }
    return true;
}

bool COperationGraphicTableObject::Undo() {
    // Last first: an object listed twice ends with its copy from before the
    // first change.
    for (size_t i = m_snapshots.size(); i-- > 0;) m_objects[i]->Assign(m_snapshots[i].get());
    return true;
}

// ------------------------------------------------------------------ clear

COperationGraphicTableCellClear::COperationGraphicTableCellClear(wxString const& name)
    : COperationGraphicTableObject(name) {}

COperationGraphicTableCellClear::~COperationGraphicTableCellClear() = default;

void COperationGraphicTableCellClear::Apply(CGraphicTable::CCell& cell) {
    cell.Clear();
}

// ------------------------------------------------------------------ rich text

COperationGraphicTableCellSetRichTextBuffer::COperationGraphicTableCellSetRichTextBuffer(wxString const& name)
    : COperationGraphicTableObject(name) {}

COperationGraphicTableCellSetRichTextBuffer::~COperationGraphicTableCellSetRichTextBuffer() = default;

void COperationGraphicTableCellSetRichTextBuffer::SetRichTextBuffer(wxRichTextBuffer const& buffer) {
    m_buffer.reset(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(&buffer));
}

bool COperationGraphicTableCellSetRichTextBuffer::Do() {
    if (!m_buffer) return false;
    return COperationGraphicTableObject::Do();
}

void COperationGraphicTableCellSetRichTextBuffer::Apply(CGraphicTable::CCell& cell) {
    cell.SetRichTextBuffer(*m_buffer);
}

// ------------------------------------------------------------------ style

COperationGraphicTableCellSetStyle::COperationGraphicTableCellSetStyle(wxString const& name,
                                                                       wxRichTextAttr const& style, int flags)
    : COperationGraphicTableObject(name), m_style(new wxRichTextAttr(style)), m_flags(flags) {}

COperationGraphicTableCellSetStyle::~COperationGraphicTableCellSetStyle() = default;

void COperationGraphicTableCellSetStyle::Apply(CGraphicTable::CCell& cell) {
    wxRichTextBuffer* buffer = cell.GetRichTextBuffer();
    if (buffer == nullptr) return;
    // The whole content, whatever layout the buffer had.
    buffer->UpdateRanges();
    buffer->SetStyle(buffer->GetOwnRange(), *m_style, m_flags);
}

} // namespace graphics::components
