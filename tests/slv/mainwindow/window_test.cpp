// The main window itself: toolbar, frame title, accelerators, buttons, hint,
// help and the colours on screen.
#include <chrono>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include "MainWindowFixtures.h"
#include "slv/content/ContentPanel.h"
#include "slv/pages/TargetPanel.h"
#include "slv/skin/SkinFixture.h"

using namespace mainwindowtest;

namespace {

// ClearFormats runs on both sides of a test: before it, so that formats left behind earlier do not
// count, and after it, so that a format made here, such as the "discs" of the title test, does not
// reach the next one.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { ClearFormats(); }
    void TearDown() override { ClearFormats(); }
};

// Asks the X server through xprop instead of wx, so the answer is the name the window manager gets
// to see. The wait comes first because xprop needs the id of a real X window. An answer ending in
// = "Sub [unnamed]" gives Sub [unnamed].
std::string WindowName(wxWindow* frame) {
    skintest::Until([frame] { return skintest::XWindowOf(frame) != 0; });
    std::string const out = skintest::Capture({"xprop", "-id", skintest::Hex(skintest::XWindowOf(frame)), "_NET_WM_NAME"});
    size_t const first = out.find('"');
    // Searching from the end keeps quotes inside the title. Escapes that xprop writes are left as
    // they are, so callers have to expect a backslash doubled.
    size_t const last = out.rfind('"');
    // With no quote, or a single one, there is no name to cut out. The whole answer goes back, so
    // that a failing comparison prints what xprop said.
    if (first == std::string::npos || last == first) return out;
    return out.substr(first + 1, last - first - 1);
}

// A small window variant of the notebook wizard in sub-wizard mode, with a
// toolbar of its own.
class CSubWizard : public slv::CWindowWizard {
public:
    // The frame has to be made first, as the toolbar and the page are its children. The toolbar
    // goes into the base class's member, which is where GetToolBar finds it in the test.
    explicit CSubWizard(Log* log) : CWindowWizard(slv::WizardModeSubWizard) {
        frame = new wxFrame(nullptr, wxID_ANY, "sub");
        m_toolBar = new wxToolBar(frame, wxID_ANY);
        page = new CHookPage(frame, "page", log);
        AddPage(page, page, nullptr, -1, "Page", "hint", "sub");
    }
    // The wizard lets go of its pages while their windows still exist. Deleting the frame destroys
    // its child windows with it, the toolbar and the page among them, so the other order would
    // leave the wizard holding a page that is gone.
    ~CSubWizard() override {
        ClearPages();
        delete frame;
    }
    wxWindow* GetWizardWindow() override { return frame; }
    // An empty pointer: this wizard has no open disc to offer.
    zuvo::P<slv::IDisc> GetOpenedDisc(slv::IDiscAccess*) override { return zuvo::P<slv::IDisc>(); }

    wxFrame* frame;
    CHookPage* page;
};

} // namespace

// ---------------------------------------------------------------- toolbar

TEST_F(MainWindow, ToolbarHoldsTheProjectToolsThenThePagesOnce) {
    SMainWindow w;
    Log log;
    // Takes away the window's own pages, so that index 0 is "a" and index 1 is "b" below.
    w.wizard->ClearPages();
    CHookPage* a = new CHookPage(w.frame(), "a", &log);
    CHookPage* b = new CHookPage(w.frame(), "b", &log);
    // Gives "b" a tool id different from the 19000 that "a" shows at the end, so the two tools can
    // be told apart in the list.
    b->toolId = 19001;
    w.wizard->AddPage(a, a, nullptr, -1, "A", "", "");
    w.wizard->AddPage(b, b, nullptr, -1, "B", "", "");
    ASSERT_TRUE(w.wizard->SetCurrentPage(0, false));
    ASSERT_TRUE(w.wizard->SetCurrentPage(1, false));
    // The toolbar was filled for "a" and then for "b". The tool of "a" must be gone, and the
    // project tools must not have been added a second time.
    EXPECT_EQ(Tools(w.wizard->GetToolBar()),
              std::vector<std::string>({"11501 New project", "11500 Open project", "11502 Save project", "-",
                                        "19001 b"}));
    // The tool's text carries the shortcut; the tooltip is the plain label.
    EXPECT_EQ(utf8(w.wizard->GetToolBar()->FindById(11501)->GetLabel()), "New project\tCtrl+N");
    // Hidden by hand, to see that a page change shows the toolbar again.
    w.wizard->GetToolBar()->Hide();
    ASSERT_TRUE(w.wizard->SetCurrentPage(0, false));
    EXPECT_TRUE(w.wizard->GetToolBar()->IsShown());
    // Three project tools, the separator and the one tool of "a" make five. Leftovers from "b"
    // would make it more.
    EXPECT_EQ(Tools(w.wizard->GetToolBar()).size(), 5u);
    EXPECT_EQ(Tools(w.wizard->GetToolBar()).back(), "19000 a");
}

