// The editor page: its button column, capabilities, layers, notebook,
// binding of an item and notifications.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "EditorFixtures.h"
#include "slv/GraphicTableContent.h"
#include "graphics/components/Button.h"
#include "graphics/model/GraphicPrimitives.h"
#include "graphics/model/DocumentMask.h"
#include "zuvo/values/StringLocalizer.h"
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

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

TEST(EditorPage, MissingCapsRemoveShapeButtonShapeEntryAndRotationHandle) {
    SPage p(0xff000 & ~0x40000 & ~0x1000);
    for (auto* button : p.page->GetButtons()) EXPECT_NE(button->GetId(), graphics::components::ID_EDITOR_ADD_SHAPE);
    EXPECT_EQ(p.page->GetButtons().size(), 4u);
    EXPECT_FALSE(p.Editor()->hasCaps(graphics::components::CAP_INSERT_SHAPE));
    EXPECT_FALSE(p.Editor()->hasCaps(graphics::components::CAP_ROTATE_HANDLE));
    EXPECT_TRUE(p.Editor()->hasCaps(graphics::components::CAP_GROUP));
    wxMenu insert;
    p.Editor()->SetMenuInsert(&insert);
    EXPECT_EQ(insert.FindItem(graphics::components::ID_EDITOR_ADD_SHAPE), nullptr);
}

TEST(EditorPage, PackTranslatingTheTabKeyRenamesTheTableButton) {
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    localizer->setLocalString(zuvo::String(L"slv.CE\tditorPanel.ButtonTable"), zuvo::String(L"Tabelle"));
    SPage p;
    localizer->clear();
    wxString label;
    for (auto* button : p.page->GetButtons())
        if (button->GetId() == graphics::components::ID_EDITOR_ADD_TABLE) label = button->GetText();
    EXPECT_EQ(label, "Tabelle");
}

TEST(EditorPage, ButtonEndingAtThePanelHeightHidesAndRoomShowsIt) {
    SPage p;
    wxWindow* panel = p.page->GetButtonPanel();
    p.wizard.frame->SetSize(900, 900);
    p.wizard.frame->Layout();
    int const height = panel->GetClientSize().GetHeight();
    graphics::components::CButton* shape = p.page->GetButtons().back();
    ASSERT_EQ(shape->GetId(), graphics::components::ID_EDITOR_ADD_SHAPE);
    wxPoint const laidOut = shape->GetPosition();
    int const h = shape->GetSize().GetHeight();
    // Exactly on the client height: hidden; one pixel above: shown.
    shape->Move(laidOut.x, height - h);
    p.page->UpdateVisibleButtons();
    EXPECT_FALSE(shape->IsShown());
    shape->Move(laidOut.x, height - h - 1);
    p.page->UpdateVisibleButtons();
    EXPECT_TRUE(shape->IsShown());
    // All hidden, then room again: the page lays itself out once more.
    for (auto* button : p.page->GetButtons()) button->Move(laidOut.x, height + 10);
    p.page->UpdateVisibleButtons();
    for (auto* button : p.page->GetButtons()) EXPECT_FALSE(button->IsShown());
    for (auto* button : p.page->GetButtons()) button->Move(laidOut.x, 0);
    p.page->UpdateVisibleButtons();
    for (auto* button : p.page->GetButtons()) EXPECT_TRUE(button->IsShown());
    EXPECT_EQ(shape->GetPosition(), laidOut);
}

TEST(EditorPage, PreviewUnderOverlayAboveAndEditorMaskOnlyWhenTheFormatAnswersTrue) {
    SPage p;
    int below = 0, above = 0;
    for (int i = 0; i < p.Editor()->GetLayerCount(); ++i) {
        graphics::components::SViewLayer const layer = p.Editor()->GetLayer(i);
        if (!layer.document) continue;
        if (layer.z == -1 && layer.mask) ++below;
        if (layer.z == 100 && !layer.mask) ++above;
    }
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
    // The disc's preview has a mask, the booklet's none.
    {
        zuvo::P<slv::CItem> disc = editortest::MakeItem(slv::ItemTypeDisc);
        slv::SSheetItemPreviewSettings light;
        light.mode = 1;
        zuvo::P<graphics::CGraphicDocumentMask> probe = zuvo::newObj<graphics::CGraphicDocumentMask>();
        bool const discMask = disc->GetFormat()->GetPreviewMask(probe.get(), light);
        p.page->SetItemBase(disc.get());
        EXPECT_EQ(static_cast<bool>(p.Editor()->GetGraphicMask()), discMask);
        EXPECT_EQ(p.page->GetItemBase().get(), disc.get());
        EXPECT_EQ(p.Editor()->GetGraphicDocument().get(), disc->GetGraphicDocument().get());
    }
    SPage q;
    zuvo::P<slv::CItem> booklet = editortest::MakeItem(slv::ItemTypeBooklet);
    slv::SSheetItemPreviewSettings light;
    light.mode = 1;
    zuvo::P<graphics::CGraphicDocumentMask> probe = zuvo::newObj<graphics::CGraphicDocumentMask>();
    if (!booklet->GetFormat()->GetPreviewMask(probe.get(), light)) {
        q.page->SetItemBase(booklet.get());
        EXPECT_FALSE(q.Editor()->GetGraphicMask());
    }
}

TEST(EditorPage, ObjectsButtonSelectsTheObjectsPageByCaps) {
    for (int caps : {0xff000, 0xff000 & ~0x8000}) {
        SPage p(caps);
        EXPECT_EQ(p.page->GetNotebook()->GetSelection(), 0);
        wxCommandEvent objects(wxEVT_BUTTON, XRCID("ObjectsButton"));
        p.page->GetEventHandler()->ProcessEvent(objects);
        EXPECT_EQ(p.page->GetNotebook()->GetSelection(), (caps & 0x8000) ? 2 : 1);
        wxCommandEvent themes(wxEVT_BUTTON, XRCID("ThemesButton"));
        p.page->GetEventHandler()->ProcessEvent(themes);
        EXPECT_EQ(p.page->GetNotebook()->GetSelection(), 0);
    }
}

TEST(EditorPage, ModifiedNotificationReachesSubscribersAndTheWizard) {
    SPage p;
    zuvo::P<slv::CItem> item = editortest::MakeItem();
    p.page->SetItemBase(item.get());
    struct CListener : wxEvtHandler {
        int calls = 0;
        void On(graphics::components::CNotifyEvent&) { ++calls; }
    } listener;
    p.page->GetModifiedHub()->Add(
        static_cast<graphics::components::CNotifyEventFunction>(&CListener::On), &listener);
    int const before = p.wizard.modifiedCalls;
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    p.Editor()->AddNewTable(-1, -1, table.get(), true);
    EXPECT_GE(listener.calls, 1);
    EXPECT_GT(p.wizard.modifiedCalls, before);
    EXPECT_EQ(p.page->GetTopicId(), "slv_editor");
}
