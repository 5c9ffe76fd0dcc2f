// The editor's commands on the selection as a block: content ids and tags,
// z-order, flips and turns, arranging in a rectangle, the move and resize
// dialog, delete and clear. Each change of the page is one undo step.
#include <cmath>

#include <wx/textdlg.h>

#include "graphics/dialogs/MoveResizeDialog.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/Tags.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/Operation.h"
#include "graphics/view/DragInfos.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// The factor that maps a source extent onto a target extent; an empty or
// unusable source keeps the extent's scale.
double AxisFactor(double source, double target) {
    // Works for one axis at a time: a source extent of 50 and a target of 100 give 2. A source
    // thinner than 1e-12, such as the width of a vertical line, gives 1 instead of a division by
    // almost zero.
    if (!std::isfinite(source) || !std::isfinite(target) || std::fabs(source) < 1e-12) return 1.0;
    double const factor = target / source;
    // Two finite numbers can still overflow in the division, for example 1e300 over 1e-11, so the
    // quotient is tested as well.
    return std::isfinite(factor) ? factor : 1.0;
}

// Switches the tag on every element as the first one decides; true when any
// element changed.
bool ToggleTag(std::vector<zuvo::P<CGraphicElement>> const& elements, wxString const& tag) {
    // front() on an empty vector is undefined, so this test has to come first.
    if (elements.empty()) return false;
    // One decision, taken before the loop, brings a mixed selection to a single state. With
    // tagged, untagged, tagged the first element asks for removal and all three end untagged; with
    // an untagged element first, all end tagged.
    bool const remove = elements.front()->HasTag(tag);
    bool changed = false;
    for (auto const& element : elements) {
        // An element already in the wanted state is skipped and doesn't count as a change, so
        // callers mark the document modified only when a tag really switched.
        if (element->HasTag(tag) == !remove) continue;
        if (remove) {
            element->RemoveTag(tag);
        } else {
            element->SetTag(tag);
        }
        changed = true;
    }
    return changed;
}

} // namespace

// ------------------------------------------------------------------ content ids and tags

void CEditor::OnEditContentId(wxCommandEvent&) {
    if (m_selection.empty()) return;
    // With several elements selected, only the first one supplies the id shown in the dialog and
    // receives the answer.
    zuvo::P<CGraphicElement> element = m_selection.front();
    wxTextEntryDialog dialog(this, wxutil::_wx("graphics.CEditor.ContentId", "Content Id:"),
                             wxutil::_wx("graphics.CEditor.InsertContentId", "Insert Content Id"),
                             element->GetContentId(), wxTextEntryDialogStyle, wxDefaultPosition);
    dialog.Centre(wxBOTH);
    // Cancel keeps the id; only an answer changes it.
    if (dialog.ShowModal() != wxID_OK) return;
    element->SetContentId(dialog.GetValue());
    m_bModified = true;
    Modified();
    Refresh(false, nullptr);
}

void CEditor::OnTextFieldClick(wxCommandEvent& event) {
    zuvo::P<IContentProvider> provider = CGraphicElement::GetContentProvider();
    if (provider == nullptr) return;
    // The command id carries the position in the provider's list: the first id of the range means
    // entry 0. The range test below keeps an id outside the list from reaching GetContentID.
    int const index = event.GetId() - ID_EDITOR_TEXT_FIELD_FIRST;
    if (index < 0 || index >= provider->GetContentIDCount()) return;
    wxString const contentId = provider->GetContentID(index);
    // The lambda holds contentId by reference, so it may run only while this handler is still on
    // the stack. Capture by value if the insertion is ever deferred.
    InsertAtCommandPoint([this, &contentId](double x, double y) { AddNewText(x, y, true, contentId); });
}

void CEditor::OnAssignToClick(wxCommandEvent& event) {
    zuvo::P<CGraphicControls> areas = m_pGraphicAreas;
    int const index = event.GetId() - ID_EDITOR_ASSIGN_TO_FIRST;
    // The areas can be absent and the index comes from a command id, so both are checked before
    // GetItem is called.
    if (!m_selection.empty() && areas != nullptr && index >= 0 && index < areas->GetItemCount()) {
        std::vector<wxString> const tags = areas->GetItem(index)->GetTags();
        // Only the area's first tag is used for the assignment. Choosing the same area again takes
        // the tag away, because ToggleTag switches it.
        if (!tags.empty() && ToggleTag(m_selection, tags.front())) {
            m_bModified = true;
            Modified();
        }
    }
    // The repaint runs on every path, even when no tag changed.
    Refresh(true, nullptr);
}

