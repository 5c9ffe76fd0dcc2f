// The colour combo box (palette, selection, swatches) and the colour picker
// (size, painting, events; its dialog answered with real keys).
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "graphics/components/ColorComboBox.h"
#include "graphics/components/ColorPicker.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics::components;
using namespace graphicstest;

namespace {

// A shown frame with a panel for one control, on the screen once built (the
// window manager maps it a little after Show); deleted with the test.
class CHolder {
public:
    CHolder() {
        frame = new wxFrame(nullptr, wxID_ANY, "colours", wxPoint(50, 50), wxSize(400, 300));
        panel = new wxPanel(frame);
        frame->Show();
        Until([this] { return x11test::IsOnScreen(panel->GetHandle()); }, 30000);
    }
    // Takes the panel and its control along, so the tests do not delete the controls they create.
    ~CHolder() { delete frame; }
    // A copy would delete the same frame twice.
    CHolder(CHolder const&) = delete;
    CHolder& operator=(CHolder const&) = delete;

    wxFrame* frame;
    wxPanel* panel;
};

// ------------------------------------------------------------------ combo box

TEST(ColorComboBox, StartsWithThePalette) {
    CHolder holder;
    auto* combo = new CColorComboBox(holder.panel, wxID_ANY);
    // The palette fills indexes 0 to 27, so the first colour appended later gets index 28.
    ASSERT_EQ(28u, combo->GetCount());
    EXPECT_EQ(wxNOT_FOUND, combo->GetSelection());
    // With nothing selected the colour is black with alpha 0. It differs from entry 0, the opaque
    // black, by its alpha alone.
    EXPECT_EQ(wxColour(0, 0, 0, 0), combo->GetColor());
    EXPECT_EQ(0, combo->GetColor().Alpha());
    EXPECT_EQ(wxString("Colorcombo"), combo->GetLabel());
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    struct SCase {
        int index;
        wxColour colour;
    };
    for (SCase const& c : {SCase{0, wxColour(0, 0, 0)}, SCase{1, wxColour(255, 255, 255)},
                           SCase{3, wxColour(192, 192, 192)}, SCase{15, wxColour(123, 123, 123)},
                           SCase{27, wxColour(255, 128, 64)}}) {
        EXPECT_EQ(c.colour, combo->GetColorAt(c.index)) << c.index;
        // Entries carry no text; a colour is found by its index and shown by its swatch.
        EXPECT_EQ(wxString(), combo->GetString(c.index)) << c.index;
    }
    combo->SetLabel("other");
    EXPECT_EQ(wxString("other"), combo->GetLabel());
}

TEST(ColorComboBox, SelectsOrAppends) {
    CHolder holder;
    auto* combo = new CColorComboBox(holder.panel, wxID_ANY);
    // SetColor returns true if the colour was in the list already and false if it had to be
    // appended. Either way the entry ends up selected.
    EXPECT_TRUE(combo->SetColor(wxColour(192, 192, 192)));
    EXPECT_EQ(3, combo->GetSelection());
    EXPECT_EQ(wxColour(192, 192, 192), combo->GetColor());
    // Not in the palette, so the list grows from 28 to 29 and the new last entry, 28, is selected.
    EXPECT_FALSE(combo->SetColor(wxColour(1, 2, 3)));
    EXPECT_EQ(29u, combo->GetCount());
    EXPECT_EQ(28, combo->GetSelection());
    // The second time the appended entry is found, and no duplicate is added.
    EXPECT_TRUE(combo->SetColor(wxColour(1, 2, 3)));
    EXPECT_EQ(28, combo->GetSelection());
    EXPECT_EQ(29u, combo->GetCount());
    EXPECT_TRUE(combo->SetColor(*wxBLACK));
    EXPECT_EQ(0, combo->GetSelection());
    // Another alpha is another colour.
    EXPECT_FALSE(combo->SetColor(wxColour(192, 192, 192, 100)));
    EXPECT_EQ(29, combo->GetSelection());
    EXPECT_EQ(30u, combo->GetCount());
}

TEST(ColorComboBox, OutlinesWrapAbove255) {
    struct SCase {
        wxColour colour;
        wxColour outline;
    };
    // A tenth is added to each channel and the fraction dropped: 192 gives 211, 128 gives 140 and
    // 64 gives 70. Past 255 the sum starts over with 255 taken off, not 256: 255 gives 280, and
    // 280 - 255 = 25. Zero stays zero, so black gets a black outline.
    for (SCase const& c : {SCase{wxColour(255, 255, 255), wxColour(25, 25, 25)},
                           SCase{wxColour(255, 0, 0), wxColour(25, 0, 0)},
                           SCase{wxColour(192, 128, 64), wxColour(211, 140, 70)},
                           SCase{wxColour(0, 0, 0), wxColour(0, 0, 0)}})
        EXPECT_EQ(c.outline, CColorComboBox::OutlineColor(c.colour)) << c.colour.GetAsString(wxC2S_CSS_SYNTAX);
}

TEST(ColorComboBox, SwatchesAreFilledAndOutlined) {
    CHolder holder;
    auto* combo = new CColorComboBox(holder.panel, wxID_ANY);
    // Calls the drawing method directly, without opening the list. The blue ground shows which
    // pixels were left alone.
    auto draw = [combo](int item) {
        wxBitmap bitmap(40, 20, 24);
        {
            // The inner block ends the DC's life, which frees the bitmap before it is converted.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(0, 0, 255)));
            dc.Clear();
            combo->OnDrawItem(dc, wxRect(0, 0, 40, 20), item, 0);
        }
        return bitmap.ConvertToImage();
    };
    // The swatch is (1, 2, 36, 16).
    wxImage image = draw(1);
    // The swatch covers x from 1 to 36 and y from 2 to 17. Its first and last columns and its top
    // row carry the outline of white, while the pixels just outside, at x = 0 and y = 1, stay
    // blue.
    EXPECT_TRUE(Near(image, 1, 10, wxColour(25, 25, 25), 0));
    EXPECT_TRUE(Near(image, 36, 10, wxColour(25, 25, 25), 0));
    EXPECT_TRUE(Near(image, 20, 2, wxColour(25, 25, 25), 0));
    EXPECT_TRUE(Near(image, 20, 10, *wxWHITE, 0));
    EXPECT_TRUE(Near(image, 0, 10, wxColour(0, 0, 255), 0));
    EXPECT_TRUE(Near(image, 20, 1, wxColour(0, 0, 255), 0));
    // Entry 5 is pure red: its outline is (25, 0, 0), as only the red channel wraps.
    image = draw(5);
    EXPECT_TRUE(Near(image, 20, 10, *wxRED, 0));
    EXPECT_TRUE(Near(image, 1, 10, wxColour(25, 0, 0), 0));
    // No entry, or disabled: nothing.
    EXPECT_TRUE(Near(draw(wxNOT_FOUND), 20, 10, wxColour(0, 0, 255), 0));
    combo->Disable();
    EXPECT_TRUE(Near(draw(1), 20, 10, wxColour(0, 0, 255), 0));
}

// ------------------------------------------------------------------ picker

struct SEvents {
    // What the handler heard last. The id and the object show whether the event names the picker
    // as its source.
    int count = 0;
    wxColour last;
    int id = 0;
    wxObject* object = nullptr;
};

CColorPicker* Picker(CHolder& holder, SEvents& events) {
    // The sunken border is given so that a test can prove that the picker drops it.
    auto* picker = new CColorPicker(holder.panel, 77, wxPoint(20, 20), wxSize(100, 30), wxBORDER_SUNKEN);
    // Writes through the reference into the caller's record, so a test reads the result straight
    // after the call that sends the event.
    picker->Bind(wxEVT_COLOR_CHANGED, [&events](CColorEvent& event) {
        ++events.count;
        events.last = event.GetColor();
        events.id = event.GetId();
        events.object = event.GetEventObject();
    });
    return picker;
}

TEST(ColorPicker, BestSizeStyleAndEvents) {
    CHolder holder;
    // A large font, to show that the best size stays at the size given and does not follow the
    // text.
    holder.panel->SetFont(wxFont(wxFontInfo(30)));
    SEvents events;
    CColorPicker* picker = Picker(holder, events);
    EXPECT_EQ(wxSize(100, 30), picker->GetBestSize());
    picker->SetColor(*wxRED);
    EXPECT_EQ(wxSize(100, 30), picker->GetBestSize());
    // Setting the colour from code sends no event; only the explicit call below does.
    EXPECT_EQ(0, events.count);
    EXPECT_EQ(*wxRED, picker->GetColor());
    EXPECT_FALSE(picker->HasFlag(wxBORDER_SUNKEN));
    EXPECT_TRUE(picker->HasFlag(wxCLIP_CHILDREN));

    picker->fireColorChangedEvent();
    EXPECT_EQ(1, events.count);
    EXPECT_EQ(*wxRED, events.last);
    EXPECT_EQ(77, events.id);
    EXPECT_EQ(picker, events.object);

    CColorEvent event(wxEVT_COLOR_CHANGED, 5);
    // A new event holds no valid colour until one is set.
    EXPECT_FALSE(event.GetColor().IsOk());
    event.SetColor(*wxGREEN);
    // wxWidgets copies queued events with Clone. The copy must be of the full type, or the colour
    // would be lost on the way; the cast below checks that.
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* colour = dynamic_cast<CColorEvent*>(copy.get());
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(*wxGREEN, colour->GetColor());
    EXPECT_EQ(5, colour->GetId());
}

TEST(ColorPicker, PaintsAFramedSwatchWhileEnabled) {
    CHolder holder;
    holder.panel->SetBackgroundColour(wxColour(250, 250, 250));
    holder.panel->SetForegroundColour(wxColour(0, 0, 200));
    SEvents events;
    CColorPicker* picker = Picker(holder, events);
    picker->SetColor(wxColour(0, 160, 0));
    auto paint = [picker] {
        // Same size as the picker and not cleared, so the background colour found in it must have
        // been painted.
        wxBitmap bitmap(100, 30, 24);
        {
            wxMemoryDC dc(bitmap);
            picker->Paint(dc);
        }
        return bitmap.ConvertToImage();
    };
    wxImage image = paint();
    // From the left edge: one column of frame in the foreground colour, one of background, then
    // the swatch from x = 2 on.
    EXPECT_TRUE(Near(image, 0, 15, wxColour(0, 0, 200), 0));
    EXPECT_TRUE(Near(image, 1, 15, wxColour(250, 250, 250), 0));
    EXPECT_TRUE(Near(image, 2, 15, wxColour(0, 160, 0), 0));
    EXPECT_TRUE(Near(image, 50, 15, wxColour(0, 160, 0), 0));
    picker->Disable();
    image = paint();
    // A disabled picker shows background where the swatch was, and its frame turns to the system's
    // grey.
    EXPECT_TRUE(Near(image, 50, 15, wxColour(250, 250, 250), 0));
    EXPECT_TRUE(Near(image, 0, 15, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT), 0));
}

