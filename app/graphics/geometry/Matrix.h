// 4×4 transformation matrices acting on points as row vectors (p × M), and a
// stack that composes them.
#ifndef GRAPHICS_GEOMETRY_MATRIX_H
#define GRAPHICS_GEOMETRY_MATRIX_H

#include <deque>
#include <stack>

#include "graphics/geometry/Geometry.h"

namespace graphics {

// Row-major: m[r][c]. A point (x, y) maps to
// (x·m00 + y·m10 + m20 + m30, x·m01 + y·m11 + m21 + m31).
class CMatrix {
public:
    double m[4][4];

    // The zero matrix.
    CMatrix();
    // Fills column by column: a1..a4 are column 0, a5..a8 column 1, ...
    CMatrix(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9,
            double a10, double a11, double a12, double a13, double a14, double a15, double a16);
    explicit CMatrix(double const (*values)[4]);

    // Row and column in 0 to 3 (asserted in debug builds, 0 otherwise).
    double Get(int row, int column) const;
    double GetScaleX() const { return m[0][0]; }
    double GetScaleY() const { return m[1][1]; }

    // Overwrite this matrix with a basic transform and return it.
    CMatrix& Rotate(double radians);
    CMatrix& Scale(double sx, double sy);
    CMatrix& Translate(double tx, double ty);

    static CMatrix Identity();
    // a applied first, then b (the row-major product a × b).
    static CMatrix Mulitply(CMatrix const& a, CMatrix const& b);
    static SPoint Mulitply(CMatrix const& a, SPoint const& p);
    // Sizes map like points, translation included.
    static SSize Mulitply(CMatrix const& a, SSize const& s);
    // The zero matrix when the matrix counts as singular.
    static CMatrix Inverse(CMatrix const& a);
};

CMatrix Identity();
CMatrix Rotate(double radians);
CMatrix Scale(double sx, double sy);
CMatrix Translate(double tx, double ty);
CMatrix Translate(SPoint const& p);
CMatrix Translate(SSize const& s);
CMatrix Inverse(CMatrix const& a);
double GetScaleX(CMatrix const& a);
double GetScaleY(CMatrix const& a);

// b applied first, then a (the row-major product b × a).
CMatrix operator*(CMatrix const& a, CMatrix const& b);
SPoint operator*(CMatrix const& a, SPoint const& p);
SSize operator*(CMatrix const& a, SSize const& s);
// Spanned from the mapped top-left to the mapped bottom-right corner.
SRect operator*(CMatrix const& a, SRect const& r);
// The points in use mapped, the others (0, 0).
SBox operator*(CMatrix const& a, SBox const& box);
// p turned by π/2.
SPoint UpRight(SPoint const& p);

// Raw routines on row-major 4×4 arrays.
void SetIdentityMatrix(double (*target)[4]);
void Copy(double const (*source)[4], double (*target)[4]);
// result = a × b; result may be a or b.
void Multiply(double const (*a)[4], double const (*b)[4], double (*result)[4]);
void Multiply(double const (*a)[4], SPoint p, SPoint& result);
void Multiply(double const (*a)[4], SSize s, SSize& result);
// Expansion along row 0 with 3×3 minors in single precision.
double Determinant(double const (*a)[4]);
// False (target untouched) when |determinant| < 0.0001.
bool Invert(double const (*source)[4], double (*target)[4]);

// The current matrix (this object) and the saved ones.
class CMatrixStack : public CMatrix {
public:
    CMatrixStack();
    // The default stack with m pushed.
    explicit CMatrixStack(CMatrix const& m);

    // Saves the current matrix and makes it current * m: m applies first.
    void Push(CMatrix const& m);
    // Brings back the last saved matrix. Popping an empty stack asserts in
    // debug builds and changes nothing otherwise.
    void Pop();
    // Empties the stack; the current matrix becomes the identity.
    void Clear();

private:
    std::stack<CMatrix, std::deque<CMatrix>> m_saved;
};

// Whether the point lies in the rectangle turned by degrees about its centre.
bool CollisionRectPoint(SRect const& rect, double degrees, SPoint const& point);

} // namespace graphics

#endif
