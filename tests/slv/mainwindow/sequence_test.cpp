// The page sequence built from the project, and page changes carried out on
// the window.
#include <algorithm>

#include <wx/stattext.h>

#include "MainWindowFixtures.h"
#include "slv/Enumerations.h"
#include "slv/content/ContentPanel.h"
#include "slv/pages/TargetPanel.h"

using namespace mainwindowtest;

namespace {

class Sequence : public ::testing::Test {
protected:
    void SetUp() override { ClearFormats(); }
    void TearDown() override { ClearFormats(); }
};

// Takes the expected name from the program's own table, so these cases check the order of the tabs
// and not their wording.
std::string Name(slv::ItemType type) {
    return utf8(slv::ItemTypeToStr(type));
}

} // namespace

TEST_F(Sequence, FollowsTheDesignedTargets) {
    struct Case {
        std::vector<slv::TargetType> targets;
        std::vector<std::string> tabs;
    };
    // The tab order is fixed and does not follow the order in which targets are listed: the last
    // case begins with the disc and still expects it at the end. A jewel case gives two tabs,
    // front and back, so its six targets make seven tabs.
    std::vector<Case> const cases = {
        {{}, {}},
        {{slv::TargetTypeJewelCase, slv::TargetTypeDisc}, {"Jewel Case (Front)", "Jewel Case (Back)", "Disc"}},
        {{slv::TargetTypeDisc, slv::TargetTypeBluRayCase, slv::TargetTypeJewelCase, slv::TargetTypeSlimCase,
          slv::TargetTypeBooklet, slv::TargetTypeDVDCase},
         {Name(slv::ItemTypeDVDCase), Name(slv::ItemTypeBooklet), Name(slv::ItemTypeSlimCase),
          Name(slv::ItemTypeJewelCaseFront), Name(slv::ItemTypeJewelCaseBack), Name(slv::ItemTypeBluRayCase),
          Name(slv::ItemTypeDisc)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tabs.size());
        SMainWindow w;
        Design(w.wizard->GetProject(), c.targets);
        w.wizard->UpdateWizardPages();
        EXPECT_EQ(w.Tabs(), c.tabs);
        // Two pages stand before the tabs and two after them, so seven tabs make eleven titles and
        // no tabs make four.
        std::vector<std::string> titles = {"Choose Target", "Enter Data"};
        titles.insert(titles.end(), c.tabs.begin(), c.tabs.end());
        titles.push_back("Print");
        titles.push_back("What next?");
        EXPECT_EQ(w.Titles(), titles);
        // Each tab's entry names its notebook index; the table is filled in order.
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            // The two leading pages shift the tabs in the table: tab 0 is entry 2.
            slv::CWizard::CWizardPageInfo* info = w.wizard->GetPageInfo(static_cast<int>(i) + 2);
            EXPECT_EQ(info->notebook, w.wizard->GetNotebook());
            EXPECT_EQ(info->index, static_cast<int>(i));
            EXPECT_EQ(info->window, w.wizard->GetNotebook());
            EXPECT_EQ(info->page, w.wizard->GetEditorPage(static_cast<int>(i)));
            EXPECT_EQ(utf8(info->subtitle), "Design the cover yourself or choose a theme.");
        }
        // The index just past the last tab is valid to ask for and gives null.
        EXPECT_EQ(w.wizard->GetEditorPage(static_cast<int>(c.tabs.size())), nullptr);
        EXPECT_EQ(w.wizard->GetPageInfo(0)->page, w.wizard->GetTargetPage());
        EXPECT_EQ(w.wizard->GetPageInfo(1)->page, w.wizard->GetContentPage());
        EXPECT_EQ(utf8(w.wizard->GetPageInfo(0)->subtitle), "Please choose what you want to design");
    }
}