// The tool row is at least 26 pixels high and never lower than its tools.
TEST_F(MainWindow, ToolbarRowShowsTheWholeTools) {
    SMainWindow w;
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    wxToolBar* bar = w.wizard->GetToolBar();
    // Laid out at the size the window manager let the frame have.
    EXPECT_TRUE(skintest::Until([frame, bar] {
        // The window manager settles the frame's size some time after it is shown, so the heights
        // are waited for and not read at once.
        return x11test::IsOnScreen(frame->GetHandle()) && bar->GetSize().y >= bar->GetBestSize().y &&
               bar->GetSize().y >= 26;
    }));
    // Compared again after the wait, because a failed wait only says "false" while these print the
    // heights.
    EXPECT_GE(bar->GetSize().y, bar->GetBestSize().y);
    EXPECT_GE(bar->GetSize().y, 26);
    // Keeps the comparison above from being empty: a toolbar reporting a best height near zero
    // would pass it at any size.
    EXPECT_GE(bar->GetBestSize().y, 16);
}

TEST_F(MainWindow, SubWizardToolbarHasNoSave) {
    Log log;
    CSubWizard wizard(&log);
    ASSERT_TRUE(wizard.DoModal());
    // The main window's list without "11502 Save project". The order and the separator before the
    // page's tool are the same.
    EXPECT_EQ(Tools(wizard.GetToolBar()),
              std::vector<std::string>({"11501 New project", "11500 Open project", "-", "19000 page"}));
    // A page is current: DoModal keeps it.
    EXPECT_TRUE(wizard.DoModal());
    // Two calls of DoModal, but the page was entered by the first alone.
    EXPECT_EQ(std::count(log.begin(), log.end(), "page.EnterPage"), 1);
}

