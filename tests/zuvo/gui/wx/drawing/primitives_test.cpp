// Points, lines, rectangles, ovals and text on the device-context surface,
// read back by pixel.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "zuvo/core/Errors.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

// A white surface with black as its colour and an empty log.
P<CProbeDraw> blackOnWhite(CSize const& size) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(size);
    draw->paintAll(CColor::White);
    // Black has to be set after paintAll, which leaves its own colour behind.
    draw->setColor(CColor::Black);
    return draw;
}

// Lists the pixels row by row, the order in which pixelsOtherThan reports them, so the two can be
// compared without sorting. A width or height of zero or less gives an empty list.
std::vector<std::string> inRect(CRect const& r) {
    std::vector<std::string> all;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) all.push_back(std::to_string(x) + "," + std::to_string(y));
    return all;
}

// Takes a position written as "x,y". The right and bottom edges are exclusive: for CRect(3, 2, 8,
// 7) the last pixel inside is (10,8).
bool isInside(std::string const& pixel, CRect const& r) {
    int x = 0, y = 0;
    std::sscanf(pixel.c_str(), "%d,%d", &x, &y);
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

TEST(Primitives, ALineIncludesBothEndsAndIsBoundedByThem) {
    P<CProbeDraw> draw = blackOnWhite(CSize(12, 12));
    // Drawn from right to left, so the bounds given to the hooks must be put in order: x starts at
    // the smaller 3 and the width is 10 - 3 + 1 = 8, the height 8 - 2 + 1 = 7. The + 1 counts the
    // end pixel.
    draw->drawLine(CPoint(10, 2), CPoint(3, 8));
    EXPECT_EQ((Log{"begin 3,2,8,7", "end 3,2,8,7"}), draw->log);
    P<IRGBAImage> image = draw->getRGBAImage();
    EXPECT_EQ(Black, pixelOf(*image, 10, 2));
    EXPECT_EQ(Black, pixelOf(*image, 3, 8));
    for (std::string const& pixel : pixelsOtherThan(*draw, White)) {
        EXPECT_TRUE(isInside(pixel, CRect(3, 2, 8, 7))) << pixel;
    }
}

TEST(Primitives, AZeroLengthLineAndAPointSetOnePixel) {
    P<CProbeDraw> draw = blackOnWhite(CSize(10, 10));
    // Both ends coincide, and the bounds are still 1x1 because the end pixel counts.
    draw->drawLine(CPoint(5, 5), CPoint(5, 5));
    EXPECT_EQ((std::vector<std::string>{"5,5"}), pixelsOtherThan(*draw, White));
    EXPECT_EQ((Log{"begin 5,5,1,1", "end 5,5,1,1"}), draw->log);
    draw->drawPoint(CPoint(2, 7));
    EXPECT_EQ((std::vector<std::string>{"5,5", "2,7"}), pixelsOtherThan(*draw, White));
    EXPECT_EQ(Black, pixelOf(*draw->getRGBAImage(), 2, 7));
}

TEST(Primitives, HorizontalAndVerticalLinesCoverExactlyTheirPixels) {
    P<CProbeDraw> draw = blackOnWhite(CSize(10, 10));
    draw->drawLine(CPoint(1, 1), CPoint(4, 1));
    // Drawn upwards, ending at (7,3). wxDC::DrawLine leaves out its end point, so pixel (7,3)
    // shows that the surface makes up for it.
    draw->drawLine(CPoint(7, 6), CPoint(7, 3));
    EXPECT_EQ((std::vector<std::string>{"1,1", "2,1", "3,1", "4,1", "7,3", "7,4", "7,5", "7,6"}),
              pixelsOtherThan(*draw, White));
}

TEST(Primitives, ARectangleIsItsOutlineOnly) {
    P<CProbeDraw> draw = blackOnWhite(CSize(14, 14));
    draw->drawRect(CRect(2, 3, 9, 9));
    EXPECT_EQ((Log{"begin 2,3,9,9", "end 2,3,9,9"}), draw->log);
    std::vector<std::string> outline;
    // The outline is the 9x9 box without its inner 7x7 box, 81 - 49 = 32 pixels.
    for (std::string const& pixel : inRect(CRect(2, 3, 9, 9))) {
        if (!isInside(pixel, CRect(3, 4, 7, 7))) outline.push_back(pixel);
    }
    std::vector<std::string> painted = pixelsOtherThan(*draw, White);
    // Sorted as texts, where "10,3" comes before "2,3". Both lists go through the same sort, so
    // only the set of pixels matters.
    std::sort(painted.begin(), painted.end());
    std::sort(outline.begin(), outline.end());
    EXPECT_EQ(outline, painted);
    // A line drawn inside first stays visible.
    P<CProbeDraw> second = blackOnWhite(CSize(14, 14));
    // On a white surface the check above cannot tell an unfilled inside from one filled with
    // white. The black line in row 6 can: it would vanish under such a filling.
    second->drawLine(CPoint(4, 6), CPoint(8, 6));
    second->drawRect(CRect(2, 3, 9, 9));
    EXPECT_EQ(Black, pixelOf(*second->getRGBAImage(), 6, 6));
}

TEST(Primitives, SmallRectanglesKeepTheirInside) {
    // The sizes at which an outline has little or no inside. A 2x2 rectangle is all outline, 3x3
    // leaves just (2,2) white, and a width or height of 1 shrinks to a line. The expected pixels
    // must be listed row by row, since they are compared unsorted.
    struct SCase {
        CRect rect;
        std::vector<std::string> painted;
    } const cases[] = {
        {CRect(1, 1, 1, 1), {"1,1"}},
        {CRect(1, 1, 2, 2), {"1,1", "2,1", "1,2", "2,2"}},
        {CRect(1, 1, 3, 3), {"1,1", "2,1", "3,1", "1,2", "3,2", "1,3", "2,3", "3,3"}},
        {CRect(1, 1, 1, 3), {"1,1", "1,2", "1,3"}},
        {CRect(1, 1, 3, 1), {"1,1", "2,1", "3,1"}},
    };
    for (SCase const& c : cases) {
        P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(6, 6));
        draw->paintAll(CColor::White);
        draw->setColor(CColor::Black);
        draw->drawRect(c.rect);
        EXPECT_EQ(c.painted, pixelsOtherThan(*draw, White)) << rectText(c.rect);
    }
}

