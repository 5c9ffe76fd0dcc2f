// The dialog wizard on a real modal dialog under Xvfb: three recording pages,
// the buttons, Escape, the close box, F1 and a look at the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include <wx/button.h>
#include <wx/timer.h>

#include "WizardFixtures.h"
#include "slv/skin/SkinFixture.h"
#include "slv/wizard/WizardDialog.h"

using namespace wizardtest;
using ::testing::ElementsAre;

namespace {

// Adds its own hook calls to the log that the pages and the wizard also write to, so one list
// shows the order of page and dialog calls together. The tests compare that list entry by entry,
// so a change in the text or order of the entries breaks them.
class CTestDialog : public slv::CWizardDialog {
public:
    CTestDialog(slv::CWizard* wizard, Log* log)
        : CWizardDialog(wizard, nullptr, wxID_ANY, "Dialog wizard test", wxDefaultPosition, wxSize(460, 320)),
          m_log(log) {
        CreateControls();
    }

    // The page is a child window of the dialog, and its place in the sequence of Add calls is its
    // index: the first is 0. The name starts its log entries, and its help topic is "topic_" plus
    // the name. Visibility is set before the page joins the wizard.
    CRecordingPage* Add(std::string const& name, wxColour const& colour, bool visible = true) {
        CRecordingPage* page = new CRecordingPage(this, name, m_log, wxString::FromUTF8("topic_" + name));
        page->SetBackgroundColour(colour);
        page->SetMinSize(wxSize(300, 180));
        page->SetPageVisible(visible);
        AddPage(page);
        return page;
    }

    void ReadData(int index) override { m_log->push_back("dialog.ReadData(" + std::to_string(index) + ")"); }
    void WriteData(int index) override { m_log->push_back("dialog.WriteData(" + std::to_string(index) + ")"); }
    void EnterPage(int index) override { m_log->push_back("dialog.EnterPage(" + std::to_string(index) + ")"); }

    // Finds a button by its resource name. The result is null when no such window exists or when
    // it is not a button.
    wxButton* Button(char const* name) { return wxDynamicCast(FindWindow(XRCID(name)), wxButton); }
    // Handles a made-up button event on the spot, so the hooks of the click have run when this
    // returns. No pointer or focus is involved. A missing button fails the test but leaves only
    // this method; the caller's steps go on.
    void Click(char const* name) {
        wxButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    std::string Label(char const* name) { return utf8(Button(name)->GetLabel()); }

private:
    // Not owned; the test holds the log on its stack and reads it after the dialog has closed.
    Log* m_log;
};

// Runs the dialog with the steps run from inside its modal loop; a dialog
// still open after the steps and a grace time is ended (and noted).
struct SRun {
    bool result = false;
    // Set only by the guard timer, so it tells a dialog that the steps failed to close from one
    // that was cancelled. Both give a false result.
    bool forced = false;
};

SRun RunModal(CTestDialog& dialog, std::function<void()> const& steps) {
    SRun run;
    // The modal loop itself runs after the steps: keys sent to the screen
    // arrive there.
    wxTimer guard;
    // EndModal may only be called on a dialog that is still modal, hence the check first.
    guard.Bind(wxEVT_TIMER, [&dialog, &run](wxTimerEvent&) {
        if (!dialog.IsModal()) return;
        run.forced = true;
        dialog.EndModal(wxID_ABORT);
    });
    // DoModal blocks, so the steps are queued before it and run once its event loop handles
    // pending calls. The dialog and the timer are captured by reference, which works because this
    // function stays in DoModal meanwhile.
    wxTheApp->CallAfter([&dialog, &guard, steps]() {
        skintest::Until([&dialog] { return dialog.IsShown(); });
        steps();
        // The two minutes count from the end of the steps, so slow steps don't use them up.
        guard.StartOnce(120000);
    });
    run.result = dialog.DoModal();
    // Steps that closed the dialog still started the timer, so it is stopped before the run is
    // returned.
    guard.Stop();
    return run;
}

// Runs the event loop until the condition holds or the time is up.
bool UntilFor(int milliseconds, std::function<bool()> const& condition) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested at least once, even with a time of zero. The steady clock keeps the
    // limit right when the system time is changed.
    do {
        wxTheApp->Yield(true);
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Sends the key to the dialog (a control of it focused) until the condition
// holds; windows of other tests on the display may take the focus meanwhile.
bool KeyUntil(CTestDialog* dialog, std::string const& key, std::function<bool()> const& condition) {
    skintest::CPointerLock lock;
    // Up to ten tries, each waiting at most two seconds for the condition after the key. A key
    // without visible effect in that time is sent again, so the condition should stay true once it
    // is met.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Keys reach the dialog through a control that has the focus. The
        // dialog's own events are handled between asks for the focus (its
        // requests flushed, the window manager's messages answered), not held
        // back for a whole minute while the focus is awaited.
        dialog->Button("NextButton")->SetFocus();
        skintest::Settle(10);
        std::string const id = skintest::Hex(skintest::XWindowOf(dialog));
        // Without the focus the key is not sent, as it could land in another window; the try is
        // used up all the same.
        if (!skintest::FocusWindow(id, 20)) {
            skintest::Settle(50);
            continue;
        }
        skintest::Settle(10);
        skintest::runTool({"xdotool", "key", "--clearmodifiers", key});
        if (UntilFor(2000, condition)) return true;
    }
    return false;
}

// Only the entries of the pages and the dialog hooks.
Log Hooks(Log const& log) {
    Log out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "wizard.help:topic_a" is dropped, "a.ReadData" is kept.
    for (auto const& line : log)
        if (line.rfind("wizard.", 0) != 0) out.push_back(line);
    return out;
}

// One colour for each page, so that a screenshot shows which page is visible.
wxColour const Red(200, 40, 40);
wxColour const Green(40, 200, 40);
wxColour const Blue(40, 40, 200);

// Counts exact matches only; blended or slightly different pixels are left out. The image data
// holds three bytes for each pixel, in the order red, green, blue.
int CountColour(wxImage const& image, wxColour const& colour) {
    int count = 0;
    unsigned char const* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, data += 3)
        if (data[0] == colour.Red() && data[1] == colour.Green() && data[2] == colour.Blue()) ++count;
    return count;
}

} // namespace

