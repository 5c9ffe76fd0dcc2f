#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "zuvo/net/NetTestSupport.h"

int main(int argc, char** argv) {
    nettest::prepareProcess();
    // Lookups of names that do not exist give up after one short try, before
    // the C library reads its resolver options.
    setenv("RES_OPTIONS", "timeout:1 attempts:1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk()) return 2;
    return RUN_ALL_TESTS();
}
