// The template and theme tests run as the program starts: image handlers
// installed before the first skin manager, wxWidgets' messages on standard
// error, texts from a table localizer that the tests fill, and the program's
// element factory.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>

#include "graphics/model/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "zuvo/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CThemeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        delete wxLog::SetActiveTarget(new wxLogStderr());
        wxInitAllImageHandlers();
    }
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    ::testing::AddGlobalTestEnvironment(new CThemeEnvironment());
}
