// The window surface and its cache, over memory contexts (GTK3 cannot copy
// pixels out of a window's context).
#include <memory>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

#include "zuvo/gui/wx/DCDraw.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

// A surface that can decline the opaque path and shows its cache.
class CProbeDCDraw : public CDCDraw {
public:
    CProbeDCDraw(wxDC* dc, bool ownsDC) : CDCDraw(dc, ownsDC) {}

    using CDCDraw::getCache;
    using CDCDraw::isCacheActive;
    using CDCDraw::setClipRect;
    using CDCDraw::switchToCache;

    // Tests clear this to make the surface refuse direct drawing, which sends each primitive into
    // the cache.
    bool opaque = true;

protected:
    // When the flag is false the base hook is not called at all. When it is true the base class
    // decides as usual.
    bool beginOpaqueDCDraw(CRect const& bounds) override { return opaque && CDCDraw::beginOpaqueDCDraw(bounds); }
};

// A white 20 x 16 bitmap in a memory context.
class DCDrawTest : public ::testing::Test {
protected:
    DCDrawTest() : bitmap(20, 16, 32), dc(bitmap) {
        // Without a pen the rectangle has no border, so the white brush decides every pixel of the
        // bitmap.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, 20, 16);
    }

    PT<CProbeDCDraw> declining() {
        // The context is a member of the fixture and must outlive the surface, so the surface does
        // not own it.
        P<CProbeDCDraw> draw = newObj<CProbeDCDraw>(static_cast<wxDC*>(&dc), false);
        draw->opaque = false;
        draw->setColor(CColor::Black);
        return draw;
    }

    // Takes a new copy of the context's pixels on each call, so the result is what has reached the
    // context so far and never what is still waiting in the cache.
    SPixel at(int x, int y) { return pixelOf(pixelsOf(dc), x, y); }

    int countOtherThanWhite() {
        wxImage const pixels = pixelsOf(dc);
        int n = 0;
        for (int y = 0; y < pixels.GetHeight(); ++y)
            for (int x = 0; x < pixels.GetWidth(); ++x)
                if (pixelOf(pixels, x, y) != White) ++n;
        return n;
    }

    // Declared before the context, which selects it. Members are destroyed in reverse order, so
    // the context lets go of the bitmap before the bitmap ends.
    wxBitmap bitmap;
    wxMemoryDC dc;
};

TEST_F(DCDrawTest, WithTheBaseHooksEverythingGoesStraightToTheContext) {
    P<CProbeDCDraw> draw = newObj<CProbeDCDraw>(static_cast<wxDC*>(&dc), false);
    EXPECT_EQ(CRect(0, 0, 20, 16), draw->getClipRect());
    draw->setColor(CColor::Black);
    P<IDrawState> state = draw->saveState();
    draw->drawPoint(CPoint(1, 1));
    // The end point belongs to the line: x runs from 3 to 5, and 5,1 is checked below.
    draw->drawLine(CPoint(3, 1), CPoint(5, 1));
    draw->pushClipRect(CRect(0, 0, 10, 10));
    draw->fillRect(CRect(2, 4, 2, 2));
    // A width of 3 paints exactly the columns 6 to 8, and the same holds for the rows, so 6,6 is
    // the lower left corner of the outline.
    draw->drawRect(CRect(6, 4, 3, 3));
    draw->fillOval(CRect(0, 10, 4, 4));
    draw->drawText(CPoint(10, 0), String("x"));
    draw->restoreState(*state);
    EXPECT_EQ(Black, at(1, 1));
    EXPECT_EQ(Black, at(5, 1));
    EXPECT_EQ(Black, at(3, 5));
    EXPECT_EQ(Black, at(6, 6));
    EXPECT_EQ(nullptr, draw->getCache());
    EXPECT_FALSE(draw->isCacheActive());
    // A flush must not create a cache when nothing was ever declined.
    draw->flush();
    EXPECT_EQ(nullptr, draw->getCache());
}

TEST_F(DCDrawTest, TheCurrentClipAgainChangesNothingAtAll) {
    // Two squares: the clipping box spans both, the region only the squares.
    wxRegion region(0, 0, 2, 2);
    region.Union(6, 6, 2, 2);
    dc.SetDeviceClippingRegion(region);
    P<CProbeDCDraw> draw = newObj<CProbeDCDraw>(static_cast<wxDC*>(&dc), false);
    ASSERT_EQ(CRect(0, 0, 8, 8), draw->getClipRect());
    // If this reached the context, the region would be replaced by its 8 x 8 box and 64 pixels
    // would be painted instead of the 8 in the two squares.
    draw->setClipRect(draw->getClipRect());
    draw->setColor(CColor::Black);
    draw->fillRect(CRect(0, 0, 20, 16));
    EXPECT_EQ(8, countOtherThanWhite());
    // Another rectangle reaches the context.
    draw->setClipRect(CRect(0, 0, 3, 3));
    draw->fillRect(CRect(0, 0, 20, 16));
    // The 3 x 3 clip covers the first square again, so its 9 pixels include those 4. The other 4
    // belong to the second square painted before.
    EXPECT_EQ(4 + 9, countOtherThanWhite());
}

