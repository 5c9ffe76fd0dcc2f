/*
 * Checks how drawing calls in element coordinates reach a device context through a matrix, and how
 * that matrix is built from an element's turn, its mirrors and a pair of frames. A drawing test
 * calls Start, draws through a painter on the shared m_dc, then calls Ink for the bounds of what
 * was drawn. Matrix tests map single points and need no bitmap. The last test covers the defaults
 * and copying of a view context.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "graphics/elements/GraphicBase.h"
#include "graphics/elements/PaintAdapter.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/ViewContext.h"

using namespace graphics;
using graphicstest::SInkBox;

namespace {

// A white memory bitmap drawn on with a thin black pen with square ends.
class PaintAdapter : public ::testing::Test {
protected:
    void Start(int width, int height) {
        m_bitmap = wxBitmap(width, height, 24);
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        wxPen pen(*wxBLACK, 1, wxPENSTYLE_SOLID);
        pen.SetCap(wxCAP_BUTT);
        m_dc.SetPen(pen);
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    }

    SInkBox Ink() {
        // The bitmap has to leave the context before its pixels are read. Afterwards m_dc has
        // nothing to draw on, so a test that wants to draw again must call Start first.
        m_dc.SelectObject(wxNullBitmap);
        return graphicstest::inkBox(m_bitmap.ConvertToImage());
    }

    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

TEST_F(PaintAdapter, LinesAreMappedAndRoundedDown) {
    Start(40, 10);
    // Counted like other framework objects; the drawing context stays the test's.
    zuvo::P<CPaintMatrixDC> painter(zuvo::PT<CPaintMatrixDC>(new CPaintMatrixDC(m_dc, Scale(2, 2)), zuvo::CAdoptRef()));
    // Scaled by 2, the ends are (0.8, 0.8) and (20.6, 0), which round down to (0, 0) and (20, 0).
    // Rounding to nearest would give 1 and 21.
    painter->DrawLine(0.4, 0.4, 10.3, 0);
    SInkBox ink = Ink();
    EXPECT_EQ(0, ink.left);
    EXPECT_EQ(20, ink.right);
    EXPECT_EQ(0, ink.top);
    EXPECT_EQ(0, ink.bottom);
}

TEST_F(PaintAdapter, MatrixCanBeReplaced) {
    Start(40, 40);
    CPaintMatrixDC painter(m_dc, Identity());
    painter.SetMatrix(Translate(10, 20));
    EXPECT_EQ(20, painter.GetMatrix().Get(3, 1));
    painter.DrawLine(SPoint(0, 0), SPoint(0, 10));
    SInkBox ink = Ink();
    EXPECT_EQ(10, ink.left);
    EXPECT_EQ(10, ink.right);
    EXPECT_EQ(20, ink.top);
    EXPECT_EQ(30, ink.bottom);
}

TEST_F(PaintAdapter, RectanglesMapTwoCorners) {
    Start(40, 40);
    CPaintMatrixDC painter(m_dc, Scale(2, 2));
    painter.DrawRectangle(1, 1, 10, 5);
    SInkBox ink = Ink();
    EXPECT_EQ(2, ink.left);
    EXPECT_EQ(2, ink.top);
    // The corners (1, 1) and (11, 6) map to (2, 2) and (22, 12). The far edge is left out, so the
    // ink ends at 21 and 11.
    EXPECT_EQ(21, ink.right);
    EXPECT_EQ(11, ink.bottom);
}

TEST_F(PaintAdapter, AMirroringMatrixGivesARectangleWithoutWidth) {
    Start(60, 40);
    // The right-hand factor acts first, so x becomes 50 - x. The corners at x 10 and 30 land at 40
    // and 20, which puts the second left of the first and makes the width negative.
    CPaintMatrixDC painter(m_dc, Translate(50, 0) * Scale(-1, 1));
    painter.SetBrush(*wxBLACK_BRUSH);
    painter.DrawRectangle(10, 10, 20, 20);
    SInkBox ink = Ink();
    // The mirrored image would cover x 20 to 40; nothing of it is drawn.
    EXPECT_TRUE(ink.empty() || ink.left >= 39) << ink.left;
}

TEST_F(PaintAdapter, AnElementTurnedBy90DegreesTurnsTheFrame) {
    SRect frame(0, 0, 100, 50);
    CMatrix m = CPaintToDC::MakeMatrix(Identity(), 90, false, false, frame, frame);
    // The turn is about the frame's centre (50, 25) and takes an offset (x, y) to (-y, x). The
    // point (0, 50) is (-50, 25) from the centre, so it lands at (50 - 25, 25 - 50) = (25, -25).
    SPoint from = (m * SPoint(0, 50)).RoundScreen();
    SPoint to = (m * SPoint(100, 50)).RoundScreen();
    EXPECT_TRUE(from.Equal(SPoint(25, -25)));
    EXPECT_TRUE(to.Equal(SPoint(25, 75)));

    // Drawn with the device origin 50 pixels down, so that the whole line shows.
    Start(100, 150);
    m_dc.SetDeviceOrigin(0, 50);
    CPaintToDC painter(m_dc, Identity(), 90, false, false, frame, frame);
    painter.DrawLine(0, 50, 100, 50);
    SInkBox ink = Ink();
    EXPECT_EQ(25, ink.left);
    EXPECT_EQ(25, ink.right);
    EXPECT_EQ(25, ink.top);
    EXPECT_EQ(125, ink.bottom);
}

TEST_F(PaintAdapter, MirrorsFlipAboutTheCentre) {
    SRect frame(0, 0, 100, 50);
    struct SCase {
        bool mirrorX;
        bool mirrorY;
        SPoint expected;
    };
    // A mirror is named after the axis it flips about: mirrorX changes y, 50 - 5 = 45, and mirrorY
    // changes x, 100 - 10 = 90.
    for (SCase c : {SCase{false, false, {10, 5}}, SCase{false, true, {90, 5}}, SCase{true, false, {10, 45}},
                    SCase{true, true, {90, 45}}}) {
        CMatrix m = CPaintToDC::MakeMatrix(Identity(), 0, c.mirrorX, c.mirrorY, frame, frame);
        EXPECT_TRUE((m * SPoint(10, 5)).Equal(c.expected)) << c.mirrorX << c.mirrorY;
    }
    // Source and destination differ: the source centre lands on the destination centre,
    // then the outer matrix applies.
    CMatrix moved = CPaintToDC::MakeMatrix(Scale(2, 2), 0, false, false, SRect(100, 100, 10, 10), frame);
    // The destination centre (105, 105) is doubled by the outer matrix.
    EXPECT_TRUE((moved * SPoint(50, 25)).Equal(SPoint(210, 210)));
}

TEST_F(PaintAdapter, AnElementGivesItsTurnAndMirrors) {
    SRect frame(0, 0, 100, 50);
    zuvo::P<CGraphicBase> element = zuvo::newObj<CGraphicBase>();
    element->SetRotation(90);
    Start(100, 150);
    m_dc.SetDeviceOrigin(0, 50);
    CPaintToDC painter(m_dc, Identity(), element.get(), frame, frame);
    painter.DrawLine(0, 50, 100, 50);
    SInkBox ink = Ink();
    EXPECT_EQ(25, ink.left);
    EXPECT_EQ(25, ink.right);
    EXPECT_EQ(25, ink.top);
    EXPECT_EQ(125, ink.bottom);

    struct SCase {
        bool mirrorX;
        bool mirrorY;
    };
    // Ink has already released the bitmap, so these painters are used for their matrices alone.
    // Both mirrors are set in each round, or a flag from the previous case would linger.
    for (SCase c : {SCase{false, true}, SCase{true, false}, SCase{true, true}}) {
        element->SetRotation(30);
        element->SetMirror(AxisTypeX, c.mirrorX);
        element->SetMirror(AxisTypeY, c.mirrorY);
        CPaintToDC fromElement(m_dc, Scale(2, 2), element.get(), frame, frame);
        CMatrix expected = CPaintToDC::MakeMatrix(Scale(2, 2), 30, c.mirrorX, c.mirrorY, frame, frame);
        EXPECT_TRUE((fromElement.GetMatrix() * SPoint(10, 5)).Equal(expected * SPoint(10, 5)));
    }
    // Without an element nothing is turned.
    CPaintToDC plain(m_dc, Identity(), nullptr, frame, frame);
    EXPECT_TRUE((plain.GetMatrix() * SPoint(10, 5)).Equal(SPoint(10, 5)));
}

TEST(ViewContext, AFreshContext) {
    int owner = 0;
    SViewContext context(nullptr, &owner);
    EXPECT_EQ(nullptr, context.dc);
    EXPECT_EQ(&owner, context.owner);
    EXPECT_TRUE((context.matrix * SPoint(3, 4)).Equal(SPoint(3, 4)));
    EXPECT_EQ(SRect(), context.clientRect);
    EXPECT_EQ(SRect(), context.viewRect);
    EXPECT_EQ(SRect(), context.contentBox);
    EXPECT_FALSE(context.printing);
    EXPECT_EQ(ViewTargetView, context.viewTarget);
    EXPECT_EQ(GraphicUnitsMillimetres, context.units);
    EXPECT_EQ(1.0, context.zoom);
    SViewContext copy = context;
    copy.zoom = 2;
    EXPECT_EQ(1.0, context.zoom);
    EXPECT_EQ(&owner, copy.owner);
}

} // namespace
