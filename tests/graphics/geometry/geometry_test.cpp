/*
 * Checks the geometry value types, from points and sizes through rectangles, boxes and polygons to
 * margins and gradients, and then the free functions. The tests use numbers that can be worked out
 * by hand and compare through the types' own Equal or ==, or field by field where that tolerance
 * would hide a difference. They share no mutable state. Many expectations pin conventions: which
 * edges belong to a rectangle, which way halves round, and in what order corners and pieces come.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/GeometryTools.h"
#include "graphics/geometry/Gradient.h"

using namespace graphics;
using graphicstest::Pi;

namespace {

// Goes field by field because SRect's == forgives differences below a thousandth, while
// EXPECT_DOUBLE_EQ allows only four units in the last place. The checks are non-fatal, so one call
// reports every field that is off.
void ExpectRectValues(SRect const& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(x, r.x);
    EXPECT_DOUBLE_EQ(y, r.y);
    EXPECT_DOUBLE_EQ(w, r.width);
    EXPECT_DOUBLE_EQ(h, r.height);
}

// ------------------------------------------------------------------ points and sizes

TEST(GeometryPoint, ArithmeticWorksPerCoordinate) {
    SPoint p(3, 4);
    EXPECT_TRUE((p + SPoint(1, 2)).Equal(SPoint(4, 6)));
    EXPECT_TRUE((p + SSize(1, 2)).Equal(SPoint(4, 6)));
    EXPECT_TRUE((p + 1.5).Equal(SPoint(4.5, 5.5)));
    EXPECT_TRUE((p - SPoint(1, 2)).Equal(SPoint(2, 2)));
    EXPECT_TRUE((p - SSize(1, 2)).Equal(SPoint(2, 2)));
    EXPECT_TRUE((p - wxPoint(1, 2)).Equal(SPoint(2, 2)));
    EXPECT_TRUE((-p).Equal(SPoint(-3, -4)));
    EXPECT_TRUE((p * SPoint(2, 3)).Equal(SPoint(6, 12)));
    EXPECT_TRUE((p * SSize(2, 3)).Equal(SPoint(6, 12)));
    EXPECT_TRUE((p * 2.0).Equal(SPoint(6, 8)));
    EXPECT_TRUE((p / SPoint(2, 4)).Equal(SPoint(1.5, 1)));
    EXPECT_TRUE((p / SSize(2, 4)).Equal(SPoint(1.5, 1)));
    EXPECT_TRUE((p / 2.0).Equal(SPoint(1.5, 2)));
    // Operands stay as they were.
    EXPECT_DOUBLE_EQ(3, p.x);
    EXPECT_DOUBLE_EQ(4, p.y);
}

TEST(GeometryPoint, EqualToleratesLessThanAThousandth) {
    EXPECT_TRUE(SPoint(1, 1).Equal(SPoint(1.0009, 0.9991)));
    EXPECT_FALSE(SPoint(1, 1).Equal(SPoint(1.0011, 1)));
    EXPECT_FALSE(SPoint(1, 1).Equal(SPoint(1, 0.9989)));
}

TEST(GeometryPoint, LengthNormalizeAndRounding) {
    EXPECT_DOUBLE_EQ(5, SPoint(3, 4).Length());
    EXPECT_DOUBLE_EQ(5, Length(SPoint(3, 4)));
    SPoint n = SPoint(3, 4).Normalize();
    EXPECT_DOUBLE_EQ(0.6, n.x);
    EXPECT_DOUBLE_EQ(0.8, n.y);
    // A vector this short, 0.00005 long, becomes (0, 0); plain division by its length would give
    // (1, 0).
    SPoint tiny = Normalize(SPoint(0.00005, 0));
    EXPECT_EQ(0, tiny.x);
    EXPECT_EQ(0, tiny.y);

    SPoint p(2.5, -2.5);
    // Three ways to integers: Round sends halves up (2.5 to 3, -2.5 to -2), RoundScreen takes the
    // lower integer (2 and -3), and GetWxPoint cuts towards zero (2.7 to 2, -2.7 to -2).
    EXPECT_TRUE(p.Round().Equal(SPoint(3, -2)));
    EXPECT_TRUE(p.RoundScreen().Equal(SPoint(2, -3)));
    EXPECT_EQ(wxPoint(2, -2), SPoint(2.7, -2.7).GetWxPoint());
}

TEST(GeometrySize, BuildsFromPointsAndComparesExactly) {
    SSize s(SPoint(5, 5), SPoint(2, 1));
    EXPECT_EQ(SSize(3, 4), s);
    EXPECT_DOUBLE_EQ(5, s.Length());
    EXPECT_EQ(SSize(7, 8), SSize(SPoint(7, 8)));
    EXPECT_EQ(SSize(7, 8), SSize(wxSize(7, 8)));
    // No tolerance at all, and NaN is never equal.
    EXPECT_FALSE(SSize(1, 1) == SSize(1.0000001, 1));
    EXPECT_FALSE(SSize(NAN, 1) == SSize(NAN, 1));

    EXPECT_EQ(SSize(4, 6), SSize(1, 2) + SSize(3, 4));
    EXPECT_EQ(SSize(2, 3), SSize(1, 2) + 1.0);
    EXPECT_EQ(SSize(-2, -2), SSize(1, 2) - SSize(3, 4));
    EXPECT_EQ(SSize(0, 1), SSize(1, 2) - 1.0);
    EXPECT_EQ(SSize(-1, -2), -SSize(1, 2));
    EXPECT_EQ(SSize(3, 8), SSize(1, 2) * SSize(3, 4));
    EXPECT_EQ(SSize(0.5, 0.5), SSize(1, 2) / SSize(2, 4));
    EXPECT_EQ(SSize(0.5, 1), SSize(1, 2) / 2.0);
    EXPECT_EQ(SSize(3, -2), SSize(2.5, -2.5).Round());
    EXPECT_EQ(wxSize(2, -2), SSize(2.9, -2.9).GetWxSize());
    s.Clear();
    EXPECT_EQ(SSize(), s);
}

// ------------------------------------------------------------------ rectangles

TEST(GeometryRect, CentredAndSpannedRectangles) {
    ExpectRectValues(SRect(SPoint(10, 10), SSize(4, 6)), 8, 7, 4, 6);
    // Two points mean origin and opposite corner, not centre and size as in the line above. The
    // extent is second minus first, 4 - 10 = -6, and a negative one is kept, not swapped into a
    // positive rectangle.
    ExpectRectValues(SRect(SPoint(10, 10), SPoint(4, 6)), 10, 10, -6, -4);
    SRect r;
    ExpectRectValues(r.FromPoints(SPoint(1, 2), SPoint(4, 6)), 1, 2, 3, 4);
    ExpectRectValues(SRect(wxRect(1, 2, 3, 4)), 1, 2, 3, 4);

    SRect moved(0, 0, 4, 6);
    moved.SetCenter(SPoint(10, 10));
    ExpectRectValues(moved, 8, 7, 4, 6);
    moved.Offset(1, -1);
    ExpectRectValues(moved, 9, 6, 4, 6);
    moved.SetSize(SSize(2, 2));
    ExpectRectValues(moved, 9, 6, 2, 2);
    ExpectRectValues(moved.SetAll(SPoint(1, 1), SSize(3, 3)), 1, 1, 3, 3);
    ExpectRectValues(moved.SetAll(5, 6, 7, 8), 5, 6, 7, 8);
    moved.Clear();
    ExpectRectValues(moved, 0, 0, 0, 0);
}

TEST(GeometryRect, CornersAndPoints) {
    SRect r(1, 2, 4, 6);
    EXPECT_TRUE(r.GetTopLeft().Equal(SPoint(1, 2)));
    EXPECT_TRUE(r.GetTopRight().Equal(SPoint(5, 2)));
    EXPECT_TRUE(r.GetBottomLeft().Equal(SPoint(1, 8)));
    EXPECT_TRUE(r.GetBottomRight().Equal(SPoint(5, 8)));
    EXPECT_TRUE(r.GetCenter().Equal(SPoint(3, 5)));
    EXPECT_EQ(SSize(4, 6), r.GetSize());
    // Index 0 is the top-left corner and 1 the bottom-right; the other values tried, 2 and -7,
    // give the centre instead of failing.
    EXPECT_TRUE(r.GetPoint(0).Equal(SPoint(1, 2)));
    EXPECT_TRUE(r.GetPoint(1).Equal(SPoint(5, 8)));
    EXPECT_TRUE(r.GetPoint(2).Equal(SPoint(3, 5)));
    EXPECT_TRUE(r.GetPoint(-7).Equal(SPoint(3, 5)));
}

TEST(GeometryRect, ContainsTakesLeftAndTopEdgesOnly) {
    SRect r(0, 0, 10, 10);
    struct SCase {
        double x, y;
        bool inside;
    };
    for (SCase c : {SCase{0, 0, true}, SCase{9.999, 9.999, true}, SCase{10, 5, false}, SCase{5, 10, false},
                    SCase{-0.001, 5, false}, SCase{5, -0.001, false}}) {
        EXPECT_EQ(c.inside, r.Contains(c.x, c.y)) << c.x << "," << c.y;
        EXPECT_EQ(c.inside, r.Contains(SPoint(c.x, c.y))) << c.x << "," << c.y;
    }
    // A rectangle does not contain itself, since its own far corner (10, 10) lies on the excluded
    // edges. For the same reason 5 + 5 = 10 fails in the next line and 5 + 4.9 = 9.9 passes.
    EXPECT_FALSE(r.Contains(r));
    EXPECT_FALSE(r.Contains(SRect(5, 5, 5, 2)));
    EXPECT_TRUE(r.Contains(SRect(5, 5, 4.9, 2)));
    EXPECT_FALSE(r.Contains(SRect(-1, 5, 2, 2)));
    // A spanned-back rectangle whose far corner lies before the top-left corner.
    EXPECT_FALSE(r.Contains(SRect(5, 5, -6, 1)));
}

TEST(GeometryRect, EqualityToleratesLessThanAThousandthPerField) {
    SRect r(1, 2, 3, 4);
    EXPECT_TRUE(r == SRect(1.0009, 2, 3, 3.9991));
    EXPECT_FALSE(r == SRect(1, 2, 3.0011, 4));
    EXPECT_TRUE(r.Equal(SRect(1.4, 2, 3, 4), 0.5));
    EXPECT_FALSE(r.Equal(SRect(1.5, 2, 3, 4), 0.5));
}

TEST(GeometryRect, RoundingKeepsFieldsApart) {
    SRect r(1.6, 2.2, 3.1, 4.9);
    // RoundScreen takes the position down and the size up, each by itself: the height 4.9 becomes
    // 5. Rounding the far edge instead, 2.2 + 4.9 = 7.1 up to 8, would give a height of 6.
    ExpectRectValues(r.RoundScreen(), 1, 2, 4, 5);
    ExpectRectValues(r.Round(), 2, 2, 3, 5);
    EXPECT_EQ(wxRect(1, 2, 3, 4), r.GetWXRect());
}

TEST(GeometryRect, IntersectionAndUnion) {
    SRect a(0, 0, 10, 10);
    ExpectRectValues(a.GetIntersection(SRect(5, 5, 10, 10)), 5, 5, 5, 5);
    EXPECT_TRUE(a.Intersects(SRect(5, 5, 10, 10)));
    SRect touching(10, 0, 5, 5);
    SRect cut = a.GetIntersection(touching);
    // Rectangles that only share an edge give an empty result in both directions, although their y
    // ranges overlap by 5.
    EXPECT_EQ(0, cut.width);
    EXPECT_EQ(0, cut.height);
    EXPECT_FALSE(a.Intersects(touching));
    EXPECT_FALSE(CollisionRectRect(a, touching));
    EXPECT_TRUE(CollisionRectRect(a, SRect(9, 9, 5, 5)));

    SRect u;
    // A default rectangle still counts as the point (0, 0) in a union, so the result stretches
    // from the origin to (7, 7) rather than starting at (5, 5).
    u.Union(SRect(5, 5, 2, 2));
    ExpectRectValues(u, 0, 0, 7, 7);
    SRect v(2, 3, 1, 1);
    v.Union(SRect(-1, 5, 1, 4));
    ExpectRectValues(v, -1, 3, 4, 6);
}

TEST(GeometryRect, SubtractGivesTheBorderPiecesInOrder) {
    SRect outer(0, 0, 100, 50);
    std::vector<SRect> pieces = outer.Subtract(SRect(10, 5, 80, 40));
    // ASSERT stops the test here on a wrong count, before the indexing below could run past the
    // vector. The order is the four corners row by row, then the top, bottom, left and right
    // strips.
    ASSERT_EQ(8u, pieces.size());
    ExpectRectValues(pieces[0], 0, 0, 10, 5);
    ExpectRectValues(pieces[1], 90, 0, 10, 5);
    ExpectRectValues(pieces[2], 0, 45, 10, 5);
    ExpectRectValues(pieces[3], 90, 45, 10, 5);
    ExpectRectValues(pieces[4], 10, 0, 80, 5);
    ExpectRectValues(pieces[5], 10, 45, 80, 5);
    ExpectRectValues(pieces[6], 0, 5, 10, 40);
    ExpectRectValues(pieces[7], 90, 5, 10, 40);

    EXPECT_TRUE(outer.Subtract(outer).empty());
    // With the full height taken out, the strips above and below have no area and are left out;
    // only left and right remain, each 10 wide.
    std::vector<SRect> sides = outer.Subtract(SRect(10, 0, 80, 50));
    ASSERT_EQ(2u, sides.size());
    ExpectRectValues(sides[0], 0, 0, 10, 50);
    ExpectRectValues(sides[1], 90, 0, 10, 50);
    // An inner rectangle reaching beyond the outer one is clipped first.
    std::vector<SRect> top = outer.Subtract(SRect(-20, 10, 200, 100));
    ASSERT_EQ(1u, top.size());
    ExpectRectValues(top[0], 0, 0, 100, 10);
}

TEST(GeometryRect, ToStrNamesBothCorners) {
    EXPECT_EQ(wxString("1.00,2.50 - 4.00,6.50"), SRect(1, 2.5, 3, 4).ToStr());
}

// ------------------------------------------------------------------ boxes and polygons

TEST(GeometryBox, NinePlacesOfARectangle) {
    SBox box(SRect(2, 3, 4, 6), 9);
    EXPECT_EQ(9, box.GetCount());
    // Corners come first, clockwise from the top-left, then the centre, then the middles of the
    // left, top, right and bottom sides. A box with a count of 4 therefore uses just the corners.
    SPoint const expected[9] = {{2, 3}, {6, 3}, {6, 9}, {2, 9}, {4, 6}, {2, 6}, {4, 3}, {6, 6}, {4, 9}};
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(box.GetPoint(i).Equal(expected[i])) << i;
    ExpectRectValues(box.GetBoundingRect(), 2, 3, 4, 6);

    SBox centred(SPoint(4, 6), SSize(4, 6), 9);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(centred.GetPoint(i).Equal(expected[i])) << i;
    EXPECT_EQ(wxPoint(4, 6), centred.GetWxPoint(BoxPointCenter));
}

TEST(GeometryBox, TranslateMovesOnlyThePointsInUse) {
    SBox box(SRect(0, 0, 10, 10), 4);
    // With a count of 4 only the corners move: point 3 goes from (0, 10) to (1, 12). The centre in
    // slot 4 is stored all the same and keeps its old place.
    box.Translate(1, 2);
    EXPECT_TRUE(box.GetPoint(3).Equal(SPoint(1, 12)));
    EXPECT_TRUE(box.GetPoint(4).Equal(SPoint(5, 5)));
    SBox copy(box, 9);
    EXPECT_EQ(9, copy.GetCount());
    EXPECT_TRUE(copy.GetPoint(4).Equal(SPoint(5, 5)));
    SBox empty(3);
    EXPECT_EQ(3, empty.GetCount());
    EXPECT_TRUE(empty.GetPoint(8).Equal(SPoint()));
    empty.SetPoint(8, SPoint(1, 1));
    EXPECT_TRUE(empty.GetPoint(8).Equal(SPoint(1, 1)));
}

TEST(GeometryBox, BoundingRectUsesCornersAndCentreOnly) {
    SBox box(SRect(0, 0, 2, 2), 9);
    box.SetPoint(BoxPointBottom, SPoint(100, 100));
    ExpectRectValues(box.GetBoundingRect(), 0, 0, 2, 2);
    box.SetPoint(BoxPointCenter, SPoint(-5, 1));
    ExpectRectValues(box.GetBoundingRect(), -5, 0, 7, 2);
}

TEST(GeometryBox, FrameAndScreenRounding) {
    SBox box(SRect(0.5, 0.5, 10.2, 4.6), 9);
    SPoints frame = box.GetFrame();
    ASSERT_EQ(5, frame.GetCount());
    EXPECT_TRUE(frame.points[4].Equal(frame.points[0]));
    EXPECT_TRUE(frame.points[2].Equal(SPoint(10.7, 5.1)));

    SBox rounded = box.RoundScreen();
    EXPECT_EQ(9, rounded.GetCount());
    // Corners move outwards, from 0.5..10.7 by 0.5..5.1 to 0..11 by 0..6. The centre stays
    // unrounded, and the two side middles checked go up in both coordinates, (0.5, 2.8) to (1, 3)
    // and (5.6, 5.1) to (6, 6).
    EXPECT_TRUE(rounded.GetPoint(0).Equal(SPoint(0, 0)));
    EXPECT_TRUE(rounded.GetPoint(1).Equal(SPoint(11, 0)));
    EXPECT_TRUE(rounded.GetPoint(2).Equal(SPoint(11, 6)));
    EXPECT_TRUE(rounded.GetPoint(3).Equal(SPoint(0, 6)));
    EXPECT_TRUE(rounded.GetPoint(4).Equal(box.GetPoint(4)));
    EXPECT_TRUE(rounded.GetPoint(5).Equal(SPoint(1, 3)));
    EXPECT_TRUE(rounded.GetPoint(8).Equal(SPoint(6, 6)));
}

TEST(GeometryPoints, KeepTruncatedIntegerForms) {
    SPoints polygon;
    EXPECT_EQ(0, polygon.GetCount());
    polygon.AddPoint(SPoint(2.7, -2.7));
    ASSERT_EQ(1, polygon.GetCount());
    EXPECT_EQ(wxPoint(2, -2), polygon.wxPoints[0]);
    EXPECT_EQ(0, polygon.Clear().GetCount());

    SBox box(SRect(0, 0, 3.5, 2.5), 4);
    SPoints fromBox(box);
    EXPECT_EQ(4, fromBox.GetCount());
    EXPECT_EQ(wxPoint(3, 2), fromBox.wxPoints[2]);
    SPoints longer(box, 6);
    EXPECT_EQ(6, longer.GetCount());
    EXPECT_EQ(wxPoint(0, 0), longer.wxPoints[5]);
}

TEST(GeometryBounds, OutOfRangeIndicesAssertInDebugAndAreIgnoredOtherwise) {
    SBox box(SRect(0, 0, 1, 1), 9);
    // In a debug build the statement must die with this text, in a child process that leaves box
    // untouched. With NDEBUG it runs here as an ordinary call, so its effects remain for the
    // checks at the end.
    EXPECT_DEBUG_DEATH(box.SetPoint(9, SPoint(5, 5)), "box point index");
    EXPECT_DEBUG_DEATH(box.SetPoint(-1, SPoint(5, 5)), "box point index");
    EXPECT_DEBUG_DEATH(box.GetPoint(9), "box point index");
    SPoints full;
    for (int i = 0; i < SPoints::MaxPoints; ++i) full.AddPoint(SPoint(i, i));
    EXPECT_EQ(20, full.GetCount());
    EXPECT_DEBUG_DEATH(full.AddPoint(SPoint(99, 99)), "polygon full");
#ifdef NDEBUG
    // The extra AddPoint has really run in this build, so a count of 20 shows that it was dropped.
    EXPECT_EQ(20, full.GetCount());
    EXPECT_TRUE(box.GetPoint(9).Equal(SPoint()));
#endif
}

TEST(GeometryMargins, FourValueConstructorTakesLeftTopRightBottom) {
    SMargins m(1, 2, 3, 4);
    EXPECT_EQ(1, m.left);
    EXPECT_EQ(2, m.top);
    EXPECT_EQ(3, m.right);
    EXPECT_EQ(4, m.bottom);
    SMargins zero;
    EXPECT_EQ(0, zero.top + zero.left + zero.right + zero.bottom);
}

TEST(GeometryGradient, DefaultIsInvalid) {
    SGradient none;
    EXPECT_FALSE(none.valid);
    EXPECT_FALSE(none.start.IsOk());
    EXPECT_FALSE(none.end.IsOk());
    EXPECT_EQ(GradientTypeLinear, none.type);
    SGradient g(*wxRED, *wxBLUE, GradientTypeCheckerboard);
    EXPECT_TRUE(g.valid);
    EXPECT_EQ(*wxRED, g.start);
    EXPECT_EQ(*wxBLUE, g.end);
    EXPECT_EQ(GradientTypeCheckerboard, g.type);
}

// ------------------------------------------------------------------ free functions

TEST(GeometryFunctions, DirectionsBetweenPoints) {
    struct SCase {
        SPoint to;
        double radians;
    };
    // Angles run from the x axis towards positive y and stay between 0 and 2 Pi, so (0, -1) gives
    // 3 Pi / 2 and not -Pi / 2.
    for (SCase c : {SCase{{1, 0}, 0}, SCase{{0, 1}, Pi / 2}, SCase{{-1, 0}, Pi}, SCase{{0, -1}, 3 * Pi / 2},
                    SCase{{1, 1}, Pi / 4}, SCase{{1, -1}, 7 * Pi / 4}}) {
        EXPECT_NEAR(c.radians, GetRadianBetween2Points(SPoint(0, 0), c.to), 1e-12) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(c.radians, GetRadianBetween2Points(SPoint(5, 5), c.to + 5.0), 1e-12);
    }
    // No direction between equal points: 0, not NaN.
    EXPECT_EQ(0, GetRadianBetween2Points(SPoint(3, 3), SPoint(3, 3)));
    // Tiny differences whose length rounds below the x difference.
    double angle = GetRadianBetween2Points(SPoint(0, 0), SPoint(1e-160, 0));
    // Squaring 1e-160 gives 1e-320, a denormal with few digits left, so the quotient of x and
    // length can exceed 1, where an arc cosine is NaN.
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_EQ(0, angle);
    EXPECT_NEAR(Pi, GetRadianBetween2Points(SPoint(0, 0), SPoint(-1e-160, 0)), 1e-12);
}

TEST(GeometryFunctions, AnglesAndTolerances) {
    EXPECT_DOUBLE_EQ(Pi, DegreeToRadian(180));
    EXPECT_DOUBLE_EQ(90, RadianToDegree(Pi / 2));
    // The fraction is cut off before the test for a multiple of 90: 180.9 counts as 180 and
    // passes, while 89.9 counts as 89 and fails.
    for (double d : {0.0, 90.0, -90.4, 180.9, 270.0, -360.0, 90.7}) EXPECT_TRUE(IsDegree90orPOW(d)) << d;
    for (double d : {45.0, 89.9, -89.5, 1.0, std::nan("")}) EXPECT_FALSE(IsDegree90orPOW(d)) << d;

    EXPECT_TRUE(GetMaxPoint(SPoint(1, 5), SPoint(3, 2)).Equal(SPoint(3, 5)));
    EXPECT_TRUE(GetMinPoint(SPoint(1, 5), SPoint(3, 2)).Equal(SPoint(1, 2)));
    EXPECT_EQ(3, Round(2.5));
    EXPECT_EQ(-2, Round(-2.5));
    EXPECT_TRUE(IsEqual(1, 1.05, 0.1));
    EXPECT_FALSE(IsEqual(1, 1.1, 0.1));
    EXPECT_TRUE(IsZero(0.00009));
    EXPECT_FALSE(IsZero(0.0001));
    EXPECT_TRUE(IsZeroOrLarger(-0.00001));
    EXPECT_TRUE(IsZeroOrLarger(5));
    EXPECT_FALSE(IsZeroOrLarger(-0.1));
}

TEST(GeometryFunctions, Collisions) {
    // The numbers beside the centres act as diameters: the reach is 5 + 5 = 10, and touching at
    // exactly 10 is no collision.
    EXPECT_FALSE(CollisionCircleCircle(SPoint(0, 0), 10, SPoint(10, 0), 10));
    EXPECT_TRUE(CollisionCircleCircle(SPoint(0, 0), 10, SPoint(9.9, 0), 10));
    SRect r(0, 0, 10, 10);
    // The rectangle is grown by half of 4 on each side, so its left edge sits at -2, between the
    // two points tried.
    EXPECT_TRUE(CollisionRectCircle(r, SPoint(-1.9, 5), 4));
    EXPECT_FALSE(CollisionRectCircle(r, SPoint(-2.1, 5), 4));
    // The grown rectangle still leaves its right edge out.
    EXPECT_FALSE(CollisionRectCircle(r, SPoint(12, 5), 4));
}

TEST(GeometryFunctions, FittingSizeKeepsProportions) {
    // The second size is scaled by the smaller of the two ratios: 100 / 20 = 5 and 50 / 20 = 2.5,
    // so 20 by 20 becomes 50 by 50.
    EXPECT_EQ(SSize(50, 50), GetFittingSize(SSize(100, 50), SSize(20, 20)));
    EXPECT_EQ(SSize(100, 25), GetFittingSize(SSize(100, 50), SSize(40, 10)));
    EXPECT_EQ(SSize(10, 20), GetFittingSize(SSize(10, 20), SSize(1, 2)));
}

} // namespace
