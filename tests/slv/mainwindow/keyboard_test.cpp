// The keyboard after the pages the window changes by itself: File > Open
// from an editor page, of a project and of a file that is no project; a page
// change from "Next >>"; the start; the targets' list at its edge; the print
// page's Tab round; and the window after a modal frame.
#include <gtk/gtk.h>

#include <set>

#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include "MainWindowFixtures.h"
#include "graphics/components/ModalFrame.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "slv/content/ContentPanel.h"
#include "slv/document/Item.h"
#include "slv/pages/TargetPanel.h"
#include "slv/print/PrintPanel.h"
#include "slv/skin/SkinFixture.h"
#include "support/x11_windows.h"

using namespace mainwindowtest;

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { ClearFormats(); }
    void TearDown() override { ClearFormats(); }
};

// Where GTK has the frame's keyboard: "nothing", "not drawn", or "in" /
// "outside" the window.
std::string KeyboardPlace(wxWindow* frame, wxWindow* window) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
    if (focus == nullptr) return "nothing";
    if (!gtk_widget_get_mapped(focus)) return "not drawn";
    GtkWidget* own = window->GetHandle();
    return focus == own || gtk_widget_is_ancestor(focus, own) ? "in" : "outside";
}

GtkWidget* FocusOf(wxWindow* frame) {
    return gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
}

// The deepest window under root whose widget is, or holds, the GTK widget.
wxWindow* WindowOfWidget(wxWindow* root, GtkWidget* widget) {
    GtkWidget* own = root != nullptr ? root->GetHandle() : nullptr;
    if (own == nullptr || widget == nullptr || (own != widget && !gtk_widget_is_ancestor(widget, own))) return nullptr;
    for (wxWindow* child : root->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (wxWindow* found = WindowOfWidget(child, widget)) return found;
    }
    return root;
}

// The window that has the frame's keyboard, when it is drawn; else null.
wxWindow* Focused(wxWindow* frame) {
    GtkWidget* focus = FocusOf(frame);
    return focus != nullptr && gtk_widget_get_mapped(focus) ? WindowOfWidget(frame, focus) : nullptr;
}

std::string NameOf(wxWindow* window) {
    return window != nullptr ? utf8(window->GetName()) : "nothing";
}

// Idle time as the main loop gives it: wxWidgets hands GTK the order of Tab
// then.
void Idle() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

// What a Tab does (GTK binds the key to the window's move-focus).
void Tab(wxWindow* frame) {
    g_signal_emit_by_name(frame->GetHandle(), "move-focus", GTK_DIR_TAB_FORWARD);
    Idle();
}

bool Shown(wxWindow* frame) {
    return skintest::Until(
        [frame] { return skintest::XWindowOf(frame) != 0 && x11test::IsOnScreen(frame->GetHandle()); });
}

// The frame is the window the keyboard goes to (GTK sends focus events then).
bool Active(wxTopLevelWindow* frame) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        skintest::runTool({"xdotool", "windowactivate", "--sync", std::to_string(skintest::XWindowOf(frame))});
        if (skintest::Until([frame] { return frame->IsActive(); })) return true;
    }
    return false;
}

