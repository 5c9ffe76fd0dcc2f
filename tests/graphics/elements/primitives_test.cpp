/*
 * Checks the rectangle, paper, circle and point elements: where their constructors place them,
 * what they paint, when a circle is hit, and what listeners, XML and Assign pass on. Painting
 * tests draw through a canvas context and then sample the image, with expected pixels worked out
 * from the scaled and rounded geometry. Pens and brushes are treated apart from the common centre
 * and size: XML leaves them out, and whether Assign copies them depends on the kinds involved.
 */
#include <gtest/gtest.h>

#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/text/XmlTools.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::CCountingListener;
using graphicstest::IsDark;
using graphicstest::IsWhite;
using graphicstest::Pixel;

namespace {

TEST(SimpleKinds, ConstructorsPlaceTheElement) {
    zuvo::P<CGraphicRectangle> byCorner =
        zuvo::newObj<CGraphicRectangle>(SPoint(10, 10), SSize(20, 6), *wxRED_PEN, *wxGREEN_BRUSH);
    // The centre is the corner plus half the size: 10 + 20 / 2 = 20 and 10 + 6 / 2 = 13. A circle
    // is given by its centre and diameter instead.
    EXPECT_TRUE(byCorner->GetCenter().Equal(SPoint(20, 13)));
    EXPECT_EQ(SSize(20, 6), byCorner->GetSize());
    EXPECT_EQ(*wxRED, byCorner->GetPen().GetColour());
    EXPECT_EQ(*wxGREEN, byCorner->GetBrush().GetColour());
    zuvo::P<CGraphicPaper> paper = zuvo::newObj<CGraphicPaper>(SRect(10, 20, 100, 50));
    EXPECT_TRUE(paper->GetCenter().Equal(SPoint(60, 45)));
    zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>(SPoint(3, 4));
    EXPECT_EQ(SSize(), point->GetSize());
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>(SPoint(1, 2), 8.0, *wxRED_PEN, *wxRED_BRUSH);
    EXPECT_EQ(SSize(8, 8), circle->GetSize());
    EXPECT_EQ(0, circle->GetPenWidthMM());
    for (CGraphicElement* element : std::vector<CGraphicElement*>{byCorner, paper, point, circle}) {
        EXPECT_EQ(0, element->GetStates());
        EXPECT_TRUE(element->GetToolTip().empty());
    }
    EXPECT_EQ(wxString("Paper"), paper->GetDisplayName());
    EXPECT_EQ(wxString("Point"), point->GetDisplayName());
}

TEST(SimpleKinds, ThePaperSheetWithItsShadow) {
    CCanvas canvas(140, 90);
    // Its device rectangle rounds to (10, 20, 100, 50).
    zuvo::P<CGraphicPaper> paper = zuvo::newObj<CGraphicPaper>(SRect(10, 20, 99, 49));
    paper->SetRotation(30);
    paper->SetMirror(AxisTypeX, true);
    paper->PaintTo(canvas.Context());
    wxImage image = canvas.Image();
    EXPECT_EQ("240,240,240", Pixel(image, 50, 40));
    // The sheet covers x 10 to 109 and y 20 to 69, so this is the last filled pixel inside the
    // one-pixel border. The rotation and mirror set above leave the sheet upright.
    EXPECT_EQ("240,240,240", Pixel(image, 108, 68));
    EXPECT_EQ("100,100,100", Pixel(image, 10, 40));
    EXPECT_EQ("100,100,100", Pixel(image, 50, 20));
    EXPECT_EQ("100,100,100", Pixel(image, 109, 40));
    EXPECT_EQ("100,100,100", Pixel(image, 50, 69));
    // The shadow lines (12, 70)-(111, 70) and (110, 21)-(110, 70).
    for (int x : {13, 60, 110}) EXPECT_EQ("0,0,0", Pixel(image, x, 70)) << x;
    for (int y : {22, 45, 69}) EXPECT_EQ("0,0,0", Pixel(image, 110, y)) << y;
    // Their first pixels, under the round caps of the stock pen.
    EXPECT_TRUE(IsDark(image, 12, 70));
    EXPECT_TRUE(IsDark(image, 110, 21));
    // The lower shadow starts two pixels in from the sheet's left edge, so the row below the
    // sheet's corner stays white.
    EXPECT_TRUE(IsWhite(image, 10, 70));
    EXPECT_TRUE(IsWhite(image, 110, 19));
    EXPECT_TRUE(IsWhite(image, 112, 40));
    EXPECT_TRUE(IsWhite(image, 50, 72));
}

TEST(SimpleKinds, ARotatedRectanglePaintsAsAnUnrotatedOne) {
    CCanvas straight(100, 100);
    CCanvas turned(100, 100);
    zuvo::P<CGraphicRectangle> rect =
        zuvo::newObj<CGraphicRectangle>(SRect(5, 10, 20, 10), *wxBLACK_PEN, *wxRED_BRUSH);
    rect->PaintTo(straight.Context(Scale(2, 2)));
    rect->SetRotation(45);
    rect->PaintTo(turned.Context(Scale(2, 2)));
    wxImage a = straight.Image();
    wxImage b = turned.Image();
    int differences = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) differences += Pixel(a, x, y) != Pixel(b, x, y);
    // Exact equality over the whole image is possible because the rotation is ignored in painting.
    // A rectangle turned by 45 degrees would differ at its corners at least.
    EXPECT_EQ(0, differences);
    // The rounded device rectangle (10, 20, 41, 21): outline and fill.
    EXPECT_EQ("0,0,0", Pixel(a, 10, 30));
    // The far corner (25, 20) maps to (50, 40), and the outline includes that column and row.
    // Hence the width is 50 - 10 + 1 = 41, and 51 is the first white column.
    EXPECT_EQ("0,0,0", Pixel(a, 50, 30));
    EXPECT_EQ("0,0,0", Pixel(a, 30, 40));
    EXPECT_EQ("255,0,0", Pixel(a, 30, 30));
    EXPECT_TRUE(IsWhite(a, 51, 30));
    EXPECT_TRUE(IsWhite(a, 30, 41));
}

