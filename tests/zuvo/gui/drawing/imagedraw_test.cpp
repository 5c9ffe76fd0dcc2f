// The image drawing surface: its start, the clip stack, opacity, and images
// drawn plain, scaled, clipped and from source rectangles that leave the image.
#include <gtest/gtest.h>

#include "drawing_support.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/imaging/RGBA32ImageTools.h"
#include "zuvo/gui/support/FakeFont.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace drawingtest;

namespace {

// The word of an untouched pixel, 0xFF000000. Drawing opaque black can't be told from drawing
// nothing, so the tests paint with other colours.
uint32_t const Black = argb(255, 0, 0, 0);

// Lets a failed comparison print the rectangle as readable text, such as "10,10,5,20".
std::string rectText(CRect const& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// How many pixels of the surface are no longer opaque black.
int paintedPixels(CImageDraw const& draw) {
    int n = 0;
    // The comparison counts as 1 or 0, so n grows by one for each pixel that differs in any
    // channel, alpha included.
    for (uint32_t w : wordsOf(draw)) n += w != Black;
    return n;
}

// Fills the whole surface (as far as the clip lets it) with opaque white.
void paintAll(CImageDraw& draw) {
    CSize const size = draw.getRGBAImage()->getSize();
    P<CRGBAImage> white = imageOf(size.width, size.height, Words(size.width * size.height, argb(255, 255, 255, 255)));
    // The clip comes in user coordinates, so a destination built from it follows the origin. For
    // the 50 x 40 surface with the clip (6, 7, 10, 10) the destination is (-94, -93, 250, 240). It
    // reaches 100 pixels past the clip's left and top, and far enough past its right and bottom
    // because a clip is no larger than the surface.
    CRect const clip = draw.getClipRect();
    // Drawn over the clip wherever the origin stands.
    draw.drawImageScaled(CRect(clip.x - 100, clip.y - 100, size.width + 200, size.height + 200), *white);
}

} // namespace

TEST(ImageDraw, ANewSurfaceIsOpaqueBlack) {
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(5, 4));
    P<IRGBAImage> image = draw->getRGBAImage();
    EXPECT_EQ(CSize(5, 4), image->getSize());
    EXPECT_TRUE(image->isOpaque());
    // Both getters must give the same object, so what is drawn shows through either of them.
    EXPECT_EQ(static_cast<IImage*>(image.get()), draw->getImage().get());
    EXPECT_TRUE(imagingtest::bgra32() == *image->getRGBAPixelFormat());
    EXPECT_EQ(Words(20, Black), wordsOf(*draw));
    EXPECT_EQ(CColor::Black, draw->getColor());
    EXPECT_EQ(1.0, draw->getOpacity());
    EXPECT_TRUE(draw->getFont().isNull());
    EXPECT_EQ(CRect(0, 0, 5, 4), draw->getClipRect());
    draw->moveOrigin(CPoint(5, 7));
    // The clip still covers the same pixels, but it is reported relative to the new origin: 0 - 5
    // = -5 and 0 - 7 = -7.
    EXPECT_EQ(CRect(-5, -7, 5, 4), draw->getClipRect());
}

TEST(ImageDraw, TheImageOutlivesTheSurface) {
    P<IRGBAImage> image;
    {
        P<CImageDraw> draw = newObj<CImageDraw>(CSize(3, 2));
        // The caller's pointer shares ownership of the pixels, so they stay readable after the
        // surface is destroyed at the end of the block.
        image = draw->getRGBAImage();
    }
    EXPECT_EQ(Words(6, Black), wordsOf(*image));
}

