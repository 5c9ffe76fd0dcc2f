// The project's file dialogs open in the project's folder, else in the user's
// documents folder; never in the process's current folder.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>

#include "WizardFixtures.h"
#include "slv/project/Project.h"
#include "slv/support.h"

using namespace wizardtest;

namespace {

// Notes the folder each file dialog opens in and cancels it.
class CFolderHook : public wxModalDialogHook {
public:
    CFolderHook() { Register(); }
    ~CFolderHook() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) return wxID_NONE;
        // The toolkit's chooser takes the folder in its own time.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (files->GetDirectory().empty() && std::chrono::steady_clock::now() < deadline) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        folders.push_back(utf8(files->GetDirectory()));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> folders;
};

// The current folder for the scope.
class CWorkingFolder {
public:
    explicit CWorkingFolder(std::string const& folder) : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CWorkingFolder() { std::filesystem::current_path(m_before); }

private:
    std::filesystem::path m_before;
};

} // namespace

TEST(DialogFolders, TheProjectsFolderElseTheDocuments) {
    std::string const documents = utf8(wxStandardPaths::Get().GetDocumentsDir());
    std::filesystem::create_directories(documents);
    CWorkingFolder elsewhere(slvtest::newFolder("elsewhere"));
    Log log;
    CTestWizard wizard(&log);
    CFolderHook hook;
    auto runAll = [&wizard] {
        wizard.OpenProjectDlg();
        wizard.SaveProjectDlg();
        wizard.ExportProjectDlg();
    };
    // A project never saved: the documents.
    runAll();
    EXPECT_EQ(hook.folders, std::vector<std::string>(3, documents));
    // A saved project: its folder.
    std::string const projects = slvtest::newFolder("projects");
    ASSERT_TRUE(wizard.SaveProjectFile(wxFileName(wxString::FromUTF8(projects + "/mine.slvprj"))));
    hook.folders.clear();
    runAll();
    EXPECT_EQ(hook.folders, std::vector<std::string>(3, projects));
    // Its folder gone: the documents again.
    std::filesystem::remove_all(projects);
    hook.folders.clear();
    runAll();
    EXPECT_EQ(hook.folders, std::vector<std::string>(3, documents));
}