TEST_F(DCDrawTest, AnUnownedContextSurvivesAndAnOwnedOneGoesWithTheSurface) {
    std::unique_ptr<wxMemoryDC> own(new wxMemoryDC(bitmap));
    {
        P<CDCDraw> draw = newObj<CDCDraw>(static_cast<wxDC*>(own.get()), false);
        draw->setColor(CColor::Black);
    }
    // The surface is gone by now. Drawing again shows that it left the context usable, and the
    // test deletes the context itself.
    own->SetBrush(*wxBLACK_BRUSH);
    own->DrawRectangle(0, 0, 2, 2);
    own.reset();
    // Declared before the surface that owns the context, so it is still alive when that surface
    // deletes the context at the end of the test.
    wxBitmap second(4, 4, 32);
    // Deleted by the surface; the leak checker would see it otherwise.
    P<CDCDraw> owner = newObj<CDCDraw>(static_cast<wxDC*>(new wxMemoryDC(second)), nullptr, true);
    EXPECT_NE(nullptr, owner->getWxDC());
}

TEST_F(DCDrawTest, ADeclinedPrimitiveSwitchesIntoACacheOfTheBaseSize) {
    P<CProbeDCDraw> draw = declining();
    draw->drawPoint(CPoint(4, 3));
    ASSERT_NE(nullptr, draw->getCache());
    EXPECT_TRUE(draw->isCacheActive());
    EXPECT_EQ(CSize(20, 16), draw->getCache()->getImage()->getSize());
    // Until the flush the point exists only in the cache, so the context still shows white here.
    EXPECT_EQ(White, at(4, 3));
    EXPECT_EQ(Black, pixelOf(*draw->getCache()->getRGBAImage(), 4, 3));
    draw->flush();
    EXPECT_FALSE(draw->isCacheActive());
    EXPECT_EQ(Black, at(4, 3));
    EXPECT_EQ(1, countOtherThanWhite());
}

TEST_F(DCDrawTest, TheCacheStartsWithTheWindowsPixelsMadeOpaque) {
    // Painted before the first declined primitive, because the cache takes its copy of the
    // context's pixels when it is created.
    dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
    dc.DrawRectangle(10, 10, 2, 2);
    P<CProbeDCDraw> draw = declining();
    draw->drawPoint(CPoint(0, 0));
    P<IRGBAImage> cache = draw->getCache()->getRGBAImage();
    EXPECT_EQ((SPixel{200, 0, 0, 255}), pixelOf(*cache, 11, 11));
    EXPECT_EQ(White, pixelOf(*cache, 15, 15));
    draw->flush();
    EXPECT_EQ((SPixel{200, 0, 0, 255}), at(10, 10));
    EXPECT_EQ(Black, at(0, 0));
    // Four red pixels and the one black point. A flush that brought back wrong background pixels
    // would raise the count.
    EXPECT_EQ(5, countOtherThanWhite());
}

TEST_F(DCDrawTest, StateChangesReachBothAndDrawingOnlyTheCache) {
    P<CProbeDCDraw> draw = declining();
    // Forces the cache into being first, so that the changes below have to be passed on to an
    // active cache.
    draw->drawPoint(CPoint(0, 0));
    CDIBDraw* cache = draw->getCache();
    draw->setColor(CColor(10, 20, 30));
    EXPECT_EQ(CColor(10, 20, 30), draw->getColor());
    EXPECT_EQ(CColor(10, 20, 30), cache->getColor());
    draw->setOpacity(0.5);
    EXPECT_DOUBLE_EQ(0.5, cache->getOpacity());
    draw->setOpacity(1.0);
    draw->changeBaseOpacity(0.5);
    // The factors multiply, 0.5 * 2.0 = 1.0, so what follows is drawn at full strength again.
    draw->changeBaseOpacity(2.0);
    // From here 0,0 means 2,1: the square covers 2,1 to 3,2 and the line runs from 7,6 to 9,6.
    draw->moveOrigin(CPoint(2, 1));
    draw->fillRect(CRect(0, 0, 2, 2));
    draw->drawLine(CPoint(5, 5), CPoint(7, 5));
    EXPECT_EQ(White, at(2, 1));
    draw->moveOrigin(CPoint(-2, -1));
    draw->flush();
    EXPECT_EQ((SPixel{10, 20, 30, 255}), at(2, 1));
    EXPECT_EQ((SPixel{10, 20, 30, 255}), at(3, 2));
    EXPECT_EQ((SPixel{10, 20, 30, 255}), at(9, 6));
    // One point from the start, four pixels of the square and three of the line.
    EXPECT_EQ(1 + 4 + 3, countOtherThanWhite());
}

