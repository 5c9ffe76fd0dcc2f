// The editor page tests run in the program's wx application with its element
// factory and content provider, a table localizer, the shipped skin, its
// dialog resources and a configuration file of their own.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/xrc/xmlres.h>

#include "EditorFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/render/SkinManager.h"
#include "graphics/view/ViewXmlHandler.h"
#include "slv/App.h"
#include "slv/GraphicElementContentProvider.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "support/build_paths.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CEditorEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxTheApp->SetAppName("EditorPageTestApp");
        zuvo::IStringLocalizer::getGlobalInstance();
        slv::CApp::getGlobalInstance();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->AddHandler(new graphics::components::CViewXmlHandler);
        wxXmlResource::Get()->AddHandler(new graphics::components::CEditorXmlHandler);
        ASSERT_TRUE(wxXmlResource::Get()->Load(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default/slv.xrc")));
        wxString const skin = wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default");
        slv::SetAppSkinPath(wxFileName::DirName(skin));
        std::filesystem::create_directories(editortest::ScratchFolder());
        editortest::ResetConfig();
    }
    void TearDown() override { delete wxConfigBase::Set(nullptr); }
};

} // namespace

void apptest::beforeStart() {
    setenv("LANG", "en_US.UTF-8", 1);
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    zuvo::P<slv::CGraphicElementContentProvider> provider = zuvo::newObj<slv::CGraphicElementContentProvider>();
    graphics::CGraphicElement::SetContentProvider(provider.get());
    ::testing::AddGlobalTestEnvironment(new CEditorEnvironment());
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(editortest::ScratchFolder(), ignored);
}
