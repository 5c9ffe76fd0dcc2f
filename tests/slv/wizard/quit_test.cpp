// Quitting: the current page is written, the save question asked, the last
// project settings stored in the configuration file and the main loop ended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/timer.h>

#include "WizardFixtures.h"
#include "slv/document/Document.h"
#include "slv/project/Project.h"
#include "slv/project/ProjectFixtures.h"

using namespace wizardtest;
using ::testing::ElementsAre;

namespace {

struct SLoopRun {
    bool result = false;
    bool called = false;
    bool runningAfter = false; // the loop came back after QuitWizard answered
    bool forced = false;       // the test had to end the loop itself
};

// Runs the application's main loop with QuitWizard called from it.
SLoopRun QuitFromTheLoop(CTestWizard& wizard) {
    SLoopRun run;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&run](wxTimerEvent&) {
        run.forced = true;
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->CallAfter([&wizard, &run, &guard]() {
        run.called = true;
        run.result = wizard.QuitWizard();
        // A loop that goes on ends 50 ms later by the guard; one told to end
        // is gone before.
        wxTheApp->CallAfter([&run, &guard]() {
            run.runningAfter = true;
            guard.StartOnce(50);
        });
    });
    guard.StartOnce(120000);
    wxTheApp->MainLoop();
    guard.Stop();
    return run;
}

// The configuration file as "group/key=value" lines, read by a script.
std::vector<std::string> ConfigLines() {
    std::string const script = R"(
import sys
group = ""
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if not line:
        continue
    if line.startswith("[") and line.endswith("]"):
        group = line[1:-1] + "/"
        continue
    print(group + line)
)";
    return projecttest::Lines(projecttest::Python(script, {ConfigPath()}));
}

} // namespace

TEST(Quit, CancelKeepsTheLoopRunning) {
    ResetConfig();
    Log log;
    CDialogHook hook(&log);
    CTestWizard wizard(&log);
    wizard.Add("a");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    wizard.GetProject()->SetModified(true);
    hook.answers = {wxID_CANCEL};
    log.clear();
    SLoopRun const run = QuitFromTheLoop(wizard);
    ASSERT_TRUE(run.called);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.runningAfter);
    EXPECT_TRUE(run.forced);
    // Written first, not asked to be left, then the question; the page stays.
    EXPECT_THAT(log, ElementsAre("a.WriteToProject", "dialog.message"));
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_FALSE(slvtest::exists(ConfigPath()));
}

TEST(Quit, NoStoresTheLastSettingsAndEndsTheLoop) {
    ResetConfig();
    Log log;
    CDialogHook hook(&log);
    CTestWizard wizard(&log);
    wizard.Add("a");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    slv::CProject* project = wizard.GetProject();
    project->SetPrintCutmarks(true);
    project->GetDocument(static_cast<slv::TargetType>(3))->SetDesign(true);
    zuvo::P<slv::CDocumentFormat> format = projecttest::AddFormat("quit", {slv::ItemTypeDisc});
    project->GetDocument(static_cast<slv::TargetType>(3))->SetFormat(format.get());
    project->SetModified(true);
    hook.answers = {wxID_NO};
    log.clear();
    SLoopRun const run = QuitFromTheLoop(wizard);
    ASSERT_TRUE(run.called);
    EXPECT_TRUE(run.result);
    EXPECT_FALSE(run.forced);
    EXPECT_THAT(log, ElementsAre("a.WriteToProject", "dialog.message"));
    EXPECT_FALSE(project->GetModified());

    std::vector<std::string> const lines = ConfigLines();
    auto has = [&lines](std::string const& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("print-cutmarks=1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("print-coloured=1"));
    for (int target = 0; target < slv::CProject::TargetCount; ++target) {
        std::string const group = "target" + std::to_string(target) + "/";
        EXPECT_TRUE(has(group + "design=" + (target == 3 ? "1" : "0"))) << group;
        bool format = false;
        for (auto const& line : lines) format = format || line.rfind(group + "format=", 0) == 0;
        EXPECT_TRUE(format) << group;
    }
    EXPECT_TRUE(has("target3/format=" + utf8(format->GetId())));

    // The next new project starts from them.
    ResetConfig();
}

TEST(Quit, UnmodifiedQuitsWithoutAQuestion) {
    ResetConfig();
    Log log;
    CDialogHook hook(&log);
    CTestWizard wizard(&log);
    SLoopRun const run = QuitFromTheLoop(wizard);
    EXPECT_TRUE(run.result);
    EXPECT_FALSE(run.forced);
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_TRUE(slvtest::exists(ConfigPath()));
    ResetConfig();
}
