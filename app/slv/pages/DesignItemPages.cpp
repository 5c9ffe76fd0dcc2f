/*
 * Turns the general editor panel into the pages on which template and theme items are designed.
 * Each page lets CEditorPanel build its controls and then has FitForDesigning remove or hide what
 * a designer does not need. The menu entry added in AddToMenuBar leads through OnShowObjectsClick
 * to ToggleObjects, which both pages share. The theme page also supplies its own editor, with
 * abilities cut down to those the page has.
 */
#include "slv/pages/DesignItemPages.h"

#include <wx/menu.h>
#include <wx/notebook.h>

#include "graphics/components/GuiUtil.h"
#include "slv/pages/PageControls.h"
#include "slv/theme/ThemeItem.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

wxString const sDesignPagesResource = "slv.EditorPanel";

// What both designer pages do after the base: the design view, the list
// pages gone, the themes button and the objects panel hidden.
void FitForDesigning(CEditorPanel* page, graphics::components::CEditor* editor, wxNotebook* notebook,
                     int pagesToDelete) {
    if (editor != nullptr) editor->SetViewTarget(static_cast<graphics::ViewTarget>(2));
    // Page 0 is deleted each time because the remaining pages move up: with a count of 2 the
    // former pages 0 and 1 go. A notebook with fewer pages ends the loop early.
    for (int i = 0; i < pagesToDelete && notebook != nullptr && notebook->GetPageCount() > 0; ++i)
        notebook->DeletePage(0);
    FindControl<wxWindow>(page, sDesignPagesResource, "ThemesButton")->Hide();
    FindControl<wxWindow>(page, sDesignPagesResource, "m_panel5")->Hide();
}

// Without a view menu there is no entry and so no F11 from here.
void AddShowObjects(wxMenu* view, int id, wxString const& text) {
    if (view == nullptr) return;
    view->AppendSeparator();
    graphics::AppendMenuItem(view, id, text, "F11", nullptr);
}

// The first call shows the panel, since FitForDesigning left it hidden. Layout is needed because
// showing or hiding a window does not by itself make the sizers share out the room again.
void ToggleObjects(CEditorPanel* page) {
    wxWindow* objects = FindControl<wxWindow>(page, sDesignPagesResource, "m_panel5");
    objects->Show(!objects->IsShown());
    page->Layout();
}

} // namespace

wxBEGIN_EVENT_TABLE(CEditorTheme, graphics::components::CEditor)
wxEND_EVENT_TABLE()

CEditorTheme::CEditorTheme(wxWindow* parent) : CEditor(parent, -1, wxDefaultPosition, wxDefaultSize, 0) {
    SetShowEditorInfos(false);
}

// ---------------------------------------------------------------- template item

wxBEGIN_EVENT_TABLE(CEditorPanelTemplateItem, CEditorPanel)
    EVT_MENU(CEditorPanelTemplateItem::ID_SHOW_OBJECTS, CEditorPanelTemplateItem::OnShowObjectsClick)
wxEND_EVENT_TABLE()

CEditorPanelTemplateItem::CEditorPanelTemplateItem(ItemType type, wxWindow* parent)
    : CEditorPanel(type, parent), m_tag(-1) {}

// The controls must exist before they can be hidden or dropped, so the base runs first.
void CEditorPanelTemplateItem::CreateControls() {
    CEditorPanel::CreateControls();
    FitForDesigning(this, m_editor, m_notebook, 2);
}

void CEditorPanelTemplateItem::SetItem(CTemplateItem* item) {
    SetItemBase(item);
}

// The empty reference is answered before the cast, so having no item is kept apart from having one
// of the wrong kind.
zuvo::P<CTemplateItem> CEditorPanelTemplateItem::GetItem() const {
    zuvo::P<CItemBase> base = GetItemBase();
    if (base.isNull()) return zuvo::P<CTemplateItem>();
    return zuvo::cast<CTemplateItem>(base);
}

void CEditorPanelTemplateItem::AddToMenuBar(wxMenuBar* menuBar) {
    CEditorPanel::AddToMenuBar(menuBar);
    AddShowObjects(GetMenuView(), ID_SHOW_OBJECTS,
                   wxutil::_wx("slv.CEditorPanelTemplateItem.ShowObjects", "Show Objects"));
}

void CEditorPanelTemplateItem::OnShowObjectsClick(wxCommandEvent&) {
    ToggleObjects(this);
}

// ---------------------------------------------------------------- theme item

wxBEGIN_EVENT_TABLE(CEditorPanelThemeItem, CEditorPanel)
    EVT_MENU(CEditorPanelThemeItem::ID_SHOW_OBJECTS, CEditorPanelThemeItem::OnShowObjectsClick)
wxEND_EVENT_TABLE()

CEditorPanelThemeItem::CEditorPanelThemeItem(ItemType type, wxWindow* parent) : CEditorPanel(type, parent), m_tag(-1) {}

void CEditorPanelThemeItem::CreateEditor(wxWindow* parent) {
    m_editor = new CEditorTheme(parent);
    m_editor->AddCaps(graphics::components::CAP_MOVE_RESIZE);
    // From here on abilities are only taken away: where the page has the flag, the editor keeps
    // whatever setting it already had. Moving and resizing were added above without asking the
    // page.
    if (!HasCaps(0x1000)) m_editor->RemoveCaps(graphics::components::CAP_ROTATE_HANDLE);
    if (!HasCaps(0x80000)) m_editor->RemoveCaps(graphics::components::CAP_GROUP);
    if (!HasCaps(0x2000)) m_editor->RemoveCaps(graphics::components::CAP_AUTO_SCROLL);
    if (!HasCaps(0x40000)) m_editor->RemoveCaps(graphics::components::CAP_INSERT_SHAPE);
}

// Only the first notebook page goes here, so the former page 1 moves to the front.
void CEditorPanelThemeItem::CreateControls() {
    CEditorPanel::CreateControls();
    FitForDesigning(this, m_editor, m_notebook, 1);
}

void CEditorPanelThemeItem::SetItem(CThemeItem* item) {
    SetItemBase(item);
}

zuvo::P<CThemeItem> CEditorPanelThemeItem::GetItem() const {
    zuvo::P<CItemBase> base = GetItemBase();
    if (base.isNull()) return zuvo::P<CThemeItem>();
    return zuvo::cast<CThemeItem>(base);
}

void CEditorPanelThemeItem::AddToMenuBar(wxMenuBar* menuBar) {
    CEditorPanel::AddToMenuBar(menuBar);
    AddShowObjects(GetMenuView(), ID_SHOW_OBJECTS, wxutil::_wx("slv.CEditorPanelThemeItem.ShowObjects", "Show Objects"));
}

void CEditorPanelThemeItem::OnShowObjectsClick(wxCommandEvent&) {
    ToggleObjects(this);
}

} // namespace slv
