// The editor's mouse and keyboard: selection by click, control clicks, the
// context menu, and the drags with their single undo step.
#include <wx/cursor.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/geometry/Units.h"
#include "graphics/render/SkinManager.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/Operation.h"
#include "graphics/view/DragController.h"
#include "graphics/view/DragInfos.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/GraphicHandle.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// An element belongs to a document when that document is registered as its listener. The element
// itself must not be null, so callers test it first.
bool BelongsTo(CGraphicBase* element, CGraphicDocument* document) {
    return document != nullptr && element->HasListener(document);
}

} // namespace

// Handles a press in a fixed order: context menu, click on empty space, control click, start of a
// control's drag, then selection. Control clicks come before the read-only test and so work in a
// read-only editor too, while drags and selection by click do not.
void CEditor::OnObjectMouseDown(wxMouseEvent& event, CGraphicBase* object) {
    CGraphicElement* element = object != nullptr ? zuvo::tryCast<CGraphicElement>(object, true) : nullptr;
    CGraphicControl* control = object != nullptr ? zuvo::tryCast<CGraphicControl>(object, true) : nullptr;
    zuvo::P<CGraphicDocument> document = m_pDocument;
    int const x = event.GetX();
    int const y = event.GetY();

    if (event.RightDown() && m_pDragController == nullptr) {
        wxMenu menu;
        // An unselected element is selected before the menu is built, so the menu's commands apply
        // to what was clicked. An element that is already selected leaves a multiple selection as
        // it is.
        if (element != nullptr && element->GetEnabled() && !element->GetSelected() && hasCaps(CAP_MOUSE_SELECT) &&
            BelongsTo(element, document.get()) && !m_bReadOnly) {
            ClearSelections(false);
            AddSelectionAndGroup(element, true);
            Refresh(false, nullptr);
        }
        if (hasCaps(CAP_CONTEXT_MENU)) GetContextMenuForSelection(&menu, x, y, true);
        if (control != nullptr && m_selection.empty() && control->GetRightClick() && control->GetId() >= 0 &&
            !control->GetHint().empty()) {
            AppendMenuItem(&menu, ID_EDITOR_CONTROL_CLICKED, control->GetHint());
            // The menu command does not say which control it came from, so the control is
            // remembered here for OnGraphicControlClicked.
            m_pClickedControl = control;
        }
        // PopupMenu handles events until the menu closes, so another right click can arrive during
        // the call. The flag keeps a second menu from opening inside the first.
        if (menu.GetMenuItemCount() > 0 && !m_bInContextMenu) {
            m_bInContextMenu = true;
            PopupMenu(&menu, x, y);
            m_bInContextMenu = false;
        }
        return;
    }

    if (object == nullptr) {
        if (!m_selection.empty() && hasCaps(CAP_MOUSE_SELECT)) {
            ClearSelections(true);
            SelectionChanged();
        }
        return;
    }
    if (control != nullptr && control->GetLeftClick() && control->GetId() >= 0) {
        ControlClicked(control, control->GetId());
        OnObjectUpdateCusor(nullptr);
    }
    if (m_bReadOnly) return;
    if (control != nullptr && control->GetDragable() && m_pDragController == nullptr) {
        zuvo::P<CDragInfos> infos = CreateDragInfos();
        // The control hands over its reference.
        zuvo::P<CDragController> controller(
            zuvo::PT<CDragController>(control->GetDragController(infos.get(), x, y, GetMatrix()), zuvo::CAdoptRef()));
        if (controller != nullptr) BeginDrag(controller.get(), x, y);
    }
    if (element != nullptr && hasCaps(CAP_MOUSE_SELECT) && element->GetEnabled() &&
        BelongsTo(element, document.get())) {
        bool const control_ = event.ControlDown();
        bool const shift = event.ShiftDown();
        // A press on a selected element changes nothing if it is the only one or Control is held,
        // so Control does not deselect. Shift adds the element's group, and a plain press on one
        // of several reduces the selection to that element and its group.
        if (element->GetSelected() && IsSelected(element)) {
            if (m_selection.size() == 1 || control_) return;
            if (shift) {
                AddSelectionAndGroup(element, true);
            } else {
                ClearSelections(true);
                AddSelectionAndGroup(element, true);
            }
        } else if (control_ || shift) {
            AddSelectionAndGroup(element, true);
        } else {
            // A plain press on an unselected element replaces the selection. This happens on the
            // press, not the release, so that OnObjectMouseMove finds the element selected when a
            // drag starts.
            ClearSelections(true);
            AddSelectionAndGroup(element, true);
        }
        SelectionChanged();
        Refresh(false, nullptr);
    }
}

