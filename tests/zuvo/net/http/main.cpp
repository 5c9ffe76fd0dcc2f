#include <clocale>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    // Names that do not exist give up after one short try.
    setenv("RES_OPTIONS", "timeout:1 attempts:1", 1);
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    // The framework's threads and system object stand on wxWidgets.
    wxInitializer wx;
    if (!wx.IsOk()) return 2;
    return RUN_ALL_TESTS();
}
