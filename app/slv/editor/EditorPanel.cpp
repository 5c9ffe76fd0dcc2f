/*
 * Sets up the design page and keeps its parts in step. The constructor loads the resource and
 * finds the controls, InitControls builds the editor, the buttons, the preview layers and the
 * icons, and SetItemBase puts an item's document into the editor and fills the layers from its
 * format. From then on the editor's hubs drive the page: edits rebuild the element list, history
 * changes refresh the controls, and a modification is passed on through the page's own hub. Code
 * that can run without an editor tests m_editor first.
 */
#include "slv/editor/EditorPanel.h"

#include <algorithm>

#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/Button.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/ElementIcons.h"
#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/render/SkinManager.h"
#include "graphics/view/GraphicControl.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/document/ItemBase.h"
#include "slv/editor/EditorListener.h"
#include "slv/embed/ParentWizard.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/imagesources/ScanManager.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace slv {

using graphics::components::CButton;
using graphics::components::CNotifyEvent;
using graphics::components::CNotifyEventFunction;

wchar_t const* const sTag_Acquired = L"acquired";
wchar_t const* const sTag_AcquiredBackground = L"acquired-background";


namespace {

// Pixels a notebook tab takes beside its text (padding and border of the theme).
int const TabPadding = 36;
// The margin the resource leaves round the element list.
int const ElementListMargin = 2;

} // namespace

// Each range sends a whole block of ids to one handler; the zoom block, for example, runs from
// 10203 to 10253, which is 51 ids. Selecting and deselecting a row share a handler too.
wxBEGIN_EVENT_TABLE(CEditorPanel, CWizardPage)
    EVT_BUTTON(graphics::components::ID_EDITOR_ADD_TEXT, CEditorPanel::OnTextButtonClick)
    EVT_BUTTON(graphics::components::ID_EDITOR_ADD_SHAPE, CEditorPanel::OnShapeButtonClick)
    EVT_BUTTON(ID_EDITORPANEL_ACQUIRE, CEditorPanel::OnAcquireButtonClick)
    EVT_BUTTON(XRCID("ObjectsButton"), CEditorPanel::OnObjectsButtonClick)
    EVT_BUTTON(XRCID("ThemesButton"), CEditorPanel::OnThemesButtonClick)
    EVT_BUTTON(graphics::components::ID_EDITOR_ADD_IMAGE, CEditorPanel::OnImageButtonClick)
    EVT_BUTTON(graphics::components::ID_EDITOR_ADD_TABLE, CEditorPanel::OnTableButtonClick)
    EVT_BUTTON(graphics::components::ID_EDITOR_EDIT_BACKGROUND, CEditorPanel::OnEditBackgroundClick)
    EVT_LIST_ITEM_SELECTED(XRCID("ElementsList"), CEditorPanel::OnElementsListItemSelected)
    EVT_LIST_ITEM_DESELECTED(XRCID("ElementsList"), CEditorPanel::OnElementsListItemSelected)
    EVT_LIST_ITEM_RIGHT_CLICK(XRCID("ElementsList"), CEditorPanel::OnElementsListRightClick)
    EVT_LIST_ITEM_ACTIVATED(XRCID("ElementsList"), CEditorPanel::OnElementsListItemActivated)
    EVT_MENU(ID_EDITORPANEL_ACQUIRE_IMAGE, CEditorPanel::OnAcquireImageButtonClick)
    EVT_MENU(ID_EDITORPANEL_ACQUIRE_BACKGROUND, CEditorPanel::OnAcquireBackgroundButtonClick)
    EVT_MENU(ID_EDITORPANEL_TABLE_CONTENT, CEditorPanel::OnTableContentButtonClick)
    EVT_SIZE(CEditorPanel::OnResize)
    EVT_HYPERLINK(XRCID("MoreThemesHyperlink"), CEditorPanel::OnMoreThemes)
    EVT_MENU_RANGE(ID_EDITORPANEL_ZOOM_FIRST, ID_EDITORPANEL_ZOOM_LAST, CEditorPanel::OnZoomClick)
    EVT_MENU_RANGE(ID_EDITORPANEL_SHAPE_FIRST, ID_EDITORPANEL_SHAPE_LAST, CEditorPanel::OnAddShapeClick)
    EVT_MENU_RANGE(ID_EDITORPANEL_FREEFORM_FIRST, ID_EDITORPANEL_FREEFORM_LAST, CEditorPanel::OnAddShapeFreeFormClick)
    EVT_UPDATE_UI(graphics::components::ID_EDITOR_ADD_TEXT, CEditorPanel::OnUpdateHasSelection)