// Answers the colour dialog with a key once it shows; tells whether it did.
// The key goes once, again only if the dialog is still there ten seconds
// later: a second key sent while the dialog closes would reach the next
// modal dialog of the test.
class CDialogAnswer {
public:
    // Works on a thread of its own because the modal dialog holds up the test's thread until it is
    // closed. The key is kept as a pointer and must outlive the thread; the callers pass string
    // literals.
    explicit CDialogAnswer(char const* key)
        : m_thread([this, key] {
              auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
              // Holds no real time until the first key is sent; it is compared only once
              // m_answered is set.
              auto sent = std::chrono::steady_clock::time_point();
              while (!m_stop && std::chrono::steady_clock::now() < end) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(300));
                  // The search fails while no window with that title is visible, and the loop
                  // looks again after 300 ms.
                  if (runTool({"xdotool", "search", "--onlyvisible", "--name", "^Choose colour$"}) != 0) continue;
                  auto const now = std::chrono::steady_clock::now();
                  if (m_answered && now - sent < std::chrono::seconds(10)) continue;
                  // Set before the key goes out. The key may close the dialog at once, and the
                  // test could then ask answered() while the tool is still running.
                  m_answered = true;
                  sent = now;
                  // %1 stands for the first window found. The key itself names no window and goes
                  // to the focused one, so --sync waits for the focus first.
                  runTool({"xdotool", "search", "--onlyvisible", "--name", "^Choose colour$", "windowfocus", "--sync",
                           "%1", "key", key});
              }
          }) {}
    ~CDialogAnswer() {
        // Must come before the join, which would otherwise last until the thread's 60 seconds are
        // over.
        m_stop = true;
        m_thread.join();
    }
    bool answered() const { return m_answered; }

