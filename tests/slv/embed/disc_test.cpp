// Disc import and the drive choice of an embedded wizard, over a fake disc
// access; and the settings a hidden wizard leaves for the next one.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <wx/config.h>

#include "EmbedFixtures.h"
#include "freedb/FreeDBDiscInfo.h"
#include "slv/FakeDisc.h"
#include "slv/App.h"
#include "slv/Content.h"
#include "slv/embed/ParentWizard.h"
#include "slv/project/Project.h"
#include "slv/wizard/SelectDriveDialog.h"

using namespace embedtest;
using slv::CEmbeddedWizard;

namespace {

std::string slvtestRead(std::string const& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CFakeDrive : public zuvo::CObject, public virtual slv::IDrive {
public:
    CFakeDrive(wxString path, bool full) : m_path(std::move(path)), m_full(full) {}
    zuvo::P<slv::IDisc> GetDisc() override {
        if (!m_full) return zuvo::P<slv::IDisc>();
        return zuvo::P<slv::IDisc>(zuvo::newObj<slvtest::CPlainDisc>(false, "Disc title").get());
    }
    wxString GetPath() override { return m_path; }
    wxString GetDisplayPath() override { return m_path; }
    wxString GetDisplayName() override { return "Drive " + m_path; }

private:
    wxString m_path;
    bool m_full;
};

class CFakeAccess : public zuvo::CObject, public virtual slv::IDiscAccess {
public:
    int GetDriveCount() override { return 2; }
    zuvo::P<slv::IDrive> GetDrive(int index) override {
        return zuvo::P<slv::IDrive>(zuvo::newObj<CFakeDrive>(index == 0 ? "/dev/Full" : "/dev/empty", index == 0).get());
    }
    zuvo::P<slv::IDrive> GetDriveByPath(wxString const& path) override {
        for (int i = 0; i < 2; ++i) {
            zuvo::P<slv::IDrive> drive = GetDrive(i);
            if (drive->GetPath().CmpNoCase(path) == 0) return drive;
        }
        return zuvo::P<slv::IDrive>();
    }
    void Reset() override {}
};

zuvo::P<slv::IDiscAccess> FakeAccess() {
    return zuvo::P<slv::IDiscAccess>(zuvo::newObj<CFakeAccess>().get());
}

class EmbedDisc : public ::testing::Test {
protected:
    void SetUp() override {
        Host().log.clear();
        CEmbeddedWizard::SetDiscAccessSource(&FakeAccess);
        wizard = static_cast<CEmbeddedWizard*>(Forge().NewWizard(nullptr, nullptr));
        content = wizard->GetWizard()->GetProject()->GetContent();
        content->SetTitle("Kept");
    }
    void TearDown() override {
        wizard->Release();
        CEmbeddedWizard::SetDiscAccessSource(nullptr);
        Host().selects = false;
        Host().drivePath = nullptr;
    }
    CEmbeddedWizard* wizard = nullptr;
    zuvo::P<slv::CContent> content;
};

} // namespace

TEST_F(EmbedDisc, ImportByDrivePath) {
    EXPECT_FALSE(wizard->ImportContentFromDisc(nullptr));
    EXPECT_FALSE(wizard->ImportContentFromDisc(L"/dev/none"));
    EXPECT_FALSE(wizard->ImportContentFromDisc(L"/dev/empty"));
    EXPECT_EQ(std::string(content->GetTitle().utf8_str()), "Kept");
    EXPECT_TRUE(wizard->ImportContentFromDisc(L"/DEV/FULL"));
    EXPECT_EQ(std::string(content->GetTitle().utf8_str()), "Disc title");
}

TEST_F(EmbedDisc, TheHostsDriveWithoutDialogAndTheUsersChoiceOtherwise) {
    CDialogHook hook;
    zuvo::P<slv::IDiscAccess> access = FakeAccess();
    slv::CParentWizard* parent = wizard->GetWizard();
    Host().selects = true;
    // The host names no drive, an unknown one or an empty one: no disc, at once.
    for (wchar_t const* path : {static_cast<wchar_t const*>(nullptr), L"/dev/unknown", L"/dev/empty"}) {
        Host().drivePath = path;
        Host().log.clear();
        EXPECT_TRUE(parent->GetOpenedDisc(access.get()).isNull()) << narrow(path);
        EXPECT_EQ(Host().log, (Log{"HasSelectedDrive", "GetSelectedDrivePath"})) << narrow(path);
    }
    Host().drivePath = L"/dev/full";
    zuvo::P<slv::IDisc> named = parent->GetOpenedDisc(access.get());
    ASSERT_FALSE(named.isNull());
    EXPECT_EQ(std::string(named->GetTitle().utf8_str()), "Disc title");
    EXPECT_TRUE(hook.seen.empty());

    // The user's choice: the drive dialog, without a parent; the first drive
    // is the full one.
    Host().selects = false;
    Host().log.clear();
    hook.answers.push_back(wxID_OK);
    EXPECT_FALSE(parent->GetOpenedDisc(access.get()).isNull());
    EXPECT_EQ(Host().log, (Log{"HasSelectedDrive"}));
    ASSERT_EQ(hook.seen, (Log{"dialog:slv.SelectDriveDialog"}));
    EXPECT_EQ(hook.types[0], std::type_index(typeid(slv::CSelectDriveDialog)));
    EXPECT_EQ(hook.parents[0], nullptr);
}

TEST(EmbedConfig, HideKeepsTheSettingsForTheNextProviderlessWizard) {
    // What a wizard with a provider starts with (a run before in this process
    // may have stored either value).
    CProvider provider;
    CEmbeddedWizard* plain = static_cast<CEmbeddedWizard*>(Forge().NewWizard(&provider, nullptr));
    bool const changed = !plain->GetWizard()->GetProject()->GetPrintCutmarks();
    plain->Release();
    CEmbeddedWizard* first = static_cast<CEmbeddedWizard*>(Forge().NewWizard(nullptr, nullptr));
    wxConfigBase* config = slv::CApp::getGlobalInstance()->GetConfig();
    ASSERT_NE(config, nullptr);
    slv::CProject* project = first->GetWizard()->GetProject();
    project->SetPrintCutmarks(changed);
    first->Hide();
    config->Flush();
    // The configuration is the file named after the application.
    std::string const file = std::string(std::getenv("XDG_CONFIG_HOME")) + "/EmbedTestApp.conf";
    EXPECT_NE(slvtestRead(file).find("print-cutmarks"), std::string::npos) << file;
    CEmbeddedWizard* next = static_cast<CEmbeddedWizard*>(Forge().NewWizard(nullptr, nullptr));
    EXPECT_EQ(next->GetWizard()->GetProject()->GetPrintCutmarks(), changed);
    CEmbeddedWizard* provided = static_cast<CEmbeddedWizard*>(Forge().NewWizard(&provider, nullptr));
    EXPECT_NE(provided->GetWizard()->GetProject()->GetPrintCutmarks(), changed);
    provided->Release();
    next->Release();
    first->Release();
}