wxEND_EVENT_TABLE()

CEditorPanel::CEditorPanel(ItemType type, wxWindow* parent)
    : m_textButton(nullptr), m_acquireButton(nullptr), m_tableButton(nullptr), m_shapeButton(nullptr),
      m_moreThemesLink(nullptr), m_editor(nullptr), m_themeList(nullptr), m_templateList(nullptr),
      m_elementsList(nullptr), m_buttonPanel(nullptr), m_itemType(type), m_imageList(nullptr), m_notebook(nullptr),
      m_updating(false), m_menuView(nullptr) {
    // This creates the child controls, so the lookups below have to follow it. A control that is
    // missing or of another class comes out of dynamic_cast as null, which is why the pointers are
    // tested before use.
    wxXmlResource::Get()->LoadPanel(this, parent, "slv.EditorPanel");
    m_elementsList = dynamic_cast<wxListCtrl*>(FindWindow(XRCID("ElementsList")));
    m_moreThemesLink = dynamic_cast<wxHyperlinkCtrl*>(FindWindow(XRCID("MoreThemesHyperlink")));
    if (m_moreThemesLink != nullptr) {
        wxString const text = CApp::getGlobalInstance()->GetMoreThemesText();
        m_moreThemesLink->SetLabel(text);
        m_moreThemesLink->Show(!text.empty());
    }
    m_notebook = dynamic_cast<wxNotebook*>(FindWindow(XRCID("m_notebook3")));
    // Selecting gives the page the keyboard: not while this page is still
    // undrawn, when the first page is the selected one anyway.
    if (m_notebook != nullptr && m_notebook->GetPageCount() > 0 && m_notebook->GetSelection() != 0)
        m_notebook->SetSelection(0);
    // All tabs show: the notebook is at least as wide as its tab strip, which
    // GTK would otherwise scroll behind arrows.
    if (m_notebook != nullptr) {
        // Three tabs with texts 50, 60 and 40 pixels wide need 150 + 3 * 36 = 258 pixels. A
        // smaller minimum width is raised to that, a larger one stays, and the minimum height is
        // kept either way.
        int tabs = 0;
        for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
            tabs += m_notebook->GetTextExtent(m_notebook->GetPageText(i)).x + TabPadding;
        if (m_notebook->GetMinSize().x < tabs) m_notebook->SetMinSize(wxSize(tabs, m_notebook->GetMinSize().y));
    }
    // The hub exists from construction on, so an owner can subscribe before InitControls has run.
    m_modifiedHub = zuvo::newObj<CEditorPanelHub>();
}

CEditorPanel::~CEditorPanel() {
    // The editor is a child window and outlives this body, while its listener holds a plain
    // pointer to this page; the link has to be cut here. After PrepareDestroy the pointer is null
    // and the step is skipped.
    if (m_editor != nullptr) m_editor->SetEditorListener(nullptr);
    // SetImageList leaves ownership with the caller, so the page deletes the list itself. The
    // control lives on until the base class destroys its children and must let go of the images
    // first.
    if (m_elementsList != nullptr) m_elementsList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete m_imageList;
    m_imageList = nullptr;
    m_itemBase = nullptr;
    m_previewDocument = nullptr;
    m_previewMask = nullptr;
    m_overlayDocument = nullptr;
    m_modifiedHub = nullptr;
}

// Puts the button on m_buttonPanel, which must be set before the first call, and records it in
// m_buttons, the list UpdateVisibleButtons goes through. That list is in creation order; the order
// on screen comes from the sizer. A null bitmap gives a button without a picture.
CButton* CEditorPanel::AddButton(int id, wxString const& text, wxBitmap* bitmap, int minHeight) {
    auto* button = new CButton(m_buttonPanel, id, text, bitmap != nullptr ? *bitmap : wxNullBitmap,
                               wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "CButton");
    m_buttons.push_back(button);
    button->SetMinSize(wxSize(-1, minHeight));
    return button;
}

