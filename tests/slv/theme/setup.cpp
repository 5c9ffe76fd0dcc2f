// The template and theme tests run as the program starts: image handlers
// installed before the first skin manager, wxWidgets' messages on standard
// error, texts from a table localizer that the tests fill, the program's
// element factory, and a skin folder of the tests' own holding the
// thumbnails' placeholder and background (see ThemeFixtures.h).
#include <memory>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "ThemeFixtures.h"
#include "graphics/elements/GraphicElement.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CThemeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxInitAllImageHandlers();
        m_skin.reset(new themetest::CFolder());
        themetest::MakeSkin(m_skin->Path());
        slv::SetAppSkinPath(m_skin->Dir());
    }
    void TearDown() override { m_skin.reset(); }

private:
    std::unique_ptr<themetest::CFolder> m_skin;
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    ::testing::AddGlobalTestEnvironment(new CThemeEnvironment());
}
