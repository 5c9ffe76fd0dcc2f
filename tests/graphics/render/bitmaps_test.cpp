/*
 * Checks the helpers that build bitmaps with an alpha channel, a mask from a bitmap, and fonts.
 * The bitmap tests make small inputs with known pixels, call a helper and turn the result into a
 * wxImage, where colour and alpha can be read pixel by pixel. The alpha helpers return new bitmaps
 * as raw pointers, which the tests take over; the fonts come back by value.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/render/Bitmaps.h"

using namespace graphics;

namespace {

// A bitmap of the image's pixels.
wxBitmap FromRows(int width, int height, unsigned char red0, unsigned char red1) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        // Red alternates like a chessboard while green grows with x and blue with y, so a shifted
        // or swapped pixel shows. With reds 100 and 200, pixel (1, 0) is 200, 10, 0 and pixel (1,
        // 1) is 100, 10, 20.
        for (int x = 0; x < width; ++x) image.SetRGB(x, y, (x + y) % 2 == 0 ? red0 : red1, 10 * x, 20 * y);
    }
    return wxBitmap(image);
}

TEST(Bitmaps, AFixedAlphaKeepsTheColours) {
    wxBitmap bitmap = FromRows(2, 2, 100, 200);
    // Only the low byte of the alpha counts: 256 + 7 gives 7. With alpha 0 the colours must still
    // be there, so they may not be multiplied by the alpha.
    for (int alpha : {128, 0, 255, 256 + 7}) {
        SCOPED_TRACE(alpha);
        std::unique_ptr<wxBitmap> result(CreateBitmapWithAlpha(bitmap, alpha));
        ASSERT_TRUE(result && result->IsOk());
        wxImage image = result->ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(alpha & 0xFF, image.GetAlpha(x, y));
                EXPECT_EQ((x + y) % 2 == 0 ? 100 : 200, image.GetRed(x, y));
                EXPECT_EQ(20 * y, image.GetBlue(x, y));
            }
        }
    }
}

TEST(Bitmaps, AlphaFromTheRedOfASourceUpToTheCap) {
    wxBitmap colour = FromRows(2, 1, 30, 40);
    wxBitmap source = FromRows(2, 1, 0, 200);
    struct SCase {
        int cap;
        int first;
        int second;
    };
    // The alpha is the smaller of the source's red and the cap: under cap 100 the reds 0 and 200
    // give 0 and 100. Cap 0 makes every pixel transparent but leaves the colours alone.
    for (SCase c : {SCase{255, 0, 200}, SCase{100, 0, 100}, SCase{0, 0, 0}}) {
        SCOPED_TRACE(c.cap);
        std::unique_ptr<wxBitmap> result(CreateBitmapWithAlpha(colour, source, c.cap));
        wxImage image = result->ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(c.first, image.GetAlpha(0, 0));
        EXPECT_EQ(c.second, image.GetAlpha(1, 0));
        EXPECT_EQ(30, image.GetRed(0, 0));
        EXPECT_EQ(40, image.GetRed(1, 0));
    }
    // A source smaller than the colour bitmap leaves the rest transparent.
    wxBitmap wide = FromRows(3, 1, 30, 40);
    std::unique_ptr<wxBitmap> result(CreateBitmapWithAlpha(wide, source, 255));
    EXPECT_EQ(0, result->ConvertToImage().GetAlpha(2, 0));
}

TEST(Bitmaps, AlphaCopiedFromAnotherBitmap) {
    wxBitmap colour = FromRows(2, 1, 30, 40);
    wxImage withAlpha(2, 1);
    // This makes the alpha channel, which must exist before single values can be set. The image's
    // colours stay black, so the 17 and 230 expected below can only come from alpha, not from red.
    withAlpha.SetAlpha();
    withAlpha.SetAlpha(0, 0, 17);
    withAlpha.SetAlpha(1, 0, 230);
    wxBitmap source(withAlpha);
    // The last argument does not limit an alpha that is copied: 230 stays 230 although 99 is
    // passed. Nor does the 0 passed further down make the opaque result transparent.
    std::unique_ptr<wxBitmap> copied(CreateBitmapWithAlphaFromBitmap(colour, source, 99));
    wxImage image = copied->ConvertToImage();
    EXPECT_EQ(17, image.GetAlpha(0, 0));
    EXPECT_EQ(230, image.GetAlpha(1, 0));
    EXPECT_EQ(40, image.GetRed(1, 0));
    // A source without alpha makes the result opaque.
    wxBitmap opaque = FromRows(2, 1, 0, 0);
    std::unique_ptr<wxBitmap> full(CreateBitmapWithAlphaFromBitmap(colour, opaque, 0));
    EXPECT_EQ(255, full->ConvertToImage().GetAlpha(0, 0));
    EXPECT_EQ(255, full->ConvertToImage().GetAlpha(1, 0));
}

TEST(Bitmaps, AnAlphaMaskIsBlackWithTheCappedRed) {
    wxImage red(3, 2);
    red.SetRGB(wxRect(0, 0, 3, 2), 255, 90, 90);
    // One pixel has a red below the cap and keeps it as its alpha, 40; the others have 255 and are
    // cut to 80.
    red.SetRGB(2, 1, 40, 90, 90);
    wxBitmap bitmap(red);
    std::unique_ptr<wxBitmap> mask(CreateBitmapWithAlphaMask(bitmap, 80));
    wxImage image = mask->ConvertToImage();
    ASSERT_EQ(3, image.GetWidth());
    ASSERT_EQ(2, image.GetHeight());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(0, image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y));
            EXPECT_EQ(x == 2 && y == 1 ? 40 : 80, image.GetAlpha(x, y));
        }
    }
}

TEST(Bitmaps, AMaskMakesTheBlackPixelsTransparent) {
    wxImage image(2, 2);
    image.SetRGB(wxRect(0, 0, 2, 2), 255, 255, 255);
    image.SetRGB(1, 0, 0, 0, 0);
    image.SetRGB(0, 1, 0, 0, 0);
    wxBitmap bitmap(image);
    wxMask* mask = GetMaskFromBitmap(bitmap);
    ASSERT_NE(nullptr, mask);
    wxBitmap masked(image);
    // The bitmap takes ownership of the mask, so the test does not delete it. The mask goes on a
    // second bitmap of the same image, as both must have the same size.
    masked.SetMask(mask);
    wxImage result = masked.ConvertToImage();
    ASSERT_TRUE(result.HasMask());
    EXPECT_FALSE(result.IsTransparent(0, 0));
    EXPECT_TRUE(result.IsTransparent(1, 0));
    EXPECT_TRUE(result.IsTransparent(0, 1));
    EXPECT_FALSE(result.IsTransparent(1, 1));
}

TEST(Bitmaps, RenderFontsKeepTheirParts) {
    wxFont font(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold().Italic().Underlined());
    wxFont copy = CreateNonAntiAliasedFont(font);
    ASSERT_TRUE(copy.IsOk());
    EXPECT_EQ(11, copy.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, copy.GetWeight());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, copy.GetStyle());
    EXPECT_TRUE(copy.GetUnderlined());
    EXPECT_EQ(font.GetFaceName(), copy.GetFaceName());
    // The older numbers of family, style and weight.
    wxFont old = CreateNonAntiAliasedFont(9, 74, 93, 92, false, wxString(), wxFONTENCODING_DEFAULT);
    ASSERT_TRUE(old.IsOk());
    EXPECT_EQ(9, old.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, old.GetWeight());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, old.GetStyle());
    EXPECT_FALSE(old.GetUnderlined());
    // The same style and weight places with other numbers: 90 gives an upright font and 91 a light
    // one.
    wxFont light = CreateNonAntiAliasedFont(9, 70, 90, 91, false, wxString(), wxFONTENCODING_DEFAULT);
    EXPECT_EQ(wxFONTWEIGHT_LIGHT, light.GetWeight());
    EXPECT_EQ(wxFONTSTYLE_NORMAL, light.GetStyle());
}

} // namespace
