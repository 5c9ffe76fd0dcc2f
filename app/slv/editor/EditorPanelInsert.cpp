// The editor page's insertion: the buttons' pop-up menus, shapes, free forms,
// the table of contents, acquired images and backgrounds, and the page's
// entries of the editor's Insert menu.
#include <wx/menu.h>

#include "graphics/components/Button.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/ElementIcons.h"
#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/render/SkinManager.h"
#include "slv/GraphicTableContent.h"
#include "slv/SkinManager.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/editor/EditorPanel.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

using graphics::components::CButton;
namespace ids = graphics::components;

namespace {

// The graphics library has its own CSkinManager, apart from the one of the same name used
// unqualified in this namespace; the qualifier decides which is asked. The global instance is
// dereferenced, so it must exist by the time a menu is built.
wxBitmap* ElementIcon(graphics::GraphicElementType type) {
    return graphics::GetSmallBitmapForGraphicElementType(*graphics::CSkinManager::getGlobalInstance(), type);
}

} // namespace

// Opens the menu at the button's top right corner: a button at (4, 60) that is 32 wide gives (36,
// 60). GetPosition is relative to the parent, so the button must be a direct child of
// m_buttonPanel for the point to fit. PopupMenu returns only after the menu has closed, which is
// why the callers can keep their menus on the stack.
void CEditorPanel::PopupButtonMenu(CButton* button, wxMenu* menu) {
    wxPoint const position = button->GetPosition();
    wxSize const size = button->GetSize();
    m_buttonPanel->PopupMenu(menu, position.x + size.GetWidth(), position.y);
}

void CEditorPanel::OnTextButtonClick(wxCommandEvent&) {
    if (m_textButton == nullptr || m_editor == nullptr) return;
    wxMenu menu;
    graphics::AppendMenuItem(&menu, ids::ID_EDITOR_ADD_TEXT, GetTextForID(ids::ID_EDITOR_ADD_TEXT, "Ctrl+T"),
                             ElementIcon(graphics::GraphicTypeText));
    graphics::AppendMenuItem(&menu, ids::ID_EDITOR_ADD_TEXT_CIRCLE,
                             GetTextForID(ids::ID_EDITOR_ADD_TEXT_CIRCLE, wxString()),
                             ElementIcon(graphics::GraphicTypeTextCircle));
    menu.AppendSeparator();
    zuvo::P<graphics::IContentProvider> provider = graphics::CGraphicElement::GetContentProvider();
    if (provider) {
        // Each field's command id is the first id of the range plus its index, so the count is cut
        // to the size of the range; further entries would run into the ids of other commands.
        int const count = std::min(provider->GetContentIDCount(), graphics::components::EDITOR_RANGE_SIZE);
        for (int i = 0; i < count; ++i)
            graphics::AppendMenuItem(&menu, ids::ID_EDITOR_TEXT_FIELD_FIRST + i,
                                     provider->ContentIDtoString(provider->GetContentID(i)),
                                     ElementIcon(graphics::GraphicTypeText));
    }
    PopupButtonMenu(m_textButton, &menu);
}

void CEditorPanel::OnShapeButtonClick(wxCommandEvent&) {
    if (m_shapeButton == nullptr || m_editor == nullptr) return;
    graphics::CSkinManager* skin = graphics::CSkinManager::getGlobalInstance().get();
    wxMenu menu;
    // Offers the shape types 0 to 2. The type is added to the first shape id, and OnAddShapeClick
    // subtracts it again, so both must use the same base.
    for (int t = 0; t <= 2; ++t) {
        auto const type = static_cast<graphics::CGraphicShape::ShapeType>(t);
        graphics::AppendMenuItem(&menu, ID_EDITORPANEL_SHAPE_FIRST + t, graphics::CGraphicShape::ShapeTypeToStr(type),
                                 graphics::GetSmallBitmapForGraphicShapeType(*skin, type, nullptr));
    }
    zuvo::P<graphics::CFreeFormManager> forms = graphics::CFreeFormManager::getGlobalInstance();
    // The last id belongs to the range, hence the plus one: ids 100 to 149 would leave room for 50
    // forms. Forms beyond that get no entry.
    int const count = std::min(forms->GetCount(), ID_EDITORPANEL_FREEFORM_LAST - ID_EDITORPANEL_FREEFORM_FIRST + 1);
    for (int j = 0; j < count; ++j) {
        zuvo::P<graphics::CFreeForm> form = forms->GetFreeForm(j);
        // The id carries only the form's position in the manager. OnAddShapeFreeFormClick looks
        // that position up again, so the manager's order must not change between building the menu
        // and the click.
        graphics::AppendMenuItem(
            &menu, ID_EDITORPANEL_FREEFORM_FIRST + j, form->GetDisplayName(),
            graphics::GetSmallBitmapForGraphicShapeType(*skin, graphics::CGraphicShape::ShapeTypeFreeForm, form.get()));
    }
    PopupButtonMenu(m_shapeButton, &menu);
}

