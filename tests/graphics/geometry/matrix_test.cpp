/*
 * Checks 4 x 4 matrices and the matrix stack mainly by what they do to single points, where a
 * wrong order or a swapped index shows up as a wrong coordinate. Two predicates compare all
 * sixteen elements exactly, for the zero matrix that stands for a failed inverse and for the
 * identity of an empty stack. The tests share no state.
 */
#include <gtest/gtest.h>

#include "graphics/geometry/GeometryTools.h"
#include "graphics/geometry/Matrix.h"

using namespace graphics;
using graphicstest::Pi;

namespace {

void ExpectPoint(SPoint const& p, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(x, p.x, tolerance);
    EXPECT_NEAR(y, p.y, tolerance);
}

bool IsZeroMatrix(CMatrix const& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.Get(r, c) != 0) return false;
    return true;
}

bool IsIdentity(CMatrix const& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.Get(r, c) != (r == c ? 1 : 0)) return false;
    return true;
}

TEST(Matrix, ConstructionAndAccess) {
    EXPECT_TRUE(IsZeroMatrix(CMatrix()));
    EXPECT_TRUE(IsIdentity(CMatrix::Identity()));
    EXPECT_TRUE(IsIdentity(Identity()));
    // Column by column.
    CMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(1, m.Get(0, 0));
    EXPECT_EQ(2, m.Get(1, 0));
    EXPECT_EQ(5, m.Get(0, 1));
    EXPECT_EQ(16, m.Get(3, 3));
    EXPECT_EQ(1, m.GetScaleX());
    EXPECT_EQ(6, m.GetScaleY());
    EXPECT_EQ(6, GetScaleY(m));
    CMatrix copy(m.m);
    EXPECT_EQ(12, copy.Get(3, 2));
}

