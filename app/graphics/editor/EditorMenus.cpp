// The editor's menus, tool bar and accelerators for the host window, and the
// context menu for the selection.
#include <algorithm>

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/ElementIcons.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/Tags.h"
#include "graphics/render/SkinManager.h"
#include "graphics/text/TextUtil.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

wxBitmap* Skin(wxString const& name) {
    return CSkinManager::getGlobalInstance()->GetBitmap(name, true);
}

wxBitmap* KindIcon(GraphicElementType type) {
    return GetSmallBitmapForGraphicElementType(*CSkinManager::getGlobalInstance(), type);
}

// The Automatic Text submenu: one entry per content id of the provider, as
// many as the id range holds.
wxMenu* TextFieldMenu(IContentProvider* provider) {
    wxMenu* menu = new wxMenu(0L);
    int const count = std::min(provider->GetContentIDCount(), EDITOR_RANGE_SIZE);
    for (int i = 0; i < count; ++i) {
        AppendMenuItem(menu, ID_EDITOR_TEXT_FIELD_FIRST + i, provider->ContentIDtoString(provider->GetContentID(i)),
                       KindIcon(GraphicTypeText));
    }
    return menu;
}

} // namespace

// ------------------------------------------------------------------ menus of the host

void CEditor::SetMenuEdit(wxMenu* menu) {
    if (menu == nullptr) return;
    AppendMenuItem(menu, ID_EDITOR_UNDO, GetTextForID(ID_EDITOR_UNDO, "Ctrl+Z"), Skin(BITMAP_16X16_UNDO));
    AppendMenuItem(menu, ID_EDITOR_REDO, GetTextForID(ID_EDITOR_REDO, "Ctrl+Y"), Skin(BITMAP_16X16_REDO));
    AppendOneMenuSeparator(menu);
    if (hasCaps(CAP_CUT)) AppendMenuItem(menu, ID_EDITOR_CUT, GetTextForID(ID_EDITOR_CUT, "Ctrl+X"), Skin(BITMAP_16X16_CUT));
    if (hasCaps(CAP_COPY))
        AppendMenuItem(menu, ID_EDITOR_COPY, GetTextForID(ID_EDITOR_COPY, "Ctrl+C"), Skin(BITMAP_16X16_COPY));
    if (hasCaps(CAP_PASTE))
        AppendMenuItem(menu, ID_EDITOR_PASTE, GetTextForID(ID_EDITOR_PASTE, "Ctrl+V"), Skin(BITMAP_16X16_PASTE));
    if (hasCaps(CAP_DUPLICATE)) AppendMenuItem(menu, ID_EDITOR_DUPLICATE, GetTextForID(ID_EDITOR_DUPLICATE, "Ctrl+D"));
    if (hasCaps(CAP_CUT | CAP_COPY | CAP_PASTE | CAP_DUPLICATE)) AppendOneMenuSeparator(menu);
    if (hasCaps(CAP_DELETE)) {
        AppendMenuItem(menu, ID_EDITOR_DELETE, GetTextForID(ID_EDITOR_DELETE, "Delete"), Skin(BITMAP_16X16_DELETE));
        AppendOneMenuSeparator(menu);
    }
    AppendMenuItem(menu, ID_EDITOR_SELECT_ALL, GetTextForID(ID_EDITOR_SELECT_ALL, "Ctrl+A"));
    // Paste is enabled from the clipboard state, asked afresh when the menu opens.
    menu->Bind(wxEVT_MENU_OPEN, &CEditor::OnMenuOpen, this);
}

