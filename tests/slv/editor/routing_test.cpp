// Events travel frame -> shown page -> editor; the frame's size and closing;
// the editor listener.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/menu.h>

#include "EditorFixtures.h"
#include "graphics/undo/Operation.h"
#include "slv/App.h"
#include "slv/project/Project.h"
#include "slv/editor/EditorFrame.h"
#include "slv/editor/EditorListener.h"

using editortest::SPage;

namespace {

// Counts the menu command 4242 and the update-UI requests of 4243.
class CCounter : public wxEvtHandler {
public:
    int menus = 0;
    int updates = 0;
    int keys = 0;
    int checks = 0;
    bool skip = false;
    void OnMenu(wxCommandEvent& event) {
        ++menus;
        if (skip) event.Skip();
    }
    void OnUpdate(wxUpdateUIEvent&) { ++updates; }
    void OnKey(wxKeyEvent& event) {
        ++keys;
        event.Skip();
    }
    void OnCheck(wxCommandEvent&) { ++checks; }
};

void Listen(wxWindow* window, CCounter& counter) {
    window->Bind(wxEVT_MENU, &CCounter::OnMenu, &counter, 4242);
    window->Bind(wxEVT_UPDATE_UI, &CCounter::OnUpdate, &counter, 4243);
    window->Bind(wxEVT_KEY_DOWN, &CCounter::OnKey, &counter);
    window->Bind(wxEVT_CHECKBOX, &CCounter::OnCheck, &counter, 4244);
}

void Send(wxWindow* target) {
    wxCommandEvent menu(wxEVT_MENU, 4242);
    target->GetEventHandler()->ProcessEvent(menu);
    wxUpdateUIEvent update(4243);
    target->GetEventHandler()->ProcessEvent(update);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetId(4245);
    target->GetEventHandler()->ProcessEvent(key);
    wxCommandEvent check(wxEVT_CHECKBOX, 4244);
    target->GetEventHandler()->ProcessEvent(check);
}

} // namespace

TEST(Routing, ShownPageOffersItsEventsToTheEditorFirst) {
    SPage p;
    CCounter editor, page;
    Listen(p.Editor(), editor);
    Listen(p.page, page);
    Send(p.page);
    EXPECT_EQ(editor.menus, 1);
    EXPECT_EQ(editor.updates, 1);
    EXPECT_EQ(editor.keys, 1);
    EXPECT_EQ(editor.checks, 1);
    EXPECT_EQ(page.menus, 0);
    EXPECT_EQ(page.updates, 0);
    EXPECT_EQ(page.checks, 0);
}

TEST(Routing, NothingReachesTheEditorWhenSkippedHiddenBeforeInitOrAfterPrepareDestroy) {
    {
        SPage p;
        CCounter editor;
        Listen(p.Editor(), editor);
        wxCommandEvent skipped(wxEVT_MENU, 4242);
        skipped.Skip();
        p.page->GetEventHandler()->ProcessEvent(skipped);
        EXPECT_EQ(editor.menus, 0);
        p.page->Hide();
        Send(p.page);
        EXPECT_EQ(editor.menus + editor.updates + editor.keys + editor.checks, 0);
        p.page->Show();
        graphics::components::CEditor* kept = p.Editor();
        p.page->PrepareDestroy();
        Send(p.page);
        EXPECT_EQ(editor.menus + editor.updates + editor.checks, 0);
        EXPECT_EQ(kept->GetEditorListener().get(), nullptr);
        EXPECT_EQ(p.page->GetEditor(), nullptr);
        p.page->PrepareDestroy();
    }
    SPage raw(0xff000, false);
    CCounter page;
    Listen(raw.page, page);
    Send(raw.page);
    EXPECT_EQ(raw.page->GetEditor(), nullptr);
    EXPECT_EQ(page.menus, 1);
}