TEST_F(Sequence, RebuildLetsOldEditorPagesGoBeforeDeletingThem) {
    SMainWindow w;
    CRecordingNotebook* notebook = w.wizard->UseRecordingNotebook();
    Design(w.wizard->GetProject(), {slv::TargetTypeDVDCase, slv::TargetTypeJewelCase});
    w.wizard->UpdateWizardPages();
    // One tab for the DVD case and two for the jewel case.
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    slv::CEditorPanelItem* first = w.wizard->GetEditorPage(0);
    // The first rebuild may have recorded deletions too; only those of the second are to be
    // counted.
    notebook->deleted.clear();
    w.wizard->GetProject()->GetDocument(slv::TargetTypeDVDCase)->SetDesign(false);
    w.wizard->UpdateWizardPages();
    // Three entries although just the DVD case was dropped: a rebuild deletes the jewel case tabs
    // as well and makes them anew.
    EXPECT_EQ(notebook->deleted, std::vector<bool>({true, true, true}));
    EXPECT_EQ(w.Tabs(), std::vector<std::string>({"Jewel Case (Front)", "Jewel Case (Back)"}));
    EXPECT_NE(w.wizard->GetEditorPage(0), nullptr);
    EXPECT_EQ(w.wizard->GetEditorPage(2), nullptr);
    (void)first;
}

TEST_F(Sequence, WithoutWhatNextPageThePrintPageIsLast) {
    SMainWindow w;
    w.wizard->DropWhatNextPage();
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    w.wizard->UpdateWizardPages();
    EXPECT_EQ(w.Titles(), std::vector<std::string>({"Choose Target", "Enter Data", "Disc", "Print"}));
}

TEST_F(Sequence, EditorHintNamesTheItemAndIsNoFormat) {
    {
        SMainWindow w;
        Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
        w.wizard->UpdateWizardPages();
        EXPECT_EQ(utf8(w.wizard->GetPageInfo(2)->hint),
                  "Place your images and texts on your cover. You can also add predefined tables with the data "
                  "that you have entered before.");
    }
    // Only the first %s is a place for the item's name. The second %s and the %n have to come out
    // as plain text; a printf-style call would look for arguments that were not passed.
    CTranslation translated("slv.CWindowWizard.DesignYourViraz", "Gestalte %s%s%n jetzt");
    SMainWindow w;
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    w.wizard->UpdateWizardPages();
    EXPECT_EQ(utf8(w.wizard->GetPageInfo(2)->hint), "Gestalte Disc%s%n jetzt");
}

TEST_F(Sequence, NotebookNotificationsDuringARebuildChangeNothing) {
    SMainWindow w;
    Log log;
    ASSERT_TRUE(w.wizard->DoModal());
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0);
    Design(w.wizard->GetProject(), {slv::TargetTypeJewelCase, slv::TargetTypeDisc});
    // The rebuild adds, deletes and selects tabs, each notifying the wizard.
    w.wizard->UpdateWizardPages();
    // This second run has the three tabs of the first one to delete, so notifications of deletion
    // are covered as well as those of adding.
    w.wizard->UpdateWizardPages();
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0);
    EXPECT_FALSE(w.wizard->IsRebuilding());
    // Page 0 is not a tab, so the notebook has to stay hidden even though its tabs were selected
    // and deleted.
    EXPECT_FALSE(w.wizard->GetNotebook()->IsShown());
}

// ---------------------------------------------------------------- page changes

