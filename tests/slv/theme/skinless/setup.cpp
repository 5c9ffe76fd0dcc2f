// Templates and themes over a skin folder that lacks the thumbnails'
// placeholder and background (a process of its own: the skin manager keeps
// what it once loaded).
#include <memory>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "slv/SkinManager.h"
#include "slv/theme/ThemeFixtures.h"
#include "support/app_test_main.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CSkinlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxInitAllImageHandlers();
        m_skin.reset(new themetest::CFolder());
        slv::SetAppSkinPath(m_skin->Dir());
    }
    void TearDown() override { m_skin.reset(); }

private:
    std::unique_ptr<themetest::CFolder> m_skin;
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    ::testing::AddGlobalTestEnvironment(new CSkinlessEnvironment());
}