void CEditor::OnTransparentHitTest(wxCommandEvent&) {
    if (ToggleTag(m_selection, sTag_Transparent_Hit)) {
        m_bModified = true;
        Modified();
    }
    Refresh(true, nullptr);
}

// ------------------------------------------------------------------ z-order, flip, turn

void CEditor::ChangeZOrderSelection(bool front) {
    if (m_selection.empty()) return;
    wxString const name = front ? wxutil::_wx("graphics.CEditor.ChangeZOrderSelectionFront", "Selection to front")
                                : wxutil::_wx("graphics.CEditor.ChangeZOrderSelectionBack", "Selection to back");
    zuvo::P<COperationFrontBack> op = zuvo::newObj<COperationFrontBack>(m_pDocument.get(), name, front);
    AddSelectionToOperation(op.get());
    if (!PerformOperation(op.get())) return;
    Refresh(false, nullptr);
    DocumentChanged();
}

void CEditor::MirrorSelection(AxisType axis) {
    if (m_selection.empty()) return;
    // The axis names the line that stays fixed: AxisTypeX negates y and is the vertical flip. Any
    // other value is handled as AxisTypeY.
    bool const vertical = axis == AxisTypeX;
    wxString const name = vertical ? wxutil::_wx("graphics.CEditor.MirrorX", "Flip vertical")
                                   : wxutil::_wx("graphics.CEditor.MirrorY", "Flip horizontal");
    AxisType const flipped = vertical ? AxisTypeX : AxisTypeY;
    // The centre of the whole selection is the pivot, so the elements change places as a group and
    // the block stays where it is.
    SPoint const c = GetSelectionBoundingBox().GetCenter();
    CMatrixStack matrix;
    // The matrix moves the pivot to the origin, flips, and moves back; the push order matters. For
    // a vertical flip about (100, 50), a centre at (100, 30) lands on (100, 70), which gives a
    // move of (0, 40).
    matrix.Push(Translate(c));
    matrix.Push(vertical ? Scale(1, -1) : Scale(-1, 1));
    matrix.Push(Translate(-c.x, -c.y));
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(m_pDocument.get(), name);
    AddSelectionToOperation(compound.get());
    // Each element gets two parts: a move that carries its centre to the mirrored place, and a
    // mirror that flips its own content. Without the move, the elements would flip but keep their
    // old arrangement.
    for (int i = 0; i < compound->GetElementCount(); ++i) {
        zuvo::P<CGraphicElement> element = compound->GetElement(i);
        SPoint const p = element->GetCenter();
        SPoint const q = matrix * p;
        zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(m_pDocument.get(), name);
        move->SetDelta(SSize(q - p));
        move->AddElement(element.get());
        zuvo::P<COperationMirror> mirror = zuvo::newObj<COperationMirror>(m_pDocument.get(), name);
        // The new state is the opposite of the element's present one on this axis, so flipping
        // twice brings it back.
        mirror->SetMirror(flipped, !element->GetMirror(flipped));
        mirror->AddElement(element.get());
        compound->Push(move.get(), false);
        compound->Push(mirror.get(), false);
    }
    if (!PerformOperation(compound.get())) return;
    Refresh(false, nullptr);
}

void CEditor::RotateSelection(double angle) {
    if (m_selection.empty()) return;
    wxString const name = wxutil::_wx("graphics.CEditor.Rotate", "Rotate");
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(m_pDocument.get(), name);
    AddSelectionToOperation(compound.get());
    SPoint const c = GetSelectionBoundingBox().GetCenter();
    // The same pivot scheme as in MirrorSelection, with a turn in the middle. At 180 degrees about
    // (100, 100), a centre at (150, 100) goes to (50, 100), a move of (-100, 0).
    CMatrixStack matrix;
    matrix.Push(Translate(c));
    matrix.Push(Rotate(DegreeToRadian(angle)));
    matrix.Push(Translate(-c.x, -c.y));
    zuvo::P<COperationRotate> rotate = zuvo::newObj<COperationRotate>(m_pDocument.get(), name, angle);
    // The rotate part is given no element of its own here, unlike the moves below, and it is
    // pushed after the selection was added to the compound. Keep that order.
    compound->Push(rotate.get(), true);
    for (auto const& element : m_selection) {
        // Centres are read while the parts are being built, before PerformOperation runs, so the
        // deltas all refer to the untouched layout.
        SPoint const p = element->GetCenter();
        zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(m_pDocument.get(), name);
        move->SetDelta(SSize(matrix * p - p));
        move->AddElement(element.get());
        compound->Push(move.get(), false);
    }
    if (!PerformOperation(compound.get())) return;
    Refresh(false, nullptr);
    Modified();
    UpdateHandles();
}