TEST(ImageDraw, ClipStack) {
    struct SCase {
        char const* name;
        // A plain function pointer, so the lambdas in the table must not capture anything;
        // everything they need comes in through the surface.
        void (*steps)(CImageDraw&);
        // The clip expected after the steps, in the user coordinates that hold by then.
        CRect clip;
    };
    SCase const cases[] = {
        {"pop on a new surface", [](CImageDraw& d) { d.popClipRect(); }, CRect(0, 0, 50, 40)},
        {"push", [](CImageDraw& d) { d.pushClipRect(CRect(10, 10, 20, 20)); }, CRect(10, 10, 20, 20)},
        {"push narrows",
         [](CImageDraw& d) {
             d.pushClipRect(CRect(10, 10, 20, 20));
             // Intersected with the first clip: columns 10 to 30 and 0 to 15 leave 10 to 15, a
             // width of 5, while rows 10 to 30 lie wholly inside 0 to 100 and keep the height of
             // 20.
             d.pushClipRect(CRect(0, 0, 15, 100));
         },
         CRect(10, 10, 5, 20)},
        {"push is cut to the image", [](CImageDraw& d) { d.pushClipRect(CRect(-5, 30, 20, 20)); },
         CRect(0, 30, 15, 10)},
        {"push outside is empty", [](CImageDraw& d) { d.pushClipRect(CRect(60, 0, 5, 5)); }, CRect(0, 0, 0, 0)},
        {"push and pop",
         [](CImageDraw& d) {
             d.pushClipRect(CRect(10, 10, 20, 20));
             d.popClipRect();
         },
         CRect(0, 0, 50, 40)},
        {"more pops than pushes",
         [](CImageDraw& d) {
             d.pushClipRect(CRect(10, 10, 20, 20));
             d.popClipRect();
             // From here the stack is empty. Further pops must change nothing and leave the whole
             // surface as the clip.
             d.popClipRect();
             d.popClipRect();
         },
         CRect(0, 0, 50, 40)},
        {"replace without a push pushes", [](CImageDraw& d) { d.replaceTopClipRect(CRect(5, 5, 10, 10)); },
         CRect(5, 5, 10, 10)},
        {"replace without a push, then pop",
         [](CImageDraw& d) {
             d.replaceTopClipRect(CRect(5, 5, 10, 10));
             // The replace above made an entry of its own, so this pop removes it and the whole
             // surface is open again.
             d.popClipRect();
         },
         CRect(0, 0, 50, 40)},
        {"replace narrows the entry below the top",
         [](CImageDraw& d) {
             d.pushClipRect(CRect(0, 0, 30, 30));
             d.pushClipRect(CRect(10, 10, 5, 5));
             // The new top is cut by the entry below it, not by the one it replaces: 5 to 45
             // within 0 to 30 leaves 5 to 30, a width and height of 25. Cutting by the old top
             // would have left (10, 10, 5, 5).
             d.replaceTopClipRect(CRect(5, 5, 40, 40));
         },
         CRect(5, 5, 25, 25)},
        {"pop after replace",
         [](CImageDraw& d) {
             d.pushClipRect(CRect(0, 0, 30, 30));
             d.pushClipRect(CRect(10, 10, 5, 5));
             d.replaceTopClipRect(CRect(5, 5, 40, 40));
             // Replacing changes the top entry without adding one, so a single pop brings back the
             // first push.
             d.popClipRect();
         },
         CRect(0, 0, 30, 30)},
        {"pushes in user coordinates",
         [](CImageDraw& d) {
             d.moveOrigin(CPoint(10, 5));
             // With the origin at (10, 5) this covers columns 10 to 20 and rows 5 to 15 of the
             // image, and getClipRect turns it back into the (0, 0, 10, 10) that was pushed.
             d.pushClipRect(CRect(0, 0, 10, 10));
         },
         CRect(0, 0, 10, 10)},
        {"origin moved after a push",
         [](CImageDraw& d) {
             d.pushClipRect(CRect(10, 10, 10, 10));
             // The clip stays where it is on the image and only its reported position moves: 10 -
             // 4 = 6 and 10 - 3 = 7.
             d.moveOrigin(CPoint(4, 3));
         },
         CRect(6, 7, 10, 10)},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh surface for each case, since both the clip stack and the painted pixels would
        // carry over.
        P<CImageDraw> draw = newObj<CImageDraw>(CSize(50, 40));
        c.steps(*draw);
        EXPECT_EQ(rectText(c.clip), rectText(draw->getClipRect()));
        // What is drawn is exactly the clip.
        paintAll(*draw);
        // Checks the pixels as well as the getter. The push cut to the image must paint 15 * 10 =
        // 150 pixels, and the empty clip none.
        EXPECT_EQ(c.clip.width * c.clip.height, paintedPixels(*draw));
    }
}

