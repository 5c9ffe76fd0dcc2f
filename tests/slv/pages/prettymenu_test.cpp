// The pretty menu: entry heights and positions, hit testing, best size, the
// click rules, the keys, and what the screen shows under a real pointer.
#include <gtest/gtest.h>

#include <chrono>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "PageFixtures.h"
#include "slv/pages/PrettyMenu.h"
#include "slv/skin/SkinFixture.h"

namespace {

wxBitmap Picture(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    return wxBitmap(image);
}

// A shown frame holding one menu of the given client size.
struct SMenu {
    explicit SMenu(wxSize size = wxSize(300, 200)) {
        frame = new wxFrame(nullptr, wxID_ANY, "pretty", wxPoint(50, 50));
        menu = new slv::CPrettyMenu(frame, wxID_ANY);
        // A small font: titles and subtitles stay below 35 pixels together.
        menu->SetFont(wxFont(6, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        frame->SetClientSize(size);
        menu->SetSize(size);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            sent.push_back(event.GetId());
            EXPECT_EQ(event.GetInt(), event.GetId());
            EXPECT_EQ(event.GetEventObject(), menu);
        });
    }
    ~SMenu() { frame->Destroy(); }
    // A key as the control gets it while it has the keyboard.
    void Key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(menu);
        menu->GetEventHandler()->ProcessEvent(event);
    }
    void Focus() {
        wxFocusEvent event(wxEVT_SET_FOCUS, menu->GetId());
        event.SetEventObject(menu);
        menu->GetEventHandler()->ProcessEvent(event);
    }
    void Mouse(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(menu);
        menu->GetEventHandler()->ProcessEvent(event);
    }
    wxFrame* frame;
    slv::CPrettyMenu* menu;
    std::vector<int> sent;
};

} // namespace

