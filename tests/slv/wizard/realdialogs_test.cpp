// The save question and the save dialog as the toolkit shows them, answered
// with keys sent to the screen.
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/timer.h>

#include "WizardFixtures.h"
#include "slv/project/Project.h"
#include "slv/skin/SkinFixture.h"
#include "slv/support.h"

using namespace wizardtest;

namespace {

// While it lives, looks for a shown window of this process with the title every 300 ms and
// sends it the keys; again every two seconds while the window stays (another
// test's window may have taken the focus), and Escape after six tries so that
// the dialog never waits for good.
class CKeysForWindow {
public:
    CKeysForWindow(std::string const& title, std::vector<std::vector<std::string>> keys) : m_keys(std::move(keys)) {
        m_timer.Bind(wxEVT_TIMER, [this, title](wxTimerEvent&) {
            std::string const ids =
                skintest::Capture({"xdotool", "search", "--onlyvisible", "--pid",
                                   std::to_string(getpid()), "--name", "^" + title + "$"});
            if (ids == "<failed>" || ids.empty()) return;
            auto const now = std::chrono::steady_clock::now();
            if (sent > 0 && now - m_last < std::chrono::seconds(2)) return;
            m_last = now;
            std::string const id = ids.substr(0, ids.find('\n'));
            skintest::CPointerLock lock;
            skintest::runTool({"xdotool", "windowfocus", "--sync", id});
            if (++sent > 6) {
                skintest::runTool({"xdotool", "key", "--clearmodifiers", "Escape"});
                return;
            }
            for (auto const& command : m_keys) {
                std::vector<std::string> args{"xdotool"};
                args.insert(args.end(), command.begin(), command.end());
                skintest::runTool(args);
            }
        });
        m_timer.Start(300);
    }
    ~CKeysForWindow() { m_timer.Stop(); }

    int sent = 0;

private:
    std::vector<std::vector<std::string>> m_keys;
    std::chrono::steady_clock::time_point m_last;
    wxTimer m_timer;
};

} // namespace

TEST(RealDialogs, ReturnOnTheSaveQuestionAnswersNo) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    CTestWizard wizard(nullptr);
    wizard.GetProject()->SetModified(true);
    CKeysForWindow keys("Warning", {{"key", "--clearmodifiers", "Return"}});
    EXPECT_TRUE(wizard.CanLeaveProject());
    EXPECT_GE(keys.sent, 1);
    EXPECT_LE(keys.sent, 6);
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}

TEST(RealDialogs, TypedNameInTheSaveDialog) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    std::string const folder = slvtest::newFolder("real-save");
    CTestWizard wizard(nullptr);
    wizard.GetProject()->SetModified(true);
    // The dialog is given no folder and starts in the working folder: a
    // short name is typed quickly, before anything else takes the focus.
    wxString const previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(folder)));
    CKeysForWindow keys("Save project", {{"key", "--clearmodifiers", "ctrl+a"},
                                         {"type", "--delay", "5", "typed"},
                                         {"key", "--clearmodifiers", "Return"}});
    bool const saved = wizard.SaveProject();
    wxSetWorkingDirectory(previous);
    EXPECT_TRUE(saved);
    EXPECT_GE(keys.sent, 1);
    EXPECT_LE(keys.sent, 6);
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/typed.slvprj");
    EXPECT_TRUE(slvtest::exists(folder + "/typed.slvprj"));
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}
