// A push button painted with the skin's faces (normal, under the mouse,
// pressed) stretched over the control, an optional icon and a label below
// it. Releasing the left button over it sends wxEVT_BUTTON like a wxButton.
#ifndef GRAPHICS_COMPONENTS_BUTTON_H
#define GRAPHICS_COMPONENTS_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

namespace graphics {
namespace components {

class CButton : public wxControl {
public:
    CButton() { Init(); }
    CButton(wxWindow* parent, int id, wxString const& label, wxBitmap const& bitmap = wxNullBitmap,
            wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize, long style = 0,
            wxValidator const& validator = wxDefaultValidator, wxString const& name = "CButton") {
        Init();
        Create(parent, id, label, bitmap, pos, size, style, validator, name);
    }
    ~CButton() override;

    // The style is not used: the control has no border and clips its children.
    // Colours and font are the parent's.
    bool Create(wxWindow* parent, int id, wxString const& label, wxBitmap const& bitmap,
                wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize, long style = 0,
                wxValidator const& validator = wxDefaultValidator, wxString const& name = "CButton");

    // Centres icon and label, one above the other, in the control.
    void LayoutButton();
    // Sends wxEVT_BUTTON with the value as extra long, at once.
    void FireEvent(int value);
    // Background, face for the state, icon and label; the label in the
    // grey-text colour when disabled.
    void Paint(wxDC& dc);

    // The label painted below the icon.
    wxString GetText() const { return m_label; }
    wxPoint GetIconPosition() const { return m_iconPos; }
    wxPoint GetLabelPosition() const { return m_labelPos; }
    int GetPressCount() const { return m_pressCount; }
    bool IsHover() const { return m_hover; }
    // A button for the mouse: it shows no keyboard focus and takes no key,
    // so Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseEvents(wxMouseEvent& event);
    void HandleMouse(wxMouseEvent& event);
    // Entering or leaving; false when the pointer was there already. With the
    // left button held on a captured button the press count follows.
    bool SetHover(bool hover, bool leftDown);
    // Width and height of the label in the button's font; 0 for none.
    wxSize LabelExtent() const;

    wxString m_label;
    bool m_hover;
    int m_textMargin;
    int m_iconMargin;
    int m_gap;
    int m_pressCount;
    wxBitmap m_icon;
    wxPoint m_iconPos;
    wxPoint m_labelPos;

    wxDECLARE_EVENT_TABLE();
};

} // namespace components
} // namespace graphics

#endif
