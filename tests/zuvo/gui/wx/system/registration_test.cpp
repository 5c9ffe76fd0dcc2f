// The default sub-systems of the wx window system and its life with them.
#include <gtest/gtest.h>

#include "zuvo/Errors.h"
#include "zuvo/gui/wx/MessageBox.h"

#include "system_support.h"

using namespace systest;

namespace {

// What addDefaultFactories registers.
std::vector<String> defaultNames() {
    return {IMessageBoxFactory::SysType};
}

} // namespace

TEST(WindowSystemRegistration, EveryDefaultNameHasItsObject) {
    P<CWindowSystem> system = makeSystem();
    for (String const& name : defaultNames()) {
        P<IBase> object = system->getSubSystemLax(name);
        EXPECT_TRUE(object) << text(name);
        EXPECT_EQ(object.get(), system->getSubSystem(name).get());
        P<IEnum> all = system->getSubSystemEnum(name);
        int count = 0;
        while (all->hasMore()) {
            all->next();
            ++count;
        }
        EXPECT_EQ(1, count) << text(name);
    }
    P<IBase> factory = system->getSubSystem(IMessageBoxFactory::SysType);
    EXPECT_TRUE(dynamic_cast<CMessageBoxFactory*>(factory.get()));
}

TEST(WindowSystemRegistration, NamesWithoutAFactoryRaiseTheBasesError) {
    P<CWindowSystem> system = makeSystem();
    for (char const* name : {"zuvo.gui.CoreCheckBoxFactory", "zuvo.gui.CoreSelectFieldFactory",
                             "zuvo.gui.CoreSliderBarFactory", "zuvo.gui.CoreTabViewFactory",
                             "zuvo.gui.CoreDropListFactory", "zuvo.gui.CoreImageButtonFactory"}) {
        EXPECT_FALSE(system->getSubSystemLax(String(name))) << name;
        try {
            system->getSubSystem(String(name));
            ADD_FAILURE() << "no error for " << name;
        } catch (CNoSuchObjectError const& error) {
            EXPECT_EQ(std::string("No core window factory of type ") + name + " was found.", error.what());
        }
    }
}

TEST(WindowSystemRegistration, TheFactoriesTakeNoReferenceOnTheSystem) {
    P<CWindowSystem> system = newObj<CWindowSystem>();
    int const before = system->getRefCount();
    system->addDefaultFactories();
    EXPECT_EQ(before, system->getRefCount());
    // The system goes with its last reference, the factories with it.
    P<IBase> factory = system->getSubSystem(IMessageBoxFactory::SysType);
    int const factoryRefs = dynamic_cast<CObject*>(factory.get())->getRefCount();
    system = nullptr;
    EXPECT_EQ(factoryRefs - 1, dynamic_cast<CObject*>(factory.get())->getRefCount());
}

TEST(WindowSystemRegistration, AddedSubSystemsStandBesideTheDefaults) {
    P<CWindowSystem> system = makeSystem();
    P<IMessageBoxFactory> other = newObj<CMessageBoxFactory>();
    P<IBase> first = system->getSubSystem(IMessageBoxFactory::SysType);
    system->addSubSystem(IMessageBoxFactory::SysType, other);
    EXPECT_EQ(first.get(), system->getSubSystem(IMessageBoxFactory::SysType).get());
    EXPECT_TRUE(system->removeSubSystem(IMessageBoxFactory::SysType, first));
    EXPECT_EQ(dynamic_cast<IBase*>(other.get()), system->getSubSystem(IMessageBoxFactory::SysType).get());
    EXPECT_FALSE(system->removeSubSystem(IMessageBoxFactory::SysType, first));
}
