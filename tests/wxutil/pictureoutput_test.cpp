// Pictures the program encodes: a grey one is written with one grey
// component (with its alpha, or its mask as alpha, in a PNG), its levels as
// they were; a colour one as wxWidgets' handlers write it.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "wxutil/PictureInput.h"
#include "wxutil/PictureOutput.h"

namespace {

// The components of the JPEG's frame or the PNG's colour type (0 grey, 4 grey
// with alpha, 2 colour, 6 colour with alpha); -1 for other bytes.
int FormOf(std::string const& bytes) {
    auto const at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() > 25 && at(0) == 0x89 && at(1) == 'P') return at(25);
    for (size_t i = 2; i + 9 < bytes.size();) {
        if (at(i) != 0xFF) return -1;
        unsigned char const marker = at(i + 1);
        if (marker >= 0xC0 && marker <= 0xC2) return at(i + 9);
        i += 2 + (static_cast<size_t>(at(i + 2)) << 8 | at(i + 3));
    }
    return -1;
}

std::string Saved(wxImage const& image, wxBitmapType type) {
    wxMemoryOutputStream stream;
    EXPECT_TRUE(wxutil::SavePicture(image, stream, type));
    std::string bytes(static_cast<size_t>(stream.GetLength()), '\0');
    if (!bytes.empty()) stream.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A picture of 64 x 32 whose pixel (x, y) has the level x * 4 in every
// channel, or x * 4, y * 8 and 128 where it is coloured.
wxImage Ramp(bool coloured) {
    wxImage image(64, 32, false);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            auto const level = static_cast<unsigned char>(x * 4);
            image.SetRGB(x, y, level, coloured ? static_cast<unsigned char>(y * 8) : level, coloured ? 128 : level);
        }
    return image;
}

} // namespace

TEST(PictureOutput, GreyStaysGreyAndColourStaysColour) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    wxImage alpha = Ramp(false);
    alpha.InitAlpha();
    for (int x = 0; x < 64; ++x) alpha.SetAlpha(x, 5, static_cast<unsigned char>(255 - x));
    wxImage masked = Ramp(false);
    masked.SetMaskColour(0, 0, 0);
    struct SCase {
        char const* what;
        wxImage image;
        wxBitmapType type;
        int form;
    } const cases[] = {
        {"grey JPEG", Ramp(false), wxBITMAP_TYPE_JPEG, 1},
        {"colour JPEG", Ramp(true), wxBITMAP_TYPE_JPEG, 3},
        {"grey PNG", Ramp(false), wxBITMAP_TYPE_PNG, 0},
        {"grey PNG with alpha", alpha, wxBITMAP_TYPE_PNG, 4},
        {"grey PNG with a mask", masked, wxBITMAP_TYPE_PNG, 4},
        {"colour PNG", Ramp(true), wxBITMAP_TYPE_PNG, 2},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.form == 1 || c.form == 0 || c.form == 4, wxutil::IsGreyImage(c.image));
        std::string const bytes = Saved(c.image, c.type);
        EXPECT_EQ(c.form, FormOf(bytes));
        wxutil::SPicture const read = wxutil::DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(read.image.IsOk()) << read.why;
        ASSERT_EQ(wxSize(64, 32), read.image.GetSize());
        // A PNG gives every level back, a JPEG nearly (its colour at half
        // the resolution).
        int const tolerance = c.type == wxBITMAP_TYPE_PNG ? 0 : c.form == 1 ? 6 : 12;
        for (int x = 1; x < 64; x += 9) {
            EXPECT_NEAR(c.image.GetRed(x, 20), read.image.GetRed(x, 20), tolerance) << x;
            EXPECT_NEAR(c.image.GetGreen(x, 20), read.image.GetGreen(x, 20), tolerance) << x;
            EXPECT_NEAR(c.image.GetBlue(x, 20), read.image.GetBlue(x, 20), tolerance) << x;
        }
        if (c.image.HasAlpha()) {
            ASSERT_TRUE(read.image.HasAlpha());
            for (int x = 0; x < 64; x += 7) EXPECT_EQ(255 - x, read.image.GetAlpha(x, 5)) << x;
            EXPECT_EQ(255, read.image.GetAlpha(3, 6));
        }
        if (c.image.HasMask()) {
            // The mask's black is clear, every other level opaque.
            ASSERT_TRUE(read.image.HasAlpha());
            EXPECT_EQ(0, read.image.GetAlpha(0, 9));
            EXPECT_EQ(255, read.image.GetAlpha(1, 9));
        }
    }
}
