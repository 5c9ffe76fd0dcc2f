// The package manager: registration, life cycle by name and in order, aspects.
#include <gtest/gtest.h>

#include "Packages.h"

using namespace zuvo;
using namespace services_test;

namespace {

struct PackageManager : ::testing::Test {
    Journal journal;
    P<CPackageManager> manager = newObj<CPackageManager>();

    P<CTestPackage> make(char const* name) { return newObj<CTestPackage>(name, &journal); }
    P<CTestPackage> add(char const* name) {
        P<CTestPackage> package = make(name);
        manager->addPackage(package);
        return package;
    }
};

TEST_F(PackageManager, InitPackagesStartsWithTheCorePackage) {
    P<CTestPackage> first = add("first");
    P<CTestPackage> second = add("second");
    P<CTestPackage> core = add("zuvo");
    manager->initPackages();
    EXPECT_EQ(journal, (Journal{"zuvo.init", "first.init", "second.init"}));

    journal.clear();
    manager->deinitPackages();
    EXPECT_EQ(journal, (Journal{"second.deinit", "first.deinit", "zuvo.deinit"}));
}

TEST_F(PackageManager, WithoutACorePackageAllAreInitialisedInOrder) {
    add("one");
    add("two");
    manager->initPackages();
    EXPECT_EQ(journal, (Journal{"one.init", "two.init"}));
}

TEST_F(PackageManager, APackageAlreadyInitialisedIsListedAtOnce) {
    P<CTestPackage> ready = make("ready");
    ready->init();
    manager->addPackage(ready);
    EXPECT_TRUE(manager->isPackageListedInitialized(ready));
    journal.clear();
    manager->initPackages();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PackageManager, APackageAddedTwiceIsVisitedTwiceAndRemovedOnce) {
    P<CTestPackage> twice = add("twice");
    manager->addPackage(twice);
    EXPECT_EQ(manager->getPackageCount(), 2);
    manager->initPackages();
    EXPECT_EQ(journal, (Journal{"twice.init"}));

    EXPECT_TRUE(manager->removePackage(twice));
    EXPECT_EQ(manager->getPackageCount(), 1);
    // Still registered once, and the manager still listens once.
    twice->deinit();
    EXPECT_FALSE(manager->isPackageListedInitialized(twice));
    twice->init();
    EXPECT_TRUE(manager->isPackageListedInitialized(twice));
    EXPECT_TRUE(manager->removePackage(twice));
    EXPECT_FALSE(manager->removePackage(twice));
    EXPECT_TRUE(twice->isInitialized());
}

TEST_F(PackageManager, ByNameTheFirstRegisteredWins) {
    P<CTestPackage> first = add("same");
    P<CTestPackage> second = add("same");
    EXPECT_EQ(manager->findPackage(str("same")).get(), static_cast<IPackage*>(first.get()));
    EXPECT_TRUE(manager->findPackage(str("Same")).isNull());
    EXPECT_TRUE(manager->initPackage(str("same")));
    EXPECT_TRUE(first->isInitialized());
    EXPECT_FALSE(second->isInitialized());
    EXPECT_TRUE(manager->initPackage(str("same")));
    EXPECT_FALSE(manager->initPackage(str("none")));
    EXPECT_FALSE(manager->deinitPackage(str("none")));
    EXPECT_TRUE(manager->deinitPackage(str("same")));
    EXPECT_FALSE(first->isInitialized());
    EXPECT_EQ(journal, (Journal{"same.init", "same.deinit"}));
}

TEST_F(PackageManager, DeinitByNameOfAPackageNeverInitialisedRunsIt) {
    P<CTestPackage> idle = add("idle");
    P<CPackageRecorder> listener = newObj<CPackageRecorder>("L", &journal);
    idle->addPackageListenerStrong(listener);
    EXPECT_TRUE(manager->deinitPackage(str("idle")));
    EXPECT_EQ(journal, (Journal{"idle.deinit", "L:down:idle"}));
}

TEST_F(PackageManager, APackageAskingForItselfIsInitialisedOnce) {
    P<CTestPackage> self = add("self");
    self->onInit = [this] {
        manager->initPackage(str("self"));
        manager->initPackages();
    };
    manager->initPackages();
    EXPECT_EQ(journal, (Journal{"self.init"}));
    EXPECT_TRUE(manager->isPackageListedInitialized(self));
}

TEST_F(PackageManager, APackageInitialisingAnotherFinishesAfterIt) {
    P<CTestPackage> asker = add("asker");
    P<CTestPackage> needed = add("needed");
    asker->onInit = [this] { manager->initPackage(str("needed")); };
    manager->initPackages();
    EXPECT_EQ(journal, (Journal{"asker.init", "needed.init"}));
    journal.clear();
    manager->deinitPackages();
    EXPECT_EQ(journal, (Journal{"asker.deinit", "needed.deinit"}));
}

TEST_F(PackageManager, DirectInitAndDeinitAreFollowed) {
    P<CTestPackage> direct = add("direct");
    P<CTestPackage> untouched = add("untouched");
    direct->init();
    EXPECT_TRUE(manager->isPackageListedInitialized(direct));
    journal.clear();
    manager->deinitPackages();
    EXPECT_EQ(journal, (Journal{"direct.deinit"}));
    EXPECT_FALSE(manager->isPackageListedInitialized(direct));

    // A package that is not registered is not listed.
    P<CTestPackage> stranger = make("stranger");
    manager->onPackageInitialized(stranger);
    EXPECT_FALSE(manager->isPackageListedInitialized(stranger));
}

TEST_F(PackageManager, RemovingLeavesThePackageAsItIs) {
    P<CTestPackage> stranger = make("stranger");
    P<CPackageRecorder> listener = newObj<CPackageRecorder>("L", &journal);
    stranger->addPackageListenerWeak(listener);
    EXPECT_FALSE(manager->removePackage(stranger));
    stranger->init();
    EXPECT_EQ(journal, (Journal{"stranger.init", "L:up:stranger"}));
    stranger->removePackageListener(listener);

    P<CTestPackage> member = add("member");
    manager->initPackages();
    EXPECT_TRUE(manager->removePackage(member));
    EXPECT_TRUE(member->isInitialized());
    EXPECT_FALSE(manager->isPackageListedInitialized(member));
    // The manager no longer listens.
    member->deinit();
    member->init();
    EXPECT_FALSE(manager->isPackageListedInitialized(member));
    EXPECT_FALSE(manager->removePackage(nullptr));
    manager->addPackage(nullptr);
    EXPECT_EQ(manager->getPackageCount(), 0);
}

TEST_F(PackageManager, AFailedInitIsTriedAgainLater) {
    P<CTestPackage> flaky = add("flaky");
    P<CTestPackage> after = add("after");
    flaky->onInit = [] { throwFrameworkError(); };
    EXPECT_THROW(manager->initPackages(), CError);
    EXPECT_FALSE(after->isInitialized());
    EXPECT_FALSE(manager->isPackageListedInitialized(flaky));
    flaky->onInit = [] { throw ForeignError(); };
    EXPECT_THROW(manager->initPackages(), ForeignError);
    flaky->onInit = nullptr;
    manager->initPackages();
    EXPECT_TRUE(flaky->isInitialized());
    EXPECT_TRUE(after->isInitialized());
}

TEST_F(PackageManager, AspectRequestsAreCounted) {
    P<CTestPackage> older = add("older");
    P<CTestPackage> newer = add("newer");
    older->accepted = {"print"};
    newer->accepted = {"net"};

    EXPECT_TRUE(manager->initAspect(str("print")));
    EXPECT_TRUE(manager->initAspect(str("print")));
    // Asked from the last registered; the first that accepts holds it.
    EXPECT_EQ(journal, (Journal{"newer.aspect+print", "older.aspect+print"}));
    journal.clear();
    EXPECT_TRUE(manager->deinitAspect(str("print")));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(manager->deinitAspect(str("print")));
    EXPECT_EQ(journal, (Journal{"older.aspect-print"}));
    EXPECT_FALSE(older->wasAspectInitialized(str("print")));
    journal.clear();
    EXPECT_TRUE(manager->initAspect(str("print")));
    EXPECT_EQ(journal, (Journal{"newer.aspect+print", "older.aspect+print"}));

    journal.clear();
    EXPECT_TRUE(manager->initAspect(str("net")));
    EXPECT_EQ(journal, (Journal{"newer.aspect+net"}));

    journal.clear();
    EXPECT_FALSE(manager->initAspect(str("none")));
    EXPECT_EQ(journal, (Journal{"newer.aspect+none", "older.aspect+none"}));
    journal.clear();
    // Every package is asked, but neither has it recorded, so no hook runs.
    EXPECT_FALSE(manager->deinitAspect(str("none")));
    EXPECT_TRUE(journal.empty());
}

TEST_F(PackageManager, APackageOutlivingItsManagerTellsItNothing) {
    P<CTestPackage> survivor = add("survivor");
    manager->addPackage(survivor);
    manager = nullptr;
    survivor->init();
    survivor->deinit();
    EXPECT_EQ(journal, (Journal{"survivor.init", "survivor.deinit"}));
}

TEST(GlobalPackageManager, FrameworkStartRegistersTheCorePackage) {
    P<IPackageManager> manager = IPackageManager::getGlobalInstance();
    ASSERT_NE(nullptr, dynamic_cast<CPackageManager*>(manager.get()));
    zuvoInit();
    P<IPackage> core = manager->findPackage(str("zuvo"));
    ASSERT_FALSE(core.isNull());
    manager->initPackages();
    EXPECT_TRUE(core->isInitialized());
}

} // namespace