// Designs the targets with a rectangle on every item: something to print.
void DesignPrintable(slv::CProject* project, std::vector<slv::TargetType> const& targets) {
    Design(project, targets);
    for (slv::TargetType target : targets) {
        zuvo::P<slv::CDocument> document = project->GetDocument(target);
        for (int i = 0; i < document->GetItemCount(); ++i)
            document->GetItem(i)->GetGraphicDocument()->Add(zuvo::newObj<graphics::CGraphicRectangle>(
                graphics::SRect(10, 10, 30, 30), *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    }
}

// The main window started over a printable design of the targets, shown.
bool StartDesigned(SMainWindow& w, std::vector<slv::TargetType> const& targets) {
    DesignPrintable(w.wizard->GetProject(), targets);
    w.wizard->UpdateWizardPages();
    return w.wizard->DoModal() && Shown(w.frame());
}

int PageIndex(slv::CWizard* wizard, wxWindow* page) {
    for (int i = 0; i < wizard->GetPageInfoCount(); ++i)
        if (wizard->GetPageInfo(i)->page == page) return i;
    return -1;
}

} // namespace

// A page changed from "Next >>" (as Return or Space on it changes it) has the
// keyboard on its own first control, and one Tab from there stays in the
// page: it does not reach "Quit".
TEST_F(Keyboard, APageChangeGivesTheKeyboardToThePagesFirstControl) {
    SMainWindow w;
    ASSERT_TRUE(StartDesigned(w, {slv::TargetTypeJewelCase}));
    slv::CEditorFrame* frame = w.frame();
    // The pages dispatch events while they are entered, as in the main loop.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    Idle();
    EXPECT_EQ(NameOf(Focused(frame)), "DVDCheckbox");

    auto firstOf = [&w](slv::CWizardPage* page) -> wxWindow* {
        if (page == w.wizard->GetContentPage()) return page->FindWindow(XRCID("TitleTextCtrl"));
        if (auto* editor = dynamic_cast<slv::CEditorPanel*>(page)) return editor->GetEditor();
        if (page == w.wizard->GetPrintPage()) {
            std::vector<wxButton*> const& buttons = w.wizard->GetPrintPage()->GetPrintButtons();
            return buttons.empty() ? nullptr : buttons.front();
        }
        return nullptr;
    };
    int const print = PageIndex(w.wizard, w.wizard->GetPrintPage());
    ASSERT_GT(print, 2);
    while (w.wizard->GetCurrentPage() < print) {
        wxButton* next = w.wizard->GetNextButton();
        next->SetFocus();
        Idle();
        ASSERT_EQ(Focused(frame), next);
        ASSERT_TRUE(w.wizard->NextPage());
        Idle();
        slv::CWizardPage* page = w.wizard->GetCurrentWizardPage();
        SCOPED_TRACE(utf8(w.wizard->GetPageInfo(w.wizard->GetCurrentPage())->title));
        wxWindow* first = firstOf(page);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Focused(frame), first) << NameOf(Focused(frame));
        Tab(frame);
        wxWindow* then = Focused(frame);
        EXPECT_NE(then, w.wizard->GetQuitButton());
        EXPECT_EQ(KeyboardPlace(frame, page), "in") << NameOf(then);
    }
}

namespace {

// What wxWidgets logs while it lives, debug messages too, passed on.
class CLogged : public wxLog {
public:
    CLogged() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogged() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> texts;

protected:
    void DoLogRecord(wxLogLevel level, wxString const& msg, wxLogRecordInfo const& info) override {
        texts.push_back(utf8(msg));
        if (m_previous != nullptr) m_previous->LogRecord(level, msg, info);
    }

private:
    wxLog* m_previous;
};

} // namespace

// A target unticked and "Next >>": the editor pages are built anew while
// the window has the keyboard. A notebook selecting its first page gives the
// page the keyboard (wxGTK), also a page being built: it must not move into
// the pages not yet shown, behind wxWidgets' back ("lost focus even though
// it didn't have it"), and the content page has it afterwards.
TEST_F(Keyboard, TheEditorPagesAreBuiltWithoutTakingTheKeyboard) {
    SMainWindow w;
    ASSERT_TRUE(StartDesigned(w, {slv::TargetTypeDVDCase, slv::TargetTypeJewelCase}));
    slv::CEditorFrame* frame = w.frame();
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    Idle();
    ASSERT_TRUE(Active(frame));
    CLogged logged;
    wxCheckBox* jewel = XRCCTRL(*w.wizard->GetTargetPage(), "JewelCaseCheckbox", wxCheckBox);
    ASSERT_NE(jewel, nullptr);
    jewel->SetFocus();
    Idle();
    ASSERT_EQ(Focused(frame), jewel);
    jewel->SetValue(false);
    wxCommandEvent tick(wxEVT_CHECKBOX, jewel->GetId());
    tick.SetEventObject(jewel);
    tick.SetInt(0);
    jewel->GetEventHandler()->ProcessEvent(tick);
    Idle();
    EXPECT_EQ(Focused(frame), jewel);
    ASSERT_TRUE(w.wizard->NextPage());
    Idle();
    ASSERT_EQ(w.wizard->GetCurrentWizardPage(), w.wizard->GetContentPage());
    EXPECT_EQ(NameOf(Focused(frame)), "TitleTextCtrl");
    EXPECT_EQ(wxWindow::FindFocus(), Focused(frame));
    for (std::string const& text : logged.texts)
        EXPECT_EQ(text.find("lost focus"), std::string::npos) << text;
}

