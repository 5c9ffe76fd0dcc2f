#include <clocale>

#include <gtest/gtest.h>

#include "zuvo/gui/support/TestWindows.h"

namespace {

// The process-wide window system of these tests: a fake with the fake core
// factory, registered as "default" as the back-end's one is.
zuvo::PT<zuvo::gui::IWindowSystem> createTestGlobalWindowSystem() {
    gui_test::SFakeGui gui("global");
    zuvo::gui::CWindowSystemRegistry::getGlobalInstance()->windowSystems.set(
        zuvo::String("default"), zuvo::P<zuvo::gui::IWindowSystem>(gui.system.get()));
    return zuvo::PT<zuvo::gui::IWindowSystem>(gui.system.get());
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::gui::IWindowSystem::setCreationFunction(&createTestGlobalWindowSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