void CEditor::RotateSelectionLeftRight(bool left) {
    zuvo::P<CDragInfos> infos = CreateDragInfos();
    double const r = infos->GetRotation();
    double const step = left ? -90.0 : 90.0;
    // For a positive rotation the part beyond the last full quarter is subtracted, so the turn
    // ends on a multiple of 90. From 30 degrees, right gives 90 - 30 = 60 and ends at 90; left
    // gives -90 - 30 = -120 and ends at -90. Zero or a negative rotation takes the plain quarter
    // turn.
    double const angle = r > 0 ? step - (r - 90.0 * std::trunc(r / 90.0)) : step;
    RotateSelection(angle);
}

void CEditor::OnSelectionToFront(wxCommandEvent&) {
    ChangeZOrderSelection(true);
}

void CEditor::OnSelectionToBack(wxCommandEvent&) {
    ChangeZOrderSelection(false);
}

void CEditor::OnMirrorX(wxCommandEvent&) {
    MirrorSelection(AxisTypeX);
}

void CEditor::OnMirrorY(wxCommandEvent&) {
    MirrorSelection(AxisTypeY);
}

void CEditor::OnRotateRight(wxCommandEvent&) {
    RotateSelectionLeftRight(false);
}

void CEditor::OnRotateLeft(wxCommandEvent&) {
    RotateSelectionLeftRight(true);
}

// ------------------------------------------------------------------ arrange

void CEditor::ClearPopupInfos() {
    m_popupInfos.clear();
}

int CEditor::AddPopupInfo(ArrangeType type, SRect rect) {
    m_popupInfos.push_back(SPopupInfo{type, rect});
    // The returned index is what OnPopupInfo recovers from the command id, so it stays valid only
    // until ClearPopupInfos empties the list.
    return static_cast<int>(m_popupInfos.size()) - 1;
}

void CEditor::OnPopupInfo(wxCommandEvent& event) {
    int const index = event.GetId() - ID_EDITOR_POPUP_INFO_FIRST;
    if (index < 0 || index >= static_cast<int>(m_popupInfos.size())) return;
    // Taken as a copy, so the arranging doesn't depend on the list staying unchanged.
    SPopupInfo const info = m_popupInfos[static_cast<size_t>(index)];
    ArrangeSelectionToRect(info.type, info.rect);
}

void CEditor::PushFitParts(COperationStackElement* compound, SRect const& source, SRect const& target, bool keepX,
                           bool keepY) {
    // Each axis scales on its own, so proportions may change. Say the source is 100 by 50 at (0,
    // 0) and the target 200 by 50 at (10, 10): the factors are 2 and 1. An element of 20 by 10
    // centred at (25, 25) moves to (60, 35), a delta of (35, 10), and grows by (20, 0).
    SSize const f(AxisFactor(source.width, target.width), AxisFactor(source.height, target.height));
    SPoint const sourceCorner = source.GetPoint(0);
    SPoint const targetCorner = target.GetPoint(0);
    for (auto const& element : m_selection) {
        SPoint const c = element->GetCenter();
        // The size is measured with the rotation included, and the resize part below uses
        // ResizeModeRotatedSize to match. Change one and the other has to follow.
        SSize const b = element->GetRotatedSize();
        SPoint const n = targetCorner + (c - sourceCorner) * f;
        SSize m(n - c);
        SSize d = b * f - b;
        // A kept axis loses both its shift and its growth; dropping just one would still displace
        // or distort the elements there.
        if (keepX) m.width = d.width = 0;
        if (keepY) m.height = d.height = 0;
        // The parts carry empty names because the compound already holds the name of the whole
        // step.
        zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(m_pDocument.get(), wxString());
        move->SetDelta(m);
        move->AddElement(element.get());
        zuvo::P<COperationResize> resize =
            zuvo::newObj<COperationResize>(m_pDocument.get(), wxString(), ResizeModeRotatedSize);
        resize->SetDelta(d);
        resize->AddElement(element.get());
        compound->Push(move.get(), false);
        compound->Push(resize.get(), false);
    }
}

