// Mouse cursors of the wxWidgets back-end. For the back-end only: the cursors
// hand out wxWidgets cursors.
#ifndef ZUVO_GUI_WX_MOUSECURSOR_H
#define ZUVO_GUI_WX_MOUSECURSOR_H

#include <memory>

#include "zuvo/gui/drawing/MouseCursor.h"

class wxCursor;

namespace zuvo {
namespace gui {
namespace wx {

// A toolkit cursor that carries a wxCursor; window cores accept only cursors
// that offer it.
class ZUVO_API IWXMouseCursor : public virtual IMouseCursor {
public:
    // The cursor's own wxCursor, the same object on every call.
    virtual wxCursor const& getWxCursor() const = 0;
};

// A wxCursor, kept as a copy that shares the data of the cursor it was made
// from; it never changes. Used on the GUI thread only.
class ZUVO_API CMouseCursor : public CObject, public virtual IWXMouseCursor {
public:
    explicit CMouseCursor(wxCursor const& cursor);
    ~CMouseCursor() override;
    CMouseCursor(CMouseCursor const&) = delete;
    CMouseCursor& operator=(CMouseCursor const&) = delete;

    wxCursor const& getWxCursor() const override;

private:
    std::unique_ptr<wxCursor> m_cursor;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
