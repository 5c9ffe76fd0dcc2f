// The editor pages of the template and theme designer windows: one item of a
// template or theme, with the design information shown, the themes (and for
// templates the templates) notebook pages dropped and an objects panel that
// "Show Objects" (F11) toggles. The theme page edits with CEditorTheme.
#ifndef SLV_PAGES_DESIGNITEMPAGES_H
#define SLV_PAGES_DESIGNITEMPAGES_H

#include "graphics/editor/Editor.h"
#include "slv/editor/EditorPanel.h"

namespace slv {

class CTemplateItem;
class CThemeItem;

// The editor of theme items: tells the graphics engine a theme is edited.
class CEditorTheme : public graphics::components::CEditor {
public:
    explicit CEditorTheme(wxWindow* parent);
    bool IsThemeEditor() override { return true; }
    graphics::EditorMode GetEditorMode() override { return graphics::EditorModeTheme; }

private:
    wxDECLARE_EVENT_TABLE();
};

class CEditorPanelTemplateItem : public CEditorPanel {
public:
    enum { ID_SHOW_OBJECTS = 11599 };

    CEditorPanelTemplateItem(ItemType type, wxWindow* parent);

    void SetTag(int tag) { m_tag = tag; }
    int GetTag() const { return m_tag; }
    void SetItem(CTemplateItem* item);
    // Null when none; zuvo::CCastError for another kind of item.
    zuvo::P<CTemplateItem> GetItem() const;
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void OnShowObjectsClick(wxCommandEvent& event);

protected:
    void CreateControls() override;

private:
    int m_tag;

    wxDECLARE_EVENT_TABLE();
};

class CEditorPanelThemeItem : public CEditorPanel {
public:
    enum { ID_SHOW_OBJECTS = 11699 };

    CEditorPanelThemeItem(ItemType type, wxWindow* parent);

    void SetTag(int tag) { m_tag = tag; }
    int GetTag() const { return m_tag; }
    void SetItem(CThemeItem* item);
    zuvo::P<CThemeItem> GetItem() const;
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void OnShowObjectsClick(wxCommandEvent& event);

protected:
    void CreateControls() override;
    void CreateEditor(wxWindow* parent) override;

private:
    int m_tag;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