// Every start has the keyboard on the first page's first control, so the
// first Tab lands on the same control every time.
TEST_F(Keyboard, EveryStartPutsTheKeyboardInOnePlace) {
    std::vector<std::string> firstTabs;
    for (int start = 0; start < 3; ++start) {
        SMainWindow w;
        ASSERT_TRUE(w.wizard->DoModal());
        ASSERT_TRUE(Shown(w.frame()));
        Idle();
        EXPECT_EQ(NameOf(Focused(w.frame())), "DVDCheckbox") << "start " << start;
        Tab(w.frame());
        firstTabs.push_back(NameOf(Focused(w.frame())));
        EXPECT_EQ(KeyboardPlace(w.frame(), w.wizard->GetTargetPage()), "in") << firstTabs.back();
    }
    EXPECT_EQ(std::set<std::string>(firstTabs.begin(), firstTabs.end()).size(), 1u) << firstTabs[0];
}

// Tab down the list of targets and back up: each control that takes the
// keyboard comes into view with its whole row, at the bottom edge too.
TEST_F(Keyboard, TheTargetsListShowsTheRowWithTheKeyboard) {
    SMainWindow w;
    w.frame()->SetSize(900, 650);
    ASSERT_TRUE(w.wizard->DoModal());
    slv::CEditorFrame* frame = w.frame();
    ASSERT_TRUE(Shown(frame));
    ASSERT_TRUE(Active(frame));
    Idle();
    slv::CTargetPanel* page = w.wizard->GetTargetPage();
    auto* list = dynamic_cast<wxScrolledWindow*>(page->FindWindow(XRCID("TargetsScroll")));
    ASSERT_NE(list, nullptr);
    wxRect const view(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
    // The last row's last control (the disc's row, cut at the list's bottom edge).
    wxWindow* last = page->FindWindow(XRCID("DiscAcquireButton"));
    ASSERT_NE(last, nullptr);
    ASSERT_FALSE(view.Contains(last->GetScreenRect())) << "the list shows all its rows: nothing to scroll";

    auto inView = [&](wxWindow* control) {
        return skintest::Until([&] { return view.Contains(control->GetScreenRect()); });
    };
    std::vector<wxWindow*> visited;
    for (int tab = 0; tab < 40 && Focused(frame) != last; ++tab) {
        Tab(frame);
        wxWindow* focused = Focused(frame);
        if (focused == nullptr || !page->IsDescendant(focused)) continue;
        visited.push_back(focused);
        EXPECT_TRUE(inView(focused)) << NameOf(focused) << " lies out of the list's view";
    }
    ASSERT_EQ(Focused(frame), last) << "Tab does not reach the last row";
    EXPECT_GT(list->GetViewStart().y, 0);
    // Back up to the first row.
    for (int tab = 0; tab < 40 && Focused(frame) != visited.front(); ++tab) {
        g_signal_emit_by_name(frame->GetHandle(), "move-focus", GTK_DIR_TAB_BACKWARD);
        Idle();
        wxWindow* focused = Focused(frame);
        if (focused != nullptr && page->IsDescendant(focused)) {
            EXPECT_TRUE(inView(focused)) << NameOf(focused) << " lies out of the list's view";
        }
    }
    EXPECT_EQ(list->GetViewStart().y, 0);
}

// The print page's Tab round takes in its print buttons, and entering the
// page puts the keyboard on the first one.
TEST_F(Keyboard, ThePrintButtonsAreInTheTabRound) {
    SMainWindow w;
    ASSERT_TRUE(StartDesigned(w, {slv::TargetTypeJewelCase, slv::TargetTypeDisc}));
    slv::CEditorFrame* frame = w.frame();
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    ASSERT_TRUE(w.wizard->SetCurrentPage(PageIndex(w.wizard, w.wizard->GetPrintPage()), false));
    Idle();
    std::vector<wxButton*> const& buttons = w.wizard->GetPrintPage()->GetPrintButtons();
    std::vector<wxWindow*> shown;
    for (wxButton* button : buttons)
        if (button->IsShown()) shown.push_back(button);
    ASSERT_GE(shown.size(), 2u);
    ASSERT_TRUE(skintest::Until([&] { return gtk_widget_get_mapped(shown.back()->GetHandle()); }));
    EXPECT_EQ(Focused(frame), shown.front()) << NameOf(Focused(frame));

    std::set<wxWindow*> round;
    wxWindow* start = Focused(frame);
    for (int tab = 0; tab < 40; ++tab) {
        Tab(frame);
        wxWindow* focused = Focused(frame);
        if (focused == start) break;
        if (focused != nullptr) round.insert(focused);
    }
    EXPECT_EQ(Focused(frame), start) << "Tab does not come round";
    for (wxWindow* button : shown) EXPECT_TRUE(round.count(button) > 0 || button == start) << NameOf(button);
}

// A modal frame (the text editor, the picture's dialog) disables the main
// window while it runs, and GTK takes the main window's keyboard away then:
// once the frame is gone, the control that had the keyboard has it again,
// and F1 opens the page's help without a click.
TEST_F(Keyboard, AfterAModalFrameTheKeyboardIsBackAndF1Works) {
    skintest::CPointerLock lock;
    SMainWindow w;
    ASSERT_TRUE(w.wizard->DoModal());
    slv::CEditorFrame* frame = w.frame();
    ASSERT_TRUE(Shown(frame));
    ASSERT_TRUE(Active(frame));
    Idle();
    wxWindow* box = w.wizard->GetTargetPage()->GetCheckBox(slv::TargetTypeJewelCase);
    box->SetFocus();
    Idle();
    ASSERT_EQ(Focused(frame), box);

    auto* modal = new graphics::components::CModalFrame(frame, wxID_ANY, "Modal", wxDefaultPosition, wxSize(300, 200));
    new wxButton(modal, wxID_OK, "OK");
    wxTimer ending;
    bool sawNoKeyboard = false;
    ending.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!x11test::IsOnScreen(modal->GetHandle())) return;
        sawNoKeyboard = FocusOf(frame) == nullptr;
        ending.Stop();
        modal->EndModal(wxID_OK);
    });
    ending.Start(20);
    EXPECT_EQ(modal->ShowModal(), wxID_OK);
    ending.Stop();
    modal->Destroy();
    EXPECT_TRUE(sawNoKeyboard) << "the main window kept its keyboard while disabled: nothing to give back";
    Idle();
    EXPECT_EQ(Focused(frame), box) << NameOf(Focused(frame));

    std::string const folder = RecordOpens();
    ASSERT_TRUE(Active(frame));
    skintest::runTool({"xdotool", "key", "F1"});
    std::vector<std::vector<std::string>> calls;
    EXPECT_TRUE(skintest::Until([&] {
        calls = Opens(folder, 1, 0);
        return !calls.empty();
    })) << "F1 opened no help";
    if (!calls.empty()) {
        EXPECT_TRUE(EndsWith(calls[0][0], "/slv_target.htm")) << calls[0][0];
    }
}

