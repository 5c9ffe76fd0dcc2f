#include "graphics/geometry/Geometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <wx/string.h>

namespace graphics {

namespace {

bool IsBoxIndex(int i) {
    return i >= 0 && i < SBox::MaxPoints;
}

int ClampedCount(int count, int maximum) {
    assert(count >= 0 && count <= maximum && "point count out of range");
    return std::max(0, std::min(count, maximum));
}

} // namespace

// ------------------------------------------------------------------ SPoint

bool SPoint::Equal(SPoint const& p) const {
    return std::fabs(x - p.x) < 0.001 && std::fabs(y - p.y) < 0.001;
}

double SPoint::Length() const {
    return std::sqrt(x * x + y * y);
}

SPoint SPoint::Normalize() const {
    double length = Length();
    if (IsZero(length)) return SPoint();
    return SPoint(x / length, y / length);
}

wxPoint SPoint::GetWxPoint() const {
    return wxPoint(static_cast<int>(x), static_cast<int>(y));
}

SPoint SPoint::Round() const {
    return SPoint(std::floor(x + 0.5), std::floor(y + 0.5));
}

SPoint SPoint::RoundScreen() const {
    return SPoint(std::floor(x), std::floor(y));
}

// ------------------------------------------------------------------ SSize

wxSize SSize::GetWxSize() const {
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

double SSize::Length() const {
    return std::sqrt(width * width + height * height);
}

SSize SSize::Round() const {
    return SSize(std::floor(width + 0.5), std::floor(height + 0.5));
}

// ------------------------------------------------------------------ SRect

SRect& SRect::FromPoints(SPoint const& a, SPoint const& b) {
    *this = SRect(a, b);
    return *this;
}

SRect& SRect::SetAll(int px, int py, int w, int h) {
    x = px;
    y = py;
    width = w;
    height = h;
    return *this;
}

SRect& SRect::SetAll(SPoint const& topLeft, SSize const& size) {
    x = topLeft.x;
    y = topLeft.y;
    width = size.width;
    height = size.height;
    return *this;
}

void SRect::SetCenter(SPoint const& c) {
    x = c.x - width / 2;
    y = c.y - height / 2;
}

SPoint SRect::GetPoint(int which) const {
    switch (which) {
    case 0: return GetTopLeft();
    case 1: return GetBottomRight();
    default: return GetCenter();
    }
}

bool SRect::Contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool SRect::Contains(SRect const& r) const {
    double right = r.x + r.width;
    double bottom = r.y + r.height;
    return Contains(r.x, r.y) && right >= x && bottom >= y && right < x + width && bottom < y + height;
}

bool SRect::Equal(SRect const& r, double epsilon) const {
    return IsEqual(x, r.x, epsilon) && IsEqual(y, r.y, epsilon) && IsEqual(width, r.width, epsilon) &&
           IsEqual(height, r.height, epsilon);
}

wxRect SRect::GetWXRect() const {
    return wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
}

SRect SRect::Round() const {
    return SRect(graphics::Round(x), graphics::Round(y), graphics::Round(width), graphics::Round(height));
}

SRect SRect::RoundScreen() const {
    return SRect(std::floor(x), std::floor(y), std::floor(width) + 1, std::floor(height) + 1);
}

SRect SRect::GetIntersection(SRect const& other) const {
    double left = std::max(x, other.x);
    double top = std::max(y, other.y);
    double right = std::min(x + width, other.x + other.width);
    double bottom = std::min(y + height, other.y + other.height);
    SRect result(left, top, right - left, bottom - top);
    if (result.width <= 0 || result.height <= 0) {
        result.width = 0;
        result.height = 0;
    }
    return result;
}

bool SRect::Intersects(SRect const& other) const {
    SRect overlap = GetIntersection(other);
    return overlap.width != 0 && overlap.height != 0;
}

void SRect::Union(SRect const& r) {
    double left = std::min(x, r.x);
    double top = std::min(y, r.y);
    double right = std::max(x + width, r.x + r.width);
    double bottom = std::max(y + height, r.y + r.height);
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
}

std::vector<SRect> SRect::Subtract(SRect const& inner) const {
    double iL = std::max(inner.x, x);
    double iT = std::max(inner.y, y);
    double iR = std::min(inner.x + inner.width, x + width);
    double iB = std::min(inner.y + inner.height, y + height);
    double R = x + width;
    double B = y + height;

    std::vector<SRect> pieces;
    if (iT > y && iL > x) pieces.emplace_back(x, y, iL - x, iT - y);
    if (iT > y && R > iR) pieces.emplace_back(iR, y, R - iR, iT - y);
    if (B > iB && iL > x) pieces.emplace_back(x, iB, iL - x, B - iB);
    if (B > iB && R > iR) pieces.emplace_back(iR, iB, R - iR, B - iB);
    if (iT > y) pieces.emplace_back(iL, y, iR - iL, iT - y);
    if (B > iB) pieces.emplace_back(iL, iB, iR - iL, B - iB);
    if (iL > x) pieces.emplace_back(x, iT, iL - x, iB - iT);
    if (R > iR) pieces.emplace_back(iR, iT, R - iR, iB - iT);
    return pieces;
}

wxString SRect::ToStr() const {
    return wxString::Format("%1.2f,%1.2f - %1.2f,%1.2f", x, y, x + width, y + height);
}

// ------------------------------------------------------------------ SBox

SBox::SBox(int n) : count(ClampedCount(n, MaxPoints)) {
    std::fill(x, x + MaxPoints, 0.0);
    std::fill(y, y + MaxPoints, 0.0);
}

SBox::SBox(SBox const& other, int n) : count(ClampedCount(n, MaxPoints)) {
    std::copy(other.x, other.x + MaxPoints, x);
    std::copy(other.y, other.y + MaxPoints, y);
}

SBox::SBox(SRect const& rect, int n) : count(ClampedCount(n, MaxPoints)) {
    Fill(rect);
}

SBox::SBox(SPoint const& centre, SSize const& size, int n) : count(ClampedCount(n, MaxPoints)) {
    Fill(SRect(centre, size));
}

void SBox::Fill(SRect const& r) {
    double const xs[MaxPoints] = {r.x, r.x + r.width, r.x + r.width, r.x, r.x + r.width / 2,
                                  r.x, r.x + r.width / 2, r.x + r.width, r.x + r.width / 2};
    double const ys[MaxPoints] = {r.y, r.y, r.y + r.height, r.y + r.height, r.y + r.height / 2,
                                  r.y + r.height / 2, r.y, r.y + r.height / 2, r.y + r.height};
    std::copy(xs, xs + MaxPoints, x);
    std::copy(ys, ys + MaxPoints, y);
}

SPoint SBox::GetPoint(int i) const {
    assert(IsBoxIndex(i) && "box point index out of range");
    if (!IsBoxIndex(i)) return SPoint();
    return SPoint(x[i], y[i]);
}

wxPoint SBox::GetWxPoint(int i) const {
    return GetPoint(i).GetWxPoint();
}

void SBox::SetPoint(int i, SPoint const& p) {
    assert(IsBoxIndex(i) && "box point index out of range");
    if (!IsBoxIndex(i)) return;
    x[i] = p.x;
    y[i] = p.y;
}

void SBox::Translate(double dx, double dy) {
    for (int i = 0; i < count; ++i) {
        x[i] += dx;
        y[i] += dy;
    }
}

SRect SBox::GetBoundingRect() const {
    double left = x[0], right = x[0], top = y[0], bottom = y[0];
    for (int i = 1; i <= BoxPointCenter; ++i) {
        left = std::min(left, x[i]);
        right = std::max(right, x[i]);
        top = std::min(top, y[i]);
        bottom = std::max(bottom, y[i]);
    }
    return SRect(left, top, right - left, bottom - top);
}

SPoints SBox::GetFrame() const {
    SPoints frame;
    for (int i : {0, 1, 2, 3, 0}) frame.AddPoint(SPoint(x[i], y[i]));
    return frame;
}

SBox SBox::RoundScreen() const {
    SBox result(*this, count);
    for (int i = 0; i < count; ++i) {
        if (i == BoxPointCenter) continue;
        double a = (i == BoxPointTopLeft || i == BoxPointBottomLeft) ? 0 : 1;
        double b = (i == BoxPointTopLeft || i == BoxPointTopRight) ? 0 : 1;
        result.x[i] = std::floor(x[i]) + a;
        result.y[i] = std::floor(y[i]) + b;
    }
    return result;
}

// ------------------------------------------------------------------ SPoints

SPoints::SPoints(SBox const& box, int n) : count(0) {
    for (int i = 0; i < box.count; ++i) AddPoint(SPoint(box.x[i], box.y[i]));
    count = ClampedCount(n < 1 ? box.count : n, MaxPoints);
}

void SPoints::AddPoint(SPoint const& p) {
    assert(count < MaxPoints && "polygon full");
    if (count < 0 || count >= MaxPoints) return;
    points[count] = p;
    wxPoints[count] = p.GetWxPoint();
    ++count;
}

// ------------------------------------------------------------------ free functions

double GetRadianBetween2Points(SPoint const& from, SPoint const& to) {
    SPoint d = to - from;
    double length = d.Length();
    if (length == 0) return 0;
    // The quotient can leave [-1, 1] by rounding, where acos has no value.
    double angle = std::acos(std::max(-1.0, std::min(1.0, d.x / length)));
    if (from.y > to.y) angle = -angle;
    while (angle < 0) angle += TwoPi;
    return angle;
}

double DegreeToRadian(double degrees) {
    return degrees * 0.017453292519943295;
}

double RadianToDegree(double radians) {
    return radians * 57.29577951308232;
}

bool IsDegree90orPOW(double degrees) {
    return std::fmod(std::trunc(degrees), 90.0) == 0;
}

SPoint GetMaxPoint(SPoint const& a, SPoint const& b) {
    return SPoint(std::max(a.x, b.x), std::max(a.y, b.y));
}

SPoint GetMinPoint(SPoint const& a, SPoint const& b) {
    return SPoint(std::min(a.x, b.x), std::min(a.y, b.y));
}

double Length(SPoint const& p) {
    return p.Length();
}

SPoint Normalize(SPoint const& p) {
    return p.Normalize();
}

double Round(double v) {
    return std::floor(v + 0.5);
}

bool IsEqual(double a, double b, double epsilon) {
    return std::fabs(a - b) < epsilon;
}

bool IsZero(double v, double epsilon) {
    return std::fabs(v) < epsilon;
}

bool IsZeroOrLarger(double v, double epsilon) {
    return std::fabs(v) < epsilon || v > 0;
}

bool CollisionRectRect(SRect const& a, SRect const& b) {
    return a.Intersects(b);
}

bool CollisionRectCircle(SRect const& rect, SPoint const& centre, double diameter) {
    SRect grown(rect.x - diameter / 2, rect.y - diameter / 2, rect.width + diameter, rect.height + diameter);
    return grown.Contains(centre);
}

bool CollisionCircleCircle(SPoint const& c1, double d1, SPoint const& c2, double d2) {
    return d1 / 2 + d2 / 2 > (c2 - c1).Length();
}

SSize GetFittingSize(SSize const& area, SSize const& size) {
    double fx = area.width / size.width;
    double fy = area.height / size.height;
    double f = fy < fx ? fy : fx;
    return SSize(size.width * f, size.height * f);
}

} // namespace graphics
