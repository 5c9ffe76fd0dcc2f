// The printout and calibration tests run in the program's wx application with its element
// factory, a table localizer and a known application name; warnings go to
// the standard error, and the scratch folder goes at the end.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/xrc/xmlres.h>

#include "graphics/editor/Editor.h"
#include "graphics/editor/PrintPreview.h"
#include "graphics/view/ViewXmlHandler.h"
#include "slv/App.h"

#include "graphics/elements/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "support/build_paths.h"
#include "wxutil/locale/packs.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CPrintEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxTheApp->SetAppName("PrintTestApp");
        // The application object (paper database, measure unit) and the
        // shipped dialog resources.
        zuvo::IStringLocalizer::getGlobalInstance();
        slv::CApp::getGlobalInstance();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->AddHandler(new graphics::components::CViewXmlHandler);
        wxXmlResource::Get()->AddHandler(new graphics::components::CEditorXmlHandler);
        wxXmlResource::Get()->AddHandler(new graphics::components::CPrintPreviewXmlHandler);
        wxXmlResource::Get()->Load(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default/slv.xrc"));
    }
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    ::testing::AddGlobalTestEnvironment(new CPrintEnvironment());
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
}
