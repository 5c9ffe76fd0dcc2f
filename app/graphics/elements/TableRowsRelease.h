// The cells of a large table are given back while the program is idle, a
// slice at a time, instead of all at once when the table goes: closing a
// project, undoing a change to a long track list or ending the program then
// returns at once and the windows stay drawn. What still waits when the
// program ends goes with the process.
//
// GUI thread only; a table that goes on another thread frees its cells there.
#ifndef GRAPHICS_ELEMENTS_TABLEROWSRELEASE_H
#define GRAPHICS_ELEMENTS_TABLEROWSRELEASE_H

#include <chrono>
#include <cstddef>
#include <deque>
#include <vector>

#include <wx/weakref.h>

#include "graphics/elements/GraphicTable.h"

class wxEvtHandler;
class wxIdleEvent;

namespace graphics {

class CTableRowsRelease {
public:
    using Rows = std::vector<std::vector<zuvo::P<CGraphicTable::CCell>>>;

    // Tables of fewer cells free them at once.
    static constexpr size_t LeastCells = 2000;
    // The time one idle turn gives back for.
    static constexpr std::chrono::milliseconds Slice{8};

    // The process's one instance; it is never destroyed.
    static CTableRowsRelease& Get();

    // Takes the rows to give back later (at once off the GUI thread or
    // without an application).
    void Add(Rows&& rows);
    // Gives back rows for about the time given; true while more waits.
    bool ReleaseSome(std::chrono::milliseconds budget);
    // Gives back every row that waits.
    void ReleaseAll();
    // The rows that wait.
    size_t GetPendingRows() const { return m_pending; }

private:
    CTableRowsRelease() = default;
    void OnIdle(wxIdleEvent& event);

    std::deque<Rows> m_batches;
    size_t m_pending = 0;
    // The application whose idle time is used.
    wxWeakRef<wxEvtHandler> m_app;
};

} // namespace graphics

#endif
