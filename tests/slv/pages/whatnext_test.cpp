// The what-next page: its entries for the caps and the embedding, the
// commands they send to the wizard, and the template dialog.
#include <gtest/gtest.h>
#include <wx/filedlg.h>

#include "PageFixtures.h"
#include "slv/App.h"
#include "slv/pages/PrettyMenu.h"
#include "slv/pages/WhatNextPanel.h"
#include "slv/theme/TemplateManager.h"
#include "slv/support.h"

using namespace pagestest;

namespace {

// A wizard that may call itself embedded and notes the commands it runs.
class CCommandWizard : public wizardtest::CTestWizard {
public:
    // The base class and Note write to the same log, so the caller's log must outlive the wizard.
    explicit CCommandWizard(wizardtest::Log* log) : CTestWizard(log), m_log(log) {}
    bool IsEmbedded() override { return embedded; }
    bool SaveProject() override { return Note("SaveProject"); }
    bool NewProject() override { return Note("NewProject"); }
    bool OpenProjectDlg() override { return Note("OpenProjectDlg"); }
    bool GotoMainMenu() override { return Note("GotoMainMenu"); }
    bool QuitWizard() override { return Note("QuitWizard"); }
    bool embedded = false;

private:
    // Every overridden command ends here: its name is appended to the log and false is returned,
    // so the page sees each command as not done. The log order is the call order.
    bool Note(std::string const& what) {
        m_log->push_back(what);
        return false;
    }
    wizardtest::Log* m_log;
};

// Holds a page that has already been entered once when the constructor returns. The log is
// declared before the wizard, so it is built before the wizard takes its address and is destroyed
// after it.
struct SWhatNext {
    // The default caps set bits 12 to 19, which include 0x8000, the bit the template entry needs.
    // Caps and embedding are set before ReadFromProject, because the entries depend on both.
    explicit SWhatNext(int caps = 0xff000, bool embedded = false) : wizard(&log) {
        wizard.SetCaps(caps);
        wizard.embedded = embedded;
        page = new slv::CWhatNextPanel(wizard.frame);
        page->SetDialog(&wizard);
        page->ReadFromProject(wizard.GetProject());
    }
    // The destructor body runs before the members go, so the page is destroyed while the wizard,
    // its window and the log still exist.
    ~SWhatNext() { page->Destroy(); }
    slv::CPrettyMenu* menu() { return page->GetPrettyMenu(); }
    // "id|title|subtitle" per entry.
    std::vector<std::string> Entries() {
        // Built anew from the menu on each call, so a test can compare the lists before and after
        // the page is entered again.
        std::vector<std::string> entries;
        for (int i = 0; i < menu()->GetItemCount(); ++i) {
            zuvo::P<slv::CPrettyMenuItem> item = menu()->GetItem(i);
            entries.push_back(std::to_string(item->GetId()) + "|" + utf8(item->GetTitle()) + "|" +
                              utf8(item->GetSubTitle()));
        }
        return entries;
    }
    wizardtest::Log log;
    CCommandWizard wizard;
    slv::CWhatNextPanel* page;
};

std::string const sSave = "11502|Save project|Save your current project to a file";
std::string const sTemplate =
    "10699|Save as template|Save your current project as template and use for further designs";
std::string const sNew = "11501|New project|Start a new project from the beginning";
std::string const sLoad = "11500|Load project|Load an existing project from a file";
std::string const sMain = "10700|Back to Main Menu|Go back to the main menu";

} // namespace

// The caps vary one bit at a time: 0xff000 & ~0x8000 is 0xf7000 and drops only the template entry,
// while 0xff000 | 0x1 is 0xff001. The compact look (style 1, margin 0, empty subtitles, hence the
// trailing bar) needs both bit 0x1 and embedding; the last case has the bit alone and keeps the
// full look.
TEST(WhatNextPage, EntriesFollowCapsAndEmbedding) {
    struct {
        char const* name;
        int caps;
        bool embedded;
        std::vector<std::string> entries;
        int style;
        int margin;
    } const cases[] = {
        {"default", 0xff000, false, {sSave, sTemplate, sNew, sLoad}, 0, 1},
        {"no templates", 0xff000 & ~0x8000, false, {sSave, sNew, sLoad}, 0, 1},
        {"embedded", 0xff000, true, {sMain, sSave, sTemplate, sNew, sLoad}, 0, 1},
        {"embedded compact",
         0xff000 | 0x1,
         true,
         {"10700|Back to Main Menu|", "11502|Save project|", "10699|Save as template|", "11501|New project|",
          "11500|Load project|"},
         1,
         0},
        {"compact bit stand-alone", 0xff000 | 0x1, false, {sSave, sTemplate, sNew, sLoad}, 0, 1},
    };
    // Each case gets its own wizard and page, so no entries carry over; the trace names the case
    // in a failure message.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        SWhatNext w(c.caps, c.embedded);
        EXPECT_EQ(w.Entries(), c.entries);
        EXPECT_EQ(static_cast<int>(w.menu()->GetStyle()), c.style);
        EXPECT_EQ(w.menu()->GetMargin(), c.margin);
        // Entering again gives the same entries once.
        w.page->ReadFromProject(w.wizard.GetProject());
        EXPECT_EQ(w.Entries(), c.entries);
        for (int i = 0; i < w.menu()->GetItemCount(); ++i) EXPECT_NE(w.menu()->GetItem(i)->GetBitmap(), nullptr);
    }
}

