// The wizard core: the page-change protocol, navigation, posted commands,
// help, caps and the page base.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "WizardFixtures.h"
#include "slv/project/Project.h"

using namespace wizardtest;
using ::testing::ElementsAre;

namespace {

// Only the entries of the named parties (prefix before the dot).
Log Of(Log const& log, std::vector<std::string> const& names) {
    // The dot belongs to the comparison, so "a" picks "a.WriteToProject" but not
    // "ab.WriteToProject". The entries keep their order, so the result can still be compared as a
    // sequence.
    Log out;
    for (auto const& line : log)
        for (auto const& name : names)
            if (line.compare(0, name.size() + 1, name + ".") == 0) out.push_back(line);
    return out;
}

} // namespace

// Fixes the order of a page change: the old page is asked to be left, the new one to be entered,
// then the old one writes, the sequence is rebuilt if the project's flag asks for it, the new page
// reads and the label follows. Both questions come before the first write, so a refusal has
// nothing to undo.
TEST(WizardProtocol, PageChangeRunsTheHooksInOrder) {
    Log log;
    CTestWizard wizard(&log);
    wizard.Add("a");
    wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    // Drops what adding the pages and entering the first one logged, so that the lists below hold
    // a single change.
    log.clear();

    // Without the pages-changed flag: no rebuild.
    ASSERT_TRUE(wizard.SetCurrentPage(1, false));
    EXPECT_THAT(log, ElementsAre("a.PageLeaveOk(0,1,p)", "b.PageEnterOk(0,1,p)", "a.WriteToProject",
                                 "b.ReadFromProject", "wizard.UpdateFrameLabel"));
    EXPECT_EQ(wizard.GetCurrentPage(), 1);

    // The page being left sets the flag: rebuild between write and read, then cleared.
    log.clear();
    wizard.GetPageInfo(1)->page->SetPageVisible(true);
    // The flag is raised from inside WriteToProject, after both questions were answered. The
    // wizard therefore has to look at it after the write; a look before it would miss the rebuild.
    static_cast<CRecordingPage*>(wizard.GetPageInfo(1)->page)->onWrite = [](slv::CProject* project) {
        project->SetPagesChanged(true);
    };
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    EXPECT_THAT(log, ElementsAre("b.PageLeaveOk(1,0,p)", "a.PageEnterOk(1,0,p)", "b.WriteToProject",
                                 "wizard.UpdateWizardPages", "a.ReadFromProject", "wizard.UpdateFrameLabel"));
    // A flag left standing would rebuild the sequence again on the next change.
    EXPECT_FALSE(wizard.GetProject()->GetPagesChanged());
}

// With a single page the sequence behind it is not known yet: the next index is 1 although only
// entry 0 exists. The page's write raises the flag, the rebuild makes three entries, and index 1
// is then valid and becomes current.
TEST(WizardProtocol, FirstPageOfOneRebuildsTowardsIndexOne) {
    Log log;
    CTestWizard wizard(&log);
    CRecordingPage* target = wizard.Add("target");
    target->onWrite = [](slv::CProject* project) { project->SetPagesChanged(true); };
    // Stands in for the rebuild of a real wizard. The page is fetched before ClearPages, since
    // that empties the list GetPageInfo reads from, and the same object goes back in at index 0;
    // the other two are new.
    wizard.rebuild = [&wizard]() {
        CRecordingPage* first = wizard.GetPageInfo(0) != nullptr
                                    ? static_cast<CRecordingPage*>(wizard.GetPageInfo(0)->page)
                                    : nullptr;
        wizard.ClearPages();
        wizard.AddPage(first, first, nullptr, -1, "target", "", "");
        wizard.Add("content");
        wizard.Add("print", "slv_print_preview");
    };
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    // One past the end on purpose: -1 here would leave NextPage nowhere to go before the rebuild
    // has run.
    EXPECT_EQ(wizard.GetNextPage(), 1);
    log.clear();
    ASSERT_TRUE(wizard.NextPage());
    EXPECT_EQ(wizard.GetCurrentPage(), 1);
    // The entry at 1 did not exist when the change was asked for: nobody was asked to enter it.
    EXPECT_THAT(log, ElementsAre("target.PageLeaveOk(0,1,p)", "target.WriteToProject", "wizard.UpdateWizardPages",
                                 "content.ReadFromProject", "wizard.UpdateFrameLabel"));
    EXPECT_EQ(wizard.GetPageInfoCount(), 3);
}

