#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "FakeClock.h"
#include "zuvo/services/Math.h"

using namespace zuvo;

namespace {

TEST(Math, GreatestCommonDivisor) {
    struct Case {
        int a, b, expected;
    };
    Case cases[] = {
        {0, 7, 1},       {7, 0, 1},       {0, 0, 1},          {12, 18, 6},      {18, 12, 6},
        {7, 7, 7},       {5, 3, 1},       {12, -18, -6},      {-12, 18, 6},     {-12, -18, -6},
        {INT_MIN, -1, -1}, {-1, INT_MIN, -1}, {INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX},
        {100, 20, 20},   {20, 100, 20},
    };
    for (Case const& c : cases) EXPECT_EQ(c.expected, CMath::calcGCD(c.a, c.b)) << c.a << ", " << c.b;
}

TEST(Math, RoundToInt) {
    struct Case {
        double x;
        int expected;
    };
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    Case cases[] = {
        {0.5, 1},    {-0.5, 0},  {-1.5, -1}, {1.4999, 1}, {2.5, 3}, {-2.5, -2}, {-2.6, -3},
        {0.49999999999999994, 1}, {0.0, 0},  {-0.0, 0},    {2147483646.6, INT_MAX},
        {-2147483648.4, INT_MIN}, {2147483647.5, INT_MIN}, {1e300, INT_MIN}, {-1e300, INT_MIN},
        {nan, INT_MIN}, {inf, INT_MIN}, {-inf, INT_MIN},
    };
    for (Case const& c : cases) EXPECT_EQ(c.expected, CMath::roundToInt(c.x)) << c.x;
}

TEST(MersenneTwister, SingleSeedFollowsTheReference) {
    CMersenneTwisterRandomNumberGenerator seeded(5489u);
    CMersenneTwisterRandomNumberGenerator unseeded(nil);
    std::mt19937 reference;  // seed 5489
    for (int i = 0; i < 2000; ++i) {
        uint32_t expected = reference();
        ASSERT_EQ(expected, seeded.generateUInt32()) << i;
        ASSERT_EQ(expected, unseeded.generateUInt32()) << i;
    }

    for (unsigned int seed : {0u, 1u, 4357u, 0xffffffffu}) {
        CMersenneTwisterRandomNumberGenerator generator(seed);
        std::mt19937 expected(seed);
        for (int i = 0; i < 1300; ++i) ASSERT_EQ(expected(), generator.generateUInt32()) << seed << " " << i;
    }
}

TEST(MersenneTwister, ReseedingRestartsTheSequence) {
    CMersenneTwisterRandomNumberGenerator generator(77u);
    uint32_t first[700];
    for (uint32_t& value : first) value = generator.generateUInt32();
    generator.seed(77u);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(first[i], generator.generateUInt32()) << i;
}

TEST(MersenneTwister, ArraySeedFollowsTheReference) {
    // The reference program's key and the start of its published output.
    unsigned int const key[] = {0x123, 0x234, 0x345, 0x456};
    CMersenneTwisterRandomNumberGenerator generator(1u);
    generator.seed(key, 4);
    uint32_t const expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t value : expected) EXPECT_EQ(value, generator.generateUInt32());

    // A length of 0 still reads the first value, as a key of that one value.
    unsigned int const one[] = {0x123};
    CMersenneTwisterRandomNumberGenerator a(1u);
    CMersenneTwisterRandomNumberGenerator b(1u);
    a.seed(one, 0);
    b.seed(one, 1);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(b.generateUInt32(), a.generateUInt32());
    // A long key mixes every value in.
    unsigned int longKey[700];
    for (unsigned int i = 0; i < 700; ++i) longKey[i] = i * 2654435761u;
    a.seed(longKey, 700);
    longKey[699] ^= 1u;
    b.seed(longKey, 700);
    EXPECT_NE(a.generateUInt32(), b.generateUInt32());
}

