/*
 * Checks the button in two ways. Most tests ask it for its sizes and positions or let it paint on
 * a memory bitmap, with no pointer and no shown window. The fixture at the end shows a real frame,
 * moves the X pointer with xdotool and reads single pixels back from screenshots. Both ways build
 * the button through one frame holder, whose handler counts clicks, and tell the faces apart by
 * their solid colours. The skin folder has to exist before the button that takes its faces from
 * it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "graphics/components/Button.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/view/ViewFakes.h"
#include "support/x11_windows.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// The faces of the test skin: one colour each.
void AddFaces(CSkinFolder& folder) {
    // Each face is 20 × 10, smaller than the buttons in the tests, and one pixel is enough to tell
    // which was painted: 0,160,0 is normal, 0,0,160 hover and 160,0,0 pressed.
    folder.AddPng("button_normal.png", 20, 10, 0, 160, 0);
    folder.AddPng("button_hover.png", 20, 10, 0, 0, 160);
    folder.AddPng("button_pressed.png", 20, 10, 160, 0, 0);
}

// Filled with one solid colour, so that the icon's pixels can be counted in a painted image.
wxBitmap Icon(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return wxBitmap(image);
}

// A frame holding one button, shown and destroyed with the test.
class CButtonFrame {
public:
    // Does not show the frame. The tests that paint on a bitmap work without a window on the
    // screen, and the pointer fixture calls Show itself.
    CButtonFrame(wxPoint position, wxSize size, wxString const& label, wxBitmap const& icon = wxNullBitmap) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "buttons", position, wxSize(400, 300));
        // A panel fills the frame, so that the button keeps its own size.
        m_panel = new wxPanel(m_frame);
        // Set before the button is made, as the tests expect it to take both colours from its
        // parent. Neither colour is used by a face, so inherited colours can be told from painted
        // faces.
        m_panel->SetBackgroundColour(wxColour(250, 250, 250));
        m_panel->SetForegroundColour(wxColour(0, 0, 255));
        // The sunken border is passed in so that a test can prove that the button drops it. The
        // panel owns the button, which goes when the frame is deleted.
        button = new CButton(m_panel, 42, label, icon, wxPoint(50, 60), size, wxBORDER_SUNKEN);
        // The handler keeps a pointer to this holder and does not skip the event.
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            ++clicks;
            lastValue = event.GetExtraLong();
            lastId = event.GetId();
        });
    }
    // At once: no event may reach the handlers of a test that has ended.
    ~CButtonFrame() { delete m_frame; }
    // A copy would delete the same frame a second time, and the click handler would go on writing
    // to the first holder.
    CButtonFrame(CButtonFrame const&) = delete;
    CButtonFrame& operator=(CButtonFrame const&) = delete;

    wxFrame* frame() { return m_frame; }
    wxPanel* panel() { return m_panel; }

    CButton* button;
    int clicks = 0;
    long lastValue = 0;
    int lastId = 0;

private:
    wxFrame* m_frame;
    wxPanel* m_panel;
};

// What the button paints on a memory bitmap of its size.
wxImage Painted(CButton* button) {
    // The bitmap starts without a defined content and is not cleared here, so what the tests read
    // has to come from Paint.
    wxSize size = button->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    button->Paint(dc);
    // The bitmap must leave the DC before it is converted; its pixels are not to be read while it
    // is still selected.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// A button whose label measures 40 × 14 pixels whatever the fonts.
class CMeasuredButton : public CButton {
public:
    // Calls Create in the body instead of passing the arguments to the base constructor. While a
    // base constructor runs, virtual calls do not reach this class, so text measured there would
    // miss the fixed extent below.
    CMeasuredButton(wxWindow* parent, wxString const& label, wxBitmap const& icon) {
        Create(parent, wxID_ANY, label, icon);
    }

protected:
    // Callers pass null for the measures they do not want, hence the check before each write.
    void DoGetTextExtent(wxString const&, int* x, int* y, int* descent, int* externalLeading,
                         wxFont const*) const override {
        if (x) *x = 40;
        if (y) *y = 14;
        if (descent) *descent = 0;
        if (externalLeading) *externalLeading = 0;
    }
};

TEST(BitmapButton, BestSizeHoldsIconAndLabel) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "sizes");
    wxBitmap icon = Icon(32, 32, 1, 2, 3);
    CMeasuredButton* both = new CMeasuredButton(frame, "Label", icon);
    // Width is the larger of 40 + 8 for the label and 32 + 4 for the icon, so 48. Height is 32 +
    // 14 and a gap of 2, again 48.
    EXPECT_EQ(wxSize(48, 48), both->GetBestSize());
    CMeasuredButton* labelOnly = new CMeasuredButton(frame, "Label", wxNullBitmap);
    // Without an icon the gap goes too: the height is the bare 14.
    EXPECT_EQ(wxSize(48, 14), labelOnly->GetBestSize());
    // The rule for any label.
    frame->SetFont(wxFont(wxFontInfo(11)));
    CButton* labelled = new CButton(frame, wxID_ANY, "Label", icon);
    int w = 0, h = 0;
    // Measured by the button itself, so that the expected size uses the very font the button has.
    labelled->GetTextExtent("Label", &w, &h);
    EXPECT_EQ(wxSize(std::max(w + 8, 36), 32 + h + 2), labelled->GetBestSize());
    CButton* textOnly = new CButton(frame, wxID_ANY, "Label", wxNullBitmap);
    EXPECT_EQ(wxSize(w + 8, h), textOnly->GetBestSize());
    CButton* iconOnly = new CButton(frame, wxID_ANY, "", icon);
    // An icon alone gets 4 pixels of width and no gap below: 32 + 4 by 32.
    EXPECT_EQ(wxSize(36, 32), iconOnly->GetBestSize());
    CButton* empty = new CButton(frame, wxID_ANY, "", wxNullBitmap);
    EXPECT_EQ(wxSize(0, 0), empty->GetBestSize());
    frame->Destroy();
}

TEST(BitmapButton, TakesItsParentsLookAndNoStyleOfItsOwn) {
    CButtonFrame holder(wxPoint(0, 0), wxSize(100, 40), "OK");
    // Neither the sunken border given by the holder nor a default border survives.
    EXPECT_EQ(wxNO_BORDER | wxCLIP_CHILDREN, holder.button->GetWindowStyleFlag());
    EXPECT_EQ(wxColour(250, 250, 250), holder.button->GetBackgroundColour());
    EXPECT_EQ(wxColour(0, 0, 255), holder.button->GetForegroundColour());
    EXPECT_EQ(holder.panel()->GetFont(), holder.button->GetFont());
    EXPECT_EQ(wxSize(100, 40), holder.button->GetSize());
}

TEST(BitmapButton, IconAboveLabelInTheMiddle) {
    CButtonFrame holder(wxPoint(0, 0), wxSize(100, 80), "Text", Icon(20, 16, 9, 9, 9));
    int w = 0, h = 0;
    holder.button->GetTextExtent("Text", &w, &h);
    // Each half is rounded down on its own, and the test must divide in the same order. With h =
    // 15 the block is 33 high and top is 40 - 16 = 24, whereas (80 - 33) / 2 would give 23.
    int top = 80 / 2 - (16 + 2 + h) / 2;
    EXPECT_EQ(wxPoint(50 - 10, top), holder.button->GetIconPosition());
    EXPECT_EQ(wxPoint(50 - w / 2, top + 16 + 2), holder.button->GetLabelPosition());
    // No call to LayoutButton here: the new size alone has to move the icon, to x = 100 - 10 = 90.
    holder.button->SetSize(200, 100);
    top = 100 / 2 - (16 + 2 + h) / 2;
    EXPECT_EQ(wxPoint(100 - 10, top), holder.button->GetIconPosition());
}

TEST(BitmapButton, PaintsTheFaceOverItsWholeArea) {
    // Declared before the holder, so the faces are there when the button is built and the folder
    // outlives it.
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    AddFaces(folder);
    // 61 × 23 is no multiple of the 20 × 10 face, so a strip left over at the right or bottom edge
    // would show.
    CButtonFrame holder(wxPoint(0, 0), wxSize(61, 23), "");
    wxImage image = Painted(holder.button);
    for (int y = 0; y < 23; ++y) {
        // ASSERT stops at the first wrong pixel; EXPECT could report up to 1403 of them.
        for (int x = 0; x < 61; ++x) ASSERT_EQ("0,160,0", Pixel(image, x, y)) << x << "," << y;
    }
}

TEST(BitmapButton, AMissingFaceLeavesTheBackground) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    // The folder has no faces this time, so the panel's 250,250,250 must fill the area.
    CButtonFrame holder(wxPoint(0, 0), wxSize(57, 19), "");
    wxImage image = Painted(holder.button);
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 57; ++x) ASSERT_EQ("250,250,250", Pixel(image, x, y)) << x << "," << y;
    }
}

TEST(BitmapButton, ADisabledLabelIsGreyAndItsIconUnchanged) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    CButtonFrame holder(wxPoint(0, 0), wxSize(160, 90), "WWW", Icon(10, 10, 200, 100, 0));
    // The count below takes exact matches only. Thick strokes keep pixels in the pure text colour,
    // where thin smoothed ones might be blended throughout.
    holder.button->SetFont(wxFont(wxFontInfo(24).Bold()));
    // Places icon and label again for the larger font before anything is painted.
    holder.button->LayoutButton();
    wxColour const grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // Were the theme's grey the same as the label's blue, the counts could not tell enabled from
    // disabled.
    ASSERT_NE(wxColour(0, 0, 255), grey);
    auto count = [](wxImage const& image, wxColour const& colour) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                    image.GetBlue(x, y) == colour.Blue())
                    ++n;
        }
        return n;
    };
    wxImage enabled = Painted(holder.button);
    EXPECT_GT(count(enabled, wxColour(0, 0, 255)), 20);
    holder.button->Disable();
    wxImage disabled = Painted(holder.button);
    EXPECT_EQ(0, count(disabled, wxColour(0, 0, 255)));
    EXPECT_GT(count(disabled, grey), 20);
    // The icon is 10 × 10, so all 100 pixels must keep their colour: not greyed, not scaled and
    // not covered by the label.
    EXPECT_EQ(100, count(disabled, wxColour(200, 100, 0)));
    EXPECT_EQ(100, count(enabled, wxColour(200, 100, 0)));
}

// ------------------------------------------------------------------ with the pointer

// Pumps events for a while, for things that must not happen.
void Settle() {
    // Twenty rounds with a pause of 10 ms, so at least 200 ms in all.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Takes the arguments by value because it puts the tool's name in front. The callers take 0 as
// success.
int Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return runTool(args);
}

std::string Num(int v) {
    return std::to_string(v);
}

// The colour of the screen at a point, from a screenshot.
std::string ScreenPixel(CScratchFolder& folder, wxPoint at) {
    std::string path = folder.file("screen.png");
    std::string geometry = "1x1+" + Num(at.x) + "+" + Num(at.y);
    if (runTool({"import", "-window", "root", "-crop", geometry, "+repage", "png:" + path}) != 0) return "<none>";
    wxImage shot(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
    return shot.IsOk() ? Pixel(shot, 0, 0) : "<none>";
}

// Members are built in the order declared and destroyed in reverse: the lock is there before SetUp
// and goes last, after the window and the folders.
class BitmapButtonPointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
        ASSERT_TRUE(m_folder.ok());
        AddFaces(m_folder);
        // Parks the pointer far from the window, so that the button does not start out hovered.
        ASSERT_EQ(0, Xdo({"mousemove", "0", "0"}));
        // Away from where other tests' windows open by default.
        m_holder.reset(new CButtonFrame(wxPoint(820, 640), wxSize(100, 40), "Click"));
        m_holder->frame()->Show();
        m_holder->frame()->Raise();
        // Placed by the window manager: the button's place on the screen holds.
        ASSERT_TRUE(Until([this] { return x11test::IsOnScreen(m_holder->button->GetHandle()); }));
        // Lets late moves of the window arrive first, since the three points below are read once
        // and not updated.
        Settle();
        // The middle of the 100 × 40 button. The outside point is beyond the button but still over
        // the frame, and the corner point keeps clear of the centred label.
        m_inside = m_holder->button->GetScreenPosition() + wxPoint(50, 20);
        m_outside = m_holder->button->GetScreenPosition() + wxPoint(200, 120);
        m_corner = m_holder->button->GetScreenPosition() + wxPoint(3, 3);
    }
    void TearDown() override {
        // Also runs after a skipped or failed SetUp. A test that stopped halfway through a press
        // would otherwise leave the mouse button down for the next one.
        Xdo({"mouseup", "1"});
        m_holder.reset();
    }
    bool MoveTo(wxPoint p) { return Xdo({"mousemove", Num(p.x), Num(p.y)}) == 0; }
    // Waits until the face at the button's corner shows the colour.
    bool FaceBecomes(std::string const& colour) {
        // Fifty rounds of at least 200 ms, so it gives up after ten seconds or more. Settle also
        // lets the button handle its paint events between two screenshots.
        for (int i = 0; i < 50; ++i) {
            Settle();
            if (ScreenPixel(m_screens, m_corner) == colour) return true;
        }
        return false;
    }

    CPointerLock m_lock;
    CSkinFolder m_folder;
    CScratchFolder m_screens;
    std::unique_ptr<CButtonFrame> m_holder;
    wxPoint m_inside, m_outside, m_corner;
};

TEST_F(BitmapButtonPointer, PressingAndReleasingOutsideSendsNothing) {
    CButton* button = m_holder->button;
    ASSERT_TRUE(MoveTo(m_inside));
    ASSERT_TRUE(Until([button] { return button->IsHover(); }));
    EXPECT_TRUE(FaceBecomes("0,0,160")) << "hover face";
    ASSERT_EQ(0, Xdo({"mousedown", "1"}));
    ASSERT_TRUE(Until([button] { return button->GetPressCount() == 1; }));
    EXPECT_TRUE(FaceBecomes("160,0,0")) << "pressed face";
    // Out with the button held: normal again; back in: pressed again.
    ASSERT_TRUE(MoveTo(m_outside));
    ASSERT_TRUE(Until([button] { return !button->IsHover(); }));
    // Read at once, without waiting: the press count must change together with the hover state.
    EXPECT_EQ(0, button->GetPressCount());
    EXPECT_TRUE(FaceBecomes("0,160,0")) << "normal face";
    ASSERT_TRUE(MoveTo(m_inside));
    ASSERT_TRUE(Until([button] { return button->IsHover(); }));
    EXPECT_EQ(1, button->GetPressCount());
    EXPECT_TRUE(FaceBecomes("160,0,0")) << "pressed face again";
    ASSERT_TRUE(MoveTo(m_outside));
    ASSERT_TRUE(Until([button] { return !button->IsHover(); }));
    ASSERT_EQ(0, Xdo({"mouseup", "1"}));
    // Gives a wrongly sent click time to arrive before the count is checked.
    Settle();
    EXPECT_EQ(0, m_holder->clicks);
    EXPECT_EQ(0, button->GetPressCount());
    EXPECT_FALSE(button->HasCapture());
}

TEST_F(BitmapButtonPointer, EveryReleaseOverTheButtonIsAClick) {
    CButton* button = m_holder->button;
    ASSERT_TRUE(MoveTo(m_inside));
    ASSERT_TRUE(Until([button] { return button->IsHover(); }));
    ASSERT_EQ(0, Xdo({"click", "1"}));
    ASSERT_TRUE(Until([this] { return m_holder->clicks == 1; }));
    EXPECT_EQ(42, m_holder->lastId);
    // The click event carries the type of the mouse event behind it, here the release.
    EXPECT_EQ(wxEVT_LEFT_UP, m_holder->lastValue);
    EXPECT_EQ(0, button->GetPressCount());
    // A double click: two releases, two clicks.
    ASSERT_EQ(0, Xdo({"click", "--repeat", "2", "--delay", "40", "1"}));
    ASSERT_TRUE(Until([this] { return m_holder->clicks == 3; }));
    // The wait above ends as soon as the third click arrives; this one would let a fourth show up.
    Settle();
    EXPECT_EQ(3, m_holder->clicks);
}

} // namespace
