// The editor page: its button column, capabilities, layers, notebook,
// binding of an item, notifications, and the disc painted at each zoom.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "EditorFixtures.h"
#include "graphics/components/Button.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "slv/GraphicTableContent.h"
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

namespace {

wxImage PaintedEditor(graphics::components::CEditor* editor) {
    wxSize const size = editor->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        editor->PaintToDc(dc);
    }
    return bitmap.ConvertToImage();
}

bool Near(wxImage const& image, wxPoint p, wxColour const& colour) {
    return std::abs(image.GetRed(p.x, p.y) - colour.Red()) <= 2 &&
           std::abs(image.GetGreen(p.x, p.y) - colour.Green()) <= 2 &&
           std::abs(image.GetBlue(p.x, p.y) - colour.Blue()) <= 2;
}

std::string Colour(wxImage const& image, wxPoint p) {
    return std::to_string(image.GetRed(p.x, p.y)) + "," + std::to_string(image.GetGreen(p.x, p.y)) + "," +
           std::to_string(image.GetBlue(p.x, p.y));
}

} // namespace

// Whatever the zoom, the disc's ring is painted as the page (white, with the
// elements on it) and the hole shows the checkered background; a view
// scrolled to the disc's edge shows the element lying there.
TEST(EditorPage, TheDiscRingShowsAtEveryZoomAndTheHoleDoesNot) {
    SPage p;
    // The client's size, whether or not the window manager's frame is known yet.
    p.wizard.frame->SetClientSize(1000, 700);
    p.wizard.frame->Layout();
    zuvo::P<slv::CItem> disc = editortest::MakeItem(slv::ItemTypeDisc);
    graphics::SRect const block(6, 54, 8, 8);
    disc->GetGraphicDocument()->Add(
        zuvo::newObj<graphics::CGraphicRectangle>(block, *wxGREEN_PEN, *wxGREEN_BRUSH).get());
    p.page->SetItemBase(disc.get());
    graphics::components::CEditor* editor = p.Editor();
    graphics::SPoint const centre = disc->GetFormat()->GetBoundingRect().GetCenter();
    double const hole = disc->GetFormat()->GetInnerDiameter() / 2;
    wxColour const squares[2] = {wxColour(218, 235, 253), wxColour(173, 206, 237)};

    auto device = [editor](graphics::SPoint world) {
        graphics::SPoint const d = editor->WorldToClient(world);
        wxPoint const pixel(static_cast<int>(d.x), static_cast<int>(d.y));
        graphics::SRect const view = editor->GetViewRect(true);
        EXPECT_TRUE(view.Contains(pixel.x, pixel.y)) << pixel.x << "," << pixel.y;
        return pixel;
    };
    // 4 lies beyond the largest zoom.
    for (double zoom : {0.5, 1.0, 1.5, 2.0, 3.0, 4.0}) {
        editor->SetZoom(zoom);
        wxImage const image = PaintedEditor(editor);
        wxPoint const ring = device(centre - graphics::SPoint(0, hole + 1.5));
        wxPoint const inside = device(centre - graphics::SPoint(0, hole - 8));
        EXPECT_TRUE(Near(image, ring, *wxWHITE)) << "zoom " << zoom << ": " << Colour(image, ring);
        EXPECT_TRUE(Near(image, inside, squares[0]) || Near(image, inside, squares[1]))
            << "zoom " << zoom << ": " << Colour(image, inside);
    }
    EXPECT_DOUBLE_EQ(3.0, editor->GetZoom());

    editor->MakeVisible(block);
    wxImage const image = PaintedEditor(editor);
    wxPoint const element = device(block.GetCenter());
    wxPoint const ring = device(block.GetCenter() + graphics::SPoint(block.width, 0));
    EXPECT_TRUE(Near(image, element, *wxGREEN)) << Colour(image, element);
    EXPECT_TRUE(Near(image, ring, *wxWHITE)) << Colour(image, ring);
}
