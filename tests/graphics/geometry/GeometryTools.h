// Geometry for the graphic model's tests: pi and sizes compared within a
// tolerance.
#ifndef GRAPHICS_TESTS_MODEL_GEOMETRYTOOLS_H
#define GRAPHICS_TESTS_MODEL_GEOMETRYTOOLS_H

#include <gtest/gtest.h>

#include "graphics/geometry/Geometry.h"

namespace graphicstest {

inline constexpr double Pi = 3.141592653589793;

inline void ExpectSize(graphics::SSize expected, graphics::SSize actual, double tolerance = 1e-9) {
    EXPECT_NEAR(expected.width, actual.width, tolerance);
    EXPECT_NEAR(expected.height, actual.height, tolerance);
}

} // namespace graphicstest

#endif
