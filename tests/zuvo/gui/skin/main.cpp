#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "zuvo/services/System.h"
#include "zuvo/services/Timer.h"
#include "zuvo/gui/support/FakeTimerManager.h"

#include "CoreWindowFixture.h"
#include "PackageFakes.h"
#include "SkinTestSupport.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // GTK's accessibility bridge leaks at start-up; these tests need none.
    setenv("NO_AT_BRIDGE", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // No back-end: fonts and the default font come from recording fakes.
    zuvo::gui::IFontFactory::setCreationFunction(&skintest::createRecordingFontFactory);
    zuvo::gui::IWindowSystem::setCreationFunction(&skintest::createDefaultFontWindowSystem);
    // Shift is held when a test says so.
    zuvo::IKeyboardManager::setCreationFunction(&skintest::createFakeKeyboard);
    // Timers fire only when a test ticks them.
    zuvo::ITimerManager::setCreationFunction(&gui_test::createFakeTimerManager);
    // The platform's system object makes the file streams (not for the mere
    // listing of the tests, which runs without a display).
    if (!GTEST_FLAG_GET(list_tests)) zuvo::ISystem::getGlobalInstance();
    int result = RUN_ALL_TESTS();
    skintest::removeTree(skintest::scratchFolder());
    return result;
}
