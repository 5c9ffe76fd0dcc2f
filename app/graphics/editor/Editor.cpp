/*
 * Sets up the page editor and carries its changes, its selection and the handles drawn around that
 * selection. A change goes through PerformOperation, which asks the listener, runs the operation
 * in the history and then tells the hubs; Undo and Redo follow the same path and also drop the
 * selection. The selection lives both in m_selection and as a flag on the elements, and the two
 * are changed together. CreateHandles rebuilds the handles from it and UpdateHandles places them.
 * Construct must have run before the history is used, as it creates the history and the hubs.
 */
#include "graphics/editor/Editor.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/Tags.h"
#include "graphics/geometry/Units.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/Operation.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/DragController.h"
#include "graphics/view/DragInfos.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/GraphicHandle.h"
#include "wxutil/WXString.h"

namespace graphics::components {

// ------------------------------------------------------------------ life

CEditor::CEditor() {
    InitFields();
}

// InitFields has to come before Construct, which deletes m_pDragTimer: that raw pointer has no
// initializer in the class and would hold garbage.
CEditor::CEditor(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
    : CView(parent, id, pos, size, style) {
    InitFields();
    Construct();
}

// The timer, the drag buffer and the drag bitmap are owned through raw pointers and deleted here;
// the timer goes first, so it cannot tick into an editor half taken down. Deleting null does
// nothing, so an editor whose Create failed or was never called can be destroyed as well.
CEditor::~CEditor() {
    delete m_pDragTimer;
    m_pDragTimer = nullptr;
    delete m_pDragBuffer;
    m_pDragBuffer = nullptr;
    delete m_pDragBitmap;
    m_pDragBitmap = nullptr;
    m_bDragBufferReady = false;
    m_pEditorListener = nullptr;
    m_pDragDocument = nullptr;
    m_selection.clear();
    m_pGraphicAreas = nullptr;
    m_pClickedControl = nullptr;
    m_pControlClickedHub = nullptr;
    m_pNewElementAddedHub = nullptr;
    m_pModifiedHub = nullptr;
    m_pDocumentChangedHub = nullptr;
    m_pSelectionChangedHub = nullptr;
    m_pHistoryChangedHub = nullptr;
    m_pElementsEditedHub = nullptr;
    m_pRotateHandle = nullptr;
    for (int i = 8; i >= 0; --i) m_pHandle[i] = nullptr;
    m_pHistory = nullptr;
    m_pHandles = nullptr;
    m_pDragController = nullptr;
}

// Gives values to the plain fields that have no initializer in the class. The history and the hubs
// stay null until Construct, and IsConstructed relies on that.
void CEditor::InitFields() {
    m_bModified = false;
    m_bReadOnly = false;
    m_bInContextMenu = false;
    m_viewTarget = ViewTargetEditor;
    m_pDragBuffer = nullptr;
    m_pDragBitmap = nullptr;
    m_pDragTimer = nullptr;
    m_bDragBufferReady = false;
    m_bShowEditorInfos = false;
    m_bHasDragRange = false;
    for (double& speed : m_scrollSpeed) speed = 0;
}

bool CEditor::Create(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size) {
    // Leaving here keeps m_pHistory null, so IsConstructed goes on answering false.
    if (!CView::Create(parent, id, pos, size)) return false;
    Construct();
    return true;
}

void CEditor::Construct() {
    for (double& speed : m_scrollSpeed) speed = 0;
    // Null on the first run, the earlier timer if Construct is called again. The new timer sends
    // its events to this window under ID_EDITOR_DRAG_TIMER.
    delete m_pDragTimer;
    m_pDragTimer = new wxTimer(this, ID_EDITOR_DRAG_TIMER);
    AddCaps(CAP_EDITOR_DEFAULT);
    SetShowHint(true);
    m_bInContextMenu = false;
    m_bShowEditorInfos = false;
    m_pDragBuffer = nullptr;
    m_pEditorListener = nullptr;
    m_pDragBitmap = nullptr;
    m_pDragDocument = nullptr;
    m_bDragBufferReady = false;
    m_bHasDragRange = false;
    m_bModified = false;
    m_bReadOnly = false;
    m_pHandles = nullptr;
    m_viewTarget = ViewTargetEditor;
    SetToolTip(wxString());
    m_pElementsEditedHub = zuvo::newObj<CEditorHub>();
    m_pHistoryChangedHub = zuvo::newObj<CEditorHub>();
    m_pSelectionChangedHub = zuvo::newObj<CEditorHub>();
    m_pDocumentChangedHub = zuvo::newObj<CEditorHub>();
    m_pModifiedHub = zuvo::newObj<CEditorHub>();
    m_pNewElementAddedHub = zuvo::newObj<CEditorHub>();
    m_pControlClickedHub = zuvo::newObj<CEditorHub>();
    SetBackgroundGradient(SGradient(wxColour(218, 235, 253, 255), wxColour(173, 206, 237, 255),
                                    GradientTypeCheckerboard));
    m_pHistory = zuvo::newObj<COperationHistory>();
    m_pDragController = nullptr;
    BindEvents();
}

void CEditor::BindEvents() {
    // The rest is the class's event table.
    Bind(wxEVT_MENU, &CEditor::OnPopupInfo, this, ID_EDITOR_POPUP_INFO_FIRST, ID_EDITOR_POPUP_INFO_LAST);
}

// ------------------------------------------------------------------ state

void CEditor::SetReadOnly(bool readOnly) {
    m_bReadOnly = readOnly;
    // Sends the update-UI events now instead of at the next idle time, so that handlers which look
    // at the flag follow it at once.
    UpdateWindowUI(wxUPDATE_UI_NONE);
}

void CEditor::SetShowEditorInfos(bool show) {
    m_bShowEditorInfos = show;
    Refresh(false, nullptr);
}

void CEditor::SetViewTarget(ViewTarget target) {
    m_viewTarget = target;
    Refresh(false, nullptr);
}

void CEditor::SetDefaultPath(PathType type, wxFileName const& path) {
    // The type is also the index into m_defaultPaths, which has two places, so this test doubles
    // as the bounds check.
    if (type == PathTypeLoadImages || type == PathTypeLoadBackground) m_defaultPaths[type] = path;
}

wxFileName CEditor::GetDefaultPath(PathType type) const {
    if (type == PathTypeLoadImages || type == PathTypeLoadBackground) return m_defaultPaths[type];
    return wxFileName();
}

// ------------------------------------------------------------------ view overrides

void CEditor::SetGraphicDocument(CGraphicDocument* document) {
    // The history goes first, as its operations belong to the document being left. The selection
    // is cleared before the base class switches documents. Modified and DocumentChanged are not
    // fired, and m_bModified keeps its value.
    m_pHistory->Clear();
    ClearSelections(true);
    CView::SetGraphicDocument(document);
    if (document != nullptr) {
        // The selected flag is stored in the element, so a document that was shown elsewhere may
        // bring flags along that m_selection knows nothing of.
        for (int i = 0; i < document->GetItemCount(); ++i) document->GetItem(i)->SetSelected(false);
    }
    HistoryChanged();
    SelectionChanged();
}

void CEditor::ClearLayers() {
    CView::ClearLayers();
    // CreateHandles adds this layer just once, when it makes m_pHandles. Without adding it again
    // here, the handles would stay off the canvas after the layers are cleared.
    if (m_pHandles != nullptr) AddControlLayer(1, m_pHandles);
}

void CEditor::ClearAll() {
    CView::ClearAll();
    // Null until Construct has run, hence the test.
    if (m_pHistory != nullptr) m_pHistory->Clear();
    if (m_pHandles != nullptr) AddControlLayer(1, m_pHandles);
}

void CEditor::UpdateViewContext(SViewContext* context) {
    // The base class fills the context first; the editor's own target is then laid over what it
    // set.
    CView::UpdateViewContext(context);
    context->viewTarget = m_viewTarget;
}

void CEditor::UpdateContentRect(SRect const& rect) {
    CView::UpdateContentRect(rect);
}

// ------------------------------------------------------------------ operations

bool CEditor::PerformOperation(COperation* op) {
    // The local reference keeps the listener alive through both calls, and makes the one that was
    // asked beforehand the one that is told afterwards, even if the editor's listener is replaced
    // in between.
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr && !listener->OnPerformOperation(op, false, false)) return false;
    bool const ok = m_pHistory->Do(op);
    if (ok) {
        m_bModified = true;
        Modified();
        HistoryChanged();
    }
    // Also called when the history refused the operation; the listener is not told the outcome,
    // which goes to the caller as the return value. DocumentChanged is not fired here, so callers
    // such as GroupSelection do it themselves.
    if (listener != nullptr) listener->OnPerformedOperation(op, false, false);
    Refresh(false, nullptr);
    return ok;
}

bool CEditor::DoOperation(COperation* op) {
    bool const ok = m_pHistory->Do(op);
    if (ok) Refresh(false, nullptr);
    return ok;
}

bool CEditor::BeforePerformOperation(COperation* op, bool undo, bool redo) {
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    return listener == nullptr || listener->OnPerformOperation(op, undo, redo);
}

void CEditor::AfterPerformOperation(COperation* op, bool undo, bool redo) {
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr) listener->OnPerformedOperation(op, undo, redo);
}

