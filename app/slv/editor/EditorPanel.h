// The wizard page on which one printed item is designed: the page editor over
// the item format's preview, a column of insertion buttons, and a notebook
// with the themes, templates and objects pages (the objects page lists the
// page's elements). Base of the item, template-item and theme-item pages.
//
// Order of use: construct, SetDialog, InitControls, SetItemBase; PrepareDestroy
// before the owner destroys its pages. GUI thread only.
#ifndef SLV_EDITOR_EDITORPANEL_H
#define SLV_EDITOR_EDITORPANEL_H

#include <map>
#include <vector>

#include <wx/listbase.h>

#include "graphics/components/EventHub.h"
#include "graphics/components/ProcessEventHandler.h"
#include "slv/Enumerations.h"
#include "slv/wizard/WizardPage.h"

class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxNotebook;

namespace graphics {
class CGraphicDocument;
class CGraphicDocumentMask;
class CGraphicElement;
class CGraphicImage;
namespace components {
class CButton;
class CEditor;
} // namespace components
} // namespace graphics

namespace slv {

class CItemBase;
class CTemplateList;
class CThemeList;

// The page's own command ids (the editor's ids are shared, see Editor.h).
enum : int {
    ID_EDITORPANEL_ACQUIRE = 10199,
    ID_EDITORPANEL_ACQUIRE_IMAGE = 10200,
    ID_EDITORPANEL_ACQUIRE_BACKGROUND = 10201,
    ID_EDITORPANEL_TABLE_CONTENT = 10202,
    ID_EDITORPANEL_ZOOM_FIRST = 10203,
    ID_EDITORPANEL_ZOOM_LAST = 10253,
    ID_EDITORPANEL_SHAPE_FIRST = 10254,
    ID_EDITORPANEL_SHAPE_LAST = 10279,
    ID_EDITORPANEL_FREEFORM_FIRST = 10280,
    ID_EDITORPANEL_FREEFORM_LAST = 10305
};

// Tags of elements and backgrounds made from an acquired image.
extern wchar_t const* const sTag_Acquired;
extern wchar_t const* const sTag_AcquiredBackground;

typedef graphics::components::CCustomEventHub<graphics::components::CNotifyEventFunction,
                                              graphics::components::CNotifyEvent>
    CEditorPanelHub;

class CEditorPanel : public CWizardPage {
public:
    // Loads "slv.EditorPanel" into the page; usable after InitControls.
    CEditorPanel(ItemType type, wxWindow* parent);
    ~CEditorPanel() override;

    // Editor, button column, preview layers, element-list column and icons;
    // once, after SetDialog.
    void InitControls();
    // Binds the item (not null, with a format): its page is edited in place.
    void SetItemBase(CItemBase* item);
    zuvo::P<CItemBase> GetItemBase() const;
    zuvo::P<CEditorPanelHub> GetModifiedHub() const;
    wxMenu* GetMenuView() const { return m_menuView; }
    graphics::components::CEditor* GetEditor() const { return m_editor; }
    wxListCtrl* GetElementsList() const { return m_elementsList; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxWindow* GetButtonPanel() const { return m_buttonPanel; }
    std::vector<graphics::components::CButton*> const& GetButtons() const { return m_buttons; }
    wxImageList* GetImageList() const { return m_imageList; }
    bool IsUpdating() const { return m_updating; }
    void SetShowEditorInfos(bool show);
    bool GetShowEditorInfos() const;
    // Takes the editor's listener off; a second call does nothing.
    void PrepareDestroy();
    // Shows the buttons that end above the button panel's client height.
    void UpdateVisibleButtons();

    // ------------------------------------------------------- element list
    // false: rebuilds the rows from the document; true: copies only the
    // elements' selected states onto the rows.
    void UpdateHierarchy(bool selectionOnly);
    // The editor's selection becomes the rows selected in the list.
    void UpdateSelections();
    // The menu text of a command id (the page's three, else the editor's).
    wxString GetTextForID(int id, wxString accelerator);

    // ------------------------------------------------------- insertion
    // Runs the acquisition dialog; the new image element (image true) or
    // background, null when nothing was added.
    zuvo::PT<graphics::CGraphicElement> AddNewAcquire(bool image);
    // The page's entries of the editor's Insert menu.
    void OnPopulateInsertMenu(wxMenu* menu);

    // ------------------------------------------------------- wizard page
    bool PageLeaveOk(CProject* project, int from, int to) override;
    void WriteToProject(CProject* project) override;
    void ReadFromProject(CProject* project) override;
    void EnterPage() override;
    void LeavePage() override;
    void Init() override;
    void ShownPage() override;
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void AddToToolBar(wxToolBarBase* toolBar) override;
    void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) override;
    wxString GetTopicId() override;
    void SetBackColor(wxColour const& colour) override;

