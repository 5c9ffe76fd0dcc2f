// A small control that shows one colour as a swatch in a frame. A click opens
// the system's colour dialog; a colour confirmed there becomes the picker's
// and is announced with wxEVT_COLOR_CHANGED (also when it is the same colour).
#ifndef GRAPHICS_COMPONENTS_COLORPICKER_H
#define GRAPHICS_COMPONENTS_COLORPICKER_H

#include <wx/colour.h>
#include <wx/control.h>
#include <wx/event.h>

namespace graphics::components {

class CColorEvent : public wxNotifyEvent {
public:
    // An invalid colour.
    explicit CColorEvent(wxEventType eventType = wxEVT_NULL, int id = 0);
    CColorEvent(CColorEvent const& other);

    wxEvent* Clone() const override;
    void SetColor(wxColour const& colour) { m_colour = colour; }
    wxColour GetColor() const { return m_colour; }

private:
    wxColour m_colour;
};

wxDECLARE_EVENT(wxEVT_COLOR_CHANGED, CColorEvent);

class CColorPicker : public wxControl {
public:
    CColorPicker() {}
    CColorPicker(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize,
                 long style = 0, wxValidator const& validator = wxDefaultValidator,
                 wxString const& name = "CColorPicker") {
        Create(parent, id, pos, size, style, validator, name);
    }
    ~CColorPicker() override;

    // The style is not used: no border, clipped children, the hand cursor and
    // the parent's colours and font.
    bool Create(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize,
                long style = 0, wxValidator const& validator = wxDefaultValidator,
                wxString const& name = "CColorPicker");

    // Repaints; sends no event.
    void SetColor(wxColour const& colour);
    wxColour GetColor() const { return m_colour; }

    // The frame in the foreground colour (grey text colour when disabled)
    // over the background; the swatch only when enabled.
    void Paint(wxDC& dc);
    // Shows the colour dialog; a confirmed colour is taken and announced.
    void openColorDialog();
    void fireColorChangedEvent();

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseEvents(wxMouseEvent& event);

    wxColour m_colour;

    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
