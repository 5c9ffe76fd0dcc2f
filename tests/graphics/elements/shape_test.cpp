/*
 * Compares what CGraphicShape does with expectations built independently of it: defaults and
 * names, painting, free-form outlines, XML and Assign. Painted sends a shape through PaintTo onto
 * a fresh CCanvas, Reference draws the expected picture straight through the graphics context, and
 * SamePixels wants the two equal byte for byte. Where exact pixels would say too much, Tint, Pixel
 * or inkBox sample the picture instead. The XML tests build or save a tree of wxXmlNode and read
 * it back with the fake stores. Free forms come from one global manager that the tests share.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/XmlTools.h"
#include "wxutil/WXString.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::Pixel;

namespace {

// A shape whose rotation the test sets without the whole-degree rule (as a
// file may give it).
class CTestShape : public CGraphicShape {
public:
    // A pen one pixel wide and an opaque red brush. The reference drawings set the same pair by
    // hand, so a change here must be repeated there or the exact comparisons fail.
    explicit CTestShape(SRect rect) : CGraphicShape(rect, wxPen(*wxBLACK, 1), wxBrush(wxColour(255, 0, 0))) {}
    // Goes straight to the inherited member, so 0.0005 is still 0.0005 when the shape is painted.
    void SetRawRotation(double degrees) { m_rotation = degrees; }
};

// The canvas lives only for this call; the returned image is all that remains of it. The matrix
// belongs to the view and not to the shape, so a caller that scales must also ask for a canvas
// large enough for the scaled result.
wxImage Painted(CGraphicShape& shape, int width, int height, CMatrix const& matrix = Identity()) {
    CCanvas canvas(width, height);
    shape.PaintTo(canvas.Context(matrix));
    return canvas.Image();
}

// The same drawing made directly through the memory context's graphics context.
wxImage Reference(int width, int height, std::function<void(wxGraphicsContext&)> draw) {
    CCanvas canvas(width, height);
    wxGraphicsContext* gc = canvas.dc().GetGraphicsContext();
    // The fatal ASSERT form returns without a value and cannot stand in a function that returns an
    // image. The failure is therefore only recorded, and the test on null below keeps the pointer
    // from being used; the caller then gets an untouched canvas.
    EXPECT_NE(nullptr, gc);
    if (gc != nullptr) {
        // Push and pop enclose the drawing, so a transform that the callback sets, as the rotation
        // test does, is gone again before the image is taken.
        gc->PushState();
        draw(*gc);
        gc->PopState();
    }
    return canvas.Image();
}

bool SamePixels(wxImage const& a, wxImage const& b) {
    // Must come first: std::equal is given no end for the second buffer and would run past it if b
    // were the smaller image.
    if (a.GetSize() != b.GetSize()) return false;
    // wxImage keeps three bytes for a pixel, so two images of 130 by 130 compare 50,700 bytes, and
    // one differing byte gives false. Alpha is held apart from these bytes and plays no part.
    return std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

std::string ErrorUtf8(wxutil::CWXError const& error) {
    return std::string(wxutil::toWXString(error.getText()).utf8_str());
}

zuvo::P<CFreeForm> NewFreeForm(char const* name) {
    // Asks for a new instance by name, in contrast to GetFreeForm, which the sharing test near the
    // end uses to take the manager's own entry.
    return CFreeFormManager::getGlobalInstance()->NewInstance(name);
}

// What a pixel shows: "white", "red" or "blue" by its strongest channel.
std::string Tint(wxImage const& image, int x, int y) {
    int r = image.GetRed(x, y);
    int g = image.GetGreen(x, y);
    int b = image.GetBlue(x, y);
    // All three channels must exceed 230, so a faint edge such as (240, 235, 250) still counts as
    // white. Everything else becomes red or blue, and equal channels fall to blue: black would be
    // reported as "blue". Sample only where one of the three answers is expected.
    if (r > 230 && g > 230 && b > 230) return "white";
    return r > b ? "red" : "blue";
}

// ------------------------------------------------------------------ kind

TEST(Shape, IsTheShapeKind) {
    // The factory returns the base type. The cast shows that the name led to a CGraphicShape, and
    // the ASSERT after it ends the test before a null pointer could be used.
    zuvo::P<CGraphicElement> element = CGraphicElement::NewInstance("shape");
    CGraphicShape* shape = dynamic_cast<CGraphicShape*>(element.get());
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(GraphicTypeShape, shape->GetType());
    EXPECT_EQ(wxString(), shape->GetTypeName());
    EXPECT_EQ(0x31, shape->GetStates());
    EXPECT_EQ(CGraphicShape::ShapeTypeRectangle, shape->GetShape());
    EXPECT_EQ(5.0, shape->GetCornerRadius());
    EXPECT_EQ(0.0, shape->GetPenWidthMM());
    EXPECT_EQ(*wxBLACK, shape->GetPen().GetColour());
    EXPECT_EQ(*wxBLACK, shape->GetBrush().GetColour());
    // Gradient and free form start out absent, and without a name of its own the shape shows the
    // name of its type.
    EXPECT_FALSE(shape->GetGradient().valid);
    EXPECT_EQ(nullptr, shape->GetFreeForm().get());
    EXPECT_EQ(wxString("Rectangle"), shape->GetDisplayName());

    zuvo::P<CGraphicShape> placed =
        zuvo::newObj<CGraphicShape>(SPoint(10, 20), SSize(30, 40), *wxRED_PEN, *wxGREEN_BRUSH);
    EXPECT_TRUE(placed->GetPosition().Equal(SPoint(10, 20)));
    EXPECT_EQ(SSize(30, 40), placed->GetSize());
    EXPECT_EQ(*wxRED, placed->GetPen().GetColour());
    zuvo::P<CGraphicShape> centred = zuvo::newObj<CGraphicShape>(SRect(10, 20, 30, 40));
    // The rectangle is x, y, width and height, so the centre is 10 + 30 / 2 = 25 across and 20 +
    // 40 / 2 = 40 down.
    EXPECT_TRUE(centred->GetCenter().Equal(SPoint(25, 40)));
}

// Follows GetDisplayName through its sources: a name that was set wins, then the free form's own
// name while the type is free form, then the name of the type.
TEST(Shape, DisplayNames) {
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    char const* const names[] = {"Rectangle", "Rounded Rectangle", "Ellipse", "Free form"};
    // The index serves both as type and as place in the list, so the names must stay in the order
    // of the enumeration. Type 3 is asked here while no free form is set, which gives the general
    // "Free form".
    for (int type = 0; type < 4; ++type) {
        shape->SetShape(static_cast<CGraphicShape::ShapeType>(type));
        EXPECT_EQ(wxString(names[type]), shape->GetDisplayName());
        EXPECT_EQ(wxString(names[type]), CGraphicShape::ShapeTypeToStr(static_cast<CGraphicShape::ShapeType>(type)));
    }
    // The loop has left the type at 3, free form; that is why the star's name now shows.
    shape->SetFreeForm(NewFreeForm("freeform.star"));
    EXPECT_EQ(wxString("Star"), shape->GetDisplayName());
    shape->SetName("Sun");
    EXPECT_EQ(wxString("Sun"), shape->GetDisplayName());
    // Emptying the name brings the type back into play. As 9 lies outside the enumeration, there
    // is no name to give and the call throws.
    shape->SetName("");
    shape->SetShape(static_cast<CGraphicShape::ShapeType>(9));
    EXPECT_THROW(shape->GetDisplayName(), wxutil::CWXError);
}

TEST(Shape, ShapeTypesAndTheirXmlNames) {
    struct SCase {
        char const* text;
        CGraphicShape::ShapeType type;
    };
    // Reading ignores case: "Rounded-Rectangle" and "ELLIPSE" are both found, although the writing
    // side gives lower case, as the check after the loop shows.
    for (SCase c : {SCase{"rectangle", CGraphicShape::ShapeTypeRectangle},
                    SCase{"Rounded-Rectangle", CGraphicShape::ShapeTypeRoundedRectangle},
                    SCase{"ELLIPSE", CGraphicShape::ShapeTypeEllipse}, SCase{"Ellipse", CGraphicShape::ShapeTypeEllipse},
                    SCase{"free-form", CGraphicShape::ShapeTypeFreeForm}}) {
        EXPECT_EQ(c.type, CGraphicShape::ShapeTypeFromXml(c.text)) << c.text;
    }
    EXPECT_EQ(wxString("rounded-rectangle"), CGraphicShape::ShapeTypeToXml(CGraphicShape::ShapeTypeRoundedRectangle));
    // EXPECT_THROW would not let the message be compared, hence the try block. ADD_FAILURE is
    // reached only when nothing was thrown.
    try {
        CGraphicShape::ShapeTypeFromXml("foo");
        ADD_FAILURE() << "read foo";
    } catch (wxutil::CWXError const& error) {
        EXPECT_EQ("ShapeTypeFromXml. Unknwown type:foo", ErrorUtf8(error));
    }
    // The valid types run from 0 to 3, so these are one below, one past the end and one far off.
    // Both the XML name and the display name are refused for them.
    for (int type : {-1, 4, 100}) {
        try {
            CGraphicShape::ShapeTypeToXml(static_cast<CGraphicShape::ShapeType>(type));
            ADD_FAILURE() << "wrote " << type;
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ("ShapeTypeToXml. Unknwown type", ErrorUtf8(error));
        }
        EXPECT_THROW(CGraphicShape::ShapeTypeToStr(static_cast<CGraphicShape::ShapeType>(type)), wxutil::CWXError);
    }
}

// ------------------------------------------------------------------ painting

TEST(ShapePainting, TheCornerRadiusIsScaledAndHeldToHalfTheShorterSide) {
    // The radius is set in the shape's units, scale is that of the view, and drawn is the radius
    // expected in pixels: radius times scale, but no more than half the shorter scaled side. For
    // the 10 by 4 rectangle, 5 at scale 1 is held to 4 / 2 = 2, while 1.5 at scale 2 gives 3,
    // under the limit of 8 / 2 = 4.
    struct SCase {
        SRect rect;
        double radius;
        double scale;
        double drawn;
    };
    SCase const cases[] = {
        {SRect(5, 5, 10, 4), 5, 1, 2},       {SRect(5, 5, 10, 4), 1.5, 1, 1.5},
        {SRect(5, 5, 10, 4), 1.5, 2, 3},     {SRect(5, 5, 100, 40), 50, 1, 20},
        {SRect(5, 5, 100, 40), 15, 1, 15},   {SRect(5, 5, 100, 40), 15, 2, 30},
        // Larger than half the width only: held to half the width.
        {SRect(5, 5, 20, 60), 12, 1, 10},
    };
    for (SCase const& c : cases) {
        CTestShape shape(c.rect);
        shape.SetShape(CGraphicShape::ShapeTypeRoundedRectangle);
        shape.SetCornerRadius(c.radius);
        // The widest rectangle ends at 5 + 100 = 105, so 130 units hold every case with room for
        // the outline. The canvas grows with the scale because the picture does.
        int size = static_cast<int>(130 * c.scale);
        wxImage painted = Painted(shape, size, size, Scale(c.scale, c.scale));
        // The reference context carries no transform, so the rectangle is scaled to pixels by
        // hand, while the shape gets its scale from the view.
        SRect r = Scale(c.scale, c.scale) * c.rect;
        auto rounded = [&](double radius) {
            return Reference(size, size, [&](wxGraphicsContext& gc) {
                // One pixel at each scale: at scale 2 the match also demands that the view does
                // not widen the pen.
                gc.SetPen(wxPen(*wxBLACK, 1));
                gc.SetBrush(wxBrush(wxColour(255, 0, 0)));
                gc.DrawRoundedRectangle(r.x, r.y, r.width, r.height, radius);
            });
        };
        EXPECT_TRUE(SamePixels(rounded(c.drawn), painted)) << c.rect.ToStr() << " radius " << c.radius;
        // Counter-check for the rectangles 100 wide: a radius one smaller, such as 19 in place of
        // 20, must give another picture. Otherwise the match above would prove little.
        if (c.rect.width > 50) {
            EXPECT_FALSE(SamePixels(rounded(c.drawn - 1), painted));
        }
    }
}

TEST(ShapePainting, RotationsBelowAThousandthOfADegreeAreNotApplied) {
    // Very long, so that a tiny angle can show at all. At 0.002 degrees, about 0.000035 radians,
    // an end 995 pixels from the centre moves by some 0.035 pixels, which is just enough to shift
    // the smoothing of the long edges.
    SRect rect(5, 10, 1990, 20);
    auto reference = [&](double degrees) {
        return Reference(2000, 40, [&](wxGraphicsContext& gc) {
            SPoint c = rect.GetCenter();
            wxGraphicsMatrix m = gc.GetTransform();
            // Turns about the centre of the rectangle. Each call on a wxGraphicsMatrix takes
            // effect before those already in it, so a point is first moved by -c, then rotated,
            // then moved back; the order of these three calls must not change.
            m.Translate(c.x, c.y);
            m.Rotate(DegreeToRadian(degrees));
            m.Translate(-c.x, -c.y);
            gc.SetTransform(m);
            gc.SetPen(wxPen(*wxBLACK, 1));
            gc.SetBrush(wxBrush(wxColour(255, 0, 0)));
            gc.DrawRectangle(rect.x, rect.y, rect.width, rect.height);
        });
    };
    wxImage flat = reference(0);
    wxImage turned = reference(0.002);
    // Keeps the test meaningful: if the two references were equal, a shape that ignored or applied
    // the angle would pass both checks below alike.
    ASSERT_FALSE(SamePixels(flat, turned));
    CTestShape shape(rect);
    // Half the threshold has to give exactly the unrotated picture, and 0.002, twice the
    // threshold, exactly the rotated one.
    shape.SetRawRotation(0.0005);
    EXPECT_TRUE(SamePixels(flat, Painted(shape, 2000, 40)));
    shape.SetRawRotation(0.002);
    EXPECT_TRUE(SamePixels(turned, Painted(shape, 2000, 40)));
}

TEST(ShapePainting, MirrorsTurnTheShapeAboutItsCentre) {
    // Mirroring along X swaps top and bottom, along Y left and right. The trapeze is symmetric
    // from left to right, so a Y mirror shows only in the colour of the gradient and an X mirror
    // only in where the wide base lies. Two samples on the left side tell all four cases apart.
    struct SCase {
        bool mirrorX;
        bool mirrorY;
        char const* topLeft;
        char const* bottomLeft;
    };
    // A trapeze is narrow at the top; its gradient runs red to blue, left to right.
    SCase const cases[] = {
        {false, false, "white", "red"},
        {true, false, "red", "white"},
        {false, true, "white", "blue"},
        {true, true, "blue", "white"},
    };
    for (SCase const& c : cases) {
        zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(30, 30, 40, 40));
        shape->SetShape(CGraphicShape::ShapeTypeFreeForm);
        shape->SetFreeForm(NewFreeForm("freeform.trapeze"));
        // With no outline the samples see the fill alone.
        shape->SetPen(*wxTRANSPARENT_PEN);
        shape->SetGradient(SGradient(wxColour(255, 0, 0), wxColour(0, 0, 255), GradientTypeLinear));
        shape->SetMirror(AxisTypeX, c.mirrorX);
        shape->SetMirror(AxisTypeY, c.mirrorY);
        wxImage painted = Painted(*shape, 100, 100);
        // Names the case in a failure: "xy" for both mirrors, "--" for none.
        std::string name = std::string(c.mirrorX ? "x" : "-") + (c.mirrorY ? "y" : "-");
        // The narrow edge is inset by a fifth of the width, 8 pixels on each side. At y = 33 the
        // upright trapeze therefore starts near x = 37.4 and the sample at 33 is outside it; at y
        // = 67 it starts near 30.6 and the sample is inside.
        EXPECT_EQ(c.topLeft, Tint(painted, 33, 33)) << name;
        EXPECT_EQ(c.bottomLeft, Tint(painted, 33, 67)) << name;
        // Left of the box, which starts at 30: no mirror may move the shape out of its place.
        EXPECT_EQ("white", Tint(painted, 10, 50)) << name;
    }
}

TEST(ShapePainting, TheGradientTurnsWithTheShape) {
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(20, 20, 60, 60));
    shape->SetPen(*wxTRANSPARENT_PEN);
    shape->SetGradient(SGradient(wxColour(255, 0, 0), wxColour(0, 0, 255), GradientTypeCheckerboard));
    wxImage flat = Painted(*shape, 100, 100);
    EXPECT_EQ("red", Tint(flat, 22, 50));
    EXPECT_EQ("blue", Tint(flat, 78, 50));
    // A positive quarter turn runs clockwise on the screen. The sample at (22, 50), 28 to the left
    // of the centre (50, 50), comes to lie at (50, 22), 28 above it. The box is square, so it
    // covers the same area before and after.
    shape->SetRotation(90);
    wxImage turned = Painted(*shape, 100, 100);
    EXPECT_EQ("red", Tint(turned, 50, 22));
    EXPECT_EQ("blue", Tint(turned, 50, 78));
    // Two points at the same height lie equally far along the turned gradient, so they must agree;
    // a gradient still running from left to right would make them differ.
    EXPECT_EQ(Pixel(turned, 30, 22), Pixel(turned, 70, 22));
}

TEST(ShapePainting, InAnAlphaPassPenAndBrushPaintTheirCoverage) {
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(10, 10, 40, 40));
    // The two opacities differ on purpose: 128 for the pen and fully opaque for the brush, so each
    // can be recognised in the mask by its grey.
    shape->SetPen(wxPen(wxColour(200, 10, 10, 128), 4));
    shape->SetBrush(wxBrush(wxColour(0, 0, 255)));
    wxBitmap mask(60, 60, 24);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(mask);
        // Black stands for no coverage. A new bitmap has no defined content, so it must be cleared
        // before the shape is painted.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetAlphaMode(true);
        shape->PaintTo(SViewContext(&dc, nullptr));
        // On some platforms a bitmap cannot be used elsewhere while a memory DC still holds it. It
        // is deselected, and the DC ends with this block, before the image is made.
        dc.SelectObject(wxNullBitmap);
    }
    wxImage pixels = mask.ConvertToImage();
    // This point lies in the outline, which is 4 wide and runs from 8 to 12 about the left edge.
    // The result is 128 and no mixture with the 255 of the fill beneath, so the pen puts its
    // coverage down in place of what was there.
    EXPECT_EQ("128,128,128", Pixel(pixels, 10, 30));
    EXPECT_EQ("255,255,255", Pixel(pixels, 30, 30));
    EXPECT_EQ("0,0,0", Pixel(pixels, 55, 30));
    // Outside the alpha pass the colours are the shape's.
    wxImage colours = Painted(*shape, 60, 60);
    // Painted after the alpha pass with the same shape: the mode is set on the DC and must leave
    // nothing behind in the shape.
    EXPECT_EQ("0,0,255", Pixel(colours, 30, 30));
}

TEST(ShapePainting, AStarTouchesAllFourSidesOfItsBox) {
    // A fairly even box, a flat one and a tall one, so that the star has to be stretched
    // separately in each direction.
    for (SRect rect : {SRect(20, 20, 60, 50), SRect(10, 30, 80, 20), SRect(40, 5, 20, 90)}) {
        zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(rect);
        shape->SetShape(CGraphicShape::ShapeTypeFreeForm);
        shape->SetFreeForm(NewFreeForm("freeform.star"));
        shape->SetPen(*wxTRANSPARENT_PEN);
        // Every pixel the star touches, however lightly.
        graphicstest::SInkBox ink = graphicstest::inkBox(Painted(*shape, 100, 100), 765);
        // A tolerance of one pixel, because the tips of the star taper off and may hardly cover
        // their last pixel.
        EXPECT_NEAR(rect.x, ink.left, 1) << rect.ToStr();
        EXPECT_NEAR(rect.y, ink.top, 1) << rect.ToStr();
        // The right and bottom of the ink are the last pixels touched, hence the 1 taken off: 60
        // wide from 20 covers the columns 20 to 79.
        EXPECT_NEAR(rect.x + rect.width - 1, ink.right, 1) << rect.ToStr();
        EXPECT_NEAR(rect.y + rect.height - 1, ink.bottom, 1) << rect.ToStr();
    }
}

TEST(ShapePainting, EllipsesAndRectanglesFillTheBox) {
    // Keeps the default brush, which is black; the centre of the ellipse is expected as "0,0,0"
    // for that reason.
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(10, 20, 60, 40));
    shape->SetPen(*wxTRANSPARENT_PEN);
    graphicstest::SInkBox box = graphicstest::inkBox(Painted(*shape, 100, 100));
    EXPECT_EQ(10, box.left);
    EXPECT_EQ(69, box.right);
    shape->SetShape(CGraphicShape::ShapeTypeEllipse);
    wxImage ellipse = Painted(*shape, 100, 100);
    EXPECT_EQ("0,0,0", Pixel(ellipse, 40, 40));
    // One pixel in from the corner of the box at (10, 20): the rectangle would cover this point,
    // the ellipse does not.
    EXPECT_EQ("255,255,255", Pixel(ellipse, 11, 21));
    // Free form without a free form, or another type: nothing.
    for (int type : {3, 7}) {
        shape->SetShape(static_cast<CGraphicShape::ShapeType>(type));
        EXPECT_TRUE(graphicstest::inkBox(Painted(*shape, 100, 100)).empty()) << type;
    }
}

// ------------------------------------------------------------------ free-form points

TEST(ShapeFreeFormPoints, TheOutlineStretchedIntoTheRectangle) {
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(40, 25, 20, 10));
    shape->SetShape(CGraphicShape::ShapeTypeFreeForm);
    shape->SetFreeForm(NewFreeForm("freeform.trapeze"));
    std::vector<SPoint> points = shape->GetFreeFormPoints();
    // The top edge is inset by a fifth of the width, 20 / 5 = 4, which gives 44 and 56 at y = 25;
    // the base takes the full width at y = 35. The first point comes again at the end to close the
    // outline, so four corners make five points.
    std::vector<SPoint> expected = {SPoint(44, 25), SPoint(56, 25), SPoint(60, 35), SPoint(40, 35), SPoint(44, 25)};
    ASSERT_EQ(expected.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(points[i].Equal(expected[i])) << i << ": " << points[i].x << "," << points[i].y;
    }
    // Rotation plays no part.
    shape->SetRotation(45);
    // The points are those of the upright shape; a caller that wants the turned outline has to
    // apply the rotation itself.
    EXPECT_TRUE(shape->GetFreeFormPoints()[2].Equal(SPoint(60, 35)));
    shape->SetShape(CGraphicShape::ShapeTypeRoundedRectangle);
    // The free form is still set here, so the type alone rules the outline out. The last check
    // turns this round: the right type, but no free form.
    EXPECT_TRUE(shape->GetFreeFormPoints().empty());
    shape->SetShape(CGraphicShape::ShapeTypeFreeForm);
    shape->SetFreeForm(nullptr);
    EXPECT_TRUE(shape->GetFreeFormPoints().empty());
}

// ------------------------------------------------------------------ XML

// A shape node as a file would hold it, with a free-form child.
wxXmlNode* ShapeNode(wxXmlNode* parent, wxString const& freeForm, std::vector<SPoint> const& vertices) {
    // The new nodes hang under parent, which owns them; the returned pointer is good only as long
    // as parent lives. No size is written, so a caller that needs one adds it to the node or sets
    // it on the shape.
    wxXmlNode* node = AddXmlChild(parent, "shape");
    SetXmlProperty(node, "shape", wxString("free-form"));
    SetXmlProperty(node, "center", SPoint(50, 50));
    wxXmlNode* child = AddXmlChild(node, "free-form");
    SetXmlProperty(child, "name", freeForm);
    wxXmlNode* outline = AddXmlChild(child, "graphic-document");
    // Written in the given order and exactly as given: to close the outline, the caller repeats
    // the first vertex.
    for (SPoint const& v : vertices) {
        wxXmlNode* point = AddXmlChild(outline, "point");
        SetXmlProperty(point, "center", v);
    }
    return node;
}

TEST(ShapeXml, ARoundTripKeepsTheLookAndTheFreeForm) {
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(10, 20, 30, 40));
    // The values from here on differ from the defaults, the corner radius being 2.5 instead of 5
    // for example, so a lost attribute cannot pass for one that was read.
    shape->SetPen(wxPen(wxColour(1, 2, 3), 4, wxPENSTYLE_DOT));
    shape->SetBrush(wxBrush(wxColour(4, 5, 6), wxBRUSHSTYLE_CROSS_HATCH));
    shape->SetGradient(SGradient(wxColour(7, 8, 9, 100), wxColour(10, 11, 12), GradientTypeCheckerboard));
    shape->SetShape(CGraphicShape::ShapeTypeFreeForm);
    shape->SetCornerRadius(2.5);
    shape->SetPenWidthMM(0.7);
    shape->SetFreeForm(NewFreeForm("freeform.parallelogram"));

    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "page");
    // From here the document owns the whole tree; root and node are only borrowed.
    document.SetRoot(root);
    wxXmlNode* node = AddXmlChild(root, "shape");
    graphicstest::COutputStore out;
    shape->SaveToXML(node, out);
    EXPECT_EQ(wxString("free-form"), node->GetAttribute("shape"));
    EXPECT_EQ(wxString("2.5"), node->GetAttribute("corner-radius"));
    std::vector<std::string> children = graphicstest::Children(node);
    // Looked up one by one, so the order of these children is left open.
    for (char const* name : {"gradient", "brush", "pen", "free-form"}) {
        EXPECT_NE(children.end(), std::find(children.begin(), children.end(), std::string(name))) << name;
    }
    graphicstest::CScratchFolder folder;
    std::string path;
    // A tree in memory does not yet show that its text is well formed, so it is also written to a
    // scratch file. The load below still reads the nodes in memory and not that file.
    EXPECT_TRUE(graphicstest::SavesAsWellFormedXml(document, folder, path));

    zuvo::P<CGraphicShape> read = zuvo::newObj<CGraphicShape>();
    // A marker set before the load: 0.7 afterwards would mean the width had been stored, 0.0 that
    // it had been reset.
    read->SetPenWidthMM(1.3);
    graphicstest::CInputStore in;
    read->LoadFromXML(node, in);
    EXPECT_EQ(wxColour(1, 2, 3), read->GetPen().GetColour());
    EXPECT_EQ(4, read->GetPen().GetWidth());
    EXPECT_EQ(wxPENSTYLE_DOT, read->GetPen().GetStyle());
    EXPECT_EQ(wxColour(4, 5, 6), read->GetBrush().GetColour());
    EXPECT_EQ(wxBRUSHSTYLE_CROSS_HATCH, read->GetBrush().GetStyle());
    EXPECT_TRUE(read->GetGradient().valid);
    EXPECT_EQ(wxColour(7, 8, 9, 100), read->GetGradient().start);
    EXPECT_EQ(wxColour(10, 11, 12), read->GetGradient().end);
    // Neither the gradient's kind nor the pen width in millimetres is stored.
    EXPECT_EQ(GradientTypeLinear, read->GetGradient().type);
    EXPECT_EQ(1.3, read->GetPenWidthMM());
    EXPECT_EQ(CGraphicShape::ShapeTypeFreeForm, read->GetShape());
    EXPECT_EQ(2.5, read->GetCornerRadius());
    ASSERT_NE(nullptr, read->GetFreeForm().get());
    EXPECT_EQ(wxString("freeform.parallelogram"), read->GetFreeForm()->GetName());
    // A fresh instance of its own.
    EXPECT_NE(shape->GetFreeForm().get(), read->GetFreeForm().get());
    // The outline that is read replaces the built one. If the load handed out the manager's entry,
    // that would change the form for all its other users.
    EXPECT_NE(CFreeFormManager::getGlobalInstance()->GetFreeForm(3).get(), read->GetFreeForm().get());
    std::vector<SPoint> a = shape->GetFreeFormPoints();
    std::vector<SPoint> b = read->GetFreeFormPoints();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].Equal(b[i])) << i;
}

TEST(ShapeXml, TheVerticesReadAreTheSavedOnes) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "page");
    // A triangle of its own shape: its saved outline replaces the built one.
    wxXmlNode* node = ShapeNode(&root, "freeform.triangle", {SPoint(-1, -1), SPoint(1, -1), SPoint(0, 1), SPoint(-1, -1)});
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    graphicstest::CInputStore in;
    shape->LoadFromXML(node, in);
    ASSERT_NE(nullptr, shape->GetFreeForm().get());
    // Three corners and the repeated first one make four items. They keep the coordinates of the
    // file; stretching into the shape's box happens later, when the points are asked for.
    EXPECT_EQ(4, shape->GetFreeForm()->GetGraphicDocument()->GetItemCount());
    EXPECT_TRUE(shape->GetFreeForm()->GetGraphicDocument()->GetItem(0)->GetCenter().Equal(SPoint(-1, -1)));
}

TEST(ShapeXml, MissingItemsKeepTheDefaults) {
    wxXmlNode node(wxXML_ELEMENT_NODE, "shape");
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    graphicstest::CInputStore in;
    shape->LoadFromXML(&node, in);
    EXPECT_EQ(CGraphicShape::ShapeTypeRectangle, shape->GetShape());
    EXPECT_EQ(5.0, shape->GetCornerRadius());
    EXPECT_EQ(*wxBLACK, shape->GetPen().GetColour());
    EXPECT_FALSE(shape->GetGradient().valid);
    // An empty free-form name changes nothing.
    wxXmlNode* child = AddXmlChild(&node, "FREE-FORM");
    SetXmlProperty(child, "name", wxString());
    // Set between the two loads so that there is something to lose: an empty name that cleared or
    // replaced the form would show here.
    shape->SetFreeForm(NewFreeForm("freeform.star"));
    shape->LoadFromXML(&node, in);
    ASSERT_NE(nullptr, shape->GetFreeForm().get());
    EXPECT_EQ(wxString("freeform.star"), shape->GetFreeForm()->GetName());
}

TEST(ShapeXml, AnUnknownShapeTypeStopsTheReading) {
    wxXmlNode node(wxXML_ELEMENT_NODE, "shape");
    SetXmlProperty(&node, "shape", wxString("foo"));
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    graphicstest::CInputStore in;
    try {
        shape->LoadFromXML(&node, in);
        ADD_FAILURE() << "read foo";
    } catch (wxutil::CWXError const& error) {
        EXPECT_EQ("ShapeTypeFromXml. Unknwown type:foo", ErrorUtf8(error));
    }
    // The same node and the same shape once more: after the failed read the shape can still be
    // loaded.
    SetXmlProperty(&node, "shape", wxString("ELLIPSE"));
    shape->LoadFromXML(&node, in);
    EXPECT_EQ(CGraphicShape::ShapeTypeEllipse, shape->GetShape());
    // A type outside the enumeration cannot be written.
    shape->SetShape(static_cast<CGraphicShape::ShapeType>(4));
    wxXmlNode out(wxXML_ELEMENT_NODE, "shape");
    graphicstest::COutputStore store;
    EXPECT_THROW(shape->SaveToXML(&out, store), wxutil::CWXError);
}

TEST(ShapeXml, AnUnknownFreeFormLeavesAShapeThatPaintsNothingButIsHit) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "page");
    // The manager has no form of this name. The type attribute is taken over all the same, which
    // leaves a shape of type free form without a free form, and the vertices have nowhere to go.
    wxXmlNode* node = ShapeNode(&root, "freeform.circle", {SPoint(0, 0), SPoint(1, 1)});
    wxXmlNode* size = AddXmlChild(node, "size");
    SetXmlProperty(size, "width", 40.0);
    SetXmlProperty(size, "height", 30.0);
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    graphicstest::CInputStore in;
    shape->LoadFromXML(node, in);
    EXPECT_EQ(CGraphicShape::ShapeTypeFreeForm, shape->GetShape());
    EXPECT_EQ(nullptr, shape->GetFreeForm().get());
    EXPECT_TRUE(shape->GetFreeFormPoints().empty());
    EXPECT_TRUE(graphicstest::inkBox(Painted(*shape, 100, 100)).empty());
    // Hits are judged by the box, even with nothing painted: 40 by 30 about (50, 50) reaches from
    // 30 to 70 across, so 50 is inside and 90 is not.
    EXPECT_TRUE(shape->HitTest(50, 50));
    EXPECT_FALSE(shape->HitTest(90, 50));
}

TEST(ShapeXml, AnOutlineWithoutExtentDrawsNothingAndGivesNoPoints) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "page");
    // All vertices on one vertical line: no width to stretch.
    wxXmlNode* node = ShapeNode(&root, "freeform.triangle", {SPoint(0, -1), SPoint(0, 1), SPoint(0, -1)});
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    // The box gets a real size, so the empty results below can only come from the outline: it is 0
    // wide, and no factor stretches 0 to 40.
    shape->SetSize(SSize(40, 30));
    graphicstest::CInputStore in;
    shape->LoadFromXML(node, in);
    ASSERT_NE(nullptr, shape->GetFreeForm().get());
    EXPECT_TRUE(shape->GetFreeFormPoints().empty());
    EXPECT_TRUE(graphicstest::inkBox(Painted(*shape, 100, 100)).empty());
}

// ------------------------------------------------------------------ copies

TEST(ShapeAssign, BothShapesShareOneFreeForm) {
    zuvo::P<CGraphicShape> source = zuvo::newObj<CGraphicShape>(SRect(1, 2, 3, 4));
    source->SetShape(CGraphicShape::ShapeTypeFreeForm);
    source->SetFreeForm(CFreeFormManager::getGlobalInstance()->GetFreeForm(0));
    source->SetPen(wxPen(wxColour(9, 9, 9), 2));
    source->SetPenWidthMM(0.4);
    source->SetBrush(*wxGREEN_BRUSH);
    source->SetGradient(SGradient(*wxRED, *wxBLUE, GradientTypeCheckerboard));
    source->SetCornerRadius(1.25);
    zuvo::P<CGraphicShape> copy = zuvo::newObj<CGraphicShape>();
    copy->Assign(source.get());
    // Assign copies the pointer and not the outline, so a change made to the free form through one
    // shape shows in the other too.
    EXPECT_EQ(source->GetFreeForm().get(), copy->GetFreeForm().get());
    EXPECT_EQ(CGraphicShape::ShapeTypeFreeForm, copy->GetShape());
    EXPECT_EQ(wxColour(9, 9, 9), copy->GetPen().GetColour());
    EXPECT_EQ(0.4, copy->GetPenWidthMM());
    EXPECT_EQ(*wxGREEN, copy->GetBrush().GetColour());
    EXPECT_TRUE(copy->GetGradient().valid);
    EXPECT_EQ(GradientTypeCheckerboard, copy->GetGradient().type);
    EXPECT_EQ(1.25, copy->GetCornerRadius());
    EXPECT_EQ(SSize(3, 4), copy->GetSize());

    // From another kind: only the element part.
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>(SRect(0, 0, 7, 7), *wxRED_PEN, *wxRED_BRUSH);
    // The rectangle has a red pen and brush of its own, yet the copy keeps its grey pen, its brush
    // and its free form; the size, which belongs to the common part, is taken over.
    copy->Assign(rect.get());
    EXPECT_EQ(SSize(7, 7), copy->GetSize());
    EXPECT_EQ(source->GetFreeForm().get(), copy->GetFreeForm().get());
    EXPECT_EQ(wxColour(9, 9, 9), copy->GetPen().GetColour());
}

TEST(ShapeAssign, DocumentsGiveShapesTheirPen) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>();
    document->Add(shape.get());
    // The document changes the object that was added, so the new pen can be read through the
    // test's own pointer.
    document->SetAllPen(wxPen(*wxRED, 3));
    EXPECT_EQ(*wxRED, shape->GetPen().GetColour());
    EXPECT_EQ(3, shape->GetPen().GetWidth());
}

} // namespace