void CEditorPanel::OnTableButtonClick(wxCommandEvent&) {
    if (m_tableButton == nullptr || m_editor == nullptr) return;
    wxMenu menu;
    graphics::AppendMenuItem(&menu, ids::ID_EDITOR_ADD_TABLE, GetTextForID(ids::ID_EDITOR_ADD_TABLE, wxString()),
                             ElementIcon(graphics::GraphicTypeTable));
    menu.AppendSeparator();
    // OnPopulateInsertMenu uses the same id for its entry, so both menus raise the same command.
    graphics::AppendMenuItem(&menu, ID_EDITORPANEL_TABLE_CONTENT,
                             GetTextForID(ID_EDITORPANEL_TABLE_CONTENT, wxString()),
                             ElementIcon(graphics::GraphicTypeTable));
    PopupButtonMenu(m_tableButton, &menu);
}

void CEditorPanel::OnAcquireButtonClick(wxCommandEvent&) {
    if (m_acquireButton == nullptr || m_editor == nullptr) return;
    wxMenu menu;
    graphics::AppendMenuItem(&menu, ID_EDITORPANEL_ACQUIRE_IMAGE,
                             GetTextForID(ID_EDITORPANEL_ACQUIRE_IMAGE, wxString()),
                             ElementIcon(graphics::GraphicTypeImage));
    graphics::AppendMenuItem(&menu, ID_EDITORPANEL_ACQUIRE_BACKGROUND,
                             GetTextForID(ID_EDITORPANEL_ACQUIRE_BACKGROUND, wxString()),
                             CSkinManager::Get()->GetBitmap(BITMAP_16X16_BACKGROUND, true));
    PopupButtonMenu(m_acquireButton, &menu);
}

void CEditorPanel::OnImageButtonClick(wxCommandEvent&) {
    // No bitmap is handed over here, whereas AddNewAcquire passes the one from its dialog.
    if (m_editor != nullptr) m_editor->AddNewImage(-1, -1, true, nullptr);
}

void CEditorPanel::OnAddShapeClick(wxCommandEvent& event) {
    if (m_editor == nullptr) return;
    // Undoes the addition made in OnShapeButtonClick: the first id plus 2 gives shape type 2.
    // There is no range check, so the handler must be bound to the shape ids alone.
    int const type = event.GetId() - ID_EDITORPANEL_SHAPE_FIRST;
    m_editor->AddNewShape(-1, -1, true, static_cast<graphics::CGraphicShape::ShapeType>(type), nullptr);
}

void CEditorPanel::OnAddShapeFreeFormClick(wxCommandEvent& event) {
    if (m_editor == nullptr) return;
    zuvo::P<graphics::CFreeForm> form =
        graphics::CFreeFormManager::getGlobalInstance()->GetFreeForm(event.GetId() - ID_EDITORPANEL_FREEFORM_FIRST);
    // A position that yields no form adds nothing, so the editor is not asked for a free form
    // shape without its form.
    if (!form) return;
    m_editor->AddNewShape(-1, -1, true, graphics::CGraphicShape::ShapeTypeFreeForm, form.get());
}