namespace {

// The window with a fixed recording page and three recording tabs.
struct SRecordedWindow {
    // Builds the table as fixed, a, b, c, last at entries 0 to 4, so a tab's notebook index is its
    // entry less one. The pages are given the address of log, which is a member and exists before
    // this body runs.
    SRecordedWindow() {
        slv::CStandAloneWizard* wizard = w.wizard;
        wxNotebook* notebook = wizard->GetNotebook();
        wizard->ClearPages();
        fixed = new CHookPage(w.frame(), "fixed", &log, "slv_target");
        wizard->AddPage(fixed, fixed, nullptr, -1, "Fixed", "fixed hint", "fixed sub");
        for (char const* name : {"a", "b", "c"}) {
            CHookPage* page = new CHookPage(notebook, name, &log);
            notebook->AddPage(page, name, false);
            // A tab is shown by showing the notebook, so that is the window, while the hooks go to
            // the page itself. The index is taken after the page was added: with one page in the
            // notebook it is 0.
            wizard->AddPage(notebook, page, notebook, static_cast<int>(notebook->GetPageCount()) - 1, name,
                            std::string(name) + " hint", "sub");
            tabs.push_back(page);
        }
        last = new CHookPage(w.frame(), "last", &log, "slv_content");
        wizard->AddPage(last, last, nullptr, -1, "Last", "last hint", "last sub");
    }
    // Counts entries of the form "b.Init", the page's name and the hook that was called.
    int Count(std::string const& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    SMainWindow w;
    Log log;
    CHookPage* fixed;
    std::vector<CHookPage*> tabs;
    CHookPage* last;
};

} // namespace

// Both pages live in the notebook, which stays on screen. So the new tab is entered and the menus
// are rebuilt, but the old tab gets no LeavePage and the new one no ShownPage.
TEST(PageChange, TabToTabRenewsTheWindowButLeavesNoPage) {
    SRecordedWindow r;
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(1, false));
    EXPECT_EQ(r.w.wizard->GetNotebook()->GetSelection(), 0);
    EXPECT_TRUE(r.w.wizard->GetNotebook()->IsShown());
    wxMenuBar* before = r.w.frame()->GetMenuBar();
    // Cleared so that the counts below belong to this one change.
    r.log.clear();
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(2, false));
    EXPECT_EQ(r.Count("b.Init"), 1);
    EXPECT_EQ(r.Count("b.AddToMenuBar"), 1);
    EXPECT_EQ(r.Count("b.AddToToolBar"), 1);
    EXPECT_EQ(r.Count("b.AddToAccelerators"), 1);
    EXPECT_EQ(r.Count("b.EnterPage"), 1);
    EXPECT_EQ(r.Count("a.LeavePage"), 0);
    EXPECT_EQ(r.Count("b.ShownPage"), 0);
    // Init before the menus, the menus before entering.
    auto at = [&](std::string const& entry) { return std::find(r.log.begin(), r.log.end(), entry) - r.log.begin(); };
    // A position is that of the first occurrence. The counts above have shown one entry of each
    // kind, so no comparison meets the end of the log by accident.
    EXPECT_LT(at("b.Init"), at("b.AddToMenuBar"));
    EXPECT_LT(at("b.AddToMenuBar"), at("b.AddToToolBar"));
    EXPECT_LT(at("b.AddToToolBar"), at("b.AddToAccelerators"));
    EXPECT_LT(at("b.AddToAccelerators"), at("b.EnterPage"));
    EXPECT_NE(r.w.frame()->GetMenuBar(), before);
    EXPECT_EQ(MenuTitles(r.w.frame()->GetMenuBar())[1], "&b");
    EXPECT_EQ(r.w.wizard->GetNotebook()->GetSelection(), 1);
    // The buttons name their destinations: from entry 2, Next leads to c at entry 3 and Prev to a
    // at entry 1.
    EXPECT_EQ(utf8(r.w.wizard->GetNextButton()->GetToolTipText()), "c");
    EXPECT_EQ(utf8(r.w.wizard->GetPrevButton()->GetToolTipText()), "a");
    // Back to a: Init does not run again.
    r.log.clear();
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(1, false));
    EXPECT_EQ(r.Count("a.Init"), 0);
    EXPECT_EQ(r.Count("a.EnterPage"), 1);
}