TEST_F(MainWindow, ToolbarIsGreyWhilePagesAndFrameAreWhite) {
    // Declared before the window and so destroyed after it: the lock is held until the window has
    // gone.
    skintest::CPointerLock lock;
    SMainWindow w;
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
    // A window on the screen need not have painted its contents yet. The event loop runs on for a
    // while so that the picture below shows the finished widgets.
    skintest::Settle(30);
    EXPECT_EQ(w.wizard->GetToolBar()->GetBackgroundColour(), wxColour(231, 231, 231));
    EXPECT_EQ(frame->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(w.wizard->GetTargetPage()->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(w.wizard->GetNotebook()->GetBackgroundColour(), *wxWHITE);
    wxImage const shot = skintest::Screenshot(skintest::XWindowOf(frame), "mainwindow");
    ASSERT_TRUE(shot.IsOk());
    // Points of the picture: screen positions relative to the frame's window.
    wxPoint const origin = frame->GetScreenPosition();
    // Turns a place inside a widget into a pixel of the picture. A widget at screen position (110,
    // 80) in a frame at (100, 50) with the offset (2, 2) gives the pixel (12, 32). A place off the
    // picture gives "outside", which equals no colour and so fails the comparison without reading
    // beyond the image.
    auto colourAt = [&](wxWindow* window, wxPoint offset) {
        wxPoint const at = window->GetScreenPosition() - origin + offset;
        if (at.x < 0 || at.y < 0 || at.x >= shot.GetWidth() || at.y >= shot.GetHeight()) return std::string("outside");
        return std::to_string(shot.GetRed(at.x, at.y)) + "," + std::to_string(shot.GetGreen(at.x, at.y)) + "," +
               std::to_string(shot.GetBlue(at.x, at.y));
    };
    // The toolbar's own colour is asked for above; the GTK 3 theme paints
    // toolbars itself, so the screen is not compared there.
    EXPECT_EQ(colourAt(w.wizard->GetTargetPage(), wxPoint(2, 2)), "255,255,255");
    // The frame shows in the page area's border.
    EXPECT_EQ(colourAt(w.wizard->GetTargetPage(), wxPoint(-3, 2)), "255,255,255");
}

// ---------------------------------------------------------------- frame title

TEST_F(MainWindow, TitleFollowsNameAndChanges) {
    // Gives the format list an entry, which SetSelection(0) further down relies on.
    MakeFormat("discs", {slv::ItemTypeDisc});
    SMainWindow w;
    w.wizard->DoModal();
    // A new project has no file, which the title shows as "unnamed", and no star, as nothing has
    // changed yet.
    EXPECT_EQ(WindowName(w.frame()), "Main Window Test [unnamed]");
    wxCheckBox* disc = wxDynamicCast(w.wizard->GetTargetPage()->FindWindow(XRCID("DiscCheckbox")), wxCheckBox);
    ASSERT_NE(disc, nullptr);
    // SetValue changes the box without sending an event, so the wizard would not hear of it. The
    // event a user's click would cause is therefore built and sent by hand.
    disc->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, disc->GetId());
    tick.SetEventObject(disc);
    // The event carries the new state as its int, and IsChecked reads it from there; 1 means
    // ticked.
    tick.SetInt(1);
    disc->GetEventHandler()->ProcessEvent(tick);
    EXPECT_TRUE(w.wizard->GetProject()->GetModified());
    // The star marks unsaved changes. The title is polled, since the new name has to reach the X
    // server before xprop can read it.
    EXPECT_TRUE(skintest::Until([&w] { return WindowName(w.frame()) == "Main Window Test [unnamed *]"; }))
        << WindowName(w.frame());
    wxComboBox* formats =
        wxDynamicCast(w.wizard->GetTargetPage()->FindWindow(XRCID("DiscFormatsComboBox")), wxComboBox);
    ASSERT_NE(formats, nullptr);
    // As with the check box, selecting by code sends no event, so the choice is announced by hand
    // below.
    formats->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, formats->GetId());
    chosen.SetEventObject(formats);
    formats->GetEventHandler()->ProcessEvent(chosen);
    std::string const path = Root() + "/saved.slvprj";
    // Has to be in place before the save, so that the text of a dialog it brings up can be printed
    // when the save fails.
    wizardtest::CDialogHook hook;
    ASSERT_TRUE(w.wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(path))))
        << (hook.asked.empty() ? "" : hook.asked[0].text);
    // After the save the full path replaces "unnamed" and the star is gone.
    EXPECT_TRUE(skintest::Until([&] { return WindowName(w.frame()) == "Main Window Test [" + path + "]"; }))
        << WindowName(w.frame());
}

// A line break of the file's name is written out in the title, where the
// window manager would show a box.
TEST_F(MainWindow, TitleWritesOutALineBreakOfTheName) {
    SMainWindow w;
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    w.wizard->DoModal();
    // The name holds a real line feed, which Linux file systems allow, not a backslash followed by
    // an "n".
    std::string const path = Root() + "/saved\nDelete the old copies.slvprj";
    wizardtest::CDialogHook hook;
    ASSERT_TRUE(w.wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(path))))
        << (hook.asked.empty() ? "" : hook.asked[0].text);
    // In the source "\\n" is two characters, a backslash and an "n", so the title stays on one
    // line.
    EXPECT_EQ(utf8(w.frame()->GetTitle()), "Main Window Test [" + Root() + "/saved\\nDelete the old copies.slvprj]");
    // As xprop writes the window's name out: the backslash doubled.
    EXPECT_TRUE(skintest::Until([&] {
        return WindowName(w.frame()) == "Main Window Test [" + Root() + "/saved\\\\nDelete the old copies.slvprj]";
    })) << WindowName(w.frame());
    // Runs only after a successful save, as a failed ASSERT_TRUE above leaves the test at once.
    std::remove(path.c_str());
}

TEST_F(MainWindow, TranslatedTitleMayMoveTheVariables) {
    // Set before the window is made. The text puts the project variable in front and uses it
    // twice, so filling in just the first place, or relying on the usual order, would fail.
    CTranslation translated("slv.CFrameWizard.FrameLabel", "%PROJECTFILE% - %APPNAME% (%PROJECTFILE%)");
    SMainWindow w;
    // Builds the title directly, without DoModal. wx is asked for the result, so there is no X
    // window to wait for.
    w.wizard->UpdateFrameLabel();
    EXPECT_EQ(utf8(w.frame()->GetTitle()), "unnamed - Main Window Test (unnamed)");
}

