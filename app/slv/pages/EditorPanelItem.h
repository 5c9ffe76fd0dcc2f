// The wizard page on which one printed item of the project is designed: the
// editor page with the theme list and, with caps 0x8000, the template list,
// from which a theme or template is applied as one undoable step.
#ifndef SLV_PAGES_EDITORPANELITEM_H
#define SLV_PAGES_EDITORPANELITEM_H

#include "slv/editor/EditorPanel.h"

namespace slv {

class CItem;
class CTemplate;
class CTheme;

class CEditorPanelItem : public CEditorPanel {
public:
    enum {
        ID_THEMES_LIST = 10499,
        ID_TEMPLATES_LIST = 10500,
        ID_EDIT_TEMPLATE = 11800,
        ID_DELETE_TEMPLATE = 11801,
        ID_CREATE_TEMPLATE = 11802,
        ID_CHANGE_TEMPLATE = 11803,
        ID_EDIT_THEME = 11804,
        ID_CHANGE_THEME = 11805,
        ID_NEW_THEME = 11806,
        ID_SHOW_DESIGN_INFOS = 11807
    };

    CEditorPanelItem(ItemType type, wxWindow* parent);
    ~CEditorPanelItem() override;

    void SetItem(CItem* item);
    // Null when none; zuvo::CCastError when the held item is no project item.
    zuvo::P<CItem> GetItem() const;

    void ReadFromProject(CProject* project) override;
    // Refills the template list, when there is one.
    void EnterPage() override;
    void AddToMenuBar(wxMenuBar* menuBar) override;

    // Apply as one undoable step; false when nothing fitted.
    bool ChangeTheme(CTheme* theme);
    bool ChangeTemplate(CTemplate* design);

    CThemeList* GetThemeList() const { return m_themeList; }
    CTemplateList* GetTemplateList() const { return m_templateList; }
    // The context menus of the lists; the caller deletes them.
    wxMenu* CreateThemeMenu();
    wxMenu* CreateTemplateMenu();

    void OnNewElementAdded(graphics::components::CNotifyEvent& event) override;

    void OnEditTemplateClick(wxCommandEvent& event);
    void OnDeleteTemplateClick(wxCommandEvent& event);
    void OnCreateTemplateButtonClick(wxCommandEvent& event);
    void OnChangeTemplateClick(wxCommandEvent& event);
    void OnEditThemeClick(wxCommandEvent& event);
    void OnChangeThemeClick(wxCommandEvent& event);
    void OnShowDesignInfosClick(wxCommandEvent& event);
    void OnThemesListItemActivated(wxListEvent& event);
    void OnThemesListRightClick(wxListEvent& event);
    void OnTemplatesListItemActivated(wxListEvent& event);
    void OnTemplatesListRightClick(wxListEvent& event);

protected:
    void CreateControls() override;

private:
    // Reloads the collection and refills the list.
    void ReloadTemplates();
    zuvo::P<CTemplate> SelectedTemplate() const;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
