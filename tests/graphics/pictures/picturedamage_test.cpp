// A picture damaged after its last row is shown by every way of decoding it,
// whatever decodes it first; one damaged before its last row is shown nowhere
// once a decode finds the damage, not from a part kept before either, and its
// cover is looked at without asking the size of what did not decode.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/PictureCover.h"
#include "graphics/pictures/PictureLevels.h"
#include "support/picture_files.h"

namespace {

graphics::PictureRef PictureOfTheBytes(std::string const& bytes) {
    return graphics::CPicture::OfBytes(std::make_shared<std::vector<char>>(bytes.begin(), bytes.end()));
}

bool SameDecodedPixels(wxImage const& a, wxImage const& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * static_cast<size_t>(a.GetWidth()) * a.GetHeight(), b.GetData());
}

} // namespace

TEST(DamagedPictures, DamageAfterTheLastRowIsShownAtEveryZoomWhateverIsDecodedFirst) {
    picturetest::InstallHandlers();
    std::vector<picturetest::SDamagedPicture> const cases = picturetest::DamagedAfterTheLastRow();
    ASSERT_FALSE(cases.empty());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage const clean = PictureOfTheBytes(c.whole)->GetWhole();
        ASSERT_TRUE(clean.IsOk());
        for (int first = 0; first < 3; ++first) {
            SCOPED_TRACE(first);
            graphics::PictureRef const picture = PictureOfTheBytes(c.damaged);
            ASSERT_TRUE(picture->Decodes());
            wxRect part(0, 0, 8, 8);
            if (first == 0) {
                EXPECT_TRUE(picture->GetLevelPart(0, part).IsOk());
            } else if (first == 1) {
                EXPECT_TRUE(picture->GetLevel(2).IsOk());
            }
            picture->GetCover(1);
            EXPECT_TRUE(picture->GetLevel(1).IsOk());
            EXPECT_TRUE(SameDecodedPixels(clean, picture->GetWhole()));
            wxRect again(0, 0, 8, 8);
            EXPECT_TRUE(picture->GetLevelPart(0, again).IsOk());
            EXPECT_FALSE(picture->IsDamaged());
        }
    }
}

TEST(DamagedPictures, APictureFoundDamagedIsShownNowhereAndItsCoverAsksNoSize) {
    picturetest::InstallHandlers();
    std::string const png = picturetest::DamagedHalfWay(67, 1000);
    ASSERT_FALSE(png.empty());
    graphics::PictureRef const picture = PictureOfTheBytes(png);
    ASSERT_TRUE(picture->Decodes());
    ASSERT_TRUE(picture->MayHaveAlpha());
    // A part before the damage reads only the rows it needs.
    wxRect part(0, 0, 16, 2);
    EXPECT_TRUE(picture->GetLevelPart(0, part).IsOk());
    EXPECT_FALSE(picture->IsDamaged());
    // The cover's pass reads every row.
    picture->GetCover(0);
    EXPECT_TRUE(picture->IsDamaged());
    wxRect again(0, 0, 16, 2);
    EXPECT_FALSE(picture->GetLevelPart(0, again).IsOk());
    EXPECT_FALSE(picture->GetLevel(0).IsOk());
    EXPECT_FALSE(picture->GetLevel(3).IsOk());
    EXPECT_FALSE(picture->GetWhole().IsOk());
    EXPECT_EQ(0, graphics::Copies().GetPixelsOf(picture->GetId()));

    // Looked at first, the cover of a picture that does not decode covers
    // nothing.
    graphics::PictureRef const other = PictureOfTheBytes(picturetest::DamagedHalfWay(45, 67));
    EXPECT_EQ(0, other->GetCover().GetLeastAlpha());
    EXPECT_TRUE(other->IsDamaged());
}