// ---------------------------------------------------------------- accelerators

TEST_F(MainWindow, AcceleratorsAreF1AndThePages) {
    SMainWindow w;
    Log log;
    w.wizard->ClearPages();
    CHookPage* editor = new CHookPage(w.frame(), "editor", &log);
    // The three pages cover the cases: some shortcuts, none, and more than the table takes.
    editor->accelerators = 3;
    CHookPage* plain = new CHookPage(w.frame(), "plain", &log);
    CHookPage* many = new CHookPage(w.frame(), "many", &log);
    many->accelerators = 150;
    for (CHookPage* page : {editor, plain, many}) w.wizard->AddPage(page, page, nullptr, -1, "p", "", "");
    // Writes an entry as "flags,key,command". "0,340,11499" is F1 without a modifier, and
    // "2,65,20000" is Ctrl with "A" and the first page command.
    auto entries = [&w] {
        std::vector<std::string> out;
        for (wxAcceleratorEntry const& e : w.wizard->GetAccelerators())
            out.push_back(std::to_string(e.GetFlags()) + "," + std::to_string(e.GetKeyCode()) + "," +
                          std::to_string(e.GetCommand()));
        return out;
    };
    ASSERT_TRUE(w.wizard->SetCurrentPage(0, false));
    EXPECT_EQ(entries(), std::vector<std::string>({"0,340,11499", "2,65,20000", "2,66,20001", "2,67,20002"}));
    ASSERT_TRUE(w.wizard->SetCurrentPage(1, false));
    // The three entries of "editor" must not outlive the change to a page that has none.
    EXPECT_EQ(entries(), std::vector<std::string>({"0,340,11499"}));
    ASSERT_TRUE(w.wizard->SetCurrentPage(2, false));
    // The table stops at 100 entries with F1 counted, so 99 of the 150 fit.
    ASSERT_EQ(entries().size(), 100u);
    EXPECT_EQ(entries().front(), "0,340,11499");
    // The last one kept has the index 98, hence the command 20000 + 98. Its key fits letters that
    // start again after "Z": 98 % 26 is 20, and 65 + 20 is 85, the letter "U".
    EXPECT_EQ(entries().back(), "2,85,20098");
}

TEST_F(MainWindow, ContentPageHasOnlyF1) {
    SMainWindow w;
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    // Adds the pages that belong to the design; index 2 does not exist before this call.
    w.wizard->UpdateWizardPages();
    ASSERT_TRUE(w.wizard->SetCurrentPage(2, false));
    // The editor comes first, so that the content page has to get rid of whatever the editor put
    // in. How many shortcuts the editor has is left open; F1 alone is enough here.
    size_t const onEditor = w.wizard->GetAccelerators().size();
    EXPECT_GE(onEditor, 1u);
    ASSERT_TRUE(w.wizard->SetCurrentPage(1, false));
    ASSERT_EQ(w.wizard->GetAccelerators().size(), 1u);
    EXPECT_EQ(w.wizard->GetAccelerators()[0].GetCommand(), 11499);
}

// ---------------------------------------------------------------- buttons and hint

TEST_F(MainWindow, ButtonsFollowThePosition) {
    SMainWindow w;
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    wizardtest::CDialogHook hook;
    w.wizard->DoModal();
    slv::CStandAloneWizard* wizard = w.wizard;
    // Only the target page is registered yet.
    EXPECT_FALSE(wizard->GetPrevButton()->IsShown());
    // Next shows although no second page is registered, and its tip is empty because there is no
    // page to name.
    EXPECT_TRUE(wizard->GetNextButton()->IsShown());
    EXPECT_EQ(utf8(wizard->GetNextButton()->GetLabel()), "&Next >>");
    EXPECT_EQ(utf8(wizard->GetNextButton()->GetToolTipText()), "");
    wizard->UpdateWizardPages();
    // The page list has grown but the current page is the same, so the tips are brought up to date
    // by this call and not by a page change.
    wizard->UpdateTitleHint();
    EXPECT_EQ(utf8(wizard->GetNextButton()->GetToolTipText()), "Enter Data");
    EXPECT_EQ(utf8(wizard->GetPrevButton()->GetLabel()), "<< &Back");

    // Taken while Back is still hidden, to show later that its appearing does not push Next aside.
    wxPoint const nextBefore = wizard->GetNextButton()->GetPosition();
    ASSERT_TRUE(wizard->SetCurrentPage(1, false));
    EXPECT_TRUE(wizard->GetPrevButton()->IsShown());
    EXPECT_EQ(utf8(wizard->GetPrevButton()->GetToolTipText()), "Choose Target");
    // The panel was laid out again: Back sits left of Next, which kept its place.
    EXPECT_LT(wizard->GetPrevButton()->GetPosition().x, wizard->GetNextButton()->GetPosition().x);
    EXPECT_EQ(wizard->GetNextButton()->GetPosition(), nextBefore);
    // Counted rather than written as a number, so the check holds for whatever pages the design
    // brings.
    int const last = wizard->GetPageInfoCount() - 1;
    ASSERT_TRUE(wizard->SetCurrentPage(last, false));
    EXPECT_FALSE(wizard->GetNextButton()->IsShown());
    ASSERT_TRUE(wizard->SetCurrentPage(0, false));
    EXPECT_FALSE(wizard->GetPrevButton()->IsShown());
}

