#include <clocale>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "support.h"

namespace {

zuvo::PT<zuvo::ISystem> createTestSystem() {
    return zuvo::newObj<logtest::CTestSystem>();
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // Times in the expected lines are UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    // GTK's accessibility bridge leaks at start-up; these tests need none.
    setenv("NO_AT_BRIDGE", "1", 1);
    zuvo::ISystem::setCreationFunction(&createTestSystem);
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        // The test system is the platform's: wxWidgets starts ahead of it.
        zuvo::prepareGlobalSystem();
        zuvo::ISystem::getGlobalInstance();
    }
    int result = RUN_ALL_TESTS();
    disktest::removeTree(disktest::scratchFolder());
    return result;
}