TEST_F(DCDrawTest, TranslucentCachedDrawingKeepsTheSurfacesAlpha) {
    P<CProbeDCDraw> draw = declining();
    // Set before any cache exists, so the opacity must be handed over when the first primitive
    // creates it.
    draw->setOpacity(0.5);
    draw->setColor(CColor::Black);
    draw->fillRect(CRect(0, 0, 2, 2));
    draw->flush();
    // An alpha of 127 leaves 128 of the white's 255 under black. Drawing with full alpha would
    // give 0.
    EXPECT_NEAR(128, at(1, 1).r, 2);
}

TEST_F(DCDrawTest, EveryDeclinedPrimitiveLandsAfterTheFlush) {
    P<CProbeDCDraw> draw = declining();
    draw->drawLine(CPoint(0, 0), CPoint(3, 0));
    draw->drawRect(CRect(0, 2, 3, 3));

    draw->fillRect(CRect(5, 2, 2, 2));
    draw->drawOval(CRect(8, 2, 5, 5), 1);
    draw->fillOval(CRect(14, 2, 5, 5));
    draw->drawText(CPoint(0, 8), String("W"));
    EXPECT_EQ(0, countOtherThanWhite());
    draw->flush();
    EXPECT_EQ(Black, at(3, 0));
    EXPECT_EQ(Black, at(2, 4));
    // The inside of the outline stays white, which tells drawRect from a filled rectangle.
    EXPECT_EQ(White, at(1, 3));
    EXPECT_EQ(Black, at(6, 3));
    // Only a dark pixel is asked for, as the edge of the oval need not be pure black.
    EXPECT_LT(at(8, 4).r, 128);
    EXPECT_EQ(Black, at(16, 4));
    int painted = 0;
    wxImage const pixels = pixelsOf(dc);
    // The other shapes end above row 8, so anything painted from there on comes from the text. The
    // exact pixels depend on the font, so a small minimum is enough.
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            if (pixelOf(pixels, x, y) != White) ++painted;
    EXPECT_GT(painted, 3);
}

TEST_F(DCDrawTest, TheSurfacesEndFlushesTheCache) {
    {
        // The inner block ends the surface without a call to flush. The context outlives it, so
        // its destructor can still copy the cache out.
        P<CProbeDCDraw> draw = declining();
        draw->fillRect(CRect(3, 3, 2, 2));
        EXPECT_EQ(White, at(3, 3));
    }
    EXPECT_EQ(Black, at(3, 3));
    EXPECT_EQ(4, countOtherThanWhite());
}

TEST_F(DCDrawTest, ALaterSwitchReusesTheCacheBroughtBackToItsFirstState) {
    P<CProbeDCDraw> draw = declining();
    draw->drawPoint(CPoint(0, 0));
    CDIBDraw* first = draw->getCache();
    // Moves while active reach the cache; the move back while inactive does not.
    draw->moveOrigin(CPoint(2, 2));
    // Narrows the cache's clip too, in the moved coordinates. The pop below happens after the
    // flush and therefore does not reach the cache.
    draw->pushClipRect(CRect(0, 0, 4, 4));
    draw->flush();
    draw->popClipRect();
    draw->moveOrigin(CPoint(-2, -2));
    // The kept cache still has the origin 2,2 and the narrow clip. Unless both are reset here, the
    // next point at 9,9 would be clipped away or land at 11,11.
    draw->switchToCache();
    EXPECT_EQ(first, draw->getCache());
    EXPECT_TRUE(draw->isCacheActive());
    // Active: a second switch changes nothing.
    draw->switchToCache();
    EXPECT_EQ(first, draw->getCache());
    draw->drawPoint(CPoint(9, 9));
    draw->flush();
    EXPECT_EQ(Black, at(9, 9));
    EXPECT_EQ(Black, at(0, 0));
    EXPECT_EQ(2, countOtherThanWhite());
    EXPECT_EQ(CRect(0, 0, 20, 16), draw->getClipRect());
}

TEST_F(DCDrawTest, TheClipReachesTheCacheAndTheFlushCopiesAllOfIt) {
    P<CProbeDCDraw> draw = declining();
    draw->drawPoint(CPoint(15, 12));
    // The cache is already active, so the clip has to be passed on to it. The fill below then
    // changes only 16 pixels.
    draw->pushClipRect(CRect(0, 0, 4, 4));
    draw->fillRect(CRect(0, 0, 20, 16));
    draw->flush();
    // The flush copied the whole cache, then the narrowed clip came back.
    EXPECT_EQ(CRect(0, 0, 4, 4), draw->getClipRect());
    EXPECT_EQ(Black, at(15, 12));
    EXPECT_EQ(Black, at(3, 3));
    // The 16 pixels of the fill and the point at 15,12. That point lies outside the clip and would
    // be lost if the flush were limited to it.
    EXPECT_EQ(16 + 1, countOtherThanWhite());
}

TEST_F(DCDrawTest, FlushWithoutACacheDoesNothing) {
    P<CProbeDCDraw> draw = declining();
    // The surface declines direct drawing but has drawn nothing yet, so there is nothing to copy
    // and no reason to create a cache.
    draw->flush();
    EXPECT_EQ(nullptr, draw->getCache());
    EXPECT_EQ(0, countOtherThanWhite());
}

} // namespace
} // namespace wxdrawtest
