// Geometry value types: millimetres in documents, device pixels after a matrix.
#ifndef GRAPHICS_GEOMETRY_GEOMETRY_H
#define GRAPHICS_GEOMETRY_GEOMETRY_H

#include <vector>

#include <wx/gdicmn.h>

#include "graphics/geometry/Types.h"

namespace graphics {

// A full turn in radians.
constexpr double TwoPi = 6.283185307179586;

struct SSize;
struct SPoints;

struct SPoint {
    double x;
    double y;

    SPoint() : x(0), y(0) {}
    SPoint(double px, double py) : x(px), y(py) {}

    // Both coordinates closer than 0.001.
    bool Equal(SPoint const& p) const;
    double Length() const;
    // The point divided by its length; (0, 0) for a length below 0.0001.
    SPoint Normalize() const;
    // Both coordinates truncated toward zero.
    wxPoint GetWxPoint() const;
    // floor(v + 0.5) per coordinate.
    SPoint Round() const;
    // floor(v) per coordinate.
    SPoint RoundScreen() const;

    SPoint operator+(SPoint const& p) const { return SPoint(x + p.x, y + p.y); }
    SPoint operator+(SSize const& s) const;
    SPoint operator+(double v) const { return SPoint(x + v, y + v); }
    SPoint operator-(SPoint const& p) const { return SPoint(x - p.x, y - p.y); }
    SPoint operator-(SSize const& s) const;
    SPoint operator-(wxPoint const& p) const { return SPoint(x - p.x, y - p.y); }
    SPoint operator-() const { return SPoint(-x, -y); }
    SPoint operator*(SPoint const& p) const { return SPoint(x * p.x, y * p.y); }
    SPoint operator*(SSize const& s) const;
    SPoint operator*(double v) const { return SPoint(x * v, y * v); }
    SPoint operator/(SPoint const& p) const { return SPoint(x / p.x, y / p.y); }
    SPoint operator/(SSize const& s) const;
    SPoint operator/(double v) const { return SPoint(x / v, y / v); }
};

struct SSize {
    double width;
    double height;

    SSize() : width(0), height(0) {}
    SSize(double w, double h) : width(w), height(h) {}
    explicit SSize(wxSize const& s) : width(s.x), height(s.y) {}
    explicit SSize(SPoint const& p) : width(p.x), height(p.y) {}
    // The first point minus the second.
    SSize(SPoint const& a, SPoint const& b) : width(a.x - b.x), height(a.y - b.y) {}

    void Clear() { width = height = 0; }
    // Exact equality, no tolerance.
    bool operator==(SSize const& s) const { return width == s.width && height == s.height; }
    bool operator!=(SSize const& s) const { return !(*this == s); }
    wxSize GetWxSize() const;
    double Length() const;
    SSize Round() const;

    SSize operator+(SSize const& s) const { return SSize(width + s.width, height + s.height); }
    SSize operator+(double v) const { return SSize(width + v, height + v); }
    SSize operator-(SSize const& s) const { return SSize(width - s.width, height - s.height); }
    SSize operator-(double v) const { return SSize(width - v, height - v); }
    SSize operator-() const { return SSize(-width, -height); }
    SSize operator*(SSize const& s) const { return SSize(width * s.width, height * s.height); }
    SSize operator/(SSize const& s) const { return SSize(width / s.width, height / s.height); }
    SSize operator/(double v) const { return SSize(width / v, height / v); }
};

inline SPoint SPoint::operator+(SSize const& s) const { return SPoint(x + s.width, y + s.height); }
inline SPoint SPoint::operator-(SSize const& s) const { return SPoint(x - s.width, y - s.height); }
inline SPoint SPoint::operator*(SSize const& s) const { return SPoint(x * s.width, y * s.height); }
inline SPoint SPoint::operator/(SSize const& s) const { return SPoint(x / s.width, y / s.height); }

// x, y is the top-left corner (y down); the left and top edges are inside, the
// right and bottom edges outside. Width and height may be negative.
struct SRect {
    double x;
    double y;
    double width;
    double height;

    SRect() : x(0), y(0), width(0), height(0) {}
    SRect(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}
    explicit SRect(wxRect const& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}
    // Spanned from a to b.
    SRect(SPoint const& a, SPoint const& b) : x(a.x), y(a.y), width(b.x - a.x), height(b.y - a.y) {}
    // Centred on the point.
    SRect(SPoint const& centre, SSize const& size)
        : x(centre.x - size.width / 2), y(centre.y - size.height / 2), width(size.width), height(size.height) {}

    SRect& FromPoints(SPoint const& a, SPoint const& b);
    SRect& SetAll(int px, int py, int w, int h);
    SRect& SetAll(SPoint const& topLeft, SSize const& size);
    void SetSize(SSize const& size) { width = size.width; height = size.height; }
    // Keeps the size.
    void SetCenter(SPoint const& c);
    void Offset(double dx, double dy) { x += dx; y += dy; }
    void Clear() { x = y = width = height = 0; }

