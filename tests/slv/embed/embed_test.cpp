// The designer and its wizard handles, driven as a host drives them.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/xrc/xmlres.h>

#include "EmbedFixtures.h"
#include "slv/App.h"
#include "slv/Content.h"
#include "slv/editor/EditorPanel.h"
#include "slv/embed/ParentWizard.h"
#include "slv/project/Project.h"
#include "slv/wizard/WizardPage.h"

using namespace embedtest;
using slv::CEmbeddedWizard;

namespace {

CEmbeddedWizard* NewWizard(slv::IContentProvider* content = nullptr, slv::IContentProvider* last = nullptr) {
    return static_cast<CEmbeddedWizard*>(Forge().NewWizard(content, last));
}

std::string Full(wxFileName const& folder) {
    return std::string(folder.GetFullPath().utf8_str());
}

class Embed : public ::testing::Test {
protected:
    void SetUp() override { Host().log.clear(); }
};

} // namespace

TEST_F(Embed, CreationPutsTheApplicationInEmbeddedModeWithTheExecutablesFolder) {
    zuvo::P<slv::CApp> app = slv::CApp::getGlobalInstance();
    EXPECT_EQ(app->GetMode(), slv::AppModeEmbedded);
    char buffer[4096] = {};
    ssize_t const n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    ASSERT_GT(n, 0);
    std::string const exe(buffer, static_cast<size_t>(n));
    EXPECT_EQ(Full(app->GetAppPath()), exe.substr(0, exe.rfind('/') + 1));
    EXPECT_EQ(std::string(app->GetRegKey().utf8_str()), "Software\\Host");
    EXPECT_EQ(std::string(wxTheApp->GetVendorName().utf8_str()), "EmbedTestVendor");
}

TEST_F(Embed, ASetUpThatRaisesAnswersFalseShowsTheErrorAndTellsTheHostNothing) {
    EXPECT_FALSE(FailedInit().answer);
    EXPECT_EQ(FailedInit().dialogs, (Log{"message:An error occurred:\n\nThe failing package could not start."}));
    EXPECT_TRUE(FailedInit().host.empty());
    // The set-up run again afterwards succeeded.
    EXPECT_NE(slv::CApp::getGlobalInstance()->GetConfig(), nullptr);
}

TEST_F(Embed, TwoDesignersShareOneApplicationAndFoldersWithOrWithoutSeparator) {
    slv::IEmbeddedSleeveForge* second = SLV_CreateSleeveForge(&Host());
    ASSERT_NE(second, nullptr);
    zuvo::P<slv::CApp> app = slv::CApp::getGlobalInstance();
    using Setter = void (*)(slv::IEmbeddedSleeveForge*, wchar_t const*);
    using Getter = wxFileName (slv::CApp::*)() const;
    struct Case {
        char const* folder;
        Setter set;
        Getter get;
    } const cases[] = {
        {"user data", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetUserDataFolder(t); },
         &slv::CApp::GetUserDataPath},
        {"data", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetDataFolder(t); }, &slv::CApp::GetDataPath},
        {"skin", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetSkinsFolder(t, L"/tmp/other"); },
         &slv::CApp::GetSkinPath},
        {"graphics skin", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetSkinsFolder(L"/tmp/other", t); },
         &slv::CApp::GetSkinPathGraphics},
        {"themes", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetThemesFolder(t); },
         &slv::CApp::GetThemePath},
        {"templates", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetTemplatesFolder(t); },
         &slv::CApp::GetTemplatePath},
        {"language", [](slv::IEmbeddedSleeveForge* f, wchar_t const* t) { f->SetLangFolder(t); },
         &slv::CApp::GetLangPath},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.folder);
        wxFileName const saved = (app.get()->*c.get)();
        // Set through the second designer, seen by the first one's wizards.
        c.set(second, L"/tmp/shared/folder");
        std::string const plain = Full((app.get()->*c.get)());
        EXPECT_EQ(plain, "/tmp/shared/folder/");
        c.set(second, L"/tmp/shared/folder/");
        EXPECT_EQ(Full((app.get()->*c.get)()), plain);
        c.set(&Forge(), L"/tmp/first");
        EXPECT_EQ(Full((app.get()->*c.get)()), "/tmp/first/");
        c.set(&Forge(), wide(Full(saved)).c_str());
        EXPECT_EQ(Full((app.get()->*c.get)()), Full(saved));
    }
    second->Release();
    EXPECT_TRUE(Host().log.empty());
}

