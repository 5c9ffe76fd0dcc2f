// Without the skin's pictures: a transparent placeholder in the image lists
// and an opaque white background behind the item thumbnails.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeFixtures.h"
#include "slv/theme/ThemeManager.h"

using namespace themetest;

// Runs the managers and the thumbnail drawing where the skin has no pictures and looks at the
// resulting pixels. The first test goes from saved files through Init to the image lists, the
// second draws an item's thumbnail in memory without files or managers.
TEST(MissingSkin, PlaceholderIsTransparent) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    tpl->SaveToFile(folder.File("Plain.slvtpl"));
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    theme->SaveToFile(folder.File("Plain.slvtheme"));

    zuvo::P<slv::CTemplateManager> templates = zuvo::newObj<slv::CTemplateManager>();
    templates->Init(folder.Dir());
    zuvo::P<slv::CThemeManager> themes = zuvo::newObj<slv::CThemeManager>();
    themes->Init(folder.Dir());
    // One template gives its own thumbnail plus ten item images, 1 + 10 = 11; a theme gives just
    // one.
    ASSERT_EQ(templates->GetImages()->GetImageCount(), 11);
    ASSERT_EQ(themes->GetImages()->GetImageCount(), 1);
    for (wxImageList* images : {templates->GetImages(), themes->GetImages()}) {
        wxImage const image = images->GetBitmap(0).ConvertToImage();
        ASSERT_EQ(image.GetWidth(), 128);
        ASSERT_EQ(image.GetHeight(), 96);
        // GetAlpha returns null for an image without an alpha channel, so this must stop the test
        // before the pointer is read.
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_TRUE(std::all_of(image.GetAlpha(), image.GetAlpha() + 128 * 96, [](unsigned char a) { return a == 0; }));
    }
}

TEST(MissingSkin, ThumbnailsOnOpaqueWhite) {
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    tpl->GetItem(8)->GetGraphicDocument()->Add(Rect(graphics::SRect(30, 30, 40, 40)).get());
    tpl->UpdateItemThumbNails();
    ASSERT_NE(tpl->GetItem(8)->GetThumbnail(), nullptr);
    wxImage const image = tpl->GetItem(8)->GetThumbnail()->ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 128);
    ASSERT_EQ(image.GetHeight(), 96);
    // Counted rather than reported per pixel, so a wrong background gives one failure instead of
    // hundreds.
    int notWhite = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            // An image without an alpha channel counts as opaque.
            if (image.HasAlpha() && image.GetAlpha(x, y) != 255) ADD_FAILURE() << x << "," << y;
            // Only a border four pixels wide is compared, x 0 to 3 and 124 to 127, y 0 to 3 and 92
            // to 95, since the item's drawing may cover the inside.
            bool const frame = x < 4 || y < 4 || x >= 124 || y >= 92;
            if (frame && (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255))
                ++notWhite;
        }
    EXPECT_EQ(notWhite, 0);
}
