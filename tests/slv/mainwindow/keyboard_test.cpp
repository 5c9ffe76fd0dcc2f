// The keyboard after the pages the window changes by itself: File > Open
// from an editor page, of a project and of a file that is no project.
#include <gtk/gtk.h>

#include "MainWindowFixtures.h"
#include "graphics/editor/Editor.h"
#include "slv/pages/TargetPanel.h"
#include "slv/skin/SkinFixture.h"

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

} // namespace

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