void CEditor::OnGraphicControlClicked(wxCommandEvent&) {
    // The local reference keeps the control alive while its click is handled, even if the member
    // is replaced meanwhile.
    zuvo::P<CGraphicControl> control = m_pClickedControl;
    if (control != nullptr) ControlClicked(control.get(), control->GetId());
}

void CEditor::OnObjectMouseMove(wxMouseEvent& event, CGraphicBase* object) {
    CView::OnObjectMouseMove(event, object);
    CGraphicElement* element = object != nullptr ? zuvo::tryCast<CGraphicElement>(object, true) : nullptr;
    CGraphicControl* control = object != nullptr ? zuvo::tryCast<CGraphicControl>(object, true) : nullptr;
    // Moving the selection starts with the first mouse move while the left button is down, so a
    // mere click never begins a drag. BeginDrag sets the controller, which keeps later moves from
    // starting another one.
    if (m_pDragController == nullptr && event.LeftIsDown() && !m_selection.empty() && !m_bReadOnly &&
        element != nullptr && element->GetEnabled()) {
        zuvo::P<CDragInfos> infos = CreateDragInfos();
        zuvo::P<CDragController> controller =
            zuvo::newObj<CDragMoveController>(m_pHandle[BoxPointCenter].get(), infos.get(), event.GetX(),
                                              event.GetY(), GetMatrix());
        BeginDrag(controller.get(), event.GetX(), event.GetY());
    }

    wxString tip;
    // Controls show their tip even without the tooltip capability. Over empty space the tip gives
    // the position and size of the content box, and during a drag it is empty.
    if (hasCaps(CAP_TOOLTIPS) || control != nullptr) {
        if (m_pDragController != nullptr) {
            tip.clear();
        } else if (object != nullptr) {
            tip = object->GetToolTip();
        } else if (m_pDocument != nullptr) {
            SRect const box = m_pDocument->GetContentBox();
            CFormatString text(wxutil::_wx("graphics.CEditor.Size", "Content: %XPOS% , %YPOS% %WIDTH% x %HEIGHT%"));
            text.ReplaceVar("XPOS", MMValueToStr(box.x, true, 1, 2));
            text.ReplaceVar("YPOS", MMValueToStr(box.y, true, 1, 2));
            text.ReplaceVar("WIDTH", MMValueToStr(box.width, true, 1, 2));
            text.ReplaceVar("HEIGHT", MMValueToStr(box.height, true, 1, 2));
            tip = text;
        }
    }
    wxToolTip* toolTip = GetToolTip();
    // The tooltip is touched only when its text changes, since this runs on every move and setting
    // it each time would restart its delay.
    if (toolTip != nullptr && toolTip->GetTip().CmpNoCase(tip) != 0) {
        wxToolTip::Enable(false);
        toolTip->SetTip(tip);
        wxToolTip::SetDelay(1000);
        if (!tip.empty()) wxToolTip::Enable(true);
    }
}

void CEditor::OnObjectDblClick(wxMouseEvent&, CGraphicBase* object) {
    // EditSelectedElement works on the selection, not on the object passed in. The first press of
    // the double click has normally selected that object already.
    if (object != nullptr && object->GetEnabled() && object->GetEditable()) EditSelectedElement();
}

void CEditor::OnMouseMove(wxMouseEvent& event) {
    if (m_pDragController != nullptr) UpdateDrag();
    CView::OnMouseMove(event);
}

void CEditor::OnMouseUp(wxMouseEvent& event) {
    if (m_pDragController != nullptr) EndDrag(false);
    CView::OnMouseUp(event);
}

void CEditor::OnMouseLeave(wxMouseEvent& event) {
    CView::OnMouseLeave(event);
}

void CEditor::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is lost when the system or another window takes the mouse. No release will
    // follow then, so the drag is aborted and nothing is performed.
    if (m_pDragController != nullptr) EndDrag(true);
}