// CreateEditor and CreateControls are virtual, and a call from the constructor would not reach a
// derived page's versions; this separate step does. The editor comes first because the listener,
// the paths, the hubs and the layers all attach to it. CreateControls runs once the buttons and
// the editor exist, but before the preview layers and the icon list do.
void CEditorPanel::InitControls() {
    wxWindow* editorHost = FindWindow(XRCID("EditorPanel2"));
    if (editorHost == nullptr) editorHost = this;
    CreateEditor(editorHost);

    zuvo::P<CEditorListener> listener = zuvo::newObj<CEditorListener>(this);
    m_editor->SetEditorListener(listener.get());

    zuvo::P<CApp> app = CApp::getGlobalInstance();
    m_editor->SetDefaultPath(graphics::PathTypeLoadBackground, app->GetDefaultPath(graphics::PathTypeLoadBackground));
    m_editor->SetDefaultPath(graphics::PathTypeLoadImages, app->GetDefaultPath(graphics::PathTypeLoadImages));

    // The button column; created table, image, text, background, laid out
    // image, background, text, table.
    // The column scrolls where the page is lower than its buttons: they lie
    // on a panel as high as the column (which UpdateVisibleButtons measures)
    // inside a window that scrolls over it.
    wxWindow* columnHost = FindWindow(XRCID("ButtonPanel"));
    wxScrolledWindow* scroller = nullptr;
    m_buttonPanel = this;
    if (columnHost != nullptr) {
        scroller = new wxScrolledWindow(columnHost, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        // A horizontal rate of 0 turns sideways scrolling off. Vertically one scroll unit is 10
        // pixels, the unit in which the wheel handler below counts.
        scroller->SetScrollRate(0, 10);
        auto* hostSizer = new wxBoxSizer(wxVERTICAL);
        hostSizer->Add(scroller, 1, wxEXPAND, 0);
        columnHost->SetSizer(hostSizer);
        m_buttonPanel = new wxPanel(scroller, wxID_ANY);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    graphics::CSkinManager* skin = graphics::CSkinManager::getGlobalInstance().get();
    m_tableButton = nullptr;
    m_tableButton = AddButton(graphics::components::ID_EDITOR_ADD_TABLE,
                              wxutil::_wx(L"slv.CE\tditorPanel.ButtonTable", "New Table"),
                              skin->GetBitmap(graphics::BITMAP_ADD_TABLE, true), 68);
    CButton* imageButton =
        AddButton(graphics::components::ID_EDITOR_ADD_IMAGE, wxutil::_wx("slv.CEditorPanel.ButtonImage", "New Image"),
                  skin->GetBitmap(graphics::BITMAP_ADD_IMAGE, true), 68);
    m_textButton =
        AddButton(graphics::components::ID_EDITOR_ADD_TEXT, wxutil::_wx("slv.CEditorPanel.ButtonText", "New Text"),
                  skin->GetBitmap(graphics::BITMAP_ADD_TEXT, true), 68);
    CButton* backgroundButton = AddButton(graphics::components::ID_EDITOR_EDIT_BACKGROUND,
                                          wxutil::_wx("slv.CEditorPanel.ButtonBackground", "Background"),
                                          skin->GetBitmap(graphics::BITMAP_LOAD_BACKGROUND, true), 68);
    column->Add(imageButton, 0, wxEXPAND | wxBOTTOM, 2);
    column->Add(backgroundButton, 0, wxEXPAND | wxBOTTOM, 2);
    column->Add(m_textButton, 0, wxEXPAND | wxBOTTOM, 2);
    column->Add(m_tableButton, 0, wxEXPAND | wxBOTTOM, 2);
    // The same capability decides in CreateEditor whether the editor may insert shapes, so the
    // button and the editor's own command come and go together. Without it m_shapeButton stays
    // null.
    if (HasCaps(0x40000)) {
        m_shapeButton = AddButton(graphics::components::ID_EDITOR_ADD_SHAPE,
                                  wxutil::_wx("slv.CEditorPanel.ButtonShape", "New Shape"),
                                  skin->GetBitmap(graphics::BITMAP_SHAPE, true), 68);
        column->Add(m_shapeButton, 0, wxEXPAND | wxBOTTOM, 2);
    }
    // The page must allow acquiring and the scan manager must report that scanning is possible;
    // otherwise m_acquireButton stays null.
    if (HasCaps(0x4000) && CScanManager::getGlobalInstance()->IsScanPossible()) {
        m_acquireButton = AddButton(ID_EDITORPANEL_ACQUIRE, wxutil::_wx("slv.CEditorPanel.Acquire", "Acquire"),
                                    CSkinManager::Get()->GetBitmap(graphics::BITMAP_CAPTURE, true), 71);
        column->Add(m_acquireButton, 0, wxEXPAND | wxBOTTOM, 4);
    }
    m_buttonPanel->SetSizer(column);
    if (scroller != nullptr) {
        auto* inside = new wxBoxSizer(wxVERTICAL);
        inside->Add(m_buttonPanel, 1, wxEXPAND, 0);
        scroller->SetSizer(inside);
        scroller->FitInside();
        // The column holds the page up by one button at most.
        int const lowest = m_buttons.empty() ? 0 : m_buttons.front()->GetBestSize().y + 2;
        // With a first button 68 pixels high the minimum height is 68 + 2 = 70, the 2 being the
        // gap below a button. The rest of the column is reached by scrolling.
        scroller->SetMinSize(wxSize(column->GetMinSize().x, lowest));
        // The wheel over the buttons scrolls the column.
        auto wheel = [scroller](wxMouseEvent& event) {
            // Sideways wheel movement is left to others, and a delta of 0 must not reach the
            // division below.
            if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) return event.Skip();
            int x = 0, y = 0;
            scroller->GetViewStart(&x, &y);
            // One notch has a rotation equal to the delta and moves three units, which is 30
            // pixels. Turning up from unit 5 leads to unit 2, and from unit 2 it would be -1,
            // which max holds at 0. The -1 for x leaves the horizontal position alone.
            scroller->Scroll(-1, std::max(0, y - event.GetWheelRotation() * 3 / event.GetWheelDelta()));
        };
        m_buttonPanel->Bind(wxEVT_MOUSEWHEEL, wheel);
        for (CButton* button : m_buttons) button->Bind(wxEVT_MOUSEWHEEL, wheel);
    }

    // A separate host gets a sizer with the editor as its one stretching item, so the editor fills
    // it at any size. If the page itself is the host, this step is left out.
    if (editorHost != this) {
        auto* editorSizer = new wxBoxSizer(wxVERTICAL);
        editorSizer->Add(m_editor, 1, wxEXPAND, 0);
        editorHost->SetSizer(editorSizer);
    }

    m_editor->SetShowRulers(true);
    m_editor->SetReadOnly(false);
    m_editor->SetScrollBars(graphics::components::ScrollBarsBoth);

    // The casts turn pointers to this class's members into the hub's general type. The handlers
    // are virtual, so a call through such a pointer still reaches a derived page's override.
    m_editor->GetElementsEditedHub()->Add(static_cast<CNotifyEventFunction>(&CEditorPanel::OnElementsEdited), this);
    m_editor->GetHistoryChangedHub()->Add(static_cast<CNotifyEventFunction>(&CEditorPanel::OnHistoryChanged), this);
    m_editor->GetSelectionChangedHub()->Add(static_cast<CNotifyEventFunction>(&CEditorPanel::OnSelectionChanged),
                                            this);
    m_editor->GetDocumentChangedHub()->Add(static_cast<CNotifyEventFunction>(&CEditorPanel::OnDocumentChanged),
                                           this);
    m_editor->GetModifiedHub()->Add(static_cast<CNotifyEventFunction>(&CEditorPanel::OnModified), this);
    m_editor->GetNewElementAddedHub()->Add(static_cast<CNotifyEventFunction>(&CEditorPanel::OnNewElementAdded),
                                           this);

    CreateControls();

    m_previewDocument = zuvo::newObj<graphics::CGraphicDocument>();
    m_previewMask = zuvo::newObj<graphics::CGraphicDocumentMask>();
    m_overlayDocument = zuvo::newObj<graphics::CGraphicDocument>();
    // Both layer documents and the mask are empty at this point. SetItemBase later refills these
    // same objects, so the layers need to be added to the editor only once.
    m_editor->AddGraphicLayer(-1, m_previewDocument.get(), m_previewMask.get(), false);
    m_editor->AddGraphicLayer(100, m_overlayDocument.get(), nullptr, false);

    if (m_elementsList != nullptr) {
        wxListItem column0;
        column0.SetMask(wxLIST_MASK_TEXT);
        column0.SetText(wxutil::_wx("slv.CEditorPanel.Objects", "Objects"));
        m_elementsList->InsertColumn(0, column0);
        m_elementsList->SetColumnWidth(0, 170);
        graphics::ShowFocusFrame(m_elementsList, m_elementsList, ElementListMargin);
        graphics::KeepCurrentRow(m_elementsList);
    }

    delete m_imageList;
    m_imageList = new wxImageList(16, 16, true, 1);
    auto addIcon = [this](wxBitmap* bitmap) {
        // Every call adds exactly one image, even when there is no usable bitmap, so that the
        // positions of the following icons do not shift. Other sizes are scaled because the images
        // of a list share one size.
        wxBitmap icon = bitmap != nullptr && bitmap->IsOk() ? *bitmap : wxBitmap(16, 16);
        if (icon.GetWidth() != 16 || icon.GetHeight() != 16)
            icon = wxBitmap(icon.ConvertToImage().Scale(16, 16, wxIMAGE_QUALITY_HIGH));
        return m_imageList->Add(icon);
    };
    // These icons go into an empty list, so the index equals the type number: type 7 has image 7.
    // An icon added before this loop would break that match.
    for (int type = 0; type <= 15; ++type)
        addIcon(graphics::GetSmallBitmapForGraphicElementType(*skin, static_cast<graphics::GraphicElementType>(type)));
    zuvo::P<graphics::CFreeFormManager> freeForms = graphics::CFreeFormManager::getGlobalInstance();
    for (int j = 0; j < freeForms->GetCount(); ++j) {
        zuvo::P<graphics::CFreeForm> form = freeForms->GetFreeForm(j);
        // Free forms follow from index 16 and are found again by name. A form that is missing
        // still uses up an index but gets no entry, and of two forms with the same name the later
        // one's icon counts.
        int const index = addIcon(
            graphics::GetSmallBitmapForGraphicShapeType(*skin, graphics::CGraphicShape::ShapeTypeFreeForm, form.get()));
        if (form) m_freeFormImages[form->GetName()] = index;
    }
    // Where these three land depends on the number of free forms: with five of them the indexes
    // are 21, 22 and 23. They therefore have to be looked up in m_shapeImages.
    for (int shape = 0; shape <= 2; ++shape)
        m_shapeImages[shape] =
            addIcon(graphics::GetSmallBitmapForGraphicShapeType(
                *skin, static_cast<graphics::CGraphicShape::ShapeType>(shape), nullptr));
    if (m_elementsList != nullptr) m_elementsList->SetImageList(m_imageList, wxIMAGE_LIST_SMALL);

    UpdateControls();
    // Besides placing the controls, the page's Layout decides which buttons are shown, so it comes
    // after everything has been created.
    Layout();
}

void CEditorPanel::CreateControls() {}

void CEditorPanel::CreateEditor(wxWindow* parent) {
    m_editor = new graphics::components::CEditor(parent, -1, wxDefaultPosition, wxDefaultSize, 0);
    m_editor->SetBackgroundGradient(graphics::SGradient(wxColour(218, 235, 253), wxColour(173, 206, 237),
                                                        graphics::GradientTypeCheckerboard));
    // Capabilities are only taken away here: what the page lacks is removed from the set the new
    // editor starts with, and nothing is ever added to it.
    if (!HasCaps(0x80000)) m_editor->RemoveCaps(graphics::components::CAP_GROUP);
    if (!HasCaps(0x1000)) m_editor->RemoveCaps(graphics::components::CAP_ROTATE_HANDLE);
    if (!HasCaps(0x2000)) m_editor->RemoveCaps(graphics::components::CAP_AUTO_SCROLL);
    if (!HasCaps(0x40000)) m_editor->RemoveCaps(graphics::components::CAP_INSERT_SHAPE);
}

void CEditorPanel::SetItemBase(CItemBase* item) {
    zuvo::P<CItemBase> keep(item);
    m_itemBase = keep;
    // With a null item, or without an editor, only the pointer is stored. InitControls does not
    // itself pick up an item stored earlier, so this method has to be called after it.
    if (!m_itemBase || m_editor == nullptr) return;
    zuvo::P<CSheetItemFormat> format = m_itemBase->GetFormat();
    m_editor->SetGraphicDocument(m_itemBase->GetGraphicDocument().get());
    // Areas, preview and masks all come from the format; without one only the element list is
    // brought up to date with the new document.
    if (!format) {
        UpdateHierarchy(false);
        return;
    }

    zuvo::P<graphics::components::CGraphicControls> areas = zuvo::newObj<graphics::components::CGraphicControls>();
    if (format->GetAreas(areas.get())) m_editor->SetGraphicAreas(areas.get());

    SSheetItemPreviewSettings light;
    light.mode = 1;
    m_previewDocument->DeleteAllItems();
    format->GetPreview(m_previewDocument.get(), light);
    format->GetPreviewOverlay(m_overlayDocument.get(), light);
    if (format->GetPreviewMask(m_previewMask.get(), light)) {
        SSheetItemPreviewSettings editing;
        editing.mode = 4;
        // The editing mask needs an object of its own, because m_previewMask belongs to the
        // preview layer and has just been filled with the mode 1 mask. Writing the mode 4 mask
        // into it would change that layer as well.
        zuvo::P<graphics::CGraphicDocumentMask> mask = zuvo::newObj<graphics::CGraphicDocumentMask>();
        format->GetPreviewMask(mask.get(), editing);
        m_editor->SetGraphicMask(mask.get());
    }
    m_editor->SetLookAtRect(format->GetBoundingRect());
    UpdateHierarchy(false);
    Refresh(false);
}

zuvo::P<CItemBase> CEditorPanel::GetItemBase() const {
    return m_itemBase;
}

zuvo::P<CEditorPanelHub> CEditorPanel::GetModifiedHub() const {
    return m_modifiedHub;
}

void CEditorPanel::SetShowEditorInfos(bool show) {
    if (m_editor != nullptr) m_editor->SetShowEditorInfos(show);
}

bool CEditorPanel::GetShowEditorInfos() const {
    return m_editor != nullptr && m_editor->GetShowEditorInfos();
}

// Clearing the pointer also turns off what depends on it: ProcessEvent no longer offers events to
// the editor, and the tool bar and accelerator calls do nothing. The editor window itself is not
// destroyed here; it goes with its parent window.
void CEditorPanel::PrepareDestroy() {
    if (m_editor != nullptr) m_editor->SetEditorListener(nullptr);
    m_editor = nullptr;
}

void CEditorPanel::UpdateVisibleButtons() {
    bool anyShownBefore = false;
    for (CButton* button : m_buttons)
        if (button->IsShown()) anyShownBefore = true;
    bool anyShownNow = false;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        CButton* button = *it;
        wxWindow* parent = button->GetParent();
        int const bottom = button->GetPosition().y + button->GetSize().GetHeight();
        // In a panel 300 pixels high, buttons of 68 pixels with gaps of 2 end at 68, 138, 208, 278
        // and 348, so the first four show and the fifth is hidden. A button that ends exactly at
        // the panel's height is hidden too.
        bool const show = parent != nullptr && bottom < parent->GetClientSize().GetHeight();
        if (show != button->IsShown()) button->Show(show);
        if (show) anyShownNow = true;
    }
    // Only the step from no visible button to at least one needs a new layout. Layout calls this
    // method again, but by then a button is shown, so the condition fails and the recursion ends.
    if (!anyShownBefore && anyShownNow) Layout();
}