void CEditor::SetMenuInsert(wxMenu* menu) {
    if (menu == nullptr || !hasCaps(CAP_INSERT)) return;
    AppendMenuItem(menu, ID_EDITOR_ADD_TEXT, GetTextForID(ID_EDITOR_ADD_TEXT, "Ctrl+T"), KindIcon(GraphicTypeText));
    AppendMenuItem(menu, ID_EDITOR_ADD_TEXT_CIRCLE, GetTextForID(ID_EDITOR_ADD_TEXT_CIRCLE, wxEmptyString),
                   KindIcon(GraphicTypeTextCircle));
    AppendMenuItem(menu, ID_EDITOR_ADD_IMAGE, GetTextForID(ID_EDITOR_ADD_IMAGE, wxEmptyString),
                   KindIcon(GraphicTypeImage));
    if (hasCaps(CAP_INSERT_SHAPE)) {
        AppendMenuItem(menu, ID_EDITOR_ADD_SHAPE, GetTextForID(ID_EDITOR_ADD_SHAPE, wxEmptyString),
                       KindIcon(GraphicTypeShape));
    }
    AppendMenuItem(menu, ID_EDITOR_ADD_TABLE, GetTextForID(ID_EDITOR_ADD_TABLE, wxEmptyString),
                   KindIcon(GraphicTypeTable));
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr) listener->OnPopulateInsertMenu(menu);
    zuvo::P<IContentProvider> provider = CGraphicElement::GetContentProvider();
    if (provider != nullptr) {
        AppendOneMenuSeparator(menu);
        AppendSubMenu(menu, TextFieldMenu(provider.get()),
                      wxutil::_wx("slv.CEditorPanel.AddTextFieldMenu", "Automatic Text"), nullptr);
    }
}

void CEditor::SetMenuElement(wxMenu* menu) {
    if (menu == nullptr) return;
    if (hasCaps(CAP_EDIT)) AppendMenuItem(menu, ID_EDITOR_EDIT, GetTextForID(ID_EDITOR_EDIT, wxEmptyString));
    if (hasCaps(CAP_CLEAR)) {
        AppendOneMenuSeparator(menu);
        AppendMenuItem(menu, ID_EDITOR_CLEAR, GetTextForID(ID_EDITOR_CLEAR, wxEmptyString),
                       Skin(BITMAP_16X16_CLEAR_CONTENT));
    }
    if (hasCaps(CAP_TO_FRONT | CAP_TO_BACK)) AppendOneMenuSeparator(menu);
    if (hasCaps(CAP_TO_FRONT)) {
        AppendMenuItem(menu, ID_EDITOR_TO_FRONT, GetTextForID(ID_EDITOR_TO_FRONT, "Ctrl+F"), Skin(BITMAP_16X16_TOFRONT));
    }
    if (hasCaps(CAP_TO_BACK))
        AppendMenuItem(menu, ID_EDITOR_TO_BACK, GetTextForID(ID_EDITOR_TO_BACK, "Ctrl+B"), Skin(BITMAP_16X16_TOBACK));
    if (hasCaps(CAP_ROTATE_LEFT | CAP_ROTATE_RIGHT | CAP_MIRROR_X | CAP_MIRROR_Y)) AppendOneMenuSeparator(menu);
    if (hasCaps(CAP_ROTATE_LEFT)) {
        AppendMenuItem(menu, ID_EDITOR_ROTATE_LEFT, GetTextForID(ID_EDITOR_ROTATE_LEFT, "Ctrl+L"),
                       Skin(BITMAP_16X16_ROTATE_LEFT));
    }
    if (hasCaps(CAP_ROTATE_RIGHT)) {
        AppendMenuItem(menu, ID_EDITOR_ROTATE_RIGHT, GetTextForID(ID_EDITOR_ROTATE_RIGHT, "Ctrl+R"),
                       Skin(BITMAP_16X16_ROTATE_RIGHT));
    }
    if (hasCaps(CAP_MIRROR_X))
        AppendMenuItem(menu, ID_EDITOR_MIRROR_X, GetTextForID(ID_EDITOR_MIRROR_X, "Ctrl+P"), Skin(BITMAP_16X16_MIRROR_X));
    if (hasCaps(CAP_MIRROR_Y))
        AppendMenuItem(menu, ID_EDITOR_MIRROR_Y, GetTextForID(ID_EDITOR_MIRROR_Y, "Ctrl+W"), Skin(BITMAP_16X16_MIRROR_Y));
    if (hasCaps(CAP_BACKGROUND)) {
        AppendOneMenuSeparator(menu);
        AppendMenuItem(menu, ID_EDITOR_EDIT_BACKGROUND, GetTextForID(ID_EDITOR_EDIT_BACKGROUND, wxEmptyString),
                       Skin(BITMAP_16X16_BACKGROUND));
        AppendMenuItem(menu, ID_EDITOR_CLEAR_BACKGROUND, GetTextForID(ID_EDITOR_CLEAR_BACKGROUND, wxEmptyString));
    }
}

