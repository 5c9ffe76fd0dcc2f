// The project tests run in the program's wx application with its element
// factory, a table localizer and a known application name; warnings go to
// the standard error, and the scratch folder goes at the end.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "graphics/elements/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "wxutil/locale/packs.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CProjectEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxTheApp->SetAppName("ProjectTestApp");
    }
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    ::testing::AddGlobalTestEnvironment(new CProjectEnvironment());
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
}