TEST(SimpleKinds, CirclesHitInsideTheirWidth) {
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>(SPoint(50, 50), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    EXPECT_TRUE(circle->HitTest(54, 50));
    // The radius is 5 and a point at exactly that distance misses. (53, 53) is about 4.24 from the
    // centre and hits. (54, 54) is about 5.66 away and misses, although it lies within the
    // bounding square.
    EXPECT_FALSE(circle->HitTest(55, 50));
    EXPECT_TRUE(circle->HitTest(53, 53));
    EXPECT_FALSE(circle->HitTest(54, 54));
    // The height plays no part.
    circle->SetSize(SSize(20, 10));
    EXPECT_EQ(20, circle->GetDiameter());
    // The radius is now 20 / 2 = 10, so a point 9 below the centre hits. Taking the height of 10
    // into account would end the shape at y 55.
    EXPECT_TRUE(circle->HitTest(50, 59));
    circle->SetRotation(90);
    EXPECT_TRUE(circle->HitTest(59, 50));
}

TEST(SimpleKinds, OnlyTheDiameterTellsTheListeners) {
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>();
    CCountingListener listener;
    circle->AddListener(&listener);
    circle->SetPen(*wxRED_PEN);
    circle->SetBrush(*wxRED_BRUSH);
    circle->SetPenWidthMM(0.5);
    // Pen, brush and pen width change silently, so a listener cannot rely on being told when a
    // circle's look changes.
    EXPECT_EQ(0, listener.count);
    circle->SetDiameter(12);
    // Width and height are set together, yet the listener hears of it once.
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(SSize(12, 12), circle->GetSize());
    circle->RemoveListener(&listener);
}

TEST(SimpleKinds, ACirclePaintsItsWidthAsDiameter) {
    CCanvas canvas(100, 100);
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>(SPoint(25, 25), 20.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    circle->SetSize(SSize(20, 4));
    circle->PaintTo(canvas.Context(Scale(2, 2)));
    wxImage image = canvas.Image();
    graphicstest::SInkBox ink = graphicstest::inkBox(image, 300);
    // The ellipse (30, 30, 40, 40); its rim is smoothed.
    EXPECT_NEAR(30, ink.left, 1);
    EXPECT_NEAR(69, ink.right, 1);
    EXPECT_NEAR(30, ink.top, 1);
    EXPECT_NEAR(69, ink.bottom, 1);
    EXPECT_TRUE(IsDark(image, 50, 50));
}

TEST(SimpleKinds, ACircleOutlineInMillimetres) {
    CCanvas canvas(120, 120);
    double ppi = canvas.dc().GetPPI().x;
    // Six pixels expressed in millimetres at the canvas's own resolution, so that the expected
    // count does not depend on the display.
    double widthMM = 6 * 25.4 / ppi;
    zuvo::P<CGraphicCircle> circle =
        zuvo::newObj<CGraphicCircle>(SPoint(60, 60), 100.0, wxPen(*wxBLACK, 1), *wxWHITE_BRUSH, widthMM);
    circle->PaintTo(canvas.Context());
    wxImage image = canvas.Image();
    int dark = 0;
    // The circle spans x 10 to 110 on this row. Stopping at 60 meets the outline once, and the
    // white brush keeps the inside from being counted.
    for (int x = 0; x < 60; ++x) dark += IsDark(image, x, 60);
    EXPECT_NEAR(6, dark, 1);
    // Width 0: the pen's own pixel.
    CCanvas thin(120, 120);
    circle->SetPenWidthMM(0);
    circle->PaintTo(thin.Context());
    wxImage thinImage = thin.Image();
    int thinDark = 0;
    for (int x = 0; x < 60; ++x) thinDark += IsDark(thinImage, x, 60);
    EXPECT_NEAR(1, thinDark, 1);
}

TEST(SimpleKinds, APointPaintsNothing) {
    CCanvas canvas(20, 20);
    zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>(SPoint(10, 10));
    point->SetPen(wxPen(*wxBLACK, 5));
    // A new point has an empty size. With a real size and a thick pen, a blank image shows that
    // painting itself draws nothing.
    point->SetSize(SSize(10, 10));
    point->PaintTo(canvas.Context());
    EXPECT_TRUE(graphicstest::inkBox(canvas.Image(), 760).empty());
}

TEST(SimpleKinds, XmlKeepsOnlyTheCommonPart) {
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>(SRect(1, 2, 3, 4), *wxRED_PEN, *wxRED_BRUSH);
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>(SPoint(5, 5), 7.0, *wxRED_PEN, *wxRED_BRUSH, 0.7);
    zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>(SPoint(8, 9));
    point->SetPen(*wxRED_PEN);
    point->SetPenWidthMM(0.2);
    for (CGraphicElement* element : std::vector<CGraphicElement*>{rect, circle, point}) {
        wxXmlDocument xml;
        wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, GraphicTypeToXml(element->GetType()));
        // The XML document takes ownership of the node. Its name is the type's XML name, from
        // which NewInstance below chooses the class to build.
        xml.SetRoot(node);
        graphicstest::COutputStore out;
        element->SaveToXML(node, out);
        EXPECT_EQ((std::vector<std::string>{"center", "size"}), graphicstest::Children(node));
        zuvo::P<CGraphicElement> copy = CGraphicElement::NewInstance(node->GetName());
        graphicstest::CInputStore in;
        copy->LoadFromXML(node, in);
        EXPECT_TRUE(copy->GetCenter().Equal(element->GetCenter()));
        EXPECT_EQ(element->GetSize(), copy->GetSize());
        if (auto* r = dynamic_cast<CGraphicRectangle*>(copy.get())) {
            EXPECT_EQ(*wxBLACK, r->GetPen().GetColour());
            EXPECT_EQ(*wxBLACK, r->GetBrush().GetColour());
        } else if (auto* c = dynamic_cast<CGraphicCircle*>(copy.get())) {
            EXPECT_EQ(*wxBLACK, c->GetPen().GetColour());
            EXPECT_EQ(0, c->GetPenWidthMM());
            // The diameter survives without an entry of its own, because it is the width of the
            // stored size. The pen width of 0.7 is lost.
            EXPECT_EQ(7, c->GetDiameter());
        } else if (auto* p = dynamic_cast<CGraphicPoint*>(copy.get())) {
            EXPECT_EQ(*wxBLACK, p->GetPen().GetColour());
            EXPECT_EQ(0, p->GetPenWidthMM());
        } else {
            ADD_FAILURE() << "wrong kind";
        }
    }
}

TEST(SimpleKinds, AssignCopiesPensOfTheSameKind) {
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>(SRect(1, 2, 3, 4), *wxRED_PEN, *wxRED_BRUSH);
    zuvo::P<CGraphicRectangle> rectCopy = zuvo::newObj<CGraphicRectangle>();
    rectCopy->Assign(rect);
    EXPECT_EQ(*wxRED, rectCopy->GetPen().GetColour());
    EXPECT_EQ(*wxRED, rectCopy->GetBrush().GetColour());
    EXPECT_EQ(SSize(3, 4), rectCopy->GetSize());

    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>(SPoint(5, 5), 7.0, *wxRED_PEN, *wxRED_BRUSH, 0.7);
    zuvo::P<CGraphicCircle> circleCopy = zuvo::newObj<CGraphicCircle>();
    circleCopy->Assign(circle);
    EXPECT_EQ(0.7, circleCopy->GetPenWidthMM());
    EXPECT_EQ(*wxRED, circleCopy->GetBrush().GetColour());
    // From another kind only the common state comes.
    zuvo::P<CGraphicCircle> fromRect = zuvo::newObj<CGraphicCircle>();
    fromRect->Assign(rect);
    EXPECT_EQ(*wxBLACK, fromRect->GetPen().GetColour());
    // A circle can take over an uneven size this way. Its width of 3 then serves as the diameter,
    // and the pen stays at the default because the source is a rectangle.
    EXPECT_EQ(SSize(3, 4), fromRect->GetSize());

    zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>(SPoint(8, 9));
    point->SetPen(*wxRED_PEN);
    zuvo::P<CGraphicPoint> pointCopy = zuvo::newObj<CGraphicPoint>();
    pointCopy->Assign(point);
    EXPECT_TRUE(pointCopy->GetCenter().Equal(SPoint(8, 9)));
    // Points are the exception to copying pens within a kind: the centre comes across, but the red
    // pen does not.
    EXPECT_EQ(*wxBLACK, pointCopy->GetPen().GetColour());
}

} // namespace