void CEditor::SetMenuView(wxMenu* menu) {
    CView::SetMenuView(menu);
    AppendMenuItem(menu, ID_EDITOR_ZOOM_SELECTION, GetTextForID(ID_EDITOR_ZOOM_SELECTION, "F5"));
}

void CEditor::SetToolBar(wxWindow* parent, wxToolBar* toolBar) {
    if (toolBar == nullptr) return;
    auto tool = [&](int id, wxString const& bitmap) {
        AppendToolButton(toolBar, id, GetTextForID(id, wxEmptyString), Skin(bitmap));
    };
    tool(ID_EDITOR_UNDO, BITMAP_16X16_UNDO);
    tool(ID_EDITOR_REDO, BITMAP_16X16_REDO);
    toolBar->AddSeparator();
    tool(ID_EDITOR_CUT, BITMAP_16X16_CUT);
    tool(ID_EDITOR_COPY, BITMAP_16X16_COPY);
    tool(ID_EDITOR_PASTE, BITMAP_16X16_PASTE);
    tool(ID_EDITOR_DUPLICATE, BITMAP_16X16_DUPLICATE);
    toolBar->AddSeparator();
    tool(ID_EDITOR_DELETE, BITMAP_16X16_DELETE);
    toolBar->AddSeparator();
    CView::SetToolBar(parent, toolBar);
    tool(ID_EDITOR_ZOOM_SELECTION, BITMAP_16X16_ZOOM_SELECTION);
    toolBar->AddSeparator();
    tool(ID_EDITOR_TO_FRONT, BITMAP_16X16_TOFRONT);
    tool(ID_EDITOR_TO_BACK, BITMAP_16X16_TOBACK);
    toolBar->AddSeparator();
    tool(ID_EDITOR_ROTATE_LEFT, BITMAP_16X16_ROTATE_LEFT);
    tool(ID_EDITOR_ROTATE_RIGHT, BITMAP_16X16_ROTATE_RIGHT);
    tool(ID_EDITOR_MIRROR_X, BITMAP_16X16_MIRROR_X);
    tool(ID_EDITOR_MIRROR_Y, BITMAP_16X16_MIRROR_Y);
}

void CEditor::AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    CView::AddToAccelerators(entries);
    struct SKey {
        int flags;
        int key;
        int command;
    };
    static SKey const keys[] = {
        {wxACCEL_NORMAL, WXK_F5, ID_EDITOR_ZOOM_SELECTION}, {wxACCEL_NORMAL, WXK_DELETE, ID_EDITOR_DELETE},
        {wxACCEL_CTRL, 'Z', ID_EDITOR_UNDO},                {wxACCEL_CTRL, 'Y', ID_EDITOR_REDO},
        {wxACCEL_CTRL, 'X', ID_EDITOR_CUT},                 {wxACCEL_CTRL, 'C', ID_EDITOR_COPY},
        {wxACCEL_CTRL, 'V', ID_EDITOR_PASTE},               {wxACCEL_CTRL, 'D', ID_EDITOR_DUPLICATE},
        {wxACCEL_CTRL, 'A', ID_EDITOR_SELECT_ALL},          {wxACCEL_CTRL, 'E', ID_EDITOR_EDIT},
        {wxACCEL_CTRL, 'F', ID_EDITOR_TO_FRONT},            {wxACCEL_CTRL, 'B', ID_EDITOR_TO_BACK},
        {wxACCEL_CTRL, 'L', ID_EDITOR_ROTATE_LEFT},         {wxACCEL_CTRL, 'R', ID_EDITOR_ROTATE_RIGHT},
        {wxACCEL_CTRL, 'P', ID_EDITOR_MIRROR_X},            {wxACCEL_CTRL, 'W', ID_EDITOR_MIRROR_Y},
        {wxACCEL_CTRL, 'T', ID_EDITOR_ADD_TEXT},            {wxACCEL_CTRL, 'I', ID_EDITOR_ADD_IMAGE},
    };
    for (SKey const& key : keys) entries.push_back(wxAcceleratorEntry(key.flags, key.key, key.command));
}

// ------------------------------------------------------------------ context menu

