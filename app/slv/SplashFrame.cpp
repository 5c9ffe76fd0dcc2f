/*
 * Shows the skin's splash picture in a borderless window of the same size. The constructor uses
 * the picture only to set the size, and OnPaint asks CSkinManager for it again, so the frame keeps
 * no pointer; both have a branch for a missing picture.
 */
#include "slv/SplashFrame.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "slv/SkinManager.h"

namespace slv {

wxSize const CSplashFrame::FallbackSize(320, 200);

wxBEGIN_EVENT_TABLE(CSplashFrame, wxFrame)
    EVT_PAINT(CSplashFrame::OnPaint)
wxEND_EVENT_TABLE()

CSplashFrame::CSplashFrame(wxWindow* parent) {
    // No caption, border, menu or close box; not in the task bar. Without
    // wxBORDER_NONE the window would still ask for a border.
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
           wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxBORDER_NONE, wxFrameNameStr);
    wxBitmap* splash = CSkinManager::Get()->GetBitmap(BITMAP_SPLASH_FRAME, true);
    if (splash != nullptr) {
        SetClientSize(splash->GetWidth(), splash->GetHeight());
    } else {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        SetClientSize(FallbackSize);
    }
    Layout();
}

CSplashFrame::~CSplashFrame() = default;

void CSplashFrame::OnPaint(wxPaintEvent&) {
    // A paint handler has to create a wxPaintDC whatever it then draws, or the window may stay
    // marked as needing a repaint.
    wxPaintDC dc(this);
    wxBitmap* splash = CSkinManager::Get()->GetBitmap(BITMAP_SPLASH_FRAME, true);
    if (splash != nullptr) {
        dc.DrawBitmap(*splash, 0, 0, false);
    } else {
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), wxBRUSHSTYLE_SOLID));
        dc.Clear();
    }
}

} // namespace slv
