#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "zuvo/services/System.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // GTK's accessibility bridge leaks at start-up; these tests need none.
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Processes are started on the GUI thread of a running wxWidgets (not for
    // the mere listing of the tests, which runs without a display).
    if (!GTEST_FLAG_GET(list_tests)) zuvo::ISystem::getGlobalInstance();
    return RUN_ALL_TESTS();
}
