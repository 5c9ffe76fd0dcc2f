/*
 * Keeps a heap copy of the given wxCursor and hands out a reference that lasts as long as its
 * holder.
 */
#include "zuvo/gui/wx/MouseCursor.h"

#include <wx/cursor.h>

namespace zuvo {
namespace gui {
namespace wx {

CMouseCursor::CMouseCursor(wxCursor const& cursor) : m_cursor(new wxCursor(cursor)) {}

CMouseCursor::~CMouseCursor() {}

wxCursor const& CMouseCursor::getWxCursor() const {
    return *m_cursor;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
