// What the wizard and page tests start with: the program's element factory, a
// table localizer, the application object, the shipped skin with its dialog
// resources and a configuration file of their own; the scratch folder goes at
// the end. A test folder's setup.cpp calls these from its entry hooks.
#ifndef TESTS_SLV_WIZARD_WIZARDENVIRONMENT_H
#define TESTS_SLV_WIZARD_WIZARDENVIRONMENT_H

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/xrc/xmlres.h>

#include "graphics/elements/GraphicElement.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/wizard/WizardFixtures.h"
#include "support/build_paths.h"
#include "wxutil/locale/packs.h"
#include "zuvo/values/StringLocalizer.h"

namespace wizardtest {

inline zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CWizardEnvironment : public ::testing::Environment {
public:
    explicit CWizardEnvironment(std::string appName) : m_appName(std::move(appName)) {}
    void SetUp() override {
        wxTheApp->SetAppName(wxString::FromUTF8(m_appName));
        // The application object the commands reach, made after the table
        // localizer; it points the skin path at its own folder, the tests at
        // the shipped skin.
        zuvo::IStringLocalizer::getGlobalInstance();
        slv::CApp::getGlobalInstance();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->Load(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default/slv.xrc"));
        slv::SetAppSkinPath(wxFileName::DirName(wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default")));
        ResetConfig();
    }
    void TearDown() override { delete wxConfigBase::Set(nullptr); }

private:
    std::string m_appName;
};

// For apptest::beforeStart.
inline void StartWizardTests(std::string const& appName) {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    ::testing::AddGlobalTestEnvironment(new CWizardEnvironment(appName));
}

// For apptest::afterRun.
inline void EndWizardTests() {
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
}

} // namespace wizardtest

#endif
