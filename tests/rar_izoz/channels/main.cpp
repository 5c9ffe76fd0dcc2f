#include <clocale>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "rar_izoz/channels/fixtures.h"
#include "zuvo/services/System.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    // The clock that the channels ask is the tests' own, set before first use.
    zuvo::ITimeManager::setCreationFunction(+[]() -> zuvo::PT<zuvo::ITimeManager> {
        return zuvo::newObj<channeltest::CFakeClock>();
    });
    // The system object (file paths of the settings stores) starts wxWidgets
    // on this thread (not for the mere listing of the tests, which has no display).
    if (!GTEST_FLAG_GET(list_tests)) zuvo::ISystem::getGlobalInstance();
    return RUN_ALL_TESTS();
}
