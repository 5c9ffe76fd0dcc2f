#include <clocale>

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    // Threads need wxWidgets' thread support, as under the application object.
    wxInitializer wx;
    if (!wx.IsOk()) return 2;
    return RUN_ALL_TESTS();
}
