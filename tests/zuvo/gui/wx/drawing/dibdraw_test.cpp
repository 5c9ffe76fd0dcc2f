// Drawing into an off-screen bitmap and taking it back as an image.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "zuvo/gui/imaging/imaging_support.h"
#include "zuvo/gui/wx/Bitmap.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

// All three images are taken before any of them is read, so a later drawPoint that leaked into an
// earlier image would show at (3,2) or (4,4).
TEST(DIBDraw, ImagesAreSnapshotsAndDrawingGoesOn) {
    P<CDIBDraw> draw = newObj<CDIBDraw>(CSize(7, 5));
    P<IImage> empty = draw->getImage();
    EXPECT_EQ(CSize(7, 5), empty->getSize());
    draw->setColor(CColor::White);
    draw->fillRect(CRect(0, 0, 7, 5));
    P<IImage> first = draw->getImage();
    draw->setColor(CColor(10, 20, 30));
    draw->drawPoint(CPoint(3, 2));
    P<IImage> second = draw->getImage();
    draw->drawPoint(CPoint(4, 4));
    P<IImage> third = draw->getImage();

    P<IRGBAImage> a = cast<IRGBAImage>(first.get());
    P<IRGBAImage> b = cast<IRGBAImage>(second.get());
    P<IRGBAImage> c = cast<IRGBAImage>(third.get());
    EXPECT_EQ(White, pixelOf(*a, 3, 2));
    EXPECT_EQ((SPixel{10, 20, 30, 255}), pixelOf(*b, 3, 2));
    EXPECT_EQ(White, pixelOf(*b, 4, 4));
    EXPECT_EQ((SPixel{10, 20, 30, 255}), pixelOf(*c, 4, 4));
    EXPECT_NE(nullptr, tryCast<CWXRGBAImage>(first.get()));
    EXPECT_TRUE(imagingtest::bgra32() == *a->getRGBAPixelFormat());
}

TEST(DIBDraw, TheImageShowsEverythingWhateverTheOriginAndClip) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(6, 6));
    draw->paintAll(CColor::White);
    draw->setColor(CColor::Black);
    draw->drawPoint(CPoint(0, 0));
    // Moving the origin and pushing a clip rectangle that lies wholly outside the 6x6 surface
    // would leave nothing to copy if getRGBAImage read through them. Both corner pixels must still
    // come back.
    draw->moveOrigin(CPoint(2, 2));
    draw->pushClipRect(CRect(40, 40, 1, 1));
    P<IRGBAImage> image = draw->getRGBAImage();
    EXPECT_EQ(CSize(6, 6), image->getSize());
    EXPECT_EQ(Black, pixelOf(*image, 0, 0));
    EXPECT_EQ(White, pixelOf(*image, 5, 5));
}

TEST(DIBDraw, TranslucentDrawingKeepsItsAlpha) {
    P<CDIBDraw> draw = newObj<CDIBDraw>(CSize(2, 2));
    draw->setOpacity(0.5);
    draw->setColor(CColor(200, 100, 50));
    draw->fillRect(CRect(0, 0, 1, 1));
    P<IRGBAImage> image = draw->getRGBAImage();
    SPixel const pixel = pixelOf(*image, 0, 0);
    // 0.5 * 255 = 127.5 is cut to 127. The alpha stays at 127 because nothing opaque lies beneath;
    // over a painted white surface the same fill ends with alpha 255.
    EXPECT_EQ(127, pixel.a);
    EXPECT_NEAR(200, pixel.r, 2);
    EXPECT_NEAR(100, pixel.g, 2);
    EXPECT_NEAR(50, pixel.b, 2);
}

TEST(DIBDraw, TheBitmapOutlivesTheSurface) {
    P<IWXBitmap> bitmap;
    {
        P<CDIBDraw> draw = newObj<CDIBDraw>(CSize(4, 3));
        bitmap = draw->getWXBitmap();
        wxMemoryDC* dc = static_cast<wxMemoryDC*>(draw->getWxDC());
        // IsSameAs compares the shared data of the two bitmaps, so this shows that the surface
        // hands out the very bitmap it draws into. That is why the fill made after getWXBitmap is
        // found in it once the surface has gone.
        EXPECT_TRUE(dc->GetSelectedBitmap().IsSameAs(bitmap->getWxBitmap()));
        draw->setColor(CColor(1, 2, 3));
        draw->fillRect(CRect(0, 0, 4, 3));
    }
    EXPECT_EQ(CSize(4, 3), bitmap->getSize());
    wxImage const pixels = bitmap->getWxBitmap().ConvertToImage();
    EXPECT_EQ((SPixel{1, 2, 3, 255}), pixelOf(pixels, 3, 2));
}

TEST(DIBDraw, ASizeBelowOneMakesOnePixel) {
    // Each dimension is raised to 1 separately: 0 and -4 both become 1, and the clip rectangle
    // follows the corrected size.
    P<CDIBDraw> draw = newObj<CDIBDraw>(CSize(0, -4));
    EXPECT_EQ(CSize(1, 1), draw->getImage()->getSize());
    EXPECT_EQ(CRect(0, 0, 1, 1), draw->getClipRect());
    draw->fillRect(CRect(0, 0, 1, 1));
}

TEST(DIBDraw, IsAnImageDrawOverAMemoryContext) {
    P<CDIBDraw> draw = newObj<CDIBDraw>(CSize(3, 3));
    // Going up to IBase first hides the concrete type, so the cast has to find IImageDraw from the
    // object itself. The result is a plain pointer; draw keeps the object alive.
    IImageDraw* imageDraw = cast<IImageDraw>(static_cast<IBase*>(static_cast<IDraw*>(draw.get())));
    EXPECT_EQ(CSize(3, 3), imageDraw->getImage()->getSize());
    EXPECT_NE(nullptr, dynamic_cast<wxMemoryDC*>(draw->getWxDC()));
    CDIBDraw const& constant = *draw;
    EXPECT_EQ(CSize(3, 3), constant.getRGBAImage()->getSize());
}

} // namespace
} // namespace wxdrawtest
