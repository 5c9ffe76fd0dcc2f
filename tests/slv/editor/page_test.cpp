// The editor page: its button column, capabilities, layers, notebook,
// binding of an item and notifications.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "EditorFixtures.h"
#include "graphics/components/Button.h"
#include "graphics/model/GraphicPrimitives.h"

using editortest::SPage;

namespace {

std::vector<wxString> ShownLabelsTopToBottom(slv::CEditorPanel* page) {
    std::vector<std::pair<int, wxString>> buttons;
    for (auto* button : page->GetButtons()) buttons.emplace_back(button->GetPosition().y, button->GetText());
    std::sort(buttons.begin(), buttons.end());
    std::vector<wxString> labels;
    for (auto const& b : buttons) labels.push_back(b.second);
    return labels;
}

} // namespace

TEST(EditorPage, DefaultCapsGiveTheColumnTopToBottomWithoutAcquire) {
    SPage p;
    p.wizard.frame->SetSize(900, 900);
    p.wizard.frame->Layout();
    std::vector<wxString> const expected = {"New Image", "Background", "New Text", "New Table", "New Shape"};
    EXPECT_EQ(ShownLabelsTopToBottom(p.page), expected);
    ASSERT_EQ(p.page->GetButtons().size(), 5u);
    // Created table, image, text, background, shape.
    EXPECT_EQ(p.page->GetButtons()[0]->GetId(), graphics::components::ID_EDITOR_ADD_TABLE);
    EXPECT_EQ(p.page->GetButtons()[1]->GetId(), graphics::components::ID_EDITOR_ADD_IMAGE);
    for (auto* button : p.page->GetButtons()) EXPECT_NE(button->GetId(), slv::ID_EDITORPANEL_ACQUIRE);
    EXPECT_TRUE(p.Editor()->hasCaps(graphics::components::CAP_ROTATE_HANDLE));
    EXPECT_TRUE(p.Editor()->hasCaps(graphics::components::CAP_INSERT_SHAPE));
}
