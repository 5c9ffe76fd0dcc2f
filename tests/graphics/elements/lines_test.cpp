/*
 * Builds lines, arrows and dimensions from two points and checks what follows from those points:
 * centre and size, painted pixels, the effect of a matrix, and what survives XML and Assign.
 * Centre and size are worked out from the points whenever these are set or moved. Painting goes
 * through a scaled canvas context into an image whose pixels are sampled. A line hands its points
 * on when saved or assigned, while the other two kinds hand on centre and size.
 */
#include <gtest/gtest.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/geometry/GeometryTools.h"
#include "graphics/render/Canvas.h"
#include "graphics/text/XmlTools.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::CCountingListener;
using graphicstest::ExpectSize;
using graphicstest::IsDark;
using graphicstest::IsWhite;

namespace {

// A line's size is end minus start with the sign kept, so swapping the points turns (20, 10) into
// (-20, -10) while the centre stays put. Readers of a line's size must accept negative extents.
TEST(TwoPointKinds, SetLineDerivesCentreAndSignedSize) {
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>();
    EXPECT_EQ(0, line->GetStates());
    CCountingListener listener;
    line->AddListener(&listener);
    line->SetLine(SPoint(10, 10), SPoint(30, 20));
    // One SetLine call reaches the listener three times, so merging or adding notifications
    // changes this count.
    EXPECT_EQ(3, listener.count);
    line->RemoveListener(&listener);
    EXPECT_TRUE(line->GetCenter().Equal(SPoint(20, 15)));
    ExpectSize(SSize(20, 10), line->GetSize());
    EXPECT_TRUE(line->GetStart().Equal(SPoint(10, 10)));
    EXPECT_TRUE(line->GetEnd().Equal(SPoint(30, 20)));
    line->SetLine(SPoint(30, 20), SPoint(10, 10));
    EXPECT_TRUE(line->GetCenter().Equal(SPoint(20, 15)));
    ExpectSize(SSize(-20, -10), line->GetSize());

    zuvo::P<CGraphicArrow> arrow = zuvo::newObj<CGraphicArrow>(SPoint(0, 0), SPoint(4, -2), *wxRED_PEN, *wxRED_BRUSH);
    EXPECT_TRUE(arrow->GetCenter().Equal(SPoint(2, -1)));
    ExpectSize(SSize(4, -2), arrow->GetSize());
    EXPECT_EQ(0, arrow->GetStates());

    zuvo::P<CGraphicDimension> dimension = zuvo::newObj<CGraphicDimension>();
    dimension->SetDimension(SPoint(10, 10), SPoint(30, 10));
    EXPECT_TRUE(dimension->GetCenter().Equal(SPoint(20, 10)));
    // A dimension adds one to the distance along each axis: 30 - 10 + 1 = 21 across and 0 + 1 = 1
    // down.
    ExpectSize(SSize(21, 1), dimension->GetSize());
    EXPECT_EQ(0, dimension->GetStates());
    EXPECT_EQ(wxString("Dimension"), dimension->GetDisplayName());
    EXPECT_EQ(wxString("Line"), line->GetDisplayName());
}

TEST(TwoPointKinds, TheArrowHeadIsEightPixelsLongAndTenWide) {
    wxPoint corners[3];
    // The last two numbers are the head's length and half its width. The base lies at 100 - 8 =
    // 92, 5 to either side of the shaft, and the tip comes first in the array.
    CGraphicArrow::GetArrowHead(SPoint(0, 0), SPoint(100, 0), 8.0, 5.0, corners);
    EXPECT_EQ(wxPoint(100, 0), corners[0]);
    EXPECT_EQ(wxPoint(92, 5), corners[1]);
    EXPECT_EQ(wxPoint(92, -5), corners[2]);
    // Coincident points collapse the head onto the tip.
    CGraphicArrow::GetArrowHead(SPoint(7, 7), SPoint(7, 7), 8.0, 5.0, corners);
    for (wxPoint const& corner : corners) EXPECT_EQ(wxPoint(7, 7), corner);
}

TEST(TwoPointKinds, AnArrowPaintsItsShaftAndFilledHead) {
    CCanvas canvas(130, 100);
    zuvo::P<CGraphicArrow> arrow =
        zuvo::newObj<CGraphicArrow>(SPoint(5, 25), SPoint(55, 25), *wxBLACK_PEN, *wxBLACK_BRUSH);
    // The head keeps its pixel size at any scale.
    arrow->PaintTo(canvas.Context(Scale(2, 2)));
    wxImage image = canvas.Image();
    EXPECT_TRUE(IsDark(image, 30, 50));
    EXPECT_TRUE(IsDark(image, 104, 50));
    // At scale 2 the tip is at x 110. Six pixels behind it the head reaches 5 * 6 / 8 = 3.75 to
    // either side, so 48 and 52 are inside, 43 and 57 outside.
    EXPECT_TRUE(IsDark(image, 104, 52));
    EXPECT_TRUE(IsDark(image, 104, 48));
    EXPECT_TRUE(IsWhite(image, 104, 57));
    EXPECT_TRUE(IsWhite(image, 104, 43));
    EXPECT_TRUE(IsWhite(image, 112, 50));
    EXPECT_TRUE(IsWhite(image, 30, 53));
}

TEST(TwoPointKinds, ALinePaintsBetweenItsPoints) {
    CCanvas canvas(100, 60);
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>(SPoint(5, 10), SPoint(45, 10), *wxBLACK_PEN);
    // The element's own rotation plays no part.
    line->SetRotation(90);
    line->PaintTo(canvas.Context(Scale(2, 2)));
    wxImage image = canvas.Image();
    for (int x : {12, 50, 88}) EXPECT_TRUE(IsDark(image, x, 20)) << x;
    // The line covers (10, 20) to (90, 20). Turned about its centre by 90 degrees it would stand
    // at x 50 and darken both of these pixels.
    EXPECT_TRUE(IsWhite(image, 50, 23));
    EXPECT_TRUE(IsWhite(image, 50, 17));

    // A width in millimetres at the canvas's resolution.
    CCanvas wide(100, 60);
    // The width is five pixels expressed in millimetres, about 1.32 mm at 96 pixels an inch. The
    // pen itself is 1 wide, so five dark rows have to come from the millimetre width.
    double ppi = wide.dc().GetPPI().x;
    zuvo::P<CGraphicLine> thick =
        zuvo::newObj<CGraphicLine>(SPoint(10, 30), SPoint(90, 30), wxPen(*wxBLACK, 1), 5 * 25.4 / ppi);
    thick->PaintTo(wide.Context());
    wxImage wideImage = wide.Image();
    int dark = 0;
    for (int y = 0; y < 60; ++y) dark += IsDark(wideImage, 50, y);
    EXPECT_NEAR(5, dark, 1);
}

TEST(TwoPointKinds, DimensionTicksStandAcrossTheLine) {
    // Vertical on the device: horizontal ticks, 3 mm each side at 2 pixels a millimetre.
    CCanvas vertical(100, 100);
    zuvo::P<CGraphicDimension> dimension = zuvo::newObj<CGraphicDimension>();
    // On the device the line runs from (50, 10) to (50, 60). A tick reaches 3 * 2 = 6 pixels to
    // either side, x 44 to 56, so 45 and 55 are dark, 42 and 58 white.
    dimension->SetDimension(SPoint(25, 5), SPoint(25, 30));
    dimension->PaintTo(vertical.Context(Scale(2, 2)));
    wxImage v = vertical.Image();
    for (int y : {10, 60}) {
        EXPECT_TRUE(IsDark(v, 45, y)) << y;
        EXPECT_TRUE(IsDark(v, 55, y)) << y;
        EXPECT_TRUE(IsWhite(v, 42, y)) << y;
        EXPECT_TRUE(IsWhite(v, 58, y)) << y;
    }
    EXPECT_TRUE(IsDark(v, 50, 35));
    EXPECT_TRUE(IsWhite(v, 50, 7));

    // Any difference in x makes the ticks vertical.
    CCanvas slanted(100, 100);
    // The end comes to x 50.008 on the device, which rounds to the start's column. The ticks still
    // turn vertical, so their direction is chosen before rounding. The upper one now spans y 4 to
    // 16 at x 50.
    dimension->SetDimension(SPoint(25, 5), SPoint(25.004, 30));
    dimension->PaintTo(slanted.Context(Scale(2, 2)));
    wxImage s = slanted.Image();
    EXPECT_TRUE(IsDark(s, 50, 6));
    EXPECT_TRUE(IsWhite(s, 45, 10));
    EXPECT_TRUE(IsWhite(s, 55, 60));
}

TEST(TwoPointKinds, ApplyMatrixMovesThePoints) {
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>(SPoint(0, 0), SPoint(10, 0), *wxBLACK_PEN);
    line->ApplyMatrix(Translate(5, 5));
    EXPECT_TRUE(line->GetStart().Equal(SPoint(5, 5)));
    EXPECT_TRUE(line->GetEnd().Equal(SPoint(15, 5)));
    EXPECT_TRUE(line->GetCenter().Equal(SPoint(10, 5)));
    // A turn turns the line itself, not the element's rotation.
    line->ApplyMatrix(Rotate(DegreeToRadian(90)));
    // The turn is about the origin and takes (x, y) to (-y, x), so (15, 5) becomes (-5, 15).
    EXPECT_TRUE(line->GetEnd().Equal(SPoint(-5, 15)));
    EXPECT_EQ(0, line->GetRotation());

    zuvo::P<CGraphicDimension> dimension = zuvo::newObj<CGraphicDimension>();
    dimension->SetDimension(SPoint(0, 0), SPoint(10, 0));
    dimension->ApplyMatrix(Scale(2, 2));
    EXPECT_TRUE(dimension->GetEnd().Equal(SPoint(20, 0)));
    // The size is worked out anew from the moved points, 20 + 1 by 0 + 1. Scaling the old size of
    // (11, 1) would give (22, 2).
    ExpectSize(SSize(21, 1), dimension->GetSize());

    zuvo::P<CGraphicArrow> arrow = zuvo::newObj<CGraphicArrow>(SPoint(1, 1), SPoint(2, 2), *wxRED_PEN, *wxRED_BRUSH);
    arrow->ApplyMatrix(Translate(1, 0));
    EXPECT_TRUE(arrow->GetStart().Equal(SPoint(2, 1)));

    // Through a document.
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(line);
    document->ApplyMatrix(Translate(5, 0));
    // The document holds this same line object, so its matrix moves the end from (-5, 15) to (0,
    // 15).
    EXPECT_TRUE(line->GetEnd().Equal(SPoint(0, 15)));
}

TEST(TwoPointKinds, ALineKeepsItsPointsInXmlButNotItsPen) {
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>(SPoint(1.5, 2), SPoint(30, 20.25), *wxRED_PEN, 0.4);
    wxXmlDocument xml;
    wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, "line");
    // The XML document owns its root from here on and deletes it, so the node must not be deleted
    // separately.
    xml.SetRoot(node);
    graphicstest::COutputStore out;
    line->SaveToXML(node, out);
    EXPECT_EQ((std::vector<std::string>{"center", "size", "start", "end"}), graphicstest::Children(node));
    EXPECT_EQ((std::vector<std::string>{"x=1.5", "y=2"}), graphicstest::Attributes(FindXmlChild(node, "start")));

