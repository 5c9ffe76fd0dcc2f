/*
 * Paints a text caret within the window's own paint and times its blinking with a one-shot timer.
 * Showing, moving or gaining focus goes through Restart, which turns the caret on and arms the
 * timer; Blink then flips the phase and arms the next tick until the timeout is reached. A change
 * of look ends in RefreshAt, which asks for a repaint or, between BeginPaint and EndPaint,
 * collects the area for later.
 */
#include "graphics/dialogs/TextCaret.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/dc.h>
#include <wx/time.h>
#include <wx/window.h>

namespace graphics::components {

namespace {

// The desktop's cursor settings, as GTK's text fields read them: a blink of
// `cycle` milliseconds, two thirds on and one third off, ending `timeout`
// milliseconds after the cursor last moved.
struct SBlink {
    bool blinks = true;
    int cycle = 1200;
    long long timeout = 10000;
};

// Read afresh at each call, so a change of the desktop settings takes effect at the next tick or
// restart. Without a default GtkSettings object the values of SBlink stand.
SBlink BlinkSettings() {
    SBlink settings;
    GtkSettings* gtk = gtk_settings_get_default();
    if (gtk == nullptr) return settings;
    gboolean blinks = TRUE;
    gint cycle = settings.cycle;
    gint seconds = 10;
    g_object_get(gtk, "gtk-cursor-blink", &blinks, "gtk-cursor-blink-time", &cycle, "gtk-cursor-blink-timeout",
                 &seconds, nullptr);
    settings.blinks = blinks != FALSE && cycle > 0 && seconds > 0;
    // A cycle of 0 has already switched blinking off above; a small positive one is raised to 100,
    // giving 66 ms on and 33 ms off.
    settings.cycle = std::max(cycle, 100);
    settings.timeout = static_cast<long long>(std::max(seconds, 0)) * 1000;
    return settings;
}

} // namespace

CTextCaret::CTextCaret(wxWindow* window, int width, int height)
    : wxCaret(window, width, height), m_timer(this), m_since(wxGetLocalTimeMillis()) {}

CTextCaret::~CTextCaret() {
    m_timer.Stop();
}

void CTextCaret::Draw(wxDC& dc, wxColour const& colour) {
    if (!IsOn()) return;
    dc.SetPen(wxPen(colour));
    dc.SetBrush(m_focused ? wxBrush(colour) : *wxTRANSPARENT_BRUSH);
    wxRect const rect = Rect();
    wxPoint const at(dc.DeviceToLogicalX(rect.x), dc.DeviceToLogicalY(rect.y));
    dc.DrawRectangle(at.x, at.y, rect.width, rect.height);
    // Kept in window pixels, since DoMove and DoHide must later refresh the place that was really
    // painted.
    m_drawn = rect;
}

void CTextCaret::BeginPaint() {
    m_painting = true;
}

void CTextCaret::EndPaint() {
    // The flag falls first, or RefreshAt would merely store the area in m_pending again.
    m_painting = false;
    wxRect const pending = m_pending;
    m_pending = wxRect();
    RefreshAt(pending);
}

void CTextCaret::OnSetFocus() {
    m_focused = true;
    if (IsVisible()) {
        Restart();
        RefreshAt(Rect());
    }
}

void CTextCaret::OnKillFocus() {
    m_focused = false;
    m_timer.Stop();
    m_on = true;
    RefreshAt(Rect());
}

void CTextCaret::DoShow() {
    Restart();
    RefreshAt(Rect());
}

void CTextCaret::DoHide() {
    m_timer.Stop();
    RefreshAt(m_drawn);
    RefreshAt(Rect());
    m_drawn = wxRect();
}

void CTextCaret::DoMove() {
    if (!IsVisible()) return;
    RefreshAt(m_drawn);
    RefreshAt(Rect());
    Restart();
}

void CTextCaret::DoSize() {
    if (!IsVisible()) return;
    RefreshAt(m_drawn);
    RefreshAt(Rect());
}

void CTextCaret::Restart() {
    m_on = true;
    m_since = wxGetLocalTimeMillis();
    SBlink const settings = BlinkSettings();
    if (settings.blinks && m_focused && IsVisible())
        m_timer.StartOnce(settings.cycle * 2 / 3);
    else
        m_timer.Stop();
}

void CTextCaret::Blink() {
    if (!IsVisible()) return;
    SBlink const settings = BlinkSettings();
    // With a 1200 ms cycle and a 10 s timeout the caret turns on at 9600 ms; the tick due at 10400
    // ms finds the time over and arms nothing.
    bool const over = !settings.blinks || (wxGetLocalTimeMillis() - m_since).GetValue() >= settings.timeout;
    if (over) {
        // It stays on, and nothing wakes until it moves or shows again.
        if (!m_on) {
            m_on = true;
            RefreshAt(Rect());
        }
        return;
    }
    m_on = !m_on;
    RefreshAt(Rect());
    m_timer.StartOnce(m_on ? settings.cycle * 2 / 3 : settings.cycle / 3);
}

void CTextCaret::RefreshAt(wxRect const& rect) {
    if (rect.IsEmpty()) return;
    wxRect grown = rect;
    grown.Inflate(1);
    if (m_painting) {
        m_pending = m_pending.IsEmpty() ? grown : m_pending.Union(grown);
        return;
    }
    if (wxWindow* window = GetWindow()) window->RefreshRect(grown, false);
}

} // namespace graphics::components
