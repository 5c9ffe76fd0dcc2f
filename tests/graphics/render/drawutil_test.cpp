/*
 * Checks how a pen width in millimetres becomes whole pixels and how a floating-point position
 * becomes an int. The width follows the resolution of the context's device pixels, which may
 * differ from its PPI, and an effect context must pass on the resolution of the context it paints
 * into. Conversions are checked at their rounding limits and with values no int can hold.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/pen.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"

using namespace graphics;

namespace {

TEST(DrawUtil, PensInMillimetresAtTheContextsResolution) {
    graphicstest::CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    // A drawing context of 72 pixels per inch.
    wxSVGFileDC dc(wxString::FromUTF8(folder.file("pen.svg").c_str()), 100, 100, 72);
    ASSERT_EQ(72, dc.GetPPI().x);
    wxPen red(*wxRED, 3, wxPENSTYLE_DOT);
    struct SCase {
        double mm;
        int width;
    };
    // The width is floor(mm · 72 / 25.4 + 0.5): 0.5 mm gives 1.92 and thus 1, 0.17 mm gives 0.98
    // and thus 0.
    for (SCase c : {SCase{0.5, 1}, SCase{1.0, 3}, SCase{25.4, 72}, SCase{0.17, 0}}) {
        wxPen pen = GetMMPen(dc, red, c.mm);
        EXPECT_EQ(c.width, pen.GetWidth()) << c.mm;
        EXPECT_EQ(*wxRED, pen.GetColour()) << c.mm;
        EXPECT_EQ(wxPENSTYLE_DOT, pen.GetStyle()) << c.mm;
    }
    // (Nearly) no width: the pen itself.
    for (double mm : {0.0, 0.00005, -0.00005}) {
        wxPen same = GetMMPen(dc, red, mm);
        EXPECT_EQ(3, same.GetWidth()) << mm;
        EXPECT_TRUE(same == red) << mm;
    }
}

TEST(DrawUtil, PensAtTheResolutionOfTheDevicePixels) {
    // A memory context drawing for a 600 dpi printer: its PPI is its own,
    // its device pixels are the printer's; so are those of an effect
    // context painting into it.
    wxBitmap bitmap(10, 10, 24);
    TEffectDC<wxMemoryDC, wxBitmap&> printer(bitmap);
    int const ppi = printer.GetPPI().x;
    // At 600 of its own, the context could not show that SetResolution matters.
    ASSERT_NE(600, ppi);
    EXPECT_EQ(std::floor(ppi / 25.4 + 0.5), GetMMPen(printer, *wxRED_PEN, 1.0).GetWidth());
    printer.SetResolution(600);
    EXPECT_EQ(ppi, printer.GetPPI().x);
    // 600 / 25.4 = 23.6, rounded to 24.
    EXPECT_EQ(24, GetMMPen(printer, *wxRED_PEN, 1.0).GetWidth());
    {
        TEffectDC<wxDC, wxMemoryDC&> effects(printer);
        EXPECT_EQ(24, GetMMPen(effects, *wxRED_PEN, 1.0).GetWidth());
        EXPECT_EQ(ppi, effects.GetPPI().x);
    }
    // Zero returns to the context's own PPI.
    printer.SetResolution(0);
    EXPECT_EQ(std::floor(ppi / 25.4 + 0.5), GetMMPen(printer, *wxRED_PEN, 1.0).GetWidth());
    printer.SelectObject(wxNullBitmap);
}

TEST(DrawUtil, DeviceCoordinatesAreTruncatedAndBounded) {
    EXPECT_EQ(3, ToDeviceCoord(3.9));
    EXPECT_EQ(-3, ToDeviceCoord(-3.9));
    EXPECT_EQ(0, ToDeviceCoord(-0.5));
    EXPECT_EQ(INT_MAX, ToDeviceCoord(1e20));
    EXPECT_EQ(INT_MIN, ToDeviceCoord(-1e20));
    // Converting NaN straight to int is undefined in C++, so it needs a defined result of its own.
    EXPECT_EQ(0, ToDeviceCoord(NAN));
    EXPECT_EQ(INT_MAX, ToDeviceCoord(INFINITY));
}

} // namespace
