// The cell view's tests run over a fake clock, fake timers, a fake keyboard
// and a thread manager that counts sleeps; all are registered before first use.
#include <clocale>

#include <gtest/gtest.h>

#include "CellViewFixture.h"

namespace {

zuvo::PT<zuvo::gui::IWindowSystem> createTestGlobalWindowSystem() {
    return zuvo::PT<zuvo::gui::IWindowSystem>(zuvo::newObj<gui_test::CCursorWindowSystem>());
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::gui::IWindowSystem::setCreationFunction(&createTestGlobalWindowSystem);
    zuvo::ITimeManager::setCreationFunction(&gui_test::createFakeClock);
    zuvo::ITimerManager::setCreationFunction(&gui_test::createFakeTimerManager);
    zuvo::IKeyboardManager::setCreationFunction(&gui_test::createFakeKeyboard);
    zuvo::IThreadManager::setCreationFunction(&gui_test::createSleepCountingThreads);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
