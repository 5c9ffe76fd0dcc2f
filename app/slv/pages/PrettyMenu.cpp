#include "slv/pages/PrettyMenu.h"

#include <algorithm>
#include <chrono>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "wxutil/ThemeColours.h"

namespace slv {

namespace {

// Within this time a second click makes a double click.
std::chrono::milliseconds DoubleClickTime() {
    int const metric = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    return std::chrono::milliseconds(metric > 0 ? metric : 400);
}

} // namespace

// ---------------------------------------------------------------- entry

CPrettyMenuItem::CPrettyMenuItem(wxControl* owner, wxString const& title, wxString const& subTitle,
                                 wxBitmap const& bitmap, int id)
    : m_id(id), m_pOwner(owner), m_title(title), m_subTitle(subTitle), m_pBitmap(nullptr), m_cachedRect(0, 0, 0, 0) {
    SetBitmap(bitmap);
}

CPrettyMenuItem::CPrettyMenuItem()
    : m_id(-1), m_pOwner(nullptr), m_pBitmap(nullptr), m_cachedRect(0, 0, 0, 0) {}

CPrettyMenuItem::~CPrettyMenuItem() {
    delete m_pBitmap;
}

void CPrettyMenuItem::SetBitmap(wxBitmap const& bitmap) {
    delete m_pBitmap;
    m_pBitmap = new wxBitmap(bitmap);
}

bool CPrettyMenuItem::IsSeparator() const {
    return m_title.IsSameAs("-", false);
}

bool CPrettyMenuItem::HasPicture() const {
    return m_pBitmap != nullptr && m_pBitmap->IsOk();
}

wxFont CPrettyMenuItem::Font(bool bold) const {
    wxFont font = m_pOwner != nullptr ? m_pOwner->GetFont() : *wxNORMAL_FONT;
    if (!font.IsOk()) font = *wxNORMAL_FONT;
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    return font;
}

wxSize CPrettyMenuItem::Layout(int width, int minHeight) {
    if (IsSeparator()) return wxSize(width, minHeight / 2);
    wxRect box;
    int textX = 0;
    if (HasPicture()) {
        box.Union(wxRect(2, 0, m_pBitmap->GetWidth() + 4, m_pBitmap->GetHeight() + 2));
        textX = m_pBitmap->GetWidth() + 4;
    }
    int titleHeight = 0;
    if (m_pOwner != nullptr && !m_title.empty()) {
        wxFont const font = Font(true);
        int w = 0;
        m_pOwner->GetTextExtent(m_title, &w, &titleHeight, nullptr, nullptr, &font);
        box.Union(wxRect(textX, 0, w, titleHeight));
    }
    if (m_pOwner != nullptr && !m_subTitle.empty()) {
        wxFont const font = Font(false);
        int w = 0, h = 0;
        m_pOwner->GetTextExtent(m_subTitle, &w, &h, nullptr, nullptr, &font);
        box.Union(wxRect(textX, titleHeight, w, h));
    }
    return wxSize(width, std::max(box.GetHeight(), minHeight));
}

void CPrettyMenuItem::PaintTo(wxDC& dc, PrettyMenuStyle style, int state) {
    if (IsSeparator() || m_pOwner == nullptr) return;
    wxRect const r = m_cachedRect;
    // Black text, or what reads on a dark theme's window colour.
    wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    if (state & 1) {
        wxColour brush, pen;
        if (style == PrettyMenuStyleCompact) {
            brush = pen = wxColour(170, 194, 200);
        } else {
            brush = (state & 2) ? wxColour(152, 181, 226) : wxColour(193, 210, 238);
            pen = wxColour(49, 106, 197);
        }
        dc.SetBrush(wxBrush(brush, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(pen, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(r);
        fill = brush;
    }
    dc.SetTextForeground(wxutil::ReadableOn(fill, *wxBLACK));
    int textX = r.x;
    if (HasPicture()) {
        dc.DrawBitmap(*m_pBitmap, r.x + 2, r.y + (r.height - m_pBitmap->GetHeight()) / 2, true);
        textX = r.x + m_pBitmap->GetWidth() + 4;
    }
    wxFont const bold = Font(true);
    wxFont const normal = Font(false);
    int titleHeight = 0, subHeight = 0, w = 0;
    if (!m_title.empty()) dc.GetTextExtent(m_title, &w, &titleHeight, nullptr, nullptr, &bold);
    if (!m_subTitle.empty()) dc.GetTextExtent(m_subTitle, &w, &subHeight, nullptr, nullptr, &normal);
    int y = r.y + (r.height - titleHeight - subHeight) / 2;
    if (!m_title.empty()) {
        dc.SetFont(bold);
        dc.DrawText(m_title, textX, y);
        y += titleHeight;
    }
    if (!m_subTitle.empty()) {
        dc.SetFont(normal);
        dc.DrawText(m_subTitle, textX, y);
    }
}

// ---------------------------------------------------------------- menu

wxBEGIN_EVENT_TABLE(CPrettyMenu, wxControl)
    EVT_MOTION(CPrettyMenu::OnMouseMove)
    EVT_LEAVE_WINDOW(CPrettyMenu::OnMouseLeave)
    EVT_LEFT_DOWN(CPrettyMenu::OnMouseDown)
    EVT_LEFT_UP(CPrettyMenu::OnMouseUp)
    EVT_SIZE(CPrettyMenu::OnResize)
    EVT_PAINT(CPrettyMenu::OnPaint)
    EVT_KEY_DOWN(CPrettyMenu::OnKeyDown)
    EVT_SET_FOCUS(CPrettyMenu::OnFocusChanged)
    EVT_KILL_FOCUS(CPrettyMenu::OnFocusChanged)
wxEND_EVENT_TABLE()

CPrettyMenu::CPrettyMenu(wxWindow* parent, wxWindowID id, wxPoint const& pos, wxSize const& size, long style,
                         wxString const& name)
    : m_margin(1), m_minItemHeight(MinItemHeight), m_dirty(false), m_style(PrettyMenuStyleDefault),
      m_pHandCursor(nullptr), m_absorbing(false) {
    // Every pixel comes from PaintTo: the toolkit erases nothing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, name);
    m_pHandCursor = new wxCursor(wxCURSOR_HAND);
}

CPrettyMenu::~CPrettyMenu() {
    delete m_pHandCursor;
    m_keyItem = nullptr;
    m_pressedItem = nullptr;
    m_mouseItem = nullptr;
    m_items.clear();
}

zuvo::P<CPrettyMenuItem> CPrettyMenu::Append(wxString const& title, wxString const& subTitle, wxBitmap const& bitmap,
                                             int id) {
    zuvo::P<CPrettyMenuItem> item = zuvo::newObj<CPrettyMenuItem>(this, title, subTitle, bitmap, id);
    m_dirty = true;
    m_items.push_back(item);
    LayoutItems();
    return item;
}

zuvo::P<CPrettyMenuItem> CPrettyMenu::AppendSeparator() {
    return Append("-", wxEmptyString, wxNullBitmap, -1);
}

void CPrettyMenu::Clear() {
    m_items.clear();
    m_dirty = true;
}

zuvo::P<CPrettyMenuItem> CPrettyMenu::GetItem(int index) const {
    return m_items.at(static_cast<size_t>(index));
}

void CPrettyMenu::SetStyle(PrettyMenuStyle style) {
    m_style = style;
    Refresh(false);
}

void CPrettyMenu::CheckDirty() {
    if (m_dirty) LayoutItems();
}

wxRect CPrettyMenu::GetClientRect() const {
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    int const m = m_margin;
    if (m_style == PrettyMenuStyleCompact) return wxRect(m + 2, m + 2, w - m - 4, h - m - 4);
    return wxRect(m + 1, m + 1, w - 2 * m - 2, h + m - 4);
}

void CPrettyMenu::LayoutItems() {
    wxRect const r = GetClientRect();
    int y = r.y;
    for (auto const& item : m_items) {
        wxSize const size = item->Layout(r.width, m_minItemHeight);
        item->SetCachedRect(wxRect(r.x, y, size.GetWidth(), size.GetHeight()));
        y += size.GetHeight();
    }
    m_dirty = false;
    // The best size follows the entries.
    InvalidateBestSize();
}

CPrettyMenuItem* CPrettyMenu::GetItemAtPos(int x, int y) {
    CheckDirty();
    for (auto const& item : m_items)
        if (item->GetCachedRect().Contains(x, y)) return item.get();
    return nullptr;
}

void CPrettyMenu::SetMouseItem(CPrettyMenuItem* item) {
    m_mouseItem = item;
    if (m_style != PrettyMenuStyleCompact) SetCursor(item != nullptr ? *m_pHandCursor : *wxSTANDARD_CURSOR);
    Refresh(false);
}

void CPrettyMenu::SetPressedItem(CPrettyMenuItem* item) {
    m_pressedItem = item;
    Refresh(false);
}

void CPrettyMenu::OnMouseMove(wxMouseEvent& event) {
    CPrettyMenuItem* item = GetItemAtPos(event.GetX(), event.GetY());
    // The keyboard goes on from the entry the mouse showed.
    if (item != nullptr && !item->IsSeparator()) m_keyItem = item;
    if (item != m_mouseItem.get()) SetMouseItem(item);
}

void CPrettyMenu::OnMouseLeave(wxMouseEvent& event) {
    OnMouseMove(event);
}

void CPrettyMenu::OnMouseDown(wxMouseEvent& event) {
    // The second click of a double click, while the first waits to run.
    if (m_absorbing) return;
    CPrettyMenuItem* item = GetItemAtPos(event.GetX(), event.GetY());
    if (item != m_pressedItem.get()) SetPressedItem(item);
}

void CPrettyMenu::OnMouseUp(wxMouseEvent& event) {
    if (m_absorbing) return;
    // Held here: dispatching below may clear the list.
    zuvo::P<CPrettyMenuItem> item = GetItemAtPos(event.GetX(), event.GetY());
    if (!item.isNull() && item.get() == m_pressedItem.get()) {
        SetPressedItem(nullptr);
        // The released look goes on the screen. Events go on being
        // dispatched for the double-click time, so that the second click of
        // a double click comes here and is dropped, not into a window that
        // the command opens under the pointer.
        wxWeakRef<CPrettyMenu> self(this);
        auto const end = std::chrono::steady_clock::now() + DoubleClickTime();
        m_absorbing = true;
        for (;;) {
            while (wxTheApp != nullptr && wxTheApp->Pending()) wxTheApp->Dispatch();
            if (!self || std::chrono::steady_clock::now() >= end) break;
            wxMilliSleep(5);
        }
        if (!self) return;
        m_absorbing = false;
        DoItemClicked(item.get());
        return;
    }
    SetPressedItem(nullptr);
}

std::vector<CPrettyMenuItem*> CPrettyMenu::KeyStops() const {
    std::vector<CPrettyMenuItem*> stops;
    for (auto const& item : m_items)
        if (!item->IsSeparator()) stops.push_back(item.get());
    return stops;
}

CPrettyMenuItem* CPrettyMenu::ValidKeyItem() {
    std::vector<CPrettyMenuItem*> const stops = KeyStops();
    if (std::find(stops.begin(), stops.end(), m_keyItem.get()) == stops.end())
        m_keyItem = stops.empty() ? nullptr : stops.front();
    return m_keyItem.get();
}

void CPrettyMenu::OnFocusChanged(wxFocusEvent& event) {
    if (event.GetEventType() == wxEVT_SET_FOCUS) ValidKeyItem();
    m_keyShown = false;
    Refresh(false);
    event.Skip();
}

void CPrettyMenu::OnKeyDown(wxKeyEvent& event) {
    std::vector<CPrettyMenuItem*> const stops = KeyStops();
    CPrettyMenuItem* const current = ValidKeyItem();
    if (current == nullptr || m_absorbing) {
        event.Skip();
        return;
    }
    long const at = std::find(stops.begin(), stops.end(), current) - stops.begin();
    long const last = static_cast<long>(stops.size()) - 1;
    long wanted = at;
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP: wanted = std::max(0L, at - 1); break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: wanted = std::min(last, at + 1); break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: wanted = 0; break;
    case WXK_END:
    case WXK_NUMPAD_END: wanted = last; break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE: {
        // Held here: the command may clear the list.
        zuvo::P<CPrettyMenuItem> chosen = current;
        DoItemClicked(chosen.get());
        return;
    }
    default: event.Skip(); return;
    }
    // The first key shows where the keyboard is; the next ones move it.
    if (m_keyShown) m_keyItem = stops[static_cast<size_t>(wanted)];
    m_keyShown = true;
    Refresh(false);
}

void CPrettyMenu::DoItemClicked(CPrettyMenuItem* item) {
    wxCommandEvent command(wxEVT_MENU, item->GetId());
    command.SetInt(item->GetId());
    command.SetEventObject(this);
    GetEventHandler()->ProcessEvent(command);
}

void CPrettyMenu::OnResize(wxSizeEvent& event) {
    m_dirty = true;
    LayoutItems();
    event.Skip();
    Refresh(false);
}

void CPrettyMenu::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    wxBitmap buffer(w, h);
    wxMemoryDC memory(buffer);
    PaintTo(memory);
    dc.Blit(0, 0, w, h, &memory, 0, 0, wxCOPY, false);
    memory.SelectObject(wxNullBitmap);
}

void CPrettyMenu::PaintTo(wxDC& dc) {
    CheckDirty();
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    wxColour const window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBrush(wxBrush(window, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(window, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, w, h);
    if (m_style == PrettyMenuStyleCompact) {
        struct {
            unsigned char r, g, b;
            int x1, y1, x2, y2, x3, y3, x4, y4;
        } const lines[] = {
            {172, 168, 153, 0, 0, w - 1, 0, 0, 0, 0, h - 1},
            {113, 111, 100, 1, 1, w - 2, 1, 1, 1, 1, h - 2},
            {255, 255, 255, w - 1, h - 1, w - 1, 0, w - 1, h - 1, 0, h - 1},
            {241, 239, 226, w - 2, h - 2, w - 2, 0, w - 2, h - 2, 0, h - 2},
        };
        for (auto const& line : lines) {
            dc.SetPen(wxPen(wxColour(line.r, line.g, line.b), 1, wxPENSTYLE_SOLID));
            dc.DrawLine(line.x1, line.y1, line.x2, line.y2);
            dc.DrawLine(line.x3, line.y3, line.x4, line.y4);
        }
    } else {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(180, 180, 180), 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(0, 0, w, h);
    }
    // The keyboard's entry, once a key was used, looks as the one under the
    // mouse does.
    bool const keyboard = HasFocus() && m_keyShown;
    for (auto const& item : m_items) {
        int state = 0;
        if (item.get() == m_mouseItem.get() || (keyboard && item.get() == m_keyItem.get())) state |= 1;
        if (item.get() == m_pressedItem.get()) state |= 2;
        item->PaintTo(dc, m_style, state);
    }
}

wxSize CPrettyMenu::DoGetBestSize() const {
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    if (m_items.empty()) return wxSize(w, 0);
    wxRect const last = m_items.back()->GetCachedRect();
    return wxSize(w, last.GetBottom() + 1 + (h - GetClientRect().GetHeight()));
}

} // namespace slv
