#include <gtest/gtest.h>

#include <clocale>

#include "Fakes.h"

int main(int argc, char** argv) {
    setlocale(LC_ALL, "C.UTF-8");
    // The fakes stand in for the process-wide services before their first use.
    zuvo::IStringLocalizer::setCreationFunction(&errors_test::createFakeLocalizer);
    zuvo::ISystem::setCreationFunction(&errors_test::createFakeSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