TEST(DialogWizard, WalksToFinishAndWritesTheLastPage) {
    Log log;
    CTestWizard wizard(&log);
    CTestDialog* dialog = new CTestDialog(&wizard, &log);
    dialog->Add("a", Red);
    dialog->Add("b", Green);
    dialog->Add("c", Blue);
    std::vector<std::string> labels;
    std::vector<bool> back;
    Log atStart;
    SRun const run = RunModal(*dialog, [&]() {
        // The log has not been cleared since the dialog was built, so this also shows that adding
        // pages calls no hook.
        atStart = Hooks(log);
        labels.push_back(dialog->Label("NextButton"));
        back.push_back(dialog->Button("PrevButton")->IsEnabled());
        EXPECT_EQ(dialog->Label("PrevButton"), "<< &Back");
        EXPECT_TRUE(dialog->GetPage(0)->IsShown());
        {
            // Another test's window may lie over ours for a moment: look again.
            skintest::CPointerLock lock;
            bool seen = false;
            // The pause grows with each try: 30, 60, 90, 120, then 150.
            for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
                dialog->Raise();
                dialog->Refresh();
                dialog->Update();
                skintest::Settle(30 + 30 * attempt);
                wxImage const shot = skintest::Screenshot(skintest::XWindowOf(dialog), "dialog-wizard-page0");
                // A failure here leaves only the lambda. The remaining clicks are skipped and the
                // guard timer then ends the dialog.
                ASSERT_TRUE(shot.IsOk());
                // The page is at least 300 by 180, or 54000 pixels. Asking for more than 45000
                // leaves room for parts that are drawn over, while a single pixel of another
                // page's colour fails the try.
                seen = CountColour(shot, Red) > 300 * 150 && CountColour(shot, Green) == 0 &&
                       CountColour(shot, Blue) == 0;
            }
            EXPECT_TRUE(seen) << "page 0 alone on the screen";
        }
        dialog->Click("NextButton");
        labels.push_back(dialog->Label("NextButton"));
        back.push_back(dialog->Button("PrevButton")->IsEnabled());
        dialog->Click("NextButton");
        labels.push_back(dialog->Label("NextButton"));
        back.push_back(dialog->Button("PrevButton")->IsEnabled());
        EXPECT_TRUE(dialog->IsLastPage());
        EXPECT_TRUE(dialog->GetPage(2)->IsShown());
        EXPECT_FALSE(dialog->GetPage(1)->IsShown());
        log.clear();
        dialog->Click("NextButton"); // Finish
    });
    EXPECT_FALSE(run.forced);
    EXPECT_TRUE(run.result);
    // Page 0 is not asked to be entered; its data and controls come in.
    EXPECT_THAT(atStart, ElementsAre("a.ReadData", "a.UpdateControls", "a.EnterPage", "dialog.ReadData(0)",
                                     "dialog.EnterPage(0)"));
    EXPECT_EQ(labels, (std::vector<std::string>{"&Next >>", "&Next >>", "&Finish"}));
    EXPECT_EQ(back, (std::vector<bool>{false, true, true}));
    // Finish writes the last page and then the dialog, but does not ask the page whether it may be
    // left. The index stays on the last page.
    EXPECT_THAT(Hooks(log), ElementsAre("c.WriteData", "c.LeavePage", "dialog.WriteData(2)"));
    EXPECT_EQ(dialog->GetCurrentPage(), 2);
    // Ending the modal loop only hides the dialog, so each test destroys its own.
    dialog->Destroy();
}

