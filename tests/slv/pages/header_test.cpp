// The header window: as high as the skin's "title.png", the right part
// stretched to the rest of the width and kept while the width stays.
#include <chrono>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <gtk/gtk.h>

#include "PageFixtures.h"
#include "graphics/components/GuiUtil.h"
#include "slv/pages/HeaderWindow.h"
#include "slv/skin/SkinFixture.h"

namespace {

struct SHeader {
    SHeader() {
        frame = new wxFrame(nullptr, wxID_ANY, "header", wxPoint(20, 20), wxSize(900, 300));
        header = new slv::CHeaderWindow(frame, wxID_ANY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(header, 0, wxEXPAND);
        sizer->Add(new wxPanel(frame), 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        skintest::Until([this] { return x11test::IsOnScreen(header->GetHandle()); });
    }
    ~SHeader() { frame->Destroy(); }
    // Asked again each second until the header has the width: when the window
    // manager's frame becomes known while the frame resizes, wxWidgets keeps
    // the outer size and the client area ends a border narrower.
    void Width(int width) {
        auto asked = std::chrono::steady_clock::time_point();
        skintest::Until([this, width, &asked] {
            if (header->GetClientSize().GetWidth() == width) return true;
            auto const now = std::chrono::steady_clock::now();
            if (now - asked >= std::chrono::seconds(1)) {
                asked = now;
                frame->SetClientSize(width, 300);
                frame->Layout();
            }
            return false;
        });
    }
    // What a paint event does, at the current client size.
    void Paint() {
        wxSize const size = header->GetClientSize();
        wxBitmap buffer(size.GetWidth(), size.GetHeight());
        wxMemoryDC dc(buffer);
        header->PaintTo(dc);
    }
    wxFrame* frame;
    slv::CHeaderWindow* header;
};

wxBitmap const* Skin(char const* name) {
    return slv::CSkinManager::Get()->GetBitmap(name, true);
}

} // namespace

TEST(HeaderWindow, AsHighAsTheTitlePictureAtAnyWidth) {
    wxBitmap const* title = Skin("title.png");
    wxBitmap const* fixed = Skin("title_fixed.png");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(fixed, nullptr);
    SHeader h;
    for (int width : {1250, 700}) {
        SCOPED_TRACE(width);
        h.Width(width);
        EXPECT_EQ(h.header->GetSize().GetHeight(), title->GetHeight());
        h.Paint();
        ASSERT_NE(h.header->GetStretchedBitmap(), nullptr);
        int const rest = width - fixed->GetWidth();
        int const expected = rest > title->GetWidth() ? rest : title->GetWidth();
        EXPECT_EQ(h.header->GetStretchedBitmap()->GetWidth(), expected);
        EXPECT_EQ(h.header->GetStretchedBitmap()->GetHeight(), title->GetHeight());
    }
}

TEST(HeaderWindow, SameWidthRepaintKeepsTheStretchedPicture) {
    SHeader h;
    // Wider than both pictures together: the right part is stretched.
    h.Width(1250);
    h.Paint();
    wxBitmap const* stretched = h.header->GetStretchedBitmap();
    ASSERT_NE(stretched, nullptr);
    int const width = stretched->GetWidth();
    h.header->SetTitle("A title");
    h.header->SetInfo("info");
    h.Paint();
    EXPECT_EQ(h.header->GetStretchedBitmap(), stretched);
    EXPECT_EQ(h.header->GetTitle(), "A title");
    EXPECT_EQ(h.header->GetInfo(), "info");
    EXPECT_EQ(width, 1250 - 600);
    h.Width(1230);
    h.Paint();
    EXPECT_EQ(h.header->GetStretchedBitmap()->GetWidth(), width - 20);
}

TEST(HeaderWindow, PaintsTheTwoPicturesSideBySide) {
    if (skintest::runTool({"import", "-version"}) != 0) GTEST_SKIP() << "ImageMagick is missing";
    wxBitmap const* fixed = Skin("title_fixed.png");
    SHeader h;
    h.Width(1000);
    h.Paint();
    wxBitmap buffer(1000, h.header->GetClientSize().GetHeight());
    {
        wxMemoryDC dc(buffer);
        h.header->PaintTo(dc);
    }
    wxImage const painted = buffer.ConvertToImage();
    wxImage const left = fixed->ConvertToImage();
    // The fixed part unscaled at the left.
    int same = 0;
    for (int x = 0; x < left.GetWidth(); x += 7)
        for (int y = 0; y < left.GetHeight(); y += 5)
            if (painted.GetRed(x, y) == left.GetRed(x, y) && painted.GetGreen(x, y) == left.GetGreen(x, y)) ++same;
    int const samples = ((left.GetWidth() + 6) / 7) * ((left.GetHeight() + 4) / 5);
    EXPECT_GE(same, samples * 9 / 10);
    // The screen shows the same banner.
    unsigned long const xid = skintest::XWindowOf(h.frame);
    h.header->Refresh(false);
    skintest::Settle(30);
    skintest::CPointerLock lock;
    wxImage const shot = skintest::Screenshot(xid, "header");
    ASSERT_TRUE(shot.IsOk());
    wxPoint const origin = h.header->GetPosition();
    int differ = 0;
    for (int x = 0; x < 1000; x += 13)
        for (int y = 0; y < painted.GetHeight(); y += 7)
            if (shot.GetRed(origin.x + x, origin.y + y) != painted.GetRed(x, y)) ++differ;
    EXPECT_LE(differ, 3);
}

TEST(HeaderWindow, TabPassesItBy) {
    // A picture only: the keyboard goes to the first control below it.
    SHeader h;
    wxWindow* panel = h.frame->GetSizer()->GetItem(static_cast<size_t>(1))->GetWindow();
    wxButton* below = new wxButton(panel, wxID_ANY, "Below", wxPoint(10, 10));
    ASSERT_TRUE(skintest::Until([below] { return below->IsShownOnScreen(); }));
    EXPECT_FALSE(h.header->CanAcceptFocusFromKeyboard());
    EXPECT_TRUE(graphics::FocusFirstControl(h.frame));
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(h.frame->GetHandle())), below->GetHandle());
}
