// The bitmap of a decoded picture is made of its image band by band, the
// memory of the rows moved given back: it is the bitmap wxWidgets makes of
// the image, with alpha, without, or with a mask.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "wxutil/PictureInput.h"

namespace {

// Colours that change along both sides, and alpha when asked for.
wxImage Picture(int width, int height, bool alpha) {
    wxImage image(width, height, false);
    unsigned char* data = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, data += 3) {
            data[0] = static_cast<unsigned char>(x * 7 + y);
            data[1] = static_cast<unsigned char>(y * 3);
            data[2] = static_cast<unsigned char>(x ^ y);
        }
    }
    if (alpha) {
        image.SetAlpha();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.SetAlpha(x, y, static_cast<unsigned char>((x + 2 * y) % 256));
    }
    return image;
}

void ExpectSame(wxBitmap const& expected, wxBitmap const& got) {
    ASSERT_TRUE(got.IsOk());
    EXPECT_EQ(expected.GetSize(), got.GetSize());
    EXPECT_EQ(expected.GetDepth(), got.GetDepth());
    EXPECT_EQ(expected.HasAlpha(), got.HasAlpha());
    EXPECT_EQ(expected.GetMask() != nullptr, got.GetMask() != nullptr);
    wxImage const a = expected.ConvertToImage();
    wxImage const b = got.ConvertToImage();
    size_t const pixels = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), pixels * 3));
    ASSERT_EQ(a.HasAlpha(), b.HasAlpha());
    if (a.HasAlpha()) {
        EXPECT_EQ(0, std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels));
    }
}

} // namespace

TEST(PictureBitmap, IsTheBitmapWxWidgetsMakesOfTheImage) {
    struct SCase {
        char const* name;
        // Wider than a band of rows is high, and a band of one row.
        int width;
        int height;
        bool alpha;
        bool mask;
    };
    for (SCase const& c : {SCase{"colours", 1500, 1700, false, false}, SCase{"alpha", 1500, 1700, true, false},
                           SCase{"one row a band", 1100000, 3, true, false}, SCase{"mask", 300, 200, false, true}}) {
        SCOPED_TRACE(c.name);
        wxImage image = Picture(c.width, c.height, c.alpha);
        if (c.mask) image.SetMaskColour(0, 0, 0);
        wxBitmap const expected(image.Copy());
        wxBitmap const got = wxutil::BitmapOfPicture(std::move(image));
        ExpectSame(expected, got);
        EXPECT_FALSE(image.IsOk()) << "the image is consumed";
    }
    // An image another shares is left to it whole.
    wxImage const shared = Picture(64, 48, true);
    wxImage copy = shared;
    ExpectSame(wxBitmap(shared), wxutil::BitmapOfPicture(std::move(copy)));
    EXPECT_TRUE(shared.IsOk());
    EXPECT_EQ(shared.GetRed(5, 7), Picture(64, 48, true).GetRed(5, 7));
}
