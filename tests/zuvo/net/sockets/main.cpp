#include <gtest/gtest.h>
#include <wx/init.h>

#include "zuvo/net/NetTestSupport.h"

int main(int argc, char** argv) {
    nettest::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    // The framework's threads and system object stand on wxWidgets.
    wxInitializer wx;
    if (!wx.IsOk()) return 2;
    return RUN_ALL_TESTS();
}