// A refused change ends at the question that was refused: no write, no read, no label. If the page
// does not let itself be left, the page to be entered is not even asked.
TEST(WizardProtocol, RefusalsKeepTheIndexAndWriteNothing) {
    Log log;
    CTestWizard wizard(&log);
    CRecordingPage* a = wizard.Add("a");
    CRecordingPage* b = wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));

    struct Case {
        bool leave;
        bool enter;
        Log expected;
    } const cases[] = {
        {false, true, {"a.PageLeaveOk(0,1,p)"}},
        {true, false, {"a.PageLeaveOk(0,1,p)", "b.PageEnterOk(0,1,p)"}},
    };
    for (auto const& c : cases) {
        // Both answers are set in each round, as the pages are shared and the refusal of the first
        // case would otherwise reach into the second.
        a->leaveOk = c.leave;
        b->enterOk = c.enter;
        log.clear();
        EXPECT_FALSE(wizard.SetCurrentPage(1, false));
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(wizard.GetCurrentPage(), 0);
    }
}

TEST(WizardProtocol, IndexOutsideTheRebuiltSequenceIsRefused) {
    Log log;
    CTestWizard wizard(&log);
    wizard.Add("a");
    wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(1, false));
    // Two pages make 0 and 1 valid, and -1 stands for no page. 2 is the first index past the end,
    // 7 lies far beyond it and -2 is below the one negative value allowed.
    for (int index : {2, 7, -2}) {
        log.clear();
        EXPECT_FALSE(wizard.SetCurrentPage(index, false)) << index;
        EXPECT_EQ(wizard.GetCurrentPage(), 1);
        // Only the wizard's own entries are compared: neither a rebuild nor a label refresh may
        // follow. What the pages were asked is left open here.
        EXPECT_THAT(Of(log, {"wizard"}), ElementsAre());
    }
    // -1 leaves the page.
    log.clear();
    // Leaving for no page still asks the current page and writes it, but there is nobody to enter
    // or read, and the label is not refreshed.
    EXPECT_TRUE(wizard.SetCurrentPage(-1, false));
    EXPECT_EQ(wizard.GetCurrentPage(), -1);
    EXPECT_THAT(log, ElementsAre("b.PageLeaveOk(1,-1,p)", "b.WriteToProject"));
}

// A new project is unmodified, so the first call is a change and the second, with the same value,
// is not. Setting it back to false counts as a change again.
TEST(WizardProtocol, SetModifiedRefreshesTheLabelOnlyOnChange) {
    Log log;
    CTestWizard wizard(&log);
    wizard.SetModified(true);
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_THAT(log, ElementsAre("wizard.UpdateFrameLabel"));
    log.clear();
    wizard.SetModified(true);
    EXPECT_TRUE(log.empty());
    wizard.SetModified(false);
    EXPECT_THAT(log, ElementsAre("wizard.UpdateFrameLabel"));
}

