#include "graphics/components/Button.h"

#include <algorithm>
#include <exception>

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "graphics/render/SkinManager.h"
#include "wxutil/ThemeColours.h"
#include "zuvo/services/LogManager.h"

namespace graphics {
namespace components {

namespace {

// The mean colour of the face over the background within the rectangle.
wxColour ColourUnder(wxBitmap const& face, wxRect rect, wxColour const& background) {
    wxImage const image = face.ConvertToImage();
    rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    if (rect.IsEmpty()) return background;
    double sum[3] = {0, 0, 0};
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            double const alpha = image.HasAlpha() ? image.GetAlpha(x, y) / 255.0 : 1.0;
            sum[0] += alpha * image.GetRed(x, y) + (1 - alpha) * background.Red();
            sum[1] += alpha * image.GetGreen(x, y) + (1 - alpha) * background.Green();
            sum[2] += alpha * image.GetBlue(x, y) + (1 - alpha) * background.Blue();
        }
    double const count = static_cast<double>(rect.width) * rect.height;
    return wxColour(static_cast<unsigned char>(sum[0] / count), static_cast<unsigned char>(sum[1] / count),
                    static_cast<unsigned char>(sum[2] / count));
}

} // namespace

wxBEGIN_EVENT_TABLE(CButton, wxControl)
    EVT_PAINT(CButton::OnPaint)
    EVT_MOUSE_EVENTS(CButton::OnMouseEvents)
    EVT_SIZE(CButton::OnSize)
wxEND_EVENT_TABLE()

void CButton::Init() {
    m_hover = false;
    m_textMargin = 4;
    m_iconMargin = 2;
    m_gap = 2;
    m_pressCount = 0;
}

CButton::~CButton() {
    if (HasCapture()) ReleaseMouse();
}

bool CButton::Create(wxWindow* parent, int id, wxString const& label, wxBitmap const& bitmap, wxPoint const& pos,
                     wxSize const& size, long, wxValidator const& validator, wxString const& name) {
    m_label = label;
    if (bitmap.IsOk()) m_icon = bitmap;
    // Everything is painted here, double-buffered.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxNO_BORDER | wxCLIP_CHILDREN, validator, name)) return false;
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
        SetForegroundColour(parent->GetForegroundColour());
        SetFont(parent->GetFont());
    }
    LayoutButton();
    Refresh();
    return true;
}

wxSize CButton::LabelExtent() const {
    if (m_label.empty()) return wxSize(0, 0);
    int w = 0, h = 0;
    GetTextExtent(m_label, &w, &h);
    return wxSize(w, h);
}

void CButton::LayoutButton() {
    wxSize const size = GetClientSize();
    wxSize const text = LabelExtent();
    bool const icon = m_icon.IsOk();
    int content = text.y;
    if (icon) content += m_icon.GetHeight();
    if (icon && !m_label.empty()) content += m_gap;
    int y = size.y / 2 - content / 2;
    if (icon) {
        m_iconPos = wxPoint(size.x / 2 - m_icon.GetWidth() / 2, y);
        y += m_icon.GetHeight() + m_gap;
    }
    if (!m_label.empty()) m_labelPos = wxPoint(size.x / 2 - text.x / 2, y);
}

wxSize CButton::DoGetBestSize() const {
    const_cast<CButton*>(this)->InvalidateBestSize();
    wxSize const text = LabelExtent();
    bool const icon = m_icon.IsOk();
    bool const label = !m_label.empty();
    int width = std::max(label ? text.x + 2 * m_textMargin : 0, icon ? m_icon.GetWidth() + 2 * m_iconMargin : 0);
    int height = (icon ? m_icon.GetHeight() : 0) + text.y + (icon && label ? m_gap : 0);
    return wxSize(width, height);
}

void CButton::FireEvent(int value) {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    event.SetExtraLong(value);
    GetEventHandler()->ProcessEvent(event);
}

void CButton::Paint(wxDC& dc) {
    wxSize const size = GetClientSize();
    wxColour const background = GetBackgroundColour();
    // Filled without an outline, which smoothing would leave half drawn at
    // the right and bottom edges.
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    wxString const& faceName = m_pressCount != 0 ? BITMAP_BUTTON_PRESSED
                               : m_hover         ? BITMAP_BUTTON_HOVER
                                                 : BITMAP_BUTTON_NORMAL;
    // Without its face file the button shows the background alone.
    wxColour behind = background;
    wxRect const label(m_labelPos, LabelExtent());
    if (wxBitmap* face = CSkinManager::getGlobalInstance()->GetBitmap(faceName, size.x, size.y, true)) {
        dc.DrawBitmap(*face, 0, 0, true);
        if (!m_label.empty()) behind = ColourUnder(*face, label, background);
    }
    // The parent's text colour where it reads on the face.
    wxColour const text = IsEnabled() ? wxutil::ReadableOn(behind, GetForegroundColour())
                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    if (m_icon.IsOk()) dc.DrawBitmap(m_icon, m_iconPos.x, m_iconPos.y, true);
    if (!m_label.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextBackground(background);
        dc.SetTextForeground(text);
        dc.DrawText(m_label, m_labelPos.x, m_labelPos.y);
    }
}

void CButton::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    Paint(dc);
}

void CButton::OnSize(wxSizeEvent& event) {
    LayoutButton();
    Refresh(false);
    event.Skip();
}

void CButton::OnMouseEvents(wxMouseEvent& event) {
    // Nothing thrown by a click's receivers goes into the event loop.
    try {
        HandleMouse(event);
    } catch (std::exception const& error) {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("graphics"), zuvo::String(error.what()));
    } catch (...) {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("graphics"),
                                                         zuvo::String("CButton: unknown error in a click"));
    }
}

bool CButton::SetHover(bool hover, bool leftDown) {
    if (hover == m_hover) return false;
    m_hover = hover;
    if (leftDown && HasCapture()) m_pressCount += hover ? 1 : -1;
    return true;
}

void CButton::HandleMouse(wxMouseEvent& event) {
    if (event.LeftDown()) {
        if (!HasCapture()) CaptureMouse();
        ++m_pressCount;
    } else if (event.LeftDClick()) {
        ++m_pressCount;
    } else if (event.LeftUp()) {
        if (HasCapture()) ReleaseMouse();
        wxSize const size = GetClientSize();
        bool const inside = wxRect(0, 0, size.x, size.y).Contains(event.GetPosition());
        m_pressCount = 0;
        Refresh(false);
        if (inside) FireEvent(event.GetEventType());
        return;
    } else if (event.Entering() || event.Leaving()) {
        if (!SetHover(event.Entering(), event.LeftIsDown())) return;
    } else {
        return;
    }
    Refresh(false);
}

} // namespace components
} // namespace graphics
