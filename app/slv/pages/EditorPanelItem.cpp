/*
 * Lets the user restyle one item of a project by picking from a list of themes and, where the page
 * has that ability, a list of templates. Double clicks and menu commands find the chosen row's
 * design and pass it to ChangeTheme or ChangeTemplate, which run an operation on the editor's
 * document and refresh the page. Commands that create, edit or delete templates end in
 * ReloadTemplates, so that the list follows the files. m_templateList stays null on a page without
 * templates, and the methods have to allow for that.
 */
#include "slv/pages/EditorPanelItem.h"

#include <algorithm>
#include <memory>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/render/SkinManager.h"
#include "graphics/text/FormatString.h"
#include "slv/Content.h"
#include "slv/ValueTexts.h"
#include "slv/document/ChangeDesignOperations.h"
#include "slv/document/Item.h"
#include "slv/pages/DesignerWindows.h"
#include "slv/pages/PageControls.h"
#include "slv/project/Project.h"
#include "slv/theme/Template.h"
#include "slv/theme/TemplateList.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeList.h"
#include "slv/theme/ThemeManager.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

wxString const sEditorPanelResource = "slv.EditorPanel";
// The margin the resource leaves round the panels of the lists.
int const ListPanelMargin = 2;

} // namespace

wxBEGIN_EVENT_TABLE(CEditorPanelItem, CEditorPanel)
    EVT_MENU(CEditorPanelItem::ID_EDIT_TEMPLATE, CEditorPanelItem::OnEditTemplateClick)
    EVT_MENU(CEditorPanelItem::ID_DELETE_TEMPLATE, CEditorPanelItem::OnDeleteTemplateClick)
    EVT_MENU(CEditorPanelItem::ID_CREATE_TEMPLATE, CEditorPanelItem::OnCreateTemplateButtonClick)
    EVT_MENU(CEditorPanelItem::ID_CHANGE_TEMPLATE, CEditorPanelItem::OnChangeTemplateClick)
    EVT_MENU(CEditorPanelItem::ID_EDIT_THEME, CEditorPanelItem::OnEditThemeClick)
    EVT_MENU(CEditorPanelItem::ID_CHANGE_THEME, CEditorPanelItem::OnChangeThemeClick)
    EVT_MENU(CEditorPanelItem::ID_NEW_THEME, CEditorPanelItem::OnEditThemeClick)
    EVT_MENU(CEditorPanelItem::ID_SHOW_DESIGN_INFOS, CEditorPanelItem::OnShowDesignInfosClick)
    EVT_LIST_ITEM_ACTIVATED(CEditorPanelItem::ID_THEMES_LIST, CEditorPanelItem::OnThemesListItemActivated)
    EVT_LIST_ITEM_RIGHT_CLICK(CEditorPanelItem::ID_THEMES_LIST, CEditorPanelItem::OnThemesListRightClick)
    EVT_LIST_ITEM_ACTIVATED(CEditorPanelItem::ID_TEMPLATES_LIST, CEditorPanelItem::OnTemplatesListItemActivated)
    EVT_LIST_ITEM_RIGHT_CLICK(CEditorPanelItem::ID_TEMPLATES_LIST, CEditorPanelItem::OnTemplatesListRightClick)
wxEND_EVENT_TABLE()

CEditorPanelItem::CEditorPanelItem(ItemType type, wxWindow* parent) : CEditorPanel(type, parent) {}

CEditorPanelItem::~CEditorPanelItem() {}