TEST(Routing, FrameAsksItsPageFirstOnceAndHandlesWhatThePageLeaves) {
    editortest::CTestWizard wizard;
    auto* frame = new slv::CEditorFrame(&wizard, nullptr);
    auto* page = new slv::CEditorPanel(slv::ItemTypeJewelCaseFront, frame);
    page->SetDialog(&wizard);
    page->InitControls();
    CCounter editor, onPage, onFrame;
    Listen(page->GetEditor(), editor);
    Listen(page, onPage);
    Listen(frame, onFrame);
    // Without a page the frame handles everything itself.
    wxCommandEvent first(wxEVT_MENU, 4242);
    frame->GetEventHandler()->ProcessEvent(first);
    EXPECT_EQ(onFrame.menus, 1);
    EXPECT_EQ(editor.menus, 0);
    frame->SetPage(page);
    wxCommandEvent second(wxEVT_MENU, 4242);
    frame->GetEventHandler()->ProcessEvent(second);
    EXPECT_EQ(editor.menus, 1);
    EXPECT_EQ(onFrame.menus, 1);
    // Left by the editor and the page: it comes back to the frame, once.
    editor.skip = true;
    onPage.skip = true;
    wxCommandEvent third(wxEVT_MENU, 4242);
    frame->GetEventHandler()->ProcessEvent(third);
    EXPECT_EQ(editor.menus, 2);
    EXPECT_EQ(onPage.menus, 1);
    EXPECT_EQ(onFrame.menus, 2);
    page->PrepareDestroy();
    frame->SetPage(nullptr);
    frame->Destroy();
}

TEST(Routing, FrameSizeOnTheDisplay) {
    editortest::CTestWizard wizard;
    auto* frame = new slv::CEditorFrame(&wizard, nullptr);
    EXPECT_EQ(frame->GetMinSize(), wxSize(800, 553));
    wxRect const display = wxDisplay(0u).GetGeometry();
    if (display.GetWidth() > 900 && display.GetHeight() > 650) { EXPECT_EQ(frame->GetSize(), wxSize(900, 650)); }
    wxPoint const centre = frame->GetPosition() + wxPoint(frame->GetSize().x / 2, frame->GetSize().y / 2);
    EXPECT_NEAR(centre.x, display.GetWidth() / 2, 2);
    EXPECT_NEAR(centre.y, display.GetHeight() / 2, 2);
    frame->Destroy();
}

TEST(Routing, RefusedCloseKeepsTheFrameAForcedOneCloses) {
    editortest::CTestWizard wizard;
    auto* frame = new slv::CEditorFrame(&wizard, nullptr);
    frame->Show();
    wizard.GetProject()->SetModified(true);
    editortest::CDialogAnswers answers;
    answers.answer = [](wxDialog*) { return wxID_CANCEL; };
    EXPECT_FALSE(frame->Close(false));
    EXPECT_EQ(answers.titles.size(), 1u);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    // A close that cannot be vetoed asks nothing and closes.
    EXPECT_TRUE(frame->Close(true));
    EXPECT_EQ(answers.titles.size(), 1u);
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    wxTheApp->ProcessIdle();
}

TEST(Listener, RefusesNothingLeavesEditingAndStoresPickedFolders) {
    SPage p;
    zuvo::P<graphics::components::IEditorListener> listener = p.Editor()->GetEditorListener();
    ASSERT_TRUE(listener);
    for (bool undo : {false, true})
        for (bool redo : {false, true}) EXPECT_TRUE(listener->OnPerformOperation(nullptr, undo, redo));
    bool handled = true;
    EXPECT_FALSE(listener->OnEditElement(nullptr, handled));
    EXPECT_FALSE(handled);
    listener->OnChangeDefaultPath(graphics::PathTypeLoadImages, wxFileName::DirName("/pictures/here/"));
    listener->OnChangeDefaultPath(graphics::PathTypeLoadBackground, wxFileName::DirName("/backgrounds/"));
    wxConfigBase* config = wxConfigBase::Get(false);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Read("/default-pathes/load-images", ""), "/pictures/here/");
    EXPECT_EQ(config->Read("/default-pathes/load-background", ""), "/backgrounds/");
    // Pages set up afterwards hand the folders to their editors.
    SPage later;
    EXPECT_EQ(later.Editor()->GetDefaultPath(graphics::PathTypeLoadImages).GetFullPath(), "/pictures/here/");
    editortest::ResetConfig();
}
