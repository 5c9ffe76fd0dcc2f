// The embedding tests run as a host would: a designer made through the
// module entry, named, pointed at scratch folders and the shipped skin, and
// set up once; the configuration lands in the scratch folder.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "EmbedFixtures.h"
#include "support/app_test_main.h"
#include "wxutil/locale/packs.h"

namespace {

class CEmbedEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        embedtest::Prepare();
    }
};

} // namespace

void apptest::beforeStart() {
    std::string const root = packtest::scratchFolder();
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
    // HOME must be a folder of the user's, or the program takes the user's
    // real home from the user database and keeps its marks of open projects
    // there.
    for (char const* sub : {"/home", "/config"}) std::filesystem::create_directories(root + sub);
    ::testing::AddGlobalTestEnvironment(new CEmbedEnvironment());
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
}
