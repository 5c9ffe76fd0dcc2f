// The save question and the save dialog as the toolkit shows them, answered
// with keys sent to the screen.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include "WizardFixtures.h"
#include "slv/project/Project.h"
#include "slv/skin/SkinFixture.h"
#include "slv/support.h"

using namespace wizardtest;

namespace {

// While it lives, looks for a shown window with the title every 300 ms and
// sends it the keys (once it was found).
class CKeysForWindow {
public:
    CKeysForWindow(std::string const& title, std::vector<std::vector<std::string>> keys) : m_keys(std::move(keys)) {
        m_timer.Bind(wxEVT_TIMER, [this, title](wxTimerEvent&) {
            if (sent || tries++ > 50) return;
            std::string const ids =
                skintest::Capture({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
            if (ids == "<failed>" || ids.empty()) return;
            std::string const id = ids.substr(0, ids.find('\n'));
            skintest::runTool({"xdotool", "windowfocus", "--sync", id});
            for (auto const& command : m_keys) {
                std::vector<std::string> args{"xdotool"};
                args.insert(args.end(), command.begin(), command.end());
                skintest::runTool(args);
            }
            sent = true;
        });
        m_timer.Start(300);
    }
    ~CKeysForWindow() { m_timer.Stop(); }

    bool sent = false;
    int tries = 0;

private:
    std::vector<std::vector<std::string>> m_keys;
    wxTimer m_timer;
};

} // namespace

TEST(RealDialogs, ReturnOnTheSaveQuestionAnswersNo) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    skintest::CPointerLock lock;
    CTestWizard wizard(nullptr);
    wizard.GetProject()->SetModified(true);
    CKeysForWindow keys("Warning", {{"key", "--clearmodifiers", "Return"}});
    EXPECT_TRUE(wizard.CanLeaveProject());
    EXPECT_TRUE(keys.sent);
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}

TEST(RealDialogs, TypedNameInTheSaveDialog) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    skintest::CPointerLock lock;
    std::string const folder = slvtest::newFolder("real-save");
    CTestWizard wizard(nullptr);
    wizard.GetProject()->SetModified(true);
    CKeysForWindow keys("Save project", {{"key", "--clearmodifiers", "ctrl+a"},
                                         {"type", "--delay", "20", folder + "/typed"},
                                         {"key", "--clearmodifiers", "Return"}});
    EXPECT_TRUE(wizard.SaveProject());
    EXPECT_TRUE(keys.sent);
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/typed.slvprj");
    EXPECT_TRUE(slvtest::exists(folder + "/typed.slvprj"));
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}
