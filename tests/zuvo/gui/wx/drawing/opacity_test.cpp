// Opacity and colour of the device-context surface.
#include <cmath>

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "zuvo/gui/imaging/Icon.h"
#include "zuvo/gui/drawing/drawing_support.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

TEST(Opacity, IsHeldToZeroToOne) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(4, 4));
    // The alpha is the opacity times 255 with the fraction cut off: 0.5 gives 127.5 and so 127,
    // 0.25 gives 63.75 and so 63. NaN needs its own case, because every ordered comparison with it
    // is false and a plain range check could let it through; it has to end as 0.
    struct SCase {
        double set;
        double opacity;
        int alpha;
    } const cases[] = {{1.5, 1.0, 255},  {-0.2, 0.0, 0},   {0.5, 0.5, 127},
                       {0.25, 0.25, 63}, {std::nan(""), 0.0, 0}, {1.0, 1.0, 255}};
    for (SCase const& c : cases) {
        draw->setOpacity(c.set);
        EXPECT_DOUBLE_EQ(c.opacity, draw->getOpacity()) << c.set;
        EXPECT_EQ(c.alpha, draw->getAlphaValue()) << c.set;
    }
}

TEST(Opacity, BaseOpacityMultipliesAndIsHeld) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(4, 4));
    // Each call multiplies the base by its factor: 1 * 0.5 * 0.5 = 0.25. The opacity set by
    // setOpacity is kept apart and stays 1.
    draw->changeBaseOpacity(0.5);
    draw->changeBaseOpacity(0.5);
    EXPECT_DOUBLE_EQ(0.25, draw->getBaseOpacity());
    EXPECT_EQ(63, draw->getAlphaValue());
    EXPECT_DOUBLE_EQ(1.0, draw->getOpacity());

    P<CProbeDraw> other = newObj<CProbeDraw>(CSize(4, 4));
    // The absolute opacity is base times opacity, 0.7 * 0.5 = 0.35, and the alpha follows from it:
    // 0.35 * 255 = 89.25, cut to 89.
    other->changeBaseOpacity(0.7);
    other->setOpacity(0.5);
    EXPECT_DOUBLE_EQ(0.35, other->getAbsoluteOpacity());
    EXPECT_EQ(89, other->getAlphaValue());
    EXPECT_DOUBLE_EQ(0.5, other->getOpacity());

    P<CProbeDraw> third = newObj<CProbeDraw>(CSize(4, 4));
    third->changeBaseOpacity(0.5);
    // It is the product that is held to the range, not the factor: 0.5 * 3 = 1.5 becomes 1,
    // whereas a factor held to 1 first would leave 0.5. Then 1 * -1 becomes 0.
    third->changeBaseOpacity(3);
    EXPECT_DOUBLE_EQ(1.0, third->getBaseOpacity());
    third->changeBaseOpacity(-1);
    EXPECT_DOUBLE_EQ(0.0, third->getBaseOpacity());
}

TEST(Opacity, BelowOneStepNothingIsDrawnAndNoHookIsAskedButTextIsMeasured) {
    // 0.0039 * 255 = 0.9945 is cut to 0, so this opacity is above zero and still too small for one
    // step of alpha.
    for (double opacity : {0.0039, -0.2}) {
        P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(20, 20));
        draw->paintAll(CColor::White);
        draw->setColor(CColor::Black);
        // Set after the colour on purpose of the check below: pen and brush still hold opaque
        // black, so a primitive that did not look at the alpha value would leave visible pixels.
        draw->setOpacity(opacity);
        EXPECT_EQ(0, draw->getAlphaValue());
        P<CRGBAImage> image = drawingtest::imageOf(2, 2, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
        P<CForeignIcon> icon = newObj<CForeignIcon>();
        draw->drawPoint(CPoint(1, 1));
        draw->drawLine(CPoint(0, 0), CPoint(10, 10));
        draw->drawRect(CRect(2, 2, 5, 5));
        draw->fillRect(CRect(2, 2, 5, 5));
        draw->drawOval(CRect(2, 2, 8, 8), 1);
        draw->fillOval(CRect(2, 2, 8, 8));
        draw->drawText(CPoint(0, 0), String("Hg"));
        draw->drawTextIntoRect(CRect(0, 0, 20, 20), String("Hg"), 0.5, 0.5, false);
        draw->drawImage(CPoint(3, 3), *image);
        draw->drawImageScaled(CRect(0, 0, 10, 10), *image);
        // This icon makes drawIcon throw at a visible opacity, so returning quietly shows that the
        // alpha is tested before the icon is looked at.
        draw->drawIcon(CPoint(0, 0), *icon);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(draw->log.empty()) << draw->log.front();
        EXPECT_TRUE(pixelsOtherThan(*draw, White).empty());
        // Still null: the image was not even converted.
        EXPECT_EQ(nullptr, image->getNativeImage().get());
        CSize const size = draw->getTextSize(String("Hg"));
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.height, 0);
        EXPECT_EQ(size.width, draw->getTextWidth(String("Hg")));
    }
}

TEST(Opacity, TheColourIsAnsweredWithoutItsAlphaAtAnyOpacity) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(4, 4));
    // The colour is set again at each opacity, since that is when the alpha enters the pen and
    // brush. getColor must leave it out, so its top byte is 0 even at full opacity.
    for (double opacity : {1.0, 0.5, 0.0}) {
        draw->setOpacity(opacity);
        draw->setColor(CColor(17, 34, 51));
        CColor const colour = draw->getColor();
        EXPECT_EQ(CColor(17, 34, 51), colour) << opacity;
        EXPECT_EQ(0u, colour.getValue() >> 24);
    }
}

TEST(Opacity, PenBrushAndTextTakeTheAlphaOnlyWithTheNextColour) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(4, 4));
    wxDC* dc = draw->getWxDC();
    draw->setColor(CColor(1, 2, 3));
    EXPECT_EQ(255, dc->GetPen().GetColour().Alpha());
    EXPECT_EQ(1, dc->GetPen().GetWidth());
    draw->setOpacity(0.5);
    EXPECT_EQ(255, dc->GetPen().GetColour().Alpha());
    EXPECT_EQ(255, dc->GetBrush().GetColour().Alpha());
    // The same colour once more, but now it carries the new alpha. A setColor that skipped
    // unchanged colours would leave pen, brush and text at 255.
    draw->setColor(CColor(1, 2, 3));
    EXPECT_EQ(127, dc->GetPen().GetColour().Alpha());
    EXPECT_EQ(127, dc->GetBrush().GetColour().Alpha());
    EXPECT_EQ(127, dc->GetTextForeground().Alpha());
    EXPECT_EQ(127, dc->GetTextBackground().Alpha());
    EXPECT_EQ(wxColour(1, 2, 3, 127), dc->GetTextForeground());
}

TEST(Opacity, TranslucentColoursBlend) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(CSize(4, 4));
    draw->paintAll(CColor::White);
    draw->setOpacity(0.5);
    draw->setColor(CColor::Black);
    draw->fillRect(CRect(0, 0, 2, 2));
    P<IRGBAImage> image = draw->getRGBAImage();
    SPixel const blended = pixelOf(*image, 1, 1);
    // Black with alpha 127 over white leaves 255 * (1 - 127/255) = 128. The alpha is 255 because
    // the white beneath was opaque.
    EXPECT_NEAR(128, blended.r, 2);
    EXPECT_EQ(255, blended.a);
    EXPECT_EQ(White, pixelOf(*image, 2, 2));
}

} // namespace
} // namespace wxdrawtest
