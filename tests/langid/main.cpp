#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Case folding of ids goes through the C library: pin the locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
