#include "graphics/components/ColorComboBox.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

namespace graphics::components {

namespace {

unsigned char const Palette[28][3] = {
    {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {192, 192, 192}, {128, 0, 0},     {255, 0, 0},
    {128, 128, 0},   {255, 255, 0},   {0, 128, 0},     {0, 255, 0},     {0, 128, 128},   {0, 255, 255},
    {0, 0, 128},     {0, 0, 255},     {128, 0, 128},   {123, 123, 123}, {128, 128, 64},  {255, 255, 128},
    {0, 64, 64},     {0, 255, 128},   {0, 128, 255},   {128, 255, 255}, {0, 64, 128},    {128, 128, 255},
    {128, 0, 255},   {255, 0, 128},   {128, 64, 0},    {255, 128, 64}};

unsigned char Lighter(unsigned char channel) {
    int v = static_cast<int>(channel * 1.1);
    while (v > 255) v -= 255;
    return static_cast<unsigned char>(v);
}

} // namespace

wxBEGIN_EVENT_TABLE(CColorComboBox, wxOwnerDrawnComboBox)
    EVT_COMBOBOX(wxID_ANY, CColorComboBox::onComboBox)
wxEND_EVENT_TABLE()

CColorComboBox::CColorComboBox(wxWindow* parent, int id, wxPoint pos, wxSize size)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY | wxCB_DROPDOWN,
                           wxDefaultValidator, wxComboBoxNameStr) {
    for (auto const& rgb : Palette) AddColor(wxColour(rgb[0], rgb[1], rgb[2]));
    SetLabel("Colorcombo");
}

int CColorComboBox::AddColor(wxColour const& colour) {
    return Append(wxEmptyString, new CColorClientData(colour));
}

wxColour CColorComboBox::GetColorAt(int index) const {
    if (index < 0 || index >= static_cast<int>(GetCount())) return wxColour();
    auto* data = static_cast<CColorClientData*>(GetClientObject(static_cast<unsigned int>(index)));
    return data != nullptr ? data->GetColor() : wxColour();
}

bool CColorComboBox::SetColor(wxColour const& colour) {
    int const count = static_cast<int>(GetCount());
    for (int i = 0; i < count; ++i) {
        if (GetColorAt(i) != colour) continue;
        if (GetSelection() != i) SetSelection(i);
        return true;
    }
    SetSelection(AddColor(colour));
    return false;
}

wxColour CColorComboBox::GetColor() const {
    int const selection = GetSelection();
    if (selection == wxNOT_FOUND) return wxColour(0, 0, 0, 0);
    return GetColorAt(selection);
}

void CColorComboBox::SetLabel(wxString const& label) {
    m_label = label;
    Refresh(true);
}

wxColour CColorComboBox::OutlineColor(wxColour const& colour) {
    return wxColour(Lighter(colour.Red()), Lighter(colour.Green()), Lighter(colour.Blue()), 255);
}

void CColorComboBox::OnDrawItem(wxDC& dc, wxRect const& rect, int item, int) const {
    if (item == wxNOT_FOUND || !IsEnabled()) return;
    wxColour const colour = GetColorAt(item);
    if (!colour.IsOk()) return;
    wxRect const swatch(rect.x + 1, rect.y + 2, rect.width - 4, rect.height - 4);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(swatch);
    dc.SetPen(wxPen(OutlineColor(colour), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(swatch);
}

wxCoord CColorComboBox::OnMeasureItem(size_t) const {
    return -1;
}

wxCoord CColorComboBox::OnMeasureItemWidth(size_t) const {
    return -1;
}

void CColorComboBox::OnDrawBackground(wxDC& dc, wxRect const& rect, int item, int flags) const {
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

void CColorComboBox::onComboBox(wxCommandEvent& event) {
    Refresh(false);
    event.Skip();
}

} // namespace graphics::components