TEST_F(Embed, WizardModesProvidersAndReleaseBookkeeping) {
    CHost host;
    slv::CEmbeddedSleeveForge* forge = static_cast<slv::CEmbeddedSleeveForge*>(SLV_CreateSleeveForge(&host));
    CProvider last;
    auto* wizard = static_cast<CEmbeddedWizard*>(forge->NewWizard(nullptr, &last));
    auto* sub = static_cast<CEmbeddedWizard*>(forge->NewSubWizard(nullptr));
    ASSERT_EQ(forge->GetWizards().size(), 2u);
    EXPECT_EQ(wizard->GetWizard()->GetMode(), slv::WizardModeEmbedded);
    EXPECT_EQ(wizard->GetWizard()->GetLastProjectProvider(), &last);
    EXPECT_EQ(sub->GetWizard()->GetMode(), slv::WizardModeSubWizard);
    EXPECT_EQ(sub->GetWizard()->GetLastProjectProvider(), nullptr);
    EXPECT_TRUE(wizard->GetWizard()->IsEmbedded());
    forge->ReleasedWizard(reinterpret_cast<CEmbeddedWizard*>(&host));
    EXPECT_EQ(forge->GetWizards().size(), 2u);
    sub->Release();
    ASSERT_EQ(forge->GetWizards().size(), 1u);
    EXPECT_EQ(forge->GetWizards()[0], wizard);
    // The designer goes first: the late release touches nothing freed.
    forge->Release();
    wizard->Release();
    EXPECT_TRUE(last.log.empty());
}

TEST_F(Embed, SubWizardLeavesWithoutAskingAndAWizardAsks) {
    CDialogHook hook;
    CEmbeddedWizard* wizard = NewWizard();
    auto* sub = static_cast<CEmbeddedWizard*>(Forge().NewSubWizard(nullptr));
    sub->GetWizard()->GetProject()->SetModified(true);
    EXPECT_TRUE(sub->CanLeave());
    EXPECT_TRUE(hook.seen.empty());
    wizard->GetWizard()->GetProject()->SetModified(true);
    hook.answers.push_back(wxID_CANCEL);
    EXPECT_FALSE(wizard->CanLeave());
    ASSERT_EQ(hook.seen.size(), 1u);
    sub->Release();
    wizard->Release();
}

TEST_F(Embed, HostNotificationsOfTheProjectCommands) {
    CDialogHook hook;
    CEmbeddedWizard* wizard = NewWizard();
    ASSERT_TRUE(wizard->NewProject());
    EXPECT_EQ(Host().log, (Log{"name:", "modified:0"}));

    Host().log.clear();
    wizard->GetWizard()->SetModified(true);
    wizard->GetWizard()->SetModified(true);
    EXPECT_EQ(Host().log, (Log{"modified:1", "modified:1"}));

    std::string const path = Root() + "/saved.ziri";
    Host().log.clear();
    ASSERT_TRUE(wizard->SaveProjectFile(wide(path).c_str()));
    EXPECT_EQ(Host().log, (Log{"name:" + path, "modified:0"}));

    Host().log.clear();
    EXPECT_TRUE(wizard->GetWizard()->SaveProject());
    EXPECT_TRUE(Host().log.empty());

    Host().log.clear();
    ASSERT_TRUE(wizard->OpenProjectFile(wide(path).c_str()));
    EXPECT_EQ(Host().log, (Log{"name:" + path, "modified:0"}));

    Host().log.clear();
    hook.seen.clear();
    EXPECT_FALSE(wizard->OpenProjectFile(wide(Root() + "/missing.ziri").c_str()));
    EXPECT_FALSE(wizard->OpenProjectFile(nullptr));
    EXPECT_TRUE(Host().log.empty());
    EXPECT_EQ(hook.seen.size(), 2u);
    wizard->Release();
}