// Without force, a change to the current page succeeds and calls no hook. With force the page is
// left, entered and shown again, but Init has already run and is not repeated.
TEST(PageChange, ForcedReentryLeavesAndShowsAgainUnforcedDoesNothing) {
    SRecordedWindow r;
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(2, false));
    r.log.clear();
    EXPECT_TRUE(r.w.wizard->SetCurrentPage(2, false));
    EXPECT_TRUE(r.log.empty()) << r.log.size();
    EXPECT_TRUE(r.w.wizard->SetCurrentPage(2, true));
    EXPECT_EQ(r.Count("b.LeavePage"), 1);
    EXPECT_EQ(r.Count("b.EnterPage"), 1);
    EXPECT_EQ(r.Count("b.ShownPage"), 1);
    EXPECT_EQ(r.Count("b.Init"), 0);
    // The notebook is taken out of the page area and put back, so there must still be one item and
    // not two.
    EXPECT_EQ(r.w.wizard->GetPageArea()->GetItemCount(), 1u);
    EXPECT_EQ(r.w.wizard->GetNotebook()->GetSelection(), 1);
}

TEST(PageChange, FromAFixedPageToATabAndBack) {
    SRecordedWindow r;
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(0, false));
    EXPECT_TRUE(r.fixed->IsShown());
    EXPECT_EQ(r.Count("fixed.ShownPage"), 1);
    r.log.clear();
    // The window itself changes here, from the fixed page to the notebook, and that is when
    // LeavePage and ShownPage are called.
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(3, false));
    EXPECT_EQ(r.Count("fixed.LeavePage"), 1);
    EXPECT_FALSE(r.fixed->IsShown());
    EXPECT_EQ(r.Count("c.ShownPage"), 1);
    EXPECT_EQ(r.w.wizard->GetNotebook()->GetSelection(), 2);
    EXPECT_EQ(r.w.wizard->GetPageArea()->GetItemCount(), 1u);
    // The cast picks the overload that takes an index; a plain 0 could also be a null window or
    // sizer pointer.
    EXPECT_EQ(r.w.wizard->GetPageArea()->GetItem(static_cast<size_t>(0))->GetWindow(), r.w.wizard->GetNotebook());
    r.log.clear();
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(4, false));
    EXPECT_EQ(r.Count("c.LeavePage"), 1);
    EXPECT_FALSE(r.w.wizard->GetNotebook()->IsShown());
    EXPECT_EQ(r.w.wizard->GetPageArea()->GetItem(static_cast<size_t>(0))->GetWindow(), r.last);
}

TEST(PageChange, TabSelectionBecomesAPageChangeAndARefusalPutsTheTabBack) {
    SRecordedWindow r;
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(1, false));
    wxNotebook* notebook = r.w.wizard->GetNotebook();
    // A selection made with events, as a click makes it.
    notebook->SetSelection(2);
    // Selecting tab 2 has to arrive as entry 3 of the page table.
    EXPECT_EQ(r.w.wizard->GetCurrentPage(), 3);
    EXPECT_EQ(r.Count("c.EnterPage"), 1);
    r.tabs[2]->leaveOk = false;
    // SetSelection has already moved the tab when the wizard hears of it, so a refusal has to
    // select tab 2 again to keep the notebook in step with entry 3.
    notebook->SetSelection(0);
    EXPECT_EQ(r.w.wizard->GetCurrentPage(), 3);
    EXPECT_EQ(notebook->GetSelection(), 2);
}

// The page is asked for its consent before anything is touched: after a refusal the menu bar is
// the same object, the page is still shown and its LeavePage was not called.
TEST(PageChange, RefusedPageChangeLeavesTheWindow) {
    SRecordedWindow r;
    ASSERT_TRUE(r.w.wizard->SetCurrentPage(0, false));
    wxMenuBar* bar = r.w.frame()->GetMenuBar();
    r.fixed->leaveOk = false;
    r.log.clear();
    EXPECT_FALSE(r.w.wizard->SetCurrentPage(2, false));
    EXPECT_EQ(r.w.wizard->GetCurrentPage(), 0);
    EXPECT_EQ(r.w.frame()->GetMenuBar(), bar);
    EXPECT_EQ(r.Count("fixed.LeavePage"), 0);
    EXPECT_TRUE(r.fixed->IsShown());
}