// Undo and redo also mark the project changed: a changed document must never
// close without asking.
void CEditor::Undo() {
    if (!m_pHistory->UndoAvailable()) return;
    // Fetched before the step, because afterwards the history's next undo operation is a different
    // one. The reference also keeps the operation alive for AfterPerformOperation.
    zuvo::P<COperation> op = m_pHistory->GetUndoOperation();
    if (!BeforePerformOperation(op.get(), true, false)) return;
    m_pHistory->Undo();
    AfterPerformOperation(op.get(), true, false);
    Refresh(false, nullptr);
    // The step may have removed or changed elements that were selected, so selection and handles
    // are emptied before the hubs fire and their receivers look at the editor.
    ClearSelections(true);
    HistoryChanged();
    DocumentChanged();
    SelectionChanged();
    // Set before Modified fires, so that a receiver asking GetModified gets the new state.
    m_bModified = true;
    Modified();
}

void CEditor::Redo() {
    if (!m_pHistory->RedoAvailable()) return;
    // As in Undo, the operation is taken while it is still the one to be redone; a veto by the
    // listener leaves the history as it was.
    zuvo::P<COperation> op = m_pHistory->GetRedoOperation();
    if (!BeforePerformOperation(op.get(), false, true)) return;
    m_pHistory->Redo();
    AfterPerformOperation(op.get(), false, true);
    Refresh(false, nullptr);
    ClearSelections(true);
    HistoryChanged();
    DocumentChanged();
    SelectionChanged();
    m_bModified = true;
    Modified();
}