TEST(ImageDraw, SetClipRectChangesTheCurrentClipOnly) {
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(20, 20));
    // Changes what drawing is limited to without making a stack entry, so from here the reported
    // clip and the effective one differ.
    draw->setClipRect(CRect(0, 0, 4, 4));
    EXPECT_EQ(CRect(0, 0, 20, 20), draw->getClipRect()) << "the stack is untouched";
    paintAll(*draw);
    // paintAll aims at the reported 20 x 20 clip, yet the effective clip lets just 4 * 4 pixels
    // through.
    EXPECT_EQ(16, paintedPixels(*draw));
    // A push narrows the current clip, not the stack's top.
    draw->pushClipRect(CRect(2, 2, 10, 10));
    // (2, 2, 10, 10) within the current clip (0, 0, 4, 4) leaves a 2 x 2 rectangle. Cutting by the
    // untouched stack instead would have given (2, 2, 10, 10).
    EXPECT_EQ(CRect(2, 2, 2, 2), draw->getClipRect());
}

TEST(ImageDraw, OpacityIsHeldAndAZeroByteDrawsNothing) {
    struct SCase {
        double opacity;
        double relative;
        bool draws;
    };
    // Values outside 0 to 1 are held at the nearer end, so 2.0 reads back as 1.0 and -1.0 as 0.0.
    // On a scale of 255, 0.003 is 0.765 and gives a zero byte, while 0.004 is 1.02 and is the
    // first of these to leave a trace.
    SCase const cases[] = {{2.0, 1.0, true}, {-1.0, 0.0, false}, {0.003, 0.003, false}, {0.004, 0.004, true}};
    P<CRGBAImage> white = imageOf(2, 2, Words(4, argb(255, 255, 255, 255)));
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.opacity);
        P<CImageDraw> draw = newObj<CImageDraw>(CSize(2, 2));
        draw->setOpacity(c.opacity);
        EXPECT_EQ(c.relative, draw->getOpacity());
        draw->drawImage(CPoint(0, 0), *white);
        // The scaled draw has to obey the same limit as the plain one: with a zero byte neither
        // may change a pixel.
        draw->drawImageScaled(CRect(0, 0, 1, 1), *white);
        EXPECT_EQ(c.draws, paintedPixels(*draw) > 0);
    }
}

TEST(ImageDraw, BaseAndRelativeOpacityMultiply) {
    // One pixel for each kind of alpha: full, partial and zero, plus opaque white, where any
    // dimming shows in all three colours.
    Words const source = {argb(255, 200, 100, 50), argb(128, 10, 20, 30), argb(0, 255, 255, 255),
                          argb(255, 255, 255, 255)};
    P<CRGBAImage> image = imageOf(2, 2, source);
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(2, 2));
    draw->changeBaseOpacity(0.5);
    draw->setOpacity(0.8);
    // The getter reports the relative part alone; the base of 0.5 affects the drawing but does not
    // show here.
    EXPECT_EQ(0.8, draw->getOpacity());
    draw->drawImage(CPoint(0, 0), *image);

    // The same blend at 0.4 straight into black memory.
    P<CImageDraw> expected = newObj<CImageDraw>(CSize(2, 2));
    P<IRGBAImage> target = expected->getRGBAImage();
    P<IImageScan> scan = image->startScan(imagingtest::bgra32());
    // The surface must give the same words as one blend at the product 0.5 * 0.8 = 0.4, so the two
    // factors are combined first and not applied in two rounded passes.
    CRGBA32ImageTools::blit(target->getFirstLineRGBAData(), target->getLineDistance(), *scan, 0, 2, 2, 0.4, true,
                            false);
    EXPECT_EQ(wordsOf(*expected), wordsOf(*draw));
    // Guards the comparison above, which two untouched black images would also pass.
    EXPECT_NE(Words(4, Black), wordsOf(*draw));

    // The base accumulates: 0.5 twice is 0.25, still times the relative part.
    P<CImageDraw> twice = newObj<CImageDraw>(CSize(2, 2));
    twice->changeBaseOpacity(0.5);
    twice->changeBaseOpacity(0.5);
    // 0.5 * 0.5 * 0.8 = 0.2, the relative opacity that the comparison surface uses with its base
    // left alone.
    twice->setOpacity(0.8);
    twice->drawImage(CPoint(0, 0), *image);
    P<CImageDraw> at02 = newObj<CImageDraw>(CSize(2, 2));
    at02->setOpacity(0.2);
    at02->drawImage(CPoint(0, 0), *image);
    EXPECT_EQ(wordsOf(*at02), wordsOf(*twice));
}

