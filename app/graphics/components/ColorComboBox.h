// A read-only drop-down list of colours drawn as swatches, without texts. It
// starts with a palette of 28 colours; a colour set from outside that is not
// in the list is appended.
#ifndef GRAPHICS_COMPONENTS_COLORCOMBOBOX_H
#define GRAPHICS_COMPONENTS_COLORCOMBOBOX_H

#include <wx/clntdata.h>
#include <wx/colour.h>
#include <wx/odcombo.h>

namespace graphics::components {

// The colour of one list entry.
class CColorClientData : public wxClientData {
public:
    explicit CColorClientData(wxColour const& colour) : m_colour(colour) {}
    void SetColor(wxColour const& colour) { m_colour = colour; }
    wxColour GetColor() const { return m_colour; }

private:
    wxColour m_colour;
};

class CColorComboBox : public wxOwnerDrawnComboBox {
public:
    CColorComboBox(wxWindow* parent, int id, wxPoint pos = wxDefaultPosition, wxSize size = wxDefaultSize);

    // Appends an entry of the colour; its index.
    int AddColor(wxColour const& colour);
    // Selects the first entry of exactly that colour (alpha included) and
    // returns true; else appends it, selects it and returns false.
    bool SetColor(wxColour const& colour);
    // The selected colour; (0, 0, 0, 0) when nothing is selected.
    wxColour GetColor() const;
    // The entry's colour; invalid for an index out of range.
    wxColour GetColorAt(int index) const;

    void SetLabel(wxString const& label) override;
    wxString GetLabel() const override { return m_label; }

    // A swatch of the entry's colour outlined in a lighter one (each channel
    // × 1.1, wrapping above 255); nothing for no entry or when disabled.
    void OnDrawItem(wxDC& dc, wxRect const& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, wxRect const& rect, int item, int flags) const override;

    // The outline colour of a swatch.
    static wxColour OutlineColor(wxColour const& colour);

private:
    void onComboBox(wxCommandEvent& event);

    wxString m_label;

    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
