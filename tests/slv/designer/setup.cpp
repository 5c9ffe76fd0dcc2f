// The editor window tests run in the program's wx application with its
// element factory, a table localizer, the shipped skin and its resources, and
// template, theme and scratch folders of their own.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include "DesignerFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/render/SkinManager.h"
#include "graphics/view/ViewXmlHandler.h"
#include "slv/App.h"
#include "slv/GraphicElementContentProvider.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeManager.h"
#include "support/app_test_main.h"
#include "support/build_paths.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CDesignerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxTheApp->SetAppName("DesignerTestApp");
        // The application icon is an .ico file.
        wxInitAllImageHandlers();
        zuvo::IStringLocalizer::getGlobalInstance();
        // The application object sets its own skin folder: made first.
        slv::CApp* app = slv::CApp::getGlobalInstance().get();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->AddHandler(new graphics::components::CViewXmlHandler);
        wxXmlResource::Get()->AddHandler(new graphics::components::CEditorXmlHandler);
        ASSERT_TRUE(wxXmlResource::Get()->Load(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default/slv.xrc")));
        wxFileName const skin = wxFileName::DirName(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default"));
        slv::SetAppSkinPath(skin);
        graphics::CSkinManager::getGlobalInstance()->SetSkinPath(skin);
        std::filesystem::create_directories(designertest::TemplatesFolder());
        std::filesystem::create_directories(designertest::ThemesFolder());
        std::filesystem::create_directories(designertest::OtherFolder());
        app->SetTemplatePath(wxFileName::DirName(wxString::FromUTF8(designertest::TemplatesFolder())));
        app->SetThemePath(wxFileName::DirName(wxString::FromUTF8(designertest::ThemesFolder())));
        slv::CTemplateManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(designertest::TemplatesFolder())));
        // The theme manager reads its folder once: one installed theme.
        designertest::WriteTheme(designertest::ThemesFolder(), "Garden");
        slv::CThemeManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(designertest::ThemesFolder())));
    }
};

// Each test saves into an empty scratch folder, also when tests run again in
// the process: a file left by a run before would be asked about.
class CFreshScratch : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(::testing::TestInfo const&) override {
        std::error_code ignored;
        std::filesystem::remove_all(designertest::OtherFolder(), ignored);
        std::filesystem::create_directories(designertest::OtherFolder(), ignored);
    }
};

} // namespace

void apptest::beforeStart() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFreshScratch);
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    zuvo::P<slv::CGraphicElementContentProvider> provider = zuvo::newObj<slv::CGraphicElementContentProvider>();
    graphics::CGraphicElement::SetContentProvider(provider.get());
    ::testing::AddGlobalTestEnvironment(new CDesignerEnvironment());
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(designertest::ScratchFolder(), ignored);
}
