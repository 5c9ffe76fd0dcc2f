/*
 * Turns mouse positions into a new selection rectangle and scales the live elements into it as a
 * preview. Start records the rectangle and each element's centre and rotated size; Update computes
 * from these records and not from its previous step, so repeated mouse moves add up no error.
 * Finish and Abort both put the start geometry back, and GetOperation must come after that, since
 * it measures the accepted sizes against the live elements. Records and elements are matched by
 * index, so the element list must keep its order during a drag.
 */
#include "graphics/view/DragResizeController.h"

#include <algorithm>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "graphics/undo/ElementOperations.h"
#include "wxutil/WXString.h"

namespace graphics::components {

int CursorForBoxPoint(int boxPoint) {
    switch (boxPoint) {
    case BoxPointTopLeft:
    case BoxPointBottomRight: return 20; // wxCURSOR_SIZENWSE
    case BoxPointTopRight:
    case BoxPointBottomLeft: return 18; // wxCURSOR_SIZENESW
    case BoxPointCenter: return 6;      // wxCURSOR_HAND
    case BoxPointLeft:
    case BoxPointRight: return 21; // wxCURSOR_SIZEWE
    case BoxPointTop:
    case BoxPointBottom: return 19; // wxCURSOR_SIZENS
    default: return -1;
    }
}

// With an angle of zero Update takes the mouse position as it is; for a turned selection the
// rotation centre and angle must be set before the first Update.
CDragResizeController::CDragResizeController(CGraphicControl* control, CDragInfos* infos, int x, int y,
                                             CMatrix const& matrix, BoxPoint boxPoint)
    : CDragController(control, infos, x, y, matrix), m_boxPoint(boxPoint), m_rotationAngle(0.0) {}

CDragResizeController::~CDragResizeController() = default;

// The centre's offset from the start corner is scaled and laid off from the new corner. With both
// corners at (10, 10), a start centre of (60, 20) and a scale of (2, 1), the offset (50, 10)
// becomes (100, 10) and the centre lands at (110, 20). The index must be one that Start recorded.
SPoint CDragResizeController::ScalePointToNewRect(SRect rect, int index, SSize scale) const {
    SPoint offset = m_startCenters[static_cast<size_t>(index)] - m_startRect.GetTopLeft();
    return rect.GetTopLeft() + SPoint(offset.x * scale.width, offset.y * scale.height);
}

// A side handle moves along one axis, so only edges on that axis may attract it; a corner can snap
// on both.
int CDragResizeController::SnapMask() const {
    switch (m_boxPoint) {
    case BoxPointLeft:
    case BoxPointRight: return DRAG_EDGES_X;
    case BoxPointTop:
    case BoxPointBottom: return DRAG_EDGES_Y;
    default: return DRAG_EDGES;
    }
}

void CDragResizeController::Start() {
    m_startRect = m_infos->GetBoundingRect();
    m_startCenters.clear();
    m_startSizes.clear();
    for (int i = 0; i < m_infos->GetElementCount(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(i);
        m_startCenters.push_back(element->GetCenter());
        m_startSizes.push_back(element->GetRotatedSize());
    }
}

bool CDragResizeController::Update(int x, int y, CMatrix const& matrix) {
    zuvo::P<CGraphicDocument> document = m_infos->GetGraphicDocument();
    CUpdateBracket bracket(*document);
    SPoint cur = Inverse(matrix) * SPoint(x, y);
    // The start rectangle is unrotated, so the mouse is turned back by the selection's angle about
    // its rotation centre. After that cur.x and cur.y can be used directly as edge positions.
    if (!IsZero(m_rotationAngle, 0.0001)) {
        CMatrixStack stack;
        stack.Push(Translate(m_rotationCenter));
        stack.Push(Rotate(-DegreeToRadian(m_rotationAngle)));
        stack.Push(Translate(-m_rotationCenter));
        cur = stack * cur;
    }

    // The snap offset is added before the edges are taken from cur, so a snapped position goes
    // through the same aspect, range and size rules as a free one. Without Alt the matches are
    // dropped, or PaintTo would go on drawing them.
    if (IsAltKeyDown()) {
        double dx = 0, dy = 0;
        if (m_infos->FindDragElements(SnapMask(), cur, SnapThreshold(matrix), dx, dy, m_results))
            cur = cur + SPoint(dx, dy);
    } else {
        m_results.clear();
    }

    double const w0 = m_startRect.width, h0 = m_startRect.height;
    bool const hasWidth = w0 != 0, hasHeight = h0 != 0;
    // Without extent on both axes there is nothing to scale.
    if (!hasWidth && !hasHeight) return true;

    double const L0 = m_startRect.x, T0 = m_startRect.y, R0 = L0 + w0, B0 = T0 + h0;
    double L = L0, T = T0, R = R0, B = B0;
    switch (m_boxPoint) {
    case BoxPointTopLeft: L = cur.x; T = cur.y; break;
    case BoxPointTopRight: R = cur.x; T = cur.y; break;
    case BoxPointBottomRight: R = cur.x; B = cur.y; break;
    case BoxPointBottomLeft: L = cur.x; B = cur.y; break;
    case BoxPointLeft: L = cur.x; break;
    case BoxPointTop: T = cur.y; break;
    case BoxPointRight: R = cur.x; break;
    case BoxPointBottom: B = cur.y; break;
    default: break;
    }
    // An axis without extent keeps its size.
    if (!hasWidth) { L = L0; R = R0; }
    if (!hasHeight) { T = T0; B = B0; }

    // Corners are recognised by a range test, which relies on the four corner values lying
    // together in the enum; the default case below is therefore the bottom left one.
    if (m_boxPoint >= BoxPointTopLeft && m_boxPoint <= BoxPointBottomLeft) {
        double f;
        if (!hasWidth) f = (B - T) / h0;
        else if (!hasHeight) f = (R - L) / w0;
        else {
            // The smaller ratio wins, so the result stays within the box the mouse spans. For a
            // 100 × 50 start dragged at the bottom right to 150 × 60, the ratios are 1.5 and 1.2,
            // and the rectangle becomes 120 × 60.
            double rx = (R - L) / w0, ry = (B - T) / h0;
            f = rx > ry ? ry : rx;
        }
        switch (m_boxPoint) {
        case BoxPointTopLeft: L = R0 - w0 * f; T = B0 - h0 * f; R = R0; B = B0; break;
        case BoxPointTopRight: R = L0 + w0 * f; T = B0 - h0 * f; L = L0; B = B0; break;
        case BoxPointBottomRight: R = L0 + w0 * f; B = T0 + h0 * f; L = L0; T = T0; break;
        default: L = R0 - w0 * f; B = T0 + h0 * f; R = R0; T = T0; break;
        }
    }

    if (m_hasRange) {
        L = std::max(m_range.x, L);
        T = std::max(m_range.y, T);
        R = std::min(m_range.x + m_range.width, R);
        B = std::min(m_range.y + m_range.height, B);
    }
    SRect rect(SPoint(L, T), SPoint(R, B));
    // Ctrl keeps the size just found and shifts the rectangle back onto the start centre. A span
    // from 0 to 100 pulled to 140 becomes -20 to 120, so each side moves by half the mouse
    // distance.
    if (IsCtrlKeyDown()) rect.SetCenter(m_startRect.GetCenter());
    // Too small, empty or turned over: the last accepted geometry stays.
    if ((hasWidth && !(rect.width > 5.0)) || (hasHeight && !(rect.height > 5.0))) return true;

    m_newCenters.clear();
    m_newSizes.clear();
    // An axis without extent gets the scale 1, which also avoids a division by zero.
    SSize scale(hasWidth ? rect.width / w0 : 1.0, hasHeight ? rect.height / h0 : 1.0);
    for (int i = 0; i < m_infos->GetElementCount(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(i);
        SPoint p = ScalePointToNewRect(rect, i, scale);
        SSize wanted = m_startSizes[static_cast<size_t>(i)] * scale;
        element->SetRotatedSize(wanted);
        // The element is asked for the size it really took, and its centre is shifted by any
        // deviation from the wanted one; the size must therefore be set before the centre.
        SSize difference = element->GetRotatedSize() - wanted;
        element->SetCenter(p - difference);
        m_newCenters.push_back(element->GetCenter());
        m_newSizes.push_back(element->GetSize());
    }
    return true;
}

void CDragResizeController::Restore() {
    for (size_t i = 0; i < m_startCenters.size(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(static_cast<int>(i));
        element->SetCenter(m_startCenters[i]);
        element->SetRotatedSize(m_startSizes[i]);
    }
}

void CDragResizeController::Abort() {
    Restore();
}

void CDragResizeController::Finish() {
    Restore();
}

// Each element gets a move and a resize of its own, because the deltas differ from element to
// element. The resize delta is taken against the element's present size, so it would come out as
// zero if the preview were still in place.
zuvo::P<COperation> CDragResizeController::GetOperation() {
    if (m_newCenters.empty()) return nullptr;
    CGraphicDocument* document = m_infos->GetGraphicDocument().get();
    zuvo::P<COperationStackElement> stack = zuvo::newObj<COperationStackElement>(
        document, wxutil::_wx("graphics.CDragResizeController.Resize", "Resize"));
    for (size_t i = 0; i < m_newCenters.size(); ++i) {
        zuvo::P<CGraphicElement> element = m_infos->GetElement(static_cast<int>(i));
        zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(document, wxString());
        move->AddElement(element);
        move->SetDelta(SSize(m_newCenters[i], m_startCenters[i]));
        zuvo::P<COperationResize> resize = zuvo::newObj<COperationResize>(document, wxString(), ResizeModeSize);
        resize->AddElement(element);
        resize->SetDelta(m_newSizes[i] - element->GetSize());
        stack->Push(move, false);
        stack->Push(resize, false);
    }
    return stack.get();
}

void CDragResizeController::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    for (zuvo::P<CDragResult> const& result : m_results) {
        result->PaintTo(context);
        PaintMatchFrame(context, result->GetElement());
    }
    // Drawn a second time so that the match frames, which were painted in between, do not cover
    // the results.
    for (zuvo::P<CDragResult> const& result : m_results) result->PaintTo(context);
}

int CDragResizeController::GetCursor() const {
    return CursorForBoxPoint(m_boxPoint);
}

wxString CDragResizeController::GetHint() {
    wxString hint;
    if (!IsAltKeyDown() && m_infos->HasDragInfos(SnapMask()))
        hint += KeyHint("graphics.CDragResizeController.ArrangeToObjects", "%ALTKEY% Align to objects", "ALTKEY",
                        BITMAP_KEY_ALT) +
                " ";
    if (!IsCtrlKeyDown())
        hint += KeyHint("graphics.CDragResizeController.ResizeToCenter", "%CONTROLKEY% Pin down at center",
                        "CONTROLKEY", BITMAP_KEY_CONTROL) +
                " ";
    return hint;
}

} // namespace graphics::components