TEST(MersenneTwister, ClockSeededGeneratorAndGlobalInstance) {
    unsigned int low = static_cast<unsigned int>(math_test::FakeNow & 0xffffffffLL);
    CMersenneTwisterRandomNumberGenerator fromClock;
    CMersenneTwisterRandomNumberGenerator expected(low);
    P<CMersenneTwisterRandomNumberGenerator>& global = CMersenneTwisterRandomNumberGenerator::getGlobalInstance();
    ASSERT_FALSE(global.isNull());
    EXPECT_EQ(&global, &CMersenneTwisterRandomNumberGenerator::getGlobalInstance());
    CMersenneTwisterRandomNumberGenerator again(low);
    for (int i = 0; i < 1000; ++i) {
        uint32_t value = expected.generateUInt32();
        ASSERT_EQ(value, fromClock.generateUInt32()) << i;
        ASSERT_EQ(again.generateUInt32(), global->generateUInt32()) << i;
    }
}

TEST(Rect, OverlapAndNeighbours) {
    CRect r(0, 0, 10, 10);
    struct Case {
        CRect other;
        bool intersects, touches;
    };
    Case cases[] = {
        {CRect(9, 9, 5, 5), true, false},    {CRect(10, 0, 5, 5), false, true},
        {CRect(0, 10, 10, 3), false, true},  {CRect(10, 10, 5, 5), false, false},
        {CRect(-5, 2, 5, 3), false, true},   {CRect(3, -4, 2, 4), false, true},
        {CRect(2, 2, 3, 3), true, false},    {CRect(-3, -3, 20, 20), true, false},
        {CRect(20, 0, 5, 5), false, false},  {CRect(-5, -5, 5, 5), false, false},
        {CRect(0, 0, 10, 5), true, false},   {CRect(-5, -5, 20, 5), false, true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.intersects, r.intersects(c.other)) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.intersects, c.other.intersects(r)) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.touches, r.touches(c.other)) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.touches, c.other.touches(r)) << c.other.x << "," << c.other.y;
    }
    // A negative width still spans its columns for the overlap test, and its
    // start meets this rectangle's end.
    EXPECT_TRUE(r.intersects(CRect(10, 0, -5, 10)));
    EXPECT_TRUE(r.touches(CRect(10, 0, -5, 10)));
    // Far edges never overflow.
    CRect huge(INT_MAX - 5, INT_MAX - 5, 10, 10);
    EXPECT_FALSE(r.intersects(huge));
    EXPECT_TRUE(huge.intersects(CRect(INT_MAX - 1, INT_MAX - 1, 1, 1)));
}

TEST(Rect, PointNeighbours) {
    CRect r(0, 0, 10, 10);
    struct Case {
        CPoint point;
        bool touches;
    };
    Case cases[] = {
        {CPoint(-1, 0), true},  {CPoint(10, 9), true},  {CPoint(0, -1), true},   {CPoint(9, 10), true},
        {CPoint(-1, 9), true},  {CPoint(5, 10), true},  {CPoint(-1, -1), false}, {CPoint(5, 5), false},
        {CPoint(10, 10), false}, {CPoint(-1, 10), false}, {CPoint(11, 5), false}, {CPoint(0, 0), false},
    };
    for (Case const& c : cases) EXPECT_EQ(c.touches, r.touches(c.point)) << c.point.x << "," << c.point.y;
}

TEST(Rect, IntersectionAndBounds) {
    CRect r(0, 0, 10, 10);
    EXPECT_EQ(CRect(5, 5, 5, 5), r.calcIntersection(CRect(5, 5, 10, 10)));
    EXPECT_EQ(CRect(0, 0, 0, 0), r.calcIntersection(CRect(10, 0, 5, 5)));
    EXPECT_EQ(CRect(2, 3, 4, 5), r.calcIntersection(CRect(2, 3, 4, 5)));
    EXPECT_EQ(CRect(0, 0, 0, 0), CRect(7, 7, 0, 0).calcIntersection(r));

    EXPECT_EQ(CRect(0, 0, 20, 20), r.calcBoundingRect(CRect(20, 20, 0, 0)));
    EXPECT_EQ(CRect(-5, -2, 15, 12), r.calcBoundingRect(CRect(-5, -2, 1, 1)));
    EXPECT_EQ(r, r.calcBoundingRect(CRect(2, 2, 3, 3)));
    EXPECT_EQ(CRect(-5, 0, 15, 10), r.calcBoundingRect(CRect(-5, 3, 0, 0)));
}

} // namespace