TEST(WizardPage, WithoutOwnerItAnswersNothing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "page");
    // The null is the missing log and the page is never added to a wizard, so each question below
    // has to be answered without an owner.
    CRecordingPage* page = new CRecordingPage(frame, "p", nullptr);
    EXPECT_EQ(page->GetDialog(), nullptr);
    EXPECT_FALSE(page->HasCaps(0x1000));
    // Even with every bit set in the mask the answer is no: the caps come from the wizard, not
    // from the page.
    EXPECT_FALSE(page->HasCaps(~0));
    EXPECT_TRUE(page->GetProject().isNull());
    // The qualified name calls the base version directly, past any override in the recording page,
    // here and in the two calls below.
    page->slv::CWizardPage::SetModified(true); // nothing to mark
    EXPECT_TRUE(page->GetPageVisible());
    EXPECT_TRUE(page->slv::CWizardPage::PageLeaveOk(nullptr, 0, 1));
    EXPECT_TRUE(page->slv::CWizardPage::PageEnterOk(nullptr, 0, 1));
    frame->Destroy();
}

TEST(WizardPage, WithWizardItReachesCapsProjectAndModifiedFlag) {
    Log log;
    CTestWizard wizard(&log);
    CRecordingPage* page = wizard.Add("p");
    EXPECT_EQ(page->GetDialog(), &wizard);
    EXPECT_EQ(page->GetProject().get(), wizard.GetProject());
    EXPECT_TRUE(page->HasCaps(0x3000));
    // The page holds no copy of the caps: the change shows at its next question. 0x1000 shares a
    // bit with 0x3000 but none with 0x2000.
    wizard.SetCaps(0x1000);
    EXPECT_TRUE(page->HasCaps(0x3000));
    EXPECT_FALSE(page->HasCaps(0x2000));
    page->slv::CWizardPage::SetModified(true);
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    // Adding a page does not show it; this one was never made current.
    EXPECT_FALSE(page->IsShown());
}

TEST(WizardCore, StartsWithItsDefaults) {
    CTestWizard wizard(nullptr);
    EXPECT_EQ(wizard.GetCurrentPage(), -1);
    // Bits 12 to 19 are set, which is why masks such as 0x1000 and 0x3000 answer yes until SetCaps
    // narrows them.
    EXPECT_EQ(wizard.GetCaps(), 0xff000);
    EXPECT_EQ(wizard.GetMode(), slv::WizardModeStandAlone);
    ASSERT_NE(wizard.GetProject(), nullptr);
    EXPECT_EQ(wizard.GetLastProjectProvider(), nullptr);
    EXPECT_FALSE(wizard.GetBackColor().IsOk());
    EXPECT_FALSE(wizard.IsEmbedded());
    EXPECT_EQ(wizard.GetCurrentHelpTopic(), "");
}

// The colour has to reach pages in both orders: a exists when it is set, b is added afterwards and
// takes it from the wizard.
TEST(WizardCore, BackColourReachesEveryPage) {
    CTestWizard wizard(nullptr);
    CRecordingPage* a = wizard.Add("a");
    wizard.SetBackColor(*wxRED);
    EXPECT_EQ(a->GetBackgroundColour(), *wxRED);
    CRecordingPage* b = wizard.Add("b");
    EXPECT_EQ(b->GetBackgroundColour(), *wxRED);
}

// One row of the navigation table: how many pages are added, which of them are hidden and which is
// current, then the expected answers. An index of -1 means no page, and count takes in visible
// pages only.
struct NavCase {
    char const* name;
    int pages;
    std::vector<int> hidden;
    int current;
    int next;
    int prev;
    int count;
    bool last;
};

