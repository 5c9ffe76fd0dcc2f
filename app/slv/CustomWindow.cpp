/*
 * A window that draws itself through PaintTo into a bitmap and then copies the finished picture to
 * the screen in one step, which avoids flicker.
 */
#include "slv/CustomWindow.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace slv {

wxBEGIN_EVENT_TABLE(CCustomWindow, wxWindow)
    EVT_PAINT(CCustomWindow::OnPaint)
wxEND_EVENT_TABLE()

CCustomWindow::CCustomWindow(wxWindow* parent, wxWindowID id, wxPoint const& pos, wxSize const& size, long style,
                             wxString const& name)
    : wxWindow(parent, id, pos, size, style, name) {
    // Keeps the system from erasing the background before each paint, which would flash between
    // two pictures.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window was made before the override above could answer.
    SetCanFocus(false);
}

CCustomWindow::~CCustomWindow() = default;

void CCustomWindow::PaintTo(wxDC&) {}

void CCustomWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    // A bitmap cannot be made with an empty side.
    if (width <= 0 || height <= 0) return;
    wxBitmap buffer(width, height);
    wxMemoryDC memory(buffer);
    PaintTo(memory);
    dc.Blit(0, 0, width, height, &memory, 0, 0, wxCOPY, false);
    memory.SelectObject(wxNullBitmap);
}

} // namespace slv