TEST_F(Embed, HandleQueriesWithoutAPage) {
    CEmbeddedWizard* wizard = NewWizard();
    wizard->SetBackgroundColor(300, -1, 128);
    wxColour const colour = wizard->GetWizard()->GetBackColor();
    EXPECT_EQ(colour.Red(), 44);
    EXPECT_EQ(colour.Green(), 255);
    EXPECT_EQ(colour.Blue(), 128);
    EXPECT_EQ(colour.Alpha(), 255);
    EXPECT_FALSE(wizard->IsFirstPage());
    EXPECT_EQ(wizard->GetCurrentPageIndex(), -1);
    EXPECT_EQ(wizard->GetTotalPageCount(), 0);
    EXPECT_TRUE(wizard->IsLastPage());
    EXPECT_EQ(wizard->GetWizardWindow(), nullptr);
    wizard->Show(nullptr);
    wizard->SetCaps(0x100);
    EXPECT_EQ(wizard->GetWizard()->GetCaps(), 0x100);

    for (size_t before : {0u, 2u}) {
        std::vector<wxAcceleratorEntry> entries(before, wxAcceleratorEntry(0, 'A', 1));
        wizard->GetWizard()->AddToAccelerators(entries);
        ASSERT_EQ(entries.size(), before + 1);
        EXPECT_EQ(entries.back().GetFlags(), 0);
        EXPECT_EQ(entries.back().GetKeyCode(), 340);
        EXPECT_EQ(entries.back().GetCommand(), 11499);
    }

    wchar_t const* topic = wizard->GetCurrentHelpTopic();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(std::wstring(topic), L"");
    wizard->ShowHelp();
    EXPECT_EQ(Host().log, (Log{"help:"}));

    Host().linkAnswer = true;
    EXPECT_TRUE(wizard->GetWizard()->runLinkTarget("shop"));
    Host().linkAnswer = false;
    EXPECT_FALSE(wizard->GetWizard()->runLinkTarget("shop"));

    // A new project rebuilds the sequence; without the fixed pages it stays empty.
    ASSERT_TRUE(wizard->NewProject());
    EXPECT_EQ(wizard->GetTotalPageCount(), 0);
    EXPECT_EQ(wizard->GetCurrentPageIndex(), -1);
    EXPECT_TRUE(wizard->IsLastPage());
    EXPECT_FALSE(wizard->CanGotoNextPage());
    wizard->Release();
}

namespace {

class CTopicPage : public slv::CWizardPage {
public:
    CTopicPage(wxWindow* parent, wxString topic) : CWizardPage(parent, wxID_ANY), m_topic(std::move(topic)) {}
    wxString GetTopicId() override { return m_topic; }

private:
    wxString m_topic;
};

} // namespace

TEST_F(Embed, PageQueriesAndAHelpTopicThatLivesUntilTheNextCall) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pages");
    CEmbeddedWizard* wizard = NewWizard();
    slv::CParentWizard* parent = wizard->GetWizard();
    // Topics too long for a string's inner buffer: a freed text shows under ASan.
    std::wstring const firstTopic = L"slv_embedded_first_page_topic";
    std::wstring const secondTopic = L"slv_embedded_second_page_topic";
    auto* first = new CTopicPage(frame, firstTopic);
    auto* second = new CTopicPage(frame, secondTopic);
    parent->AddPage(first, first, nullptr, -1, "First", "", "");
    parent->AddPage(second, second, nullptr, -1, "Second", "", "");
    ASSERT_TRUE(parent->SetCurrentPage(0, false));
    EXPECT_TRUE(wizard->IsFirstPage());
    EXPECT_FALSE(wizard->IsLastPage());
    EXPECT_EQ(wizard->GetCurrentPageIndex(), 0);
    EXPECT_EQ(wizard->GetTotalPageCount(), 2);

    wchar_t const* topic = wizard->GetCurrentHelpTopic();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(std::wstring(topic), firstTopic);
    wizard->ShowHelp();
    EXPECT_EQ(Host().log, (Log{"help:slv_embedded_first_page_topic"}));
    ASSERT_TRUE(parent->SetCurrentPage(1, false));
    // Other calls leave the text alone; the next one replaces it.
    EXPECT_EQ(std::wstring(topic), firstTopic);
    wchar_t const* next = wizard->GetCurrentHelpTopic();
    EXPECT_EQ(std::wstring(next), secondTopic);
    EXPECT_FALSE(wizard->IsFirstPage());
    EXPECT_TRUE(wizard->IsLastPage());
    EXPECT_EQ(wizard->GetCurrentPageIndex(), 1);

    parent->ClearPages();
    wizard->Release();
    delete frame;
}