TEST(ImageDraw, ScaledAtTheSourcesSizeEqualsThePlainDraw) {
    P<CRGBAImage> image = patternImage(7, 5);
    P<CImageDraw> plain = newObj<CImageDraw>(CSize(12, 10));
    P<CImageDraw> scaled = newObj<CImageDraw>(CSize(12, 10));
    plain->drawImage(CPoint(3, 2), *image);
    // The destination has the image's own 7 x 5 size, so no pixel may be resampled or shifted.
    scaled->drawImageScaled(CRect(3, 2, 7, 5), *image);
    EXPECT_EQ(wordsOf(*plain), wordsOf(*scaled));
    CRect const part(2, 1, 4, 3);
    // Lands on row 6, the last row of the first draw, and shares column 3 with it. The order of
    // the draws therefore matters and is the same on both surfaces.
    plain->drawImage(CPoint(0, 6), *image, &part);
    scaled->drawImageScaled(CRect(0, 6, 4, 3), *image, &part);
    EXPECT_EQ(wordsOf(*plain), wordsOf(*scaled));
}

TEST(ImageDraw, AnImageHalfOutsideIsCutAndItsVisiblePartUnchanged) {
    P<CRGBAImage> image = patternImage(6, 4);
    Words const source = wordsOf(*image);
    // The image leaves the 8 x 5 surface at the left, at the top, at the right and bottom
    // together, and at the left and bottom together.
    for (CPoint point : {CPoint(-3, 0), CPoint(0, -2), CPoint(5, 3), CPoint(-2, 3)}) {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        P<CImageDraw> draw = newObj<CImageDraw>(CSize(8, 5));
        draw->drawImage(point, *image);
        Words const words = wordsOf(*draw);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Maps a surface pixel back to the image. For the point (-3, 0), column 0 shows
                // image column 3, and column 3 would need image column 6, which does not exist, so
                // it must still be black.
                int const sx = x - point.x, sy = y - point.y;
                bool const inside = sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
                EXPECT_EQ(inside ? at(source, 6, sx, sy) : Black, at(words, 8, x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageDraw, TheOriginMovesWhatIsDrawn) {
    P<CRGBAImage> image = patternImage(3, 3);
    P<CImageDraw> moved = newObj<CImageDraw>(CSize(10, 10));
    moved->moveOrigin(CPoint(4, 2));
    // Lands at (4 + 1, 2 + 1) = (5, 3) on the image.
    moved->drawImage(CPoint(1, 1), *image);
    // Undoes the origin exactly, so the scaled image starts at (0, 0). It covers part of the plain
    // one, so both surfaces must draw in the same order.
    moved->drawImageScaled(CRect(-4, -2, 6, 6), *image);
    P<CImageDraw> direct = newObj<CImageDraw>(CSize(10, 10));
    direct->drawImage(CPoint(5, 3), *image);
    direct->drawImageScaled(CRect(0, 0, 6, 6), *image);
    EXPECT_EQ(wordsOf(*direct), wordsOf(*moved));
}

TEST(ImageDraw, AClippedScaledDrawEqualsThatPartOfAnUnclippedOne) {
    P<CRGBAImage> image = patternImage(5, 4);
    // 17 x 13 is not a whole multiple of the 5 x 4 image, so a sampling position that is slightly
    // off has a chance to show.
    CRect const dest(1, 2, 17, 13);
    P<CImageDraw> whole = newObj<CImageDraw>(CSize(20, 16));
    whole->drawImageScaled(dest, *image);
    Words const full = wordsOf(*whole);
    EXPECT_NE(Words(full.size(), Black), full);

    // A clip inside the destination, a strip at the left edge, one that reaches past the surface,
    // and a single row.
    for (CRect clip : {CRect(5, 6, 7, 4), CRect(0, 0, 3, 16), CRect(12, 10, 20, 20), CRect(1, 14, 17, 1)}) {
        SCOPED_TRACE(rectText(clip));
        P<CImageDraw> clipped = newObj<CImageDraw>(CSize(20, 16));
        clipped->pushClipRect(clip);
        clipped->drawImageScaled(dest, *image);
        Words const words = wordsOf(*clipped);
        // The clip (12, 10, 20, 20) comes down to (12, 10, 8, 6) on the 20 x 16 surface, and only
        // that part can show the image.
        CRect const shown = clip.calcIntersection(CRect(0, 0, 20, 16));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 20; ++x) {
                bool const inside = x >= shown.x && x < shown.x + shown.width && y >= shown.y &&
                                    y < shown.y + shown.height;
                // Inside the clip each pixel must equal the one at the same place in the whole
                // draw. Scaling that started afresh at the clip's edge would take its samples from
                // other positions and fail here.
                EXPECT_EQ(inside ? at(full, 20, x, y) : Black, at(words, 20, x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageDraw, ASourceRectanglePastTheImageDrawsItsInsideOnly) {
    P<CRGBAImage> image = patternImage(4, 3);
    // Cut at the right and bottom: the inside (2, 1, 2, 2) at the point.
    P<CImageDraw> cut = newObj<CImageDraw>(CSize(10, 10));
    // On the 4 x 3 image, columns 2 to 7 keep 2 and 3 and rows 1 to 6 keep 1 and 2, which gives
    // the rectangle named part below.
    CRect const past(2, 1, 5, 5);
    cut->drawImage(CPoint(3, 3), *image, &past);
    P<CImageDraw> inside = newObj<CImageDraw>(CSize(10, 10));
    CRect const part(2, 1, 2, 2);
    inside->drawImage(CPoint(3, 3), *image, &part);
    EXPECT_EQ(wordsOf(*inside), wordsOf(*cut));

    // Cut at the left and top: the destination moves by what was cut.
    P<CImageDraw> before = newObj<CImageDraw>(CSize(10, 10));
    // One column and two rows lie before the image, so (0, 0, 2, 2) is left and the point (3, 3)
    // moves to (3 + 1, 3 + 2) = (4, 5).
    CRect const left(-1, -2, 3, 4);
    before->drawImage(CPoint(3, 3), *image, &left);
    P<CImageDraw> moved = newObj<CImageDraw>(CSize(10, 10));
    CRect const corner(0, 0, 2, 2);
    moved->drawImage(CPoint(4, 5), *image, &corner);
    EXPECT_EQ(wordsOf(*moved), wordsOf(*before));

    // Scaled: what is left fills the whole destination.
    P<CImageDraw> scaledPast = newObj<CImageDraw>(CSize(10, 10));
    // Here the destination keeps its place and size, unlike in the plain draw: the remaining 2 x 2
    // pixels are stretched over all 8 x 7.
    scaledPast->drawImageScaled(CRect(1, 1, 8, 7), *image, &past);
    P<CImageDraw> scaledInside = newObj<CImageDraw>(CSize(10, 10));
    scaledInside->drawImageScaled(CRect(1, 1, 8, 7), *image, &part);
    EXPECT_EQ(wordsOf(*scaledInside), wordsOf(*scaledPast));

    // What is left of a cut source may have the destination's size.
    P<CImageDraw> exact = newObj<CImageDraw>(CSize(10, 10));
    // The rectangle asks for 5 x 5 pixels but 2 x 2 are left, the destination's size. The result
    // must equal the plain draw, so the scale has to follow from the cut source and not from the
    // one asked for.
    exact->drawImageScaled(CRect(1, 1, 2, 2), *image, &past);
    P<CImageDraw> plain = newObj<CImageDraw>(CSize(10, 10));
    plain->drawImage(CPoint(1, 1), *image, &part);
    EXPECT_EQ(wordsOf(*plain), wordsOf(*exact));

    // Nothing left: nothing drawn.
    P<CImageDraw> none = newObj<CImageDraw>(CSize(10, 10));
    // Starting just past the right edge, ending exactly at the top left corner, starting just
    // below the image, and then a zero and a negative width at a point inside it.
    for (CRect outside : {CRect(4, 0, 3, 3), CRect(-5, -5, 5, 5), CRect(0, 3, 4, 1), CRect(1, 1, 0, 2),
                          CRect(1, 1, -3, 2)}) {
        none->drawImage(CPoint(0, 0), *image, &outside);
        none->drawImageScaled(CRect(0, 0, 10, 10), *image, &outside);
    }
    EXPECT_EQ(0, paintedPixels(*none));
}

TEST(ImageDraw, EmptyDestinationsAndImagesDrawNothing) {
    P<CRGBAImage> image = patternImage(4, 3);
    P<CRGBAImage> empty = newObj<CRGBAImage>(CSize(0, 0), imagingtest::bgra32());
    // All draws below share this surface, so the one count at the end covers every case.
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(8, 8));
    draw->drawImageScaled(CRect(0, 0, 0, 5), *image);
    draw->drawImageScaled(CRect(0, 0, 5, -1), *image);
    draw->drawImageScaled(CRect(20, 20, 5, 5), *image);
    // The surface is 8 wide, so column 8 is the first one outside. The next call is its mirror: a
    // 4 wide image at -4 ends just before column 0.
    draw->drawImage(CPoint(8, 0), *image);
    draw->drawImage(CPoint(-4, 0), *image);
    draw->drawImage(CPoint(0, 0), *empty);
    draw->drawImageScaled(CRect(0, 0, 5, 5), *empty);
    // This clip lies outside the surface and leaves it empty, so even an image that would
    // otherwise fit must not appear.
    draw->pushClipRect(CRect(100, 100, 1, 1));
    draw->drawImage(CPoint(0, 0), *image);
    EXPECT_EQ(0, paintedPixels(*draw));
}

TEST(ImageDraw, TranslucentImagesBlendOntoATransparentSurface) {
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(3, 1));
    // Clears the surface through its image to black with alpha 0, since a new surface is opaque
    // and would not show how alpha is blended.
    draw->getRGBAImage()->initData(CColor::Black, 0.0);
    EXPECT_FALSE(draw->getRGBAImage()->isOpaque());
    // An opaque, a fully transparent and a partly transparent pixel, each blended at the opacity
    // of 0.6.
    P<CRGBAImage> image = imageOf(3, 1, {argb(255, 255, 0, 0), argb(0, 0, 255, 0), argb(90, 10, 20, 30)});
    draw->setOpacity(0.6);
    draw->drawImage(CPoint(0, 0), *image);

    // The blend onto a target with its own alpha.
    Words expected(3, 0);
    // The zero words match the cleared surface, so both blends start from the same pixels. The 12
    // passed below is the row length in bytes, 3 pixels of 4 bytes.
    P<IImageScan> scan = image->startScan(imagingtest::bgra32());
    CRGBA32ImageTools::blit(reinterpret_cast<unsigned char*>(expected.data()), 12, *scan, 0, 3, 1, 0.6, false,
                            false);
    EXPECT_EQ(expected, wordsOf(*draw));
    // The shift leaves the alpha byte; below 2 allows for a rounding step of one.
    EXPECT_LT(wordsOf(*draw)[1] >> 24, 2u) << "a transparent pixel leaves the surface all but transparent";
}

TEST(ImageDraw, ShapesTextAndStatesLeaveTheImageAsItIs) {
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(6, 6));
    // White, so that a shape or text that did paint would be counted by paintedPixels.
    draw->setColor(CColor::White);
    EXPECT_EQ(CColor::White, draw->getColor());
    P<gui_test::CFakeFont> font = newObj<gui_test::CFakeFont>();
    draw->setFont(font);
    EXPECT_EQ(static_cast<IFont*>(font.get()), draw->getFont().get());
    draw->drawPoint(CPoint(1, 1));
    draw->drawLine(CPoint(0, 0), CPoint(5, 5));
    draw->drawRect(CRect(0, 0, 6, 6));
    draw->fillRect(CRect(0, 0, 6, 6));
    draw->drawOval(CRect(0, 0, 6, 6), 1);
    draw->fillOval(CRect(0, 0, 6, 6));
    draw->drawText(CPoint(0, 0), String("text"));
    draw->drawTextIntoRect(CRect(0, 0, 6, 6), String("text"), 0.5, 0.5, true);
    draw->flush();
    // Text is not measured on this surface: the width and both parts of the size are -1, so
    // callers must not add these values up as lengths.
    EXPECT_EQ(-1, draw->getTextWidth(String("text")));
    EXPECT_EQ(CSize(-1, -1), draw->getTextSize(String("text")));
    // There is no saved state to restore, so callers have to expect null here.
    EXPECT_TRUE(draw->saveState().isNull());
    EXPECT_EQ(0, paintedPixels(*draw));
    EXPECT_EQ(CRect(0, 0, 6, 6), draw->getClipRect()) << "clip-to-rect text pushes nothing";
    draw->setFont(nullptr);
    EXPECT_TRUE(draw->getFont().isNull());
}

TEST(ImageDraw, ANegativeSizeIsRefused) {
    // Accepts an error of any type; what matters is that no surface comes into being.
    EXPECT_ANY_THROW(newObj<CImageDraw>(CSize(-1, 4)));
    // Zero is the smallest size allowed. The draws that follow have no pixel to write to and must
    // simply return.
    P<CImageDraw> empty = newObj<CImageDraw>(CSize(0, 0));
    P<CRGBAImage> image = patternImage(2, 2);
    empty->drawImage(CPoint(0, 0), *image);
    empty->drawImageScaled(CRect(0, 0, 3, 3), *image);
    EXPECT_EQ(CSize(0, 0), empty->getRGBAImage()->getSize());
}