// The "one" row is the odd one: next is 1 and last is false, as a single page expects more to
// come. "last of three" gives -1 and true instead. With pages 1 and 2 of four hidden, 0 leads to 3
// and 3 back to 0, and the count is 2.
TEST(WizardNavigation, Table) {
    NavCase const cases[] = {
        {"none", 0, {}, -1, -1, -1, 0, false},
        {"one", 1, {}, 0, 1, -1, 1, false},
        {"first of three", 3, {}, 0, 1, -1, 3, false},
        {"middle", 3, {}, 1, 2, 0, 3, false},
        {"last of three", 3, {}, 2, -1, 1, 3, true},
        {"hidden skipped forward", 4, {1, 2}, 0, 3, -1, 2, false},
        {"hidden skipped back", 4, {1, 2}, 3, -1, 0, 2, true},
        {"before the first", 3, {}, -1, 0, -1, 3, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWizard wizard(nullptr);
        for (int i = 0; i < c.pages; ++i) wizard.Add("p" + std::to_string(i));
        for (int i : c.hidden) wizard.GetPageInfo(i)->visible = false;
        // A new wizard already stands at -1, so those rows need no page change.
        if (c.current >= 0) {
            ASSERT_TRUE(wizard.SetCurrentPage(c.current, false));
        }
        EXPECT_EQ(wizard.GetNextPage(), c.next);
        EXPECT_EQ(wizard.GetPrevPage(), c.prev);
        EXPECT_EQ(wizard.GetPageCount(), c.count);
        EXPECT_EQ(wizard.IsLastPage(), c.last);
        for (int i = 0; i < c.pages; ++i)
            EXPECT_EQ(wizard.IsPageValid(i), std::find(c.hidden.begin(), c.hidden.end(), i) == c.hidden.end());
        // The count itself is the first index past the end, so both edges of the range are tried.
        EXPECT_FALSE(wizard.IsPageValid(c.pages));
        EXPECT_FALSE(wizard.IsPageValid(-1));
    }
}

// Without pages there is no last page either, so NextPage does not quit but moves to -1, where the
// wizard already is. The empty log shows that QuitWizard was not called.
TEST(WizardNavigation, NoPagesNextMovesToNone) {
    Log log;
    CTestWizard wizard(&log);
    wizard.fakeQuit = true;
    EXPECT_TRUE(wizard.NextPage());
    EXPECT_EQ(wizard.GetCurrentPage(), -1);
    EXPECT_FALSE(wizard.CanGotoNextPage());
    EXPECT_THAT(log, ElementsAre());
}

TEST(WizardNavigation, OnePageAsksOnlyItsLeaving) {
    Log log;
    CTestWizard wizard(&log);
    wizard.Add("only");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    log.clear();
    EXPECT_TRUE(wizard.CanGotoNextPage());
    // The target index 1 has no entry yet, so only the leaving can be asked. Nothing is written:
    // this is a question, not a change.
    EXPECT_THAT(log, ElementsAre("only.PageLeaveOk(0,1,p)"));
    static_cast<CRecordingPage*>(wizard.GetPageInfo(0)->page)->leaveOk = false;
    EXPECT_FALSE(wizard.CanGotoNextPage());
}

// The answer is true even though quitting is refused, so a caller can't tell from it whether the
// wizard ends. The page stays current, and NextPage itself asks no page and writes nothing.
TEST(WizardNavigation, NextOnTheLastPageQuitsAndAnswersTrue) {
    Log log;
    CTestWizard wizard(&log);
    wizard.fakeQuit = true; // refuses to quit
    wizard.Add("a");
    wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(1, false));
    log.clear();
    EXPECT_TRUE(wizard.NextPage());
    EXPECT_THAT(log, ElementsAre("wizard.QuitWizard"));
    EXPECT_EQ(wizard.GetCurrentPage(), 1);
}

// Stepping back from index 0 gives -1, which is a valid change to no page. GotoMainMenu leads from
// there to the first page again.
TEST(WizardNavigation, PrevOnTheFirstPageLeavesNoPage) {
    CTestWizard wizard(nullptr);
    wizard.Add("a");
    wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(1, false));
    EXPECT_TRUE(wizard.PrevPage());
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
    EXPECT_TRUE(wizard.PrevPage());
    EXPECT_EQ(wizard.GetCurrentPage(), -1);
    EXPECT_TRUE(wizard.GotoMainMenu());
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
}