TEST_F(Embed, HostContentIsReadInOrderAndTypesOutsideTheRangeAreData) {
    std::string const file = Root() + "/track.wav";
    { std::ofstream(file) << std::string(1234, 'x'); }
    struct Case {
        int type;
        slv::ContentType expected;
    } const cases[] = {{-1, slv::ContentTypeData}, {4, slv::ContentTypeData}, {7, slv::ContentTypeData},
                       {3, slv::ContentTypeBackup}, {0, slv::ContentTypeAudio}};
    for (Case const& c : cases) {
        CProvider provider;
        provider.type = c.type;
        provider.items = {{wide(file), L"track.wav", L"First", 61.0, 0}};
        CEmbeddedWizard* wizard = NewWizard(&provider);
        ASSERT_TRUE(wizard->NewProject());
        zuvo::P<slv::CContent> content = wizard->GetWizard()->GetProject()->GetContent();
        EXPECT_EQ(content->GetType(), c.expected) << c.type;
        ASSERT_EQ(content->GetItemCount(), 1);
        EXPECT_EQ(content->GetItem(0)->GetSize(), 1234);
        // Per item: file, display name, title, duration, size.
        std::vector<std::string> order;
        for (std::string const& entry : provider.log)
            if (entry.rfind("item", 0) == 0 && (order.empty() || order.back() != entry)) order.push_back(entry);
        EXPECT_EQ(order, (Log{"itemFile0", "itemDisplay0", "itemTitle0", "itemDuration0", "itemSize0"}));
        EXPECT_EQ(std::count(provider.log.begin(), provider.log.end(), "name"), 0);
        wizard->Release();
    }
}

TEST_F(Embed, ZeroItemsAndARefusedNewProject) {
    CProvider provider;
    provider.type = 2;
    CEmbeddedWizard* wizard = NewWizard(&provider);
    ASSERT_TRUE(wizard->NewProject());
    zuvo::P<slv::CContent> content = wizard->GetWizard()->GetProject()->GetContent();
    EXPECT_EQ(content->GetItemCount(), 0);
    EXPECT_EQ(content->GetType(), slv::ContentTypeVideo);
    EXPECT_EQ(std::string(content->GetTitle().utf8_str()), "Host title");
    EXPECT_EQ(std::string(content->GetSubtitle().utf8_str()), "Host subtitle");

    provider.log.clear();
    wizard->GetWizard()->GetProject()->SetModified(true);
    CDialogHook hook;
    hook.answers.push_back(wxID_CANCEL);
    EXPECT_FALSE(wizard->NewProject());
    EXPECT_TRUE(provider.log.empty());
    wizard->Release();
}

// The editor page's more-themes link asks the host to run the link target
// "morethemes"; a page of another wizard asks no one.
TEST_F(Embed, MoreThemesLinkRunsTheHostsLinkTarget) {
    CEmbeddedWizard* wizard = NewWizard();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "host page");
    slv::CEditorPanel* page = new slv::CEditorPanel(slv::ItemTypeJewelCaseFront, frame);
    wxWindow* link = page->FindWindow(XRCID("MoreThemesHyperlink"));
    ASSERT_NE(link, nullptr);
    auto click = [link] {
        wxHyperlinkEvent event(link, link->GetId(), "https://example.invalid/");
        link->GetEventHandler()->ProcessEvent(event);
    };
    click();
    EXPECT_TRUE(Host().log.empty());
    page->SetDialog(wizard->GetWizard());
    click();
    EXPECT_EQ(Host().log, (Log{"link:morethemes"}));
    frame->Destroy();
    wizard->Release();
}
