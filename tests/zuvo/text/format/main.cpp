#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Numbers print with "." and the code page is UTF-8 unless a test sets another locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
