/*
 * Checks the icons for element kinds and shape kinds, those found by file name in the skin as well
 * as those drawn on demand. Both come back from Skin() as wxBitmap pointers, so the tests compare
 * addresses: an equal pointer means a kept bitmap was handed out again, a different one means
 * another key. Where the drawing matters, the bitmap is turned into a wxImage and single pixels
 * are probed. That image goes to saveTestOutput before the pixel checks, so a failing check still
 * has its picture.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "graphics/elements/ElementIcons.h"
#include "graphics/elements/FreeForm.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/SkinManager.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// The alpha of a pixel of a bitmap, 255 for one without alpha.
int AlphaAt(wxImage const& image, int x, int y) {
    // wxImage::GetAlpha needs an alpha channel, so its presence is asked first.
    return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
}

} // namespace

TEST(ElementIcons, ElementKindIcons) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    for (char const* name :
         {"16x16_imagebutton.png", "16x16_TextButton.png", "16x16_Table.png", "16x16_Rectangle.png", "16x16_Fit.png"})
        folder.AddPng(name, 16, 16);
    EXPECT_EQ(Skin().GetBitmap("16x16_imagebutton.png"), GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeImage));
    EXPECT_EQ(Skin().GetBitmap("16x16_TextButton.png"), GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeText));
    // Text and text on a circle share one bitmap; the line above ties that bitmap to its file.
    EXPECT_EQ(GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeText),
              GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeTextCircle));
    EXPECT_EQ(Skin().GetBitmap("16x16_Table.png"), GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeTable));
    EXPECT_EQ(Skin().GetBitmap("16x16_Rectangle.png"),
              GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeRectangle));
    wxBitmap* fit = Skin().GetBitmap("16x16_Fit.png");
    // Without this check the loop would also pass if both lookups returned null.
    ASSERT_NE(nullptr, fit);
    // These kinds all fall back to the "Fit" icon. The plain numbers are cast to the enum and
    // printed on failure, since the loop would not show otherwise which kind differed.
    for (int type : {0, 1, 6, 7, 8, 9, 12, 13, 14, 15})
        EXPECT_EQ(fit, GetSmallBitmapForGraphicElementType(Skin(), static_cast<GraphicElementType>(type))) << type;
}

TEST(ElementIcons, ShapeIconsAreDrawnOncePerKindSizeAndFreeForm) {
    wxBitmap* rectangle = GetBitmapForGraphicShapeType(Skin(), 40, 20, CGraphicShape::ShapeTypeRectangle, nullptr);
    ASSERT_NE(nullptr, rectangle);
    ASSERT_TRUE(rectangle->IsOk());
    EXPECT_EQ(40, rectangle->GetWidth());
    EXPECT_EQ(20, rectangle->GetHeight());
    EXPECT_EQ(rectangle, GetBitmapForGraphicShapeType(Skin(), 40, 20, CGraphicShape::ShapeTypeRectangle, nullptr));
    // Width and height count separately in the key: 20x40 has the same area as 40x20 but is
    // another bitmap.
    EXPECT_NE(rectangle, GetBitmapForGraphicShapeType(Skin(), 20, 40, CGraphicShape::ShapeTypeRectangle, nullptr));
    EXPECT_NE(rectangle, GetBitmapForGraphicShapeType(Skin(), 40, 20, CGraphicShape::ShapeTypeEllipse, nullptr));

    wxImage image = rectangle->ConvertToImage();
    graphicstest::saveTestOutput(image, "skin", "shape-rectangle-40x20");
    ASSERT_TRUE(image.HasAlpha());
    // Scaled by 0.9 to fit the height into a border of one pixel, centred:
    // a black outline from (2, 1) to (37, 18), white inside, nothing outside.
    EXPECT_EQ(0, AlphaAt(image, 0, 0));
    // The factor 0.9 turns 40x20 into 36x18, which leaves (40 - 36) / 2 = 2 free columns left and
    // right and 1 free row above and below. Column 1 is therefore still outside.
    EXPECT_EQ(0, AlphaAt(image, 1, 10));
    EXPECT_EQ(0, AlphaAt(image, 20, 0));
    EXPECT_EQ(0, AlphaAt(image, 39, 19));
    EXPECT_EQ(255, AlphaAt(image, 20, 10));
    EXPECT_EQ(255, image.GetRed(20, 10));
    EXPECT_EQ(255, image.GetBlue(20, 10));
    // The outline is tested with loose bounds, because smoothing may blend its pixels with the
    // surroundings.
    EXPECT_GT(AlphaAt(image, 20, 1), 100);
    EXPECT_LT(image.GetRed(20, 1), 100);
    EXPECT_GT(AlphaAt(image, 2, 10), 100);
    EXPECT_LT(image.GetRed(2, 10), 100);
    EXPECT_GT(AlphaAt(image, 37, 10), 100);
    EXPECT_GT(AlphaAt(image, 20, 18), 100);

    wxImage ellipse =
        GetBitmapForGraphicShapeType(Skin(), 40, 20, CGraphicShape::ShapeTypeEllipse, nullptr)->ConvertToImage();
    graphicstest::saveTestOutput(ellipse, "skin", "shape-ellipse-40x20");
    // This pixel lies inside the box around the ellipse but beyond its curve, so it tells an
    // ellipse from a rectangle.
    EXPECT_EQ(0, AlphaAt(ellipse, 2, 2));
    EXPECT_EQ(255, AlphaAt(ellipse, 20, 10));
}

TEST(ElementIcons, SmallShapeIconsAndTheShapeKindsIcon) {
    wxBitmap* small = GetSmallBitmapForGraphicShapeType(Skin(), CGraphicShape::ShapeTypeRoundedRectangle, nullptr);
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(16, small->GetWidth());
    EXPECT_EQ(16, small->GetHeight());
    // The small icon is the general one at 16x16, not a second copy.
    EXPECT_EQ(small, GetBitmapForGraphicShapeType(Skin(), 16, 16, CGraphicShape::ShapeTypeRoundedRectangle, nullptr));
    // The element kind "shape" has no single form, so the rounded rectangle stands for it.
    EXPECT_EQ(small, GetSmallBitmapForGraphicElementType(Skin(), GraphicTypeShape));
    graphicstest::saveTestOutput(small->ConvertToImage(), "skin", "shape-kind-16x16");
}

TEST(ElementIcons, FreeFormIconsAreKeptByTheFormsName) {
    zuvo::P<CFreeForm> star = zuvo::newObj<CFreeFormStar>();
    // A second object with the same name: equal icons below prove that the name is the key and not
    // the instance.
    zuvo::P<CFreeForm> otherStar = zuvo::newObj<CFreeFormStar>();
    zuvo::P<CFreeForm> triangle = zuvo::newObj<CFreeFormTriangle>();
    wxBitmap* starIcon = GetSmallBitmapForGraphicShapeType(Skin(), CGraphicShape::ShapeTypeFreeForm, star);
    ASSERT_NE(nullptr, starIcon);
    EXPECT_EQ(starIcon, GetSmallBitmapForGraphicShapeType(Skin(), CGraphicShape::ShapeTypeFreeForm, otherStar));
    wxBitmap* triangleIcon = GetSmallBitmapForGraphicShapeType(Skin(), CGraphicShape::ShapeTypeFreeForm, triangle);
    EXPECT_NE(starIcon, triangleIcon);
    EXPECT_NE(starIcon, GetSmallBitmapForGraphicShapeType(Skin(), CGraphicShape::ShapeTypeFreeForm, nullptr));
    EXPECT_NE(starIcon, GetBitmapForGraphicShapeType(Skin(), 32, 32, CGraphicShape::ShapeTypeFreeForm, star));
    wxImage image =
        GetBitmapForGraphicShapeType(Skin(), 32, 32, CGraphicShape::ShapeTypeFreeForm, star)->ConvertToImage();
    graphicstest::saveTestOutput(image, "skin", "shape-star-32x32");
    // A star leaves its corners free and fills its middle.
    EXPECT_EQ(0, AlphaAt(image, 2, 30));
    EXPECT_EQ(255, AlphaAt(image, 16, 17));
}