void CEditorPanelItem::CreateControls() {
    wxWindow* themesPanel = FindControl<wxPanel>(this, sEditorPanelResource, "PanelThemesList");
    wxBoxSizer* themesSizer = new wxBoxSizer(wxVERTICAL);
    // The panel, as parent window, owns the list; the member only points to it.
    m_themeList = new CThemeList(themesPanel, ID_THEMES_LIST, wxDefaultPosition, wxDefaultSize);
    themesSizer->Add(m_themeList, 1, wxEXPAND);
    themesPanel->SetSizer(themesSizer);
    themesPanel->Layout();
    graphics::ShowFocusFrame(themesPanel, m_themeList, ListPanelMargin);
    CThemeList* themes = m_themeList;
    // The theme list names its checked row as the one to keep, while the template list below has
    // no checked row and passes nothing. The lambda captures the list pointer and not the page, so
    // it depends on nothing but the list.
    graphics::KeepCurrentRow(m_themeList, [themes] { return static_cast<long>(themes->GetCheckedRow()); });

    m_templateList = nullptr;
    // Without this ability the second notebook page is deleted, and its controls with it, so
    // nothing below may look for them. Index 1 is right only while the themes page still stands
    // before it.
    if (!HasCaps(0x8000)) {
        m_notebook->DeletePage(1);
        return;
    }
    wxWindow* base = FindControl<wxPanel>(this, sEditorPanelResource, "PanelTemplatesListBase");
    wxWindow* templatesPanel = FindControl<wxPanel>(this, sEditorPanelResource, "PanelTemplatesList");
    wxStaticText* hint = FindControl<wxStaticText>(this, sEditorPanelResource, "TemplatesHintLabel");
    hint->SetLabel(wxutil::_wx("slv.CEditorPanel.TemplatesHint",
                               "Information: To have your current design as a template just continue and choose "
                               "'Save as template' on the last page."));
    // Wrap breaks the label that is set at this moment, so it must follow SetLabel. It uses nine
    // tenths of the present width: a base 400 pixels wide gives lines of at most 360. The layout
    // afterwards makes room for the added lines.
    hint->Wrap(static_cast<int>(base->GetSize().GetWidth() * 0.9));
    base->Layout();
    wxBoxSizer* templatesSizer = new wxBoxSizer(wxVERTICAL);
    m_templateList = new CTemplateList(templatesPanel, ID_TEMPLATES_LIST, wxDefaultPosition, wxDefaultSize);
    templatesSizer->Add(m_templateList, 1, wxEXPAND);
    templatesPanel->SetSizer(templatesSizer);
    templatesPanel->Layout();
    graphics::ShowFocusFrame(templatesPanel, m_templateList, ListPanelMargin);
    graphics::KeepCurrentRow(m_templateList);
}

// A null item is passed to the base but leaves both lists as they were. An item without a theme
// likewise leaves the theme marks alone, though the template list still gets its format.
void CEditorPanelItem::SetItem(CItem* item) {
    SetItemBase(item);
    if (item == nullptr) return;
    zuvo::P<CTheme> theme = item->GetTheme();
    if (!theme.isNull() && m_themeList != nullptr) {
        m_themeList->SetSelectedTheme(theme.get());
        m_themeList->SetCheckedTheme(theme.get());
    }
    // OnEditTemplateClick reads this format back from the list to open the template at it.
    if (m_templateList != nullptr) m_templateList->SetFormat(item->GetFormat().get());
}

// An empty reference is answered without a cast; callers such as OnNewElementAdded test for it.
zuvo::P<CItem> CEditorPanelItem::GetItem() const {
    zuvo::P<CItemBase> base = GetItemBase();
    if (base.isNull()) return zuvo::P<CItem>();
    return zuvo::cast<CItem>(base);
}

void CEditorPanelItem::ReadFromProject(CProject*) {}

// Brings the list up to date on every entry, but without the manager's Reload that ReloadTemplates
// does first.
void CEditorPanelItem::EnterPage() {
    if (m_templateList != nullptr) m_templateList->UpdateList();
}

void CEditorPanelItem::AddToMenuBar(wxMenuBar* menuBar) {
    CEditorPanel::AddToMenuBar(menuBar);
}

