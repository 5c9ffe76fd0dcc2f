#include "graphics/components/ColorPicker.h"

#include <exception>

#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "zuvo/services/LogManager.h"

namespace graphics::components {

wxDEFINE_EVENT(wxEVT_COLOR_CHANGED, CColorEvent);

// ------------------------------------------------------------------ event

CColorEvent::CColorEvent(wxEventType eventType, int id) : wxNotifyEvent(eventType, id) {}

CColorEvent::CColorEvent(CColorEvent const& other) : wxNotifyEvent(other), m_colour(other.m_colour) {}

wxEvent* CColorEvent::Clone() const {
    return new CColorEvent(*this);
}

// ------------------------------------------------------------------ picker

wxBEGIN_EVENT_TABLE(CColorPicker, wxControl)
    EVT_PAINT(CColorPicker::OnPaint)
    EVT_MOUSE_EVENTS(CColorPicker::OnMouseEvents)
    EVT_SIZE(CColorPicker::OnSize)
wxEND_EVENT_TABLE()

CColorPicker::~CColorPicker() {
    if (HasCapture()) ReleaseMouse();
}

bool CColorPicker::Create(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long,
                          wxValidator const& validator, wxString const& name) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxNO_BORDER | wxCLIP_CHILDREN, validator, name)) return false;
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
        SetForegroundColour(parent->GetForegroundColour());
        SetFont(parent->GetFont());
    }
    SetCursor(wxCursor(wxCURSOR_HAND));
    Refresh(false);
    return true;
}

wxSize CColorPicker::DoGetBestSize() const {
    const_cast<CColorPicker*>(this)->InvalidateBestSize();
    return wxSize(100, 30);
}

void CColorPicker::SetColor(wxColour const& colour) {
    m_colour = colour;
    Refresh(false);
}

void CColorPicker::Paint(wxDC& dc) {
    wxSize const size = GetClientSize();
    wxColour const frame = IsEnabled() ? GetForegroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    dc.SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(frame, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!IsEnabled() || !m_colour.IsOk()) return;
    dc.SetBrush(wxBrush(m_colour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(m_colour, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(2, 2, size.x - 4, size.y - 4);
}

void CColorPicker::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    Paint(dc);
}

void CColorPicker::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

void CColorPicker::OnMouseEvents(wxMouseEvent& event) {
    bool refresh = true;
    try {
        if (event.LeftDown()) {
            if (!HasCapture()) CaptureMouse();
        } else if (event.LeftUp()) {
            if (HasCapture()) ReleaseMouse();
            wxSize const size = GetClientSize();
            if (wxRect(0, 0, size.x, size.y).Contains(event.GetPosition())) openColorDialog();
        } else if (!event.LeftDClick() && !event.Entering() && !event.Leaving()) {
            refresh = false;
        }
    } catch (std::exception const& error) {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("graphics"), zuvo::String(error.what()));
    } catch (...) {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("graphics"),
                                                         zuvo::String("CColorPicker: unknown error"));
    }
    if (refresh) Refresh(false);
}

void CColorPicker::openColorDialog() {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(m_colour);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    m_colour = dialog.GetColourData().GetColour();
    Refresh(false);
    fireColorChangedEvent();
}

void CColorPicker::fireColorChangedEvent() {
    CColorEvent event(wxEVT_COLOR_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetColor(m_colour);
    GetEventHandler()->ProcessEvent(event);
}

} // namespace graphics::components
