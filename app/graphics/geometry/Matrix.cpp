#include "graphics/geometry/Matrix.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace graphics {

namespace {

// 3×3 determinant by the rule of Sarrus, in single precision.
float Determinant3(float const (*a)[3]) {
    return a[0][0] * a[1][1] * a[2][2] + a[0][1] * a[1][2] * a[2][0] + a[0][2] * a[1][0] * a[2][1] -
           a[0][2] * a[1][1] * a[2][0] - a[0][0] * a[1][2] * a[2][1] - a[0][1] * a[1][0] * a[2][2];
}

// The minor without the given row and column, as floats.
void Minor(double const (*a)[4], int row, int column, float (*minor)[3]) {
    for (int r = 0, mr = 0; r < 4; ++r) {
        if (r == row) continue;
        for (int c = 0, mc = 0; c < 4; ++c) {
            if (c == column) continue;
            minor[mr][mc++] = static_cast<float>(a[r][c]);
        }
        ++mr;
    }
}

} // namespace

// ------------------------------------------------------------------ raw routines

void SetIdentityMatrix(double (*target)[4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) target[r][c] = r == c ? 1.0 : 0.0;
}

void Copy(double const (*source)[4], double (*target)[4]) {
    std::memmove(target, source, sizeof(double) * 16);
}

void Multiply(double const (*a)[4], double const (*b)[4], double (*result)[4]) {
    double product[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[r][k] * b[k][c];
            product[r][c] = sum;
        }
    }
    Copy(product, result);
}

void Multiply(double const (*a)[4], SPoint p, SPoint& result) {
    result.x = p.x * a[0][0] + p.y * a[1][0] + a[2][0] + a[3][0];
    result.y = p.x * a[0][1] + p.y * a[1][1] + a[2][1] + a[3][1];
}

void Multiply(double const (*a)[4], SSize s, SSize& result) {
    result.width = s.width * a[0][0] + s.height * a[1][0] + a[2][0] + a[3][0];
    result.height = s.width * a[0][1] + s.height * a[1][1] + a[2][1] + a[3][1];
}

double Determinant(double const (*a)[4]) {
    double sum = 0;
    for (int c = 0; c < 4; ++c) {
        float minor[3][3];
        Minor(a, 0, c, minor);
        double term = a[0][c] * static_cast<double>(Determinant3(minor));
        sum += (c % 2 == 0) ? term : -term;
    }
    return sum;
}

bool Invert(double const (*source)[4], double (*target)[4]) {
    double d = Determinant(source);
    if (std::fabs(d) < 0.0001) return false;
    double inverse[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The minor in the upper left of an identity matrix, expanded along its first row.
            float minor[3][3];
            Minor(source, i, j, minor);
            double padded[4][4];
            SetIdentityMatrix(padded);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) padded[r][c] = minor[r][c];
            double cofactor = Determinant(padded);
            if ((i + j) % 2 != 0) cofactor = -cofactor;
            inverse[j][i] = static_cast<float>(cofactor / d);
        }
    }
    Copy(inverse, target);
    return true;
}

// ------------------------------------------------------------------ CMatrix

CMatrix::CMatrix() {
    std::memset(m, 0, sizeof(m));
}

CMatrix::CMatrix(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9,
                 double a10, double a11, double a12, double a13, double a14, double a15, double a16) {
    double const columns[16] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m[r][c] = columns[c * 4 + r];
}

CMatrix::CMatrix(double const (*values)[4]) {
    Copy(values, m);
}

double CMatrix::Get(int row, int column) const {
    bool inside = row >= 0 && row < 4 && column >= 0 && column < 4;
    assert(inside && "matrix index out of range");
    return inside ? m[row][column] : 0.0;
}

CMatrix& CMatrix::Rotate(double radians) {
    std::memset(m, 0, sizeof(m));
    double c = std::cos(radians);
    double s = std::sin(radians);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    m[2][2] = 1;
    m[3][3] = 1;
    return *this;
}

