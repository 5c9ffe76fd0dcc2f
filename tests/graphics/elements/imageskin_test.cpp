/*
 * Checks that an image element without a picture, painted for the editor, draws its placeholder
 * with the colours and icon of the skin manager. A skin folder first gets a plain blue icon; the
 * placeholder skin is then compared with the manager, and the painted pixels are read back.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include "graphics/elements/GraphicImage.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/PlaceholderSkin.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/SkinManager.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// Matches exact colours only, so pixels blended by smoothing are not counted.
int Count(wxImage const& image, unsigned char r, unsigned char g, unsigned char b) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) ++n;
    }
    return n;
}

TEST(ImageSkin, ThePlaceholderComesFromTheSkinManager) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    folder.AddPng("22x22_ClickImage.png", 22, 22, 0, 0, 255);
    IPlaceholderSkin& skin = GetPlaceholderSkin();
    CSkinManager& manager = *CSkinManager::getGlobalInstance();
    EXPECT_EQ(manager.GetColour(0), skin.GetColour(0));
    EXPECT_EQ(wxColour(128, 128, 128), skin.GetColour(1));
    EXPECT_EQ(manager.GetBitmap(BITMAP_22X22_CLICK_IMAGE, true), skin.GetBitmap("22x22_ClickImage.png", true));

    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    image->SetSize(SSize(200, 100));
    // With the size above, the box spans x 50 to 250 and y 30 to 130, so (50, 80) lies halfway
    // down its left edge.
    image->SetCenter(SPoint(150, 80));
    CCanvas canvas(300, 200);
    SViewContext context = canvas.Context();
    context.viewTarget = ViewTargetEditor;
    image->PaintTo(context);
    wxImage painted = canvas.Image();
    // The outline in the skin's grey, the skin's icon and the styled prompt.
    EXPECT_EQ("191,191,191", Pixel(painted, 50, 80));
    // An exact count holds only if the icon is drawn unscaled and uncovered: 484 pixels.
    EXPECT_EQ(22 * 22, Count(painted, 0, 0, 255));
    // Smoothed glyph edges miss the exact colour, hence just a lower bound.
    EXPECT_GT(Count(painted, 50, 50, 50), 5);
}

} // namespace
