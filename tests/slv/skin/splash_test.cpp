/*
 * Checks the splash frame and the image and custom windows by comparing pixels: a test builds the
 * picture it expects, shows or paints the window, and counts the pixels that differ. Results are
 * read back either from the screen, through X tools, or from a memory bitmap that PaintTo() draws
 * into. Screen checks wait until the window is up, then raise and capture it again until the
 * picture matches or the tries run out. A guard object deletes the splash frame, and a fixture
 * deletes the frame that holds the other windows.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "SkinFixture.h"
#include "slv/CustomWindow.h"
#include "slv/SkinManager.h"
#include "slv/SplashFrame.h"
#include "slv/StaticImage.h"

using namespace slv;
using namespace skintest;

namespace {

std::string FaceColour() {
    wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return std::to_string(face.Red()) + "," + std::to_string(face.Green()) + "," + std::to_string(face.Blue());
}

// A picture that no two places share: four coloured quarters and a diagonal.
wxImage SplashPicture(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool right = x >= width / 2, low = y >= height / 2;
            // Blue repeats after 256 columns, and the quarters keep the repeats apart. At 300 ×
            // 180, the points (10, 0) and (266, 0) both have blue 10, but red is 20 in the first
            // and 200 in the second.
            unsigned char r = right ? 200 : 20, g = low ? 180 : 40, b = static_cast<unsigned char>(x % 256);
            if (x == y) r = g = b = 255;
            image.SetRGB(x, y, r, g, b);
        }
    }
    return image;
}

// The splash shown as the start-up shows it; deleted with the test.
class ShownSplash {
public:
    ShownSplash() : splash(new CSplashFrame(nullptr)) {
        splash->Centre(wxBOTH);
        splash->Layout();
        splash->Show();
        splash->Raise();
    }
    ~ShownSplash() {
        // Deletes the frame at once; Destroy() would put that off until idle time, and the window
        // could outlive the test.
        delete splash;
        Settle(2);
    }
    CSplashFrame* splash;
};

// Takes pictures of the window until it shows the expected one (another
// test's window may pass over it for a moment); the last picture taken.
wxImage ScreenshotShowing(wxWindow* window, unsigned long xid, wxImage const& expected, std::string const& name) {
    // After 30 tries without a match the last picture is returned as it is, and it may even be
    // invalid. Callers must check IsOk() and compare again themselves.
    wxImage shot;
    for (int i = 0; i < 30; ++i) {
        window->Raise();
        window->Refresh();
        Settle(5);
        shot = Screenshot(xid, name);
        if (DifferingPixels(shot, expected) == 0) break;
    }
    return shot;
}

// A skin manager of the test's own while it lives: the process's keeps a
// picture once loaded.
class CFreshSkinManager {
public:
    CFreshSkinManager() : m_kept(CSkinManager::getGlobalInstance()) {
        // getGlobalInstance() gives a reference, so this assignment replaces the manager for the
        // whole process. m_kept holds the former one until the destructor puts it back; a copy of
        // this object would put it back a second time, hence the deleted copy operations.
        CSkinManager::getGlobalInstance() = zuvo::newObj<CSkinManager>();
    }
    ~CFreshSkinManager() { CSkinManager::getGlobalInstance() = m_kept; }
    CFreshSkinManager(CFreshSkinManager const&) = delete;
    CFreshSkinManager& operator=(CFreshSkinManager const&) = delete;

private:
    zuvo::P<CSkinManager> m_kept;
};

// ------------------------------------------------------------------ splash

TEST(Splash, WithoutItsPictureItIsPlainButtonFace) {
    // Locals are destroyed in reverse order: the splash goes first, then the former skin manager
    // returns, then the skin goes, and the lock is released last.
    CPointerLock lock;
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    CFreshSkinManager fresh;
    ShownSplash shown;
    EXPECT_EQ(CSplashFrame::FallbackSize, shown.splash->GetClientSize());
    ASSERT_TRUE(Until([&] { return x11test::IsOnScreen(shown.splash->GetHandle()); }));
    unsigned long xid = XWindowOf(shown.splash);
    ASSERT_NE(0u, xid);
    // Has to agree with CSplashFrame::FallbackSize, which the client size was compared with above.
    wxImage expected(320, 200);
    wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    expected.SetRGB(wxRect(0, 0, 320, 200), face.Red(), face.Green(), face.Blue());
    wxImage shot = ScreenshotShowing(shown.splash, xid, expected, "splash-fallback");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(0, DifferingPixels(shot, expected)) << "corner " << Pixel(shot, 0, 0) << ", face " << FaceColour();
}

TEST(Splash, ShowsItsPictureCentredWithoutDecorations) {
    if (runTool({"xwininfo", "-version"}) != 0 && runTool({"xwininfo", "-root"}) != 0)
        GTEST_SKIP() << "xwininfo is missing";
    CPointerLock lock;
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    wxImage const picture = SplashPicture(300, 180);
    skin.AddImage("Splash.png", picture);
    ShownSplash shown;
    CSplashFrame* splash = shown.splash;
    EXPECT_EQ(wxSize(300, 180), splash->GetClientSize());
    EXPECT_EQ("", splash->GetTitle());
    ASSERT_TRUE(Until([splash] { return x11test::IsOnScreen(splash->GetHandle()); }));
    unsigned long xid = XWindowOf(splash);
    ASSERT_NE(0u, xid);

    // The X server's view once the window manager has placed it: the
    // picture's size, in the middle of the screen.
    std::string const root = Capture({"xwininfo", "-root"});
    ASSERT_NE("<failed>", root);
    int const screenWidth = WinInfoValue(root, "Width:");
    int const screenHeight = WinInfoValue(root, "Height:");
    std::string info;
    // The window manager places the window in its own time, so this polls. The last output stays
    // in info for the separate checks below, which then report the actual numbers. On a screen
    // 1280 wide the left edge belongs at (1280 - 300) / 2 = 490, and 489 to 491 pass.
    EXPECT_TRUE(Until([&] {
        info = Capture({"xwininfo", "-id", Hex(xid)});
        return WinInfoValue(info, "Width:") == 300 && WinInfoValue(info, "Height:") == 180 &&
               std::abs((screenWidth - 300) / 2 - WinInfoValue(info, "Absolute upper-left X:")) <= 1 &&
               std::abs((screenHeight - 180) / 2 - WinInfoValue(info, "Absolute upper-left Y:")) <= 1;
    }));
    ASSERT_NE("<failed>", info);
    EXPECT_EQ(300, WinInfoValue(info, "Width:"));
    EXPECT_EQ(180, WinInfoValue(info, "Height:"));
    EXPECT_NEAR((screenWidth - 300) / 2, WinInfoValue(info, "Absolute upper-left X:"), 1);
    EXPECT_NEAR((screenHeight - 180) / 2, WinInfoValue(info, "Absolute upper-left Y:"), 1);

    // No title, and no decorations asked of a window manager.
    std::string name = Capture({"xprop", "-id", Hex(xid), "WM_NAME"});
    size_t const equals = name.find('=');
    // When the window has no such property, xprop's line has no '=' and the value stays empty. An
    // empty title may also come out as two quotes once blanks and the line end are removed.
    std::string value = equals == std::string::npos ? std::string() : name.substr(equals + 1);
    value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\n'; }),
                value.end());
    EXPECT_TRUE(value.empty() || value == "\"\"" || name.find("not found") != std::string::npos) << name;
    std::string hints = Capture({"xprop", "-id", Hex(xid), "_MOTIF_WM_HINTS"});
    // Flags and decorations start with values that would fail the checks below, so a pass has to
    // come from the parsed text. The bit 2 in flags declares the decorations field valid; without
    // it a zero there would not ask for a bare window.
    unsigned flags = 1, functions = 0, decorations = 1;
    ASSERT_EQ(3, std::sscanf(hints.c_str(), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = %x, %x, %x", &flags, &functions,
                             &decorations))
        << hints;
    EXPECT_NE(0u, flags & 2u) << hints;
    EXPECT_EQ(0u, decorations) << hints;

    // The screen shows the picture itself.
    wxImage shot = ScreenshotShowing(splash, xid, picture, "splash");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(0, DifferingPixels(shot, picture));
}

// ------------------------------------------------------------------ static image

wxBitmap MaskedPicture() {
    // 20 × 10 in green with a 4 × 4 hole in the key colour.
    wxImage image(20, 10);
    image.SetRGB(wxRect(0, 0, 20, 10), 30, 160, 60);
    image.SetRGB(wxRect(8, 3, 4, 4), 255, 0, 255);
    wxBitmap bitmap(image);
    // Pixels of the key colour become transparent: x 8 to 11 and y 3 to 6. The bitmap takes
    // ownership of the mask.
    bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
    return bitmap;
}

wxImage PaintedBy(CCustomWindow* window) {
    wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    window->PaintTo(dc);
    // The bitmap must be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

class StaticImage : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "images", wxPoint(60, 60), wxSize(300, 200));
        // The frame's one child fills it; the windows under test sit on it.
        m_panel = new wxPanel(m_frame);
        // Blue differs from the colours in the test picture, so a spot where the panel shows
        // through makes the screen comparison fail.
        m_panel->SetBackgroundColour(wxColour(0, 0, 255));
    }
    void TearDown() override {
        // Deleting the frame also deletes its child windows, so the tests create theirs with new
        // and leave them.
        delete m_frame;
        Settle(2);
    }
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

TEST_F(StaticImage, TakesThePicturesSizeUnlessGivenOne) {
    wxBitmap picture = MaskedPicture();
    CStaticImage* natural = new CStaticImage(m_panel, wxID_ANY, picture, wxPoint(5, 7));
    EXPECT_EQ(wxSize(20, 10), natural->GetSize());
    EXPECT_EQ(wxPoint(5, 7), natural->GetPosition());
    CStaticImage* sized = new CStaticImage(m_panel, wxID_ANY, picture, wxPoint(40, 7), wxSize(60, 40));
    EXPECT_EQ(wxSize(60, 40), sized->GetSize());
    // One default side is no default size.
    CStaticImage* wide = new CStaticImage(m_panel, wxID_ANY, picture, wxPoint(40, 60), wxSize(50, -1));
    EXPECT_EQ(50, wide->GetSize().x);
    EXPECT_EQ(wxBG_STYLE_PAINT, natural->GetBackgroundStyle());
}

TEST_F(StaticImage, MaskedAndUncoveredPartsShowTheButtonFace) {
    CStaticImage* image = new CStaticImage(m_panel, wxID_ANY, MaskedPicture(), wxPoint(0, 0), wxSize(60, 40));
    wxImage painted = PaintedBy(image);
    ASSERT_EQ(wxSize(60, 40), painted.GetSize());
    std::string const face = FaceColour();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Green is expected inside 20 × 10 except in the hole: (7, 3) and (19, 9) are green,
            // (8, 3) and (20, 9) show the button face. The fatal check stops at the first wrong
            // pixel instead of reporting up to 2400.
            bool const covered = x < 20 && y < 10 && !(x >= 8 && x < 12 && y >= 3 && y < 7);
            ASSERT_EQ(covered ? "30,160,60" : face, Pixel(painted, x, y)) << x << "," << y;
        }
    }
}

TEST_F(StaticImage, TheScreenShowsWhatItPaints) {
    CPointerLock lock;
    CStaticImage* image = new CStaticImage(m_panel, wxID_ANY, MaskedPicture(), wxPoint(30, 20), wxSize(40, 30));
    m_frame->Show();
    m_frame->Raise();
    ASSERT_TRUE(Until([image] { return x11test::IsOnScreen(image->GetHandle()); }));
    wxImage expected = PaintedBy(image);
    wxImage shot;
    for (int i = 0; i < 30; ++i) {
        m_frame->Raise();
        image->Refresh();
        Settle(5);
        // Read again in each round, because the window manager may still move the frame. For a
        // window at (90, 80) the crop becomes 40x30+90+80.
        wxPoint at = image->GetScreenPosition();
        std::string path = std::string(OutputFolder().utf8_str()) + "/static-image.png";
        std::string geometry = "40x30+" + std::to_string(at.x) + "+" + std::to_string(at.y);
        if (runTool({"import", "-window", "root", "-crop", geometry, "+repage", "png:" + path}) != 0) continue;
        wxLogNull quiet;
        shot.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
        if (DifferingPixels(shot, expected) == 0) break;
    }
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(0, DifferingPixels(shot, expected));
}

// ------------------------------------------------------------------ custom window

class CCountingWindow : public CCustomWindow {
public:
    CCountingWindow(wxWindow* parent, wxSize size) : CCustomWindow(parent, wxID_ANY, wxPoint(0, 0), size) {}
    void PaintTo(wxDC& dc) override {
        ++paints;
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), dc.GetSize());
    }
    int paints = 0;
};

TEST_F(StaticImage, ACustomWindowPaintsThroughPaintTo) {
    CCountingWindow* counting = new CCountingWindow(m_panel, wxSize(30, 20));
    CCountingWindow* empty = new CCountingWindow(m_panel, wxSize(0, 0));
    empty->Move(50, 50);
    m_frame->Show();
    ASSERT_TRUE(Until([counting] { return counting->paints > 0; }));
    // The other window's paint shows that painting has begun, and this gives the empty one time to
    // follow. Without that wait, a count of zero would prove nothing.
    Settle(5);
    // A window without area paints nothing, and the base draws nothing.
    EXPECT_EQ(0, empty->paints);
    CCustomWindow* plain = new CCustomWindow(m_panel, wxID_ANY, wxPoint(100, 0), wxSize(10, 10));
    wxImage untouched = PaintedBy(plain);
    // Black is what PaintedBy() cleared the bitmap to, so the base class has left it untouched.
    EXPECT_EQ("0,0,0", Pixel(untouched, 5, 5));
}

} // namespace
