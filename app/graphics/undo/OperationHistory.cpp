#include "graphics/undo/OperationHistory.h"

#include <typeinfo>

#include "graphics/undo/Operation.h"
#include "zuvo/core/Errors.h"

namespace graphics::components {

COperationHistory::COperationHistory() : m_current(-1), m_maximum(99999) {}

COperationHistory::~COperationHistory() = default;

bool COperationHistory::Do(COperation* operation) {
    if (operation == nullptr) throw zuvo::CInvalidArgError("operation", "Do", this, &typeid(*this));
    // Held while it runs, so that a caller's temporary survives a throw.
    zuvo::P<COperation> held(operation);
    if (!operation->Do()) return false;
    while (m_current < GetCount() - 1) m_entries.pop_back();
    while (GetCount() > 0 && GetCount() > m_maximum) m_entries.pop_front();
    m_current = GetCount();
    m_entries.push_back(held);
    return true;
}

bool COperationHistory::Undo() {
    if (m_entries.empty() || m_current < 0) return false;
    int const index = m_current--;
    // Held while it runs: nothing the operation does may free it meanwhile.
    zuvo::P<COperation> entry = m_entries[static_cast<size_t>(index)];
    return entry->Undo();
}

bool COperationHistory::Redo() {
    if (m_entries.empty() || m_current >= GetCount() - 1) return false;
    ++m_current;
    zuvo::P<COperation> entry = m_entries[static_cast<size_t>(m_current)];
    return entry->Do();
}

zuvo::P<COperation> COperationHistory::GetUndoOperation() const {
    if (m_current < 0 || m_current >= GetCount()) return nullptr;
    return m_entries[static_cast<size_t>(m_current)];
}

zuvo::P<COperation> COperationHistory::GetRedoOperation() const {
    if (m_current + 1 >= GetCount()) return nullptr;
    return m_entries[static_cast<size_t>(m_current + 1)];
}

void COperationHistory::Clear() {
    m_current = -1;
    // Released after the history is consistent, so an operation's destructor
    // sees an empty history.
    std::deque<zuvo::P<COperation>> entries;
    entries.swap(m_entries);
}

} // namespace graphics::components
