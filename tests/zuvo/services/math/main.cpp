#include <clocale>

#include <gtest/gtest.h>

#include "FakeClock.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // The clock stands in for the time service before its first use.
    zuvo::ITimeManager::setCreationFunction(&math_test::createFakeClock);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
