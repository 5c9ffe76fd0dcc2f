// The editor page's list of objects, the selection in both directions, the
// zoom commands and the page's menus.
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "graphics/editor/Editor.h"
#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicShape.h"
#include "slv/AppWindowHost.h"
#include "slv/ValueTexts.h"
#include "slv/document/Item.h"
#include "slv/editor/EditorPanel.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"
#include "zuvo/values/StringLocalizer.h"

namespace slv {

namespace {

// Clears the page's updating flag however the rebuild ends.
class CUpdating {
public:
    // Holds the flag by reference and ends by writing false, not the earlier value, so two of
    // these must not be nested on one flag, and the flag has to outlive the object.
    explicit CUpdating(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CUpdating() { m_flag = false; }
    CUpdating(CUpdating const&) = delete;
    CUpdating& operator=(CUpdating const&) = delete;

private:
    bool& m_flag;
};

// The menu title through the process's localizer; null gives the empty title.
wxString MenuTitle(char const* key, char const* text) {
    // Without a global localizer the caller's text is read as UTF-8 and used as it stands; the key
    // then plays no part.
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    if (!localizer) return wxString::FromUTF8(text);
    return wxutil::_wx(key, text);
}

} // namespace

// Gives the image list index for a row. An element that is not a shape uses its type value as the
// index, so the order of the images has to follow that enum. Shapes go through two maps instead,
// one by free form name and one by shape type. The element is used unchecked and must not be null.
int CEditorPanel::GetElementImage(graphics::CGraphicElement* element) {
    if (element->GetType() != graphics::GraphicTypeShape) return static_cast<int>(element->GetType());
    auto* shape = dynamic_cast<graphics::CGraphicShape*>(element);
    if (shape == nullptr) return 0;
    zuvo::P<graphics::CFreeForm> form = shape->GetFreeForm();
    if (shape->GetShape() == graphics::CGraphicShape::ShapeTypeFreeForm && form) {
        auto const found = m_freeFormImages.find(form->GetName());
        if (found != m_freeFormImages.end()) return found->second;
        // An unknown name is entered with image 0, so the next element with the same form finds an
        // entry.
        m_freeFormImages[form->GetName()] = 0;
        return 0;
    }
    // Also reached by a shape of the free form type whose form is null; it is then looked up by
    // its type number.
    int const type = static_cast<int>(shape->GetShape());
    auto const found = m_shapeImages.find(type);
    if (found != m_shapeImages.end()) return found->second;
    m_shapeImages[type] = 0;
    return 0;
}

// Carries the document's state to the list. With selectionOnly the rows stay and only their marks
// change, which is right only while each row's stored index still names the same element; adding,
// removing or reordering elements needs the full rebuild.
void CEditorPanel::UpdateHierarchy(bool selectionOnly) {
    if (m_editor == nullptr || m_elementsList == nullptr) return;
    zuvo::P<graphics::CGraphicDocument> document = m_editor->GetGraphicDocument();
    if (!document) return;
    // Marking rows can raise the list's own selection events. While the flag is set
    // OnElementsListItemSelected returns at once, so a half-marked list is not written back to the
    // editor.
    CUpdating updating(m_updating);
    if (selectionOnly) {
        int const rows = m_elementsList->GetItemCount();
        for (int row = 0; row < rows; ++row) {
            zuvo::P<graphics::CGraphicElement> element =
                document->GetItem(static_cast<int>(m_elementsList->GetItemData(row)));
            // A null element counts as not selected, so its row loses the mark instead of keeping
            // an old one.
            SetItemSelected(row, m_elementsList, element && element->GetSelected());
        }
    } else {
        m_elementsList->DeleteAllItems();
        // Theme elements in grey, as dark or light as reads on the list.
        wxColour const grey = wxutil::ShadeToRead(wxColour(128, 128, 128), m_elementsList->GetBackgroundColour());
        int const count = document->GetItemCount();
        for (int i = 0; i < count; ++i) {
            zuvo::P<graphics::CGraphicElement> element = document->GetItem(i);
            long const row = m_elementsList->InsertItem(m_elementsList->GetItemCount(), element->GetDisplayName());
            // The document index travels with the row; the selection pass above and
            // UpdateSelections both find the element through it, not through the row number.
            m_elementsList->SetItemData(row, i);
            m_elementsList->SetItemImage(row, GetElementImage(element.get()));
            if (element->HasTag(sTag_Theme)) m_elementsList->SetItemTextColour(row, grey);
            if (element->GetSelected()) SetItemSelected(static_cast<int>(row), m_elementsList, true);
        }
    }
    // The updating object is still in scope here, so list events delivered during this call are
    // ignored too.
    GetAppWindowHost().ProcessMessages();
}

// The other direction, from list to editor. All rows are read before the editor is touched, so
// whatever a selection change does to the list cannot alter the set being applied. With rows A and
// B marked and only A selected in the editor, B differs, the selection is cleared, and A and B are
// added in row order.
void CEditorPanel::UpdateSelections() {
    if (m_editor == nullptr || m_elementsList == nullptr) return;
    zuvo::P<graphics::CGraphicDocument> document = m_editor->GetGraphicDocument();
    if (!document) return;
    int const rows = m_elementsList->GetItemCount();
    std::vector<zuvo::P<graphics::CGraphicElement>> wanted;
    bool differs = false;
    for (int row = 0; row < rows; ++row) {
        zuvo::P<graphics::CGraphicElement> element =
            document->GetItem(static_cast<int>(m_elementsList->GetItemData(row)));
        if (!element) continue;
        bool const listed = GetItemSelected(row, m_elementsList);
        if (listed != m_editor->IsSelected(element.get())) differs = true;
        if (listed) wanted.push_back(element);
    }
    // Equal selections end here, which keeps an event that changes nothing from clearing and
    // rebuilding the editor's selection.
    if (!differs) return;
    m_editor->ClearSelections(true);
    for (auto const& element : wanted) m_editor->AddSelection(element.get(), true);
}

void CEditorPanel::OnSelectionChanged(graphics::components::CNotifyEvent&) {
    UpdateControls();
    UpdateHierarchy(true);
}

void CEditorPanel::OnElementsListItemSelected(wxListEvent&) {
    if (m_updating) return;
    UpdateSelections();
}

void CEditorPanel::OnElementsListItemActivated(wxListEvent&) {
    if (m_updating || m_editor == nullptr) return;
    m_editor->EditSelectedElement();
}

void CEditorPanel::OnElementsListRightClick(wxListEvent& event) {
    if (m_editor == nullptr || m_elementsList == nullptr) return;
    // The menu is built for the editor's selection, so the list's marks must be carried over
    // first.
    UpdateSelections();
    // The event's point is relative to the list but the menu opens on the editor, so it goes
    // through screen coordinates. With the list at screen (100, 200) and the editor at (400, 200),
    // the point (10, 20) becomes (110, 220) and then (-290, 20).
    wxPoint const screen = m_elementsList->ClientToScreen(event.GetPoint());
    wxPoint const local = m_editor->ScreenToClient(screen);
    wxMenu menu(wxString(), 0);
    m_editor->GetContextMenuForSelection(&menu, -1, -1, false);
    m_editor->PopupMenu(&menu, local);
}

void CEditorPanel::OnUpdateHasSelection(wxUpdateUIEvent&) {}

void CEditorPanel::OnZoomClick(wxCommandEvent& event) {
    if (m_editor == nullptr) return;
    // The zoom is the command id's distance from this base: three above it gives 3.0. The check
    // below lets 1 to 4 through.
    double const zoom = static_cast<double>(event.GetId() - ID_EDITORPANEL_TABLE_CONTENT);
    if (zoom < 1.0 || zoom >= 5.0) return;
    m_editor->SetZoom(zoom);
    m_editor->SetLookAtRect(graphics::SRect(0, 0, 0, 0));
}

// Both pointers are checked before a menu is allocated. The editor receives each menu first, and
// Append then hands ownership to the menu bar, so the menus must not be deleted here.
void CEditorPanel::AddToMenuBar(wxMenuBar* menuBar) {
    if (menuBar == nullptr || m_editor == nullptr) return;
    auto* edit = new wxMenu;
    auto* insert = new wxMenu;
    auto* view = new wxMenu;
    auto* element = new wxMenu;
    m_editor->SetMenuEdit(edit);
    m_editor->SetMenuInsert(insert);
    m_editor->SetMenuView(view);
    m_menuView = view;
    m_editor->SetMenuElement(element);
    menuBar->Append(edit, MenuTitle("slv.CEditorPanel.EditMenu", "&Edit"));
    menuBar->Append(view, MenuTitle("slv.CEditorPanel.ViewMenu", "&View"));
    menuBar->Append(insert, MenuTitle("slv.CEditorPanel.InsertMenu", "&Insert"));
    menuBar->Append(element, MenuTitle("slv.CEditorPanel.ElementMenu", "Element"));
}

wxString CEditorPanel::GetTextForID(int id, wxString accelerator) {
    wxString text;
    switch (id) {
    case ID_EDITORPANEL_ACQUIRE_BACKGROUND:
        text = wxutil::_wx("slv.CEditorPanel.AcquireBackground", "&Background");
        break;
    case ID_EDITORPANEL_TABLE_CONTENT:
        text = wxutil::_wx("slv.CEditorPanel.AddTable", "Table of Contents");
        break;
    case ID_EDITORPANEL_ACQUIRE_IMAGE:
        text = wxutil::_wx("slv.CEditorPanel.AcquireImage", "Image");
        break;
    default:
        if (m_editor == nullptr) return wxString();
        // The editor receives the accelerator itself, so this path returns before the tab and
        // accelerator are appended below.
        return m_editor->GetTextForID(id, accelerator);
    }
    // wxWidgets takes the part of a menu label after a tab as the shortcut: "Image" with "Ctrl+I"
    // becomes "Image", a tab, "Ctrl+I".
    if (!accelerator.empty()) text << '\t' << accelerator;
    return text;
}

} // namespace slv