void CEditor::GetContextMenuForSelection(wxMenu* menu, int x, int y, bool insertItems) {
    SetInsertPosition(ClientToWorld(SPoint(x, y)));
    zuvo::P<CGraphicElement> first = m_selection.empty() ? nullptr : m_selection.front();
    int const count = static_cast<int>(m_selection.size());
    ClearPopupInfos();
    if (m_bReadOnly || menu == nullptr) return;

    zuvo::P<IEditorListener> listener = m_pEditorListener;
    zuvo::P<CGraphicDocument> document = GetGraphicDocument();
    zuvo::P<CGraphicControls> areas = m_pGraphicAreas;
    bool const themeEditor = IsThemeEditor();

    // Owner's entries first.
    if (first != nullptr && hasCaps(CAP_EDIT) && listener != nullptr) listener->OnPopulateEditMenu(menu);

    // Insert.
    if (insertItems && hasCaps(CAP_INSERT)) {
        wxMenu* insert = new wxMenu();
        AppendMenuItem(insert, ID_EDITOR_ADD_TEXT, wxutil::_wx("graphics.CEditor.AddTextMenu", "Text"),
                       KindIcon(GraphicTypeText));
        AppendMenuItem(insert, ID_EDITOR_ADD_TEXT_CIRCLE,
                       wxutil::_wx("graphics.CEditor.AddTextCircleMenu", "Circular Text"),
                       KindIcon(GraphicTypeTextCircle));
        AppendMenuItem(insert, ID_EDITOR_ADD_TABLE, GraphicTypeToStr(GraphicTypeTable), KindIcon(GraphicTypeTable));
        AppendMenuItem(insert, ID_EDITOR_ADD_IMAGE, GetTextForID(ID_EDITOR_ADD_IMAGE, wxEmptyString),
                       KindIcon(GraphicTypeImage));
        if (hasCaps(CAP_INSERT_SHAPE)) {
            AppendMenuItem(insert, ID_EDITOR_ADD_SHAPE, GetTextForID(ID_EDITOR_ADD_SHAPE, wxEmptyString),
                           KindIcon(GraphicTypeShape));
        }
        if (listener != nullptr) listener->OnPopulateInsertMenu(insert);
        zuvo::P<IContentProvider> provider = CGraphicElement::GetContentProvider();
        if (provider != nullptr) {
            AppendOneMenuSeparator(insert);
            AppendSubMenu(insert, TextFieldMenu(provider.get()),
                          wxutil::_wx("slv.CEditorPanel.AddTextFieldMenu", "Automatic Text"), nullptr);
        }
        AppendSubMenu(menu, insert, wxutil::_wx("graphics.CEditor.InsertMenu", "&Insert"), KindIcon(GraphicTypeText));
        AppendOneMenuSeparator(menu);
    }

    // Grouping. "Ungroup" and "Group" carry each other's keys.
    if (hasCaps(CAP_GROUP) && count >= 2) {
        if (!GetSelectionGroups(true).empty()) {
            AppendMenuItem(menu, ID_EDITOR_UNGROUP,
                           wxutil::_wx("graphics.CEditor.GroupSelecttion", "Ungroup elements"));
        }
        bool separate = false;
        for (auto const& a : m_selection) {
            for (auto const& b : m_selection) {
                if (!a->IsGroupMember(b.get())) separate = true;
            }
        }
        if (separate) {
            AppendMenuItem(menu, ID_EDITOR_GROUP,
                           wxutil::_wx("graphics.CEditor.UngroupSelection", "Group elements"));
        }
    }

    // Page background.
    bool const onBackground = first != nullptr && first->HasTag(sTag_Background);
    if (onBackground || (hasCaps(CAP_BACKGROUND) && count == 0 && insertItems)) {
        AppendMenuItem(menu, ID_EDITOR_EDIT_BACKGROUND,
                       wxutil::_wx("graphics.CEditor.EditBackgroundMenu", "&Load Background"),
                       Skin(BITMAP_16X16_BACKGROUND));
        if (document != nullptr && document->HasItemWithTag(sTag_Background)) {
            AppendMenuItem(menu, ID_EDITOR_CLEAR_BACKGROUND,
                           wxutil::_wx("graphics.CEditor.ClearBackgroundMenu", "&Clear Background"));
        }
        AppendOneMenuSeparator(menu);
    }
    if (hasCaps(CAP_BACKGROUND) && first != nullptr && first->GetType() == GraphicTypeImage &&
        !first->HasTag(sTag_Background) && !first->IsEmpty()) {
        AppendMenuItem(menu, ID_EDITOR_USE_AS_BACKGROUND,
                       wxutil::_wx("graphics.CEditor.UseAsBackgroundMenu", "Use as background"),
                       Skin(BITMAP_16X16_BACKGROUND));
    }

    if (count > 0) {
        if (count == 1) {
            if (hasCaps(CAP_EDIT)) AppendMenuItem(menu, ID_EDITOR_EDIT, wxutil::_wx("graphics.CEditor.EditMenu", "&Edit"));
            if (hasCaps(CAP_MOVE_RESIZE)) {
                AppendMenuItem(menu, ID_EDITOR_MOVE_RESIZE,
                               wxutil::_wx("graphics.CEditor.MoveResizeProperties", "&Properties"));
            }
            if (zuvo::tryCast<CGraphicImage>(first.get(), true) != nullptr && hasCaps(CAP_FIT_TO_BITMAP) &&
                !first->IsEmpty()) {
                AppendMenuItem(menu, ID_EDITOR_IMAGE_FIT_TO_BITMAP,
                               wxutil::_wx("graphics.CEditor.FitToBitmapMenu", "Fit placeholder to image"));
            }
            if (themeEditor) {
                AppendMenuItem(menu, ID_EDITOR_EDIT_CONTENT_ID,
                               wxutil::_wx("graphics.CEditor.EditContentIdMenu", "Edit Content-Id"));
                wxMenu* assign = new wxMenu();
                int const areaCount = areas != nullptr ? std::min(areas->GetItemCount(), EDITOR_RANGE_SIZE) : 0;
                for (int i = 0; i < areaCount; ++i)
                    AppendMenuItem(assign, ID_EDITOR_ASSIGN_TO_FIRST + i, areas->GetItem(i)->GetHint());
                AppendSubMenu(menu, assign, wxutil::_wx("graphics.CEditor.AssignToMenu", "&Assign to"), nullptr);
                AppendMenuItem(menu, ID_EDITOR_TRANSPARENT_HIT,
                               first->HasTag(sTag_Transparent_Hit)
                                   ? wxutil::_wx("graphics.CEditor.DeActiveTransparentHitTest",
                                                 "Deactivate Transparent Hittest")
                                   : wxutil::_wx("graphics.CEditor.ActiveTransparentHitTest",
                                                 "Activate Transparent Hittest"));
            }
        }

        if (menu->GetMenuItemCount() > 0) AppendOneMenuSeparator(menu);
        if (hasCaps(CAP_CLEAR)) {
            AppendMenuItem(menu, ID_EDITOR_CLEAR, wxutil::_wx("graphics.CEditor.ClearMenu", "&Clear"),
                           Skin(BITMAP_16X16_CLEAR_CONTENT));
            AppendOneMenuSeparator(menu);
        }

        if (document != nullptr && document->GetItemCount() >= 2) {
            if (hasCaps(CAP_TO_FRONT)) {
                AppendMenuItem(menu, ID_EDITOR_TO_FRONT, wxutil::_wx("graphics.CEditor.ToFrontMenu", "&Send to front"),
                               Skin(BITMAP_16X16_TOFRONT));
            }
            if (hasCaps(CAP_TO_BACK)) {
                AppendMenuItem(menu, ID_EDITOR_TO_BACK, wxutil::_wx("graphics.CEditor.ToBackMenu", "&Send to back"),
                               Skin(BITMAP_16X16_TOBACK));
            }
            AppendOneMenuSeparator(menu);
        }

        if (hasCaps(CAP_ROTATE_LEFT)) {
            AppendMenuItem(menu, ID_EDITOR_ROTATE_LEFT, wxutil::_wx("graphics.CEditor.RotateLeftMenu", "Rotate Left"),
                           Skin(BITMAP_16X16_ROTATE_LEFT));
        }
        if (hasCaps(CAP_ROTATE_RIGHT)) {
            AppendMenuItem(menu, ID_EDITOR_ROTATE_RIGHT,
                           wxutil::_wx("graphics.CEditor.RotateRightMenu", "Rotate Right"),
                           Skin(BITMAP_16X16_ROTATE_RIGHT));
        }
        if (hasCaps(CAP_MIRROR_X)) {
            AppendMenuItem(menu, ID_EDITOR_MIRROR_X, wxutil::_wx("graphics.CEditor.MirrorXMenu", "Flip vertical"),
                           Skin(BITMAP_16X16_MIRROR_X));
        }
        if (hasCaps(CAP_MIRROR_Y)) {
            AppendMenuItem(menu, ID_EDITOR_MIRROR_Y, wxutil::_wx("graphics.CEditor.MirrorYMenu", "Flip horizontal"),
                           Skin(BITMAP_16X16_MIRROR_Y));
        }
        if (hasCaps(CAP_ROTATE_LEFT | CAP_ROTATE_RIGHT | CAP_MIRROR_X | CAP_MIRROR_Y)) AppendOneMenuSeparator(menu);

        // Arrange into a page area: the areas under the click first.
        if (hasCaps(CAP_ARRANGE) && areas != nullptr && areas->GetItemCount() > 0 &&
            (IsShiftKeyDown() || themeEditor)) {
            wxMenu* arrange = new wxMenu();
            AppendSubMenu(menu, arrange, wxutil::_wx("graphics.CEditor.ArrangeMenu", "&Arrange"), nullptr);
            for (int t = ArrangeTypeCenter; t <= ArrangeTypeFitToHorizontal; ++t) {
                ArrangeType const type = static_cast<ArrangeType>(t);
                wxMenu* typeMenu = new wxMenu();
                AppendSubMenu(arrange, typeMenu, ArrangeTypeToStr(type), nullptr);
                bool underClick = false;
                for (int pass = 0; pass < 2; ++pass) {
                    bool separated = false;
                    for (int i = 0; i < areas->GetItemCount(); ++i) {
                        zuvo::P<CGraphicControl> area = areas->GetItem(i);
                        SRect const rect = area->GetBoundingRect();
                        if (rect.Contains(m_insertPosition) != (pass == 0)) continue;
                        // Ids past the range would reach other commands.
                        if (static_cast<int>(m_popupInfos.size()) >= EDITOR_RANGE_SIZE) continue;
                        if (pass == 1 && underClick && !separated) {
                            AppendOneMenuSeparator(typeMenu);
                            separated = true;
                        }
                        int const index = AddPopupInfo(type, rect);
                        AppendMenuItem(typeMenu, ID_EDITOR_POPUP_INFO_FIRST + index, area->GetHint());
                        if (pass == 0) underClick = true;
                    }
                }
            }
            AppendOneMenuSeparator(menu);
        }
    }

    // Clipboard entries, with or without a selection.
    CClipboardWatch* clipboard = CClipboardWatch::Get();
    clipboard->Refresh();
    if (hasCaps(CAP_CUT)) {
        AppendMenuItem(menu, ID_EDITOR_CUT, wxutil::_wx("graphics.CEditor.CutMenu", "Cut"), "Ctrl+X",
                       Skin(BITMAP_16X16_CUT))
            ->Enable(count > 0);
    }
    if (hasCaps(CAP_COPY)) {
        AppendMenuItem(menu, ID_EDITOR_COPY, wxutil::_wx("graphics.CEditor.CopyMenu", "Copy"), "Ctrl+C",
                       Skin(BITMAP_16X16_COPY))
            ->Enable(count > 0);
    }
    if (hasCaps(CAP_PASTE)) {
        AppendMenuItem(menu, ID_EDITOR_PASTE, wxutil::_wx("graphics.CEditor.PasteMenu", "Paste"), "Ctrl+V",
                       Skin(BITMAP_16X16_PASTE))
            ->Enable(clipboard->HasPasteData());
    }
    if (themeEditor) {
        AppendMenuItem(menu, ID_EDITOR_PASTE_AND_RESIZE,
                       wxutil::_wx("graphics.CEditor.PasteAndResizeMenu", "Paste and Resize"), wxEmptyString,
                       Skin(BITMAP_16X16_PASTE))
            ->Enable(clipboard->HasGraphicDocument());
    }
    if (hasCaps(CAP_DUPLICATE)) {
        AppendMenuItem(menu, ID_EDITOR_DUPLICATE, wxutil::_wx("graphics.CEditor.DuplicateMenu", "Duplicate"),
                       "Ctrl+D", nullptr)
            ->Enable(count > 0);
    }
    if (hasCaps(CAP_DELETE)) {
        AppendMenuItem(menu, ID_EDITOR_DELETE, wxutil::_wx("graphics.CEditor.DeleteMenu", "&Delete"), "Delete",
                       Skin(BITMAP_16X16_DELETE));
    }
}

} // namespace graphics::components
