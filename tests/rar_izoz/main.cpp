#include <clocale>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "rar_izoz/support.h"
#include "zuvo/services/System.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    // Message boxes are recorded, not shown.
    zuvo::gui::IMessageBoxFactory::setCreationFunction(+[]() -> zuvo::PT<zuvo::gui::IMessageBoxFactory> {
        return zuvo::newObj<izoztest::CRecordingMessageBoxFactory>();
    });
    // The system object starts wxWidgets on this thread, which so becomes the
    // GUI thread (not for the mere listing of the tests, which has no display).
    if (!GTEST_FLAG_GET(list_tests)) zuvo::ISystem::getGlobalInstance();
    return RUN_ALL_TESTS();
}