TEST(WizardCaps, AnyBitOfTheMask) {
    CTestWizard wizard(nullptr);
    wizard.SetCaps(0x1000);
    EXPECT_TRUE(wizard.HasCaps(0x3000));
    EXPECT_TRUE(wizard.HasCaps(0x1000));
    EXPECT_FALSE(wizard.HasCaps(0x2000));
    // An empty mask shares no bit with anything, so it is never fulfilled, whatever the caps are.
    EXPECT_FALSE(wizard.HasCaps(0));
    EXPECT_EQ(wizard.GetCaps(), 0x1000);
}

TEST(WizardHelp, TopicOfTheCurrentPage) {
    Log log;
    CTestWizard wizard(&log);
    // With no page current there is no topic to look up; the call has to survive that. Its log
    // entries are dropped further down.
    wizard.ShowHelp();
    wizard.Add("print", "slv_print_preview");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    EXPECT_EQ(wizard.GetCurrentHelpTopic(), "slv_print_preview");
    log.clear();
    wizard.ShowHelp();
    EXPECT_THAT(Of(log, {"wizard"}), ElementsAre("wizard.help:slv_print_preview"));
}

TEST(WizardHelp, CoreShowsThePlainMessage) {
    CDialogHook hook;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "x");
    // Derives straight from the core so that the core's own ShowHelp runs and not the logging one
    // of the test wizard. It has no pages, so the topic is empty and the text ends after the
    // colon.
    struct CCore : slv::CWizard {
        explicit CCore(wxWindow* w) : CWizard(slv::WizardModeEmbedded), window(w) {}
        wxWindow* GetWizardWindow() override { return window; }
        zuvo::P<slv::IDisc> GetOpenedDisc(slv::IDiscAccess*) override { return zuvo::P<slv::IDisc>(); }
        wxWindow* window;
    } core(frame);
    EXPECT_EQ(core.GetMode(), slv::WizardModeEmbedded);
    core.ShowHelp();
    // Stops the test when no dialog came, as the next line reads the first entry.
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].text, "ShowHelp: ");
    frame->Destroy();
}

// Posted commands run from the loop, after the posting handler returned.
TEST(WizardEvents, OpenAndNewRunFromTheLoop) {
    Log log;
    CDialogHook hook(&log);
    CTestWizard wizard(&log);
    wizard.GetProject()->SetModified(true);
    // One answer for each of the three commands posted below.
    hook.answers = {wxID_CANCEL, wxID_CANCEL, wxID_CANCEL};

    // Any event type with id 11505 opens; the CEvent's own type is wxEVT_NULL.
    slv::CWizard::CEvent open(11505);
    EXPECT_EQ(open.GetEventType(), wxEVT_NULL);
    // AddPendingEvent queues a clone, so a Clone that lost the class or the id would break posted
    // commands.
    std::unique_ptr<wxEvent> copy(open.Clone());
    EXPECT_NE(dynamic_cast<slv::CWizard::CEvent*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetId(), 11505);

    wxCommandEvent button(wxEVT_BUTTON, 11505);
    wizard.AddPendingEvent(open);
    wizard.AddPendingEvent(button);
    wizard.AddPendingEvent(slv::CWizard::CEvent(11506));
    // Marks the end of posting: a command run on the spot would have logged its question before
    // this entry.
    log.push_back("posted");
    EXPECT_THAT(log, ElementsAre("posted"));
    // More passes than commands, so that events posted during one pass still get their turn.
    for (int round = 0; round < 5; ++round) wxTheApp->ProcessPendingEvents();
    // Three save questions, each cancelled: no file dialog, no new project.
    EXPECT_THAT(log, ElementsAre("posted", "dialog.message", "dialog.message", "dialog.message"));
    EXPECT_TRUE(wizard.GetProject()->GetModified());

    // Other ids go the ordinary way.
    wxCommandEvent other(wxEVT_BUTTON, 4711);
    // False means that no handler took the event; the wizard must not swallow ids that are not its
    // own.
    EXPECT_FALSE(wizard.ProcessEvent(other));
}