    SPoint GetTopLeft() const { return SPoint(x, y); }
    SPoint GetTopRight() const { return SPoint(x + width, y); }
    SPoint GetBottomLeft() const { return SPoint(x, y + height); }
    SPoint GetBottomRight() const { return SPoint(x + width, y + height); }
    SPoint GetCenter() const { return SPoint(x + width / 2, y + height / 2); }
    SSize GetSize() const { return SSize(width, height); }
    // 0 the top-left corner, 1 the bottom-right corner, any other the centre.
    SPoint GetPoint(int which) const;

    bool Contains(double px, double py) const;
    bool Contains(SPoint const& p) const { return Contains(p.x, p.y); }
    // The other's top-left corner inside, its bottom-right corner at least at
    // this top-left and strictly left of and above this bottom-right corner.
    bool Contains(SRect const& r) const;

    // Every field closer than epsilon.
    bool Equal(SRect const& r, double epsilon) const;
    bool operator==(SRect const& r) const { return Equal(r, 0.001); }
    bool operator!=(SRect const& r) const { return !Equal(r, 0.001); }

    wxRect GetWXRect() const;
    // Each field rounded by floor(v + 0.5).
    SRect Round() const;
    // (floor(x), floor(y), floor(width) + 1, floor(height) + 1).
    SRect RoundScreen() const;

    // The overlap; width and height both 0 when it is empty.
    SRect GetIntersection(SRect const& other) const;
    // An overlap of non-zero width and height; touching edges do not count.
    bool Intersects(SRect const& other) const;
    // Grows to cover both; an all-zero rectangle counts as the origin.
    void Union(SRect const& r);
    // The parts of this rectangle outside inner: corners first (top-left,
    // top-right, bottom-left, bottom-right), then the top, bottom, left and
    // right edges, each only when not empty.
    std::vector<SRect> Subtract(SRect const& inner) const;
    // "x1,y1 - x2,y2" with two decimals, for diagnostics.
    wxString ToStr() const;
};

// A possibly rotated box of up to nine points, indexed by BoxPoint.
struct SBox {
    static int const MaxPoints = 9;

    double x[MaxPoints];
    double y[MaxPoints];
    int count;

    // All points (0, 0). A count outside 0 to 9 is a caller's fault: it asserts
    // in debug builds and is brought into that range otherwise.
    explicit SBox(int count = 0);
    SBox(SBox const& other, int count);
    SBox(SRect const& rect, int count);
    SBox(SPoint const& centre, SSize const& size, int count);

    int GetCount() const { return count; }
    // Indices are 0 to 8; another index asserts in debug builds and otherwise
    // reads (0, 0) or stores nothing.
    SPoint GetPoint(int i) const;
    wxPoint GetWxPoint(int i) const;
    void SetPoint(int i, SPoint const& p);

    // Moves the points in use.
    void Translate(double dx, double dy);
    // The smallest rectangle holding the corners and the centre.
    SRect GetBoundingRect() const;
    // Corners 0, 1, 2, 3 and 0 again.
    SPoints GetFrame() const;
    // Right-hand points one pixel right, lower points one pixel down; the centre stays.
    SBox RoundScreen() const;

private:
    void Fill(SRect const& rect);
};

// A polygon of at most 20 points with their integer forms (truncated toward zero).
struct SPoints {
    static int const MaxPoints = 20;

    SPoint points[MaxPoints];
    wxPoint wxPoints[MaxPoints];
    int count;

    SPoints() : count(0) {}
    // The box's points in use; the count given, or the box's for a count below 1.
    explicit SPoints(SBox const& box, int count = 0);

    SPoints& Clear() { count = 0; return *this; }
    int GetCount() const { return count; }
    // A 21st point asserts in debug builds and is dropped otherwise.
    void AddPoint(SPoint const& p);
};

// Border widths of a nine-part image.
struct SMargins {
    double top;
    double left;
    double right;
    double bottom;

    SMargins() : top(0), left(0), right(0), bottom(0) {}
    SMargins(double l, double t, double r, double b) : top(t), left(l), right(r), bottom(b) {}
};

// Direction from one point to another in [0, 2π), clockwise in y-down
// coordinates; 0 for equal points.
double GetRadianBetween2Points(SPoint const& from, SPoint const& to);
double DegreeToRadian(double degrees);
double RadianToDegree(double radians);
// The angle truncated to whole degrees is a multiple of 90.
bool IsDegree90orPOW(double degrees);
SPoint GetMaxPoint(SPoint const& a, SPoint const& b);
SPoint GetMinPoint(SPoint const& a, SPoint const& b);
double Length(SPoint const& p);
SPoint Normalize(SPoint const& p);
double Round(double v);
bool IsEqual(double a, double b, double epsilon = 0.0001);
bool IsZero(double v, double epsilon = 0.0001);
bool IsZeroOrLarger(double v, double epsilon = 0.0001);
bool CollisionRectRect(SRect const& a, SRect const& b);
bool CollisionRectCircle(SRect const& rect, SPoint const& centre, double diameter);
bool CollisionCircleCircle(SPoint const& c1, double d1, SPoint const& c2, double d2);
// size scaled to fit into area with its proportions kept.
SSize GetFittingSize(SSize const& area, SSize const& size);

} // namespace graphics

#endif