    bool Layout() override;
    // Offers menu, update-UI, key and check-box events to the editor first
    // while the page is shown.
    bool ProcessEvent(wxEvent& event) override;

protected:
    // Hook of the derived pages: their theme and template lists.
    virtual void CreateControls();
    virtual void CreateEditor(wxWindow* parent);
    virtual void OnElementsEdited(graphics::components::CNotifyEvent& event);
    virtual void OnHistoryChanged(graphics::components::CNotifyEvent& event);
    virtual void OnSelectionChanged(graphics::components::CNotifyEvent& event);
    virtual void OnDocumentChanged(graphics::components::CNotifyEvent& event);
    virtual void OnModified(graphics::components::CNotifyEvent& event);
    virtual void OnNewElementAdded(graphics::components::CNotifyEvent& event);

    // Buttons and menu commands.
    void OnTextButtonClick(wxCommandEvent& event);
    void OnShapeButtonClick(wxCommandEvent& event);
    void OnTableButtonClick(wxCommandEvent& event);
    void OnAcquireButtonClick(wxCommandEvent& event);
    void OnImageButtonClick(wxCommandEvent& event);
    void OnEditBackgroundClick(wxCommandEvent& event);
    void OnObjectsButtonClick(wxCommandEvent& event);
    void OnThemesButtonClick(wxCommandEvent& event);
    void OnAddShapeClick(wxCommandEvent& event);
    void OnAddShapeFreeFormClick(wxCommandEvent& event);
    void OnTableContentButtonClick(wxCommandEvent& event);
    void OnAcquireImageButtonClick(wxCommandEvent& event);
    void OnAcquireBackgroundButtonClick(wxCommandEvent& event);
    void OnZoomClick(wxCommandEvent& event);
    void OnUpdateHasSelection(wxUpdateUIEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnMoreThemes(wxHyperlinkEvent& event);
    // Element list.
    void OnElementsListItemSelected(wxListEvent& event);
    void OnElementsListItemActivated(wxListEvent& event);
    void OnElementsListRightClick(wxListEvent& event);

    // Builds the pop-up menu of the button and shows it at the button's
    // right edge, level with its top.
    void PopupButtonMenu(graphics::components::CButton* button, wxMenu* menu);
    // The icon of an element in the image list.
    int GetElementImage(graphics::CGraphicElement* element);

    graphics::components::CButton* m_textButton;
    graphics::components::CButton* m_acquireButton;
    graphics::components::CButton* m_tableButton;
    graphics::components::CButton* m_shapeButton;
    wxHyperlinkCtrl* m_moreThemesLink;
    graphics::components::CEditor* m_editor;
    CThemeList* m_themeList;
    CTemplateList* m_templateList;
    wxListCtrl* m_elementsList;
    wxWindow* m_buttonPanel;
    ItemType m_itemType;
    zuvo::P<CItemBase> m_itemBase;
    wxImageList* m_imageList;
    zuvo::P<graphics::CGraphicDocument> m_previewDocument;
    zuvo::P<graphics::CGraphicDocumentMask> m_previewMask;
    zuvo::P<graphics::CGraphicDocument> m_overlayDocument;
    zuvo::P<CEditorPanelHub> m_modifiedHub;
    wxNotebook* m_notebook;
    bool m_updating;
    wxMenu* m_menuView;
    graphics::components::CProcessEventHandler m_processEventHandler;
    std::vector<graphics::components::CButton*> m_buttons;
    std::map<wxString, int> m_freeFormImages;
    std::map<int, int> m_shapeImages;

private:
    graphics::components::CButton* AddButton(int id, wxString const& text, wxBitmap* bitmap, int minHeight);

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
