#include <clocale>

#include <gtest/gtest.h>

#include "Fakes.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // The fake stands in for the system service before its first use.
    zuvo::ISystem::setCreationFunction(&values_test::createFakeSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