TEST(DialogWizard, PageChangeAsksBothPagesWithoutProject) {
    Log log;
    CTestWizard wizard(&log);
    CTestDialog* dialog = new CTestDialog(&wizard, &log);
    CRecordingPage* a = dialog->Add("a", Red);
    CRecordingPage* b = dialog->Add("b", Green);
    Log change;
    Log refused;
    Log back;
    SRun const run = RunModal(*dialog, [&]() {
        log.clear();
        // The refusal must stop the change at the first question: page b is not asked, nothing is
        // written and the index stays 0.
        a->leaveOk = false;
        dialog->Click("NextButton");
        refused = Hooks(log);
        EXPECT_EQ(dialog->GetCurrentPage(), 0);
        a->leaveOk = true;
        log.clear();
        dialog->Click("NextButton");
        change = Hooks(log);
        // The current index again: true, no hook.
        log.clear();
        EXPECT_TRUE(dialog->SetCurrentPage(1));
        // With two pages the valid indexes are 0 and 1. Others are refused without calling a hook.
        EXPECT_FALSE(dialog->SetCurrentPage(-1));
        EXPECT_FALSE(dialog->SetCurrentPage(5));
        EXPECT_TRUE(Hooks(log).empty());
        b->enterOk = true;
        dialog->Click("PrevButton");
        back = Hooks(log);
        dialog->Click("QuitButton");
    });
    EXPECT_FALSE(run.forced);
    EXPECT_FALSE(run.result);
    EXPECT_THAT(refused, ElementsAre("a.PageLeaveOk(0,1,-)"));
    // Both pages agree before anything is written. Then the old page is written and left, and the
    // new one is read and entered, with the page's hooks ahead of the dialog's each time. The
    // numbers are the page left and the page wanted.
    EXPECT_THAT(change, ElementsAre("a.PageLeaveOk(0,1,-)", "b.PageEnterOk(0,1,-)", "a.WriteData", "a.LeavePage",
                                    "dialog.WriteData(0)", "b.ReadData", "b.UpdateControls", "b.EnterPage",
                                    "dialog.ReadData(1)", "dialog.EnterPage(1)"));
    EXPECT_EQ(back.front(), "b.PageLeaveOk(1,0,-)");
    EXPECT_EQ(dialog->GetCurrentPage(), 0);
    // Clearing the list leaves the current index and the shown page.
    dialog->ClearPages();
    EXPECT_EQ(dialog->GetPageCount(), 0);
    EXPECT_EQ(dialog->GetCurrentPage(), 0);
    // The page is still used after the list is cleared, so clearing must not delete the window.
    EXPECT_TRUE(a->IsShown());
    dialog->Destroy();
}