// False means that there was no theme or editor, or that the editor did not perform the operation;
// the page is then left untouched.
bool CEditorPanelItem::ChangeTheme(CTheme* theme) {
    if (theme == nullptr || m_editor == nullptr) return false;
    // The operation's name shows the theme: one called "Blue" gives: Change theme to "Blue".
    graphics::CFormatString name(wxutil::_wx("slv.CEditorPanel.ChangeTheme", "Change theme to \"%THEMENAME%\""),
                                 "THEMENAME", theme->GetName());
    zuvo::P<COperationChangeTheme> operation =
        zuvo::newObj<COperationChangeTheme>(m_editor->GetGraphicDocument().get(), name);
    operation->SetItem(GetItem().get());
    operation->SetTheme(theme);
    zuvo::P<CProject> project = GetProject();
    // A page without a project still changes its theme; the operation then simply gets no content.
    if (!project.isNull()) operation->SetContent(project->GetContent().get());
    if (!m_editor->PerformOperation(operation.get())) return false;
    m_editor->ClearSelections(true);
    UpdateHierarchy(false);
    UpdateControls();
    // The check mark moves only after the operation has succeeded, so it keeps showing the theme
    // in force when a change fails.
    if (m_themeList != nullptr) m_themeList->SetCheckedTheme(theme);
    return true;
}

// Works like ChangeTheme and fails under the same conditions, but has no mark to move, as
// templates are not checked in their list.
bool CEditorPanelItem::ChangeTemplate(CTemplate* design) {
    if (design == nullptr || m_editor == nullptr) return false;
    graphics::CFormatString name(
        wxutil::_wx("slv.CEditorPanel.ChangeTemplate", "Change template to \"%TEMPLATENAME%\""), "TEMPLATENAME",
        design->GetName());
    zuvo::P<COperationChangeTemplate> operation =
        zuvo::newObj<COperationChangeTemplate>(m_editor->GetGraphicDocument().get(), name);
    operation->SetItem(GetItem().get());
    operation->SetTemplate(design);
    zuvo::P<CProject> project = GetProject();
    if (!project.isNull()) operation->SetContent(project->GetContent().get());
    if (!m_editor->PerformOperation(operation.get())) return false;
    m_editor->ClearSelections(true);
    UpdateHierarchy(false);
    UpdateControls();
    return true;
}

void CEditorPanelItem::OnThemesListItemActivated(wxListEvent& event) {
    // The row is used directly as an index into the theme manager, so the list has to show the
    // themes in the manager's order. An empty result is harmless, since ChangeTheme refuses null.
    zuvo::P<CTheme> theme = CThemeManager::Get()->GetItem(static_cast<int>(event.GetIndex()));
    ChangeTheme(theme.get());
}

void CEditorPanelItem::OnTemplatesListItemActivated(wxListEvent& event) {
    if (m_templateList == nullptr) return;
    // Unlike themes, templates are looked up through the list and not the manager, so a row here
    // is no index into the manager.
    zuvo::P<CTemplate> design = m_templateList->GetItem(static_cast<int>(event.GetIndex()));
    ChangeTemplate(design.get());
}

// The menu event carries no row, so the list's selection is used; a negative row means that
// nothing is selected.
void CEditorPanelItem::OnChangeThemeClick(wxCommandEvent&) {
    if (m_themeList == nullptr) return;
    long const row = GetListSelection(m_themeList);
    if (row < 0) return;
    zuvo::P<CTheme> theme = CThemeManager::Get()->GetItem(static_cast<int>(row));
    ChangeTheme(theme.get());
}

// Empty when the page has no template list, when no row is selected or when the list has no
// template for the row. A result that is not null therefore also proves that m_templateList is
// set.
zuvo::P<CTemplate> CEditorPanelItem::SelectedTemplate() const {
    if (m_templateList == nullptr) return zuvo::P<CTemplate>();
    long const row = GetListSelection(m_templateList);
    if (row < 0) return zuvo::P<CTemplate>();
    return m_templateList->GetItem(static_cast<int>(row));
}

void CEditorPanelItem::OnChangeTemplateClick(wxCommandEvent&) {
    zuvo::P<CTemplate> design = SelectedTemplate();
    if (!design.isNull()) ChangeTemplate(design.get());
}

