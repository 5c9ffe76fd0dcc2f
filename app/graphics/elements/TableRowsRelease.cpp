/*
 * Spreads the freeing of table rows over idle events. Add queues a batch on the main thread and
 * frees it at once on another thread or without an application; OnIdle then releases a slice at a
 * time until the queue is empty.
 */
#include "graphics/elements/TableRowsRelease.h"

#include <wx/app.h>
#include <wx/thread.h>

namespace graphics {

CTableRowsRelease& CTableRowsRelease::Get() {
    // Never destroyed: the process takes back what waits at its end.
    static CTableRowsRelease* const instance = new CTableRowsRelease();
    return *instance;
}

void CTableRowsRelease::Add(Rows&& rows) {
    if (rows.empty()) return;
    if (!wxIsMainThread() || wxTheApp == nullptr) {
        Rows gone(std::move(rows));
        return;
    }
    if (m_app.get() != wxTheApp) {
        m_app = wxTheApp;
        wxTheApp->Bind(wxEVT_IDLE, &CTableRowsRelease::OnIdle, this);
    }
    // Counted before the move, which leaves rows empty.
    m_pending += rows.size();
    m_batches.push_back(std::move(rows));
    // Without this, the release could wait until some other event arrives.
    wxWakeUpIdle();
}

bool CTableRowsRelease::ReleaseSome(std::chrono::milliseconds budget) {
    auto const end = std::chrono::steady_clock::now() + budget;
    size_t count = 0;
    while (!m_batches.empty()) {
        Rows& batch = m_batches.front();
        if (batch.empty()) {
            m_batches.pop_front();
            continue;
        }
        // Taken out first: a cell's text going may not reach this list.
        std::vector<zuvo::P<CGraphicTable::CCell>> row(std::move(batch.back()));
        batch.pop_back();
        --m_pending;
        row.clear();
        // The clock is read once per 16 rows, so even a zero budget makes progress: 40 rows go as
        // 16, 16 and 8.
        if (++count % 16 == 0 && std::chrono::steady_clock::now() >= end) break;
    }
    while (!m_batches.empty() && m_batches.front().empty()) m_batches.pop_front();
    return !m_batches.empty();
}

void CTableRowsRelease::ReleaseAll() {
    while (ReleaseSome(std::chrono::milliseconds(1000))) {
    }
}

void CTableRowsRelease::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_batches.empty()) return;
    if (ReleaseSome(Slice)) event.RequestMore();
}

} // namespace graphics
