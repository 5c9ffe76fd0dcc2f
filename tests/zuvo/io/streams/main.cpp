#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/io/StreamManager.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // The platform's system starts GTK, whose accessibility bridge leaks at start-up.
    setenv("NO_AT_BRIDGE", "1", 1);
    streamtest::makeTestFolder();
    // The fake system stands in for the platform's before its first use.
    zuvo::ISystem::setCreationFunction(&streamtest::createFakeSystem);
    // Without back-ends: the emulator tests decide which factory serves their files.
    zuvo::IStreamManager::setCreationFunction(
        +[]() -> zuvo::PT<zuvo::IStreamManager> { return zuvo::newObj<zuvo::CStreamManager>(); });
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    streamtest::removeTestFolder();
    return result;
}