// The caller owns the menu; the right-click handlers delete it after use.
wxMenu* CEditorPanelItem::CreateThemeMenu() {
    wxMenu* menu = new wxMenu(wxEmptyString);
    graphics::AppendMenuItem(menu, ID_CHANGE_THEME, wxutil::_wx("slv.CEditorPanel.ChangeThemeMenu", "Change Theme"));
    return menu;
}

wxMenu* CEditorPanelItem::CreateTemplateMenu() {
    graphics::CSkinManager* skin = graphics::CSkinManager::getGlobalInstance().get();
    wxMenu* menu = new wxMenu(wxEmptyString);
    graphics::AppendMenuItem(menu, ID_CHANGE_TEMPLATE,
                             wxutil::_wx("slv.CEditorPanel.ChangeTemplateMenu", "Change Template"));
    menu->AppendSeparator();
    graphics::AppendMenuItem(menu, ID_CREATE_TEMPLATE,
                             wxutil::_wx("slv.CEditorPanel.CreateTemplateMenu", "Create a new Template"),
                             skin->GetBitmap("16x16_New.png", true));
    menu->AppendSeparator();
    graphics::AppendMenuItem(menu, ID_EDIT_TEMPLATE, wxutil::_wx("slv.CEditorPanel.EditTemplate", "Edit Template"));
    graphics::AppendMenuItem(menu, ID_DELETE_TEMPLATE,
                             wxutil::_wx("slv.CEditorPanelItem.DeleteTemplate", "Delete Template"),
                             skin->GetBitmap("16x16_Remove (Delete).png", true));
    return menu;
}

void CEditorPanelItem::OnThemesListRightClick(wxListEvent& event) {
    UpdateSelections();
    std::unique_ptr<wxMenu> menu(CreateThemeMenu());
    // The menu pops up on the list because the event's point is in the list's client coordinates.
    // The chosen command climbs from there to this page's event table. PopupMenu returns only when
    // the menu is closed, so deleting it afterwards is in order.
    if (m_themeList != nullptr) m_themeList->PopupMenu(menu.get(), event.GetPoint());
}

void CEditorPanelItem::OnTemplatesListRightClick(wxListEvent& event) {
    UpdateSelections();
    std::unique_ptr<wxMenu> menu(CreateTemplateMenu());
    if (m_templateList != nullptr) m_templateList->PopupMenu(menu.get(), event.GetPoint());
}

// Fills a newly added element with the item's data. Without a project the content stays null and
// is passed on as such; without an item, or for a subject that is no graphic element, nothing
// happens.
void CEditorPanelItem::OnNewElementAdded(graphics::components::CNotifyEvent& event) {
    auto* element = dynamic_cast<graphics::CGraphicElement*>(event.GetSubject());
    zuvo::P<CItem> item = GetItem();
    zuvo::P<CProject> project = GetProject();
    if (element == nullptr || item.isNull()) return;
    zuvo::P<CContent> content;
    if (!project.isNull()) content = project->GetContent();
    item->ReplaceFields(content.get(), element);
    item->TranslateElements();
    if (element->GetTypeName() == "table-content") {
        // The columns are set before FitToContent, because the table's size is to follow from what
        // it shows.
        item->UpdateContentTableColumns(content.get());
        // Filled with the items: every row shown, growing down from where it
        // stands and kept on the page where it fits.
        auto* table = dynamic_cast<graphics::CGraphicTable*>(element);
        if (table == nullptr) return;
        graphics::SRect const box = item->GetGraphicDocument()->GetContentBox();
        // Taken before the table is resized, so that it grows from the place where it was put.
        graphics::SPoint corner = table->GetPosition();
        table->FitToContent(box.width);
        graphics::SSize const size = table->GetSize();
        // Moves the table back inside the box if it fits. With a box from x = 10, 200 wide, and a
        // table 150 wide at x = 100, the limit is 10 + 200 - 150 = 60, so x becomes 60. A table
        // wider than the box keeps its x, as no place would do; the next line treats the height
        // alike.
        if (size.width <= box.width) corner.x = std::min(std::max(corner.x, box.x), box.x + box.width - size.width);
        if (size.height <= box.height) corner.y = std::min(std::max(corner.y, box.y), box.y + box.height - size.height);
        table->SetPosition(corner);
    }
}

