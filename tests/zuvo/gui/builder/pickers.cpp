// The date-time picker factory of the process-wide window system.
#include "zuvo/gui/window/WindowSystem.h"
#include "zuvo/gui/support/FakeMoreControlCores.h"

#include "BuilderTests.h"

namespace builder_test {

namespace {

P<gui_test::CFakeMoreControlCoreFactory>& pickerFactory() {
    static P<gui_test::CFakeMoreControlCoreFactory>* factory = new P<gui_test::CFakeMoreControlCoreFactory>();
    return *factory;
}

} // namespace

void addPickerFactory(gui_test::CCoreLog* log, IWindowSystem* system) {
    pickerFactory() = newObj<gui_test::CFakeMoreControlCoreFactory>(log, "global");
    system->addSubSystem(ICoreDateTimePickerFactory::SysType,
                         static_cast<ICoreDateTimePickerFactory*>(pickerFactory().get()));
}

std::vector<bool> pickerModes() {
    // The factory comes with the process-wide window system.
    IWindowSystem::getGlobalInstance();
    std::vector<bool> modes;
    for (auto const& creation : pickerFactory()->creations) {
        if (creation.kind == "datetimepicker") modes.push_back(creation.mode);
    }
    return modes;
}

} // namespace builder_test