bool CEditorPanel::Layout() {
    // A call that arrives while the base class is still laying out returns at once instead of
    // starting over. The flag is cleared before UpdateVisibleButtons, because that method may need
    // to call Layout itself and would otherwise be turned away.
    if (m_updating) return true;
    m_updating = true;
    bool const result = CWizardPage::Layout();
    m_updating = false;
    UpdateVisibleButtons();
    return result;
}

bool CEditorPanel::ProcessEvent(wxEvent& event) {
    // The editor gets the first chance, so a command that both know ends with the editor once it
    // reports the event as handled. Events already marked as skipped, a hidden page and a page
    // without an editor go straight to the base class.
    if (!event.GetSkipped() && m_editor != nullptr && IsShown()) {
        if (m_processEventHandler.ProcessEvent(event, m_editor, false)) return true;
    }
    return CWizardPage::ProcessEvent(event);
}

// ---------------------------------------------------------------- notifications

void CEditorPanel::OnElementsEdited(CNotifyEvent&) {
    // An edit can change which elements there are, so the rows are rebuilt and not just their
    // selected states.
    UpdateHierarchy(false);
}

void CEditorPanel::OnHistoryChanged(CNotifyEvent&) {
    UpdateControls();
}

void CEditorPanel::OnDocumentChanged(CNotifyEvent&) {
    UpdateHierarchy(false);
    UpdateControls();
}

