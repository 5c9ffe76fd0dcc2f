#include <clocale>

#include <gtest/gtest.h>

#include "chf/disk_files.h"

int main(int argc, char** argv) {
    // Paths and the comparison of ids pass through the C library's locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    chftest::useTestSystem();
    chftest::fileStreamFactory();
    ::testing::InitGoogleTest(&argc, argv);
    int const result = RUN_ALL_TESTS();
    chftest::removeScratchFolder();
    return result;
}
