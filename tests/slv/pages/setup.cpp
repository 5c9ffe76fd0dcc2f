// The page tests run in the program's wx application with its element
// factory, a table localizer, the shipped skin and its dialog resources, and
// a configuration file of their own; the scratch folder goes at the end.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include "slv/wizard/WizardFixtures.h"
#include "graphics/model/GraphicElement.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "support/app_test_main.h"
#include "wxutil/locale/packs.h"
#include "zuvo/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CPagesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        delete wxLog::SetActiveTarget(new wxLogStderr());
        wxTheApp->SetAppName("PagesTestApp");
        // The application object the commands reach, made after the table
        // localizer; it points the skin path at its own folder, the tests at
        // the shipped skin.
        zuvo::IStringLocalizer::getGlobalInstance();
        slv::CApp::getGlobalInstance();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->Load(wxString::FromUTF8(ZUVO_SOURCE_DIR "/data/skins/default/slv.xrc"));
        slv::SetAppSkinPath(wxFileName::DirName(wxString::FromUTF8(ZUVO_SOURCE_DIR "/data/skins/default")));
        wizardtest::ResetConfig();
    }
    void TearDown() override { delete wxConfigBase::Set(nullptr); }
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    ::testing::AddGlobalTestEnvironment(new CPagesEnvironment());
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
}