// The manager reads first, since the list would otherwise be refreshed from the old templates.
void CEditorPanelItem::ReloadTemplates() {
    CTemplateManager::Get()->Reload();
    if (m_templateList != nullptr) m_templateList->UpdateList();
}

void CEditorPanelItem::OnCreateTemplateButtonClick(wxCommandEvent&) {
    // Null for file and format asks for a new template. The reload relies on this call returning
    // only after the designer has closed, and it happens whether or not anything was saved. If the
    // dialog is no CWizard, the cast passes null.
    GetDesignerWindows().runTemplateEditor(dynamic_cast<CWizard*>(GetDialog()), nullptr, nullptr);
    ReloadTemplates();
}

void CEditorPanelItem::OnEditTemplateClick(wxCommandEvent&) {
    zuvo::P<CTemplate> design = SelectedTemplate();
    if (design.isNull()) return;
    // A local copy, because the designer takes a pointer that must stay valid for its whole modal
    // run. The list needs no null test below, as SelectedTemplate found a template in it.
    wxFileName const file = design->GetFileName();
    GetDesignerWindows().runTemplateEditor(dynamic_cast<CWizard*>(GetDialog()), &file,
                                           m_templateList->GetFormat().get());
    ReloadTemplates();
}

void CEditorPanelItem::OnDeleteTemplateClick(wxCommandEvent&) {
    zuvo::P<CTemplate> design = SelectedTemplate();
    if (design.isNull()) return;
    wxMessageDialog question(graphics::FindTopLevelWindow(this),
                             wxutil::_wx("slv.CEditorPanelItem.ReallyDeleteTemplate", "Really delete this template?"),
                             wxutil::_wx("slv.CEditorPanelItem.Warning", "Warning"),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // "No" is the default button, and closing the question in another way deletes nothing either.
    if (question.ShowModal() != wxID_YES) return;
    wxFileName const file = design->GetFileName();
    if (!file.FileExists()) return;
    // The row is not removed by hand; the reload below brings the list into line with the files.
    wxRemoveFile(file.GetFullPath());
    ReloadTemplates();
}

// Serves both the edit and the new command, told apart by the event's id. Only the edit command
// with a selected theme yields a file; new, or edit without a selection, opens the designer empty.
void CEditorPanelItem::OnEditThemeClick(wxCommandEvent& event) {
    wxFileName file;
    bool haveFile = false;
    if (event.GetId() == ID_EDIT_THEME && m_themeList != nullptr) {
        long const row = GetListSelection(m_themeList);
        if (row >= 0) {
            zuvo::P<CTheme> theme = CThemeManager::Get()->GetItem(static_cast<int>(row));
            if (!theme.isNull()) {
                file = theme->GetFileName();
                haveFile = true;
            }
        }
    }
    // The pointer is good only during this call, while the designer window stays open after it, so
    // showThemeEditor must not keep it. As that window is not modal, there is no point here at
    // which to reload the themes.
    GetDesignerWindows().showThemeEditor(haveFile ? &file : nullptr);
}

// Switches between view targets 2 and 1; from any other target the first click goes to 2.
void CEditorPanelItem::OnShowDesignInfosClick(wxCommandEvent&) {
    if (m_editor == nullptr) return;
    m_editor->SetViewTarget(m_editor->GetViewTarget() == static_cast<graphics::ViewTarget>(2)
                                ? static_cast<graphics::ViewTarget>(1)
                                : static_cast<graphics::ViewTarget>(2));
}

} // namespace slv