void CEditor::OnUndoButtonClick(wxCommandEvent&) {
    Undo();
}

void CEditor::OnRedoButtonClick(wxCommandEvent&) {
    Redo();
}

void CEditor::ClearUndo() {
    m_pHistory->Clear();
}

zuvo::P<COperation> CEditor::GetUndoOperation() const {
    return m_pHistory->GetUndoOperation();
}

zuvo::P<COperation> CEditor::GetRedoOperation() const {
    return m_pHistory->GetRedoOperation();
}

bool CEditor::UndoAvailable() const {
    return m_pHistory->UndoAvailable();
}

bool CEditor::RedoAvailable() const {
    return m_pHistory->RedoAvailable();
}

// ------------------------------------------------------------------ notifications

void CEditor::Fire(CEditorHub* hub, int id, CGraphicBase* subject) {
    if (hub == nullptr) return;
    CNotifyEvent event(id, subject, 0);
    hub->FireEvent(event);
}

void CEditor::NewElementAdded(CGraphicElement* element) {
    Fire(zuvo::P<CEditorHub>(m_pNewElementAddedHub).get(), 0, element);
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr) listener->OnNewElementAdded(element);
}

void CEditor::Modified() {
    Fire(zuvo::P<CEditorHub>(m_pModifiedHub).get(), 0, nullptr);
}

void CEditor::DocumentChanged() {
    Fire(zuvo::P<CEditorHub>(m_pDocumentChangedHub).get(), 0, nullptr);
}

void CEditor::SelectionChanged() {
    Fire(zuvo::P<CEditorHub>(m_pSelectionChangedHub).get(), 0, nullptr);
    // Read after the hub has fired, so a listener set by one of the hub's receivers is the one
    // told.
    zuvo::P<IEditorListener> listener = m_pEditorListener;
    if (listener != nullptr) listener->OnSelectionChanged();
}

void CEditor::HistoryChanged() {
    Fire(zuvo::P<CEditorHub>(m_pHistoryChangedHub).get(), 0, nullptr);
}

void CEditor::ElementsEdited() {
    Fire(zuvo::P<CEditorHub>(m_pElementsEditedHub).get(), 0, nullptr);
}

void CEditor::ControlClicked(CGraphicControl* control, int id) {
    Fire(zuvo::P<CEditorHub>(m_pControlClickedHub).get(), id, control);
}

// ------------------------------------------------------------------ selection

bool CEditor::IsSelected(CGraphicElement* element) const {
    // A linear search by address. AddSelection runs it for each element, so selecting 100
    // different elements costs 0 + 1 + ... + 99 = 4950 comparisons.
    for (auto const& selected : m_selection)
        if (selected.get() == element) return true;
    return false;
}

void CEditor::AddSelection(CGraphicElement* element, bool createHandles) {
    // Keeps m_selection free of nulls and duplicates; such a call returns without touching the
    // handles or repainting.
    if (element == nullptr || IsSelected(element)) return;
    m_selection.push_back(element);
    element->SetSelected(true);
    if (createHandles) CreateHandles();
    Refresh(false, nullptr);
}

