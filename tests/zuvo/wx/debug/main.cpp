#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The debug output writes in the locale's encoding.
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
