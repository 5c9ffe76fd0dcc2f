#include <clocale>

#include <gtest/gtest.h>

#include "support.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    streamtest::makeTestFolder();
    // The fake system stands in for the platform's before its first use.
    zuvo::ISystem::setCreationFunction(&streamtest::createFakeSystem);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    streamtest::removeTestFolder();
    return result;
}