void CEditor::ArrangeSelectionToRect(ArrangeType type, SRect rect) {
    // A target without finite numbers would give no finite geometry.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return;
    wxString const name = wxutil::_wx("graphics.CEditor.Arrange", "Arrange");
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(m_pDocument.get(), name);
    SRect const source = GetSelectionBoundingBox();
    // One shift serves every element, so the distances between them are kept. From a centre of
    // (50, 50) to (200, 80) it is (150, 30); the vertical variant reduces it to (0, 30).
    SPoint const shift = rect.GetCenter() - source.GetCenter();
    switch (type) {
        case ArrangeTypeCenter:
        case ArrangeTypeCenterVertical:
        case ArrangeTypeCenterHorizontal: {
            SSize delta(shift);
            if (type == ArrangeTypeCenterVertical) delta.width = 0;
            if (type == ArrangeTypeCenterHorizontal) delta.height = 0;
            for (auto const& element : m_selection) {
                zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(m_pDocument.get(), wxString());
                move->SetDelta(delta);
                move->AddElement(element.get());
                compound->Push(move.get(), false);
            }
            break;
        }
        case ArrangeTypeFitTo:
        case ArrangeTypeFitToVertical:
        case ArrangeTypeFitToHorizontal:
            // Fitting vertically keeps the x axis, and fitting horizontally keeps the y axis;
            // plain fitting changes both.
            PushFitParts(compound.get(), source, rect, type == ArrangeTypeFitToVertical,
                         type == ArrangeTypeFitToHorizontal);
            break;
        default:
            break;
    }
    // An empty selection or an unhandled type leaves the compound without parts, and then no
    // operation is performed.
    if (compound->GetCount() == 0) return;
    if (!PerformOperation(compound.get())) return;
    DocumentChanged();
    UpdateHandles();
}

// ------------------------------------------------------------------ move or resize, delete, clear

void CEditor::MoveOrResizeDialog() {
    SRect const source = GetSelectionBoundingBox();
    // The dialog starts from the present bounds and writes the answer into target, while source
    // stays as the reference for the scaling.
    SRect target = source;
    CMoveResizeDialog* dialog = new CMoveResizeDialog(this);
    if (!dialog->DoModal(target)) {
        // The dialog is created with new and released through Destroy(), so each way out of this
        // method has to call it.
        dialog->Destroy();
        return;
    }
    wxString const name = wxutil::_wx("graphics.CEditor.MoveOrResize", "Move or Resize");
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(m_pDocument.get(), name);
    PushFitParts(compound.get(), source, target, false, false);
    if (PerformOperation(compound.get())) {
        Refresh(false, nullptr);
        Modified();
        UpdateHandles();
    }
    dialog->Destroy();
}

void CEditor::DeleteSelection() {
    wxString const name = wxutil::_wx("graphics.CEditor.DelteElement", "Delete Element");
    zuvo::P<COperationDeleteElement> op = zuvo::newObj<COperationDeleteElement>(m_pDocument.get(), name);
    AddSelectionToOperation(op.get());
    if (!PerformOperation(op.get())) return;
    // The selection is dropped only after the deletion succeeded, so that it doesn't go on holding
    // removed elements. A refused operation leaves it as it was.
    ClearSelections(true);
    DocumentChanged();
}

void CEditor::ClearSelectedElements() {
    wxString const name = wxutil::_wx("graphics.CEditor.Clear", "Clear");
    zuvo::P<COperationClearElement> op = zuvo::newObj<COperationClearElement>(m_pDocument.get(), name);
    AddSelectionToOperation(op.get());
    if (!PerformOperation(op.get())) return;
    // Unlike deletion, clearing keeps the selection, so the handles are updated instead of being
    // dropped.
    ElementsEdited();
    UpdateHandles();
}

void CEditor::OnMoveResizeDialog(wxCommandEvent&) {
    MoveOrResizeDialog();
}

void CEditor::OnSelectionDelete(wxCommandEvent&) {
    DeleteSelection();
}

void CEditor::OnSelectionClear(wxCommandEvent&) {
    ClearSelectedElements();
}

} // namespace graphics::components
