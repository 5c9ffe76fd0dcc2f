/*
 * Keeps one whole-degree angle for the drag and derives the rest from it. Update sets that angle
 * and turns the live elements, starting each time from the rotations and centres that Start
 * recorded, so rounding does not pile up; UpdateHandles and PaintTo read it to place the handle
 * and draw the guides. Finish and Abort undo this preview. GetOperation must run after that,
 * because it takes the elements' present centres as the unrotated ones.
 */
#include "graphics/view/DragRotateController.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/undo/ElementOperations.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {
// Closer to the centre than this the mouse gives no direction.
double const kNoDirection = 1e-9;
} // namespace

// The value -1 marks an angle or step as not set; it cannot be mistaken for a current angle, which
// lies in [0, 360). A null infos is accepted here only, since the other methods that need it use
// m_infos unchecked.
CDragRotateController::CDragRotateController(CGraphicControl* control, CDragInfos* infos, int x, int y,
                                             CMatrix const& matrix)
    : CDragController(control, infos, x, y, matrix), m_startAngle(0), m_snappedAngle(-1.0), m_snapStep(-1.0),
      m_currentAngle(-1.0), m_radius(0) {
    if (infos != nullptr) {
        m_startAngle = infos->GetRotation();
        m_radius = (infos->GetBoundingRect().GetCenter() - m_startPoint).Length();
    }
}

CDragRotateController::~CDragRotateController() = default;