TEST(Primitives, TranslucentShapesBlendEachPixelOnce) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(12, 12));
    draw->paintAll(CColor::White);
    draw->setOpacity(0.5);
    draw->setColor(CColor::Black);
    draw->drawLine(CPoint(1, 1), CPoint(5, 1));
    draw->drawLine(CPoint(1, 3), CPoint(1, 3));
    draw->drawRect(CRect(1, 5, 4, 4));
    draw->fillRect(CRect(7, 5, 4, 4));
    P<IRGBAImage> image = draw->getRGBAImage();
    for (std::string const& pixel : pixelsOtherThan(*draw, White)) {
        int x = 0, y = 0;
        std::sscanf(pixel.c_str(), "%d,%d", &x, &y);
        // One layer of black at alpha 127 turns 255 into 128. A second layer would bring it to
        // about 64, so a corner or line end painted twice falls outside the tolerance.
        EXPECT_NEAR(128, pixelOf(*image, x, y).r, 2) << pixel;
    }
    // Five pixels for the line, one for the point, 16 - 4 = 12 for the outline of the 4x4
    // rectangle with each corner counted once, and 16 for the filled one.
    EXPECT_EQ(5u + 1u + 12u + 16u, pixelsOtherThan(*draw, White).size());
}

TEST(Primitives, AFilledRectangleCoversItsPixelsAndKeepsThePen) {
    P<CProbeDraw> draw = blackOnWhite(CSize(10, 10));
    wxDC* dc = draw->getWxDC();
    // A pen of width 3 in another colour, set past the surface's own setColor. If fillRect drew
    // its border with this pen, the painted area would grow beyond 4x2; if it swapped the pen and
    // did not put it back, the comparison would fail.
    wxPen const pen(wxColour(9, 8, 7, 255), 3, wxPENSTYLE_SOLID);
    dc->SetPen(pen);
    draw->fillRect(CRect(2, 3, 4, 2));
    EXPECT_TRUE(dc->GetPen() == pen);
    std::vector<std::string> painted = pixelsOtherThan(*draw, White);
    EXPECT_EQ(inRect(CRect(2, 3, 4, 2)), painted);
    EXPECT_EQ(Black, pixelOf(*draw->getRGBAImage(), 5, 4));
}

