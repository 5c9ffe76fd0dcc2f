#include <clocale>

#include <gtest/gtest.h>

#include "zuvo/services/System.h"

namespace {

// Native paths without the platform system: a file URI's path as it is.
class CPathOnlySystem : public zuvo::CObject, public virtual zuvo::ISystem {
public:
    void signalExit() override {}
    bool isExitSignalled() const override { return false; }
    zuvo::String uriToNativePath(zuvo::IURI const& uri, bool) const override { return uri.getPath(); }
};

zuvo::PT<zuvo::ISystem> createPathOnlySystem() {
    return zuvo::newObj<CPathOnlySystem>();
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    zuvo::ISystem::setCreationFunction(&createPathOnlySystem);
    return RUN_ALL_TESTS();
}
