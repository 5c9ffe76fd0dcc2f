/*
 * A red page is painted through masks of white and black shapes onto a blue canvas, and the colour
 * of single pixels tells whether the page came through. Other tests call GetMaskedBitmap directly
 * and count paintings of a mask element to see when the kept rendering is used again and when it
 * is made anew. The last test asks Shows for the same answer without painting. CFilledCanvas
 * supplies the device and the context, and has to outlive the contexts it hands out.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// A circle that counts how often it is painted.
class CCountedCircle : public CGraphicCircle {
public:
    // Outline and fill share one colour, so the whole disc counts as one shape in the mask.
    CCountedCircle(SPoint centre, double diameter, wxColour const& colour)
        : CGraphicCircle(centre, diameter, wxPen(colour, 1, wxPENSTYLE_SOLID), wxBrush(colour, wxBRUSHSTYLE_SOLID)) {}
    // Counts before the normal painting. GetMaskedBitmap has to paint the elements to render the
    // mask, so an unchanged count means the kept rendering was used.
    void PaintTo(SViewContext const& context) override {
        ++paints;
        CGraphicCircle::PaintTo(context);
    }
    int paints = 0;
};

zuvo::P<CGraphicRectangle> Block(SRect const& rect, wxColour const& colour) {
    return zuvo::newObj<CGraphicRectangle>(rect, wxPen(colour, 1, wxPENSTYLE_SOLID),
                                           wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

// A canvas filled with one colour, painted at one pixel per millimetre.
class CFilledCanvas {
public:
    CFilledCanvas(int width, int height, wxColour const& colour) : m_bitmap(width, height, 24) {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(wxBrush(colour));
        m_dc.Clear();
    }
    SViewContext Context() {
        // The context points to this canvas's device context. Its client rectangle is set to the
        // bitmap's size, from which GetMaskedBitmap takes the size of its own bitmap.
        SViewContext context(&m_dc, this);
        context.clientRect = SRect(0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight());
        return context;
    }
    wxImage Image() {
        // The bitmap is taken out of the device context while its pixels are read, and selected
        // again afterwards so that painting could go on.
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return image;
    }

private:
    // Declared before the device context, so it is destroyed after it: the bitmap must not go
    // while it is still selected.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

bool Is(wxImage const& image, int x, int y, wxColour const& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

wxColour const blue(0, 0, 255);
wxColour const red(255, 0, 0);

// A red page over the whole canvas of 120 × 100.
zuvo::P<CGraphicDocument> RedPage() {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    // Reaches 5 beyond the canvas on each side, which keeps the outline and its edges out of the
    // picture.
    document->Add(Block(SRect(-5, -5, 130, 110), red));
    return document;
}

TEST(DocumentMask, WithoutMaskOrElementsItPaintsWhatPaintToPaints) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(Block(SRect(10, 10, 40, 30), red));
    document->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 50), 30, *wxBLACK_PEN, *wxGREEN_BRUSH));
    CFilledCanvas plain(120, 100, blue);
    document->PaintTo(plain.Context());
    wxImage expected = plain.Image();

    zuvo::P<CGraphicDocumentMask> empty = zuvo::newObj<CGraphicDocumentMask>();
    // A null mask and one without elements both count as no mask. The cast gives both list entries
    // the same pointer type.
    for (CGraphicDocumentMask* mask : {static_cast<CGraphicDocumentMask*>(nullptr), empty.get()}) {
        CFilledCanvas masked(120, 100, blue);
        document->PaintMaskedTo(masked.Context(), mask);
        wxImage image = masked.Image();
        int differing = 0;
        for (int y = 0; y < 100; ++y) {
            // Differences are summed up, so a failure reports one number instead of up to 12000
            // lines.
            for (int x = 0; x < 120; ++x) differing += !Is(image, x, y, wxColour(expected.GetRed(x, y), expected.GetGreen(x, y), expected.GetBlue(x, y)));
        }
        EXPECT_EQ(0, differing) << (mask == nullptr ? "null" : "empty");
    }
}

TEST(DocumentMask, AWhiteCircleShowsThePageInsideOnly) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    // Diameter 60 about (60, 50), so the radius is 30. The points expected red are at most about
    // 28.3 from the centre, as (80, 70) is, and the blue ones at least 32, as (28, 50) is. This
    // keeps clear of the circle's edge pixels.
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 50), 60, *wxWHITE_PEN, *wxWHITE_BRUSH));
    CFilledCanvas canvas(120, 100, blue);
    RedPage()->PaintMaskedTo(canvas.Context(), mask);
    wxImage image = canvas.Image();
    saveTestOutput(image, "mask", "circle");
    for (wxPoint p : {wxPoint(60, 50), wxPoint(35, 50), wxPoint(60, 24), wxPoint(80, 70)}) {
        EXPECT_TRUE(Is(image, p.x, p.y, red)) << p.x << "," << p.y << ": " << Pixel(image, p.x, p.y);
    }
    for (wxPoint p : {wxPoint(0, 0), wxPoint(28, 50), wxPoint(60, 18), wxPoint(85, 75), wxPoint(119, 99)}) {
        EXPECT_TRUE(Is(image, p.x, p.y, blue)) << p.x << "," << p.y << ": " << Pixel(image, p.x, p.y);
    }
}

TEST(DocumentMask, ABlackCircleInsideMakesARing) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 50), 80, *wxWHITE_PEN, *wxWHITE_BRUSH));
    // Added after the white circle and so painted over it; in the other order the white one would
    // cover the hole. The ring lies between radius 15 and 40: (50, 50) is 10 from the centre and
    // hidden, (35, 50) is 25 away and shown, (10, 50) is 50 away and hidden.
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 50), 30, *wxBLACK_PEN, *wxBLACK_BRUSH));
    CFilledCanvas canvas(120, 100, blue);
    RedPage()->PaintMaskedTo(canvas.Context(), mask);
    wxImage image = canvas.Image();
    saveTestOutput(image, "mask", "ring");
    EXPECT_TRUE(Is(image, 60, 50, blue)) << Pixel(image, 60, 50);
    EXPECT_TRUE(Is(image, 50, 50, blue)) << Pixel(image, 50, 50);
    EXPECT_TRUE(Is(image, 35, 50, red)) << Pixel(image, 35, 50);
    EXPECT_TRUE(Is(image, 60, 20, red)) << Pixel(image, 60, 20);
    EXPECT_TRUE(Is(image, 10, 50, blue)) << Pixel(image, 10, 50);
    EXPECT_TRUE(Is(image, 5, 5, blue)) << Pixel(image, 5, 5);
}

TEST(DocumentMask, TheRenderingIsKeptWhileItsGeometryStays) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    zuvo::P<CCountedCircle> circle = zuvo::newObj<CCountedCircle>(SPoint(30, 30), 20, *wxWHITE);
    mask->Add(circle);
    CFilledCanvas canvas(100, 80, blue);
    SViewContext context = canvas.Context();
    context.matrix = Translate(10.2, 5.2);

    // The mask keeps the bitmap and hands out a plain pointer, which the caller does not delete.
    // The same pointer coming back together with an unchanged count shows that nothing was
    // rendered.
    wxBitmap* first = mask->GetMaskedBitmap(context);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(100, first->GetWidth());
    EXPECT_EQ(80, first->GetHeight());
    ASSERT_NE(nullptr, first->GetMask());
    EXPECT_EQ(1, circle->paints);
    EXPECT_EQ(first, mask->GetMaskedBitmap(context));
    EXPECT_EQ(1, circle->paints);

    // Another view whose rounded rectangle of the mask is the same.
    SViewContext nudged = context;
    // Moves the circle by 0.4 pixels and changes the view rectangle too; neither may cause a new
    // rendering.
    nudged.matrix = Translate(10.6, 5.6);
    nudged.viewRect = SRect(1, 2, 3, 4);
    EXPECT_EQ(first, mask->GetMaskedBitmap(nudged));
    EXPECT_EQ(1, circle->paints);

    // A pixel further.
    SViewContext shifted = context;
    shifted.matrix = Translate(11.2, 5.2);
    wxBitmap* moved = mask->GetMaskedBitmap(shifted);
    // The paint count is the evidence of a new rendering. The pointer is not compared with the
    // first one, since a new bitmap may get an old address.
    EXPECT_EQ(2, circle->paints);
    EXPECT_EQ(moved, mask->GetMaskedBitmap(shifted));
    EXPECT_EQ(2, circle->paints);

    // Another device size.
    SViewContext larger = shifted;
    larger.clientRect = SRect(0, 0, 120, 80);
    EXPECT_EQ(120, mask->GetMaskedBitmap(larger)->GetWidth());
    EXPECT_EQ(3, circle->paints);

    // An element of the mask moves.
    circle->SetCenter(SPoint(40, 30));
    mask->GetMaskedBitmap(larger);
    EXPECT_EQ(4, circle->paints);
    mask->GetMaskedBitmap(larger);
    EXPECT_EQ(4, circle->paints);

    // Zoomed about the origin: the elements' place on the device changes.
    SViewContext zoomed = larger;
    zoomed.matrix = CMatrix::Mulitply(Scale(1.5, 1.5), larger.matrix);
    mask->GetMaskedBitmap(zoomed);
    EXPECT_EQ(5, circle->paints);

    SViewContext nowhere = zoomed;
    // A client rectangle without width has no bitmap, and null comes back, so callers must check
    // the pointer.
    nowhere.clientRect = SRect(0, 0, 0, 10);
    EXPECT_EQ(nullptr, mask->GetMaskedBitmap(nowhere));
}

TEST(DocumentMask, AZoomAfterAnAddedElementRendersAnew) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    // Measured while empty: nothing lies anywhere yet.
    EXPECT_EQ(SRect(), mask->GetBoundingRect());
    zuvo::P<CCountedCircle> circle = zuvo::newObj<CCountedCircle>(SPoint(20, 20), 10, *wxWHITE);
    mask->Add(circle);
    CFilledCanvas canvas(100, 80, blue);
    SViewContext context = canvas.Context();
    mask->GetMaskedBitmap(context);
    EXPECT_EQ(1, circle->paints);
    SViewContext zoomed = context;
    // Doubling puts the circle's centre from (20, 20) to pixel (40, 40) with radius 10, far from
    // the pixel (90, 70) checked as closed.
    zoomed.matrix = Scale(2, 2);
    wxBitmap* bitmap = mask->GetMaskedBitmap(zoomed);
    EXPECT_EQ(2, circle->paints);
    ASSERT_NE(nullptr, bitmap);
    // The mask lets the zoomed circle through.
    wxImage shape = bitmap->GetMask()->GetBitmap().ConvertToImage();
    // The sum of the channels is zero just for black, the colour of a mask pixel that lets nothing
    // through.
    EXPECT_NE(0, shape.GetRed(40, 40) + shape.GetGreen(40, 40) + shape.GetBlue(40, 40));
    EXPECT_EQ(0, shape.GetRed(90, 70) + shape.GetGreen(90, 70) + shape.GetBlue(90, 70));
}

TEST(DocumentMask, TheMaskFollowsItsElements) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>(SPoint(30, 50), 30, *wxWHITE_PEN, *wxWHITE_BRUSH);
    mask->Add(circle);
    zuvo::P<CGraphicDocument> page = RedPage();
    {
        // Each painting gets a fresh blue canvas. On a shared one the red of the first painting
        // would remain at (30, 50) and hide that the mask had moved.
        CFilledCanvas canvas(120, 100, blue);
        page->PaintMaskedTo(canvas.Context(), mask);
        wxImage image = canvas.Image();
        EXPECT_TRUE(Is(image, 30, 50, red));
        EXPECT_TRUE(Is(image, 90, 50, blue));
    }
    circle->SetCenter(SPoint(90, 50));
    CFilledCanvas canvas(120, 100, blue);
    page->PaintMaskedTo(canvas.Context(), mask);
    wxImage image = canvas.Image();
    EXPECT_TRUE(Is(image, 30, 50, blue));
    EXPECT_TRUE(Is(image, 90, 50, red));
}

} // namespace

// Where the page shows, asked without painting: the topmost element under
// the point decides, a black fill hides, a transparent one lets the next
// decide, and where no element lies nothing shows.
TEST(DocumentMask, ShowsAnswersAsThePaintingLetsThrough) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    // An empty mask answers false here, whereas PaintMaskedTo paints the whole page with one. The
    // two cases have to be kept apart.
    EXPECT_FALSE(mask->Shows(SPoint(10, 10)));
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 60), 120, *wxWHITE_PEN, *wxWHITE_BRUSH).get());
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 60), 40, *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    mask->Add(zuvo::newObj<CGraphicRectangle>(SRect(0, 100, 120, 20), *wxBLACK_PEN, *wxTRANSPARENT_BRUSH).get());
    // Distances from the centre (60, 60) decide: 0 is inside the black circle of radius 20, 40 is
    // in the white ring up to radius 60, and 50 is in the ring as well, under the rectangle whose
    // brush is transparent. The corner point is about 82 away.
    EXPECT_FALSE(mask->Shows(SPoint(60, 60))) << "the hole";
    EXPECT_TRUE(mask->Shows(SPoint(60, 20))) << "the ring";
    EXPECT_TRUE(mask->Shows(SPoint(60, 110))) << "the ring under a transparent rectangle";
    EXPECT_FALSE(mask->Shows(SPoint(2, 2))) << "outside every element";
}