TEST(PrettyMenu, HeightsPositionsAndSeparators) {
    SMenu m;
    zuvo::P<slv::CPrettyMenuItem> first = m.menu->Append("Save", "to a file", Picture(24, 24), 1);
    zuvo::P<slv::CPrettyMenuItem> second = m.menu->Append("Load", "from a file", Picture(24, 24), 2);
    zuvo::P<slv::CPrettyMenuItem> separator = m.menu->AppendSeparator();
    zuvo::P<slv::CPrettyMenuItem> tall = m.menu->Append("Tall", "", Picture(40, 40), 3);
    zuvo::P<slv::CPrettyMenuItem> plain = m.menu->Append("-ok", "", wxNullBitmap, 4);
    EXPECT_FALSE(m.menu->IsDirty());
    EXPECT_EQ(first->GetCachedRect(), wxRect(2, 2, 296, 35));
    EXPECT_EQ(second->GetCachedRect(), wxRect(2, 37, 296, 35));
    EXPECT_TRUE(separator->IsSeparator());
    EXPECT_EQ(separator->GetCachedRect(), wxRect(2, 72, 296, 17));
    EXPECT_EQ(tall->GetCachedRect(), wxRect(2, 89, 296, 42));
    EXPECT_FALSE(plain->IsSeparator());
    EXPECT_EQ(plain->GetCachedRect().height, 35);
    EXPECT_EQ(separator->GetId(), -1);
    // Hit test: left and top inclusive, right and bottom exclusive; the
    // separator is found like an entry.
    EXPECT_EQ(m.menu->GetItemAtPos(2, 2), first.get());
    EXPECT_EQ(m.menu->GetItemAtPos(297, 36), first.get());
    EXPECT_EQ(m.menu->GetItemAtPos(298, 36), nullptr);
    EXPECT_EQ(m.menu->GetItemAtPos(10, 37), second.get());
    EXPECT_EQ(m.menu->GetItemAtPos(10, 80), separator.get());
    EXPECT_EQ(m.menu->GetItemAtPos(1, 10), nullptr);
    EXPECT_EQ(m.menu->GetItemAtPos(10, 199), nullptr);
    // Best height: total plus 5 (2 above, 3 below).
    EXPECT_EQ(m.menu->GetBestSize(), wxSize(300, 35 + 35 + 17 + 42 + 35 + 5));
    // Resizing keeps heights and takes the new inner width.
    m.menu->SetSize(wxSize(200, 200));
    EXPECT_EQ(second->GetCachedRect(), wxRect(2, 37, 196, 35));
    // A tall title sets the height over the minimum.
    zuvo::P<slv::CPrettyMenuItem> big = m.menu->Append("Big", "", wxNullBitmap, 5);
    m.menu->SetFont(wxFont(40, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m.menu->SetDirty(true);
    m.menu->CheckDirty();
    int w = 0, h = 0;
    wxFont bold = m.menu->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m.menu->GetTextExtent("Big", &w, &h, nullptr, nullptr, &bold);
    ASSERT_GT(h, 35);
    EXPECT_EQ(big->GetCachedRect().height, h);
}

TEST(PrettyMenu, CompactStyleAndEmptyMenu) {
    SMenu m;
    EXPECT_EQ(m.menu->GetBestSize().GetHeight(), 0);
    EXPECT_EQ(m.menu->GetClientRect(), wxRect(2, 2, 296, 197));
    m.menu->SetStyle(slv::PrettyMenuStyleCompact);
    m.menu->SetMargin(0);
    EXPECT_EQ(m.menu->GetClientRect(), wxRect(2, 2, 296, 196));
    m.menu->Append("One", "", Picture(24, 24), 1);
    m.menu->Append("Two", "", Picture(24, 24), 2);
    EXPECT_EQ(m.menu->GetBestSize().GetHeight(), 70 + 6);
    m.menu->Clear();
    EXPECT_EQ(m.menu->GetItemCount(), 0);
    EXPECT_TRUE(m.menu->IsDirty());
}

TEST(PrettyMenu, InvalidPictureCountsAsNone) {
    SMenu m;
    zuvo::P<slv::CPrettyMenuItem> item = m.menu->Append("Text", "", wxBitmap(), 1);
    ASSERT_NE(item->GetBitmap(), nullptr);
    EXPECT_FALSE(item->GetBitmap()->IsOk());
    EXPECT_EQ(item->GetCachedRect().height, 35);
    // Painting it does not fail.
    wxBitmap buffer(300, 200);
    wxMemoryDC dc(buffer);
    m.menu->SetMouseItem(item.get());
    m.menu->PaintTo(dc);
    dc.SelectObject(wxNullBitmap);
    wxImage const image = buffer.ConvertToImage();
    EXPECT_EQ(image.GetRed(250, 20), 193);
    EXPECT_EQ(image.GetGreen(250, 20), 210);
    EXPECT_EQ(image.GetBlue(250, 20), 238);
}

TEST(PrettyMenu, ClickRules) {
    SMenu m;
    zuvo::P<slv::CPrettyMenuItem> a = m.menu->Append("A", "", Picture(24, 24), 101);
    zuvo::P<slv::CPrettyMenuItem> b = m.menu->Append("B", "", Picture(24, 24), 102);
    // Press on A, release on B: nothing, the pressed look cleared.
    m.Mouse(wxEVT_LEFT_DOWN, 10, 10);
    EXPECT_EQ(m.menu->GetPressedItem(), a.get());
    m.Mouse(wxEVT_LEFT_UP, 10, 50);
    EXPECT_TRUE(m.sent.empty());
    EXPECT_EQ(m.menu->GetPressedItem(), nullptr);
    // Release outside every entry: nothing.
    m.Mouse(wxEVT_LEFT_DOWN, 10, 10);
    m.Mouse(wxEVT_LEFT_UP, 10, 150);
    EXPECT_TRUE(m.sent.empty());
    // Press, leave, come back, release: once.
    m.Mouse(wxEVT_LEFT_DOWN, 10, 10);
    m.Mouse(wxEVT_MOTION, 10, 50);
    EXPECT_EQ(m.menu->GetMouseItem(), b.get());
    m.Mouse(wxEVT_LEAVE_WINDOW, -5, -5);
    EXPECT_EQ(m.menu->GetMouseItem(), nullptr);
    m.Mouse(wxEVT_MOTION, 10, 10);
    EXPECT_EQ(m.menu->GetMouseItem(), a.get());
    m.Mouse(wxEVT_LEFT_UP, 12, 12);
    EXPECT_EQ(m.sent, std::vector<int>{101});
    // A plain click on B.
    m.Mouse(wxEVT_LEFT_DOWN, 10, 50);
    m.Mouse(wxEVT_LEFT_UP, 10, 50);
    EXPECT_EQ(m.sent, (std::vector<int>{101, 102}));
    // Cleared and filled anew: the old mouse entry stays referenced.
    m.menu->Clear();
    m.menu->Append("C", "", Picture(24, 24), 103);
    EXPECT_EQ(m.menu->GetMouseItem(), a.get());
    EXPECT_EQ(m.menu->GetItemCount(), 1);
}

// With the keyboard: the first entry on taking it, Up, Down, Home and End
// past the separators and no further than the ends, Return and Space choose;
// the entry under the mouse is where the keys go on from.
TEST(PrettyMenu, KeysMoveAndChoose) {
    SMenu m;
    m.menu->Append("Save", "", Picture(24, 24), 1);
    m.menu->AppendSeparator();
    m.menu->Append("New", "", Picture(24, 24), 2);
    m.menu->Append("Load", "", Picture(24, 24), 3);
    EXPECT_EQ(m.menu->GetKeyItem(), nullptr);
    EXPECT_TRUE(m.menu->AcceptsFocusFromKeyboard());
    m.Focus();
    ASSERT_NE(m.menu->GetKeyItem(), nullptr);
    EXPECT_EQ(m.menu->GetKeyItem()->GetId(), 1);
    // The first key shows the entry, the next ones move.
    struct {
        int key;
        int entry;
    } const steps[] = {{WXK_DOWN, 1}, {WXK_UP, 1},   {WXK_DOWN, 2}, {WXK_DOWN, 3}, {WXK_DOWN, 3},
                       {WXK_HOME, 1}, {WXK_END, 3},  {WXK_UP, 2}};
    for (auto const& step : steps) {
        m.Key(step.key);
        EXPECT_EQ(m.menu->GetKeyItem()->GetId(), step.entry) << step.key;
    }
    EXPECT_TRUE(m.sent.empty());
    m.Key(WXK_RETURN);
    m.Key(WXK_SPACE);
    EXPECT_EQ(m.sent, (std::vector<int>{2, 2}));
    // The mouse over the first entry: the keys go on from there.
    wxRect const first = m.menu->GetItem(0)->GetCachedRect();
    m.Mouse(wxEVT_MOTION, first.x + 5, first.y + 5);
    m.Key(WXK_DOWN);
    EXPECT_EQ(m.menu->GetKeyItem()->GetId(), 2);
    // Other keys go on to the window (Tab among them).
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    tab.SetEventObject(m.menu);
    EXPECT_FALSE(m.menu->GetEventHandler()->ProcessEvent(tab));
    // A list filled anew: the keyboard starts at its first entry again.
    m.menu->Clear();
    m.menu->Append("Other", "", Picture(24, 24), 7);
    m.Key(WXK_RETURN);
    EXPECT_EQ(m.sent.back(), 7);
}

TEST(PrettyMenu, TheSecondClickOfADoubleClickIsDropped) {
    SMenu m;
    zuvo::P<slv::CPrettyMenuItem> a = m.menu->Append("A", "", Picture(24, 24), 101);
    // The second press and release of a double click arrive while the first
    // click waits out the double-click time.
    wxTimer second;
    second.Bind(wxEVT_TIMER, [&m](wxTimerEvent&) {
        m.Mouse(wxEVT_LEFT_DOWN, 10, 10);
        m.Mouse(wxEVT_LEFT_UP, 10, 10);
    });
    second.StartOnce(50);
    // The program's clicks come from a running event loop.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    auto const start = std::chrono::steady_clock::now();
    m.Mouse(wxEVT_LEFT_DOWN, 10, 10);
    m.Mouse(wxEVT_LEFT_UP, 10, 10);
    auto const waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(second.IsRunning());
    // Sent once, after the double-click time: no window the command opens
    // is there for the second click to land in.
    EXPECT_EQ(m.sent, std::vector<int>{101});
    EXPECT_GE(waited, std::chrono::milliseconds(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)));
    EXPECT_EQ(m.menu->GetPressedItem(), nullptr);
    // The next click is a click again.
    m.Mouse(wxEVT_LEFT_DOWN, 10, 10);
    m.Mouse(wxEVT_LEFT_UP, 10, 10);
    EXPECT_EQ(m.sent, (std::vector<int>{101, 101}));
}

namespace {

// The screen's pixel at a point of the menu's client area.
struct SPixel {
    int r, g, b;
    // The screen may hold fewer bits per channel than the painted colour.
    bool operator==(SPixel const& o) const {
        return std::abs(r - o.r) <= 6 && std::abs(g - o.g) <= 6 && std::abs(b - o.b) <= 6;
    }
    bool operator!=(SPixel const& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, SPixel const& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

wxImage Screen(std::string const& name) {
    wxString const path = skintest::OutputFolder() + "/" + wxString::FromUTF8(name.c_str()) + ".png";
    if (skintest::runTool({"import", "-window", "root", "png:" + std::string(path.utf8_str())}) != 0) return wxImage();
    wxLogNull quiet;
    return wxImage(path, wxBITMAP_TYPE_PNG);
}

SPixel At(wxImage const& screen, wxWindow* window, int x, int y) {
    wxPoint const p = window->ClientToScreen(wxPoint(x, y));
    if (!screen.IsOk() || !wxRect(screen.GetSize()).Contains(p)) return SPixel{-1, -1, -1};
    return SPixel{screen.GetRed(p.x, p.y), screen.GetGreen(p.x, p.y), screen.GetBlue(p.x, p.y)};
}

// Moves the pointer to a client point of the window and waits until the
// menu has seen it.
void PointerTo(slv::CPrettyMenu* menu, int x, int y, std::function<bool()> const& seen) {
    wxPoint const p = menu->ClientToScreen(wxPoint(x, y));
    // No --sync: a pointer already there would make xdotool wait.
    skintest::runTool({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)});
    skintest::Until(seen);
}

void Painted(wxWindow* window) {
    window->Refresh(false);
    window->Update();
    skintest::Settle(10);
}

} // namespace

TEST(PrettyMenuOnScreen, HighlightsFramesAndCursor) {
    if (skintest::runTool({"xdotool", "version"}) != 0 || skintest::runTool({"import", "-version"}) != 0)
        GTEST_SKIP() << "xdotool or ImageMagick is missing";
    struct {
        slv::PrettyMenuStyle style;
        SPixel hover, hoverFrame, pressed;
        bool handCursor;
    } const cases[] = {
        {slv::PrettyMenuStyleDefault, {193, 210, 238}, {49, 106, 197}, {152, 181, 226}, true},
        {slv::PrettyMenuStyleCompact, {170, 194, 200}, {170, 194, 200}, {170, 194, 200}, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        SMenu m;
        m.menu->SetStyle(c.style);
        if (c.style == slv::PrettyMenuStyleCompact) m.menu->SetMargin(0);
        zuvo::P<slv::CPrettyMenuItem> a = m.menu->Append("A", "first", Picture(24, 24), 201);
        m.menu->Append("B", "second", Picture(24, 24), 202);
        m.frame->Show();
        ASSERT_TRUE(skintest::Until([&] { return x11test::IsOnScreen(m.menu->GetHandle()); }));
        skintest::CPointerLock lock;
        // Pointer away from the menu first.
        PointerTo(m.menu, 290, 190, [&] { return m.menu->GetMouseItem() == nullptr; });
        Painted(m.menu);
        wxImage screen = Screen("pretty-plain");
        if (c.style == slv::PrettyMenuStyleDefault) {
            EXPECT_EQ(At(screen, m.menu, 0, 0), (SPixel{180, 180, 180}));
            EXPECT_EQ(At(screen, m.menu, 299, 199), (SPixel{180, 180, 180}));
        } else {
            EXPECT_EQ(At(screen, m.menu, 0, 0), (SPixel{172, 168, 153}));
            EXPECT_EQ(At(screen, m.menu, 1, 1), (SPixel{113, 111, 100}));
            EXPECT_EQ(At(screen, m.menu, 299, 199), (SPixel{255, 255, 255}));
            EXPECT_EQ(At(screen, m.menu, 298, 198), (SPixel{241, 239, 226}));
        }
        wxRect const r = a->GetCachedRect();
        SPixel const plain = At(screen, m.menu, r.GetRight() - 5, r.y + r.height / 2);

        PointerTo(m.menu, r.GetRight() - 20, r.y + 5, [&] { return m.menu->GetMouseItem() == a.get(); });
        EXPECT_EQ(m.menu->GetMouseItem(), a.get());
        Painted(m.menu);
        screen = Screen("pretty-hover");
        EXPECT_EQ(At(screen, m.menu, r.GetRight() - 5, r.y + r.height / 2), c.hover);
        EXPECT_EQ(At(screen, m.menu, r.x, r.y + r.height / 2), c.hoverFrame);
        EXPECT_NE(At(screen, m.menu, r.GetRight() - 5, r.y + r.height / 2), plain);
        EXPECT_EQ(m.menu->GetCursor().IsOk() && !m.menu->GetCursor().IsSameAs(*wxSTANDARD_CURSOR), c.handCursor);

        skintest::runTool({"xdotool", "mousedown", "1"});
        skintest::Until([&] { return m.menu->GetPressedItem() == a.get(); });
        Painted(m.menu);
        screen = Screen("pretty-pressed");
        EXPECT_EQ(At(screen, m.menu, r.GetRight() - 5, r.y + r.height / 2), c.pressed);
        skintest::runTool({"xdotool", "mouseup", "1"});
        skintest::Until([&] { return !m.sent.empty(); });
        EXPECT_EQ(m.sent, std::vector<int>{201});
        PointerTo(m.menu, 290, 190, [&] { return m.menu->GetMouseItem() == nullptr; });
    }
}
