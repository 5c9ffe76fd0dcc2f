#include <clocale>

#include <gtest/gtest.h>

#include "zuvo/gui/support/FakeViewCores.h"

namespace {

// The process-wide window system of these tests hands out named cursors.
zuvo::PT<zuvo::gui::IWindowSystem> createTestGlobalWindowSystem() {
    return zuvo::PT<zuvo::gui::IWindowSystem>(zuvo::newObj<gui_test::CCursorWindowSystem>());
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::gui::IWindowSystem::setCreationFunction(&createTestGlobalWindowSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