void CEditor::OnKeyDown(wxKeyEvent& event) {
    // A key press during a drag recomputes it at the present mouse position, without waiting for a
    // mouse move.
    if (m_pDragController != nullptr) UpdateDrag();
    // No key has a meaning here; the toolkit's own handling still runs, so
    // Tab, F10 and the menu bar's keys work while the editor has the focus.
    event.Skip();
}

void CEditor::OnKeyUp(wxKeyEvent& event) {
    event.Skip();
}

void CEditor::OnFocusChanged(wxFocusEvent& event) {
    Refresh(false, nullptr);
    event.Skip();
}

void CEditor::SetDragRange(SRect const& range) {
    // The range is only stored here and handed to the controller in BeginDrag, so a change during
    // a drag counts from the next one on.
    m_dragRange = range;
    m_bHasDragRange = true;
}

void CEditor::BeginDrag(CDragController* controller, int, int) {
    zuvo::P<CDragController> keep(controller);
    if (m_pDragTimer != nullptr) m_pDragTimer->Start(100, wxTIMER_CONTINUOUS);
    SetFocus();
    // Captures of the mouse are stacked and EndDrag releases only one, so a capture that is
    // already held must not be taken again.
    if (!HasCapture()) CaptureMouse();
    m_pDragController = controller;
    // The controller gets its range and its handles before Start, so both are in place when the
    // drag begins.
    if (m_bHasDragRange) controller->SetRange(m_dragRange);
    if (m_pHandles != nullptr) {
        for (int i = 0; i < m_pHandles->GetItemCount(); ++i) controller->AddHandleControl(m_pHandles->GetItem(i).get());
    }
    controller->Start();
    controller->UpdateHandles();
    SetHint(controller->GetHint());
    Refresh(false, nullptr);
}

void CEditor::UpdateDrag() {
    zuvo::P<CDragController> controller = m_pDragController;
    if (controller == nullptr) return;
    // The position is asked from the system, not taken from an event, so key presses can update
    // the drag as well as mouse moves.
    wxPoint const p = ScreenToClient(wxGetMousePosition());
    // Handles and view are redrawn only when the controller reports a change. The hint is set
    // again in either case.
    if (controller->Update(p.x, p.y, GetMatrix())) {
        UpdateHandles();
        // Painted in a paint event, at once.
        Refresh(false, nullptr);
        Update();
    }
    SetHint(controller->GetHint());
}

// Ends a drag from either a release or a lost capture. The local reference keeps the controller
// alive until the end, although the member is cleared on the way.
void CEditor::EndDrag(bool abort) {
    zuvo::P<CDragController> controller = m_pDragController;
    if (m_pDragTimer != nullptr) m_pDragTimer->Stop();
    for (double& speed : m_scrollSpeed) speed = 0;
    SetHint(wxString());
    // After a lost capture there is nothing left to release, and ReleaseMouse must not be called
    // without holding it.
    if (HasCapture()) ReleaseMouse();
    if (controller != nullptr) {
        if (abort) {
            controller->Abort();
        } else {
            controller->Finish();
            // The operation is fetched after Finish and performed once, so a whole drag makes one
            // undo step however many updates it had. A null operation adds none.
            zuvo::P<COperation> op = controller->GetOperation();
            if (op != nullptr) PerformOperation(op.get());
        }
    }
    // The member is cleared only after the operation has run, so until then the editor still
    // counts as dragging.
    m_pDragController = nullptr;
    delete m_pDragBuffer;
    m_pDragBuffer = nullptr;
    delete m_pDragBitmap;
    m_pDragBitmap = nullptr;
    m_bDragBufferReady = false;
    m_pDragDocument = nullptr;
    UpdateHandles();
    Refresh(false, nullptr);
}

void CEditor::OnObjectUpdateCusor(CGraphicBase* object) {
    if (m_pDragController == nullptr) {
        CView::OnObjectUpdateCusor(object);
        return;
    }
    int const id = m_pDragController->GetCursor();
    // A negative id means that the controller asks for no special cursor. That case and an unknown
    // stock cursor both end with the standard one.
    wxCursor* cursor = id < 0 ? nullptr : CSkinManager::getGlobalInstance()->GetStockCursor(id);
    SetCursor(cursor != nullptr ? *cursor : *wxSTANDARD_CURSOR);
}

} // namespace graphics::components
