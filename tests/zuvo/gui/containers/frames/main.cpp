#include <clocale>

#include <gtest/gtest.h>

#include "FrameTests.h"

namespace gui_test {

SFakeFrames& globalFrames() {
    static SFakeFrames frames("global");
    return frames;
}

} // namespace gui_test

namespace {

// The process-wide window system of these tests: a fake with the frame and
// control factories.
zuvo::PT<zuvo::gui::IWindowSystem> createTestGlobalWindowSystem() {
    return zuvo::PT<zuvo::gui::IWindowSystem>(gui_test::globalFrames().system());
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::gui::IWindowSystem::setCreationFunction(&createTestGlobalWindowSystem);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
