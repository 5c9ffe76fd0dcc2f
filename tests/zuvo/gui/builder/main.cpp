/*
 * Starts the test program: it registers the functions that create the window system and the
 * localizer, then hands control to GoogleTest. The window system comes into being on first demand,
 * with the fake core factories added to it as sub systems, so windows that look up a factory there
 * get fake cores. Both registrations precede RUN_ALL_TESTS(), since a test may ask for either
 * service at once.
 */
#include <clocale>

#include <gtest/gtest.h>

#include "zuvo/gui/containers/frames/FrameTests.h"
#include "zuvo/gui/support/FakeViewCores.h"

#include "BuilderTests.h"

namespace {

// The process-wide window system of these tests: stock cursors by kind, the
// frame core factories, since frames link themselves when they are made, and
// the date-time picker's factory for pickers linked into a frame.
struct SGlobalGui {
    SGlobalGui()
        : factory(zuvo::newObj<gui_test::CFakeCoreFactory>("global")),
          system(zuvo::newObj<gui_test::CCursorWindowSystem>("global")),
          frames(zuvo::newObj<gui_test::CFakeFrameCoreFactory>(factory->log.get(), "global")) {
        using namespace zuvo::gui;
        system->addSubSystem(gui_test::ITestCoreWindowFactory::SysType, factory);
        system->addSubSystem(ICoreFrameWindowFactory::SysType, static_cast<ICoreFrameWindowFactory*>(frames.get()));
        system->addSubSystem(ICoreModalFrameWindowFactory::SysType,
                             static_cast<ICoreModalFrameWindowFactory*>(frames.get()));
        builder_test::addPickerFactory(factory->log.get(), system.get());
    }

    // Has to stay declared ahead of frames, whose initializer reads factory->log; members are
    // initialised in declaration order.
    zuvo::P<gui_test::CFakeCoreFactory> factory;
    zuvo::P<gui_test::CCursorWindowSystem> system;
    zuvo::P<gui_test::CFakeFrameCoreFactory> frames;
};

SGlobalGui& globalGui() {
    // Built on the first call and never deleted, so the fakes are still there while other static
    // objects are destroyed at exit.
    static SGlobalGui* gui = new SGlobalGui();
    return *gui;
}

zuvo::PT<zuvo::gui::IWindowSystem> createTestGlobalWindowSystem() {
    return zuvo::PT<zuvo::gui::IWindowSystem>(globalGui().system.get());
}

zuvo::PT<zuvo::IStringLocalizer> createTestLocalizer() {
    return zuvo::PT<zuvo::IStringLocalizer>(zuvo::newObj<builder_test::CRecordingLocalizer>());
}

} // namespace

namespace gui_test {

SFakeFrames& globalFrames() {
    static SFakeFrames frames("unused");
    return frames;
}

} // namespace gui_test

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::gui::IWindowSystem::setCreationFunction(&createTestGlobalWindowSystem);
    zuvo::IStringLocalizer::setCreationFunction(&createTestLocalizer);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
