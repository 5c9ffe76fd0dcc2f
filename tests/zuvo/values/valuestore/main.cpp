#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "zuvo/wx/disk/support.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // GTK's accessibility bridge leaks at start-up; these tests need none.
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The platform's system object, as in the program (not for the mere
    // listing of the tests, which runs without a display).
    if (!GTEST_FLAG_GET(list_tests)) zuvo::ISystem::getGlobalInstance();
    int result = RUN_ALL_TESTS();
    disktest::removeTree(disktest::scratchFolder());
    return result;
}
