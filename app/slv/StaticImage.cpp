/*
 * Paints one picture over a plain button-face ground and, when no size was asked for, makes the
 * window as large as the picture.
 */
#include "slv/StaticImage.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace slv {

CStaticImage::CStaticImage(wxWindow* parent, int id, wxBitmap const& bitmap, wxPoint const& pos, wxSize const& size,
                           long style, wxString const& name)
    : CCustomWindow(parent, id, pos, size, style, name), m_Bitmap(bitmap) {
    // Only a size left wholly at its default is replaced: a 48 × 32 picture then gives a 48 × 32
    // window, while (100, -1) is left alone. The two -1 values with wxSIZE_USE_EXISTING keep the
    // position.
    if (size == wxDefaultSize && m_Bitmap.IsOk())
        SetSize(-1, -1, m_Bitmap.GetWidth(), m_Bitmap.GetHeight(), wxSIZE_USE_EXISTING);
}

CStaticImage::~CStaticImage() = default;

void CStaticImage::PaintTo(wxDC& dc) {
    wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Smoothed edges of the rectangle would leave the outermost pixels
    // partly unpainted.
    dc.SetBackground(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    dc.DrawRectangle(0, 0, width, height);
    if (m_Bitmap.IsOk()) dc.DrawBitmap(m_Bitmap, 0, 0, true);
}

} // namespace slv
