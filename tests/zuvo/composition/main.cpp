#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "Fakes.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // The platform's system starts GTK, whose accessibility bridge leaks at start-up.
    setenv("NO_AT_BRIDGE", "1", 1);
    // As a program registers its own localizer at start-up, before first use.
    zuvo::IStringLocalizer::setCreationFunction(&composition_test::createFakeLocalizer);
    zuvo::ISystem::setCreationFunction(&composition_test::createCountingSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