TEST(WhatNextPage, PicturesComeFromTheSkin) {
    SWhatNext w(0xff000, true);
    char const* const pictures[] = {"24x24_MainMenu.png", "24x24_Save.png", "24x24_SaveTemplate.png",
                                    "24x24_Save As.png", "24x24_Open.png"};
    // Stops the test on a wrong count, since the loop below indexes five items and five picture
    // names in step.
    ASSERT_EQ(w.menu()->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(wizardtest::SameBitmap(*w.menu()->GetItem(i)->GetBitmap(),
                                           slv::CSkinManager::Get()->GetBitmap(pictures[i], true)))
            << pictures[i];
}

TEST(WhatNextPage, EntriesRunTheWizardCommands) {
    SWhatNext w(0xff000, true);
    for (int i = 0; i < w.menu()->GetItemCount(); ++i) {
        zuvo::P<slv::CPrettyMenuItem> item = w.menu()->GetItem(i);
        // The template entry opens a modal file dialog, and no hook is installed here to answer
        // it.
        if (item->GetId() == 10699) continue;
        w.menu()->DoItemClicked(item.get());
    }
    // Quit is not among the menu entries, so it is sent to the page as a menu event.
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    w.page->GetEventHandler()->ProcessEvent(quit);
    // The names follow the order of the entries, without the skipped template one, and the quit
    // event comes last.
    EXPECT_EQ(w.log, (wizardtest::Log{"GotoMainMenu", "SaveProject", "NewProject", "OpenProjectDlg", "QuitWizard"}));
    EXPECT_TRUE(w.page->PageLeaveOk(w.wizard.GetProject(), 4, 0));
    EXPECT_EQ(w.page->GetTopicId(), "slv_what_next");
}

namespace {

// Counts the reads of the template collection in a folder of its own.
struct STemplates {
    STemplates() : folder(slvtest::newFolder("templates")) {
        // One listed template gives the reader one call per load of the collection, so the count
        // of reads equals the count of reloads.
        slvtest::writeFile(folder + "/listed.slvtpl", "x");
        slv::CApp::getGlobalInstance()->SetTemplatePath(wxFileName::DirName(wxString::FromUTF8(folder)));
        slv::CTemplateManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(folder)));
        // Set after Init, so reads counts only later loads. The lambda keeps a pointer to this
        // object.
        slv::CTemplateManager::Get()->SetFileReader([this](slv::CTemplate&, wxFileName const&) {
            ++reads;
            return false;
        });
    }
    // The manager outlives this object, so the lambda holding its address is replaced by an empty
    // reader.
    ~STemplates() { slv::CTemplateManager::Get()->SetFileReader(slv::CTemplateManager::FileReader()); }
    std::string folder;
    int reads = 0;
};

// Notes the directory the file dialog opens in, then answers as the wizard hook.
class CFolderHook : public CPageDialogHook {
public:
    int Enter(wxDialog* dialog) override {
        // Only file dialogs add a folder, and it is noted before the base class supplies the
        // answer.
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) folders.push_back(utf8(file->GetDirectory()));
        return CPageDialogHook::Enter(dialog);
    }
    std::vector<std::string> folders;
};

} // namespace

TEST(WhatNextPage, TemplateDialogSavesWithTheExtensionAndReloads) {
    STemplates templates;
    SWhatNext w;
    CFolderHook hook;
    // Kept apart from the template folder, so saved files do not add to the reads.
    std::string const saved = slvtest::newFolder("saved");
    // Cancelled: nothing written, nothing reloaded.
    hook.paths = {""};
    wxCommandEvent command(wxEVT_MENU, slv::CWhatNextPanel::ID_SAVE_TEMPLATE);
    w.page->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].kind, "file");
    EXPECT_EQ(hook.asked[0].caption, "Save as template");
    EXPECT_EQ(hook.asked[0].filter, "Template file (*.slvtpl)|*.slvtpl");
    EXPECT_EQ(hook.asked[0].name, "template.slvtpl");
    // The mask checks just these two flags and ignores others the dialog may carry.
    EXPECT_EQ(hook.asked[0].style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(hook.asked[0].parent, w.wizard.frame);
    ASSERT_EQ(hook.folders.size(), 1u);
    EXPECT_EQ(hook.folders[0], templates.folder + "/");
    EXPECT_EQ(templates.reads, 0);

    // A bare name gets ".slvtpl"; the collection is read again.
    hook.paths = {saved + "/mine"};
    // The same event is sent again; only the path the hook answers with has changed.
    w.page->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(slvtest::exists(saved + "/mine.slvtpl"));
    EXPECT_FALSE(slvtest::exists(saved + "/mine"));
    EXPECT_EQ(templates.reads, 1);

    // The current page refuses: nothing written, still reloaded.
    wizardtest::CRecordingPage* refusing = w.wizard.Add("refusing");
    refusing->leaveOk = false;
    // The refusing page must be the current one before the command is sent, as its leaveOk is what
    // stops the save.
    ASSERT_TRUE(w.wizard.SetCurrentPage(0, true));
    hook.paths = {saved + "/refused.slvtpl"};
    w.page->GetEventHandler()->ProcessEvent(command);
    EXPECT_FALSE(slvtest::exists(saved + "/refused.slvtpl"));
    // The count is cumulative: none after the cancel, one after the save, two after the refusal.
    EXPECT_EQ(templates.reads, 2);
}