private:
    // Both flags are shared by the two threads, hence atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answered{false};
    // Declared last, so that both flags are initialised before the thread starts to read them.
    std::thread m_thread;
};

// Hands the event straight to the window's handler, without the real pointer, and returns once it
// is handled.
void SendMouseTo(wxWindow* window, wxEventType type, wxPoint at) {
    wxMouseEvent event(type);
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

// If the release opens the dialog, this returns only after the dialog is closed, so an answer must
// be waiting before the call.
void Click(CColorPicker* picker, wxPoint down, wxPoint up) {
    SendMouseTo(picker, wxEVT_LEFT_DOWN, down);
    SendMouseTo(picker, wxEVT_LEFT_UP, up);
}

TEST(ColorPicker, TheDialogConfirmsOrCancels) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    // Taken before the holder is built and let go after it is destroyed.
    CPointerLock lock;
    CHolder holder;
    SEvents events;
    CColorPicker* picker = Picker(holder, events);
    picker->SetColor(wxColour(10, 20, 30));
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);

    {
        // A press inside, released outside: no dialog (the guard would
        // close one).
        CDialogAnswer guard("Escape");
        // The picker is 100 × 30, so x = 150 lies outside. If a dialog did open, the guard's key
        // would close it and the test would fail rather than hang.
        Click(picker, wxPoint(10, 10), wxPoint(150, 10));
        EXPECT_FALSE(guard.answered());
    }
    EXPECT_EQ(0, events.count);

    {
        CDialogAnswer answer("Escape");
        Click(picker, wxPoint(10, 10), wxPoint(20, 20));
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(0, events.count);
    // Cancelling leaves the colour as it was and sends no event.
    EXPECT_EQ(wxColour(10, 20, 30), picker->GetColor());

    {
        // Confirmed unchanged: one event all the same. The press may begin
        // outside.
        CDialogAnswer answer("Return");
        // The press at x = 300 is outside and the release inside: the release decides.
        Click(picker, wxPoint(300, 10), wxPoint(20, 20));
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(1, events.count);
    EXPECT_EQ(wxColour(10, 20, 30), events.last);
    EXPECT_EQ(wxColour(10, 20, 30), picker->GetColor());
}

} // namespace