TEST_F(Keyboard, OpensFromAnEditorPageLeaveItOnTheShownPage) {
    SMainWindow w;
    CMainDialogHook hook;
    Design(w.wizard->GetProject(), {slv::TargetTypeJewelCase});
    w.wizard->UpdateWizardPages();
    w.wizard->DoModal();
    slv::CEditorFrame* frame = w.frame();
    ASSERT_TRUE(skintest::Until([frame] { return skintest::XWindowOf(frame) != 0 && frame->IsShownOnScreen(); }));
    std::string const project = Root() + "/keyboard.slvprj";
    ASSERT_TRUE(w.wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(project))));
    std::string const other = Root() + "/keyboard-no-project.slvprj";
    std::ofstream(other) << "This is no project.\n";

    // The keyboard in the editor of the front's page.
    auto editorOfPage = [&w] {
        auto* page = dynamic_cast<slv::CEditorPanel*>(w.wizard->GetCurrentWizardPage());
        return page != nullptr ? page->GetEditor() : nullptr;
    };
    ASSERT_TRUE(w.wizard->SetCurrentPage(2, false));
    ASSERT_NE(editorOfPage(), nullptr);
    editorOfPage()->SetFocus();
    ASSERT_EQ(KeyboardPlace(frame, editorOfPage()), "in");

    // A project: the first page has the keyboard.
    EXPECT_TRUE(w.wizard->OpenProjectFile(wxFileName(wxString::FromUTF8(project))));
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0);
    EXPECT_EQ(KeyboardPlace(frame, w.wizard->GetTargetPage()), "in");

    // A file that is no project: the editor page as it was, with the keyboard.
    ASSERT_TRUE(w.wizard->SetCurrentPage(2, false));
    slv::CWizardPage* page = w.wizard->GetCurrentWizardPage();
    graphics::components::CEditor* editor = editorOfPage();
    ASSERT_NE(editor, nullptr);
    zuvo::P<graphics::CGraphicDocument> design = editor->GetGraphicDocument();
    editor->SetFocus();
    EXPECT_FALSE(w.wizard->OpenProjectFile(wxFileName(wxString::FromUTF8(other))));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_NE(hook.asked[0].text.find("cannot be opened as a project"), std::string::npos) << hook.asked[0].text;
    EXPECT_EQ(w.wizard->GetCurrentPage(), 2);
    EXPECT_EQ(w.wizard->GetCurrentWizardPage(), page);
    EXPECT_EQ(editorOfPage(), editor);
    EXPECT_EQ(editor->GetGraphicDocument().get(), design.get());
    EXPECT_EQ(w.wizard->GetNotebook()->GetSelection(), 0);
    EXPECT_TRUE(w.wizard->GetNotebook()->IsShownOnScreen());
    EXPECT_EQ(KeyboardPlace(frame, page), "in");
}

