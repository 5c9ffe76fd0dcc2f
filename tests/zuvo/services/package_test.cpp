// Packages: life cycle, hooks, listeners and aspects.
#include <gtest/gtest.h>

#include "Packages.h"

using namespace zuvo;
using namespace services_test;

namespace {

struct Package : ::testing::Test {
    Journal journal;
    P<CTestPackage> package = newObj<CTestPackage>("pkg", &journal);
    P<CPackageRecorder> a = newObj<CPackageRecorder>("A", &journal);
    P<CPackageRecorder> b = newObj<CPackageRecorder>("B", &journal);
    P<CPackageRecorder> c = newObj<CPackageRecorder>("C", &journal);
};

TEST_F(Package, InitRunsOnceAndTellsListenersNewestFirst) {
    package->addPackageListenerWeak(a);
    package->addPackageListenerStrong(b);
    package->addPackageListenerWeak(c);
    EXPECT_FALSE(package->isInitialized());
    package->init();
    EXPECT_TRUE(package->isInitialized());
    package->init();
    EXPECT_EQ(journal, (Journal{"pkg.init", "C:up:pkg", "B:up:pkg", "A:up:pkg"}));

    journal.clear();
    package->deinit();
    EXPECT_FALSE(package->isInitialized());
    EXPECT_EQ(journal, (Journal{"pkg.deinit", "C:down:pkg", "B:down:pkg", "A:down:pkg"}));
    package->removePackageListener(a);
    package->removePackageListener(c);
}

TEST_F(Package, DeinitOfAPackageNeverInitialisedStillRunsAndTells) {
    package->addPackageListenerStrong(a);
    package->deinit();
    package->deinit();
    EXPECT_FALSE(package->isInitialized());
    EXPECT_EQ(journal, (Journal{"pkg.deinit", "A:down:pkg", "pkg.deinit", "A:down:pkg"}));
}

TEST_F(Package, HooksThatThrowLeaveTheStateAndTellNobody) {
    package->addPackageListenerStrong(a);
    package->onInit = [] { throwFrameworkError(); };
    EXPECT_THROW(package->init(), CError);
    EXPECT_FALSE(package->isInitialized());
    package->onInit = [] { throw ForeignError(); };
    EXPECT_THROW(package->init(), ForeignError);
    EXPECT_FALSE(package->isInitialized());
    package->onInit = nullptr;
    package->init();
    EXPECT_TRUE(package->isInitialized());

    package->onDeinit = [] { throwFrameworkError(); };
    EXPECT_THROW(package->deinit(), CError);
    EXPECT_TRUE(package->isInitialized());
    package->onDeinit = nullptr;
    package->deinit();
    EXPECT_FALSE(package->isInitialized());
    EXPECT_EQ(journal, (Journal{"pkg.init", "pkg.init", "pkg.init", "A:up:pkg", "pkg.deinit", "pkg.deinit",
                                "A:down:pkg"}));
}

TEST_F(Package, InitAndDeinitFromInsideTheHooksDoNothing) {
    package->onInit = [this] {
        package->init();
        package->deinit();
    };
    package->init();
    EXPECT_TRUE(package->isInitialized());
    package->onInit = nullptr;
    package->onDeinit = [this] {
        package->init();
        package->deinit();
    };
    package->deinit();
    EXPECT_FALSE(package->isInitialized());
    EXPECT_EQ(journal, (Journal{"pkg.init", "pkg.deinit"}));
}

TEST_F(Package, ListenerRegisteredTwiceIsToldTwiceAndRemovedOneByOne) {
    package->addPackageListenerWeak(a);
    package->addPackageListenerStrong(a);
    package->init();
    EXPECT_EQ(journal, (Journal{"pkg.init", "A:up:pkg", "A:up:pkg"}));
    EXPECT_TRUE(package->removePackageListener(a));
    EXPECT_TRUE(package->removePackageListener(a));
    EXPECT_FALSE(package->removePackageListener(a));
    // Null listeners are ignored.
    package->addPackageListenerWeak(nullptr);
    package->addPackageListenerStrong(nullptr);
    EXPECT_FALSE(package->removePackageListener(nullptr));
    journal.clear();
    package->deinit();
    EXPECT_EQ(journal, (Journal{"pkg.deinit"}));
}

TEST_F(Package, StrongListenersStayAliveWeakOnesDoNot) {
    Journal own;
    CPackageRecorder* strong = new CPackageRecorder("S", &own);
    package->addPackageListenerStrong(strong);
    strong->release();
    EXPECT_EQ(strong->getRefCount(), 1);
    package->init();
    EXPECT_EQ(own, (Journal{"S:up:pkg"}));

    package->addPackageListenerWeak(a);
    EXPECT_EQ(a->getRefCount(), 1);
    package->removePackageListener(a);
}

TEST_F(Package, AListenerRemovingItselfOrOthersDuringANotice) {
    package->addPackageListenerWeak(a);
    package->addPackageListenerWeak(b);
    package->addPackageListenerWeak(c);
    c->action = [this] {
        package->removePackageListener(c);
        package->removePackageListener(a);
    };
    package->init();
    EXPECT_EQ(journal, (Journal{"pkg.init", "C:up:pkg", "B:up:pkg"}));
    package->removePackageListener(b);
}

TEST_F(Package, DestroyingAPackageTellsNobody) {
    package->addPackageListenerStrong(a);
    package->init();
    journal.clear();
    package = nullptr;
    EXPECT_TRUE(journal.empty());
}

TEST_F(Package, CorePackageHasNoAspects) {
    P<CPackage> core = newObj<CPackage>();
    EXPECT_EQ(utf8(core->getName()), "zuvo");
    EXPECT_FALSE(core->initAspect(str("any")));
    EXPECT_FALSE(core->wasAspectInitialized(str("any")));
    core->init();
    EXPECT_TRUE(core->isInitialized());
}

TEST_F(Package, AspectsAreCountedPerSuccessAndComparedExactly) {
    package->accepted = {"Aspect", "aspect"};
    EXPECT_TRUE(package->initAspect(str("Aspect")));
    EXPECT_TRUE(package->initAspect(str("Aspect")));
    EXPECT_EQ(package->findInitializedAspect(str("Aspect")), 0);
    EXPECT_EQ(package->findInitializedAspect(str("aspect")), -1);
    EXPECT_TRUE(package->initAspect(str("aspect")));
    EXPECT_EQ(package->findInitializedAspect(str("aspect")), 2);

    EXPECT_TRUE(package->deinitAspect(str("Aspect")));
    EXPECT_TRUE(package->wasAspectInitialized(str("Aspect")));
    EXPECT_TRUE(package->deinitAspect(str("Aspect")));
    EXPECT_FALSE(package->wasAspectInitialized(str("Aspect")));
    EXPECT_TRUE(package->wasAspectInitialized(str("aspect")));

    journal.clear();
    // Not recorded: the hook is not asked.
    EXPECT_FALSE(package->deinitAspect(str("Aspect")));
    EXPECT_TRUE(journal.empty());
    // Refused by the hook: nothing is recorded, or the record stays.
    EXPECT_FALSE(package->initAspect(str("other")));
    EXPECT_FALSE(package->wasAspectInitialized(str("other")));
    package->accepted.clear();
    EXPECT_FALSE(package->deinitAspect(str("aspect")));
    EXPECT_TRUE(package->wasAspectInitialized(str("aspect")));
    EXPECT_EQ(journal, (Journal{"pkg.aspect+other", "pkg.aspect-aspect"}));
    // The record does not follow the life cycle.
    package->init();
    package->deinit();
    EXPECT_TRUE(package->wasAspectInitialized(str("aspect")));
}

} // namespace
