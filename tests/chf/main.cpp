#include <clocale>

#include <gtest/gtest.h>

#include "disk_files.h"

int main(int argc, char** argv) {
    // Paths pass through the code page of the locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    chftest::useTestSystem();
    chftest::fileStreamFactory();
    ::testing::InitGoogleTest(&argc, argv);
    int const result = RUN_ALL_TESTS();
    chftest::removeScratchFolder();
    return result;
}