void CEditorPanel::OnModified(CNotifyEvent&) {
    CNotifyEvent notification;
    // Subscribers hear of the change before SetModified runs on this page, so code called from the
    // hub must not count on the page being marked already.
    if (m_modifiedHub) m_modifiedHub->FireEvent(notification);
    SetModified(true);
}

void CEditorPanel::OnNewElementAdded(CNotifyEvent&) {}

// ---------------------------------------------------------------- wizard page

bool CEditorPanel::PageLeaveOk(CProject*, int, int) {
    return true;
}

// Nothing needs copying in either direction here: SetItemBase hands the editor the item's own
// document, so edits are already in the item.
void CEditorPanel::WriteToProject(CProject*) {}
void CEditorPanel::ReadFromProject(CProject*) {}
void CEditorPanel::EnterPage() {}
void CEditorPanel::LeavePage() {}
void CEditorPanel::Init() {}

void CEditorPanel::ShownPage() {
    // Whether a button fits depends on the panel's present height, so it is measured again when
    // the page appears.
    UpdateVisibleButtons();
}

void CEditorPanel::AddToToolBar(wxToolBarBase* toolBar) {
    if (m_editor != nullptr) m_editor->SetToolBar(this, dynamic_cast<wxToolBar*>(toolBar));
}

void CEditorPanel::AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    if (m_editor != nullptr) m_editor->AddToAccelerators(entries);
}

