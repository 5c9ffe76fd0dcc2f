// The default sub-systems of the wx window system and its life with them.
#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/controls/EditField.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/wx/cores/CoreButton.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/wx/MessageBox.h"

#include "system_support.h"

using namespace systest;

namespace {

// What addDefaultFactories registers.
std::vector<String> defaultNames() {
    return {String("zuvo.gui.CoreFrameWindowFactory"),       String("zuvo.gui.CoreModalFrameWindowFactory"),
            String("zuvo.gui.CoreButtonFactory"),            String("zuvo.gui.CoreTextFieldFactory"),
            String("zuvo.gui.CoreTextAreaFactory"),          String("zuvo.gui.CoreEditFieldFactory"),
            String("zuvo.gui.CoreCanvasWindowFactory"),      String("zuvo.gui.CoreScrollPanelFactory"),
            String("zuvo.gui.CoreScrollContentPanelFactory"), String("zuvo.gui.CoreScrollTopPanelFactory"),
            String("zuvo.gui.CoreProgressBarFactory"),       String("zuvo.gui.MessageBoxFactory")};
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
    EXPECT_EQ(12u, defaultNames().size());
    EXPECT_TRUE(dynamic_cast<CCoreButtonFactory*>(system->getSubSystem(ICoreButtonFactory::SysType).get()));
    EXPECT_TRUE(tryCast<ICoreFrameWindowFactory>(system->getSubSystem(ICoreFrameWindowFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreModalFrameWindowFactory>(
        system->getSubSystem(ICoreModalFrameWindowFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreEditFieldFactory>(system->getSubSystem(ICoreEditFieldFactory::SysType).get(), true));
    EXPECT_TRUE(
        tryCast<ICoreCanvasWindowFactory>(system->getSubSystem(ICoreCanvasWindowFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreTextFieldFactory>(system->getSubSystem(ICoreTextFieldFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreTextAreaFactory>(system->getSubSystem(ICoreTextAreaFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreScrollPanelFactory>(system->getSubSystem(ICoreScrollPanelFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreScrollContentPanelFactory>(
        system->getSubSystem(ICoreScrollContentPanelFactory::SysType).get(), true));
    EXPECT_TRUE(
        tryCast<ICoreScrollTopPanelFactory>(system->getSubSystem(ICoreScrollTopPanelFactory::SysType).get(), true));
    EXPECT_TRUE(tryCast<ICoreProgressBarFactory>(system->getSubSystem(ICoreProgressBarFactory::SysType).get(), true));
}

TEST(WindowSystemRegistration, AControlLinkedInTheSystemGetsItsCoreFromTheRegisteredFactory) {
    P<CWindowSystem> system = makeSystem();
    P<CWXTestFrame> frame = newObj<CWXTestFrame>(system.get());
    P<CProgressBar> bar = newObj<CProgressBar>(frame.get());
    ASSERT_TRUE(bar->hasDisplayLink());
    P<IBase> native = bar->getNativeWindow();
    IWXCoreWindow* core = tryCast<IWXCoreWindow>(native.get(), true);
    ASSERT_TRUE(core);
    ASSERT_TRUE(core->getWxWindow());
    EXPECT_EQ(frame->frame(), core->getWxWindow()->GetParent());
    bar->removeFromParentWindow();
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
    P<IBase> factory = system->getSubSystem(ICoreButtonFactory::SysType);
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