void CEditorPanel::OnTableContentButtonClick(wxCommandEvent&) {
    if (m_editor == nullptr) return;
    // The local pointer keeps the table alive for the length of the call; for the table to live
    // on, a reference has to be taken during it.
    zuvo::P<CGraphicTableContent> table = zuvo::newObj<CGraphicTableContent>();
    m_editor->AddNewTable(-1, -1, table.get(), true);
}

void CEditorPanel::OnAcquireImageButtonClick(wxCommandEvent&) {
    AddNewAcquire(true);
}

void CEditorPanel::OnAcquireBackgroundButtonClick(wxCommandEvent&) {
    AddNewAcquire(false);
}

// Runs the acquire dialog and puts the result into the editor, as a new image or as the
// background. The answer is null without an editor, when the dialog gives no bitmap, or when the
// editor returns no element. The menu handlers ignore it.
zuvo::PT<graphics::CGraphicElement> CEditorPanel::AddNewAcquire(bool image) {
    if (m_editor == nullptr) return nullptr;
    // The cast gives null where the page's dialog is not a CWizard, so the dialog must cope with
    // having no wizard.
    auto* dialog = new CAcquireImageDialog(dynamic_cast<CWizard*>(GetDialog()), this);
    wxBitmap* bitmap = dialog->DoModal();
    zuvo::P<graphics::CGraphicElement> element;
    if (bitmap != nullptr) {
        // The picture as the dialog keeps it: the bytes it came with where it
        // was neither cropped nor turned.
        graphics::PictureRef const picture = dialog->GetResultPicture();
        if (image) {
            // The kept picture is preferred, and the bitmap serves only when there is none. The
            // background branch chooses in the same way.
            zuvo::P<graphics::CGraphicImage> added = picture ? m_editor->AddNewPicture(-1, -1, true, picture)
                                                             : m_editor->AddNewImage(-1, -1, true, bitmap);
            // Images and backgrounds get different tags, so an acquired background can be told
            // from an acquired image later.
            if (added) added->SetTag(sTag_Acquired);
            element = added;
        } else {
            zuvo::P<graphics::CGraphicImage> background =
                picture ? m_editor->EditBackgroundPicture(picture) : m_editor->EditBackgroundElement(bitmap);
            if (background) background->SetTag(sTag_AcquiredBackground);
            element = background;
        }
    }
    // Reached with or without a bitmap. The dialog goes away only after the editor has been given
    // the bitmap and picture obtained from it; destroying it earlier could leave the bitmap
    // pointer dangling.
    dialog->Destroy();
    return element;
}

// Appends to a menu that already has entries, hence the leading separator.
void CEditorPanel::OnPopulateInsertMenu(wxMenu* menu) {
    if (menu == nullptr) return;
    menu->AppendSeparator();
    graphics::AppendMenuItem(menu, ID_EDITORPANEL_TABLE_CONTENT,
                             wxutil::_wx("slv.CEditor.AddTableMenu", "Table of Contents"),
                             ElementIcon(graphics::GraphicTypeTable));
    // The table entry above is added whatever the capabilities are; only the Acquire submenu
    // depends on this bit. The test comes before the submenu is allocated, so returning here
    // leaves nothing to free.
    if (!HasCaps(0x4000)) return;
    auto* acquire = new wxMenu;
    graphics::AppendMenuItem(acquire, ID_EDITORPANEL_ACQUIRE_IMAGE,
                             GetTextForID(ID_EDITORPANEL_ACQUIRE_IMAGE, wxString()),
                             ElementIcon(graphics::GraphicTypeImage));
    graphics::AppendMenuItem(acquire, ID_EDITORPANEL_ACQUIRE_BACKGROUND,
                             GetTextForID(ID_EDITORPANEL_ACQUIRE_BACKGROUND, wxString()),
                             CSkinManager::Get()->GetBitmap(BITMAP_16X16_BACKGROUND, true));
    // The parent menu takes ownership of the submenu, which therefore must not be deleted here.
    menu->Append(wxID_ANY, wxutil::_wx("slv.CEditorPanel.AcquireMenu", "Acquire"), acquire, wxString());
}

} // namespace slv
