/*
 * Paints through effect contexts laid over memory, bitmap and window contexts, then checks both
 * the tools they report and the pixels they leave. Modes are set on the effect object, while most
 * painting goes through a plain wxDC reference, so the effects must work for code that knows
 * nothing of them. Colours are converted when a tool is set, which makes the order of mode changes
 * and tool changes matter. Where pixels are compared, the effect context usually lives in an inner
 * block that ends before the picture is read.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::Pixel;
using graphicstest::SInkBox;

namespace {

// Paints into a memory context that already exists and must outlive it; the bitmap variant below
// is itself the memory context.
typedef TEffectDC<wxDC, wxMemoryDC&> CMemoryEffectDC;
typedef TEffectDC<wxMemoryDC, wxBitmap&> CBitmapEffectDC;

wxColour const pureRed(255, 0, 0);
wxColour const white(255, 255, 255);

// A bitmap of one colour; with alpha when it is given.
wxBitmap Filled(int width, int height, wxColour const& colour, int alpha = -1) {
    // false leaves the new image uncleared, since the next line fills every pixel.
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    // A negative alpha leaves the image without an alpha channel, which is a different case from a
    // channel full of 255.
    if (alpha >= 0) {
        image.SetAlpha();
        std::fill(image.GetAlpha(), image.GetAlpha() + width * height, static_cast<unsigned char>(alpha));
    }
    return wxBitmap(image);
}

// Whether two pictures are the same pixel by pixel.
bool SamePixels(wxImage const& a, wxImage const& b) {
    // std::equal takes its length from a alone, so a smaller b would be read past its end without
    // this check.
    if (a.GetSize() != b.GetSize()) return false;
    // Three bytes per pixel, red, green and blue; an alpha channel is not compared.
    return std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Counts exact matches only, so pixels blended at the edges of glyphs do not add to the result.
int CountPixels(wxImage const& image, unsigned char r, unsigned char g, unsigned char b) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) ++n;
        }
    }
    return n;
}

// Paints through a plain wxDC, as the element painters do.
void PaintLine(wxDC& dc, wxPen const& pen, int y) {
    // The parameter is a wxDC, so an effect context must convert the pen behind this plain call.
    dc.SetPen(pen);
    dc.DrawLine(0, y, 20, y);
}

wxFont TestFont(int size = 12) {
    return wxFont(wxFontInfo(size).FaceName("DejaVu Sans"));
}

// ------------------------------------------------------------------ colour to grey

TEST(ColorToGreyscale, LumaWeightsRoundAndKeepTheLowEightBits) {
    struct SCase {
        wxColour colour;
        double r, g, b;
        int alpha;
        int grey;
    };
    // Each grey is the weighted sum plus 0.5, cut to an integer: red gives 255 · 0.299 + 0.5 =
    // 76.7, so 76, and green 150.2, so 150. In the last case 400 & 0xFF is 144: the sum wraps and
    // is not capped at 255.
    SCase const cases[] = {
        {wxColour(255, 0, 0), 0.299, 0.587, 0.114, 255, 76},
        {wxColour(0, 255, 0), 0.299, 0.587, 0.114, 255, 150},
        {wxColour(0, 0, 255), 0.299, 0.587, 0.114, 255, 29},
        {wxColour(255, 255, 255), 0.299, 0.587, 0.114, 255, 255},
        {wxColour(0, 0, 0), 0.299, 0.587, 0.114, 7, 0},
        // 200 · 2 + 0.5 = 400.5: 400 keeps its low eight bits.
        {wxColour(200, 0, 0), 2, 0, 0, 255, 400 & 0xFF},
    };
    for (SCase const& c : cases) {
        wxColour grey = ColorToGreyscale(c.colour, c.r, c.g, c.b, c.alpha);
        EXPECT_EQ(c.grey, grey.Red()) << c.colour.GetAsString().utf8_str();
        EXPECT_EQ(c.grey, grey.Green());
        EXPECT_EQ(c.grey, grey.Blue());
        // The alpha comes from the argument, not from the colour: opaque black with 7 passed in
        // comes back with alpha 7.
        EXPECT_EQ(c.alpha, grey.Alpha());
    }
    // An invalid colour stays invalid instead of turning into black.
    EXPECT_FALSE(ColorToGreyscale(wxNullColour, 0.299, 0.587, 0.114, 255).IsOk());
}

// ------------------------------------------------------------------ pens, brushes, text colours

TEST(EffectDC, GreyscalePensAsPlainPaintingCodeSeesThem) {
    CCanvas canvas(30, 10);
    // The cast is not checked at run time; it relies on the canvas painting through a wxMemoryDC.
    CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
    effects.SetGreyscaleMode(true);
    wxDC& dc = effects;
    struct SCase {
        wxColour colour;
        int grey;
    };
    SCase const cases[] = {{wxColour(255, 0, 0), 76}, {wxColour(0, 255, 0), 150}, {wxColour(0, 0, 255), 29},
                           {wxColour(255, 255, 255), 255}};
    for (int i = 0; i < 4; ++i) {
        // The lines lie on rows 1, 3, 5 and 7 with a free row between them, so the pixels read
        // below cannot come from a neighbour.
        PaintLine(dc, wxPen(cases[i].colour, 1, wxPENSTYLE_SOLID), 2 * i + 1);
        // GetPen hands out the converted pen, so painting code that saves and restores its pen
        // gets the grey one, not the colour it had set.
        wxColour pen = dc.GetPen().GetColour();
        EXPECT_EQ(cases[i].grey, pen.Red()) << i;
        EXPECT_EQ(cases[i].grey, pen.Green()) << i;
        EXPECT_EQ(cases[i].grey, pen.Blue()) << i;
        EXPECT_EQ(1, dc.GetPen().GetWidth());
    }
    // The lines in the memory context's bitmap are grey as well.
    wxImage image = canvas.Image();
    EXPECT_EQ("76,76,76", Pixel(image, 10, 1));
    EXPECT_EQ("150,150,150", Pixel(image, 10, 3));
    EXPECT_EQ("29,29,29", Pixel(image, 10, 5));
}

TEST(EffectDC, ModesActWhenStateIsSet) {
    CCanvas canvas(10, 10);
    CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
    wxDC& dc = effects;
    dc.SetBrush(wxBrush(pureRed, wxBRUSHSTYLE_SOLID));
    dc.SetTextForeground(wxColour(0, 0, 255, 100));
    effects.SetGreyscaleMode(true);
    // Set before: still in colour (and the text colour was made opaque).
    EXPECT_EQ(pureRed, dc.GetBrush().GetColour());
    EXPECT_EQ(wxColour(0, 0, 255, 255), dc.GetTextForeground());
    // Setting a brush while the mode is on converts its colour and keeps its hatch style.
    dc.SetBrush(wxBrush(pureRed, wxBRUSHSTYLE_BDIAGONAL_HATCH));
    EXPECT_EQ(wxColour(76, 76, 76), dc.GetBrush().GetColour());
    EXPECT_EQ(wxBRUSHSTYLE_BDIAGONAL_HATCH, dc.GetBrush().GetStyle());
    dc.SetTextForeground(wxColour(0, 255, 0, 10));
    EXPECT_EQ(wxColour(150, 150, 150, 255), dc.GetTextForeground());
    // Switching off converts nothing back.
    effects.SetGreyscaleMode(false);
    // The colour before conversion is not brought back; painting code has to set its tools again
    // after the mode changes.
    EXPECT_EQ(wxColour(76, 76, 76), dc.GetBrush().GetColour());
}

TEST(EffectDC, FixedPenWinsUntilItIsUnfixed) {
    CCanvas canvas(10, 10);
    CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
    wxDC& dc = effects;
    wxPen fixed(wxColour(0, 128, 0), 3, wxPENSTYLE_DOT);
    effects.SetGreyscaleMode(true);
    // The pen lives on this test's stack, so the context must not delete it. It becomes the
    // current pen at once, without a call to SetPen.
    effects.SetFixedPen(&fixed);
    EXPECT_TRUE(effects.HasFixedPen());
    // Set as it is, even in greyscale mode.
    EXPECT_EQ(wxColour(0, 128, 0), dc.GetPen().GetColour());
    // Ignored while a pen is fixed: the width stays 3 and the colour green.
    dc.SetPen(*wxRED_PEN);
    EXPECT_EQ(3, dc.GetPen().GetWidth());
    EXPECT_EQ(wxColour(0, 128, 0), effects.GetFixedPen()->GetColour());
    effects.SetFixedPen(nullptr);
    EXPECT_FALSE(effects.HasFixedPen());
    // Unfixed, it stays the current pen until another is set.
    EXPECT_EQ(3, dc.GetPen().GetWidth());
    EXPECT_EQ(wxPENSTYLE_DOT, dc.GetPen().GetStyle());
    // With no pen fixed, SetPen works again, and greyscale mode, still on, turns the red into 76.
    dc.SetPen(wxPen(pureRed, 2));
    EXPECT_EQ(wxColour(76, 76, 76), dc.GetPen().GetColour());

    wxBrush brush(wxColour(1, 2, 3), wxBRUSHSTYLE_SOLID);
    effects.SetFixedBrush(&brush);
    dc.SetBrush(*wxRED_BRUSH);
    EXPECT_TRUE(effects.HasFixedBrush());
    // Greyscale mode is still on and would have made this 2,2,2, so the fixed brush is also used
    // unconverted.
    EXPECT_EQ(wxColour(1, 2, 3), dc.GetBrush().GetColour());
}

TEST(EffectDC, AlphaModePaintsWhite) {
    CCanvas canvas(10, 10);
    CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
    wxDC& dc = effects;
    dc.SetPen(wxPen(pureRed, 4, wxPENSTYLE_DOT));
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetTextForeground(pureRed);
    // Unlike greyscale mode, this acts on the current tools at once: the dotted red pen of width 4
    // becomes a solid white one of width 1, and brush and text colour turn white.
    effects.SetAlphaMode(true);
    EXPECT_TRUE(effects.GetAlphaMode());
    EXPECT_EQ(white, dc.GetPen().GetColour());
    EXPECT_EQ(1, dc.GetPen().GetWidth());
    EXPECT_EQ(wxPENSTYLE_SOLID, dc.GetPen().GetStyle());
    EXPECT_EQ(white, dc.GetBrush().GetColour());
    EXPECT_EQ(white, dc.GetTextForeground());
    dc.SetBrush(wxBrush(pureRed, wxBRUSHSTYLE_CROSSDIAG_HATCH));
    EXPECT_EQ(white, dc.GetBrush().GetColour());
    EXPECT_EQ(wxBRUSHSTYLE_CROSSDIAG_HATCH, dc.GetBrush().GetStyle());
    // Tools set while the mode is on lose only their colour; width and style are kept, unlike
    // those of the pen that was current when the mode began.
    dc.SetPen(wxPen(wxColour(0, 0, 255), 5, wxPENSTYLE_SHORT_DASH));
    EXPECT_EQ(white, dc.GetPen().GetColour());
    EXPECT_EQ(5, dc.GetPen().GetWidth());
    EXPECT_EQ(wxPENSTYLE_SHORT_DASH, dc.GetPen().GetStyle());
    // Off: only the flag; the pen stays.
    effects.SetAlphaMode(false);
    EXPECT_EQ(white, dc.GetPen().GetColour());
    dc.SetPen(*wxRED_PEN);
    EXPECT_EQ(pureRed, dc.GetPen().GetColour());
}

TEST(EffectDC, AlphaModeDrawsTheCoverageOfBitmaps) {
    struct SCase {
        char const* name;
        wxBitmap bitmap;
        int grey;
    };
    // A mask that hides nothing.
    wxBitmap masked = Filled(6, 4, wxColour(0, 0, 200));
    // The bitmap takes over the mask made with new. The mask colour 1,2,3 does not occur in the
    // picture, so every pixel stays visible.
    masked.SetMask(new wxMask(masked, wxColour(1, 2, 3)));
    SCase const cases[] = {
        {"opaque without alpha", Filled(6, 4, wxColour(0, 0, 200)), 255},
        {"alpha 100", Filled(6, 4, wxColour(0, 0, 200), 100), 100},
        {"alpha 0", Filled(6, 4, wxColour(0, 0, 200), 0), 0},
        {"masked", masked, 255},
    };
    for (SCase const& c : cases) {
        CCanvas canvas(20, 20);
        // White drawn with a given coverage over black leaves that coverage as the grey value, so
        // alpha 100 reads as 100,100,100.
        canvas.dc().SetBackground(*wxBLACK_BRUSH);
        canvas.dc().Clear();
        {
            CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
            effects.SetAlphaMode(true);
            wxDC& dc = effects;
            // At 5,7 a bitmap of 6 by 4 covers columns 5 to 10 and rows 7 to 10. That makes 10,10
            // its last pixel, while 11,7 and 5,11 are the first ones beyond it.
            dc.DrawBitmap(c.bitmap, 5, 7, true);
        }
        wxImage image = canvas.Image();
        std::string grey = std::to_string(c.grey) + "," + std::to_string(c.grey) + "," + std::to_string(c.grey);
        EXPECT_EQ(grey, Pixel(image, 6, 8)) << c.name;
        EXPECT_EQ(grey, Pixel(image, 9, 9)) << c.name;
        // The corners are reached; nothing lies beyond the bitmap's size.
        if (c.grey > 0) {
            // The corner gets a loose lower limit, well under the 100 of the faintest visible
            // case, so some softening at the edge is accepted.
            EXPECT_GT(image.GetRed(10, 10), 60) << c.name;
        }
        EXPECT_EQ("0,0,0", Pixel(image, 11, 7)) << c.name;
        EXPECT_EQ("0,0,0", Pixel(image, 5, 11)) << c.name;
        EXPECT_EQ("0,0,0", Pixel(image, 4, 6)) << c.name;
    }
    // Outside alpha mode a bitmap is drawn as it is, in greyscale mode too.
    CCanvas canvas(20, 20);
    {
        CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
        effects.SetGreyscaleMode(true);
        // Greyscale mode converts colours of tools, not the pixels of a bitmap, so the blue stays
        // 0,0,200.
        static_cast<wxDC&>(effects).DrawBitmap(Filled(6, 4, wxColour(0, 0, 200)), 5, 7);
    }
    EXPECT_EQ("0,0,200", Pixel(canvas.Image(), 6, 8));
}

TEST(EffectDC, AlphaModeDrawsMaskedPixelsBlack) {
    // Left half in the mask colour, right half opaque.
    wxImage picture(6, 4, false);
    picture.SetRGB(wxRect(0, 0, 3, 4), 0, 0, 255);
    picture.SetRGB(wxRect(3, 0, 3, 4), 200, 0, 0);
    wxBitmap masked(picture);
    masked.SetMask(new wxMask(masked, wxColour(0, 0, 255)));
    CCanvas canvas(20, 20);
    // Neither black nor white, so a black pixel proves that the masked part was painted and not
    // merely left out.
    canvas.dc().SetBackground(wxBrush(wxColour(50, 50, 50)));
    canvas.dc().Clear();
    {
        CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
        effects.SetAlphaMode(true);
        // The last argument asks for no mask, yet the masked half is still expected to come out
        // black in alpha mode.
        static_cast<wxDC&>(effects).DrawBitmap(masked, 5, 7, false);
    }
    wxImage image = canvas.Image();
    EXPECT_EQ("0,0,0", Pixel(image, 6, 8));
    EXPECT_EQ("255,255,255", Pixel(image, 9, 8));
}

TEST(EffectDC, AnEffectContextOverAnotherTakesItsAlphaModeAndFixedToolsOver) {
    wxBitmap bitmap(20, 20, 24);
    CBitmapEffectDC outer(bitmap);
    // The inner context below receives outer as a wxMemoryDC, so this cast has to succeed for it
    // to find the effects there.
    ASSERT_NE(nullptr, dynamic_cast<IEffectDC*>(static_cast<wxMemoryDC*>(&outer)));
    outer.SetBackground(*wxBLACK_BRUSH);
    outer.Clear();
    // Switched on after Clear, so the black background is painted without effects.
    outer.SetAlphaMode(true);
    wxPen pen(wxColour(10, 20, 30), 2);
    wxBrush brush(wxColour(40, 50, 60));
    outer.SetFixedPen(&pen);
    outer.SetFixedBrush(&brush);
    outer.SetGreyscaleMode(true);
    {
        // The settings of outer have to be in place by now, since inner is expected to hold them
        // straight after construction.
        CMemoryEffectDC inner(outer);
        EXPECT_TRUE(inner.GetAlphaMode());
        EXPECT_TRUE(inner.HasFixedPen());
        EXPECT_TRUE(inner.HasFixedBrush());
        // Greyscale mode is not taken over.
        EXPECT_FALSE(inner.GetGreyscaleMode());
        wxDC& dc = inner;
        // The fixed pen wins over the red one and also over the white of alpha mode.
        dc.SetPen(*wxRED_PEN);
        EXPECT_EQ(wxColour(10, 20, 30), dc.GetPen().GetColour());
        // No brush was set on inner; taking over the fixed one already made it current.
        EXPECT_EQ(wxColour(40, 50, 60), dc.GetBrush().GetColour());
        // A bitmap with alpha is converted once, not again by the outer context.
        dc.DrawBitmap(Filled(4, 4, pureRed, 90), 2, 2, true);
    }
    // The bitmap is released from the context before it is read.
    outer.SelectObject(wxNullBitmap);
    // A second conversion would treat the opaque grey picture of the first as full coverage and
    // give 255 instead of 90.
    EXPECT_EQ("90,90,90", Pixel(bitmap.ConvertToImage(), 3, 3));

    // A plain memory context hands nothing over.
    CCanvas canvas(5, 5);
    CMemoryEffectDC plain(static_cast<wxMemoryDC&>(canvas.dc()));
    EXPECT_FALSE(plain.GetAlphaMode());
    EXPECT_FALSE(plain.HasFixedPen());
    EXPECT_FALSE(plain.HasFixedBrush());
}

TEST(EffectDC, ContrastOutlineKeepsTextOfTheBackgroundColourLegible) {
    // Every call uses a new canvas, so two results differ only by the arguments.
    auto render = [](wxColour const& background, wxColour const& text, bool outline) {
        CCanvas canvas(100, 50);
        canvas.dc().SetBackground(wxBrush(background));
        canvas.dc().Clear();
        {
            CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
            effects.m_bContrastOutline = outline;
            wxDC& dc = effects;
            dc.SetFont(TestFont(24).Bold());
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.SetTextForeground(text);
            dc.DrawText("HHH", 4, 2);
        }
        return canvas.Image();
    };
    // White text on black: with the outline a grey ring of 127 appears around it.
    wxImage plain = render(*wxBLACK, *wxWHITE, false);
    wxImage outlined = render(*wxBLACK, *wxWHITE, true);
    // The plain picture must hold no pixel of exactly this grey; otherwise the count in the
    // outlined one would prove nothing.
    EXPECT_EQ(0, CountPixels(plain, 127, 127, 127));
    EXPECT_GT(CountPixels(outlined, 127, 127, 127), 20);
    // Black text (not the contrast colour) has none.
    EXPECT_TRUE(SamePixels(render(*wxWHITE, *wxBLACK, false), render(*wxWHITE, *wxBLACK, true)));
}

TEST(EffectDC, ContrastOutlineNeedsAnEmptyOrEqualBackground) {
    CCanvas canvas(80, 30);
    canvas.dc().SetBackground(*wxBLACK_BRUSH);
    canvas.dc().Clear();
    {
        CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
        effects.m_bContrastOutline = true;
        wxDC& dc = effects;
        dc.SetFont(TestFont(14));
        // White text on black as in the test before, but here the text has a solid black
        // background of its own, and no outline is expected despite the flag.
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetTextBackground(*wxBLACK);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText("HxH", 10, 5);
    }
    EXPECT_EQ(0, CountPixels(canvas.Image(), 127, 127, 127));
}

TEST(EffectDC, GdiPlusModeSkipsAFontEqualToTheLastOne) {
    CCanvas canvas(10, 10);
    // Access to the wrapped context itself; fonts set through it pass the effect context by.
    wxMemoryDC& target = static_cast<wxMemoryDC&>(canvas.dc());
    wxFont first = TestFont(11);
    wxFont other = TestFont(20);
    CMemoryEffectDC effects(target);
    wxDC& dc = effects;
    effects.SetGdiPlusMode(true);
    EXPECT_TRUE(effects.GetGdiPlusMode());
    dc.SetFont(first);
    EXPECT_EQ(11, target.GetFont().GetPointSize());
    // Changed behind the effect context's back: the same font again is skipped ...
    target.SetFont(other);
    // A new object with equal properties, so fonts are compared by value. The skipped call leaves
    // size 20 in place: while the mode is on, fonts should be changed through the effect context
    // only.
    dc.SetFont(TestFont(11));
    EXPECT_EQ(20, target.GetFont().GetPointSize());
    // ... another one is set.
    dc.SetFont(TestFont(12));
    EXPECT_EQ(12, target.GetFont().GetPointSize());
    // Outside the mode every font is set.
    effects.SetGdiPlusMode(false);
    target.SetFont(other);
    // Equal to the last font set through the effect context, yet it is applied because the mode is
    // off.
    dc.SetFont(TestFont(12));
    EXPECT_EQ(12, target.GetFont().GetPointSize());
}

// ------------------------------------------------------------------ circle text

class CircleText : public ::testing::Test {
protected:
    CircleText() : m_canvas(120, 120), m_effects(static_cast<wxMemoryDC&>(m_canvas.dc())) {
        wxDC& dc = m_effects;
        dc.SetFont(TestFont(9));
        dc.SetTextForeground(*wxBLACK);
        m_effects.SetCircleMode(true);
        // The radius is left to each test. Angle 0 points to the right of the centre and, with y
        // growing downwards, larger angles go clockwise.
        m_effects.SetCircleCenter(SPoint(60.7, 60.2));
        m_effects.SetCircleAngle(0);
    }
    wxDC& dc() { return m_effects; }
    SInkBox Ink() { return graphicstest::inkBox(m_canvas.Image()); }

    // The canvas has to be declared before the effect context: members are built in this order,
    // and m_effects is constructed from the canvas's context.
    CCanvas m_canvas;
    CMemoryEffectDC m_effects;
};

TEST_F(CircleText, ARadiusBelowFifteenDrawsNothingAndOverflows) {
    m_effects.SetCircleRadius(14);
    dc().DrawText("ABC", 0, 0);
    EXPECT_TRUE(Ink().empty());
    // From now on circle text is dropped ...
    m_effects.SetCircleRadius(40);
    // A radius of 40 would be large enough; it is the overflow remembered from the first call that
    // stops this one.
    dc().DrawText("ABC", 0, 0);
    EXPECT_TRUE(Ink().empty());
    // ... until the mode is set again.
    m_effects.SetCircleMode(true);
    // Setting the mode clears the overflow without switching it off first. The radius of 40 is
    // still in place.
    dc().DrawText("ABC", 0, 0);
    EXPECT_FALSE(Ink().empty());
}

TEST_F(CircleText, RadiusFifteenDraws) {
    SCircleTextResult r = m_effects.DoDrawCircleText("W", wxPoint(60, 60), 15, 0, 0);
    EXPECT_FALSE(r.overflow);
    EXPECT_GT(r.angle, 0);
    EXPECT_FALSE(Ink().empty());
    // 14.99 is refused, so the radius is not rounded before it is compared with 15. A refused call
    // hands back the radius and both angles it was given.
    SCircleTextResult below = m_effects.DoDrawCircleText("W", wxPoint(60, 60), 14.99, 1, 2);
    EXPECT_TRUE(below.overflow);
    EXPECT_EQ(14.99, below.radius);
    EXPECT_EQ(1, below.angle);
    EXPECT_EQ(2, below.ringAngle);
}

TEST_F(CircleText, CharactersStandOnTheRingClockwise) {
    // Starting at the top (−π/2), a short text stays in the upper half, right of the centre.
    m_effects.SetCircleAngle(-M_PI / 2);
    m_effects.SetCircleRadius(50);
    dc().DrawText("ab", 0, 0);
    SInkBox ink = Ink();
    ASSERT_FALSE(ink.empty());
    // The text starts above the centre at column 60; two pixels are allowed for glyphs that reach
    // left of it. The ring's top lies at 60 - 50 = 10, with the same allowance.
    EXPECT_GE(ink.left, 58);
    EXPECT_LE(ink.top, 12);
    EXPECT_LT(ink.bottom, 30);
    // Drawing moves the stored angle past the text, while the radius stays, as the ring is not
    // full.
    EXPECT_GT(m_effects.GetCircleAngle(), -M_PI / 2);
    EXPECT_EQ(50, m_effects.GetCircleRadius());
}

TEST_F(CircleText, ALongTextGoesOnToInnerRingsAndStopsWithOverflow) {
    wxCoord w = 0;
    wxCoord h = 0;
    dc().GetTextExtent("M", &w, &h);
    ASSERT_GT(h, 0);
    // One ring and a bit: the radius shrinks by one character height.
    wxString ringAndABit(wxUniChar('M'), static_cast<size_t>(2 * M_PI * 40 / (1.1 * w)) + 3);
    SCircleTextResult once = m_effects.DoDrawCircleText(ringAndABit, wxPoint(60, 60), 40, 0, 0);
    EXPECT_FALSE(once.overflow);
    EXPECT_DOUBLE_EQ(40 - h, once.radius);
    // Far too long: the rings run out.
    wxString tooLong(wxUniChar('M'), 2000);
    SCircleTextResult out = m_effects.DoDrawCircleText(tooLong, wxPoint(60, 60), 40, 0, 0);
    EXPECT_TRUE(out.overflow);
    // The radius handed back is the last one above zero. With h = 14 the rings are 40, 26 and 12,
    // and the next would be -2.
    EXPECT_GT(out.radius, 0);
    EXPECT_LE(out.radius - h, 0);
    SInkBox ink = Ink();
    // Characters may reach one character height beyond the outermost ring.
    EXPECT_GE(ink.left, 60 - 40 - h);
    EXPECT_LE(ink.right, 60 + 40 + h);
}

TEST_F(CircleText, ASecondRunGoesOnWhereTheFirstStopped) {
    m_effects.SetCircleRadius(45);
    dc().DrawText("abc", 0, 0);
    double angleAfterFirst = m_effects.GetCircleAngle();
    // The position 5,99 has no effect in circle mode; the text starts at the angle the first run
    // left.
    dc().DrawText("def", 5, 99);
    wxImage twoRuns = m_canvas.Image();
    EXPECT_GT(m_effects.GetCircleAngle(), angleAfterFirst);

    CCanvas other(120, 120);
    CMemoryEffectDC effects(static_cast<wxMemoryDC&>(other.dc()));
    wxDC& otherDc = effects;
    otherDc.SetFont(TestFont(9));
    otherDc.SetTextForeground(*wxBLACK);
    // No angle is set here; the comparison relies on a new context starting at 0, as the fixture
    // sets it.
    effects.SetCircleMode(true);
    effects.SetCircleCenter(SPoint(60.7, 60.2));
    effects.SetCircleRadius(45);
    otherDc.DrawText("abcdef", 0, 0);
    // Equal pixels mean that splitting a text into runs leaves no gap and shifts no character.
    EXPECT_TRUE(SamePixels(twoRuns, other.Image()));
    EXPECT_DOUBLE_EQ(m_effects.GetCircleAngle(), effects.GetCircleAngle());
}

TEST_F(CircleText, DrawCircleTextLeavesTheCircleStateAlone) {
    m_effects.SetCircleRadius(33);
    m_effects.SetCircleAngle(0.5);
    // Centre, radius and angle come as arguments, so a single text can be placed without
    // disturbing a run in progress through DrawText.
    m_effects.DrawCircleText("hello", wxPoint(60, 60), 40, 0);
    EXPECT_FALSE(Ink().empty());
    EXPECT_EQ(33, m_effects.GetCircleRadius());
    EXPECT_EQ(0.5, m_effects.GetCircleAngle());
    EXPECT_EQ(60, ToDeviceCoord(m_effects.GetCircleCenter().x));
}

// ------------------------------------------------------------------ shadowed text

TEST(EffectDC, ShadowedTextSkipsEmptyLinesAndStacksTheOthers) {
    auto render = [](std::function<void(CMemoryEffectDC&)> draw) {
        CCanvas canvas(80, 60);
        {
            CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
            static_cast<wxDC&>(effects).SetFont(TestFont(12));
            draw(effects);
        }
        return canvas.Image();
    };
    // The empty line adds no height: b stands one line below a, which the version by hand places
    // at 5 + h.
    wxImage twoLines = render([](CMemoryEffectDC& dc) {
        dc.DrawShadowedText("a\n\nb", 10, 5, *wxBLACK, wxColour(200, 0, 0));
    });
    wxImage byHand = render([](CMemoryEffectDC& dc) {
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent("a", &w, &h);
        dc.DrawShadowedText("a", 10, 5, *wxBLACK, wxColour(200, 0, 0));
        dc.DrawShadowedText("b", 10, 5 + h, *wxBLACK, wxColour(200, 0, 0));
    });
    EXPECT_TRUE(SamePixels(twoLines, byHand));
    // The ring in the outline colour around the text, the text on top.
    EXPECT_GT(CountPixels(twoLines, 200, 0, 0), 10);
    EXPECT_GT(CountPixels(twoLines, 0, 0, 0), 3);
    // Effects apply to both colours.
    wxImage grey = render([](CMemoryEffectDC& dc) {
        dc.SetGreyscaleMode(true);
        dc.DrawShadowedText("a", 10, 5, *wxBLACK, wxColour(200, 0, 0));
    });
    EXPECT_EQ(0, CountPixels(grey, 200, 0, 0));
    // 200 · 0.299 + 0.5 = 60.3, so the outline turns into 60,60,60.
    EXPECT_GT(CountPixels(grey, 60, 60, 60), 10);
}

// ------------------------------------------------------------------ graphics context

TEST(EffectGraphicsContext, DrawsIntoTheMemoryContextsBitmapAndGivesItsTransformBack) {
    CCanvas canvas(40, 40);
    wxMemoryDC& target = static_cast<wxMemoryDC&>(canvas.dc());
    // Set before the graphics context exists, because the rectangle drawn after the block has to
    // find these tools unchanged.
    target.SetPen(*wxTRANSPARENT_PEN);
    target.SetBrush(*wxBLACK_BRUSH);
    {
        CMemoryEffectDC effects(target);
        // Declared after effects and so gone before it; the memory context may draw normally again
        // only after this block.
        zuvo::P<TEffectGraphicsContext> gc = zuvo::newObj<TEffectGraphicsContext>(&effects);
        // Tools set straight on the graphics context stay with this painting.
        gc->GetGraphicsContext()->SetBrush(wxBrush(wxColour(0, 0, 255)));
        gc->GetGraphicsContext()->DrawRectangle(30, 30, 4, 4);
        ASSERT_NE(nullptr, gc->GetGraphicsContext());
        // It paints through the memory context's own graphics context rather than a second one on
        // the same bitmap.
        EXPECT_EQ(target.GetGraphicsContext(), gc->GetGraphicsContext());
        EXPECT_NE(nullptr, gc->GetNativeContext());
        wxGraphicsMatrix m = gc->GetTransform();
        m.Translate(20, 0);
        // Translating m changes only this matrix; the shift takes effect here. The 4 by 4 bitmap
        // is then stretched to 8 by 8 and lands on columns 20 to 27, so 24,4 is red and 4,4 stays
        // white.
        gc->SetTransform(m);
        gc->DrawBitmap(Filled(4, 4, pureRed), 0, 0, 8, 8);
    }
    // The memory context draws untransformed again, with its own tools.
    target.DrawRectangle(0, 30, 5, 5);
    wxImage image = canvas.Image();
    EXPECT_EQ("0,0,255", Pixel(image, 31, 31));
    EXPECT_EQ("255,0,0", Pixel(image, 24, 4));
    EXPECT_EQ("255,255,255", Pixel(image, 4, 4));
    // Black at 2,32 shows both the old brush and the old origin: with the shift left in place the
    // rectangle would start at column 20.
    EXPECT_EQ("0,0,0", Pixel(image, 2, 32));
}

TEST(EffectGraphicsContext, AlphaModeDrawsWhiteCoverage) {
    CCanvas canvas(40, 10);
    canvas.dc().SetBackground(*wxBLACK_BRUSH);
    canvas.dc().Clear();
    {
        CMemoryEffectDC effects(static_cast<wxMemoryDC&>(canvas.dc()));
        zuvo::P<TEffectGraphicsContext> gc = zuvo::newObj<TEffectGraphicsContext>(&effects);
        // A flag of the graphics context itself; effects is not in alpha mode here.
        gc->m_bAlphaMode = true;
        gc->DrawBitmap(Filled(4, 4, wxColour(0, 0, 255), 255), 0, 0, 8, 8);
        gc->DrawBitmap(Filled(4, 4, wxColour(0, 0, 255)), 10, 0, 8, 8);
        wxBitmap masked = Filled(4, 4, wxColour(0, 0, 255));
        // Every pixel of the mask's bitmap has the mask colour, so the whole bitmap is hidden.
        masked.SetMask(new wxMask(Filled(4, 4, wxColour(0, 0, 255)), wxColour(0, 0, 255)));
        gc->DrawBitmap(masked, 20, 0, 8, 8);
    }
    wxImage image = canvas.Image();
    EXPECT_EQ("255,255,255", Pixel(image, 4, 4));
    EXPECT_EQ("255,255,255", Pixel(image, 14, 4));
    // Masked away: black.
    EXPECT_EQ("0,0,0", Pixel(image, 24, 4));
}

// ------------------------------------------------------------------ bitmap and window contexts

TEST(EffectDC, ABitmapContextIsAMemoryContextWithEffects) {
    wxBitmap bitmap(10, 10, 24);
    {
        CBitmapEffectDC dc(bitmap);
        EXPECT_TRUE(dc.IsOk());
        // The context works on the caller's bitmap, not on a copy, which is why the result can be
        // read from it afterwards.
        EXPECT_TRUE(dc.GetSelectedBitmap().IsSameAs(bitmap));
        dc.SetBackground(*wxWHITE_BRUSH);
        // Cleared before greyscale mode is on, and white would stay white in any case.
        dc.Clear();
        dc.SetGreyscaleMode(true);
        wxDC& plain = dc;
        // Without an outline the rectangle consists of the brush colour alone.
        plain.SetPen(*wxTRANSPARENT_PEN);
        plain.SetBrush(wxBrush(wxColour(0, 255, 0)));
        plain.DrawRectangle(0, 0, 5, 5);
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ("150,150,150", Pixel(image, 2, 2));
    EXPECT_EQ("255,255,255", Pixel(image, 7, 7));
    // Memory contexts made afterwards are wxWidgets' own.
    wxBitmap other(4, 4, 24);
    wxMemoryDC plain(other);
    // The effects belong to the object and not to the library: a memory context created later has
    // none.
    EXPECT_EQ(nullptr, dynamic_cast<IEffectDC*>(static_cast<wxDC*>(&plain)));
    plain.SetPen(*wxRED_PEN);
    EXPECT_EQ(pureRed, plain.GetPen().GetColour());
}

TEST(EffectDC, AWindowContextPaintsWithEffectsInItsPaintEvent) {
    // wxWidgets deletes the frame after Destroy(), and the panel goes with its parent, so neither
    // is deleted here.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "effects", wxDefaultPosition, wxSize(120, 80));
    wxPanel* panel = new wxPanel(frame);
    bool painted = false;
    bool isEffectDC = false;
    wxColour pen;
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        // A wxPaintDC may only be created inside a paint handler, so the checks run here and hand
        // their results out through the captured variables.
        TEffectDCBase<wxPaintDC, wxWindow*> dc(panel);
        isEffectDC = dynamic_cast<IEffectDC*>(static_cast<wxDC*>(&dc)) != nullptr && dc.IsOk();
        dc.m_bContrastOutline = true;
        dc.m_contrastColour = panel->GetBackgroundColour();
        dc.SetGreyscaleMode(true);
        wxDC& plain = dc;
        plain.SetPen(wxPen(wxColour(0, 0, 255)));
        pen = plain.GetPen().GetColour();
        plain.DrawLine(0, 0, 10, 10);
        painted = true;
    });
    frame->Show();
    panel->Refresh();
    // Waits for the paint event for at most 200 rounds of 10 ms, about two seconds, so a display
    // that never paints fails the test instead of hanging it.
    for (int i = 0; i < 200 && !painted; ++i) {
        wxYield();
        panel->Update();
        wxMilliSleep(10);
    }
    // Destroyed before the checks, because a failing ASSERT leaves the function at once and would
    // keep the window open.
    frame->Destroy();
    wxYield();
    ASSERT_TRUE(painted);
    EXPECT_TRUE(isEffectDC);
    EXPECT_EQ(wxColour(29, 29, 29), pen);
}

} // namespace
