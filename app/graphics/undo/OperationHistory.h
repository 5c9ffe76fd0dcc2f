// The undo and redo list of performed operations.
#ifndef GRAPHICS_UNDO_OPERATIONHISTORY_H
#define GRAPHICS_UNDO_OPERATIONHISTORY_H

#include <deque>

#include "zuvo/core/Object.h"

namespace graphics::components {

class COperation;

// Entries 0 .. current are performed and can be undone, newest first; the
// entries after current were undone and can be redone, oldest first.
class COperationHistory : public zuvo::CObject {
public:
    COperationHistory();
    ~COperationHistory() override;
    COperationHistory(COperationHistory const&) = delete;
    COperationHistory& operator=(COperationHistory const&) = delete;

    // How many older entries may stay when a new one is recorded (99999 at
    // first); takes effect at the next Do.
    void SetMaxOperations(int maximum) { m_maximum = maximum; }
    int GetMaxOperations() const { return m_maximum; }

    // Runs the operation's Do and records it only when that returns true; the
    // entries that could be redone are then dropped. An exception from the
    // operation leaves the history as it was. Throws zuvo::CInvalidArgError
    // for null.
    bool Do(COperation* operation);
    // Steps back, then runs the Undo of the entry it stepped over; false and
    // no change when there is nothing to undo. The step stays when the
    // operation throws.
    bool Undo();
    // Steps forward, then runs that entry's Do again; false and no change when
    // there is nothing to redo. The step stays when the operation throws.
    bool Redo();

    bool UndoAvailable() const { return m_current >= 0; }
    bool RedoAvailable() const { return m_current < GetCount() - 1; }
    // What Undo would revert, null when nothing.
    zuvo::P<COperation> GetUndoOperation() const;
    // What Redo would perform, null when nothing.
    zuvo::P<COperation> GetRedoOperation() const;
    // Lets go of every entry.
    void Clear();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The last performed entry, -1 when there is nothing to undo.
    int GetCurrent() const { return m_current; }

private:
    std::deque<zuvo::P<COperation>> m_entries;
    int m_current;
    int m_maximum;
};

} // namespace graphics::components

#endif
