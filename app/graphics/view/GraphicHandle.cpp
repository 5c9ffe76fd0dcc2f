/*
 * Draws the resize and rotate handles of a selection, tests the mouse against them and creates the
 * drag controller that fits the handle being dragged. Only a handle's centre goes through the view
 * matrix, while its size is given in pixels, so it looks the same at any zoom. The rotation data
 * set on a resize handle is merely passed on to its controller, which needs it to interpret the
 * mouse. Hotspots add no painting here and just set up their area and states.
 */
#include "graphics/view/GraphicHandle.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/DragResizeController.h"
#include "graphics/view/DragRotateController.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// The 8 × 8 pixel square around the control's device position.
bool HandleHit(CGraphicControl const& control, int x, int y, SViewContext const& context) {
    // The square is laid out in device pixels after the centre is mapped and rounded: a centre at
    // pixel (100, 50) gives a square that starts at (96, 46) and is 8 wide and high. Testing in
    // document units would make the target shrink and grow with the zoom.
    SPoint c = (context.matrix * control.GetCenter()).RoundScreen();
    return SRect(c.x - 4, c.y - 4, 8, 8).Contains(x, y);
}

void SetHandlePenAndBrush(wxDC& dc, bool mouseOver) {
    if (mouseOver) dc.SetBrush(*wxRED_BRUSH);
    else dc.SetBrush(wxBrush(wxColour(255, 255, 255, 255), wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION), 1, wxPENSTYLE_SOLID));
}

// The handles start without the enabled bit and with the draggable bit.
void HandleStates(CGraphicControl& control) {
    // Only these two bits are touched; whatever else the base class set stays.
    control.SetStates((control.GetStates() & ~GraphicStateEnabled) | GraphicStateDragable);
}

} // namespace

// ------------------------------------------------------------------ handle

CGraphicHandle::CGraphicHandle() : m_boxPoint(BoxPointCenter), m_rotationAngle(0) {
    HandleStates(*this);
}

CGraphicHandle::~CGraphicHandle() = default;

// Uses the same mapping as the resize controller, so the cursor does not change when hovering
// turns into dragging.
int CGraphicHandle::GetCursor() const {
    return CursorForBoxPoint(m_boxPoint);
}

wxString CGraphicHandle::GetToolTip() const {
    switch (m_boxPoint) {
    case BoxPointTopLeft:
        return wxutil::_wx("graphics.CGraphicBase.ResizeTopLeft", "Resize proportional from top left");
    case BoxPointTopRight:
        return wxutil::_wx("graphics.CGraphicBase.ResizeTopRight", "Resize proportional from top right");
    case BoxPointBottomRight:
        return wxutil::_wx("graphics.CGraphicBase.ResizeBottomRight", "Resize proportional from bottom right");
    case BoxPointBottomLeft:
        return wxutil::_wx("graphics.CGraphicBase.ResizeBottomLeft", "Resize proportionally from bottom left");
    case BoxPointLeft: return wxutil::_wx("graphics.CGraphicBase.ResizeLeft", "Resize from left");
    case BoxPointTop: return wxutil::_wx("graphics.CGraphicBase.ResizeTop", "Resize from top");
    case BoxPointRight: return wxutil::_wx("graphics.CGraphicBase.ResizeRight", "Resize from right");
    case BoxPointBottom: return wxutil::_wx("graphics.CGraphicBase.ResizeBottom", "Resize from bottom");
    default: return wxString();
    }
}

bool CGraphicHandle::HitTest(int x, int y, SViewContext const& context) {
    return HandleHit(*this, x, y, context);
}

void CGraphicHandle::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    SPoint p = context.matrix * GetCenter();
    SetHandlePenAndBrush(*context.dc, GetMouseOver());
    context.dc->DrawRectangle(static_cast<int>(p.x - 4), static_cast<int>(p.y - 4), 8, 8);
}

CDragController* CGraphicHandle::GetDragController(CDragInfos* infos, int x, int y, CMatrix const& matrix) {
    // The centre handle moves the selection, and the rotation data plays no part in that. Here
    // detach hands the new reference over to the caller.
    if (m_boxPoint == BoxPointCenter) return zuvo::newObj<CDragMoveController>(this, infos, x, y, matrix).detach();
    zuvo::P<CDragResizeController> controller = zuvo::newObj<CDragResizeController>(this, infos, x, y, matrix, m_boxPoint);
    controller->SetRotationCenter(m_rotationCenter);
    controller->SetRotationAngle(m_rotationAngle);
    // The local pointer gives up its reference on return. This extra one belongs to the caller;
    // without it the returned controller would already be destroyed.
    controller->addRef();
    return controller.get();
}

// ------------------------------------------------------------------ rotate handle

CGraphicHandleRotate::CGraphicHandleRotate() : m_rotationCenterSet(false) {
    HandleStates(*this);
}

CGraphicHandleRotate::~CGraphicHandleRotate() = default;

// The flag is kept apart from the point because every point, the origin included, is a valid
// centre.
void CGraphicHandleRotate::SetRotationCenter(SPoint const& center) {
    m_rotationCenter = center;
    m_rotationCenterSet = true;
}

int CGraphicHandleRotate::GetCursor() const {
    return 6; // wxCURSOR_HAND
}

wxString CGraphicHandleRotate::GetToolTip() const {
    return wxutil::_wx("graphics.CGraphicHandleRotate.Rotate", "Rotate");
}

bool CGraphicHandleRotate::HitTest(int x, int y, SViewContext const& context) {
    return HandleHit(*this, x, y, context);
}

void CGraphicHandleRotate::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    SPoint p = context.matrix * GetCenter();
    int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    SetHandlePenAndBrush(*context.dc, GetMouseOver());
    // The line to the rotation centre appears only once a centre has been set. It is drawn before
    // the circle, whose filled area then covers the end of the line.
    if (m_rotationCenterSet) {
        SPoint q = context.matrix * m_rotationCenter;
        context.dc->DrawLine(static_cast<int>(q.x), static_cast<int>(q.y), px, py);
    }
    context.dc->DrawEllipse(px - 4, py - 4, 8, 8);
}

CDragController* CGraphicHandleRotate::GetDragController(CDragInfos* infos, int x, int y, CMatrix const& matrix) {
    return zuvo::newObj<CDragRotateController>(this, infos, x, y, matrix).detach();
}

// ------------------------------------------------------------------ hotspot

CGraphicHotspot::CGraphicHotspot() {
    // The value is added and not combined with OR, so this sets the intended bits only as long as
    // they are still clear in the states the base class leaves. It must run once per object, which
    // is why each constructor does it itself.
    SetStates(GetStates() + 145);
}

CGraphicHotspot::CGraphicHotspot(SRect rect) {
    SetSize(rect.GetSize());
    SetCenter(rect.GetCenter());
    SetStates(GetStates() + 145);
}

CGraphicHotspot::CGraphicHotspot(SPoint topLeft, SSize size) {
    SetSize(size);
    SetPosition(topLeft);
    SetStates(GetStates() + 145);
}

CGraphicHotspot::~CGraphicHotspot() = default;

} // namespace graphics::components