// Alt and a letter reaches one control on every page, so that it presses
// what it names: a letter shared by "New Row" and "Next >>" only moved the
// keyboard to "Next >>", and the Space of the track typed next changed the
// page. Alt+W adds the row by a real key.
TEST_F(Keyboard, EachLetterOfAPageReachesOneControl) {
    skintest::CPointerLock lock;
    SMainWindow w;
    ASSERT_TRUE(StartDesigned(w, {slv::TargetTypeJewelCase}));
    slv::CEditorFrame* frame = w.frame();
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int page = 0; page < w.wizard->GetPageInfoCount(); ++page) {
        if (!w.wizard->GetPageInfo(page)->visible) continue;
        ASSERT_TRUE(w.wizard->SetCurrentPage(page, false));
        Idle();
        wxWindow* shown = w.wizard->GetCurrentWizardPage();
        ASSERT_TRUE(skintest::Until([shown] { return gtk_widget_get_mapped(shown->GetHandle()); }));
        for (std::string const& shared : x11test::SharedMnemonics(frame->GetHandle()))
            ADD_FAILURE() << utf8(w.wizard->GetPageInfo(page)->title) << ": " << shared;
    }

    slv::CContentPanel* content = w.wizard->GetContentPage();
    ASSERT_TRUE(w.wizard->SetCurrentPage(PageIndex(w.wizard, content), false));
    Idle();
    int const rows = content->GetGrid()->GetNumberRows();
    ASSERT_TRUE(Active(frame));
    skintest::runTool({"xdotool", "key", "--clearmodifiers", "alt+w"});
    EXPECT_TRUE(skintest::Until([&] { return content->GetGrid()->GetNumberRows() == rows + 1; }))
        << "Alt+W added no row";
    EXPECT_EQ(w.wizard->GetCurrentWizardPage(), content);
}