wxString CEditorPanel::GetTopicId() {
    return sTopic_Editor;
}

void CEditorPanel::SetBackColor(wxColour const& colour) {
    CWizardPage::SetBackColor(colour);
    wxutil::SetBackgroundWithText(FindWindow(XRCID("m_notebook3")), colour);
}

// ---------------------------------------------------------------- small handlers

void CEditorPanel::OnObjectsButtonClick(wxCommandEvent&) {
    if (m_notebook == nullptr) return;
    // The target is page 2 with this capability and page 1 without it. If the notebook has no such
    // page, say two pages when index 2 is wanted, the selection stays as it is.
    int const page = HasCaps(0x8000) ? 2 : 1;
    if (page < static_cast<int>(m_notebook->GetPageCount())) m_notebook->SetSelection(page);
}

void CEditorPanel::OnThemesButtonClick(wxCommandEvent&) {
    if (m_notebook != nullptr && m_notebook->GetPageCount() > 0) m_notebook->SetSelection(0);
}

void CEditorPanel::OnEditBackgroundClick(wxCommandEvent&) {
    if (m_editor != nullptr) m_editor->EditBackgroundElement(nullptr);
}

void CEditorPanel::OnResize(wxSizeEvent& event) {
    // No work is done here; Skip lets the default size handling go on as if there were no handler.
    event.Skip();
}

// Only a host application's wizard can open the link target, and the link
// shows only for such a host; the stand-alone program has none.
void CEditorPanel::OnMoreThemes(wxHyperlinkEvent&) {
    if (auto* wizard = dynamic_cast<CParentWizard*>(GetDialog())) wizard->runLinkTarget("morethemes");
}

} // namespace slv