// Next passes over invisible pages, and Finish appears when no visible page follows. With flags
// true, true, false the walk is 0, 1 and page 1 already shows "&Finish". The start page is not
// checked for visibility.
TEST(DialogWizard, InvisiblePages) {
    struct Case {
        char const* name;
        std::vector<bool> visible;
        std::vector<int> path; // the pages that Next visits
    } const cases[] = {
        {"first invisible is shown", {false, true, true}, {0, 1, 2}},
        {"middle skipped", {true, false, true}, {0, 2}},
        {"last invisible: the middle finishes", {true, true, false}, {0, 1}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CTestWizard wizard(&log);
        CTestDialog* dialog = new CTestDialog(&wizard, &log);
        wxColour const colours[] = {Red, Green, Blue};
        for (size_t i = 0; i < c.visible.size(); ++i)
            dialog->Add(std::string(1, static_cast<char>('a' + i)), colours[i], c.visible[i]);
        std::vector<int> visited;
        std::vector<std::string> labels;
        SRun const run = RunModal(*dialog, [&]() {
            for (;;) {
                visited.push_back(dialog->GetCurrentPage());
                labels.push_back(dialog->Label("NextButton"));
                // Three pages can't give five visits, so the limit only ends a walk that never
                // reaches Finish.
                if (labels.back() == "&Finish" || visited.size() > 4) break;
                dialog->Click("NextButton");
            }
            // The loop stops before clicking Finish; this click closes the dialog.
            dialog->Click("NextButton");
        });
        EXPECT_FALSE(run.forced);
        EXPECT_TRUE(run.result);
        EXPECT_EQ(visited, c.path);
        EXPECT_EQ(labels.back(), "&Finish");
        dialog->Destroy();
    }
}

// A single page keeps the label "&Next >>", yet the click finishes with a true result. The label
// alone therefore does not tell whether Next will finish.
TEST(DialogWizard, OnePageFinishesOnNext) {
    Log log;
    CTestWizard wizard(&log);
    CTestDialog* dialog = new CTestDialog(&wizard, &log);
    dialog->Add("only", Red);
    std::string label;
    SRun const run = RunModal(*dialog, [&]() {
        label = dialog->Label("NextButton");
        log.clear();
        dialog->Click("NextButton");
    });
    EXPECT_FALSE(run.forced);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(label, "&Next >>");
    EXPECT_THAT(Hooks(log), ElementsAre("only.WriteData", "only.LeavePage", "dialog.WriteData(0)"));
    dialog->Destroy();
}

TEST(DialogWizard, QuitCloseAndEscapeCancelUnwritten) {
    struct Case {
        char const* name;
        // Takes the dialog as an argument because each case builds a new one after this table is
        // set up.
        std::function<void(CTestDialog*)> cancel;
    } const cases[] = {
        {"quit button", [](CTestDialog* d) { d->Click("QuitButton"); }},
        {"close box", [](CTestDialog* d) { d->Close(); }},
        {"escape key", [](CTestDialog* d) { EXPECT_TRUE(KeyUntil(d, "Escape", [d] { return !d->IsModal(); })); }},
    };
    // Only the Escape case needs the tool, but without it the whole test is skipped.
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CTestWizard wizard(&log);
        CTestDialog* dialog = new CTestDialog(&wizard, &log);
        dialog->Add("a", Red);
        dialog->Add("b", Green);
        SRun const run = RunModal(*dialog, [&]() {
            // Cancelling starts from page 1, so the test also shows that the index is not reset.
            dialog->Click("NextButton");
            log.clear();
            c.cancel(dialog);
        });
        EXPECT_FALSE(run.forced);
        EXPECT_FALSE(run.result);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(Hooks(log).empty()) << Hooks(log).front();
        EXPECT_EQ(dialog->GetCurrentPage(), 1);
        dialog->Destroy();
    }
}

TEST(DialogWizard, HelpGoesToTheWizardWithThePageTopic) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    Log log;
    CTestWizard wizard(&log);
    CTestDialog* dialog = new CTestDialog(&wizard, &log);
    dialog->Add("a", Red);
    dialog->Add("b", Green);
    Log afterButton;
    Log afterKey;
    SRun const run = RunModal(*dialog, [&]() {
        log.clear();
        dialog->Click("HelpButton");
        // The log is compared unfiltered because Hooks would drop the help entries. This also
        // proves that asking for help calls no page or dialog hook.
        afterButton = log;
        dialog->Click("NextButton");
        // Next has filled the log with page hooks; without clearing, the condition below would
        // hold before F1 had any effect.
        log.clear();
        EXPECT_TRUE(KeyUntil(dialog, "F1", [&log] { return !log.empty(); }));
        afterKey = log;
        dialog->Click("QuitButton");
    });
    EXPECT_FALSE(run.forced);
    EXPECT_THAT(afterButton, ElementsAre("wizard.help:topic_a"));
    EXPECT_THAT(afterKey, ElementsAre("wizard.help:topic_b"));
    dialog->Destroy();
}
