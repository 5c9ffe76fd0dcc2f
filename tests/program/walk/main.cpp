// Entry of the program's tests: each process gets a display of its own, so
// the windows looked for and the keys sent meet no other test's windows.
#include <gtest/gtest.h>

#include "support/private_display.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    testsupport::startPrivateDisplay();
    int const result = RUN_ALL_TESTS();
    testsupport::stopPrivateDisplay();
    return result;
}
