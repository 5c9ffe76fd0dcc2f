// The save question and the save dialog as the toolkit shows them, answered
// with keys sent to the screen.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "WizardFixtures.h"
#include "slv/project/Project.h"
#include "slv/skin/KeysForWindow.h"
#include "slv/skin/SkinFixture.h"
#include "slv/support.h"

using namespace wizardtest;
using skintest::CKeysForWindow;

// Return (and Space, on the button that has the keyboard) keeps the changes:
// the question is answered Cancel and the project stays modified.
TEST(RealDialogs, ReturnOrSpaceOnTheSaveQuestionCancels) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    for (char const* key : {"Return", "space"}) {
        SCOPED_TRACE(key);
        CTestWizard wizard(nullptr);
        wizard.GetProject()->SetModified(true);
        CKeysForWindow keys("Warning", {{"key", "--clearmodifiers", key}});
        EXPECT_FALSE(wizard.CanLeaveProject());
        EXPECT_GE(keys.sent, 1);
        EXPECT_LE(keys.sent, 6);
        EXPECT_TRUE(wizard.GetProject()->GetModified());
    }
}

TEST(RealDialogs, TypedNameInTheSaveDialog) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    std::string const folder = slvtest::newFolder("real-save");
    CTestWizard wizard(nullptr);
    // The dialog starts in the project's folder: a short name is typed
    // quickly, before anything else takes the focus.
    ASSERT_TRUE(wizard.SaveProjectFile(wxFileName(wxString::FromUTF8(folder + "/before.slvprj"))));
    wizard.GetProject()->SetModified(true);
    CKeysForWindow keys("Save project", {{"key", "--clearmodifiers", "ctrl+a"},
                                         {"type", "--delay", "5", "typed"},
                                         {"key", "--clearmodifiers", "Return"}});
    bool const saved = wizard.SaveProjectDlg();
    EXPECT_TRUE(saved);
    EXPECT_GE(keys.sent, 1);
    EXPECT_LE(keys.sent, 6);
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/typed.slvprj");
    EXPECT_TRUE(slvtest::exists(folder + "/typed.slvprj"));
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}
