// A window that paints itself whole, double-buffered, through one operation
// that subclasses override.
#ifndef SLV_CUSTOMWINDOW_H
#define SLV_CUSTOMWINDOW_H

#include <wx/window.h>

namespace slv {

class CCustomWindow : public wxWindow {
public:
    // The background is not erased: the window paints every pixel itself.
    CCustomWindow(wxWindow* parent, wxWindowID id, wxPoint const& pos = wxDefaultPosition,
                  wxSize const& size = wxDefaultSize, long style = 0, wxString const& name = wxPanelNameStr);
    ~CCustomWindow() override;

    // Draws the window's content into a context of the client size; draws
    // nothing here.
    virtual void PaintTo(wxDC& dc);
    // A picture only: Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    // Paints the whole client area through PaintTo on a bitmap, then copies
    // it to the window in one block; nothing for an empty client area.
    void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
