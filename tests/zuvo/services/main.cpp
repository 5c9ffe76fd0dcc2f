#include <clocale>

#include <gtest/gtest.h>

#include "Fakes.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // The fakes stand in for the process-wide services before their first use.
    zuvo::ITimeManager::setCreationFunction(&services_test::createFakeClock);
    zuvo::IKeyboardManager::setCreationFunction(&services_test::createFakeKeyboard);
    zuvo::ISystem::setCreationFunction(&services_test::createFakeSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
