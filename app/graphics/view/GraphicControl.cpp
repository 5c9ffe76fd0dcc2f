/*
 * Gives on-canvas controls their default hit test, click flags and texts, and finds the control
 * under the mouse in an ordered collection. The click flags live in the inherited state word, the
 * same word GetControlAtPosition filters by, so switching a flag also changes which lookups can
 * find the control.
 */
#include "graphics/view/GraphicControl.h"

#include "graphics/geometry/Matrix.h"
#include "graphics/render/ViewContext.h"

namespace graphics::components {

// ------------------------------------------------------------------ control

CGraphicControl::CGraphicControl() : m_id(0) {}

CGraphicControl::~CGraphicControl() = default;

wxString CGraphicControl::GetToolTip() const {
    return m_toolTip;
}

void CGraphicControl::SetToolTip(wxString const& toolTip) {
    m_toolTip = toolTip;
}

int CGraphicControl::GetId() const {
    return m_id;
}

bool CGraphicControl::HitTest(int x, int y, SViewContext const& context) {
    SPoint p = Inverse(context.matrix) * SPoint(x, y);
    return GetBoundingRect().Contains(p);
}

CDragController* CGraphicControl::GetDragController(CDragInfos*, int, int, CMatrix const&) {
    return nullptr;
}

// Only the one click bit changes; the other states in the word are kept.
void CGraphicControl::SetLeftClick(bool on) {
    int states = GetStates();
    SetStates(on ? (states | GraphicStateLeftClick) : (states & ~GraphicStateLeftClick));
}

void CGraphicControl::SetRightClick(bool on) {
    int states = GetStates();
    SetStates(on ? (states | GraphicStateRightClick) : (states & ~GraphicStateRightClick));
}

// ------------------------------------------------------------------ collection

CGraphicControls::CGraphicControls() = default;

CGraphicControls::~CGraphicControls() = default;

// Null is ignored, so AddFrom can pass on items without a check of its own.
void CGraphicControls::Add(CGraphicControl* control) {
    if (control == nullptr) return;
    AppendItem(control);
    OnElementsChanged(control);
}

zuvo::P<CGraphicControl> CGraphicControls::GetItem(int index) const {
    return zuvo::cast<CGraphicControl>(m_items[static_cast<size_t>(index)].get());
}

void CGraphicControls::AddFrom(CGraphicControls* other) {
    if (other == nullptr) return;
    // Counted first: adding a collection to itself doubles it once.
    int const count = other->GetItemCount();
    for (int i = 0; i < count; ++i) Add(other->GetItem(i));
}

zuvo::P<CGraphicControl> CGraphicControls::GetControlAtPosition(int x, int y, SViewContext const& context,
                                                                int stateMask) const {
    // Runs from the last index down to 0, so the topmost control wins where several overlap; an
    // empty collection skips the loop.
    for (int i = GetItemCount(); i-- > 0;) {
        zuvo::P<CGraphicControl> control = GetItem(i);
        // Controls sharing no bit with the mask are passed over before their hit test, and let one
        // below them be found. A mask of 0 matches nothing.
        if ((control->GetStates() & stateMask) == 0) continue;
        if (control->HitTest(x, y, context)) return control;
    }
    return nullptr;
}

void CGraphicControls::PaintTo(SViewContext const& context) {
    CGraphicContainer::PaintTo(context);
}

} // namespace graphics::components