void CEditor::AddSelectionAndGroup(CGraphicElement* element, bool createHandles) {
    if (element == nullptr) return;
    AddSelection(element, false);
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (element->IsGrouped() && document != nullptr) {
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<CGraphicElement> other = document->GetItem(i);
            // Membership is judged against the given element alone: a further group that only an
            // added member belongs to is not followed. Handles wait until all members are in, so
            // they are built once.
            if (other.get() != element && element->IsGroupMember(other.get())) AddSelection(other.get(), false);
        }
    }
    if (createHandles) CreateHandles();
    Refresh(false, nullptr);
}

void CEditor::ClearSelections(bool createHandles) {
    std::vector<zuvo::P<CGraphicElement>> selection;
    // The list is emptied before any flag changes, so code reached from SetSelected already sees
    // no selection. The local references keep the elements alive until all flags are down.
    selection.swap(m_selection);
    for (auto const& element : selection) element->SetSelected(false);
    selection.clear();
    if (createHandles) CreateHandles();
    Refresh(false, nullptr);
}

// Passing false throughout puts off the handles, which are then built once for the full selection.
// The announcement comes last, when both are complete.
void CEditor::SelectAll() {
    ClearSelections(false);
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document != nullptr) {
        for (int i = 0; i < document->GetItemCount(); ++i) AddSelection(document->GetItem(i).get(), false);
    }
    CreateHandles();
    SelectionChanged();
}

// The map gathers the union of the groups, sorted and without repeats; commonOnly then strikes out
// those that some element lacks. For two elements in groups {1, 2} and {2, 3} the union is 1, 2,
// 3; the second element strikes 1 and the first strikes 3, leaving 2. An empty selection gives an
// empty list.
std::vector<int> CEditor::GetSelectionGroups(bool commonOnly) const {
    std::map<int, bool> groups;
    for (auto const& element : m_selection)
        for (int group : element->GetGroups()) groups[group] = true;
    if (commonOnly) {
        for (auto const& element : m_selection)
            for (auto& entry : groups)
                if (!element->HasGroup(entry.first)) entry.second = false;
    }
    std::vector<int> result;
    for (auto const& entry : groups)
        if (entry.second) result.push_back(entry.first);
    return result;
}

SRect CEditor::GetSelectionBoundingBox() const {
    if (m_selection.empty()) return SRect(0, 0, 0, 0);
    // Starts from the first element and not from an empty rectangle at the origin, which could
    // pull the point 0, 0 into the box.
    SRect box = m_selection.front()->GetBoundingRect();
    for (size_t i = 1; i < m_selection.size(); ++i) box.Union(m_selection[i]->GetBoundingRect());
    return box;
}

void CEditor::ZoomSelection() {
    SRect const box = GetSelectionBoundingBox();
    SetZoom(1.0);
    SetLookAtRect(box);
}

void CEditor::OnZoomSelectionClick(wxCommandEvent&) {
    SRect const box = GetSelectionBoundingBox();
    SetZoom(1.0);
    SetLookAtRect(box);
}

void CEditor::OnSelectAllClick(wxCommandEvent&) {
    SelectAll();
}

void CEditor::OnGroupSelection(wxCommandEvent&) {
    GroupSelection();
}

void CEditor::OnUngroupSelection(wxCommandEvent&) {
    UngroupSelection();
}

void CEditor::GroupSelection() {
    wxString const name = wxutil::_wx("graphics.CEditor.GroupElements", "Group Elements");
    zuvo::P<COperationGroupElements> op = zuvo::newObj<COperationGroupElements>(m_pDocument.get(), name);
    AddSelectionToOperation(op.get());
    if (PerformOperation(op.get())) {
        Refresh(false, nullptr);
        DocumentChanged();
    }
}

void CEditor::UngroupSelection() {
    wxString const name = wxutil::_wx("graphics.CEditor.UngroupElements", "Ungroup Elements");
    zuvo::P<COperationUngroupElements> op = zuvo::newObj<COperationUngroupElements>(m_pDocument.get(), name);
    AddSelectionToOperation(op.get());
    // Hands over just the groups shared by all selected elements: one that some of them lack is
    // left out.
    for (int group : GetSelectionGroups(true)) op->AddGroup(group);
    if (PerformOperation(op.get())) {
        Refresh(false, nullptr);
        DocumentChanged();
    }
}

void CEditor::AddSelectionToOperation(COperationElement* op) const {
    for (auto const& element : m_selection) op->AddElement(element.get());
}