TEST(Primitives, EmptyRectanglesDrawNothing) {
    P<CProbeDraw> draw = blackOnWhite(CSize(10, 10));
    // One dimension of zero, one negative, and both negative. In the last case width times height
    // is 4, so a test on the area alone would let it through.
    for (CRect const& r : {CRect(2, 2, 0, 4), CRect(2, 2, 4, -3), CRect(5, 5, -2, -2)}) {
        draw->drawRect(r);
        draw->fillRect(r);
        draw->drawOval(r, 1);
        draw->fillOval(r);
    }
    EXPECT_TRUE(pixelsOtherThan(*draw, White).empty());
}

TEST(Primitives, OvalsStayInsideTheirRectangle) {
    CRect const box(2, 3, 9, 7);
    for (bool filled : {false, true}) {
        P<CProbeDraw> draw = blackOnWhite(CSize(14, 14));
        if (filled) {
            draw->fillOval(box);
        } else {
            draw->drawOval(box, 1);
        }
        // The hooks get the rectangle of the oval unchanged, whether it is filled or not.
        EXPECT_EQ((Log{"begin 2,3,9,7", "end 2,3,9,7"}), draw->log);
        std::vector<std::string> painted = pixelsOtherThan(*draw, White);
        EXPECT_FALSE(painted.empty());
        for (std::string const& pixel : painted) EXPECT_TRUE(isInside(pixel, box)) << pixel << " filled " << filled;
        P<IRGBAImage> image = draw->getRGBAImage();
        // The middle of the left edge is on the outline; the centre only in the filled oval.
        EXPECT_LT(pixelOf(*image, 2, 6).r, 128);
        // The centre of the box is (2 + 9/2, 3 + 7/2) = (6,6) in whole numbers.
        EXPECT_EQ(filled ? Black : White, pixelOf(*image, 6, 6));
    }
}

TEST(Primitives, TextIsDrawnInTheColourAndBoundedByItsSize) {
    P<CProbeDraw> draw = blackOnWhite(CSize(80, 30));
    // Measured before drawing because the bounds expected in the log are the point plus this size.
    // The size depends on the font, so it is not written out, and measuring adds nothing to the
    // log.
    CSize const size = draw->getTextSize(String("Hello"));
    draw->drawText(CPoint(5, 4), String("Hello"));
    EXPECT_EQ((Log{"begin 5,4," + std::to_string(size.width) + "," + std::to_string(size.height),
                   "end 5,4," + std::to_string(size.width) + "," + std::to_string(size.height)}),
              draw->log);
    std::vector<std::string> painted = pixelsOtherThan(*draw, White);
    // Guards the loop below, which would pass without having checked anything if no text had been
    // drawn.
    EXPECT_GT(painted.size(), 10u);
    for (std::string const& pixel : painted) {
        EXPECT_TRUE(isInside(pixel, CRect(5, 4, size.width, size.height))) << pixel;
    }
}

TEST(Primitives, TextIntoARectangleIsPlacedByTheFactors) {
    // The factors share out the room left over. In the first case x is 10 + (100 - 40) * 0.5 = 40
    // and y is 20 + (30 - 12) * 0.5 = 29. In the last the text is wider than the rectangle, so the
    // room is -15 and the text starts left of it: 10 - 7.5 = 2.5, which comes out as 3.
    struct SCase {
        CRect rect;
        CSize text;
        double h, v;
        CPoint at;
    } const cases[] = {
        {CRect(10, 20, 100, 30), CSize(40, 12), 0.5, 0.5, CPoint(40, 29)},
        {CRect(10, 20, 100, 30), CSize(40, 12), 1.0, 1.0, CPoint(70, 38)},
        {CRect(10, 20, 100, 30), CSize(40, 12), 0.0, 0.0, CPoint(10, 20)},
        {CRect(10, 20, 30, 30), CSize(45, 12), 0.5, 0.0, CPoint(3, 20)},
    };
    for (SCase const& c : cases) {
        P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(10, 10));
        // A width of zero or more replaces the measuring, so the positions do not depend on a
        // font. With recordText the position is logged before the real drawText runs, which puts
        // it ahead of the "begin" entry.
        draw->textSize = c.text;
        draw->recordText = true;
        draw->drawTextIntoRect(c.rect, String("x"), c.h, c.v, false);
        ASSERT_FALSE(draw->log.empty());
        EXPECT_EQ("text " + std::to_string(c.at.x) + "," + std::to_string(c.at.y), draw->log.front())
            << rectText(c.rect) << " " << c.h << "/" << c.v;
    }
}