TEST_F(MainWindow, HintIsWrappedToTheLabel) {
    SMainWindow w;
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
    w.wizard->UpdateTitleHint();
    auto* hint = wxDynamicCast(w.wizard->GetTargetPage()->GetHintLabel(), wxStaticText);
    ASSERT_NE(hint, nullptr);
    wxString const text = hint->GetLabel();
    // Without at least one break the text would have fitted anyway, and the checks below would say
    // nothing about wrapping.
    EXPECT_TRUE(text.Contains("\n")) << utf8(text);
    wxString plain = text;
    // A break stands where a space was. Putting the spaces back must give the page's hint again,
    // so no word was lost or cut.
    plain.Replace("\n", " ");
    EXPECT_EQ(utf8(plain), utf8(w.wizard->GetPageInfo(0)->hint));
    int const width = hint->GetSize().GetWidth();
    // The "\0" turns off wxSplit's escape character, so a backslash in the text would be kept as
    // it is. Widths are measured in the label's own font.
    for (wxString const& line : wxSplit(text, '\n', '\0')) EXPECT_LE(hint->GetTextExtent(line).GetWidth(), width);
}

// ---------------------------------------------------------------- help

TEST_F(MainWindow, HelpOpensThePageOfTheCurrentPage) {
    SMainWindow w;
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    w.wizard->DoModal();
    w.wizard->UpdateWizardPages();
    struct Case {
        int page;
        std::string file;
    };
    // The numbers are page indexes, which exist because UpdateWizardPages has added the content
    // page and the editor to the target page.
    for (Case const& c : std::vector<Case>{{0, "/slv_target.htm"}, {1, "/slv_content.htm"}, {2, "/slv_editor.htm"}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(w.wizard->SetCurrentPage(c.page, false));
        // The Help button, the menu's "Contents" and F1 (a menu command of the frame).
        std::string const folder = RecordOpens();
        // The click is sent as an event to the button itself, so neither the pointer nor the focus
        // matters here.
        wxCommandEvent click(wxEVT_BUTTON, w.wizard->GetHelpButton()->GetId());
        click.SetEventObject(w.wizard->GetHelpButton());
        w.wizard->GetHelpButton()->GetEventHandler()->ProcessEvent(click);
        auto calls = Opens(folder, 1);
        // These two stop the test before calls[0][0] is read from an empty list. They also require
        // one open with a single argument.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].size(), 1u);
        // Only the end is compared, so the folder the help pages lie in may differ.
        EXPECT_TRUE(EndsWith(calls[0][0], c.file)) << calls[0][0];

        // A record of its own, so that the open caused by the button cannot pass for the menu's.
        std::string const menuFolder = RecordOpens();
        // The command 11499 is also the one in the F1 entry of the accelerator table, so this
        // covers what the key leads to.
        wxCommandEvent contents(wxEVT_MENU, 11499);
        w.frame()->GetEventHandler()->ProcessEvent(contents);
        calls = Opens(menuFolder, 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(EndsWith(calls[0][0], c.file)) << calls[0][0];
    }
}

TEST_F(MainWindow, F1KeyOpensHelp) {
    skintest::CPointerLock lock;
    SMainWindow w;
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
    std::string const folder = RecordOpens();
    // xdotool sends a key to whichever window has the focus, so the frame must have it before F1
    // is pressed.
    EXPECT_TRUE(skintest::FocusWindow(std::to_string(skintest::XWindowOf(frame))));
    skintest::Settle(10);
    skintest::runTool({"xdotool", "key", "F1"});
    std::vector<std::vector<std::string>> calls;
    // xdotool hands the key to the X server, and the frame acts on it only when its event loop
    // runs. The record is therefore read again and again, and the last reading stays in "calls"
    // for the checks below.
    skintest::Until([&] {
        calls = Opens(folder, 1, 0);
        return !calls.empty();
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(EndsWith(calls[0][0], "/slv_target.htm")) << calls[0][0];
}

TEST_F(MainWindow, MissingHelpPageOpensNothing) {
    SMainWindow w;
    Log log;
    w.wizard->ClearPages();
    // The last argument names a help page for which there is no file.
    CHookPage* page = new CHookPage(w.frame(), "nohelp", &log, "slv_no_such_page");
    w.wizard->AddPage(page, page, nullptr, -1, "p", "", "");
    ASSERT_TRUE(w.wizard->SetCurrentPage(0, false));
    wizardtest::CDialogHook hook;
    std::string const folder = RecordOpens();
    w.wizard->ShowHelp();
    // Nothing may be opened and, as the next check says, no dialog may tell the user either: the
    // call just does nothing.
    EXPECT_TRUE(Opens(folder, 1, 300).empty());
    EXPECT_TRUE(hook.asked.empty());
}

// ---------------------------------------------------------------- a real click on a tab

TEST_F(MainWindow, ClickOnARefusedTabKeepsTabAndPageInStep) {
    skintest::CPointerLock lock;
    SMainWindow w;
    Log log;
    wxNotebook* notebook = w.wizard->GetNotebook();
    w.wizard->ClearPages();
    std::vector<CHookPage*> tabs;
    for (char const* name : {"a", "b"}) {
        CHookPage* page = new CHookPage(notebook, name, &log);
        notebook->AddPage(page, name, false);
        // The notebook page is added first, so the count less one is its own index: 0 for "a" and
        // 1 for "b". The wizard gets this index to match its pages to the tabs.
        w.wizard->AddPage(notebook, page, notebook, static_cast<int>(notebook->GetPageCount()) - 1, name, "", "");
        tabs.push_back(page);
    }
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
    skintest::Settle(20);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 0);
    // The second tab's place: scan the tab strip.
    wxPoint target(-1, -1);
    // Looks at a point every 3 pixels in the top 60 rows until one belongs to tab 1; both loops
    // stop once target.x is set. The point clicked lies 3 pixels further in, so a hit at (41, 5)
    // gives (44, 8) and not the tab's very edge.
    for (int y = 2; y < 60 && target.x < 0; y += 3)
        for (int x = 2; x < notebook->GetSize().x && target.x < 0; x += 3)
            if (notebook->HitTest(wxPoint(x, y)) == 1) target = wxPoint(x + 3, y + 3);
    ASSERT_GE(target.x, 0) << "no tab found";
    wxPoint const screen = notebook->ClientToScreen(target);
    // Used twice at the same place: the first call moves the pointer there, the second normally
    // finds it there and only presses the button.
    auto click = [&] {
        // xdotool waits without end for a move that is not needed.
        if (wxGetMousePosition() != screen) {
            skintest::runTool({"xdotool", "mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)});
        }
        skintest::runTool({"xdotool", "click", "1"});
    };
    // Page "a" now refuses to be left, so the first click must change neither the page nor the
    // tab.
    tabs[0]->leaveOk = false;
    click();
    // The entry shows that the click has arrived and the page was asked. Without this wait the two
    // checks below could pass before anything had happened.
    skintest::Until([&log] { return std::count(log.begin(), log.end(), "a.PageLeaveOk(0,1,p)") > 0; });
    // Gives a tab change that comes late the time to show itself.
    skintest::Settle(20);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0);
    EXPECT_EQ(notebook->GetSelection(), 0);
    tabs[0]->leaveOk = true;
    click();
    // The same click with "a" willing: now the wizard and the notebook both have to move to 1.
    EXPECT_TRUE(skintest::Until([&w] { return w.wizard->GetCurrentPage() == 1; }));
    EXPECT_EQ(notebook->GetSelection(), 1);
}

// ---------------------------------------------------------------- tool tips

namespace {

// The text of the GTK tool tip on the screen; empty when none shows.
std::string ShownToolTip() {
    std::string text;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each != nullptr; each = each->next) {
        auto* top = static_cast<GtkWidget*>(each->data);
        // The tip's window class is private to GTK and has no type macro, so it is recognised by
        // the name of its type. Hidden ones are passed over, as GTK may keep the window after the
        // tip has gone.
        if (!gtk_widget_get_visible(top) || std::string(G_OBJECT_TYPE_NAME(top)) != "GtkTooltipWindow") continue;
        GtkWidget* label = x11test::FirstWidgetOfType(top, GTK_TYPE_LABEL);
        // A visible tip without a label gives "?", which is not empty, so it still counts as
        // showing.
        text = label != nullptr ? gtk_label_get_text(GTK_LABEL(label)) : "?";
    }
    // The list belongs to the caller but the windows in it do not, so only the list is freed.
    g_list_free(toplevels);
    return text;
}

} // namespace

// Whether a tool tip showed while the event loop ran for a second.
bool ToolTipShowsWithinASecond() {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool shown = false;
    // Ends at the first sight of a tip. A "true" can come early, while a "false" has taken the
    // full second.
    while (std::chrono::steady_clock::now() < end && !shown) {
        // Short turns of the event loop let GTK handle its events and timers between two looks;
        // sleeping instead would keep a tip from ever appearing.
        skintest::Settle(1);
        shown = !ShownToolTip().empty();
    }
    return shown;
}

// The Next button's tip names the next page; a tip on the screen as the page
// changes, by a click or by a key, goes with the page and shows the new
// page's tip only once the pointer moves again.
TEST_F(MainWindow, AToolTipGoesWithAPageChange) {
    skintest::CPointerLock lock;
    SMainWindow w;
    Log log;
    w.wizard->ClearPages();
    // Four pages, because the test goes on to the third and Next still needs a page to name there.
    // The labels "A" to "D" are what the tips show.
    for (char const* name : {"a", "b", "c", "d"}) {
        CHookPage* page = new CHookPage(w.frame(), name, &log);
        w.wizard->AddPage(page, page, nullptr, -1, wxString(name).Upper(), "", "");
    }
    w.wizard->DoModal();
    wxFrame* frame = w.frame();
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
    // Needed for the key press further down; the clicks go by the pointer's position.
    ASSERT_TRUE(skintest::FocusWindow(std::to_string(skintest::XWindowOf(frame))));
    wxButton* next = w.wizard->GetNextButton();
    // The middle of the button, so that the small moves of 2 pixels below stay on it.
    wxPoint const at = next->ClientToScreen(wxPoint(next->GetSize().x / 2, next->GetSize().y / 2));
    skintest::runTool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)});
    ASSERT_TRUE(skintest::Until([] { return ShownToolTip() == "B"; })) << ShownToolTip();

    // A click.
    skintest::runTool({"xdotool", "click", "1"});
    ASSERT_TRUE(skintest::Until([&w] { return w.wizard->GetCurrentPage() == 1; }));
    // The text has already changed while nothing shows. The next check is about the screen and not
    // about this value.
    EXPECT_EQ(utf8(next->GetToolTipText()), "C");
    EXPECT_FALSE(ToolTipShowsWithinASecond()) << ShownToolTip();
    // The pointer moves: the new page's tip.
    skintest::runTool({"xdotool", "mousemove_relative", "--sync", "2", "0"});
    ASSERT_TRUE(skintest::Until([] { return ShownToolTip() == "C"; })) << ShownToolTip();

    // A key, the pointer still.
    skintest::runTool({"xdotool", "key", "alt+n"});
    // Alt+N is the mnemonic of the label "&Next >>", so the page changes while the pointer rests
    // on the button.
    ASSERT_TRUE(skintest::Until([&w] { return w.wizard->GetCurrentPage() == 2; }));
    EXPECT_EQ(utf8(next->GetToolTipText()), "D");
    EXPECT_FALSE(ToolTipShowsWithinASecond()) << ShownToolTip();
    // The "--" ends the options; without it xdotool would take "-2" for one. The move undoes the
    // earlier one of 2 pixels.
    skintest::runTool({"xdotool", "mousemove_relative", "--sync", "--", "-2", "0"});
    EXPECT_TRUE(skintest::Until([] { return ShownToolTip() == "D"; })) << ShownToolTip();
}
