/*
 * Draws labels into an off-screen CCanvas, reads the canvas back as an image and checks which
 * coloured pixels appeared and where. ColourBox reduces one exact colour to a bounding box, so a
 * missing part shows as an empty box and a misplaced one as wrong edges. Expected sizes are
 * measured at run time, from styled text or GetTextExtent, because they depend on the installed
 * fonts.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/SkinManager.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// The box of the pixels of one colour; empty when there are none.
SInkBox ColourBox(wxImage const& image, unsigned char r, unsigned char g, unsigned char b) {
    // min and max can only grow a box that starts out empty. right and bottom end on the last
    // matching pixel, not one past it, so the 22 pixel wide icon gives right - left = 21.
    SInkBox box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetRed(x, y) != r || image.GetGreen(x, y) != g || image.GetBlue(x, y) != b) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Pure blue can be told from the label's dark text. The side of 22 is repeated in the expected
// positions below and must change together with them.
wxBitmap BlueIcon() {
    wxImage image(22, 22);
    image.SetRGB(wxRect(0, 0, 22, 22), 0, 0, 255);
    return wxBitmap(image);
}

TEST(DrawLabels, ClickMeStacksTheIconAboveTheTextWhereThereIsRoom) {
    wxString const text = "Double click to edit!";
    wxBitmap icon = BlueIcon();
    struct SCase {
        char const* what;
        SRect rect;
        bool icon;
        bool text;
    };
    wxBitmap* label = CSkinManager::getGlobalInstance()->GetStyledText(text, 1, 300);
    int const th = label->GetHeight();
    // Even shrunk and wrapped, the label is wider than 10 pixels.
    wxBitmap* narrow = CSkinManager::getGlobalInstance()->GetStyledText(text, 1, 10);
    ASSERT_GE(narrow->GetWidth(), 10);
    // The limits are strict: a height of exactly 22 + th holds the text alone, and exactly th
    // holds nothing. The 10 pixel wide case is high enough for both, so width alone rules out the
    // text; the icon is still expected although it is wider than the rectangle.
    SCase const cases[] = {
        {"room for both", SRect(20, 10, 300, 22 + th + 20), true, true},
        {"too low for both", SRect(20, 10, 300, 22 + th), false, true},
        {"too narrow for the text", SRect(20, 10, 10, 22 + narrow->GetHeight() + 1), true, false},
        {"too low for anything", SRect(20, 10, 300, th), false, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        CCanvas canvas(400, 200);
        DCDrawClickMe(canvas.dc(), text, c.rect, false, &icon);
        wxImage image = canvas.Image();
        SInkBox blue = ColourBox(image, 0, 0, 255);
        SInkBox dark = ColourBox(image, 50, 50, 50);
        EXPECT_EQ(c.icon, !blue.empty());
        EXPECT_EQ(c.text, !dark.empty());
        SPoint centre = c.rect.GetCenter();
        int height = (c.icon ? 22 : 0) + (c.text ? th : 0);
        // Whatever is drawn is centred as one stack. In the first case the centre lies at 10 + (42
        // + th) / 2 and half the stack is (22 + th) / 2, so top is 20. floor settles the half
        // pixel an odd height can leave.
        int top = static_cast<int>(std::floor(centre.y - height / 2.0));
        if (c.icon) {
            EXPECT_EQ(static_cast<int>(centre.x - 11), blue.left);
            EXPECT_EQ(top, blue.top);
            EXPECT_EQ(21, blue.right - blue.left);
            top += 22;
        }
        if (c.text && c.rect.width >= 300) {
            // The label's width is that of the styled text for the rectangle's width.
            wxBitmap* drawn = CSkinManager::getGlobalInstance()->GetStyledText(text, 1, static_cast<int>(c.rect.width));
            int left = static_cast<int>(centre.x - drawn->GetWidth() / 2);
            EXPECT_GE(dark.left, left);
            EXPECT_GE(dark.top, top);
            EXPECT_LT(dark.bottom, top + drawn->GetHeight());
        }
    }
}

TEST(DrawLabels, ClickMeHighlightedUsesTheDarkerHalo) {
    wxBitmap icon = BlueIcon();
    SRect const rect(0, 0, 300, 100);
    CCanvas plain(300, 100);
    DCDrawClickMe(plain.dc(), "Click", rect, false, &icon);
    CCanvas highlighted(300, 100);
    DCDrawClickMe(highlighted.dc(), "Click", rect, true, &icon);
    // Where the plain label shows its opaque halo, the highlighted one shows its own.
    wxImage a = plain.Image();
    wxImage b = highlighted.Image();
    int halo = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (Pixel(a, x, y) != "230,230,230") continue;
            ++halo;
            EXPECT_NEAR(200, b.GetRed(x, y), 3) << x << "," << y;
        }
    }
    // Without this count the test would also pass if no halo pixel were found.
    EXPECT_GT(halo, 10);
}

TEST(DrawLabels, ContentIdOfAModifiedElementIsBoldRedWithAnAsterisk) {
    struct SCase {
        bool modified;
        wxString text;
        wxFontWeight weight;
    };
    for (SCase c : {SCase{true, "T1*", wxFONTWEIGHT_BOLD}, SCase{false, "T1", wxFONTWEIGHT_LIGHT}}) {
        SCOPED_TRACE(c.text);
        CCanvas canvas(100, 50);
        // Green occurs nowhere in the label, so the first pixel right of the box can be told from
        // its white inside.
        canvas.dc().SetBackground(wxBrush(wxColour(0, 200, 0)));
        canvas.dc().Clear();
        DCDrawContentId(canvas.dc(), "T1", c.modified, 10, 5);
        wxCoord w = 0, h = 0;
        // Set after the label is drawn, so it only serves the measuring. The width depends on the
        // weight and the asterisk, hence both come from the case.
        canvas.dc().SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, c.weight, false, "Arial"));
        canvas.dc().GetTextExtent(c.text, &w, &h);
        wxImage image = canvas.Image();
        // The box: black frame, white inside, 4 wider and 1 higher than the text.
        SInkBox frame = ColourBox(image, 0, 0, 0);
        EXPECT_EQ(10, frame.left);
        EXPECT_EQ(5, frame.top);
        // With w = 12 the box is 16 wide and covers columns 10 to 25; column 26 is green again.
        EXPECT_EQ(10 + w + 4 - 1, frame.right);
        EXPECT_EQ(5 + h + 1 - 1, frame.bottom);
        EXPECT_EQ("0,200,0", Pixel(image, 10 + w + 4, 5));
        EXPECT_EQ("255,255,255", Pixel(image, 11, 6));
        int red = 0, grey = 0;
        // Scans strictly inside the frame. The loose limits for red and grey take in pixels
        // softened by antialiasing.
        for (int y = 6; y < 5 + h; ++y) {
            for (int x = 11; x < 10 + w + 3; ++x) {
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90) ++red;
                if (image.GetRed(x, y) < 170 && image.GetRed(x, y) == image.GetGreen(x, y) &&
                    image.GetGreen(x, y) == image.GetBlue(x, y) && image.GetRed(x, y) >= 128)
                    ++grey;
            }
        }
        if (c.modified) {
            EXPECT_GT(red, 3);
        } else {
            EXPECT_EQ(0, red);
            EXPECT_GT(grey, 3);
        }
    }
}

TEST(DrawLabels, TextIsDrawnOnlyWhereItFits) {
    wxString const text = "Fits";
    wxCoord w = 0, h = 0;
    {
        // Neither this canvas nor those below set a font, so the measured size holds only while
        // every canvas starts with the same one.
        CCanvas probe(10, 10);
        probe.dc().GetTextExtent(text, &w, &h);
    }
    struct SCase {
        char const* what;
        SRect rect;
        int alignment;
        bool drawn;
        int left;
    };
    SCase const cases[] = {
        {"exactly as wide", SRect(10, 10, w, 40), 0, false, 0},
        {"exactly as high", SRect(10, 10, 100, h), 0, false, 0},
        {"left", SRect(10, 10, 100, 40), 0, true, 10},
        {"right", SRect(10, 10, 100, 40), wxALIGN_RIGHT, true, 110 - w},
        {"centred", SRect(10, 10, 100, 40), wxALIGN_CENTRE, true, 10 + (100 - w) / 2},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        CCanvas canvas(150, 80);
        DCDrawTextIfEnoughSpace(canvas.dc(), text, c.rect, c.alignment, true);
        SInkBox ink = inkBox(canvas.Image());
        EXPECT_EQ(c.drawn, !ink.empty());
        if (!c.drawn || ink.empty()) continue;
        EXPECT_GE(ink.left, c.left);
        EXPECT_LE(ink.right, c.left + w);
        // Vertically the text is centred for every alignment: with h = 16 it starts at 10 + 24 / 2
        // = 22.
        int top = static_cast<int>(c.rect.y + (c.rect.height - h) / 2);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + h);
    }
}

} // namespace