void CDragRotateController::Start() {
    m_startRotations.clear();
    m_startCenters.clear();
    for (int i = 0; i < m_infos->GetElementCount(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(i);
        m_startRotations.push_back(element->GetRotation());
        m_startCenters.push_back(element->GetCenter());
    }
}

// The difference can lie beyond half a turn: from a start of 350 to a current angle of 10 it is
// -340, which ends in the same position as a turn by 20.
double CDragRotateController::Delta() const {
    return std::round(m_currentAngle - m_startAngle);
}

bool CDragRotateController::Update(int x, int y, CMatrix const& matrix) {
    int step = 0;
    // When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift.
    if (IsAltKeyDown()) step = 15;
    else if (IsCtrlKeyDown()) step = 45;
    else if (IsShiftKeyDown()) step = 90;
    m_snappedAngle = -1.0;
    m_snapStep = step > 0 ? DegreeToRadian(step) : -1.0;

    SPoint cur = Inverse(matrix) * SPoint(x, y);
    SPoint centre = m_infos->GetBoundingRect().GetCenter();
    // On the centre itself the direction is undefined. An angle from an earlier step is applied
    // again below, but it no longer counts as snapped.
    if ((cur - centre).Length() < kNoDirection) {
        // No direction: the previous angle stays (none before the first step).
        if (m_currentAngle < 0) return true;
    } else {
        double angle = RadianToDegree(GetRadianBetween2Points(centre, cur));
        while (angle >= 360) angle -= 360;
        if (step > 0) {
            // The angle is split into the multiple below it and a remainder, and is caught within
            // 5 degrees of either neighbour. With a step of 15, 48 has the remainder 3 and becomes
            // 45, 71 has the remainder 11 and becomes 75, and 66 with the remainder 6 stays free.
            int q = static_cast<int>(angle) / step;
            double base = q * step;
            double remainder = angle - base;
            if (remainder < 5.0) {
                angle = base;
                m_snappedAngle = base;
            } else if (remainder > step - 5) {
                angle = (q + 1) * step;
                m_snappedAngle = angle;
            }
        }
        // Element rotations are whole degrees; rounding here lets undo
        // restore the start exactly.
        angle = std::round(angle);
        while (angle >= 360) angle -= 360;
        // Wrapping a second time is needed because both snapping and rounding can reach 360: 359.6
        // rounds to 360 and is stored as 0.
        m_currentAngle = angle;
    }

    double delta = Delta();
    // The matrix takes a point to the origin, turns it and takes it back, so the centres circle
    // about the common centre while SetRotation turns each element in itself.
    CMatrixStack stack;
    stack.Push(Translate(centre));
    stack.Push(Rotate(DegreeToRadian(delta)));
    stack.Push(Translate(-centre));
    for (size_t i = 0; i < m_startCenters.size(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(static_cast<int>(i));
        element->SetRotation(m_startRotations[i] + delta);
        element->SetCenter(stack * m_startCenters[i]);
    }
    return true;
}

bool CDragRotateController::UpdateHandles() {
    for (zuvo::P<CGraphicControl> const& handle : m_handles) handle->SetVisible(handle.get() == m_control.get());
    if (m_control.isNull()) return true;
    // Before the first angle is known the handle sits at the start angle. Its distance from the
    // centre stays m_radius however far away the mouse is: with a centre of (100, 100), a radius
    // of 50 and 90 degrees it lies at (100, 150).
    double a = DegreeToRadian(m_currentAngle > -1.0 ? m_currentAngle : m_startAngle);
    SPoint centre = m_infos->GetBoundingRect().GetCenter();
    m_control->SetCenter(centre + SPoint(std::cos(a), std::sin(a)) * m_radius);
    return true;
}

void CDragRotateController::Restore() {
    for (size_t i = 0; i < m_startCenters.size(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(static_cast<int>(i));
        element->SetRotation(m_startRotations[i]);
        element->SetCenter(m_startCenters[i]);
    }
}

void CDragRotateController::Abort() {
    Restore();
}

void CDragRotateController::Finish() {
    Restore();
}

// Once an angle is known an operation is returned, even when the rounded turn is 0 degrees.
zuvo::P<COperation> CDragRotateController::GetOperation() {
    if (m_currentAngle < 0.0) return nullptr;
    double delta = Delta();
    CGraphicDocument* document = m_infos->GetGraphicDocument().get();
    wxString name = wxutil::_wx("graphics.CDragRotateController.Rotate", "Rotate");
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(document, name);
    for (int i = 0; i < m_infos->GetElementCount(); ++i) compound->AddElement(m_infos->GetElement(i));
    SPoint centre = m_infos->GetBoundingRect().GetCenter();
    CMatrixStack stack;
    stack.Push(Translate(centre.x, centre.y));
    stack.Push(Rotate(0.017453292519943295 * delta));
    stack.Push(Translate(-centre.x, -centre.y));
    zuvo::P<COperationRotate> rotate = zuvo::newObj<COperationRotate>(document, name, delta);
    // The rotation has no element added to it here; the elements were added to the compound, and
    // it is pushed with true. The moves differ per element, so each carries its own and is pushed
    // with false.
    compound->Push(rotate, true);
    for (int i = 0; i < m_infos->GetElementCount(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(i);
        SPoint p = element->GetCenter();
        zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(document, wxString());
        move->SetDelta(SSize(stack * p, p));
        move->AddElement(element);
        compound->Push(move, false);
    }
    return compound.get();
}

void CDragRotateController::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    SRect bounds = m_infos->GetBoundingRect();
    SRect r = context.matrix * bounds;
    double d = std::min(r.width, r.height);
    // Half the diagonal of a square on the shorter side, in device units. For a side of 100 it is
    // about 70.7, which puts the ticks between about 14 and 28 from the centre and the labels at
    // about 39.
    double R = d * std::sqrt(2.0) / 2.0;
    SPoint centre = (context.matrix * bounds.GetCenter()).RoundScreen();
    SPoint handle = m_control.isNull() ? centre : (context.matrix * m_control->GetCenter()).RoundScreen();

    if (m_snappedAngle > -1.0) dc.SetPen(wxPen(wxColour(255, 0, 0, 255), 3, wxPENSTYLE_SOLID));
    else dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawLine(static_cast<int>(centre.x), static_cast<int>(centre.y), static_cast<int>(handle.x),
                static_cast<int>(handle.y));

    if (!(m_snapStep > 0)) return;
    double const twoPi = 2.0 * M_PI;
    double a = DegreeToRadian(m_currentAngle < 0 ? 0 : m_currentAngle);
    while (a > twoPi) a -= twoPi;
    // Ticks are drawn only around the current direction. At 50 degrees with a step of 15, n is 3,
    // so they start at 15 and end before 75. Near zero the first ones are negative, and -30 is
    // labelled 330.
    int n = static_cast<int>(a / m_snapStep);
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
    dc.SetTextForeground(wxColour(255, 0, 0, 255));
    SPoint lastLabel(0, 0);
    wxPen tickPen(wxColour(255, 0, 0, 255), 2, wxPENSTYLE_SOLID);
    for (double t = (n - 2) * m_snapStep; t < (n + 2) * m_snapStep; t += m_snapStep) {
        SPoint dir(std::cos(t), std::sin(t));
        SPoint from = centre + dir * (0.2 * R);
        SPoint to = centre + dir * (0.4 * R);
        dc.SetPen(tickPen);
        dc.DrawLine(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                    static_cast<int>(to.y));
        // On a small selection the ticks stay without numbers, which would crowd around the
        // centre.
        if (!(R > 50.0)) continue;
        SPoint label = centre + dir * (0.55 * R);
        int value = static_cast<int>(std::lround(RadianToDegree(t)));
        while (value < 0) value += 360;
        // Labels too near the last one drawn are left out. With R = 60 they lie 33 from the
        // centre, where 15-degree neighbours are under 9 apart, so only every third is written.
        if ((label - lastLabel).Length() > 20.0) {
            dc.DrawText(wxString::Format("%d", value), static_cast<int>(label.x), static_cast<int>(label.y));
            lastLabel = label;
        }
    }
}

int CDragRotateController::GetCursor() const {
    return 6; // wxCURSOR_HAND
}

wxString CDragRotateController::GetHint() {
    // With a modifier down the step is already chosen, so no hint is offered.
    if (IsAltKeyDown() || IsCtrlKeyDown() || IsShiftKeyDown()) return wxString();
    return KeyHint("graphics.CDragRotateController.SnapTo15Degrees", "%ALTKEY% Snap to 15 degree", "ALTKEY",
                   BITMAP_KEY_ALT) +
           " " +
           KeyHint("graphics.CDragRotateController.SnapTo45Degrees", "%CONTROLKEY% Snap to 45 degree", "CONTROLKEY",
                   BITMAP_KEY_CONTROL) +
           " " +
           KeyHint("graphics.CDragRotateController.SnapTo90Degrees", "%SHIFTKEY% Snap to 90 degree", "SHIFTKEY",
                   BITMAP_KEY_SHIFT) +
           " ";
}

} // namespace graphics::components