    zuvo::P<CGraphicLine> copy = zuvo::newObj<CGraphicLine>();
    graphicstest::CInputStore in;
    copy->LoadFromXML(node, in);
    EXPECT_TRUE(copy->GetStart().Equal(SPoint(1.5, 2)));
    EXPECT_TRUE(copy->GetEnd().Equal(SPoint(30, 20.25)));
    EXPECT_TRUE(copy->GetCenter().Equal(line->GetCenter()));
    ExpectSize(line->GetSize(), copy->GetSize());
    EXPECT_EQ(*wxBLACK, copy->GetPen().GetColour());
    EXPECT_EQ(0, copy->GetPenWidthMM());
}

TEST(TwoPointKinds, ArrowsAndDimensionsKeepOnlyTheCommonPart) {
    zuvo::P<CGraphicArrow> arrow = zuvo::newObj<CGraphicArrow>(SPoint(0, 0), SPoint(100, 0), *wxRED_PEN, *wxRED_BRUSH);
    zuvo::P<CGraphicDimension> dimension = zuvo::newObj<CGraphicDimension>();
    dimension->SetDimension(SPoint(10, 10), SPoint(10, 40));
    dimension->SetPen(*wxRED_PEN);
    for (CGraphicElement* element : std::vector<CGraphicElement*>{arrow, dimension}) {
        wxXmlDocument xml;
        wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, GraphicTypeToXml(element->GetType()));
        xml.SetRoot(node);
        graphicstest::COutputStore out;
        element->SaveToXML(node, out);
        EXPECT_EQ((std::vector<std::string>{"center", "size"}), graphicstest::Children(node));
        zuvo::P<CGraphicElement> copy = CGraphicElement::NewInstance(node->GetName());
        graphicstest::CInputStore in;
        copy->LoadFromXML(node, in);
        EXPECT_TRUE(copy->GetCenter().Equal(element->GetCenter()));
        ExpectSize(element->GetSize(), copy->GetSize());
        if (auto* a = dynamic_cast<CGraphicArrow*>(copy.get())) {
            // The points are not stored, so they stay at the origin while centre and size are
            // loaded: the arrow's copy has centre (50, 0) and size (100, 0), yet both its points
            // are (0, 0).
            EXPECT_TRUE(a->GetStart().Equal(SPoint()));
            EXPECT_TRUE(a->GetEnd().Equal(SPoint()));
            EXPECT_EQ(*wxBLACK, a->GetBrush().GetColour());
        } else if (auto* d = dynamic_cast<CGraphicDimension*>(copy.get())) {
            EXPECT_TRUE(d->GetEnd().Equal(SPoint()));
            EXPECT_EQ(*wxBLACK, d->GetPen().GetColour());
        } else {
            ADD_FAILURE() << "wrong kind";
        }
    }
}