TEST(Matrix, BasicTransformsMapPoints) {
    ExpectPoint(Translate(3, 4) * SPoint(1, 1), 4, 5);
    ExpectPoint(Scale(2, 3) * SPoint(1, 1), 2, 3);
    ExpectPoint(Translate(SPoint(3, 4)) * SPoint(0, 0), 3, 4);
    ExpectPoint(Translate(SSize(-3, 4)) * SPoint(0, 0), -3, 4);
    SPoint turned = Rotate(Pi / 2) * SPoint(1, 0);
    // cos(Pi / 2) is about 6e-17 in doubles, hence a tolerance instead of 0.
    ExpectPoint(turned, 0, 1, 1e-15);
    SPoint up = UpRight(SPoint(1, 0));
    EXPECT_DOUBLE_EQ(turned.x, up.x);
    EXPECT_DOUBLE_EQ(turned.y, up.y);
    ExpectPoint(UpRight(SPoint(2, 3)), -3, 2);
    // The members overwrite the whole matrix.
    CMatrix m(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    // Ones left over from the old matrix would shift the result, giving 2 * 1 + 1 = 3.
    ExpectPoint(m.Scale(2, 2) * SPoint(1, 1), 2, 2);
    ExpectPoint(m.Translate(1, 1) * SPoint(1, 1), 2, 2);
}

TEST(Matrix, TheTwoProductsComposeInOppositeOrders) {
    CMatrix t = Translate(10, 0);
    CMatrix s = Scale(2, 2);
    ExpectPoint((t * s) * SPoint(1, 1), 12, 2);
    // Here the left matrix acts first: (1 + 10) * 2 = 22, where t * s scales first and gives 1 * 2
    // + 10 = 12.
    ExpectPoint(CMatrix::Mulitply(t, s) * SPoint(1, 1), 22, 2);
    ExpectPoint(CMatrix::Mulitply(t * s, SPoint(1, 1)), 12, 2);
}

TEST(Matrix, SizesRectanglesAndBoxes) {
    SSize mapped = Translate(5, 5) * SSize(1, 1);
    EXPECT_EQ(SSize(6, 6), mapped);
    EXPECT_EQ(SSize(6, 6), CMatrix::Mulitply(Translate(5, 5), SSize(1, 1)));
    SRect mirrored = Scale(-1, 1) * SRect(0, 0, 10, 5);
    EXPECT_EQ(SRect(0, 0, -10, 5), mirrored);
    SBox box = Translate(1, 2) * SBox(SRect(0, 0, 4, 4), 3);
    EXPECT_EQ(3, box.GetCount());
    ExpectPoint(box.GetPoint(2), 5, 6);
    // Point 3 lies beyond the count of 3, so it is not mapped and reads as (0, 0), not (1, 6).
    ExpectPoint(box.GetPoint(3), 0, 0);
}

TEST(Matrix, InverseOrTheZeroMatrix) {
    ExpectPoint(Inverse(Scale(2, 4)) * SPoint(2, 4), 1, 1);
    CMatrix general = Translate(7, -3) * Rotate(0.7) * Scale(2, 0.5);
    // The inverse is rounded to single precision, so the round trip needs the wide 1e-4.
    ExpectPoint(CMatrix::Inverse(general) * (general * SPoint(3, 9)), 3, 9, 1e-4);
    // Determinant 0.00005 counts as singular.
    EXPECT_TRUE(IsZeroMatrix(Inverse(Scale(0.005, 0.01))));
    EXPECT_TRUE(IsZeroMatrix(CMatrix::Inverse(CMatrix())));
    // Minors are taken in single precision.
    EXPECT_NEAR(0.00005, Determinant(Scale(0.005, 0.01).m), 1e-10);
    double target[4][4] = {{7}};
    EXPECT_FALSE(Invert(Scale(0.005, 0.01).m, target));
    // Invert leaves the target alone when it fails, while Inverse hands back zeros.
    EXPECT_EQ(7, target[0][0]);
    // Results are rounded to single precision.
    EXPECT_EQ(static_cast<double>(1.0f / 3.0f), Inverse(Scale(3, 3)).Get(0, 0));
}

TEST(Matrix, RawMultiplyMayWriteIntoAnOperand) {
    CMatrix a = Translate(1, 2);
    CMatrix b = Scale(3, 3);
    double result[4][4];
    // The reference product goes to a separate array first, because the next call overwrites a,
    // its own left operand.
    Multiply(a.m, b.m, result);
    Multiply(a.m, b.m, a.m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(result[r][c], a.m[r][c]);
    SPoint p;
    Multiply(result, SPoint(1, 1), p);
    // (1 + 1) * 3 = 6 and (1 + 2) * 3 = 9: like Mulitply, Multiply applies its first matrix first.
    ExpectPoint(p, 6, 9);
}

TEST(MatrixStack, PushAppliesTheNewMatrixFirst) {
    CMatrixStack stack;
    EXPECT_TRUE(IsIdentity(stack));
    SPoint c(5, 1);
    stack.Push(Translate(c));
    stack.Push(Rotate(Pi / 2));
    stack.Push(Translate(-c));
    ExpectPoint(stack * c, 5, 1);
    // The last push acts first, which turns the plane about c: (6, 1) moves to (1, 0), turns to
    // (0, 1) and moves back to (5, 2).
    ExpectPoint(stack * SPoint(6, 1), 5, 2);
    stack.Pop();
    stack.Pop();
    stack.Pop();
    EXPECT_TRUE(IsIdentity(stack));

    CMatrixStack started(Scale(2, 2));
    ExpectPoint(started * SPoint(1, 1), 2, 2);
    started.Pop();
    EXPECT_TRUE(IsIdentity(started));
    started.Push(Scale(3, 3));
    started.Push(Scale(3, 3));
    started.Clear();
    EXPECT_TRUE(IsIdentity(started));
}

TEST(MatrixStack, PopOnAnEmptyStackAssertsInDebugAndChangesNothingOtherwise) {
    CMatrixStack stack;
    EXPECT_DEBUG_DEATH(stack.Pop(), "popped more often");
    EXPECT_TRUE(IsIdentity(stack));
}

TEST(Matrix, CollisionWithATurnedRectangle) {
    SRect r(0, 0, 10, 2);
    // The angle is in degrees and the turn is about the centre (5, 1), so the 10 by 2 rectangle
    // covers x from 4 to 6 and y from -4 to 6.
    EXPECT_TRUE(CollisionRectPoint(r, 90, SPoint(5, 4)));
    EXPECT_FALSE(CollisionRectPoint(r, 0, SPoint(5, 4)));
    EXPECT_TRUE(CollisionRectPoint(r, 0, SPoint(9, 1)));
    EXPECT_FALSE(CollisionRectPoint(r, 90, SPoint(9, 1)));
}

} // namespace