// Discards the old handles and makes new ones for the present selection; with nothing selected all
// pointers become null. The container itself is kept, as it is already registered as a control
// layer.
void CEditor::CreateHandles() {
    if (m_pHandles == nullptr) {
        m_pHandles = zuvo::newObj<CGraphicControls>();
        AddControlLayer(1, m_pHandles.get());
    }
    m_pHandles->Clear();
    bool const any = !m_selection.empty();
    for (int i = 0; i < 9; ++i) {
        if (any) {
            zuvo::P<CGraphicHandle> handle = zuvo::newObj<CGraphicHandle>();
            // The loop index serves as the BoxPoint value, which is what lets GetHandle look a
            // handle up by its point.
            handle->SetBoxPoint(static_cast<BoxPoint>(i));
            m_pHandle[i] = handle;
            m_pHandles->Add(handle.get());
        } else {
            m_pHandle[i] = nullptr;
        }
    }
    if (any && hasCaps(CAP_ROTATE_HANDLE)) {
        m_pRotateHandle = zuvo::newObj<CGraphicHandleRotate>();
        m_pHandles->Add(m_pRotateHandle.get());
    } else {
        m_pRotateHandle = nullptr;
    }
    UpdateHandles();
}

// Places the existing handles without making new ones, so it suits a selection that has moved or
// changed size but not its members.
void CEditor::UpdateHandles() {
    if (m_selection.empty()) return;
    zuvo::P<CDragInfos> infos = CreateDragInfos();
    double const angle = infos->GetRotation();
    SRect const rect = infos->GetBoundingRect();
    bool const freeRotated = infos->IsFreeRotated();
    SPoint const centre = rect.GetCenter();
    SBox const box(rect, 9);
    for (int i = 0; i < 9; ++i) {
        if (m_pHandle[i] == nullptr) continue;
        // On a freely rotated selection the handles from index 5 to 8 are hidden; they still get a
        // position.
        m_pHandle[i]->SetVisible(!(freeRotated && i >= 5));
        m_pHandle[i]->SetCenter(box.GetPoint(i));
    }
    if (m_pRotateHandle != nullptr) {
        double const m = std::min(rect.width, rect.height);
        // Half the diagonal of a square on the shorter side. For a 100 by 200 box, m is 100, r
        // about 70.7 and d about 42.4, less than the 50 from the centre to the nearest edge, so
        // the handle's position stays inside the box at any angle. At angle 0 it lies 42.4 to the
        // right of the centre.
        double const r = std::sqrt(m * m + m * m) * 0.5;
        double const d = r * 0.6;
        double const a = DegreeToRadian(angle);
        m_pRotateHandle->SetPosition(SPoint(centre.x + std::cos(a) * d, centre.y + std::sin(a) * d));
        m_pRotateHandle->SetRotationCenter(centre);
        m_pRotateHandle->SetVisible(true);
    }
    // Comes last, so a running drag can adjust handles that already stand in their normal places.
    if (m_pDragController != nullptr) m_pDragController->UpdateHandles();
}

// Builds a new object at each call from the selection as it is now; one kept from earlier does not
// learn of elements selected since.
zuvo::P<CDragInfos> CEditor::CreateDragInfos() {
    zuvo::P<CDragInfos> infos = zuvo::newObj<CDragInfos>();
    infos->SetGraphicDocument(m_pDocument.get());
    infos->SetGraphicAreas(m_pGraphicAreas.get());
    for (auto const& element : m_selection) infos->AddElement(element.get());
    return infos;
}

// ------------------------------------------------------------------ resource handler

wxIMPLEMENT_DYNAMIC_CLASS(CEditorXmlHandler, wxXmlResourceHandler);

CEditorXmlHandler::CEditorXmlHandler() {
    AddWindowStyles();
}

bool CEditorXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, "CEditor");
}

wxObject* CEditorXmlHandler::DoCreateResource() {
    // The resource system may pass in an object to be filled instead of asking for a new one. The
    // cast gives null when that object is not a CEditor, and nothing is loaded.
    bool const own = m_instance == nullptr;
    CEditor* editor = own ? new CEditor() : dynamic_cast<CEditor*>(m_instance);
    if (editor == nullptr) return nullptr;
    wxSize const size = GetSize("size", nullptr);
    wxPoint const pos = GetPosition("pos");
    if (!editor->Create(m_parentAsWindow, GetID(), pos, size)) {
        // An unconstructed editor must not be used.
        if (own) delete editor;
        return nullptr;
    }
    // Applies the common window attributes of the resource, which needs the window that Create has
    // just made.
    SetupWindow(editor);
    return editor;
}

} // namespace graphics::components