TEST(Primitives, ClippedTextStaysInsideAndLeavesTheStackAsItWas) {
    P<CProbeDraw> draw = blackOnWhite(CSize(60, 30));
    std::vector<std::string> const before = draw->clipStack();
    CRect const box(10, 5, 12, 8);
    // The text is much wider than the 12 pixels of the box, so without the clip it would run out
    // on the right.
    draw->drawTextIntoRect(box, String("WWWWWWW"), 0.0, 0.0, true);
    std::vector<std::string> const painted = pixelsOtherThan(*draw, White);
    EXPECT_FALSE(painted.empty());
    for (std::string const& pixel : painted) EXPECT_TRUE(isInside(pixel, box)) << pixel;
    EXPECT_EQ(before, draw->clipStack());
    EXPECT_EQ(CRect(0, 0, 60, 30), draw->getClipRect());
}

TEST(Primitives, ClippedTextThatFailsStillPopsItsRectangle) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(30, 30));
    // A rectangle of the test's own lies on the stack, so popping one too many would be noticed as
    // well as popping none.
    draw->pushClipRect(CRect(1, 1, 20, 20));
    std::vector<std::string> const before = draw->clipStack();
    // Makes drawText throw while the clip rectangle of drawTextIntoRect is still pushed, so the
    // pop has to happen on the way out of the exception too.
    draw->failText = true;
    EXPECT_THROW(draw->drawTextIntoRect(CRect(5, 5, 4, 4), String("x"), 0, 0, true), std::runtime_error);
    EXPECT_EQ(before, draw->clipStack());
    EXPECT_EQ(CRect(1, 1, 20, 20), draw->getClipRect());
}

TEST(Primitives, DeclinedPrimitivesReachTheBasesAlphaVariantsWhichThrow) {
    // With the opaque path declined, each primitive goes on to the base's variant for alpha
    // drawing, which throws.
    std::function<void(CProbeDraw&)> const primitives[] = {
        [](CProbeDraw& d) { d.drawPoint(CPoint(1, 1)); },
        [](CProbeDraw& d) { d.drawLine(CPoint(1, 1), CPoint(3, 3)); },
        [](CProbeDraw& d) { d.drawRect(CRect(1, 1, 3, 3)); },
        [](CProbeDraw& d) { d.fillRect(CRect(1, 1, 3, 3)); },
        [](CProbeDraw& d) { d.drawOval(CRect(1, 1, 3, 3), 1); },
        [](CProbeDraw& d) { d.fillOval(CRect(1, 1, 3, 3)); },
        [](CProbeDraw& d) { d.drawText(CPoint(1, 1), String("x")); },
    };
    for (auto const& primitive : primitives) {
        P<CProbeDraw> draw = blackOnWhite(CSize(8, 8));
        // Must come after blackOnWhite: paintAll fills through the same opaque path and would
        // throw if it were already declined.
        draw->opaque = false;
        try {
            primitive(*draw);
            ADD_FAILURE() << "nothing thrown";
        } catch (CMethodNotImplementedError const& e) {
            EXPECT_EQ("Method not implemented (): unspecified method.", textOf(e.getText()));
        }
        // Asked, declined, never ended; nothing reached the context.
        ASSERT_EQ(1u, draw->log.size());
        EXPECT_EQ(0u, draw->log[0].find("begin "));
        EXPECT_TRUE(pixelsOtherThan(*draw, White).empty());
    }
}

} // namespace
} // namespace wxdrawtest
