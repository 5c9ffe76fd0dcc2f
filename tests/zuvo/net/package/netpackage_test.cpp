#include <gtest/gtest.h>

#include "zuvo/io/Package.h"
#include "zuvo/net/Package.h"

namespace {

TEST(NetPackage, IsNamedAndInitialisedThroughThePackageManager) {
    zuvo::P<zuvo::IPackageManager> manager = zuvo::IPackageManager::getGlobalInstance();
    {
        // As the application registers it at start: the manager keeps its own reference.
        zuvo::P<zuvo::net::CPackage> package = zuvo::newObj<zuvo::net::CPackage>();
        manager->addPackage(package);
        EXPECT_EQ(package->getRefCount(), 2);
    }
    manager->initPackages();
    zuvo::P<zuvo::IPackage> found = manager->findPackage("zuvo::net");
    ASSERT_FALSE(found.isNull());
    EXPECT_TRUE(found->isInitialized());
    EXPECT_NE(dynamic_cast<zuvo::net::CPackage*>(found.get()), nullptr);
    found->deinit();
    EXPECT_FALSE(found->isInitialized());
}

TEST(NetPackage, HasNoAspects) {
    zuvo::P<zuvo::net::CPackage> package = zuvo::newObj<zuvo::net::CPackage>();
    EXPECT_EQ(package->getName(), zuvo::String("zuvo::net"));
    EXPECT_FALSE(package->initAspect("any"));
    package->init();
    EXPECT_TRUE(package->isInitialized());
}

} // namespace
