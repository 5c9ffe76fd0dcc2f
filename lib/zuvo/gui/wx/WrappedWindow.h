// A host application's wxWindow as a toolkit window, above all as the parent
// of toolkit windows. For the wxWidgets back-end and its users only.
#ifndef ZUVO_GUI_WX_WRAPPEDWINDOW_H
#define ZUVO_GUI_WX_WRAPPEDWINDOW_H

#include "zuvo/gui/controls/TextDisplay.h"

class wxWindow;

namespace zuvo {
namespace gui {
namespace wx {

// Has a plain wx core over the host window from its construction on, so it
// has a display link without a parent; its children make their native windows
// inside the host window. The host window is never created or destroyed here
// and must outlive the wrapper. The core has no window system: mouse-cross
// listeners are kept but the crossing is not tracked. GUI thread only.
class ZUVO_API CWrappedWindow : public CTextDisplay, public virtual IWindow {
public:
    // Takes over the host window's position, size, visibility and enabling.
    // A null host window gives a hidden, disabled window without a core.
    CWrappedWindow(wxWindow* window, TConstOptArg<IValueList> options = nil,
                   TOptArg<IWindowSystem> windowSystem = nil);
    ~CWrappedWindow() override;
    CWrappedWindow(CWrappedWindow const&) = delete;
    CWrappedWindow& operator=(CWrappedWindow const&) = delete;

    wxWindow* getHostWindow() const { return m_hostWindow; }

protected:
    // A new core over the host window; the previous one goes after it exists.
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    wxWindow* m_hostWindow;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
