#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // GTK's accessibility bridge leaks at start-up; these tests need none.
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The platform's system object, as in the program (not for the mere
    // listing of the tests, which runs without a display, nor for the
    // scenarios that tests start in processes of their own: those that need
    // it make it when they first use it).
    bool const scenario = GTEST_FLAG_GET(filter).rfind("Child.", 0) == 0;
    if (!GTEST_FLAG_GET(list_tests) && !scenario) zuvo::ISystem::getGlobalInstance();
    int result = RUN_ALL_TESTS();
    disktest::removeTree(disktest::scratchFolder());
    return result;
}