TEST(TwoPointKinds, OnlyTheLineCopiesItsPoints) {
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>(SPoint(1, 2), SPoint(3, 4), *wxRED_PEN, 0.25);
    zuvo::P<CGraphicLine> lineCopy = zuvo::newObj<CGraphicLine>();
    lineCopy->Assign(line);
    EXPECT_TRUE(lineCopy->GetEnd().Equal(SPoint(3, 4)));
    EXPECT_EQ(*wxRED, lineCopy->GetPen().GetColour());
    EXPECT_EQ(0.25, lineCopy->GetPenWidthMM());

    zuvo::P<CGraphicArrow> arrow = zuvo::newObj<CGraphicArrow>(SPoint(0, 0), SPoint(100, 0), *wxRED_PEN, *wxRED_BRUSH);
    zuvo::P<CGraphicArrow> arrowCopy = zuvo::newObj<CGraphicArrow>();
    arrowCopy->Assign(arrow);
    EXPECT_TRUE(arrowCopy->GetCenter().Equal(SPoint(50, 0)));
    // Assign brings over the centre but neither the points nor the pen, although both sides are
    // arrows.
    EXPECT_TRUE(arrowCopy->GetEnd().Equal(SPoint()));
    EXPECT_EQ(*wxBLACK, arrowCopy->GetPen().GetColour());
}

} // namespace
