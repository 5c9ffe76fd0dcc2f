// The item and document tests run in the program's wx application with a
// table localizer the tests fill (to give the translated words) and the
// program's element factory installed, as the program does at start.
#include "graphics/elements/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
}
