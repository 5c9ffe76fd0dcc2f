// Small numeric utilities: greatest common divisor and rounding, the MT19937
// random number generator, integer points, sizes, rectangles and margins.
#ifndef ZUVO_MATH_H
#define ZUVO_MATH_H

#include <cstdint>

#include "zuvo/core/Global.h"

namespace zuvo {

class ZUVO_API CMath {
public:
    // Euclid's algorithm with the truncating remainder; the signs are not
    // normalised (12 and -18 give -6). 1 when either value is 0.
    static int calcGCD(int a, int b);
    // floor(x + 0.5): halves go towards positive infinity. NaN and results
    // outside the int range give INT_MIN.
    static int roundToInt(double x);
};

// The 32-bit Mersenne Twister MT19937 as in its 2002 reference implementation.
class ZUVO_API CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    static const int StateSize = 624;

    // Seeded with the low 32 bits of the time manager's current time.
    CMersenneTwisterRandomNumberGenerator();
    explicit CMersenneTwisterRandomNumberGenerator(unsigned int seed);
    // Not seeded: the first number seeds it with 5489, the reference default.
    explicit CMersenneTwisterRandomNumberGenerator(CNil const&);

    void seed(unsigned int value);
    // Seeds with an array of values. The first value is read even when the
    // length is 0 or less; a null key counts as the one value 0.
    void seed(unsigned int const* key, int length);
    uint32_t generateUInt32();

    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CMersenneTwisterRandomNumberGenerator)

private:
    void twist();

    uint32_t m_state[StateSize];
    // The next state word to temper; StateSize + 1 before the first seeding.
    int32_t m_index;
};

class ZUVO_API CPoint {
public:
    CPoint() : x(0), y(0) {}
    CPoint(int px, int py) : x(px), y(py) {}
    bool operator==(CPoint const& other) const { return x == other.x && y == other.y; }
    bool operator!=(CPoint const& other) const { return !(*this == other); }

    int x;
    int y;
};

class ZUVO_API CSize {
public:
    CSize() : width(0), height(0) {}
    CSize(int w, int h) : width(w), height(h) {}
    bool operator==(CSize const& other) const { return width == other.width && height == other.height; }
    bool operator!=(CSize const& other) const { return !(*this == other); }

    int width;
    int height;
};

// Covers the columns x to x + width - 1 and the rows y to y + height - 1; a width
// or height of 0 or less makes it empty.
class ZUVO_API CRect {
public:
    CRect() : x(0), y(0), width(0), height(0) {}
    CRect(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}
    bool operator==(CRect const& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(CRect const& other) const { return !(*this == other); }

    // Share at least one column and one row.
    bool intersects(CRect const& other) const;
    // Edge neighbours: one starts in the column (row) right after the other's
    // last, and they overlap on the other axis. Corners alone do not touch.
    bool touches(CRect const& other) const;
    // The point lies just outside one of the edges, not at a corner.
    bool touches(CPoint const& point) const;
    // Grows this rectangle to cover the other, empty or not.
    CRect calcBoundingRect(CRect const& other) const;
    // The common part, or (0, 0, 0, 0) when there is none.
    CRect calcIntersection(CRect const& other) const;

    int x;
    int y;
    int width;
    int height;
};

// Margins of the four sides, in the order left, top, right, bottom.
class ZUVO_API CMargins {
public:
    CMargins() : left(0), top(0), right(0), bottom(0) {}
    CMargins(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(CMargins const& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(CMargins const& other) const { return !(*this == other); }

    int left;
    int top;
    int right;
    int bottom;
};

} // namespace zuvo

#endif