CMatrix& CMatrix::Scale(double sx, double sy) {
    std::memset(m, 0, sizeof(m));
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = 1;
    m[3][3] = 1;
    return *this;
}

CMatrix& CMatrix::Translate(double tx, double ty) {
    SetIdentityMatrix(m);
    m[3][0] = tx;
    m[3][1] = ty;
    return *this;
}

CMatrix CMatrix::Identity() {
    CMatrix result;
    SetIdentityMatrix(result.m);
    return result;
}

CMatrix CMatrix::Mulitply(CMatrix const& a, CMatrix const& b) {
    CMatrix result;
    graphics::Multiply(a.m, b.m, result.m);
    return result;
}

SPoint CMatrix::Mulitply(CMatrix const& a, SPoint const& p) {
    SPoint result;
    graphics::Multiply(a.m, p, result);
    return result;
}

SSize CMatrix::Mulitply(CMatrix const& a, SSize const& s) {
    SSize result;
    graphics::Multiply(a.m, s, result);
    return result;
}

CMatrix CMatrix::Inverse(CMatrix const& a) {
    CMatrix result;
    if (!Invert(a.m, result.m)) return CMatrix();
    return result;
}

// ------------------------------------------------------------------ free functions

CMatrix Identity() {
    return CMatrix::Identity();
}

CMatrix Rotate(double radians) {
    return CMatrix().Rotate(radians);
}

CMatrix Scale(double sx, double sy) {
    return CMatrix().Scale(sx, sy);
}

CMatrix Translate(double tx, double ty) {
    return CMatrix().Translate(tx, ty);
}

CMatrix Translate(SPoint const& p) {
    return Translate(p.x, p.y);
}

CMatrix Translate(SSize const& s) {
    return Translate(s.width, s.height);
}

CMatrix Inverse(CMatrix const& a) {
    return CMatrix::Inverse(a);
}

double GetScaleX(CMatrix const& a) {
    return a.GetScaleX();
}

double GetScaleY(CMatrix const& a) {
    return a.GetScaleY();
}

CMatrix operator*(CMatrix const& a, CMatrix const& b) {
    return CMatrix::Mulitply(b, a);
}

SPoint operator*(CMatrix const& a, SPoint const& p) {
    return CMatrix::Mulitply(a, p);
}

SSize operator*(CMatrix const& a, SSize const& s) {
    return CMatrix::Mulitply(a, s);
}

SRect operator*(CMatrix const& a, SRect const& r) {
    return SRect(a * r.GetPoint(0), a * r.GetPoint(1));
}

SBox operator*(CMatrix const& a, SBox const& box) {
    SBox result(box.count);
    for (int i = 0; i < box.count; ++i) result.SetPoint(i, a * box.GetPoint(i));
    return result;
}

SPoint UpRight(SPoint const& p) {
    return Rotate(1.5707963267948966) * p;
}

// ------------------------------------------------------------------ CMatrixStack

CMatrixStack::CMatrixStack() : CMatrix(CMatrix::Identity()) {}

CMatrixStack::CMatrixStack(CMatrix const& m) : CMatrixStack() {
    Push(m);
}

void CMatrixStack::Push(CMatrix const& matrix) {
    CMatrix& current = *this;
    m_saved.push(current);
    current = current * matrix;
}

void CMatrixStack::Pop() {
    assert(!m_saved.empty() && "matrix stack popped more often than pushed");
    if (m_saved.empty()) return;
    static_cast<CMatrix&>(*this) = m_saved.top();
    m_saved.pop();
}

void CMatrixStack::Clear() {
    while (!m_saved.empty()) m_saved.pop();
    static_cast<CMatrix&>(*this) = CMatrix::Identity();
}

bool CollisionRectPoint(SRect const& rect, double degrees, SPoint const& point) {
    CMatrixStack stack;
    stack.Push(Translate(rect.GetCenter()));
    stack.Push(Rotate(-DegreeToRadian(degrees)));
    stack.Push(Translate(-rect.GetCenter()));
    return rect.Contains(stack * point);
}

} // namespace graphics
